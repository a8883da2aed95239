// The main loop: the cursor over the formatting objects, each met entering and leaving, and restarts.
#include "../../support/FOFixtures.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using GyrEngine::testing::findFO;
using GyrEngine::testing::firstInFlow;
using GyrEngine::testing::inFlow;
using GyrEngine::testing::parseFO;
namespace name = ZuCommonNS::name;

namespace {

std::string document(const std::string& body)
{
    return std::string("<fo:root") + GyrEngine::testing::foNamespaces + ">" + body + "</fo:root>";
}

// The visits of the cursor as "+name" (entering) and "-name" (leaving).
std::string visit(const FContext& context)
{
    std::string out = context.m_leaving ? "-" : "+";
    std::string local;
    return out + context.m_currentFO->getLocalName().toString().toUTF8String(local);
}

TEST(MainLoop, TheCursorMeetsEveryObjectEnteringAndLeaving)
{
    auto parsed = parseFO(document(inFlow("<fo:block>a<fo:inline>b</fo:inline></fo:block>")));
    FObject* block = firstInFlow(parsed);
    ZuPtr<FContext> context(new FContext());
    context->startFormatting(block);
    std::vector<std::string> visits;
    while (context->nextFO())
        visits.push_back(visit(*context));
    // Text nodes are formatting objects too: they are met like the others.
    EXPECT_EQ(visits, (std::vector<std::string>{"+block", "+#text", "-#text", "+inline", "+#text", "-#text", "-inline",
                                                "-block"}));
    EXPECT_EQ(context->nextFO(), nullptr) << "the end stays the end";

    // setNextFO: the next step meets the object again in that phase; leaving skips its children.
    FObject* inlineFO = findFO(parsed, name::inline_);
    context->setNextFO(inlineFO, false);
    EXPECT_EQ(context->nextFO(), inlineFO);
    EXPECT_FALSE(context->m_leaving);
    context->setNextFO(inlineFO, true);
    EXPECT_EQ(context->nextFO(), inlineFO);
    EXPECT_TRUE(context->m_leaving);
    EXPECT_EQ(context->nextFO(), block);
    EXPECT_EQ(context->previousFO(), inlineFO);
}

TEST(MainLoop, ARunInsideAContainerEndsAtTheContainersExit)
{
    auto parsed = parseFO(document(inFlow("<fo:block><fo:block>x</fo:block></fo:block>")));
    FObject* outer = firstInFlow(parsed);
    FObject* inner = outer->getFirstChildFO();
    ZuPtr<FContext> context(new FContext());
    context->startFormatting(parsed.root());
    context->setNextFO(inner, false);
    int steps = 0;
    while (context->nextFormatting(outer))
        ++steps;
    EXPECT_GT(steps, 0);
    EXPECT_EQ(context->m_currentFO, outer) << "stopped at the container's exit, before its hooks";
    EXPECT_TRUE(context->m_leaving);

    // Started on the container itself, the run ends at once.
    context->setNextFO(outer, false);
    EXPECT_EQ(context->nextFormatting(outer), nullptr);
}

} // namespace
