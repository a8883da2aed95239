// Relocation of footnotes: what no longer fits beside the text goes on to the next page, a footnote taller than
// the room left is cut there, and every word of a footnote stands on the pages exactly once.
#include "../containers/ContainerFixture.h"
#include "AreaText.h"
#include "HostPulling.h"
#include "PageWords.h"
#include "Utf8.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "pagination/notes/OutOfLineRelocation.h"
#include "tables/TableRowArea.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The words w<first> to w<last>, each after a space, their numbers padded with zeros to `digits` digits.
std::string numberedWords(int first, int last, std::size_t digits = 0)
{
    std::string text;
    for (int i = first; i <= last; ++i) {
        const std::string number = std::to_string(i);
        text += " w" + std::string(digits > number.size() ? digits - number.size() : 0, '0') + number;
    }
    return text;
}

// The font, line height and page of a document; the default page body holds five lines.
struct PageSettings
{
    std::string font = "Liberation Mono";
    std::string lineHeight = "20pt";
    std::string width = "200pt";
    std::string height = "145pt";
    std::string margin = "20pt";
};

// A document of one page sequence whose body holds `flow`, in 10pt type.
std::string document(const std::string& flow, const PageSettings& page = {})
{
    return std::string("<fo:root") + foNamespaces + R"( font-family=")" + page.font +
           R"(" font-size="10pt" line-height=")" + page.lineHeight +
           R"("><fo:layout-master-set><fo:simple-page-master master-name="p" page-width=")" + page.width +
           R"(" page-height=")" + page.height + R"(" margin=")" + page.margin +
           R"("><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body">)" +
           flow + "</fo:flow></fo:page-sequence></fo:root>";
}

// Blocks of one word each, w`first` to w`last`.
std::string blocks(int first, int last)
{
    std::string text;
    for (int i = first; i <= last; ++i)
        text += "<fo:block> w" + std::to_string(i) + "</fo:block>";
    return text;
}

// A footnote whose body is one word a line.
std::string tallFootnote(int lines)
{
    std::string words;
    for (int i = 1; i <= lines; ++i)
        words += " n" + std::to_string(i);
    return R"(<fo:block>Anchor <fo:footnote><fo:inline>[1]</fo:inline><fo:footnote-body>)"
           R"(<fo:block end-indent="135pt" widows="1" orphans="1">)" +
           words + "</fo:block></fo:footnote-body></fo:footnote></fo:block>";
}

// Where each word of the footnotes stands: word to the pages (1-based) it was found on.
std::map<std::string, std::vector<int>> footnoteWords(const std::vector<PageViewportArea*>& pages)
{
    std::map<std::string, std::vector<int>> found;
    for (size_t p = 0; p < pages.size(); ++p)
        for (Area* note : areasNamed(pages[p], name::Footnote))
            for (Area* line : areasNamed(note, name::Line)) {
                std::istringstream words(lineText(line));
                for (std::string word; words >> word;)
                    found[word].push_back(static_cast<int>(p) + 1);
            }
    return found;
}

// The room the page's footnote areas take in the body region (the pieces that stand there together).
float pageFootnotesExtent(const Area* region)
{
    float extent = 0.0f;
    for (Area* child = region->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::FootnoteRef)
            extent += float(child->getBPDimValue());
    return extent;
}

TEST(FootnoteRelocation, AFootnoteTallerThanTheRoomLeftGoesOnAtTheFootOfTheNextPage)
{
    ParsedFO parsed = parseFO(document(tallFootnote(6) + "<fo:block>a1</fo:block><fo:block>a2</fo:block>"));
    const auto pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 2u);
    const auto words = footnoteWords(pages);
    EXPECT_THAT(words.at("n1"), ::testing::ElementsAre(1));
    EXPECT_THAT(words.at("n6"), ::testing::ElementsAre(2));
    for (const auto& [word, on] : words)
        EXPECT_EQ(on.size(), 1u) << word;
    // The rest of the cut footnote is marked as such and starts its page's footnotes.
    auto* rest = ZuCommonNS::zu_cast<FootnoteArea>(firstAreaNamed(pages[1], name::Footnote));
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(rest->hasFootnoteFlags(FootnoteArea::ContinuedFootnote) || rest->hasFlag(AreaFlag::HasPrevious));
}

TEST(FootnoteRelocation, AFootnoteTallerThanAnyPageEndsWithEveryWordOnce)
{
    ParsedFO parsed = parseFO(document(tallFootnote(40) + "<fo:block>after</fo:block>"));
    std::vector<ZuError> errors;
    const auto pages = formatPages(parsed, &errors);
    ASSERT_FALSE(pages.empty());
    EXPECT_LT(pages.size(), 20u);
    const auto words = footnoteWords(pages);
    EXPECT_EQ(words.size(), 40u);
    for (const auto& [word, on] : words)
        EXPECT_EQ(on.size(), 1u) << word;
    // Cut page by page: no page holds more footnotes than its region has room for (the pieces that waited for a
    // page of their own once piled up on the third).
    for (size_t p = 0; p < pages.size(); ++p) {
        Area* region = firstAreaNamed(pages[p], name::RegionRef);
        const float footnotes = pageFootnotesExtent(region);
        EXPECT_LE(footnotes, float(region->getBPDimValue()) + 0.01f) << "page " << p + 1;
    }
}

// A footnote that cannot be cut and is taller than any page stands on a page of its own, from the top of the
// region, overflowing at its foot, and is reported once.
TEST(FootnoteRelocation, AFootnoteThatCannotBeCutAndIsTallerThanAnyPageOverflowsVisiblyAndIsReported)
{
    ParsedFO parsed =
        parseFO(document(R"(<fo:block>Anchor <fo:footnote><fo:inline>[1]</fo:inline><fo:footnote-body>)"
                         R"(<fo:block-container height="300pt"><fo:block>big</fo:block></fo:block-container>)"
                         R"(</fo:footnote-body></fo:footnote></fo:block><fo:block>after</fo:block>)"));
    std::vector<ZuError> errors;
    const auto pages = formatPages(parsed, &errors);
    ASSERT_FALSE(pages.empty());
    EXPECT_LT(pages.size(), 5u);
    int found = 0;
    for (PageViewportArea* page : pages)
        for (Area* notes : areasNamed(page, name::FootnoteRef))
            if (firstAreaNamed(notes, name::Footnote)) {
                ++found;
                EXPECT_FLOAT_EQ(float(notes->getPosition(QmSide(QmSide_before))), 0.0f);
            }
    EXPECT_EQ(found, 1);
    int reported = 0;
    for (const ZuError& error : errors)
        reported += error.getCode() == 14850 ? 1 : 0;
    EXPECT_EQ(reported, 1);
}

// Mended: a column footnote taller than any page, under its column or in the columns of the footnote region,
// stood overflowing without a word to the host; it is reported once, as a page footnote is.
TEST(FootnoteRelocation, AColumnFootnoteTallerThanAnyPageIsReportedOnce)
{
    const std::string big = R"(<fo:footnote-body><fo:block-container height="300pt"><fo:block>big</fo:block>)"
                            R"(</fo:block-container></fo:footnote-body></fo:footnote>)";
    const struct
    {
        const char* what;
        const char* body;
        const char* footnote;
    } cases[] = {
        {"under its column", R"(<fo:region-body column-count="2" column-gap="10pt"/>)",
         R"(<fo:footnote kzn:footnote-position="column">)"},
        {"in the footnote region's columns",
         R"(<fo:region-body><kzn:footnote-region column-count="2" column-gap="10pt"/></fo:region-body>)",
         "<fo:footnote>"},
    };
    for (const auto& c : cases) {
        std::string xml = document(std::string("<fo:block>Anchor ") + c.footnote + "<fo:inline>[1]</fo:inline>" + big +
                                   "</fo:block><fo:block>after</fo:block>");
        const std::string body = "<fo:region-body/>";
        xml.replace(xml.find(body), body.size(), c.body);
        ParsedFO parsed = parseFO(xml);
        std::vector<ZuError> errors;
        const auto pages = formatPages(parsed, &errors);
        ASSERT_FALSE(pages.empty()) << c.what;
        EXPECT_LT(pages.size(), 5u) << c.what;
        int found = 0;
        for (PageViewportArea* page : pages)
            for (Area* note : areasNamed(page, name::Footnote)) {
                ++found;
                // Both stand in a column: under the body's, or in the footnote region's.
                Area* column = note->getParentArea() ? note->getParentArea()->getParentArea() : nullptr;
                ASSERT_NE(column, nullptr) << c.what;
                EXPECT_EQ(column->getAreaName(), name::ColumnRef) << c.what;
            }
        EXPECT_EQ(found, 1) << c.what;
        int reported = 0;
        for (const ZuError& error : errors)
            reported += error.getCode() == 14850 ? 1 : 0;
        EXPECT_EQ(reported, 1) << c.what;
    }
}

// The column footnote areas of a page are finished when the page is handed out, also where the text goes on from
// their column to the next: a column cut with its footnotes kept them as its last child and was finished itself, but
// left them open, and the page was drawn with them so (a footnote cited in a table's first row or in a list item,
// the text after it going on into the second column).
TEST(FootnoteRelocation, AColumnsFootnotesAreFinishedWhenTheTextGoesOnToTheNextColumn)
{
    const std::string footnote = R"(<fo:footnote kzn:footnote-position="column"><fo:inline>[1]</fo:inline>)"
                                 R"(<fo:footnote-body><fo:block>[1]</fo:block></fo:footnote-body></fo:footnote>)";
    const struct
    {
        const char* what;
        PageSettings page;
        std::string flow;
    } cases[] = {
        {"cited in a table's first row",
         {"DejaVu Serif", "1.2", "220pt", "200pt", "30pt"},
         R"(<fo:table font-size="11pt"><fo:table-column/><fo:table-body><fo:table-row><fo:table-cell padding="2pt">)"
         "<fo:block> " +
             footnote + R"(</fo:block></fo:table-cell></fo:table-row><fo:table-row><fo:table-cell><fo:block>)" +
             numberedWords(1, 17, 4) + "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>"},
        {"cited in a list item",
         {"Liberation Serif", "1.3", "260pt", "240pt", "24pt"},
         R"(<fo:list-block font-size="8pt" provisional-distance-between-starts="18pt" )"
         R"fo(provisional-label-separation="4pt"><fo:list-item><fo:list-item-label end-indent="label-end()">)fo"
         R"fo(<fo:block>*</fo:block></fo:list-item-label><fo:list-item-body start-indent="body-start()">)fo"
         R"(<fo:block> </fo:block></fo:list-item-body></fo:list-item><fo:list-item>)"
         R"fo(<fo:list-item-label end-indent="label-end()"><fo:block>*</fo:block></fo:list-item-label>)fo"
         R"fo(<fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
             numberedWords(180, 191, 4) + " " + footnote + numberedWords(195, 201, 4) +
             R"(</fo:block><fo:block language="fr" font-size="16pt">)" + numberedWords(202, 214, 4) +
             "</fo:block></fo:list-item-body></fo:list-item></fo:list-block>"},
    };
    for (const auto& c : cases) {
        std::string xml = document(c.flow, c.page);
        const std::string body = "<fo:region-body/>";
        xml.replace(xml.find(body), body.size(), R"(<fo:region-body column-count="2" column-gap="12pt"/>)");
        HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, xml, u"file:///columns.fo");
        int footnoteAreas = 0;
        std::vector<std::string> open;
        pullAsHost(*document.formatter, [&](Area& page) {
            footnoteAreas += int(areasNamed(&page, name::FootnoteRef).size());
            addUnfinishedAreas(page, open);
        });
        EXPECT_EQ(footnoteAreas, 1) << c.what;
        EXPECT_THAT(open, ::testing::IsEmpty()) << c.what << ": areas handed out unfinished";
    }
}

// A table row's second cell is laid out in the row's first piece after its first cell went on to the next page, so
// its note is cited on a page that was finished already. Where that page had no note reference area, the note made
// one there, and nothing closed it: the page was held back to the end of the document and then handed out with it
// open. Every kind of note reference area is finished with the note.
TEST(FootnoteRelocation, ANoteCitedOnAPageFinishedAlreadyIsFinishedWithIt)
{
    const struct
    {
        const char* what;
        const char* body;
        const char* note;
        ZuName holder;
    } cases[] = {
        {"a page footnote", "<fo:region-body/>", "<fo:footnote>", name::FootnoteRef},
        {"a column footnote", "<fo:region-body/>", R"(<fo:footnote kzn:footnote-position="column">)",
         name::FootnoteRef},
        {"a footnote in the footnote region's columns",
         R"(<fo:region-body><kzn:footnote-region column-count="2" column-gap="10pt"/></fo:region-body>)",
         "<fo:footnote>", name::FootnoteRef},
        {"a side note", R"(<fo:region-body margin-left="40pt"/><fo:region-start extent="40pt"/>)",
         R"(<fo:footnote kzn:footnote-position="start">)", name::SideNoteRef},
    };
    for (const auto& c : cases) {
        std::string xml = document(
            R"(<fo:table><fo:table-column/><fo:table-column/><fo:table-body><fo:table-row><fo:table-cell><fo:block>)" +
            numberedWords(1, 30, 4) + "</fo:block></fo:table-cell><fo:table-cell><fo:block>" + c.note +
            "<fo:inline>[1]</fo:inline><fo:footnote-body><fo:block>[1]</fo:block></fo:footnote-body></fo:footnote>"
            "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>");
        const std::string body = "<fo:region-body/>";
        xml.replace(xml.find(body), body.size(), c.body);
        HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, xml, u"file:///late.fo");
        std::vector<int> notesOn;
        std::vector<std::string> open;
        int page = 0;
        pullAsHost(*document.formatter, [&](Area& pulled) {
            ++page;
            if (!areasNamed(&pulled, c.holder).empty())
                notesOn.push_back(page);
            addUnfinishedAreas(pulled, open);
        });
        EXPECT_GE(page, 2) << c.what;
        EXPECT_THAT(notesOn, ::testing::ElementsAre(1)) << c.what;
        EXPECT_THAT(open, ::testing::IsEmpty()) << c.what << ": areas handed out unfinished";
    }
}

// A table, a footnote cited after it on the same page, and another table: trying breaks moves the footnote out of
// the way for a while, and the flow must not keep the room that gave it. On every page the text ends above the
// footnotes, and the flow is no taller than its column.
TEST(FootnoteRelocation, TheTextOfAPageNeverRunsOverItsFootnotes)
{
    std::string rows;
    for (int i = 0; i < 8; ++i)
        rows += "<fo:table-row><fo:table-cell><fo:block>r" + std::to_string(i) +
                "</fo:block></fo:table-cell></fo:table-row>";
    const std::string table = "<fo:table><fo:table-body>" + rows + "</fo:table-body></fo:table>";
    ParsedFO parsed = parseFO(document(table + tallFootnote(1) + table));
    const auto pages = formatPages(parsed);
    ASSERT_GE(pages.size(), 3u);
    int pagesWithFootnotes = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        Area* region = firstAreaNamed(pages[p], name::RegionRef);
        ASSERT_NE(region, nullptr);
        auto* flow = ZuCommonNS::zu_cast<FlowReferenceArea>(firstAreaNamed(region, name::NormalFlowRef));
        ASSERT_NE(flow, nullptr);
        EXPECT_LE(float(flow->getBPDimValue()), float(flow->getParentArea()->getBPDimValue()) + 0.01f) << p + 1;
        const float footnotes = pageFootnotesExtent(region);
        pagesWithFootnotes += footnotes > 0.0f;
        EXPECT_LE(float(flow->getContentAmount().value) + footnotes, float(region->getBPDimValue()) + 0.01f)
            << "page " << p + 1;
    }
    EXPECT_EQ(pagesWithFootnotes, 1);
}

// Inline-stacked footnotes laid out again after footnotes moved: the one cut across the pages keeps its words on
// the pages they went to (laid out again from its body, it repeated them).
TEST(FootnoteRelocation, InlineStackedFootnotesLaidOutAgainKeepEveryWordOnce)
{
    const auto words = [](int first, int last) { return numberedWords(first, last); };
    const auto note = [&](int first, int last, const std::string& keep) {
        return "<fo:footnote " + keep +
               R"( kzn:footnote-stacking="inline"><fo:inline>*</fo:inline><fo:footnote-body>)"
               "<fo:block>" +
               words(first, last) + "</fo:block></fo:footnote-body></fo:footnote>";
    };
    const auto row = [&](int first, int last) {
        return R"(<fo:table-row><fo:table-cell border="0.5pt solid black"><fo:block>)" + words(first, last) +
               "</fo:block></fo:table-cell></fo:table-row>";
    };
    const std::string kept = R"(kzn:footnote-keep="always")";
    const std::string flow = R"(<fo:table width="100%"><fo:table-body>)" + row(0, 3) + row(4, 7) + row(8, 10) +
                             "</fo:table-body></fo:table><fo:block>" + words(11, 23) + note(24, 55, "") +
                             words(56, 58) + note(59, 61, "") + words(62, 67) + "</fo:block><fo:block>" +
                             words(68, 82) + "</fo:block><fo:block>" + words(83, 105) + note(106, 112, kept) +
                             note(113, 115, kept) + words(116, 123) + "</fo:block>";
    const std::string xml =
        document(flow, {.font = "Liberation Serif", .lineHeight = "12pt", .width = "300pt", .height = "200pt"});
    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    std::map<std::string, int> found;
    for (PageViewportArea* page : pages)
        for (Area* line : areasNamed(page, name::Line)) {
            std::istringstream text(lineText(line));
            for (std::string w; text >> w;)
                if (w[0] == 'w')
                    ++found[w];
        }
    EXPECT_EQ(found.size(), 124u);
    for (const auto& [word, count] : found)
        EXPECT_EQ(count, 1) << word;
}

// A column footnote cited in a table row that goes on into the next column, while a page footnote waits for the
// next page: the column split takes the column's footnote along into the next column, whose flow must then end
// above it (its text ran down over the footnote).
TEST(FootnoteRelocation, AColumnFootnoteTheSplitTakesToTheNextColumnTakesItsRoomFromThatColumnsFlow)
{
    const auto cell = [](const std::string& content) {
        return R"(<fo:table-row><fo:table-cell border="0.5pt solid black" padding="2pt"><fo:block>)" + content +
               "</fo:block></fo:table-cell></fo:table-row>";
    };
    const auto footnote = [](const std::string& attributes, const std::string& mark) {
        return "<fo:footnote" + attributes + R"(><fo:inline font-size="6pt">)" + mark +
               R"(</fo:inline><fo:footnote-body><fo:block font-size="7pt" line-height="9pt">)" + mark +
               "</fo:block></fo:footnote-body></fo:footnote>";
    };
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="DejaVu Serif" font-size="8pt" line-height="1.5"><fo:layout-master-set>)"
        R"(<fo:simple-page-master master-name="p" page-width="260pt" page-height="200pt" margin="14pt">)"
        R"(<fo:region-body column-count="2" column-gap="12pt"/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body">)"
        R"(<fo:block text-align="justify" span="all">)" +
        numberedWords(1, 36, 4) + "</fo:block><fo:block>" + numberedWords(37, 49, 4) +
        R"(</fo:block><fo:table table-layout="fixed" width="100%" border-collapse="separate">)"
        R"x(<fo:table-column column-width="proportional-column-width(1)"/><fo:table-header>)x" +
        cell("w0050") + "</fo:table-header><fo:table-body>" + cell(numberedWords(51, 60, 4)) +
        cell(numberedWords(61, 103, 4)) +
        cell(numberedWords(104, 119, 4) + " " + footnote(R"( kzn:footnote-position="column")", "[2]") +
             numberedWords(120, 134, 4) + " " + footnote(R"( kzn:footnote-keep="always")", "[3]") +
             numberedWords(135, 137, 4)) +
        "</fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    int columnsWithFootnotes = 0;
    for (size_t p = 0; p < pages.size(); ++p)
        for (Area* column : areasNamed(pages[p], name::ColumnRef)) {
            Area* notes = firstAreaNamed(column, name::FootnoteRef);
            Area* flow = firstAreaNamed(column, name::NormalFlowRef);
            if (!notes || !flow || !(float(notes->getBPDimValue()) > 0.0f))
                continue;
            ++columnsWithFootnotes;
            const float room = float(column->getBPDimValue()) - float(notes->getBPDimValue()) + 0.01f;
            EXPECT_LE(float(flow->getBPDimValue()), room) << "page " << p + 1;
            EXPECT_LE(float(flow->getContentAmount().value), room) << "page " << p + 1;
        }
    EXPECT_EQ(columnsWithFootnotes, 1);
}

