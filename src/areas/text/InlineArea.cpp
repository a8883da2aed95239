// The geometry of an inline area on its line: where its edges stand, its spaces in the inline direction, where its
// baseline lies against its parent's, and its opening and closing announcements to the line.
#include "areas/text/InlineArea.h"

#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "text/BidiProcIF.h"
#include "text/QmBidiManager.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <cfloat>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The space of an inline area that has none: zero, discarded, its maximum free to take stretch.
QmSpace zeroSpace()
{
    QmSpace space;
    space.maximumWasAuto = true;
    return space;
}

// The line that an inline area stands on, when it is a line area.
LineArea* lineOf(const Area& area)
{
    return area.getContainingLineArea();
}

// All four components within the single-precision epsilon of 0.
bool isEmptyRange(const QmLengthRange& range)
{
    // An auto component is NaN and fails both comparisons, so a range that is still auto does not
    // count as empty.
    const auto tiny = [](float v) { return v >= -FLT_EPSILON && v <= FLT_EPSILON; };
    return tiny(range.value) && tiny(range.minimum) && tiny(range.optimum) && tiny(range.maximum);
}

// The descendant areas of `root` in document order, walked without recursion.
template <class Visit> bool allDescendantAreas(const Area& root, Visit visit)
{
    // The stack holds the nodes whose content is being walked. When a level runs out, the top node
    // is popped and its next sibling taken: for A with child A1, then B, the visits run A, A1, B.
    // `root` itself is not visited, and the content of a node that is no area is walked all the
    // same. The first visit that answers false ends the walk; a root without children gives true.
    std::vector<const ZuCommonNS::ZuNode*> pending;
    for (const ZuCommonNS::ZuNode* child = root.getFirstChild(); child || !pending.empty();) {
        if (!child) {
            child = pending.back()->getNextSibling();
            pending.pop_back();
            continue;
        }
        const Area* area = zu_cast<const Area>(child);
        if (area && !visit(*area))
            return false;
        pending.push_back(child);
        child = child->getFirstChild();
    }
    return true;
}

} // namespace

InlineArea::InlineArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : NormalArea(document, generatedBy), m_position(QmLengthRange::fixed(0.0f)), m_spaceStart(zeroSpace()),
      m_spaceEnd(zeroSpace())
{
}

ZuName InlineArea::getAreaName() const
{
    return name::Inline;
}

