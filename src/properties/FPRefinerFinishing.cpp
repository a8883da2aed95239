// The completions that follow the attribute pass: border widths and colours on every side, the progression
// dimensions from widths and heights, the start and end indents from the side margins, and the absolute margins
// of page masters and body regions. They write computed values only and report nothing.
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/FPRefiner.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmLengthRange.h"
#include "traits/QmSide.h"

#include <array>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuUnitType;

namespace {

// An empty compound counts as having no content, so finishPageRegionMargin stores it unreduced and
// finishWidthHeight sees no limits in it.
bool hasContent(const ZuValue& value)
{
    return value.isCompound() && value.getNamedValueMap() && !value.getNamedValueMap()->empty();
}

// A value whose resolution waits for its reference: a percentage, or terms still to be summed.
bool isDeferred(const ZuValue& value)
{
    // An empty list has no terms to sum and is therefore not deferred.
    return value.isPercent() || (value.isList() && value.getArrayCount() > 0);
}

// Anything that is not a number answers false, so the clamping in finishWidthHeight passes it on
// unchanged.
bool isNegative(const ZuValue& value)
{
    return value.isNumber() && value.getRealValue() < 0;
}

// Puts the side into the base name and resolves the result for the kind of object: border-width on
// the top side gives border-top-width.
FPName sideProperty(FPName base, QmSide side, bool css)
{
    FPName property;
    property.init(side.concatName(base.getLocalName()), css, FPName::RESOLVE_ANY);
    return property;
}

// The border style, width and colour of each of the eight sides, resolved once for each kind of object: every
// block, cell and inline with a border asks for all twenty-four.
struct SideBorder
{
    FPName style;
    FPName width;
    FPName colour;
};

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The resolution therefore cannot depend on any one object, only on whether it is CSS.
const std::array<SideBorder, 8>& sideBorders(bool css)
{
    static const std::array<std::array<SideBorder, 8>, 2> resolved = [] {
        std::array<std::array<SideBorder, 8>, 2> table;
        for (bool kind : {false, true})
            for (int index = 0; index < 8; ++index) {
                // The cast relies on the eight sides being numbered 0 to 7 in QmSideEnum; a
                // renumbering would silently fill the table with other sides.
                const QmSide side(static_cast<QmSideEnum>(index));
                table[kind][index] = {sideProperty(FPName(fp::border_style), side, kind),
                                      sideProperty(FPName(fp::border_width), side, kind),
                                      sideProperty(FPName(fp::border_color), side, kind)};
            }
        return table;
    }();
    return resolved[css];
}

// A length, or the length of a conditional or ranged compound; NaN for anything else.
float asLength(const ZuValue& value)
{
    if (value.isCompound()) {
        // The first part present wins: length, then the unnamed item, then optimum. The later ones
        // are not consulted even if the first yields NaN.
        for (ZuName part : {name::length, ZuName(), name::optimum})
            if (value.hasNamedItem(part))
                return value.getNamedItem(part).getLengthValue();
        return std::nanf("");
    }
    return value.getLengthValue();
}

// Asks for the explicit property, not the computed one, so a keyword that is merely the computed
// result does not count.
bool specifiedAs(const FObject* fo, ZuName property, ZuName keyword)
{
    return fo->getExplicitProperty(FPName(property, fo->isCSS())).getNameValue() == keyword;
}

} // namespace

// Visits all eight sides, absolute and relative. Where a border is drawn only missing widths and
// colours are filled in; where the style is none or hidden the width is forced to zero.
void FPRefiner::finishBorder()
{
    const bool css = m_fo->isCSS();
    const ZuValue medium = m_fo->borderWidthOption(name::medium);
    const ZuValue colour = m_fo->getComputedProperty(FPName(name::color, css), nullptr, m_fo, 0);

    // Default widths survive a break when the box decoration is repeated on each piece.
    ZuValue width = medium.clone();
    // box-decoration-break counts on both kinds of object, border-break on CSS elements only.
    if (specifiedAs(m_fo, name::box_decoration_break, name::clone) ||
        (css && specifiedAs(m_fo, name::border_break, name::close)))
        width.setNamedItem(name::conditionality, ZuValue(name::retain));

    const bool column = m_fo->getFOName() == name::table_column;
    for (const auto& [styleName, widthName, colourName] : sideBorders(css)) {
        const ZuName style = m_fo->getComputedProperty(styleName, nullptr, m_fo, 0).getNameValue();
        if (style == name::none || style == name::hidden) {
            // Overwrites even a width computed earlier, since a border without a style takes no
            // room. A table column is the exception: it keeps its computed width, and gets zero
            // only when it has none.
            if (!(column && m_fo->hasComputedProperty(widthName)))
                m_fo->setComputedProperty(widthName, ZuValue(ZuLength(0)));
            continue;
        }
        if (!m_fo->hasComputedProperty(widthName))
            m_fo->setComputedProperty(widthName, width);
        if (!m_fo->hasComputedProperty(colourName))
            m_fo->setComputedProperty(colourName, colour);
    }
    // The diagonals get a default colour only; no width is supplied for them here.
    if (m_fo->hasFlag(FOFlag::BorderExtrasSpecified))
        for (FPName line : {FPName(fp::diagonal_border_color), FPName(fp::reverse_diagonal_border_color)})
            if (!m_fo->hasComputedProperty(line))
                m_fo->setComputedProperty(line, colour);
}

