// The border questions of areas: styles by side, diagonals, rounded corners, box shadows and border parts.
#include "../areas/AreaFixtures.h"
#include "properties/FPNames.h"
#include "traits/QmBorder.h"
#include "traits/QmLengthConditional.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

ZuValue pt(float points)
{
    return ZuValue(ZuLength(points));
}

// A block whose border box is 200 by 100 points.
Area* boxedBlock(AreaFixture& f)
{
    // The block has no formatting object behind it, so the tests work from the traits they store
    // on it. The 200 by 100 box is what percentages are later taken of.
    Area* block = f.add(name::Block, f.page(1));
    block->setIPDim(200.0f);
    block->setBPDim(100.0f);
    return block;
}

TEST(BorderTraits, AbsoluteSidesReadTheRelativeStyleAndTableRowsHaveNone)
{
    AreaFixture f;
    Area* block = boxedBlock(f);
    // The styles are stored under relative sides but asked for by absolute ones. In lr-tb, before
    // is the top, so the top is dashed.
    block->setTrait(fp::border_before_style, ZuValue(ZuName(name::dashed)));
    block->setTrait(fp::border_start_style, ZuValue(ZuName(name::double_)));
    block->setTrait(fp::border_before_color, ZuValue(ZuColor(0x112233u)));
    const QmBorder* border = block->getBorder();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->getBorderStyle(QmSide_top), name::dashed);
    EXPECT_EQ(border->getBorderColor(QmSide_top).getColorWord() & 0xFFFFFF, 0x112233u);
    // Nothing was set for the after side, so the bottom answers none and has no colour.
    EXPECT_EQ(border->getBorderStyle(QmSide_bottom), name::none);
    EXPECT_TRUE(border->getBorderColor(QmSide_bottom).isNone());
    // The side is resolved at each query, not when the border object is made: the same pointer now
    // finds start at the top and answers double.
    block->setWritingMode(ZuWritingMode::tb_rl);
    EXPECT_EQ(border->getBorderStyle(QmSide_top), name::double_);

    // The style is stored on the row, yet the border object answers none for it and reports no
    // overridden stretches.
    Area* row = f.add(name::TableRow, nullptr);
    row->setTrait(fp::border_before_style, ZuValue(ZuName(name::solid)));
    EXPECT_EQ(QmBorder(row).getBorderStyle(QmSide_before), name::none);
    EXPECT_EQ(QmBorder(row).getBorderPartialOverridden(QmSide_before), nullptr);
}

TEST(BorderTraits, DiagonalsFollowTheWritingModeAndNeedTheSpecialBorderFlag)
{
    AreaFixture f;
    Area* block = boxedBlock(f);
    const QmBorder border(block);
    // The diagonal named by its corners depends on the writing mode: it is not reversed here, but
    // is in rl-tb below. Diagonal itself stays unreversed even in rl-tb.
    EXPECT_FALSE(border.isReverseDiagonalDirection(QmBorder::TopLeftToBottomRight));
    EXPECT_TRUE(border.isReverseDiagonalDirection(QmBorder::ReverseDiagonal));
    block->setWritingMode(ZuWritingMode::rl_tb);
    EXPECT_TRUE(border.isReverseDiagonalDirection(QmBorder::TopLeftToBottomRight));
    EXPECT_FALSE(border.isReverseDiagonalDirection(QmBorder::Diagonal));

    block->setTrait(fp::diagonal_border_color, ZuValue(ZuColor(0xFF0000u)));
    // Cleared after the trait is stored, so that storing it cannot raise the flag again. With the
    // flag off, the diagonal answers none and zero width without regard to the colour that was
    // set.
    block->setFlag(AreaFlag::SpecialBorder, false);
    EXPECT_EQ(border.getDiagonalBorderStyle(QmBorder::Diagonal), name::none);
    EXPECT_FLOAT_EQ(border.getDiagonalBorderWidth(QmBorder::Diagonal), 0.0f);
}

