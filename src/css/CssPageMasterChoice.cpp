// The master of each CSS page: the page's name from the element that starts it, its position in its named page
// group, its parity and blank condition, asked of the master set; the copy is kept for the page's number.
#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/FlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "css/RootManager.h"
#include "css/XcssDocument.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

bool isTextArea(const ZuNode* node)
{
    return zu_cast<TextArea>(const_cast<ZuNode*>(node)) != nullptr;
}

// Whether an element's own page-break-before still asks for a page of the other parity.
bool s_isNeedPageBreak(const XcssElement* element, const FContext& context)
{
    if (!element || !element->hasExplicitProperty(fp::page_break_before))
        return false;
    const ZuValue value = element->getExplicitProperty(fp::page_break_before);
    if (!value.isName())
        return false;
    const ZuName word = value.getNameValue();
    const bool odd = context.m_absolutePageNumber % 2 != 0;
    if (word == name::even_page || word == name::left || word == name::verso)
        return odd;
    if (word == name::odd_page || word == name::right || word == name::recto)
        return !odd;
    return false;
}

FlowReferenceArea* flowHolding(Area* area)
{
    for (; area; area = area->getParentArea())
        if (auto* flow = zu_cast<FlowReferenceArea>(area))
            return flow;
    return nullptr;
}

FObject* objectOf(const Area* area)
{
    return area ? area->getGeneratedByNode() : nullptr;
}

// The last text area of the flow, walking backward from its end.
Area* lastTextOfFlow(Area* flow)
{
    return RootManager::getMostBottomTextArea(flow);
}

// The first normal area in document order that does not go on from a previous page; floats are skipped whole.
Area* firstFreshArea(Area* flow)
{
    for (Area* area = flow ? flow->getFirstChildArea() : nullptr; area;) {
        if (area->isFloat()) {
            while (area && area != flow && !area->getNextSiblingArea())
                area = area->getParentArea();
            area = area && area != flow ? area->getNextSiblingArea() : nullptr;
            continue;
        }
        if (area->isNormalArea() && !area->hasFlag(AreaFlag::HasPrevious))
            return area;
        if (Area* child = area->getFirstChildArea()) {
            area = child;
            continue;
        }
        while (area && area != flow && !area->getNextSiblingArea())
            area = area->getParentArea();
        area = area && area != flow ? area->getNextSiblingArea() : nullptr;
    }
    return nullptr;
}

// The nearest text area that ends before the end of `current`, its own content included.
Area* textBeforeEnd(Area* current, Area* flow)
{
    if (Area* own = RootManager::getMostBottomTextArea(current))
        return own;
    for (Area* area = current; area && area != flow; area = area->getParentArea())
        for (Area* before = area->getPreviousSiblingArea(); before; before = before->getPreviousSiblingArea())
            if (Area* text = RootManager::getMostBottomTextArea(before))
                return text;
    return nullptr;
}

} // namespace

// --- Text areas of a page.

Area* RootManager::getMostTopTextArea(Area* area)
{
    if (!area || isTextArea(area))
        return area;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (Area* found = getMostTopTextArea(child))
            return found;
    return nullptr;
}

void RootManager::getAllTextAreaFromArea(ZuNode* node, std::vector<Area*>* out)
{
    if (!node || !out)
        return;
    // A walk over the subtree in document order, without recursion.
    for (ZuNode* at = node; at;) {
        if (isTextArea(at)) {
            out->push_back(static_cast<Area*>(at));
        } else if (ZuNode* child = at->getFirstChild()) {
            at = child;
            continue;
        }
        while (at && at != node && !at->getNextSibling())
            at = at->getParentNode();
        at = at && at != node ? at->getNextSibling() : nullptr;
    }
}

Area* RootManager::getMostBottomTextArea(Area* area)
{
    std::vector<Area*> texts;
    getAllTextAreaFromArea(area, &texts);
    return texts.empty() ? nullptr : texts.back();
}

// --- The choice.

