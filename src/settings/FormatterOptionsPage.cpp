// Formatter options of the page, fonts and colours: the defaults that property evaluation and page making fall
// back on (page size and margins, font size, line height, colour, languages, border widths, the size of a pixel)
// and the font-rendering switches.
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "settings/FormatterOptionKeys.h"
#include "settings/QmSettings.h"

#include <optional>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuUnitType;

namespace {

// What the page-size and margin setters accept: a length in the value's own unit, or nothing.
enum class LengthRule
{
    PageSize,   // positive; absolute or px; a plain number counts as px
    PageMargin, // as PageSize, but 0 and percentages too
    FontSize,   // positive; absolute only; a plain number counts as pt
};

// Tests run from the sign to the unit, and the first rule that fits decides. A plain 12 becomes
// 12pt under FontSize but 12px under PageSize or PageMargin, a plain 0 passes only as a margin and
// is stored as 0px, and -5mm is refused under each rule before its unit is looked at.
std::optional<ZuValue> acceptedLength(const ZuValue& value, LengthRule rule)
{
    // The number is read in the value's own unit without conversion, which is enough here because
    // only its sign is tested.
    double number = value.getRealValue();
    bool inRange = rule == LengthRule::PageMargin ? number >= 0 : number > 0; // false for NaN
    if (!inRange)
        return std::nullopt;
    if (value.isPlainNumber()) {
        // The unit is set on a copy, as the caller's value is const; the result is a value with an
        // explicit unit, so later readers need not know which rule applied.
        ZuValue withUnit(value);
        withUnit.setUnit(rule == LengthRule::FontSize ? ZuUnitType::pt : ZuUnitType::px);
        return withUnit;
    }
    if (value.isAbsoluteLength())
        return value;
    // px is tested on its own, apart from the absolute units, since its size in points depends on
    // the pixel size in the settings. Font sizes and border widths therefore refuse it, while page
    // sizes and margins keep the unit.
    bool isPx = value.isNumber() && value.getUnit() == ZuUnitType::px;
    if (isPx && rule != LengthRule::FontSize)
        return value;
    if (value.isPercent() && rule == LengthRule::PageMargin)
        return value;
    // Reached, for example, by a percentage given for a page size or by px given for a font size.
    return std::nullopt;
}

// A refused value leaves the field as it was. The setters built on this return nothing, so a
// caller that needs to know whether its value was taken has to look at the member.
void assignIfAccepted(ZuValue& field, const ZuValue& value, LengthRule rule)
{
    if (auto accepted = acceptedLength(value, rule))
        field = *accepted;
}

// The length of a page-size option in points, a px value taken at the group's pixel size.
float pageLength(const FormatterSettings::Members& m, const ZuValue& value)
{
    // Page sizes keep their px unit in the settings and are converted only here, on reading. A
    // pixel size changed after the page size was set thus still takes effect: 816px gives 612
    // points at 0.75 points per pixel, and 408 at 0.5.
    if (value.isNumber() && value.getUnit() == ZuUnitType::px)
        return static_cast<float>(value.getRealValue() * m.pixelSize);
    return value.getLengthValue();
}

// Links pixels per inch to the pixel size in points, in both directions, for the pxpi option
// below.
constexpr double s_pointsPerInch = 72.0;

} // namespace

void FormatterSettings::setDefaultPageWidth(const ZuValue& value)
{
    assignIfAccepted(m_members.defaultPageWidth, value, LengthRule::PageSize);
}

void FormatterSettings::setDefaultPageHeight(const ZuValue& value)
{
    assignIfAccepted(m_members.defaultPageHeight, value, LengthRule::PageSize);
}

// Margins are the one group that may be 0 or a percentage; a percentage is stored as such and not
// resolved here.
void FormatterSettings::setDefaultPageMarginTop(const ZuValue& value)
{
    assignIfAccepted(m_members.defaultPageMarginTop, value, LengthRule::PageMargin);
}

void FormatterSettings::setDefaultPageMarginRight(const ZuValue& value)
{
    assignIfAccepted(m_members.defaultPageMarginRight, value, LengthRule::PageMargin);
}

void FormatterSettings::setDefaultPageMarginBottom(const ZuValue& value)
{
    assignIfAccepted(m_members.defaultPageMarginBottom, value, LengthRule::PageMargin);
}

void FormatterSettings::setDefaultPageMarginLeft(const ZuValue& value)
{
    assignIfAccepted(m_members.defaultPageMarginLeft, value, LengthRule::PageMargin);
}

void FormatterSettings::setDefaultFontSize(const ZuValue& value)
{
    assignIfAccepted(m_members.defaultFontSize, value, LengthRule::FontSize);
}

// The three border widths share the font-size rule: a plain 2 is stored as 2pt, while 0, px and
// percentages leave the earlier width in place.
void FormatterSettings::setBorderThinWidth(const ZuValue& value)
{
    assignIfAccepted(m_members.borderThinWidth, value, LengthRule::FontSize);
}

