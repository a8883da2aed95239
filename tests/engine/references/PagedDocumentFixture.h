// Whole documents of small pages for the tests of markers, citations and indexes: each page a body of a few lines
// of a fixed-pitch font and a footer line of static content; the text of each line on each page after formatting.
#pragma once

#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"

#include <string>
#include <vector>

namespace GyrEngine::testing {

// A page sequence of pages with `bodyLines` lines of 20pt, and a footer region holding `footer` (blocks).
inline std::string pagedDocument(const std::string& flow, const std::string& footer = "", int bodyLines = 3,
                                 const std::string& sequenceAttributes = "")
{
    const int height = 40 + 20 * bodyLines + 20;
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="page" page-width="300pt" page-height=")" +
           std::to_string(height) +
           R"(pt" margin="20pt"><fo:region-body margin-bottom="20pt"/><fo:region-after extent="20pt"/>)"
           R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="page" )" +
           sequenceAttributes + ">" +
           (footer.empty() ? ""
                           : R"(<fo:static-content flow-name="xsl-region-after">)" + footer + "</fo:static-content>") +
           R"(<fo:flow flow-name="xsl-region-body">)" + flow + "</fo:flow></fo:page-sequence></fo:root>";
}

struct FormattedPages
{
    ParsedFO parsed;
    // The text of each line of each page, in order; text areas of a line are joined as they stand.
    std::vector<std::vector<std::string>> lines;

    const std::vector<std::string>& page(std::size_t n) const { return lines.at(n - 1); }
    // The last line of page n (the footer, when the page has one).
    const std::string& lastLine(std::size_t n) const { return page(n).back(); }
};

namespace detail {

// The texts of the text areas below an area, in document order.
inline void appendTexts(const Area* area, std::string& into)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isTextArea())
            into += utf8(child->getText());
        appendTexts(child, into);
    }
}

inline void collectLines(const Area* area, std::vector<std::string>& lines)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!child->isLineArea()) {
            collectLines(child, lines);
            continue;
        }
        lines.emplace_back();
        appendTexts(child, lines.back());
    }
}

} // namespace detail

// Formats the whole document, in two passes (the first one formats every page and shows nothing) when asked.
inline FormattedPages formatPages(const std::string& xml, bool twoPasses = false)
{
    FormattedPages result{parseFO(xml), {}};
    Formatter& formatter = *result.parsed.formatter;
    auto formatAll = [&formatter] {
        formatter.startFormatting();
        for (int guard = 0; guard < 2000 && formatter.nextPage(); ++guard) {
        }
    };
    if (twoPasses) {
        formatter.prepareTwoPassFormatting(1);
        formatAll();
        formatter.prepareTwoPassFormatting(2);
    }
    formatAll();
    Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr;
    for (Area* child = root ? root->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (zu_cast<PageViewportArea>(child)) {
            result.lines.emplace_back();
            detail::collectLines(child, result.lines.back());
        }
    return result;
}

} // namespace GyrEngine::testing
