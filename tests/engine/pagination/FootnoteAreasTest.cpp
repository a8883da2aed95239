// Footnote, side-note and before-float reference areas: where a footnote body goes, what its areas hold, how the
// text gives them room, and the placement keywords a footnote answers.
#include "../containers/ContainerFixture.h"
#include "AreaText.h"
#include "HostPulling.h"
#include "PaginationFixtures.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "pagination/notes/SideNoteReferenceArea.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

// One page sequence on pages of 200 by `height` points, 20pt lines, with the given static content and flow.
std::string noteDocument(const std::string& flow, const std::string& staticContent = "",
                         const std::string& regions = "<fo:region-body/>", int height = 145)
{
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="p" page-width="200pt" page-height=")" +
           std::to_string(height) + R"(pt" margin="20pt">)" + regions +
           R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)" + staticContent +
           R"(<fo:flow flow-name="xsl-region-body">)" + flow + "</fo:flow></fo:page-sequence></fo:root>";
}

std::string footnote(const std::string& citation, const std::string& body, const std::string& attributes = "")
{
    return "<fo:footnote " + attributes + "><fo:inline>" + citation + "</fo:inline><fo:footnote-body><fo:block>" +
           body + "</fo:block></fo:footnote-body></fo:footnote>";
}

const std::string separator =
    R"(<fo:static-content flow-name="xsl-footnote-separator"><fo:block>Rule</fo:block></fo:static-content>)";

struct Formatted
{
    ParsedFO parsed;
    std::vector<ZuError> errors;
    std::vector<PageViewportArea*> pages;
};

Formatted format(const std::string& xml)
{
    Formatted formatted{parseFO(xml), {}, {}};
    formatted.pages = formatPages(formatted.parsed, &formatted.errors);
    return formatted;
}

std::string textOf(const Area* area)
{
    std::string text;
    for (Area* line : areasNamed(area, name::Line))
        text += (text.empty() ? "" : "|") + lineText(line);
    return text;
}

std::vector<std::string> footnoteTexts(const Area* notes)
{
    std::vector<std::string> texts;
    for (Area* child = notes ? notes->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (auto* note = zu_cast<FootnoteArea>(child))
            texts.push_back((note->isSeparator() ? "sep:" : "") + textOf(note));
    return texts;
}

Area* regionOf(const PageViewportArea* page)
{
    return firstAreaNamed(page, name::RegionRef);
}

TEST(FootnoteAreas, BodiesStackAtThePageFootAfterTheSeparatorAndShortenTheText)
{
    auto formatted =
        format(noteDocument("<fo:block>One " + footnote("[1]", "First") + " more</fo:block><fo:block>Two " +
                                footnote("[2]", "Second") + "</fo:block><fo:block>a1</fo:block>",
                            separator));
    ASSERT_GE(formatted.pages.size(), 1u);
    Area* region = regionOf(formatted.pages[0]);
    auto* notes = zu_cast<FootnoteReferenceArea>(firstAreaNamed(region, name::FootnoteRef));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->getParentArea(), region);
    EXPECT_THAT(footnoteTexts(notes), ::testing::ElementsAre("sep:Rule", "First", "Second"));
    // The citations stay in their lines; the bodies are nowhere in the text.
    Area* main = firstAreaNamed(region, name::MainRef);
    EXPECT_EQ(textOf(main).find("First"), std::string::npos);
    EXPECT_NE(textOf(main).find("[1]"), std::string::npos);
    // Three notes of 20pt take 60pt from the main area, which is as tall as the region less that.
    EXPECT_FLOAT_EQ(notes->getBPDimValue(), 60.0f);
    EXPECT_FLOAT_EQ(main->getPosition(QmSide(QmSide_after)), 60.0f);
    // Each footnote is anchored in the line of its citation, on its page.
    auto* first = zu_cast<FootnoteArea>(notes->getFirstChildArea()->getNextSiblingArea());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getAnchorArea(), nullptr);
    EXPECT_EQ(first->getAnchorArea()->getContainingPage(), formatted.pages[0]);
    // The third block no longer fits beside the notes.
    ASSERT_EQ(formatted.pages.size(), 2u);
    EXPECT_EQ(textOf(formatted.pages[1]), "a1");
    EXPECT_EQ(firstAreaNamed(formatted.pages[1], name::FootnoteRef), nullptr);
}

