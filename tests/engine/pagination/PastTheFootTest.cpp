// A box that no break can cut, taller than the room a page leaves it, stays whole and runs past the page's foot:
// each such area is reported once as an area overflow, naming its object and how far it passes (a line that stands
// past the foot, holding such a box, is named by its block), while a page on which nothing passes the foot reports
// nothing.
#include "../../support/AreaText.h"
#include "../../support/HostPulling.h"
#include "areas/Area.h"
#include "common/ZuError.h"
#include "engine/Formatter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

std::string words(const std::string& prefix, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + prefix + std::to_string(i) + "x";
    return text;
}

std::string foDocument(const std::string& flow, const std::string& masters = {}, const std::string& sequence = "p",
                       const std::string& sequenceAttributes = "")
{
    return R"(<?xml version="1.0"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions" font-size="8pt">
<fo:layout-master-set>
<fo:simple-page-master master-name="p" page-width="300pt" page-height="300pt" margin="20pt"><fo:region-body/>
</fo:simple-page-master>)" +
           masters + R"(</fo:layout-master-set>
<fo:page-sequence master-reference=")" +
           sequence + "\" " + sequenceAttributes +
           R"(><fo:flow flow-name="xsl-region-body"><fo:block>before</fo:block>)" + flow +
           R"(<fo:block>after</fo:block></fo:flow></fo:page-sequence></fo:root>)";
}

std::string htmlDocument(const std::string& body)
{
    return "<html><head><style>@page{size:300pt 300pt;margin:20pt}</style></head><body><p>before</p>" + body +
           "<p>after</p></body></html>";
}

// A table whose header or footer holds a block 400pt tall.
std::string tableWith(const std::string& group)
{
    return R"(<fo:table width="100%"><fo:table-column column-width="100%"/><fo:table-)" + group +
           R"(><fo:table-row><fo:table-cell><fo:block-container height="400pt"><fo:block>tall</fo:block>
</fo:block-container></fo:table-cell></fo:table-row></fo:table-)" +
           group + R"(><fo:table-body><fo:table-row><fo:table-cell><fo:block>one</fo:block></fo:table-cell>
</fo:table-row><fo:table-row><fo:table-cell><fo:block>two</fo:block></fo:table-cell></fo:table-row></fo:table-body>
</fo:table>)";
}

// A paragraph of text set solid, 10pt Noto Serif on 12pt lines, one of whose lines holds a box `height` tall.
std::string setSolidLineHolding(Formatter::FormatterType type, const std::string& height)
{
    if (type == Formatter::FormatterType::XslFo)
        return R"(<fo:block font-family="Noto Serif" font-size="10pt" line-height="12pt">lead )"
               R"(<fo:inline-container width="50pt" height=")" +
               height + R"("><fo:block>tall</fo:block></fo:inline-container> after</fo:block>)";
    return R"(<p style="font-family:'Noto Serif';font-size:10pt;line-height:12pt">lead )"
           R"(<span style="display:inline-block;width:50pt;height:)" +
           height + R"(">tall</span> after</p>)";
}

// The first page is one column as wide as the page, the others three narrow ones: a column float whose anchor's
// line ends the first page is carried to the second page and laid out again at its column's width, where it is far
// taller than the column.
const std::string s_threeColumnMasters =
    R"(<fo:simple-page-master master-name="cols" page-width="300pt" page-height="300pt" margin="20pt">
<fo:region-body column-count="3" column-gap="6pt"/></fo:simple-page-master>
<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>
<fo:conditional-page-master-reference master-reference="p" page-position="first"/>
<fo:conditional-page-master-reference master-reference="cols"/></fo:repeatable-page-master-alternatives>
</fo:page-sequence-master>)";

