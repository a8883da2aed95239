// Lists: label and body side by side from their item's before edge, placed by label-end() and body-start(), the
// item as tall as the taller of them, and with relative-align baseline their first baselines on one line.
#include "ContainerFixture.h"
#include "areas/BlockArea.h"
#include "areas/kinds/ListItemArea.h"
#include "areas/kinds/ListItemSubArea.h"
#include "common/ZuNames.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

std::string blocks(int count, const std::string& attributes = "")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<fo:block line-height=\"20pt\" " + attributes + ">w</fo:block>";
    return text;
}

// One list item with this label and body content, the item's own attributes as given.
std::string listItem(const std::string& label, const std::string& body, const std::string& itemAttributes = "")
{
    return R"x(<fo:list-block provisional-distance-between-starts="40pt" provisional-label-separation="10pt">)x"
           "<fo:list-item " +
           itemAttributes + R"x(><fo:list-item-label end-indent="label-end()">)x" + label +
           R"x(</fo:list-item-label><fo:list-item-body start-indent="body-start()">)x" + body +
           "</fo:list-item-body></fo:list-item></fo:list-block>";
}

struct FormattedList
{
    ParsedFO parsed;
    std::vector<PageViewportArea*> pages;
    ListItemArea* item = nullptr;
};

FormattedList format(const std::string& content)
{
    FormattedList list{parseFO(pageDocument(content)), {}};
    list.pages = formatPages(list.parsed);
    if (!list.pages.empty())
        list.item = zu_cast<ListItemArea>(firstAreaNamed(list.pages[0], name::ListItem));
    return list;
}

} // namespace

TEST(ListItems, LabelAndBodyStandSideBySideAtTheirListFunctions)
{
    FormattedList list = format(listItem(blocks(1), blocks(1)) + "<fo:block>After</fo:block>");
    ASSERT_NE(list.item, nullptr);
    EXPECT_TRUE(list.parsed.takeErrors().empty());
    ListItemSubArea* label = list.item->getListItemLabelArea();
    ListItemSubArea* body = list.item->getListItemBodyArea();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(label->getPositionRange().value, body->getPositionRange().value);
    // label-end() leaves the label the distance between starts less the separation; body-start() starts the body
    // the distance between starts in.
    auto* labelBlock = zu_cast<BlockArea>(label->getFirstChildArea());
    auto* bodyBlock = zu_cast<BlockArea>(body->getFirstChildArea());
    ASSERT_NE(labelBlock, nullptr);
    ASSERT_NE(bodyBlock, nullptr);
    EXPECT_FLOAT_EQ(labelBlock->getEndIndent(), 270.0f);
    EXPECT_FLOAT_EQ(bodyBlock->getStartIndent(), 40.0f);
    // What follows the list starts below the item.
    auto* after = zu_cast<BlockArea>(list.item->getParentArea()->getNextSiblingArea());
    ASSERT_NE(after, nullptr);
    EXPECT_FLOAT_EQ(after->getPositionRange().value, 20.0f);
}

TEST(ListItems, AnItemIsAsTallAsTheTallerOfLabelAndBody)
{
    struct Case
    {
        int labelLines, bodyLines;
        float height;
    };
    for (const Case& c : {Case{2, 5, 100.0f}, Case{5, 2, 100.0f}, Case{1, 1, 20.0f}}) {
        FormattedList list = format(listItem(blocks(c.labelLines), blocks(c.bodyLines)) + blocks(1));
        ASSERT_NE(list.item, nullptr);
        EXPECT_FLOAT_EQ(list.item->getBPDimRange().value, c.height) << c.labelLines << "/" << c.bodyLines;
        EXPECT_FLOAT_EQ(list.item->getListItemLabelArea()->getBPDimRange().value, 20.0f * float(c.labelLines));
        // Content after the list stacks below the taller of the two, whichever it is.
        auto* after = zu_cast<BlockArea>(list.item->getParentArea()->getNextSiblingArea());
        ASSERT_NE(after, nullptr);
        EXPECT_FLOAT_EQ(after->getPositionRange().value, c.height) << c.labelLines << "/" << c.bodyLines;
    }
}