// Settles spaces, breakability, height and baseline in turn, and only then opens the area on its
// line, so the open item is added for an area whose geometry is set. The width stays auto unless
// it was fixed beforehand.
void InlineArea::begin()
{
    if (!hasFlag(AreaFlag::FixedIPDim))
        setIPDimRange(QmLengthRange::allAuto());
    Area::begin();

    FObject* fo = getFObject();
    const bool css = fo && fo->isCSS();
    const QmSpace::SSType kind = css ? QmSpace::SSCssMarginKeep : QmSpace::SSNormal;

    QmSpace textSpacing = zeroSpace();
    if (fo && isViewportArea() && getAreaName() != name::RubyContainer)
        textSpacing = fo->getTextSpacing(this).first;

    const Area* parent = getParentArea();
    // A CSS area whose parent area comes from the same object is a piece inside that object's
    // outer area. The margins stand on the outer one, and reading them here again would count them
    // twice.
    const bool furtherCssPiece = css && parent && parent->getFObject() == fo;
    if (fo && fo->hasFlag(FOFlag::MarginSpecified) && canHaveMargin() && !furtherCssPiece) {
        setInlineSpace(QmSide(QmSide_start), QmSpace(fo->getComputedProperty(fp::space_start, this), kind));
        setInlineSpace(QmSide(QmSide_end), QmSpace(fo->getComputedProperty(fp::space_end, this), kind));
    } else if (textSpacing.kind == QmSpace::SSLetterSpacing) {
        setLetterWordSpace(textSpacing, zeroSpace());
    } else if (css) {
        // A CSS area without margins of its own still gets spaces of the CSS margin kind, in place
        // of the plain zero spaces the constructor gave it.
        QmSpace fresh;
        fresh.init(kind);
        m_spaceStart = fresh;
        m_spaceEnd = fresh;
    }

    if (!isUnbreakable() && fo) {
        // No wrapping and an always-strength keep-together within the line have the same effect
        // here: the area becomes unbreakable. An area that already is skips the property reads.
        const WhiteSpaceEtcTreatment treatment = fo->calcWhiteSpaceEtcTreatment();
        if (!treatment.wrap ||
            KeepCondition(fo->getComputedProperty(fp::keep_together, this)).withinLine == KeepStrength::Always)
            setFlag(AreaFlag::Unbreakable);
    }

    const bool anchor = css && getAreaClass() == name::xsl_anchor;
    if (!anchor && !usesLargeAllocationRect()) {
        if (isLeader() && fo && fo->getComputedProperty(fp::leader_pattern, this).getNameValue() == name::rule) {
            // The baseline runs through the middle of the rule: a thickness of 1 leaves 0.5 below
            // it.
            const ZuLength thickness = fo->getComputedProperty(fp::rule_thickness, this).getLengthValue();
            setBPDimRange(QmLengthRange::fixed(thickness));
            m_baselineAfter = thickness * 0.5f;
        } else {
            const ZuLength altitude = getTextAltitude();
            const ZuLength depth = getTextDepth();
            const ZuLength height = altitude + depth;
            const ZuLength fixed = getBPDimRange().value;
            if (hasFlag(AreaFlag::FixedBPDim) && !fixed.isAuto()) {
                // The difference between the fixed height and the text height is split evenly
                // above and below the text. With altitude 8, depth 2 and a fixed height of 14, the
                // baseline stands 2 + (14 - 10) / 2 = 4 above the after edge. A fixed height below
                // 10 makes the share negative and brings the baseline closer to that edge.
                m_baselineAfter = depth + (fixed - height) * 0.5f;
            } else {
                m_baselineAfter = depth;
                setBPDimRange(QmLengthRange::fixed(height));
            }
        }
    }
    // Auto marks the offset as not cached, so getBaselineOffset computes it until
    // setBaselineOffset stores a value. The field's initial 0 would be taken for a known offset.
    m_baselineOffset = ZuLength::autoLength();
    if (LineArea* line = lineOf(*this))
        line->addOpenItem(this);
}

// The order matters: an empty inline has its width set to zero before its close item is added to
// the line, and the base class finishes last.
void InlineArea::finish()
{
    FContext* context = getFContext();
    if (context && context->m_currentLineArea && context->doNewLineBreaking(context->m_currentLineArea.get()))
        setIndentHere();
    if (context && context->getBidiManager() && context->getBidiManager()->getRev41Interface())
        settleEmptyInline();
    if (LineArea* line = lineOf(*this))
        line->addCloseItem(this);
    Area::finish();
}

// Emptiness is found in two ways. An area flagged as empty needs the flag on all its descendants,
// and then passes the result on to its bidi adapter. Otherwise the adapter must already say the
// element is empty, and the widths of the descendants have to confirm it. An area without
// descendants passes either check.
void InlineArea::settleEmptyInline()
{
    FObject* fo = getFObject();
    GyrText::BidiProcIF* adapter = fo ? fo->asBidiProcIF(false) : nullptr;
    if (hasFlag2(AreaFlag2::EmptyContent)) {
        const bool allEmpty =
            allDescendantAreas(*this, [](const Area& area) { return area.hasFlag2(AreaFlag2::EmptyContent); });
        if (allEmpty) {
            if (adapter)
                adapter->setEmptyInlineElement();
            setIPDimRange(QmLengthRange::fixed(0.0f));
        }
        // A flagged area with some unflagged descendant keeps its width; the adapter is not
        // consulted for it.
        return;
    }
    if (!adapter || !adapter->isEmptyInlineElement())
        return;
    const bool allEmpty = allDescendantAreas(*this, [](const Area& area) {
        // Anything other than inline areas, bidi overrides and form fields outside CSS counts as
        // content even at zero width, and stops the walk.
        const bool inlineKind = area.isInline() || area.getAreaName() == name::BidiOverride ||
                                (area.getAreaName() == name::FormField && !area.isCSS());
        return inlineKind && isEmptyRange(area.getIPDimRange());
    });
    if (allEmpty)
        setIPDimRange(QmLengthRange::fixed(0.0f));
}

