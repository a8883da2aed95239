// force-page-count: each value's rule, the blank pages it asks for, the value auto read from the next sequence's
// first page number, and the values refused.
#include "PaginationFixtures.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <string>

using namespace GyrEngine;
using namespace GyrEngine::testing;
using Mode = FOPageSequence::ForcePageCount::Mode;

namespace {

// Checks how many blank pages a sequence's force-page-count asks for, without formatting any page.
// The tests build a small document, set the page counters in its context by hand and ask the rule
// read from the sequence for its blank pages. Values that count pages, page numbers or pages of
// the whole document are told apart by counters that differ. Further tests read the stored modulus
// and offset, follow auto to the sequence that comes next, through wrappers too, and check that
// refused values report an error and add no page.
constexpr std::uint32_t s_invalidValue = 10761;

// Both arguments go into the markup as they are, so value must be fit for an attribute and next
// must be whole elements. With next left empty, the sequence under test is the last in the
// document.
PagedFO sequenceWith(const std::string& value, const std::string& next = "")
{
    const std::string masters = simpleMaster("A");
    std::string xml = std::string("<fo:root") + foNamespaces + "><fo:layout-master-set>" + masters +
                      "</fo:layout-master-set><fo:page-sequence master-reference=\"A\" force-page-count=\"" + value +
                      "\"><fo:flow flow-name=\"xsl-region-body\"/></fo:page-sequence>" + next + "</fo:root>";
    PagedFO parsed = parsePaged(xml);
    parsed.takeErrors();
    return parsed;
}

struct Counted
{
    // The cases fill these by position, so their order matters. The first four are written into
    // the context, while extra is handed to getLastBlankPages as an argument.
    int initial, sequencePages, pageNumber, absolutePage, extra;
};

// Overwrites all four counters on each call, so one parsed document can be asked again with other
// numbers.
int blankPages(PagedFO& parsed, const Counted& counted)
{
    FContext& context = *parsed.context();
    context.m_initialPageNumber = counted.initial;
    context.m_sequencePageCount = counted.sequencePages;
    context.m_pageNumber = counted.pageNumber;
    context.m_absolutePageNumber = counted.absolutePage;
    return FOPageSequence::getForcePageCount(parsed.sequence()).getLastBlankPages(&context, counted.extra);
}

} // namespace

TEST(ForcePageCount, EachValueAsksForTheBlankPagesThatCompleteItsRule)
{
    struct Case
    {
        const char* value;
        Counted counted;
        int expected;
    };
    // The counters show what each rule measures. "odd" with {2, 2, 3, 3, 0} has two pages numbered
    // 2 and 3: the number is odd already, but the count needs a third page, so 1. "even-document"
    // with {1, 2, 2, 7, 0} looks at absolute page 7 and asks for 1 to reach 8. "4 1" goes from 2
    // pages to 5, since 5 leaves 1 when divided by 4. An extra of 1 brings "doubly-even" at 5
    // pages from 3 blanks down to 2.
    const Case cases[] = {
        {"even", {1, 3, 3, 3, 0}, 1},          {"even", {1, 4, 4, 4, 0}, 0},
        {"odd", {2, 2, 3, 3, 0}, 1},           {"end-on-doubly-even", {1, 9, 9, 9, 0}, 3},
        {"end-on-even", {1, 3, 3, 3, 0}, 1},   {"end-on-odd", {1, 3, 3, 3, 0}, 0},
        {"doubly-even", {1, 5, 5, 5, 0}, 3},   {"doubly-even", {1, 5, 5, 5, 1}, 2},
        {"even-document", {1, 2, 2, 7, 0}, 1}, {"odd-document", {1, 2, 2, 7, 0}, 0},
        {"no-force", {1, 3, 3, 3, 0}, 0},      {"4 1", {1, 2, 2, 2, 0}, 3},
        {"end-on 3 2", {1, 4, 4, 4, 0}, 1},    {"end-on 4", {1, 3, 3, 3, 0}, 1},
        {"document 2 0", {1, 1, 1, 5, 0}, 1},
    };
    for (const Case& c : cases) {
        PagedFO parsed = sequenceWith(c.value);
        EXPECT_EQ(blankPages(parsed, c.counted), c.expected) << c.value;
        EXPECT_TRUE(parsed.codes().empty()) << c.value;
    }
}

TEST(ForcePageCount, TheRecordOfTheNumericForms)
{
    PagedFO endOn = sequenceWith("end-on 4");
    // An offset left out is stored as 0, so "end-on 4" means a last page number divisible by 4.
    const FOPageSequence::ForcePageCount rule = FOPageSequence::getForcePageCount(endOn.sequence());
    EXPECT_EQ(rule.mode, Mode::LastPageNumber);
    EXPECT_EQ(rule.modulus, 4);
    EXPECT_EQ(rule.offset, 0);
}

