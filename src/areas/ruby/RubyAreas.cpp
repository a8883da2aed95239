// The ruby areas: the ruby's records and their measuring, the ruby-align and ruby-overhang values, the container's
// measure of its base and annotation, and the small classes of base and annotation.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/ruby/RubyArea.h"
#include "areas/ruby/RubyBaseArea.h"
#include "areas/ruby/RubyContainerArea.h"
#include "areas/ruby/RubyTextArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmSpace.h"

#include <cmath>
#include <limits>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// A list or text of one keyword is that keyword.
ZuValue asOneKeyword(const ZuValue& value)
{
    // A plain keyword passes straight through; only lists and strings are searched for their
    // words.
    if (!value.isList() && !value.isString())
        return value;
    // The search stops at the first item that is no keyword, so a list of start, 3, end also
    // counts as the one keyword start. With no keyword or several, the value goes back unchanged
    // and the caller reads it as a list.
    const std::vector<ZuName> words = RubyArea::keywordsOf(value);
    return words.size() == 1 ? ZuValue(words.front()) : value;
}

// The spaces of a ruby's letter spacing: all four lengths `length`.
QmSpace letterSpace(ZuLength length)
{
    QmSpace space;
    space.range = QmLengthRange::fixed(length);
    space.init(QmSpace::SSLetterSpacing);
    return space;
}

int codePoints(const TextArea& text)
{
    // Counts code points, not UTF-16 units: a character stored as a surrogate pair is one
    // character, and so gets one share of the spacing spread between characters.
    return text.getText().countChar32();
}

// The natural width of a text area: its fixed width, else the width of its text as set.
ZuLength naturalWidth(const TextArea& text)
{
    // A fixed width wins over the text's own measure, so a run whose width was set elsewhere keeps
    // that width in the base's total.
    if (text.isIPDimFixed())
        return text.getIPDimRange().value;
    return text.calcTextWidthRange2(text.getText()).value;
}

} // namespace

ZuLength RubyArea::spaceValue(const QmSpace& space)
{
    // A space without a length holds NaN, which would spread into every sum and position it
    // entered; 0 keeps the arithmetic usable.
    const ZuLength value = space.range.value;
    return std::isnan(float(value)) ? ZuLength(0.0f) : value;
}

std::vector<ZuName> RubyArea::keywordsOf(const ZuValue& value)
{
    std::vector<ZuName> names;
    if (value.isName()) {
        names.push_back(value.getNameValue());
    } else if (value.isList()) {
        // The item test stands in the loop condition, so a non-keyword ends the reading and is not
        // skipped. The result can be empty, which callers must allow for.
        for (int i = 0; i < value.getArrayCount() && value.getNthItem(i).isName(); ++i)
            names.push_back(value.getNthItem(i).getNameValue());
    } else if (value.isString()) {
        ZuTokenizer tokens(value.getStringValue());
        for (ZuValue token = tokens.nextTokenValue(); token.isName(); token = tokens.nextTokenValue())
            names.push_back(token.getNameValue());
    }
    return names;
}

// --- Records.

void RubyArea::RubyContainerInfo::clearPointers()
{
    // Only the links to areas are dropped; the counts, widths and offsets stay as they were.
    container = nullptr;
    containerReference = nullptr;
    base = nullptr;
    firstBaseItem = nullptr;
    text = nullptr;
    firstText = nullptr;
}

// Walks down container, reference area, base, then sideways to the annotation. Each step tolerates
// a null or an area of another type, which leaves every pointer that depends on it null. The
// measures are not touched, so a copied record can be pointed at new areas and keep its widths.
void RubyArea::RubyContainerInfo::locate(RubyContainerArea* from)
{
    container = from;
    containerReference = from ? from->getFirstChildArea() : nullptr;
    base = containerReference ? zu_cast<RubyBaseArea>(containerReference->getFirstChildArea()) : nullptr;
    const Area* baseLine = base ? base->getFirstChildArea() : nullptr;
    // The first base item may be any kind of area, whereas the first annotation run below is kept
    // only when it is a TextArea.
    firstBaseItem = baseLine ? baseLine->getFirstChildArea() : nullptr;
    text = base ? zu_cast<RubyTextArea>(base->getNextSiblingArea()) : nullptr;
    const Area* textLine = text ? text->getFirstChildArea() : nullptr;
    firstText = textLine ? zu_cast<TextArea>(textLine->getFirstChildArea()) : nullptr;
}

