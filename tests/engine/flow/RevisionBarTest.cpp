// Revision bars: the stretches of content that change bars and revision-bar traits mark, merged into the bars a
// flow makes, the side each rule stands on, and the bars' order.
#include "AreaText.h"
#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/FlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RevisionBarInfo.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Lines of 12pt in a body 200pt wide and `height` high, with these region-body attributes.
std::string document(const std::string& flow, int height = 120, const std::string& body = "")
{
    // The page is made 40pt higher than the body because its margin takes 20pt at the top and 20pt
    // at the bottom: with the default height of 120 the page is 160pt high and the body holds ten
    // lines of 12pt. The width works out the same way, 240pt less 40pt.
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="12pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="p" page-width="240pt" page-height=")" +
           std::to_string(height + 40) + R"(pt" margin="20pt"><fo:region-body )" + body +
           R"(/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
           R"(<fo:flow flow-name="xsl-region-body">)" +
           flow + "</fo:flow></fo:page-sequence></fo:root>";
}

// A line's area stands this much inside its line height, above and below.
constexpr float s_halfLeading = 0.5f;

// Goes on fo:change-bar-begin through changed(). The style has to stay solid, since formatBars()
// recognises a rule by that border style.
const std::string s_bar = R"(change-bar-style="solid" change-bar-width="1pt" change-bar-color="red")";
// Goes straight on a block or an inline, which then marks its own content with no begin and end
// pair around it.
const std::string s_ownBar = R"(kzn:revision-bar-style="solid" kzn:revision-bar-width="1pt")";

// Wraps content in a begin and end pair that share barClass, the class being what ties the two
// together. The attributes in more land on the begin element next to those of s_bar, so they must
// not repeat one of them: XML allows an attribute once per element.
std::string changed(const std::string& barClass, const std::string& content, const std::string& more = "")
{
    return R"(<fo:change-bar-begin change-bar-class=")" + barClass + "\" " + s_bar + " " + more + "/>" + content +
           R"(<fo:change-bar-end change-bar-class=")" + barClass + "\"/>";
}

// One revision bar as found in the area tree. Pages count from 1, so odd and even here are those
// of the placement test; parent is the name of the area that directly holds the bar.
struct Bar
{
    int page;
    float before, extent, startPosition;
    bool startRule, endRule;
    ZuName parent;
};

// The pointers in flows lead into the area tree reached through the formatter of parsed, so the
// parse result is kept beside them and they are good only as long as it lives.
struct FormattedBars
{
    ParsedFO parsed;
    std::vector<Bar> bars;
    std::vector<const FlowReferenceArea*> flows;
};

// Formats the whole document first and then reads the finished tree, so bars come out in tree
// order: page by page, and within a page column by column. Tests index bars on the strength of
// that order.
FormattedBars formatBars(const std::string& xml)
{
    FormattedBars result{parseFO(xml), {}, {}};
    Formatter& formatter = *result.parsed.formatter;
    formatter.startFormatting();
    // A null page ends the loop, and the guard bounds it at 100 pages so that a flow that never
    // finishes cannot hang the test.
    for (int guard = 0; guard < 100 && formatter.nextPage(); ++guard) {
    }
    int page = 0;
    // Visits an area before its descendants. It takes page by reference, so the count raised in
    // the loop over the root's children is what each bar records; it is a std::function because it
    // calls itself.
    std::function<void(const Area*)> walk = [&](const Area* area) {
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (child->getAreaName() == name::Revisionbar) {
                // A side has a rule when its border style is solid. The side is judged by this
                // trait and not by the bar's position.
                auto ruled = [child](FPName style) { return child->getTrait(style).getNameValue() == name::solid; };
                result.bars.push_back({page, child->getPosition(QmSide_before), child->getBPDimValue(),
                                       child->getPosition(QmSide_start), ruled(fp::border_start_style),
                                       ruled(fp::border_end_style), area->getAreaName()});
            }
            if (child->getAreaName() == name::NormalFlowRef)
                result.flows.push_back(static_cast<const FlowReferenceArea*>(child));
            walk(child);
        }
    };
    Area* root = formatter.getAreaTree()->getAreaRoot();
    // Root children that are not page viewports are passed over and do not raise the page number.
    for (Area* child = root->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<PageViewportArea>(child)) {
            ++page;
            walk(child);
        }
    return result;
}

// Joins the words with single spaces and none at the end. In the 10pt monospaced font a character
// is 6pt wide, so a 200pt line has room for 33: six words take 29 characters and seven would take
// 34. Six words to a line is what the line counts in the tests rest on.
std::string words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i ? " word" : "word";
    return text;
}

} // namespace

