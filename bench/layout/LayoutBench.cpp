// Layout, measured: prose documents of 10, 100 and 1000 pages' worth of text, made here, formatted through the
// engine front with every page pulled, handed back and freed as a host does, and nothing drawn.
//
//     layout_bench                 the three sizes, in XSL-FO
//     layout_bench 250 ...         the sizes given
//     layout_bench --html ...      the same text and page in HTML with CSS
//
// Each size runs in a child process of its own, so that its peak resident size is its own. For each it prints the
// pages the engine actually made, the wall time from parsing to the last page, pages per second, the time to the
// first page and the peak resident size, with the number of messages the run reported.
#include "BenchRuns.h"
#include "common/ZuError.h"
#include "engine/Formatter.h"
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

// About an A4 page of 11pt text between 2 cm margins.
constexpr int paragraphsPerPage = 5;
constexpr int wordsPerParagraph = 100;

// The words of the generated prose, a mix of short and long ones so that lines need stretching and hyphens.
constexpr std::string_view vocabularyText =
    "the layout of a page depends on measure and leading which together decide how many lines fit between its "
    "margins typesetting justified paragraphs requires careful spacing between words so that no river runs through "
    "the column hyphenation helps when long terms such as internationalization or characteristically appear near "
    "the end every chapter begins with a heading kept next to its first paragraph readers expect a consistent "
    "rhythm across thousands of pages";

std::vector<std::string_view> splitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Prose of about `pages` pages, written as it is read: one page master, one flow of justified, hyphenated English
// paragraphs, in XSL-FO or in HTML with CSS. Making the text a paragraph at a time keeps the source out of the peak
// memory, as a file would be. The words come from a fixed pseudo-random sequence, so every run formats the same text.
class ProseSource : public PartSource
{
public:
    ProseSource(int pages, Family family)
        : m_paragraphs(pages * paragraphsPerPage), m_family(family), m_words(splitWords(vocabularyText))
    {
    }

private:
    // The document's head, then one paragraph a call, then its tail; false once everything is written.
    bool writeNextPart() override
    {
        m_part.clear();
        const bool html = m_family == Family::Html;
        if (m_written < 0 && html) {
            m_part = R"(<!DOCTYPE html><html lang="en"><head><style>@page { size: 210mm 297mm; margin: 20mm })"
                     R"( body { margin: 0; font-size: 11pt; line-height: 14pt })"
                     R"( p { margin: 0 0 6pt; text-align: justify; hyphens: auto }</style></head><body>)";
        } else if (m_written < 0) {
            m_part = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                     R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" language="en">)"
                     R"(<fo:layout-master-set><fo:simple-page-master master-name="page" page-width="210mm")"
                     R"( page-height="297mm" margin="20mm"><fo:region-body/></fo:simple-page-master>)"
                     R"(</fo:layout-master-set><fo:page-sequence master-reference="page">)"
                     R"(<fo:flow flow-name="xsl-region-body" font-size="11pt" line-height="14pt">)";
        } else if (m_written < m_paragraphs) {
            m_part = html ? "<p>" : R"(<fo:block text-align="justify" hyphenate="true" space-after="6pt">)";
            for (int word = 0; word < wordsPerParagraph; ++word) {
                m_random = m_random * 1103515245u + 12345u;
                if (word > 0)
                    m_part += ' ';
                m_part += m_words[(m_random >> 16) % m_words.size()];
            }
            m_part += html ? ".</p>" : ".</fo:block>";
        } else if (m_written == m_paragraphs) {
            m_part = html ? "</body></html>" : "</fo:flow></fo:page-sequence></fo:root>";
        } else {
            return false;
        }
        ++m_written;
        return true;
    }

    const int m_paragraphs;
    const Family m_family;
    const std::vector<std::string_view> m_words;
    int m_written = -1; // paragraphs written so far; -1 before the head
    unsigned m_random = 12345u;
};

// Formats the prose as the host does: XSL-FO is read first and loaded on demand, HTML parsed whole; every page is
// pulled and given back.
RunFigures format(int pages, Family family)
{
    const Clock::time_point start = Clock::now();
    ProseSource firstSource(pages, family);
    ProseSource loadSource(pages, family);
    std::istream firstRead(&firstSource);
    std::istream load(&loadSource);
    return loadAndPullEveryPage(firstRead, load, family, u"prose", start,
                                [](Formatter& formatter) { formatter.getSettings()->loadHyphenation(); });
}

// Runs one size and prints its line; the exit status says whether it got through.
int measure(int pages, Family family)
{
    try {
        const RunFigures figures = format(pages, family);
        const double seconds = figures.totalMs / 1000.0;
        std::printf("%6d | %6d | %10.1f | %9.1f | %14.1f | %9.1f | %d\n", pages, figures.pages, figures.totalMs,
                    seconds > 0 ? figures.pages / seconds : 0.0, figures.firstPageMs, peakResidentKiB() / 1024.0,
                    figures.messages);
    } catch (const ZuError& error) {
        std::printf("%6d | fatal: %s\n", pages, error.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Arguments arguments = readArguments(argc, argv, {10, 100, 1000});
    std::printf("text of | pages  | wall ms    | pages/s   | first page ms  | peak MiB  | messages\n");
    return measureEachInItsOwnProcess(arguments.sizes, 6, [&](int pages) { return measure(pages, arguments.family); });
}
