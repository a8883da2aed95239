// The area node and the area factory: ids, type identity, the kinds the factory makes and their fixed answers.
#include "AreaFixtures.h"
#include "FOFixtures.h"
#include "areas/UnknownArea.h"
#include "areas/kinds/BeforeFloatArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "areas/kinds/TableColumnArea.h"
#include "fotree/FObject.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// The fixture has already made the root, so the counter stands at 1 when the first glyph is added.
// Ids are compared exactly only for areas the test makes itself.
TEST(AreaNode, IdsFollowCreationOrderInOneTreeAndAClonesIsLater)
{
    AreaFixture f; // the root took id 0
    Area* first = f.add(name::Glyph, f.root.get());
    Area* second = f.add(name::Glyph, f.root.get());
    EXPECT_EQ(f.root->getAreaId(), 0);
    EXPECT_EQ(first->getAreaId(), 1);
    EXPECT_EQ(second->getAreaId(), 2);

    // The copy draws a new id from the same tree and does not repeat the id 1 of its original. The
    // original remembers it as its last clone, but the copy is not linked as a continuation: it
    // has no previous piece.
    ZuPtr<Area> copy = first->clone(false);
    EXPECT_GT(copy->getAreaId(), second->getAreaId());
    EXPECT_TRUE(copy->hasFlag2(AreaFlag2::Clone));
    EXPECT_EQ(first->getLastClone(), copy.get());
    EXPECT_EQ(copy->getPreviousContinued(), nullptr);

    // Without a tree there is no counter to draw from. The answer is -1 because 0 is a real id,
    // the root's.
    ZuPtr<Area> orphan(new UnknownArea(nullptr, name::Block));
    EXPECT_EQ(orphan->getAreaId(), -1);
}

TEST(AreaNode, ANewAreaIsUnsetFinishedAndAnswersTheElementInterface)
{
    AreaFixture f;
    Area* block = f.add(name::Block, nullptr);
    EXPECT_EQ(block->getParentNode(), nullptr);
    // Unset dimensions are not-a-number and not 0, so code that reads them must ask isnan before
    // it calculates.
    EXPECT_TRUE(std::isnan(block->getBPDimRange().value));
    EXPECT_TRUE(std::isnan(block->getTextWidth()));
    EXPECT_TRUE(block->isFinished());
    EXPECT_EQ(block->getFlags2(), 0u);
    EXPECT_EQ(block->getIDCount(), 0);
    EXPECT_EQ(block->getLocalName(), name::Block);
    EXPECT_EQ(block->getNamespaceUri(), name::ns_area_tree);
    // An area made by the factory refuses loose text through this call and stays without children.
    EXPECT_FALSE(block->appendChildText(u"text"));
    EXPECT_FALSE(block->hasChildNodes());
    // The type test accepts base classes too, up to the general element. The flow reference below
    // shows that not every area is a normal one.
    EXPECT_TRUE(block->isA(Area::s_typeID));
    EXPECT_TRUE(block->isA(NormalArea::s_typeID));
    EXPECT_TRUE(block->isA(ZuCommonNS::ZuElement::s_typeID));
    EXPECT_FALSE(f.add(name::FlowRef, nullptr)->isA(NormalArea::s_typeID));
    EXPECT_EQ(block->getAreaClass(), name::xsl_normal);
}

TEST(AreaNode, AnEmptyAreaTakesNoMarginBorderPaddingOrBackground)
{
    AreaFixture f;
    Area* block = f.add(name::Block, nullptr);
    // The border is asked for first, before the flag is set, to show that the refusals below come
    // from the flag and not from the kind of area.
    EXPECT_TRUE(block->canHaveBorder());
    block->setFlag2(AreaFlag2::EmptyArea);
    EXPECT_FALSE(block->canHaveMargin());
    EXPECT_FALSE(block->canHaveBorder());
    EXPECT_FALSE(block->canHavePadding());
    EXPECT_FALSE(block->canHaveBackground());
    EXPECT_FALSE(block->canHaveSpecialBorder());
}

