// Column rules and grid units of a multi-column area. A rule is the end border of a thin rule area placed in the
// column at whose end it stands; floats that overlap the set clip it. A length in "gr" counts columns and gaps
// alternately: 1gr is the first column, 2gr reaches the end of the first gap.
#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The rule length: a percentage of the set's extent, an expression summed on it, a length; a negative length
// leaves that much of the extent free.
float ruleLength(const Area* multi, float extent)
{
    ZuValue length = multi->getTrait(fp::column_rule_length);
    if (length.isNull())
        return extent; // the initial 100%
    // A value that is neither a number nor a filled list is parsed again from its text, so that
    // the tests below can see a percentage, a list or a length in it.
    if (!length.isNumber() && !(length.isList() && !length.isEmpty()))
        length = ZuCommonNS::ZuParser::parse(length.toString());
    float result;
    // With an extent of 500, 80% gives 400. A list is summed with the extent as its base, and a
    // bare number is taken as a length as it stands.
    if (length.isPercent())
        result = float(length.getRealValue()) * extent / 100.0f;
    else if (length.isList())
        result = length.sumItem(ZuLength(extent)).getLengthValue();
    else if (length.isLength())
        result = length.getLengthValue();
    else
        result = float(length.getRealValue());
    // With an extent of 500, -20 gives 480, while -10% first becomes -50 and then 450. A negative
    // value within the tolerance is left alone, and drawColumnRules() then draws nothing for it.
    if (result < 0.0f && std::fabs(result) > ZuLength::tolerance())
        result = extent + result;
    return result;
}

} // namespace

// Makes the rules of this page anew: old rule areas are taken out of each column before new ones
// go in, so a second finish() does not double them. It needs the set's final block extent, which
// is why finish() calls it after balancing.
void MultiColumnReferenceArea::drawColumnRules()
{
    const ZuName style = getTrait(fp::column_rule_style).getNameValue();
    const ZuLength width = getTrait(fp::column_rule_width).getLengthValue();
    const ZuColor color = getTrait(fp::column_rule_color).getColorValue();
    const ZuLength gap = getTrait(fp::column_gap).getLengthValue();
    ZuName align = getTrait(fp::column_rule_align).getNameValue();
    ZuName display = getTrait(fp::column_rule_display).getNameValue();
    if (align.isEmpty())
        align = name::center;
    if (display.isEmpty())
        display = name::gap;
    // When nothing is to be drawn, the loop below still runs, because rules left from an earlier
    // pass have to go.
    const bool draw =
        !style.isEmpty() && style != name::none && float(width) > ZuLength::tolerance() && !color.isInvalid();

    const int count = getColumnCount();
    const int page = getPageNumber();
    const ZuWritingMode mode = getWritingMode();
    const float extent = getBPDimValue();
    const float length = ruleLength(this, extent);

    QmCompoundRect clip;
    if (draw && hasOverlappingAbsoluteFloatArea(nullptr)) {
        clip = getFlowIntrusionRect(nullptr);
        if (clip.isEmpty())
            clip = ZuAreaRect(0.0f, 0.0f, 0.0f, 0.0f);
        else if (length - extent > ZuLength::tolerance()) {
            // A rule longer than the set, say 550 on an extent of 500, would lose its overhang to
            // the clip, so the clip grows by the 50 along the block axis. That axis is horizontal
            // in a vertical writing mode.
            const float grow = length - extent;
            if (isVerticalWritingMode())
                clip.inflate(grow, 0.0f);
            else
                clip.inflate(0.0f, grow);
        }
    }

    ColumnReferenceArea* remembered = nullptr;
    int lastNumber = 0;
    for (ColumnReferenceArea* column = getFirstColumn(); column; column = getNextColumn(column)) {
        // Columns can run on into pieces on later pages; those belong to another area's rules.
        if (column->getPageNumber() != page)
            break;
        if (column->getAreaName() != name::ColumnRef)
            continue;
        for (Area* child = column->getFirstChildArea(); child;) {
            // The sibling is fetched first, since the child may be taken out of the tree before
            // the step.
            Area* next = child->getNextSiblingArea();
            if (child->getAreaName() == name::Columnrule)
                column->removeChild(child);
            child = next;
        }
        const int number = column->getColumnNumber();
        // This test comes after the removal above, so columns beyond the count lose their old
        // rules too and get no new ones.
        if (number > count || !draw)
            continue;
        lastNumber = number;
        const bool between = display == name::gap;
        // With display "gap" a rule is drawn on reaching the column after the gap, and goes into
        // the remembered column before it; column 1 opens a new row and has no gap before it. With
        // any other display the rule goes into the column itself, except for the last. For three
        // columns both ways give rules at the ends of columns 1 and 2.
        if (between ? (number == 1 || !remembered) : number >= count) {
            remembered = column;
            continue;
        }
        if (length > ZuLength::tolerance())
            makeColumnRule(between ? remembered : column, mode, style, width, color, gap, align, length, extent, 0.0f,
                           0.0f, 0.0f, clip);
        remembered = column;
    }

    // Display "all" also draws the rules of the columns that hold no area yet.
    if (display == name::all && draw && remembered && lastNumber < count - 1 && length > ZuLength::tolerance()) {
        const float step = remembered->getIPDimValue() + float(width) + float(gap);
        // With four columns and areas in the first two, the loop above has drawn the rules of
        // columns 1 and 2, and one more (4 - 1 - 2) is placed here for column 3. It hangs in the
        // last real column and is moved by its start offset.
        for (int j = 1; j <= count - 1 - lastNumber; ++j)
            makeColumnRule(remembered, mode, style, width, color, gap, align, length, extent, 0.0f, 0.0f,
                           float(j) * step, clip);
    }
}

