// Space resolution at an item: which spaces of a run stay, and how the run is laid out again.
#include "CursorFixture.h"
#include "areas/AreaRoot.h"
#include "common/ZuValue.h"
#include "properties/FPNames.h"

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using Type = ProgressItem::ItemType;

QmSpace spaceRange(float minimum, float optimum, float maximum)
{
    QmSpace space;
    space.range = QmLengthRange(optimum, minimum, optimum, maximum);
    space.init(QmSpace::SSNormal);
    return space;
}

struct SpaceResolutionTest : CursorTest
{
    // A block with one line of `height`, placed at `position`.
    BlockArea* paragraph(Area* parent, const std::string& label, float position, float height = 10.0f)
    {
        BlockArea* b = block(parent, label);
        LineArea* l = line(b, label + ".line");
        l->setBPDimRange(QmLengthRange::fixed(height));
        l->setPositionRange(QmLengthRange::fixed(position));
        b->setPositionRange(QmLengthRange::fixed(position));
        b->setBPDimRange(QmLengthRange::fixed(height));
        return b;
    }
    static QmSpace before(const Area* area) { return area->getSpace(QmSide(QmSide_before)); }
    static QmSpace after(const Area* area) { return area->getSpace(QmSide(QmSide_after)); }
};

// b1 (space-after 6), then b2 (space-before 12) whose first child b3 has space-before 10: the three spaces touch.
struct ThreeSpaces : SpaceResolutionTest
{
    BlockArea* b1 = paragraph(flow.get(), "b1", 0.0f);
    BlockArea* b2 = block(flow.get(), "b2");
    BlockArea* b3 = paragraph(b2, "b3", 0.0f);

    void resolve(const QmSpace& s1, const QmSpace& s2, const QmSpace& s3)
    {
        b1->setBlockSpace(QmSide(QmSide_after), s1);
        b2->setBlockSpace(QmSide(QmSide_before), s2);
        b3->setBlockSpace(QmSide(QmSide_before), s3);
        BlockProgressItem(b3, Type::Open).resolveSpace(false);
    }
    std::vector<bool> kept() const { return {!after(b1).suppressed, !before(b2).suppressed, !before(b3).suppressed}; }
};

TEST_F(ThreeSpaces, TheLargestSpaceOfTheHighestPrecedenceWinsAndTheRunIsLaidOutAgain)
{
    resolve(cursorSpace(6.0f), cursorSpace(12.0f), cursorSpace(10.0f));
    EXPECT_EQ(kept(), (std::vector<bool>{false, true, false}));
    // The run starts behind b1's close edge: b2 now opens 12pt below b1's end.
    EXPECT_FLOAT_EQ(b2->getPositionRange().value, 22.0f);
    EXPECT_FLOAT_EQ(flow->contentAmount().value, 22.0f);

    // Resolving again starts over from the suppressed spaces.
    QmSpace larger = cursorSpace(20.0f);
    resolve(cursorSpace(6.0f), cursorSpace(12.0f), larger);
    EXPECT_EQ(kept(), (std::vector<bool>{false, false, true}));
}

TEST_F(ThreeSpaces, ForcingSpacesAllStayAndOnlyThey)
{
    QmSpace force = cursorSpace(3.0f);
    force.precedence = QmSpace::s_forcePrecedence;
    resolve(cursorSpace(6.0f), force, cursorSpace(10.0f));
    EXPECT_EQ(kept(), (std::vector<bool>{false, true, false}));

    resolve(cursorSpace(6.0f), force, force);
    EXPECT_EQ(kept(), (std::vector<bool>{false, true, true}));
}

TEST_F(ThreeSpaces, EqualOptimumsLetTheLaterWinWithTheLimitsBothAllow)
{
    QmSpace low = cursorSpace(0.0f);
    low.precedence = -1;
    resolve(spaceRange(8.0f, 10.0f, 12.0f), spaceRange(9.0f, 10.0f, 14.0f), low);
    EXPECT_EQ(kept(), (std::vector<bool>{false, true, false}));
    EXPECT_FLOAT_EQ(before(b2).range.minimum, 9.0f);
    EXPECT_FLOAT_EQ(before(b2).range.maximum, 12.0f);
    EXPECT_FLOAT_EQ(before(b2).range.optimum, 10.0f);
}

