// PageMarginBoxes: the page-margin boxes of one CSS page, made when the page maker finishes the page.
//
// Each declared box with content becomes a margin region viewport and reference area on the page reference area,
// placed by the box's name (a corner, or the start, centre or end box of a side), and its `content` is formatted
// into it by a nested run of the page's formatting context. The first placement fixes corners and boxes of given
// length; a box whose length along its side waits for its content is marked, and once every box of the page is
// made the boxes of each side share the side out in proportion to their content (CssPageMarginBoxSizing.cpp).
//
// What it promises: a page gets its boxes once; a box without content (none, normal, unset) makes no area; every
// box starts from the counters the page master took, whatever the boxes before it counted; the sharing of a side
// ends, however its content overflows.
#pragma once

#include "common/ZuName.h"
#include "common/ZuValue.h"

#include <cstdint>
#include <vector>

namespace GyrEngine {

class Area;
class FContext;
class MarginRegionViewportArea;
class XcssPageMaster;
class XcssPageMarginMaster;

// Where a box lies: a corner, or one of the three boxes along a side, which follow each other from the top or left
// end of the side.
enum class MarginBoxSide : std::uint8_t
{
    top,
    right,
    bottom,
    left,
};
enum class MarginBoxRole : std::uint8_t
{
    corner,
    start,
    centre,
    end,
};
struct MarginBoxKind
{
    ZuCommonNS::ZuName name;
    MarginBoxSide side; // a corner's top or bottom side
    MarginBoxRole role;
    bool leftCorner; // a corner on the left side
};
// A length of a computed value; NaN for auto or no value.
float lengthOrAuto(const ZuCommonNS::ZuValue& value);

// The sixteen boxes, in the order that runs round the page from the top left corner.
const std::vector<MarginBoxKind>& marginBoxKinds();
// The kind of a box name; null for a name that is none of the sixteen.
const MarginBoxKind* marginBoxKind(ZuCommonNS::ZuName boxName);
// The name of the start, centre or end box of a side.
ZuCommonNS::ZuName marginBoxName(MarginBoxSide side, MarginBoxRole role);

class PageMarginBoxes
{
public:
    // The page is the context's current page, its master the context's current page master.
    explicit PageMarginBoxes(FContext& context);

    // Makes the boxes of the page, unless it has them (or has no CSS master or page reference area).
    void make();

    // The margin viewport of that box on a page reference area; null when it has none.
    static MarginRegionViewportArea* find(const Area* pageReference, ZuCommonNS::ZuName boxName);
    // The outer length a box takes along a top or bottom side (width) or a left or right side (height): 0 when it
    // is not made, or has empty content and an auto length; NaN while the length is not known (`autoAsZero`
    // counts an auto length as 0 instead).
    static float outerWidth(const XcssPageMarginMaster* master, const Area* pageReference, bool autoAsZero);
    static float outerHeight(const XcssPageMarginMaster* master, const Area* pageReference, bool autoAsZero);
    // Lays one box's content out again in its present size; true when a line of it overflows.
    static bool layOutAgain(MarginRegionViewportArea* viewport);

private:
    // One box being made: its master and areas, its writing-mode code (0 and 1 horizontal, 2 and 3 vertical), its
    // given width and height (NaN: auto), its extras (margin, auto as 0, plus border and padding) on each side and
    // which of its margins are auto.
    struct Box
    {
        const MarginBoxKind* kind = nullptr;
        XcssPageMarginMaster* master = nullptr;
        MarginRegionViewportArea* viewport = nullptr;
        Area* reference = nullptr;
        int writingMode = 0;
        float width = 0.0f, height = 0.0f;
        float extraTop = 0.0f, extraBottom = 0.0f, extraLeft = 0.0f, extraRight = 0.0f;
        bool autoMarginTop = false, autoMarginBottom = false, autoMarginLeft = false, autoMarginRight = false;
    };
    // The page's margins and the content lengths of its sides.
    struct PageGeometry
    {
        float width = 0.0f, height = 0.0f;
        float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f;
        float contentWidth() const { return width - left - right; }
        float contentHeight() const { return height - top - bottom; }
    };
    static PageGeometry geometryOf(const XcssPageMaster& master, const Area& pageReference, bool againstPage);

    bool makeBox(XcssPageMarginMaster& margin);
    void placeCorner(Box& box) const;
    void placeAlongSide(Box& box) const;
    // Across the side: the given breadth, else the margin band less the box's extras; the box stands at the page
    // edge.
    void placeAcrossSide(Box& box) const;
    void giveDefaultAlignments(Box& box) const;
    void runContent(Box& box, const ZuCommonNS::ZuValue& content);
    // Whether the box keeps its place after its content is measured.
    bool measure(Box& box);
    // The second placement of one side: its boxes share it out, laid out again while content overflows.
    void shareSide(MarginBoxSide side);

    FContext& m_context;
    XcssPageMaster* m_master = nullptr;
    Area* m_pageReference = nullptr;
    PageGeometry m_page;
};

} // namespace GyrEngine
