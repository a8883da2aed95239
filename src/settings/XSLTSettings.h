// XSLTSettings: the options of the XSLT step that the host may run on its input before formatting: the processor
// command, the parameter option text, the XInclude switch, named stylesheet parameters and a style sheet per
// namespace URI. The engine stores them; the host reads them.
//
// The group is never copied: only a container that holds its own XSLT group loads an `xslt-settings` element. A
// reset empties the parameters but keeps the style-sheet table.
#pragma once

#include "common/ZuRCObject.h"
#include "settings/OptionGroups.h"

#include <map>
#include <unicode/unistr.h>

namespace ZuCommonNS {
class ZuXmlParser;
class ZuXmlSerializer;
} // namespace ZuCommonNS

namespace GyrEngine {

using icu::UnicodeString;
using ZuCommonNS::ZuRCObject;

class QmSettings;

class XSLTSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(XSLTSettings, ZuRCObject, 0x3285026B)
public:
    static constexpr OptionGroup s_optionGroup = OptionGroup::XSLT;
    // Ordered by the UTF-16 code units of the keys.
    using Table = std::map<UnicodeString, UnicodeString>;

    // Walks the parameters in name order. `clearParam` and `init` invalidate it.
    class XSLTParamPairIterator
    {
    public:
        explicit XSLTParamPairIterator(const XSLTSettings& settings)
            : m_table(settings.m_params), m_current(m_table.begin())
        {
        }
        bool isBegin() const { return m_current == m_table.begin() && !isEnd(); }
        bool isEnd() const { return m_current == m_table.end(); }
        UnicodeString getName() const { return m_current->first; }
        UnicodeString getValue() const { return m_current->second; }
        XSLTParamPairIterator& operator++()
        {
            ++m_current;
            return *this;
        }

    private:
        const Table& m_table;
        Table::const_iterator m_current;
    };

    XSLTSettings() { init(); }
    XSLTSettings(const XSLTSettings&) = delete;
    XSLTSettings& operator=(const XSLTSettings&) = delete;
    ~XSLTSettings() override = default;

    // Empties the command, the parameter option and the parameters, and clears XInclude; keeps the style sheets.
    void init();
    // After a resetting load; there is nothing to do.
    void init2(const QmSettings*) {}
    // Reads the `xslt-settings` element on which the parser stands, with its `param` and `stylesheet` children.
    void load(ZuCommonNS::ZuXmlParser* parser);
    void save(ZuCommonNS::ZuXmlSerializer* serializer) const;
    // The option keys and child elements, with their values in this group as defaults.
    std::vector<OptionDescription> describeOptions() const;

    const UnicodeString& getCommand() const { return m_command; }
    void setCommand(const UnicodeString& command) { m_command = command; }
    const UnicodeString& getParamOption() const { return m_paramOption; }
    void setParamOption(const UnicodeString& option) { m_paramOption = option; }
    bool isXInclude() const { return m_xinclude; }
    void setXInclude(bool on) { m_xinclude = on; }

    // Inserts a parameter or replaces the value of the one of that name.
    void setParam(const UnicodeString& name, const UnicodeString& value) { m_params[name] = value; }
    // The value, or the empty text.
    UnicodeString getParam(const UnicodeString& name) const;
    void clearParam() { m_params.clear(); }
    // The style sheet for a namespace URI, or the empty text.
    UnicodeString findStylesheet(const UnicodeString& namespaceUri) const;
    void setStylesheet(const UnicodeString& namespaceUri, const UnicodeString& href)
    {
        m_stylesheets[namespaceUri] = href;
    }

private:
    friend struct XsltOptionAccess;
    UnicodeString m_command;
    Table m_params;
    UnicodeString m_paramOption;
    Table m_stylesheets;
    bool m_xinclude = false;
};

const OptionGroupKind& xsltGroupKind();

} // namespace GyrEngine