// --- The ruby.

RubyArea::RubyArea(ZuDocument* document, FObject* generatedBy) : InlineArea(document, generatedBy) {}

ZuName RubyArea::getAreaName() const
{
    return name::Ruby;
}

void RubyArea::begin()
{
    // The gap is settled here and not in finish, because clearRubyContainerInfo leaves it alone
    // and each later measuring reads it again.
    m_gap = 0.0f;
    if (FObject* fo = getFObject()) {
        const ZuValue spacing = fo->getComputedProperty(fp::letter_spacing, this);
        if (spacing.getNameValue() != name::normal && !spacing.isNull()) {
            const QmLengthRange range = QmSpace(spacing, QmSpace::SSLetterSpacing).range;
            // Letter spacing yields a gap only when some length of its range is nonzero and its
            // value is a number; otherwise the gap stays 0 and no spaces are set.
            const bool allZero =
                range.value == 0.0f && range.minimum == 0.0f && range.optimum == 0.0f && range.maximum == 0.0f;
            if (!allZero && !std::isnan(float(range.value)))
                m_gap = range.value;
        }
        if (m_gap != 0.0f) {
            // The ruby carries the gap at its outer edges as well as between its containers. A gap
            // of 4 goes wholly to the end or the start when the property names that side, and
            // otherwise becomes 2 on each side.
            const ZuName placement = fo->getComputedProperty(fp::letter_spacing_side, this).getNameValue();
            if (placement == name::end) {
                m_spaceEnd = letterSpace(m_gap);
            } else if (placement == name::start) {
                m_spaceStart = letterSpace(m_gap);
            } else {
                m_spaceStart = letterSpace(m_gap * 0.5f);
                m_spaceEnd = letterSpace(m_gap * 0.5f);
            }
        }
    }
    InlineArea::begin();
}

void RubyArea::finish()
{
    // Measuring appends to the records and adds to the totals, so the old ones must go first;
    // otherwise a second layout would count each container twice.
    clearRubyContainerInfo();
    makeRubyContainerInfo();
    InlineArea::finish();
}

void RubyArea::refinish()
{
    clearRubyContainerInfo();
    makeRubyContainerInfo();
    Area::refinish();
}

ZuPtr<Area> RubyArea::clone(bool deep) const
{
    ZuPtr<Area> copy = InlineArea::clone(deep);
    if (auto* ruby = zu_cast<RubyArea>(copy.get())) {
        // Only a deep copy gets records, as they describe child areas. A shallow one still takes
        // the overhangs, alignment and gap below.
        if (deep) {
            // The copy's records name the copy's own areas, which stand as the originals do.
            ruby->m_containerInfos = m_containerInfos;
            Area* child = ruby->getFirstChildArea();
            for (RubyContainerInfo& info : ruby->m_containerInfos) {
                // Records were made in child order with other kinds of area skipped, so the same
                // walk pairs each record with its counterpart in the copy. If the containers run
                // out, locate receives null and clears the pointers, which would otherwise still
                // lead into the original tree.
                while (child && !zu_cast<RubyContainerArea>(child))
                    child = child->getNextSiblingArea();
                info.locate(zu_cast<RubyContainerArea>(child));
                if (child)
                    child = child->getNextSiblingArea();
            }
            ruby->m_totalInfo = m_totalInfo;
        }
        ruby->m_startOverhang = m_startOverhang;
        ruby->m_endOverhang = m_endOverhang;
        ruby->m_align = m_align;
        ruby->m_gap = m_gap;
    }
    return copy;
}

void RubyArea::clearRubyContainerInfo()
{
    for (RubyContainerInfo& info : m_containerInfos)
        info.clearPointers();
    m_containerInfos.clear();
    m_totalInfo = {};
    m_startOverhang = {};
    m_endOverhang = {};
    m_align = RubyAlignBits::DistributeSpace;
}

