// How far a ruby's annotation may reach over the text beside the ruby, by the characters there (the rules of
// Japanese typesetting: not over kanji by default, not over a bracket on its open side), the overhang onto the
// text after the ruby once that text is known, and spreading a ruby again over containers that justification
// widened.
#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/ruby/RubyArea.h"
#include "areas/ruby/RubyContainerArea.h"
#include "areas/ruby/RubyTextArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace GyrEngine {

using namespace ZuCommonNS;
using ItemType = ProgressItem::ItemType;

namespace {

// Only tab, line feed, carriage return and the plain space count. The ideographic space U+3000
// does not, so getOverhangInfo takes it as an ordinary wide character and ends in its OtherWide
// case.
bool isSpaceCharacter(UChar32 c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20;
}

// An empty text counts as white space too, so the walks pass over it instead of stopping. The
// index moves by whole code points, because a surrogate half tested alone would be a different
// character.
bool isEmptyOrWhiteSpace(const UnicodeString& text)
{
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        if (!isSpaceCharacter(text.char32At(i)))
            return false;
    return true;
}

bool isWide(UChar32 c)
{
    // U+32FF, the square era name Reiwa, is looked up as U+337B, the one for Heisei, so its width
    // does not depend on whether the ICU data in use knows the newer character.
    const UChar32 looked = c == 0x32FF ? 0x337B : c;
    const int width = u_getIntPropertyValue(looked, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_FULLWIDTH || width == U_EA_WIDE;
}

bool isPunctuation(UChar32 c)
{
    constexpr uint32_t mask =
        U_GC_PD_MASK | U_GC_PS_MASK | U_GC_PE_MASK | U_GC_PC_MASK | U_GC_PO_MASK | U_GC_PI_MASK | U_GC_PF_MASK;
    // U+FF5E, the fullwidth tilde, is a math symbol by general category, so the mask misses it and
    // it is added by hand.
    return (U_GET_GC_MASK(c) & mask) != 0 || c == 0xFF5E;
}

bool isOpeningBracket(UChar32 c)
{
    // The line breaking class of U+2018 and U+201C is quotation, which does not tell opening from
    // closing, so these two are named one by one. The closing test does the same for U+2019 and
    // U+201D.
    return u_getIntPropertyValue(c, UCHAR_LINE_BREAK) == U_LB_OPEN_PUNCTUATION || c == 0x2018 || c == 0x201C;
}

bool isClosingBracket(UChar32 c)
{
    const int lineBreak = u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
    return lineBreak == U_LB_CLOSE_PUNCTUATION || lineBreak == U_LB_CLOSE_PARENTHESIS || c == 0x2019 || c == 0x201D;
}

// A failed lookup gives USCRIPT_INVALID_CODE, which equals none of the scripts compared with here,
// so the character simply falls through to the later cases.
UScriptCode scriptOf(UChar32 c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return U_SUCCESS(status) ? script : USCRIPT_INVALID_CODE;
}

bool isHan(UChar32 c)
{
    const UScriptCode script = scriptOf(c);
    // The ideographic property adds characters that Unicode files under the common script although
    // they behave as kanji, such as U+3006.
    return script == USCRIPT_HAN || script == USCRIPT_SIMPLIFIED_HAN || script == USCRIPT_TRADITIONAL_HAN ||
           u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC);
}

bool isRuby(const Area* area)
{
    return area && area->getAreaName() == name::Ruby;
}

// The em of the other ruby's first annotation, or zero when that ruby has no records or its first
// record has no annotation. Zero then reserves nothing in the room worked out from it.
ZuLength firstAnnotationEm(const RubyArea& ruby)
{
    const auto& infos = ruby.getContainerInfos();
    return !infos.empty() && infos.front().text ? infos.front().text->rubyEm : ZuLength(0.0f);
}

} // namespace