TEST(BorderRadius, PercentagesOfTheBorderBoxAndTheOffset)
{
    AreaFixture f;
    Area* block = boxedBlock(f);
    const QmBorder border(block);
    ZuSizeT<ZuLength> radius;
    // One percentage serves both axes, each against its own dimension: 10% of 200 is a width of
    // 20, and 10% of 100 is a height of 10.
    block->setTrait(fp::border_top_left_radius, ZuValue(10.0, ZuCommonNS::ZuUnitType::percent));
    // Storing a radius raises this flag by itself. The check comes first because the radius
    // queries below rely on it.
    ASSERT_TRUE(block->hasFlag(AreaFlag::SpecialBorder));
    EXPECT_TRUE(border.getBorderRadius(QmBorder::TopLeft, radius, 0.0f));
    EXPECT_FLOAT_EQ(radius.width, 20.0f);
    EXPECT_FLOAT_EQ(radius.height, 10.0f);

    // Two values are width and then height. A zero without a unit is accepted, and the answer
    // stays true although one of the two is zero.
    block->setTrait(fp::border_top_right_radius, ZuValue(u"10pt 0"));
    EXPECT_TRUE(border.getBorderRadius(QmBorder::TopRight, radius, 0.0f));
    EXPECT_FLOAT_EQ(radius.width, 10.0f);
    EXPECT_FLOAT_EQ(radius.height, 0.0f);

    block->setTrait(fp::border_bottom_left_radius, ZuValue(u"10pt 20pt"));
    // The offset is added to each axis and the result is held at zero: 10 - 15 would be negative
    // and becomes 0, while 20 - 15 leaves 5.
    EXPECT_TRUE(border.getBorderRadius(QmBorder::BottomLeft, radius, -15.0f));
    EXPECT_FLOAT_EQ(radius.width, 0.0f);
    EXPECT_FLOAT_EQ(radius.height, 5.0f);

    // A word that is no length gives a zero radius and still answers true, so true does not mean
    // that the corner is round.
    block->setTrait(fp::border_bottom_right_radius, ZuValue(u"solid"));
    EXPECT_TRUE(border.getBorderRadius(QmBorder::BottomRight, radius, 0.0f));
    EXPECT_FLOAT_EQ(radius.width, 0.0f);
}

TEST(BorderRadius, WavesStaySquareDotsAnswerFalseAndBreaksCut)
{
    AreaFixture f;
    Area* block = boxedBlock(f);
    const QmBorder border(block);
    ZuSizeT<ZuLength> radius;
    block->setTrait(fp::border_top_left_radius, pt(8));
    // One waved side next to the corner is enough to make it square, whatever radius is set. The
    // answer is still true.
    block->setTrait(fp::border_before_style, ZuValue(ZuName(name::wave)));
    EXPECT_TRUE(border.getBorderRadius(QmBorder::TopLeft, radius, 0.0f));
    EXPECT_FLOAT_EQ(radius.width, 0.0f);

    block->setTrait(fp::border_before_style, ZuValue(ZuName(name::solid)));
    block->setTrait(fp::border_start_style, ZuValue(ZuName(name::dotted)));
    // Here the dotted start side decides. False does not mean that there is no radius: 8 is still
    // filled in, so a caller has to look at the answer and the size separately.
    EXPECT_FALSE(border.getBorderRadius(QmBorder::TopLeft, radius, 0.0f));
    EXPECT_FLOAT_EQ(radius.width, 8.0f);

    // The second piece of a split block: its top border is discarded, so its top corners are square...
    block->setTrait(fp::border_start_style, ZuValue(ZuName(name::solid)));
    // The piece gets a border width of its own, written as a plain length, before it is marked as
    // a continuation.
    block->setTrait(fp::border_before_width, pt(1));
    block->setFlag(AreaFlag::HasPrevious);
    EXPECT_TRUE(border.getBorderRadius(QmBorder::TopLeft, radius, 0.0f));
    EXPECT_FLOAT_EQ(radius.width, 0.0f);
    // ...unless the decoration is cloned on every piece, which keeps its borders.
    block->setTrait(fp::box_decoration_break, ZuValue(ZuName(name::clone)));
    // The width is also rewritten with discard off, so that the border is kept at the break. With
    // its top border back in place, the corner regains its radius of 8.
    QmLengthConditional kept;
    kept.length = 1.0f;
    kept.discard = false;
    block->setTrait(fp::border_before_width, kept.toQmValue());
    EXPECT_TRUE(border.getBorderRadius(QmBorder::TopLeft, radius, 0.0f));
    EXPECT_FLOAT_EQ(radius.width, 8.0f);
}

TEST(BoxShadow, LayersLengthsAndColours)
{
    AreaFixture f;
    Area* block = boxedBlock(f);
    const QmBorder border(block);
    // The comma starts a new shadow. The first has offsets, blur and colour; the second has only
    // the word inset.
    block->setTrait(fp::box_shadow, ZuValue(u"2pt 3pt 4pt red, inset"));
    ASSERT_TRUE(block->hasFlag(AreaFlag::SpecialBorder));
    const QmBorder::BoxShadow first = border.getBoxShadow(0);
    EXPECT_TRUE(first.valid);
    EXPECT_FALSE(first.inset);
    EXPECT_FLOAT_EQ(first.offsetX, 2.0f);
    EXPECT_FLOAT_EQ(first.offsetY, 3.0f);
    EXPECT_FLOAT_EQ(first.blur, 4.0f);
    EXPECT_EQ(first.color.getColorWord() & 0xFFFFFF, 0xFF0000u);
    const QmBorder::BoxShadow second = border.getBoxShadow(1);
    // The second shadow remembers inset but is not valid, since it has no offsets. A caller must
    // check valid before drawing.
    EXPECT_TRUE(second.inset);
    EXPECT_FALSE(second.valid);
    // An index past the last shadow answers an invalid one and does not throw, so shadows can be
    // read until the list ends.
    EXPECT_FALSE(border.getBoxShadow(2).valid);

    // A negative blur spoils the whole shadow, not just the blur: the offset of 5 that was read
    // before it is reported as zero too.
    block->setTrait(fp::box_shadow, ZuValue(u"5pt 6pt -1pt"));
    const QmBorder::BoxShadow negative = border.getBoxShadow(0);
    EXPECT_FLOAT_EQ(negative.offsetX, 0.0f);
    EXPECT_FLOAT_EQ(negative.blur, 0.0f);

    // Two zero offsets are enough for a valid shadow. With no colour written, it takes the block's
    // own text colour.
    block->setTrait(fp::box_shadow, ZuValue(u"0 0"));
    const QmBorder::BoxShadow plain = border.getBoxShadow(0);
    EXPECT_TRUE(plain.valid);
    EXPECT_EQ(plain.color.getColorWord(), block->getColor().getColorWord());
}

