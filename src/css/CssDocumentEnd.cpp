// The end of a CSS document: the last forced overflow check, the blank pages the last page group owes, the last
// page made again from a last-page master when there is one, and the last page finished. Under a top element that
// wraps several html documents, the next one is then prepared to be formatted as a document of its own.
#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/Bidi.h"
#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "css/CSSStyleSheet.h"
#include "css/DisplayModels.h"
#include "css/HtmlDocuments.h"
#include "css/RootManager.h"
#include "css/StyleSheetList.h"
#include "css/XcssDocument.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "graphics/GraphicArea.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

bool isLastPosition(const FObject* master)
{
    const auto* page = zu_cast<XcssPageMaster>(const_cast<FObject*>(master));
    const ZuCommonNS::ZuName position = page ? page->getPagePosition() : ZuCommonNS::ZuName();
    return position == name::last || position == name::only;
}

PageViewportArea* lastPageOf(const AreaRoot* root)
{
    for (Area* child = root ? root->getLastChildArea() : nullptr; child; child = child->getPreviousSiblingArea())
        if (auto* page = zu_cast<PageViewportArea>(child))
            return page;
    return nullptr;
}

PageRegionReferenceArea* flowOfPage(const Area* page)
{
    for (Area* reference = page ? page->getFirstChildArea() : nullptr; reference;
         reference = reference->getNextSiblingArea())
        for (Area* region = reference->getFirstChildArea(); region; region = region->getNextSiblingArea())
            if (region->getAreaName() == name::PageRegionViewport)
                return zu_cast<PageRegionReferenceArea>(region->getFirstChildArea());
    return nullptr;
}

// The page-range record of the area root: the first and last absolute page number of each document that asks
// for it, all in one text ("1 12 13 20"). A text that does not start with a number is no record and starts again.
void recordPageRange(AreaRoot& areaRoot, const XcssElement& root, int firstPage, int lastPage)
{
    const ZuCommonNS::ZuValue& stored = areaRoot.getAttributeValueNS({}, fp::page_range.toName());
    UnicodeString text = stored.isName()     ? stored.getNameValue().toString()
                         : stored.isString() ? stored.getStringValue()
                                             : UnicodeString();
    if (text.isEmpty() || text.charAt(0) < u'0' || text.charAt(0) > u'9') {
        text.remove();
        areaRoot.setAttributeNS({}, fp::page_range.toName(), ZuCommonNS::ZuValue());
    }
    if (!isTrueKeyword(root.getComputedProperty(fp::page_range, nullptr).getNameValue()))
        return;
    if (!text.isEmpty())
        text += u' ';
    text += UnicodeString::fromUTF8(std::to_string(firstPage) + " " + std::to_string(lastPage));
    areaRoot.setAttributeNS({}, fp::page_range.toName(), ZuCommonNS::ZuValue(text));
}

// The html element after `root` among its siblings: the next document under the same top element; null when none.
XcssElement* followingHtmlDocument(const XcssElement* root)
{
    for (ZuCommonNS::ZuNode* node = root->getNextSibling(); node; node = node->getNextSibling())
        if (auto* element = zu_cast<XcssElement>(node);
            element && element->getNamespaceUri() == name::ns_xhtml && element->getLocalNameLow() == name::html)
            return element;
    return nullptr;
}

// A document after the last one: what else the top element holds is no document, and is not formatted.
void skipToTheTopElementsEnd(FContext& context)
{
    for (FObject* fo = context.nextFO(); fo; fo = context.nextFO())
        if (!zu_cast<FObject>(fo->getParentNode()))
            break;
}

// The sheets the previous document's head and the host's author sheets brought: a document of its own does not
// take them.
void dropAuthorSheets(XcssDocument& document)
{
    std::vector<ZuPtr<StyleSheet>>& sheets = document.getStyleSheets()->items;
    for (std::size_t i = sheets.size(); i-- > 0;) {
        const auto* sheet = zu_cast<CSSStyleSheet>(sheets[i].get());
        if (sheet && sheet->cascadingOrigin == StyleSheet::ORIGIN_AUTHOR)
            sheets.erase(sheets.begin() + static_cast<std::ptrdiff_t>(i));
    }
    document.invalidateRuleIndex();
}

} // namespace

