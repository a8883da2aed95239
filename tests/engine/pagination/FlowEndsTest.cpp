// The first read of a source notes the flows that end their page sequence, so that looking past such a flow does
// not load it to its end.
#include "PaginationFixtures.h"
#include "tables/TableCellImpl.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// The flow has to be far longer than the few pages the tests pull, or it would be loaded to its
// end anyway and isLoading() would prove nothing. The numbers let a test tell which paragraph
// stands first.
std::string longFlow(const char* flowName)
{
    std::string text = std::string("<fo:flow flow-name=\"") + flowName + "\">";
    for (int i = 0; i < 2000; ++i)
        text += "<fo:block>Paragraph " + std::to_string(i) + "</fo:block>\n";
    return text + "</fo:flow>";
}

// Keeps the streams together with the formatter because the tree goes on reading from the second
// one after load returns. Being held by pointer, they stay at the same address when the result is
// handed on.
struct Loading
{
    ZuPtr<Formatter> formatter;
    std::istringstream first;
    // Each of the two reads needs the text from its beginning, hence a stream for each.
    std::istringstream second;
    FOTree* tree() const { return formatter->getFODocument(); }
};

// Reads the document first, then loads it on demand (not to its end).
std::unique_ptr<Loading> readThenLoad(const std::string& xml)
{
    auto loading = std::make_unique<Loading>();
    loading->formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    loading->first.str(xml);
    loading->second.str(xml);
    // Must come before load: isLastFlowOfParent relies on what this read notes. Both reads get the
    // same text and the same address.
    loading->tree()->readFlowEnds(loading->first, u"file:///test.fo");
    loading->tree()->load(loading->second, u"file:///test.fo");
    return loading;
}

// Returns at the first match without asking for the sibling after it, which on a tree still
// loading could mean reading further. A null parent gives null, so calls can be nested.
FObject* firstOfName(FObject* parent, ZuName foName)
{
    for (FObject* child = parent ? parent->getFirstChildFO() : nullptr; child; child = child->getNextSiblingFO())
        if (child->getFOName() == foName)
            return child;
    return nullptr;
}

} // namespace

TEST(FlowEnds, LookingPastTheLastFlowDoesNotLoadIt)
{
    auto loading = readThenLoad(
        pagedDocument(simpleMaster("A"), R"(master-reference="A")",
                      R"(<fo:static-content flow-name="xsl-region-before"/>)" + longFlow("xsl-region-body")));
    FObject* root = loading->tree()->getFORoot();
    auto* sequence = zu_cast<FOPageSequence>(firstOfName(root, name::page_sequence));
    ASSERT_NE(sequence, nullptr);
    // No flow has this name, so the search has to go past the last one before it can answer null.
    // It must run before isLoading() is checked, as it is the step that could load the flow to its
    // end.
    EXPECT_EQ(sequence->getFlow(ZuName(u"xsl-region-after")), nullptr);
    FObject* flow = firstOfName(sequence, name::flow);
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(loading->tree()->isLastFlowOfParent(flow));
    EXPECT_TRUE(flow->isLoading()) << "the flow was not read to its end";
}

TEST(FlowEnds, FreeingTheFirstPagesDoesNotLoadTheRestOfTheFlow)
{
    auto loading =
        readThenLoad(pagedDocument(simpleMaster("A"), R"(master-reference="A")", longFlow("xsl-region-body")));
    Formatter& formatter = *loading->formatter;
    formatter.startFormatting();
    for (int page = 0; page < 3; ++page) {
        Area* made = formatter.nextPage();
        ASSERT_NE(made, nullptr);
        // Marks the page as output, which lets the later call free the paragraphs laid out on it.
        formatter.setDoneOutput(made);
    }
    // A fourth page is pulled but not marked as output, so formatting already stands beyond the
    // three pages to be freed.
    formatter.nextPage();
    formatter.freeDomTreeDoneOutput();
    auto* sequence = zu_cast<FOPageSequence>(firstOfName(loading->tree()->getFORoot(), name::page_sequence));
    ASSERT_NE(sequence, nullptr);
    FObject* flow = firstOfName(sequence, name::flow);
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->isLoading()) << "the flow was read to its end";
    // The paragraphs of the freed pages are gone from the tree.
    FObject* first = flow->getFirstChildFO();
    ASSERT_NE(first, nullptr);
    // Paragraph 0 opened the first page; were it still the first child, nothing would have been
    // freed.
    EXPECT_NE(first->getInnerText(), UnicodeString(u"Paragraph 0"));
}

