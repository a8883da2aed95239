// Named pages, the element side: each element's `page` value as a list of page names with a position in it, the
// page break a change of name implies, the page name that starts a subtree, page-master name strings with their
// pseudo-classes, and the document-order questions that page making asks.
//
// Every walk over the tree here is a loop, so a deep document cannot exhaust the stack.
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "css/CssNames.h"
#include "css/DisplayModel.h"
#include "css/RootManager.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// A pseudo-class part of a page-master name: lower-cased, without the engine's vendor prefix.
ZuName pseudoClassName(UnicodeString text)
{
    text.toLower();
    FPName::removeZuprefix(text);
    return text.isEmpty() ? ZuName() : ZuName(text);
}

// The name of the decomposed `page` value of `holder` that its position selects (positions 0 and 1 both select the
// first); past the last name, the last one stays.
ZuName pageNameInForce(const XcssElement& holder)
{
    const std::vector<ZuName>& names = holder.rare().pageNames;
    const int index = holder.getPageIndex();
    const std::size_t position = index > 0 ? static_cast<std::size_t>(index - 1) : 0;
    return position < names.size() ? names[position] : names.back();
}

std::vector<UnicodeString> splitAt(const UnicodeString& text, char16_t separator)
{
    std::vector<UnicodeString> parts;
    int start = 0;
    for (int end; (end = text.indexOf(separator, start)) >= 0; start = end + 1)
        parts.emplace_back(text, start, end - start);
    parts.emplace_back(text, start, text.length() - start);
    return parts;
}

XcssElement* nearestElement(ZuNode* node)
{
    for (; node; node = node->getParentNode())
        if (auto* element = zu_cast<XcssElement>(node))
            return element;
    return nullptr;
}

ZuName joined(ZuName page, ZuName pseudoClass)
{
    return ZuName(page.toString() + u":" + pseudoClass.toString());
}

// The page that holds `area`, or the page in use when no page holds it.
const PageViewportArea* pageHolding(const Area* area, const FContext* context)
{
    if (const auto* page = area ? zu_cast<PageViewportArea>(area->getContainingPage()) : nullptr)
        return page;
    return context ? context->m_currentPage.get() : nullptr;
}

// The page name of the master of that page (of the master in use when there is no page).
ZuName pageNameOfThePageHolding(const Area* area, const FContext* context)
{
    const PageViewportArea* page = pageHolding(area, context);
    const FObject* master = page ? page->getFOPageMaster() : (context ? context->m_currentPageMaster : nullptr);
    const auto* pageMaster = zu_cast<XcssPageMaster>(master);
    return XcssElement::parsePageName(pageMaster ? pageMaster->getMasterName() : ZuName(), nullptr);
}

// The properties that the page break put in for a change of page name writes: it sets the CSS `page-break-before`
// (under which the parser also files `break-before`) to `always`; refining copies that into the XSL-FO
// `page-break-before`, and setting the copy expands it into the break and keep that layout reads, which land under
// the CSS `break-before` and the XSL-FO `keep-with-previous`.
const std::array<FPName, XcssElement::RareState::PageNameBreak::propertyCount>& pageNameBreakProperties()
{
    static const std::array<FPName, XcssElement::RareState::PageNameBreak::propertyCount> properties = {
        cssPropertyName(name::page_break_before), foPropertyName(name::page_break_before),
        cssPropertyName(name::break_before), foPropertyName(name::keep_with_previous)};
    return properties;
}

} // namespace

// --- The element's page names.

bool XcssElement::decomposePageValue(std::vector<ZuName>& names, bool report)
{
    static const FPName page = cssPropertyName(name::page);
    const ZuValue value = getExplicitProperty(page);
    if (value.isNull())
        return false;
    const int count = value.getArrayCount();
    for (int i = 0; i < count; ++i) {
        const ZuValue& item = value.getNthItem(i);
        if (item.isNumber()) {
            // A page name is never a number: the names before it stand.
            if (report)
                issueError(QmEngineErrorCode::CssInvalidPropertyValue, page.getQName().toString(), value.toString());
            break;
        }
        names.push_back(item.getNameValue());
    }
    return !names.empty();
}