TEST(RevisionBars, AChangeBarWithAClassMakesOneBarOverAllItsLines)
{
    // Three blocks of one line each, the second 12pt below the first: one bar from the first line to the last,
    // the gap included.
    FormattedBars f = formatBars(
        document(changed("c", "<fo:block>one</fo:block>" + std::string(R"(<fo:block space-before="12pt">two)") +
                                  "</fo:block><fo:block>three</fo:block>")));
    ASSERT_EQ(f.bars.size(), 1U);
    EXPECT_NEAR(f.bars[0].before, 0.0f, s_halfLeading);
    // 12pt for the first line, 12pt of space, then two more lines of 12pt make 48pt. The tolerance
    // is doubled because both ends of the bar may lie half a leading inside.
    EXPECT_NEAR(f.bars[0].extent, 48.0f, 2 * s_halfLeading);
    // No placement is given here, so this also checks the initial one, which rules the start side
    // alone.
    EXPECT_TRUE(f.bars[0].startRule);
    EXPECT_FALSE(f.bars[0].endRule);
    // The bar is a child of the column, beside the flow and not inside it.
    EXPECT_EQ(f.bars[0].parent, name::ColumnRef);
    // The rule stands the change bar's initial offset beyond the content's start edge.
    EXPECT_FLOAT_EQ(f.bars[0].startPosition, -6.0f);
}

TEST(RevisionBars, OwnBarsJoinTheLinesOfOneBlockButNotOfTwo)
{
    // Twenty words wrap into two lines of one block.
    FormattedBars oneBlock =
        formatBars(document("<fo:block><fo:inline " + s_ownBar + ">" + words(12) + "</fo:inline></fo:block>"));
    ASSERT_EQ(oneBlock.bars.size(), 1U);
    // Twelve words at six to a line fill two lines, 2 × 12pt.
    EXPECT_NEAR(oneBlock.bars[0].extent, 24.0f, 2 * s_halfLeading);

    FormattedBars twoBlocks = formatBars(document("<fo:block><fo:inline " + s_ownBar + ">a</fo:inline></fo:block>" +
                                                  "<fo:block><fo:inline " + s_ownBar + ">b</fo:inline></fo:block>"));
    // The two lines touch, with no gap between them, so it is the change of block that keeps their
    // bars apart and not a distance.
    ASSERT_EQ(twoBlocks.bars.size(), 2U);
    EXPECT_NEAR(twoBlocks.bars[0].before, 0.0f, s_halfLeading);
    EXPECT_NEAR(twoBlocks.bars[1].before, 12.0f, s_halfLeading);
}

TEST(RevisionBars, ABlocksBarTakesInItsNestedBlockAndItsLines)
{
    FormattedBars f = formatBars(document("<fo:block " + s_ownBar + ">one<fo:block " + s_ownBar +
                                          ">two</fo:block>three</fo:block><fo:block>after</fo:block>"));
    // The nested block has a bar of its own that falls wholly within the outer one, and the two
    // come out as one.
    ASSERT_EQ(f.bars.size(), 1U);
    EXPECT_FLOAT_EQ(f.bars[0].before, 0.0f);
    // Three lines of 12pt; the block after them adds nothing. The comparison is exact, with no
    // half leading, because the bar spans the block's own extent and not that of its line areas.
    EXPECT_FLOAT_EQ(f.bars[0].extent, 36.0f);
}

TEST(RevisionBars, ABarFollowsItsTextOverAPageBreak)
{
    // Fifteen lines on pages of ten.
    FormattedBars f = formatBars(document("<fo:block>" + changed("c", words(90)) + "</fo:block>"));
    // 90 words at six to a line give fifteen lines: ten fill the 120pt of page 1 and five, 60pt,
    // go on to page 2, with one bar on each page.
    ASSERT_EQ(f.bars.size(), 2U);
    EXPECT_EQ(f.bars[0].page, 1);
    EXPECT_NEAR(f.bars[0].extent, 120.0f, 2 * s_halfLeading);
    EXPECT_EQ(f.bars[1].page, 2);
    EXPECT_NEAR(f.bars[1].before, 0.0f, s_halfLeading);
    EXPECT_NEAR(f.bars[1].extent, 60.0f, 2 * s_halfLeading);
}

TEST(RevisionBars, ThePlacementChoosesTheRuleSideByPage)
{
    struct Case
    {
        const char* placement;
        bool oddStart, oddEnd, evenStart, evenEnd;
    };
    // Outside is the end side on an odd page and the start side on an even one, and inside is the
    // reverse. With a single column, alternate gives the same sides as outside.
    for (const Case& c : {Case{"start", true, false, true, false}, Case{"end", false, true, false, true},
                          Case{"both", true, true, true, true}, Case{"outside", false, true, true, false},
                          Case{"inside", true, false, false, true}, Case{"alternate", false, true, true, false}}) {
        SCOPED_TRACE(c.placement);
        const std::string placement = std::string("change-bar-placement=\"") + c.placement + "\"";
        // The forced break puts the second block on page 2, so the first bar belongs to an odd
        // page and the second to an even one.
        FormattedBars f =
            formatBars(document("<fo:block>" + changed("c", "odd", placement) + "</fo:block>" +
                                R"(<fo:block break-before="page">)" + changed("d", "even", placement) + "</fo:block>"));
        ASSERT_EQ(f.bars.size(), 2U);
        EXPECT_EQ(f.bars[0].startRule, c.oddStart);
        EXPECT_EQ(f.bars[0].endRule, c.oddEnd);
        EXPECT_EQ(f.bars[1].startRule, c.evenStart);
        EXPECT_EQ(f.bars[1].endRule, c.evenEnd);
    }
}