ZuLength RubyArea::getOverhangInfo(RubyOverhangInfo& info, RubyOverhang rule, RubyOverhang side)
{
    // A known neighbour kind marks an answer worked out before, so the walk runs once for each
    // info. Each way out below has to leave a kind other than Unknown, or the next call would walk
    // again and add the white space a second time.
    if (info.neighbourKind != RubyNeighbour::Unknown)
        return info.whiteSpace + info.allowed;
    info.allowed = 0.0f;
    const RubyTextArea* firstAnnotation = m_containerInfos.empty() ? nullptr : m_containerInfos.front().text;
    ZuLength limit = getFontSize();
    // The reach is at most one em of the ruby's own font, and less where the first annotation sets
    // a smaller maximum. The gap is added only after the test for zero, so a maximum of zero
    // forbids the overhang whatever the gap is.
    if (firstAnnotation)
        limit = std::min<ZuLength>(limit, firstAnnotation->maximumOverhang);
    if (!(rule & side) || !(limit > 0.0f)) {
        info.neighbourKind = RubyNeighbour::NoOverhang;
        return info.whiteSpace;
    }
    limit = limit + m_gap;

    const bool startSide = side == RubyOverhangBits::StartSide;
    // The walk starts on the ruby's own opening or closing item and steps away from it, so it does
    // not enter the ruby's content.
    InlineProgressItem item(this, startSide ? ItemType::Open : ItemType::Close);
    const auto step = [&item, startSide] {
        if (startSide)
            item.previousItem();
        else
            item.nextItem();
    };
    const TextArea* classified = nullptr;
    bool afterWhiteSpace = false;
    for (step(); !item.isNone(); step()) {
        const Area* area = item.getArea();
        if (isRuby(area)) {
            // Nothing but white space or the edges of inline areas lies between the two rubies.
            // The annotation may then cover the white space but nothing of the other ruby.
            if (!classified) {
                info.neighbourKind = RubyNeighbour::Ruby;
                info.allowed = 0.0f;
            } else {
                // The other ruby may already reach over the same text from its end.
                const auto* other = static_cast<const RubyArea*>(area);
                // The end overhang already applied is zero or negative, so adding it takes it off
                // the text's width, and one em of the other ruby's annotation is kept free as
                // well. With a text 10 wide, an applied overhang of -3 and an em of 5, the room is
                // 2, and a limit of 4 is cut to 2.
                const ZuLength room =
                    classified->getIPDimRange().value + other->getEndOverhang().applied - firstAnnotationEm(*other);
                info.allowed = std::max<ZuLength>(std::min<ZuLength>(info.allowed, room), 0.0f);
            }
            break;
        }
        // The edges of inline areas are stepped over, so a character inside a neighbouring inline
        // area is judged like one directly beside the ruby.
        if (!item.isContentItem())
            continue;
        // One content item after the classified text or the white space ends the walk. Text behind
        // white space is therefore not classified, and only the white space itself may be covered.
        if (classified || afterWhiteSpace)
            break;
        const auto* text = area->isTextArea() ? static_cast<const TextArea*>(area) : nullptr;
        if (!text) {
            info.neighbourKind = RubyNeighbour::NoOverhang;
            break;
        }
        const UnicodeString chars = text->getText();
        if (isEmptyOrWhiteSpace(chars)) {
            info.whiteSpace = info.whiteSpace + text->getIPDimRange().value;
            afterWhiteSpace = true;
            continue;
        }
        // The character that touches the ruby: the last one of a text before it, the first one of
        // a text after it. Stepping back by a code point keeps a surrogate pair whole.
        const UChar32 c = startSide ? chars.char32At(chars.moveIndex32(chars.length(), -1)) : chars.char32At(0);
        // A narrow character, or one set in another size than the ruby's font, takes no overhang
        // at all. This comes before the character classes, so those see wide characters only.
        if (isSpaceCharacter(c) || !isWide(c) || !ZuLength::nearlyEqual(text->getFontSize(), getFontSize())) {
            info.neighbourKind = RubyNeighbour::NoOverhang;
            break;
        }
        classified = text;
        // A zero passed as the exception matches no bit of the rule, so the full limit stands.
        const auto allowUnless = [&](RubyOverhang except) { info.allowed = (rule & except) ? ZuLength(0.0f) : limit; };
        if (isPunctuation(c) && isOpeningBracket(c)) {
            info.neighbourKind = RubyNeighbour::OpeningBracket;
            // Before the ruby, an opening bracket faces it with its open side, and the rule can
            // forbid the overhang. After the ruby the same bracket shows its outer side and no
            // exception applies. Closing brackets work the other way round.
            allowUnless(startSide ? RubyOverhangBits::ExceptStartOpenParenthesis : 0);
        } else if (isPunctuation(c) && isClosingBracket(c)) {
            info.neighbourKind = RubyNeighbour::ClosingBracket;
            // U+30FC, the prolonged sound mark, belongs to the common script, so the script test
            // alone would not find it among the katakana.
            allowUnless(startSide ? 0 : RubyOverhangBits::ExceptEndCloseParenthesis);
        } else if (c == 0x30FC || scriptOf(c) == USCRIPT_KATAKANA) {
            info.neighbourKind = RubyNeighbour::Katakana;
            allowUnless(RubyOverhangBits::ExceptKatakana);
        } else if (scriptOf(c) == USCRIPT_HIRAGANA) {
            info.neighbourKind = RubyNeighbour::Hiragana;
            allowUnless(RubyOverhangBits::ExceptHiragana);
        } else if (isHan(c)) {
            info.neighbourKind = RubyNeighbour::Kanji;
            allowUnless(RubyOverhangBits::ExceptKanji);
        } else {
            info.neighbourKind = RubyNeighbour::OtherWide;
            info.allowed = limit;
        }
        // On the end side the first classified text settles the answer. On the start side the walk
        // goes on while some overhang is allowed, since a ruby right before that text may already
        // cover part of it.
        if (!startSide || !(info.allowed > 0.0f))
            break;
    }
    // The walk met the end of the items, or nothing but white space it could use. Storing a
    // definite kind keeps the answer for later calls.
    if (info.neighbourKind == RubyNeighbour::Unknown)
        info.neighbourKind = RubyNeighbour::NoOverhang;
    return info.whiteSpace + info.allowed;
}

