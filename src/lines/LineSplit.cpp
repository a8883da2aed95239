// Cutting a line in two once its break is known: the break area and all that follows move into a new line that
// continues this one. splitLineArea is one step of the line-by-line breaker; splitLineArea2 cuts at a given area
// (total fit calls it at the breaks it chose), closes this line and opens the new one.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/InlineAnchorArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "areas/ruby/RubyArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "lines/BreakSearch.h"
#include "lines/LineWalk.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace GyrEngine {

using namespace ZuCommonNS;
using ItemType = ProgressItem::ItemType;

namespace {

bool isSingleSpaceText(const Area* area)
{
    return area && area->isTextArea() && area->getText() == UnicodeString(u" ");
}

bool isLeaderArea(const Area* area)
{
    return area && area->isLeader();
}

// Whether two ranges differ in a component by more than the single-precision epsilon.
bool differs(const QmLengthRange& a, const QmLengthRange& b)
{
    auto apart = [](ZuLength x, ZuLength y) {
        if (std::isnan(float(x)) || std::isnan(float(y)))
            return std::isnan(float(x)) != std::isnan(float(y));
        return std::fabs(float(x) - float(y)) > FLT_EPSILON;
    };
    return apart(a.value, b.value) || apart(a.minimum, b.minimum) || apart(a.optimum, b.optimum) ||
           apart(a.maximum, b.maximum);
}

ZuLength lastLineEndIndent(const Area* line)
{
    const ZuLength indent = line->getTrait(fp::last_line_end_indent).getLengthValue();
    return std::isnan(float(indent)) ? ZuLength(0.0f) : indent;
}

// The last content item of the line, walking back from its end.
InlineProgressItem lastContentItem(const LineArea* line)
{
    const Area* last = line->getLastChildArea();
    InlineProgressItem item(last, ItemType::Close);
    if (!item.isNone() && !item.isContentItem())
        stepItem(item, &ProgressItem::previousContentItem);
    return item;
}

// Whether the anchor is that of a side note's float whose call the line holds: placing the side floats takes the
// anchor to the line of the call (`followNoteCall`), so it cannot stay in a line of its own while the call goes on.
bool followsItsNoteCall(const Area& anchor, const LineArea& line)
{
    const auto* inlineAnchor = zu_cast<InlineAnchorArea>(const_cast<Area*>(&anchor));
    const Area* floatArea = inlineAnchor ? inlineAnchor->getFloatArea() : nullptr;
    if (!floatArea || floatArea->hasFlag(AreaFlag::HasPrevious) || !Floater::isNote(floatArea->getFObject()))
        return false;
    const SideNoteArea* note = SideNoteArea::firstIn(floatArea);
    const Area* call = note ? note->getAnchorArea() : nullptr;
    return call && call != &anchor && call->isDescendantOf(&line);
}

// Whether the break comes right after a ruby, which may have taken its overhang onto the text that the break
// moves to the next line.
bool followsRuby(Area* brk)
{
    InlineProgressItem before(brk, ItemType::Open);
    return stepBack(before) && before.getArea()->getAreaName() == name::Ruby;
}

} // namespace

// Registers a line's items with it, from an area of the line to its end, as a line made by a split does: each
// text's spacing is paired with the text before, a continuation line loses the spaces it starts with, each area is
// finished again and every edge and content adds to the line's running content amount.
class LineArea::ItemRegistration
{
public:
    ItemRegistration(LineArea& line, TextArea* lastText, bool firstItem)
        : m_line(line), m_context(line.getFContext()), m_lastText(lastText), m_firstItem(firstItem)
    {
    }

    // The text before stands in for the inline viewport `viewport`, which the walk has passed.
    void standInFor(Area* viewport)
    {
        if (!m_context)
            return;
        m_placeholder = m_context->createDummyTextArea(viewport);
        m_lastText = m_placeholder.get();
    }

    // Registers the items from the open edge of `first` on, up to the open edge of `stop` or the line's end.
    void run(Area* first, const Area* stop = nullptr);

private:
    void open(Area* area, TextArea* previousText);
    // Answers the text area whose close edge it added, when a text area follows it.
    TextArea* close(Area* area);
    void content(Area* area);

    LineArea& m_line;
    FContext* const m_context;
    TextArea* m_lastText;
    bool m_firstItem;
    ZuPtr<TextArea> m_placeholder; // stands for an inline viewport in the spacing of the text after it
};