void RootManager::startFollowingDocument(FContext& context, XcssElement& next)
{
    auto* document = zu_cast<XcssDocument>(next.getOwnerDocument());
    if (!document)
        return;
    dropAuthorSheets(*document);
    XcssElement* body = htmlBodyOf(&next);
    if (!body)
        return;
    next.setDisplayModel(name::root, true);
    FObject* first = next.getFirstChildFO();
    context.setNextFO(first, false);

    const UnicodeString base = next.getAttributeNS(name::ns_xml, name::base);
    if (!base.isEmpty())
        next.setExplicitProperty(fp::base_uri, ZuCommonNS::ZuValue(base));
    else if (ZuCommonNS::ZuXmlParser* parser = document->getParser())
        next.setExplicitProperty(fp::base_uri, ZuCommonNS::ZuValue(parser->getDocumentUri()));

    // Its head first, as at the start of the run; then the html element is entered, which makes its first page.
    XcssElement* title = &next;
    if (first && first != body) {
        title = formatHtmlHead(context, body);
        cascadeHtmlRootAndBody(&next, body);
        context.setNextFO(&next, false);
        context.nextFormatting(nullptr);
    } else {
        cascadeHtmlRootAndBody(&next, body);
    }
    if (title) {
        context.setNextFO(title, false);
        context.nextFormatting(nullptr);
    }
    context.setNextFO(childOfRootHolding(&next, body), false);
    lastPageNumber = 0;
}

void RootModel::endFormatting()
{
    BlockInsideModel::endFormatting();
    XcssElement* root = getElement();
    FContext* context = root ? root->getFContext() : nullptr;
    if (!context)
        return;
    Bidi::popResetEmbedLevel(root);
    m_lastPageNumber = context->m_absolutePageNumber;
    RootManager* manager = context->getRootManager();
    if (AreaRoot* areaRoot = manager ? manager->getAreaRoot() : nullptr)
        recordPageRange(*areaRoot, *root, m_firstPageNumber, m_lastPageNumber);
    if (manager)
        manager->finishLastPage();
}

void RootManager::finishLastPage()
{
    FContext* context = this->context();
    const FObject* rootObject = m_root ? m_root->getFObject() : nullptr;
    if (!context || !rootObject)
        return;

    while (Area* current = context->m_currentArea.get()) {
        if (current->getFObject() != rootObject)
            break;
        if (current->getAreaName() == name::PageRegionRef || zu_cast<PageViewportArea>(current) || current == m_root)
            break;
        if (current->isFinished()) {
            Area* parent = current->getParentArea();
            if (!parent)
                break;
            context->m_currentArea = parent;
        } else if (zu_cast<LineArea>(current)) {
            context->finishLineArea();
        } else {
            context->finishArea();
        }
    }
    context->checkColumnOverAndPaginate(true, nullptr);

    // Under a top element that wraps html documents, the next of them follows as a document of its own.
    XcssElement* root = documentRoot();
    XcssElement* next = nullptr;
    if (root && root != rootObject) {
        next = followingHtmlDocument(root);
        if (!next)
            skipToTheTopElementsEnd(*context);
    }

    Area* current = context->m_currentArea.get();
    auto* page =
        current ? zu_cast<PageViewportArea>(current->getAncestorOrSelfByTypeID(PageViewportArea::s_typeID)) : nullptr;
    if (page) {
        // A background of several PDF pages, shown a page at a time, owes a page for each page still to show.
        ZuCommonNS::ZuUri background(ZuCommonNS::ZuUri(page->getBaseUri()),
                                     page->getTrait(fp::background_image).toString());
        int nextShown = 0, lastShown = 0;
        if (GraphicArea::makeEmbedSrc(page, background, nextShown, lastShown, 0, true))
            for (int shown = nextShown; shown <= lastShown; ++shown)
                makeNextPage(nullptr, true, false);
        page = context->m_currentPage.get();

        const bool pendingLast = lastPageNumber == page->getAbsPageNumber() && !isLastPosition(page->getFOPageMaster());
        bool madeAsLast = false;
        // The page count a last page group is forced to is the whole output's, not that of a document before others.
        const int owed = next ? 0
                              : FOPageSequence::getForcePageCount(page->getFOPageMaster())
                                    .getLastBlankPages(context, pendingLast ? 1 : 0);
        for (int i = 0; i < owed; ++i) {
            const bool final = i == owed - 1 && !pendingLast;
            makeNextPage(nullptr, true, final);
            madeAsLast = final && context->m_currentPage && isLastPosition(context->m_currentPage->getFOPageMaster());
        }
        PageViewportArea* now = context->m_currentPage.get();
        if (owed > 0 && madeAsLast && lastPageNumber == 0) {
            // The final blank page is the last page.
        } else if (lastPageNumber == 0) {
            remakeLastPage();
        } else if (!pendingLast && now && now->getAbsPageNumber() > lastPageNumber) {
            dropPagesAfterLast();
        } else if (now && !isLastPosition(now->getFOPageMaster())) {
            makeNextPage(nullptr, true, true);
        }
    }

    if (context->m_currentArea.get() != m_root) {
        context->m_lastPage = ZuPtr<Area>(context->m_currentPage.get());
        finishPage();
    }
    if (next) {
        startFollowingDocument(*context, *next);
        return;
    }
    if (context->m_currentArea && !context->m_currentArea->isFinished())
        context->finishArea();
}