TEST(FootnoteAreas, WithoutASeparatorTheFirstFootnoteComesFirst)
{
    auto formatted = format(noteDocument("<fo:block>One " + footnote("[1]", "First") + "</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    Area* notes = firstAreaNamed(formatted.pages[0], name::FootnoteRef);
    EXPECT_THAT(footnoteTexts(notes), ::testing::ElementsAre("First"));
}

TEST(FootnoteAreas, AColumnFootnoteStandsInItsColumn)
{
    auto formatted = format(
        noteDocument("<fo:block>One " + footnote("[1]", "First", R"(kzn:footnote-position="column")") + "</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    Area* notes = firstAreaNamed(formatted.pages[0], name::FootnoteRef);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->getParentArea()->getAreaName(), name::ColumnRef);
    EXPECT_FALSE(notes->isColumnFlowReferenceArea());
    EXPECT_FLOAT_EQ(firstAreaNamed(formatted.pages[0], name::NormalFlowRef)->getPosition(QmSide(QmSide_after)), 20.0f);
}

TEST(FootnoteAreas, ABodyInStaticContentIsLaidOutWhereItStandsAndReportedOnce)
{
    const std::string header = R"(<fo:static-content flow-name="xsl-region-before"><fo:block>H )" +
                               footnote("*", "Inside") + "</fo:block></fo:static-content>";
    auto formatted = format(noteDocument("<fo:block>a</fo:block><fo:block break-before=\"page\">b</fo:block>", header,
                                         R"(<fo:region-body margin-top="20pt"/><fo:region-before extent="20pt"/>)"));
    ASSERT_EQ(formatted.pages.size(), 2u);
    int reported = 0;
    for (const ZuError& error : formatted.errors)
        reported += error.getCode() == std::uint32_t(QmEngineErrorCode::UnexpectedDescendant) ? 1 : 0;
    EXPECT_EQ(reported, 1);
    for (PageViewportArea* page : formatted.pages) {
        EXPECT_EQ(firstAreaNamed(page, name::FootnoteRef), nullptr);
        EXPECT_NE(textOf(page).find("Inside"), std::string::npos);
    }
}

TEST(FootnoteAreas, ARepeatedFootnoteIsHiddenAndTakesNoRoom)
{
    const std::string attributes = R"(kzn:suppress-duplicate-footnote="true")";
    auto formatted = format(noteDocument("<fo:block>a " + footnote("[1]", "Same", attributes) + " b " +
                                         footnote("[2]", "Same", attributes) + " c " +
                                         footnote("[3]", "Other", attributes) + "</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    Area* notes = firstAreaNamed(formatted.pages[0], name::FootnoteRef);
    std::vector<bool> hidden;
    for (Area* child = notes->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (auto* note = zu_cast<FootnoteArea>(child))
            hidden.push_back(note->isSuppressed());
    EXPECT_THAT(hidden, ::testing::ElementsAre(false, true, false));
    EXPECT_FLOAT_EQ(notes->getBPDimValue(), 40.0f);
}

// A footnote number in the citation, and the body repeating it through its id.
std::string numberedFootnote(const std::string& id, const std::string& body, const std::string& attributes = "")
{
    return "<fo:footnote " + attributes + R"(><fo:inline>[<kzn:footnote-number id=")" + id +
           R"("/>]</fo:inline><fo:footnote-body><fo:block>(<kzn:footnote-number-citation ref-id=")" + id + R"("/>) )" +
           body + "</fo:block></fo:footnote-body></fo:footnote>";
}

TEST(FootnoteAreas, CitationsAndBodiesShowTheFootnoteNumbers)
{
    const std::string duplicates = R"(kzn:suppress-duplicate-footnote="true")";
    auto formatted = format(noteDocument("<fo:block>a " + numberedFootnote("n1", "First") + " b " +
                                         numberedFootnote("n2", "Second") + "</fo:block><fo:block>c " +
                                         numberedFootnote("n3", "Third", duplicates) + " d " +
                                         numberedFootnote("n4", "Third", duplicates) + "</fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    EXPECT_EQ(textOf(firstAreaNamed(formatted.pages[0], name::MainRef)), "a [1] b [2]|c [3] d [3]");
    EXPECT_THAT(footnoteTexts(firstAreaNamed(formatted.pages[0], name::FootnoteRef)),
                ::testing::ElementsAre("(1) First", "(2) Second", "(3) Third", "(3) Third"));
}

// Numbered by page: a footnote that goes on to the next page with its citation is numbered there again, and so is
// the citation; one whose citation stayed behind keeps the number it was cited with.
TEST(FootnoteAreas, FootnotesNumberedByPageAreNumberedAgainWhereTheyArrive)
{
    std::string flow;
    for (int i = 1; i <= 8; ++i)
        flow +=
            "<fo:block>b" + std::to_string(i) +
            (i == 2 || i == 4 || i == 5 ? numberedFootnote("n" + std::to_string(i), "note" + std::to_string(i)) : "") +
            "</fo:block>";
    std::string xml = noteDocument(flow);
    const std::string sequence = R"(master-reference="p")";
    xml.replace(xml.find(sequence), sequence.size(), sequence + R"( kzn:footnote-number-reset="page")");
    auto formatted = format(xml);
    ASSERT_GE(formatted.pages.size(), 2u);
    EXPECT_EQ(textOf(firstAreaNamed(formatted.pages[0], name::MainRef)), "b1|b2[1]|b3|b4[2]");
    EXPECT_THAT(footnoteTexts(firstAreaNamed(formatted.pages[0], name::FootnoteRef)),
                ::testing::ElementsAre("(1) note2"));
    EXPECT_EQ(textOf(firstAreaNamed(formatted.pages[1], name::MainRef)).substr(0, 5), "b5[1]");
    EXPECT_THAT(footnoteTexts(firstAreaNamed(formatted.pages[1], name::FootnoteRef)),
                ::testing::ElementsAre("(2) note4", "(1) note5"));
}

// Inline stacking: a footnote goes on on the last line of the one before it, and one that arrives first on the next
// page, after the footnotes it followed stayed behind, starts a line of its own again.
TEST(FootnoteAreas, AnInlineStackedFootnoteThatGoesOnFirstStartsALineOfItsOwn)
{
    const std::string inlineStacked = R"(kzn:footnote-stacking="inline")";
    std::string flow;
    for (int i = 1; i <= 8; ++i)
        flow += "<fo:block>b" + std::to_string(i) +
                (i >= 3 && i <= 5 ? footnote("[" + std::to_string(i) + "]", "note" + std::to_string(i), inlineStacked)
                                  : "") +
                "</fo:block>";
    auto formatted = format(noteDocument(flow));
    ASSERT_GE(formatted.pages.size(), 2u);
    const auto firstLineStart = [](const Area* note) {
        const Area* line = firstAreaNamed(note, name::Line);
        return line ? float(line->getIntrusionAdjustment(QmSide(QmSide_start))) : -1.0f;
    };
    Area* onFirst = firstAreaNamed(formatted.pages[0], name::FootnoteRef);
    EXPECT_THAT(footnoteTexts(onFirst), ::testing::ElementsAre("note3", "note4"));
    auto* second = zu_cast<FootnoteArea>(areasNamed(onFirst, name::Footnote).at(1));
    EXPECT_GT(float(second->getInlineStartOffset()), 0.0f);
    EXPECT_GT(firstLineStart(second), 0.0f);

    Area* onNext = firstAreaNamed(formatted.pages[1], name::FootnoteRef);
    EXPECT_THAT(footnoteTexts(onNext), ::testing::ElementsAre("note5"));
    auto* moved = zu_cast<FootnoteArea>(firstAreaNamed(onNext, name::Footnote));
    ASSERT_NE(moved, nullptr);
    EXPECT_FLOAT_EQ(float(moved->getInlineStartOffset()), 0.0f);
    EXPECT_FLOAT_EQ(firstLineStart(moved), 0.0f);
}

TEST(FootnoteAreas, ANumberCitationOfSomethingElseIsReportedAndOfNothingLaysNothingOut)
{
    auto formatted =
        format(noteDocument(R"(<fo:block id="b">a <fo:footnote><fo:inline>[1]</fo:inline><fo:footnote-body>)"
                            R"(<fo:block>(<kzn:footnote-number-citation ref-id="b"/>)(<kzn:footnote-number-citation )"
                            R"(ref-id="none"/>) x</fo:block></fo:footnote-body></fo:footnote></fo:block>)"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    EXPECT_THAT(footnoteTexts(firstAreaNamed(formatted.pages[0], name::FootnoteRef)), ::testing::ElementsAre("()() x"));
    int reported = 0;
    for (const ZuError& error : formatted.errors)
        reported += error.getCode() == std::uint32_t(QmEngineErrorCode::InvalidRefId) ? 1 : 0;
    EXPECT_EQ(reported, 1);
}

TEST(FootnoteAreas, ASideNoteStandsInTheEndRegionLevelWithItsCitation)
{
    const std::string regions = R"(<fo:region-body margin-right="60pt"/><fo:region-end extent="50pt"/>)";
    auto formatted = format(noteDocument("<fo:block>a</fo:block><fo:block>b " +
                                             footnote("*", "Side", R"(kzn:footnote-position="end")") + "</fo:block>",
                                         "", regions));
    ASSERT_EQ(formatted.pages.size(), 1u);
    auto* notes = zu_cast<SideNoteReferenceArea>(firstAreaNamed(formatted.pages[0], name::SideNoteRef));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->getParentArea()->getSetupBy()->getFOName(), name::region_end);
    auto* note = zu_cast<SideNoteArea>(notes->getFirstChildArea());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(textOf(note), "Side");
    // The citation's line is the second of the body: the note starts 20pt down.
    EXPECT_FLOAT_EQ(note->getSpace(QmSide(QmSide_before)).range.value, 20.0f);
    EXPECT_EQ(firstAreaNamed(formatted.pages[0], name::FootnoteRef), nullptr);
}

// Side notes level with their citations give back from their gaps what would run past the foot of the region,
// the first one as much as the later ones.
TEST(FootnoteAreas, SideNotesThatWouldRunPastTheRegionFootMoveUpByTheirGaps)
{
    const std::string regions = R"(<fo:region-body margin-right="60pt"/><fo:region-end extent="50pt"/>)";
    const std::string side = R"(kzn:footnote-position="end")";
    for (const bool twoNotes : {false, true}) {
        const std::string first = twoNotes ? footnote("*", "t1 t2", side) : "";
        auto formatted = format(noteDocument("<fo:block>a</fo:block><fo:block>b " + first +
                                                 "</fo:block><fo:block>c</fo:block><fo:block>d " +
                                                 footnote("*", "s1 s2 s3 s4 s5 s6 s7 s8", side) + "</fo:block>",
                                             "", regions));
        ASSERT_EQ(formatted.pages.size(), 1u);
        Area* notes = firstAreaNamed(formatted.pages[0], name::SideNoteRef);
        ASSERT_NE(notes, nullptr);
        const std::vector<Area*> placed = areasNamed(notes, name::SideNote);
        ASSERT_EQ(placed.size(), twoNotes ? 2u : 1u);
        // The tall note's citation line starts 60pt down; three lines of it end 15pt past the 105pt of the region.
        Area* tall = placed.back();
        EXPECT_FLOAT_EQ(float(tall->getPosition(QmSide(QmSide_before))), 45.0f) << twoNotes;
        EXPECT_FLOAT_EQ(float(tall->getPosition(QmSide(QmSide_before))) + float(tall->getBPDimValue()),
                        float(notes->getBPDimValue()))
            << twoNotes;
    }
}

// A side note of `body` in a block with `attributes`, on the side that `side` names.
std::string sideNote(const std::string& body, const std::string& side, const std::string& attributes = "")
{
    return R"(<fo:footnote kzn:footnote-position=")" + side +
           R"("><fo:inline>*</fo:inline><fo:footnote-body><fo:block )" + attributes + ">" + body +
           "</fo:block></fo:footnote-body></fo:footnote>";
}

// The words of the lines of `area`, in order.
std::vector<std::string> wordsOf(const Area* area)
{
    std::vector<std::string> words;
    if (!area)
        return words;
    std::string word;
    for (const char c : textOf(area) + " ") {
        if (c != ' ' && c != '|') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// A line taller than the side region: no cut keeps any of it.
const std::string tallLine = R"(line-height="120pt")";

// Side notes that run past the foot of their region once their gaps are given back go on, from the first that
// does, to the top of the side region of the next page, ahead of the notes cited there; at the end of the flow a
// page is made for them. A first note that runs past the foot is cut there, as no page gives it more room, and its
// rest goes on first; only one that no cut can keep stays past the foot, and that overflow is reported once, as the
// page is handed out to be drawn. Every word of the notes stands once, in order.
TEST(FootnoteAreas, SideNotesPastTheRegionFootGoOnToTheNextPage)
{
    const std::string regions = R"(<fo:region-body margin-right="60pt"/><fo:region-end extent="50pt"/>)";
    const std::string sixteen = "t1 t2 t3 t4 t5 t6 t7 t8 t9 t10 t11 t12 t13 t14 t15 t16";
    using Notes = std::vector<std::vector<std::string>>;
    const struct
    {
        const char* what;
        std::string firstNote;
        const char* nextPage; // a block after a page break, with a note of its own
        Notes notes;          // the first word of each note, page by page
        int reports;
        const char* lastNote = ""; // a third note, cited in a block after the second
        std::string firstAttributes = "";
    } cases[] = {
        {"fitting by their gaps", "t1 t2", "", {{"t1", "s1"}}, 0},
        // Two notes of three lines each take 120pt of the region's 105pt.
        {"too tall together", "t1 t2 t3 t4 t5 t6 t7 t8", "", {{"t1"}, {"s1"}}, 0},
        {"too tall together before a page the flow goes on to",
         "t1 t2 t3 t4 t5 t6 t7 t8",
         "r1",
         {{"t1"}, {"s1", "r1"}},
         0},
        // Seven lines: five stay, the rest stands first on the next page, above the note after it; with it the next
        // page has no room left for the note cited there, which goes on to the page after.
        {"the first taller than the region", sixteen, "", {{"t1"}, {"t14", "s1"}}, 0},
        {"the first taller than the region before a page the flow goes on to",
         sixteen,
         "r1",
         {{"t1"}, {"t14", "s1"}, {"r1"}},
         0},
        // The page made for the rest of the first and the second note cannot hold the third after them: the third is
        // cut on a page of its own, its rest on one more.
        {"sent on past the foot of the page made for them",
         sixteen,
         "",
         {{"t1"}, {"t14", "s1"}, {"r1"}, {"r14"}},
         0,
         "r1 r2 r3 r4 r5 r6 r7 r8 r9 r10 r11 r12 r13 r14 r15 r16"},
        {"the first one line taller than the region", "t1", "", {{"t1"}, {"s1"}}, 1, "", tallLine},
    };
    for (const auto& c : cases) {
        std::string flow = "<fo:block>a</fo:block><fo:block>b " + sideNote(c.firstNote, "end", c.firstAttributes) +
                           "</fo:block><fo:block>c</fo:block><fo:block>d " +
                           sideNote("s1 s2 s3 s4 s5 s6 s7 s8", "end") + "</fo:block>";
        if (*c.lastNote)
            flow += "<fo:block>f " + sideNote(c.lastNote, "end") + "</fo:block>";
        if (*c.nextPage)
            flow += R"(<fo:block break-before="page">e )" + sideNote(c.nextPage, "end") + "</fo:block>";
        HostDocument document =
            loadHostDocument(Formatter::FormatterType::XslFo, noteDocument(flow, "", regions), u"file:///notes.fo");
        Formatter& formatter = *document.formatter;
        std::vector<std::uint32_t> codes;
        Notes notes;
        std::vector<std::string> words;
        pullPages(
            formatter,
            [&](Area& page) {
                // Asked for twice, as a host that draws a page again may do.
                formatter.getPageForRender(page.getAbsPageNumber());
                notes.emplace_back();
                for (Area* note : areasNamed(&page, name::SideNote)) {
                    const std::vector<std::string> noteWords = wordsOf(note);
                    notes.back().push_back(noteWords.empty() ? "" : noteWords.front());
                    words.insert(words.end(), noteWords.begin(), noteWords.end());
                }
            },
            [&] {
                while (formatter.hasError())
                    codes.push_back(formatter.popError().getCode());
            });
        EXPECT_EQ(notes, c.notes) << c.what;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), std::uint32_t(QmEngineErrorCode::AreaOverflow)), c.reports)
            << c.what;
        std::string expected = c.firstNote + " s1 s2 s3 s4 s5 s6 s7 s8 " + c.lastNote + " " + c.nextPage;
        std::vector<std::string> expectedWords;
        for (std::size_t at = 0; at < expected.size();) {
            const std::size_t end = std::min(expected.find(' ', at), expected.size());
            if (end > at)
                expectedWords.push_back(expected.substr(at, end - at));
            at = end + 1;
        }
        EXPECT_EQ(words, expectedWords) << c.what;
    }
}

// A side note many times taller than its region is cut page after page, on its own side, each piece within the
// region's foot; a host that reads each page as soon as nextPage returns it sees what the page holds at the end,
// as no later page takes a piece of a note from a page already returned.
TEST(FootnoteAreas, ASideNoteManyTimesTallerThanItsRegionIsCutPageAfterPageOnItsSide)
{
    std::string body;
    std::vector<std::string> expected;
    for (int i = 1; i <= 40; ++i) {
        expected.push_back("n" + std::to_string(i));
        body += expected.back() + " ";
    }
    for (const std::string side : {"start", "end"}) {
        // Both sides have a region of the same measure: the rest goes on on the note's own.
        const std::string regions = R"(<fo:region-body margin-left="60pt" margin-right="60pt"/>)"
                                    R"(<fo:region-start extent="50pt"/><fo:region-end extent="50pt"/>)";
        const std::string xml =
            noteDocument("<fo:block>a " + sideNote(body, side) + "</fo:block><fo:block>b</fo:block>", "", regions, 185);
        HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, xml, u"file:///notes.fo");
        Formatter& formatter = *document.formatter;
        formatter.setKeepOutput(true);
        formatter.startFormatting();
        std::vector<std::vector<std::string>> seen; // the note's words on each page as nextPage returned it
        std::vector<Area*> pages;
        std::vector<std::uint32_t> codes;
        for (int guard = 0; guard < 100; ++guard) {
            Area* page = formatter.nextPage();
            if (!page) {
                if (!formatter.hasError())
                    break;
                while (formatter.hasError())
                    codes.push_back(formatter.popError().getCode());
                continue;
            }
            pages.push_back(page);
            seen.push_back(wordsOf(firstAreaNamed(page, name::SideNoteRef)));
        }
        formatter.setDoneFormatting(false);
        while (formatter.hasError())
            codes.push_back(formatter.popError().getCode());
        EXPECT_GE(pages.size(), 3u) << side;
        std::vector<std::string> words;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            Area* region =
                SideNoteReferenceArea::getSideNoteRegion(pages[i], side == "start" ? name::start : name::end);
            SideNoteReferenceArea* notes = SideNoteReferenceArea::getSideNoteReferenceArea(region);
            EXPECT_EQ(areasNamed(pages[i], name::SideNoteRef).size(), notes ? 1u : 0u) << side << " page " << i + 1;
            if (!notes)
                continue;
            for (Area* note : areasNamed(notes, name::SideNote))
                EXPECT_LE(float(zu_cast<BlockArea>(note)->getPosition(QmSide(QmSide_before))) +
                              float(note->getBPDimValue()),
                          float(notes->getBPDimValue()) + ZuLength::tolerance())
                    << side << " page " << i + 1;
            const std::vector<std::string> onPage = wordsOf(notes);
            EXPECT_EQ(onPage, seen[i]) << side << " page " << i + 1;
            words.insert(words.end(), onPage.begin(), onPage.end());
        }
        EXPECT_EQ(words, expected) << side;
        EXPECT_EQ(std::count(codes.begin(), codes.end(), std::uint32_t(QmEngineErrorCode::AreaOverflow)), 0) << side;
    }
}

// A host that pulls its pages with nextPage, never asking for them to draw, hands each one out as it reports it
// output: the overflow of a note that no cut can keep is reported then, once.
TEST(FootnoteAreas, SideNotesPastTheRegionFootAreReportedToAHostThatPullsWithNextPage)
{
    const std::string xml = noteDocument("<fo:block>b " + sideNote("t1", "end", tallLine) + "</fo:block>", "",
                                         R"(<fo:region-body margin-right="60pt"/><fo:region-end extent="50pt"/>)");
    HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, xml, u"file:///notes.fo");
    Formatter& formatter = *document.formatter;
    formatter.startFormatting();
    std::vector<std::uint32_t> codes;
    auto readErrors = [&] {
        while (formatter.hasError())
            codes.push_back(formatter.popError().getCode());
    };
    int pages = 0;
    for (Area* page; (page = formatter.nextPage()); ++pages) {
        readErrors();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), std::uint32_t(QmEngineErrorCode::AreaOverflow)), 0)
            << "no report before the page is output";
        formatter.setDoneOutput(page);
        formatter.setDoneOutput(page);
    }
    formatter.setDoneFormatting(false);
    readErrors();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), std::uint32_t(QmEngineErrorCode::AreaOverflow)), 1);
}

