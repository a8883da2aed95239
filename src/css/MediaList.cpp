#include "css/MediaList.h"

#include "common/ZuNames.h"
#include "css/CSSParser.h"
#include "engine/Formatter.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

ZuPtr<MediaList> MediaList::create(const UnicodeString& text)
{
    auto list = ZuCommonNS::makeZu<MediaList>();
    list->setMediaText(text);
    return list;
}

UnicodeString MediaList::getMediaText() const
{
    UnicodeString text;
    for (ZuCommonNS::ZuName medium : media) {
        if (!text.isEmpty())
            text.append(u", ");
        text.append(medium.toString());
    }
    return text;
}

void MediaList::setMediaText(const UnicodeString& text)
{
    auto parser = ZuCommonNS::makeZu<CSSParser>(text, nullptr, UnicodeString());
    parser->parseMediaList(this, true);
}

void MediaList::addMedium(ZuCommonNS::ZuName medium)
{
    std::erase(media, medium);
    media.push_back(medium);
}

bool MediaList::isMediumEnabled(const Formatter* formatter, ZuCommonNS::ZuName medium)
{
    if (medium == ZuCommonNS::ZuName() || medium == name::all)
        return true;
    UnicodeString configured(u"print");
    if (formatter)
        if (QmSettings* settings = formatter->getEffectiveSettings())
            configured = settings->getFormatterSettings()->getCssMediaType();
    const UnicodeString wanted = medium.toString();
    // The option may list several words.
    std::int32_t start = 0;
    while (start <= configured.length()) {
        std::int32_t end = configured.indexOf(u' ', start);
        if (end < 0)
            end = configured.length();
        if (end > start && configured.compare(start, end - start, wanted) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool MediaList::isEnabled(const Formatter* formatter, const MediaList* list)
{
    if (!list || list->media.empty())
        return true;
    for (ZuCommonNS::ZuName medium : list->media)
        if (isMediumEnabled(formatter, medium))
            return true;
    return false;
}

} // namespace GyrEngine
