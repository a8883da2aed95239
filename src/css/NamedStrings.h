// Named strings and running elements: what running heads and feet of CSS pages are made of.
//
// An element's `string-set` assigns values to names; `string()` in a page-margin box shows the value a name has at
// the start of the page, at its first assignment on the page or at its end. An element whose position is
// `running(name)` leaves the flow, and `element(name)` in a margin box shows a copy of the right one for the page.
// The formatting context keeps what is in force at the current point; every element keeps copies of that as it
// stood when the element was entered, so that the areas of a finished page tell what was in force where.
//
// Both maps hold their elements counted: a named string or a running element outlives the element that assigned
// it (a placed copy of a running element is removed when the next page's copy replaces it).
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuValue.h"

#include <map>

namespace GyrEngine {

class XcssElement;

// One value of a named string: the list of values assigned, and the element whose string-set assigned it.
struct NamedStringInfo
{
    NamedStringInfo() = default;
    NamedStringInfo(ZuCommonNS::ZuValue value, XcssElement* element);
    ~NamedStringInfo();
    NamedStringInfo(const NamedStringInfo&);
    NamedStringInfo& operator=(const NamedStringInfo&);

    ZuCommonNS::ZuValue value;
    XcssElement* element = nullptr;
    // Keeps the element alive, but not in the maps of an element that the element contains (its own, those of its
    // descendants): the count would keep the two alive for ever.
    ZuCommonNS::ZuPtr<XcssElement> keep;

    using Map = std::map<ZuCommonNS::ZuName, NamedStringInfo>;
    // Empties the destination and copies the source into it (nothing more when the source is null or itself).
    static void copyNamedstringInfoMap(Map* destination, const Map* source);
    // Counts the elements of a map that `holder` keeps (every one of them without a holder), except those that
    // contain the holder; a holder that keeps any is listed in its document.
    static void holdFor(Map& map, XcssElement* holder);
};
using NamedStringMap = NamedStringInfo::Map;

// Running elements by their running name.
using RunningElementMap = std::map<ZuCommonNS::ZuName, ZuCommonNS::ZuPtr<XcssElement>>;

} // namespace GyrEngine