void FormatterSettings::setBorderMediumWidth(const ZuValue& value)
{
    assignIfAccepted(m_members.borderMediumWidth, value, LengthRule::FontSize);
}

void FormatterSettings::setBorderThickWidth(const ZuValue& value)
{
    assignIfAccepted(m_members.borderThickWidth, value, LengthRule::FontSize);
}

// The result tells only whether the text was non-empty. A text that names no usable colour is
// still stored and answers true, with black as the colour beside it; an empty text changes neither
// member.
bool FormatterSettings::setDefaultColor(const UnicodeString& text)
{
    if (text.isEmpty())
        return false;
    m_members.defaultColorText = text;
    // The text is kept for writing the option back and the parsed colour for use, so the two
    // members have to be set together.
    m_members.defaultColor = QmSettings::checkDefaultColor(text);
    return true;
}

ZuColor QmSettings::checkDefaultColor(const UnicodeString& text)
{
    const ZuColor black(0xFF000000u);
    if (text.isEmpty())
        return black;
    ZuColor parsed(ZuCommonNS::ZuParser::parseColor(text, false));
    // Besides a failed parse, a result equal to the no-colour word is replaced by black too, so
    // that a default colour can be drawn.
    if (parsed.isInvalid() || parsed.getColorWord() == ZuColor::s_noColorWord)
        return black;
    return parsed;
}

// Converted on each call, so the answer follows the current page width and pixel size and nothing
// cached has to be refreshed.
float QmSettings::getDefaultPageWidth() const
{
    return pageLength(formatter(), formatter().defaultPageWidth);
}

float QmSettings::getDefaultPageHeight() const
{
    return pageLength(formatter(), formatter().defaultPageHeight);
}

float QmSettings::getSmallCapsEmulationSize(const GyrFont::QmFont* font) const
{
    const auto& m = formatter();
    // Without a font, or with the x-height option off, the configured ratio is used as it stands.
    if (!font || !m.smallCapsEmulationXHeight)
        return m.smallCapsEmulationSize;
    float xHeight = font->getXHeight();
    float capHeight = font->getCapHeight();
    // The result is a factor on the font size that brings capitals down to the height of
    // lower-case letters: an x-height of 500 and a cap height of 700 give about 0.71. Both heights
    // must be positive, which also rules out a division by zero; otherwise the configured ratio
    // applies.
    if (xHeight > 0 && capHeight > 0)
        return xHeight / capHeight;
    return m.smallCapsEmulationSize;
}

UnicodeString QmSettings::getDefaultFontFamily() const
{
    const GyrFont::QmFontManager* fonts = getFontManager();
    // Without a font manager the answer is an empty string, so callers must be ready for one.
    return fonts ? fonts->getDefaultFontFamily() : UnicodeString();
}

float QmSettings::getNormalLineHeight() const
{
    return formatter().normalLineHeight;
}

ZuValue QmSettings::getDefaultColor() const
{
    return ZuValue(formatter().defaultColor);
}

bool QmSettings::setDefaultFontFamily(const UnicodeString& family)
{
    return getFontManager()->setDefaultFontFamily(family);
}

bool QmSettings::setGenericFontFamily(ZuName generic, const UnicodeString& family)
{
    return getFontManager()->setGenericFontFamily(generic, family);
}

bool QmSettings::setGenericFontFamilyEx(ZuName generic, ZuName family, ZuCommonNS::ZuScript script)
{
    return getFontManager()->setGenericFontFamilyEx(generic, family, script, icu::Locale::getRoot(), false);
}