TEST_F(ThreeSpaces, ABorderSeparatesTheRuns)
{
    b2->setFlag(AreaFlag::Border);
    b2->setTrait(fp::border_before_width, ZuValue(ZuLength(1.0f)));
    resolve(cursorSpace(6.0f), cursorSpace(12.0f), cursorSpace(10.0f));
    EXPECT_EQ(kept(), (std::vector<bool>{true, true, true})); // b3's run is its space alone

    BlockProgressItem(b2, Type::Open).resolveSpace(false);
    EXPECT_EQ(kept(), (std::vector<bool>{false, true, true}));
}

TEST_F(SpaceResolutionTest, TheConditionalSpaceOfTheFirstBlockVanishesAndARetainedOneStays)
{
    BlockArea* first = paragraph(flow.get(), "first", 12.0f);
    first->setBlockSpace(QmSide(QmSide_before), cursorSpace(12.0f));
    BlockProgressItem(first, Type::Open).resolveSpace(false);
    EXPECT_TRUE(before(first).suppressed);

    first->setBlockSpace(QmSide(QmSide_before), cursorSpace(12.0f, false));
    BlockProgressItem(first, Type::Open).resolveSpace(false);
    EXPECT_FALSE(before(first).suppressed);

    // A suppressed first block takes no room: the flow's amount starts over.
    flow->contentAmount() = QmLengthRange::fixed(30.0f);
    first->setTrait(fp::suppressed, ZuValue(ZuName(name::true_)));
    BlockProgressItem(first, Type::Open).resolveSpace(false);
    EXPECT_TRUE(flow->contentAmount().isAllZero());
}

TEST_F(SpaceResolutionTest, AFinishedBlockIsResizedToItsContentUnlessItsHeightIsFixed)
{
    // outer holds a line and then inner; its recorded height of 30 no longer matches its content.
    BlockArea* outer = paragraph(flow.get(), "outer", 0.0f);
    BlockArea* inner = paragraph(outer, "inner", 18.0f, 5.0f);
    inner->setBlockSpace(QmSide(QmSide_before), cursorSpace(8.0f));
    outer->setBPDimRange(QmLengthRange::fixed(30.0f));
    BlockArea* next = paragraph(flow.get(), "next", 40.0f);
    next->setBlockSpace(QmSide(QmSide_before), cursorSpace(6.0f));

    BlockProgressItem(next, Type::Open).resolveSpace(false);
    EXPECT_FLOAT_EQ(outer->getBPDimRange().value, 23.0f);
    // The re-lay stops before the item resolved, whose own edge its caller adds.
    EXPECT_FLOAT_EQ(flow->contentAmount().value, 23.0f);
    EXPECT_FALSE(before(next).suppressed);

    outer->setBPDimRange(QmLengthRange::fixed(30.0f));
    outer->setFlag(AreaFlag::FixedBPDim);
    BlockProgressItem(next, Type::Open).resolveSpace(false);
    EXPECT_FLOAT_EQ(outer->getBPDimRange().value, 30.0f);
    EXPECT_FLOAT_EQ(flow->contentAmount().value, 30.0f);
}

TEST_F(SpaceResolutionTest, TrailingConditionalSpacesAtTheEndOfTheFlowAllVanish)
{
    BlockArea* outer = block(flow.get(), "outer");
    BlockArea* inner = paragraph(outer, "inner", 0.0f);
    inner->setBlockSpace(QmSide(QmSide_after), cursorSpace(4.0f));
    outer->setBlockSpace(QmSide(QmSide_after), cursorSpace(9.0f));
    BlockProgressItem(inner, Type::Close).resolveSpace(true);
    EXPECT_TRUE(after(inner).suppressed);
    EXPECT_TRUE(after(outer).suppressed);
}

struct CssMargins : SpaceResolutionTest
{
    ZuPtr<Area> root = document->createArea(name::AreaRoot, nullptr);
    BlockArea* b1 = nullptr;
    BlockArea* b2 = nullptr;