void XcssElement::notePageNamed(int pageNumber)
{
    if (m_rare && m_rare->pageNameBreak && !m_rare->pageNameBreak->spent && !m_rare->pageNames.empty())
        m_rare->pageNameBreak->lastPageNamedWhileStanding = pageNumber;
}

void XcssElement::weighPageNameBreak(const Area* startArea)
{
    RareState::PageNameBreak& record = *m_rare->pageNameBreak;
    const FContext* context = getFContext();
    const PageViewportArea* page = pageHolding(startArea, context);
    // The break is spent where the element's start stands on a page of the name it breaks for, but not on a page
    // named from the element's own page value while the break stood: that page was made for the content before the
    // element, which goes on there, and the element still breaks on to a page of its own after it.
    const bool onPageOfItsName = record.pageName == pageNameOfThePageHolding(startArea, context);
    const bool onPageNamedWhileStanding =
        !record.spent && page && record.lastPageNamedWhileStanding == page->getAbsPageNumber();
    const bool spend = onPageOfItsName && !onPageNamedWhileStanding;
    if (spend == record.spent)
        return;
    const auto& properties = pageNameBreakProperties();
    // Spending keeps the break's values, which stand again if the start moves on to a page of another name.
    if (spend)
        for (std::size_t i = 0; i < properties.size(); ++i)
            record.breakValues[i] = getExplicitProperty(properties[i]);
    record.spent = spend;
    // Spent, the element's own values are in force; standing again, the break's.
    const auto& values = spend ? record.ownValues : record.breakValues;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        if (values[i].isNull())
            removeExplicitProperty(properties[i]);
        else
            setExplicitProperty(properties[i], values[i]);
    }
    // The break and keep that layout computed from them are computed again.
    for (const FPName& property : {fp::break_before, fp::keep_with_previous})
        if (hasComputedProperty(property))
            setComputedProperty(property);
}

void XcssElement::weighPageNameBreaksMovedTo(const XcssElement& root, Area& flow, FObject* formatting)
{
    if (root.rare().pageNameBreakCount == 0)
        return;
    const FContext* context = root.getFContext();
    // The element being formatted starts where its content goes, which may be the new page before it has an area.
    auto* element = zu_cast<XcssElement>(formatting);
    const Area* current = context ? context->m_currentArea.get() : nullptr;
    if (element && element->m_rare && element->m_rare->pageNameBreak && current && current->isDescendantOrSelfOf(&flow))
        element->weighPageNameBreak(&flow);
    // Every element whose first area the split moved on; lines hold no block's start.
    for (Area* area = flow.getFirstChildArea(); area;) {
        if (!area->hasFlag(AreaFlag::HasPrevious))
            if (auto* moved = zu_cast<XcssElement>(area->getGeneratedByNode());
                moved && moved->m_rare && moved->m_rare->pageNameBreak)
                moved->weighPageNameBreak(&flow);
        Area* child = area->isLineArea() ? nullptr : area->getFirstChildArea();
        if (child) {
            area = child;
            continue;
        }
        while (area && area != &flow && !area->getNextSiblingArea())
            area = area->getParentArea();
        area = area && area != &flow ? area->getNextSiblingArea() : nullptr;
    }
}