// Merges width and height, with their limits, into the two progression dimensions; the writing
// mode decides which goes where. The six arguments are read and not changed. Plain lengths go
// through a range first, and deferred values are laid over the result, because the range members
// hold lengths only.
void FPRefiner::finishWidthHeight(ZuWritingMode mode, ZuValue& width, ZuValue& minWidth, ZuValue& maxWidth,
                                  ZuValue& height, ZuValue& minHeight, ZuValue& maxHeight)
{
    const bool css = m_fo->isCSS();
    struct Family
    {
        ZuName base;
        ZuValue& main;
        ZuValue& minimum;
        ZuValue& maximum;
    };
    Family families[2] = {{name::width, width, minWidth, maxWidth}, {name::height, height, minHeight, maxHeight}};
    for (Family& family : families) {
        FPName dimension;
        dimension.init(QmSide::toRelativeName(family.base, mode), css, FPName::RESOLVE_ANY);
        // Starts from the dimension as already computed, so whatever the width or height family
        // leaves unsaid keeps its value.
        QmLengthRange range(m_fo->getComputedProperty(dimension, nullptr, m_fo, 0));
        const bool mainPresent = !family.main.isNull() && !isDeferred(family.main);
        if (mainPresent) {
            // On an XSL-FO object the main value replaces the whole range, limits included; on a
            // CSS element it replaces the optimum alone. The explicit limits are applied
            // afterwards and so win in both cases.
            if (!css)
                range = QmLengthRange(family.main);
            else
                range.optimum = family.main.getLengthValue();
        }
        if (!family.minimum.isNull() && !isDeferred(family.minimum))
            range.minimum = family.minimum.getLengthValue();
        if (!family.maximum.isNull() && !isDeferred(family.maximum))
            range.maximum = family.maximum.getLengthValue();
        // Negative lengths become zero, while NaN, which marks an auto length, must stay as it is.
        for (ZuLength* member : {&range.minimum, &range.optimum, &range.maximum})
            if (!std::isnan(float(*member)) && float(*member) < 0)
                *member = 0;
        ZuValue value = range.toQmValue();

        // A negative percentage is clamped too: -10% is stored as a zero length.
        const auto percentageOrZero = [](const ZuValue& v) { return isNegative(v) ? ZuValue(ZuLength(0)) : v; };
        if (isDeferred(family.minimum))
            value.setNamedItem(name::minimum, percentageOrZero(family.minimum));
        if (isDeferred(family.maximum))
            value.setNamedItem(name::maximum, percentageOrZero(family.maximum));
        if (isDeferred(family.main)) {
            // A limit is a bound unless it is the auto length; a deferred limit (a percentage) is one.
            const auto bounded = [&value](ZuName limit) {
                const ZuValue& item = value.getNamedItem(limit);
                return !item.isNull() && !(item.isAbsoluteLength() && std::isnan(float(item.getLengthValue())));
            };
            // With a bound the percentage must sit beside it in the compound: width 50% with
            // min-width 100pt keeps minimum 100pt and optimum 50%. Without one the plain 50%
            // replaces the whole value.
            const bool constrained = hasContent(value) && (bounded(name::minimum) || bounded(name::maximum));
            if (constrained)
                value.setNamedItem(name::optimum, percentageOrZero(family.main));
            else
                value = percentageOrZero(family.main);
        }
        m_fo->setComputedProperty(dimension, value);
    }
}