// Drops the answer of getBorderParts and returns only the lengths as floats. The list starts
// empty, so texts that cannot be used show up below as an empty result.
std::vector<float> partsOf(const QmBorder& border, QmSide side)
{
    std::vector<ZuLength> parts;
    border.getBorderParts(side, parts);
    return std::vector<float>(parts.begin(), parts.end());
}

TEST(BorderParts, StretchesCoverTheSide)
{
    struct Case
    {
        const char16_t* parts;
        float width;
        std::vector<float> expected;
    };
    // The stretches add up to the side's width: 10 + 5 leaves 85. In a width of 45 the group of 20
    // fits twice and leaves 5. A zero stretch joins its neighbours, so 5, 0, 5 becomes 10, and 150
    // is cut to 100. A closing 0 completes the last pair.
    const Case cases[] = {
        {u"10pt 5pt", 100, {10, 5, 85, 0}},
        {u"repeat(10pt 10pt)", 45, {10, 10, 10, 10, 5, 0}},
        {u"10pt 5pt 0pt 5pt 10pt", 30, {10, 10, 10, 0}},
        {u"150pt", 100, {100, 0}},
        // repeat( must follow a blank, and needs its )
        {u"10pt,repeat(1pt)", 100, {}},
        {u"repeat(1pt 1pt", 100, {}},
        // a stretch of no length cannot be laid out, in the group or beside it
        {u"repeat(auto)", 100, {}},
        {u"5pt repeat(auto 1pt)", 100, {}},
        {u"auto repeat(10pt 10pt)", 100, {}},
        {nullptr, 100, {}},
    };
    for (const Case& c : cases) {
        AreaFixture f;
        Area* block = f.add(name::Block, f.page(1));
        // In lr-tb the top side runs along the inline dimension, so this is the length that the
        // stretches must cover.
        block->setIPDim(c.width);
        block->setBPDim(20.0f);
        // A null text stands for the keyword normal, which is stored as a name and gives no
        // stretches.
        block->setTrait(fp::border_clip_top, c.parts ? ZuValue(c.parts) : ZuValue(ZuName(name::normal)));
        EXPECT_EQ(partsOf(QmBorder(block), QmSide_top), c.expected);
        // `before` is the top in lr-tb.
        EXPECT_EQ(partsOf(QmBorder(block), QmSide_before), c.expected);
    }
}

TEST(BorderParts, PlainNumbersAreMultiplesOfTheBorderWidth)
{
    AreaFixture f;
    Area* block = f.add(name::Block, f.page(1));
    block->setIPDim(100.0f);
    block->setBPDim(20.0f);
    block->setTrait(fp::border_before_width, pt(3));
    // Numbers without a unit are multiplied by the border width of 3 points: 2 becomes 6 and 1
    // becomes 3.
    block->setTrait(fp::border_clip_top, ZuValue(u"2 1"));
    const std::vector<float> parts = partsOf(QmBorder(block), QmSide_top);
    ASSERT_GE(parts.size(), 2u);
    EXPECT_FLOAT_EQ(parts[0], 6.0f);
    EXPECT_FLOAT_EQ(parts[1], 3.0f);
}

TEST(BorderParts, AGroupRepeatsABoundedNumberOfTimes)
{
    // Five thousand million repetitions would fit: more than a count can hold, and more than anyone can see.
    AreaFixture f;
    Area* block = f.add(name::Block, f.page(1));
    block->setIPDim(1.0e10f);
    block->setBPDim(20.0f);
    block->setTrait(fp::border_clip_top, ZuValue(u"repeat(1pt 1pt)"));
    const std::vector<float> parts = partsOf(QmBorder(block), QmSide_top);
    ASSERT_GE(parts.size(), 2u);
    EXPECT_EQ(parts[0], 1.0f);
    EXPECT_EQ(parts[1], 1.0f);
    // Each repetition adds two entries, so this limit allows about a million of them plus a few
    // closing entries. Without a bound, the list would grow with the width until memory ran out.
    EXPECT_LE(parts.size(), 2'000'010u);
}

} // namespace
} // namespace GyrEngine::testing