TEST(FlowEnds, TheFirstPagesOfALongTableDoNotLoadItToItsEnd)
{
    // A cell spanning rows reads ahead only as far as it reaches, in both layouts.
    for (const char* layout : {R"(table-layout="fixed" width="100pt")", ""}) {
        SCOPED_TRACE(layout);
        // The first cell covers rows 0 to 2, so laying it out needs the two rows after its own,
        // out of 2000.
        std::string rows = R"(<fo:table-row><fo:table-cell number-rows-spanned="3"><fo:block>0</fo:block>)"
                           "</fo:table-cell></fo:table-row>\n";
        for (int i = 1; i < 2000; ++i)
            rows += "<fo:table-row><fo:table-cell><fo:block>Row " + std::to_string(i) +
                    "</fo:block></fo:table-cell></fo:table-row>\n";
        auto loading =
            readThenLoad(pagedDocument(simpleMaster("A"), R"(master-reference="A")",
                                       std::string(R"(<fo:flow flow-name="xsl-region-body"><fo:table )") + layout +
                                           R"(><fo:table-column column-width="100pt"/><fo:table-body>)" + rows +
                                           "</fo:table-body></fo:table></fo:flow>"));
        Formatter& formatter = *loading->formatter;
        formatter.startFormatting();
        ASSERT_NE(formatter.nextPage(), nullptr);
        ASSERT_NE(formatter.nextPage(), nullptr);
        auto* sequence = zu_cast<FOPageSequence>(firstOfName(loading->tree()->getFORoot(), name::page_sequence));
        FObject* table = firstOfName(firstOfName(sequence, name::flow), name::table);
        FObject* body = firstOfName(table, name::table_body);
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isLoading()) << "the table was read to its end";
        // Goes from the body to its first row and on to that row's first cell, the spanning one.
        const FObject* spanning = body->getFirstChildFO()->getFirstChildFO();
        // The span keeps its full 3 and is not cut down to the rows that happened to be loaded
        // when the cell was met.
        EXPECT_EQ(spanning->getTableCellImpl()->getRowSpan(), 3);
    }
}

TEST(FlowEnds, AFlowFollowedByAnotherIsNotTheLast)
{
    auto loading = readThenLoad(pagedDocument(simpleMaster("A"), R"(master-reference="A")",
                                              R"(<fo:flow flow-name="a"><fo:block/></fo:flow>)"
                                              R"(<fo:flow flow-name="b"><fo:block/></fo:flow>)"));
    auto* sequence = zu_cast<FOPageSequence>(firstOfName(loading->tree()->getFORoot(), name::page_sequence));
    FObject* first = firstOfName(sequence, name::flow);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(loading->tree()->isLastFlowOfParent(first));
    // Finding b means stepping past a, which is allowed to load a to its end because another flow
    // follows it.
    EXPECT_NE(sequence->getFlow(ZuName(u"b")), nullptr);
    EXPECT_TRUE(loading->tree()->isLastFlowOfParent(first->getNextSiblingFO()));
}

TEST(FlowEnds, TheFirstReadReportsASourceThatIsNotWellFormed)
{
    auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    // The page sequence is still open when the root is closed. The namespaces are declared, so the
    // mismatched tag is what makes the read throw, before load is ever called.
    std::istringstream broken(std::string("<fo:root") + foNamespaces + "><fo:page-sequence></fo:root>");
    EXPECT_THROW(formatter->getFODocument()->readFlowEnds(broken, u"file:///test.fo"), ZuError);
}