TEST(RevisionBars, TheFirstColumnsBarStandsBeyondTheRegionsBorderAndPadding)
{
    FormattedBars f =
        formatBars(document("<fo:block>" + changed("c", "text", R"(change-bar-offset="4pt")") + "</fo:block>", 120,
                            R"(padding-left="10pt" border-left="2pt solid black")"));
    ASSERT_EQ(f.bars.size(), 1U);
    // The offset of 4pt, the padding of 10pt and the border of 2pt add up to 16pt, negative
    // because the bar lies before the content's start edge.
    EXPECT_FLOAT_EQ(f.bars[0].startPosition, -16.0f);
}

TEST(RevisionBars, InTwoColumnsAlternateRulesStandOnTheOuterSides)
{
    // Two columns and a 20pt gap leave 90pt to a column, which takes three words to a line. Sixty
    // words make twenty lines at five to a 60pt column, so the text runs on to a second page and
    // there are more bars than the two checked.
    FormattedBars f = formatBars(
        document("<fo:block>" + changed("c", words(60), R"(change-bar-placement="alternate")") + "</fo:block>", 60,
                 R"(column-count="2" column-gap="20pt")"));
    // The columns of the first page: the bar of each stands after the column's flow, in the column.
    ASSERT_GE(f.bars.size(), 2U);
    // The second bar must still be on page 1, or the pair compared below would not be two
    // neighbouring columns.
    EXPECT_EQ(f.bars[1].page, 1);
    EXPECT_TRUE(f.bars[0].startRule);
    EXPECT_FALSE(f.bars[0].endRule);
    EXPECT_FALSE(f.bars[1].startRule);
    EXPECT_TRUE(f.bars[1].endRule);
    EXPECT_EQ(f.bars[0].parent, name::ColumnRef);
}

TEST(RevisionBars, HiddenContentMakesNoBarAndTheFlowForgetsItHadAny)
{
    FormattedBars f = formatBars(
        document(R"(<fo:block visibility="hidden">)" + changed("c", "hidden") + "</fo:block><fo:block>x</fo:block>"));
    EXPECT_TRUE(f.bars.empty());
    ASSERT_FALSE(f.flows.empty());
    // The flag that announces revision bars is down again once no bar came of the hidden text.
    EXPECT_FALSE(f.flows.front()->hasFlag(AreaFlag::RevisionBar));
}

TEST(RevisionBars, BarsOfTwoChangeBarObjectsGoByDocumentOrder)
{
    // Parsing is enough here: the test needs the begin objects and their places in the document,
    // not any areas.
    ParsedFO parsed = parseFO(document("<fo:block>" + changed("c", "a") + changed("c", "b") + "</fo:block>"));
    std::vector<FObject*> begins;
    std::function<void(FObject*)> find = [&](FObject* fo) {
        for (FObject* child = fo->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
            if (child->getFOName() == name::change_bar_begin)
                begins.push_back(child);
            find(child);
        }
    };
    find(parsed.root());
    ASSERT_EQ(begins.size(), 2U);
    // All records share one class, so the order can come only from the begin object, stored under
    // id, and from the offset.
    auto entry = [](FObject* begin, float offset) {
        ZuValue record = ZuValue::makeCompound();
        record.setNamedItem(name::change_bar_class, ZuValue(ZuName(u"c")));
        record.setNamedItem(name::change_bar_offset, ZuValue(ZuLength{offset}));
        record.setNamedItem(name::id, ZuValue(static_cast<ZuRCObject*>(begin)));
        return Area::RevisionBarInfo(record);
    };
    // The object first in the document comes first, whatever the other fields say; the same object and the
    // same fields are one bar.
    EXPECT_TRUE(entry(begins[0], 9.0f) < entry(begins[1], 1.0f));
    // The reverse comparison has to be false, as a std::set relies on an ordering in which two
    // entries never precede each other.
    EXPECT_FALSE(entry(begins[1], 1.0f) < entry(begins[0], 9.0f));
    EXPECT_TRUE(entry(begins[0], 1.0f) < entry(begins[0], 2.0f));
    // The first and third entries are equal and collapse into one. The object that comes first in
    // the document goes in second, so finding it at the front shows that the set sorted it there.
    std::set<Area::RevisionBarInfo> bars{entry(begins[1], 1.0f), entry(begins[0], 1.0f), entry(begins[1], 1.0f)};
    ASSERT_EQ(bars.size(), 2U);
    EXPECT_EQ(bars.begin()->beginObject, begins[0]);
}

