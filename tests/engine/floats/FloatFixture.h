// Small documents with floats, formatted to their end, and what tests read of their pages: the lines with their
// positions and side-float intrusions, the float areas, and every word shown.
#pragma once

#include "AreaText.h"
#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"

#include <sstream>
#include <string>
#include <vector>

namespace GyrEngine::testing {

// A page 200pt wide with 20pt margins (a body 160pt wide), monospaced 10pt text on 20pt lines.
inline std::string floatDocument(const std::string& flowContent, int pageHeight = 145)
{
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="page" page-width="200pt" page-height=")" +
           std::to_string(pageHeight) +
           R"(pt" margin="20pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">)" +
           flowContent + "</fo:flow></fo:page-sequence></fo:root>";
}

// A start or end float holding a box of the given size, as fo:float with its attributes.
inline std::string floatBox(const std::string& attributes, int width, int height, const std::string& text = "Box")
{
    return "<fo:float " + attributes + "><fo:block-container width=\"" + std::to_string(width) + "pt\" height=\"" +
           std::to_string(height) + "pt\"><fo:block>" + text + "</fo:block></fo:block-container></fo:float>";
}

struct FormattedFloats
{
    ParsedFO parsed;
    std::vector<const Area*> pages;
    std::vector<ZuError> errors;
};

inline FormattedFloats formatFloats(const std::string& xml)
{
    FormattedFloats result{parseFO(xml), {}, {}};
    Formatter& formatter = *result.parsed.formatter;
    formatter.startFormatting();
    // Pulling answers null at the end, and also when an error is ready: then it goes on after the errors.
    for (int guard = 0; guard < 100; ++guard) {
        const bool page = formatter.nextPage() != nullptr;
        std::vector<ZuError> errors = result.parsed.takeErrors();
        result.errors.insert(result.errors.end(), errors.begin(), errors.end());
        if (!page && errors.empty())
            break;
    }
    const Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr;
    for (const Area* page = root ? root->getFirstChildArea() : nullptr; page; page = page->getNextSiblingArea())
        if (page->isA(PageViewportArea::s_typeID))
            result.pages.push_back(page);
    return result;
}

// `count` words numbered from `first`, each `prefix` followed by its number, separated by spaces.
inline std::string numberedWords(const std::string& prefix, int first, int count)
{
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += (text.empty() ? "" : " ") + prefix + std::to_string(i);
    return text;
}

// The areas of that name below `area`, in document order.
inline std::vector<const Area*> areasNamed(const Area* area, ZuCommonNS::ZuName name)
{
    std::vector<const Area*> found;
    addAreasNamed(area, name, found);
    return found;
}

// The number of the column (from 1) that holds the area, 0 outside every column.
inline int columnOf(const Area* area)
{
    for (const Area* a = area; a; a = a->getParentArea())
        if (a->getAreaName() == ZuCommonNS::name::ColumnRef) {
            int number = 1;
            for (const Area* before = a->getPreviousSiblingArea(); before; before = before->getPreviousSiblingArea())
                number += before->getAreaName() == ZuCommonNS::name::ColumnRef ? 1 : 0;
            return number;
        }
    return 0;
}

// A line of the main flow: its text, its position from the flow's top and the intrusions on its sides.
struct PlacedLine
{
    std::string text;
    float before;
    float startIntrusion;
    float endIntrusion;
};

// The distance of an area's content edge from the top of its page, and of its after edge.
inline float pageTop(const Area* area)
{
    float top = 0.0f;
    for (const Area* a = area; a; a = a->getContainingReferenceArea())
        top += float(a->getContentRect().top);
    return top;
}

inline float pageBottom(const Area* area)
{
    return pageTop(area) + float(area->getContentRect().getHeight());
}

inline std::vector<PlacedLine> flowLines(const Area* page)
{
    std::vector<PlacedLine> lines;
    for (const Area* line : areasNamed(page, ZuCommonNS::name::Line)) {
        bool inFloat = false;
        for (const Area* a = line->getParentArea(); a && !inFloat; a = a->getParentArea())
            inFloat = a->isFloat();
        if (!inFloat)
            lines.push_back({lineText(line), line->getPosition(QmSide_before),
                             line->getIntrusionAdjustment(QmSide_start), line->getIntrusionAdjustment(QmSide_end)});
    }
    return lines;
}

// Every word on a page, in order.
inline std::vector<std::string> pageWords(const Area* page)
{
    std::vector<std::string> words;
    for (const Area* text : areasNamed(page, ZuCommonNS::name::Text)) {
        std::string piece;
        std::istringstream in(text->getText().toUTF8String(piece));
        for (std::string word; in >> word;)
            words.push_back(word);
    }
    return words;
}

// Every word on the pages, in order.
inline std::vector<std::string> allWords(const FormattedFloats& formatted)
{
    std::vector<std::string> words;
    for (const Area* page : formatted.pages)
        for (std::string& word : pageWords(page))
            words.push_back(std::move(word));
    return words;
}

} // namespace GyrEngine::testing