ZuLength RubyArea::getStartSideOverhang(FObject* fo)
{
    // Without a formatting object the rule is taken as `auto`. The result is also kept in
    // m_startOverhang, whose neighbour kind arrangeBaseTextPosition reads later.
    const ZuValue rule = fo ? fo->getComputedProperty(fp::ruby_overhang, this) : ZuValue(ZuName(name::auto_));
    return getOverhangInfo(m_startOverhang, getRubyOverhang(rule), RubyOverhangBits::StartSide);
}

bool RubyArea::rubyOverhangStart(int index, ZuLength& target)
{
    const std::size_t i = std::size_t(index);
    RubyContainerInfo& info = m_containerInfos[i];
    RubyOffsetSpace& space = info.offsetSpace;
    // `target` is the wished start offset of the annotation against its base, negative where it
    // sticks out. An annotation that does not stick out at its start is refused, and this also
    // ends the recursion along the containers.
    if (space.start >= 0.0f)
        return false;
    const ZuLength em = annotationEm(i);
    // At least one em of the annotation stays past the start of its base. With a text 8 wide, an
    // em of 5 and a target of -6, only 2 would stay, so the target becomes -3. The caller reads
    // the changed value back.
    if (info.textWidth + target < em)
        target = em - info.textWidth;
    const ZuLength d = target - space.start;
    // The annotation moves only when it has to go further out. If it already sticks out by 4 and
    // the target is -3, nothing moves and the result is still true. When it moves, the next
    // annotation is asked to follow up to its new end, and a refusal there is harmless because
    // moving away opens space.
    if (d < 0.0f) {
        if (i + 1 < m_containerInfos.size()) {
            ZuLength nextTarget = d - space.end;
            rubyOverhangStart(index + 1, nextTarget);
        }
        space.end = space.end - d;
        space.start = space.start + d;
        placeAnnotation(i);
    }
    return true;
}

