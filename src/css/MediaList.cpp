/*
 * Keeps medium names as a list that CSSParser fills from text and that can be written back as
 * text. Whether a medium or a list applies to a formatter is not decided here but passed on to
 * XcssFormatter.
 */
#include "css/MediaList.h"

#include "common/ZuNames.h"
#include "css/CSSParser.h"
#include "css/XcssFormatter.h"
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
    // The parser is given this list to fill, and nothing is cleared here first.
    auto parser = ZuCommonNS::makeZu<CSSParser>(text, nullptr, UnicodeString());
    parser->parseMediaList(this, true);
}

void MediaList::addMedium(ZuCommonNS::ZuName medium)
{
    // Removing before appending keeps names unique: adding print to print, screen gives screen,
    // print.
    std::erase(media, medium);
    media.push_back(medium);
}

bool MediaList::isMediumEnabled(const Formatter* formatter, ZuCommonNS::ZuName medium)
{
    return XcssFormatter::isMediaEnableForFormatter(formatter, medium);
}

bool MediaList::isEnabled(const Formatter* formatter, const MediaList* list)
{
    return XcssFormatter::isMediaEnableForFormatter(formatter, list);
}

} // namespace GyrEngine