TEST(AreaFactory, UnknownNamesAreCarriedAndEveryKindAnswersItsName)
{
    AreaFixture f;
    // The empty name and a name the factory has no class for both give a usable area and not null.
    // It keeps the name it was asked for, and its area class is the empty name.
    for (ZuName unknown : {ZuName(), name::FloatRef}) {
        Area* area = f.add(unknown, nullptr);
        EXPECT_TRUE(area->isA(UnknownArea::s_typeID));
        EXPECT_EQ(area->getTypeID(), 0xBFA1CD39u);
        EXPECT_EQ(area->getAreaName(), unknown);
        EXPECT_EQ(area->getAreaClass(), ZuName());
    }
    // Each name has to lead to a class of its own that answers the same name. A kind that is
    // missing in the factory would come back as an unknown area, which carries the right name too,
    // so the type is checked as well as the name.
    for (ZuName kind : {name::AbsoluteViewport,
                        name::BeforeFloat,
                        name::BidiOverride,
                        name::BlockAnchor,
                        name::Block,
                        name::ColumnRef,
                        name::Columnrule,
                        name::FlowRef,
                        name::Footnote,
                        name::Form,
                        name::Glyph,
                        name::InlineAnchor,
                        name::Inline,
                        name::Line,
                        name::ListBlock,
                        name::ListItemBody,
                        name::ListItemLabel,
                        name::MultiColumnRef,
                        name::NormalFlowRef,
                        name::PageRef,
                        name::PageViewport,
                        name::RegionRef,
                        name::RegionViewport,
                        name::Revisionbar,
                        name::SideNote,
                        name::SpanRef,
                        name::TableCaption,
                        name::TableColumn,
                        name::TableColumnGroup,
                        name::TableRowGroup,
                        name::TableFooterGroup,
                        name::TableHeaderGroup,
                        name::Text,
                        name::FloatViewport,
                        name::MarginRegionRef,
                        name::MarginRegionViewport,
                        name::Nop,
                        name::PageRegionViewport,
                        name::Emphasis,
                        name::AbsoluteFloat,
                        name::RelativeFloat,
                        name::EllipsingText,
                        name::FixedViewport,
                        name::PageRegionRef,
                        name::MainRef}) {
        Area* area = f.add(kind, nullptr);
        EXPECT_FALSE(area->isA(UnknownArea::s_typeID)) << utf8(kind.toString());
        EXPECT_EQ(area->getAreaName(), kind) << utf8(kind.toString());
    }
}

TEST(AreaNode, ATreeWithoutAFormatterAnswersWithoutARun)
{
    // Everything that is reached through the formatter must cope with there being none: settings
    // and context answer null, and the questions that rest on them answer no or an empty text. The
    // area root is found through the tree and does not depend on it.
    ZuPtr<AreaTree> tree(new AreaTree(nullptr));
    ZuPtr<Area> root = tree->createArea(name::AreaRoot, nullptr); // makes no formatter drop a page
    tree->appendChild(root.get());
    ZuPtr<Area> block = tree->createArea(name::Block, nullptr);
    root->appendChild(block.get());
    EXPECT_EQ(block->getFormatter(), nullptr);
    EXPECT_EQ(block->getSettings(), nullptr);
    EXPECT_EQ(block->getFContext(), nullptr);
    EXPECT_EQ(block->getAreaRoot(), root.get());
    EXPECT_FALSE(block->hasPendingContent());
    EXPECT_TRUE(block->getFormattedPageNumber(nullptr, nullptr, nullptr).isEmpty());
}