// Turns a value into edge and distribution bits. A single keyword replaces the fallback entirely,
// so center gives 0x0 even where the fallback distributes; a name that is no alignment keyword
// leaves the fallback in force.
RubyAlign RubyArea::getRubyAlign(const ZuValue& given, RubyAlign fallback, int count) const
{
    const ZuValue value = asOneKeyword(given);
    using namespace RubyAlignBits;
    // Both helpers write their result only when they know the keyword, and answer whether they
    // did, so a caller can try one after the other. The edge helper also consults the writing
    // mode: start_if_vertical means Start in vertical text and Center otherwise.
    const auto edgeOf = [this](ZuName keyword, RubyAlign& edge) {
        if (keyword == name::center)
            edge = Center;
        else if (keyword == name::start)
            edge = Start;
        else if (keyword == name::end)
            edge = End;
        else if (keyword == name::start_if_vertical)
            edge = isVerticalWritingMode() ? Start : Center;
        else
            return false;
        return true;
    };
    const auto distributionOf = [](ZuName keyword, RubyAlign& distribution) {
        if (keyword == name::distribute_letter || keyword == name::space_between)
            distribution = DistributeLetter;
        else if (keyword == name::distribute_space || keyword == name::space_around)
            distribution = DistributeSpace;
        else if (keyword == name::line_edge)
            distribution = LineEdge;
        else
            return false;
        return true;
    };

    RubyAlign align = fallback;
    if (value.isName()) {
        const ZuName keyword = value.getNameValue();
        RubyAlign part = 0;
        if (edgeOf(keyword, part) || distributionOf(keyword, part))
            align = part;
    } else if (value.isString() || value.isList()) {
        // Several keywords are combined from zero, without the fallback: end with space_between
        // gives 0x2 | 0x10 = 0x12. When two keywords set the same half, the later one wins, and
        // unknown keywords are ignored.
        RubyAlign edge = 0;
        RubyAlign distribution = 0;
        for (ZuName keyword : keywordsOf(value))
            if (!edgeOf(keyword, edge))
                distributionOf(keyword, distribution);
        align = edge | distribution;
    }
    // With fewer than two characters there is no gap to distribute into, so only the edge remains:
    // 0x12 becomes 0x2. A count of -1 means that the count does not matter, and keeps the
    // distribution.
    if (count >= 0 && count < 2 && (align & DistributionMask))
        align &= ~DistributionMask;
    return align;
}

RubyOverhang RubyArea::getRubyOverhang(const ZuValue& given)
{
    // Reducing a list of one keyword matters for none: read as a list it would contribute no bits
    // and end up as Auto, the opposite of what it says.
    const ZuValue value = asOneKeyword(given);
    using namespace RubyOverhangBits;
    const auto bitsOf = [](ZuName keyword) -> RubyOverhang {
        switch (keyword) {
        case name::start:
            return StartSide;
        case name::end:
            return EndSide;
        case name::except_kanji:
            return ExceptKanji;
        case name::except_katakana:
            return ExceptKatakana;
        case name::except_hiragana:
            return ExceptHiragana;
        case name::except_kana:
            return ExceptKana;
        case name::except_start_open_parenthesis:
            return ExceptStartOpenParenthesis;
        case name::except_end_close_parenthesis:
            return ExceptEndCloseParenthesis;
        default:
            return 0;
        }
    };
    if (value.isName()) {
        const ZuName keyword = value.getNameValue();
        if (keyword == name::none)
            return 0;
        if (keyword == name::auto_)
            return Auto;
        // A side alone restricts the overhang to that side. An exception alone names no side and
        // so applies to both: except_kanji gives 0x10 | 0x3 = 0x13. An unknown keyword counts as
        // Auto.
        const RubyOverhang bits = bitsOf(keyword);
        if (bits == StartSide || bits == EndSide)
            return bits;
        return bits ? (bits | BothSides) : Auto;
    }
    // Bits of a list add up, so start with except_kana gives 0x1 | 0x60 = 0x61. A list with
    // exceptions only is opened to both sides, as a rule without a side would permit nothing.
    RubyOverhang rule = 0;
    for (ZuName keyword : keywordsOf(value))
        rule |= bitsOf(keyword);
    if (!rule)
        return Auto;
    if (!(rule & BothSides))
        rule |= BothSides;
    return rule;
}

