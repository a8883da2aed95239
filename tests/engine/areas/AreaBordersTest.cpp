// Borders and padding of areas: sides by writing mode, conditional widths at breaks, and the reference extents of
// percentages.
#include "AreaFixtures.h"
#include "properties/FPNames.h"
#include "traits/QmLengthConditional.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Checks how areas resolve padding and border widths, which areas give percentages their reference
// size, and how text altitude and depth are stored on first use. The helper packs a length and its
// discard flag into one trait value. The tests set such traits together with the HasPrevious and
// HasNext flags by hand, in place of a real break, and then read back the resolved widths.
ZuValue conditional(float points, bool discard)
{
    QmLengthConditional width;
    width.length = points;
    width.discard = discard;
    return width.toQmValue();
}

TEST(AreaBorders, ConditionalPaddingIsDroppedOnlyWhereTheBlockIsBroken)
{
    AreaFixture f;
    for (bool discard : {true, false}) {
        Area* first = f.add(name::Block, nullptr);
        Area* second = f.add(name::Block, nullptr);
        for (Area* piece : {first, second}) {
            piece->setTrait(fp::padding_before, conditional(6, discard));
            piece->setTrait(fp::padding_after, conditional(6, discard));
        }
        // The break lies between the two pieces: HasNext marks the after edge of the first as
        // broken, HasPrevious the before edge of the second. With discard those two edges resolve
        // to 0, without it to 6; the outer edges keep 6 both ways.
        first->setFlag(AreaFlag::HasNext);
        second->setFlag(AreaFlag::HasPrevious);
        const float dropped = discard ? 0.0f : 6.0f;
        EXPECT_FLOAT_EQ(first->getPadding(QmSide_before), 6.0f);
        EXPECT_FLOAT_EQ(first->getPadding(QmSide_after), dropped);
        EXPECT_FLOAT_EQ(second->getPadding(QmSide_before), dropped);
        EXPECT_FLOAT_EQ(second->getPadding(QmSide_after), 6.0f);
    }
}

TEST(AreaBorders, AnInlinePieceDropsItsPaddingAtStartAndEnd)
{
    AreaFixture f;
    Area* piece = f.add(name::Inline, nullptr);
    // All four sides get the same discardable 4 points, so the results differ by side alone: an
    // inline is broken at start and end, and before and after keep their padding.
    for (FPName side : {fp::padding_before, fp::padding_after, fp::padding_start, fp::padding_end})
        piece->setTrait(side, conditional(4, true));
    piece->setFlag(AreaFlag::HasPrevious | AreaFlag::HasNext);
    EXPECT_FLOAT_EQ(piece->getPadding(QmSide_start), 0.0f);
    EXPECT_FLOAT_EQ(piece->getPadding(QmSide_end), 0.0f);
    EXPECT_FLOAT_EQ(piece->getPadding(QmSide_before), 4.0f);
    EXPECT_FLOAT_EQ(piece->getPadding(QmSide_after), 4.0f);
}

TEST(AreaBorders, AbsoluteSidesReadTheRelativeTraitOfTheWritingMode)
{
    AreaFixture f;
    Area* area = f.add(name::Block, nullptr);
    area->setTrait(fp::padding_start, ZuValue(ZuLength(3.0f)));
    area->setTrait(fp::padding_after, ZuValue(ZuLength(5.0f)));
    EXPECT_FLOAT_EQ(area->getPadding(QmSide_left), 3.0f);
    // In the initial mode left is the start side, hence 3. In tb_rl lines run downwards and stack
    // from right to left, so left becomes the after side, hence 5.
    area->setWritingMode(ZuWritingMode::tb_rl);
    EXPECT_FLOAT_EQ(area->getPadding(QmSide_left), 5.0f);
}