// A column that the break sent on from beyond the last column of its page, with the column footnotes it took from
// the page's last column, goes on as the first column of the next page. Its footnotes stand at its foot there, below
// its text: aligned above the column's after floats against the room of the page it was made on, whose own footnotes
// took 36pt of its columns, they kept that offset and stood as far up the column, over its last lines.
TEST(FootnoteAreas, ColumnFootnotesOfAColumnSentOnToTheNextPageStandAtItsFoot)
{
    const std::string flow =
        R"(<fo:block> fube mobi sibo tubu roda bude budi mido tadu gifa rife fafi gafo vefu daga bige )"
        R"(<fo:footnote><fo:inline baseline-shift="super" )"
        R"(font-size="6pt">*</fo:inline><fo:footnote-body><fo:block> fogo migu kika pike keki giko neku rala )"
        R"(nale tuli delo relu bama nume rimi vumo</fo:block></fo:footnote-body></fo:footnote> tamu rana sune )"
        R"(reni beno penu vapa fope gapi kopo pupu bira gore biri ruro paru musa vise susi zuso fasu rete veti )"
        R"(teto kotu diva pave rivi fovo novu fiza maze tozi vozo</fo:block> <fo:block space-before="0pt">tazu )"
        R"(fuboba fobuba dadaba bideba nadiba zedoba diduba sefaba zifeba sifiba <fo:inline )"
        R"(font-weight="bold">vefoba</fo:inline> tufuba pagaba nigeba digiba tagoba goguba fukaba likeba vukiba )"
        R"(pikoba takuba <fo:float float="right"><fo:block-container width="50pt"><fo:block border="0.5pt solid )"
        R"(black" padding="1pt"> poleba nuliba geloba</fo:block></fo:block-container></fo:float> tamaba vomeba )"
        R"(samiba memoba tamuba sanaba <fo:footnote kzn:footnote-position="column"><fo:inline )"
        R"(baseline-shift="super" font-size="6pt">*</fo:inline><fo:footnote-body><fo:block>2 ganeba foniba )"
        R"(nonoba lenuba vipaba kipeba mipiba gopoba depuba laraba pereba niriba piroba beruba vesaba )"
        R"(</fo:block></fo:footnote-body></fo:footnote> </fo:block> <fo:block> <fo:footnote )"
        R"(kzn:footnote-position="column"><fo:inline baseline-shift="super" )"
        R"(font-size="6pt">*</fo:inline><fo:footnote-body><fo:block> )"
        R"(</fo:block></fo:footnote-body></fo:footnote> <fo:inline font-weight="bold"></fo:inline> domebe )"
        R"(zemibe mamobe samube konabe vinebe menibe fenobe monube <fo:inline font-weight="bold">dopabe )"
        R"(gopebe</fo:inline> repibe vepobe kopube rirabe korebe giribe girobe pirube pisabe fesebe tosibe )"
        R"(vesobe </fo:block>)";
    auto formatted =
        format(std::string("<fo:root") + foNamespaces +
               R"( font-family="Liberation Serif" font-size="8pt" line-height="12pt"><fo:layout-master-set>)"
               R"(<fo:simple-page-master master-name="p" page-width="280pt" page-height="180pt" margin="14pt">)"
               R"(<fo:region-body column-count="2" column-gap="10pt"/></fo:simple-page-master>)"
               R"(</fo:layout-master-set><fo:page-sequence master-reference="p">)"
               R"(<fo:static-content flow-name="xsl-footnote-separator"><fo:block>)"
               R"(<fo:leader leader-pattern="rule" leader-length="30%" rule-thickness="0.5pt"/>)"
               R"(</fo:block></fo:static-content><fo:flow flow-name="xsl-region-body">)" +
               flow + "</fo:flow></fo:page-sequence></fo:root>");
    ASSERT_EQ(formatted.pages.size(), 2u);
    int columnsWithFootnotes = 0;
    for (std::size_t page = 0; page < formatted.pages.size(); ++page)
        for (Area* column : areasNamed(formatted.pages[page], name::ColumnRef)) {
            Area* notes = firstAreaNamed(column, name::FootnoteRef);
            Area* text = firstAreaNamed(column, name::NormalFlowRef);
            if (!notes || !text || !notes->getFirstChildNormalArea())
                continue;
            ++columnsWithFootnotes;
            const float top = float(notes->getPosition(QmSide(QmSide_before)));
            EXPECT_NEAR(top + float(notes->getBPDimValue()), float(column->getBPDimValue()), ZuLength::tolerance())
                << "page " << page + 1;
            EXPECT_GE(top + ZuLength::tolerance(),
                      float(text->getPosition(QmSide(QmSide_before))) + float(text->getContentAmount().value))
                << "page " << page + 1;
        }
    EXPECT_GE(columnsWithFootnotes, 1);
}

