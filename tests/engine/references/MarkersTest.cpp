// Markers and their retrieval: which marker a retrieve point takes on a page, by position, boundary and condition,
// and that retrieved content never retrieves itself and always goes back to its place.
#include "PagedDocumentFixture.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOMarker.h"
#include "fotree/MarkerList.h"
#include "fotree/elements/AllFOs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
using ::testing::ElementsAre;
namespace name = ZuCommonNS::name;

namespace {

// The marker comes first in its block, before the text, and has the fixed class "c" that
// retrieve() asks for. The attributes go on the block and not on the marker, so a page break moves
// both together.
std::string marked(const std::string& word, const std::string& text, const std::string& attributes = "")
{
    return "<fo:block " + attributes + "><fo:marker marker-class-name=\"c\">" + word + "</fo:marker>" + text +
           "</fo:block>";
}

std::string retrieve(const std::string& attributes)
{
    // The brackets make an empty retrieval visible: a footer that retrieves nothing still has a
    // line, "[]", which differs from a page without a footer.
    return "<fo:block>[<fo:retrieve-marker retrieve-class-name=\"c\" " + attributes + "/>]</fo:block>";
}

// Words enough for `lines` lines of the page body.
std::string words(int lines)
{
    std::string text;
    // The number runs from 10 to 99 and starts again, so a word with its space always takes four
    // characters. A body line of 260pt holds about 43 characters of 6pt, up to eleven words, so
    // ten per line still reach the last line asked for: 60 words give six lines, 80 give eight.
    for (int i = 0; i < 10 * lines; ++i)
        text += "w" + std::to_string(10 + i % 90) + " ";
    return text;
}

// The footer of each page.
std::vector<std::string> footers(const FormattedPages& pages)
{
    std::vector<std::string> seen;
    // The footer is the last line collected on a page; a page without lines gives an empty string,
    // so the result keeps one entry per page.
    for (const auto& lines : pages.lines)
        seen.push_back(lines.empty() ? "" : lines.back());
    return seen;
}

} // namespace

struct RetrievalCase
{
    const char* attributes;
    // One entry per page, from page 1 on, so the length also fixes the number of pages.
    std::vector<std::string> footers;
};

class MarkerRetrieval : public ::testing::TestWithParam<RetrievalCase>
{
};

// Page 1: A; page 2: B and C; pages 3 and 4: D; page 5: nothing marked.
TEST_P(MarkerRetrieval, ChoosesByPositionAndBoundary)
{
    // B and C share page 2, which tells first from last. D has six lines on pages of three, so it
    // starts on page 3 and merely continues on page 4.
    const std::string flow = marked("A", "a") + marked("B", "b", "break-before=\"page\"") + marked("C", "c") +
                             marked("D", words(6), "break-before=\"page\"") +
                             "<fo:block break-before=\"page\">plain</fo:block>";
    const FormattedPages pages = formatPages(pagedDocument(flow, retrieve(GetParam().attributes)));
    EXPECT_EQ(footers(pages), GetParam().footers);
}

// Without a boundary of "page", page 5 falls back to D from the pages before it. With that
// boundary page 4 still shows D, because the block of D reaches onto it.
INSTANTIATE_TEST_SUITE_P(
    Positions, MarkerRetrieval,
    ::testing::Values(
        RetrievalCase{"retrieve-position=\"first-starting-within-page\"", {"[A]", "[B]", "[D]", "[D]", "[D]"}},
        RetrievalCase{"retrieve-position=\"last-starting-within-page\"", {"[A]", "[C]", "[D]", "[D]", "[D]"}},
        RetrievalCase{"retrieve-position=\"first-including-carryover\"", {"[A]", "[B]", "[D]", "[D]", "[D]"}},
        RetrievalCase{"retrieve-position=\"last-ending-within-page\"", {"[A]", "[C]", "[D]", "[D]", "[D]"}},
        // Page 5 has nothing on it or over it: boundary page leaves it empty.
        RetrievalCase{"retrieve-boundary=\"page\"", {"[A]", "[B]", "[D]", "[D]", "[]"}}));