TEST(FootnoteRelocation, ColumnsAreCountedInAtMostAsManyStepsAsThereAreColumns)
{
    struct Case
    {
        float offset;
        float column;
        int count;
        bool past;
    };
    const Case cases[] = {
        {10.0f, 20.0f, 1, false},
        {50.0f, 20.0f, 3, false},
        {70.0f, 20.0f, 3, true},
        // A remainder that subtracting a column no longer changes: once looped for ever.
        {1.0e30f, 1.0f, 3, true},
        {1.0e30f, 1.0f, 1000000, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notes::reachesPastColumns(c.offset, c.column, c.count), c.past) << c.offset << " " << c.count;
}

// The columns are as tall as the text down to a citation needs where each breaks at its last legal break: an even
// share of that text leaves a column short of a piece that the last one then cannot take.
TEST(FootnoteRelocation, ColumnsHoldingTheTextDownToACitationAreAsTallAsTheirBreaksNeed)
{
    struct Case
    {
        std::vector<float> breaks;
        float end;
        int count;
        float least, most;
        float extent; // NaN: no extent up to `most`
    };
    const float none = ZuLength::autoLength();
    const Case cases[] = {
        {{10.0f, 20.0f, 30.0f, 40.0f}, 50.0f, 3, 50.0f / 3.0f, 100.0f, 20.0f},
        {{12.0f, 24.0f, 25.0f}, 37.0f, 3, 37.0f / 3.0f, 100.0f, 13.0f},
        {{30.0f, 35.0f, 40.0f}, 60.0f, 2, 30.0f, 100.0f, 30.0f},
        {{}, 40.0f, 1, 40.0f, 100.0f, 40.0f},
        // A piece taller than the most the columns may be.
        {{5.0f}, 100.0f, 2, 50.0f, 60.0f, none},
    };
    for (const Case& c : cases) {
        const float extent = notes::leastColumnExtent(c.breaks, c.end, c.count, c.least, c.most);
        if (std::isnan(c.extent)) {
            EXPECT_TRUE(std::isnan(extent)) << c.end << " " << extent;
        } else {
            EXPECT_NEAR(extent, c.extent, 0.01f) << c.end;
        }
    }
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

// Documents of blocks, footnotes (short, long, kept, at the foot of the column) and keeps, made from a seed: every
// word, in the text or in a footnote, stands on the pages exactly once.
// With columns, the body region has two, and with spans some blocks span them both.
struct Generated
{
    bool columns = false;
    bool spans = false;
};

std::string generatedDocument(unsigned seed, Generated kind = {})
{
    unsigned state = seed * 2654435761u + 1u;
    const auto next = [&state](unsigned below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    std::string flow;
    int word = 0;
    const auto words = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += " w" + std::to_string(word++);
        return text;
    };
    const int blocks = 8 + static_cast<int>(next(10));
    for (int b = 0; b < blocks; ++b) {
        const char* keep = next(4) == 0 ? R"( keep-with-next="always")" : "";
        const char* span = kind.spans && next(4) == 0 ? R"( span="all")" : "";
        flow += std::string("<fo:block") + keep + span + ">" + words(1 + static_cast<int>(next(12)));
        const int notes = static_cast<int>(next(3));
        for (int n = 0; n < notes; ++n) {
            const char* position = next(3) == 0 ? R"( kzn:footnote-position="column")" : "";
            const char* footnoteKeep = next(3) == 0 ? R"( kzn:footnote-keep="always")" : "";
            flow += std::string("<fo:footnote") + position + footnoteKeep + "><fo:inline>" + words(1) +
                    "</fo:inline><fo:footnote-body><fo:block>" +
                    words(1 + static_cast<int>(next(next(4) == 0 ? 30 : 6))) +
                    "</fo:block></fo:footnote-body></fo:footnote>" + words(1);
        }
        flow += "</fo:block>";
    }
    std::string xml = document(flow);
    if (kind.columns) {
        const std::string body = "<fo:region-body/>";
        xml.replace(xml.find(body), body.size(), R"(<fo:region-body column-count="2" column-gap="10pt"/>)");
    }
    return xml;
}

// `count` blocks of one word each, w<word> numbered on from `word`, which counts on past them.
std::string numberedLines(int& word, int count)
{
    std::string blocks;
    for (int i = 0; i < count; ++i)
        blocks += "<fo:block> w" + std::to_string(word++) + "</fo:block>";
    return blocks;
}

// The words w<n> of a document, each with the number of times it occurs.
std::map<std::string, int> expectedWords(const std::string& xml)
{
    std::map<std::string, int> expected;
    for (size_t at = xml.find(" w"); at != std::string::npos; at = xml.find(" w", at + 1)) {
        size_t end = at + 2;
        while (end < xml.size() && std::isdigit(static_cast<unsigned char>(xml[end])))
            ++end;
        ++expected[xml.substr(at + 1, end - at - 1)];
    }
    return expected;
}

bool isNumberedWord(const std::string& word)
{
    return word.size() > 1 && word[0] == 'w';
}

// Counts the words of the lines of a page that `counts` picks (the words w<n> unless told), in the text or in a
// footnote, into `found`.
void countWords(const Area* page, std::map<std::string, int>& found,
                bool (*counts)(const std::string&) = isNumberedWord)
{
    for (Area* line : areasNamed(page, name::Line)) {
        // Lines inside a footnote's line (none here) would count twice; a line's own text is enough.
        if (firstAreaNamed(line, name::Line))
            continue;
        std::istringstream text(lineText(line));
        for (std::string w; text >> w;)
            if (counts(w))
                ++found[w];
    }
}

void expectWords(const std::map<std::string, int>& expected, std::map<std::string, int>& found, const std::string& what)
{
    for (const auto& [word, count] : expected)
        EXPECT_EQ(found[word], count) << what << ": " << word;
    EXPECT_EQ(found.size(), expected.size()) << what;
}

// The document formats into pages on which each numbered word stands as often as `expected` says, and no other does.
void expectWordsFormatted(const std::string& xml, const std::map<std::string, int>& expected, const std::string& what)
{
    ParsedFO parsed = parseFO(xml);
    std::map<std::string, int> found;
    for (PageViewportArea* page : formatPages(parsed))
        countWords(page, found);
    expectWords(expected, found, what);
}

// Every word of a document, in the text or in a footnote, stands on the pages it was formatted into exactly once.
void expectEveryWordOnce(const std::string& xml, const std::vector<PageViewportArea*>& pages, const std::string& what)
{
    std::map<std::string, int> found;
    for (PageViewportArea* page : pages)
        countWords(page, found);
    expectWords(expectedWords(xml), found, what);
}

// Every word stands once on the pages as the host draws them, each page as it stood when the engine handed it out
// and then freed: a page handed out must never change, or what a later layout moves onto it or off it is lost or
// drawn twice.
void expectEveryWordOnceAsDrawn(const std::string& xml, const std::string& what)
{
    HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, xml, u"file:///drawn.fo");
    std::map<std::string, int> drawn;
    pullAsHost(*document.formatter, [&drawn](Area& page) { countWords(&page, drawn); });
    expectWords(expectedWords(xml), drawn, what + ", as drawn");
}

void expectEveryWordOnce(const std::string& xml, const std::string& what)
{
    ParsedFO parsed = parseFO(xml);
    expectEveryWordOnce(xml, formatPages(parsed), what);
}

// The rest of a footnote cut at the foot of one page, sent on whole past the next page as taller than its room there,
// comes back to that next page when a float sent on from it lays the page out again. It once joined the part it
// continues on the page before, which no layout makes again: that page's footnotes ran up past the top of the page
// over its text, and their first lines were lost from sight. The later pages alike from one master, and from an odd
// and an even one alike but for their names: the rest once found no footnote area of its region on the kept page
// of the other master and joined its first part all the same, its lines below that page's foot lost.
TEST(FootnoteRelocation, TheRestOfAFootnoteTakenBackWithALaterPageStaysOffTheEarlierPage)
{
    const auto words = [](int first, int last) { return numberedWords(first, last, 4).substr(1); };
    const auto block = [](const std::string& text) { return "<fo:block> " + text + "</fo:block>"; };
    const auto footnote = [](const std::string& body, const std::string& attributes = "") {
        return "<fo:footnote><fo:inline/><fo:footnote-body" + attributes + ">" + body +
               "</fo:footnote-body></fo:footnote>";
    };
    // A first page whose body is 170pt high, the others 256pt.
    const auto master = [](const char* name, const char* top, const char* bodyTop, const char* bodyBottom) {
        return std::string(R"(<fo:simple-page-master master-name=")") + name +
               R"(" page-width="216pt" page-height="340pt" margin=")" + top +
               R"( 24pt 36pt 24pt"><fo:region-body margin-top=")" + bodyTop + R"(" margin-bottom=")" + bodyBottom +
               R"("/></fo:simple-page-master>)";
    };
    const std::string oneMaster =
        master("rest", "24pt", "24pt", "0pt") +
        R"(<fo:page-sequence-master master-name="chapter"><fo:repeatable-page-master-alternatives>)"
        R"(<fo:conditional-page-master-reference master-reference="first" page-position="first"/>)"
        R"(<fo:conditional-page-master-reference master-reference="rest"/>)";
    const std::string oddAndEven =
        master("odd", "24pt", "24pt", "0pt") + master("even", "24pt", "24pt", "0pt") +
        R"(<fo:page-sequence-master master-name="chapter"><fo:repeatable-page-master-alternatives>)"
        R"(<fo:conditional-page-master-reference master-reference="first" page-position="first"/>)"
        R"(<fo:conditional-page-master-reference master-reference="odd" odd-or-even="odd"/>)"
        R"(<fo:conditional-page-master-reference master-reference="even" odd-or-even="even"/>)";
    for (const std::string& laterPages : {oneMaster, oddAndEven}) {
        // The fourth footnote, taller than any page, is cut on the second page; the float after the fifth goes on.
        const std::string xml =
            std::string("<fo:root") + foNamespaces +
            R"( font-family="Liberation Mono" font-size="10pt" line-height="1.4"><fo:layout-master-set>)" +
            master("first", "96pt", "16pt", "22pt") + laterPages +
            R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
            R"(<fo:page-sequence master-reference="chapter"><fo:flow flow-name="xsl-region-body">)"
            R"(<fo:block font-size="13pt"> )" +
            words(1, 4) + "</fo:block><fo:block\twidows=\"4\">" + footnote(block("<fo:inline/>")) + " " +
            words(84, 114) + " " + footnote(block(words(117, 125))) + " " + words(126, 128) + " " +
            footnote(block(words(130, 138)) + block(words(140, 140))) + " " +
            footnote(block(words(146, 151)) + block(words(155, 200)) + block(words(201, 246)) + block(words(247, 277)) +
                         block(words(279, 294)),
                     R"( font-size="8pt" line-height="9.6pt")") +
            " " + words(295, 295) + " " + footnote(block(words(296, 316))) +
            R"( <fo:float float="outside" kzn:float-move="auto-next"><fo:block-container inline-progression-dimension="56.5pt" block-progression-dimension="58.25pt"/>)"
            R"(</fo:float> )" +
            words(322, 339) + "</fo:block></fo:flow></fo:page-sequence></fo:root>";
        const std::string what = laterPages == oneMaster ? "one master" : "odd and even masters";
        expectEveryWordOnce(xml, what);
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        for (size_t p = 0; p < pages.size(); ++p)
            for (Area* notes : areasNamed(pages[p], name::FootnoteRef)) {
                const float top = float(notes->getPosition(QmSide(QmSide_before)));
                EXPECT_GE(top, -0.01f) << what << ", page " << p + 1;
                EXPECT_LE(top + float(notes->getBPDimValue()), float(notes->getParentArea()->getBPDimValue()) + 0.01f)
                    << what << ", page " << p + 1;
            }
    }
}

// The rest of a footnote cited in a cell, cut at the foot of the page and sent on to the next, comes back when a
// re-layout from that page takes the next one back with the citation: laid out again, the footnote keeps its first
// part, which the take-back left standing, with every piece it goes on in. Mended: only a rest whose citation stayed
// came back, this one went with the later page, and the last line of the footnote was lost.
TEST(FootnoteRelocation, TheRestOfAFootnoteWhoseFirstPartStaysComesBackWithoutItsCitation)
{
    const auto words = [](int first, int last) { return numberedWords(first, last, 5); };
    const auto footnote = [](const std::string& body) {
        return "<fo:footnote><fo:inline> </fo:inline><fo:footnote-body><fo:block>" + body +
               "</fo:block></fo:footnote-body></fo:footnote>";
    };
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="DejaVu Sans" line-height="14pt"><fo:layout-master-set><fo:simple-page-master)"
        R"( master-name="m0" page-width="420pt" page-height="595pt" margin="36pt"><fo:region-body/>)"
        R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="m0">)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:table table-layout="fixed"><fo:table-header>)"
        R"(<fo:table-cell padding="2pt"><fo:block>head</fo:block></fo:table-cell></fo:table-header><fo:table-body>)"
        R"(<fo:table-row keep-together.within-page="always"><fo:table-cell/><fo:table-cell/>)"
        R"(<fo:table-cell number-rows-spanned="3"/></fo:table-row><fo:table-row><fo:table-cell padding="2pt">)"
        R"(<fo:block> )" +
        footnote(words(2, 2)) + words(3, 9) +
        R"( <fo:block-container inline-progression-dimension="97pt"><fo:block font-size="8pt">)" + words(10, 161) +
        "</fo:block></fo:block-container>" + words(162, 179) + R"( <fo:float float="before"><fo:block>)" +
        words(180, 269) + "</fo:block></fo:float>" + words(270, 284) +
        "</fo:block></fo:table-cell><fo:table-cell><fo:block> " + footnote(words(285, 293)) +
        " </fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
    expectEveryWordOnce(xml, "a footnote cited in a cell beside one spanning rows");
}

// Two pieces of one long footnote stand on a later page that a re-layout takes back, its first part on the page
// before the kept one (pages of two columns from an odd and an even master): the first piece goes to the kept page
// and the second is joined with it there. Mended: finding no footnote area of its region on the kept page, the first
// piece joined its first part on the earlier page and took the second along, which was then handled again with no
// footnote area around it, and the engine crashed.
TEST(FootnoteRelocation, TheLaterPiecesOfAFootnoteTakenBackWithItsFirstAreHandledOnce)
{
    // The words w<kind><n>x, `first` to `last`.
    const auto run = [](char kind, int first, int last) {
        std::string text;
        for (int n = first; n <= last; ++n)
            text += std::string(n == first ? "w" : " w") + kind + std::to_string(n) + "x";
        return text;
    };
    const std::string xml =
        std::string("<fo:root") + foNamespaces + R"( font-family="DejaVu Sans" font-size="10pt" line-height="1.3">)" +
        R"fo(<fo:layout-master-set>)fo"
        R"fo(<fo:simple-page-master master-name="m0" page-width="595pt" page-height="842pt" margin="10pt"><fo:region-body margin-top="30pt" margin-bottom="30pt" column-count="2" column-gap="20pt"/></fo:simple-page-master>)fo"
        R"fo(<fo:simple-page-master master-name="m1" page-width="300pt" page-height="300pt" margin="20pt"><fo:region-body margin-top="20pt" margin-bottom="30pt" column-count="2" column-gap="12pt"/></fo:simple-page-master>)fo"
        R"fo(<fo:simple-page-master master-name="m2" page-width="300pt" page-height="240pt" margin="20pt"><fo:region-body margin-top="20pt" margin-bottom="30pt" column-count="2" column-gap="20pt" kzn:footnote-max-height="60pt"/></fo:simple-page-master>)fo"
        R"fo(<fo:page-sequence-master master-name="seq"><fo:repeatable-page-master-alternatives>)fo"
        R"fo(<fo:conditional-page-master-reference master-reference="m0" page-position="first"/>)fo"
        R"fo(<fo:conditional-page-master-reference master-reference="m1" odd-or-even="odd"/>)fo"
        R"fo(<fo:conditional-page-master-reference master-reference="m2" odd-or-even="even"/>)fo"
        R"fo(<fo:conditional-page-master-reference master-reference="m0"/></fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)fo"
        R"fo(<fo:page-sequence master-reference="seq">)fo"
        R"fo(<fo:flow flow-name="xsl-region-body"><fo:block keep-together.within-page="always" space-before="40pt">)fo" +
        run('b', 30, 78) +
        R"fo( <fo:footnote><fo:inline baseline-shift="super" font-size="6pt">*</fo:inline><fo:footnote-body><fo:block>)fo" +
        run('f', 79, 86) + R"fo(</fo:block></fo:footnote-body></fo:footnote> )fo" + run('b', 87, 140) +
        R"fo( <fo:float kzn:float-y="before"><fo:block>)fo" + run('p', 141, 158) +
        R"fo(</fo:block></fo:float></fo:block><fo:block>)fo" + run('b', 159, 260) +
        R"fo( <fo:footnote><fo:inline baseline-shift="super" font-size="6pt">*</fo:inline><fo:footnote-body><fo:block>)fo" +
        run('f', 261, 279) +
        R"fo(</fo:block></fo:footnote-body></fo:footnote></fo:block><fo:block keep-with-next="always">)fo" +
        run('b', 280, 297) + R"fo(</fo:block><fo:block>)fo" + run('b', 298, 359) +
        R"fo( <fo:float float="right"><fo:block-container width="45pt"><fo:block>)fo" + run('s', 360, 462) +
        R"fo(</fo:block></fo:block-container></fo:float> )fo" + run('b', 463, 468) +
        R"fo( <fo:float float="left"><fo:block-container width="45pt" height="200pt"><fo:block>)fo" +
        run('s', 469, 471) + R"fo(</fo:block></fo:block-container></fo:float> )fo" + run('b', 472, 490) +
        R"fo( <fo:float kzn:float-y="before"><fo:block>)fo" + run('p', 491, 503) + R"fo(</fo:block></fo:float> )fo" +
        run('b', 504, 512) +
        R"fo(</fo:block><fo:list-block provisional-distance-between-starts="24pt"><fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>z1.</fo:block></fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
        run('l', 976, 997) +
        R"fo(</fo:block></fo:list-item-body></fo:list-item><fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>z2.</fo:block></fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
        run('l', 998, 1010) +
        R"fo(</fo:block></fo:list-item-body></fo:list-item><fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>z3.</fo:block></fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
        run('l', 1011, 1044) +
        R"fo(</fo:block></fo:list-item-body></fo:list-item><fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>z4.</fo:block></fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
        run('l', 1045, 1065) +
        R"fo(</fo:block></fo:list-item-body></fo:list-item><fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>z5.</fo:block></fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
        run('l', 1066, 1091) +
        R"fo(</fo:block></fo:list-item-body></fo:list-item><fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>z6.</fo:block></fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
        run('l', 1092, 1098) +
        R"fo(</fo:block></fo:list-item-body></fo:list-item><fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>z7.</fo:block></fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
        run('l', 1099, 1138) +
        R"fo(</fo:block></fo:list-item-body></fo:list-item><fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>z8.</fo:block></fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)fo" +
        run('l', 1139, 1178) +
        R"fo(</fo:block></fo:list-item-body></fo:list-item></fo:list-block><fo:block keep-together.within-page="always">)fo" +
        run('b', 1179, 1188) +
        R"fo( <fo:float float="start"><fo:block-container width="45pt" height="200pt"><fo:block>)fo" +
        run('s', 1189, 1191) +
        R"fo(</fo:block></fo:block-container></fo:float> </fo:block><fo:block keep-together.within-page="always">)fo" +
        run('b', 1421, 1491) + R"fo( </fo:block><fo:block break-before="column">)fo" + run('b', 1603, 1621) +
        R"fo( <fo:footnote><fo:inline baseline-shift="super" font-size="6pt">*</fo:inline><fo:footnote-body><fo:block>)fo" +
        run('f', 1622, 1837) + R"fo( </fo:block></fo:footnote-body></fo:footnote> )fo" + run('b', 1992, 2069) +
        R"fo( <fo:float float="before"><fo:block>)fo" + run('p', 2070, 2090) +
        R"fo( </fo:block></fo:float></fo:block></fo:flow></fo:page-sequence>)fo" + "</fo:root>";
    const std::regex word("w[a-z][0-9]+x");
    std::map<std::string, int> expected;
    for (auto at = std::sregex_iterator(xml.begin(), xml.end(), word); at != std::sregex_iterator(); ++at)
        ++expected[at->str()];
    ParsedFO parsed = parseFO(xml);
    std::map<std::string, int> found;
    const auto isRunningWord = [](const std::string& w) { return std::regex_match(w, std::regex("w[a-z][0-9]+x")); };
    for (PageViewportArea* page : formatPages(parsed))
        countWords(page, found, isRunningWord);
    expectWords(expected, found, "a footnote in two pieces on a page taken back");
}

// A long footnote cited below a short one on a page that is not the last, in a body whose footnotes take at most
// half of it: it runs past the room the text leaves and is cut where it overruns, and that cut also keeps it within
// the maximum height (mended: cut at the room alone, its part stood 67pt taller than the 113pt the page gave the
// footnotes, below the foot of the body, and with more words some of them were lost).
TEST(FootnoteRelocation, AFootnoteCutWhereItOverrunsTheRoomStaysWithinTheMaximumHeight)
{
    const auto words = [](int first, int last) { return numberedWords(first, last, 4); };
    for (int last : {86, 92}) {
        const std::string xml =
            std::string("<fo:root") + foNamespaces +
            R"( font-family="Liberation Mono" font-size="10pt" line-height="1.15"><fo:layout-master-set>)"
            R"(<fo:simple-page-master master-name="p" page-width="216pt" page-height="340pt" margin="30pt">)"
            R"(<fo:region-body margin-top="28pt" margin-bottom="26pt" kzn:footnote-max-height="50%"/>)"
            R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
            R"(<fo:flow flow-name="xsl-region-body"><fo:block>)" +
            words(1, 12) + " <fo:footnote><fo:inline/><fo:footnote-body><fo:block>" + words(13, 14) +
            "</fo:block></fo:footnote-body></fo:footnote>" + words(15, 16) +
            R"(<fo:footnote><fo:inline/><fo:footnote-body line-height="9.6pt"><fo:block>)" + words(17, last) +
            R"(</fo:block></fo:footnote-body></fo:footnote></fo:block><fo:block break-before="page"/>)"
            "</fo:flow></fo:page-sequence></fo:root>";
        expectEveryWordOnceAsDrawn(xml, "a footnote cut at the room it overruns");
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        for (size_t p = 0; p < pages.size(); ++p)
            for (Area* notes : areasNamed(pages[p], name::FootnoteRef)) {
                EXPECT_LE(float(notes->getBPDimValue()), 113.0f + 0.01f) << last << " page " << p + 1;
                for (Area* footnote : areasNamed(notes, name::Footnote))
                    EXPECT_GE(float(footnote->getPosition(QmSide(QmSide_after))), -0.01f)
                        << last << " page " << p + 1 << " " << lineText(firstAreaNamed(footnote, name::Line));
            }
    }
}