// A later block's column float lays the flow out again from before the note's citation: the side note goes with
// the rewind and is made once more, not beside the one made before, on either side and at either end of the column.
TEST(FootnoteAreas, ASideNoteLaidOutAgainStandsOnce)
{
    for (const std::string side : {"start", "end"})
        for (const std::string floatY : {"after", "before"}) {
            std::string regions = R"(<fo:region-body margin-)" + side;
            regions += R"(="60pt" column-count="2" column-gap="10pt"/><fo:region-)" + side;
            regions += R"( extent="50pt"/>)";
            const std::string note = footnote("*", "Side", R"(kzn:footnote-position=")" + side + R"(")");
            const std::string columnFloat = R"(<fo:float kzn:float-y=")" + floatY +
                                            R"(" kzn:float-reference="column"><fo:block>f1 f2</fo:block></fo:float>)";
            std::string body = "<fo:block>a1 a2 a3 " + note + " a4 a5 a6 a7</fo:block><fo:block>";
            body += columnFloat;
            body += "b1 b2 b3 b4 b5 b6</fo:block>";
            auto formatted = format(noteDocument(body, "", regions, 165));
            ASSERT_FALSE(formatted.pages.empty());
            const std::vector<Area*> notes = areasNamed(formatted.pages[0], name::SideNote);
            ASSERT_EQ(notes.size(), 1u) << side << " " << floatY;
            EXPECT_EQ(textOf(notes[0]), "Side");
        }
}