// A loaded area has its position in a trait named after the absolute side, so the side is turned
// by the writing mode before the name is built. An auto trait, and an area that stands on no line,
// give 0.
ZuLength InlineArea::getPosition(QmSide side) const
{
    if (hasFlag(AreaFlag::Loaded)) {
        const ZuLength stored =
            getTrait(FPName(side.toAbsolute(getWritingMode()).concatName(name::position))).getLengthValue();
        return stored.isAuto() ? ZuLength(0.0f) : stored;
    }
    const LineArea* line = lineOf(*this);
    return line ? getPositionOnLine(*line, side) : ZuLength(0.0f);
}

ZuLength InlineArea::getPositionOnLine(const LineArea& line, QmSide side) const
{
    // getPosition answers from the trait under this same flag and does not come back here, so the
    // two methods cannot call each other endlessly.
    if (hasFlag(AreaFlag::Loaded))
        return getPosition(side);
    const QmSide relative = side.toRelative(getWritingMode());
    // The drawer asks the start and before of every text area: what only the end reads is read there.
    switch (relative.getIndex()) {
    case QmSide_start:
        return startFrom(lineStartOf(line));
    case QmSide_end: {
        const ZuLength lineAlign = line.getContentAlignOffset();
        const ZuLength width = getIPDimRange().value;
        // Without a width the end cannot be had by subtraction. The dimensions of the line's items
        // are summed instead, starting at this area's close item and running until no item
        // follows.
        if (width.isAuto()) {
            ZuLength sum = 0.0f;
            for (InlineProgressItem item(this, ProgressItem::ItemType::Close); !item.isNone(); item.nextItem())
                sum = sum + item.getItemDim().value;
            return sum;
        }
        // What remains of the line after the area. With a line width of 300, a line end position
        // of 0, an align offset of 20, a position of 50 and a width of 100, the end is 300 - 170 =
        // 130. A remainder that is nearly zero is returned as exactly 0.
        const ZuLength end = (line.getIPDimRange().value + line.getPosition(QmSide(QmSide_end))) -
                             (width + lineAlign + m_position.value);
        return ZuLength::nearlyZero(end) ? ZuLength(0.0f) : end;
    }
    case QmSide_before:
        return beforeFrom(lineBaselineOf(line));
    case QmSide_after:
        // Measured up from the line's after edge: with a baseline offset of 3, 4 below the line's
        // baseline and 2 below the area's own, the edge stands at 3 + 4 - 2 = 5, given no
        // allocation offset and a line position of 0.
        return getAllocContentOffset(QmSide(QmSide_after)) +
               (getBaselineOffsetTotal() + line.getBaselineAfter() + line.getPosition(QmSide(QmSide_after))) -
               m_baselineAfter;
    default:
        return 0.0f;
    }
}

ZuLength InlineArea::lineStartOf(const LineArea& line)
{
    return line.getContentAlignOffset() + line.getPosition(QmSide(QmSide_start));
}

ZuLength InlineArea::lineBaselineOf(const LineArea& line)
{
    return line.getBaselineBefore() + line.getPosition(QmSide(QmSide_before));
}

ZuLength InlineArea::startFrom(ZuLength lineStart) const
{
    return lineStart + m_position.value;
}

// A positive baseline offset raises the area, so it is subtracted. With the line's baseline at 12,
// an offset of 3, a height of 10 and 2 below the baseline, the edge is at 12 - 3 - (10 - 2) = 1.
// The inner bracket reaches up to the allocation edge; adding the before offset steps back in to
// the content edge.
ZuLength InlineArea::beforeFrom(ZuLength lineBaseline) const
{
    const ZuLength height = getBPDimRange().value;
    return getAllocContentOffset(QmSide(QmSide_before)) +
           (lineBaseline - getBaselineOffsetTotal() -
            ((getAllocContentOffset(QmSide(QmSide_after)) + getAllocContentOffset(QmSide(QmSide_before)) + height) -
             m_baselineAfter));
}