TEST(Markers, APagePositionConditionLimitsThePagesOfAMarker)
{
    // The marked block covers pages 1 to 3.
    const std::string text = words(8);
    // Eight lines on pages of three make three pages, the fewest on which the four conditions
    // differ: "rest" is what is neither first nor last, here page 2.
    for (const auto& [condition, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"first", {"[X]", "[]", "[]"}},
             {"not-first", {"[]", "[X]", "[X]"}},
             {"last", {"[]", "[]", "[X]"}},
             {"rest", {"[]", "[X]", "[]"}},
         }) {
        std::string flow =
            "<fo:block><fo:marker marker-class-name=\"c\" kzn:marker-page-position=\"" + condition + "\">X</fo:marker>";
        flow += text;
        flow += "</fo:block>";
        // The boundary "page" keeps an earlier page from supplying the marker. Without it, a page
        // that the condition excludes could show the X of a page before it instead of "[]".
        const FormattedPages pages = formatPages(pagedDocument(
            flow, retrieve("retrieve-position=\"first-including-carryover\" retrieve-boundary=\"page\"")));
        EXPECT_EQ(footers(pages), expected) << condition;
    }
}

TEST(Markers, AMarkerThatRetrievesItsOwnClassRetrievesNothingInside)
{
    // The inner retrieve point asks for the class of the marker it stands in. It yields nothing,
    // and the spaces on its two sides collapse into one, hence "in out".
    const std::string flow = "<fo:block><fo:marker marker-class-name=\"c\">in <fo:retrieve-marker "
                             "retrieve-class-name=\"c\"/> out</fo:marker>a</fo:block>";
    const FormattedPages pages = formatPages(pagedDocument(flow, retrieve("")));
    ASSERT_EQ(pages.lines.size(), 1u);
    EXPECT_EQ(pages.lastLine(1), "[in out]");
}

TEST(Markers, ARetrievalThatIsAlreadyShownIsNotRepeatedUnderDuplicateSuppression)
{
    const std::string twice = "<fo:block><fo:retrieve-marker retrieve-class-name=\"c\" "
                              "kzn:suppress-duplicate-marker-contents=\"true\"/><fo:retrieve-marker "
                              "retrieve-class-name=\"c\" kzn:suppress-duplicate-marker-contents=\"true\"/></fo:block>";
    const FormattedPages pages = formatPages(pagedDocument(marked("A", "a"), twice));
    // Both points find the same marker; without suppression the line would read "AA".
    EXPECT_EQ(pages.lastLine(1), "A");
}

namespace {

// An object whose formatting fails with a fatal error.
class FailingBlock : public FOBlock
{
public:
    explicit FailingBlock(ZuDocument* document) : FOBlock(document) {}
    // Throws after the retrieval has begun to format the marker's content, which is the moment the
    // test needs.
    void beforeFormatting() override { throw ZuError(10242, u"failed", u"", 0, 0, u""); }
};

} // namespace

TEST(Markers, RetrievedContentGoesBackToItsMarkerWhenFormattingFails)
{
    // The document is parsed but not formatted as a whole, because the test calls the retrieval
    // itself and sets up the context for it by hand.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow("<fo:block><fo:marker marker-class-name=\"c\"/>a</fo:block>"
                                     "<fo:block><fo:retrieve-marker retrieve-class-name=\"c\"/></fo:block>") +
                              "</fo:root>");
    auto* marker = zu_cast<FOMarker>(findFO(parsed, name::marker));
    FObject* retriever = findFO(parsed, name::retrieve_marker);
    // Taken before the retrieval, to compare with the parent afterwards.
    ZuCommonNS::ZuNode* home = marker->getParentNode();
    ZuPtr<FailingBlock> failing(new FailingBlock(parsed.tree()));
    marker->appendChild(failing.get());
    parsed.formatter->setContext(new FContext());
    parsed.formatter->getContext()->startFormatting(parsed.root());

    EXPECT_THROW(FORetrieveMarker::formatMarkerContent(retriever, marker, failing.get()), ZuError);
    // The error has to reach the caller, yet the parent and the retrieval flag must be restored on
    // the way out, just as after a normal end.
    EXPECT_EQ(marker->getParentNode(), home);
    EXPECT_FALSE(marker->isBeingRetrieved());
}

namespace {

// The font size of the first text area that shows `text`, anywhere on the page.
float fontSizeOf(const Area* area, const UnicodeString& text)
{
    // Depth first, and a text area is compared before its children are searched. The result 0
    // means not found, which is why a result from below counts only when it is positive.
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isTextArea() && child->getText() == text)
            return child->getFontSize();
        if (float size = fontSizeOf(child, text); size > 0)
            return size;
    }
    return 0;
}

} // namespace

