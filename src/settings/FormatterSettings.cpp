// FormatterSettings: defaults, loading, saving and the error queue.
#include "settings/FormatterSettings.h"

#include "common/ZuXmlParser.h"
#include "settings/FormatterOptionKeys.h"

#include <cstdlib>

namespace GyrEngine {

void FormatterSettings::init()
{
    // The option table does the bulk of the work through each key's reset; the queue is emptied
    // last, so no error from before the reset remains.
    formatterOptions::table().reset(*this);
    m_members.xmlCatalogs = nullptr;
    m_errors.clear();
}

void FormatterSettings::loadDefaultCSS()
{
    m_members.defaultHtmlCss = ZuUri();
    const char* variable = std::getenv("KLQ70_64_DEFAULT_HTML_CSS");
    // `getenv` returns null for an unset variable; it becomes an empty path here, so unset and
    // empty both lead to the bundled sheet.
    UnicodeString path = variable ? UnicodeString::fromUTF8(variable) : UnicodeString();
    if (!path.isEmpty())
        m_members.defaultHtmlCss = ZuUri(path);
    else
        m_members.defaultHtmlCss = ZuUri::getModuleUri(u"libGyrEngine.so", u"html.css");
}

void FormatterSettings::load(ZuXmlParser* parser)
{
    // The parser is dereferenced at once and must not be null.
    formatterOptions::table().load(*this, *parser, parser->getBaseUri());
}

void FormatterSettings::save(ZuXmlSerializer* serializer) const
{
    formatterOptions::table().save(*this, *serializer, u"formatter-settings");
}

std::vector<OptionDescription> FormatterSettings::describeOptions() const
{
    return formatterOptions::table().describe(*this);
}

ZuError FormatterSettings::popError()
{
    if (m_errors.empty())
        return ZuError();
    // The error is copied before `pop_front` destroys the element.
    ZuError first = m_errors.front();
    m_errors.pop_front();
    return first;
}

} // namespace GyrEngine
