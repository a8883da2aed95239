// Loading the host's document: the first read tells each page sequence which flow ends it.
#include "../pagination/PaginationFixtures.h"
#include "engine/Formatter.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"

#include <gtest/gtest.h>
#include <sstream>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Searches direct children only and returns the first match. A null parent gives null, so a page
// sequence that was not found also leaves the flow null, and the assertion on the flow catches
// both.
FObject* childNamed(const FObject* parent, ZuName foName)
{
    for (FObject* child = parent ? parent->getFirstChildFO() : nullptr; child; child = child->getNextSiblingFO())
        if (child->getFOName() == foName)
            return child;
    return nullptr;
}

// The returned pointer takes over the formatter that create hands out, so it goes when the test
// lets go of it.
ZuPtr<Formatter> xslFormatter()
{
    auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    return formatter;
}

TEST(DocumentLoading, AFlowThatEndsItsSequenceIsKnownAsTheLastAndTheDocumentFormats)
{
    ZuPtr<Formatter> formatter = xslFormatter();
    std::istringstream source(
        pagedDocument(simpleMaster("A"), R"(master-reference="A")",
                      R"(<fo:static-content flow-name="xsl-region-after"/>)"
                      R"(<fo:flow flow-name="xsl-region-body"><fo:block>Text</fo:block></fo:flow>)"));
    formatter->loadDocument(source, u"file:///test.fo");

    FOTree* tree = formatter->getFODocument();
    FObject* sequence = childNamed(tree->getFORoot(), name::page_sequence);
    FObject* flow = childNamed(sequence, name::flow);
    FObject* staticContent = childNamed(sequence, name::static_content);
    ASSERT_NE(flow, nullptr);
    // Both objects have the same parent; only the flow, which stands after the static content,
    // counts as the last.
    EXPECT_TRUE(tree->isLastFlowOfParent(flow));
    EXPECT_FALSE(tree->isLastFlowOfParent(staticContent));

    formatter->startFormatting();
    int pages = 0;
    // Pages are pulled until a null page ends the run, which has to be started first.
    while (formatter->nextPage())
        ++pages;
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(formatter->hasError());
}

TEST(DocumentLoading, ASourceThatIsNotWellFormedIsThrownAsLoadingThrowsIt)
{
    ZuPtr<Formatter> formatter = xslFormatter();
    // The layout-master-set is still open when the root's end tag comes, so the parser has to
    // reject the source.
    std::istringstream source(std::string("<fo:root") + foNamespaces + "><fo:layout-master-set></fo:root>");
    // The error leaves loadDocument itself, before any formatting is started.
    EXPECT_THROW(formatter->loadDocument(source, u"file:///broken.fo"), ZuCommonNS::ZuError);
}

} // namespace
} // namespace GyrEngine::testing