void RubyArea::makeRubyContainerInfo()
{
    if (!measureContainers())
        return;
    placeAnnotations();
}

// Builds one record per container and sets the containers side by side, looping a second time if
// the annotations are condensed. Records and totals must be empty on entry.
bool RubyArea::measureContainers()
{
    FObject* fo = getFObject();
    const ZuValue rubyAlign = fo ? fo->getComputedProperty(fp::ruby_align, this) : ZuValue();
    const ZuValue overallAlign = fo ? fo->getComputedProperty(fp::ruby_overall_align, this) : ZuValue();
    QmSettings* settings = getSettings();
    const UnicodeString option = settings ? settings->getFormatterSettings()->members().rubyAlign : UnicodeString();

    for (;;) {
        // The formatter option serves as fallback for the ruby's own property. No annotation is
        // known yet, so the count is -1 and a distribution survives until each container applies
        // its own count.
        const RubyAlign fallback = getRubyAlign(ZuValue(option), RubyAlignBits::DistributeSpace, -1);
        RubyTextArea* firstAnnotation = nullptr;
        const ZuLength rubyStart = getPosition(QmSide(QmSide_start));
        int index = 0;
        for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            auto* container = zu_cast<RubyContainerArea>(child);
            if (!container)
                continue;
            // Only containers are numbered, so the index equals the position of the container's
            // record; isLastRubyContainer relies on that.
            container->setContainerIndex(index++);
            RubyContainerInfo info;
            container->adjustInlineProgressionDimension(info);
            // Tested before the record is appended, so this takes the annotation of the first
            // container only. If that container has none, nothing is condensed.
            if (m_containerInfos.empty())
                firstAnnotation = info.text;
            info.align = getRubyAlign(rubyAlign, fallback, info.textCount);
            // The running total doubles as the next container's offset. With a gap of 2 and bases
            // of 10 and 20, the containers stand at 0 and 12 from the ruby's start, and the total
            // reaches 34.
            container->setPosition(QmSide(QmSide_start), m_totalInfo.baseWidth + rubyStart);
            if (info.containerReference)
                info.containerReference->setPosition(QmSide(QmSide_start), 0.0f);
            // A width that is NaN is left out, since it would make the total and each later
            // position NaN too.
            if (!std::isnan(float(info.baseWidth)))
                m_totalInfo.baseWidth = m_totalInfo.baseWidth + m_gap + info.baseWidth;
            m_totalInfo.baseCount += info.baseCount;
            m_totalInfo.textCount += info.textCount;
            m_totalInfo.textWidth = m_totalInfo.textWidth + info.textWidth;
            m_containerInfos.push_back(info);
        }
        if (m_containerInfos.empty())
            return false;
        // The loop added a gap after the last container as well; taking it off turns the 34 of the
        // example into 32.
        m_totalInfo.baseWidth = m_totalInfo.baseWidth - m_gap;

        // An annotation wider than its bases is condensed once, down to its limit, and everything is measured again.
        const bool condense = firstAnnotation && m_totalInfo.textWidth > m_totalInfo.baseWidth &&
                              !std::isnan(firstAnnotation->minimumStretchRatio) &&
                              firstAnnotation->stretchRatio > firstAnnotation->minimumStretchRatio;
        if (!condense)
            break;
        // The widths were measured at the current ratio, so the shrink factor multiplies it. At
        // ratio 1 with bases of 30, an annotation of 40 gives 0.75; one of 80 would need 0.375 but
        // stops at a limit of 0.5. The one ratio serves the annotations of all containers.
        const float ratio =
            std::max(firstAnnotation->stretchRatio * float(m_totalInfo.baseWidth / m_totalInfo.textWidth),
                     firstAnnotation->minimumStretchRatio);
        GyrFont::QmFontManager* fonts = settings ? settings->getFontManager() : nullptr;
        for (RubyContainerInfo& info : m_containerInfos) {
            for (Area* area = info.firstText; area && area->isTextArea(); area = area->getNextSiblingArea()) {
                auto* text = static_cast<TextArea*>(area);
                GyrFont::QmFont* font = text->getFont(false);
                if (fonts && font) {
                    const ZuValue stretch(double(ratio) * 100.0, ZuUnitType::percent);
                    text->textFont().setFont(fonts->createFont(font->getFamilyName(), font->getWeight(),
                                                               int(font->getStyle()), font->isVertical() ? 2 : 0,
                                                               stretch, false));
                }
                // Must follow the font change, so that the width range is taken from the condensed
                // font.
                text->setTextWidthRange();
            }
            // The ratio is also written to the annotation's properties, with the limit set to
            // none, so that a later reading of them finds the condensed stretch and no leave to
            // condense further.
            if (info.text)
                if (FObject* annotationFO = info.text->getFObject()) {
                    annotationFO->setComputedProperty(fp::font_stretch,
                                                      ZuValue(double(ratio) * 100.0, ZuUnitType::percent));
                    annotationFO->setComputedProperty(fp::ruby_stretch_limit, ZuValue(ZuName(name::none)));
                }
            if (info.text)
                info.text->stretchRatio = ratio;
        }
        // A NaN limit makes the condense test fail on the next pass, which ends the loop even if
        // the annotation is still too wide.
        firstAnnotation->minimumStretchRatio = std::numeric_limits<float>::quiet_NaN();
        // The second pass measures from scratch; kept totals would shift each container by the
        // width of the first pass.
        for (RubyContainerInfo& info : m_containerInfos)
            info.clearPointers();
        m_containerInfos.clear();
        m_totalInfo = {};
    }

    // Fallbacks nest from the inside out: the overall alignment wins, then the ruby's own
    // alignment, then the formatter option, then DistributeSpace.
    m_align = getRubyAlign(
        overallAlign, getRubyAlign(rubyAlign, getRubyAlign(ZuValue(option), RubyAlignBits::DistributeSpace, -1), -1),
        -1);
    // For the ruby as a whole a distribution displaces the edge, so 0x12 becomes 0x10. The
    // container records keep both halves.
    if (m_align & RubyAlignBits::DistributionMask)
        m_align &= ~RubyAlignBits::EdgeMask;
    return true;
}

