// Page-master selection: the specifiers of a page-sequence master with their limits, and the alternatives tested
// against each page, including what the selection records while the sequence's last page is not known.
#include "PaginationFixtures.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Runs page-master selection directly, without making pages: a small document is parsed, pages are
// counted one by one, and the sequence is asked for a master after each count. The tests compare
// the names chosen with the error codes raised and with the state left on the FOPageSequence and
// its FContext. The order matters, as the number, first-page and parity tests depend on counters
// that countPage has already moved on. Reports are drained when they are read, so a takeErrors()
// before selection keeps those of parsing out of the codes compared afterwards.
constexpr std::uint32_t s_exhausted = 10767;
constexpr std::uint32_t s_noAlternative = 10765;
constexpr std::uint32_t s_ambiguous = 10775;
constexpr std::uint32_t s_masterNotFound = 10243;

// Null becomes "(none)", so a page left without a master can be compared as a string like the
// others.
std::string masterNameOf(const FObject* master)
{
    std::string text;
    return master ? master->getComputedProperty(fp::master_name).toString().toUTF8String(text) : "(none)";
}

// Selects the masters of `pages` pages in a row, starting the sequence at `initial`.
std::vector<std::string> selectPages(PagedFO& parsed, int pages, int initial = 1, bool last = false)
{
    FContext& context = *parsed.context();
    FOPageSequence* sequence = parsed.sequence();
    // parsePaged enters only the layout master set and its masters, not the page sequence, so the
    // sequence is given its master here by hand.
    sequence->m_pageMaster = parsed.masters()->getMaster(ZuName(u"s"));
    // The page counters are not reset, only the initial number is set: a second call on the same
    // document would carry on from the pages already counted. The tests therefore parse afresh for
    // each run.
    context.m_initialPageNumber = initial;
    std::vector<std::string> chosen;
    for (int page = 0; page < pages; ++page) {
        countPage(context);
        // The first argument says whether the page is blank, the second whether it is known to be
        // the last. With `last` set, only the final page of the run is announced as last; the
        // earlier ones are asked for as if the end were unknown.
        chosen.push_back(masterNameOf(sequence->getNextPageMaster(false, last && page == pages - 1)));
    }
    return chosen;
}

// The two masters are alike but for their names, so a test can tell them apart only by
// master-name.
const std::string s_pq = simpleMaster("A") + simpleMaster("B");

} // namespace

TEST(PageMasterSelection, SpecifiersServeTheirLimitThenTheLastOneRepeatsWithAReport)
{
    PagedFO parsed = parsePaged(pagedDocument(
        s_pq + R"(<fo:page-sequence-master master-name="s"><fo:single-page-master-reference master-reference="A"/>)"
               R"(<fo:repeatable-page-master-reference master-reference="B" maximum-repeats="2"/>)"
               "</fo:page-sequence-master>",
        R"(master-reference="s")"));
    parsed.takeErrors();
    EXPECT_EQ(selectPages(parsed, 5), (std::vector<std::string>{"A", "B", "B", "B", "B"}));
    // A serves one page and B its two, which covers pages 1 to 3. Pages 4 and 5 are beyond all
    // limits and give two reports, one for each page that repeats B rather than one for the
    // sequence.
    EXPECT_EQ(parsed.codes(), (std::vector<std::uint32_t>{s_exhausted, s_exhausted}));
    EXPECT_TRUE(parsed.sequence()->m_mastersExhausted);
}

TEST(PageMasterSelection, RepeatAllStartsTheSpecifiersOverAndAZeroLimitIsPassedAtTheStart)
{
    PagedFO repeated = parsePaged(
        pagedDocument(s_pq + R"(<fo:page-sequence-master master-name="s" kzn:repeat-all="true">)"
                             R"(<fo:single-page-master-reference master-reference="A"/>)"
                             R"(<fo:repeatable-page-master-reference master-reference="B" maximum-repeats="2"/>)"
                             "</fo:page-sequence-master>",
                      R"(master-reference="s")"));
    // One round is three pages, A B B. Page 4 starts the next round at A, and page 5 is B again,
    // so B's count of two has started over as well.
    EXPECT_EQ(selectPages(repeated, 5), (std::vector<std::string>{"A", "B", "B", "A", "B"}));

    PagedFO zero = parsePaged(
        pagedDocument(s_pq + R"(<fo:page-sequence-master master-name="s">)"
                             R"(<fo:repeatable-page-master-reference master-reference="A" maximum-repeats="0"/>)"
                             R"(<fo:repeatable-page-master-reference master-reference="B" maximum-repeats="0"/>)"
                             "</fo:page-sequence-master>",
                      R"(master-reference="s")"));
    zero.takeErrors();
    // The first is exhausted before it serves; the one moved to serves a page without its limit being tested.
    EXPECT_EQ(selectPages(zero, 2), (std::vector<std::string>{"B", "B"}));
    // Two pages leave a single report between them, although both limits are zero.
    EXPECT_EQ(zero.codes(), std::vector<std::uint32_t>{s_exhausted});
}