TEST(RevisionBars, AnEntryWithoutAClassOpensNoBar)
{
    FormattedBars f = formatBars(document("<fo:block>text</fo:block>"));
    ParsedFO& parsed = f.parsed;
    Area* root = parsed.formatter->getAreaTree()->getAreaRoot();
    ZuPtr<Area> area = parsed.formatter->getAreaTree()->createArea(name::Block, nullptr);
    root->appendChild(area.get());
    ZuValue unclassed = ZuValue::makeCompound();
    unclassed.setNamedItem(name::change_bar_class, ZuValue(UnicodeString()));
    ZuValue classed = ZuValue::makeCompound();
    classed.setNamedItem(name::change_bar_class, ZuValue(ZuName(u"c")));
    // Entries of a chain are linked through next. The classed entry comes first and the other
    // hangs on it, so the search has a second entry to turn down.
    classed.setNamedItem(name::next, unclassed);
    area->setTrait(fp::change_bar_chain, classed);
    std::set<Area::RevisionBarInfo> bars;
    area->findRevisionBar(bars);
    ASSERT_EQ(bars.size(), 1U);
    EXPECT_EQ(bars.begin()->barClass, ZuName(u"c"));
    // The classed record names no offset, which reads as zero.
    EXPECT_FLOAT_EQ(bars.begin()->offset, 0.0f);
}

TEST(RevisionBars, AFlowOutsideAnyRegionMakesItsBarsWithoutTheRegionsRoom)
{
    ParsedFO parsed = parseFO(document("<fo:block>x</fo:block>"));
    AreaTree* tree = parsed.formatter->getAreaTree();
    ZuPtr<Area> flow = tree->createArea(name::FlowRef, nullptr);
    ZuPtr<Area> block = tree->createArea(name::Block, nullptr);
    flow->appendChild(block.get());
    block->setTrait(fp::revision_bar_style, ZuValue(name::solid));
    block->setTrait(fp::revision_bar_width, ZuValue(ZuLength{1.0f}));
    block->setTrait(fp::revision_bar_offset, ZuValue(ZuLength{3.0f}));
    block->setBPDim(ZuLength{20.0f});
    // Raised by hand, because the traits were put on the block directly and no formatting ran to
    // mark the flow.
    flow->setFlag(AreaFlag::RevisionBar);
    auto* flowArea = zu_cast<FlowReferenceArea>(flow.get());
    ASSERT_NE(flowArea, nullptr);
    flowArea->createRevisionBar();
    // With no column around the flow, the bar is put into the flow itself, after the block it
    // marks.
    Area* bar = block->getNextSiblingArea();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getAreaName(), name::Revisionbar);
    EXPECT_FLOAT_EQ(bar->getBPDimValue(), 20.0f);
    // Just the bar's own offset of 3pt: there is no region whose border and padding would be
    // added, as they are for a first column.
    EXPECT_FLOAT_EQ(bar->getPosition(QmSide_start), -3.0f);
    // Made again, the flow holds one bar still.
    flowArea->removeRevisionBar();
    flowArea->createRevisionBar();
    int bars = 0;
    for (Area* child = flow->getFirstChildArea(); child; child = child->getNextSiblingArea())
        bars += child->getAreaName() == name::Revisionbar;
    EXPECT_EQ(bars, 1);
}

TEST(RevisionBars, TheContentOfAChangeBarBeginIsFormattedIntoItsBar)
{
    ParsedFO parsed = parseFO(document(R"(<fo:block><fo:change-bar-begin change-bar-class="c" )" + s_bar +
                                       R"(><fo:float float="start"><fo:block>rev</fo:block></fo:float>)"
                                       R"(</fo:change-bar-begin>changed<fo:change-bar-end change-bar-class="c"/>)"
                                       "</fo:block>"));
    Formatter& formatter = *parsed.formatter;
    formatter.startFormatting();
    for (int guard = 0; guard < 100 && formatter.nextPage(); ++guard) {
    }
    std::vector<std::string> inBars;
    std::function<void(const Area*)> walk = [&](const Area* area) {
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (child->getAreaName() == name::Revisionbar)
                inBars.push_back(lineText(child));
            walk(child);
        }
    };
    walk(formatter.getAreaTree()->getAreaRoot());
    // One entry shows two things: the text makes a single bar, and that bar holds the float's
    // words and not the changed text beside it.
    EXPECT_EQ(inBars, (std::vector<std::string>{"rev"}));
}