// Puts one rule area into `target`, gives it the end border and places it by offsets from the
// target's edges. `extent` is the block extent the rule is aligned in, and a clip that is not
// empty then shortens the rule or removes it again.
void MultiColumnReferenceArea::makeColumnRule(Area* target, ZuWritingMode writingMode, ZuName style, ZuLength width,
                                              const ZuColor& color, ZuLength gap, ZuName align, ZuLength length,
                                              ZuLength extent, ZuLength beforeInset, ZuLength afterInset,
                                              ZuLength startOffset, const QmCompoundRect& clip)
{
    AreaTree* tree = target->getAreaTree();
    if (!tree)
        return;
    ZuPtr<Area> rule = tree->createArea(name::Columnrule, nullptr);
    rule->setWritingMode(writingMode);
    Area* bar = nullptr;
    // The rule goes in ahead of the first revision bar, so the bars stay behind the rules in child
    // order.
    for (Area* child = target->getFirstChildArea(); child && !bar; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::Revisionbar)
            bar = child;
    if (bar)
        target->insertBefore(rule.get(), bar);
    else
        target->appendChild(rule.get());

    rule->setTrait(fp::border_end_style, ZuValue(style));
    rule->setTrait(fp::border_end_width, ZuValue(width));
    rule->setTrait(fp::border_end_color, ZuValue(color));

    // The rule line is the end border, outside the rule area's end edge: the area ends half a gap before the next
    // column (for CSS, half of the gap that the rule does not take).
    rule->setPosition(QmSide_start, startOffset);
    // With a gap of 20 and a rule 2 wide, CSS gives 9, so the line covers 9 to 11 and is centred
    // in the gap; otherwise the line begins at 10. The start offset is taken off the end again,
    // which moves the area without changing its width.
    const float half = target->isCSS() ? (float(gap) - float(width)) * 0.5f : float(gap) * 0.5f;
    rule->setPosition(QmSide_end, -float(startOffset) - half);

    // In each case `before` and `after` add up to extent less length. For an extent of 500 and a
    // length of 400 they are 0 and 100, 100 and 0, or 50 and 50 when centred. A longer rule gives
    // negative offsets and sticks out of the set.
    float before, after;
    if (align == name::before || align == name::top) {
        before = -float(beforeInset);
        after = float(extent) + float(beforeInset) - float(length);
    } else if (align == name::after || align == name::bottom) {
        after = -float(afterInset);
        before = float(extent) + float(afterInset) - float(length);
    } else {
        before = (float(extent) - float(beforeInset) + float(afterInset) - float(length)) * 0.5f;
        after = (float(extent) + float(beforeInset) - float(afterInset) - float(length)) * 0.5f;
    }
    rule->setPosition(QmSide_before, before);
    rule->setPosition(QmSide_after, after);

    // An empty clip means that no float cuts the rule, so it keeps its full length.
    if (clip.isEmpty())
        return;
    ZuAreaRect r = rule->getBorderRect();
    // The border rectangle is moved by the target's own position, so that it can be compared with
    // the clip of the whole set.
    const float dx = target->getPosition(QmSide_left), dy = target->getPosition(QmSide_top);
    r = ZuAreaRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
    // Just the strip of the end border counts for clipping: the rest of the rule area lies over
    // the column, where a float may stand without touching the line.
    switch (absoluteSide(writingMode, QmSide_end)) {
    case QmSide_left:
        r.right = r.left + float(width);
        break;
    case QmSide_right:
        r.left = r.right - float(width);
        break;
    case QmSide_top:
        r.bottom = r.top + float(width);
        break;
    case QmSide_bottom:
        r.top = r.bottom - float(width);
        break;
    default:
        break;
    }
    QmCompoundRect part = clip;
    part.intersectRect(r, ZuLength::tolerance());
    // The outer rectangle spans all that is left, so a float in the middle of a rule does not
    // split it; a float at an end shortens it.
    const ZuAreaRect o = part.getOuterRect();
    if (!(o.getWidth() > 0.0f) || !(o.getHeight() > 0.0f)) {
        target->removeChild(rule.get());
        return;
    }
    const float trimBefore = insetOnSide(r, o, absoluteSide(writingMode, QmSide_before));
    const float trimAfter = insetOnSide(r, o, absoluteSide(writingMode, QmSide_after));
    if (std::fabs(trimBefore) > ZuLength::tolerance())
        rule->setPosition(QmSide_before, before + trimBefore);
    if (std::fabs(trimAfter) > ZuLength::tolerance())
        rule->setPosition(QmSide_after, after + trimAfter);
}

