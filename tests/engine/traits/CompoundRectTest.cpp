// Compound rectangles: canonical order and merging, trimming, and the queries of side-float placement.
#include "common/ZuNames.h"
#include "common/ZuTransMatrix.h"
#include "traits/QmCompoundRect.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace ZuCommonNS {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of the
// rectangle type. A failed comparison then prints left, top, right and bottom.
void PrintTo(const ZuRectT<ZuLength>& r, std::ostream* out)
{
    *out << "(" << float(r.left) << "," << float(r.top) << "," << float(r.right) << "," << float(r.bottom) << ")";
}
} // namespace ZuCommonNS

namespace GyrEngine {
namespace {

using ::testing::ElementsAre;
using Rect = QmCompoundRect::Rect;
namespace name = ZuCommonNS::name;

// Keeps the rectangles in the order given: building a region does not normalise it, which lets the
// tests start from unsorted input.
QmCompoundRect region(std::initializer_list<Rect> rects)
{
    return QmCompoundRect(std::vector<Rect>(rects));
}

TEST(CompoundRect, NormalizeSortsAndMergesTheLeadingRun)
{
    struct Case
    {
        QmCompoundRect in;
        std::vector<Rect> out;
    };
    // The order is by top and then by left. In the third case the sort puts the middle piece
    // between the other two, and only then can all three merge into one row.
    const Case cases[] = {
        {region({{0, 0, 10, 5}, {0, 5, 10, 8}}), {{0, 0, 10, 8}}},
        {region({{0, 5, 10, 8}, {0, 0, 10, 5}}), {{0, 0, 10, 8}}},
        {region({{0, 0, 10, 5}, {20, 0, 30, 5}, {10, 0, 20, 5}}), {{0, 0, 30, 5}}},
        // The leading pair does not touch, so the last two stay apart although they would merge.
        {region({{0, 0, 10, 5}, {0, 6, 10, 8}, {0, 8, 10, 9}}), {{0, 0, 10, 5}, {0, 6, 10, 8}, {0, 8, 10, 9}}},
        // Equal in top and left: the sort is stable.
        {region({{0, 0, 4, 9}, {0, 0, 8, 3}}), {{0, 0, 4, 9}, {0, 0, 8, 3}}},
    };
    // Each case is copied because normalize changes the region in place and the table is const.
    for (Case c : cases) {
        c.in.normalize();
        EXPECT_EQ(c.out, c.in.getRects());
    }
}

TEST(CompoundRect, Shapes)
{
    EXPECT_FALSE(QmCompoundRect().isSequential());
    EXPECT_TRUE(QmCompoundRect(Rect(0, 0, 1, 1)).isSequential());
    EXPECT_TRUE(region({{0, 0, 10, 5}, {10, 0, 20, 5}, {20, 0, 25, 5}}).isSequential()) << "a row";
    EXPECT_TRUE(region({{0, 0, 10, 5}, {0, 5, 10, 6}}).isSequential()) << "a column";
    EXPECT_FALSE(region({{0, 0, 10, 5}, {5, 0, 20, 5}}).isSequential()) << "overlapping";
    // The two touch, but their heights of 5 and 4 differ, so they do not form a row.
    EXPECT_FALSE(region({{0, 0, 10, 5}, {10, 0, 20, 4}}).isSequential());

    EXPECT_TRUE(QmCompoundRect().isEmpty());
    EXPECT_FALSE(QmCompoundRect(Rect()).isEmpty()) << "one zero-sized rectangle is still a region";
    EXPECT_TRUE(QmCompoundRect(Rect()).isSimple());

    EXPECT_EQ(Rect(), QmCompoundRect().getOuterRect());
    // The smallest rectangle around both: left comes from the second, top and right from the
    // first, and bottom from the second.
    EXPECT_EQ(Rect(-5, 0, 10, 12), region({{0, 0, 10, 5}, {-5, 3, 2, 12}}).getOuterRect());
    QmCompoundRect assigned = region({{0, 0, 1, 1}, {2, 2, 3, 3}});
    assigned = Rect(1, 2, 3, 4);
    EXPECT_EQ(QmCompoundRect(Rect(1, 2, 3, 4)), assigned);
}

TEST(CompoundRect, InflateMovesOnlyOuterEdges)
{
    QmCompoundRect r = region({{0, 0, 10, 10}, {10, 0, 20, 5}});
    // Only edges lying on the outer rectangle move. Left goes from 0 to -2 and right from 20 to
    // 22, while the shared edge at 10 stays, so the two pieces neither overlap nor part.
    r.inflate(2, 0);
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(-2, 0, 10, 10), Rect(10, 0, 22, 5)));
    // A negative amount is ignored on its own axis and does not stop the other. Both tops are
    // outer edges and move to -3, but only the first bottom does, from 10 to 13; the second one at
    // 5 is an inner edge.
    r.inflate(-1, 3);
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(-2, -3, 10, 13), Rect(10, -3, 22, 5)));
    r.inflate(0, -4);
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(-2, -3, 10, 13), Rect(10, -3, 22, 5)));
}