TEST(FootnoteAreas, AFootnoteTakesOnlyTheColumnKeywordFromItselfAgainstTheRegion)
{
    struct Case
    {
        const char* region;
        const char* own;
        ZuName expected;
    };
    const Case cases[] = {
        {"page", "odd-page", name::page},
        {"page", "column", name::column},
        {"start-column", "column", name::start_column},
        {"even-page", "", name::page},
        {"page", "end", name::end},
        {"page", "start-column", name::page},
    };
    for (const Case& c : cases) {
        const std::string own = *c.own ? std::string(R"(kzn:footnote-position=")") + c.own + "\"" : "";
        PagedFO parsed = parsePaged(pagedDocument(
            simpleMaster("p", std::string(R"(<fo:region-body kzn:footnote-position=")") + c.region + "\"/>"),
            R"(master-reference="p")",
            R"(<fo:flow flow-name="xsl-region-body"><fo:block>a)" + footnote("*", "n", own) + "</fo:block></fo:flow>"));
        parsed.context()->m_currentRegion = findFO(parsed, name::region_body);
        auto* note = zu_cast<FOFootnote>(findFO(parsed, name::footnote));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->getFootnotePosition(), c.expected) << c.region << " " << c.own;
    }
}

// Fixing the page numbers of a finished page once left the context taking itself for a fix: every later footnote
// body was then skipped, citation kept and text lost.
TEST(FootnoteAreas, FootnotesAfterAFixedPageNumberCitationStillGetTheirAreas)
{
    // Page numbers are fixed every few pages: twelve pages pass a fix for certain.
    std::string flow = R"(<fo:block>See <fo:page-number-citation ref-id="t"/></fo:block>)";
    for (int page = 2; page <= 12; ++page)
        flow += R"(<fo:block break-before="page" id="t)" + std::to_string(page) + "\">p" + std::to_string(page) +
                "</fo:block>";
    flow += R"(<fo:block break-before="page" id="t">b )" + footnote("[1]", "Later") + "</fo:block>";
    auto formatted = format(noteDocument(flow));
    ASSERT_EQ(formatted.pages.size(), 13u);
    EXPECT_THAT(footnoteTexts(firstAreaNamed(formatted.pages[12], name::FootnoteRef)), ::testing::ElementsAre("Later"));
}

} // namespace
} // namespace GyrEngine::testing
