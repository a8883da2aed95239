// CSS counters of an element: counter-reset and counter-increment, the implicit list-item counter of lists,
// counter() and counters(), and the counters of page contexts.
//
// The context's counter scope is the stack of counters in scope at the current point of formatting, one list per
// name, outermost first, at most one counter per tree depth: a reset replaces the counter of its own depth (a
// preceding sibling's) and drops deeper ones, and leaving an element drops what its children instantiated. Scope
// questions asked while the element is being refined are therefore answered from the context instead of by walks
// over preceding siblings. Each element keeps a frozen snapshot of the scope taken after its own counter
// properties; elements that change nothing share the same snapshot.
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "css/CSSEvaluator.h"
#include "css/CssNames.h"
#include "css/DisplayModel.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "css/XhtmlElement.h"
#include "engine/FContext.h"
#include "properties/FPEvaluator.h"
#include "properties/FPName.h"
#include "properties/FPNames.h"
#include "traits/QmCounter.h"

#include <cmath>
#include <limits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

constexpr std::int32_t kMaxCounter = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinCounter = std::numeric_limits<std::int32_t>::min();

// Option bits of counter(): count from the end of the run of pages, and use the absolute page number.
constexpr int kFromEnd = 1;
constexpr int kAbsolute = 2;

// The integer of a number part, saturated (a real is truncated).
std::int32_t integerOf(const ZuValue& part)
{
    if (part.isInteger())
        return part.getIntegerValue();
    const double real = part.getRealValue();
    if (std::isnan(real))
        return 0;
    if (real >= static_cast<double>(kMaxCounter))
        return kMaxCounter;
    if (real <= static_cast<double>(kMinCounter))
        return kMinCounter;
    return static_cast<std::int32_t>(real);
}

bool isNoteMaster(const XcssElement* element)
{
    return zu_cast<XcssPageFootnoteMaster>(element) || zu_cast<XcssPageSidenoteMaster>(element);
}

bool isPageContext(const XcssElement* element)
{
    return zu_cast<XcssPageMaster>(element) || isNoteMaster(element);
}

// The note master that numbered the notes of a page: footnotes or side notes.
const XcssPageNoteMaster* noteMasterOf(const Area* page, bool footnote)
{
    const auto* master = page ? zu_cast<XcssPageMaster>(page->getFOPageMaster()) : nullptr;
    if (!master)
        return nullptr;
    if (footnote)
        return master->getPageFootnoteMaster();
    return master->getPageSidenoteMaster();
}

// Whether a note number given on `page` belongs to the numbering that `counting` goes on with: `counting` is the
// master of that page or of a later one, and no page after it up to that one numbered its notes anew.
bool inTheNumberingOf(const Area* page, const XcssElement* counting, bool footnote)
{
    for (const Area* at = page; zu_cast<PageViewportArea>(at); at = at->getNextSiblingArea()) {
        const XcssPageNoteMaster* master = noteMasterOf(at, footnote);
        if (at != page && (!master || master->numbersAnew))
            return false;
        if (master == counting)
            return true;
    }
    return false;
}

// A note call that stands laid out, passed by a re-layout without being formatted again: the count of its kind of
// note is brought up to the number the call shows (its own counter), as formatting the call would set it. The count
// is never lowered: the calls kept follow the one laid out again, and the highest of them is the last given.
void countKeptCall(const Area& area)
{
    auto* call = zu_cast<XcssElement>(area.getFObject());
    const bool footnote = zu_cast<FootnoteCallPseudoElement>(call) != nullptr;
    if (!footnote && !zu_cast<SidenoteCallPseudoElement>(call))
        return;
    const CSSCounter* own = call->getCSSCounter(footnote ? ZuName(name::footnote) : ZuName(name::sidenote));
    XcssElement* counting = footnote ? call->getCurrentFootnoteMaster() : call->getCurrentSidenoteMaster();
    if (own && counting && own->value > counting->noteNumber &&
        inTheNumberingOf(area.getContainingPage(), counting, footnote))
        counting->noteNumber = own->value;
}