ZuLength RubyArea::setTextPosition(TextArea* first, ZuLength start, ZuLength between)
{
    ZuLength position = start;
    ZuLength laidOut = 0.0f;
    // The run ends at the first area that is not text; whatever stands behind it is neither moved
    // nor counted.
    for (Area* area = first; area && area->isTextArea(); area = area->getNextSiblingArea()) {
        auto* text = static_cast<TextArea*>(area);
        if (!std::isnan(float(position)))
            position = position + spaceValue(text->getSpace(QmSide(QmSide_start)));
        text->setPosition(QmSide(QmSide_start), position);
        QmLengthRange range = text->getIPDimRange();
        // An area's width takes in the gaps between its own characters, one fewer than it has
        // characters; the gap to the next area is added to the position afterwards. From 5 with 2
        // between, areas of two characters (width 20) and one (width 10) stand at 5 and 29, with
        // widths 22 and 10.
        range.value = text->calcTextWidthRange2(text->getText()).value + float(codePoints(*text) - 1) * between;
        text->setIPDimRange(range);
        position = position + range.value;
        // Taken before the end space and the following gap are added, so neither counts after the
        // last area: the example answers 34, which is 30 of text and two gaps of 2.
        laidOut = position - start;
        position = position + spaceValue(text->getSpace(QmSide(QmSide_end))) + between;
    }
    return laidOut;
}

// --- The container.

RubyContainerArea::RubyContainerArea(ZuDocument* document, FObject* generatedBy)
    : InlineViewportArea(document, generatedBy)
{
}

ZuName RubyContainerArea::getAreaName() const
{
    return name::RubyContainer;
}

void RubyContainerArea::finish()
{
    // This record is thrown away; the call matters for the width it fixes on the container and its
    // reference area. The ruby measures again into records of its own.
    RubyArea::RubyContainerInfo info;
    adjustInlineProgressionDimension(info);
    InlineViewportArea::finish();
}

ZuPtr<Area> RubyContainerArea::clone(bool deep) const
{
    ZuPtr<Area> copy = InlineViewportArea::clone(deep);
    // The index is carried over because a copied container is not numbered again until its ruby is
    // next measured.
    if (auto* container = zu_cast<RubyContainerArea>(copy.get()))
        container->m_containerIndex = m_containerIndex;
    return copy;
}