// Two columns whose footnotes stand under their column, at most 40pt of them: a long footnote is cut at that
// height and its rest goes on under the next columns, each piece within its column (the rest was once left whole,
// standing above the top of the page).
TEST(FootnoteRelocation, AColumnFootnoteCutAtTheMaximumHeightKeepsItsRestOnThePages)
{
    const auto words = [](int first, int last) { return numberedWords(first, last); };
    // Words before the citation, and in the footnote.
    const int cases[][2] = {{10, 40}, {0, 40}, {20, 60}};
    for (const auto& [before, noted] : cases) {
        const int cited = before, last = cited + noted;
        std::string xml = document(
            "<fo:block>" + words(0, cited - 1) + R"( <fo:footnote kzn:footnote-position="column"><fo:inline>)" +
            words(cited, cited) + "</fo:inline><fo:footnote-body><fo:block>" + words(cited + 1, last) +
            "</fo:block></fo:footnote-body></fo:footnote>" + words(last + 1, last + 20) + "</fo:block>");
        const std::string body = "<fo:region-body/>";
        xml.replace(xml.find(body), body.size(),
                    R"(<fo:region-body column-count="2" column-gap="10pt" kzn:footnote-max-height="40pt"/>)");
        const std::string what = std::to_string(before) + " words before the citation";
        expectEveryWordOnce(xml, what);
        ParsedFO parsed = parseFO(xml);
        for (PageViewportArea* page : formatPages(parsed))
            for (Area* notes : areasNamed(page, name::FootnoteRef)) {
                const float top = float(notes->getPosition(QmSide(QmSide_before)));
                EXPECT_GE(top, -0.01f) << what;
                EXPECT_LE(top + float(notes->getBPDimValue()), float(notes->getParentArea()->getBPDimValue()) + 0.01f)
                    << what;
            }
    }
}

// Mended: a kept column footnote taller than the body stood above the top of the page once the span below it
// gave its column the room the body has left; it stands from the column's top, overflowing at its foot.
TEST(FootnoteRelocation, AColumnFootnoteTallerThanItsColumnAboveASpanStandsOnThePage)
{
    ParsedFO parsed = parseFO(generatedDocument(9, {true, true}));
    for (PageViewportArea* page : formatPages(parsed))
        for (Area* notes : areasNamed(page, name::FootnoteRef))
            EXPECT_GE(float(notes->getPosition(QmSide(QmSide_before))), -0.01f);
}

// Mended: the rest of a footnote carried on to the next page can take all the room the text had there. The text
// that followed the citation stood over it (laid over the footnote, and in a table cell below the page, where its
// words were lost); it now goes on to the page after. Cited in plain blocks and in the cell of a table whose row
// goes on over the pages.
TEST(FootnoteRelocation, TheTextNeverStandsOverTheRestOfAFootnoteCarriedOn)
{
    const std::string footnote = "<fo:footnote><fo:inline> w1</fo:inline><fo:footnote-body>" + blocks(2, 16) +
                                 "</fo:footnote-body></fo:footnote>";
    const struct
    {
        const char* what;
        std::string flow;
    } cases[] = {
        {"blocks", "<fo:block> w0" + footnote + "</fo:block>" + blocks(17, 40)},
        {"table cell", "<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block> w0" + footnote +
                           "</fo:block>" + blocks(17, 40) +
                           "</fo:table-cell></fo:table-row></fo:table-body></fo:table>"},
    };
    for (const auto& c : cases) {
        // Eight lines a page: the citation's line and seven of the footnote's fifteen, then the other eight.
        std::string xml = document(c.flow);
        xml.replace(xml.find(R"(page-height="145pt")"), 19, R"(page-height="200pt")");
        expectEveryWordOnce(xml, c.what);
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        for (size_t p = 0; p < pages.size(); ++p) {
            Area* region = firstAreaNamed(pages[p], name::RegionRef);
            ASSERT_NE(region, nullptr);
            const float footnotes = pageFootnotesExtent(region);
            for (Area* flow : areasNamed(pages[p], name::NormalFlowRef)) {
                const float text = flow->getContentAmount().value;
                EXPECT_LE(text, float(flow->getBPDimValue()) + 0.01f) << c.what << ", page " << p + 1;
                EXPECT_LE(text + footnotes, float(region->getBPDimValue()) + 0.01f) << c.what << ", page " << p + 1;
            }
        }
    }
}

// A paragraph of `words` words on a first page of two columns, citing after its word w`citedAfter` a footnote of the
// words w`first` to w`last`; the pages after it are narrower and taller, of one column.
std::string footnoteFromAWideFirstPage(int first, int last, int citedAfter = 30, int words = 40)
{
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="wide" page-width="300pt" page-height="145pt" margin="20pt">)"
           R"(<fo:region-body column-count="2" column-gap="20pt"/></fo:simple-page-master>)"
           R"(<fo:simple-page-master master-name="narrow" page-width="150pt" page-height="300pt" margin="20pt">)"
           R"(<fo:region-body/></fo:simple-page-master>)"
           R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
           R"(<fo:conditional-page-master-reference master-reference="wide" page-position="first"/>)"
           R"(<fo:conditional-page-master-reference master-reference="narrow"/>)"
           R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="s"><fo:static-content flow-name="xsl-footnote-separator">)"
           R"(<fo:block><fo:leader leader-pattern="rule" leader-length="30%"/></fo:block></fo:static-content>)"
           R"(<fo:flow flow-name="xsl-region-body"><fo:block>)" +
           numberedWords(1, citedAfter) + "<fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>" +
           numberedWords(first, last) + "</fo:block></fo:footnote-body></fo:footnote>" +
           numberedWords(citedAfter + 1, words) + "</fo:block></fo:flow></fo:page-sequence></fo:root>";
}

// A footnote sent on whole from a wide first page to a narrower one (cited in the last line of the page, which
// leaves it no room) is laid out again in its own area, at the narrower width, and takes its room at the new page's
// foot. Mended: laying it out again put its lines straight into the footnote reference area, which kept no extent,
// so the lines stood over the text of the page.
TEST(FootnoteRelocation, AFootnoteSentOnToANarrowerPageIsLaidOutAgainInItsOwnArea)
{
    const std::string xml = footnoteFromAWideFirstPage(101, 116, 50, 60);
    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 2u);
    const auto words = footnoteWords(pages);
    EXPECT_EQ(words.size(), 16u);
    for (const auto& [word, on] : words)
        EXPECT_THAT(on, ::testing::ElementsAre(2)) << word;

    Area* region = firstAreaNamed(pages[1], name::RegionRef);
    Area* notes = firstAreaNamed(pages[1], name::FootnoteRef);
    ASSERT_NE(notes, nullptr);
    for (Area* child = notes->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        EXPECT_EQ(child->getAreaName(), ZuName(name::Footnote));
        EXPECT_FLOAT_EQ(float(child->getIPDimValue()), float(notes->getIPDimValue()));
    }
    // The reference area takes the room of every line it holds, the separator's among them.
    const auto lines = areasNamed(notes, name::Line);
    EXPECT_GE(lines.size(), 6u);
    EXPECT_GE(float(notes->getBPDimValue()), float(lines.size()) * 20.0f - 0.01f);
    for (Area* flow : areasNamed(pages[1], name::NormalFlowRef))
        EXPECT_LE(float(flow->getBPDimValue()) + float(notes->getBPDimValue()), float(region->getBPDimValue()) + 0.01f);
}

// The rest of a footnote cut on the wide first page is laid out again from its cut at the width of the narrower
// pages it goes on to: each word of the footnote stands once, in order, and inside its page. Laid out again whole
// in its first piece, it repeated there the words of the pieces after it; only finished again, its rest kept the
// lines of the wide page, their words past the narrow page's edge.
TEST(FootnoteRelocation, TheRestOfAFootnoteCutOnAWidePageIsLaidOutAgainAtTheNarrowerWidth)
{
    // The footnote's words in blocks of ten, each block wrapped as `item` says ({} for the words).
    const auto blocksOfTen = [](int first, int last, const char* item) {
        std::string text;
        for (int i = first; i <= last; i += 10) {
            const std::string words = numberedWords(i, std::min(i + 9, last));
            std::string wrapped = item;
            wrapped.replace(wrapped.find("{}"), 2, words);
            text += wrapped;
        }
        return text;
    };
    const char* const listItem =
        R"x(<fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>-</fo:block></fo:list-item-label>)x"
        R"x(<fo:list-item-body start-indent="body-start()"><fo:block>{}</fo:block></fo:list-item-body></fo:list-item>)x";
    const struct
    {
        const char* what;
        int last;
        const char* item; // null: the words in one block
        const char* before;
        const char* after;
    } cases[] = {
        {"a rest of one narrow page", 140, nullptr, "", ""},
        {"a rest cut again over narrow pages", 220, nullptr, "", ""},
        {"a rest of several blocks", 220, "<fo:block>{}</fo:block>", "", ""},
        // The cut falls inside a list item or a block container, which the rest goes on in.
        {"a rest in a list", 220, listItem, R"(<fo:list-block provisional-distance-between-starts="12pt">)",
         "</fo:list-block>"},
        {"a rest in a block container", 220, "<fo:block>{}</fo:block>", "<fo:block-container>",
         "</fo:block-container>"},
    };
    for (const auto& c : cases) {
        std::string xml = footnoteFromAWideFirstPage(101, c.last);
        if (c.item) {
            const std::string body = "<fo:block>" + numberedWords(101, c.last) + "</fo:block>";
            xml.replace(xml.find(body), body.size(), c.before + blocksOfTen(101, c.last, c.item) + c.after);
        }
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        ASSERT_GE(pages.size(), 2u) << c.what;
        std::vector<std::string> order;
        const auto words = footnoteWords(pages);
        EXPECT_THAT(words.at("w101"), ::testing::ElementsAre(1)) << c.what;
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (Area* note : areasNamed(pages[p], name::Footnote))
                for (Area* line : areasNamed(note, name::Line)) {
                    std::istringstream in(lineText(line));
                    for (std::string word; in >> word;)
                        if (word[0] == 'w')
                            order.push_back(word);
                    if (p == 0)
                        continue;
                    // The narrow page's body ends 130pt from its left edge.
                    for (const Area* text : areasNamed(line, name::Text)) {
                        const ZuAreaRect placed = text->getPageRect(); // x, y, width, height
                        EXPECT_LE(float(placed.left) + float(placed.right), 130.01f)
                            << c.what << ", page " << p + 1 << ": " << lineText(line);
                    }
                }
        std::vector<std::string> expected;
        for (int i = 101; i <= c.last; ++i)
            expected.push_back("w" + std::to_string(i));
        EXPECT_EQ(order, expected) << c.what;
    }
}

// The rest of a footnote cut inside a table is laid out again from its cut too, but the table keeps the columns
// fitted to the wide page, as a table going on to a narrower page does: its words stand once, in order, and each
// narrow page a piece runs past the edge of is reported. Only finished again, it ran off the page unreported; and the
// pieces cut from the rest laid out on the first narrow page were reported on that page alone, the words of the
// pages after it out of sight with no report.
TEST(FootnoteRelocation, TheRestOfAFootnoteCutInATableKeepsItsColumnsAndIsReportedOnEachNarrowerPage)
{
    const struct
    {
        const char* what;
        int columns;
        int last; // the footnote's words, ten to a row, from w101
    } cases[] = {
        {"one column", 1, 220},
        {"two columns, over several pages", 2, 400},
    };
    for (const auto& c : cases) {
        std::string columns;
        for (int i = 0; i < c.columns; ++i)
            columns += R"fo(<fo:table-column column-width="proportional-column-width(1)"/>)fo";
        std::string rows;
        for (int i = 101; i <= c.last; i += 10) {
            rows += "<fo:table-row>";
            const int step = 10 / c.columns;
            for (int k = i; k < i + 10; k += step)
                rows += "<fo:table-cell><fo:block>" + numberedWords(k, k + step - 1) + "</fo:block></fo:table-cell>";
            rows += "</fo:table-row>";
        }
        std::string xml = footnoteFromAWideFirstPage(101, c.last);
        const std::string body = "<fo:block>" + numberedWords(101, c.last) + "</fo:block>";
        xml.replace(xml.find(body), body.size(),
                    R"(<fo:table width="100%" table-layout="fixed">)" + columns + "<fo:table-body>" + rows +
                        "</fo:table-body></fo:table>");
        ParsedFO parsed = parseFO(xml);
        std::vector<ZuError> errors;
        const auto pages = formatPages(parsed, &errors);
        ASSERT_GE(pages.size(), 2u) << c.what;
        const auto words = footnoteWords(pages);
        EXPECT_THAT(words.at("w101"), ::testing::ElementsAre(1)) << c.what;
        std::set<int> narrowPages;
        for (int i = 101; i <= c.last; ++i) {
            const std::string word = "w" + std::to_string(i);
            ASSERT_EQ(words.count(word) ? words.at(word).size() : 0u, 1u) << c.what << ", " << word;
            if (words.at(word).front() > 1)
                narrowPages.insert(words.at(word).front());
        }
        // A renderer asks for each page, which the formatting is done with.
        for (int n = 1; n <= int(pages.size()); ++n)
            parsed.formatter->getPageForRender(n);
        for (ZuError& error : parsed.takeErrors())
            errors.push_back(error);
        std::set<int> reported;
        const std::regex page("Page ([0-9]+) ");
        for (const ZuError& error : errors) {
            std::smatch match;
            const std::string message = utf8(error.getMessage());
            if (error.getCode() == 14850 && std::regex_search(message, match, page))
                reported.insert(std::stoi(match[1]));
        }
        EXPECT_FALSE(narrowPages.empty()) << c.what;
        EXPECT_EQ(reported, narrowPages) << c.what;
    }
}

// A footnote of three pages cited on a page whose text leaves it less room than its separator takes goes on whole,
// and each page it runs over draws the separator once and whole. Mended: in a body below a top margin the cut fell
// within the separator, before its line, and the rest of the footnote began with that line, so the next page drew
// the separator twice. Mended too: the pages are pulled and freed as a host does, and the text after the citation,
// which a re-layout of a later page resumed within, was freed with the page of the words before it while formatting
// still stood there, and the rest of the paragraph was lost.
TEST(FootnoteRelocation, AFootnoteSentOnWholeDrawsItsSeparatorOnceAPageAndLosesNoText)
{
    const std::string separator =
        R"(<fo:static-content flow-name="xsl-footnote-separator"><fo:block><fo:leader leader-pattern="rule")"
        R"( leader-length="30%" rule-thickness="0.5pt"/></fo:block></fo:static-content>)";
    const std::string flow = "<fo:block>" + numberedWords(1, 21) +
                             " <fo:footnote><fo:inline>[1]</fo:inline><fo:footnote-body><fo:block>" +
                             numberedWords(200, 234) + "</fo:block></fo:footnote-body></fo:footnote>" +
                             numberedWords(100, 130) + "</fo:block>";
    // Four lines of text stand before the citation's line is kept with the next; 10pt are left below them.
    const struct
    {
        const char* what;
        const char* height;
        const char* body;
    } cases[] = {
        {"a body at the top of the page", "130pt", "<fo:region-body/>"},
        {"a body below a top margin", "150pt", R"(<fo:region-body margin-top="20pt"/>)"},
    };
    for (const auto& c : cases) {
        PageSettings page;
        page.height = c.height;
        std::string xml = document(flow, page);
        const std::string body = "<fo:region-body/>";
        xml.replace(xml.find(body), body.size(), c.body);
        xml.insert(xml.find("<fo:flow"), separator);
        expectEveryWordOnceAsDrawn(xml, c.what);
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        for (size_t p = 0; p < pages.size(); ++p) {
            int separators = 0;
            for (Area* note : areasNamed(pages[p], name::Footnote))
                if (auto* footnote = ZuCommonNS::zu_cast<FootnoteArea>(note); footnote && footnote->isSeparator()) {
                    ++separators;
                    EXPECT_NE(firstAreaNamed(footnote, name::Line), nullptr) << c.what << ", page " << p + 1;
                }
            EXPECT_LE(separators, 1) << c.what << ", page " << p + 1;
        }
    }
}

// A column footnote taller than a page, cited at the end of the text beside a page footnote, goes on into the next
// column once the flow ends, and is cut there and column by column, each piece in a column of its own. Mended: while
// the page footnote still waited for the next page, the closing of the flow turned the page at once, and the
// column footnote's pieces, taken into the next column, were never weighed there: two pieces stood over each other
// in one column, or one ran uncut past the foot of the page over the page's footnotes.
TEST(FootnoteRelocation, AColumnFootnoteTallerThanAPageIsCutColumnByColumnAfterTheFlowEnds)
{
    const std::string flow =
        "<fo:block>" + numberedWords(1, 2) + R"( <fo:footnote><fo:inline>[2]</fo:inline><fo:footnote-body><fo:block>)" +
        numberedWords(300, 311) + "</fo:block></fo:footnote-body></fo:footnote>" + numberedWords(3, 3) +
        R"( <fo:footnote kzn:footnote-position="column"><fo:inline>[1]</fo:inline><fo:footnote-body><fo:block>)" +
        numberedWords(100, 199) + "</fo:block></fo:footnote-body></fo:footnote>" + numberedWords(4, 4) + "</fo:block>";
    std::string xml = document(flow, {"Liberation Serif", "15pt", "180pt", "200pt", "20pt"});
    const std::string body = "<fo:region-body/>";
    xml.replace(xml.find(body), body.size(), R"(<fo:region-body column-count="2" column-gap="6pt"/>)");
    expectEveryWordOnce(xml, "the column footnote");
    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    for (size_t p = 0; p < pages.size(); ++p) {
        Area* region = firstAreaNamed(pages[p], name::RegionRef);
        ASSERT_NE(region, nullptr);
        for (Area* column : areasNamed(pages[p], name::ColumnRef)) {
            int pieces = 0;
            for (Area* child = column->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
                if (child->getAreaName() != name::FootnoteRef)
                    continue;
                ++pieces;
                const float foot = float(column->getPosition(QmSide(QmSide_before))) +
                                   float(child->getPosition(QmSide(QmSide_before))) + float(child->getBPDimValue());
                EXPECT_LE(foot, float(region->getBPDimValue()) + 0.01f) << "page " << p + 1;
            }
            EXPECT_LE(pieces, 1) << "page " << p + 1;
        }
    }
}

TEST(FootnoteRelocation, EveryWordOfAGeneratedDocumentStandsOnThePagesOnce)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        expectEveryWordOnce(generatedDocument(seed), "seed " + std::to_string(seed));
        expectEveryWordOnce(generatedDocument(seed, {true, false}), "seed " + std::to_string(seed) + " in columns");
    }
    // Columns and spans: a rewind once left a footnote made again under the column beside its first making (62,
    // 175); footnotes waiting on a page whose columns went on with the flow to the next page stayed there and were
    // made again (166); a kept column footnote taller than the body sent the column piece holding its citation on
    // to the next column, page after page (9); a footnote relocated beside its citation let the break search leave
    // the column to it, so that both went on page after page (43, 183); column footnotes sent on that gave their
    // room back to the flow in the middle of the relocation sent a kept citation on page after page (902).
    for (unsigned seed : {9u, 43u, 62u, 166u, 175u, 183u, 902u})
        expectEveryWordOnce(generatedDocument(seed, {true, true}), "seed " + std::to_string(seed) + " with spans");
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

