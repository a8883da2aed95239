// WhiteSpaceEtcTreatment: the white-space settings that govern one piece of text, applied to its characters before
// it is broken into lines.
//
// In order: tabs expand to spaces, spaces are removed (all, or those around line feeds), line feeds are treated
// (kept, removed, or turned into spaces or zero-width spaces), and, when collapsing, runs of spaces become one space
// and disappear beside line feeds. White space means the space, and the tab unless tabs are preserved.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuName;

struct WhiteSpaceEtcTreatment
{
    // The tab widths that are no count of spaces.
    static constexpr int s_tabsAreWhiteSpace = -1; // CSS: tabs stay, and collapse like spaces
    static constexpr int s_tabsPreserved = -2;     // tabs stay and are no white space

    ZuName linefeedTreatment;   // `ignore`, `preserve`, `treat-as-space`, `treat-as-zero-width-space`
    ZuName whiteSpaceTreatment; // `ignore`, `preserve`, `ignore-if-before-linefeed`, ...-after-, ...-surrounding-
    bool collapse = true;       // white-space-collapse
    bool wrap = true;           // wrap-option is `wrap`
    // The suppression setting of the object (`auto`, `observe`, `ignore`), kept for the users of the treatment and
    // not applied here.
    ZuName suppression;
    // n >= 0: each tab becomes n spaces; or one of the two constants above.
    int tabWidth = 4;

    // treat-as-space, ignore-if-surrounding-linefeed, collapsing, wrapping, suppression auto, tabs of 4.
    WhiteSpaceEtcTreatment();
    // Collapses when `whiteSpaceCollapse` is `true` (or `yes`), wraps when `wrapOption` is `wrap`.
    WhiteSpaceEtcTreatment(ZuName linefeedTreatment, ZuName whiteSpaceTreatment, ZuName whiteSpaceCollapse,
                           ZuName wrapOption, ZuName suppression, int tabWidth);

    void refineTextWhiteSpace(UnicodeString& text) const;
};

} // namespace GyrEngine