// The messages of a document formatted as a host formats it, each page asked for rendering and then output; each
// page goes to `onPage` before it is output.
std::vector<std::string> messagesOf(Formatter::FormatterType type, const std::string& text,
                                    const std::function<void(const Area&)>& onPage = {})
{
    HostDocument document = loadHostDocument(type, text, u"file:///foot.doc");
    Formatter& formatter = *document.formatter;
    std::vector<std::string> messages;
    const auto take = [&] {
        while (formatter.hasError()) {
            const ZuError error = formatter.popError();
            std::string message;
            error.getMessage().toUTF8String(message);
            messages.push_back(std::to_string(error.getCode()) + " " + message);
        }
    };
    formatter.startFormatting();
    int handedOut = 0;
    const auto handOut = [&] {
        const int ready = formatter.getTotalPagesForRenderer(false);
        for (Area* page; handedOut < ready && (page = formatter.getPageForRender(handedOut + 1)); ++handedOut) {
            if (onPage)
                onPage(*page);
            formatter.setDoneOutput(page);
            take();
        }
    };
    for (int guard = 0; guard < 200; ++guard) {
        const bool made = formatter.nextPage() != nullptr;
        take();
        handOut();
        if (!made && !formatter.hasError())
            break;
    }
    formatter.setDoneFormatting(false);
    handOut();
    take();
    return messages;
}

// A master "t" that carries `attributes` (a reference orientation, a writing mode), its body region
// `bodyAttributes`, and a line of a table's cell holding a box 400pt deep in the block progression, whichever way
// that runs on the page.
std::string turnedMaster(const std::string& attributes, const std::string& bodyAttributes = "")
{
    return R"(<fo:simple-page-master master-name="t" page-width="300pt" page-height="300pt" margin="20pt" )" +
           attributes + "><fo:region-body " + bodyAttributes + "/></fo:simple-page-master>";
}

// A page sequence that takes its orientation from the regions of its masters.
const std::string s_orientedByTheRegion = R"x(reference-orientation="from-page-master-region()")x";

const std::string s_cellLineHoldingADeepBox =
    R"(<fo:table><fo:table-column column-width="100%"/><fo:table-body><fo:table-row><fo:table-cell><fo:block>lead )"
    R"(<fo:inline-container block-progression-dimension="400pt" inline-progression-dimension="50pt"><fo:block>tall)"
    R"(</fo:block></fo:inline-container> after</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>)";

struct PastTheFootCase
{
    const char* name;
    Formatter::FormatterType type;
    std::string text;
    const char* object; // the object named, or empty where nothing passes the foot
    float passes;       // how far it passes the foot
};