TEST(AreaBorders, BorderPlusPaddingAndTheGrownRectangles)
{
    AreaFixture f;
    Area* area = f.add(name::Block, nullptr);
    EXPECT_FLOAT_EQ(area->getBorderPlusPadding(QmSide_top), 0.0f);
    for (FPName side : {fp::padding_before, fp::padding_after, fp::padding_start, fp::padding_end})
        area->setTrait(side, ZuValue(ZuLength(2.0f)));
    for (FPName side : {fp::border_before_width, fp::border_after_width, fp::border_start_width, fp::border_end_width})
        area->setTrait(side, ZuValue(ZuLength(1.0f)));
    area->setIPDim(100.0f);
    area->setBPDim(50.0f);
    const ZuAreaRect content = area->getContentRect();
    const ZuAreaRect padding = area->getPaddingRect();
    const ZuAreaRect border = area->getBorderRect();
    EXPECT_FLOAT_EQ(padding.left, content.left - 2);
    // Each rectangle grows outwards from the content: the padding one by 2, the border one by 2 +
    // 1 = 3. Vertical positions increase downwards, so top is reduced and bottom increased.
    EXPECT_FLOAT_EQ(padding.bottom, content.bottom + 2);
    EXPECT_FLOAT_EQ(border.top, content.top - 3);
    EXPECT_FLOAT_EQ(border.right, content.right + 3);
}

TEST(AreaBorders, AZeroConditionalBorderIsStillSuppressedAtABreak)
{
    AreaFixture f;
    Area* area = f.add(name::Block, nullptr);
    // With a width of 0 the resolved width is 0 whether or not the border is dropped, so
    // suppression has to follow from the discard flag and the break. The after side has neither
    // and is not suppressed.
    area->setTrait(fp::border_before_width, conditional(0, true));
    area->setFlag(AreaFlag::Border | AreaFlag::HasPrevious);
    EXPECT_TRUE(area->isBorderSuppressed(QmSide_before));
    EXPECT_FALSE(area->isBorderSuppressed(QmSide_after));
    EXPECT_FLOAT_EQ(area->getBorderWidth(QmSide_before, false), 0.0f);
}

TEST(AreaBorders, TheReferenceWidthPassesLineAreas)
{
    AreaFixture f;
    Area* block = f.add(name::Block, nullptr);
    block->setIPDim(300.0f);
    Area* line = f.add(name::Line, block);
    // The line has no extent of its own set; the 300 comes from the block around it.
    EXPECT_FLOAT_EQ(line->getReferenceWidth(false, false), 300.0f);
    EXPECT_FLOAT_EQ(line->getReferenceIPDim(false, false), 300.0f);
}

TEST(AreaBorders, ARegionOfACssPageIsTheReferenceOfAPercentageHeight)
{
    // A CSS document: areas without a formatting object ask the root.
    AreaFixture f;
    f.root->setTrait(fp::is_css_document, ZuValue(ZuName(name::true_)));
    Area* pageReference = f.add(name::PageRef, f.page(1));
    Area* region = f.add(name::PageRegionViewport, pageReference);
    region->setBPDim(400.0f);
    ASSERT_TRUE(region->isCSS());
    EXPECT_FLOAT_EQ(region->getReferenceBPDim(false, false), 400.0f);
    // A block of auto height is no reference.
    Area* block = f.add(name::Block, pageReference);
    block->setBPDim(400.0f);
    // NaN stands for no reference. It compares unequal even to itself, so the test needs isnan.
    // The block has the same 400 as the region, which leaves the kind of area as the difference.
    EXPECT_TRUE(std::isnan(block->getReferenceBPDim(false, false)));
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

TEST(TextExtent, TheFirstQueryStoresAltitudeAndDepthUnlessGiven)
{
    AreaFixture f;
    Area* block = f.add(ZuCommonNS::name::Block, f.page(1));
    // This call has to come first, as it creates the attributes read below. Asking for the
    // altitude stores the depth as well.
    const float altitude = block->getTextAltitude();
    EXPECT_FLOAT_EQ(block->getAttributeValueNS({}, ZuCommonNS::name::text_altitude).getLengthValue(), altitude);
    EXPECT_FALSE(block->getAttributeValueNS({}, ZuCommonNS::name::text_depth).isNull());

    Area* given = f.add(ZuCommonNS::name::Block, f.page(2));
    given->setTrait(fp::text_depth, ZuValue(ZuLength(3.0f)));
    EXPECT_FLOAT_EQ(given->getTextDepth(), 3.0f);
    // Called only for its effect: it stores the missing altitude and must leave the given depth of
    // 3 as it is.
    given->getTextAltitude();
    EXPECT_FLOAT_EQ(given->getTrait(fp::text_depth).getLengthValue(), 3.0f);
    EXPECT_FALSE(given->getAttributeValueNS({}, ZuCommonNS::name::text_altitude).isNull());
}

} // namespace
} // namespace GyrEngine::testing