TEST(CompoundRect, Trim)
{
    QmCompoundRect r = region({{0, 0, 10, 5}, {2, 5, 8, 9}});
    // For a column trimmed at the left, the result is the width both share, 2 to 8, over their
    // full height, 0 to 9.
    EXPECT_TRUE(r.trim(name::left));
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(2, 0, 8, 9)));
    r = region({{0, 0, 10, 5}, {2, 5, 8, 9}});
    EXPECT_TRUE(r.trim(name::top));
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(0, 0, 10, 5))) << "the wider one";

    // Side by side, the shared band runs from the lower top, 2, to the higher bottom, 5, across
    // both widths.
    r = region({{0, 0, 10, 5}, {10, 2, 20, 9}});
    EXPECT_TRUE(r.trim(name::bottom));
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(0, 2, 20, 5))) << "the band common to both";
    r = region({{0, 0, 10, 5}, {10, 2, 20, 9}});
    EXPECT_TRUE(r.trim(name::right));
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(10, 2, 20, 9))) << "the taller one";
    r = region({{0, 0, 10, 5}, {10, 0, 20, 5}, {20, 0, 30, 5}});
    EXPECT_TRUE(r.trim(name::left)) << "rectangles in line merge whatever the side";
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(0, 0, 30, 5)));

    // The two meet only at the corner (10, 5), so the band between them has no height. The region
    // is emptied as well as refused.
    r = region({{0, 0, 10, 5}, {10, 5, 20, 9}});
    EXPECT_FALSE(r.trim(name::top)) << "side by side without a common band";
    EXPECT_TRUE(r.isEmpty());
    // False does not promise an unchanged region: the first two pieces have already been merged
    // when the third one fails. Keep a copy if the old state is needed.
    r = region({{0, 0, 10, 5}, {10, 0, 20, 5}, {40, 20, 50, 30}});
    EXPECT_FALSE(r.trim(name::top)) << "the third cannot be brought to the first two";
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(0, 0, 20, 5), Rect(40, 20, 50, 30))) << "the first merge remains";
    // A side that is not absolute is refused before anything is merged, so both pieces remain
    // although they could be joined.
    r = region({{0, 0, 10, 5}, {0, 5, 10, 9}});
    EXPECT_FALSE(r.trim(name::start)) << "not an absolute side";
    EXPECT_EQ(2u, r.getRects().size());
    EXPECT_FALSE(QmCompoundRect().trim(name::top));
}

TEST(CompoundRect, ClearPosition)
{
    // Finds the left edge of the first stretch at least 15 wide. Pieces that touch and share a top
    // count together, whatever their heights, so 10 + 10 is enough here.
    EXPECT_EQ(0.0f, region({{0, 0, 10, 5}, {10, 0, 20, 3}}).getClearPosition(15));
    // With tops at 0 and 1 the pieces do not count together, and 10 alone is too narrow. NaN
    // reports that there is no place, since 0 is a real position.
    EXPECT_TRUE(std::isnan(region({{0, 0, 10, 5}, {10, 1, 20, 3}}).getClearPosition(15)));
    // The first 10 is lost at the gap; from 12 to 30 there are 18, so the answer is 12.
    EXPECT_EQ(12.0f, region({{0, 0, 10, 5}, {12, 0, 20, 3}, {20, 0, 30, 3}}).getClearPosition(15))
        << "a gap starts a new stretch";
    EXPECT_EQ(0.0f, region({{0, 0, 10, 5}}).getClearPosition(10.001f)) << "within the tolerance";
    EXPECT_TRUE(std::isnan(region({{0, 0, 10, 5}}).getClearPosition(11)));
    EXPECT_TRUE(std::isnan(QmCompoundRect().getClearPosition(1)));
}

TEST(CompoundRect, InnerRect)
{
    // The query picks the tallest piece that is at least as wide as asked. The last one is 40 high
    // but only 5 wide, so it wins for 5, where an equal width is enough, and drops out for 20.
    const QmCompoundRect r = region({{0, 0, 10, 5}, {0, 5, 30, 9}, {0, 9, 30, 13}, {40, 20, 45, 60}});
    EXPECT_EQ(Rect(40, 20, 45, 60), r.getInnerRect(5, false));
    EXPECT_EQ(Rect(0, 5, 30, 9), r.getInnerRect(20, false)) << "the first of equally tall ones";
    // No piece is 31 wide, so the answer is a zero rectangle, the same as for an empty region.
    EXPECT_EQ(Rect(), r.getInnerRect(31, false));
    EXPECT_EQ(Rect(), QmCompoundRect().getInnerRect(0, true));
    // Mirrored, the lowest of equally tall ones wins, and the answer is a rectangle of the region itself.
    EXPECT_EQ(Rect(0, 9, 30, 13), r.getInnerRect(20, true));
    EXPECT_EQ(Rect(40, 20, 45, 60), r.getInnerRect(5, true));
}