TEST(PageMasterSelection, ParityAlternativesFollowThePageNumberOrTheDocumentPage)
{
    const std::string alternatives =
        s_pq + R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
               R"(<fo:conditional-page-master-reference master-reference="A" odd-or-even="odd"/>)"
               R"(<fo:conditional-page-master-reference master-reference="B" odd-or-even="even"/>)"
               "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>";
    PagedFO fromOne = parsePaged(pagedDocument(alternatives, R"(master-reference="s")"));
    EXPECT_EQ(selectPages(fromOne, 4), (std::vector<std::string>{"A", "B", "A", "B"}));
    // Only the conditions of the latest choice are kept: page 4 took the even alternative, and the
    // odd of page 3 is gone.
    EXPECT_EQ(fromOne.context()->m_currentConditions, std::vector<ZuName>{name::even});
    PagedFO fromTwo = parsePaged(pagedDocument(alternatives, R"(master-reference="s")"));
    // Numbering from 2 gives pages 2, 3 and 4, so the first page of the sequence is even. Parity
    // follows the page number, not the position in the sequence.
    EXPECT_EQ(selectPages(fromTwo, 3, 2), (std::vector<std::string>{"B", "A", "B"}));

    PagedFO document = parsePaged(pagedDocument(
        s_pq + R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
               R"(<fo:conditional-page-master-reference master-reference="A" odd-or-even="even-document"/>)"
               R"(<fo:conditional-page-master-reference master-reference="B"/>)"
               "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>",
        R"(master-reference="s")"));
    document.context()->m_absolutePageNumber = 3; // the sequence starts on the document's fourth page
    // countPage raises the absolute number from 3 to 4 before the first selection, so
    // even-document matches and A is taken; the next page is 5 and falls to B. The page numbers
    // proper are 1 and 2, which would give the opposite order, so the result shows which counter
    // is read.
    EXPECT_EQ(selectPages(document, 2), (std::vector<std::string>{"A", "B"}));
}

TEST(PageMasterSelection, APageNotKnownToBeLastRecordsTheLastMasterItPassedOver)
{
    const std::string lastAndRest =
        s_pq + R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
               R"(<fo:conditional-page-master-reference master-reference="A" page-position="last"/>)"
               R"(<fo:conditional-page-master-reference master-reference="B" page-position="rest"/>)"
               "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>";
    PagedFO middle = parsePaged(pagedDocument(lastAndRest, R"(master-reference="s")"));
    // Only the second page is compared. The first page of the sequence is neither last nor rest,
    // so neither alternative matches it.
    EXPECT_EQ(selectPages(middle, 2).back(), "B");
    EXPECT_TRUE(middle.sequence()->m_lastMasterPending);
    EXPECT_FALSE(middle.sequence()->m_lastMasterUsed);

    PagedFO known = parsePaged(pagedDocument(lastAndRest, R"(master-reference="s")"));
    EXPECT_EQ(selectPages(known, 2, 1, true).back(), "A");
    // Used, as opposed to pending, means that the last alternative was matched by a page known to
    // be last.
    EXPECT_TRUE(known.sequence()->m_lastMasterUsed);
    EXPECT_EQ(known.context()->m_currentConditions, std::vector<ZuName>{name::last});

    PagedFO onlyLast = parsePaged(
        pagedDocument(s_pq + R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
                             R"(<fo:conditional-page-master-reference master-reference="A" page-position="last"/>)"
                             "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>",
                      R"(master-reference="s")"));
    EXPECT_EQ(selectPages(onlyLast, 2).back(), "A") << "the passed-over last alternative is the fallback";
    EXPECT_TRUE(onlyLast.sequence()->m_lastMasterPending);
    EXPECT_FALSE(onlyLast.sequence()->m_lastMasterUsed);
    // The name A alone cannot tell a fallback from a match. The empty conditions and the unset
    // m_lastMasterUsed do: the page got the master without meeting its condition.
    EXPECT_TRUE(onlyLast.context()->m_currentConditions.empty());
}