// Documents of paragraphs and tables of two cells a row made from a seed: the paragraphs, in the flow and in the
// cells, cite footnotes (short, long, kept) and keep with the next, and some rows keep together. With columns the
// body region has two.
std::string generatedTableDocument(unsigned seed, bool columns)
{
    unsigned state = seed * 2654435761u + 1u;
    const auto next = [&state](unsigned below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    int word = 0;
    const auto words = [&](unsigned count) {
        std::string text;
        for (unsigned i = 0; i < count; ++i)
            text += " w" + std::to_string(word++);
        return text;
    };
    const auto footnote = [&] {
        const char* keep = next(4) == 0 ? R"( kzn:footnote-keep="always")" : "";
        const unsigned lines = 1 + next(next(3) == 0 ? 14 : 3);
        std::string body;
        for (unsigned line = 0; line < lines; ++line)
            body += "<fo:block>" + words(1) + "</fo:block>";
        const std::string citation = words(1);
        return std::string("<fo:footnote") + keep + "><fo:inline>" + citation + "</fo:inline><fo:footnote-body>" +
               body + "</fo:footnote-body></fo:footnote>";
    };
    const auto paragraph = [&] {
        const char* keep = next(5) == 0 ? R"( keep-with-next="always")" : "";
        std::string text = std::string("<fo:block") + keep + ">" + words(1 + next(10));
        if (next(3) == 0) {
            text += footnote();
            text += words(next(4));
        }
        return text + "</fo:block>";
    };
    std::string flow;
    const unsigned items = 4 + next(6);
    for (unsigned item = 0; item < items; ++item) {
        if (next(2) == 0) {
            flow += paragraph();
            continue;
        }
        const char* keep = next(6) == 0 ? R"( keep-together.within-page="always")" : "";
        std::string rows;
        const unsigned rowCount = 1 + next(3);
        for (unsigned row = 0; row < rowCount; ++row) {
            rows += std::string("<fo:table-row") + keep + ">";
            for (int cell = 0; cell < 2; ++cell) {
                const unsigned paragraphs = 1 + next(next(2) == 0 ? 5 : 2);
                rows += R"(<fo:table-cell padding-start="4pt">)";
                for (unsigned p = 0; p < paragraphs; ++p)
                    rows += paragraph();
                rows += "</fo:table-cell>";
            }
            rows += "</fo:table-row>";
        }
        flow += "<fo:table><fo:table-body>" + rows + "</fo:table-body></fo:table>";
    }
    std::string xml = document(flow);
    xml.replace(xml.find(R"(page-width="200pt" page-height="145pt")"), 38,
                columns ? R"(page-width="400pt" page-height="200pt")" : R"(page-width="240pt" page-height="200pt")");
    if (columns) {
        const std::string body = "<fo:region-body/>";
        xml.replace(xml.find(body), body.size(), R"(<fo:region-body column-count="2" column-gap="10pt"/>)");
    }
    return xml;
}

// A word below the foot of its page is in the area tree but on no page: on every page the text ends within its
// column and above the page's footnotes.
void expectTextWithinItsPages(const std::string& xml, const std::string& what)
{
    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    for (size_t p = 0; p < pages.size(); ++p) {
        Area* region = firstAreaNamed(pages[p], name::RegionRef);
        ASSERT_NE(region, nullptr) << what;
        const float footnotes = pageFootnotesExtent(region);
        for (Area* flow : areasNamed(pages[p], name::NormalFlowRef)) {
            const float text = flow->getContentAmount().value;
            EXPECT_LE(text, float(flow->getBPDimValue()) + 0.01f) << what << ", page " << p + 1;
            EXPECT_LE(text + footnotes, float(region->getBPDimValue()) + 0.01f) << what << ", page " << p + 1;
        }
    }
}

// No footnote stands before its citation's page: each piece of a footnote stands on the page of the citation's
// first piece or later. Every piece names the citation, also once the footnote was laid out again with it.
void expectFootnotesFromTheirCitationsPage(const std::vector<PageViewportArea*>& pages, const std::string& what)
{
    std::map<const Area*, size_t> pageIndex;
    for (size_t p = 0; p < pages.size(); ++p)
        pageIndex[pages[p]] = p;
    for (size_t p = 0; p < pages.size(); ++p)
        for (Area* note : areasNamed(pages[p], name::Footnote)) {
            const Area* anchor = note->getAnchorArea();
            ASSERT_NE(anchor, nullptr) << what << ", page " << p + 1;
            const auto citation = pageIndex.find(anchor->getFirstContinued()->getContainingPage());
            ASSERT_NE(citation, pageIndex.end()) << what << ": a citation on no page, its footnote on " << p + 1;
            EXPECT_GE(p, citation->second)
                << what << ": a footnote cited on page " << citation->second + 1 << " stands on page " << p + 1;
        }
}

void expectFootnotesFromTheirCitationsPage(const std::string& xml, const std::string& what)
{
    ParsedFO parsed = parseFO(xml);
    expectFootnotesFromTheirCitationsPage(formatPages(parsed), what);
}

// Mended: the second cell of a row that goes on over pages is laid out after the first, in the row's first piece;
// its footnote was made at the foot of the page where the flow then ended, two pages on, and stood there three
// times over the text. It stands on its citation's page, the first cell gives it the room below the citation's line
// and takes up again on the next page, below the footnote's rest.
TEST(FootnoteRelocation, AFootnoteCitedInALaterCellOfARowGoingOnOverPagesStandsOnItsCitationsPage)
{
    std::string first;
    for (int i = 1; i <= 20; ++i)
        first += "<fo:block> w" + std::to_string(i) + "</fo:block>";
    std::string note;
    for (int i = 23; i <= 35; ++i)
        note += "<fo:block> w" + std::to_string(i) + "</fo:block>";
    std::string xml = document("<fo:table><fo:table-body><fo:table-row><fo:table-cell>" + first +
                               "</fo:table-cell><fo:table-cell><fo:block> w21<fo:footnote><fo:inline> w22</fo:inline>"
                               "<fo:footnote-body>" +
                               note +
                               "</fo:footnote-body></fo:footnote></fo:block></fo:table-cell></fo:table-row>"
                               "</fo:table-body></fo:table><fo:block> w36</fo:block>");
    xml.replace(xml.find(R"(page-height="145pt")"), 19, R"(page-height="200pt")");
    expectEveryWordOnce(xml, "late cell");
    expectTextWithinItsPages(xml, "late cell");

    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    ASSERT_GE(pages.size(), 2u);
    // Eight lines a page: the row's first line and seven lines of the footnote, then the other six and two lines
    // of the first cell.
    const auto words = footnoteWords(pages);
    EXPECT_THAT(words.at("w23"), ::testing::ElementsAre(1));
    EXPECT_THAT(words.at("w29"), ::testing::ElementsAre(1));
    EXPECT_THAT(words.at("w30"), ::testing::ElementsAre(2));
    EXPECT_THAT(words.at("w35"), ::testing::ElementsAre(2));
    const auto textOf = [&pages](size_t p) {
        std::set<std::string> found;
        for (Area* flow : areasNamed(pages[p], name::NormalFlowRef))
            for (Area* line : areasNamed(flow, name::Line)) {
                std::istringstream words(lineText(line));
                for (std::string word; words >> word;)
                    found.insert(word);
            }
        return found;
    };
    EXPECT_THAT(textOf(0), ::testing::UnorderedElementsAre("w1", "w21", "w22"));
    EXPECT_THAT(textOf(1), ::testing::UnorderedElementsAre("w2", "w3"));
}

// Mended: cutting the cells of a row's first piece beside a footnote cited in a later cell searches for their
// break, which sent the part of the footnote that no longer fits to a piece waiting beside it on the same page,
// left there over the part that stays. That rest goes on to the next page, made already.
TEST(FootnoteRelocation, TheRestOfALateFootnoteCutWithItsCellsGoesOnToTheNextPage)
{
    std::string first;
    for (int i = 1; i <= 20; ++i)
        first += "<fo:block> w" + std::to_string(i) + "</fo:block>";
    std::string note;
    for (int i = 30; i <= 33; ++i)
        note += "<fo:block> n" + std::to_string(i) + "</fo:block>";
    const std::string xml = document(
        "<fo:table><fo:table-body><fo:table-row><fo:table-cell>" + first +
        "</fo:table-cell><fo:table-cell><fo:block> w21</fo:block><fo:block> w22</fo:block><fo:block> w23</fo:block>"
        "<fo:block> w24<fo:footnote><fo:inline> w25</fo:inline><fo:footnote-body>"
        "<fo:block keep-together.within-page=\"always\">" +
        note +
        "</fo:block></fo:footnote-body></fo:footnote></fo:block></fo:table-cell></fo:table-row>"
        "</fo:table-body></fo:table><fo:block> w36</fo:block>");
    expectEveryWordOnce(xml, "late footnote cut with its cells");
    expectTextWithinItsPages(xml, "late footnote cut with its cells");

    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    ASSERT_GE(pages.size(), 2u);
    for (size_t p = 0; p < pages.size(); ++p)
        EXPECT_LE(areasNamed(firstAreaNamed(pages[p], name::RegionRef), name::FootnoteRef).size(), 1u)
            << "no rest of a footnote waits on page " << p + 1;
    const auto words = footnoteWords(pages);
    EXPECT_THAT(words.at("n30"), ::testing::ElementsAre(1));
    EXPECT_THAT(words.at("n33"), ::testing::ElementsAre(2));
}

// Mended: a row split while its last cell was open cuts that cell once for each later piece of the row, and each
// cut searches its page's break, which weighs the page's footnotes. The rest of a footnote cut there waited beside
// its first part for a page that was made already, and stood over it. It goes on to the page of the row's next
// piece.
TEST(FootnoteRelocation, TheRestOfAFootnoteCutWhileARowGoesOnStandsOnTheRowsNextPage)
{
    const auto cell = [](const std::string& text) {
        return R"(<fo:table-cell border="0.5pt solid black" padding="2pt"><fo:block>)" + text +
               "</fo:block></fo:table-cell>";
    };
    std::string fillers;
    for (int i = 99; i < 120; ++i)
        fillers += "<fo:block> w" + std::to_string(i) + "</fo:block>";
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="Liberation Sans" font-size="10pt" line-height="13pt"><fo:layout-master-set>)"
        R"(<fo:simple-page-master master-name="wide" page-width="300pt" page-height="420pt" margin="20pt">)"
        R"(<fo:region-body margin-top="30pt" margin-bottom="30pt" column-count="2" column-gap="20pt"/>)"
        R"(</fo:simple-page-master><fo:simple-page-master master-name="small" page-width="240pt")"
        R"( page-height="240pt" margin="36pt"><fo:region-body margin-top="30pt" margin-bottom="20pt")"
        R"( kzn:footnote-max-height="30%"/></fo:simple-page-master><fo:page-sequence-master master-name="s">)"
        R"(<fo:repeatable-page-master-alternatives>)"
        R"(<fo:conditional-page-master-reference master-reference="wide" odd-or-even="odd"/>)"
        R"(<fo:conditional-page-master-reference master-reference="small" odd-or-even="even"/>)"
        R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="s"><fo:flow flow-name="xsl-region-body">)" +
        fillers +
        R"x(<fo:table table-layout="fixed" inline-progression-dimension="100%">)x"
        R"x(<fo:table-column column-width="proportional-column-width(1)"/>)x"
        R"x(<fo:table-column column-width="proportional-column-width(1)"/><fo:table-body><fo:table-row>)x" +
        cell(numberedWords(1000, 1007) + " <fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>" +
             numberedWords(5001, 5059) + "</fo:block></fo:footnote-body></fo:footnote>") +
        cell(numberedWords(2000, 2003)) + "</fo:table-row><fo:table-row>" + cell(numberedWords(3000, 3004)) +
        cell(numberedWords(4000, 4004)) +
        "</fo:table-row></fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
    expectEveryWordOnce(xml, "footnote cut while a row goes on");
    expectTextWithinItsPages(xml, "footnote cut while a row goes on");

    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(areasNamed(firstAreaNamed(pages[0], name::RegionRef), name::FootnoteRef).size(), 1u)
        << "no rest of the footnote waits on the first page";
    const auto notes = footnoteWords(pages);
    EXPECT_THAT(notes.at("w5001"), ::testing::ElementsAre(1));
    EXPECT_THAT(notes.at("w5059"), ::testing::ElementsAre(2));
}

// Mended: where the rest of a footnote cited in a later cell filled the next page, the cells of the row's piece
// there kept a line each, drawn over the footnote: a cell's break search did not count the page's footnotes carried
// over, which may leave its piece empty, as it counted them for the page's own flow.
TEST(FootnoteRelocation, TheCellsOfARowLeaveAPageToTheRestOfALateFootnoteThatFillsIt)
{
    std::string xml = document("<fo:table><fo:table-body><fo:table-row><fo:table-cell>" + blocks(1, 20) +
                               "</fo:table-cell><fo:table-cell><fo:block> w21<fo:footnote><fo:inline> w22</fo:inline>"
                               "<fo:footnote-body>" +
                               blocks(23, 45) +
                               "</fo:footnote-body></fo:footnote></fo:block></fo:table-cell></fo:table-row>"
                               "</fo:table-body></fo:table><fo:block> w46</fo:block>");
    xml.replace(xml.find(R"(page-height="145pt")"), 19, R"(page-height="200pt")");
    expectEveryWordOnce(xml, "late footnote filling a page");
    expectTextWithinItsPages(xml, "late footnote filling a page");
}

// Mended: the page's footnotes were weighed against the text only from the last column, so at the end of a flow
// that ended in the first column of its page nothing was cut or sent on, and a footnote taller than the page ran
// below its foot. Closing the page weighs them from any column.
TEST(FootnoteRelocation, TheFootnotesOfTheLastPageGoOnWhenItsTextEndsInTheFirstColumn)
{
    std::string note;
    for (int i = 2; i <= 13; ++i)
        note += "<fo:block> w" + std::to_string(i) + "</fo:block>";
    std::string xml = document("<fo:block> w0<fo:footnote><fo:inline> w1</fo:inline><fo:footnote-body>" + note +
                               "</fo:footnote-body></fo:footnote></fo:block>");
    xml.replace(xml.find(R"(page-width="200pt" page-height="145pt")"), 38, R"(page-width="400pt" page-height="200pt")");
    const std::string body = "<fo:region-body/>";
    xml.replace(xml.find(body), body.size(), R"(<fo:region-body column-count="2" column-gap="10pt"/>)");
    expectEveryWordOnce(xml, "two columns");
    expectTextWithinItsPages(xml, "two columns");
}

// A document of `flow` set in 8pt type on pages 420pt wide and 300pt high whose body has `columns` columns.
std::string columnsDocument(const std::string& flow, const std::string& columns)
{
    PageSettings page;
    page.font = "Liberation Serif";
    page.lineHeight = "10.4pt";
    page.width = "420pt";
    page.height = "300pt";
    page.margin = "36pt";
    std::string xml = document(flow, page);
    xml.replace(xml.find(R"(font-size="10pt")"), 16, R"(font-size="8pt")");
    const std::string body = "<fo:region-body/>";
    xml.replace(xml.find(body), body.size(),
                R"(<fo:region-body margin-top="30pt" margin-bottom="20pt" column-count=")" + columns +
                    R"(" column-gap="6pt"/>)");
    return xml;
}

// Mended: a page whose columns reach its foot, a side float taller than the second column standing there, left
// its footnotes no room, and the footnotes were cut at the height of the whole body instead: a long footnote stood
// from the top of the page over the text of both columns. With no room below the text, the footnote goes on whole.
TEST(FootnoteRelocation, AFootnoteGivenNoRoomBelowTheTextOfTheColumnsStandsOverNone)
{
    int word = 1;
    const auto words = [&word](int count) {
        const int first = word;
        word += count;
        return numberedWords(first, word - 1, 5);
    };
    const auto footnote = [](const std::string& text) {
        return " <fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>" + text +
               "</fo:block></fo:footnote-body></fo:footnote>";
    };
    // Each piece of text is numbered on from the one before, in the order of the document.
    const auto cite = [&](int before, int note) {
        const std::string text = words(before);
        return text + footnote(words(note));
    };
    const auto item = [](const std::string& text) {
        return R"x(<fo:list-item><fo:list-item-label end-indent="label-end()"><fo:block>z</fo:block>)x"
               R"x(</fo:list-item-label><fo:list-item-body start-indent="body-start()"><fo:block>)x" +
               text + "</fo:block></fo:list-item-body></fo:list-item>";
    };
    std::string flow = R"(<fo:list-block provisional-distance-between-starts="24pt">)";
    flow += item(cite(17, 243));
    flow += item(cite(16, 4)) + "</fo:list-block>";
    flow += "<fo:block>" + words(12);
    flow += R"( <fo:float float="start" kzn:float-move="auto-move"><fo:block-container )"
            R"(inline-progression-dimension="60pt" block-progression-dimension="200pt"><fo:block>)" +
            words(9) + "</fo:block></fo:block-container></fo:float>";
    flow += words(5) + "</fo:block><fo:block>" + cite(20, 29);
    flow += words(36);
    flow += R"(<fo:float kzn:float-y="after" kzn:float-reference="column"><fo:block>)" + words(16) +
            "</fo:block></fo:float></fo:block>";
    const std::string xml = columnsDocument(flow, "2");

    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    expectEveryWordOnce(xml, pages, "two columns");
    for (size_t p = 0; p < pages.size(); ++p) {
        const Area* notes = firstAreaNamed(pages[p], name::FootnoteRef);
        if (!notes || !(float(notes->getBPDimValue()) > 0.0f))
            continue;
        const float notesTop = notes->getPageRect().top;
        for (const Area* flowArea : areasNamed(pages[p], name::NormalFlowRef))
            for (const Area* line : areasNamed(flowArea, name::Line)) {
                if (standsInFloat(line))
                    continue;
                const ZuAreaRect rect = line->getPageRect();
                EXPECT_LE(float(rect.top) + float(rect.bottom), notesTop + 0.01f)
                    << "page " << p + 1 << ": " << lineText(line);
            }
    }
}

// Mended: a side float taller than the body, standing alone in the last column, took the room below the columns'
// text, and the footnote cited beside it went to the next page; the column of the float went with it, and that page
// began with an empty column. The float overflows every page it could stand on, so the footnote is weighed against
// the text beside it and the float's lines, and stays with its citation below them. Going on alone to the next
// column gives the float no room either: it stands in the column of its anchor.
TEST(FootnoteRelocation, AFootnoteBesideASideFloatTallerThanTheBodyStandsBelowItsLines)
{
    struct Case
    {
        const char* side;
        int floatWords; // three words a line in the float, ten lines at most
    };
    for (const Case& c : {Case{"end", 1}, Case{"start", 1}, Case{"end", 30}}) {
        const std::string what = std::string(c.side) + " float of " + std::to_string(c.floatWords) + " words";
        const std::string flow = std::string("<fo:block> w1 w2 <fo:float float=\"") + c.side +
                                 R"("><fo:block-container inline-progression-dimension="60pt" )"
                                 R"(block-progression-dimension="200pt"><fo:block>)" +
                                 numberedWords(100, 99 + c.floatWords) +
                                 "</fo:block></fo:block-container></fo:float></fo:block><fo:block> w4 <fo:footnote>"
                                 "<fo:inline>*</fo:inline><fo:footnote-body><fo:block> w5</fo:block>"
                                 "</fo:footnote-body></fo:footnote></fo:block>";
        const std::string xml = columnsDocument(flow, "2");
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        expectEveryWordOnce(xml, pages, what);
        ASSERT_EQ(pages.size(), 1u) << what;
        const auto floats = areasNamed(pages[0], name::RelativeFloat);
        ASSERT_EQ(floats.size(), 1u) << what;
        EXPECT_EQ(lineWords(floats[0]->getParentArea()).count("w1"), 1u)
            << what << ": the float stands with its anchor";
        EXPECT_THAT(footnoteWords(pages).at("w5"), ::testing::ElementsAre(1)) << what;
        const float notesTop = firstAreaNamed(pages[0], name::FootnoteRef)->getPageRect().top;
        for (const Area* line : areasNamed(pages[0], name::Line))
            if (standsInFloat(line) && !lineText(line).empty()) {
                const ZuAreaRect rect = line->getPageRect();
                EXPECT_LE(float(rect.top) + float(rect.bottom), notesTop + 0.01f) << what << ": " << lineText(line);
            }
    }
}

// Paragraphs of 20 to 32 words in a body of two columns, in an XSL-FO block container or not, a footnote cited in
// the middle of every `every`th.
std::string paragraphsWithFootnotes(int paragraphs, int every, int words, const std::string& height, bool container)
{
    std::string flow;
    int word = 0;
    for (int p = 0; p < paragraphs; ++p) {
        const int count = words + (p * 7) % 13;
        flow += "<fo:block>";
        for (int i = 0; i < count; ++i) {
            flow += " w" + std::to_string(++word);
            if (p % every == every - 1 && i == count / 2)
                flow += R"( <fo:footnote><fo:inline font-size="7pt" baseline-shift="super">)" + std::to_string(p) +
                        R"(</fo:inline><fo:footnote-body><fo:block font-size="8pt" line-height="10pt">Note )" +
                        std::to_string(p) +
                        " of the text here and there and a few more terms.</fo:block>"
                        "</fo:footnote-body></fo:footnote>";
        }
        flow += "</fo:block>";
    }
    if (container)
        flow = "<fo:block-container>" + flow + "</fo:block-container>";
    PageSettings page;
    page.font = "Liberation Serif";
    page.lineHeight = "12pt";
    page.width = "400pt";
    page.height = height;
    std::string xml = document(flow, page);
    const std::string body = "<fo:region-body/>";
    return xml.replace(xml.find(body), body.size(), R"(<fo:region-body column-count="2" column-gap="12pt"/>)");
}

// The lines of each column of the pages, in order.
std::vector<std::size_t> linesOfEachColumn(const std::vector<PageViewportArea*>& pages)
{
    std::vector<std::size_t> lines;
    for (PageViewportArea* page : pages)
        for (Area* column : areasNamed(page, name::ColumnRef))
            lines.push_back(areasNamed(column, name::Line).size());
    return lines;
}

// Mended: an XSL-FO block container running on over the columns of the pages, cut as each page fills once its text
// passes its column and a column beyond, left the last column of a page a line or more short where a footnote was
// cited in what passed the page: that footnote took the page's room while the cut was searched, and went on only
// once the cut was made. A plain block's column was left short so too where a footnote cited in the line running
// past the foot took the room of more lines than that one (on the fourth page of the second document). Each column
// but the last now leaves less than two lines below its text (orphans and widows of two may leave one), the
// container's columns hold the lines the plain text's do, and each footnote stands on its citation's page.
TEST(FootnoteRelocation, FootnotesCitedPastThePageTakeNoRoomFromItsLastColumn)
{
    struct Case
    {
        int paragraphs, every, words;
        const char* height;
    };
    for (const Case& c : {Case{12, 3, 20, "250pt"}, Case{60, 2, 30, "300pt"}}) {
        std::vector<std::size_t> plainLines;
        for (const bool container : {false, true}) {
            const std::string what =
                std::to_string(c.paragraphs) + " paragraphs, " + (container ? "in a block container" : "plain");
            const std::string xml = paragraphsWithFootnotes(c.paragraphs, c.every, c.words, c.height, container);
            ParsedFO parsed = parseFO(xml);
            std::vector<ZuError> errors;
            const auto pages = formatPages(parsed, &errors);
            EXPECT_TRUE(errors.empty()) << what;
            expectEveryWordOnce(xml, pages, what);
            ASSERT_GE(pages.size(), 2u) << what;
            std::vector<const FlowReferenceArea*> flows;
            for (PageViewportArea* page : pages)
                for (Area* flow : areasNamed(page, name::NormalFlowRef))
                    flows.push_back(ZuCommonNS::zu_cast<FlowReferenceArea>(flow));
            for (std::size_t i = 0; i + 1 < flows.size(); ++i) {
                const float left = float(flows[i]->getBPDimValue()) - float(flows[i]->getContentAmount().value);
                EXPECT_LT(left, 24.0f) << what << ": column " << i + 1;
            }
            for (PageViewportArea* page : pages)
                for (Area* note : areasNamed(page, name::Footnote))
                    if (const Area* anchor = note->hasFlag(AreaFlag::HasPrevious) ? nullptr : note->getAnchorArea()) {
                        EXPECT_EQ(anchor->getContainingPage(), page) << what << ": " << lineText(note);
                    }
            if (container) {
                EXPECT_EQ(linesOfEachColumn(pages), plainLines) << what;
            } else {
                plainLines = linesOfEachColumn(pages);
            }
        }
    }
}

