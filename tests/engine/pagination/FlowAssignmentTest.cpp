// Which flow a region receives, by name or through a flow map, the chains of flows and regions a flow map builds,
// and the registry of masters and flow maps.
#include "PaginationFixtures.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// These codes are compared as plain numbers with getCode() or codes(), so a code renumbered in the
// engine has to be changed here as well.
constexpr std::uint32_t s_duplicate = 10776;
constexpr std::uint32_t s_mixture = 10247;
constexpr std::uint32_t s_sameFlowName = 10248;
constexpr std::uint32_t s_flowNotFound = 10253;
constexpr std::uint32_t s_unassigned = 10786;

// No target list below names R3, which makes it the region left outside every chain.
const std::string s_regions = R"(<fo:region-body region-name="R1"/><fo:region-before region-name="R2"/>)"
                              R"(<fo:region-after region-name="R3"/>)";

// Builds a map with a single assignment. Both arguments are specifier elements joined in list
// order, and that order becomes the order of the chain. The map's name, m, is the one parseMapped
// looks up.
std::string flowMap(const std::string& sources, const std::string& targets)
{
    return R"(<fo:flow-map flow-map-name="m"><fo:flow-assignment><fo:flow-source-list>)" + sources +
           "</fo:flow-source-list><fo:flow-target-list>" + targets +
           "</fo:flow-target-list></fo:flow-assignment></fo:flow-map>";
}

std::string source(const char* flow)
{
    return std::string(R"(<fo:flow-name-specifier flow-name-reference=")") + flow + "\"/>";
}

std::string target(const char* region)
{
    return std::string(R"(<fo:region-name-specifier region-name-reference=")") + region + "\"/>";
}

// Holds no data of its own and stays an aggregate, so that the PagedFO from parsePaged can
// initialise the base directly in braces.
struct Mapped : PagedFO
{
    RegionFO* region(const char* regionName) const
    {
        // Regions are looked up in the master named A alone, so each document used with this
        // helper must define a simple-page-master of that name.
        auto* master = zu_cast<PageMasterFO>(masters()->getMaster(ZuName(u"A")));
        return zu_cast<RegionFO>(master->getRegion(ZuName(UnicodeString::fromUTF8(regionName))));
    }
    FlowFO* flow(const char* flowName) const
    {
        return zu_cast<FlowFO>(sequence()->getFlow(ZuName(UnicodeString::fromUTF8(flowName))));
    }
    // Not a plain read: the look-up also writes the links between flows and between regions. Tests
    // that check m_nextFlow or m_nextTargetRegion have to call it first.
    FObject* receives(const char* regionName) const { return sequence()->getFlowByRegion(region(regionName)); }
};

// Prepares a sequence for look-ups by region without formatting a page.
Mapped parseMapped(const std::string& map, const std::string& flows)
{
    Mapped parsed{parsePaged(
        pagedDocument(simpleMaster("A", s_regions) + map, R"(master-reference="A" flow-map-reference="m")", flows))};
    FOPageSequence* sequence = parsed.sequence();
    // No formatting runs here to choose the page master and the flow map, so both are set by hand
    // from the registry.
    sequence->m_pageMaster = parsed.masters()->getMaster(ZuName(u"A"));
    sequence->m_flowMap = parsed.masters()->getFlowMap(ZuName(u"m"));
    // Drops what parsing reported, so that codes() later shows only what the look-ups themselves
    // report.
    parsed.takeErrors();
    return parsed;
}

// Neither flow shares a name with a region. A region can therefore get one of them only through
// the map, and a fall back to its own name gives null.
const std::string s_flowsAB = R"(<fo:flow flow-name="A"/><fo:flow flow-name="B"/>)";

} // namespace

TEST(FlowAssignment, WithoutAFlowMapARegionTakesTheFirstFlowOfItsName)
{
    Mapped parsed{parsePaged(
        pagedDocument(simpleMaster("A", s_regions), R"(master-reference="A")",
                      R"(<fo:static-content flow-name="R2"/><fo:flow flow-name="R2"/><fo:flow flow-name="R1"/>)"))};
    FOPageSequence* sequence = parsed.sequence();
    // Two flows are named R2, so the expected one is picked by position: the static content, which
    // stands first in the sequence.
    EXPECT_EQ(sequence->getFlowByRegion(parsed.region("R2")), sequence->getFirstChildFO());
    EXPECT_EQ(parsed.receives("R1"), parsed.flow("R1"));
    EXPECT_EQ(parsed.receives("R3"), nullptr);
}