void XcssElement::refine_pageProperty()
{
    const FContext* context = getFContext();
    if (context && context->m_currentPage)
        startPageNumber = context->m_currentPage->getAbsPageNumber();
    if (isPseudoElement())
        return;

    m_pageIndex = 0;
    if (m_rare)
        m_rare->pageNames.clear();
    // The page the element is laid out on: while an earlier page is laid out again, not the page in use. A break
    // that an earlier refinement put in for a change of page name is spent there, or stands again.
    const Area* laidOutIn = context ? context->m_currentArea.get() : nullptr;
    const ZuName currentMaster = pageNameOfThePageHolding(laidOutIn, context);
    if (m_rare && m_rare->pageNameBreak)
        weighPageNameBreak(laidOutIn);
    // The sides of recto and verso are the page progression's, which the page maker keeps.
    const RootManager* manager = context ? context->getRootManager() : nullptr;
    const ZuWritingMode mode = manager ? static_cast<ZuWritingMode>(manager->getWritingMode()) : getWritingMode();

    // The break before: left and right settle it; recto and verso are the sides of the page progression.
    static const FPName breakBefore = cssPropertyName(name::page_break_before);
    static const FPName::StoredAttribute storedBreakBefore = breakBefore.storedAttribute(true);
    bool settled = false;
    bool pageBreak = false;
    // Whether the element's own style breaks the page or the column before it (before any break for a change of page
    // name).
    bool ownBreak = false;
    switch (const ZuName keyword = getExplicitAttribute(storedBreakBefore).getNameValue()) {
    case name::recto:
    case name::verso: {
        const bool recto = keyword == name::recto;
        const bool rightToLeft = ZuCommonNS::pagesProgressRightToLeft(mode);
        setExplicitProperty(breakBefore, ZuValue(ZuName(recto != rightToLeft ? name::right : name::left)));
        settled = true;
        break;
    }
    case name::left:
    case name::right:
        settled = true;
        break;
    case name::always:
        pageBreak = true;
        ownBreak = true;
        break;
    case name::page:
    case name::column:
        ownBreak = true;
        break;
    default:
        break;
    }

    static const FPName pageProperty = cssPropertyName(name::page);
    static const FPName::StoredAttribute storedPage = pageProperty.storedAttribute(true);
    const bool specified = hasExplicitAttribute(storedPage);
    ZuName pageName;
    if (specified && decomposePageValue(rareToWrite().pageNames, true)) {
        const std::vector<ZuName>& names = m_rare->pageNames;
        if (names.size() >= 2 && names.back() == name::auto_)
            if (XcssElement* root = getRootElement())
                root->m_rootAutoPageName = names[names.size() - 2];
        pageName = names.front();
    } else {
        pageName = getPageNameUsing();
    }

    const ZuName page = parsePageName(pageName, nullptr);
    if (page != name::auto_ && page != parsePageName(currentMaster, nullptr)) {
        // A change of page name breaks the page, unless it belongs to a deeper element where content starts.
        const XcssElement* first = getFirstPageName(this, nullptr);
        if (!first || first == this) {
            if (!settled) {
                // An element whose own style breaks the page or the column before it breaks there wherever its start
                // goes: the break for the change of name is its own, and nothing is spent. (Spent, it took a column
                // break of the element's own with it: moved on by a split with the lines before it, the element
                // stood below them in their column.)
                if (!ownBreak && (!m_rare || !m_rare->pageNameBreak)) {
                    RareState::PageNameBreak record;
                    record.pageName = page;
                    for (std::size_t i = 0; i < record.ownValues.size(); ++i)
                        record.ownValues[i] = getExplicitProperty(pageNameBreakProperties()[i]);
                    rareToWrite().pageNameBreak = std::move(record);
                    if (XcssElement* root = getRootElement())
                        ++root->rareToWrite().pageNameBreakCount;
                }
                setExplicitProperty(breakBefore, ZuValue(ZuName(name::always)));
            }
            settled = true;
        }
    }
    if (m_pageAdvance) {
        ++m_pageIndex;
        m_pageAdvance = false;
    }
    if (!settled && !pageBreak && specified && m_pageIndex == 0)
        m_pageIndex = 1;
}

ZuName XcssElement::getPageNameUsing() const
{
    if (const XcssElement* holder = searchElementHasPageName(const_cast<XcssElement*>(this)))
        return pageNameInForce(*holder);
    const XcssElement* root = getRootElement();
    return root && !root->m_rootAutoPageName.isEmpty() ? ZuName(name::auto_) : ZuName();
}