TEST(Markers, RetrievedContentInheritsFromTheRetrievePoint)
{
    // The marker stands under 8pt and the retrieve point under 14pt, so the size found tells which
    // of the two parents the content inherited from.
    FormattedPages formatted = formatPages(
        pagedDocument("<fo:block font-size=\"8pt\"><fo:marker marker-class-name=\"c\">Mark</fo:marker>a</fo:block>",
                      "<fo:block font-size=\"14pt\"><fo:retrieve-marker retrieve-class-name=\"c\"/></fo:block>"));
    Area* root = formatted.parsed.formatter->getAreaTree()->getAreaRoot();
    ASSERT_NE(root->getFirstChildArea(), nullptr);
    EXPECT_FLOAT_EQ(fontSizeOf(root->getFirstChildArea(), UnicodeString(u"Mark")), 14.0f);
}

TEST(Markers, PruningStopsAtTheNewestMarkerOfAnEarlierSequenceThatTheListStillHolds)
{
    // Sequence 1 marks a1 (pages 1-2), bx (3), by (4) and a4 (5); sequence 2 starts at page 10, and a6 prunes a4,
    // the newest marker of sequence 1. A marker of class b then prunes back to a1: bx goes, by stays.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block/>") + "</fo:root>");
    const ZuName a(UnicodeString(u"a"));
    const ZuName b(UnicodeString(u"b"));
    std::vector<ZuPtr<FOMarker>> markers;
    MarkerList list;
    auto add = [&](ZuName className, int referencePage, int sequenceFirstPage, int first, int last) {
        // This vector keeps its own hold on each marker, so the raw pointers returned stay valid
        // after the list has pruned an entry.
        markers.emplace_back(new FOMarker(parsed.tree()));
        FOMarker* marker = markers.back().get();
        marker->setClassName(className);
        list.add(marker, referencePage, sequenceFirstPage);
        // The pages are set after the marker is in the list, so while add() prunes, the new marker
        // has no pages yet but the earlier ones do.
        marker->setPages(first, last);
        return marker;
    };
    // The digits in the names above count the order of adding, not pages: a4 is the fourth marker,
    // on page 5, a6 the sixth, on page 12, and b7 the seventh, on page 13.
    add(a, 1, 1, 1, 2);
    add(b, 3, 1, 3, 3);
    FOMarker* by = add(b, 4, 1, 4, 4);
    add(a, 5, 1, 5, 5);
    add(a, 10, 10, 10, 11);
    add(a, 12, 10, 12, 0);
    FOMarker* b7 = add(b, 13, 10, 13, 0);

    std::vector<FOMarker*> kept;
    for (const MarkerList::Entry& entry : list.ofClass(b))
        kept.push_back(entry.marker.get());
    // Compares the markers themselves and their order.
    EXPECT_THAT(kept, ElementsAre(by, b7));
    // Seven were added and two pruned, a4 and bx; a1, by, the two of class a from the second
    // sequence and b7 remain.
    EXPECT_EQ(list.size(), 5u);
}

namespace {

FOMarker* firstMarkerBelow(FObject* fo)
{
    // Searches in document order, each child before what lies below it, and gives null when there
    // is no marker.
    for (FObject* child = fo->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        if (auto* marker = zu_cast<FOMarker>(child))
            return marker;
        if (FOMarker* marker = firstMarkerBelow(child))
            return marker;
    }
    return nullptr;
}

} // namespace

// A retrieved marker takes the direction of its retrieve point and keeps its own vertical or horizontal progression.
TEST(Markers, ARetrievedMarkerTakesOnlyTheDirectionOfItsRetrievePoint)
{
    // The marker stands in a left-to-right, top-to-bottom flow. From rl-tb it takes the
    // right-to-left direction; tb-rl differs in its vertical progression, which the marker does
    // not take, so it stays lr_tb.
    const std::pair<const char*, ZuWritingMode> cases[] = {{"rl-tb", ZuWritingMode::rl_tb},
                                                           {"tb-rl", ZuWritingMode::lr_tb}};
    for (const auto& [mode, expected] : cases) {
        FormattedPages formatted = formatPages(pagedDocument(
            marked("Mark", "a"), std::string("<fo:block-container writing-mode=\"") + mode +
                                     "\"><fo:block><fo:retrieve-marker retrieve-class-name=\"c\"/></fo:block>"
                                     "</fo:block-container>"));
        // The mode is read from the marker object after formatting has ended, so it must last
        // beyond the retrieval.
        FOMarker* marker = firstMarkerBelow(formatted.parsed.root());
        ASSERT_NE(marker, nullptr) << mode;
        EXPECT_EQ(marker->getWritingMode(), expected) << mode;
    }
}