TEST(FlowAssignment, AnAssignmentChainsItsFlowsAndItsRegions)
{
    Mapped parsed = parseMapped(flowMap(source("A") + source("B"), target("R1") + target("R2")), s_flowsAB);
    // This one look-up for R1 builds both chains that the lines below read: A to B for the flows,
    // R1 to R2 for the regions.
    EXPECT_EQ(parsed.receives("R1"), parsed.flow("A"));
    EXPECT_EQ(parsed.receives("R2"), nullptr) << "the second region of a chain is reached through the first";
    EXPECT_EQ(parsed.flow("A")->m_nextFlow, parsed.flow("B"));
    EXPECT_EQ(parsed.flow("B")->m_previousFlow, parsed.flow("A"));
    EXPECT_EQ(parsed.region("R1")->m_nextTargetRegion, parsed.region("R2"));
    EXPECT_TRUE(parsed.sequence()->hasFollowingTargetRegion(parsed.region("R1")));
    EXPECT_FALSE(parsed.sequence()->hasFollowingTargetRegion(parsed.region("R2")));
    EXPECT_EQ(parsed.receives("R3"), nullptr) << "a region no target list names falls back to its own name";
    EXPECT_TRUE(parsed.codes().empty());
}

TEST(FlowAssignment, ANameListedTwiceIsChainedOnceAndNoLinkOutlivesItsLookUp)
{
    // With the list A B A B, linking the second A again would make B point back to A, and a walk
    // along the flows would go round for good.
    Mapped flows = parseMapped(flowMap(source("A") + source("B") + source("A") + source("B"), target("R1")), s_flowsAB);
    flows.receives("R1");
    ASSERT_EQ(flows.flow("A")->m_nextFlow, flows.flow("B"));
    EXPECT_EQ(flows.flow("B")->m_nextFlow, nullptr) << "the chain must end";

    // The same repetition on the target side: R1 R2 R1 R2 must give R1 to R2 and stop there, with
    // nothing before R1.
    Mapped regions =
        parseMapped(flowMap(source("A"), target("R1") + target("R2") + target("R1") + target("R2")), s_flowsAB);
    regions.receives("R1");
    ASSERT_EQ(regions.region("R1")->m_nextTargetRegion, regions.region("R2"));
    EXPECT_EQ(regions.region("R2")->m_nextTargetRegion, nullptr);
    EXPECT_EQ(regions.region("R1")->m_previousTargetRegion, nullptr);

    // Links from an earlier look-up do not survive into a chain rebuilt without them.
    regions.region("R3")->m_nextTargetRegion = regions.region("R1");
    // Together with the link from R1 to R2 this closes a ring of R1, R2 and R3. R2 ends the listed
    // chain, so no later target overwrites its link; the rebuild has to clear it.
    regions.region("R2")->m_nextTargetRegion = regions.region("R3");
    regions.receives("R1");
    EXPECT_EQ(regions.region("R2")->m_nextTargetRegion, nullptr);

    // A later sequence on the same masters without the flow map: the regions stand in no chain.
    regions.sequence()->m_flowMap = nullptr;
    // Without the map both regions fall back to their own names, which no flow has. The two
    // look-ups must run before the links are checked, since setting m_flowMap to null does not
    // itself touch the regions.
    EXPECT_EQ(regions.receives("R1"), nullptr);
    EXPECT_EQ(regions.receives("R2"), nullptr);
    EXPECT_EQ(regions.region("R1")->m_nextTargetRegion, nullptr);
    EXPECT_EQ(regions.region("R2")->m_previousTargetRegion, nullptr);
}

TEST(FlowAssignment, SourcesThatNameNoFlowOrMixKindsAreReported)
{
    // A list whose only source names no flow leaves the region empty without a report; the next
    // case shows that the same missing name in a longer list is reported.
    Mapped single = parseMapped(flowMap(source("X"), target("R1")), s_flowsAB);
    EXPECT_EQ(single.receives("R1"), nullptr);
    EXPECT_TRUE(single.codes().empty());

    Mapped two = parseMapped(flowMap(source("X") + source("A"), target("R1")), s_flowsAB);
    // One unknown name voids the whole list: R1 gets nothing, although A exists.
    EXPECT_EQ(two.receives("R1"), nullptr);
    EXPECT_EQ(two.codes(), std::vector<std::uint32_t>{s_flowNotFound});

    // Mixing static content with a flow is reported, yet the chain is still built. S stands before
    // A in the document but after it in the source list, and the list decides: A leads to S.
    Mapped mixed = parseMapped(flowMap(source("A") + source("S"), target("R1")),
                               R"(<fo:static-content flow-name="S"/><fo:flow flow-name="A"/>)");
    EXPECT_EQ(mixed.receives("R1"), mixed.flow("A"));
    EXPECT_EQ(mixed.codes(), std::vector<std::uint32_t>{s_mixture});
    EXPECT_EQ(mixed.flow("A")->m_nextFlow, mixed.flow("S"));
}

