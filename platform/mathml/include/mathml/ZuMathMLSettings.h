// The settings with which MathML is laid out: the layout parameters (script sizes, named spaces, line thicknesses,
// radical and enclosure geometry, table spacing, colours, modes), the fonts of each mathvariant and the user
// operator dictionaries. Each parameter is a value as the common value parser read it, or the null value while
// not set; what a parameter means and accepts is decided where MathML is drawn.
#pragma once

#include "common/ZuValue.h"
#include "mathml/ZuMathMLFontSetting.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace ZuMathMLNS {

using ZuCommonNS::ZuValue;

// Entries in the form of the MathML operator dictionary; those of one dictionary file carry its name as source.
struct ZuMathMLUserOperatorDictionary
{
    UnicodeString source;
    UnicodeString op;
    ZuMathMLName form;
    ZuValue priority;
    ZuValue lspace;
    ZuValue rspace;
    ZuValue maxsize;
    ZuValue minsize;
    ZuValue accent;
    ZuValue fence;
    ZuValue separator;
    ZuValue stretchy;
    ZuValue symmetric;
    ZuValue largeop;
    ZuValue movablelimits;
    ZuValue linebreakstyle;
};

class ZuMathMLSettings
{
public:
    static constexpr int s_parameterCount = 111;
    static constexpr int s_fontSettingCount = 19;

    // The names of the parameters, in their fixed order.
    static const std::array<std::u16string_view, s_parameterCount>& parameterNames();
    // The index of a parameter name, compared exactly.
    static std::optional<int> findParameter(std::u16string_view name);
    // The variant of each font setting, in their fixed order: the default setting (no name) first.
    static const std::array<ZuMathMLName, s_fontSettingCount>& fontSettingVariants();

    std::array<ZuValue, s_parameterCount> parameters;
    std::array<ZuMathMLFontSetting, s_fontSettingCount> fontSettings;
    std::vector<ZuMathMLUserOperatorDictionary> operatorDictionaries;

    // Nothing set.
    ZuMathMLSettings() = default;
    // A deep copy that shares no value with the original.
    ZuMathMLSettings(const ZuMathMLSettings& other) { *this = other; }
    ZuMathMLSettings& operator=(const ZuMathMLSettings& other);

    // The parameters that MathML defines a default for, and no fonts or dictionaries.
    void init();
    // Every parameter unset, every font setting cleared, no dictionary.
    void clearmmlsettings();
    // Appends a copy of the record.
    void addOpdic(const ZuMathMLUserOperatorDictionary& dictionary) { operatorDictionaries.push_back(dictionary); }
};

} // namespace ZuMathMLNS
