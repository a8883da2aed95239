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

// Choosing the master of one CSS page. The fields are what the steps share: the page's number, the copy a page made
// again had, the element that names the page, and the page's name and position in its group.
class RootManager::PageMasterChoice
{
public:
    PageMasterChoice(RootManager& manager, FContext& context, XcssPageMasterSet& set, bool blank, bool last,
                     Area* current, bool record)
        : m_manager(manager), m_context(context), m_set(set), m_blank(blank), m_last(last), m_current(current),
          m_record(record), m_n(context.m_absolutePageNumber)
    {
    }

    XcssPageMaster* run();

private:
    void takeOverHeldCopy();
    void findNamingElement();
    void takeNamingElementOfForcedBreak();
    void nameThePage();
    ZuWritingMode documentWritingMode() const;
    bool owesBlankPage(XcssPageMaster*& made);
    XcssPageMaster* select(ZuName wantedPosition, ZuWritingMode& mode) const;
    void takeFirstPageMaster(XcssPageMaster*& master, ZuWritingMode& mode) const;

    RootManager& m_manager;
    FContext& m_context;
    XcssPageMasterSet& m_set;
    const bool m_blank;
    const bool m_last;
    Area* const m_current;
    const bool m_record;
    const int m_n;

    XcssPageMaster* m_known = nullptr;
    XcssPageMaster* m_held = nullptr;
    ZuPtr<XcssPageMaster> m_keep;
    bool m_first = false;
    XcssElement* m_element = nullptr;
    ZuName m_position;
    ZuName m_pageName;
};

XcssPageMaster* RootManager::PageMasterChoice::run()
{
    if (m_record)
        takeOverHeldCopy();
    if (!m_known)
        if (PageViewportArea* page = m_context.m_currentPage.get(); page && page->getAbsPageNumber() == m_n)
            m_known = zu_cast<XcssPageMaster>(page->getFOPageMaster());
    m_first = m_context.m_pageNumber == m_context.m_initialPageNumber;
    if (m_known && (m_known->getPagePosition() == name::first || m_known->getPagePosition() == name::only))
        m_first = true;

    m_element = zu_cast<XcssElement>(m_context.m_currentFO);
    if (m_current && !m_blank)
        findNamingElement();
    nameThePage();
    ZuWritingMode mode = documentWritingMode();
    if (m_blank && !m_last && m_record)
        if (XcssPageMaster* made = nullptr; owesBlankPage(made))
            return made;

    XcssPageMaster* master = select(m_position, mode);
    if (!master)
        return nullptr;
    takeFirstPageMaster(master, mode);
    if (!m_last && (master->getPagePosition() == name::last || master->getPagePosition() == name::only) && m_record)
        master->setPagePosition(name::rest);

    if (m_record) {
        m_set.recordPageMaster(master, m_n);
        master->copyNamedstringInfoMapFromContext();
    }
    // The page made again counts as it did the first time: its counters are those of the copy it replaces.
    if (m_held)
        master->copyCSSCounters(m_held);
    return master;
}

// A page made again after a re-layout finds the copy made for it, unless the page now goes on without a forced
// break, which makes the copies of the later pages stale.
void RootManager::PageMasterChoice::takeOverHeldCopy()
{
    m_held = m_set.getPageMasterForPage(m_n);
    if (!m_held)
        return;
    m_keep = m_held;
    // Content laid out again from an earlier page starts from the counters this page's copy took.
    const auto* onPage =
        m_current ? zu_cast<Area>(m_current->getAncestorOrSelfByTypeID(PageViewportArea::s_typeID)) : nullptr;
    if (m_current && (!onPage || onPage->getAbsPageNumber() != m_n))
        m_held->startReflow();
    if (auto* previous = zu_cast<XcssPageMaster>(m_context.m_currentPageMaster);
        previous && previous->pageNumber != m_n - 1)
        if (XcssPageMaster* before = m_set.getPageMasterForPage(m_n - 1))
            m_context.m_currentPageMaster = before;
    if (m_held != m_context.m_currentPageMaster)
        m_set.removePageMaster(m_held);
    m_known = m_held;
    const bool heldFirst = m_held->getPagePosition() == name::first || m_held->getPagePosition() == name::only;
    Area* next = m_current ? m_current->getNextContinued() : nullptr;
    FlowReferenceArea* flow = flowHolding(next);
    if (m_context.m_pageNumber != m_context.m_initialPageNumber && next && heldFirst && flow &&
        flow->getBreakCondition().isAuto()) {
        for (int later = m_n + 1; XcssPageMaster* stale = m_set.getPageMasterForPage(later); ++later)
            m_set.removePageMaster(stale);
        m_known = nullptr;
        m_held = nullptr;
    }
}

// The element that names the page: the one whose text goes on over the page's end, else the first text of the
// next piece, else the last text of the flow or the element after a forced break.
void RootManager::PageMasterChoice::findNamingElement()
{
    const auto take = [this](const Area* area) {
        if (auto* fo = zu_cast<XcssElement>(objectOf(area)))
            m_element = fo;
    };
    if (Area* next = m_current->getNextContinued()) {
        Area* lastText = getMostBottomTextArea(m_current);
        if (lastText && lastText->getNextContinued()) {
            take(lastText);
        } else if (Area* text = getMostTopTextArea(next)) {
            take(text);
        } else if (FlowReferenceArea* flow = flowHolding(next)) {
            if (flow->getBreakCondition().isAuto()) {
                Area* found = lastTextOfFlow(flow);
                if (!found)
                    found = firstFreshArea(flow);
                take(found);
            } else {
                takeNamingElementOfForcedBreak();
            }
        }
    } else if (FlowReferenceArea* flow = flowHolding(m_current)) {
        if (Area* text = textBeforeEnd(m_current, flow))
            take(text);
        else if (!flow->getBreakCondition().isAuto())
            takeNamingElementOfForcedBreak();
    }
}

