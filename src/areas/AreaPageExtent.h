// Where an area stands on its page, as edges that can be compared.
#pragma once

#include "areas/Area.h"
#include "traits/QmSide.h"

#include <unordered_map>

namespace GyrEngine {

// The area's extent on its page as (left, top, right, bottom): the corner and signed extents of `Area::getPageRect`
// made into its near and far edges, whichever way rotations turned them.
ZuAreaRect pageExtent(const Area& area);

// The page extents of many areas of a page that stays as it is while they are asked: the place of each reference
// area on the way up is read once for all the areas inside it, and each extent comes out as `pageExtent` gives it.
class PageExtents
{
public:
    ZuAreaRect operator()(const Area& area);

private:
    friend class Area;
    friend ZuAreaRect pageExtent(const Area& area);
    // What a reference area adds on the way up: its corner, physical extents, writing mode and orientation, and the
    // reference area it stands in.
    struct Frame
    {
        ZuLength left = 0.0f;
        ZuLength top = 0.0f;
        ZuLength width = 0.0f;
        ZuLength height = 0.0f;
        bool vertical = false;
        int orientation = 0;
        const Area* containing = nullptr;
    };
    static Frame frameOf(const Area& reference);
    // Takes a corner and signed extents in `frame` to the frame of the reference area around it.
    static void place(ZuLength& x, ZuLength& y, ZuLength& w, ZuLength& h, const Frame& frame);
    // Area::getPageRect, with the frames kept in `kept` where given.
    static ZuAreaRect cornerOf(const Area& area, PageExtents* kept);
    // The near and far edges of a corner and signed extents.
    static ZuAreaRect edgesOf(const ZuAreaRect& corner);

    std::unordered_map<const Area*, Frame> m_frames;
};

// How far `content` reaches past `room` on the absolute side `after` (less than 0 when it ends short of it).
float reachPast(const ZuAreaRect& content, const ZuAreaRect& room, QmSide after);

// How far into a float piece its first line reaches, from the piece's before edge in its own writing mode: the least
// room in which a break can cut the piece. A piece without lines cannot be cut, and needs all of its own extent.
float firstLineExtent(const Area& piece);

} // namespace GyrEngine
