// Whole documents for the tests of containers, lists and leaders: one page master of a given size whose body takes
// the content, formatted to the end, and the areas the test looks at found by their area name.
#pragma once

#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing {

// A document of one page sequence on pages `width` by `height` points whose body holds `content`.
inline std::string pageDocument(const std::string& content, int width = 300, int height = 400,
                                const std::string& rootAttributes = "")
{
    return std::string("<fo:root") + foNamespaces + " " + rootAttributes +
           R"(><fo:layout-master-set><fo:simple-page-master master-name="A" page-width=")" + std::to_string(width) +
           R"(pt" page-height=")" + std::to_string(height) +
           R"(pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="A"><fo:flow flow-name="xsl-region-body">)" +
           content + "</fo:flow></fo:page-sequence></fo:root>";
}

// Formats the document to its end and answers its pages. Page pulling pauses whenever an error is ready; the
// errors reported on the way go to `errors` when given.
inline std::vector<PageViewportArea*> formatPages(ParsedFO& parsed, std::vector<ZuError>* errors = nullptr)
{
    Formatter& formatter = *parsed.formatter;
    formatter.startFormatting();
    parsed.pullEveryPage(errors);
    std::vector<PageViewportArea*> pages;
    Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr;
    for (Area* child = root ? root->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (auto* page = ZuCommonNS::zu_cast<PageViewportArea>(child))
            pages.push_back(page);
    return pages;
}

// The areas of that area name below `area`, in document order.
inline std::vector<Area*> areasNamed(const Area* area, ZuCommonNS::ZuName areaName)
{
    std::vector<Area*> found;
    for (Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == areaName)
            found.push_back(child);
        for (Area* inner : areasNamed(child, areaName))
            found.push_back(inner);
    }
    return found;
}

// The areas below `area` whose progression directions swap against their parent's, in document order.
inline std::vector<Area*> turnedAreas(const Area* area)
{
    std::vector<Area*> found;
    for (Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
        if (child->isBpIpSwapped())
            found.push_back(child);
        for (Area* inner : turnedAreas(child))
            found.push_back(inner);
    }
    return found;
}

inline Area* firstAreaNamed(const Area* area, ZuCommonNS::ZuName areaName)
{
    std::vector<Area*> found = areasNamed(area, areaName);
    return found.empty() ? nullptr : found.front();
}

// The edges of an area on its page: a page rectangle is a corner and signed extents.
struct Edges
{
    float left, top, right, bottom;
};

inline Edges pageEdges(const Area* area)
{
    const ZuAreaRect r = area->getPageRect();
    const float x = float(r.left), y = float(r.top), w = float(r.right), h = float(r.bottom);
    return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

// The text of a cell written across its table's direction runs down one line inside the cell: every piece of its
// text lies inside the cell (a letter's box may pass the cell's content by its font's ascent), each below the one
// before, and there are two pieces at least.
inline void expectTextRunsDownInside(const Area* cell)
{
    const Edges box = pageEdges(cell);
    const float tolerance = 1.0f;
    float previousTop = -1.0f;
    int pieces = 0;
    for (const Area* text : areasNamed(cell, ZuCommonNS::name::Text)) {
        if (utf8(text->getText()).find_first_not_of(' ') == std::string::npos)
            continue;
        const Edges glyphs = pageEdges(text);
        EXPECT_GE(glyphs.left, box.left - tolerance) << utf8(text->getText());
        EXPECT_LE(glyphs.right, box.right + tolerance) << utf8(text->getText());
        EXPECT_GE(glyphs.top, box.top - tolerance) << utf8(text->getText());
        EXPECT_LE(glyphs.bottom, box.bottom + tolerance) << utf8(text->getText());
        EXPECT_GT(glyphs.top, previousTop) << utf8(text->getText());
        previousTop = glyphs.bottom - tolerance;
        ++pieces;
    }
    EXPECT_GE(pieces, 2);
}

// A cell written across its table's direction is as wide as the `content` it holds, the lines that content broke
// into laid side by side: the table measured the cell for them. Each line lies inside the cell (a line's box may
// pass its pitch by its font's leading).
inline void expectCellAsWideAsItsContent(const Area* cell, const Area* content)
{
    ASSERT_NE(content, nullptr);
    const Edges box = pageEdges(cell);
    const float leading = 1.0f;
    for (const Area* line : areasNamed(cell, ZuCommonNS::name::Line)) {
        const Edges edges = pageEdges(line);
        EXPECT_GE(edges.left, box.left - leading);
        EXPECT_LE(edges.right, box.right + leading);
    }
    const Edges held = pageEdges(content);
    EXPECT_NEAR(box.right - box.left, held.right - held.left, 0.5f);
}

// A one-page table of three cells whose middle cell is written across the table was measured for the lines its
// text breaks into: a short text takes one line and a long one three or more, the cell is as wide as its
// `contentName` area, and it ends before the cell after it.
inline void expectTurnedMiddleCellMeasuredForItsLines(const std::vector<PageViewportArea*>& pages, bool longText,
                                                      ZuCommonNS::ZuName contentName)
{
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Area*> cells = areasNamed(pages[0], ZuCommonNS::name::TableCell);
    ASSERT_EQ(cells.size(), 3u);
    const size_t lines = areasNamed(cells[1], ZuCommonNS::name::Line).size();
    if (longText)
        EXPECT_GE(lines, 3u);
    else
        EXPECT_EQ(lines, 1u);
    expectCellAsWideAsItsContent(cells[1], firstAreaNamed(cells[1], contentName));
    EXPECT_LE(pageEdges(cells[1]).right, pageEdges(cells[2]).left);
}

// A table that moved on to the second page whole, its middle cell written across it: on that page the cell runs
// down in one line, inside its cell, as wide as its `contentName` area. `cellCount` is the number of cells there.
inline void expectMovedTurnedMiddleCellOnOneLine(const std::vector<PageViewportArea*>& pages, size_t cellCount,
                                                 ZuCommonNS::ZuName contentName)
{
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<Area*> cells = areasNamed(pages[1], ZuCommonNS::name::TableCell);
    ASSERT_EQ(cells.size(), cellCount);
    EXPECT_EQ(areasNamed(cells[1], ZuCommonNS::name::Line).size(), 1u);
    expectTextRunsDownInside(cells[1]);
    expectCellAsWideAsItsContent(cells[1], firstAreaNamed(cells[1], contentName));
}

// A table of three rows of three cells, each middle cell written across the table with a text of one line: every
// row breaks it into that one line, the cell is as wide as its `contentName` area, and it ends before the cell after
// it, whatever stands above the table.
inline void expectEveryRowsTurnedMiddleCellOnOneLine(const std::vector<PageViewportArea*>& pages,
                                                     ZuCommonNS::ZuName contentName)
{
    std::vector<Area*> cells;
    for (PageViewportArea* page : pages)
        for (Area* cell : areasNamed(page, ZuCommonNS::name::TableCell))
            cells.push_back(cell);
    ASSERT_EQ(cells.size(), 9u);
    for (size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const Area* cell = cells[3 * row + 1];
        EXPECT_EQ(areasNamed(cell, ZuCommonNS::name::Line).size(), 1u);
        expectCellAsWideAsItsContent(cell, firstAreaNamed(cell, contentName));
        EXPECT_LE(pageEdges(cell).right, pageEdges(cells[3 * row + 2]).left);
    }
}

} // namespace GyrEngine::testing