    CssMargins()
    {
        document->appendChild(root.get());
        root->setTrait(fp::is_css_document, ZuValue(ZuName(name::true_)));
        root->appendChild(flow.get());
        b1 = paragraph(flow.get(), "b1", 0.0f);
        b2 = paragraph(flow.get(), "b2", 0.0f);
    }
    static QmSpace margin(float length)
    {
        QmSpace space;
        space.range = QmLengthRange::fixed(length);
        space.init(QmSpace::SSCssMarginAuto);
        return space;
    }
    // The margin between b1 and b2 after collapsing.
    float collapse(float afterFirst, float beforeSecond)
    {
        b1->setBlockSpace(QmSide(QmSide_after), margin(afterFirst));
        b2->setBlockSpace(QmSide(QmSide_before), margin(beforeSecond));
        BlockProgressItem(b2, Type::Open).resolveSpace(false);
        EXPECT_TRUE(after(b1).suppressed);
        return before(b2).getLengthRange().value;
    }
};

TEST_F(CssMargins, PositiveAndNegativeMarginsAddAndNegativesTakeTheMostNegative)
{
    ASSERT_TRUE(b1->isCSS());
    EXPECT_FLOAT_EQ(collapse(20.0f, -5.0f), 15.0f);
    EXPECT_FLOAT_EQ(collapse(-8.0f, -5.0f), -8.0f);
    EXPECT_FLOAT_EQ(collapse(4.0f, 10.0f), 10.0f);
}

TEST_F(CssMargins, AZeroMarginOnAContinuedPieceIsConditionalOnlyWhereItsNeighbourIs)
{
    // b1 goes on from a previous piece with a margin of zero that no resolution suppressed; its first child b1a
    // has a margin that breaks never truncate. Such a zero margin vanishes at the start of the flow only where the
    // margin beside it does, and b1a's does not: both stay.
    b1->setFlag(AreaFlag::HasPrevious);
    b1->setBlockSpace(QmSide(QmSide_before), margin(0.0f));
    auto held = ZuCommonNS::makeZu<BlockArea>(document.get(), nullptr);
    BlockArea* b1a = held.get();
    b1->insertBefore(b1a, b1->getFirstChild());
    QmSpace kept;
    kept.range = QmLengthRange::fixed(10.0f);
    kept.init(QmSpace::SSCssMarginKeep);
    b1a->setBlockSpace(QmSide(QmSide_before), kept);

    BlockProgressItem(b1a, Type::Open).resolveSpace(false);
    EXPECT_FALSE(before(b1).suppressed);
    EXPECT_FALSE(before(b1a).suppressed);
    EXPECT_FLOAT_EQ(before(b1a).getLengthRange().value, 10.0f);

    // Suppressed by an earlier resolution, the same margin on a continued piece vanishes.
    QmSpace suppressed = margin(0.0f);
    suppressed.suppressed = true;
    b1->setBlockSpace(QmSide(QmSide_before), suppressed);
    BlockProgressItem(b1a, Type::Open).resolveSpace(false);
    EXPECT_TRUE(before(b1).suppressed);
    EXPECT_FALSE(before(b1a).suppressed);
}

// Two words on a line, each its own text area: their text fences them, so the end space of the first and the start
// space of the second make a run of their own, resolved as the second opens.
struct WordsOnALine : SpaceResolutionTest
{
    BlockArea* b = block(flow.get(), "b");
    LineArea* l = line(b, "l");
    TextArea* t1 = word(l, "t1", 0.0f, 20.0f);
    TextArea* t2 = word(l, "t2", 30.0f, 10.0f);

    TextArea* word(Area* parent, const std::string& label, float position, float width)
    {
        TextArea* t = text(parent, label);
        t->setPositionRange(QmLengthRange::fixed(position));
        t->setIPDimRange(QmLengthRange::fixed(width));
        return t;
    }
    static QmSpace endOf(const Area* area) { return area->getSpace(QmSide(QmSide_end)); }
    static QmSpace startOf(const Area* area) { return area->getSpace(QmSide(QmSide_start)); }
    static QmSpace suppressed(QmSpace space)
    {
        space.suppressed = true;
        return space;
    }
};

