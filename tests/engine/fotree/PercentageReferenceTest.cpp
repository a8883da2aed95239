// Percentages whose reference is where the layout stands: a value first read while the layout stands elsewhere (a
// page written or drawn while a later one is made) is resolved later, in its own place, never fixed at a share of
// the other place.
#include "../areas/AreaFixtures.h"
#include "../pagination/PaginationFixtures.h"
#include "areas/RegionReferenceArea.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Where the layout stands: the object at the cursor, the region being filled and the area being built.
struct Place
{
    FObject* fo = nullptr;
    FObject* region = nullptr;
    Area* area = nullptr;
};

// A wide page and a narrow one whose body sets its columns apart by a percentage; a block and a table column with
// percentages, each with a neighbour whose place is elsewhere.
struct PercentageReference : ::testing::Test
{
    PagedFO parsed = parsePaged(pagedDocument(
        simpleMaster("wide", R"(<fo:region-body region-name="wide"/>)") +
            simpleMaster("narrow", R"(<fo:region-body region-name="narrow" column-count="2" column-gap="10%"/>)"),
        R"(master-reference="narrow")",
        R"(<fo:flow flow-name="narrow"><fo:block start-indent="10%">a</fo:block><fo:block>b</fo:block>)"
        R"(<fo:table><fo:table-column column-width="10%"/><fo:table-body><fo:table-row><fo:table-cell>)"
        R"(<fo:block/></fo:table-cell></fo:table-row></fo:table-body></fo:table><fo:table/></fo:flow>)"));
    ZuPtr<AreaTree> tree{new AreaTree(parsed.formatter.get())};
    ZuPtr<Area> root;
    std::vector<FObject*> blocks = objectsNamed(name::block);
    std::vector<FObject*> bodies = objectsNamed(name::region_body);
    std::vector<FObject*> tables = objectsNamed(name::table);

    void SetUp() override
    {
        parsed.formatter->setAreaTree(tree.get());
        root = tree->createArea(name::AreaRoot, nullptr);
        tree->appendChild(root.get());
        ASSERT_EQ(bodies.size(), 2u);
        ASSERT_EQ(tables.size(), 2u);
    }

    std::vector<FObject*> objectsNamed(ZuName kind) const
    {
        std::vector<FObject*> found;
        for (ZuCommonNS::ZuNode* node = parsed.root(); node; node = nextInDocument(node))
            if (auto* fo = zu_cast<FObject>(node); fo && fo->getFOName() == kind)
                found.push_back(fo);
        return found;
    }

    // A block area of `fo` in the body of a page whose body is `width` wide.
    Area* areaOnAPageOf(float width, FObject* fo)
    {
        ZuPtr<Area> page = tree->createArea(name::PageViewport, nullptr);
        root->appendChild(page.get());
        ZuPtr<Area> body = tree->createArea(name::RegionRef, nullptr);
        page->appendChild(body.get());
        body->setIPDimRange(QmLengthRange::fixed(width));
        ZuPtr<Area> block = tree->createArea(name::Block, fo);
        body->appendChild(block.get());
        block->setIPDimRange(QmLengthRange::fixed(width));
        return block.get();
    }

    void standAt(const Place& place)
    {
        FContext& context = *parsed.context();
        context.m_currentFO = place.fo;
        context.m_currentRegion = place.region;
        context.m_currentArea = place.area;
    }
};

TEST_F(PercentageReference, AValueFirstReadElsewhereMeasuresItsOwnPlace)
{
    FObject* column = tables[0]->getFirstChildFO();
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->getFOName(), ZuName(name::table_column));
    struct Case
    {
        const char* what;
        FObject* object;
        FPName property;
        Place elsewhere;
        Place own;
    };
    const Case cases[] = {
        {"a block's start-indent read at the next block",
         blocks[0],
         fp::start_indent,
         {blocks[1], bodies[1], areaOnAPageOf(400.0f, blocks[1])},
         {blocks[0], bodies[1], areaOnAPageOf(200.0f, blocks[0])}},
        {"a body's column-gap read on a page of another master",
         bodies[1],
         fp::column_gap,
         {blocks[0], bodies[0], areaOnAPageOf(400.0f, blocks[0])},
         {blocks[0], bodies[1], areaOnAPageOf(200.0f, blocks[0])}},
        {"a column's width read in another table",
         column,
         fp::column_width,
         {tables[1], bodies[1], areaOnAPageOf(400.0f, tables[1])},
         {tables[0], bodies[1], areaOnAPageOf(200.0f, tables[0])}},
    };
    for (const Case& c : cases) {
        // Refined where the layout stands nowhere, the percentage is kept; the first read that finds a reference
        // stores the length.
        standAt({});
        c.object->setComputedProperty(c.property);
        standAt(c.elsewhere);
        c.object->getComputedProperty(c.property);
        standAt(c.own);
        const ZuValue value = c.object->getComputedProperty(c.property);
        ASSERT_TRUE(value.isLength()) << c.what;
        EXPECT_FLOAT_EQ(ZuValue(value).normalizeUnit().getLengthValue(), 20.0f) << c.what;
    }
}

} // namespace
} // namespace GyrEngine::testing