// Mended: a block container's flow laid out again took back the citations it holds from the restart on, but left
// the footnotes they cite in the page's own footnote area, below the page's columns, which only a page's flow laid
// out again looked at. Made again with their citations on a later page, they stood twice, once on a page without
// them; and a long footnote cut at the foot of the page, whose first part stood on the page before its citation's,
// had its rest kept while that part went, its words between the two on no page. A side float in the container asks
// for the re-layout.
TEST(FootnoteRelocation, AFootnoteCitedInABlockContainerLaidOutAgainStandsOnce)
{
    const auto footnote = [](int first, int last) {
        return "<fo:footnote><fo:inline> </fo:inline><fo:footnote-body><fo:block>" + numberedWords(first, last, 5) +
               "</fo:block></fo:footnote-body></fo:footnote>";
    };
    struct Case
    {
        const char* what;
        const char* margin;
        std::string flow;
    };
    const Case cases[] = {
        {"a long footnote cut at the foot, in two columns", "39pt",
         R"(<fo:block-container column-count="2"><fo:block>)" + numberedWords(1, 10, 5) + "</fo:block><fo:block> " +
             footnote(11, 81) + R"( <fo:float float="end"></fo:float></fo:block></fo:block-container>)"},
        {"footnotes cited beside a float moved on", "48pt",
         R"(<fo:block-container width="62%"><fo:block>)" + numberedWords(1, 5, 5) + "</fo:block><fo:block>" +
             numberedWords(6, 7, 5) +
             R"( <fo:float float="left" kzn:float-move="auto-next"><fo:block-container width="86pt"><fo:block>)" +
             numberedWords(8, 40, 5) + "</fo:block></fo:block-container></fo:float>" + numberedWords(41, 51, 5) + " " +
             footnote(52, 58) + numberedWords(59, 62, 5) + "</fo:block><fo:block>" + numberedWords(63, 65, 5) + " " +
             footnote(66, 72) + numberedWords(73, 74, 5) + "</fo:block></fo:block-container>"},
    };
    for (const Case& c : cases) {
        const std::string xml =
            std::string("<fo:root") + foNamespaces +
            R"( line-height="14pt"><fo:layout-master-set><fo:simple-page-master master-name="m" page-width="360pt")"
            R"( page-height="240pt" margin=")" +
            c.margin +
            R"("><fo:region-body/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="m">)"
            R"(<fo:flow flow-name="xsl-region-body">)" +
            c.flow + "</fo:flow></fo:page-sequence></fo:root>";
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        // The attribute `width` reads as a word to the count of the document's words.
        std::map<std::string, int> expected = expectedWords(xml);
        expected.erase("w");
        std::map<std::string, int> found;
        for (PageViewportArea* page : pages)
            countWords(page, found);
        expectWords(expected, found, c.what);
        expectFootnotesFromTheirCitationsPage(pages, c.what);
    }
}

// Mended: a page's footnote cited in any of the page's columns, too tall to stand whole beside the text down to its
// citation, went whole to the next page, and its citation stayed behind, since the text then fitted again. It is cut
// below its citation as in one column: its first part stands on the citation's page. Cited in the last of two or
// three columns (after w180 or w260), it went on whole though its citation stayed.
TEST(FootnoteRelocation, ATallFootnoteCitedInAnyColumnStartsOnItsCitationsPage)
{
    struct Case
    {
        const char* columns;
        int citedAfter; // the words of the flow before the citation
    };
    for (const Case& c :
         {Case{"1", 17}, Case{"2", 17}, Case{"3", 17}, Case{"3", 130}, Case{"2", 180}, Case{"3", 260}}) {
        const char* columns = c.columns;
        const std::string flow = "<fo:block>" + numberedWords(1, c.citedAfter) +
                                 "<fo:footnote><fo:inline> *</fo:inline><fo:footnote-body><fo:block>" +
                                 numberedWords(1000, 1239) + "</fo:block></fo:footnote-body></fo:footnote>" +
                                 numberedWords(c.citedAfter + 1, 417) + "</fo:block>";
        const std::string xml = columnsDocument(flow, columns);
        const std::string what = std::string(columns) + " columns, cited after w" + std::to_string(c.citedAfter);

        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        expectEveryWordOnce(xml, pages, what);
        const auto words = footnoteWords(pages);
        ASSERT_TRUE(words.count("w1000")) << what;
        EXPECT_THAT(words.at("w1000"), ::testing::ElementsAre(1)) << what;
        EXPECT_THAT(words.at("w1239"), ::testing::ElementsAre(2)) << what;
        for (Area* note : areasNamed(pages[0], name::Footnote)) {
            if (const Area* citation = note->getAnchorArea()) {
                EXPECT_EQ(citation->getContainingPage(), pages[0]) << what;
            }
        }
        expectTextWithinItsPages(xml, what);
    }
}

// Mended: a page left while the last line of its second column still carried a side float taller than any page,
// which goes on with that line, weighed its footnotes against that float: the text left them no room, the footnote
// cited at the head of the page was sent on, and the re-layout that this asked for from inside the page making left
// the next page empty. The page being left keeps its footnotes; they are weighed again as the page closes. Mended
// too: a second footnote cited there was weighed for whether it fits below the text past the foot, and went on two
// pages past its citation, the next page's line with the float leaving it no room either.
TEST(FootnoteRelocation, APageLeftBesideASideFloatTallerThanAnyPageLeavesNoPageEmpty)
{
    const auto footnote = [](int first, int last) {
        return "<fo:footnote><fo:inline> *</fo:inline><fo:footnote-body><fo:block>" + numberedWords(first, last) +
               "</fo:block></fo:footnote-body></fo:footnote>";
    };
    for (const bool second : {false, true}) {
        const std::string flow =
            R"(<fo:block span="all">)" + numberedWords(1, 33) + (second ? footnote(3000, 3014) : "") +
            footnote(1000, 1014) + numberedWords(34, 146) + "</fo:block><fo:block>" + numberedWords(147, 212) +
            R"( <fo:float float="start"><fo:block-container inline-progression-dimension="60pt" block-progression-dimension="900pt"><fo:block>)" +
            numberedWords(2000, 2006) + "</fo:block></fo:block-container></fo:float>" + numberedWords(213, 229) +
            "</fo:block>";
        PageSettings page;
        page.font = "Liberation Sans";
        page.lineHeight = "13pt";
        page.width = "420pt";
        page.height = "842pt";
        std::string xml = document(flow, page);
        const std::string body = "<fo:region-body/>";
        xml.replace(xml.find(body), body.size(),
                    R"(<fo:region-body margin-top="30pt" margin-bottom="20pt" column-count="2" column-gap="6pt"/>)");
        const std::string what = second ? "two footnotes" : "one footnote";

        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        expectEveryWordOnce(xml, pages, what);
        for (size_t p = 0; p < pages.size(); ++p) {
            std::map<std::string, int> words;
            countWords(pages[p], words);
            EXPECT_FALSE(words.empty()) << what << ", page " << p + 1 << " of " << pages.size();
        }
        const auto notes = footnoteWords(pages);
        for (const char* word : {"w1000", "w1014", "w3000", "w3014"}) {
            if (second || word[1] == '1') {
                ASSERT_TRUE(notes.count(word)) << what << ", " << word;
                EXPECT_THAT(notes.at(word), ::testing::ElementsAre(1)) << what << ", " << word;
            }
        }
    }
}

// Mended: a page left from its first column, for a page break, had its footnotes weighed only as a column that
// others follow, so a footnote cited there, taller than the page's footnote maximum, was neither cut nor sent on:
// it stood whole on the page and ran up past its top, and its first lines were lost. Leaving the page weighs them
// from any column, alike for a citation in a block and in a table cell.
TEST(FootnoteRelocation, TheFootnotesOfAPageLeftFromItsFirstColumnForAPageBreakGoOn)
{
    const std::string footnote = "<fo:footnote><fo:inline> w1</fo:inline><fo:footnote-body><fo:block>" +
                                 numberedWords(100, 299) + "</fo:block></fo:footnote-body></fo:footnote>";
    const std::string inACell =
        R"fo(<fo:table table-layout="fixed" inline-progression-dimension="100%"><fo:table-column column-width="proportional-column-width(1)"/>)fo"
        R"(<fo:table-body><fo:table-row><fo:table-cell><fo:block> w0)" +
        footnote + "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    for (const auto& [citation, what] :
         {std::pair{"<fo:block> w0" + footnote + "</fo:block>", "a block"}, std::pair{inACell, "a table cell"}}) {
        std::string xml =
            document(citation + R"(<fo:block break-before="page">)" + numberedWords(2, 40) + "</fo:block>");
        xml.replace(xml.find(R"(page-width="200pt" page-height="145pt")"), 38,
                    R"(page-width="400pt" page-height="200pt")");
        const std::string body = "<fo:region-body/>";
        xml.replace(xml.find(body), body.size(),
                    R"(<fo:region-body column-count="3" column-gap="10pt" kzn:footnote-max-height="60pt"/>)");
        expectEveryWordOnceAsDrawn(xml, what);
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        ASSERT_GE(pages.size(), 2u) << what;
        Area* notes = firstAreaNamed(pages[0], name::FootnoteRef);
        ASSERT_NE(notes, nullptr) << what;
        EXPECT_LE(float(notes->getBPDimValue()), 60.0f + 0.01f) << what;
        EXPECT_GE(float(notes->getPosition(QmSide(QmSide_before))), -0.01f) << what;
    }
}

// Mended: the rest of a footnote cited in a table cell took its whole room on the pages it went on to, as though
// its citing text had ended with the cell's table, while the flow went on there: the first columns of those pages
// had no room and stayed empty, and only the last, where the page's footnotes are cut at the maximum, took text.
// The text that cites such a footnote is the flow the table stands in.
TEST(FootnoteRelocation, TheRestOfAFootnoteCitedInATableCellLeavesEveryColumnOfTheNextPageItsText)
{
    std::string xml = document(
        R"fo(<fo:table table-layout="fixed" inline-progression-dimension="100%"><fo:table-column column-width="proportional-column-width(1)"/>)fo"
        R"(<fo:table-body><fo:table-row><fo:table-cell><fo:block> w0<fo:footnote><fo:inline> w1</fo:inline>)"
        "<fo:footnote-body><fo:block>" +
        numberedWords(300, 499) +
        "</fo:block></fo:footnote-body></fo:footnote></fo:block></fo:table-cell>"
        "</fo:table-row></fo:table-body></fo:table><fo:block>" +
        numberedWords(2, 250) + "</fo:block>");
    xml.replace(xml.find(R"(page-width="200pt" page-height="145pt")"), 38, R"(page-width="400pt" page-height="200pt")");
    const std::string body = "<fo:region-body/>";
    xml.replace(xml.find(body), body.size(),
                R"(<fo:region-body column-count="3" column-gap="10pt" kzn:footnote-max-height="60pt"/>)");
    expectEveryWordOnceAsDrawn(xml, "a footnote cited in a table cell");
    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    ASSERT_GE(pages.size(), 2u);
    const auto flows = areasNamed(pages[1], name::NormalFlowRef);
    ASSERT_EQ(flows.size(), 3u);
    for (size_t column = 0; column < flows.size(); ++column)
        EXPECT_NE(flows[column]->getFirstChildNormalArea(), nullptr) << "column " << column + 1;
}

// Mended: a row kept together that goes on over pages lays its second cell out in its first piece, beside the
// first. The footnote that the second cell cites was made in the last piece of the first page's footnotes, on the
// next page, which the first cell's footnote fills, and the cut of the cell took the citation's line on to the page
// after it; weighed again there, the footnote kept the part that fitted on the page before its citation's. It goes
// on whole with its citation.
TEST(FootnoteRelocation, AFootnoteWhoseCitationACutTakesPastItsPageGoesOnWhole)
{
    const auto footnote = [](int citation, int first, int last) {
        return "<fo:footnote><fo:inline> w" + std::to_string(citation) + "</fo:inline><fo:footnote-body>" +
               blocks(first, last) + "</fo:footnote-body></fo:footnote>";
    };
    std::string xml = document(
        R"(<fo:table><fo:table-body><fo:table-row keep-together.within-page="always"><fo:table-cell><fo:block> w1)" +
        footnote(2, 100, 105) + "</fo:block>" + blocks(3, 12) + "</fo:table-cell><fo:table-cell>" + blocks(40, 49) +
        "<fo:block> w80" + footnote(81, 200, 203) +
        "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table><fo:block> w90</fo:block>");
    xml.replace(xml.find(R"(page-height="145pt")"), 19, R"(page-height="200pt")");
    expectEveryWordOnce(xml, "a citation cut on past its footnote");
    expectFootnotesFromTheirCitationsPage(xml, "a citation cut on past its footnote");

    ParsedFO parsed = parseFO(xml);
    const auto words = footnoteWords(formatPages(parsed));
    EXPECT_THAT(words.at("w100"), ::testing::ElementsAre(2));
    EXPECT_THAT(words.at("w200"), ::testing::ElementsAre(3));
    EXPECT_THAT(words.at("w203"), ::testing::ElementsAre(3));
}

// A table going on past a page weighs a footnote against the room that the rest of the table leaves only where the
// citing cell stands in the table's last row on the page, the row that goes on. Weighed from any row, the footnote
// of a row above the last went on to the next page when the page closed, away from its citation and the line kept for
// it: a before float on the page leaves the text and the footnote just the room they take.
TEST(FootnoteRelocation, AFootnoteCitedAboveTheLastRowOfATableGoingOnStandsOnItsCitationsPage)
{
    for (int citingRow : {9, 13}) {
        std::string rows;
        for (int row = 1; row <= 24; ++row) {
            rows += "<fo:table-row><fo:table-cell><fo:block> w" + std::to_string(row);
            if (row == citingRow)
                rows += " <fo:footnote><fo:inline>[1]</fo:inline><fo:footnote-body><fo:block> w100</fo:block>"
                        "</fo:footnote-body></fo:footnote>";
            rows += "</fo:block></fo:table-cell><fo:table-cell><fo:block> w" + std::to_string(50 + row);
            if (row == 12)
                rows += R"(<fo:float float="before"><fo:block> w99</fo:block></fo:float>)";
            rows += "</fo:block></fo:table-cell></fo:table-row>";
        }
        std::string xml = document("<fo:table><fo:table-body>" + rows + "</fo:table-body></fo:table>");
        xml.replace(xml.find(R"(page-height="145pt")"), 19, R"(page-height="200pt")");
        const std::string what = "cited in row " + std::to_string(citingRow);

        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        ASSERT_GE(pages.size(), 3u) << what;
        int citationPage = 0;
        for (size_t p = 0; p < pages.size() && !citationPage; ++p)
            for (Area* line : areasNamed(firstAreaNamed(pages[p], name::NormalFlowRef), name::Line))
                if (lineText(line).find("w" + std::to_string(citingRow) + " [1]") != std::string::npos)
                    citationPage = static_cast<int>(p) + 1;
        EXPECT_EQ(citationPage, 2) << what;
        EXPECT_THAT(footnoteWords(pages).at("w100"), ::testing::ElementsAre(citationPage)) << what;
        expectEveryWordOnce(xml, pages, what);
    }
}

// Mended: laying a table's header out again on the next page beside footnotes carried over from an earlier one
// linked every footnote of the footnote area into one chain of pieces, the separator too. A re-layout that found
// one of them again by its chain gave them all its citation and took them back with it, and joining the rest of a
// cut footnote with its first part took the other footnotes in: in longer tables a footnote was lost, or stood
// twice, or the take-back of later pages met a footnote that the join had taken out of its area and crashed. Each
// footnote's pieces are its own. Rows citing a footnote each, one a before float, beside a cell spanning them or not.
TEST(FootnoteRelocation, AFootnoteBesideARepeatedTableHeaderIsAPieceOfNoOtherFootnote)
{
    const struct
    {
        int rows;
        int floatRow; // the row whose cell anchors a before float, or -1
        bool spanningCell;
    } cases[] = {{5, -1, false}, {5, -1, true}, {6, 4, false}};
    for (const auto& c : cases) {
        int word = 0;
        const auto lines = [&word](int count) { return numberedLines(word, count); };
        const auto anchored = [&word, &lines](const char* start, const char* end) {
            std::string text = "<fo:block> w" + std::to_string(word++) + " " + start;
            text += lines(3) + end;
            return text;
        };
        std::string rows;
        for (int row = 0; row < c.rows; ++row) {
            rows +=
                "<fo:table-row><fo:table-cell>" + anchored("<fo:footnote><fo:inline>[n]</fo:inline><fo:footnote-body>",
                                                           "</fo:footnote-body></fo:footnote></fo:block>");
            rows += lines(2);
            if (row == c.floatRow)
                rows += anchored(R"(<fo:float float="before">)", "</fo:float></fo:block>");
            rows += "</fo:table-cell>";
            if (c.spanningCell && row == 0)
                rows += R"(<fo:table-cell number-rows-spanned=")" + std::to_string(c.rows) + R"(">)" +
                        lines(3 * c.rows) + "</fo:table-cell>";
            rows += "</fo:table-row>";
        }
        const int columns = c.spanningCell ? 2 : 1;
        std::string head;
        for (int column = 0; column < columns; ++column)
            head += "<fo:table-cell><fo:block>Head</fo:block></fo:table-cell>";
        std::string table = R"(<fo:table table-layout="fixed">)";
        if (c.spanningCell)
            table += R"(<fo:table-column column-width="80pt"/><fo:table-column column-width="80pt"/>)";
        table += "<fo:table-header><fo:table-row>";
        table += head;
        table += "</fo:table-row></fo:table-header><fo:table-body>";
        table += rows;
        table += "</fo:table-body></fo:table>";
        std::string xml = document(table);
        xml.replace(xml.find(R"(page-height="145pt")"), 19, R"(page-height="200pt")");
        const std::string what = std::to_string(c.rows) + " rows" + (c.floatRow >= 0 ? ", a float" : "") +
                                 (c.spanningCell ? ", a spanning cell" : "");
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        ASSERT_GE(pages.size(), 2u) << what;
        for (PageViewportArea* page : pages)
            for (Area* note : areasNamed(page, name::Footnote))
                for (const Area* piece = note->getFirstContinued(); piece; piece = piece->getNextContinued())
                    EXPECT_EQ(piece->getFObject(), note->getFObject())
                        << what << ": a footnote on page " << page->getAbsPageNumber() << " goes on in another";
        expectEveryWordOnce(xml, pages, what);
    }
}

// Rows that go on over pages with the footnotes their cells cite, in one column and in two. Other seeds of the
// generator still leave the last lines of a row below the foot of a page whose footnotes went on to the next one.
// Seeds 2, 8, 14 and 15, and 6, 9, 11 and 14 in columns, keep their pages whole since a footnote cited in a later
// cell stands on its citation's page and a row found unbreakable beside footnotes may break once they went on;
// seeds 1, 5, 9, 11, 16 and 22, and 7, 10 and 13 in columns, since a row kept together that ends a line past the
// foot of its page gives way; seed 12, in one column and in two, since a piece cut before its page was made is laid
// out again where the footnotes carried over onto that page leave it no room; 17 and 29 in columns, since the
// footnotes of a page whose text ends in its first column go on when the page closes; 4 and 24 in columns, since the
// footnotes cited in the lines that a row's cells give to its next piece on the next page go on with them; 3, 5, 18
// and 25 in columns, since a footnote fits only where it ends within the room below the footnotes kept before it and
// below the text of every column of the page, and a page already finished that a later page sends footnotes back
// onto weighs them again; 1, 15, 26, 27 and 28 in columns, since a page closes with its footnotes cut at the room
// that the text of its columns leaves, a row's piece cut under an area that goes on counting that area whole; 16 in
// columns, since a table piece marked as running over its room is weighed from its first row once footnotes that
// went on give it more; 36 and 53 in columns, since that mark holds only for the room it was set in and never
// starts the search at a row that stands nowhere yet; 34 in columns, since a page laid out again after it closed
// weighs its footnotes whichever of its columns breaks; 53, since a footnote left on a page before its citation's,
// where a row cut its cells and took the citation on, goes when a re-layout takes the citation back.
TEST(FootnoteRelocation, EveryWordOfAGeneratedDocumentOfTablesStandsOnThePagesOnce)
{
    const struct
    {
        unsigned seed;
        bool columns;
    } cases[] = {{1, false},  {2, false},  {3, false},  {4, false},  {5, false},  {6, false},  {7, false},  {8, false},
                 {9, false},  {10, false}, {11, false}, {12, false}, {13, false}, {14, false}, {15, false}, {16, false},
                 {22, false}, {2, true},   {6, true},   {7, true},   {8, true},   {9, true},   {10, true},  {11, true},
                 {12, true},  {13, true},  {14, true},  {17, true},  {29, true},  {4, true},   {24, true},  {3, true},
                 {5, true},   {18, true},  {25, true},  {1, true},   {15, true},  {26, true},  {27, true},  {28, true},
                 {16, true},  {34, true},  {36, true},  {53, true},  {53, false}};
    for (const auto& c : cases) {
        const std::string xml = generatedTableDocument(c.seed, c.columns);
        const std::string what = "seed " + std::to_string(c.seed) + (c.columns ? " in columns" : "");
        expectEveryWordOnce(xml, what);
        expectTextWithinItsPages(xml, what);
        expectFootnotesFromTheirCitationsPage(xml, what);
    }
}

// Every generated document of tables up to seed 60 has every word once and no footnote before its citation's
// page, also those whose rows still run below the foot of a page. Mended: seeds 1, 39 and 55 in columns, since a
// footnote whose citation a row's cut takes on past the page the footnote stands on goes on whole to the citation's
// page, where a part of it stayed behind.
void expectGeneratedTablesInOrder(bool columns)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const std::string xml = generatedTableDocument(seed, columns);
        const std::string what = "seed " + std::to_string(seed) + (columns ? " in columns" : "");
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        expectEveryWordOnce(xml, pages, what);
        expectFootnotesFromTheirCitationsPage(pages, what);
    }
}

TEST(FootnoteRelocation, NoFootnoteOfAGeneratedDocumentOfTablesStandsBeforeItsCitationsPage)
{
    expectGeneratedTablesInOrder(false);
}

TEST(FootnoteRelocation, NoFootnoteOfAGeneratedDocumentOfTablesInColumnsStandsBeforeItsCitationsPage)
{
    expectGeneratedTablesInOrder(true);
}

