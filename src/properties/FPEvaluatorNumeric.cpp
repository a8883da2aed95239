// Numbers with units: every number that a property expression yields passes here on its way to the property.
//
// Units that need no context are normalised by the common library (lengths to points). The others are sized here
// against the formatting object: its font and font size, its line height, the root, the viewport and grid of the
// current page, the pixel setting and the initial letters. Percentages are taken of the reference that the object
// names, where the property takes them. What cannot be sized yet comes back as the null value, or unchanged where a
// later step resolves it.
#include "common/ZuNames.h"
#include "common/ZuScript.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"

#include <unicode/locid.h>
#include <unicode/uscript.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuScript;
using ZuCommonNS::ZuUnitType;
using ZuCommonNS::ZuWritingMode;
using namespace FPNameHelper;

namespace {

// The callers calculate in double; the narrowing to float happens once, here.
ZuValue points(double value)
{
    return ZuValue(ZuLength(static_cast<float>(value)));
}

// The font size that em and its kin measure: for font-size itself the parent's, else the object's own.
ZuLength fontSizeFor(FPName property, const FPEvaluatorContext* fo)
{
    // A font-size measured by itself would be circular. With a parent at 10pt, font-size 1.5em
    // gives 15pt, and a margin of 2em on the same object then gives 30pt.
    if (property.toName() == name::font_size)
        return fo->inheritedValue(fp::font_size).getLengthValue();
    return fo->objectFontSize();
}

// The advance of one glyph for ch, ic and the full-width unit, times the stretch of the font.
ZuValue glyphUnit(double n, ZuUnitType unit, FPName property, const FPEvaluatorContext* fo)
{
    const bool forFontSize = property.toName() == name::font_size;
    // For font-size the whole font is taken from the parent, family, stretch and writing mode
    // included, because the object's own font depends on the size being computed.
    auto fontProperty = [&](FPName font) {
        return forFontSize ? fo->inheritedValue(font) : fo->computedValue(font, fo);
    };
    const ZuLength size = fontSizeFor(property, fo);
    const ZuValue stretch = fontProperty(fp::font_stretch);
    // Digit zero for ch, the ideograph for water for ic, and the ideographic space for the
    // full-width unit.
    const UChar32 measured = unit == ZuUnitType::ch ? U'0' : unit == ZuUnitType::ic ? U'\u6C34' : U'\u3000';

    // Negative means not measured. A glyph whose advance really is 0 keeps it and does not fall
    // into the estimate below.
    double advance = -1;
    if (GyrFont::QmFontManager* fonts = fo->objectFontManager()) {
        const ZuWritingMode mode = FPEvaluator::toWritingMode(fontProperty(fp::writing_mode));
        const ZuScript script(unit == ZuUnitType::ch ? USCRIPT_LATIN : USCRIPT_HAN);
        // Neither the weight nor the style of the object is read for this choice, so ch has the
        // same length in bold and in regular text.
        const GyrFont::QmFont* font =
            fonts->selectFontEx(fontProperty(fp::font_family).toString(), static_cast<int>(mode), script,
                                icu::Locale::getDefault(), 0xFFFF, GyrFont::QmFontManager::FallbackNone, 400,
                                ZuName(name::normal), ZuValue(ZuName(name::normal)), ZuName(name::none), false);
        if (font)
            advance = font->getCharWidth(size, measured);
    }
    // Without a font manager, a font or a usable width, ch counts as half the font size and the
    // other two as the full size: at 10pt, 3ch gives 15pt and 3ic 30pt, before the stretch.
    if (advance < 0)
        advance = unit == ZuUnitType::ch ? 0.5 * size : double(size);
    return points(n * advance * GyrFont::QmFontManager::getFontStretchRatio(stretch));
}

ZuValue viewportUnit(double n, ZuUnitType unit, const FPEvaluatorContext* fo)
{
    // The range test relies on the page-based units standing together in ZuUnitType, from pgvw to
    // pgvmax.
    const bool pageBased = unit >= ZuUnitType::pgvw && unit <= ZuUnitType::pgvmax;
    ZuLength width, height;
    // The size may not be known yet; the null value then tells the caller that nothing was
    // computed.
    if (!fo->viewportSize(pageBased, width, height))
        return ZuValue::NULL_VALUE;
    switch (unit) {
    case ZuUnitType::vw:
    case ZuUnitType::pgvw:
        return points(n * width / 100);
    case ZuUnitType::vh:
    case ZuUnitType::pgvh:
        return points(n * height / 100);
    case ZuUnitType::vmin:
    case ZuUnitType::pgvmin:
        return points(n * std::min<double>(width, height) / 100);
    default:
        // Only vmax and pgvmax get here. On a viewport of 600 by 800pt, 10vmax is 80pt and 10vmin
        // 60pt.
        return points(n * std::max<double>(width, height) / 100);
    }
}

// Works out which axis of the grid the property measures along and leaves the arithmetic to the
// object.
ZuValue gridUnit(const ZuValue& value, FPName property, const FPEvaluatorContext* fo)
{
    using Axis = FPEvaluatorContext::GridAxis;
    const bool vertical = ZuCommonNS::isVertical(static_cast<ZuWritingMode>(fo->getContextWritingMode()));
    Axis axis = Axis::other;
    switch (property.toName()) {
    case name::float_offset_x:
    case name::float_offset_y:
        return value; // float placement resolves these
    case name::height:
    case name::min_height:
    case name::max_height:
        // Width and height are absolute, the grid's axes are not: in a vertical writing mode
        // height runs along the line, so the two pairs of cases swap axes.
        axis = vertical ? Axis::inlineProgression : Axis::blockProgression;
        break;
    case name::width:
    case name::min_width:
    case name::max_width:
        axis = vertical ? Axis::blockProgression : Axis::inlineProgression;
        break;
    case name::inline_progression_dimension:
        axis = Axis::inlineProgression;
        break;
    case name::block_progression_dimension:
        axis = Axis::blockProgression;
        break;
    default:
        break;
    }
    return fo->resolveGridUnits(value, axis);
}

// The object's line height as a length, or NaN.
ZuLength lineHeightOf(FPName property, const FPEvaluatorContext* fo)
{
    const FPEvaluatorContext* requester = fo;
    // A font-size in lh would otherwise ask for a line height that may itself depend on that font
    // size. When the object sets no line-height of its own, the request is made on behalf of the
    // parent.
    if (property.toName() == name::font_size && !fo->specifiesProperty(fp::line_height))
        requester = fo->getParentContext();
    return fo->computedValue(fp::line_height, requester).getLengthValue();
}

} // namespace