TEST_F(WordsOnALine, TheSpacesBetweenTwoWordsResolveAsTheSecondOpens)
{
    QmSpace force = cursorSpace(3.0f);
    force.precedence = QmSpace::s_forcePrecedence;
    QmSpace nearForce = cursorSpace(3.0f);
    nearForce.precedence = QmSpace::s_nearForcePrecedence;
    struct Case
    {
        const char* what;
        QmSpace end, start;
        bool endStays, startStays;
        float amount; // the line's amount up to the second word's open edge
    };
    const Case cases[] = {
        {"the larger wins", cursorSpace(6.0f), cursorSpace(4.0f), true, false, 26.0f},
        {"the later wins a tie", cursorSpace(5.0f), cursorSpace(5.0f), false, true, 20.0f},
        {"a forcing space stays alone", cursorSpace(6.0f), force, false, true, 20.0f},
        {"a near-force space leaves the run", cursorSpace(6.0f), nearForce, true, true, 26.0f},
        {"a near-force end space leaves it too", nearForce, cursorSpace(6.0f), true, true, 23.0f},
        {"two near-force spaces both stay", nearForce, nearForce, true, true, 23.0f},
        {"a near-force space that lost before stays", cursorSpace(6.0f), suppressed(nearForce), true, true, 26.0f},
        {"a near-force space beside a forcing one", nearForce, force, true, true, 23.0f},
        {"a retained space competes as any", cursorSpace(2.0f), cursorSpace(7.0f, false), false, true, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first word's end space was dropped when it ended the line; the second word revives the run.
        t1->setInlineSpace(QmSide(QmSide_end), suppressed(c.end));
        t2->setInlineSpace(QmSide(QmSide_start), c.start);
        InlineProgressItem(t2, Type::Open).resolveSpace(false);
        EXPECT_EQ(!endOf(t1).suppressed, c.endStays);
        EXPECT_EQ(!startOf(t2).suppressed, c.startStays);
        EXPECT_FLOAT_EQ(l->contentAmount().value, c.amount);
    }

    // Equal optimums: the later wins with the limits both allow, and the amount leaves out the space that lost.
    t1->setInlineSpace(QmSide(QmSide_end), spaceRange(8.0f, 10.0f, 12.0f));
    t2->setInlineSpace(QmSide(QmSide_start), spaceRange(9.0f, 10.0f, 14.0f));
    InlineProgressItem(t2, Type::Open).resolveSpace(false);
    EXPECT_TRUE(endOf(t1).suppressed);
    EXPECT_FLOAT_EQ(startOf(t2).range.minimum, 9.0f);
    EXPECT_FLOAT_EQ(startOf(t2).range.maximum, 12.0f);
    EXPECT_FLOAT_EQ(l->contentAmount().value, 20.0f);
}

TEST_F(WordsOnALine, AConditionalEndSpaceGoesOnlyWhereTheWordEndsTheLine)
{
    // t1 is followed by t2: its conditional end space stays, and the amount ends with its text.
    t1->setInlineSpace(QmSide(QmSide_end), suppressed(cursorSpace(6.0f)));
    InlineProgressItem(t1, Type::Close).resolveSpace(false);
    EXPECT_FALSE(endOf(t1).suppressed);
    EXPECT_FLOAT_EQ(l->contentAmount().value, 20.0f);

    // t2 ends the line: its conditional end space goes, a retained one stays.
    t2->setInlineSpace(QmSide(QmSide_end), cursorSpace(6.0f));
    InlineProgressItem(t2, Type::Close).resolveSpace(false);
    EXPECT_TRUE(endOf(t2).suppressed);
    EXPECT_FLOAT_EQ(l->contentAmount().value, 40.0f);
    t2->setInlineSpace(QmSide(QmSide_end), suppressed(cursorSpace(6.0f, false)));
    InlineProgressItem(t2, Type::Close).resolveSpace(false);
    EXPECT_FALSE(endOf(t2).suppressed);
}

} // namespace
} // namespace GyrEngine::testing