TEST(FlowAssignment, AFlowNamedLikeARegionTheMapGivesAnotherFlowIsUnassigned)
{
    // By name alone R1 would take the flow R1, but the map gives it A. That leaves the flow R1
    // without a region, which the look-up reports.
    Mapped parsed =
        parseMapped(flowMap(source("A"), target("R1")), R"(<fo:flow flow-name="A"/><fo:flow flow-name="R1"/>)");
    EXPECT_EQ(parsed.receives("R1"), parsed.flow("A"));
    EXPECT_EQ(parsed.codes(), std::vector<std::uint32_t>{s_unassigned});
    // No page is formatted here, so the mark does not mean that the flow's content was laid out.
    EXPECT_TRUE(parsed.flow("R1")->m_isFinished);
}

TEST(FlowAssignment, SpecifiersReportEveryEarlierOneOfTheSameName)
{
    const std::string assignment = "<fo:flow-assignment><fo:flow-source-list>" + source("A") +
                                   "</fo:flow-source-list><fo:flow-target-list>" + target("R1") +
                                   "</fo:flow-target-list></fo:flow-assignment>";
    // The sequence does not refer to the map; the test takes it from the registry and starts its
    // specifiers directly.
    Mapped parsed{parsePaged(pagedDocument(simpleMaster("A", s_regions) + R"(<fo:flow-map flow-map-name="m">)" +
                                               assignment + assignment + assignment + "</fo:flow-map>",
                                           R"(master-reference="A")", s_flowsAB))};
    parsed.takeErrors();
    std::vector<std::uint32_t> codes;
    FObject* map = parsed.masters()->getFlowMap(ZuName(u"m"));
    for (FObject* a = map->getFirstChildFO(); a; a = a->getNextSiblingFO()) {
        // Goes from the assignment to its source list and on to the single flow specifier. The
        // target specifiers are not started, so only flow names are reported.
        a->getFirstChildFO()->getFirstChildFO()->startFormatting();
        // Reading codes() also empties it, so each pass adds only its own reports: 0, 1 and 2 make
        // the three expected. Were they kept, the third pass would count the second's again.
        for (std::uint32_t code : parsed.codes())
            codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{s_sameFlowName, s_sameFlowName, s_sameFlowName}))
        << "none for the first, one for the second, two for the third";
}

TEST(FlowAssignment, TheRegistryKeepsTheFirstOfEachNameAndSeparatesMastersFromFlowMaps)
{
    // Simple page masters and page sequence masters share one set of names, while flow maps have
    // their own. Of the four elements named A, the second and third are thus duplicates and the
    // fourth is not.
    PagedFO parsed = parsePaged(pagedDocument(
        simpleMaster("A") +
        R"(<fo:simple-page-master master-name="A" page-width="1pt"><fo:region-body/>)"
        "</fo:simple-page-master>" +
        R"(<fo:page-sequence-master master-name="A"><fo:single-page-master-reference master-reference="A"/>)"
        "</fo:page-sequence-master>" +
        R"(<fo:flow-map flow-map-name="A"/>)"));
    const std::vector<ZuError> errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 2u) << "two masters repeat the name; the flow map does not";
    for (const ZuError& error : errors)
        EXPECT_EQ(error.getCode(), s_duplicate);
    FOLayoutMasterSet* masters = parsed.masters();
    // Comparing with the first child shows that a later master of the same name does not replace
    // the earlier one.
    EXPECT_EQ(masters->getMaster(ZuName(u"A")), masters->getFirstChildFO());
    EXPECT_NE(masters->getFlowMap(ZuName(u"A")), nullptr);
    EXPECT_EQ(masters->getMaster(ZuName(u"none")), nullptr);
    EXPECT_EQ(masters->getFlowMap(ZuName(u"none")), nullptr);
    // The errors of parsing were taken above, so this shows that asking for an unknown name gives
    // null without a report.
    EXPECT_TRUE(parsed.takeErrors().empty());
}
