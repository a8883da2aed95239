// Tables, measured: one table of 2,000 and of 20,000 rows (made here: a header repeated on every page, three fixed
// columns of short text), formatted through the engine front with every page pulled, handed back and freed as a
// host does, and nothing drawn.
//
//     table_bench                  2,000 and 20,000 rows, in XSL-FO
//     table_bench 500 ...          the row counts given
//     table_bench --html ...       the same table and page in HTML with CSS
//     table_bench --tall ...       rows whose first cell holds 70 lines, so that every row goes on over a page
//                                  break and a run of pages waits for the rows that go on from it
//     table_bench --ruled ...      a ruled table as reports draw one: collapsed borders round every cell, with
//                                  padding, so that each cell's borders are resolved against its neighbours'
//     table_bench --nested ...     in place of rows, tables nested that many levels deep (100 and 200 when none
//                                  is given), a word in each cell before the table nested in it: every table
//                                  measures its cell by trial layouts that hold all the levels below it
//     table_bench --short-pages ...
//                                  pages of 200pt by 400pt: HTML tables nested 120 deep end in more cell padding
//                                  and spacing than a page holds, and each break is searched through every level
//
// Each size runs in a child process of its own, so that its peak resident size is its own. For each it prints the
// pages made, the wall time, rows per second, the peak resident size and the messages reported.
#include "BenchRuns.h"
#include "common/ZuError.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

using namespace GyrEngine;
using namespace GyrBench;

namespace {

// What the table is like besides its size.
struct Shape
{
    bool tall = false;
    bool ruled = false;
    bool nested = false; // the size counts levels of tables nested in each other's cell, not rows
    bool shortPages = false;
};

// The XSL-FO document up to its flow: A4 pages (or short ones), 10pt type.
std::string foHead(bool shortPages)
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                       R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" language="en">)"
                       R"(<fo:layout-master-set><fo:simple-page-master master-name="page")") +
           (shortPages ? R"( page-width="200pt" page-height="400pt" margin="10pt">)"
                       : R"( page-width="210mm" page-height="297mm" margin="20mm">)") +
           R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="page">)"
           R"(<fo:flow flow-name="xsl-region-body" font-size="10pt">)";
}

// The page rule of the HTML documents.
std::string htmlPage(bool shortPages)
{
    return shortPages ? "@page { size: 200pt 400pt; margin: 10pt }" : "@page { size: 210mm 297mm; margin: 20mm }";
}

