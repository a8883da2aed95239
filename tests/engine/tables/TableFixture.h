// Tables formatted whole: a document of one page whose body holds the given tables, and the table objects and
// their counted state read back once the document is formatted.
#pragma once

#include "../containers/ContainerFixture.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"

#include <string>
#include <vector>

namespace GyrEngine::testing {

struct FormattedTables
{
    ParsedFO parsed;
    std::vector<ZuError> errors;
    std::vector<PageViewportArea*> pages;

    // The n-th fo:table of the document, in document order.
    FObject* table(int n = 0) const { return nth(parsed.root(), ZuCommonNS::name::table, n); }
    TableImpl& impl(int n = 0) const { return *table(n)->getTableImpl(); }
    // The column values the table's columns were fitted to.
    std::vector<float> columnWidths(int n = 0) const
    {
        std::vector<float> widths;
        for (const auto& record : impl(n).getColumnRecords())
            widths.push_back(record.value);
        return widths;
    }
    // The cell that occupies a slot, with its place and spans.
    const TableCellImpl* cellAt(int row, int column, int n = 0) const
    {
        const FObject* cell = TableImpl::getOccupantFOTableCell(table(n), row, column);
        return cell ? cell->getTableCellImpl() : nullptr;
    }
    int count(std::uint32_t code) const
    {
        int found = 0;
        for (const ZuError& error : errors)
            found += error.getCode() == code ? 1 : 0;
        return found;
    }
    const ZuError* first(std::uint32_t code) const
    {
        for (const ZuError& error : errors)
            if (error.getCode() == code)
                return &error;
        return nullptr;
    }

    static FObject* nth(FObject* from, ZuName element, int& n)
    {
        for (FObject* child = from ? from->getFirstChildFO() : nullptr; child; child = child->getNextSiblingFO()) {
            if (child->getFOName() == element && n-- == 0)
                return child;
            if (FObject* inner = nth(child, element, n))
                return inner;
        }
        return nullptr;
    }
    static FObject* nth(FObject* from, ZuName element, int&& n) { return nth(from, element, n); }
};

// Formats `content` (tables) on pages of 160 by 400 points.
inline FormattedTables formatTables(const std::string& content)
{
    FormattedTables result{parseFO(pageDocument(content, 160, 400)), {}, {}};
    result.pages = formatPages(result.parsed, &result.errors);
    return result;
}

// Formats `content` on pages `height` points high whose first page is `firstWidth` points wide and the later ones
// `laterWidth`, in 10pt type on 12pt lines.
inline FormattedTables formatOnPagesOfTwoWidths(const std::string& content, int firstWidth, int laterWidth, int height)
{
    const auto master = [height](const char* name, int width) {
        return std::string(R"(<fo:simple-page-master master-name=")") + name + R"(" page-width=")" +
               std::to_string(width) + R"(pt" page-height=")" + std::to_string(height) +
               R"(pt"><fo:region-body/></fo:simple-page-master>)";
    };
    const std::string document =
        std::string("<fo:root") + foNamespaces + R"( font-size="10pt" line-height="12pt"><fo:layout-master-set>)" +
        master("first", firstWidth) + master("rest", laterWidth) +
        R"(<fo:page-sequence-master master-name="pages"><fo:repeatable-page-master-alternatives>)"
        R"(<fo:conditional-page-master-reference master-reference="first" page-position="first"/>)"
        R"(<fo:conditional-page-master-reference master-reference="rest"/>)"
        R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="pages"><fo:flow flow-name="xsl-region-body">)" +
        content + "</fo:flow></fo:page-sequence></fo:root>";
    FormattedTables result{parseFO(document), {}, {}};
    result.pages = formatPages(result.parsed, &result.errors);
    return result;
}

// A body of rows, each a list of cells written as they are.
inline std::string body(const std::vector<std::vector<std::string>>& rows, const std::string& element = "table-body")
{
    std::string text = "<fo:" + element + ">";
    for (const auto& row : rows) {
        text += "<fo:table-row>";
        for (const auto& cell : row)
            text += cell;
        text += "</fo:table-row>";
    }
    return text + "</fo:" + element + ">";
}

inline std::string cell(const std::string& text, const std::string& attributes = "")
{
    return "<fo:table-cell " + attributes + "><fo:block>" + text + "</fo:block></fo:table-cell>";
}

// A cell of `count` one-line blocks, l1, l2, ...
inline std::string cellOfLines(int count, const std::string& attributes = "")
{
    std::string blocks;
    for (int i = 0; i < count; ++i)
        blocks += "<fo:block>l" + std::to_string(i + 1) + "</fo:block>";
    return "<fo:table-cell " + attributes + ">" + blocks + "</fo:table-cell>";
}

} // namespace GyrEngine::testing
