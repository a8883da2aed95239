// The flow being formatted while page finishing lays static content into its region: the context names the static
// content, so that what asks (a page number, the column splitter) knows it is not in the main flow.
#include "../../support/FOFixtures.h"
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using GyrEngine::testing::parseFO;
namespace name = ZuCommonNS::name;

namespace {

TEST(StaticContentFlow, AFolioNumberInStaticContentWaitsForNothing)
{
    std::string blocks;
    for (int i = 0; i < 12; ++i)
        blocks += "<fo:block line-height=\"24pt\">Line " + std::to_string(i) + "</fo:block>";
    auto parsed = parseFO(
        std::string("<fo:root") + GyrEngine::testing::foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="p" page-height="120pt" page-width="200pt">)"
        R"(<fo:region-body margin-top="20pt"/><fo:region-before extent="20pt"/></fo:simple-page-master>)"
        R"(</fo:layout-master-set><fo:page-sequence master-reference="p">)"
        R"(<fo:static-content flow-name="xsl-region-before"><fo:block>Page <fo:page-number/></fo:block>)"
        R"(</fo:static-content><fo:flow flow-name="xsl-region-body">)" +
        blocks + "</fo:flow></fo:page-sequence></fo:root>");
    Formatter& formatter = *parsed.formatter;
    formatter.startFormatting();
    Area* page = nullptr;
    for (int guard = 0; guard < 10 && !page; ++guard)
        if (!(page = formatter.nextPage()))
            parsed.takeErrors();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(formatter.isDoneFormatting()) << "the document goes on over more pages";
    // The number of a page known as its static content is made never changes: nothing waits to fix it.
    FContext* context = formatter.getContext();
    for (const ZuPtr<Area>& pending : context->m_pendingAreas) {
        const FObject* fo = pending->getGeneratedByNode();
        EXPECT_FALSE(fo && fo->getAncestorByName(name::static_content)) << "a static page number waits";
    }
    EXPECT_EQ(context->m_currentFlow, GyrEngine::testing::findFO(parsed, name::flow))
        << "page finishing gives the main flow back";
}

} // namespace