XcssPageMaster* RootManager::getNextPageMaster(bool blank, bool last, Area* current, bool record)
{
    FContext* context = this->context();
    XcssElement* root = m_root ? zu_cast<XcssElement>(m_root->getFObject()) : nullptr;
    auto* document = root ? zu_cast<XcssDocument>(root->getOwnerDocument()) : nullptr;
    XcssPageMasterSet* set = document ? document->getPageMasterSet() : nullptr;
    if (!context || !set)
        return nullptr;
    const int n = context->m_absolutePageNumber;

    // A page made again after a re-layout finds the copy made for it.
    XcssPageMaster* known = nullptr;
    XcssPageMaster* held = nullptr;
    ZuPtr<XcssPageMaster> keep;
    if (record) {
        if ((held = set->getPageMasterForPage(n))) {
            keep = held;
            // Content laid out again from an earlier page starts from the counters this page's copy took.
            const auto* onPage =
                current ? zu_cast<Area>(current->getAncestorOrSelfByTypeID(PageViewportArea::s_typeID)) : nullptr;
            if (current && (!onPage || onPage->getAbsPageNumber() != n))
                held->startReflow();
            if (auto* previous = zu_cast<XcssPageMaster>(context->m_currentPageMaster);
                previous && previous->pageNumber != n - 1)
                if (XcssPageMaster* before = set->getPageMasterForPage(n - 1))
                    context->m_currentPageMaster = before;
            if (held != context->m_currentPageMaster)
                set->removePageMaster(held);
            known = held;
            const bool heldFirst = held->getPagePosition() == name::first || held->getPagePosition() == name::only;
            Area* next = current ? current->getNextContinued() : nullptr;
            FlowReferenceArea* flow = flowHolding(next);
            if (context->m_pageNumber != context->m_initialPageNumber && next && heldFirst && flow &&
                flow->getBreakCondition().isAuto()) {
                // The page now goes on with text without a forced break: the later pages' copies are stale.
                for (int later = n + 1; XcssPageMaster* stale = set->getPageMasterForPage(later); ++later)
                    set->removePageMaster(stale);
                known = nullptr;
                held = nullptr;
            }
        }
    }
    if (!known)
        if (PageViewportArea* page = context->m_currentPage.get(); page && page->getAbsPageNumber() == n)
            known = zu_cast<XcssPageMaster>(page->getFOPageMaster());

    bool first = context->m_pageNumber == context->m_initialPageNumber;
    if (known && (known->getPagePosition() == name::first || known->getPagePosition() == name::only))
        first = true;

    // The element that names the page.
    auto* element = zu_cast<XcssElement>(context->m_currentFO);
    if (current && !blank) {
        auto forcedBreak = [&] {
            XcssElement* named = XcssElement::getFirstPageName(element, nullptr);
            if (named && named != element && !s_isNeedPageBreak(named, *context)) {
                named->refine_pageProperty();
                named->setExplicitProperty(fp::page_break_before, ZuValue(ZuName(name::auto_)));
                element = named;
            }
        };
        if (Area* next = current->getNextContinued()) {
            Area* lastText = getMostBottomTextArea(current);
            if (lastText && lastText->getNextContinued()) {
                if (auto* fo = zu_cast<XcssElement>(objectOf(lastText)))
                    element = fo;
            } else if (Area* text = getMostTopTextArea(next)) {
                if (auto* fo = zu_cast<XcssElement>(objectOf(text)))
                    element = fo;
            } else if (FlowReferenceArea* flow = flowHolding(next)) {
                if (flow->getBreakCondition().isAuto()) {
                    Area* found = lastTextOfFlow(flow);
                    if (!found)
                        found = firstFreshArea(flow);
                    if (auto* fo = zu_cast<XcssElement>(objectOf(found)))
                        element = fo;
                } else {
                    forcedBreak();
                }
            }
        } else if (FlowReferenceArea* flow = flowHolding(current)) {
            if (Area* text = textBeforeEnd(current, flow)) {
                if (auto* fo = zu_cast<XcssElement>(objectOf(text)))
                    element = fo;
            } else if (!flow->getBreakCondition().isAuto()) {
                forcedBreak();
            }
        }
    }

    ZuName position = first ? (last ? name::only : name::first) : (last ? name::last : name::rest);
    ZuName pageName;
    if (known) {
        pageName = known->getMasterName();
    } else {
        const ZuName asked = last ? (first ? ZuName(name::only) : ZuName(name::last)) : ZuName();
        const UnicodeString text = XcssElement::getPageNameWithIncCount(element, blank, asked, 1).toString();
        if (!first && text.indexOf(u":first") >= 0) {
            first = true;
            position = last ? name::only : name::first;
        }
        const int colon = text.indexOf(u':');
        const UnicodeString bare = colon >= 0 ? text.tempSubString(0, colon) : text;
        pageName = bare.isEmpty() ? ZuName() : ZuName(bare);
    }

    ZuWritingMode mode = static_cast<ZuWritingMode>(getWritingMode());
    if (m_root->documentDirection == name::ltr)
        mode = static_cast<ZuWritingMode>(0);
    else if (m_root->documentDirection == name::rtl)
        mode = static_cast<ZuWritingMode>(2);

    // The blank pages the ending page group still owes.
    if (blank && !last && record) {
        auto* previous = zu_cast<XcssPageMaster>(context->m_currentPageMaster);
        if (previous && previous->getMasterName() != pageName) {
            if (pageGroupName != previous->getMasterName()) {
                blankPagesOwed = FOPageSequence::getForcePageCount(previous).getLastBlankPages(context, -1);
                pageGroupName = previous->getMasterName();
            }
            if (blankPagesOwed <= 0) {
                pageGroupName = ZuName();
                context->m_sequencePageCount = 1;
            } else {
                // One owed page a call: page making asks again for each blank page still owed.
                --blankPagesOwed;
                XcssElement::getPageNameWithIncCount(element, false, position, -1);
                XcssPageMaster* made = getNextPageMaster(true, blankPagesOwed == 0, current, true);
                if (made)
                    made->setBlankOrNotBlank(name::blank);
                return made;
            }
        }
    }

    ZuName oddOrEven = n % 2 == 0 ? name::even : name::odd;
    const ZuName blankValue = blank ? name::blank : name::any;
    auto select = [&](ZuName wantedPosition) {
        ZuName askedName = pageName, askedPosition = wantedPosition, askedSide = oddOrEven, askedBlank = blankValue;
        return set->getPageMaster(askedName, askedPosition, askedSide, askedBlank, false, record, &mode);
    };
    XcssPageMaster* master = select(position);
    if (!master)
        return nullptr;

    // A first page takes a first-page master; an only page a last-page one when it has no first-page one.
    const auto isEdge = [](ZuName p) { return p == name::first || p == name::only; };
    if (first && !isEdge(master->getPagePosition())) {
        if (!last) {
            if (record)
                master->setPagePosition(name::first);
        } else {
            auto retry = [&](ZuName wanted) {
                XcssPageMaster* again = select(wanted);
                if (again && again != master) {
                    // A probe answers rule masters, which stay in the set; only a discarded copy leaves it.
                    if (record)
                        set->removePageMaster(master);
                    master = again;
                } else if (!again && record) {
                    master->setPagePosition(wanted);
                }
            };
            retry(name::last);
            if (master->getPagePosition() != name::last) {
                retry(name::first);
                if (record)
                    master->setPagePosition(name::first);
            } else if (record) {
                master->setPagePosition(name::last);
            }
        }
    }
    if (!last && (master->getPagePosition() == name::last || master->getPagePosition() == name::only) && record)
        master->setPagePosition(name::rest);

    if (record) {
        set->recordPageMaster(master, n);
        master->copyNamedstringInfoMapFromContext();
    }
    // The page made again counts as it did the first time: its counters are those of the copy it replaces.
    if (held)
        master->copyCSSCounters(held);
    return master;
}

} // namespace GyrEngine
