// A run as the host drives it: starting, pulling pages to the end, aborting, and a formatter let go in mid-run.
#include "../../support/FOFixtures.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/elements/FlowFO.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using GyrEngine::testing::findFO;
using GyrEngine::testing::parseFO;
namespace name = ZuCommonNS::name;

namespace {

// One page sequence with a single flow of two short blocks, enough for a run to be stopped before
// its end.
std::string document()
{
    return std::string("<fo:root") + GyrEngine::testing::foNamespaces +
           R"(><fo:layout-master-set><fo:simple-page-master master-name="p"><fo:region-body region-name="xsl-region-body"/>)"
           R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
           R"(<fo:flow flow-name="xsl-region-body"><fo:block>One</fo:block><fo:block>Two</fo:block></fo:flow>)"
           R"(</fo:page-sequence></fo:root>)";
}

// The document is parsed but no run is started. Each query has to answer with null, false or zero
// instead of failing, and a run that never began does not count as done.
TEST(FormatterRun, BeforeAnyRunThereIsNothingToPullOrCount)
{
    auto parsed = parseFO(document());
    Formatter& formatter = *parsed.formatter;
    EXPECT_EQ(formatter.nextPage(), nullptr);
    EXPECT_FALSE(formatter.hasNextPage());
    EXPECT_EQ(formatter.getPage(0), nullptr);
    EXPECT_EQ(formatter.getTotalPages(false), 0);
    EXPECT_EQ(formatter.getTotalPagesForRenderer(false), 0);
    EXPECT_FALSE(formatter.isDoneFormatting());
    EXPECT_EQ(formatter.getAreaFromID(ZuName(u"x")), nullptr);
}

TEST(FormatterRun, ARunNeedsADocumentWithARoot)
{
    // The formatter is created without loading anything, so it has no root to start from.
    auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    // Caught by hand because the code, the message and the source of the error are all checked,
    // which an expectation on the type alone would not allow.
    try {
        formatter->startFormatting();
        FAIL() << "a run without a root started";
    } catch (const ZuError& error) {
        EXPECT_EQ(error.getCode(), 0x3805u);
        std::string message;
        EXPECT_NE(error.getMessage().toUTF8String(message).find("FOTree is not loaded."), std::string::npos);
        std::string source;
        EXPECT_EQ(error.getSource().toUTF8String(source), "GyrEngine::Formatter::startFormatting");
    }
}

TEST(FormatterRun, AbortDropsTheSavesOfTheRunWithoutRestoringThem)
{
    auto parsed = parseFO(document());
    Formatter& formatter = *parsed.formatter;
    formatter.setContext(new FContext());
    FContext* context = formatter.getContext();
    context->startFormatting(parsed.root());
    auto* flow = ZuCommonNS::zu_cast<FlowFO>(findFO(parsed, name::flow));
    ASSERT_NE(flow, nullptr);
    // The flow is made the current object before the state is saved, so the save is taken with the
    // cursor inside the tree.
    context->setCurrentFO(flow, false);
    flow->setSavedContext(std::make_unique<FContextSave>(context, true));
    // Changed after the save was taken. If aborting restored the save, this number would be
    // replaced by the earlier one.
    context->m_pageNumber = 12;
    formatter.abortFormatting();
    EXPECT_TRUE(context->m_saves.empty());
    // The flow still owns its save object, but that object has let go of the context it kept.
    EXPECT_EQ(flow->getSavedContext()->getSaved(), nullptr);
    EXPECT_EQ(context->m_pageNumber, 12);
    EXPECT_EQ(context->nextFormatting(nullptr), nullptr) << "an aborted run formats nothing more";
}

TEST(FormatterRun, AFormatterLetGoInMidRunLetsItsContextGoWithIt)
{
    // Declared outside the block so that the context can still be examined once the formatter and
    // the document are gone.
    ZuPtr<FContext> context;
    {
        auto parsed = parseFO(document());
        parsed.formatter->setContext(new FContext());
        context = parsed.formatter->getContext();
        context->startFormatting(parsed.root());
        // A flow that keeps the state it stopped at, as flows of a flow map do: the save holds the context, whose
        // cursor holds the tree that holds the flow.
        auto* flow = ZuCommonNS::zu_cast<FlowFO>(findFO(parsed, name::flow));
        ASSERT_NE(flow, nullptr);
        context->setCurrentFO(flow, false);
        flow->setSavedContext(std::make_unique<FContextSave>(context.get(), true));
        // One step of formatting puts the run in progress, and the block then ends without an
        // abort.
        context->nextFormatting(nullptr);
    }
    // The context, its cursor, the tree, the flow and the save hold one another in a ring. A count
    // of 1 shows that letting the formatter go broke that ring; otherwise the save would still add
    // its own reference.
    EXPECT_EQ(context->getRefCount(), 1) << "only this test still holds the context";
    EXPECT_TRUE(context->m_saves.empty());
}

} // namespace
