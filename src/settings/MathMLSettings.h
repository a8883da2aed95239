// MathMLSettings: the options with which MathML images are laid out. They live in the MathML library's settings
// object, which the image loading hands to the image library; the group only moves them between that object and
// the `mathml-settings` element: 111 layout parameters as attributes, `variant-font` children for the fonts of
// each mathvariant and `operator-dictionary` children for user operator dictionaries, inline or in files.
//
// Every `mathml-settings` element is read into a cleared library object, so it replaces all that an earlier one
// set. A dictionary file is opened through the file gate; one whose root is not `operator-dictionary` throws
// 14342 out of the load.
#pragma once

#include "common/ZuRCObject.h"
#include "mathml/ZuMathMLSettings.h"
#include "settings/OptionGroups.h"

namespace ZuCommonNS {
class ZuXmlParser;
class ZuXmlSerializer;
} // namespace ZuCommonNS

namespace GyrEngine {

using icu::UnicodeString;
using ZuCommonNS::ZuRCObject;

class OptionElement;
class OptionWriter;

class MathMLSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(MathMLSettings, ZuRCObject, 0xDC262C22)
public:
    static constexpr OptionGroup s_optionGroup = OptionGroup::MathML;

    // Holds what the library object starts with; `init` gives the library's defaults.
    MathMLSettings() = default;
    // Independent of the original: loading into the copy leaves the original as it was.
    MathMLSettings(const MathMLSettings& other) : ZuRCObject(other), m_settings(other.m_settings) {}
    MathMLSettings& operator=(const MathMLSettings&) = delete;
    ~MathMLSettings() override = default;

    void init() { m_settings.init(); }
    // Reads the `mathml-settings` element on which the parser stands, with its children.
    void load(ZuCommonNS::ZuXmlParser* parser);
    void save(ZuCommonNS::ZuXmlSerializer* serializer) const;
    // The option keys and child elements, with their values in this group as defaults.
    std::vector<OptionDescription> describeOptions() const;

    // One `variant-font` element: the fonts of one mathvariant, or of all for the default setting.
    void loadVariantFont(OptionElement& element);
    void saveVariantFont(OptionWriter& writer, const ZuMathMLNS::ZuMathMLFontSetting& setting,
                         ZuMathMLNS::ZuMathMLName variant) const;
    // The `entry` children of an `operator-dictionary` element or file, as records of the given source (empty
    // for the entries of the option file itself).
    void loadOperatorDictionary(OptionElement& element, const UnicodeString& source);
    void saveOperatorDictionary(OptionWriter& writer) const;
    // An `operator-dictionary` element of the option file: its entries, or the file its `src` names, resolved
    // against the option file.
    void readOperatorDictionary(OptionElement& element);

    ZuMathMLNS::ZuMathMLSettings& members() { return m_settings; }
    const ZuMathMLNS::ZuMathMLSettings& members() const { return m_settings; }

private:
    ZuMathMLNS::ZuMathMLSettings m_settings;
};

const OptionGroupKind& mathmlGroupKind();

} // namespace GyrEngine