TEST(PastTheFoot, EachBoxPastThePageFootIsReportedOnceWithHowFarItPasses)
{
    using Type = Formatter::FormatterType;
    const std::vector<PastTheFootCase> cases = {
        {"block-container", Type::XslFo,
         foDocument(R"(<fo:block-container height="400pt"><fo:block>tall</fo:block></fo:block-container>)"),
         "fo:block-container", 140.0f},
        {"in a block", Type::XslFo,
         foDocument(R"(<fo:block>lead<fo:block-container height="400pt"><fo:block>tall</fo:block>
</fo:block-container></fo:block>)"),
         "fo:block-container", 140.0f},
        {"table header", Type::XslFo, foDocument(tableWith("header")), "fo:block-container", 140.0f},
        {"table footer", Type::XslFo, foDocument(tableWith("footer")), "fo:block-container", 140.0f},
        {"carried column float", Type::XslFo,
         foDocument("<fo:block>" + words("wb", 160) +
                        R"( <fo:float kzn:float-y="after" kzn:float-reference="column"><fo:block>)" + words("wp", 150) +
                        "</fo:block></fo:float> " + words("wc", 20) + "</fo:block>",
                    s_threeColumnMasters, "s"),
         "fo:float", 0.0f},
        {"div of fixed height", Type::Html, htmlDocument(R"(<div style="height:400pt">tall</div>)"), "div", 140.0f},
        {"tall thead", Type::Html,
         htmlDocument(R"(<table><thead><tr><td><div style="height:400pt">tall</div></td></tr></thead>
<tbody><tr><td>one</td></tr><tr><td>two</td></tr></tbody></table>)"),
         "div", 0.0f},
        {"line holding an inline container", Type::XslFo,
         foDocument(R"(<fo:block>lead <fo:inline-container height="400pt" width="50pt"><fo:block>tall</fo:block>
</fo:inline-container> after</fo:block>)"),
         "fo:block", 140.0f},
        {"line holding an inline-block", Type::Html,
         htmlDocument(R"(<p>lead <span style="display:inline-block;height:400pt;width:50pt">tall</span> after</p>)"),
         "p", 140.0f},
        // Text set solid, 10pt Noto Serif on 12pt lines: an XSL-FO line's box reaches 0.81pt past its pitch, where
        // the breaking lets it meet the foot. Past that the line is reported by all its box passes; a CSS line box
        // is its pitch and passes by all of its reach.
        {"line past the foot beyond its leading", Type::XslFo, foDocument(setSolidLineHolding(Type::XslFo, "261.2pt")),
         "fo:block", 1.2f},
        {"line past the foot within its leading", Type::XslFo, foDocument(setSolidLineHolding(Type::XslFo, "260.5pt")),
         "", 0.0f},
        // Each line is measured through the cell, the table, the flow and the regions above it, on a page turned or
        // written in another direction: it passes the foot of the turned body by as much on every page.
        {"cell line on a page turned 90", Type::XslFo,
         foDocument(s_cellLineHoldingADeepBox, turnedMaster(R"(reference-orientation="90")"), "t"), "fo:block", 140.0f},
        {"cell line on a page turned 180", Type::XslFo,
         foDocument(s_cellLineHoldingADeepBox, turnedMaster(R"(reference-orientation="180")"), "t"), "fo:block",
         140.0f},
        {"cell line on a page turned 270", Type::XslFo,
         foDocument(s_cellLineHoldingADeepBox, turnedMaster(R"(reference-orientation="-90")"), "t"), "fo:block",
         140.0f},
        {"cell line in a body turned 90", Type::XslFo,
         foDocument(s_cellLineHoldingADeepBox, turnedMaster("", R"(reference-orientation="90")"), "t",
                    s_orientedByTheRegion),
         "fo:block", 140.0f},
        {"cell line in a body turned 90 on a page turned 90", Type::XslFo,
         foDocument(s_cellLineHoldingADeepBox,
                    turnedMaster(R"(reference-orientation="90")", R"(reference-orientation="90")"), "t",
                    s_orientedByTheRegion),
         "fo:block", 140.0f},
        {"cell line on a page written right to left", Type::XslFo,
         foDocument(s_cellLineHoldingADeepBox, turnedMaster(R"(writing-mode="rl-tb")"), "t"), "fo:block", 140.0f},
        {"cell line on a page written top to bottom", Type::XslFo,
         foDocument(s_cellLineHoldingADeepBox, turnedMaster(R"(writing-mode="tb-rl")"), "t"), "fo:block", 140.0f},
        // Written top to bottom the box stands on the central baseline, so the line is as deep as the box alone
        // (400pt, where a horizontal line's text reaches 0.648pt above the box it hangs from its first baseline):
        // from its before edge, the line's half-leading of 0.648pt before the top of the body, it passes the foot by
        // 400 - 260 - 0.648.
        {"cell line in a flow written top to bottom", Type::XslFo,
         foDocument(s_cellLineHoldingADeepBox, turnedMaster(""), "t", R"(writing-mode="tb-rl")"), "fo:block", 139.352f},
        {"cell line on a turned page written top to bottom", Type::XslFo,
         foDocument(s_cellLineHoldingADeepBox, turnedMaster(R"(reference-orientation="90" writing-mode="tb-lr")"), "t"),
         "fo:block", 140.0f},
        {"css line past the foot", Type::Html, htmlDocument(setSolidLineHolding(Type::Html, "260.5pt")), "p", 0.5f},
        {"line in a column of the body", Type::Html,
         "<html><head><style>@page{size:300pt 300pt;margin:20pt} body{column-count:2}</style></head><body>"
         "<p>before</p><p>lead <span style=\"display:inline-block;height:400pt;width:50pt\">tall</span> after</p>"
         "<p>after</p></body></html>",
         "p", 140.0f},
        {"fits", Type::XslFo,
         foDocument(R"(<fo:block-container height="250pt"><fo:block>short</fo:block></fo:block-container>)" +
                    std::string("<fo:block>") + words("wb", 600) + "</fo:block>"),
         "", 0.0f},
        {"float in a positioned box", Type::XslFo,
         foDocument(R"(<fo:block-container absolute-position="absolute" top="250pt" width="100pt" height="30pt">
<fo:block>placed <fo:float float="left"><fo:block-container width="40pt"><fo:block>f1 f2 f3 f4 f5 f6 f7 f8 f9 f10
</fo:block></fo:block-container></fo:float> here</fo:block></fo:block-container>)"),
         "", 0.0f},
        {"html fits", Type::Html,
         htmlDocument(R"(<div style="height:250pt">short</div><p>)" + words("wb", 600) + "</p>"), "", 0.0f},
    };
    const std::regex overflow(R"(14850 Area overflow: ([a-z:-]+)@\d+ \(block ([0-9.]+)pt\).*)");
    for (const PastTheFootCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> reports;
        for (const std::string& message : messagesOf(c.type, c.text))
            if (message.rfind("14850 ", 0) == 0 || message.rfind("15234 ", 0) == 0)
                reports.push_back(message);
        if (!*c.object) {
            EXPECT_TRUE(reports.empty()) << reports.front();
            continue;
        }
        ASSERT_EQ(reports.size(), 1u) << (reports.empty() ? "no report" : reports.back());
        std::smatch match;
        ASSERT_TRUE(std::regex_match(reports.front(), match, overflow)) << reports.front();
        EXPECT_EQ(match[1].str(), c.object);
        if (c.passes > 0.0f)
            EXPECT_NEAR(std::stof(match[2].str()), c.passes, 0.01f) << reports.front();
        else
            EXPECT_GT(std::stof(match[2].str()), 100.0f) << reports.front();
    }
}

