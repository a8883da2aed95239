// Pages as the host pulls, counts, outputs and frees them, on a tree of finished pages made by hand.
#include "../../support/FOFixtures.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using GyrEngine::testing::findFO;
using GyrEngine::testing::parseFO;
namespace name = ZuCommonNS::name;

namespace {

// Builds the area tree by hand so that pulling can be tested without formatting anything. The raw
// pointers in pages are the expected answers, with page n at index n - 1; a test must call make
// before it touches root or pages.
struct Pages : ::testing::Test
{
    GyrEngine::testing::ParsedFO parsed = parseFO(
        std::string("<fo:root") + GyrEngine::testing::foNamespaces +
        R"(><fo:layout-master-set/><fo:page-sequence><fo:flow><fo:block/></fo:flow></fo:page-sequence></fo:root>)");
    Formatter& formatter = *parsed.formatter;
    AreaTree& tree = *formatter.getAreaTree();
    ZuPtr<Area> root;
    std::vector<PageViewportArea*> pages;

    // `count` finished pages, numbered from 1, in an open run.
    void make(int count)
    {
        formatter.setContext(new FContext());
        root = tree.createArea(name::AreaRoot, parsed.root());
        tree.appendChild(root.get());
        // Marks the run as still open. Without it the tree would look like a completed document,
        // and a pull past the last page would have nothing more to wait for.
        root->setFlag(AreaFlag::Unfinished);
        FObject* sequence = findFO(parsed, name::page_sequence);
        for (int n = 1; n <= count; ++n) {
            ZuPtr<Area> page = tree.createArea(name::PageViewport, sequence);
            auto* viewport = ZuCommonNS::zu_cast<PageViewportArea>(page.get());
            viewport->setAbsPageNumber(n);
            root->appendChild(page.get());
            // A page that has been freed is told from one that has not by its children.
            page->appendChild(tree.createArea(name::PageRef, sequence).get());
            pages.push_back(viewport);
        }
    }
    // A pending area on page `n`, as a forward citation leaves one.
    ZuPtr<Area> pendingOn(int n)
    {
        // The area goes under the page's first child, the PageRef that make added, so the page it
        // belongs to is found by walking up. Here n counts from 1 and must not exceed the count
        // given to make. The caller receives a counted pointer and can later hand the same area to
        // removePendingArea.
        ZuPtr<Area> area = tree.createArea(name::Block, parsed.root());
        pages[static_cast<std::size_t>(n - 1)]->getFirstChildArea()->appendChild(area.get());
        formatter.getContext()->addPendingArea(area.get());
        return area;
    }
};

TEST_F(Pages, PullingTakesThePagesInOrderAndEndsWithNull)
{
    make(3);
    EXPECT_EQ(formatter.getPage(0), nullptr);
    EXPECT_EQ(formatter.nextPage(), pages[0]);
    EXPECT_EQ(formatter.nextPage(), pages[1]);
    // Looking a page up by number does not move the pull: after getPage(3), getPage(1) and
    // getPageForRender(2), the next pull still yields page 3, the one after the two already taken.
    EXPECT_EQ(formatter.getPage(3), pages[2]);
    EXPECT_EQ(formatter.getPage(1), pages[0]) << "found walking back from the current page";
    EXPECT_EQ(formatter.getPageForRender(2), pages[1]);
    EXPECT_EQ(formatter.nextPage(), pages[2]);
    EXPECT_EQ(formatter.nextPage(), nullptr);
    EXPECT_EQ(formatter.getTotalPages(false), 3);
}

TEST_F(Pages, EveryPageAskedForInTurnIsFoundForwardsAndBack)
{
    // A search starts from the page found last: each page in turn, then back again, and a jump to the middle.
    constexpr int count = 300;
    make(count);
    for (int n = 1; n <= count; ++n)
        ASSERT_EQ(formatter.getPage(n), pages[static_cast<std::size_t>(n - 1)]);
    for (int n = count; n >= 1; --n)
        ASSERT_EQ(formatter.getPage(n), pages[static_cast<std::size_t>(n - 1)]);
    // Both ends are probed after the walk back has left the search at page 1. The misses at 0 and
    // 301 must not spoil the starting point, which the jump to page 150, at index 149, then
    // confirms.
    EXPECT_EQ(formatter.getPage(0), nullptr);
    EXPECT_EQ(formatter.getPage(count + 1), nullptr);
    EXPECT_EQ(formatter.getPage(count / 2), pages[count / 2 - 1]);
}

TEST_F(Pages, APageFreedSinceItWasFoundIsNotWhereTheNextSearchStarts)
{
    make(4);
    formatter.nextPage();
    formatter.nextPage();
    formatter.nextPage();
    // Makes page 1 the page found last, although the pull stands at page 3. Freeing page 1 next
    // would leave a stale starting point if the search went on trusting it.
    EXPECT_EQ(formatter.getPage(1), pages[0]);
    formatter.setDoneOutput(pages[0]);
    formatter.setDoneOutput(pages[1]);
    formatter.freeDomTreeDoneOutput();
    ASSERT_EQ(root->getFirstChildArea(), pages[1]) << "page 1 is gone";
    EXPECT_EQ(formatter.getPage(1), nullptr);
    EXPECT_EQ(formatter.getPage(4), pages[3]);
    EXPECT_EQ(formatter.getPage(2), pages[1]);
}

TEST_F(Pages, AnErrorReadyStopsAPullThatWouldFormatMore)
{
    make(1);
    formatter.pushError(engineError(QmEngineErrorCode::UnknownProperty, u"x"));
    EXPECT_EQ(formatter.nextPage(), pages[0]) << "a finished page is handed out as it is";
    // The run is open, so going past page 1 would mean formatting more. The queued error stops
    // that and the pull answers null, which here does not mean that the document has ended.
    EXPECT_EQ(formatter.nextPage(), nullptr);
    EXPECT_TRUE(formatter.hasError()) << "the error waits for the host, and the pull goes on after it";
    EXPECT_EQ(formatter.getPage(1), pages[0]);
}

TEST_F(Pages, TheFirstOfTwoPassesRegistersNoPendingArea)
{
    make(1);
    // The argument 1 announces the first of two passes, in which addPendingArea leaves the list
    // empty; 0 announces the last pass, in which the same call registers the area.
    formatter.prepareTwoPassFormatting(1);
    ZuPtr<Area> first = pendingOn(1);
    EXPECT_TRUE(formatter.getContext()->m_pendingAreas.empty());
    formatter.prepareTwoPassFormatting(0);
    ZuPtr<Area> again = pendingOn(1);
    EXPECT_EQ(formatter.getContext()->m_pendingAreas.size(), 1u);
}

TEST_F(Pages, ARendererGoesNoFurtherThanThePageBeforePendingContent)
{
    make(4);
    formatter.nextPage();
    formatter.nextPage();
    formatter.nextPage();
    // Four pages exist but three have been pulled, and the renderer is told 3. A pending area on
    // page 2 then lowers the answer to 1, and one on page 1 lowers it to 0, so the earliest
    // waiting page sets the limit.
    EXPECT_EQ(formatter.getTotalPagesForRenderer(false), 3);
    ZuPtr<Area> citation = pendingOn(2);
    EXPECT_EQ(formatter.getTotalPagesForRenderer(false), 1);
    ZuPtr<Area> first = pendingOn(1);
    EXPECT_EQ(formatter.getTotalPagesForRenderer(false), 0) << "page 1 itself waits";
}

TEST_F(Pages, OutputPagesAreFreedUpToThePageThatAnotherStillNeeds)
{
    make(4);
    formatter.nextPage();
    formatter.nextPage();
    formatter.nextPage();
    ZuPtr<Area> citation = pendingOn(2);
    formatter.setDoneOutput(pages[0]);
    formatter.setDoneOutput(pages[1]);
    formatter.setDoneOutput(formatter.getAreaTree()->getAreaRoot()); // not a page: nothing happens
    formatter.freeDomTreeDoneOutput();
    EXPECT_TRUE(pages[0]->hasChildNodes()) << "page 2 after it still has pending content";

    // Once the citation no longer waits, nothing on page 2 holds page 1 back, and the second call
    // frees what the first one had to leave. Being marked as output is therefore not enough for a
    // page to go.
    formatter.getContext()->removePendingArea(citation.get());
    formatter.freeDomTreeDoneOutput();
    // Page 2 stays too: the page after it is the current one, which the host may still be rendering.
    EXPECT_EQ(root->getFirstChildArea(), pages[1]) << "page 1 is gone";
    EXPECT_FALSE(pages[0]->hasChildNodes());
    EXPECT_FALSE(root->getAttributeValueNS(ZuName(), name::page).isNull()) << "the first page examined is kept";
    EXPECT_EQ(formatter.getPage(3), pages[2]);
}

TEST_F(Pages, KeepingTheOutputFreesNothing)
{
    make(3);
    formatter.setKeepOutput(true);
    formatter.nextPage();
    formatter.nextPage();
    // No freeing call is made by hand here. What is checked is that marking page 1 as output and
    // then pulling another page leave it at the head of the tree while the keep option is on.
    formatter.setDoneOutput(pages[0]);
    formatter.nextPage();
    EXPECT_EQ(root->getFirstChildArea(), pages[0]);
    EXPECT_EQ(formatter.getPage(1), pages[0]) << "searched forwards from the first page";
}

TEST_F(Pages, TheDoneAndRenderingErrorFlagsLiveOnTheAreaRoot)
{
    make(1);
    EXPECT_FALSE(formatter.isDoneFormatting());
    // One call with true switches both answers on: formatting counts as done, and a rendering
    // error is recorded along with it.
    formatter.setDoneFormatting(true);
    EXPECT_TRUE(formatter.isDoneFormatting());
    EXPECT_TRUE(formatter.isRenderingError());
}

} // namespace