// Accepts a name or a text and does not fail: whatever is not recognised counts as lr-tb. Callers
// depend on that when they use the result as a table index.
ZuWritingMode FPEvaluator::toWritingMode(const ZuValue& value)
{
    const ZuName keyword = value.isName() ? value.getNameValue() : ZuName(value.toString());
    switch (keyword) {
    case name::rl_tb:
    case name::rl:
        return ZuWritingMode::rl_tb;
    case name::tb_rl:
    case name::tb:
        return ZuWritingMode::tb_rl;
    case name::tb_lr:
        return ZuWritingMode::tb_lr;
    case name::bt_lr:
        return ZuWritingMode::bt_lr;
    case name::bt_rl:
        return ZuWritingMode::bt_rl;
    case name::lr_bt:
        return ZuWritingMode::lr_bt;
    case name::rl_bt:
        return ZuWritingMode::rl_bt;
    default:
        return ZuWritingMode::lr_tb;
    }
}

ZuName FPEvaluator::toWritingModeName(ZuWritingMode mode)
{
    // Stands in the order of the ZuWritingMode codes; for example, code 3 is bt-rl. A code beyond
    // the table gives lr-tb.
    static constexpr ZuName s_keywords[] = {name::lr_tb, name::rl_tb, name::tb_rl, name::bt_rl,
                                            name::lr_bt, name::rl_bt, name::tb_lr, name::bt_lr};
    const auto code = static_cast<std::size_t>(mode);
    return code < std::size(s_keywords) ? s_keywords[code] : ZuName(name::lr_tb);
}