// Mended: lines whose line height is less than their font's height, filling a body exactly, were reported past the
// foot by their half-leading (0.81pt for 10pt Noto Serif on 12pt lines), though they fit as the breaking weighs
// them: the glyphs of the last line reached into the leading below it. Bodies of 132pt and 180pt by turns hold 11
// and 15 lines with nothing reported.
TEST(PastTheFoot, LinesFillingTheBodyExactlyAreNotPastItsFoot)
{
    const std::string text = words("wb", 400);
    const std::string fo = R"(<?xml version="1.0"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format"><fo:layout-master-set>
<fo:simple-page-master master-name="odd" page-width="300pt" page-height="152pt" margin="10pt"><fo:region-body/>
</fo:simple-page-master>
<fo:simple-page-master master-name="even" page-width="300pt" page-height="200pt" margin="10pt"><fo:region-body/>
</fo:simple-page-master>
<fo:page-sequence-master master-name="p"><fo:repeatable-page-master-alternatives>
<fo:conditional-page-master-reference master-reference="odd" odd-or-even="odd"/>
<fo:conditional-page-master-reference master-reference="even" odd-or-even="even"/>
</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>
<fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body" font-family="Noto Serif" font-size="10pt"
line-height="12pt"><fo:block>)" +
                           text + "</fo:block></fo:flow></fo:page-sequence></fo:root>";
    const std::string html = "<html><head><style>@page{size:300pt 200pt;margin:10pt} @page:left{size:300pt 152pt} "
                             "body{margin:0;font-family:'Noto Serif';font-size:10pt;line-height:12pt}</style></head>"
                             "<body><p style=\"margin:0\">" +
                             text + "</p></body></html>";
    using Type = Formatter::FormatterType;
    const std::pair<Type, std::string> cases[] = {{Type::XslFo, fo}, {Type::Html, html}};
    for (const auto& [type, document] : cases) {
        SCOPED_TRACE(type == Type::XslFo ? "fo" : "html");
        std::vector<int> lines;
        std::vector<std::string> reports;
        for (const std::string& message :
             messagesOf(type, document, [&](const Area& page) { lines.push_back(linesIn(&page)); }))
            if (message.rfind("14850 ", 0) == 0)
                reports.push_back(message);
        EXPECT_TRUE(reports.empty()) << reports.front();
        ASSERT_GE(lines.size(), 4u);
        // CSS pages are right pages first: the first page is the taller.
        const int first = type == Type::XslFo ? 11 : 15;
        EXPECT_EQ(std::vector<int>(lines.begin(), lines.begin() + 4),
                  (std::vector<int>{first, 26 - first, first, 26 - first}));
    }
}