// The name and the option bits of a counter() argument: an identifier, or a list whose first item is the name and
// whose other identifiers are options.
ZuName counterNameOf(const ZuValue& value, int* options)
{
    *options = 0;
    if (value.isName())
        return value.getNameValue();
    if (!value.isList() || value.getArrayCount() == 0)
        return {};
    const ZuValue& first = value.getNthItem(0);
    for (int i = 1; i < value.getArrayCount(); ++i) {
        const ZuValue& item = value.getNthItem(i);
        if (!item.isName())
            continue;
        if (item.getNameValue() == name::absolute)
            *options |= kAbsolute;
        else if (item.getNameValue() == name::reversed)
            *options |= kFromEnd;
    }
    return first.isName() ? first.getNameValue() : ZuName();
}

// A counter-style name as counter() uses it: lower-cased, without the engine's vendor prefix.
UnicodeString styleText(ZuName style)
{
    UnicodeString text = style.toString();
    text.toLower();
    FPName::removeZuprefix(text);
    return text;
}

// The scope list of a name with `counter` as its innermost entry: the entries of `list` above its depth, then it.
ZuPtr<CSSCounterList> scopeWith(const CSSCounterList* list, CSSCounter* counter)
{
    auto result = ZuCommonNS::makeZu<CSSCounterList>();
    if (list)
        for (const ZuPtr<CSSCounter>& entry : list->counters)
            if (entry->depth < counter->depth)
                result->counters.push_back(entry);
    result->counters.push_back(ZuPtr<CSSCounter>(counter));
    return result;
}

} // namespace

// --- Applying counter-reset and counter-increment.

void XcssElement::refine_counterProperty(bool pageOnly)
{
    FContext* context = getFContext();
    if (!context || context->m_dummyMode || zu_cast<XcssPageFootnoteMaster>(this))
        return;

    // A note marker takes its number from its area's master, kept stable when the note is laid out again.
    XcssElement* master = nullptr;
    if (zu_cast<FootnoteMarkerPseudoElement>(this))
        master = getCurrentFootnoteMaster();
    else if (zu_cast<SidenoteMarkerPseudoElement>(this))
        master = getCurrentSidenoteMaster();
    if (master) {
        master->refine_counterPropertySub(pageOnly);
        std::int32_t number = master->noteNumber;
        if (context->m_reflowing && noteNumber != 0 && noteNumber < number) {
            number = noteNumber;
            master->noteNumber = number;
        }
        noteNumber = number;
    }
    if (zu_cast<XcssPageSidenoteMaster>(this))
        return;

    if (m_savedCounterListMap && !pageOnly) {
        // Passed again by a re-layout: only the page change is armed once more.
        pageCounterChanged = !pageCounterValue.isNull();
        return;
    }
    refine_counterPropertySub(pageOnly);
}

void XcssElement::refine_counterPropertySub(bool pageOnly)
{
    FContext* context = getFContext();
    if (!context)
        return;

    bool listItemReset = false;
    // Asked of every element refined: the attributes of the two properties are found once.
    static const FPName resetProperty = cssPropertyName(name::counter_reset);
    static const FPName::StoredAttribute storedReset = resetProperty.storedAttribute(true);
    if (ZuValue reset = getInheritPropertyValue(storedReset); !reset.isNull()) {
        auto map = ZuCommonNS::makeZu<CSSCounterMap>();
        if (parseCSSCounterValue(reset, 0, map.get(), resetProperty))
            for (const auto& [counterName, counter] : map->items()) {
                counterReset(counterName, counter->value, pageOnly);
                listItemReset = listItemReset || counterName == name::list_item;
            }
    }
    if (!listItemReset && zu_cast<XhtmlElement>(this) &&
        (getLocalNameLow() == name::ol || getLocalNameLow() == name::ul))
        counterReset(ZuName(name::list_item), 0, false);

    static const FPName incrementProperty = cssPropertyName(name::counter_increment);
    static const FPName::StoredAttribute storedIncrement = incrementProperty.storedAttribute(true);
    if (ZuValue increment = getInheritPropertyValue(storedIncrement); !increment.isNull()) {
        auto map = ZuCommonNS::makeZu<CSSCounterMap>();
        if (parseCSSCounterValue(increment, 1, map.get(), incrementProperty))
            for (const auto& [counterName, counter] : map->items())
                counterIncrement(counterName, counter->value, pageOnly);
    } else if (m_displayModel && m_displayModel->getName() == name::list_item) {
        counterIncrement(ZuName(name::list_item), 1, false);
    }

    if (isNoteMaster(this))
        noteNumber = CSSCounter::saturate(static_cast<std::int64_t>(noteNumber) + 1);
    m_savedCounterListMap = context->m_cssCounters.snapshot();
}

