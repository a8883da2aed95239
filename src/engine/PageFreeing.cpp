// Formatter: freeing the areas of pages the host has output, and the formatting objects that only they needed.
//
// What must stay: objects that continue on a later page, table structure that later rows still use, out-of-line
// content anchored on later pages, markers, spread regions and CSS elements that later layout still reads.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "areas/FloatReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "common/ZuPrefetch.h"
#include "css/RuleIndex.h"
#include "css/XcssDocument.h"
#include "css/XhtmlElement.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FOFlags.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "fotree/MarkerList.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableImpl.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuNode;

namespace {

PageViewportArea* asPage(ZuNode* node)
{
    return zu_cast<PageViewportArea>(node);
}

// Whether `fo` lies inside a flow and not inside a marker. Static content is no flow here: it is formatted anew on
// every page, so its objects are read again after the page that showed them is gone.
bool isFlowContent(const FObject* fo)
{
    for (const FObject* o = zu_cast<FObject>(fo->getParentNode()); o; o = zu_cast<FObject>(o->getParentNode())) {
        if (o->isMarker() || o->getFOName() == name::static_content)
            return false;
        if (o->getFOName() == name::flow)
            return true;
    }
    return false;
}

bool isFootnotePart(const FObject* fo)
{
    const auto* parent = zu_cast<FObject>(fo->getParentNode());
    return parent && parent->getFOName() == name::footnote;
}

// The rules that keep the formatting object of a freed area: it still serves a later page.
class FreeingRules
{
public:
    FreeingRules(const Formatter& formatter, Area& area, FObject* fo) : m_formatter(formatter), m_area(area), m_fo(fo)
    {
    }

    bool keepsObject() const
    {
        if (holdsTheCursor())
            return true;
        if (!isFlowContent(m_fo))
            // Outside a flow (static content, markers) an object is read again on later pages; CSS content,
            // which knows no flow, comes with rules of its own.
            return !m_fo->isCSS() || keepsCssObject();
        return keepsForTable() || keepsInline() || keepsForSpreadRegion() || keepsForMarker();
    }

    // Whether a CSS element that nothing else keeps stays for a note below it; it goes once its notes have gone.
    bool keepsForNote() const
    {
        const auto* element = zu_cast<XcssElement>(m_fo);
        return element && holdsNote(element);
    }

    // Whether a footnote or side note is still below `element`: freed with its last piece, one still here goes on
    // on a later page (or is laid out later on this one), and its pieces read their properties through the
    // elements around it, inherited ones and the stacking context among them.
    static bool holdsNote(const XcssElement* element)
    {
        return findCssElementBelow(
            element, [](const XcssElement&) { return true; },
            [](const XcssElement& below) {
                const ZuName placement = below.getFloatProperty();
                return placement == name::footnote || placement == name::sidenote;
            });
    }

private:
    // The object the formatting cursor stands on, or one around it: the cursor steps on from there to what follows,
    // which it cannot reach from an object out of the tree. (A re-layout that resumes within a text cuts the text
    // in two; the first part, laid out whole, may go with its page while the cursor has yet to step on to the rest.)
    bool holdsTheCursor() const
    {
        const FContext* context = m_formatter.getContext();
        const ZuCommonNS::ZuNode* at = context ? context->m_cursor.getCurrentNode() : nullptr;
        return at && at->isDescendantOrSelfOf(m_fo);
    }