bool RubyArea::rubyOverhangEnd(int index, ZuLength& target)
{
    const std::size_t i = std::size_t(index);
    RubyContainerInfo& info = m_containerInfos[i];
    RubyOffsetSpace& space = info.offsetSpace;
    const ZuLength em = annotationEm(i);
    if (info.textWidth + target < em)
        target = em - info.textWidth;
    const ZuLength d = target - space.end;
    // The end already sticks out further than the target allows. The annotation would have to move
    // back towards the start, which this method does not do, so the caller gets false and nothing
    // has changed.
    if (d > 0.0f)
        return false;
    if (d == 0.0f)
        return true;
    if (i > 0) {
        ZuLength previousTarget = d - space.start;
        rubyOverhangEnd(index - 1, previousTarget);
    } else if (m_startOverhang.applied < 0.0f && m_startOverhang.applied < info.baseWidth - info.textWidth - target) {
        m_startOverhang.applied = std::min<ZuLength>(info.baseWidth - info.textWidth - target, 0.0f);
    }
    space.end = space.end + d;
    space.start = space.start - d;
    placeAnnotation(i);
    return true;
}

void RubyArea::checkEndSideOverhang(TextArea* text)
{
    // These cheap tests come first because text runs call this whether or not there is a ruby near
    // them.
    const AreaTree* tree = text ? text->getAreaTree() : nullptr;
    if (!tree || !tree->mayHoldRuby())
        return;
    const AreaRoot* root = zu_cast<AreaRoot>(tree->getAreaRoot());
    if (!root || !root->hasFlag2(AreaFlag2::RootHasRuby))
        return;
    // Text inside a ruby, be it base or annotation, is not text after a ruby and must not set off
    // an overhang.
    for (const Area* a = text->getParentArea(); a; a = a->getParentArea())
        if (isRuby(a))
            return;
    InlineProgressItem item(text, ItemType::Open);
    for (item.previousItem(); !item.isNone(); item.previousItem()) {
        if (item.getType() == ItemType::Open)
            continue;
        Area* area = item.getEditableArea();
        if (item.getType() == ItemType::Close) {
            // Only a ruby's own end; the end of anything else stands between the ruby and the text.
            if (isRuby(area))
                static_cast<RubyArea*>(area)->setEndSideOverhang();
            return;
        }
        if (area->isTextArea() && isEmptyOrWhiteSpace(area->getText()))
            continue;
        return;
    }
}