bool XcssElement::parseCSSCounterValue(ZuValue value, int defaultNumber, CSSCounterMap* map, FPName property) const
{
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    CSSEvaluator decomposer(document ? document->getFormatter() : nullptr, this);
    std::vector<ZuValue> parts;
    decomposer.decomposePropertyValue(property, value, &parts, true);

    // `none` alone instantiates nothing.
    if (parts.size() == 1 && parts[0].isName() && parts[0].getNameValue() == name::none)
        return true;

    std::vector<ZuPtr<CSSCounter>> entries;
    ZuPtr<CSSCounter> current;
    for (ZuValue part : parts) {
        if (part.isString() && part.getUnit() == ZuCommonNS::ZuUnitType::rawString) {
            FPEvaluator evaluator(const_cast<XcssElement*>(this));
            part = evaluator.evalProperty(part, property, nullptr);
        }
        if (part.isName()) {
            if (current)
                entries.push_back(current);
            current = ZuCommonNS::makeZu<CSSCounter>(part.getNameValue(), defaultNumber);
        } else if (part.isNumber() && part.getUnit() == ZuCommonNS::ZuUnitType::number && current) {
            current->value = integerOf(part);
        } else {
            return false; // a string, a URL, a number before any name, anything else
        }
    }
    if (current)
        entries.push_back(current);
    if (!map)
        return true;

    const bool increment = property.getLocalName() == name::counter_increment;
    for (const ZuPtr<CSSCounter>& entry : entries) {
        CSSCounter* known = map->get(entry->name);
        if (!known)
            map->set(entry->name, entry.get());
        else if (increment)
            known->add(entry->value);
        else
            known->value = entry->value;
    }
    return true;
}

void XcssElement::counterReset(ZuName counterName, int value, bool pageOnly)
{
    FContext* context = getFContext();
    if (counterName == name::page) {
        if (getRootElement() == this) {
            setComputedProperty(fp::initial_page_number,
                                ZuValue(CSSCounter::saturate(static_cast<std::int64_t>(value) + 1)));
        } else {
            pageCounterValue = ZuValue(static_cast<std::int32_t>(value));
            pageCounterChanged = true;
        }
        return;
    }
    if (counterName == name::footnote || counterName == name::sidenote) {
        const bool footnote = counterName == name::footnote;
        XcssElement* master = nullptr;
        if (zu_cast<XcssPageMaster>(this))
            for (ZuNode* child = getFirstChild(); child && !master; child = child->getNextSibling())
                if (footnote ? zu_cast<XcssPageFootnoteMaster>(child) != nullptr
                             : zu_cast<XcssPageSidenoteMaster>(child) != nullptr)
                    master = zu_cast<XcssElement>(child);
        if (!master)
            master = footnote ? getCurrentFootnoteMaster() : getCurrentSidenoteMaster();
        if (master) {
            master->noteNumber = value;
            return;
        }
    }
    CSSCounter* counter = getCSSCounter(counterName);
    if (!counter)
        counter = createCSSCounter(counterName);
    if (pageOnly && !counter->pageCounter)
        return;
    counter->value = value;
    if (context)
        context->m_cssCounters.set(counterName, scopeWith(context->m_cssCounters.get(counterName), counter));
}