    // A CSS element goes with the last area of a finished page unless the document still needs it: the root, the
    // html and body elements, an element that instantiated counters, one whose parent is no CSS element, a child of
    // the root with no CSS element after it, and table structure and inlines as in a flow. Only HTML elements and
    // pseudo-elements go; of the rest only text. What the engine reads of elements after their pages keeps more: an
    // object still being formatted, page masters and margin boxes, an element with an id with its content and the
    // elements around it (target-counter() and target-text() read them), a note whose call stands on a later page,
    // and every element while a selector reads the siblings before its subject, which would count and match fewer.
    // (An element around a note stays while the note does: `keepsForNote`.)
    bool keepsCssObject() const
    {
        // An object not formatted to its end has content still to come on a later page, which may not be made yet
        // (the rest of a text after a footnote that fills pages).
        if (m_area.getAreaClass() == name::xsl_anchor || !m_fo->hasFlag(FOFlag::Formatted) ||
            m_fo->hasFlag(FOFlag::InFormatting) || isCalledFromLaterPage())
            return true;
        auto* element = zu_cast<XcssElement>(m_fo);
        if (element) {
            if (!element->isPseudoElement() && !zu_cast<XhtmlElement>(element))
                return true;
            if (element->holdsCounters() || element->isRoot() || element->isBody())
                return true;
            auto* parent = zu_cast<XcssElement>(element->getParentNode());
            if (!parent || (parent->isRoot() && !hasLaterCssElement(element)))
                return true;
        } else if (!m_fo->isText()) {
            return true;
        }
        return !isBodyContentWithoutId(m_fo) || keepsCssForTable() || keepsCssInline() ||
               (element && (holdsCssTarget(element) || siblingsAreRead(element)));
    }

    // A note placed on a page before the one of its call: the call is an area of the same element, still to be
    // output.
    bool isCalledFromLaterPage() const
    {
        const Area* anchor = m_area.getAnchorArea();
        const Area* anchorPage = anchor ? anchor->getContainingPage() : nullptr;
        const Area* page = m_area.getContainingPage();
        for (const Area* later = page && anchorPage ? page->getNextSiblingArea() : nullptr; later;
             later = later->getNextSiblingArea())
            if (later == anchorPage)
                return true;
        return false;
    }

    // Whether `fo` lies in the document's body, and neither it nor an element around it declares an id. Page
    // masters, margin boxes and the other boxes of pages serve every page.
    static bool isBodyContentWithoutId(const FObject* fo)
    {
        for (const ZuNode* node = fo; node; node = node->getParentNode()) {
            const auto* element = zu_cast<XcssElement>(node);
            if (element && declaresId(*element))
                return false;
            if (element && element->isBody())
                return true;
        }
        return false;
    }

    static bool hasLaterCssElement(const FObject* fo)
    {
        for (FObject* later = fo->getNextSiblingFO(); later; later = later->getNextSiblingFO())
            if (zu_cast<XcssElement>(later))
                return true;
        return false;
    }

    // The table rules of a flow, for CSS tables: a body row after a header or footer row is one of them, only a
    // group going on keeps its header and footer rows, and an object in a row that still has content stays.
    bool keepsCssForTable() const
    {
        bool inRow = false;
        for (Area* a = &m_area; a; a = a->getParentArea()) {
            if (isContinuedRepeatingCell(a))
                return true;
            if (a->getAreaName() == name::TableRow) {
                inRow = true;
                Area* group = a->getParentArea();
                if (isHeaderOrFooterRow(a) && group && group->getNextContinued())
                    return true;
            }
        }
        if (inRow && m_fo->hasChildNodes())
            return true;
        return keepsAsTablePart();
    }

    // A cell that goes on on the next page and repeats its content there.
    static bool isContinuedRepeatingCell(const Area* area)
    {
        return area->getAreaName() == name::TableCell && area->getNextContinued() &&
               isTrueKeyword(area->getTrait(fp::repeat_cell_content).getNameValue());
    }

    // A child of a table area stays while it holds children, and any part but a row while the table continues.
    bool keepsAsTablePart() const
    {
        const Area* parent = m_area.getParentArea();
        if (!parent || parent->getAreaName() != name::Table)
            return false;
        if (m_fo->hasChildNodes())
            return true;
        return m_fo->getFOName() != name::table_row && (parent->getPreviousContinued() || parent->getNextContinued());
    }

    // A header or footer row, or the body row right after one.
    static bool isHeaderOrFooterRow(const Area* row)
    {
        if (row->getRowGroupType() != name::table_body)
            return true;
        const Area* before = row->getPreviousSiblingArea();
        return before && before->getAreaName() == name::TableRow && before->getRowGroupType() != name::table_body;
    }

