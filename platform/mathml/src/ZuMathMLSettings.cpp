// The MathML layout settings: parameter names, defaults and copies.
#include "mathml/ZuMathMLSettings.h"

#include "common/ZuParser.h"

#include <unordered_map>

namespace ZuMathMLNS {

namespace {

// A name's position is its index in the parameters array: "scriptsizemultiplier" is 0,
// "scriptminsize" is 1, "mathLeading" is 110. Moving a name therefore changes which value an index
// means. One name more than s_parameterCount does not compile, but one fewer would leave an empty
// name at the end, so the count and the list must change together.
constexpr std::array<std::u16string_view, ZuMathMLSettings::s_parameterCount> s_parameterNames = {
    u"scriptsizemultiplier",
    u"scriptminsize",
    u"scriptmaxsize",
    u"scriptsizemultiplierMscarries",
    u"largeopmultiplier",
    u"largeopmultiplierInt",
    u"mathsizeSmall",
    u"mathsizeBig",
    u"enQuad",
    u"emQuad",
    u"enSpace",
    u"emSpace",
    u"threePerEmSpace",
    u"fourPerEmSpace",
    u"sixPerEmSpace",
    u"thinSpace",
    u"hairSpace",
    u"veryverythinmathspace",
    u"verythinmathspace",
    u"thinmathspace",
    u"mediummathspace",
    u"thickmathspace",
    u"verythickmathspace",
    u"veryverythickmathspace",
    u"accentOffset",
    u"accentItalicAdjust",
    u"accentHatHeight",
    u"defaultLSpace",
    u"defaultRSpace",
    u"defaultMinsize",
    u"defaultLineleading",
    u"invisibleTimesSpace",
    u"applyFunctionSpace",
    u"indentalignAuto",
    u"indentingnewline",
    u"integralSubscriptShift",
    u"integralSuperscriptShift",
    u"integralUnderOverShift",
    u"italicSubscriptShift",
    u"thinLine",
    u"mediumLine",
    u"thickLine",
    u"fracLineExtend",
    u"fracLineSpace",
    u"fracLineOverGap",
    u"fracLineUnderGap",
    u"bevelledAngle",
    u"bevelledHeight",
    u"rootPosition1x",
    u"rootPosition1y",
    u"rootPosition2x",
    u"rootPosition2y",
    u"rootPosition3x",
    u"rootPosition3y",
    u"rootPosition4x",
    u"rootPosition4y",
    u"rootThickness1",
    u"rootThickness2",
    u"rootThickness3",
    u"rootThickness4",
    u"rootExtend",
    u"rootRoundRadius",
    u"emptyRootWidth",
    u"encloseOffset",
    u"encloseLineThickness",
    u"longdivExtWidth",
    u"roundedboxRadius",
    u"encloseCircle",
    u"columnspacing",
    u"rowspacing",
    u"framespacing",
    u"columnlineThickness",
    u"rowlineThickness",
    u"framelineThickness",
    u"overlapMsline",
    u"mslineOverGap",
    u"mslineUnderGap",
    u"mlongdivThickness",
    u"charspacingTight",
    u"charspacingMedium",
    u"charspacingLoose",
    u"crossoutThickness",
    u"errorColor",
    u"errorBackground",
    u"escapingMs",
    u"italicizeMi",
    u"stylisticMi",
    u"stylisticScript",
    u"substKeyboardCharacters",
    u"pseudoScripts",
    u"inferMtrMtd",
    u"inlineRational",
    u"strictContentMarkup",
    u"miColor",
    u"miBackground",
    u"mnColor",
    u"mnBackground",
    u"moColor",
    u"moBackground",
    u"mtextColor",
    u"mtextBackground",
    u"subscriptshift",
    u"superscriptshift",
    u"inheritFontweight",
    u"scriptAlignMode",
    u"enableOpenTypeMATH",
    u"exceptOpenTypeMATHVariants",
    u"mathDisplay",
    u"mathmlSettingsMode",
    u"linebreakingHeightAdjust",
    u"mathLeading",
};

// The defaults that MathML itself gives: script sizes, the named math spaces and the widths of the Unicode spaces.
constexpr std::pair<std::u16string_view, std::u16string_view> s_defaults[] = {
    {u"scriptsizemultiplier", u"0.71"},
    {u"scriptminsize", u"8pt"},
    {u"enQuad", u"0.5em"},
    {u"emQuad", u"1em"},
    {u"enSpace", u"0.5em"},
    {u"emSpace", u"1em"},
    {u"threePerEmSpace", u"0.333333em"},
    {u"fourPerEmSpace", u"0.25em"},
    {u"sixPerEmSpace", u"0.166667em"},
    {u"thinSpace", u"0.2em"},
    {u"hairSpace", u"0.1em"},
    {u"veryverythinmathspace", u"0.055556em"},
    {u"verythinmathspace", u"0.111111em"},
    {u"thinmathspace", u"0.166667em"},
    {u"mediummathspace", u"0.222222em"},
    {u"thickmathspace", u"0.277778em"},
    {u"verythickmathspace", u"0.333333em"},
    {u"veryverythickmathspace", u"0.388889em"},
    {u"errorColor", u"red"},
};

// Copies the characters into a string of its own, taking the length from the view instead of
// looking for a closing zero.
UnicodeString text(std::u16string_view view)
{
    return UnicodeString(view.data(), static_cast<std::int32_t>(view.size()));
}

// Parameters and dictionary values are both copied through clone(), which is how a copy of the
// settings comes to share no value with its original.
ZuValue cloneOf(const ZuValue& value)
{
    return value.clone();
}

} // namespace

const std::array<std::u16string_view, ZuMathMLSettings::s_parameterCount>& ZuMathMLSettings::parameterNames()
{
    return s_parameterNames;
}

std::optional<int> ZuMathMLSettings::findParameter(std::u16string_view name)
{
    // The index is built from the name list on the first call and kept. Its keys are views into
    // that constant list, so they stay valid for the whole run.
    static const auto s_index = [] {
        std::unordered_map<std::u16string_view, int> index;
        for (int i = 0; i < s_parameterCount; ++i)
            index.emplace(s_parameterNames[static_cast<std::size_t>(i)], i);
        return index;
    }();
    auto found = s_index.find(name);
    // 0 is a valid index, that of "scriptsizemultiplier", so a caller must test the optional
    // itself and not the number in it. An unknown name, or a known one in other case, gives no
    // value.
    return found == s_index.end() ? std::nullopt : std::optional<int>(found->second);
}

const std::array<ZuMathMLName, ZuMathMLSettings::s_fontSettingCount>& ZuMathMLSettings::fontSettingVariants()
{
    using namespace mathvariant;
    // The position here is the index into fontSettings: the default setting is 0, bold is 2 and
    // stretched is 18. The order is not that of the name numbers, as normal (389) stands before
    // bold (65), so a variant has to be found by searching, not by comparing numbers.
    static constexpr std::array<ZuMathMLName, s_fontSettingCount> s_variants = {
        ZuMathMLName(), normal,     bold,    italic,    boldItalic,    doubleStruck,    boldFraktur,
        script,         boldScript, fraktur, sansSerif, boldSansSerif, sansSerifItalic, sansSerifBoldItalic,
        monospace,      initial,    tailed,  looped,    stretched};
    return s_variants;
}

ZuMathMLSettings& ZuMathMLSettings::operator=(const ZuMathMLSettings& other)
{
    // Without this test, assigning an object to itself would clear its dictionaries below before
    // they are copied.
    if (this == &other)
        return *this;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        parameters[i] = cloneOf(other.parameters[i]);
    // Each font setting is assigned through its own operator, which copies its map of entries, so
    // the fonts are independent as well.
    fontSettings = other.fontSettings;
    operatorDictionaries.clear();
    for (const ZuMathMLUserOperatorDictionary& record : other.operatorDictionaries) {
        // The plain copy brings over the source, the operator text and the form; the loop then
        // replaces each of the thirteen values with a clone. A ZuValue field added to the record
        // must be added to this list too, or it will be copied without being cloned.
        ZuMathMLUserOperatorDictionary copy = record;
        for (ZuValue* value : {&copy.priority, &copy.lspace, &copy.rspace, &copy.maxsize, &copy.minsize, &copy.accent,
                               &copy.fence, &copy.separator, &copy.stretchy, &copy.symmetric, &copy.largeop,
                               &copy.movablelimits, &copy.linebreakstyle})
            *value = cloneOf(*value);
        // The finished copy is moved into the list, so its clones are not copied again.
        operatorDictionaries.push_back(std::move(copy));
    }
    return *this;
}

void ZuMathMLSettings::init()
{
    // Clearing first leaves every parameter without a default unset, whatever it held before. It
    // also drops fonts and dictionaries, so init has to come before any settings of the user are
    // applied.
    clearmmlsettings();
    // The result of findParameter is used unchecked, so every name in s_defaults must also stand
    // in s_parameterNames. For "scriptminsize" it gives 1, and the parsed "8pt" goes into
    // parameters[1]. The defaults are kept as text and go through the common parser, so they
    // become the same kind of value as parsed input.
    for (const auto& [name, value] : s_defaults)
        parameters[static_cast<std::size_t>(*findParameter(name))] = ZuCommonNS::ZuParser::parse(text(value));
}

void ZuMathMLSettings::clearmmlsettings()
{
    // The arrays have a fixed size, so their elements are reset in place and every index stays
    // usable; a fresh ZuValue is the null value that stands for not set. Only the dictionary list
    // becomes shorter.
    for (ZuValue& parameter : parameters)
        parameter = ZuValue();
    for (ZuMathMLFontSetting& setting : fontSettings)
        setting.clear();
    operatorDictionaries.clear();
}

} // namespace ZuMathMLNS