// Where the float of a document stands on the page, and where the foot of the flow that holds it lies, as edges on
// the page.
std::pair<float, float> floatEndAndFoot(const Area& area, const Area* flow = nullptr)
{
    if (area.getAreaName() == ZuCommonNS::name::RelativeFloat && flow) {
        const ZuAreaRect own = area.getPageRect();
        const ZuAreaRect room = flow->getPageRect();
        return {float(own.top) + float(own.bottom), float(room.top) + float(room.bottom)};
    }
    if (area.getAreaName() == ZuCommonNS::name::NormalFlowRef || area.getAreaName() == ZuCommonNS::name::PageRegionRef)
        flow = &area;
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (const auto found = floatEndAndFoot(*child, flow); !std::isnan(found.first))
            return found;
    return {NAN, NAN};
}

// Mended: a side float that may go on to the next page (float-move auto-next) and stands nearer the foot than its
// minimum wrap is moved down to the foot, but it was moved to the flow's amount limit, which holds the length
// tolerance on top of the foot: the float stood the tolerance past the foot, and the page's report, weighing the
// tolerance again, found it past by rounding alone and reported an area overflow of 0.0028pt. Its last line now
// stands at the foot, with nothing reported, for lines of 12pt, 13.7pt and 14.4pt and in both families.
TEST(PastTheFoot, ASideFloatMovedDownToTheFootIsNotPastIt)
{
    const auto fo = [](const std::string& lineHeight, int lines) {
        std::string flow = "<fo:block>w1</fo:block><fo:block><fo:float float=\"start\" kzn:float-move=\"auto-next\" "
                           "kzn:float-min-wrap-y=\"36pt\"><fo:block-container width=\"80pt\">";
        for (int i = 1; i <= lines - 3; ++i)
            flow += "<fo:block>f" + std::to_string(i) + "</fo:block>";
        return R"(<?xml version="1.0"?><fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" )"
               R"(xmlns:kzn="urn:gyr:extensions" font-family="Liberation Serif" font-size="10pt" line-height=")" +
               lineHeight +
               R"("><fo:layout-master-set><fo:simple-page-master master-name="p" page-width="300pt" )"
               R"(page-height="400pt" margin="20pt"><fo:region-body/></fo:simple-page-master>)"
               R"(</fo:layout-master-set><fo:page-sequence master-reference="p"><fo:flow )"
               R"(flow-name="xsl-region-body">)" +
               flow + "</fo:block-container></fo:float>" + words("wb", 60) +
               "</fo:block></fo:flow></fo:page-sequence></fo:root>";
    };
    const auto html = [](const std::string& lineHeight, int lines) {
        std::string floated;
        for (int i = 1; i <= lines - 3; ++i)
            floated += "<p>f" + std::to_string(i) + "</p>";
        return "<html><head><style>@page{size:300pt 400pt;margin:20pt} body{margin:0;font-family:'Liberation Serif';"
               "font-size:10pt;line-height:" +
               lineHeight +
               "} p{margin:0} .f{float:left;width:80pt;-zu-float-move:auto-next;-zu-float-min-wrap-y:36pt}"
               "</style></head><body><p>w1</p><div class=\"f\">" +
               floated + "</div><p>" + words("wb", 60) + "</p></body></html>";
    };
    using Type = Formatter::FormatterType;
    // The body of 360pt holds 30 lines of 12pt, 26 of 13.7pt (356.2pt) and 25 of 14.4pt: the float of all but three
    // stands two lines above the foot beside the first line's block and goes down to the foot.
    const std::pair<const char*, int> heights[] = {{"12pt", 30}, {"13.7pt", 26}, {"14.4pt", 25}};
    for (const Type type : {Type::XslFo, Type::Html})
        for (const auto& [lineHeight, lines] : heights) {
            SCOPED_TRACE(std::string(type == Type::XslFo ? "fo " : "html ") + lineHeight);
            std::string document = type == Type::XslFo ? fo(lineHeight, lines) : html(lineHeight, lines);
            if (std::string(lineHeight) == "13.7pt") {
                // The page's body is as tall as its 26 lines.
                const std::string tall = type == Type::XslFo ? "page-height=\"400pt\"" : "size:300pt 400pt";
                document.replace(document.find(tall), tall.size(),
                                 type == Type::XslFo ? "page-height=\"396.2pt\"" : "size:300pt 396.2pt");
            }
            std::vector<std::pair<float, float>> floats;
            std::vector<std::string> reports;
            for (const std::string& message :
                 messagesOf(type, document, [&](const Area& page) { floats.push_back(floatEndAndFoot(page)); }))
                if (message.rfind("14850 ", 0) == 0)
                    reports.push_back(message);
            EXPECT_TRUE(reports.empty()) << reports.front();
            ASSERT_FALSE(floats.empty());
            EXPECT_NEAR(floats[0].first, floats[0].second, 0.001f) << "the float ends at the foot";
        }
}

