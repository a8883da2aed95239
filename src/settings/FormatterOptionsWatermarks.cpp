// Formatter options of the two watermarks, which the output side of the host draws, and the lengths that printer
// marks fall back on. The engine lays out neither: it keeps the values as given and answers them with fallbacks.
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "settings/FormatterOptionKeys.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuUnitType;

namespace {

// Also the answer for any weight that is neither a number in range nor bold.
constexpr int s_normalWeight = 400;
constexpr int s_boldWeight = 700;

ZuValue parseOptionValue(const UnicodeString& text)
{
    // Parsing does not check ranges. Weight and opacity are stored as they come out of the parser,
    // and the getters decide later whether they can be used.
    return ZuParser::parse(text, ZuParser::numbersAndColors);
}

} // namespace

// Turns a stored weight into a number for either watermark. Plain numbers from 1 to 1000 stay as
// they are, so 650 gives 650 and 1001 gives 400; of the words only bold gives 700, and any other,
// such as bolder, gives 400.
int getWaterMarkFontWeightSub(const ZuValue& weight)
{
    if (weight.isPlainNumber()) {
        std::int32_t n = weight.getIntegerValue();
        return n >= 1 && n <= 1000 ? n : s_normalWeight;
    }
    // A value that is not a name already, such as a string, is looked up by its text, so bold is
    // recognised in either form.
    ZuName word = weight.isName() ? weight.getNameValue() : ZuName::find(weight.toString());
    return word == name::bold ? s_boldWeight : s_normalWeight;
}

void FormatterSettings::setUserWatermarkFontWeight(const UnicodeString& weight)
{
    m_members.waterMark.fontWeight = parseOptionValue(weight);
}

void FormatterSettings::setUserWatermarkOpacity(const UnicodeString& opacity)
{
    m_members.waterMark.opacity = parseOptionValue(opacity);
}

UnicodeString QmSettings::getWaterMarkFontFamily() const
{
    const auto& mark = formatter().waterMark;
    // A family counts only together with a watermark text. If either is empty the generic
    // sans-serif name is returned, so the answer is not empty.
    if (!mark.text.isEmpty() && !mark.fontFamily.isEmpty())
        return mark.fontFamily;
    return name::sans_serif.toString();
}

int QmSettings::getWaterMarkFontWeight() const
{
    const auto& mark = formatter().waterMark;
    // Without a text the weight is 700 and a stored weight is disregarded; with a text the stored
    // weight decides.
    return mark.text.isEmpty() ? s_boldWeight : getWaterMarkFontWeightSub(mark.fontWeight);
}

ZuName QmSettings::getWaterMarkFontStyle() const
{
    const auto& mark = formatter().waterMark;
    if (mark.text.isEmpty() || mark.fontStyle.isEmpty())
        return name::normal;
    return mark.fontStyle;
}

// Unlike the family, weight and style, the opacity does not depend on whether a text is set. It is
// usable above 0 and up to 1: 0.3 is returned as 0.3, while 1.5, negative numbers and values that
// are not numbers give 0.
double QmSettings::getWaterMarkOpacity() const
{
    const ZuValue& opacity = formatter().waterMark.opacity;
    if (!opacity.isNumber())
        return 0;
    double n = opacity.getRealValue(ZuUnitType::number);
    return n > 0 && n <= 1 ? n : 0;
}

int QmSettings::getPageMarkFontWeight() const
{
    // The text of this mark is not consulted, so an empty one does not bring in the bold weight as
    // it does in getWaterMarkFontWeight.
    return getWaterMarkFontWeightSub(formatter().pageMark.fontWeight);
}