void XcssElement::counterIncrement(ZuName counterName, int delta, bool pageOnly)
{
    FContext* context = getFContext();
    if (counterName == name::page && context) {
        if (pageCounterChanged) {
            const std::int64_t pending = pageCounterValue.isNumber() ? integerOf(pageCounterValue) : 0;
            pageCounterValue = ZuValue(CSSCounter::saturate(pending + delta));
        } else {
            // A page master's own step of one per page is counted already.
            const std::int64_t step = static_cast<std::int64_t>(delta) - (zu_cast<XcssPageMaster>(this) ? 1 : 0);
            if (step != 0)
                counterReset(counterName, CSSCounter::saturate(context->m_pageNumber + step), pageOnly);
        }
    }
    CSSCounter* counter = getCSSCounter(counterName);
    if (!counter)
        counter = findCSSCounter(counterName);
    if (!counter)
        counter = createCSSCounter(counterName);
    if (pageOnly && !counter->pageCounter)
        return;
    counter->add(delta);
    if (context)
        context->m_cssCounters.set(counterName, scopeWith(context->m_cssCounters.get(counterName), counter));
}

bool XcssElement::s_isInPageMarginBox(const Area* area)
{
    for (; area; area = zu_cast<Area>(area->getParentNode()))
        if (zu_cast<XcssPageMarginMaster>(area->getFObject()))
            return true;
    return false;
}

// --- Instantiating and finding counters.

CSSCounter* XcssElement::getCSSCounter(const ZuNode* node, ZuName counterName)
{
    const auto* element = zu_cast<XcssElement>(node);
    return element ? element->getCSSCounter(counterName) : nullptr;
}

CSSCounter* XcssElement::createCSSCounter(ZuName counterName) const
{
    if (isPageContext(this)) {
        XcssElement* root = getRootElement();
        if (!root || root == this)
            return nullptr;
        CSSCounter* counter = root->createCSSCounter(counterName);
        if (counter && zu_cast<XcssPageMaster>(this))
            counter->pageCounter = true;
        return counter;
    }
    auto counter = ZuCommonNS::makeZu<CSSCounter>(counterName, 0);
    counter->depth = getTreeDepth();
    madeMap(m_counterMap).set(counterName, counter.get());
    // The counter leaves the scope when the nearest CSS ancestor is left; a first line is no box of the tree.
    const XcssElement* parent = getParentElement(false);
    while (parent && parent->isA(CssTypeId::firstLinePseudoElement))
        parent = parent->getParentElement(false);
    if (parent)
        madeMap(parent->m_scopeCounterMap).set(counterName, counter->copy().get());
    return counter.get();
}

CSSCounter* XcssElement::findCSSCounter(ZuName counterName) const
{
    if (CSSCounter* own = getCSSCounter(counterName))
        return own;
    const FContext* context = getFContext();
    const CSSCounterList* list = context ? context->m_cssCounters.get(counterName) : nullptr;
    return list ? list->innermost() : nullptr;
}

ZuPtr<CSSCounterList> XcssElement::findCSSCounterList(ZuName counterName) const
{
    const FContext* context = getFContext();
    const CSSCounterList* list = context ? context->m_cssCounters.get(counterName) : nullptr;
    if (CSSCounter* own = getCSSCounter(counterName))
        return scopeWith(list, own);
    // What is in scope at the element, down to its own depth (a preceding sibling's counter).
    const std::int32_t depth = getTreeDepth();
    auto result = ZuCommonNS::makeZu<CSSCounterList>();
    if (list)
        for (const ZuPtr<CSSCounter>& entry : list->counters)
            if (entry->depth <= depth)
                result->counters.push_back(entry);
    return result;
}

CSSCounterList* XcssElement::getCurrentCSSCounterList(ZuName counterName) const
{
    return m_savedCounterListMap ? m_savedCounterListMap->get(counterName) : nullptr;
}

CSSCounter* XcssElement::getCurrentCSSCounter(ZuName counterName) const
{
    const CSSCounterList* list = getCurrentCSSCounterList(counterName);
    return list ? list->innermost() : nullptr;
}

std::int32_t XcssElement::getTreeDepth() const
{
    // The content of a first line stands at the depth of the content it copies.
    std::int32_t depth = 0;
    for (const ZuNode* node = getParentNode(); node; node = node->getParentNode())
        if (!node->isA(CssTypeId::firstLinePseudoElement))
            ++depth;
    return depth;
}

