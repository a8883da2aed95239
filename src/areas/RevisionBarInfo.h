// Area::RevisionBarInfo: the settings of one revision bar, as flow layout collects them.
//
// A record comes either from an area's own revision-bar traits or from one entry of the chain of change bars that
// were open when the area began. Records are keys of ordered sets and maps: two records equal in every compared
// field are one bar. Bars of distinct change-bar-begin objects are ordered by the objects' document order, so the
// bars a flow makes never depend on where objects happen to be allocated.
#pragma once

#include "areas/Area.h"
#include "common/ZuColor.h"

namespace GyrEngine {

struct Area::RevisionBarInfo
{
    // From one entry of the change-bar chain.
    explicit RevisionBarInfo(const ZuValue& entry);
    // From the area's own revision-bar traits.
    explicit RevisionBarInfo(const Area* area);

    bool operator<(const RevisionBarInfo& other) const;

    // Whether the area's own revision-bar traits draw a bar: a style other than none, and a width.
    static bool drawsOwnBar(const Area* area);

    // The border style of the rule; empty when not a keyword.
    ZuName style;
    // The rule's width in points.
    float width = 0.0f;
    ZuColor color;
    // start, end, left, right, inside, outside, alternate or both; empty when not a keyword.
    ZuName placement;
    // The distance from the content edge in points, never NaN.
    float offset = 0.0f;
    // The change-bar class; empty for an area's own bar.
    ZuName barClass;
    // The text of the bar's role; empty for an area's own bar.
    UnicodeString role;
    // The change-bar-begin object that opened the bar; null for an area's own bar. Not owned: the chain entries
    // hold the object while any area carries them.
    const FObject* beginObject = nullptr;
};

} // namespace GyrEngine