// ----- Grid units.

namespace {

// One column and the gap after it, the two alternating steps of the "gr" scale.
struct ColumnPitch
{
    double width;
    double spacing;
};

} // namespace

// The column width and spacing that "gr" counts in: those of the set, or those that `column` and the finished
// column after it really have.
static ColumnPitch pitchOf(const MultiColumnReferenceArea* multi, const Area* column)
{
    ColumnPitch pitch{multi->getColumnWidth(), multi->getColumnSpacing()};
    const ColumnReferenceArea* next = column ? MultiColumnReferenceArea::getNextColumn(column) : nullptr;
    // Measured positions are used once the following column is finished: columns starting at 0 and
    // 120, the first 100 wide, give a spacing of 20. The last column falls back on the set's
    // values.
    if (next && next->isFinished()) {
        pitch.width = column->getIPDimValue();
        pitch.spacing = double(float(next->getPosition(QmSide_start))) -
                        double(float(column->getPosition(QmSide_start))) - pitch.width;
    }
    return pitch;
}

// The column numbered `number` of the set, counted over all its columns and spans; null for 0 or less.
static ColumnReferenceArea* nthColumn(const MultiColumnReferenceArea* multi, int number)
{
    // The result is also null when the set has fewer columns than `number`.
    ColumnReferenceArea* column = number > 0 ? multi->getFirstColumn() : nullptr;
    for (int i = 1; column && i < number; ++i)
        column = MultiColumnReferenceArea::getNextColumn(column);
    return column;
}