// Reports made from a seed: paragraphs and headed tables of two or three columns whose cells span up to six rows,
// cite footnotes of three to forty words and anchor before floats, on pages of some 25 lines. The header stands on
// every page of a table, or only on its first with `omitHeaderAtBreak`; the page body has `bodyColumns` columns.
std::string generatedReport(unsigned seed, bool omitHeaderAtBreak = false, int bodyColumns = 1)
{
    unsigned state = seed * 2654435761u + 1u;
    const auto next = [&state](unsigned below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    int word = 0;
    const auto words = [&word](unsigned count) {
        std::string text;
        for (unsigned i = 0; i < count; ++i)
            text += " w" + std::to_string(word++);
        return text;
    };
    const auto cell = [&](unsigned spanned) {
        std::string text = words(2 + next(24));
        const unsigned kind = next(20);
        if (kind < 7) {
            text += " <fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block font-size=\"8pt\" "
                    "line-height=\"10pt\">";
            text += words(3 + next(38)) + "</fo:block></fo:footnote-body></fo:footnote>" + words(1 + next(5));
        } else if (kind < 10) {
            text += R"( <fo:float float="before"><fo:block>)";
            text += words(5 + next(46)) + "</fo:block></fo:float>" + words(1 + next(5));
        }
        const std::string span =
            spanned > 1 ? R"( number-rows-spanned=")" + std::to_string(spanned) + R"(")" : std::string();
        return "<fo:table-cell" + span + R"( border="0.5pt solid gray" padding="2pt"><fo:block>)" + text +
               "</fo:block></fo:table-cell>";
    };
    std::string flow;
    const unsigned tables = 2 + next(3);
    for (unsigned t = 0; t < tables; ++t) {
        flow += R"(<fo:block space-after="4pt">)" + words(20 + next(61)) + "</fo:block>";
        const unsigned columns = 2 + next(2), rows = 5 + next(8);
        std::string table = R"(<fo:table table-layout="fixed" inline-progression-dimension="100%")";
        table += omitHeaderAtBreak ? R"( table-omit-header-at-break="true">)" : ">";
        std::string head;
        for (unsigned c = 0; c < columns; ++c) {
            table += R"x(<fo:table-column column-width="proportional-column-width(1)"/>)x";
            head += "<fo:table-cell><fo:block>Head</fo:block></fo:table-cell>";
        }
        table += "<fo:table-header><fo:table-row>" + head + "</fo:table-row></fo:table-header><fo:table-body>";
        std::vector<unsigned> covered(columns, 0);
        for (unsigned r = 0; r < rows; ++r) {
            table += "<fo:table-row>";
            for (unsigned c = 0; c < columns; ++c) {
                if (covered[c] > 0) {
                    --covered[c];
                    continue;
                }
                unsigned spanned = 1;
                if (next(4) == 0 && r + 1 < rows) {
                    spanned = 2 + next(std::min(6u, rows - r) - 1);
                    covered[c] = spanned - 1;
                }
                table += cell(spanned);
            }
            table += "</fo:table-row>";
        }
        flow += table + "</fo:table-body></fo:table>";
    }
    std::string xml = document(
        flow,
        {.font = "Liberation Serif", .lineHeight = "12pt", .width = "420pt", .height = "360pt", .margin = "24pt"});
    if (bodyColumns > 1)
        xml.replace(xml.find("<fo:region-body/>"), 17,
                    R"(<fo:region-body column-count=")" + std::to_string(bodyColumns) + R"(" column-gap="12pt"/>)");
    return xml;
}

// How many pages after its citation's page each footnote stands, at most.
size_t farthestFootnoteFromItsCitation(const std::vector<PageViewportArea*>& pages)
{
    std::map<const Area*, size_t> pageIndex;
    for (size_t p = 0; p < pages.size(); ++p)
        pageIndex[pages[p]] = p;
    size_t farthest = 0;
    for (size_t p = 0; p < pages.size(); ++p)
        for (Area* note : areasNamed(pages[p], name::Footnote)) {
            const Area* anchor = note->getAnchorArea();
            const auto citation =
                anchor ? pageIndex.find(anchor->getFirstContinued()->getContainingPage()) : pageIndex.end();
            if (citation != pageIndex.end() && p > citation->second)
                farthest = std::max(farthest, p - citation->second);
        }
    return farthest;
}

// Mended: where a row of a table goes on over pages, a cell laid out late is cut in the row's first piece, and the
// break search weighs that page's footnotes again once the next page is made. A footnote that had to go on was put
// in a footnote area of its own after that page's, which reads as one waiting for the page after it: each page made
// took it on again, up to five pages past its citation's. It goes before the next page's own footnotes.
TEST(FootnoteRelocation, AFootnoteAnEarlierPageSendsOnStandsOnTheNextPage)
{
    for (unsigned seed : {97u, 118u, 121u, 148u, 150u, 164u, 219u}) {
        const std::string xml = generatedReport(seed);
        const std::string what = "report " + std::to_string(seed);
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        EXPECT_LE(farthestFootnoteFromItsCitation(pages), 1u) << what;
        expectEveryWordOnce(xml, pages, what);
    }
}

// The text of every column begins at the top of its page, or right below the before floats that stand there: a
// page keeps no room for a float that went on from it.
void expectTextFromTheTopOrBelowItsFloats(const std::vector<PageViewportArea*>& pages, const std::string& what)
{
    const auto top = [](const Area* area) {
        const ZuAreaRect rect = area->getPageRect();
        return std::min(float(rect.top), float(rect.top) + float(rect.bottom));
    };
    const auto bottom = [](const Area* area) {
        const ZuAreaRect rect = area->getPageRect();
        return std::max(float(rect.top), float(rect.top) + float(rect.bottom));
    };
    for (size_t p = 0; p < pages.size(); ++p) {
        Area* region = firstAreaNamed(pages[p], name::RegionRef);
        ASSERT_NE(region, nullptr) << what;
        float head = top(region);
        for (Area* floatArea : areasNamed(region, name::AbsoluteFloat))
            head = std::max(head, bottom(floatArea));
        for (Area* flow : areasNamed(region, name::NormalFlowRef)) {
            Area* first = flow->getFirstChildArea();
            if (first && first->isNormalArea()) {
                EXPECT_LE(top(first), head + 0.01f) << what << ": room kept at the head of page " << p + 1;
            }
        }
    }
}

// Every float stands on the page of its anchor or on a later one, and every anchor on a page.
void expectFloatsFromTheirAnchorsPage(const std::vector<PageViewportArea*>& pages, const std::string& what)
{
    for (size_t p = 0; p < pages.size(); ++p)
        for (Area* floatArea : areasNamed(pages[p], name::AbsoluteFloat)) {
            const Area* anchor = floatArea->getAnchorArea();
            const Area* anchorPage = anchor ? anchor->getContainingPage() : nullptr;
            EXPECT_NE(anchorPage, nullptr) << what << ": a float on page " << p + 1 << " anchored nowhere";
            if (anchorPage) {
                EXPECT_TRUE(anchorPage == pages[p] || anchorPage->isPrecedingOf(pages[p]))
                    << what << ": a float on page " << p + 1 << " before its anchor's page";
            }
        }
}

// The footnotes of each footnote area, in the order they stand, that stand after a footnote cited after them both in
// the document and on the pages: on a later page, or lower on the same page (the reports have one column). Where the
// two disagree, beside a cell spanning rows, either order is right.
std::vector<std::string> footnotesAfterOnesCitedLater(const std::vector<PageViewportArea*>& pages)
{
    std::map<const Area*, size_t> pageIndex;
    for (size_t p = 0; p < pages.size(); ++p)
        pageIndex[pages[p]] = p;
    // The page of the citation's line and how far down it that line stands, from its top to its foot.
    struct Line
    {
        size_t page;
        float top, foot;
    };
    const auto citationLine = [&pageIndex](const Area* note) -> std::optional<Line> {
        const Area* anchor = note->getFirstContinued()->getAnchorArea();
        const Area* line = anchor ? anchor->getContainingLineArea() : nullptr;
        const auto page = line ? pageIndex.find(line->getContainingPage()) : pageIndex.end();
        if (page == pageIndex.end())
            return std::nullopt;
        const ZuAreaRect corner = line->getPageRect(); // a corner and signed extents
        const float y = float(corner.top), height = float(corner.bottom);
        return Line{page->second, std::min(y, y + height), std::max(y, y + height)};
    };
    std::vector<std::string> found;
    for (size_t p = 0; p < pages.size(); ++p)
        for (Area* notes : areasNamed(pages[p], name::FootnoteRef)) {
            const Area* before = nullptr;
            for (Area* note = notes->getFirstChildArea(); note; note = note->getNextSiblingArea()) {
                if (!zu_cast<FootnoteArea>(note) || !note->getAnchorArea())
                    continue;
                const auto earlier = before ? citationLine(before) : std::nullopt;
                const auto later = citationLine(note);
                const bool citedBefore =
                    earlier && later &&
                    (later->page < earlier->page || (later->page == earlier->page && later->foot <= earlier->top));
                if (citedBefore && note->getFObject()->isPrecedingOf(before->getFObject()))
                    found.push_back("page " + std::to_string(p + 1) + ": " + lineText(note).substr(0, 12));
                before = note;
            }
        }
    return found;
}

// Mended: layout that moves a citation once its footnote stands left the footnote after one cited below it and after
// it in the document. A cut of a cell laid out late in its row's first piece took the line of a citation on to the
// next page, whose footnotes the footnote had already gone before; and a re-layout that began in a cell spanning rows
// kept the cells beside it with their footnotes, and made the spanning cell's footnotes anew behind them. Relocation
// weighs a page's footnotes from the first that must go, with every one after it, and puts them back in the order of
// their citations first (seed 5 shows the re-layout, seed 3 the cut).
TEST(FootnoteRelocation, TheFootnotesOfAGeneratedReportStandInTheOrderOfTheirCitations)
{
    for (unsigned seed : {3u, 5u, 23u, 80u, 82u, 100u, 118u}) {
        const std::string xml = generatedReport(seed);
        const std::string what = "report " + std::to_string(seed);
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        EXPECT_THAT(footnotesAfterOnesCitedLater(pages), ::testing::IsEmpty()) << what;
    }
}

// Mended: a float of a cell laid out late beside a cell spanning rows, sent on to the next page, was met again by a
// re-layout of the cell's first piece on the page before. Its object looked for it only there, found none, and so
// kept the anchor that re-layout had taken back: sent on from page to page after the gone anchor, the float went
// with the page a later re-layout took back, and nothing made it again (seed 121 without a repeated header lost a
// float of 42 words). Where it stayed, every break of the page it stood on took it for a float that goes on with
// the break and left its room out, and the text ran below the page's foot by that much (seeds 1, 10 and 11 kept a
// float anchored nowhere).
//
// In two body columns, a page whose floats ask for its layout again from its first column has the anchor of a
// float at its head taken back with the rest; the row that held it goes on over the page before the anchor's cell
// is laid out anew, and making the next page sent the float on after its gone anchor. The re-layout that sending
// on asks for was to lay the page out again from the flow the anchor stood in, which went with the anchor, so the
// page kept the float's room at its head with nothing in it (seed 41 without a repeated header, page 4, and 44 with
// one, page 6).
TEST(FootnoteRelocation, AFloatSentOnBeforeARelayoutOfItsCellStandsOnce)
{
    const struct
    {
        unsigned seed;
        bool omitHeaderAtBreak;
        int bodyColumns = 1;
    } cases[] = {{121, true}, {1, false}, {10, false}, {11, false}, {41, true, 2}, {44, false, 2}};
    for (const auto& c : cases) {
        const std::string xml = generatedReport(c.seed, c.omitHeaderAtBreak, c.bodyColumns);
        const std::string what = "report " + std::to_string(c.seed) +
                                 (c.omitHeaderAtBreak ? " without a repeated header" : "") +
                                 (c.bodyColumns > 1 ? " in two body columns" : "");
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        expectTextFromTheTopOrBelowItsFloats(pages, what);
        expectFloatsFromTheirAnchorsPage(pages, what);
        expectEveryWordOnce(xml, pages, what);
    }
}

// Mended: a cut of a cell spanning rows carried the line of a float's anchor on to the next page after the cell
// beside it, laid out later, had anchored a float on this page. The float anchored in the spanning cell was placed
// first, and relocation kept a float whose anchor went on wherever a placed float followed it, so that it stood
// ahead of that one on the page before its anchor's. It now goes on with its anchor, and the page, laid out again
// without it, may take its anchor back: the float then stands on the page after its anchor's.
TEST(FootnoteRelocation, AFloatWhoseAnchorACutOfACellSpanningRowsCarriesOnGoesWithIt)
{
    const struct
    {
        int spanningLines; // the lines of the cell spanning the table's three rows
        int anchorAfter;   // the line of it after which its float is anchored
        int lastRowLines;  // the lines of the third row's cell beside it
    } cases[] = {{6, 6, 4}, {8, 6, 4}, {8, 6, 8}};
    for (const auto& c : cases) {
        int word = 0;
        const auto lines = [&word](int count) { return numberedLines(word, count); };
        const auto anchoredFloat = [&](int floatLines) {
            const std::string anchor = " w" + std::to_string(word++);
            return "<fo:block>" + anchor + R"(<fo:float float="before">)" + lines(floatLines) +
                   "</fo:float></fo:block>";
        };
        const std::string leading = lines(4);
        std::string spanning;
        for (int line = 1; line <= c.spanningLines; ++line)
            spanning += lines(1) + (line == c.anchorAfter ? anchoredFloat(4) : std::string());
        const std::string beside = lines(1) + anchoredFloat(2) + lines(1);
        std::string content = leading;
        content += R"(<fo:table table-layout="fixed"><fo:table-column column-width="130pt"/>)"
                   R"(<fo:table-column column-width="130pt"/><fo:table-body>)"
                   R"(<fo:table-row><fo:table-cell number-rows-spanned="3">)";
        content += spanning;
        content += "</fo:table-cell><fo:table-cell>";
        content += beside;
        content += "</fo:table-cell></fo:table-row><fo:table-row><fo:table-cell>" + lines(2) +
                   "</fo:table-cell></fo:table-row><fo:table-row><fo:table-cell>" + lines(c.lastRowLines) +
                   "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
        content += lines(3);
        std::string xml = document(content);
        xml.replace(xml.find(R"(page-width="200pt" page-height="145pt" margin="20pt")"), 52,
                    R"(page-width="300pt" page-height="200pt" margin="0pt")");
        xml.replace(xml.find(R"(line-height="20pt")"), 18, R"(line-height="12pt")");
        const std::string what = std::to_string(c.spanningLines) + " spanning lines, the float after line " +
                                 std::to_string(c.anchorAfter) + ", " + std::to_string(c.lastRowLines) +
                                 " lines in the last row";
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        EXPECT_GE(pages.size(), 2u) << what;
        expectFloatsFromTheirAnchorsPage(pages, what);
        expectTextFromTheTopOrBelowItsFloats(pages, what);
        expectEveryWordOnce(xml, pages, what);
    }
}

// Every line stands within the region of its page: none runs below the page's foot, where its words are lost from
// sight though they are in the tree.
void expectLinesWithinTheirPages(const std::string& xml, const std::string& what)
{
    // A page rectangle is a corner and signed extents.
    const auto foot = [](const Area* area) {
        const ZuAreaRect rect = area->getPageRect();
        return std::max(float(rect.top), float(rect.top) + float(rect.bottom));
    };
    ParsedFO parsed = parseFO(xml);
    for (PageViewportArea* page : formatPages(parsed)) {
        Area* region = firstAreaNamed(page, name::RegionRef);
        ASSERT_NE(region, nullptr) << what;
        for (Area* line : areasNamed(page, name::Line))
            EXPECT_LE(foot(line), foot(region) + 0.01f)
                << what << ": \"" << lineText(line) << "\" on page " << page->getAbsPageNumber();
    }
}

// Every line stands within its page: a line of the text within its column and above the page's footnotes and its
// column's, a line of a footnote within its footnote area, and that area within the region, a line of a float within
// the region. No piece of a table holds nothing but its repeated header and footer: a piece of a body row with no
// line in it counts for no row.
void expectLinesWithinTheirColumnsAndFootnotes(const std::string& xml, const std::string& what)
{
    // A page rectangle is a corner and signed extents: its edges, top, bottom, left, right.
    struct Edges
    {
        float top, bottom, left, right;
    };
    const auto edges = [](const Area* area) {
        const ZuAreaRect rect = area->getPageRect();
        const float y = float(rect.top), h = float(rect.bottom), x = float(rect.left), w = float(rect.right);
        return Edges{std::min(y, y + h), std::max(y, y + h), std::min(x, x + w), std::max(x, x + w)};
    };
    const auto within = [](const Edges& inner, const Edges& outer) {
        return inner.top >= outer.top - 0.01f && inner.bottom <= outer.bottom + 0.01f &&
               inner.left >= outer.left - 0.01f && inner.right <= outer.right + 0.01f;
    };
    const auto ancestorNamed = [](Area* area, ZuName name) {
        for (Area* up = area->getParentArea(); up; up = up->getParentArea())
            if (up->getAreaName() == name)
                return up;
        return static_cast<Area*>(nullptr);
    };
    ParsedFO parsed = parseFO(xml);
    for (PageViewportArea* page : formatPages(parsed)) {
        const int number = page->getAbsPageNumber();
        Area* region = firstAreaNamed(page, name::RegionRef);
        ASSERT_NE(region, nullptr) << what;
        const Edges body = edges(region);
        // The text ends above the page's footnotes.
        float textFoot = body.bottom;
        for (Area* child = region->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (child->getAreaName() == name::FootnoteRef) {
                const Edges notes = edges(child);
                EXPECT_TRUE(within(notes, body)) << what << ": the footnotes leave the region of page " << number;
                textFoot = std::min(textFoot, notes.top);
            }
        for (Area* line : areasNamed(page, name::Line)) {
            const Edges at = edges(line);
            const std::string where = what + ": \"" + lineText(line) + "\" on page " + std::to_string(number);
            if (Area* notes = ancestorNamed(line, name::FootnoteRef)) {
                EXPECT_TRUE(within(at, edges(notes))) << where << " outside its footnote area";
                continue;
            }
            if (ancestorNamed(line, name::AbsoluteFloat)) {
                EXPECT_TRUE(within(at, body)) << where << " outside the region";
                continue;
            }
            Area* column = ancestorNamed(line, name::ColumnRef);
            ASSERT_NE(column, nullptr) << where;
            EXPECT_TRUE(within(at, edges(column))) << where << " outside its column";
            EXPECT_LE(at.bottom, textFoot + 0.01f) << where << " below the text's room";
            // The footnotes placed in the column stand below its text too.
            for (Area* child = column->getFirstChildArea(); child; child = child->getNextSiblingArea())
                if (child->getAreaName() == name::FootnoteRef && firstAreaNamed(child, name::Line)) {
                    EXPECT_LE(at.bottom, edges(child).top + 0.01f) << where << " over its column's footnotes";
                }
        }
        for (Area* table : areasNamed(page, name::Table)) {
            bool bodyRow = false;
            for (Area* row = table->getFirstChildArea(); row; row = row->getNextSiblingArea())
                if (auto* tableRow = ZuCommonNS::zu_cast<TableRowArea>(row))
                    bodyRow = bodyRow || (tableRow->isTableBody() && firstAreaNamed(row, name::Line));
            EXPECT_TRUE(bodyRow) << what << ": a table piece of nothing but its header on page " << number;
        }
    }
}

// Reports in two body columns, with a repeated header: the text of each column stands above the page's footnotes
// and within its column, and every word stands once.
TEST(FootnoteRelocation, AGeneratedReportInTwoColumnsKeepsItsTextAboveTheFootnotes)
{
    for (unsigned seed : {44u, 121u, 184u, 599u}) {
        const std::string xml = generatedReport(seed, false, 2);
        const std::string what = "report " + std::to_string(seed) + " in two columns";
        expectEveryWordOnce(xml, what);
        expectLinesWithinTheirColumnsAndFootnotes(xml, what);
    }
}

// A row of `first` words, of `before` words (the last citing a footnote of `noted` words) and `after` words, and of
// `third` words (no third cell when 0), after a paragraph of `opening` words, on pages of thirteen lines: the first
// cell goes on over the page, and the later cells are laid out in the row's first piece beside it.
std::string rowWithALateFootnote(int opening, int first, int before, int noted, int after, int third)
{
    int word = 1;
    const auto words = [&word](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += " w" + std::to_string(word++);
        return text;
    };
    const auto cell = [](const std::string& content) {
        return R"(<fo:table-cell border="0.5pt solid gray" padding="2pt"><fo:block>)" + content +
               "</fo:block></fo:table-cell>";
    };
    std::string flow = "<fo:block>" + words(opening) +
                       R"(</fo:block><fo:table table-layout="fixed" inline-progression-dimension="100%">)";
    std::string cells = cell(words(first));
    std::string cited = words(before - 1) + "<fo:footnote><fo:inline>" + words(1) + "</fo:inline><fo:footnote-body>";
    cited += R"(<fo:block font-size="8pt" line-height="10pt">)" + words(noted) + "</fo:block></fo:footnote-body>";
    cells += cell(cited + "</fo:footnote>" + words(after));
    if (third > 0)
        cells += cell(words(third));
    return document(flow + "<fo:table-body><fo:table-row>" + cells + "</fo:table-row></fo:table-body></fo:table>" +
                        "<fo:block>" + words(20) + "</fo:block>",
                    {.font = "Liberation Serif", .lineHeight = "12pt", .width = "300pt", .height = "200pt"});
}

// Each footnote begins on the page of its citation, every page holds text, and every page but the last is filled:
// a line of its text or of its footnotes ends within three lines of its body's foot.
void expectFootnotesOnTheirCitationsPages(const std::vector<PageViewportArea*>& pages, const std::string& what)
{
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_NE(firstAreaNamed(firstAreaNamed(pages[p], name::NormalFlowRef), name::Line), nullptr)
            << what << ": no text on page " << p + 1;
        if (const Area* region = firstAreaNamed(pages[p], name::RegionRef); region && p + 1 < pages.size()) {
            float lowest = pageEdges(region).top;
            for (const Area* line : areasNamed(region, name::Line))
                lowest = std::max(lowest, pageEdges(line).bottom);
            EXPECT_GE(lowest, pageEdges(region).bottom - 36.0f) << what << ": page " << p + 1 << " is left empty";
        }
        for (Area* note : areasNamed(pages[p], name::Footnote))
            if (!note->hasFlag(AreaFlag::HasPrevious)) {
                const Area* citation = note->getAnchorArea();
                EXPECT_EQ(citation ? citation->getContainingPage() : nullptr, pages[p])
                    << what << ": the footnote \"" << lineText(firstAreaNamed(note, name::Line)).substr(0, 8)
                    << "\" on page " << p + 1 << " is cited on another";
            }
    }
}

// Mended: the cells of a row that goes on over the page, laid out in its first piece beside a cell that went on
// already, make room for a footnote they cite: the cells before it give their lines past that room to the row's next
// piece. Each cut searched for its break, and the search weighed the footnote beside cells still running past the
// page's foot and sent it on: the first cell kept a line, the next was left whole, and the footnote stood a page
// (three cells: two pages) after its citation, or alone on a page of its own. Every cell is now cut to the same
// room, the footnote standing still meanwhile; the lines that then go on take their footnotes along, to the next
// page, and a footnote with no room below its citation goes on with it: the cell citing it gives its lines from the
// citation's on to the next piece, and the other cells keep the room the footnote left (mended: they were cut to
// the room it took, page after page while it went on, four lines a page for a footnote of 150 words beside three
// cells). Mended too: the rest of a footnote cut at
// the first page's foot (150 words) came to the page of the row's next piece after the cells there were laid out,
// and that piece, whose cells all stood but which had not ended yet, was cut only in its last cell, which fitted:
// it went on whole, and the page held nothing but the footnote's rest.
TEST(FootnoteRelocation, EveryCellOfARowCutForALateFootnoteIsCutToTheRoomItLeaves)
{
    struct Case
    {
        int opening, first, before, noted, after, third;
    };
    for (const Case& c : {Case{30, 90, 30, 40, 4, 0}, Case{30, 90, 30, 40, 4, 60}, Case{30, 90, 30, 10, 4, 60},
                          Case{30, 90, 2, 10, 30, 60}, Case{30, 90, 30, 150, 4, 0}, Case{30, 90, 30, 150, 4, 60}}) {
        const std::string xml = rowWithALateFootnote(c.opening, c.first, c.before, c.noted, c.after, c.third);
        const std::string what = "a row of " + std::to_string(c.first) + ", " + std::to_string(c.before) + "+" +
                                 std::to_string(c.noted) + "+" + std::to_string(c.after) + " and " +
                                 std::to_string(c.third) + " words";
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        expectEveryWordOnce(xml, pages, what);
        expectFootnotesOnTheirCitationsPages(pages, what);
        expectLinesWithinTheirColumnsAndFootnotes(xml, what);
    }
}

// A table whose cell spans rows that go on over pages, the cell after it citing a footnote in each later row: the
// fifty lines of the spanning cell go on long after the rows beside it. Laying the rows out again for the footnotes
// met rows whose spanning cell went on from an earlier page with only some of their cells made again, and formatted
// the others a second time (up to 55 words twice). Mended since: a footnote relocated to the next page was taken
// back with the spanning cell's content laid out there, though its citation, laid out before, stayed (ten-line
// footnotes); the spanning cell's pieces in the rows and pages taken back were lost when the re-layout began in a
// row beside it, since nothing formats that cell again (fifteen-line footnotes); and the cell's piece that a row
// takes in from the table's previous piece was not cut with the row when the row broke before it was finished, and
// ran below the page (the spanning cell in the middle of three).
TEST(FootnoteRelocation, RowsBesideACellSpanningThemAreLaidOutAgainOnce)
{
    // Where the footnotes stand: below the page's columns, in the column that cites them, or in the two columns of a
    // footnote region.
    enum class Placement
    {
        Page,
        Column,
        RegionColumns
    };
    struct Variant // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
    {
        int spanned;
        int spanningColumn;
        int columns;
        int footnoteLines;
        bool header = false;
        int bodyColumns = 1; // columns of the page body, whose footnotes may leave a column no room
        bool footer = false;
        Placement placement = Placement::Page;
    };
    std::vector<Variant> cases = {
        {4, 0, 2, 4},           {4, 0, 2, 7},           {4, 0, 2, 10},           {4, 0, 3, 15},
        {6, 0, 3, 15},          {4, 1, 3, 12},          {6, 1, 3, 12},           {3, 2, 3, 10},
        {2, 1, 3, 7},           {3, 0, 3, 10, true},    {2, 1, 3, 12, true},     {6, 0, 3, 10, true, 2},
        {6, 0, 3, 12, true, 2}, {6, 0, 3, 15, true, 2}, {6, 0, 3, 12, false, 2}, {4, 1, 3, 15, false, 2}};
    // In two body columns, footnotes as tall as the page fill pages of their own, which the rows go on past. Mended:
    // a footnote cited in a cell laid out late stood on such a page below the one before it, below the page's foot;
    // a row whose continuation a re-layout took back stayed marked as split, never took its height, and the rest of
    // the table stood below the page in its first column; and the rest of the table, carried over such pages as the
    // flow ended, went whole onto the page after them, where nothing cut it for that page's room. Where the page's
    // footnotes left the columns no more room than the repeated header (nine-line footnotes), each piece for the
    // next page kept the header alone (or the header and the footer) and formatting never ended; and a column piece
    // for the next page took the room that this page's footnotes left its body, not the region's, and held the
    // repeated header over an empty piece of a row.
    const Variant pagesOfFootnotes[] = {
        {4, 1, 3, 10, false, 2},     {6, 1, 3, 10, false, 2},     {6, 1, 3, 10, true, 2},     {6, 1, 3, 7, true, 2},
        {4, 0, 3, 10, true, 2},      {2, 0, 3, 9, true, 2},       {2, 1, 3, 9, true, 2},      {2, 2, 3, 9, true, 2},
        {2, 0, 3, 8, true, 2, true}, {3, 1, 3, 8, true, 2, true}, {4, 0, 3, 9, true, 2, true}};
    for (const Variant& variant : pagesOfFootnotes)
        cases.push_back(variant);
    // Mended: the re-layout kept a footnote whose citation it kept beside the restart only among the page's own
    // footnotes; one in the columns of a footnote region was taken back, and nothing made it again.
    cases.push_back({3, 0, 3, 7, false, 1, false, Placement::RegionColumns});
    // Footnotes in the columns, of the page body or of a footnote region, beside two body columns. Mended: at the
    // flow's end, the rest of the table went on page by page behind footnotes that wait, and a page on which
    // footnotes filled the first column counted as one that took nothing though the second took text: after two
    // such pages the rest stood whole in the first column of the next, below its foot. The column of a new page
    // took its footnotes' room only after it was cut, and its lines stood over them. And the pieces of a split for
    // a page that its waiting footnotes then reached kept the room of the whole region, their rows below the text's.
    // Two footnotes carried over into the columns of a footnote region that fill the page, beside a six-row span in
    // the middle of three: the page's first column held the rest of a row cut on the page before, and could not be
    // left empty for them, since a carried footnote was looked for only among the region's own children; the rows
    // after it ran below the foot of that page and of the next.
    const Variant inColumns[] = {{6, 0, 3, 12, false, 2, false, Placement::Column},
                                 {6, 0, 3, 12, true, 2, false, Placement::Column},
                                 {6, 1, 3, 10, true, 2, false, Placement::Column},
                                 {4, 1, 3, 15, false, 2, false, Placement::Column},
                                 {3, 1, 3, 8, true, 2, true, Placement::RegionColumns},
                                 {4, 1, 3, 10, false, 2, false, Placement::RegionColumns},
                                 {6, 1, 3, 10, false, 2, false, Placement::RegionColumns},
                                 {4, 0, 3, 10, true, 2, false, Placement::RegionColumns}};
    cases.insert(cases.end(), std::begin(inColumns), std::end(inColumns));
    for (const auto& c : cases) {
        int word = 0;
        const auto lines = [&word](int count) { return numberedLines(word, count); };
        std::string rows;
        for (int row = 0; row < c.spanned; ++row) {
            rows += "<fo:table-row>";
            for (int column = 0; column < c.columns; ++column) {
                if (column == c.spanningColumn) {
                    if (row == 0)
                        rows += "<fo:table-cell number-rows-spanned=\"" + std::to_string(c.spanned) + "\">" +
                                lines(50) + "</fo:table-cell>";
                    continue;
                }
                rows += "<fo:table-cell>" + lines(6);
                if (row > 0 && column == (c.spanningColumn + 1) % c.columns)
                    rows += std::string("<fo:block><fo:footnote") +
                            (c.placement == Placement::Column ? R"( kzn:footnote-position="column")" : "") +
                            "><fo:inline> w" + std::to_string(word++) + "</fo:inline><fo:footnote-body>" +
                            lines(c.footnoteLines) + "</fo:footnote-body></fo:footnote></fo:block>";
                rows += "</fo:table-cell>";
            }
            rows += "</fo:table-row>";
        }
        std::string columns, header, footer;
        for (int column = 0; column < c.columns; ++column) {
            columns += "<fo:table-column column-width=\"" + std::to_string(c.bodyColumns == 1 ? 260 / c.columns : 40) +
                       "pt\"/>";
            header += "<fo:table-cell><fo:block>Head</fo:block></fo:table-cell>";
            footer += "<fo:table-cell><fo:block>Foot</fo:block></fo:table-cell>";
        }
        if (c.header)
            columns += "<fo:table-header><fo:table-row>" + header + "</fo:table-row></fo:table-header>";
        if (c.footer)
            columns += "<fo:table-footer><fo:table-row>" + footer + "</fo:table-row></fo:table-footer>";
        std::string table = lines(3) + R"(<fo:table table-layout="fixed">)";
        table += columns;
        table += "<fo:table-body>";
        table += rows;
        table += "</fo:table-body></fo:table>";
        std::string xml = document(table);
        xml.replace(xml.find(R"(page-width="200pt" page-height="145pt" margin="20pt")"), 52,
                    R"(page-width="300pt" page-height="200pt" margin="0pt")");
        const std::string region =
            (c.bodyColumns > 1 ? R"( column-count=")" + std::to_string(c.bodyColumns) + R"(" column-gap="10pt")"
                               : std::string());
        xml.replace(xml.find("<fo:region-body/>"), 17,
                    c.placement == Placement::RegionColumns
                        ? "<fo:region-body" + region +
                              R"(><kzn:footnote-region column-count="2" column-gap="10pt"/></fo:region-body>)"
                        : "<fo:region-body" + region + "/>");
        const std::string what = "spanning " + std::to_string(c.spanned) + " rows in column " +
                                 std::to_string(c.spanningColumn + 1) + " of " + std::to_string(c.columns) + ", " +
                                 std::to_string(c.footnoteLines) + "-line footnotes" + (c.header ? ", a header" : "") +
                                 (c.footer ? ", a footer" : "") +
                                 (c.placement == Placement::Column          ? ", in their column"
                                  : c.placement == Placement::RegionColumns ? ", in footnote columns"
                                                                            : "") +
                                 (c.bodyColumns > 1 ? ", in " + std::to_string(c.bodyColumns) + " body columns" : "");
        expectEveryWordOnce(xml, what);
        expectLinesWithinTheirPages(xml, what);
        if (c.bodyColumns > 1)
            expectLinesWithinTheirColumnsAndFootnotes(xml, what);
    }
}

// The same table with a before float anchored in each later row's cell in place of a footnote. A re-layout that
// began in the spanning cell's content joined the cell beside it with the piece it was still being laid out in,
// and counted it finished: the rest of that cell, the float's anchor and the float were never made (up to 19 words
// lost). With a float in the spanning cell too, a float anchored in a later row's cell that page making had sent on
// to a page the re-layout took back was lost with that page: its object follows the restart, but its anchor,
// laid out before the spanning cell's content, stayed. A footnote cited after the float in the same cell was taken
// back by a re-layout beginning in the spanning cell, though the cell that cites it stood beside and stayed; and one
// that relocation had moved on to the next page was lost when a re-layout took that page back, its citation kept.
// Beside a spanning cell in the middle of three, a float anchored in a cell laid out late, on a page whose next page
// was made already, was sent on there and stood past that page's foot, since page making had moved the page's
// floats before. In two body columns, a re-layout that page making asked for while the spanning cell's rest was
// being formatted resumed at the later rows beside it and passed over that rest (its last 14 lines lost). The pages
// are also counted as drawn, each as it was handed out: with the spanning cell last of three, citing a footnote
// every ten lines, a page was handed out while the next page, closed, still held the rows going on from it; a float
// anchored there laid that page out again, the re-layout reached back through the cells' pieces to the page drawn,
// and one of its footnotes went on to the next page and was drawn on both. With the spanning cell in the middle of
// three and ten lines before the table, the same re-layout took back the lines of a later row's cell that stood on
// the page drawn and made them there again after it was handed out: three lines were drawn on no page. In one
// column, beside a spanning cell in the middle of three, a fifteen-line float that moved to the next page left the
// text no room there with the footnote cited after it, and the rest of the spanning cell stood at the foot of that
// room; once the footnote went on, the page was not laid out again, its break was sought from there, and two lines
// stood below the page's foot (w20 and w21).
TEST(FootnoteRelocation, FloatsBesideACellSpanningRowsKeepEveryWordOnce)
{
    struct Variant
    {
        int spanned;
        int floatLines;
        bool inSpanningCell = false; // a float in the spanning cell's content as well
        int footnoteLines = 0;       // a footnote cited after the float, in the same cell
        int spanningColumn = 0;
        int columns = 2;
        int bodyColumns = 1;
        int leading = 3;           // lines before the table
        int spanningFootnotes = 0; // a four-line footnote cited after every so many lines of the spanning cell
    };
    std::vector<Variant> cases = {{3, 7},           {3, 12},          {3, 15},          {4, 7},
                                  {4, 12},          {4, 15},          {2, 12, true},    {2, 15, true},
                                  {3, 5, false, 2}, {4, 5, false, 2}, {2, 12, true, 2}, {2, 15, true, 5}};
    // The spanning cell in the middle of three, and in the first of two in two body columns.
    const Variant elsewhere[] = {{3, 12, false, 0, 1, 3},
                                 {6, 7, false, 0, 0, 2, 2},
                                 {6, 5, false, 6, 2, 3, 2, 20, 10},
                                 {4, 5, false, 2, 1, 3, 2, 10},
                                 {3, 15, false, 3, 1, 3}};
    cases.insert(cases.end(), std::begin(elsewhere), std::end(elsewhere));
    for (const auto& c : cases) {
        int word = 0;
        const auto lines = [&word](int count) { return numberedLines(word, count); };
        const auto anchoredFloat = [&] {
            const std::string anchor = " w" + std::to_string(word++);
            return "<fo:block>" + anchor + R"(<fo:float float="before">)" + lines(c.floatLines) +
                   "</fo:float></fo:block>";
        };
        const auto footnote = [&](int count) {
            const std::string citation = " w" + std::to_string(word++);
            return "<fo:block><fo:footnote><fo:inline>" + citation + "</fo:inline><fo:footnote-body>" + lines(count) +
                   "</fo:footnote-body></fo:footnote></fo:block>";
        };
        std::string rows;
        for (int row = 0; row < c.spanned; ++row) {
            rows += "<fo:table-row>";
            for (int column = 0; column < c.columns; ++column) {
                if (column == c.spanningColumn) {
                    if (row > 0)
                        continue;
                    rows += "<fo:table-cell number-rows-spanned=\"" + std::to_string(c.spanned) + "\">";
                    for (int line = 1; line <= 50; ++line) {
                        rows += lines(1);
                        if (line == 20 && c.inSpanningCell)
                            rows += anchoredFloat();
                        if (c.spanningFootnotes && line % c.spanningFootnotes == 0)
                            rows += footnote(4);
                    }
                    rows += "</fo:table-cell>";
                    continue;
                }
                rows += "<fo:table-cell>" + lines(6);
                if (row > 0 && column == (c.spanningColumn + 1) % c.columns) {
                    rows += anchoredFloat();
                    if (c.footnoteLines)
                        rows += footnote(c.footnoteLines);
                }
                rows += "</fo:table-cell>";
            }
            rows += "</fo:table-row>";
        }
        std::string columns;
        for (int column = 0; column < c.columns; ++column)
            columns += "<fo:table-column column-width=\"" +
                       std::to_string((c.bodyColumns == 1 ? 260 : 130) / c.columns) + "pt\"/>";
        std::string table = lines(c.leading) + R"(<fo:table table-layout="fixed">)";
        table += columns;
        table += "<fo:table-body>";
        table += rows;
        table += "</fo:table-body></fo:table>";
        std::string xml = document(table);
        xml.replace(xml.find(R"(page-width="200pt" page-height="145pt" margin="20pt")"), 52,
                    R"(page-width="300pt" page-height="200pt" margin="0pt")");
        xml.replace(xml.find(R"(line-height="20pt")"), 18, R"(line-height="12pt")");
        if (c.bodyColumns > 1)
            xml.replace(xml.find("<fo:region-body/>"), 17,
                        R"(<fo:region-body column-count=")" + std::to_string(c.bodyColumns) +
                            R"(" column-gap="10pt"/>)");
        const std::string what =
            "spanning " + std::to_string(c.spanned) + " rows in column " + std::to_string(c.spanningColumn + 1) +
            " of " + std::to_string(c.columns) + ", " + std::to_string(c.floatLines) + "-line floats" +
            (c.inSpanningCell ? ", one in the spanning cell" : "") + (c.footnoteLines ? ", footnotes after them" : "") +
            (c.spanningFootnotes ? ", footnotes in the spanning cell" : "") + ", " + std::to_string(c.leading) +
            " lines before" + (c.bodyColumns > 1 ? ", in " + std::to_string(c.bodyColumns) + " body columns" : "");
        ParsedFO parsed = parseFO(xml);
        const auto pages = formatPages(parsed);
        expectEveryWordOnce(xml, pages, what);
        expectTextFromTheTopOrBelowItsFloats(pages, what);
        expectEveryWordOnceAsDrawn(xml, what);
        expectLinesWithinTheirPages(xml, what);
    }
}