TEST(ListItems, BaselineAlignmentPushesTheSmallerFirstLineDown)
{
    // The label's first line is 30pt high with its baseline lower than the body's in its 20pt line.
    FormattedList list = format(listItem(R"(<fo:block font-size="24pt" line-height="30pt">1</fo:block>)", blocks(1),
                                         R"(relative-align="baseline")"));
    ASSERT_NE(list.item, nullptr);
    ListItemSubArea* label = list.item->getListItemLabelArea();
    ListItemSubArea* body = list.item->getListItemBodyArea();
    const float labelBaseline = label->getFirstLineBaselineBefore().value;
    const float bodyBaseline = body->getFirstLineBaselineBefore().value;
    ASSERT_GT(labelBaseline, bodyBaseline);
    EXPECT_FLOAT_EQ(label->getPositionRange().value, list.item->getPositionRange().value);
    EXPECT_NEAR(body->getPositionRange().value - label->getPositionRange().value, labelBaseline - bodyBaseline, 0.01f);
    const QmSpace labelSpace = label->getSpace(QmSide(QmSide_before));
    EXPECT_EQ(labelSpace.kind, QmSpace::SSFixed);
    EXPECT_FLOAT_EQ(labelSpace.range.value, 0.0f);
    // The item reaches down to the end of the pushed body when that passes the label.
    const float shift = labelBaseline - bodyBaseline;
    EXPECT_NEAR(list.item->getBPDimRange().value, std::max(30.0f, shift + 20.0f), 0.01f);
    EXPECT_NEAR(body->getSpace(QmSide(QmSide_before)).range.value, labelBaseline - bodyBaseline, 0.01f);

    // Without the alignment both start at the item's edge.
    FormattedList plain = format(listItem(R"(<fo:block font-size="24pt" line-height="30pt">1</fo:block>)", blocks(1)));
    ASSERT_NE(plain.item, nullptr);
    EXPECT_FLOAT_EQ(plain.item->getListItemBodyArea()->getPositionRange().value, plain.item->getPositionRange().value);
}

TEST(ListItems, AnEmptyLabelGivesNoBaselineAndNoShift)
{
    FormattedList list = format(listItem("", blocks(2), R"(relative-align="baseline")"));
    ASSERT_NE(list.item, nullptr);
    ListItemSubArea* label = list.item->getListItemLabelArea();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(std::isnan(label->getFirstLineBaselineBefore().value));
    EXPECT_FLOAT_EQ(list.item->getListItemBodyArea()->getPositionRange().value, list.item->getPositionRange().value);
    EXPECT_FLOAT_EQ(list.item->getBPDimRange().value, 40.0f);
}

// A list cut at the end of a page closes there: the list, the item, its body and the block cut inside the body end
// on the first page with their last line, and take on the next page the lines that go on (mended: the walk that
// closes what a cut leaves went from the flow's last block straight to what came before it, and passed the body of
// an item over as one piece, so that the list, the body and the block in it stayed open, as tall as the room below
// them, which an after float of the page takes in part).
TEST(ListItems, AnItemCutAtThePageEndClosesWithItsLastLine)
{
    const std::string inBody[] = {blocks(20), "<fo:block>" + blocks(20) + "</fo:block>"};
    for (const std::string& body : inBody) {
        FormattedList list = format(blocks(5) + listItem(blocks(1), body));
        ASSERT_EQ(list.pages.size(), 2u);
        for (ZuCommonNS::ZuName kind : {name::ListBlock, name::ListItem, name::ListItemBody, name::Block}) {
            const std::vector<Area*> first = areasNamed(list.pages[0], kind);
            const std::vector<Area*> second = areasNamed(list.pages[1], kind);
            ASSERT_FALSE(first.empty()) << utf8(kind.toString());
            ASSERT_FALSE(second.empty()) << utf8(kind.toString());
            for (const Area* area : first)
                EXPECT_TRUE(area->isFinished()) << utf8(kind.toString());
            if (kind != name::Block) {
                EXPECT_FLOAT_EQ(first[0]->getBPDimRange().value, 300.0f) << utf8(kind.toString());
                EXPECT_FLOAT_EQ(second[0]->getBPDimRange().value, 100.0f) << utf8(kind.toString());
            }
        }
    }
}

// label-end() reads the width of the reference area being filled: two lists whose objects hold the same, on pages
// whose bodies differ in width, end their labels each by its own page.
TEST(ListItems, LabelEndFollowsThePageOfEachOfTwoEqualLists)
{
    const std::string masters =
        R"(<fo:layout-master-set><fo:simple-page-master master-name="wide" page-width="300pt" page-height="400pt">)"
        R"(<fo:region-body/></fo:simple-page-master>)"
        R"(<fo:simple-page-master master-name="narrow" page-width="300pt" page-height="400pt">)"
        R"(<fo:region-body margin-right="100pt"/></fo:simple-page-master>)"
        R"(<fo:page-sequence-master master-name="both"><fo:single-page-master-reference master-reference="wide"/>)"
        R"(<fo:repeatable-page-master-reference master-reference="narrow"/></fo:page-sequence-master>)"
        R"(</fo:layout-master-set>)";
    const std::string content =
        listItem(blocks(1), blocks(1)) + R"(<fo:block break-before="page"/>)" + listItem(blocks(1), blocks(1));
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + masters +
                              R"(<fo:page-sequence master-reference="both"><fo:flow flow-name="xsl-region-body">)" +
                              content + "</fo:flow></fo:page-sequence></fo:root>");
    const std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 2u);
    const float ends[] = {270.0f, 170.0f}; // the body's width less the distance between starts and the separation
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        auto* item = zu_cast<ListItemArea>(firstAreaNamed(pages[i], name::ListItem));
        ASSERT_NE(item, nullptr);
        ListItemSubArea* label = item->getListItemLabelArea();
        ASSERT_NE(label, nullptr);
        auto* labelBlock = zu_cast<BlockArea>(label->getFirstChildArea());
        ASSERT_NE(labelBlock, nullptr);
        EXPECT_FLOAT_EQ(labelBlock->getEndIndent(), ends[i]);
    }
}