// Turns a count of grid units into a length from the start of the set. With columns of 100 and
// gaps of 20, 1gr is 100, 2gr is 120 and 3gr is 220.
ZuLength MultiColumnReferenceArea::grToLen(const ZuValue& value, const ColumnReferenceArea* column) const
{
    const ColumnPitch pitch = pitchOf(this, column);
    const double n = value.getRealValue();
    const double i = std::floor(n);
    const double f = n - i;
    double length;
    // After an even whole part the fraction lies in a column: 2.5gr is 1.5 columns and one gap,
    // 170. After an odd one it lies in a gap: 1.5gr is one column and half a gap, 110.
    if (std::fmod(i, 2.0) == 0.0)
        length = (std::floor((n + 1.0) * 0.5) + f) * pitch.width + std::floor(n * 0.5) * pitch.spacing;
    else
        length = 0.5 * std::floor(n + 1.0) * pitch.width + (std::floor(n * 0.5) + f) * pitch.spacing;
    return float(length);
}

// The inverse of grToLen() for the same column, which resolveGrUnit() relies on when it converts
// an offset and goes back.
ZuValue MultiColumnReferenceArea::lenToGr(ZuLength length, const ColumnReferenceArea* column) const
{
    const ColumnPitch pitch = pitchOf(this, column);
    const double x = float(length);
    const double period = pitch.width + pitch.spacing;
    const double r = std::fmod(x, period);
    const double q = (x - r) / period;
    // `q` counts whole periods of column and gap, two units each, and `c` adds one when the
    // remainder has passed the column. With columns of 100 and gaps of 20, 250 leaves 10 after two
    // periods and gives 4.1gr; 110 gives 1.5gr.
    const double c = r / pitch.width >= 1.0 ? 1.0 : 0.0;
    const double u = 2.0 * q + c;
    double rest = r - pitch.width;
    if (rest < 0.0)
        rest = r;
    const double gr = std::fmod(u, 2.0) == 0.0 ? rest / pitch.width + u : rest / pitch.spacing + u;
    return ZuValue(gr, ZuCommonNS::ZuUnitType::gr);
}

ZuLength MultiColumnReferenceArea::resolveGrUnit(const ZuValue& value, QmSide side, ZuLength offset, int column) const
{
    const QmSide relative = side.toRelative(getWritingMode());
    const double n = value.getRealValue();
    // Along the block axis there are no columns to count, so the number multiplies the reference
    // height, or the set's own extent while that height is not a number.
    if (relative == QmSide(QmSide_before) || relative == QmSide(QmSide_after)) {
        float reference = getReferenceBPDim(false, false);
        if (std::isnan(reference))
            reference = getBPDimValue();
        return float(double(reference) * n);
    }
    if (!(relative == QmSide(QmSide_start) || relative == QmSide(QmSide_end)))
        return 0.0f;
    ColumnReferenceArea* first = getFirstColumnInLastSpan(nthColumn(this, column));
    float result;
    // A column that spans has no grid beneath it, so the number multiplies the reference width
    // instead.
    if (first && first->getColumnSpan() != 0) {
        result = float(double(float(getReferenceIPDim(false, false))) * n);
    } else {
        // Units are counted on from where the offset stands, since their size depends on the
        // place. With columns of 100 and gaps of 20, 1gr from 120 runs from 2gr to 3gr and gives
        // 100; from 50 it runs from 0.5gr to 1.5gr and gives 60.
        const ZuValue start = lenToGr(offset, first);
        result = float(grToLen(ZuValue(n + start.getRealValue(), ZuCommonNS::ZuUnitType::gr), first)) - float(offset);
    }
    // The result is cut so that it ends at the set's edge; an offset already past the edge makes
    // it negative, and the last line turns that into 0.
    const float room = getIPDimValue();
    if (result + float(offset) > room)
        result = room - float(offset);
    return result <= ZuLength::tolerance() ? 0.0f : result;
}

} // namespace GyrEngine