std::pair<ZuLength, ZuLength> InlineArea::getAllocationOriginOnLine(const Area* page, LineFrame& frame) const
{
    // The frame serves an area whose left and top are its start and before: it measures them from its line.
    const ZuWritingMode mode = getWritingMode();
    const bool startAndBefore = QmSide(QmSide_left).toRelative(mode) == QmSide(QmSide_start) &&
                                QmSide(QmSide_top).toRelative(mode) == QmSide(QmSide_before);
    const LineArea* line = startAndBefore && !hasFlag(AreaFlag::Loaded) ? lineOf(*this) : nullptr;
    // Loaded areas, areas without a line and those whose writing mode turns left or top to another
    // side take the general path and leave the frame untouched.
    if (!line)
        return getAllocationOrigin(page);
    if (line != frame.line)
        frame = {line, lineStartOf(*line), lineBaselineOf(*line)};
    return allocationOriginAt(startFrom(frame.start), beforeFrom(frame.baseline), page);
}

void InlineArea::setPosition(QmSide side, ZuLength length)
{
    if (const LineArea* line = lineOf(*this))
        setPositionOnLine(*line, side, length);
}

// The inverse of getPositionOnLine for the start and end sides. On a line of width 300 with align
// offset 20, an end of 130 for an area 100 wide gives 300 - 20 - 100 - 130 = 50 as the stored
// position. The end side therefore needs the width to be known first. For before and after the
// offset stays auto and the position is kept.
void InlineArea::setPositionOnLine(const LineArea& line, QmSide side, ZuLength length)
{
    const QmSide relative = side.toRelative(getWritingMode());
    const ZuLength lineAlign = line.getContentAlignOffset();
    ZuLength offset = ZuLength::autoLength();
    if (relative == QmSide(QmSide_end))
        offset =
            (line.getIPDimRange().value + line.getPosition(QmSide(QmSide_end)) - lineAlign - getIPDimRange().value) -
            length;
    else if (relative == QmSide(QmSide_start))
        offset = length - line.getPosition(QmSide(QmSide_start)) - lineAlign;
    if (!offset.isAuto())
        m_position = QmLengthRange::fixed(offset);
}

// Border and padding always count in the inline direction, but in the block direction only for
// areas with the large allocation rectangle. CSS areas of that sort add their margin too, unless
// it is suppressed.
ZuLength InlineArea::getAllocContentOffset(QmSide side) const
{
    const QmSide relative = side.toRelative(getWritingMode());
    if (relative == QmSide(QmSide_start) || relative == QmSide(QmSide_end))
        return getBorderPlusPadding(relative);
    if (relative != QmSide(QmSide_before) && relative != QmSide(QmSide_after))
        return 0.0f;
    if (!usesLargeAllocationRect())
        return 0.0f;
    ZuLength offset = getBorderPlusPadding(relative);
    if (isCSS()) {
        const QmSpace space = getSpace(relative);
        if (!space.suppressed)
            offset = offset + space.range.value;
    }
    return offset;
}

QmSpace InlineArea::getSpace(QmSide side) const
{
    const QmSide relative = side.toRelative(getWritingMode());
    if (relative == QmSide(QmSide_start))
        return m_spaceStart;
    if (relative == QmSide(QmSide_end))
        return m_spaceEnd;
    // Spaces before and after are not stored: they are read from the properties on every call, and
    // only for CSS areas that can have margins. A value that is no number gives the zero space.
    if (relative == QmSide(QmSide_before) || relative == QmSide(QmSide_after)) {
        const FObject* fo = getFObject();
        if (isCSS() && fo && canHaveMargin()) {
            const ZuValue value =
                fo->getComputedProperty(relative == QmSide(QmSide_before) ? fp::space_before : fp::space_after, this);
            if (value.isNumber())
                return QmSpace(value, QmSpace::SSNormal);
        }
    }
    return zeroSpace();
}

void InlineArea::setInlineSpace(QmSide side, const QmSpace& space)
{
    const QmSide relative = side.toRelative(getWritingMode());
    if (relative == QmSide(QmSide_start))
        m_spaceStart = space;
    else if (relative == QmSide(QmSide_end))
        m_spaceEnd = space;
}

ZuLength InlineArea::getBaselineOffset() const
{
    if (!m_baselineOffset.isAuto())
        return m_baselineOffset;
    return getAlignmentBaselineOffset() + getBaselineShift();
}