// Mended: a side note taller than its region, cited in the cell beside one spanning two rows, is cut at the foot of
// the first page and its rest goes on to the next; the re-layout that the float of the spanning cell's row asks for
// there, from within the spanning cell, took the rest away with the side notes made from its restart on, while its
// citation stayed on the first page and nothing made it again: the rest's words were lost.
TEST(FootnoteRelocation, TheRestOfASideNoteSentOnStaysThroughARelayoutOfItsNewPage)
{
    const struct
    {
        bool inSpanningCell; // a float in the spanning cell's content as well
        int noteRow;         // the row whose cell beside the spanning one cites the note
    } cases[] = {{false, 0}, {false, 1}, {true, 0}};
    for (const auto& c : cases) {
        int word = 0;
        const auto lines = [&word](int count) {
            std::string text;
            for (int line = 0; line < count; ++line)
                text += "<fo:block> w" + std::to_string(word++) + "</fo:block>";
            return text;
        };
        const auto anchoredFloat = [&] {
            const std::string anchor = " w" + std::to_string(word++);
            return "<fo:block>" + anchor + R"(<fo:float float="before">)" + lines(3) + "</fo:float></fo:block>";
        };
        const auto sideNote = [&] {
            std::string text = "<fo:block> w" + std::to_string(word++) +
                               R"( <fo:footnote kzn:footnote-position="end"><fo:inline>*</fo:inline>)"
                               "<fo:footnote-body><fo:block>";
            for (int at = 0; at < 40; ++at)
                text += " w" + std::to_string(word++);
            return text + "</fo:block></fo:footnote-body></fo:footnote></fo:block>";
        };
        std::string rows;
        for (int row = 0; row < 2; ++row) {
            rows += "<fo:table-row>";
            if (row == 0)
                rows += R"(<fo:table-cell number-rows-spanned="2">)" + lines(20) +
                        (c.inSpanningCell ? anchoredFloat() : std::string()) + lines(30) + "</fo:table-cell>";
            rows += "<fo:table-cell>" + lines(6) + (row > 0 ? anchoredFloat() : std::string()) +
                    (row == c.noteRow ? sideNote() : std::string()) + "</fo:table-cell></fo:table-row>";
        }
        std::string xml = document(lines(3) +
                                       R"(<fo:table table-layout="fixed"><fo:table-column column-width="110pt"/>)"
                                       R"(<fo:table-column column-width="110pt"/><fo:table-body>)" +
                                       rows + "</fo:table-body></fo:table>",
                                   {.lineHeight = "12pt", .width = "300pt", .height = "200pt", .margin = "0pt"});
        xml.replace(xml.find("<fo:region-body/>"), 17,
                    R"(<fo:region-body margin-right="60pt"/><fo:region-end extent="50pt"/>)");
        const std::string what = std::string("note cited in row ") + std::to_string(c.noteRow + 1) +
                                 (c.inSpanningCell ? ", a float in the spanning cell" : "");
        expectEveryWordOnce(xml, what);
    }
}