// The table, written as it is read, a row a call: the source stays out of the peak memory, as a file would.
class TableSource : public PartSource
{
public:
    TableSource(int rows, Family family, const Shape& shape)
        : m_rows(rows), m_family(family), m_tall(shape.tall), m_ruled(shape.ruled), m_nested(shape.nested),
          m_shortPages(shape.shortPages)
    {
    }

private:
    // The document's head with the table's columns and header, then one row a call, then the tail.
    bool writeNextPart() override
    {
        const bool html = m_family == Family::Html;
        if (m_nested)
            return writeNextLevel(html);
        if (m_written < 0 && html) {
            m_part = R"(<!DOCTYPE html><html lang="en"><head><style>)" + htmlPage(m_shortPages) +
                     R"( body { margin: 0; font-size: 10pt })"
                     R"( table { width: 100%; table-layout: fixed; border-collapse: separate })"
                     R"( td { padding: 0; text-align: start; vertical-align: top })" +
                     std::string(m_ruled ? R"( table { border-collapse: collapse })"
                                           R"( td { border: 0.5pt solid black; padding: 2pt })"
                                         : "") +
                     R"(</style></head><body><table>)"
                     R"(<col style="width: 20%"/><col style="width: 50%"/><col style="width: 30%"/>)"
                     R"(<thead><tr><td>Number</td><td>Item</td><td>Amount</td></tr></thead><tbody>)";
        } else if (m_written < 0) {
            m_part = foHead(m_shortPages) + R"(<fo:table table-layout="fixed" width="100%" border-collapse=")" +
                     std::string(m_ruled ? "collapse" : "separate") +
                     R"("><fo:table-column column-width="20%"/><fo:table-column column-width="50%"/>)"
                     R"(<fo:table-column column-width="30%"/><fo:table-header><fo:table-row>)" +
                     foCell() + R"(<fo:block>Number</fo:block></fo:table-cell>)" + foCell() +
                     R"(<fo:block>Item</fo:block></fo:table-cell>)" + foCell() +
                     R"(<fo:block>Amount</fo:block></fo:table-cell></fo:table-row></fo:table-header><fo:table-body>)";
        } else if (m_written < m_rows && html) {
            const std::string n = std::to_string(m_written + 1);
            m_part = "<tr><td>" + n + tallLines("<div>", "</div>") + "</td><td>Item number " + n +
                     " of the list</td><td>" + std::to_string((m_written * 37) % 1000) + ".00</td></tr>";
        } else if (m_written < m_rows) {
            const std::string n = std::to_string(m_written + 1);
            m_part = "<fo:table-row>" + foCell() + "<fo:block>" + n + "</fo:block>" +
                     tallLines("<fo:block>", "</fo:block>") + "</fo:table-cell>" + foCell() + "<fo:block>Item number " +
                     n + " of the list</fo:block></fo:table-cell>" + foCell() + "<fo:block>" +
                     std::to_string((m_written * 37) % 1000) + ".00</fo:block></fo:table-cell></fo:table-row>";
        } else if (m_written == m_rows) {
            m_part = html ? "</tbody></table></body></html>"
                          : "</fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
        } else {
            return false;
        }
        ++m_written;
        return true;
    }

    // The head, then a call for each level opened and for each level closed, then the tail.
    bool writeNextLevel(bool html)
    {
        if (m_written < 0 && html) {
            m_part = R"(<!DOCTYPE html><html lang="en"><head><style>)" + htmlPage(m_shortPages) +
                     R"( body { margin: 0; font-size: 10pt }</style></head><body>)";
        } else if (m_written < 0) {
            m_part = foHead(m_shortPages);
        } else if (m_written < m_rows) {
            m_part = html ? "<table><tr><td>a"
                          : "<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block>a</fo:block>";
        } else if (m_written < 2 * m_rows) {
            m_part = html ? "</td></tr></table>" : "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
        } else if (m_written == 2 * m_rows) {
            m_part = html ? "</body></html>" : "</fo:flow></fo:page-sequence></fo:root>";
        } else {
            return false;
        }
        ++m_written;
        return true;
    }

    // The lines of a tall row's first cell, each in a block of its own; nothing for a row of one line.
    std::string tallLines(const char* open, const char* close) const
    {
        std::string lines;
        for (int line = 1; m_tall && line <= s_tallLines; ++line)
            lines += open + ("line " + std::to_string(line) + " of the row") + close;
        return lines;
    }

    // The start tag of an XSL-FO cell, with its border and padding in a ruled table.
    std::string foCell() const
    {
        return m_ruled ? R"(<fo:table-cell border="0.5pt solid black" padding="2pt">)" : "<fo:table-cell>";
    }

    static constexpr int s_tallLines = 70;
    const int m_rows;
    const Family m_family;
    const bool m_tall;
    const bool m_ruled;
    const bool m_nested;
    const bool m_shortPages;
    int m_written = -1; // rows written so far; -1 before the head
};

// Formats the table as the host does: XSL-FO is read first and loaded on demand, HTML parsed whole; every page is
// pulled and given back.
RunFigures format(int rows, Family family, const Shape& shape)
{
    const Clock::time_point start = Clock::now();
    TableSource firstSource(rows, family, shape);
    TableSource loadSource(rows, family, shape);
    std::istream firstRead(&firstSource);
    std::istream load(&loadSource);
    return loadAndPullEveryPage(firstRead, load, family, u"table", start);
}

int measure(int rows, Family family, const Shape& shape)
{
    try {
        const RunFigures figures = format(rows, family, shape);
        const double seconds = figures.totalMs / 1000.0;
        std::printf("%7d | %6d | %10.1f | %9.1f | %9.1f | %d\n", rows, figures.pages, figures.totalMs,
                    seconds > 0 ? rows / seconds : 0.0, peakResidentKiB() / 1024.0, figures.messages);
    } catch (const ZuError& error) {
        std::printf("%7d | fatal: %s\n", rows, error.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // --tall, --ruled, --nested and --short-pages are this benchmark's own; the shared arguments are read from the
    // rest.
    std::vector<char*> rest(argv, argv + argc);
    const auto takeFlag = [&rest](std::string_view flag) {
        const auto found = std::find_if(rest.begin() + 1, rest.end(),
                                        [flag](const char* argument) { return std::string_view(argument) == flag; });
        if (found == rest.end())
            return false;
        rest.erase(found);
        return true;
    };
    Shape shape;
    shape.tall = takeFlag("--tall");
    shape.ruled = takeFlag("--ruled");
    shape.nested = takeFlag("--nested");
    shape.shortPages = takeFlag("--short-pages");
    const std::vector<int> defaults = shape.nested ? std::vector<int>{100, 200}
                                      : shape.tall ? std::vector<int>{100, 400}
                                                   : std::vector<int>{2000, 20000};
    const Arguments arguments = readArguments(static_cast<int>(rest.size()), rest.data(), defaults);
    std::printf(shape.nested ? "levels  | pages  | wall ms    | levels/s  | peak MiB  | messages\n"
                             : "rows    | pages  | wall ms    | rows/s    | peak MiB  | messages\n");
    return measureEachInItsOwnProcess(arguments.sizes, 7,
                                      [&](int rows) { return measure(rows, arguments.family, shape); });
}