namespace formatterOptions {

namespace {

using S = FormatterSettings;
using Mark = M::WaterMark;

// A parsed watermark value is not written when it is empty: null, the empty name or the empty string.
std::optional<UnicodeString> unlessEmpty(const ZuValue& value)
{
    // The type is tested before each getter is called, so the name and string forms are read only
    // from values that hold them. A number is never empty here, not even 0, and is written.
    if (value.isNull() || (value.isName() && value.getNameValue().isEmpty()) ||
        (value.isString() && value.getStringValue().isEmpty()))
        return std::nullopt;
    return value.toString();
}

// The overloads let markKey use one expression for its fields, whether they are texts, names or
// parsed values; a field of a new type needs an overload of its own.
std::optional<UnicodeString> unlessEmpty(const UnicodeString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

std::optional<UnicodeString> unlessEmpty(ZuName name)
{
    return name.isEmpty() ? std::nullopt : std::optional(name.toString());
}

// One field of one of the two watermarks, read by `assign` from the value's text form.
template <class T>
OptionKey<S> markKey(std::u16string_view name, Mark M::*mark, T Mark::*field,
                     void (*assign)(S&, Mark&, const UnicodeString&))
{
    // The member pointers choose the watermark and the field, so one template serves both marks.
    // `assign` is a plain function pointer, which means the lambdas passed for it cannot capture
    // anything. Resetting stores T(), a default-constructed field.
    return Keys::custom(
        name, [mark, assign](S& s, const OptionValue& v) { assign(s, s.members().*mark, v.text()); },
        [mark, field](const S& s) { return unlessEmpty((s.members().*mark).*field); },
        [mark, field](S& s) { (s.members().*mark).*field = T(); });
}

OptionKey<S> printerMark(std::u16string_view name, float M::*field, ZuLength fallback)
{
    // The key takes its default as a float, so the unit of the fallback is resolved here; 10 mm,
    // for instance, is about 28.35 points.
    return Keys::lengthPt(name, field, static_cast<float>(fallback));
}

} // namespace

Topic watermarksAndPrinterMarks()
{
    Topic topic;
    // Built before the list because it is used twice, as the key itself and as the target of the
    // alias for its other name. The zero margin below is handled the same way.
    OptionKey<S> lineLength =
        printerMark(u"printer-marks-line-length", &M::printerMarksLineLength, ZuLength(10.0, ZuUnitType::mm));
    OptionKey<S> zeroMargin =
        printerMark(u"printer-marks-zero-margin", &M::printerMarksZeroMargin, ZuLength(3.0, ZuUnitType::mm));
    // The first watermark is read through the setters of the settings object and ignores the mark
    // passed in. The watermark2 options have no such setters: they fill pageMark directly, so
    // their weight and style are converted in the lambdas here.
    topic.keys = {
        markKey(u"watermark-text", &M::waterMark, &Mark::text,
                [](S& s, Mark&, const UnicodeString& t) { s.setUserWatermarkText(t); }),
        markKey(u"watermark-font-family", &M::waterMark, &Mark::fontFamily,
                [](S& s, Mark&, const UnicodeString& t) { s.setUserWatermarkFontFamily(t); }),
        markKey(u"watermark-font-weight", &M::waterMark, &Mark::fontWeight,
                [](S& s, Mark&, const UnicodeString& t) { s.setUserWatermarkFontWeight(t); }),
        markKey(u"watermark-font-style", &M::waterMark, &Mark::fontStyle,
                [](S& s, Mark&, const UnicodeString& t) { s.setUserWatermarkFontStyle(t); }),
        markKey(u"watermark-opacity", &M::waterMark, &Mark::opacity,
                [](S& s, Mark&, const UnicodeString& t) { s.setUserWatermarkOpacity(t); }),
        markKey(u"watermark2-text", &M::pageMark, &Mark::text,
                [](S&, Mark& mark, const UnicodeString& t) { mark.text = t; }),
        markKey(u"watermark2-font-family", &M::pageMark, &Mark::fontFamily,
                [](S&, Mark& mark, const UnicodeString& t) { mark.fontFamily = t; }),
        markKey(u"watermark2-font-weight", &M::pageMark, &Mark::fontWeight,
                [](S&, Mark& mark, const UnicodeString& t) { mark.fontWeight = parseOptionValue(t); }),
        markKey(u"watermark2-font-style", &M::pageMark, &Mark::fontStyle,
                [](S&, Mark& mark, const UnicodeString& t) { mark.fontStyle = ZuName(t); }),
        printerMark(u"printer-marks-line-width", &M::printerMarksLineWidth, ZuLength(0.24f)),
        lineLength,
        zeroMargin,
        Keys::alias(u"printer-mark-length", lineLength),
        Keys::alias(u"printer-mark-margin", zeroMargin),
    };
    return topic;
}

} // namespace formatterOptions

} // namespace GyrEngine