void RootManager::remakeLastPage()
{
    FContext* context = this->context();
    PageViewportArea* page = context->m_currentPage.get();
    if (!page || isLastPosition(page->getFOPageMaster()))
        return;
    XcssPageMaster* probe = getNextPageMaster(page->isBlankPage(), true, nullptr, false);
    if (!probe || !isLastPosition(probe))
        return;
    const bool blank = page->isBlankPage();
    lastPageNumber = page->getAbsPageNumber();
    ZuPtr<PageRegionReferenceArea> flow(zu_cast<PageRegionReferenceArea>(context->getCurrentPageRegionReferenceArea()));
    const float width = flow ? float(flow->getIPDimRange().value) : NAN;
    ZuPtr<Area> current = context->m_currentArea;
    countPages(*context, -1);
    ZuPtr<PageViewportArea> removed(page);
    if (flow && flow->getParentArea())
        flow->getParentArea()->removeChild(flow.get());
    m_root->removeChild(page);
    PageViewportArea* previous = lastPageOf(m_root);
    context->m_currentPage = previous;
    if (previous) {
        previous->setFlag(AreaFlag::Unfinished);
        context->m_currentPageMaster = previous->getFOPageMaster();
        context->m_currentArea = previous;
        makeNextPage(flow.get(), blank, true);
    } else {
        context->m_currentArea = m_root;
        makePage(flow.get(), blank, true, current.get());
    }
    if (!flow)
        return;
    const float now = float(flow->getIPDimRange().value);
    if (std::fabs(now - width) <= ZuCommonNS::ZuLength::tolerance() &&
        float(flow->getContentAmount().value) <= float(flow->getAmountLimit(nullptr)))
        flow->refinish();
    else
        context->prepareReflow(flow.get(), false);
}

void RootManager::dropPagesAfterLast()
{
    FContext* context = this->context();
    // Held: the flow outlives the page it is taken from.
    ZuPtr<PageRegionReferenceArea> flow;
    while (PageViewportArea* page = lastPageOf(m_root)) {
        if (page->getAbsPageNumber() < lastPageNumber)
            break;
        flow = flowOfPage(page);
        ZuPtr<PageViewportArea> removed(page);
        m_root->removeChild(page);
        countPages(*context, -1);
        context->m_currentPage = lastPageOf(m_root);
    }
    PageViewportArea* last = context->m_currentPage.get();
    if (!last)
        return;
    if (flow) {
        flow->clearFlag(AreaFlag::HasPrevious);
        if (Area* parent = flow->getParentArea())
            parent->removeChild(flow);
    }
    last->setFlag(AreaFlag::Unfinished);
    context->m_currentPageMaster = last->getFOPageMaster();
    context->m_currentArea = last;
    if (!flow)
        return;
    makeNextPage(flow.get(), false, false);
    context->prepareReflow(flow.get(), false);
}

} // namespace GyrEngine