    // An inline holding a block, outside inline-blocks and out-of-line elements: the block's areas may go on.
    bool keepsCssInline() const
    {
        if (!m_fo->isInline())
            return false;
        const auto entered = [](const XcssElement& element) {
            return !element.isInlineBlock() && !element.isOutOfLine();
        };
        return findCssElementBelow(m_fo, entered, [](const XcssElement& element) { return element.isBlock(); });
    }

    // Whether a CSS element below `root` answers `sought`, looked for in document order through the elements that
    // `entered` answers true for.
    template <typename Entered, typename Sought>
    static bool findCssElementBelow(const ZuNode* root, Entered entered, Sought sought)
    {
        const ZuNode* node = root->getFirstChild();
        while (node) {
            const auto* element = zu_cast<XcssElement>(node);
            if (element && sought(*element))
                return true;
            const ZuNode* next = element && entered(*element) ? node->getFirstChild() : nullptr;
            for (const ZuNode* up = node; !next && up != root; up = up->getParentNode())
                next = up->getNextSibling();
            node = next;
        }
        return false;
    }

    static bool declaresId(const XcssElement& element)
    {
        return !element.getAttributeValueNS(ZuName(), name::id).isNull() ||
               !element.getAttributeValueNS(name::ns_xml, name::id).isNull();
    }

    // Whether an element still below `element` declares an id: it stays, and so does its place in the tree.
    static bool holdsCssTarget(const XcssElement* element)
    {
        return findCssElementBelow(
            element, [](const XcssElement&) { return true; }, declaresId);
    }

    static bool siblingsAreRead(XcssElement* element)
    {
        auto* document = zu_cast<XcssDocument>(element->getOwnerDocument());
        return !document || document->getRuleIndex().readsEarlierSiblings();
    }

    // Table structure that a later page still uses: a cell whose content continues and is repeated, a header or
    // footer row whose group goes on, a table's children, and every part of a table that continues.
    bool keepsForTable() const
    {
        for (Area* a = &m_area; a; a = a->getParentArea()) {
            if (isContinuedRepeatingCell(a))
                return true;
            if (a->getAreaName() == name::TableRow && a->getRowGroupType() != name::table_body) {
                Area* group = a->getParentArea();
                if (group && (group->getPreviousContinued() || group->getNextContinued()))
                    return true;
            }
        }
        return keepsAsTablePart() || liesInGroupOfTableStillLaidOut();
    }

    // An object of a table's header or footer while the table is still being laid out: each piece of the table may
    // lay the header or footer out again from its objects. The rows say so themselves while their group goes on,
    // but a side float of such a row that went on to a later page stands in the flow around the table, and its
    // last area goes with that page.
    bool liesInGroupOfTableStillLaidOut() const
    {
        for (const FObject* o = m_fo; o; o = zu_cast<FObject>(o->getParentNode()))
            if (o->getFOName() == name::table_header || o->getFOName() == name::table_footer)
                if (const auto* table = zu_cast<FObject>(o->getParentNode());
                    table && !table->hasFlag(FOFlag::Formatted))
                    return true;
        return false;
    }

    // An inline whose content ends in a block: the block's areas may go on.
    bool keepsInline() const
    {
        if (!m_fo->isInline())
            return false;
        for (FObject* o = m_fo->getLastChildFO(); o; o = o->getLastChildFO()) {
            if (o->isInlineBlock() || o->isOutOfLine())
                break;
            if (o->isBlock())
                return true;
        }
        return false;
    }

    bool keepsForSpreadRegion() const
    {
        for (Area* a = &m_area; a; a = a->getParentArea())
            if (auto* viewport = zu_cast<RegionViewportArea>(a))
                return zu_cast<KZNOSpreadRegion>(viewport->getFORegion()) != nullptr;
        return false;
    }

    // Content of a table that a marker inside it belongs to: retrieving the marker reads the table.
    bool keepsForMarker() const
    {
        FContext* context = m_formatter.getContext();
        if (!context)
            return false;
        bool keeps = false;
        if (context->m_markers)
            context->m_markers->forEach([&](FOMarker* marker) {
                keeps = keeps || (marker->isDescendantOrSelfOf(m_fo) && marker->getTable() &&
                                  m_fo->isDescendantOrSelfOf(marker->getTable()));
            });
        return keeps;
    }

