// Resolved borders as values: what shows of a border and where a neighbour's border is drawn over it, and the
// fixed border of an outline.
#include "common/ZuNames.h"
#include "common/ZuUnitType.h"
#include "traits/QmBorderInfo.h"
#include "traits/QmOutlineBorder.h"

#include <gtest/gtest.h>
#include <utility>

namespace GyrEngine {
namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuUnitType;

// A border of one style everywhere whose sides are partly drawn by neighbours.
class SharedBorder : public QmOutlineBorder
{
public:
    // The list is taken by value and moved into the member, so the border owns its bits and a test
    // can pass a braced list.
    SharedBorder(std::vector<bool> parts)
        : QmOutlineBorder(2.0f, name::solid, ZuColor(0x000000u)), m_parts(std::move(parts))
    {
    }
    // The side is ignored and the same list is answered for each one. The pointer leads into this
    // object, so it must not be used after the border is gone.
    const std::vector<bool>* getBorderPartialOverridden(QmSide) const override { return &m_parts; }

private:
    // One entry for each stretch of a side; true means that a neighbour's border is drawn there
    // instead of this one.
    std::vector<bool> m_parts;
};

TEST(BorderInfo, ABorderShowsOnlyWhenWiderThanTheToleranceAndDrawn)
{
    struct Case
    {
        float width;
        ZuName style;
        bool visible;
    };
    // The second width is about 0.0014 points: more than zero, yet below the tolerance, so it
    // counts as no border. The last two are wide enough and are hidden by their style alone.
    const Case cases[] = {
        {2.0f, name::dashed, true},
        {float(ZuLength(0.0005, ZuUnitType::mm)), name::solid, false},
        {3.0f, name::hidden, false},
        {3.0f, name::none, false},
    };
    for (const Case& c : cases) {
        const QmOutlineBorder border(c.width, c.style, ZuColor(0xFF0000u));
        const QmBorderInfo info(&border, QmSide(QmSide_left));
        EXPECT_EQ(info.isVisible(), c.visible) << c.width;
        // The width drops to zero for a border that does not show, even though false is passed.
        EXPECT_FLOAT_EQ(info.getWidth(false), c.visible ? c.width : 0.0f) << c.width;
        // For the style and colour the argument matters: false gives what was set, while true
        // gives none when the border does not show. A hidden border thus still reports hidden when
        // asked with false.
        EXPECT_EQ(info.getStyle(false), c.style);
        EXPECT_EQ(info.getStyle(true), c.visible ? c.style : ZuName(name::none));
        EXPECT_EQ(info.getColor(true).isNone(), !c.visible);
        // The mask keeps the three colour bytes and leaves the top byte of the word out of the
        // comparison.
        EXPECT_EQ(info.getColor(false).getColorWord() & 0xFFFFFF, 0xFF0000u);
    }
    // A missing border is allowed. Its style is then the empty name, not none, so a caller can
    // tell it from a border that was set to none.
    const QmBorderInfo empty(nullptr, QmSide(QmSide_top));
    EXPECT_FALSE(empty.isVisible());
    EXPECT_TRUE(empty.getStyle(false).isEmpty());
    EXPECT_FLOAT_EQ(empty.getWidth(false), 0.0f);
}

TEST(BorderInfo, APartlyOverriddenSideShowsWhereItsBitIsClear)
{
    // Stretch 0 is overridden and stretch 1 is free. Negative indexes count from the end, so -1 is
    // stretch 1 and -2 is stretch 0.
    const SharedBorder border({true, false});
    const QmBorderInfo info(&border, QmSide(QmSide_bottom));
    // The bit is read the other way round from the answer: a set bit means that this border does
    // not show there.
    EXPECT_FALSE(info.isVisible(0));
    EXPECT_TRUE(info.isVisible(1));
    EXPECT_TRUE(info.isVisible(-1));
    EXPECT_FALSE(info.isVisible(-2));
    // A border that does not show shows nowhere.
    const QmOutlineBorder none(2.0f, name::none, ZuColor());
    EXPECT_FALSE(QmBorderInfo(&none, QmSide(QmSide_top)).isVisible(0));
}

TEST(BorderInfo, PrecedenceIsByWidthThenStyle)
{
    // The first two differ only in style and the third only in width from the first, so each
    // comparison below has one deciding property.
    const QmOutlineBorder thinSolid(1.0f, name::solid, ZuColor());
    const QmOutlineBorder thinDouble(1.0f, name::double_, ZuColor());
    const QmOutlineBorder wideSolid(2.0f, name::solid, ZuColor());
    const QmBorderInfo a(&thinSolid, QmSide(QmSide_top));
    const QmBorderInfo b(&thinDouble, QmSide(QmSide_top));
    const QmBorderInfo c(&wideSolid, QmSide(QmSide_top));
    // Equal widths of 1 leave the choice to the style, where double outranks solid.
    EXPECT_EQ(a.comparePrecedence(b), -1);
    // Width is compared first: the 2 point solid border wins although its style ranks lower.
    // Comparing style first would turn this result round.
    EXPECT_EQ(c.comparePrecedence(b), 1);
    EXPECT_EQ(a.comparePrecedence(a), 0);
}

TEST(OutlineBorder, AnswersOneBorderOnEverySideAndNothingElse)
{
    const QmOutlineBorder outline(2.0f, name::dashed, ZuColor(0xFF0000u));
    // The relative side before is included: an outline answers it without an area or a writing
    // mode to resolve it.
    for (QmSideEnum side : {QmSide_top, QmSide_bottom, QmSide_left, QmSide_right, QmSide_before}) {
        EXPECT_FLOAT_EQ(outline.getBorderWidth(QmSide(side), true), 2.0f);
        EXPECT_EQ(outline.getBorderStyle(QmSide(side)), name::dashed);
        EXPECT_EQ(outline.getBorderColor(QmSide(side)).getColorWord() & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(outline.getBorderPartialOverridden(QmSide(side)), nullptr);
    }
    // An outline draws no diagonals, so each kind answers none, zero width and no colour.
    for (auto diagonal : {QmBorder::Diagonal, QmBorder::ReverseDiagonal, QmBorder::TopLeftToBottomRight}) {
        EXPECT_FALSE(outline.isReverseDiagonalDirection(diagonal));
        EXPECT_EQ(outline.getDiagonalBorderStyle(diagonal), name::none);
        EXPECT_FLOAT_EQ(outline.getDiagonalBorderWidth(diagonal), 0.0f);
        EXPECT_TRUE(outline.getDiagonalBorderColor(diagonal).isNone());
    }
    // Starts at 5 by 5 to show that the radius is overwritten with zero even though the answer is
    // false.
    ZuCommonNS::ZuSizeT<ZuLength> radius{5.0f, 5.0f};
    EXPECT_FALSE(outline.getBorderRadius(QmBorder::TopLeft, radius, 0.0f));
    EXPECT_FLOAT_EQ(radius.width, 0.0f);
    EXPECT_FLOAT_EQ(radius.height, 0.0f);
    EXPECT_FALSE(outline.getBoxShadow(0).valid);
    // Unlike the radius, the list of parts is left as the caller passed it: its one entry is still
    // there after the refusal.
    std::vector<ZuLength> parts{1.0f};
    EXPECT_FALSE(outline.getBorderParts(QmSide(QmSide_top), parts));
    EXPECT_EQ(parts.size(), 1u);
    // The wave form is also left untouched on refusal, so a caller may fill in its own values
    // beforehand and keep them.
    QmBorder::BorderWaveForm wave{ZuValue(1.0), ZuValue(2.0), ZuValue(3.0)};
    EXPECT_FALSE(outline.getBorderWaveForm(ZuValue(4.0), &wave));
    EXPECT_DOUBLE_EQ(wave.first.getRealValue(), 1.0);
    ZuValue thickness[2];
    EXPECT_FALSE(outline.getBorderThicknesses(ZuValue(1.0), thickness, 2));
    EXPECT_FALSE(outline.getRoundingBorderMode());
}

} // namespace
} // namespace GyrEngine