const XcssElement* XcssElement::getBeforePseudoElement() const
{
    if (isPseudoElement())
        return nullptr;
    for (const ZuNode* child = getFirstChild(); child; child = child->getNextSibling())
        if (auto* before = zu_cast<BeforePseudoElement>(child))
            return before;
    return nullptr;
}

// --- Leaving an element.

void XcssElement::closeCounterScope()
{
    if (!m_scopeCounterMap || m_scopeCounterMap->empty())
        return;
    std::vector<ZuName> names;
    for (const auto& [counterName, counter] : m_scopeCounterMap->items())
        names.push_back(counterName);
    m_scopeCounterMap->clear();

    // Counters instantiated below the last child of the root stay for the page-margin boxes of the last page.
    const XcssElement* root = getRootElement();
    if (root && root != this && getParentNode() == root) {
        bool last = true;
        for (const ZuNode* next = getNextSibling(); next && last; next = next->getNextSibling())
            last = !zu_cast<XcssElement>(next);
        if (last)
            return;
    }
    FContext* context = getFContext();
    if (!context)
        return;
    for (ZuName counterName : names)
        context->m_cssCounters.set(counterName, findCSSCounterList(counterName));
}

// A re-layout that keeps the pieces an element laid out passes none of the note calls in them again. A call laid
// out anew puts the count back to its own number, which undoes the counts of the notes cited after it: those of
// the pieces kept count again here, or the next note would be given the number of one of them.
void XcssElement::keptByReflow(Area* area)
{
    for (Area* piece = area; piece; piece = piece->getPreviousContinued()) {
        ZuCommonNS::ZuTreeIterator walk(piece, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
        while (ZuCommonNS::ZuNode* node = walk.nextNode())
            if (const auto* inside = zu_cast<Area>(node))
                countKeptCall(*inside);
    }
}

// --- counter() and counters().

int XcssElement::getCounterValue(const ZuValue& value, bool* pending) const
{
    bool ignored = false;
    bool& isPending = pending ? *pending : ignored;
    isPending = false;
    const FContext* context = getFContext();
    if (context && context->m_dummyMode)
        return 1;

    int options = 0;
    const ZuName counterName = counterNameOf(value, &options);

    if (counterName == name::footnote || counterName == name::sidenote) {
        XcssElement* master = counterName == name::footnote ? getCurrentFootnoteMaster() : getCurrentSidenoteMaster();
        if (!master)
            return 1;
        if (CSSCounter* own = getCSSCounter(counterName)) {
            master->noteNumber = own->value;
            return own->value;
        }
        if (CSSCounter* created = createCSSCounter(counterName))
            created->value = master->noteNumber;
        return master->noteNumber;
    }

    if (counterName == name::page) {
        const Area* area = context ? context->m_currentArea.get() : nullptr;
        if (!s_isInPageMarginBox(area) && !formattingStarted && !isPseudoElement()) {
            isPending = true;
            return 0;
        }
        if (!area || zu_cast<AreaRoot>(area) || !area->getParentNode())
            return context ? context->m_pageNumber : 0;
        const int absolute = area->getAbsPageNumber();
        if (absolute == 0) {
            isPending = true;
            return 0;
        }
        const auto number = [&](const Area* page) {
            return (options & kAbsolute) ? page->getAbsPageNumber() : page->getPageNumber();
        };
        const int n = (options & kAbsolute) ? absolute : area->getPageNumber();
        if (!(options & kFromEnd))
            return n;
        if (!context->m_finalFixMode) {
            isPending = true;
            return 0;
        }
        const Area* page = area;
        while (page && !zu_cast<PageViewportArea>(page))
            page = zu_cast<Area>(page->getParentNode());
        const FObject* generator = page ? page->getFObject() : nullptr;
        if (!generator)
            return n;
        const Area* first = page;
        const Area* last = page;
        for (auto* before = zu_cast<Area>(first->getPreviousSibling()); before && before->getFObject() == generator;
             before = zu_cast<Area>(before->getPreviousSibling()))
            first = before;
        for (auto* after = zu_cast<Area>(last->getNextSibling()); after && after->getFObject() == generator;
             after = zu_cast<Area>(after->getNextSibling()))
            last = after;
        return CSSCounter::saturate(static_cast<std::int64_t>(number(first)) + number(last) - n);
    }

    if (counterName == pagesCounterName()) {
        const int absolute = context && context->m_lastPage ? context->m_lastPage->getAbsPageNumber() : 0;
        if (absolute == 0)
            isPending = true;
        return absolute;
    }

    if (counterName.isEmpty())
        return 0;
    if (const XcssElement* before = getBeforePseudoElement())
        if (const CSSCounter* counter = before->getCurrentCSSCounter(counterName))
            return counter->value;
    if (const CSSCounter* counter = getCurrentCSSCounter(counterName))
        return counter->value;
    // Read but never reset: instantiated here, at 0.
    createCSSCounter(counterName);
    return 0;
}

UnicodeString XcssElement::counter(const ZuValue& value, ZuName style) const
{
    bool pending = false;
    const int number = getCounterValue(value, &pending);
    if (pending) {
        UnicodeString bogus;
        bogus.setToBogus();
        return bogus;
    }
    UnicodeString decimal = UnicodeString::fromUTF8(std::to_string(number));
    const UnicodeString styleName = styleText(style);
    if (styleName.isEmpty())
        return decimal;
    return QmCounter::convertNumber(decimal, ZuValue(ZuName(styleName)), this, true);
}

UnicodeString XcssElement::counters(const ZuValue& value, const UnicodeString& separator, ZuName style) const
{
    int options = 0;
    const ZuName counterName = counterNameOf(value, &options);
    if (counterName == name::page || counterName == pagesCounterName() || counterName == name::footnote ||
        counterName == name::sidenote)
        return counter(ZuValue(counterName), style);
    ZuPtr<CSSCounterList> list(getCurrentCSSCounterList(counterName));
    if (!list)
        list = ZuCommonNS::makeZu<CSSCounterList>();
    std::vector<int> values = list->values();
    if (values.empty()) {
        const CSSCounter* created = counterName.isEmpty() ? nullptr : createCSSCounter(counterName);
        values.push_back(created ? created->value : 0);
    }
    return QmCounter::formatCounters(values, separator, ZuName(styleText(style)), this);
}

// --- Copying and restoring counter state.

CSSCounterMap& XcssElement::madeMap(ZuPtr<CSSCounterMap>& map)
{
    if (!map)
        map = ZuCommonNS::makeZu<CSSCounterMap>();
    return *map;
}

void XcssElement::copyCSSCounters(const XcssElement* other)
{
    if (!other)
        return;
    // The maps are shared, so that a counter either element instantiates is the other's too.
    m_counterMap = &madeMap(other->m_counterMap);
    m_savedCounterListMap = other->m_savedCounterListMap;
    m_scopeCounterMap = &madeMap(other->m_scopeCounterMap);
    pageCounterValue = other->pageCounterValue;
    pageCounterChanged = other->pageCounterChanged;
    formattingStarted = other->formattingStarted;
}

void XcssElement::removeCounters()
{
    m_savedCounterListMap = nullptr;
    if (m_counterMap)
        m_counterMap->clear();
}

void XcssElement::removeContextCounters()
{
    removeCounters();
    if (FContext* context = getFContext())
        context->m_cssCounters.clear();
}

void XcssElement::restoreCounter()
{
    if (!m_savedCounterListMap)
        return;
    if (FContext* context = getFContext())
        context->m_cssCounters.copyFrom(m_savedCounterListMap.get());
}

bool XcssElement::startReflow()
{
    restoreCounter();
    // Assignments made after the point of the re-layout are forgotten.
    if (FContext* context = getFContext(); context && context->m_reflowing && !rare().firstStringSet.empty()) {
        NamedStringInfo::copyNamedstringInfoMap(&context->m_namedStrings, &m_rare->firstStringSet);
        NamedStringInfo::holdFor(context->m_namedStrings, nullptr);
    }
    return false;
}

} // namespace GyrEngine