TEST(PageMasterSelection, TwoAlternativesWithTheSameConditionsAreAmbiguous)
{
    PagedFO same = parsePaged(
        pagedDocument(s_pq + R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
                             R"(<fo:conditional-page-master-reference master-reference="A"/>)"
                             R"(<fo:conditional-page-master-reference master-reference="B"/>)"
                             "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>",
                      R"(master-reference="s")"));
    same.takeErrors();
    // Both alternatives match the page, and the first in document order is taken in spite of the
    // report.
    EXPECT_EQ(selectPages(same, 1), std::vector<std::string>{"A"});
    const std::vector<ZuError> errors = same.takeErrors();
    // Stops the test here if the count is wrong, as errors[0] below needs an element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), s_ambiguous);

    PagedFO differ = parsePaged(pagedDocument(
        s_pq + R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
               R"(<fo:conditional-page-master-reference master-reference="A" blank-or-not-blank="not-blank"/>)"
               R"(<fo:conditional-page-master-reference master-reference="B"/>)"
               "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>",
        R"(master-reference="s")"));
    differ.takeErrors();
    EXPECT_EQ(selectPages(differ, 1), std::vector<std::string>{"A"});
    // Both alternatives match a page that is not blank, as above, but their conditions differ, so
    // the earlier one wins with no report.
    EXPECT_TRUE(differ.codes().empty());
}

TEST(PageMasterSelection, ABlankPageTakesTheBlankAlternative)
{
    // Both orders are tried because the first match wins, not the most specific: with the
    // unconditional alternative in front, a blank page takes B and never reaches the blank one.
    for (const bool blankFirst : {true, false}) {
        const std::string blank =
            R"(<fo:conditional-page-master-reference master-reference="A" blank-or-not-blank="blank"/>)";
        const std::string any = R"(<fo:conditional-page-master-reference master-reference="B"/>)";
        PagedFO parsed = parsePaged(pagedDocument(
            s_pq + R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)" +
                (blankFirst ? blank + any : any + blank) +
                "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>",
            R"(master-reference="s")"));
        parsed.takeErrors();
        FOPageSequence* sequence = parsed.sequence();
        sequence->m_pageMaster = parsed.masters()->getMaster(ZuName(u"s"));
        parsed.context()->m_initialPageNumber = 1;
        // The page is counted and asked for by hand, since selectPages always asks for pages that
        // are not blank.
        countPage(*parsed.context());
        EXPECT_EQ(masterNameOf(sequence->getNextPageMaster(true, false)), blankFirst ? "A" : "B");
        // The sequence records the blank page in both orders, whichever alternative served it.
        EXPECT_TRUE(sequence->m_blankPage);
        EXPECT_TRUE(parsed.codes().empty());
    }
}

TEST(PageMasterSelection, MissingMastersAndAlternativesAnswerNull)
{
    PagedFO parsed = parsePaged(
        pagedDocument(s_pq + R"(<fo:page-sequence-master master-name="s"><fo:repeatable-page-master-alternatives>)"
                             R"(<fo:conditional-page-master-reference master-reference="s"/>)"
                             "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>"
                             R"(<fo:page-sequence-master master-name="t"><fo:repeatable-page-master-alternatives>)"
                             R"(<fo:conditional-page-master-reference master-reference="A" page-position="first"/>)"
                             "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>",
                      R"(master-reference="s")"));
    parsed.takeErrors();
    EXPECT_EQ(selectPages(parsed, 1), std::vector<std::string>{"(none)"}) << "a sequence master is no page master";
    // Reading the codes also empties them, so the check at the end sees only what the second
    // selection raises.
    EXPECT_EQ(parsed.codes(), std::vector<std::uint32_t>{s_masterNotFound});

    FOPageSequence* sequence = parsed.sequence();
    sequence->m_pageMaster = parsed.masters()->getMaster(ZuName(u"t"));
    // The context keeps its place among the specifiers between pages. It is cleared along with the
    // change of master, so that selection starts at the specifiers of "t" rather than going on
    // from those of "s".
    parsed.context()->m_currentSubSequence = nullptr;
    countPage(*parsed.context()); // the second page: not first, and no fallback
    // Unlike a passed-over last alternative, a first one is not kept as a fallback, so the answer
    // is null and the report says that no alternative fits.
    EXPECT_EQ(sequence->getNextPageMaster(false, false), nullptr);
    EXPECT_EQ(parsed.codes(), std::vector<std::uint32_t>{s_noAlternative});
}