XcssElement* XcssElement::getFirstPageName(ZuNode* node, ZuName* firstName)
{
    XcssElement* found = nullptr;
    // The children given a model from a cascade that is not kept, to be cleared when the search ends: a deeper
    // element's model needs its parent's.
    std::vector<XcssElement*> temporary;
    ZuName rootNamespace;
    for (ZuNode* current = node; current;) {
        if (auto* element = zu_cast<XcssElement>(current)) {
            element->applyCssRulesProperty();
            std::vector<ZuName> names;
            if (element->decomposePageValue(names, false)) {
                found = element;
                if (firstName)
                    *firstName = names.front();
            }
            if (const XcssElement* root = element->getRootElement())
                rootNamespace = root->getNamespaceUri();
        }
        ZuNode* next = nullptr;
        for (ZuNode* child = current->getFirstChild(); child; child = child->getNextSibling()) {
            if (child->isText()) {
                // Content before any deeper page value: the page starts here.
                if (!isWhiteSpaceString(child->getText()))
                    break;
                continue;
            }
            auto* element = zu_cast<XcssElement>(child);
            const auto* plain = zu_cast<ZuCommonNS::ZuElement>(child);
            if (plain && !(element && element->isPseudoElement())) {
                const ZuName ns = plain->getNamespaceUri();
                if (ns != rootNamespace && (ns == name::ns_mathml || ns == name::ns_svg))
                    break;
            }
            if (!element || element->isPseudoElement())
                continue;
            if (element->needDisplayModel()) {
                element->applyCSSTemporary();
                temporary.push_back(element);
            }
            if (element->getFOName() != name::none && element->getRunningId().isEmpty()) {
                next = child;
                break;
            }
        }
        current = next;
    }
    for (auto it = temporary.rbegin(); it != temporary.rend(); ++it)
        (*it)->clearTemporaryDisplayModel();
    return found;
}

ZuName XcssElement::getPageNameWithIncCount(ZuNode* node, bool blank, ZuName pseudo, int increment)
{
    auto* element = zu_cast<XcssElement>(node);
    if (!element)
        return {};
    const ZuName master = parsePageName(getCurrentPageMasterName(node), nullptr);
    if (blank)
        return joined(master, name::blank);
    if (!pseudo.isEmpty())
        return joined(master, pseudo);

    if (element->isRoot()) {
        XcssElement* start = element;
        for (ZuNode* child = element->getFirstChild(); child; child = child->getNextSibling())
            if (auto* body = zu_cast<XcssElement>(child);
                body && body->getNamespaceUri() == name::ns_xhtml && body->getLocalName() == name::body) {
                start = body;
                break;
            }
        ZuName first;
        if (XcssElement* holder = getFirstPageName(start, &first)) {
            holder->m_pageAdvance = true;
            if (first == name::auto_)
                first = ZuName();
            return holder->m_pageIndex == 0 ? joined(first, name::first) : first;
        }
    }

    const ZuName rootAuto = getRootAutoPageName(node);
    XcssElement* holder = searchElementHasPageName(node);
    if (!holder)
        return rootAuto;
    ZuName answer = pageNameInForce(*holder);
    const bool firstPage = holder->m_pageIndex == 0 && (node == holder || node->isPrecedingOf(holder));
    holder->m_pageIndex += increment;
    if (answer == name::auto_)
        answer = rootAuto == name::auto_ ? ZuName() : rootAuto;
    return firstPage ? joined(answer, name::first) : answer;
}

ZuName XcssElement::getLastPageName(ZuNode* node)
{
    const XcssElement* holder = searchElementHasPageName(node);
    return holder ? holder->rare().pageNames.back() : ZuName();
}

bool XcssElement::hasPageName(ZuNode* node)
{
    const auto* element = zu_cast<XcssElement>(node);
    return element && !element->rare().pageNames.empty();
}

XcssElement* XcssElement::searchElementHasPageName(ZuNode* node)
{
    for (; node; node = node->getParentNode())
        if (hasPageName(node))
            return static_cast<XcssElement*>(node);
    return nullptr;
}

XcssElement* XcssElement::previousElement(ZuNode* node)
{
    while (node) {
        if (auto* element = zu_cast<XcssElement>(node))
            return element;
        if (ZuNode* previous = node->getPreviousSibling()) {
            node = previous;
            while (ZuNode* last = node->getLastChild())
                node = last;
        } else {
            node = node->getParentNode();
        }
    }
    return nullptr;
}