namespace formatterOptions {

namespace {

using S = FormatterSettings;

ZuValue length(std::int32_t number, ZuUnitType unit)
{
    return ZuValue(number, unit);
}

// A length handed to its validating setter; written as the value's text.
OptionKey<S> lengthSetter(std::u16string_view name, ZuValue M::*field, void (S::*setter)(const ZuValue&),
                          const ZuValue& fallback)
{
    // The fallback is captured by value. The callers pass temporaries that are gone once the key
    // is built, so a captured reference would dangle when the default is asked for later.
    return Keys::valueSetter(name, field, setter, [fallback] { return fallback; });
}

// A margin read from the file must be an absolute length, a percentage or px; a plain number is not handed on.
OptionKey<S> marginSetter(std::u16string_view name, ZuValue M::*field, void (S::*setter)(const ZuValue&))
{
    // Starts as an ordinary length key with a default of 10%, and then only its reader is
    // replaced; the other parts of the key stay as lengthSetter made them.
    OptionKey<S> key = lengthSetter(name, field, setter, ZuValue(std::int32_t(10), ZuUnitType::percent));
    // The stricter reading applies to option values only. A direct call of the setter with a plain
    // 20 stores 20px, whereas the same text in an option leaves the margin unchanged.
    key.read = [setter](S& s, const OptionValue& v) {
        const ZuValue& value = v.parsed();
        bool isPx = value.isNumber() && value.getUnit() == ZuUnitType::px;
        // This looks at the unit alone; the sign is left to the setter, which drops a value such
        // as -5mm.
        if (value.isAbsoluteLength() || value.isPercent() || isPx)
            (s.*setter)(value);
    };
    return key;
}

} // namespace

Topic pageFontsAndColours()
{
    Topic topic;
    // Lengths with a unit go through the setters above, so option values meet the same checks as
    // direct calls, while plain switches and numbers name their member directly. An entry without
    // a setter has only the checks given in its own line, such as the positive line height.
    topic.keys = {
        lengthSetter(u"default-page-width", &M::defaultPageWidth, &S::setDefaultPageWidth, length(210, ZuUnitType::mm)),
        lengthSetter(u"default-page-height", &M::defaultPageHeight, &S::setDefaultPageHeight,
                     length(297, ZuUnitType::mm)),
        marginSetter(u"default-page-margin-top", &M::defaultPageMarginTop, &S::setDefaultPageMarginTop),
        marginSetter(u"default-page-margin-right", &M::defaultPageMarginRight, &S::setDefaultPageMarginRight),
        marginSetter(u"default-page-margin-bottom", &M::defaultPageMarginBottom, &S::setDefaultPageMarginBottom),
        marginSetter(u"default-page-margin-left", &M::defaultPageMarginLeft, &S::setDefaultPageMarginLeft),
        Keys::boolean(u"use-default-page-margin-CSS", &M::useDefaultPageMarginCSS, true),
        Keys::boolean(u"use-default-page-margin-XSL", &M::useDefaultPageMarginXSL, false),
        Keys::boolean(u"default-from-page-master-region", &M::defaultFromPageMasterRegion, false),
        lengthSetter(u"default-font-size", &M::defaultFontSize, &S::setDefaultFontSize, length(10, ZuUnitType::pt)),
        lengthSetter(u"border-thin-width", &M::borderThinWidth, &S::setBorderThinWidth, length(1, ZuUnitType::pt)),
        lengthSetter(u"border-medium-width", &M::borderMediumWidth, &S::setBorderMediumWidth,
                     length(3, ZuUnitType::pt)),
        lengthSetter(u"border-thick-width", &M::borderThickWidth, &S::setBorderThickWidth, length(5, ZuUnitType::pt)),
        Keys::real(u"normal-line-height", &M::normalLineHeight, 1.2f, Save::Always, [](double n) { return n > 0; }),
        Keys::custom(
            u"pxpi",
            [](S& s, const OptionValue& v) {
                // Pixels per inch; one px is then 1/p inch.
                double perInch = v.parsed().getRealValue();
                // 96 pixels per inch give a pixel of 72 / 96 = 0.75 points, which is also the
                // default set below. The lower bound keeps zero out of the division, and a number
                // outside the range leaves the earlier pixel size in force.
                if (perInch >= 1 && perInch <= 1000000)
                    s.members().pixelSize = static_cast<float>(s_pointsPerInch / perInch);
            },
            [](const S& s) -> std::optional<UnicodeString> {
                // Only the pixel size is stored, so the option's number is computed back from it:
                // 0.75 gives 72 / 0.75 = 96. A pixel size of 0 is written as 0 instead of being
                // divided by.
                float pixel = s.members().pixelSize;
                return optionText::number(pixel == 0 ? 0.0f : static_cast<float>(s_pointsPerInch) / pixel);
            },
            [](S& s) { s.members().pixelSize = 0.75f; }),
        Keys::custom(
            u"default-color", [](S& s, const OptionValue& v) { s.setDefaultColor(v.text()); },
            [](const S& s) -> std::optional<UnicodeString> { return s.members().defaultColorText; },
            [](S& s) {
                // Text and colour are reset as a pair, just as setDefaultColor sets them, so that
                // the text written out matches the colour in use.
                s.members().defaultColorText = name::black.toString();
                s.members().defaultColor = ZuColor(ZuName(name::black));
            }),
        Keys::language(u"default-lang", &M::defaultLang, QmLang()),
        Keys::language(u"default-lang2", &M::defaultLang2, QmLang(ZuLang(UnicodeString(u"en")))),
        Keys::boolean(u"pair-kerning", &M::pairKerning, true),
        Keys::boolean(u"latin-ligature", &M::latinLigature, true),
        Keys::real(u"oblique-skew", &M::obliqueSkew, 0.0f),
        Keys::real(u"bold-ratio", &M::boldRatio, 1.0f),
        Keys::ratio(u"small-caps-emulation-size", &M::smallCapsEmulationSize, 0.7f),
        Keys::boolean(u"small-caps-emulation-x-height", &M::smallCapsEmulationXHeight, true, Save::WhenFalse),
        Keys::boolean(u"small-caps-emulation-always", &M::smallCapsEmulationAlways, false, Save::WhenTrue),
    };
    return topic;
}

} // namespace formatterOptions

} // namespace GyrEngine