void LineArea::ItemRegistration::run(Area* first, const Area* stop)
{
    ZuPtr<Area> savedCurrent;
    if (m_context) {
        savedCurrent = m_context->m_currentArea;
        m_context->m_currentArea = ZuPtr<Area>(&m_line);
    }
    TextArea::SpacingMemo spacing;
    // The text area whose close edge the walk passed last, when nothing else came after it.
    TextArea* closedText = nullptr;
    for (InlineProgressItem walk(first, ItemType::Open); !walk.isNone(); stepForward(walk)) {
        Area* area = walk.getEditableArea();
        if (stop && area == stop && walk.getType() == ItemType::Open)
            break;
        TextArea* const previousText = std::exchange(closedText, nullptr);
        switch (walk.getType()) {
        case ItemType::Open:
            open(area, previousText);
            break;
        case ItemType::Close:
            closedText = close(area);
            break;
        default:
            content(area);
            break;
        }
    }
    if (m_context)
        m_context->m_currentArea = savedCurrent;
    if (m_context && m_lastText && m_lastText != m_placeholder.get())
        m_context->m_currentTextArea = ZuPtr<TextArea>(m_lastText);
}

void LineArea::ItemRegistration::open(Area* area, TextArea* previousText)
{
    if (auto* text = zu_cast<TextArea>(area)) {
        RubyArea::checkEndSideOverhang(text);
        text->setCharSpace(m_lastText, false);
        if (!m_lastText && m_firstItem)
            LineArea::removeLeadingSpaces(text);
        m_lastText = text;
    } else if (area->isViewportArea() && m_lastText && m_context) {
        // The text before may be the placeholder of the viewport before: it must live through the pairing.
        ZuPtr<TextArea> standIn = m_context->createDummyTextArea(area);
        if (standIn)
            standIn->setCharSpace(m_lastText, false);
        m_placeholder = standIn;
        m_lastText = nullptr;
    }
    if (auto* inlineArea = zu_cast<InlineArea>(area)) {
        if (previousText && isTextAfter(inlineArea, previousText))
            m_line.addOpenItemAfterText(inlineArea, previousText);
        else
            m_line.addOpenItem(inlineArea);
    }
}

TextArea* LineArea::ItemRegistration::close(Area* area)
{
    // Finishing again with or without the areas inside is the same for an area without any, which nearly every
    // text is: the overflow edge that chooses between them is read only for the others.
    if (!area->hasChildNodes())
        area->refinish();
    else if (const ZuName overhang = area->getTrait(fp::container_overflow_edge).getNameValue();
             overhang == name::none || overhang == name::normal || overhang.isEmpty())
        area->refinish2();
    else
        area->refinish();
    TextArea* closedText = nullptr;
    if (area->isFinished())
        if (auto* inlineArea = zu_cast<InlineArea>(area)) {
            if ((closedText = textBeforeText(inlineArea)))
                m_line.addTextCloseItemBeforeItem(closedText);
            else
                m_line.addCloseItem(inlineArea);
        }
    if (area->isViewportArea())
        standInFor(area);
    m_firstItem = false;
    return closedText;
}

void LineArea::ItemRegistration::content(Area* area)
{
    if (area->isFinished()) {
        if (isLeaderArea(area)) {
            if (FObject* fo = area->getFObject())
                fo->refine();
            QmLengthRange length = area->getLeaderLength();
            for (ZuLength* component : {&length.value, &length.minimum, &length.optimum, &length.maximum})
                if (std::isnan(float(*component)))
                    *component = 0.0f;
            area->setIPDimRange(length);
        }
        if (auto* inlineArea = zu_cast<InlineArea>(area))
            m_line.addContentItem(inlineArea);
    }
    m_firstItem = false;
}

