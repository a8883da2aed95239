// Column reflow checks: a flow whose content took its size from the room there was must be formatted again once
// that room changed; a flow of plain paragraphs need not be; and a flow is reported once.
#include "FOFixtures.h"
#include "areas/Area.h"
#include "areas/FlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/Reflower.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace GyrEngine::testing {
namespace {

// The area itself is tried first and then its children in order, depth first, so the flow nearest
// the start of the tree wins. The area must not be null, as its children are read without a test;
// askTwice tests the page before it calls this. Null comes back when no area in the subtree
// matches.
FlowReferenceArea* pageFlow(Area* area)
{
    // A flow area under another name is not taken, but the search still goes down into it.
    if (auto* flow = zu_cast<FlowReferenceArea>(area); flow && flow->getAreaName() == ZuCommonNS::name::NormalFlowRef)
        return flow;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (FlowReferenceArea* flow = pageFlow(child))
            return flow;
    return nullptr;
}

struct Check
{
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores
    // only and must differ between the values.
    const char* name;
    // Gets the parsed document as well as the flow, because one of the two checks is a method of
    // an object that has to be looked up in it.
    std::function<bool(ParsedFO&, FlowReferenceArea*)> needed;
};

class ReflowCheck : public ::testing::TestWithParam<Check>
{
protected:
    // Formats the first page of a flow with this content and asks the check about the page's flow twice.
    std::pair<bool, bool> askTwice(const std::string& content)
    {
        ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces +
                                  " font-size=\"10pt\"><fo:layout-master-set><fo:simple-page-master "
                                  "master-name=\"p\" page-height=\"200pt\" page-width=\"200pt\"><fo:region-body/>"
                                  "</fo:simple-page-master></fo:layout-master-set><fo:page-sequence "
                                  "master-reference=\"p\"><fo:flow flow-name=\"xsl-region-body\">" +
                                  content + "</fo:flow></fo:page-sequence></fo:root>");
        // Formatting has to be started before a page can be asked for. One page is taken and no
        // more, so the content a test passes has to show its effect on the first page.
        parsed.formatter->startFormatting();
        Area* page = parsed.formatter->nextPage();
        FlowReferenceArea* flow = page ? pageFlow(page) : nullptr;
        if (!flow)
            return {false, false};
        const bool first = GetParam().needed(parsed, flow);
        const bool second = GetParam().needed(parsed, flow);
        // Both marks are read after the second question but compared with the first answer: a mark
        // set by the first call has to outlast the second one, which answers false. EXPECT is used
        // since ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(flow->isReflowColumnPending(), first) << "marked exactly when the answer was true";
        EXPECT_EQ(zu_cast<PageViewportArea>(page)->isReflowCheck(), first) << "and its page with it";
        return {first, second};
    }
};

TEST_P(ReflowCheck, PlainParagraphsNeedNoReflow)
{
    EXPECT_EQ(askTwice("<fo:block>one</fo:block><fo:block>two</fo:block>"), std::make_pair(false, false));
}

TEST_P(ReflowCheck, APercentageHeightIsLaidOutAgainAndReportedOnce)
{
    EXPECT_EQ(askTwice("<fo:block>one</fo:block><fo:block-container height=\"50%\"><fo:block>two</fo:block>"
                       "</fo:block-container>"),
              std::make_pair(true, false));
}

// Two tests times two checks make four runs, and both checks have to give the same pairs of
// answers.
INSTANTIATE_TEST_SUITE_P(BothChecks, ReflowCheck,
                         ::testing::Values(Check{"PageSequence",
                                                 [](ParsedFO& parsed, FlowReferenceArea* flow) {
                                                     // A document in which no page sequence is found
                                                     // answers false instead of calling through a null
                                                     // pointer.
                                                     auto* sequence = zu_cast<FOPageSequence>(
                                                         findFO(parsed, ZuCommonNS::name::page_sequence));
                                                     return sequence && sequence->isNeededReflowColumn(flow);
                                                 }},
                                           Check{"CssPageMaker",
                                                 [](ParsedFO&, FlowReferenceArea* flow) {
                                                     return Reflower::isNeededReflowColumn(flow);
                                                 }}),
                         [](const ::testing::TestParamInfo<Check>& info) { return std::string(info.param.name); });

} // namespace
} // namespace GyrEngine::testing
