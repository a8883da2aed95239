// RootManager: the page maker of a CSS document, held by its area root.
//
// The area root of a CSS document makes one with a back pointer to itself. The root element's model starts it
// (the first page), the formatting context hands it every overflow of the page flow (the next page), and the
// root's end finishes the last page. Each page is a page viewport with a page reference area, a page region
// viewport (the page area inside the master's margins) and the page region reference area that takes the flow.
#pragma once

#include "areas/Area.h"
#include "common/ZuName.h"
#include "common/ZuRCObject.h"

#include <vector>

namespace ZuCommonNS {
class ZuNode;
}

namespace GyrEngine {

class AreaRoot;
class BlockViewportArea;
class FContext;
class FObject;
class FlowReferenceArea;
class PageRegionReferenceArea;
class XcssElement;
class XcssPageMaster;

class RootManager : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(RootManager, ZuCommonNS::ZuRCObject, 0x3D871353)
public:
    explicit RootManager(AreaRoot* root) : m_root(root) {}

    AreaRoot* getAreaRoot() const { return m_root; }
    // The 3-bit writing-mode code kept in the area root's flags.
    int getWritingMode() const;

    void makeFirstPage();
    // One page: `moved` is the flow piece carried over (null for the first page), `current` the area that was
    // current when the break was decided.
    void makePage(PageRegionReferenceArea* moved, bool blank, bool last, Area* current);
    void makeNextPage(PageRegionReferenceArea* moved, bool blank, bool last);
    void finishPage();
    // True when a page break was made.
    bool checkColumnOverAndPaginate(bool force, FObject* fo);
    void setupPageViewportArea(Area* page);
    void setupPageReferenceArea(Area* reference);
    void setupPageRegionViewportArea(Area* region);

    // The master of the page being made (a copy recorded for the page when `record`; a rule master for a probe).
    XcssPageMaster* getNextPageMaster(bool blank, bool last, Area* current, bool record);
    void finishLastPage();

    static Area* getMostTopTextArea(Area* area);
    static Area* getMostBottomTextArea(Area* area);
    static void getAllTextAreaFromArea(ZuCommonNS::ZuNode* node, std::vector<Area*>* out);

    // The page re-made with a last-page master at the end of the document; 0 when none.
    std::int32_t lastPageNumber = 0;
    // The named page group whose force-page-count was last evaluated, and the blank pages it still owes.
    ZuCommonNS::ZuName pageGroupName;
    std::int32_t blankPagesOwed = 0;

    // The page-margin boxes of the context's current page (PageMarginBoxes), once.
    void makePageMarginBoxes(FContext& context);
    // A reference orientation to a quarter turn: halves away from zero, then 0, 90, 180 or 270.
    static int quarterTurn(int degrees);

private:
    class PageMasterChoice;

    FContext* context() const;
    // The root element of the document being formatted, whose body page making reads and which generates the
    // pages: the html element under a wrapping top element.
    XcssElement* documentRoot() const;
    // Steps the context's five page counters together (a page made, or taken back).
    static void countPages(FContext& context, int step);
    // The current page made again from the last-page master a probe finds.
    void remakeLastPage();
    // Blank pages added after a page made as the last one: removed again, their flow laid out anew.
    void dropPagesAfterLast();
    // The next html document under the top element: the sheets of the one before dropped, its head formatted, it
    // entered, and the main loop left standing at its body.
    void startFollowingDocument(FContext& context, XcssElement& next);

    // What one check of the page flow's end did: no break, a break, or a break that leaves the new page to be
    // checked in turn.
    enum class PageCheck
    {
        NoBreak,
        Break,
        CheckTheNewPage,
    };
    PageCheck paginateOnce(bool force, FObject* fo);

    // Cuts the open box of columns being filled at the page flow's end, once its column holds more than the page's
    // columns take (see CssPageMaking.cpp): the piece of the box made for the next page, or null.
    BlockViewportArea* cutColumnsAsThePageFills(FContext& context, const FlowReferenceArea& pageFlow, FObject* fo);

    // Not counted: the root owns the manager.
    AreaRoot* m_root;
    // The last flow piece left overflowing because the pieces before it kept nothing (reported once).
    const Area* m_stalledFlow = nullptr;
    // The column last found holding floats when its box was to be cut as the page filled: left whole to its end.
    ZuPtr<Area> m_columnLeftWhole;
};

} // namespace GyrEngine
