// fo:page-number: the number text with its prefix and suffix, and the provisional form of a number not known yet.
#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <string>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// A page with a line on it, open in a formatting context, for the first fo:page-number of `block`.
struct NumberOnALine
{
    explicit NumberOnALine(const std::string& block, const std::string& beforeFlow = "")
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + "><fo:layout-master-set/><fo:page-sequence>" +
                         beforeFlow + "<fo:flow>" + block + "</fo:flow></fo:page-sequence></fo:root>"))
    {
        Formatter* formatter = parsed.formatter.get();
        formatter->setAreaTree(ZuCommonNS::makeZu<AreaTree>(formatter).get());
        formatter->setContext(ZuCommonNS::makeZu<FContext>().get());
        FContext* context = formatter->getContext();
        context->m_idAreaMap = ZuCommonNS::makeZu<QmIdAreaMap>();
        context->m_idLastAreaMap = ZuCommonNS::makeZu<QmIdAreaMap>();
        AreaTree* areas = formatter->getAreaTree();
        number = zu_cast<FObject>(firstInFlow(parsed)->getChildNodeByName(name::page_number));
        page = areas->createArea(name::PageViewport, findFO(parsed, name::page_sequence));
        ZuPtr<Area> region = areas->createArea(name::RegionRef, nullptr);
        ZuPtr<Area> flow = areas->createArea(name::NormalFlowRef, findFO(parsed, name::flow));
        ZuPtr<Area> blockArea = areas->createArea(name::Block, firstInFlow(parsed));
        page->appendChild(region.get());
        region->appendChild(flow.get());
        flow->appendChild(blockArea.get());
        line = ZuCommonNS::makeZu<LineArea>(areas, firstInFlow(parsed));
        blockArea->appendChild(line.get());
        context->m_currentArea = ZuPtr<Area>(line.get());
        context->m_currentLineArea = line;
        context->m_currentFO = number;
    }
    // The texts of the areas in the number's inline area, one after the other.
    std::string shown() const
    {
        std::string seen;
        Area* inlineArea = line->getLastChildArea();
        for (Area* area = inlineArea ? inlineArea->getFirstChildArea() : nullptr; area;
             area = area->getNextSiblingArea())
            seen += utf8(area->getText());
        return seen;
    }

    ParsedFO parsed;
    FObject* number = nullptr;
    ZuPtr<Area> page;
    ZuPtr<LineArea> line;
};

} // namespace

TEST(FOPageNumber, AProvisionalNumberKeepsThePagesRealPrefix)
{
    // The origin names no area yet: the number is provisional, with the page's prefix and a dummy suffix.
    NumberOnALine run(R"(<fo:block><fo:page-number kzn:origin-id="nowhere"/></fo:block>)");
    ASSERT_NE(run.number, nullptr);
    run.page->setTrait(fp::page_number_prefix, ZuValue(UnicodeString(u"A-")));
    run.number->startFormatting();
    // The number shows zero until it is known; the dummy suffix keeps its neighbours apart.
    EXPECT_EQ(run.shown(), "A-0" + utf8(u"\u200C"));
}

TEST(FOPageNumber, AnEmptyPrefixOfAProvisionalNumberBecomesAJoinerOrNot)
{
    NumberOnALine run(R"(<fo:block><fo:page-number kzn:origin-id="nowhere"/></fo:block>)");
    run.number->startFormatting();
    EXPECT_EQ(run.shown(), utf8(u"\u200C") + "0" + utf8(u"\u200C"));
    // The number text area waits for its number.
    EXPECT_EQ(run.parsed.formatter->getContext()->m_pendingAreas.size(), 1u);
}

TEST(FOPageNumber, ANumberInsideItsOwnFolioPrefixDoesNotFormatThatPrefixAgain)
{
    NumberOnALine run("<fo:block><fo:page-number/></fo:block>",
                      "<fo:folio-prefix>p<fo:page-number/></fo:folio-prefix>");
    ASSERT_NE(run.number, nullptr);
    FContext* context = run.parsed.formatter->getContext();
    context->setCurrentFO(run.number, false);
    // The prefix is formatted in place before the number; its own number stops there rather than format it again.
    run.number->startFormatting();
    EXPECT_EQ(run.shown().substr(0, 1), "p");
}