// Mended: a side float begun on a page and left standing past its foot was reported only where it stood at the top
// of its flow. In a paragraph that avoids breaks inside, moved whole to the next page, a float of fixed height
// taller than the page stood halfway down beside its line, and a float anchored after it was set below the foot:
// neither was reported, and the second's words were on no page. The paragraph now gives way at the foot beside the
// first float, and what passes the foot is the floats that no break keeps within it.
TEST(PastTheFoot, FloatsBegunOnThePageAndLeftPastItsFootAreReported)
{
    // Words numbered on through the paragraph, as its lines break by their widths.
    int next = 893;
    const auto run = [&next](int count, const char* prefix = "wb") {
        std::string text;
        for (const int end = next + count; next < end; ++next)
            text += prefix + std::to_string(next) + "x ";
        return text;
    };
    const auto floatBox = [&run](const std::string& style, int count) {
        return "<span style=\"" + style + "; display: block; border: 0.5pt solid gray\">" + run(count, "ws") +
               "</span> ";
    };
    std::string paragraph = run(20);
    paragraph += floatBox("float: right; width: 30%; height: 200pt", 6) + run(23);
    paragraph += floatBox("float: left; width: 30%; height: 1200pt", 10) + run(20);
    paragraph += floatBox("float: right; width: 40%", 10);
    const std::string html =
        "<html><head><style>@page { size: 300pt 300pt; margin: 50pt 56pt } body { margin: 0; font-family: "
        "'Liberation Serif'; font-size: 11pt; line-height: 1.3 } p { break-inside: avoid }</style></head><body><p>" +
        paragraph + "</p></body></html>";
    const std::regex overflow(R"(14850 Area overflow: span@\d+ \(block ([0-9.]+)pt\).*)");
    std::vector<float> passes;
    for (const std::string& message : messagesOf(Formatter::FormatterType::Html, html))
        if (std::smatch match; std::regex_match(message, match, overflow))
            passes.push_back(std::stof(match[1].str()));
    const auto reported = [&passes](float by) {
        return std::count_if(passes.begin(), passes.end(), [by](float p) { return std::abs(p - by) < 0.5f; });
    };
    // The line anchoring the first float, a little taller than the page, leads the second page, and the float
    // below it passes the foot; the paragraph gives way beside it, and the second float's line goes on to the top
    // of the third page, past whose foot that float runs. The third float follows it there, in sight.
    EXPECT_EQ(reported(15.3f), 1) << "the float below the line that leads the page";
    EXPECT_EQ(reported(1001.0f), 1) << "the float taller than the page";
    EXPECT_EQ(passes.size(), 2u);
}