XcssElement* XcssElement::previousElement() const
{
    ZuNode* start = getPreviousSibling() ? getPreviousSibling() : getParentNode();
    return previousElement(start);
}

XcssElement* XcssElement::searchPreviousElementHasPageName() const
{
    for (XcssElement* element = previousElement(); element; element = element->previousElement())
        if (!element->isPseudoElement() && hasPageName(element))
            return element;
    return nullptr;
}

ZuName XcssElement::getRootAutoPageName(ZuNode* node)
{
    const XcssElement* element = nearestElement(node);
    const XcssElement* root = element ? element->getRootElement() : nullptr;
    return root ? root->m_rootAutoPageName : ZuName();
}

// --- Page-master name strings.

ZuName XcssElement::parsePageName(ZuName pageName, std::vector<ZuName>* pseudoClasses)
{
    if (pageName.isEmpty())
        return {};
    const std::vector<UnicodeString> parts = splitAt(pageName.toString(), u':');
    const ZuValue first = ZuCommonNS::ZuParser::parse(parts.front());
    const ZuName page = first.getNameValue();
    if (pseudoClasses)
        for (std::size_t i = 1; i < parts.size(); ++i)
            if (ZuCommonNS::ZuParser::parse(parts[i]).isName())
                pseudoClasses->push_back(pseudoClassName(parts[i]));
    return page;
}

void XcssElement::parsePageNameSelector(const UnicodeString& text, std::vector<std::vector<ZuName>>& selectors)
{
    for (UnicodeString part : splitAt(text, u',')) {
        part.trim();
        if (part.isEmpty())
            return;
        const std::vector<UnicodeString> pieces = splitAt(part, u':');
        std::vector<ZuName>& selector = selectors.emplace_back();
        selector.push_back(pieces.front().isEmpty() ? ZuName() : ZuName(pieces.front()));
        for (std::size_t i = 1; i < pieces.size(); ++i)
            selector.push_back(pseudoClassName(pieces[i]));
    }
}

ZuName XcssElement::getCurrentPageMasterName(ZuNode* node)
{
    const XcssElement* element = nearestElement(node);
    const FContext* context = element ? element->getFContext() : nullptr;
    const auto* master = context ? zu_cast<XcssPageMaster>(context->m_currentPageMaster) : nullptr;
    return master ? master->getMasterName() : ZuName();
}

ZuName XcssElement::getOddOrEven(int number)
{
    return number % 2 == 0 ? name::even : name::odd;
}

bool XcssElement::isWhiteSpaceString(const UnicodeString& text)
{
    for (int i = 0; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        if (c != 0x09 && c != 0x0A && c != 0x0C && c != 0x0D && c != 0x20)
            return false;
    }
    return true;
}

bool XcssElement::hasOutput() const
{
    static const FPName content = cssPropertyName(name::content);
    if (hasExplicitProperty(content) || rare().pendingContentValues.count(name::content) > 0)
        return true;
    for (ZuNode* child = getFirstChild(); child; child = child->getNextSibling()) {
        if (child->isText() && !isWhiteSpaceString(child->getText()))
            return true;
        const auto* pseudo = zu_cast<XcssPseudoElement>(child);
        if (pseudo && (pseudo->getLocalName() == name::before || pseudo->getLocalName() == name::after))
            return true;
    }
    return false;
}

// --- Page masters.

XcssElement* XcssElement::getPageMasterByAbsPageNumber(int absolutePageNumber) const
{
    const auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    const XcssPageMasterSet* set = document ? document->getPageMasterSet() : nullptr;
    return set && absolutePageNumber > 0 ? set->getPageMasterForPage(absolutePageNumber) : nullptr;
}

XcssElement* XcssElement::getCurrentPageMaster() const
{
    const FContext* context = getFContext();
    if (!context || !context->m_currentPage)
        return nullptr;
    return getPageMasterByAbsPageNumber(context->m_currentPage->getAbsPageNumber());
}