LineArea* LineArea::splitLineArea(bool atEnd, int remaining, bool totalFitFallback)
{
    bool afterRuby = false;
    Area* brk = findBreakPosArea(atEnd, remaining, &afterRuby, false, totalFitFallback);
    if (!brk)
        return nullptr;

    if (brk->isLeadingIn(this)) {
        if (!isIntrudedByFloats(*this))
            return nullptr;
        if (isCSS() || hasFlag3(AreaFlag3::LineIntrusionRetry)) {
            // The line begins with the anchors of floats that stand level with it, and what follows them finds no
            // room beside those floats: the anchors keep their floats here, and the content goes on in the next
            // line, which looks for room below them. The anchor of a side note cited further on in the line does
            // not stay: it follows the call, and the note with it, so the line that kept it would be made again
            // below, beside the note, without end. Such a line is tried once more below the note, as any other.
            // An XSL-FO line comes here once it has been tried without the floats: cut before its anchors, it took
            // them and their floats into the next line, where the content found no room beside them either, and so
            // on, one empty line after another, down the column and on to the next page.
            Area* after = getFirstChildArea();
            while (after && after->getAreaName() == name::InlineAnchor && after->hasFlag(AreaFlag::AnchorsFloat) &&
                   !followsItsNoteCall(*after, *this))
                after = after->getNextSiblingArea();
            if (after && after != getFirstChildArea())
                return splitLineArea2(after);
        }
        if (!hasFlag3(AreaFlag3::LineIntrusionRetry)) {
            bool inlineFootnote = false;
            for (const Area* a = getParentArea(); a; a = a->getParentArea())
                if (const auto* footnote = zu_cast<const FootnoteArea>(a)) {
                    inlineFootnote = footnote->getFootnoteStacking() == name::inline_;
                    break;
                }
            if (!inlineFootnote) {
                // Room beside the floats that cannot hold the line's first piece holds no line: the intrusion
                // search goes on below them until the piece fits.
                setFlag3(AreaFlag3::LineIntrusionRetry);
                if (isCSS())
                    m_firstPieceWidth = measureFirstPiece();
                setIntrusionAdjustment(false);
                return splitLineArea(atEnd, 0, false);
            }
        }
    }

    if (isCSS()) {
        // A space that follows a leader at the break goes to the new line; the leader ends this one.
        InlineProgressItem item(brk, ItemType::Open);
        stepItem(item, &ProgressItem::previousContentItem);
        const Area* space = item.getArea();
        if (isSingleSpaceText(space)) {
            InlineProgressItem before = item;
            stepItem(before, &ProgressItem::previousContentItem);
            if (isLeaderArea(before.getArea())) {
                InlineProgressItem earlier = before;
                stepItem(earlier, &ProgressItem::previousContentItem);
                if (!earlier.isNone())
                    brk = item.getEditableArea();
            }
        }
    }

    // The break search clears its after-ruby mark when the break comes from a search inside the text after the ruby.
    if (!afterRuby && !followsRuby(brk) && brk->getAreaName() != name::RubyContainer)
        return splitLineArea2(brk);
    return splitAtRuby(brk);
}

ZuLength LineArea::measureFirstPiece() const
{
    InlineProgressItem item(getFirstChildArea(), ItemType::Open);
    for (; !item.isNone(); stepForward(item)) {
        if (item.getType() != ItemType::Open)
            continue;
        const QmLengthRange amount = item.getAmountAtBreak();
        if (float(amount.minimum) > float(ZuLength::tolerance()) &&
            item.getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Breakable)
            return amount.minimum;
    }
    return m_contentAmount.minimum;
}

LineArea* LineArea::splitAtRuby(Area* brk)
{
    // The break follows a ruby or falls at a ruby container: the cut is tried on a copy, whose first piece is
    // finished and its ruby placed; where that leaves the area before the cut reaching back past the line's end,
    // the break is searched again on the copy.
    Area* parent = getParentArea();
    if (!parent)
        return splitLineArea2(brk);
    ZuPtr<Area> copy = clone(true);
    auto* trial = zu_cast<LineArea>(copy.get());
    if (!trial)
        return splitLineArea2(brk);
    trial->markTrialCopy();
    parent->appendChild(copy.get());

    // The copy's areas correspond to this line's in walking order.
    auto counterpart = [](Area* from, Area* to, const Area* wanted) -> Area* {
        InlineProgressItem a(from->getFirstChildArea(), ItemType::Open);
        InlineProgressItem b(to->getFirstChildArea(), ItemType::Open);
        for (; !a.isNone() && !b.isNone(); stepForward(a), stepForward(b))
            if (a.getArea() == wanted)
                return b.getEditableArea();
        return nullptr;
    };
    Area* trialBreak = counterpart(this, trial, brk);
    ZuPtr<LineArea> trialNext;
    if (trialBreak) {
        // The area before the cut is found before the cut moves the break to the next line.
        InlineProgressItem beforeCut(trialBreak, ItemType::Open);
        stepItem(beforeCut, &ProgressItem::previousContentItem);
        const Area* previous = beforeCut.getArea();
        trialNext = ZuPtr<LineArea>(trial->splitLineArea2(trialBreak));
        // Without an earlier break (the area before the cut is too wide for the line by itself) the break stays:
        // refusing it would keep the rest of the paragraph on this line.
        if (previous && float(previous->getPosition(QmSide_end)) < 0.0f) {
            bool ruby = false;
            Area* found = trial->findBreakPosArea(false, 0, &ruby, true, false);
            if (found && !found->isLeadingIn(trial))
                if (Area* mine = counterpart(trial, this, found))
                    brk = mine;
        }
    }
    if (trialNext && trialNext->getParentArea())
        trialNext->getParentArea()->removeChild(trialNext.get());
    parent->removeChild(trial);
    return splitLineArea2(brk);
}