TEST(AreaNode, AnAreaKeepsItsMarkerAliveAndForgetsWhatIsFreed)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block/>") + "</fo:root>");
    AreaFixture f;
    Area* area = f.add(name::Block, nullptr);
    {
        ZuPtr<FObject> marker(firstInFlow(parsed));
        ASSERT_NE(marker, nullptr);
        area->setMarker(marker.get());
        // The object is taken out of its tree while the local pointer still holds it. When the
        // block ends, the area's reference is the only one left that this test has set up.
        marker->getParentNode()->removeChild(marker.get());
    }
    // The marker left its tree; the area's reference keeps it valid to ask.
    ASSERT_NE(area->getMarker(), nullptr);
    EXPECT_EQ(area->getMarker()->getFOName(), name::block);
    // The call compares the given object with what the area points to and lets go of a match, so
    // no pointer to a freed object stays behind.
    area->noteFreed(area->getMarker());
    EXPECT_EQ(area->getMarker(), nullptr);

    Area* next = f.add(name::Glyph, nullptr);
    area->setNextContinued(next);
    // The same call covers the chain of pieces: once the next piece is reported as freed, the flag
    // that says there is one must go too.
    area->noteFreed(next);
    EXPECT_FALSE(area->hasFlag(AreaFlag::HasNext));
}

// An area holds areas and character data alone. The ancestry of a formatting object, which its kept property answers
// stand on, never runs through an area, so moving areas does not count as a move of a subtree, while moving objects
// does.
TEST(AreaNode, AnAreaHoldsNoFormattingObjectAndMovingAreasKeepsTheAncestryOfEveryObject)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow("<fo:block>text<fo:inline/></fo:block><fo:block/>") + "</fo:root>");
    FObject* block = firstInFlow(parsed);
    FObject* text = block->getFirstChildFO();
    // The refusals below need a real text object as well as a block, so the test stops here if the
    // parser has put something else first.
    ASSERT_TRUE(text && text->isText());
    AreaFixture f;
    Area* page = f.page(1);
    Area* line = f.add(name::Line, page);
    // The line gets a child of its own, because a move without children would not show whether
    // subtrees of areas are counted.
    f.add(name::Text, line);

    // The counter is static and shared by all trees, so only the difference from this reading
    // means anything.
    const std::uint64_t before = ZuCommonNS::ZuNode::subtreeMoves();
    Area* other = f.add(name::Block, page);
    other->appendChild(line);
    // The page is already a child of the root; appending it again moves it with everything below
    // it.
    f.root->appendChild(page);
    // The pointer keeps the removed subtree alive to the end of the test, since the line used
    // below is inside it.
    const ZuPtr<ZuCommonNS::ZuNode> away = page->removeChild(other);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(ZuCommonNS::ZuNode::subtreeMoves(), before) << "areas with children moved";

    // A refused child gives null. The refusal has to come before the child is taken from its old
    // parent: the text still has the block as its parent afterwards.
    EXPECT_EQ(line->appendChild(block), nullptr);
    EXPECT_EQ(line->appendChild(text), nullptr);
    EXPECT_EQ(line->appendChild(f.tree->createElementNS(ZuName(), ZuName(u"plain")).get()), nullptr);
    EXPECT_EQ(text->getParentNode(), block);
    // Character data is the exception to the refusals: a text node made by the tree is accepted,
    // though a plain element from the same tree is not.
    EXPECT_NE(line->appendChild(f.tree->createTextNode(u"x").get()), nullptr);

    // The first block goes below its sibling, taking its text and inline along. This single call
    // raises the counter by 2.
    block->getNextSiblingFO()->appendChild(block);
    EXPECT_EQ(ZuCommonNS::ZuNode::subtreeMoves(), before + 2) << "an object with children moved";
}

TEST(AreaFactory, KindsStartWithTheirOwnState)
{
    AreaFixture f;
    auto* page = ZuCommonNS::zu_cast<PageViewportArea>(f.add(name::PageViewport, nullptr));
    ASSERT_NE(page, nullptr);
    // A page viewport has both locks from its creation. A block inside it answers null for the
    // rendering lock and does not pass on the one of its page.
    EXPECT_NE(page->getPagePendingAreaLock(), nullptr);
    EXPECT_NE(page->getRenderingPageLock(), nullptr);
    EXPECT_EQ(f.add(name::Block, page)->getRenderingPageLock(), nullptr);

    auto* span = ZuCommonNS::zu_cast<SpanReferenceArea>(f.add(name::SpanRef, nullptr));
    ASSERT_NE(span, nullptr);
    // The span is the largest int, so it reaches past any number of columns, while the area itself
    // counts as one column.
    EXPECT_EQ(span->getColumnSpan(), 0x7FFFFFFF);
    EXPECT_EQ(span->getColumnCount(), 1);
    EXPECT_TRUE(f.add(name::Revisionbar, nullptr)->hasFlag(AreaFlag::Border));
}