// Adds to the counts and widths of the record, so the caller must pass a fresh one. Missing base
// or annotation areas simply contribute nothing.
void RubyContainerArea::adjustInlineProgressionDimension(RubyArea::RubyContainerInfo& info)
{
    info.locate(this);
    Area* baseLine = info.base ? info.base->getFirstChildArea() : nullptr;

    for (Area* item = baseLine ? baseLine->getFirstChildArea() : nullptr; item; item = item->getNextSiblingArea()) {
        if (!item->isInline())
            continue;
        if (auto* text = zu_cast<TextArea>(item)) {
            info.baseCount += codePoints(*text);
            // Spaces around a base run belong to the base's width, while the annotation's width
            // below is bare text; setTextPosition brings in the annotation's spaces when it places
            // the runs.
            info.baseWidth = info.baseWidth + RubyArea::spaceValue(text->getSpace(QmSide(QmSide_start))) +
                             naturalWidth(*text) + RubyArea::spaceValue(text->getSpace(QmSide(QmSide_end)));
        } else {
            // An area that is not text counts as one indivisible character, as wide as its content
            // plus border and padding on both sides.
            info.baseCount += 1;
            info.baseWidth = info.baseWidth + item->getBorderPlusPadding(QmSide(QmSide_start)) +
                             item->getBorderPlusPadding(QmSide(QmSide_end)) + item->getIPDimRange().value;
        }
    }

    // The annotation counts only from a line that begins with text: an empty one (or one that begins with anything
    // else) measures nothing, and its record holds no text to place.
    for (Area* area = info.firstText; area && area->isTextArea(); area = area->getNextSiblingArea()) {
        const auto* text = static_cast<const TextArea*>(area);
        info.textCount += codePoints(*text);
        info.textWidth = info.textWidth + text->calcTextWidthRange2(text->getText()).value;
    }

    // Container and reference area both take the base's width, even under a wider annotation;
    // making room for that is left to the ruby, which sees all containers together.
    for (Area* sized : {info.containerReference, static_cast<Area*>(this)}) {
        if (!sized)
            continue;
        sized->setIPDimRange(QmLengthRange::fixed(info.baseWidth));
        sized->setFlag(AreaFlag::FixedIPDim);
    }
}

RubyBaseArea* RubyContainerArea::getFirstRubyBaseArea() const
{
    // Reads the tree directly, so the answer does not depend on the ruby having been measured.
    const Area* reference = getFirstChildArea();
    return reference ? zu_cast<RubyBaseArea>(reference->getFirstChildArea()) : nullptr;
}

bool RubyContainerArea::isLastRubyContainer() const
{
    const auto* ruby = zu_cast<RubyArea>(getParentArea());
    // Depends on the ruby's records and on the index given while measuring: with three records,
    // the container with index 2 is the last. Without records the comparison is with -1.
    return ruby && m_containerIndex == int(ruby->getContainerInfos().size()) - 1;
}

// --- Base and annotation.

RubyBaseArea::RubyBaseArea(ZuDocument* document, FObject* generatedBy) : BlockArea(document, generatedBy) {}

ZuName RubyBaseArea::getAreaName() const
{
    return name::RubyBase;
}

RubyTextArea::RubyTextArea(ZuDocument* document, FObject* generatedBy) : BlockArea(document, generatedBy) {}

ZuName RubyTextArea::getAreaName() const
{
    return name::RubyText;
}

ZuPtr<Area> RubyTextArea::clone(bool deep) const
{
    ZuPtr<Area> copy = BlockArea::clone(deep);
    if (auto* annotation = zu_cast<RubyTextArea>(copy.get())) {
        annotation->rubySide = rubySide;
        annotation->offset = offset;
        annotation->annotationShift = annotationShift;
        annotation->firstEdge = firstEdge;
        annotation->secondEdge = secondEdge;
        annotation->rubyEm = rubyEm;
        annotation->maximumEdgeSpace = maximumEdgeSpace;
        annotation->maximumOverhang = maximumOverhang;
    }
    return copy;
}

} // namespace GyrEngine