void RubyArea::setEndSideOverhang()
{
    // The code below takes the first record and each record's container without further tests, so
    // all of them have to exist.
    if (!hasContainers())
        return;
    const ZuLength excess = m_totalInfo.textWidth - m_totalInfo.baseWidth;
    if (!(excess > 0.0f))
        return;
    // With the ruby aligned to the end, its annotation sticks out on the start side, so there is
    // nothing to give to the text after it.
    if (!hasEdgeCenterOrStart())
        return;

    // getOverhangInfo adds the white space it passes to this field, so it has to start from zero.
    m_endOverhang.whiteSpace = 0.0f;
    FObject* fo = getFObject();
    const ZuValue ruleValue = fo ? fo->getComputedProperty(fp::ruby_overhang, this) : ZuValue(ZuName(name::auto_));
    ZuLength allowed = getOverhangInfo(m_endOverhang, getRubyOverhang(ruleValue), RubyOverhangBits::EndSide);
    if (!(allowed > 0.0f))
        return;

    const RubyContainerInfo& first = m_containerInfos.front();
    const bool firstCentred = (first.align & RubyAlignBits::EdgeMask) == RubyAlignBits::Center;
    ZuLength target = 0.0f;
    if (!firstCentred || m_startOverhang.applied >= 0.0f) {
        allowed = std::min(allowed, excess);
        target = -allowed;
        // Here the start overhang is taken off the allowance: 4 allowed and -1 applied give a
        // target of -3.
        if (m_containerInfos.size() > 1 && (first.align & RubyAlignBits::EdgeMask) == RubyAlignBits::End)
            target = -allowed - m_startOverhang.applied;
    } else {
        // The start overhang keeps its share only up to half of the excess. With an excess of 8, a
        // start overhang of 5 counts as 4 and leaves 4 for the end, while one of 3 leaves 5.
        // rubyOverhangEnd then trims the start overhang to fit.
        allowed = std::min<ZuLength>(allowed, excess - std::min<ZuLength>(-m_startOverhang.applied, excess * 0.5f));
        target = -allowed;
    }

    const std::size_t last = m_containerInfos.size() - 1;
    const ZuLength oldWidth = getIPDimRange().value;
    const ZuLength oldEnd = getPosition(QmSide(QmSide_start)) + oldWidth;
    ZuLength lastEnd = containerPosition(last) + containerWidth(last);
    if (rubyOverhangEnd(int(last), target) && target < 0.0f) {
        m_endOverhang.applied = target;
        // The containers are laid out again from the first one, since rubyOverhangEnd may have
        // moved annotations all the way back and changed the start overhang.
        relayoutContainers(0, m_startOverhang.applied, m_endOverhang.applied);
        RubyContainerInfo& firstInfo = m_containerInfos.front();
        if (m_startOverhang.applied < 0.0f) {
            // The annotation's position counts from the reference area, so the offset that area
            // was just given is taken off again.
            const ZuLength grown = firstInfo.containerReference
                                       ? firstInfo.containerReference->getPosition(QmSide(QmSide_start))
                                       : ZuLength(0.0f);
            setTextPosition(firstInfo.firstText, m_startOverhang.applied - grown, 0.0f);
        }
        lastEnd = containerPosition(last) + containerWidth(last);
    }

    const ZuLength firstWidthBefore = containerWidth(0);
    arrangeBaseTextPosition();
    Area* next = getNextSiblingArea();
    if (next) {
        // Everything after the ruby moves by one amount, so distances among those areas stay as
        // they are. The second part is the change arrangeBaseTextPosition made to the first
        // container, which happens for a ruby with a single container.
        const ZuLength delta =
            (lastEnd - next->getPosition(QmSide(QmSide_start))) + (containerWidth(0) - firstWidthBefore);
        if (delta != 0.0f)
            for (Area* area = next; area; area = area->getNextSiblingArea())
                area->setPosition(QmSide(QmSide_start), area->getPosition(QmSide(QmSide_start)) + delta);
    }
    // This reads the last container's final position and width, so it has to follow the arranging
    // of the base.
    settleWidth();

    // The text that asked has not entered its line yet when its line's content still ends at this ruby (with the
    // white space passed over): the line's amount then follows the ruby's new width, and the text starts there.
    if (LineArea* line = getContainingLineArea()) {
        QmLengthRange& amount = line->contentAmount();
        const ZuLength reached =
            amount.value - spaceValue(getSpace(QmSide(QmSide_end))) - getBorderPlusPadding(QmSide(QmSide_end));
        // With an old end of 50 and white space of 4, a line amount that reaches anything from 50
        // to 54 counts as ending at this ruby. The tolerance takes up rounding in the sums.
        if (reached >= oldEnd - ZuLength::tolerance() &&
            reached <= oldEnd + m_endOverhang.whiteSpace + ZuLength::tolerance())
            amount += QmLengthRange::fixed(getIPDimRange().value - oldWidth);
    }
}

bool RubyArea::hasContainers() const
{
    // No records at all gives false, since `all_of` on its own would say true. The annotation in a
    // record may still be null.
    return !m_containerInfos.empty() && std::all_of(m_containerInfos.begin(), m_containerInfos.end(),
                                                    [](const RubyContainerInfo& info) { return info.container; });
}

bool RubyArea::hasEdgeCenterOrStart() const
{
    const RubyAlign edge = m_align & RubyAlignBits::EdgeMask;
    return edge == RubyAlignBits::Center || edge == RubyAlignBits::Start;
}

