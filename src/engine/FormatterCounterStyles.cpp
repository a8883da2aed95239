// The counter styles of a document, and number formatting for page numbers and counters.
#include "common/ZuNumberFormat.h"
#include "common/ZuUUID.h"
#include "engine/FormatterParts.h"

namespace GyrEngine {

using ZuCommonNS::ZuUtil::CounterStyle;

// Keeps two indexes over the registered counter styles: one from a style to its first name, one
// from each name to the stored style. Number formatting looks a format up there before treating it
// as numbering tokens.
bool Formatter::appendCounterStyle(ZuName name, const CounterStyle& style)
{
    // An equal style already present keeps its entry and first name; the new name then points at
    // that same stored style, not at the argument.
    auto entry = m_counterStyles->names.try_emplace(style, name).first;
    m_counterStyles->byName[name] = &entry->first;
    return true;
}

ZuName Formatter::appendAnonymousCounterStyle(const CounterStyle& style)
{
    auto found = m_counterStyles->names.find(style);
    if (found != m_counterStyles->names.end())
        return found->second;
    ZuName name(ZuCommonNS::ZuUUID().toString(ZuCommonNS::ZuUUID::Lower));
    appendCounterStyle(name, style);
    return name;
}

const CounterStyle* Formatter::getCounterStyle(ZuName name) const
{
    auto found = m_counterStyles->byName.find(name);
    if (found != m_counterStyles->byName.end())
        return found->second;
    return ZuCommonNS::ZuUtil::getPredefinedCounterStyle(name, nullptr);
}

UnicodeString Formatter::formatNumber(long long value, const UnicodeString& format,
                                      const UnicodeString& groupingSeparator, int groupingSize,
                                      const ZuCommonNS::ZuLang& lang, ZuName letterValue)
{
    // A format that names a registered or predefined style wins, and the grouping, language and
    // letter value are then not used.
    if (const CounterStyle* style = getCounterStyle(ZuName(format)))
        return style->formatNumber(value, nullptr, nullptr, false);
    return ZuCommonNS::ZuUtil::formatNumber(value, format, groupingSeparator, groupingSize, lang, letterValue);
}

} // namespace GyrEngine