// Turns each side margin into an indent by adding the inherited indent, the border width and the
// padding. The arguments are changed on the way, so after the call they may hold the indent
// instead of the margin.
void FPRefiner::finishStartEndIndent(ZuValue& start, ZuValue& end)
{
    const bool css = m_fo->isCSS();
    const ZuName element = m_fo->getFOName();
    const bool table = element == name::table;
    bool reference;
    if (!css) {
        const QmSettings* settings = m_fo->getSettings();
        const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
        // A table follows the formatter option, and without settings it counts as no reference
        // area.
        reference = table ? options && options->members().tableIsReferenceArea : m_fo->isReferenceAreaSetup();
    } else {
        // Whether a block sets up a reference area takes a dozen property reads, and matters only for the few that
        // are out of line or inline blocks.
        reference = (m_fo->isInlineBlock() || m_fo->isOutOfLine()) && m_fo->isReferenceAreaSetup();
    }
    // Any border-collapse value other than separate counts as collapsed, and then neither border
    // nor padding enters the indents of the table.
    const bool collapsed =
        table && m_fo->getComputedProperty(FPName(name::border_collapse, css), nullptr, m_fo, 0).getNameValue() !=
                     name::separate;
    const bool caption = css && m_fo->isTableCaption();

    struct Side
    {
        ZuValue& margin;
        ZuName indent;
        ZuName border;
        ZuName padding;
        ZuName space;
    };
    Side sides[2] = {
        {start, name::start_indent, name::border_start_width, name::padding_start, name::space_start},
        {end, name::end_indent, name::border_end_width, name::padding_end, name::space_end},
    };
    for (Side& side : sides) {
        const FPName indent(side.indent, css);
        // On CSS an auto margin counts as zero, and so does a missing one unless the indent is
        // already computed. The indent is then still written, with border and padding in it.
        if (css &&
            (side.margin.getNameValue() == name::auto_ || (side.margin.isNull() && !m_fo->hasComputedProperty(indent))))
            side.margin = ZuValue(ZuLength(0));
        if (side.margin.isNull())
            continue;
        // A reference area starts afresh and ignores the inherited indent. Elsewhere a margin of
        // 10pt with an inherited 20pt, a border of 1pt and a padding of 4pt gives an offset of
        // 25pt and an indent of 35pt.
        float offset = reference ? 0.0f : asLength(m_fo->inheritedPropertyValue(indent));
        if (!collapsed) {
            // A CSS table caption leaves its border out of the indent but keeps its padding.
            if (!caption)
                offset += asLength(m_fo->getComputedProperty(FPName(side.border, css), nullptr, m_fo, 0));
            offset += asLength(m_fo->getComputedProperty(FPName(side.padding, css), nullptr, m_fo, 0));
        }
        // One NaN term makes the whole sum NaN; the offset is then dropped and the margin alone
        // becomes the indent.
        if (!std::isnan(offset) && offset != 0) {
            // A deferred CSS margin gives way to the computed space of that side before the offset
            // is added. With no offset to add, it is stored as it stands.
            if (css && isDeferred(side.margin))
                side.margin = m_fo->getComputedProperty(FPName(side.space, css), nullptr, m_fo, 0);
            side.margin += ZuValue(ZuLength(offset));
        }
        m_fo->setComputedProperty(indent, side.margin);
    }
}

// Works the other way round from finishStartEndIndent: absolute margins are derived from spaces
// and indents, and only where no margin is computed yet. The indents must therefore be final
// before this runs.
void FPRefiner::finishPageRegionMargin(ZuWritingMode mode)
{
    const bool css = m_fo->isCSS();
    const auto computed = [this, css](ZuName property) {
        return m_fo->getComputedProperty(FPName(property, css), nullptr, m_fo, 0);
    };
    for (QmSideEnum relative : {QmSide_before, QmSide_after, QmSide_start, QmSide_end}) {
        FPName margin;
        margin.init(QmSide(relative).toAbsolute(mode).concatName(name::margin), css, FPName::RESOLVE_ANY);
        if (m_fo->hasComputedProperty(margin))
            continue;
        ZuValue value;
        switch (relative) {
        case QmSide_before:
            value = computed(name::space_before);
            break;
        case QmSide_after:
            value = computed(name::space_after);
            break;
        // Border and padding are taken off again: an indent of 35pt with a border of 1pt and a
        // padding of 4pt leaves a margin of 30pt.
        case QmSide_start:
            value = computed(name::start_indent);
            value -= computed(name::border_start_width);
            value -= computed(name::padding_start);
            break;
        default:
            value = computed(name::end_indent);
            value -= computed(name::border_end_width);
            value -= computed(name::padding_end);
            break;
        }
        // A margin takes a single value, so a space with minimum 6pt, optimum 12pt and maximum
        // 18pt becomes 12pt. Without an optimum the unnamed item serves, and failing that zero.
        if (hasContent(value)) {
            const ZuValue optimum = value.getNamedItem(name::optimum);
            const ZuValue unnamed = value.getNamedItem(ZuName());
            value = !optimum.isNull() ? optimum : !unnamed.isNull() ? unnamed : ZuValue(ZuLength(0));
        }
        m_fo->setComputedProperty(margin, value);
    }
}

} // namespace GyrEngine