LineArea* LineArea::splitLineArea2(Area* at, const Area* registerUntil)
{
    ZuPtr<Area> piece = splitArea(at);
    auto* next = zu_cast<LineArea>(piece.get());
    if (!next)
        return nullptr;

    if (hasFlag3(AreaFlag3::LineFloatIntruded)) {
        QmLengthRange width = getIPDimRange();
        setIPDimRange(QmLengthRange::fixed(width.value));
    }

    if (isCSS())
        carryLeaderOver(next);

    // The retry of a CSS line beside floats is the line's own: the content that goes on has not been tried there.
    if (isCSS())
        next->setFlag3(AreaFlag3::LineIntrusionRetry, false);
    finishSplitLineArea();
    next->beginSplitLineArea(registerUntil);
    return next;
}

void LineArea::carryLeaderOver(LineArea* next)
{
    InlineProgressItem last = lastContentItem(this);
    const Area* leader = last.getArea();
    if (!isLeaderArea(leader))
        return;
    InlineProgressItem before = last;
    if (!stepItem(before, &ProgressItem::previousContentItem))
        return;
    InlineProgressItem first(next->getFirstChildArea(), ItemType::Open);
    if (!first.isNone() && !first.isContentItem())
        stepItem(first, &ProgressItem::nextContentItem);
    if (isLeaderArea(first.getArea()))
        return;

    ZuPtr<Area> copy = leader->clone(true);
    if (auto* inlineCopy = zu_cast<InlineArea>(copy.get()))
        inlineCopy->setIPDimRange(QmLengthRange::fixed(0.0f));
    for (const Area* ancestor = leader->getParentArea(); ancestor && ancestor != this;
         ancestor = ancestor->getParentArea()) {
        ZuPtr<Area> wrapper = ancestor->clone(false);
        wrapper->appendChild(copy.get());
        copy = wrapper;
    }
    Area* before2 = next->getFirstChildNormalArea();
    if (before2)
        next->insertBefore(copy.get(), before2);
    else
        next->appendChild(copy.get());
}

void LineArea::finishSplitLineArea()
{
    InlineProgressItem cursor(nullptr, ItemType::None);
    InlineProgressItem closeFrom(nullptr, ItemType::None);
    if (Area* last = getLastChildArea()) {
        cursor = InlineProgressItem(last, ItemType::Close);
        if (last->getAreaName() == name::Ruby) {
            closeFrom = cursor;
            stepBack(cursor);
        } else if (differs(cursor.getItemAmount(), m_contentAmount))
            closeFrom = cursor;
    }
    if (cursor.getType() == ItemType::Close) {
        InlineProgressItem walk = cursor;
        while (walk.getType() == ItemType::Close && walk.getArea()->hasFlag(AreaFlag::HasNext)) {
            closeFrom = walk;
            cursor = walk;
            stepBack(walk);
        }
    }

    // A soft hyphen at the cut shows as the hyphenation character.
    TextArea* text = nullptr;
    for (InlineProgressItem walk = cursor; !walk.isNone(); stepBack(walk)) {
        if (walk.getArea()->isTextArea()) {
            text = zu_cast<TextArea>(walk.getEditableArea());
            break;
        }
        if (walk.getType() != ItemType::Close)
            break;
    }
    if (text) {
        text->treatSoftHyphen();
        if (text->getSpace(QmSide_end).kind == QmSpace::SSNormal)
            text->setCharSpace(nullptr, false);
    }

    if (!closeFrom.isNone()) {
        m_contentAmount = cursor.getItemAmount();
        for (InlineProgressItem walk = closeFrom; !walk.isNone(); stepForward(walk)) {
            Area* area = walk.getEditableArea();
            if (walk.getType() != ItemType::Close)
                continue;
            if (area->isFinished())
                area->refinish();
            else
                area->finish();
            if (auto* inlineArea = zu_cast<InlineArea>(area))
                addCloseItem(inlineArea);
        }
    }

    // Not the last line any more: the last-line end indent is given back. Only a width the line holds itself grows;
    // one derived from the reference area already follows the smaller end indent.
    const ZuLength indent = lastLineEndIndent(this);
    if (float(indent) != 0.0f) {
        setEndIndent(getEndIndent() - indent);
        QmLengthRange width = getStoredIPDimRange();
        for (ZuLength* component : {&width.value, &width.minimum, &width.optimum, &width.maximum})
            if (!std::isnan(float(*component)))
                *component = *component + indent;
        setIPDimRange(width);
    }

    if (isFinished())
        refinish();
    else
        finish();

    const auto* previous = zu_cast<const LineArea>(getPreviousContinued());
    if (previous && previous->hasFlag2(AreaFlag2::LineIndentHere) &&
        !std::isnan(float(previous->m_indentHerePosition))) {
        setFlag2(AreaFlag2::LineIndentHere);
        m_indentHerePosition = previous->m_indentHerePosition;
    } else {
        setFlag2(AreaFlag2::LineIndentHere, false);
        m_indentHerePosition = ZuLength::autoLength();
    }
    if (Area* last = getLastChildArea()) {
        for (InlineProgressItem walk(last, ItemType::Close); !walk.isNone(); stepBack(walk)) {
            if (walk.getType() != ItemType::Open)
                continue;
            auto* inlineArea = zu_cast<InlineArea>(walk.getEditableArea());
            if (!inlineArea || inlineArea->getPreviousContinued() || !inlineArea->setIndentHere())
                continue;
            if (auto* next = zu_cast<LineArea>(getNextContinued())) {
                next->setFlag2(AreaFlag2::LineIndentHere, hasFlag2(AreaFlag2::LineIndentHere));
                next->m_indentHerePosition = m_indentHerePosition;
            }
            break;
        }
    }
}

