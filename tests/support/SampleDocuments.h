// Small books of several pages that exercise most of what a page carries: running headers from markers or named
// strings, footnotes, forward page citations, tables with a repeated header over page breaks, images and hyphenated
// justified text, in XSL-FO and in HTML with CSS. `voice` changes the words, so two books differ in their breaks.
#pragma once

#include "FOFixtures.h"

#include <string>

namespace GyrEngine::testing {

// Three page masters of different sizes, the second in two columns, and the start of a sequence master "seq" that
// takes the first for the first page, then the second on odd pages and the third on even ones; the caller closes the
// alternatives and the sequence master.
inline constexpr const char* threeSizesPageMasters =
    R"(<fo:simple-page-master master-name="m0" page-width="300pt" page-height="240pt" margin="36pt">)"
    R"(<fo:region-body margin-top="20pt" margin-bottom="30pt"/></fo:simple-page-master>)"
    R"(<fo:simple-page-master master-name="m1" page-width="420pt" page-height="240pt" margin="36pt">)"
    R"(<fo:region-body margin-top="30pt" margin-bottom="20pt" column-count="2" column-gap="12pt"/>)"
    R"(</fo:simple-page-master>)"
    R"(<fo:simple-page-master master-name="m2" page-width="240pt" page-height="300pt" margin="20pt">)"
    R"(<fo:region-body margin-top="30pt" margin-bottom="30pt"/></fo:simple-page-master>)"
    R"(<fo:page-sequence-master master-name="seq"><fo:repeatable-page-master-alternatives>)"
    R"(<fo:conditional-page-master-reference master-reference="m0" page-position="first"/>)"
    R"(<fo:conditional-page-master-reference master-reference="m1" odd-or-even="odd"/>)"
    R"(<fo:conditional-page-master-reference master-reference="m2" odd-or-even="even"/>)";

// A two-by-one PNG image, small enough to stand inline in a document.
inline constexpr const char* tinyPng =
    "data:image/png;base64,"
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/wEHAAH/4iOeWQAAAABJRU5ErkJggg==";

inline std::string sampleParagraph(const std::string& voice, int section)
{
    std::string text;
    for (int sentence = 0; sentence < 3 + section % 3; ++sentence)
        text += "The " + voice + " considered section " + std::to_string(section) + " and its characteristically " +
                "extraordinary paragraphs, sentence " + std::to_string(sentence) + ". ";
    return text;
}

// Every third section has an id and cites the next such section, or the end, by its page: pages that carry an id
// are kept until the run knows it is final, so the others are the ones freed as formatting goes on.
inline bool citesForward(int section)
{
    return section % 3 == 0;
}

inline std::string citedAfter(int section, int sections)
{
    return section + 3 <= sections ? "s" + std::to_string(section + 3) : "end";
}

inline std::string foSampleBook(const std::string& voice, int sections)
{
    std::string flow;
    for (int s = 1; s <= sections; ++s) {
        const std::string id = citesForward(s) ? R"( id="s)" + std::to_string(s) + R"(")" : "";
        const std::string citation = citesForward(s) ? R"( (next on page <fo:page-number-citation ref-id=")" +
                                                           citedAfter(s, sections) + R"("/>))"
                                                     : "";
        flow += "<fo:block" + id +
                R"( font-weight="bold" keep-with-next="always" space-before="8pt">)"
                R"(<fo:marker marker-class-name="section">)" +
                voice + " " + std::to_string(s) + R"(</fo:marker>Section )" + std::to_string(s) + citation +
                "</fo:block>";
        flow += R"(<fo:block text-align="justify" hyphenate="true" language="en">)" + sampleParagraph(voice, s) +
                R"(<fo:footnote><fo:inline baseline-shift="super" font-size="6pt">)" + std::to_string(s) +
                R"(</fo:inline><fo:footnote-body><fo:block font-size="7pt">Note )" + std::to_string(s) + " of the " +
                voice + R"(.</fo:block></fo:footnote-body></fo:footnote> An image <fo:external-graphic src=")" +
                tinyPng + R"(" content-width="16pt"/> ends it.</fo:block>)";
        flow += R"(<fo:table table-layout="fixed" width="100%" border-collapse="collapse">)"
                R"(<fo:table-column column-width="30%"/><fo:table-column column-width="70%"/><fo:table-header>)"
                R"(<fo:table-row background-color="#DDDDDD"><fo:table-cell border="0.5pt solid"><fo:block>Key)"
                R"(</fo:block></fo:table-cell><fo:table-cell border="0.5pt solid"><fo:block>Value</fo:block>)"
                R"(</fo:table-cell></fo:table-row></fo:table-header><fo:table-body>)";
        for (int row = 0; row < 4 + 3 * (s % 3); ++row)
            flow += R"(<fo:table-row><fo:table-cell border="0.5pt solid"><fo:block>)" + std::to_string(row) +
                    R"(</fo:block></fo:table-cell><fo:table-cell border="0.5pt solid" padding="1pt"><fo:block>)" +
                    voice + " row " + std::to_string(row) + "</fo:block></fo:table-cell></fo:table-row>";
        flow += "</fo:table-body></fo:table>";
    }
    flow += R"(<fo:block id="end">The end.</fo:block>)";
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="DejaVu Serif" font-size="9pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="page" page-width="260pt" page-height="220pt" margin="16pt">)"
           R"(<fo:region-body margin-top="16pt"/><fo:region-before extent="12pt"/></fo:simple-page-master>)"
           R"(</fo:layout-master-set><fo:page-sequence master-reference="page">)"
           R"(<fo:static-content flow-name="xsl-region-before"><fo:block text-align-last="justify" font-size="7pt">)"
           R"(<fo:retrieve-marker retrieve-class-name="section"/><fo:leader/>page <fo:page-number/></fo:block>)"
           R"(</fo:static-content><fo:static-content flow-name="xsl-footnote-separator"><fo:block>)"
           R"(<fo:leader leader-pattern="rule" leader-length="40pt" rule-thickness="0.5pt"/></fo:block>)"
           R"(</fo:static-content><fo:flow flow-name="xsl-region-body">)" +
           flow + "</fo:flow></fo:page-sequence></fo:root>";
}