TEST(CompoundRect, Intersect)
{
    QmCompoundRect r = region({{0, 0, 10, 5}, {10, 0, 20, 5}, {0, 10, 10, 20}});
    // The first two are cut to 5 to 10 and 10 to 15 and then merge into one, so the result is
    // normalised after cutting. The third keeps only its part from 10 to 12.
    EXPECT_TRUE(r.intersectRect({5, 0, 15, 12}, 0));
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(5, 0, 15, 5), Rect(5, 10, 10, 12)));
    EXPECT_TRUE(r.intersectRect({0, 0, 100, 100}, 1.5f)) << "only pieces thinner than the tolerance go";
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(5, 0, 15, 5), Rect(5, 10, 10, 12)));
    EXPECT_TRUE(r.intersectRect({0, 0, 100, 100}, 2));
    EXPECT_THAT(r.getRects(), ElementsAre(Rect(5, 0, 15, 5))) << "a height of 2 is not above a tolerance of 2";
    // The remaining height of 5 is not above 6, so the last piece goes too. False reports that the
    // region is now empty.
    EXPECT_FALSE(r.intersectRect({0, 0, 100, 100}, 6));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_FALSE(QmCompoundRect().intersectRect({0, 0, 1, 1}, 0));
}

TEST(CompoundRect, Translate)
{
    QmCompoundRect unsorted = region({{0, 5, 10, 8}, {0, 0, 10, 5}});
    // The identity matrix returns at once, without even sorting, so the order of the pieces is not
    // changed.
    EXPECT_TRUE(unsorted.translate(ZuCommonNS::ZuTransMatrix()));
    EXPECT_THAT(unsorted.getRects(), ElementsAre(Rect(0, 5, 10, 8), Rect(0, 0, 10, 5))) << "untouched";
    // Flipping the vertical axis swaps top and bottom: the pieces become -8 to -5 and -5 to 0.
    // They are put in order again and merge into one.
    EXPECT_TRUE(unsorted.translate({1, 0, 0, -1, 0, 0}));
    EXPECT_THAT(unsorted.getRects(), ElementsAre(Rect(0, -8, 10, 0)));

    QmCompoundRect turned(Rect(0, 0, 10, 4));
    // The new x is 100 - y, so heights 0 to 4 become 96 to 100; the new y is the old x, 0 to 10.
    // Width and height change places.
    EXPECT_TRUE(turned.translate({0, 1, -1, 0, 100, 0})); // a quarter turn, then 100 to the right
    EXPECT_THAT(turned.getRects(), ElementsAre(Rect(96, 0, 100, 10)));
    EXPECT_FALSE(QmCompoundRect().translate({1, 0, 0, 1, 5, 5}));
}

TEST(CompoundRect, Exclude)
{
    QmCompoundRect r(Rect(0, 0, 30, 30));
    // A hole in the middle leaves up to four pieces: strips of full width above and below, and a
    // left and a right piece at the height of the hole.
    EXPECT_TRUE(r.excludeRect({10, 10, 20, 20}));
    EXPECT_THAT(r.getRects(),
                ElementsAre(Rect(0, 0, 30, 10), Rect(0, 10, 10, 20), Rect(20, 10, 30, 20), Rect(0, 20, 30, 30)));
    QmCompoundRect corner(Rect(0, 0, 30, 30));
    // The cut reaches past the top and the right edge, so no strip is left above or to the right.
    // Only the left part and the strip below remain.
    EXPECT_TRUE(corner.excludeRect({20, -5, 40, 10}));
    EXPECT_THAT(corner.getRects(), ElementsAre(Rect(0, 0, 20, 10), Rect(0, 10, 30, 30)));
    QmCompoundRect apart(Rect(0, 0, 10, 10));
    EXPECT_TRUE(apart.excludeRect({10, 0, 20, 10})) << "touching is not meeting";
    EXPECT_THAT(apart.getRects(), ElementsAre(Rect(0, 0, 10, 10)));
    // Every piece is covered, so nothing is left and the answer is false; a cut that misses the
    // region, as above, answers true.
    QmCompoundRect covered = region({{0, 0, 10, 10}, {10, 0, 20, 5}});
    EXPECT_FALSE(covered.excludeRect({-1, -1, 21, 11}));
    EXPECT_TRUE(covered.isEmpty());
}

} // namespace
} // namespace GyrEngine