TEST(SmallAreas, SeparatorsAndAnchorsDecideWhatTheyCarry)
{
    AreaFixture f;
    auto* separator = ZuCommonNS::zu_cast<FootnoteArea>(f.add(name::Footnote, nullptr));
    // A footnote area without an anchor is the separator, and as such takes no border.
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_FALSE(separator->canHaveBorder());
    EXPECT_EQ(separator->getAreaClass(), name::xsl_footnote);

    auto* floatArea = ZuCommonNS::zu_cast<BeforeFloatArea>(f.add(name::BeforeFloat, nullptr));
    EXPECT_TRUE(floatArea->isSeparator());
    EXPECT_FALSE(floatArea->canHaveBackground());
    Area* anchor = f.add(name::BlockAnchor, f.root.get());
    // Setting the anchor is what turns the separator into a real float: from here on the same
    // object answers no to being a separator and can have a border.
    floatArea->setAnchorArea(anchor);
    EXPECT_FALSE(floatArea->isSeparator());
    EXPECT_TRUE(floatArea->canHaveBorder());
    EXPECT_FALSE(anchor->canHaveMargin());

    // A footnote's anchor is the last piece of a citation split over three pieces.
    Area* a = f.add(name::InlineAnchor, f.root.get());
    Area* b = f.add(name::InlineAnchor, f.root.get());
    Area* c = f.add(name::InlineAnchor, f.root.get());
    a->setNextContinued(b);
    b->setPreviousContinued(a);
    b->setNextContinued(c);
    c->setPreviousContinued(b);
    // The first piece is passed in, and the answer follows the links from a over b to c. The chain
    // has to be linked before the anchor is asked for.
    separator->setAnchorArea(a);
    EXPECT_EQ(separator->getAnchorArea(), c);
}

TEST(SmallAreas, FloatsAnswerTheirClassesAndUnsetIntrusionsAsZero)
{
    AreaFixture f;
    Area* relative = f.add(name::RelativeFloat, nullptr);
    EXPECT_EQ(relative->getAreaClass(), name::relative_float);
    EXPECT_EQ(relative->getIntrusionAdjustment(QmSide_start), 0.0f);
    // Writing one side through the pair leaves the other unset, and that side must still read as
    // 0, so a caller can add it without a check.
    relative->getIntrusionAdjustmentPair()->end = 4.0f;
    EXPECT_EQ(relative->getIntrusionAdjustment(QmSide_end), 4.0f);
    EXPECT_EQ(relative->getIntrusionAdjustment(QmSide_start), 0.0f);
    EXPECT_TRUE(relative->isFitInnerContents());
    EXPECT_TRUE(relative->isFloat());
    EXPECT_FALSE(relative->canHaveBorder());

    Area* absolute = f.add(name::AbsoluteFloat, nullptr);
    EXPECT_EQ(absolute->getAreaClass(), name::absolute_float);
    EXPECT_FALSE(absolute->canHaveMargin());
    EXPECT_TRUE(absolute->canHaveBorder()); // not a CSS document
}

TEST(SmallAreas, OutsideATableAColumnBackgroundIsDrawnAsInTheCollapsingModel)
{
    AreaFixture f;
    // The column hangs directly below the root with no table to ask for its border model. It then
    // answers as not separate, and that allows the background.
    Area* column = f.add(name::TableColumn, f.root.get());
    EXPECT_FALSE(column->isBorderSeparate());
    EXPECT_TRUE(column->canHaveBackground());
    EXPECT_TRUE(column->isTableRelated());
    EXPECT_FALSE(column->canHaveBorder());

    // A column group takes a background whatever the border model, and nothing else.
    Area* group = f.add(name::TableColumnGroup, f.root.get());
    EXPECT_TRUE(group->canHaveBackground());
    EXPECT_FALSE(group->canHaveBorder());
    EXPECT_FALSE(group->canHaveMargin());
}

} // namespace