    const Formatter& m_formatter;
    Area& m_area;
    FObject* m_fo;
};

// Whether a side float below `area` (lines hold none) stands by `anchor`.
bool holdsFloatAnchoredBy(const Area* area, const Area* anchor)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == name::RelativeFloat && child->getAnchorArea() == anchor)
            return true;
        if (!child->isLineArea() && holdsFloatAnchoredBy(child, anchor))
            return true;
    }
    return false;
}

// Whether a piece of a side float on a page after the anchor's own is still placed by the anchor: such a piece has
// no anchor of its own on its page.
bool anchorsFloatOnLaterPage(const Area* anchor)
{
    const Area* page = anchor->getContainingPage();
    for (const Area* later = page ? page->getNextSiblingArea() : nullptr; later; later = later->getNextSiblingArea())
        if (holdsFloatAnchoredBy(later, anchor))
            return true;
    return false;
}

// A body region of a page with two of them (a spread): the other region still reads the objects.
bool isBodyBesideAnotherBody(Area* area)
{
    auto* viewport = zu_cast<RegionViewportArea>(area);
    FObject* region = viewport ? viewport->getFORegion() : nullptr;
    if (!region || region->getFOName() != name::region_body)
        return false;
    int bodies = 0;
    Area* parent = area->getParentArea();
    for (Area* sibling = parent ? parent->getFirstChildArea() : nullptr;
         sibling && zu_cast<RegionViewportArea>(sibling); sibling = sibling->getNextSiblingArea()) {
        FObject* siblingRegion = sibling->getFORegion();
        if (siblingRegion && siblingRegion->getFOName() == name::region_body)
            ++bodies;
    }
    return bodies >= 2;
}

// Whether an emptied area stays because content not yet freed still reaches it: the anchor of a float not yet
// placed, a footnote's inline beside its body, a footnote that goes on, the anchor of a side float that goes on on a
// later page, or of a CSS note still laid out. The last piece of a float marks its object's float done.
bool isStillReached(Area* area, FObject* fo, const Area* next, FContext* context)
{
    if (fo) {
        if (fo->m_floatMade && !fo->isPseudoElement()) {
            if (area->getAreaClass() == name::xsl_anchor && !fo->hasFlag(FOFlag::FloatDone))
                return true;
            if (zu_cast<FloatReferenceArea>(area) && !area->hasFlag(AreaFlag::HasNext))
                fo->setFlag(FOFlag::FloatDone);
        }
        // A footnote's inline is kept beside its body. Only a footnote holds a footnote-body, so no other object
        // is asked for its next sibling: one still being read there would read on in the document, for a page
        // sequence to its end, and reading on from freeing would number the objects that layout makes later
        // (the second part of a cut text) differently from a run that keeps its pages.
        if (!fo->isCSS() && isFootnotePart(fo)) {
            FObject* sibling = fo->getNextSiblingFO();
            if (sibling && sibling->getFOName() == name::footnote_body)
                return true;
        }
    }
    if (area->getAreaName() == name::Footnote && next)
        return true;
    // The anchor of a side float that goes on on a later page stays with its line, as it would on a page the host
    // holds: freeing the pages already output changes no layout.
    if (area->getAreaClass() == name::xsl_anchor && area->hasFlag(AreaFlag::AnchorsFloat) &&
        anchorsFloatOnLaterPage(area))
        return true;
    if (fo && fo->isCSS() && area->getAreaClass() == name::xsl_anchor && context) {
        for (Area* notes : {context->getCurrentFootnoteArea(), context->getCurrentSidenoteArea()})
            for (Area* note = notes ? notes->getFirstChildArea() : nullptr; note; note = note->getNextSiblingArea())
                if (note->getAnchorArea() == area)
                    return true;
    }
    return false;
}