inline std::string htmlSampleBook(const std::string& voice, int sections)
{
    std::string body;
    for (int s = 1; s <= sections; ++s) {
        const std::string id = citesForward(s) ? " id=\"s" + std::to_string(s) + "\"" : "";
        const std::string citation =
            citesForward(s) ? " and <a class=\"ref\" href=\"#" + citedAfter(s, sections) + "\">the next</a>" : "";
        body += "<h2" + id + ">Section " + std::to_string(s) + "</h2><p>" + sampleParagraph(voice, s) +
                "<span class=\"fn\">Note " + std::to_string(s) + " of the " + voice + ".</span> An image <img src=\"" +
                tinyPng + "\">" + citation + ".</p><table><thead><tr><th>Key</th><th>Value</th></tr></thead><tbody>";
        for (int row = 0; row < 4 + 3 * (s % 3); ++row)
            body +=
                "<tr><td>" + std::to_string(row) + "</td><td>" + voice + " row " + std::to_string(row) + "</td></tr>";
        body += "</tbody></table>";
    }
    body += "<p id=\"end\">The end.</p>";
    return "<html lang=\"en\"><head><style>"
           "@page { size: 260pt 220pt; margin: 24pt 16pt 16pt; @top-center { content: string(section) ' '"
           " counter(page); font-size: 7pt } }"
           "body { font-family: 'DejaVu Sans'; font-size: 9pt }"
           "h2 { font-size: 11pt; string-set: section content(); break-after: avoid }"
           "p { text-align: justify; hyphens: auto } img { width: 16pt }"
           ".fn { float: footnote } a.ref::after { content: ' (page ' target-counter(attr(href url), page) ')' }"
           "table { border-collapse: collapse; width: 100% } th, td { border: 0.5pt solid gray; padding: 1pt }"
           "thead { display: table-header-group } th { background-color: #DDD }"
           "</style></head><body>" +
           body + "</body></html>";
}

} // namespace GyrEngine::testing
