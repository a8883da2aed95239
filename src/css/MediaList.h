// MediaList: medium names, lower-cased, each at most once, in the order of their last mention.
#pragma once

#include "common/ZuName.h"
#include "css/CSSPrimitive.h"

namespace GyrEngine {

class Formatter;

class MediaList : public CSSPrimitive
{
    ZU_DECLARE_TYPE(MediaList, CSSPrimitive, 0x44D6AEA9)
public:
    static ZuPtr<MediaList> create(const UnicodeString& text);

    // The names joined by ", ".
    UnicodeString getMediaText() const;
    // Adds the media of the text.
    void setMediaText(const UnicodeString& text);
    // Moves the name to the end, adding it when missing.
    void addMedium(ZuCommonNS::ZuName medium);

    // Whether a medium applies to what the formatter makes (XcssFormatter::isMediaEnableForFormatter): the empty
    // name and "all" always; otherwise the name must be the css-media-type option or one of the media it lists
    // ("print" without a formatter).
    static bool isMediumEnabled(const Formatter* formatter, ZuCommonNS::ZuName medium);
    // Whether any medium of the list applies; no list and an empty list apply always.
    static bool isEnabled(const Formatter* formatter, const MediaList* list);

    std::vector<ZuCommonNS::ZuName> media;
};

} // namespace GyrEngine