// Mended: a side note goes with a re-layout exactly when its citation does. A float in a cell spanning two rows,
// on the second page, lays the page out again from within that cell; a note cited in a cell beside it, in the
// spanning cell's row or in the next, follows the restart in the document, but that cell is kept and not laid out
// again, so the note went and nothing made it again (its words were lost). A note cited in the spanning cell before
// the float stays, and one cited after it is made again with its citation.
TEST(FootnoteRelocation, ASideNoteGoesWithARelayoutExactlyWhenItsCitationDoes)
{
    enum Cell
    {
        Spanning,
        BesideInItsRow,
        BesideInTheNextRow
    };
    const struct
    {
        const char* what;
        Cell cell;    // the cell that cites the note
        int citedAt;  // the lines of that cell before the citation
        int floatAt;  // the lines of the spanning cell before its float
        int spanning; // the spanning cell's lines
        int beside;   // the lines of each cell beside it
        int noteWords;
    } cases[] = {
        {"cited in the spanning cell before the restart", Spanning, 5, 30, 49, 12, 40},
        {"cited in the spanning cell after the restart", Spanning, 40, 30, 49, 12, 40},
        {"cited beside the spanning cell in its row", BesideInItsRow, 13, 26, 60, 13, 3},
        {"cited beside the spanning cell in the next row", BesideInTheNextRow, 12, 30, 49, 12, 40},
        {"cited in the next row, a short spanning cell", BesideInTheNextRow, 5, 30, 42, 9, 10},
    };
    for (const auto& c : cases) {
        int word = 0;
        const auto line = [&word] { return "<fo:block> w" + std::to_string(word++) + "</fo:block>"; };
        const auto anchoredFloat = [&] {
            const std::string anchor = " w" + std::to_string(word++);
            std::string text = "<fo:block>" + anchor + R"(<fo:float float="before">)";
            for (int at = 0; at < 3; ++at)
                text += line();
            return text + "</fo:float></fo:block>";
        };
        const auto sideNote = [&] {
            std::string text = "<fo:block> w" + std::to_string(word++) +
                               R"( <fo:footnote kzn:footnote-position="end"><fo:inline>*</fo:inline>)"
                               "<fo:footnote-body><fo:block>";
            for (int at = 0; at < c.noteWords; ++at)
                text += " w" + std::to_string(word++);
            return text + "</fo:block></fo:footnote-body></fo:footnote></fo:block>";
        };
        // A cell of `count` lines, with the note's citation where the case puts it and the float where it goes.
        const auto cell = [&](Cell which, int count) {
            std::string text;
            for (int at = 0; at <= count; ++at) {
                if (which == c.cell && at == c.citedAt)
                    text += sideNote();
                if (which == Spanning && at == c.floatAt)
                    text += anchoredFloat();
                if (at < count)
                    text += line();
            }
            return text;
        };
        std::string flow;
        for (int at = 0; at < 3; ++at)
            flow += line();
        flow += R"(<fo:table table-layout="fixed"><fo:table-column column-width="110pt"/>)"
                R"(<fo:table-column column-width="110pt"/><fo:table-body><fo:table-row>)"
                R"(<fo:table-cell number-rows-spanned="2">)";
        flow += cell(Spanning, c.spanning) + "</fo:table-cell><fo:table-cell>";
        flow += cell(BesideInItsRow, c.beside) + "</fo:table-cell></fo:table-row><fo:table-row><fo:table-cell>";
        flow += cell(BesideInTheNextRow, c.beside) + "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
        std::string xml = document(flow, {.lineHeight = "12pt", .width = "300pt", .height = "200pt", .margin = "0pt"});
        xml.replace(xml.find("<fo:region-body/>"), 17,
                    R"(<fo:region-body margin-right="60pt"/><fo:region-end extent="50pt"/>)");
        expectEveryWordOnce(xml, c.what);
    }
}

// Mended: a re-layout that resumes within a side note's citation lays the citation out on and makes its note again
// after it, though the citation stays on the page. Here a re-layout after the float that follows the third note
// resumes within that note's citation; the note made again stood beside the one kept (its word twice).
TEST(FootnoteRelocation, ASideNoteWhoseCitationARelayoutResumesInIsMadeOnce)
{
    const std::string flow =
        R"(<fo:block><fo:inline font-weight="bold">rudo</fo:inline> dedu tefa refe tifi lafo sefu piga )"
        R"(zege gagi zego magu deke foki biko luku gala kile nili galo mulu mema teme pemi kemo nimu mana )"
        R"(kine nani gano denu gapa vape <fo:footnote kzn:footnote-position="start"><fo:inline )"
        R"(baseline-shift="super" font-size="6pt">1</fo:inline><fo:footnote-body><fo:block )"
        R"(font-size="6pt">1</fo:block></fo:footnote-body></fo:footnote> fiva vuve favi lovo givu daza )"
        R"(laze duzi buzo <fo:inline font-weight="bold">buzu</fo:inline> fubaba dabeba</fo:block><fo:block )"
        R"(space-after="6pt" text-align="end">febuba todaba modeba sedoba peduba fufaba vefeba lefiba )"
        R"(lifoba sufuba gagaba nugeba gogiba gogoba piguba sukaba lekeba vikiba rokoba nokuba salaba )"
        R"(deleba miliba zaloba buluba zemaba komeba semoba dumuba boneba laniba nonoba lanuba )"
        R"(<fo:footnote kzn:footnote-position="start"><fo:inline baseline-shift="super" )"
        R"(font-size="6pt">2</fo:inline><fo:footnote-body><fo:block )"
        R"(font-size="6pt">2</fo:block></fo:footnote-body></fo:footnote> bopuba leraba dereba zoriba )"
        R"(liroba karuba kosaba ziseba</fo:block><fo:block space-before="2pt">kesiba masoba visuba titaba )"
        R"(peteba sitiba vitoba tituba pavaba toveba biviba sevoba bevuba zezaba )"
        R"(fozeba</fo:block><fo:block>rasibe tisobe rosube zatabe gatebe tutibe kutobe latube kevabe )"
        R"(nivebe rovibe tovobe luvube lezabe muzebe gizibe tuzobe sazube robabi fobebi gabibi bobobi )"
        R"(bebubi zidabi kedebi kodibi dodobi gedubi <fo:footnote kzn:footnote-position="start"><fo:inline )"
        R"(baseline-shift="super" font-size="6pt">3</fo:inline><fo:footnote-body><fo:block )"
        R"(font-size="6pt">3 mifabi</fo:block></fo:footnote-body></fo:footnote> borabi kurebi <fo:float )"
        R"(float="start"><fo:block-container width="50pt"><fo:block border="0.5pt solid black" )"
        R"(padding="1pt">garobi</fo:block></fo:block-container></fo:float></fo:block>)";
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="Liberation Serif" font-size="7pt" line-height="8.4pt"><fo:layout-master-set>)"
        R"(<fo:simple-page-master master-name="p" page-width="250pt" page-height="150pt" margin="14pt">)"
        R"(<fo:region-body margin-left="64pt" column-count="3" column-gap="14pt"/><fo:region-start extent="58pt"/>)"
        R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
        R"(<fo:flow flow-name="xsl-region-body">)" +
        flow + "</fo:flow></fo:page-sequence></fo:root>";
    // The words of the text and of the notes, each once.
    const auto isWord = [](const std::string& word) { return std::isalpha(static_cast<unsigned char>(word[0])) != 0; };
    std::map<std::string, int> expected;
    std::istringstream text(std::regex_replace(flow, std::regex("<[^>]*>"), " "));
    for (std::string word; text >> word;)
        if (isWord(word))
            ++expected[word];
    ParsedFO parsed = parseFO(xml);
    std::map<std::string, int> found;
    for (PageViewportArea* page : formatPages(parsed))
        countWords(page, found, isWord);
    expectWords(expected, found, "a re-layout resuming in a citation");
}

// A table in two body columns whose cells spanning rows all go on into the next page past the row they began in,
// so that the page's first row begins there and holds nothing but their pieces; a before float anchored lower on
// that page takes room at its head. The re-layout it asks for found no place to begin in such a row, and the page
// kept the breaks chosen without the float: the lines pushed past its foot were lost (up to 21 words).
TEST(FootnoteRelocation, AFloatBelowARowOfNothingButSpanningPiecesLaysThePageOutAgain)
{
    const struct
    {
        int leading;
        int spanningLines;
        int floatLines;
    } cases[] = {{27, 16, 2}, {27, 17, 5}, {28, 15, 5}, {29, 15, 2}};
    for (const auto& c : cases) {
        int word = 0;
        const auto lines = [&word](int count) { return numberedLines(word, count); };
        const auto cell = [&](int count, int spanned = 1, bool anchor = false) {
            std::string content = lines(count);
            if (anchor) {
                content += "<fo:block> w" + std::to_string(word++) + R"(<fo:float float="before">)" +
                           lines(c.floatLines) + "</fo:float></fo:block>" + lines(1);
            }
            const std::string span =
                spanned > 1 ? R"( number-rows-spanned=")" + std::to_string(spanned) + R"(")" : std::string();
            content.insert(0, "<fo:table-cell" + span + ">");
            content += "</fo:table-cell>";
            return content;
        };
        const auto row = [](const std::string& cells) { return "<fo:table-row>" + cells + "</fo:table-row>"; };
        const std::string leading = lines(c.leading);
        std::string rows = row(cell(2) + cell(2) + cell(2));
        rows += row(cell(c.spanningLines, 2) + cell(c.spanningLines, 2) + cell(c.spanningLines + 2, 3));
        rows += row("");
        rows += row(cell(3) + cell(3));
        for (int r = 0; r < 8; ++r)
            rows += row(cell(3, 1, r == 4) + cell(3) + cell(3));
        std::string content = leading;
        content += R"(<fo:table table-layout="fixed"><fo:table-column column-width="45pt"/>)"
                   R"(<fo:table-column column-width="45pt"/><fo:table-column column-width="45pt"/><fo:table-body>)";
        content += rows;
        content += "</fo:table-body></fo:table>";
        content += lines(30);
        std::string xml = document(content);
        xml.replace(xml.find(R"(page-width="200pt" page-height="145pt" margin="20pt")"), 52,
                    R"(page-width="300pt" page-height="200pt" margin="0pt")");
        xml.replace(xml.find(R"(line-height="20pt")"), 18, R"(line-height="12pt")");
        xml.replace(xml.find("<fo:region-body/>"), 17, R"(<fo:region-body column-count="2" column-gap="10pt"/>)");
        const std::string what = std::to_string(c.leading) + " lines before, " + std::to_string(c.spanningLines) +
                                 "-line spanning cells, " + std::to_string(c.floatLines) + "-line float";
        expectEveryWordOnce(xml, what);
        expectLinesWithinTheirPages(xml, what);
    }
}

// A block that ends its page with a forced break cites a footnote and anchors an empty float that moves to the next
// page, so the column already continues in a piece waiting for that page when the break cuts it. The break is made
// once: the text after it stands beside the float on the second page and goes on there, never into a page handed
// out already. Made again, it sent that piece on whole, handed out its page with nothing but the float, and the last
// block, with its footnote when it cites one (whose end lays the page out again), was drawn on no page.
TEST(FootnoteRelocation, TheTextAfterAForcedBreakBesideAFloatMovedOnIsDrawnOnce)
{
    PageSettings page;
    page.font = "Liberation Serif";
    page.lineHeight = "1.15";
    page.width = "298pt";
    page.height = "420pt";
    page.margin = "36pt";
    const auto footnote = [](const std::string& words) {
        return "<fo:footnote><fo:inline/><fo:footnote-body><fo:block>" + words +
               "</fo:block></fo:footnote-body></fo:footnote>";
    };
    for (const bool lastCites : {true, false}) {
        const std::string last = " w17 w18 w19 w20 w21";
        const std::string xml = document(
            "<fo:block><fo:block break-after=\"page\"> w01 w02 w03 w04 w05 w06 w07 w08 w09 w10 " +
                footnote(" w11 w12 w13 w14 w15") +
                R"( <fo:float kzn:float-x="inside" kzn:float-move="next"><fo:block-container/></fo:float> </fo:block>)"
                " w16 </fo:block><fo:block> " +
                (lastCites ? footnote(last) : last) + " w22 w23 w24 w25</fo:block>",
            page);
        const std::string what = std::string("text after a forced break beside a float moved on, the last block ") +
                                 (lastCites ? "citing a footnote" : "without one");
        expectEveryWordOnceAsDrawn(xml, what);
        ParsedFO parsed = parseFO(xml);
        EXPECT_EQ(formatPages(parsed).size(), 2u) << what;
    }
}

// A block kept together that runs over several pages cites, on a later page, a footnote that must stand on the
// page of its citation and no longer fits below what precedes the citation there. The piece that begins the page
// once went on whole to the next page with its footnote, met the same room there, and so on: every page it left
// stood empty (seventeen in a generated document, until re-layout was given up). The keep gives way before the
// citation's line instead.
TEST(FootnoteRelocation, AKeptBlockCitingAKeptFootnoteLeavesNoPageEmpty)
{
    const auto lines = [](int first, int last) {
        std::string text;
        for (int i = first; i <= last; ++i)
            text += "<fo:block> w" + std::to_string(i) + "</fo:block>";
        return text;
    };
    const std::string citing = R"(<fo:block> w9<fo:footnote kzn:footnote-keep="always"><fo:inline> w10</fo:inline>)"
                               R"(<fo:footnote-body><fo:block> w11</fo:block><fo:block> w12</fo:block>)"
                               R"(</fo:footnote-body></fo:footnote></fo:block>)";
    const std::string xml = document(R"(<fo:block keep-together.within-page="always">)" + lines(1, 8) + citing +
                                     lines(13, 20) + "</fo:block>");
    ParsedFO parsed = parseFO(xml);
    const auto pages = formatPages(parsed);
    std::vector<int> pageWords;
    for (PageViewportArea* page : pages) {
        std::map<std::string, int> found;
        countWords(page, found);
        pageWords.push_back(static_cast<int>(found.size()));
    }
    EXPECT_THAT(pageWords, ::testing::Each(::testing::Gt(0)));
    expectEveryWordOnce(xml, pages, "kept block");
}

// A footnote cited by an asterisk, its body the words w<f><first>x to w<f><last>x.
std::string starredFootnote(const KindWords& words, int first, int last)
{
    return R"(<fo:footnote><fo:inline baseline-shift="super" font-size="6pt">*</fo:inline><fo:footnote-body><fo:block>)" +
           words('f', first, last) + "</fo:block></fo:footnote-body></fo:footnote>";
}

// A table row of bordered cells holding the given texts.
std::string borderedRow(const std::vector<std::string>& cells)
{
    std::string xml = "<fo:table-row>";
    for (const std::string& cell : cells)
        xml += R"(<fo:table-cell border="0.5pt solid black" padding="2pt"><fo:block>)" + cell +
               "</fo:block></fo:table-cell>";
    return xml + "</fo:table-row>";
}

// Mended: a table row going on over pages, the later cell of the row before citing a footnote cut over the pages
// after its citation's. Laying the first cell out again from a later page, while the citation's line was out of the
// tree, dropped the footnote's rest from the page before as made again with its citation; the part it continues
// stayed two pages up and nothing made the rest again, so its last words were lost.
TEST(FootnoteRelocation, TheRestOfAFootnoteWhoseFirstPartStaysIsKeptByARelayoutOfItsRow)
{
    std::map<std::string, int> expected;
    // The words w<kind><first>x to w<kind><last>x, as wide as those of the document that showed the loss.
    const KindWords words{expected};
    std::string table = R"(<fo:table table-layout="fixed" width="100%">)";
    for (int column = 0; column < 3; ++column)
        table += R"x(<fo:table-column column-width="proportional-column-width(1)"/>)x";
    table += "<fo:table-header>" + borderedRow({"z0", "z1", "z2"}) + "</fo:table-header><fo:table-footer>" +
             borderedRow({"zf0", "zf1", "zf2"}) + "</fo:table-footer><fo:table-body>" +
             borderedRow(
                 {words('t', 1, 11), words('t', 12, 18) + " " + starredFootnote(words, 19, 79), words('t', 80, 82)}) +
             borderedRow({words('t', 83, 134), words('t', 135, 136) + " " + starredFootnote(words, 137, 209),
                          words('t', 210, 221)}) +
             "</fo:table-body></fo:table>";
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="Liberation Sans" font-size="8pt" line-height="1.3"><fo:layout-master-set>)"
        R"(<fo:simple-page-master master-name="p" page-width="240pt" page-height="300pt" margin="36pt">)"
        R"(<fo:region-body margin-top="20pt" margin-bottom="30pt"/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body">)" +
        table + "</fo:flow></fo:page-sequence></fo:root>";

    expectWordsFormatted(xml, expected, "footnote cut below a row going on");
}

// A table row going on over pages of other widths, a cell of it citing a long footnote that finds no room on its
// citation's page: each relayout of the row laid the citation out again, made the footnote anew and moved it on,
// while the one moved on before stayed on the later page, so that its words were printed again and again.
TEST(FootnoteRelocation, AFootnoteMovedOnFromItsCitationsPageIsNotMadeAgainByARelayoutOfItsRow)
{
    std::map<std::string, int> expected;
    const KindWords words{expected};
    std::string table = R"(<fo:table table-layout="fixed" width="100%">)";
    for (int column = 0; column < 3; ++column)
        table += R"x(<fo:table-column column-width="proportional-column-width(1)"/>)x";
    table += "<fo:table-footer>" + borderedRow({"zf0", "zf1", "zf2"}) + "</fo:table-footer><fo:table-body>" +
             borderedRow({words('t', 1451, 1460), words('t', 1461, 1471), words('t', 1472, 1578)}) +
             borderedRow({words('t', 1579, 1589), words('t', 1590, 1592), words('t', 1593, 1603)}) +
             borderedRow({words('t', 1621, 1621), words('t', 1622, 1628) + " " + starredFootnote(words, 1629, 1641),
                          words('t', 1642, 1646)}) +
             borderedRow({words('t', 1647, 1656), words('t', 1657, 1660), words('t', 1661, 1669)}) +
             borderedRow({words('t', 1670, 1819), words('t', 1820, 1830),
                          words('t', 1831, 1841) + " " + starredFootnote(words, 1842, 1994)}) +
             "</fo:table-body></fo:table>";
    const auto master = [](const char* name, const char* width, const char* margin, const char* top) {
        return std::string(R"(<fo:simple-page-master master-name=")") + name + R"(" page-width=")" + width +
               R"(" page-height="420pt" margin=")" + margin + R"("><fo:region-body margin-top=")" + top +
               R"(" margin-bottom="30pt"/></fo:simple-page-master>)";
    };
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="DejaVu Sans" font-size="8pt" line-height="1.3"><fo:layout-master-set>)" +
        master("first", "300pt", "36pt", "20pt") + master("odd", "240pt", "20pt", "20pt") +
        master("even", "300pt", "36pt", "30pt") +
        R"(<fo:page-sequence-master master-name="seq"><fo:repeatable-page-master-alternatives>)"
        R"(<fo:conditional-page-master-reference master-reference="first" page-position="first"/>)"
        R"(<fo:conditional-page-master-reference master-reference="odd" odd-or-even="odd"/>)"
        R"(<fo:conditional-page-master-reference master-reference="even" odd-or-even="even"/>)"
        R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="seq"><fo:flow flow-name="xsl-region-body">)" +
        table + "</fo:flow></fo:page-sequence></fo:root>";

    expectWordsFormatted(xml, expected, "footnote moved on below a row going on");
}

// Mended: a block kept with the next, whose end float taller than any page moves on with its anchor, sends the line
// citing a footnote at its end on to the next page while that footnote stands at the foot of the page before, which
// then counted ready for drawing. The next page took the footnote back and made it again beside its citation, and the
// host had drawn it on both pages. A page is not handed out while the page after it is formatted and it holds a
// footnote cited later or on no page.
TEST(FootnoteRelocation, AFootnoteWhoseCitationGoesOnIsNotDrawnOnThePageBefore)
{
    std::map<std::string, int> expected;
    const KindWords run{expected};
    const std::string master = R"(<fo:region-body margin-top="30pt" margin-bottom="20pt" column-count="2"/>)"
                               R"(<fo:region-before/><fo:region-after/></fo:simple-page-master>)";
    const std::string xml =
        R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions")"
        R"( font-family="Liberation Sans" font-size="8pt" line-height="1.3"><fo:layout-master-set>)"
        R"(<fo:simple-page-master master-name="m0" page-width="300pt" page-height="420pt" margin="20pt">)" +
        master + R"(<fo:simple-page-master master-name="m1" page-width="595pt" page-height="842pt" margin="20pt">)" +
        master +
        R"(<fo:page-sequence-master master-name="seq"><fo:repeatable-page-master-alternatives>)"
        R"(<fo:conditional-page-master-reference master-reference="m0" page-position="first"/>)"
        R"(<fo:conditional-page-master-reference master-reference="m1"/>)"
        R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="seq"><fo:static-content flow-name="xsl-region-before">)"
        R"(<fo:block>zhead <fo:page-number/></fo:block></fo:static-content><fo:flow flow-name="xsl-region-body">)" +
        "<fo:block>" + run('b', 13, 24) + "  " + run('b', 33, 195) + " <fo:float float=\"before\"><fo:block>" +
        run('p', 196, 406) + "</fo:block></fo:float></fo:block><fo:block>" + run('b', 407, 605) +
        " <fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>" + run('f', 642, 642) +
        " </fo:block></fo:footnote-body></fo:footnote></fo:block><fo:block span=\"all\">" + run('b', 646, 772) +
        "</fo:block><fo:block>" + run('b', 773, 789) +
        " <fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>" + run('f', 790, 828) +
        "</fo:block></fo:footnote-body></fo:footnote> " + run('b', 830, 831) +
        "</fo:block><fo:block keep-with-next=\"always\">" + run('b', 838, 880) +
        " <fo:float float=\"left\"><fo:block-container height=\"200pt\"><fo:block>" + run('s', 883, 884) +
        " </fo:block></fo:block-container></fo:float> " + run('b', 890, 915) +
        " <fo:float float=\"before\"><fo:block>" + run('p', 916, 934) + "</fo:block></fo:float> " +
        run('b', 935, 1069) +
        " <fo:float float=\"end\" kzn:float-move=\"auto-move\"><fo:block-container width=\"60pt\" "
        "height=\"900pt\"><fo:block>" +
        run('s', 1079, 1079) + " </fo:block></fo:block-container></fo:float> " + run('b', 1082, 1112) +
        " <fo:footnote><fo:inline>*</fo:inline><fo:footnote-body><fo:block>" + run('f', 1113, 1113) +
        " </fo:block></fo:footnote-body></fo:footnote></"
        "fo:block><fo:list-block><fo:list-item><fo:list-item-label><fo:block>z2.</fo:block></"
        "fo:list-item-label><fo:list-item-body><fo:block>" +
        run('l', 1144, 1165) + "</fo:block></fo:list-item-body></fo:list-item></fo:list-block><fo:block>" +
        run('b', 1196, 1353) + " </fo:block><fo:block>" + run('b', 2005, 2021) + "  " + run('b', 2084, 2099) +
        " <fo:float kzn:float-y=\"after\"><fo:block>" + run('p', 2132, 2132) + " </fo:block></fo:float></fo:block>" +
        "</fo:flow></fo:page-sequence></fo:root>";
    HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, xml, u"file:///drawn.fo");
    std::map<std::string, int> drawn;
    pullAsHost(*document.formatter, [&drawn](Area& page) { countWords(&page, drawn); });
    EXPECT_EQ(drawn, expected);
}

} // namespace
} // namespace GyrEngine::testing