// Sums the offsets up to the first ancestor that is not inline: 2 in a parent inline with 3 gives
// 5. One auto offset makes the whole total auto, so the climb can stop there.
ZuLength InlineArea::getBaselineOffsetTotal() const
{
    ZuLength total = 0.0f;
    for (const Area* area = this; area && area->isInline(); area = area->getParentArea()) {
        total = total + area->getBaselineOffset();
        if (total.isAuto())
            break;
    }
    return total;
}

ZuLength InlineArea::getBaselineShift() const
{
    const Area* parent = getParentArea();
    if (!parent)
        return 0.0f;
    const FObject* fo = getFObject();
    const ZuValue shift = fo ? fo->getComputedProperty(fp::baseline_shift, this) : getTrait(fp::baseline_shift);
    if (shift.isLength())
        return shift.getLengthValue();
    // Both keywords go by the parent's font size, not the area's own: at size 10, sub lowers by 2
    // and super raises by about 3.33.
    if (shift.getNameValue() == name::sub)
        return parent->getFontSize() / -5.0f;
    if (shift.getNameValue() == name::super)
        return parent->getFontSize() / 3.0f;
    return 0.0f;
}

// Also answers false when the area has no indent-here length. The line's intrusion adjustment at
// the start is taken out of the recorded position.
bool InlineArea::setIndentHere()
{
    const ZuValue indent = getTrait(fp::indent_here);
    LineArea* line = lineOf(*this);
    if (!indent.isLength() || !line)
        return false;
    line->setFlag2(AreaFlag2::LineIndentHere);
    line->setIndentHerePosition(getPosition(QmSide(QmSide_start)) - line->getIntrusionAdjustment(QmSide(QmSide_start)) +
                                indent.getLengthValue());
    return true;
}

ZuPtr<Area> InlineArea::clone(bool deep) const
{
    ZuPtr<Area> copy = NormalArea::clone(deep);
    if (auto* area = zu_cast<InlineArea>(copy.get())) {
        area->m_position = m_position;
        area->m_spaceStart = m_spaceStart;
        area->m_spaceEnd = m_spaceEnd;
        // Copied as it stands: an auto offset stays auto, and the copy computes it against its own
        // parent.
        area->m_baselineOffset = m_baselineOffset;
        area->m_baselineAfter = m_baselineAfter;
    }
    return copy;
}

void InlineArea::setLetterWordSpace(const QmSpace& letterSpacing, const QmSpace& wordSpacing)
{
    if (letterSpacing.kind == QmSpace::SSLetterSpacing) {
        m_spaceStart = letterSpacing;
        m_spaceEnd = letterSpacing;
        const ZuName placement = getTrait(fp::letter_spacing_side).getNameValue();
        // Both sides must hold the spacing before it is moved. A spacing of 1 gives 1 and 1;
        // placed at the end it becomes 0 and 2, so the total is the same.
        if (placement == name::end)
            putWholeSpaceOn(m_spaceEnd, m_spaceStart);
        else if (placement == name::start)
            putWholeSpaceOn(m_spaceStart, m_spaceEnd);
        m_letterWordSpacing = letterSpacing.range;
    }
    if (wordSpacing.kind == QmSpace::SSWordSpacing) {
        // Word spacing applies only when the text begins with a space or a no-break space, and it
        // then replaces the letter spacing just set on both sides. Empty text yields 0 and matches
        // neither.
        const UnicodeString text = getText();
        const UChar32 first = text.isEmpty() ? 0 : text.char32At(0);
        if (first == 0x20 || first == 0xA0) {
            m_spaceStart = wordSpacing;
            m_spaceEnd = wordSpacing;
            // With an explicit maximum on the word spacing, the area's own width may no longer
            // stretch past its optimum.
            if (!wordSpacing.maximumWasAuto) {
                QmLengthRange range = getIPDimRange();
                range.maximum = range.optimum;
                setIPDimRange(range);
            }
        }
    }
}

void InlineArea::putWholeSpaceOn(QmSpace& full, QmSpace& empty)
{
    // Auto components stay auto. Only the ranges change; the kind and the other settings of both
    // spaces are kept.
    const auto doubled = [](ZuLength v) { return v.isAuto() ? v : ZuLength(v * 2.0f); };
    full.range = {doubled(full.range.value), doubled(full.range.minimum), doubled(full.range.optimum),
                  doubled(full.range.maximum)};
    empty.range = QmLengthRange::fixed(0.0f);
}

} // namespace GyrEngine