// After a forced break the first element that names a page names this one, and its break is spent.
void RootManager::PageMasterChoice::takeNamingElementOfForcedBreak()
{
    XcssElement* named = XcssElement::getFirstPageName(m_element, nullptr);
    if (named && named != m_element && !s_isNeedPageBreak(named, m_context)) {
        named->refine_pageProperty();
        named->setExplicitProperty(fp::page_break_before, ZuValue(ZuName(name::auto_)));
        m_element = named;
    }
}

// The page's name, from the copy it had or from its naming element, and its position in its page group.
void RootManager::PageMasterChoice::nameThePage()
{
    m_position = m_first ? (m_last ? name::only : name::first) : (m_last ? name::last : name::rest);
    if (m_known) {
        m_pageName = m_known->getMasterName();
        return;
    }
    const ZuName asked = m_last ? (m_first ? ZuName(name::only) : ZuName(name::last)) : ZuName();
    const UnicodeString text = XcssElement::getPageNameWithIncCount(m_element, m_blank, asked, 1).toString();
    if (m_element && !m_blank && m_record)
        m_element->notePageNamed(m_n);
    if (!m_first && text.indexOf(u":first") >= 0) {
        m_first = true;
        m_position = m_last ? name::only : name::first;
    }
    const int colon = text.indexOf(u':');
    const UnicodeString bare = colon >= 0 ? text.tempSubString(0, colon) : text;
    m_pageName = bare.isEmpty() ? ZuName() : ZuName(bare);
}

// The writing mode the masters are chosen in: the root's, unless the document's direction sets the page
// progression, left to right (lr-tb) or right to left (tb-rl, whose pages progress from the right as rl-tb's do).
ZuWritingMode RootManager::PageMasterChoice::documentWritingMode() const
{
    if (m_manager.m_root->documentDirection == name::ltr)
        return ZuWritingMode::lr_tb;
    if (m_manager.m_root->documentDirection == name::rtl)
        return ZuWritingMode::tb_rl;
    return static_cast<ZuWritingMode>(m_manager.getWritingMode());
}

// The blank pages the ending page group still owes, one a call: page making asks again for each blank page still
// owed. True when this call makes one, `made`.
bool RootManager::PageMasterChoice::owesBlankPage(XcssPageMaster*& made)
{
    auto* previous = zu_cast<XcssPageMaster>(m_context.m_currentPageMaster);
    if (!previous || previous->getMasterName() == m_pageName)
        return false;
    if (m_manager.pageGroupName != previous->getMasterName()) {
        m_manager.blankPagesOwed = FOPageSequence::getForcePageCount(previous).getLastBlankPages(&m_context, -1);
        m_manager.pageGroupName = previous->getMasterName();
    }
    if (m_manager.blankPagesOwed <= 0) {
        m_manager.pageGroupName = ZuName();
        m_context.m_sequencePageCount = 1;
        return false;
    }
    --m_manager.blankPagesOwed;
    XcssElement::getPageNameWithIncCount(m_element, false, m_position, -1);
    made = m_manager.getNextPageMaster(true, m_manager.blankPagesOwed == 0, m_current, true);
    if (made)
        made->setBlankOrNotBlank(name::blank);
    return true;
}

XcssPageMaster* RootManager::PageMasterChoice::select(ZuName wantedPosition, ZuWritingMode& mode) const
{
    ZuName askedName = m_pageName;
    ZuName askedPosition = wantedPosition;
    ZuName askedSide = m_n % 2 == 0 ? name::even : name::odd;
    ZuName askedBlank = m_blank ? name::blank : name::any;
    return m_set.getPageMaster(askedName, askedPosition, askedSide, askedBlank, false, m_record, &mode);
}

// A first page takes a first-page master; an only page a last-page one when it has no first-page one.
void RootManager::PageMasterChoice::takeFirstPageMaster(XcssPageMaster*& master, ZuWritingMode& mode) const
{
    const auto isEdge = [](ZuName p) { return p == name::first || p == name::only; };
    if (!m_first || isEdge(master->getPagePosition()))
        return;
    if (!m_last) {
        if (m_record)
            master->setPagePosition(name::first);
        return;
    }
    const auto retry = [&](ZuName wanted) {
        XcssPageMaster* again = select(wanted, mode);
        if (again && again != master) {
            // A probe answers rule masters, which stay in the set; only a discarded copy leaves it.
            if (m_record)
                m_set.removePageMaster(master);
            master = again;
        } else if (!again && m_record) {
            master->setPagePosition(wanted);
        }
    };
    retry(name::last);
    if (master->getPagePosition() != name::last) {
        retry(name::first);
        if (m_record)
            master->setPagePosition(name::first);
    } else if (m_record) {
        master->setPagePosition(name::last);
    }
}

XcssPageMaster* RootManager::getNextPageMaster(bool blank, bool last, Area* current, bool record)
{
    FContext* context = this->context();
    XcssElement* root = m_root ? zu_cast<XcssElement>(m_root->getFObject()) : nullptr;
    auto* document = root ? zu_cast<XcssDocument>(root->getOwnerDocument()) : nullptr;
    XcssPageMasterSet* set = document ? document->getPageMasterSet() : nullptr;
    if (!context || !set)
        return nullptr;
    return PageMasterChoice(*this, *context, *set, blank, last, current, record).run();
}

} // namespace GyrEngine