// Takes `fo` out of the tree with its content, but for floats still to be placed.
void freeObject(Formatter& formatter, FObject* fo)
{
    // Held past its removal, for the lock below to be released on a live object.
    const ZuPtr<FObject> hold = fo;
    // Readers of the object's properties do not see it half removed. (A cell's place in its table's grid of
    // occupied cells is cleared with the grid, once tables lay out.)
    ZuCommonNS::ZuScopedLock lock(&fo->getRefinementLock());
    // Floats whose areas are still to be placed survive their parent.
    for (FObject* child = fo->getFirstChildFO(); child;) {
        FObject* following = child->getNextSiblingFO();
        if (child->m_floatMade && !child->hasFlag(FOFlag::FloatDone))
            if (ZuNode* foParent = fo->getParentNode())
                foParent->insertBefore(child, fo);
        child = following;
    }
    formatter.freeDomTree(fo);
}

// The object of an area freed as its only one goes too, unless a later page still serves it. The elements that
// stayed for a note only go with the last note below them.
void freeObjectOfLastArea(Formatter& formatter, Area& area, FObject* fo)
{
    const FreeingRules rules(formatter, area, fo);
    const bool kept = rules.keepsObject();
    const bool forNote = !kept && rules.keepsForNote();
    if (forNote)
        fo->setFlag(FOFlag::KeptForNote);
    if (kept || forNote) {
        // A CSS element stays for what later pages may still read of it, but the answers it kept while it was laid
        // out and drawn are made again if it is asked: the element of every row of a long table would hold them to
        // the end of the run.
        if (fo->isCSS())
            fo->forgetKeptAnswers();
        return;
    }
    auto* shell = zu_cast<XcssElement>(fo->getParentNode());
    freeObject(formatter, fo);
    while (shell && shell->hasFlag(FOFlag::KeptForNote) && !FreeingRules::holdsNote(shell)) {
        auto* up = zu_cast<XcssElement>(shell->getParentNode());
        freeObject(formatter, shell);
        shell = up;
    }
}

// References to an area that holds ids or index ranges still name its page (and column) once the page is gone.
void keepPageForReferences(Area* area)
{
    if (!area->hasFlag(AreaFlag::HasIds) && !area->hasFlag(AreaFlag::IndexRange))
        return;
    Area* page = area->getContainingPage();
    if (!page || page == area)
        return;
    area->setTrait(fp::page, ZuValue(static_cast<ZuCommonNS::ZuRCObject*>(page)));
    int columns = area->getColumnCount();
    if (columns > 1) {
        area->setTrait(fp::column_count, ZuValue(columns));
        area->setTrait(fp::column, ZuValue(area->getColumnNumber()));
    }
}

} // namespace

void Formatter::freeDomTreeDoneOutput()
{
    Area* root = m_areaTree ? m_areaTree->getAreaRoot() : nullptr;
    PageViewportArea* page = root ? asPage(root->getFirstChild()) : nullptr;
    while (page && !page->hasChildNodes())
        page = asPage(page->getNextSibling());
    bool freed = false;
    // The next page is taken before a page is freed: the loop never reads a freed page.
    while (page && page->isOutputDone() && page != m_currentPage.get() && page != m_renderPage.get()) {
        PageViewportArea* next = asPage(page->getNextSibling());
        if (!next || next == m_currentPage.get() || next->hasPendingContent() || next == m_renderPage.get())
            break;
        ZuPtr<PageViewportArea> hold = page;
        if (!(page->isCSS() && !page->isReflowCheck() && next->isReflowCheck())) {
            freeDomTree(page);
            freed = true;
        }
        if (root->getAttributeValueNS(ZuName(), name::page).isNull())
            root->setTrait(fp::page, ZuValue(static_cast<ZuCommonNS::ZuRCObject*>(hold.get())));
        page = next;
    }
    // Page sequences that lie wholly before the first page left go from the formatting-object tree.
    if (PageViewportArea* first = root ? asPage(root->getFirstChild()) : nullptr) {
        FObject* sequence = first->getFObject();
        ZuNode* previous = sequence ? sequence->getPreviousSibling() : nullptr;
        while (previous) {
            ZuNode* before = previous->getPreviousSibling();
            auto* fo = zu_cast<FObject>(previous);
            if (fo && fo->isFO()) {
                if (fo->getFOName() != name::page_sequence)
                    break;
                freeDomTree(fo);
            }
            previous = before;
        }
    }
    (void)freed; // The image loader, which would drop images no longer in use here, comes with the images.
}