void RubyArea::justifyRubyArea()
{
    if (!hasContainers())
        return;
    const auto spreadBase = [](RubyContainerInfo& info, ZuLength width) {
        RubyOffsetSpace base;
        // Letter distribution puts no space at the edges when the base has more than one
        // character: 4 characters with 9 to spare get 3 between each two.
        base.getRubyOffsetSpace(RubyAlignBits::DistributeLetter, info.baseCount, width - info.baseWidth,
                                ZuLength::autoLength());
        if (auto* text = zu_cast<TextArea>(info.firstBaseItem))
            setTextPosition(text, base.start, base.between);
    };
    if (m_containerInfos.size() > 1) {
        for (RubyContainerInfo& info : m_containerInfos) {
            const ZuLength width = info.container->getIPDimRange().value;
            spreadBase(info, width);
            if (info.containerReference) {
                // The base is now spread over the whole container, so the offset the reference
                // area had from the first layout is dropped and its width follows the container's.
                // The annotations are left where they are.
                info.containerReference->setPosition(QmSide(QmSide_start), 0.0f);
                QmLengthRange range = info.containerReference->getIPDimRange();
                range.value = width;
                info.containerReference->setIPDimRange(range);
            }
        }
        return;
    }

    RubyContainerInfo& info = m_containerInfos.front();
    const ZuLength width = info.container->getIPDimRange().value;
    spreadBase(info, width);
    const ZuLength over = width - info.textWidth;
    // The annotation still fits over the widened base, so it is spread afresh by its own
    // alignment.
    if (over >= 0.0f) {
        info.offsetSpace.getRubyOffsetSpace(info.align, info.textCount, over,
                                            info.text ? info.text->maximumEdgeSpace : ZuLength::autoLength());
        setTextPosition(info.firstText, info.offsetSpace.start, info.offsetSpace.between);
        return;
    }

    const RubyAlign edge = info.align & RubyAlignBits::EdgeMask;
    ZuLength roomBefore = 0.0f;
    ZuLength roomAfter = 0.0f;
    if (edge == RubyAlignBits::Center || edge == RubyAlignBits::End) {
        // An annotation wider than its base may use the spacing around the container, taken from
        // both this side and the adjoining edge of the neighbour. Only the sides it can stick out
        // on for its alignment are measured.
        roomBefore = spaceValue(info.container->getSpace(QmSide(QmSide_start)));
        InlineProgressItem before(this, ItemType::Open);
        before.previousItem();
        if (before.getType() == ItemType::Close)
            roomBefore = roomBefore + spaceValue(before.getArea()->getSpace(QmSide(QmSide_end)));
    }
    if (edge == RubyAlignBits::Center || edge == RubyAlignBits::Start) {
        roomAfter = spaceValue(info.container->getSpace(QmSide(QmSide_end)));
        InlineProgressItem after(this, ItemType::Close);
        after.nextItem();
        if (after.getType() == ItemType::Open)
            roomAfter = roomAfter + spaceValue(after.getArea()->getSpace(QmSide(QmSide_start)));
    }
    ZuLength fit = roomBefore + over + roomAfter;
    if (fit < 0.0f) {
        // Overhangs are zero or negative, so taking them off adds room. With 6 sticking out and 1
        // of spacing on each side, the fit is -4, and overhangs of -2 and -2 bring it to 0. If it
        // stays negative, the annotation keeps its place.
        fit = fit - m_startOverhang.applied - m_endOverhang.applied;
        if (fit < 0.0f)
            return;
        // With an overhang at the start only, all of the excess goes before the base; with none at
        // the start, all goes after it. With both it is centred but held to the start overhang: -6
        // in excess and -2 at the start give max(-2, -3) = -2.
        ZuLength at = over;
        if (m_startOverhang.applied == 0.0f)
            at = 0.0f;
        else if (m_endOverhang.applied != 0.0f)
            at = std::max<ZuLength>(m_startOverhang.applied, over * 0.5f);
        setTextPosition(info.firstText, at, 0.0f);
        return;
    }
    // Centred, but not further out than the room before allows. With 6 in excess and 2 of room
    // before, the annotation starts at -2 and the other 4 lie after the base.
    ZuLength at = std::max<ZuLength>(over * 0.5f, -roomBefore);
    if (edge == RubyAlignBits::Start)
        at = 0.0f;
    else if (edge == RubyAlignBits::End)
        at = over;
    setTextPosition(info.firstText, at, 0.0f);
}

// Text runs let the ruby before them take its overhang onto them.
void TextArea::checkRubyEndSideOverhang()
{
    RubyArea::checkEndSideOverhang(this);
}

} // namespace GyrEngine