// Dispatches on the unit. Three outcomes are possible: a sized value, the same value when a later
// step is to size it, or the null value when sizing would be circular or lacks its reference. The
// tests on the property guard the circular cases, so a new context-dependent unit needs its own.
ZuValue FPEvaluator::calcNumeric(const ZuValue& value, FPName property, const FPEvaluatorContext* fo)
{
    if (!value.isNumber() || value.isPlainNumber() || value.isColor())
        return value;
    // A copy, because normalizeUnit is applied to it while the argument is const and may have to
    // be returned unchanged.
    ZuValue normalized = value;
    if (!fo)
        return normalized.normalizeUnit();

    const ZuName computed = property.toName();
    const double n = value.getRealValue();
    switch (value.getUnit()) {
    case ZuUnitType::percent: {
        if (fo->isCSSElement())
            return normalized.normalizeUnit(); // the CSS side resolves it later
        // A property that takes no percentages keeps the value as it is; refusing it is not done
        // here.
        if (property.getLocalName().isEmpty() || !property.has(FPF_PERCENTAGE))
            return value;
        const ZuValue reference = fo->percentageReference(property);
        if (reference.isNull())
            return value;
        ZuValue percentage = reference.clone(); // the reference may be shared with the object's cache
        // With a reference of 200pt, 25% gives 50pt.
        return percentage *= value;
    }
    case ZuUnitType::em:
        if (computed == name::font)
            return value; // the shorthand's expansion sizes it
        return points(n * fontSizeFor(property, fo));
    case ZuUnitType::ex: {
        if (computed == name::font)
            return value;
        const GyrFont::QmFont* font = fo->objectFont();
        double ratio = font ? font->getXHeight() : 0;
        // Tries the font's x-height, then the object's font-size-adjust, then one half. Written as
        // a negated comparison so that NaN moves on to the next choice as zero does. At 12pt with
        // nothing known, 2ex is 12pt.
        if (!(ratio > 0))
            ratio = fo->fontSizeAdjust();
        if (!(ratio > 0))
            ratio = 0.5;
        return points(n * fontSizeFor(property, fo) * ratio);
    }
    case ZuUnitType::px:
        return points(n * fo->pixelSize());
    case ZuUnitType::rem:
        // On the root, rem in font-size would refer to itself. Elsewhere it is the root's font
        // size that counts, however deep the object stands.
        if (fo->isRootObject() && computed == name::font_size)
            return ZuValue::NULL_VALUE;
        return points(n * fo->getRootContext()->objectFontSize());
    case ZuUnitType::vw:
    case ZuUnitType::vh:
    case ZuUnitType::vmin:
    case ZuUnitType::vmax:
    case ZuUnitType::pgvw:
    case ZuUnitType::pgvh:
    case ZuUnitType::pgvmin:
    case ZuUnitType::pgvmax:
        return viewportUnit(n, value.getUnit(), fo);
    case ZuUnitType::ch:
    case ZuUnitType::ic:
    case ZuUnitType::fw:
        return glyphUnit(n, value.getUnit(), property, fo);
    case ZuUnitType::gr:
        return gridUnit(value, property, fo);
    case ZuUnitType::lh: {
        // A line-height given in line heights has no base to start from.
        if (computed == name::line_height)
            return ZuValue::NULL_VALUE;
        const ZuLength lineHeight = lineHeightOf(property, fo);
        return std::isnan(lineHeight) ? ZuValue::NULL_VALUE : points(n * lineHeight);
    }
    case ZuUnitType::rlh: {
        // Only the root is circular here: on any other object line-height may use rlh, since the
        // root's value does not depend on it.
        if (fo->isRootObject() && computed == name::line_height)
            return ZuValue::NULL_VALUE;
        const FPEvaluatorContext* root = fo->getRootContext();
        const ZuLength lineHeight = root->computedValue(fp::line_height, root).getLengthValue();
        return std::isnan(lineHeight) ? ZuValue::NULL_VALUE : points(n * lineHeight);
    }
    case ZuUnitType::cap: {
        if (computed == name::font)
            return value;
        const GyrFont::QmFont* font = fo->objectFont();
        // Unlike ex, cap has no fixed ratio to fall back on, so a missing font yields the null
        // value.
        if (!font)
            return ZuValue::NULL_VALUE;
        double ratio = font->getCapHeight();
        // A font without a cap height lends its ascent instead: 800 of 1000 units gives 0.8, so
        // 1cap at 10pt is 8pt. The test on the units per em prevents a division by zero.
        if (!(ratio > 0) && font->getUnitsPerEm() > 0)
            ratio = double(font->getAscent()) / font->getUnitsPerEm();
        return points(n * fontSizeFor(property, fo) * ratio);
    }
    case ZuUnitType::ilem: {
        if (computed == name::font)
            return value;
        // While initial-letters itself is being evaluated the size of the initial letters cannot
        // serve as its base, so the ordinary font size does.
        if (computed == name::initial_letters)
            return points(n * fontSizeFor(property, fo));
        const ZuLength initialLetters = fo->initialLettersFontSize();
        // NaN means that the object has no initial letter size; the unit then behaves like em.
        return points(n * (std::isnan(initialLetters) ? fontSizeFor(property, fo) : initialLetters));
    }
    default:
        // The remaining units do not depend on the object and are converted just as when there is
        // none.
        return normalized.normalizeUnit();
    }
}

} // namespace GyrEngine