void Formatter::freeDomTree(ZuNode* node)
{
    if (!node)
        return;
    if (Area* area = zu_cast<Area>(node)) {
        freeAreaAndFO(area, true);
        return;
    }
    if (m_context) {
        // A saved context that would bring the cursor back into the freed objects is no use any more.
        m_context->discardSavesInside(node);
        m_context->dropCarriedColumnsInside(node);
        m_context->forgetOverflowReportsInside(node);
        if (zu_cast<FOTable>(node) && m_context->m_markers) {
            FObject* enclosing = zu_cast<FObject>(node)->getAncestorByFOName(name::table);
            m_context->m_markers->forEach([&](FOMarker* marker) {
                if (marker->getTable() == node)
                    marker->setTable(enclosing);
            });
        }
    }
    // A freed cell leaves its table's grid, which would otherwise keep it and its content to the table's end.
    if (const auto* fo = zu_cast<FObject>(node); fo && fo->getTableCellImpl())
        TableImpl::releaseFreedCell(fo);
    if (ZuNode* parent = node->getParentNode()) {
        // An object that areas outliving their pages still name stays without the answers kept for its old place.
        ZuPtr<ZuNode> removed = parent->removeChild(node);
        if (auto* fo = zu_cast<FObject>(removed.get()))
            fo->forgetKeptAnswers();
    }
}

// Nothing here takes a reference: the caller holds the area it starts from, each area below is held by its parent
// until it is taken out of it, last, and an area holds its object.
void Formatter::freeAreaAndFO(Area* area, bool freeFO)
{
    if (!area)
        return;
    if (freeFO && m_context && m_context->m_currentPage && !area->isCSS() && isBodyBesideAnotherBody(area))
        freeFO = false;

    for (Area* child = area->getLastChildArea(); child;) {
        Area* previous = child->getPreviousSiblingArea();
        // The sibling freed next was made a page ago and has left the cache: it comes in while this one goes. Most
        // areas freed are text areas, the largest of the common kinds.
        if (previous)
            ZuCommonNS::prefetchForWriting(previous, sizeof(TextArea));
        freeAreaAndFO(child, freeFO);
        child = previous;
    }
    if (auto* reference = zu_cast<AbsoluteReferenceArea>(area))
        reference->clearFloatInfo();
    if (area->getLastChildArea() || !zu_cast<Area>(area->getParentNode()))
        return;
    if (auto* page = zu_cast<PageViewportArea>(area)) {
        if (page == m_currentPage.get() && isDoneFormatting())
            return;
        auto* next = asPage(page->getNextSibling());
        if ((page->hasFlag(AreaFlag::HasIds) && !page->isFinishPass()) ||
            (next && next->hasFlag(AreaFlag::HasIds) && !next->isFinishPass()))
            return;
    }

    FObject* fo = area->getFObject();
    Area* previous = area->getPreviousContinued();
    Area* next = area->getNextContinued();
    if (isStillReached(area, fo, next, m_context.get()))
        return;

    Area* parent = area->getParentArea();
    if (fo && freeFO && !previous && !next && !(parent && parent->getFObject() == fo) && !fo->isLoading())
        freeObjectOfLastArea(*this, *area, fo);

    const std::optional<std::int32_t> pieceBeforeNext = next ? next->getPreviousPieceId() : std::nullopt;
    area->leaveContinuedChain();
    // The piece after a freed one still goes on from earlier content, though that is gone with its page: a
    // re-layout that searches it for its restart would otherwise take it for the start of its object and lay the
    // object out again from its beginning, and the words of the freed pieces would print a second time.
    if (next) {
        next->goOnFromFreedPiece(pieceBeforeNext.value_or(area->getAreaId()));
        if (next->isTableRelated())
            borderinputs::changed();
    }
    keepPageForReferences(area);
    if (m_context) {
        if (m_context->m_currentFootnoteArea.get() == area)
            m_context->m_currentFootnoteArea = nullptr;
        if (m_context->m_currentSidenoteArea.get() == area)
            m_context->m_currentSidenoteArea = nullptr;
    }
    if (ZuNode* parentNode = area->getParentNode())
        parentNode->removeChild(area);
}

} // namespace GyrEngine