bool LineArea::removeLeadingSpaces(TextArea* text)
{
    const UnicodeString content = text->getText();
    if (content.isEmpty() || content[0] != 0x20 || !text->getFObject() ||
        !text->getFObject()->suppressAtLineBreak(0x20))
        return false;
    const ZuName treatment = text->getTrait(fp::white_space_treatment).getNameValue();
    if (treatment == name::preserve || treatment == name::ignore_if_before_linefeed)
        return false;
    int cut = 0;
    while (cut < content.length() && content[cut] == 0x20)
        ++cut;
    text->truncateText(cut, content.length() - cut);
    text->setSourceOffset(text->getSourceOffset() + cut);
    if (cut == content.length()) {
        const QmSpace old = text->getSpace(QmSide_end);
        text->setTextFlag(TextFlag::EmptiedAtLineStart);
        text->setIPDimRange(QmLengthRange::fixed(0.0f));
        QmSpace empty;
        empty.range = QmLengthRange::fixed(0.0f);
        empty.init(QmSpace::SSNormal);
        if (old.maximumWasAuto && !std::isnan(float(old.range.maximum)) && !std::isnan(float(old.range.optimum)))
            empty.range.maximum = old.range.maximum - old.range.optimum;
        text->inlineSpace(QmSide_end) = empty;
    } else
        text->setTextWidthRange();
    return true;
}

void LineArea::beginSplitLineArea(const Area* registerUntil)
{
    begin();
    setFlag(AreaFlag::HangingEnd, false);
    setFlag2(AreaFlag2::LineOverflowingBreak, false);
    m_contentAmount = QmLengthRange::fixed(0.0f);
    if (Area* first = getFirstChildArea())
        ItemRegistration(*this, nullptr, true).run(first, registerUntil);
}

void LineArea::registerAppendedItems(Area* first)
{
    if (!first || !first->isDescendantOf(this))
        return;
    if (first->getParentArea() != this) {
        // Appended inside an inline: the close edges after them are counted again, and the line's amount with them.
        m_contentAmount = QmLengthRange::fixed(0.0f);
        ItemRegistration(*this, nullptr, true).run(getFirstChildArea());
        return;
    }
    // The walk goes on as if it had come from the line's start: the text before pairs its spacing with the first
    // text appended, and only a line that has nothing but open edges before them still strips leading spaces.
    TextArea* lastText = nullptr;
    bool firstItem = true;
    InlineProgressItem before(first, ItemType::Open);
    while (stepBack(before)) {
        if (before.getType() != ItemType::Open)
            firstItem = false;
        if (before.getType() == ItemType::Close && before.getArea()->isViewportArea())
            break; // the viewport's stand-in pairs with the next text, as below
        if (before.getType() == ItemType::Open)
            if (auto* text = zu_cast<TextArea>(before.getEditableArea())) {
                lastText = text;
                break;
            }
    }
    ItemRegistration registration(*this, lastText, firstItem);
    if (!before.isNone() && before.getType() == ItemType::Close)
        registration.standInFor(before.getEditableArea());
    registration.run(first);
}

} // namespace GyrEngine
