// TEXTSettings: the options of text output, which the host's text renderer reads: the character encoding and the
// end-of-line marker. Both may stay unset; the getters then answer "UTF-8" and "lf".
#pragma once

#include "common/ZuName.h"
#include "common/ZuRCObject.h"
#include "settings/OptionGroups.h"

#include <unicode/unistr.h>

namespace ZuCommonNS {
class ZuXmlParser;
class ZuXmlSerializer;
} // namespace ZuCommonNS

namespace GyrEngine {

using icu::UnicodeString;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuRCObject;

class TEXTSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(TEXTSettings, ZuRCObject, 0x5AECF5DD)
public:
    static constexpr OptionGroup s_optionGroup = OptionGroup::TEXT;

    TEXTSettings() { init(); }
    TEXTSettings(const TEXTSettings& other)
        : ZuRCObject(other), m_encoding(other.m_encoding), m_eolMarker(other.m_eolMarker)
    {
    }
    TEXTSettings& operator=(const TEXTSettings&) = delete;
    ~TEXTSettings() override = default;

    void init();
    // Reads the `text-settings` element on which the parser stands.
    void load(ZuCommonNS::ZuXmlParser* parser);
    void save(ZuCommonNS::ZuXmlSerializer* serializer) const;
    // The option keys and child elements, with their values in this group as defaults.
    std::vector<OptionDescription> describeOptions() const;

    // The encoding; with `raw` false an unset one answers "UTF-8".
    UnicodeString getEncoding(bool raw = false) const;
    void setEncoding(const UnicodeString& encoding) { m_encoding = encoding; }
    // The marker `cr`, `crlf` or `lf`; with `raw` true the empty name when unset, with `raw` false `lf` then.
    ZuName getEolMarker(bool raw = false) const;
    // Takes `cr`, `crlf` and `lf` in any case; the empty text unsets the marker; any other text is ignored.
    void setEolMarker(const UnicodeString& marker);

private:
    friend struct TextOptionAccess;
    UnicodeString m_encoding;
    ZuName m_eolMarker;
};

const OptionGroupKind& textGroupKind();

} // namespace GyrEngine