// Mended: where no break cut a table in a body of two columns, its rows citing footnotes, its lines ran on thousands
// of points past the foot while the overflow reported was how far its first line passed, 2.9pt. The report now
// says how far the furthest line reaches. (The table keeps with the span above it, which begins the set and cannot
// go on with it: free of the span, the table's column would go on to the next page.)
TEST(PastTheFoot, LinesLeftPastTheFootAreReportedByTheFurthestOfThem)
{
    const auto run = [](const char* prefix, int from, int to) {
        std::string text;
        for (int n = from; n <= to; ++n)
            text += prefix + std::to_string(n) + "x ";
        return text;
    };
    const auto note = [&run](const char* kind, int from, int to) {
        return "<span class=\"" + std::string(kind) + "\">" + run(kind[0] == 'f' ? "wf" : "wn", from, to) + "</span> ";
    };
    const auto cell = [](const std::string& text, const char* span = "") {
        return "<td" + std::string(span) + ">" + text + "</td>";
    };
    const std::string rows =
        "<tr>" + cell(run("wt", 1071, 1073) + note("fn", 1074, 1094), " rowspan=\"2\"") + cell(run("wt", 1095, 1106)) +
        "</tr><tr>" + cell(run("wt", 1107, 1257) + note("fn", 1258, 1263)) + "</tr><tr>" + cell(run("wt", 1264, 1265)) +
        cell(run("wt", 1266, 1272), " rowspan=\"3\"") + "</tr><tr>" + cell(run("wt", 1273, 1276)) + "</tr><tr>" +
        cell(run("wt", 1277, 1286)) + "</tr><tr>" + cell(run("wt", 1287, 1289)) + cell(run("wt", 1290, 1301)) +
        "</tr><tr>" + cell(run("wt", 1302, 1309) + note("fn", 1310, 1320)) + cell(run("wt", 1321, 1332)) + "</tr><tr>" +
        cell(run("wt", 1333, 1338)) + cell(run("wt", 1339, 1341)) + "</tr><tr>" + cell(run("wt", 1342, 1347)) +
        cell(run("wt", 1348, 1523)) + "</tr><tr>" + cell(run("wt", 1524, 1524)) + cell(run("wt", 1525, 1536)) + "</tr>";
    const std::string html =
        "<html><head><style>@page { size: 360pt 240pt; margin: 24pt 56pt } body { margin: 0; font-family: "
        "'Liberation Serif'; font-size: 11pt; line-height: 1.3; column-count: 2; column-gap: 12pt } .fn { float: "
        "footnote } .sn { float: sidenote; font-size: 6pt } table { border-collapse: collapse; width: 100% } td { "
        "border: 0.5pt solid black; padding: 2pt }</style></head><body><div style=\"column-span: all\">" +
        run("wb", 796, 1060) + note("sn", 1061, 1070) +
        "</div><table style=\"break-before: avoid\"><tfoot><tr><td>zf0</td><td>zf1</td></tr></tfoot>"
        "<tbody>" +
        rows + "</tbody></table><p style=\"break-before: column\">" + run("wb", 1537, 1603) + note("sn", 1604, 1746) +
        run("wb", 1747, 1789) + note("fn", 1790, 1805) + run("wb", 1806, 1818) + "</p></body></html>";
    const std::regex overflow(R"(14850 Area overflow: [a-z:-]+@\d+ \(block ([0-9.]+)pt\).*)");
    float furthest = 0.0f;
    for (const std::string& message : messagesOf(Formatter::FormatterType::Html, html))
        if (std::smatch match; std::regex_match(message, match, overflow))
            furthest = std::max(furthest, std::stof(match[1].str()));
    // The table's last rows stand more than twenty pages' height below the foot.
    EXPECT_GT(furthest, 20.0f * 192.0f);
}

} // namespace
} // namespace GyrEngine::testing