namespace {

XcssElement* masterChild(const XcssElement* master, ZuName localName, ZuCommonNS::ZuTypeID type)
{
    if (!master)
        return nullptr;
    for (ZuNode* child = master->getFirstChild(); child; child = child->getNextSibling())
        if (auto* element = zu_cast<XcssElement>(child); element && element->getNamespaceUri() == name::ns_css &&
                                                         element->getLocalName() == localName && element->isA(type))
            return element;
    return nullptr;
}

} // namespace

// The page master whose note masters count the notes met now: the one of the page the context makes pages from.
// The cells of a table row are laid out from the row's first page after a later page that the row goes on to is
// made, and that page's note masters took over the count of the page before when it was made: a note counted on
// the earlier page's master was lost to every later one. Without such a master, the current page's.
XcssElement* XcssElement::noteCountingPageMaster() const
{
    const FContext* context = getFContext();
    if (auto* making = context ? zu_cast<XcssPageMaster>(context->m_currentPageMaster) : nullptr)
        return making;
    return getCurrentPageMaster();
}

XcssElement* XcssElement::getCurrentFootnoteMaster() const
{
    return masterChild(noteCountingPageMaster(), name::page_footnote_master, CssTypeId::pageFootnoteMaster);
}

XcssElement* XcssElement::getCurrentSidenoteMaster() const
{
    return masterChild(noteCountingPageMaster(), name::page_sidenote_master, CssTypeId::pageSidenoteMaster);
}

bool XcssElement::isNeedViewport(bool& appliesToPage) const
{
    appliesToPage = false;
    if (getOverflow(false) == name::visible)
        return false;
    const XcssElement* root = getRootElement();
    if (root == this || (isBody() && root && root->getOverflow(false) == name::visible)) {
        // The overflow of the root, and of the body under a visible root, applies to the page.
        appliesToPage = true;
        return false;
    }
    return true;
}

// --- Document order.

void XcssElement::setupNumberForSort()
{
    int counter = 0;
    if (XcssElement* root = getRootElement())
        root->setupNumberForSort(&counter);
}

namespace {

// The children of the html element under the root (and the root's, when its child is one) are numbered only while
// they are formatting objects: what follows them is not part of the document's flow.
bool stopsAtPlainNode(const XcssElement* element)
{
    const auto isHtmlUnderRoot = [](const ZuNode* node) {
        const auto* html = zu_cast<XcssElement>(node);
        return html && html->isHTML() && html->getLocalNameLow() == name::html && html->getParentNode() &&
               zu_cast<XcssElement>(html->getParentNode()) &&
               static_cast<XcssElement*>(html->getParentNode())->isRoot();
    };
    if (isHtmlUnderRoot(element))
        return true;
    return element->isRoot() && element->getFirstChild() && isHtmlUnderRoot(element->getFirstChild());
}

// The next CSS element child after `after` (the first when null) of `parent`.
XcssElement* nextElementChild(const XcssElement* parent, ZuNode* after)
{
    const bool stop = stopsAtPlainNode(parent);
    for (ZuNode* node = after ? after->getNextSibling() : parent->getFirstChild(); node;
         node = node->getNextSibling()) {
        if (!zu_cast<FObject>(node)) {
            if (stop)
                return nullptr;
            continue;
        }
        if (auto* element = zu_cast<XcssElement>(node))
            return element;
    }
    return nullptr;
}

} // namespace

void XcssElement::setupNumberForSort(int* counter)
{
    // Pre-order over the CSS element children, kept as a loop.
    XcssElement* node = this;
    while (node) {
        node->m_documentOrder = (*counter)++;
        if (XcssElement* child = nextElementChild(node, nullptr)) {
            node = child;
            continue;
        }
        while (node != this) {
            auto* parent = static_cast<XcssElement*>(node->getParentNode());
            if (XcssElement* sibling = nextElementChild(parent, node)) {
                node = sibling;
                break;
            }
            node = parent;
        }
        if (node == this)
            break;
    }
}

} // namespace GyrEngine