TEST(ForcePageCount, AutoEndsWhereTheNextSequenceMeansToStart)
{
    const std::string next = R"(<fo:page-sequence master-reference="A" initial-page-number=")";
    const std::string rest = R"("><fo:flow flow-name="xsl-region-body"/></fo:page-sequence>)";
    PagedFO ten = sequenceWith("auto", next + "10" + rest);
    EXPECT_EQ(blankPages(ten, {1, 5, 5, 5, 0}), 0);
    // Only parity counts, not the distance to page 10. An even start needs an odd page before it:
    // 5 already is one, and 6 takes one blank to reach 7.
    EXPECT_EQ(blankPages(ten, {1, 6, 6, 6, 0}), 1);
    PagedFO autoOdd = sequenceWith("auto", next + "auto-odd" + rest);
    // A next sequence starting on an odd page needs an even end, so 3 takes one blank to reach 4.
    EXPECT_EQ(blankPages(autoOdd, {1, 3, 3, 3, 0}), 1);
    PagedFO unstated = sequenceWith("auto", R"(<fo:page-sequence master-reference="A">)"
                                            R"(<fo:flow flow-name="xsl-region-body"/></fo:page-sequence>)");
    // A next sequence that states no first page number sets no parity, and neither does a missing
    // one below.
    EXPECT_EQ(blankPages(unstated, {1, 3, 3, 3, 0}), 0);
    PagedFO lastSequence = sequenceWith("auto");
    EXPECT_EQ(blankPages(lastSequence, {1, 3, 3, 3, 0}), 0);
}

TEST(ForcePageCount, AutoLooksPastWrappersForTheNextSequence)
{
    const std::string flow = R"(<fo:flow flow-name="xsl-region-body"/>)";
    std::string xml = std::string("<fo:root") + foNamespaces + "><fo:layout-master-set>" + simpleMaster("A") +
                      "</fo:layout-master-set><fo:page-sequence-wrapper><fo:page-sequence master-reference=\"A\">" +
                      flow +
                      "</fo:page-sequence></fo:page-sequence-wrapper><fo:page-sequence-wrapper>"
                      "<fo:page-sequence-wrapper><fo:page-sequence master-reference=\"A\" initial-page-number=\"9\">" +
                      flow + "</fo:page-sequence></fo:page-sequence-wrapper></fo:page-sequence-wrapper></fo:root>";
    PagedFO parsed = parsePaged(xml);
    FObject* first = parsed.sequence();
    // The search has to climb out of the first wrapper and then go down through two more to find
    // the sequence.
    FObject* next = FOPageSequence::getNextPageSequence(first);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    // The first sequence states no initial-page-number, so the 9 proves which one was found.
    EXPECT_EQ(next->getExplicitProperty(fp::initial_page_number).toString(), u"9");
    EXPECT_EQ(FOPageSequence::getNextPageSequence(next), nullptr);
}

TEST(ForcePageCount, AnEmptyWrapperInsideAWrapperIsPassedOver)
{
    const std::string flow = R"(<fo:flow flow-name="xsl-region-body"/>)";
    std::string xml = std::string("<fo:root") + foNamespaces + "><fo:layout-master-set>" + simpleMaster("A") +
                      "</fo:layout-master-set><fo:page-sequence master-reference=\"A\">" + flow +
                      "</fo:page-sequence><fo:page-sequence-wrapper><fo:page-sequence-wrapper/>"
                      "</fo:page-sequence-wrapper><fo:page-sequence master-reference=\"A\" initial-page-number=\"7\">" +
                      flow + "</fo:page-sequence></fo:root>";
    PagedFO parsed = parsePaged(xml);
    // The inner wrapper is a dead end: the search must leave both wrappers and go on to the
    // sibling after the outer one.
    FObject* next = FOPageSequence::getNextPageSequence(parsed.sequence());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getExplicitProperty(fp::initial_page_number).toString(), u"7");
}

TEST(ForcePageCount, ValuesOutsideTheFormsAreInvalidAndAskForNothing)
{
    // A modulus far beyond any document would have page making add pages by the million.
    for (const char* value : {"4 4", "0 0", "4 -1", "x 1", "2000000000 1", "document 3 1 1"}) {
        PagedFO parsed = sequenceWith(value);
        EXPECT_EQ(blankPages(parsed, {1, 1, 1, 1, 0}), 0) << value;
        // Read after blankPages, so that errors raised while the rule is worked out are among
        // them.
        const std::vector<std::uint32_t> codes = parsed.codes();
        // Without this check an empty list would pass the loop below unnoticed.
        EXPECT_FALSE(codes.empty()) << value;
        for (std::uint32_t code : codes)
            EXPECT_EQ(code, s_invalidValue) << value;
    }
}
