// Named strings and running elements: an element's string-set, the context's maps and the elements' copies of
// them, string() and element() with the searches over a finished page's areas behind them, and running names.
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "common/ZuStringUtil.h"
#include "common/ZuThreadOwned.h"
#include "common/ZuTokenizer.h"
#include "css/CSSEvaluator.h"
#include "css/CssNames.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"
#include "tables/TableRowArea.h"

#include <algorithm>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuUnitType;

// --- The value type.

NamedStringInfo::NamedStringInfo(ZuValue value, XcssElement* element)
    : value(std::move(value)), element(element), keep(element)
{
}
NamedStringInfo::~NamedStringInfo() = default;
NamedStringInfo::NamedStringInfo(const NamedStringInfo&) = default;
NamedStringInfo& NamedStringInfo::operator=(const NamedStringInfo&) = default;

// A null source empties the destination. The test for equal pointers matters, since clearing first
// would wipe the very map that is to be copied.
void NamedStringInfo::copyNamedstringInfoMap(Map* destination, const Map* source)
{
    if (!destination || destination == source)
        return;
    destination->clear();
    if (source)
        *destination = *source;
}

// Sets again, for a new holder, which entries keep their assigning element alive. An entry whose
// element is the holder or one of its ancestors gets no keeping reference, as a holder that kept
// itself would never be released; the plain element pointer stays in either case.
void NamedStringInfo::holdFor(Map& map, XcssElement* holder)
{
    bool keeps = false;
    for (auto& [stringName, info] : map) {
        bool contains = false;
        for (const ZuNode* at = holder; at && !contains; at = at->getParentNode())
            contains = at == info.element;
        info.keep = contains ? nullptr : info.element;
        keeps = keeps || info.keep;
    }
    // The holder is noted so that giveUpKeptStrings can later be called on it to let these
    // references go.
    if (keeps && holder)
        holder->noteKeptStrings();
}

namespace {

const FPName& stringSetProperty()
{
    static const FPName s_property = cssPropertyName(name::string_set);
    return s_property;
}

// The attribute that holds it on a CSS element, read at the refinement of every element.
const FPName::StoredAttribute& storedStringSet()
{
    static const FPName::StoredAttribute s_stored = stringSetProperty().storedAttribute(true);
    return s_stored;
}

// The positions of string() and element() that show nothing on the page where the name is assigned.
bool isExceptPosition(ZuName position)
{
    static const ZuName s_firstExcept(u"first-except"), s_lastExcept(u"last-except");
    return position == s_firstExcept || position == s_lastExcept;
}

// Tells the runs in which named strings must not change: trial formatting, repeated headers or
// footers, and content laid out under a duplicate id. Without a context the answer is false.
bool isDummyOrRepeated(const FContext* context)
{
    return context && (context->m_dummyMode || context->m_repeatingHeaderFooter || !context->m_duplicateId.isEmpty());
}

// Null, an empty string, an empty list and an empty name count as empty; a value of another kind,
// such as a number, does not. The searches in string() treat an empty value as not found.
bool isEmptyValue(const ZuValue& value)
{
    if (value.isNull())
        return true;
    if (value.isString())
        return value.getStringValue().isEmpty();
    if (value.isList())
        return value.getArrayCount() == 0;
    return value.isName() && value.getNameValue().isEmpty();
}

// The comma between two assignments of a string-set; a quoted "," is a value.
bool isAssignmentComma(const ZuValue& part)
{
    return part.isDelimiter(u',') ||
           (part.isString() && part.getUnit() == ZuUnitType::rawString && part.getStringValue() == u",");
}

// A node is not inside itself: the walk starts at its parent. A null node is inside nothing.
bool isInside(const ZuNode* node, const ZuNode* ancestor)
{
    for (const ZuNode* at = node ? node->getParentNode() : nullptr; at; at = at->getParentNode())
        if (at == ancestor)
            return true;
    return false;
}

ZuValue rawText(const UnicodeString& text)
{
    return ZuValue(text, ZuUnitType::rawString);
}

// The quotes become part of the text while the unit stays raw, so the value has the form a string
// literal has in a content list.
ZuValue quotedText(const UnicodeString& text)
{
    return rawText(ZuCommonNS::ZuUtil::quoteString(text, 7));
}

// Areas that hold no content of the page's own flow at their place: out-of-flow boxes and floats, anchors of
// objects placed elsewhere, change bars and the rows of repeated table headers and footers.
bool isExcluded(const Area& area)
{
    const ZuName kind = area.getAreaName();
    if (kind == name::AbsoluteViewport || kind == name::FixedViewport || kind == name::AbsoluteFloat ||
        kind == name::RelativeFloat || kind == name::Revisionbar)
        return true;
    // An anchor counts as content of the page when it belongs to a real CSS element, which lets an
    // element placed elsewhere still show its strings here; anchors of pseudo-elements and of
    // other objects are left out.
    if (kind == name::BlockAnchor || kind == name::InlineAnchor) {
        const auto* element = zu_cast<XcssElement>(area.getFObject());
        return !element || element->isPseudoElement();
    }
    if (const auto* row = zu_cast<TableRowArea>(&area))
        return !row->getFragmentId().isEmpty();
    return false;
}

// The candidates of a page, in document order.
std::vector<Area*> candidatesOf(Area* page)
{
    std::vector<Area*> found;
    Area* region = page ? XcssElement::s_getMainRegion(page) : nullptr;
    for (ZuNode* node = region ? region->getFirstChild() : nullptr; node;) {
        auto* area = zu_cast<Area>(node);
        const bool descend = area && !isExcluded(*area);
        if (descend)
            found.push_back(area);
        if (descend && node->getFirstChild()) {
            node = node->getFirstChild();
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling, but not above the region, so the
        // walk cannot stray into other parts of the page.
        while (node && node != region && !node->getNextSibling())
            node = node->getParentNode();
        node = node && node != region ? node->getNextSibling() : nullptr;
    }
    return found;
}

bool continuesEarlierPiece(const Area& area)
{
    return area.hasFlag(AreaFlag::HasPrevious);
}

XcssElement* elementOf(const Area* area)
{
    return area ? zu_cast<XcssElement>(area->getFObject()) : nullptr;
}

// The generating element of an inline area's line; with `skipContinued`, none when the line's parent is the same
// element's area continued from an earlier page or column.
XcssElement* lineElementOf(const Area& area, bool skipContinued, bool& passOver)
{
    passOver = false;
    const LineArea* line = area.getContainingLineArea();
    XcssElement* element = line ? elementOf(line) : nullptr;
    if (skipContinued && element)
        if (const Area* parent = line->getParentArea();
            parent && parent->getFObject() == element && continuesEarlierPiece(*parent))
            passOver = true;
    return element;
}

// The nearest CSS element before the node in document order, within the node's parent.
XcssElement* precedingElement(ZuNode* node)
{
    for (ZuNode* at = node ? node->getPreviousSibling() : nullptr; at; at = at->getPreviousSibling())
        if (auto* element = zu_cast<XcssElement>(at))
            return element;
    return node ? zu_cast<XcssElement>(node->getParentNode()) : nullptr;
}

// The id attributes of an element, as written and as the property they became.
void removeIds(XcssElement& element)
{
    // The namespaces are collected first because removing an attribute while walking the map by
    // index would shift the items behind it.
    std::vector<ZuName> namespaces;
    if (const ZuCommonNS::ZuNamedNodeMap* attributes = element.getAttributes())
        for (int i = 0; i < attributes->getLength(); ++i)
            if (attributes->item(i)->getLocalName() == name::id)
                namespaces.push_back(attributes->item(i)->getNamespaceUri());
    for (ZuName idNamespace : namespaces)
        element.removeAttributeNS(idNamespace, name::id);
}

// While an element turns a named string into text, string() of the same name for it answers empty: a value that
// names itself (string-set: a string(a)) would otherwise be resolved for ever.
thread_local ZuCommonNS::ZuThreadOwned<std::vector<std::pair<const XcssElement*, ZuName>>> t_resolvingStrings;

// Marks an element and name as being resolved for the lifetime of the object. Removal takes the
// last entry, so these objects must end in the reverse order of their making, as locals do. The
// pair is compared as a whole: the same name on another element still resolves.
struct ResolvingString
{
    ResolvingString(const XcssElement* element, ZuName name) { t_resolvingStrings->emplace_back(element, name); }
    ~ResolvingString() { t_resolvingStrings->pop_back(); }
    static bool isResolving(const XcssElement* element, ZuName name)
    {
        return std::find(t_resolvingStrings->begin(), t_resolvingStrings->end(), std::make_pair(element, name)) !=
               t_resolvingStrings->end();
    }
};

} // namespace

// --- string-set.

void XcssElement::refine_stringSetProperty()
{
    FContext* context = getFContext();
    if (isDummyOrRepeated(context))
        return;
    // A re-layout keeps the named strings the element met the first time.
    if (!context || !context->m_reflowing)
        copyNamedstringInfoMapFromContext();
    resolveStringSetProperty();
}

void XcssElement::copyNamedstringInfoMapFromContext()
{
    // An element met where no string is set, and that holds none, keeps nothing.
    if (const FContext* context = getFContext(); context && (m_rare || !context->m_namedStrings.empty())) {
        NamedStringMap& entered = rareToWrite().firstStringSet;
        NamedStringInfo::copyNamedstringInfoMap(&entered, &context->m_namedStrings);
        // The copied entries carry keeping references chosen for the context, so they are judged
        // anew for this element.
        NamedStringInfo::holdFor(entered, this);
    }
}

void XcssElement::noteKeptStrings()
{
    RareState& rare = rareToWrite();
    // An element holds two maps and may be refined more than once, but it is listed with the
    // document a single time.
    if (rare.keptStringsListedIn)
        return;
    if (auto* document = zu_cast<XcssDocument>(getOwnerDocument())) {
        rare.keptStringsListedIn = document;
        document->noteStringKeeper(this);
    }
}

void XcssElement::giveUpKeptStrings(std::vector<ZuPtr<XcssElement>>& into)
{
    if (!m_rare)
        return;
    // Cleared so that the element is listed again if it takes new keeping references later.
    m_rare->keptStringsListedIn = nullptr;
    for (NamedStringMap* map : {&m_rare->firstStringSet, &m_rare->lastStringSet})
        for (auto& [stringName, info] : *map)
            if (info.keep)
                into.push_back(std::move(info.keep));
}

// Splits the string-set value into parts and builds one list for each name. The parts a, "x", "y",
// comma, b, "z" give a the list x, y and b the list z. An element without the property returns
// before lastStringSet is touched.
void XcssElement::resolveStringSetProperty()
{
    const FPName& property = stringSetProperty();
    ZuValue value = getExplicitAttribute(storedStringSet());
    if (value.isNull() || isDummyOrRepeated(getFContext()))
        return;
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    Formatter* formatter = document ? document->getFormatter() : nullptr;
    CSSEvaluator decomposer(formatter, this);
    std::vector<ZuValue> parts;
    decomposer.decomposePropertyValue(property, value, &parts, true);

    NamedStringMap& assigned = rareToWrite().lastStringSet;
    // On a repeated refinement the earlier assignments must not mix with the new ones.
    assigned.clear();
    ZuName current;
    ZuValue list = ZuValue::makeList();
    XcssElement* recorded = this;
    for (ZuValue part : parts) {
        if (isAssignmentComma(part)) {
            if (!current.isEmpty())
                assigned[current] = NamedStringInfo(list, this);
            current = ZuName();
            list = ZuValue::makeList();
            recorded = this;
            continue;
        }
        // The first name after the start or a comma is the string's name. Parts that come before
        // it are dropped, and names that follow it are read as keywords or text.
        if (current.isEmpty()) {
            if (part.isName())
                current = part.getNameValue();
            continue;
        }
        // This evaluation is made for its record of the functions called; its result is not used.
        // When content() is among them, the part is evaluated again with this element and the
        // result replaces it.
        CSSEvaluator recorder(formatter, this);
        recorder.evalProperty(part, property, nullptr);
        if (recorder.hasFunction(name::content))
            part = FPEvaluator(this).evalProperty(part, property, nullptr);

        ZuValue given;
        if (part.isName()) {
            const ZuName keyword = part.getNameValue();
            if (keyword == name::text || keyword == name::self || keyword == name::content) {
                given = quotedText(getSelfText(true));
            } else if (keyword == name::before || keyword == name::after) {
                // An element without that pseudo-element adds nothing for the keyword; the other
                // parts of the assignment still count.
                XcssPseudoElement* pseudo = XcssPseudoElement::childOf(this, keyword);
                if (!pseudo)
                    continue;
                // The content property and the text of the pseudo-element depend on its rules, so
                // they are applied before either is read.
                pseudo->applyCssRules(false, true);
                const ZuValue content = pseudo->getExplicitContentProperty();
                const UnicodeString text = pseudo->getSelfText(false);
                // The content as specified is preferred, because it can be resolved later in
                // string(). The plain text stands in when there is no content but there is text.
                given = isEmptyValue(content) && !text.isEmpty() ? quotedText(text) : content;
                recorded = pseudo;
            } else if (keyword == name::first_letter) {
                const UnicodeString text = getSelfText(true);
                if (text.isEmpty())
                    continue;
                // What belongs to the first letter depends on the language, hence the lookup of
                // the specified one.
                given = quotedText(getFirstLetter(text, ZuCommonNS::QmLang(getSpecifiedLanguage(nullptr))).first);
            } else {
                // A name that is no known keyword stands for its own text.
                given = quotedText(keyword.toString());
            }
        } else if (part.isString()) {
            // A quoted string gets its quotes back, while a raw one is stored as it is.
            given = part.getUnit() == ZuUnitType::quotedString ? quotedText(part.getStringValue())
                                                               : rawText(part.getStringValue());
        }
        if (isEmptyValue(given))
            continue;
        // A list is taken apart so that the stored value stays one flat list: adding the list y, z
        // to x gives x, y, z.
        if (given.isList())
            for (int i = 0; i < given.getArrayCount(); ++i)
                list.addItem(given.getNthItem(i));
        else
            list.addItem(given);
    }
    // No comma follows the last assignment, so it is stored here. A name without values is stored
    // too, with an empty list that the searches in string() then take as empty.
    if (!current.isEmpty())
        assigned[current] = NamedStringInfo(list, recorded);
    NamedStringInfo::holdFor(assigned, this);
}

// Puts the element's own assignments in force for what follows; an earlier value of the same name
// is replaced. Each entry is built anew from value and element, so that the context keeps the
// assigning element alive even where holdFor had dropped the reference.
void XcssElement::registerStringSetToContext()
{
    FContext* context = getFContext();
    if (!context)
        return;
    for (const auto& [stringName, info] : rare().lastStringSet)
        context->m_namedStrings[stringName] = NamedStringInfo(info.value, info.element);
}

// --- string().

ZuValue XcssElement::string(const ZuValue& nameArg, const ZuValue& positionArg) const
{
    const FContext* context = getFContext();
    if (!context || !context->m_currentArea || !context->m_currentPage)
        return ZuValue::NULL_VALUE;
    PageViewportArea* page = context->m_currentPage.get();
    const int p = page->getAbsPageNumber();
    const ZuName stringName = nameArg.isName() ? nameArg.getNameValue() : ZuName();
    UnicodeString positionText = positionArg.isNull() ? UnicodeString() : positionArg.toString();
    // Makes the position independent of case, so First and first are the same.
    positionText.toLower();
    const ZuName position = positionText.isEmpty() ? ZuName() : ZuName(positionText);

    NamedStringInfo result(ZuValue(UnicodeString()), nullptr);
    // Filled just for the except positions. A value in it means that the name is assigned on this
    // page, which also keeps both fallbacks below from supplying a text.
    NamedStringInfo alt(ZuValue(UnicodeString()), nullptr);
    if (position == name::start) {
        string_searchStartByArea(p, page, stringName, &result, false);
    } else if (position.isEmpty() || position == name::first) {
        string_searchFirstByArea(p, page, stringName, &result);
        // Nothing usable was assigned on the page, so the value it began with is shown. The test
        // is on the value, not on whether an entry was found: an assignment of an empty list also
        // leads here.
        if (isEmptyValue(result.value))
            string_searchStartByArea(p, page, stringName, &result, true);
    } else if (position == name::last) {
        string_searchLastByArea(p, page, stringName, &result);
        if (isEmptyValue(result.value))
            string_searchStartByArea(p, page, stringName, &result, true);
    } else if (isExceptPosition(position)) {
        string_searchFirstByArea(p, page, stringName, &alt);
        // Assigned on this page: the page shows nothing.
        if (isEmptyValue(alt.value))
            string_searchStartByArea(p, page, stringName, &result, true);
    }

    const FObject* finishing = context->m_finishingPageMaster;
    const bool nothing = isEmptyValue(result.value) && isEmptyValue(alt.value);
    // While a page master is being finished, the strings in force in the context can answer what
    // the areas did not. The start position is left out, because the context may already hold an
    // assignment made after the page began.
    if (nothing && position != name::start && finishing) {
        // An assignment made inside a margin box of that master does not count.
        auto entry = context->m_namedStrings.find(stringName);
        if (entry != context->m_namedStrings.end() && entry->second.element &&
            !isInside(entry->second.element, finishing))
            result = entry->second;
    }
    // The last resort is what the master itself met on entry, and it counts for the page number
    // the master belongs to and no other.
    if (isEmptyValue(result.value) && isEmptyValue(alt.value))
        if (const auto* master = zu_cast<XcssPageMaster>(finishing);
            master && master->pageNumber == p && !master->rare().firstStringSet.empty())
            if (auto entry = master->rare().firstStringSet.find(stringName);
                entry != master->rare().firstStringSet.end())
                result = entry->second;

    // With no assigning element there is nothing to resolve the value on; when no search found
    // anything this is the empty string set at the beginning.
    if (!result.element)
        return result.value;
    if (ResolvingString::isResolving(result.element, stringName))
        return ZuValue(UnicodeString(), ZuUnitType::quotedString);
    // Holds the element through the evaluation, which may change the maps that kept it. It is
    // declared before the resolving mark and so outlives it.
    const ZuPtr<XcssElement> alive(result.element);
    ResolvingString resolving(result.element, stringName);
    UnicodeString text;
    if (result.element->resolveContentPropertyGetText(result.value, &text, nullptr, nullptr))
        return ZuValue(text, ZuUnitType::quotedString);
    // A value that cannot be turned into text shows up on the page: for the name title it reads
    // #title is not constructed#.
    return ZuValue(UnicodeString(u"#") + stringName.toString() + u" is not constructed#");
}

// Looks for the value in force at the top of the page, which is decided by the first inline area
// with an element. With lineFallback, text takes the element of its line and lines of a continued
// block are passed over; if that finds nothing, a second search runs without it, and it cannot
// repeat again.
bool XcssElement::string_searchStartByArea(int pageNumber, Area* page, ZuName stringName, NamedStringInfo* result,
                                           bool lineFallback) const
{
    for (Area* candidate : candidatesOf(page)) {
        if (!candidate->isInline())
            continue;
        XcssElement* element = elementOf(candidate);
        if (!element) {
            if (lineFallback) {
                bool passOver = false;
                element = lineElementOf(*candidate, true, passOver);
                if (passOver)
                    continue;
            } else {
                // Text has no strings of its own, so the nearest CSS element before it, or else
                // its parent, stands for it.
                element = precedingElement(candidate->getFObject());
            }
        }
        // The first inline content decides.
        if (!element)
            break;
        // The element's own assignment goes before the value it met on entry, since its content
        // already lies under the new value.
        auto own = element->rare().lastStringSet.find(stringName);
        if (own != element->rare().lastStringSet.end()) {
            *result = own->second;
            return true;
        }
        auto entry = element->rare().firstStringSet.find(stringName);
        if (entry != element->rare().firstStringSet.end()) {
            *result = entry->second;
            return true;
        }
        // An element that knows nothing of the name still ends the search; later content must not
        // decide what was in force at the start.
        break;
    }
    return lineFallback ? string_searchStartByArea(pageNumber, page, stringName, result, false) : false;
}

// Finds the first assignment on the page, made either by an element with areas here or by one that
// left none. If the first paragraph entered with a value from A and the next with one from B, then
// B assigned it in between, and its value is the result.
bool XcssElement::string_searchFirstByArea(int, Area* page, ZuName stringName, NamedStringInfo* result)
{
    // The element that assigned the entry values seen so far: an entry value of another element means that an
    // element without areas on the page assigned the name in between.
    const XcssElement* marker = nullptr;
    for (Area* candidate : candidatesOf(page)) {
        XcssElement* element = elementOf(candidate);
        // A continued piece belongs to an element that began earlier, so its assignment was not
        // made on this page. Line areas are skipped because they share the element of their block.
        if (continuesEarlierPiece(*candidate) || candidate->isLineArea() || !element)
            continue;
        if (auto own = element->rare().lastStringSet.find(stringName); own != element->rare().lastStringSet.end()) {
            *result = own->second;
            return true;
        }
        auto entry = element->rare().firstStringSet.find(stringName);
        // An element that entered without the name becomes the marker itself. A later entry value
        // then comes from a different element and is recognised as a new assignment.
        if (entry == element->rare().firstStringSet.end())
            marker = element;
        else if (!marker)
            marker = entry->second.element;
        else if (entry->second.element != marker) {
            *result = entry->second;
            return true;
        }
    }
    return false;
}

void XcssElement::string_searchLastByArea(int, Area* page, ZuName stringName, NamedStringInfo* result)
{
    // Goes backwards, so areas lying inside a block come before the block itself. For the element
    // reached first its own assignment is the latest, and failing that the value it met on entry
    // is.
    const std::vector<Area*> candidates = candidatesOf(page);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        XcssElement* element = elementOf(*it);
        if (continuesEarlierPiece(**it) || (*it)->isLineArea() || !element)
            continue;
        if (auto own = element->rare().lastStringSet.find(stringName); own != element->rare().lastStringSet.end()) {
            *result = own->second;
            return;
        }
        if (auto entry = element->rare().firstStringSet.find(stringName);
            entry != element->rare().firstStringSet.end()) {
            *result = entry->second;
            return;
        }
    }
}

// --- Running elements.

ZuName XcssElement::getRunningId() const
{
    const ZuValue position = getComputedProperty(fp::position, nullptr);
    if (position.isNull() || position.isName())
        return {};
    return FPName::parseRunningPosition(position.toString());
}

// Takes a snapshot of the context's three maps the first time it is called outside trial
// formatting. Later calls change nothing, so the searches see what was in force when the element
// was first met.
void XcssElement::takeRunningElementsFromContext()
{
    const FContext* context = getFContext();
    if (!context || context->m_dummyMode || runningElementsTaken)
        return;
    // With all three maps empty no object is made, and the getters answer with the shared empty
    // map instead.
    if (context->m_startRunningElements.empty() && context->m_assignedRunningElements.empty() &&
        context->m_lastRunningElements.empty())
        m_runningElements = nullptr;
    else
        m_runningElements = std::make_unique<RunningElementsInForce>(RunningElementsInForce{
            context->m_startRunningElements, context->m_assignedRunningElements, context->m_lastRunningElements});
    runningElementsTaken = true;
}

namespace {

// The getters return references, so there must be a map that outlives the call when an element has
// none.
const RunningElementMap s_noRunningElements;

} // namespace

const RunningElementMap& XcssElement::getStartRunningElements() const
{
    return m_runningElements ? m_runningElements->startRunningElements : s_noRunningElements;
}

const RunningElementMap& XcssElement::getAssignedRunningElements() const
{
    return m_runningElements ? m_runningElements->assignedRunningElements : s_noRunningElements;
}

const RunningElementMap& XcssElement::getLastRunningElements() const
{
    return m_runningElements ? m_runningElements->lastRunningElements : s_noRunningElements;
}

// Records the element under its running name. With A and then B entered for the same name in one
// span, assigned and start hold A and last holds B.
void XcssElement::enterRunningElement(ZuName runningName)
{
    FContext* context = getFContext();
    if (!context || runningName.isEmpty())
        return;
    // The insertion succeeds just for the first element of that name in the span, and that one
    // also replaces the start value carried over from the span before.
    if (context->m_assignedRunningElements.emplace(runningName, this).second)
        context->m_startRunningElements[runningName] = this;
    context->m_lastRunningElements[runningName] = this;
}

// What the ended span finished with becomes the start of the new one, and nothing counts as
// assigned yet. After A and B above, start holds B until another element of that name is entered.
void XcssElement::startRunningElementSpan()
{
    FContext* context = getFContext();
    if (!context)
        return;
    context->m_assignedRunningElements.clear();
    context->m_startRunningElements = context->m_lastRunningElements;
}

// Fills this element with a copy of the running element that applies to the current page. The
// steps are to drop the previous copy, search the page by position, look back from a blank page,
// and then clone, attach and mark the result.
void XcssElement::element(ZuName runningName, ZuName position)
{
    // A copy of a running element that shows the same running element does not copy itself again.
    for (const XcssElement* at = this; at && !at->runningCopyOf.isEmpty();
         at = zu_cast<XcssElement>(at->getParentNode()))
        if (at->runningCopyOf == runningName)
            return;

    FContext* context = getFContext();
    if (getFirstChild()) {
        // The copy placed before goes, with the named strings its elements set.
        if (context)
            for (auto it = context->m_namedStrings.begin(); it != context->m_namedStrings.end();)
                it = isInside(it->second.element, this) ? context->m_namedStrings.erase(it) : std::next(it);
        while (ZuNode* child = getFirstChild())
            removeChild(child);
    }
    // Checked after the old copy is gone, so without a page the element is left empty and shows no
    // outdated content.
    if (!context || !context->m_currentPage)
        return;

    PageViewportArea* page = context->m_currentPage.get();
    XcssElement* running = nullptr;
    if (position == name::last) {
        running = element_searchLastByArea(page, runningName);
    } else if (position == name::start) {
        running = element_searchStartByArea(page, runningName, false);
    } else if (isExceptPosition(position)) {
        // Suppressed on the page where it is assigned.
        if (!element_searchFirstByArea(page, runningName))
            running = element_searchStartByArea(page, runningName, true);
    } else {
        // An unknown or empty position is treated like first: the first one assigned on the page,
        // else the one in force at its start.
        running = element_searchFirstByArea(page, runningName);
        if (!running)
            running = element_searchStartByArea(page, runningName, true);
    }

    if (!running) {
        // A blank page shows what the last page with content ended with.
        if (!page->isBlankPage() && !s_isBlankPage(page))
            return;
        // Goes back over further blank pages to the nearest page with content and asks that one
        // alone. If it has no such running element, nothing is shown.
        for (ZuNode* at = page->getPreviousSibling(); at; at = at->getPreviousSibling()) {
            auto* previous = zu_cast<PageViewportArea>(at);
            if (!previous)
                return;
            if (previous->isBlankPage() || s_isBlankPage(previous))
                continue;
            running = element_searchLastByArea(previous, runningName);
            break;
        }
        if (!running)
            return;
    }

    // The original is cloned with its subtree because it may be shown on many pages and must stay
    // where it is.
    ZuPtr<ZuNode> made = running->cloneNode(true);
    auto* copy = zu_cast<XcssElement>(made.get());
    if (!copy)
        return;
    // The clone would otherwise still have its running position and be taken out of the flow
    // again; with a plain name, getRunningId answers empty.
    copy->setComputedProperty(fp::position, ZuValue(ZuName(name::static_)));
    appendChild(copy);
    // The copy's elements are marked as such; their ids stay the original's, which alone is the target of links and
    // cross references.
    for (ZuNode* node = copy; node;) {
        // The mark is what the test at the top of this method reads through the parents, so each
        // element of the copy needs it, not just its root.
        if (auto* element = zu_cast<XcssElement>(node)) {
            element->runningCopyOf = runningName;
            removeIds(*element);
        }
        if (ZuNode* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        // The climb stops at the copy, so siblings that follow it are not marked.
        while (node && node != copy && !node->getNextSibling())
            node = node->getParentNode();
        node = node && node != copy ? node->getNextSibling() : nullptr;
    }
}

// Finds the running element in force at the top of the page. The first area that decides settles
// it, and there are up to two passes: the first passes over lines of continued blocks, the second
// lets them decide as well.
XcssElement* XcssElement::element_searchStartByArea(Area* page, ZuName runningName, bool lineFallback)
{
    for (Area* candidate : candidatesOf(page)) {
        if (!candidate->isNormalArea())
            continue;
        // Inline content decides, and so does an area that begins here and has no children, such
        // as an empty block. A block with children is left to what lies inside it.
        const bool decides =
            candidate->isInline() || (!continuesEarlierPiece(*candidate) && !candidate->getFirstChildArea());
        if (!decides)
            continue;
        XcssElement* element = elementOf(candidate);
        if (!element && candidate->isInline()) {
            bool passOver = false;
            element = lineElementOf(*candidate, lineFallback, passOver);
            if (passOver)
                continue;
        }
        // An area that decides but leads to no CSS element ends this pass; the search does not go
        // on to later content.
        if (!element)
            break;
        auto entry = element->getStartRunningElements().find(runningName);
        if (entry != element->getStartRunningElements().end())
            return entry->second.get();
        break;
    }
    if (lineFallback)
        return element_searchStartByArea(page, runningName, false);
    const FContext* context = page ? page->getFContext() : nullptr;
    // For the context's last page the maps still describe the present span, so they can answer
    // where the areas did not. For an earlier page they may have moved on, and null is returned.
    if (context && context->m_lastPage.get() == page) {
        auto entry = context->m_startRunningElements.find(runningName);
        return entry == context->m_startRunningElements.end() ? nullptr : entry->second.get();
    }
    return nullptr;
}

// Works like string_searchFirstByArea, with the snapshots of the elements in place of their
// strings: a running element leaves no areas of its own in the flow, so a change in the start
// value between two elements shows that one was entered there.
XcssElement* XcssElement::element_searchFirstByArea(Area* page, ZuName runningName)
{
    const XcssElement* marker = nullptr;
    for (Area* candidate : candidatesOf(page)) {
        XcssElement* element = elementOf(candidate);
        if (continuesEarlierPiece(*candidate) || !candidate->isNormalArea() || !element)
            continue;
        // An element met after the first assignment of its span has that assignment in its
        // snapshot, which settles the answer directly.
        if (auto assigned = element->getAssignedRunningElements().find(runningName);
            assigned != element->getAssignedRunningElements().end())
            return assigned->second.get();
        auto entry = element->getStartRunningElements().find(runningName);
        // The marker is the element itself when the name was unknown on entry, so the first start
        // value seen afterwards differs from it and is returned.
        if (entry == element->getStartRunningElements().end())
            marker = element;
        else if (!marker)
            marker = entry->second.get();
        else if (entry->second.get() != marker)
            return entry->second.get();
    }
    const FContext* context = page ? page->getFContext() : nullptr;
    // An element entered after the last content of the page appears in no snapshot there, but the
    // context's map has it.
    if (context && context->m_lastPage.get() == page) {
        auto entry = context->m_assignedRunningElements.find(runningName);
        return entry == context->m_assignedRunningElements.end() ? nullptr : entry->second.get();
    }
    return nullptr;
}

XcssElement* XcssElement::element_searchLastByArea(Area* page, ZuName runningName)
{
    const FContext* context = page ? page->getFContext() : nullptr;
    // The context is asked before the areas here, because its map holds the latest element,
    // including one entered behind the last area. On other pages it could name an element from a
    // later page.
    if (context && context->m_lastPage.get() == page) {
        auto entry = context->m_lastRunningElements.find(runningName);
        if (entry != context->m_lastRunningElements.end())
            return entry->second.get();
    }
    const std::vector<Area*> candidates = candidatesOf(page);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const Area* area = *it;
        // A continued block is skipped, as its snapshot was taken when it began on an earlier
        // page. Inline areas are kept even when continued.
        if (!area->isNormalArea() || (!area->isInline() && continuesEarlierPiece(*area)))
            continue;
        XcssElement* element = elementOf(area);
        if (!element && area->isInline()) {
            bool passOver = false;
            // Continued lines are not to be skipped in this search, so passOver stays false and is
            // not tested.
            element = lineElementOf(*area, false, passOver);
        }
        if (!element)
            continue;
        if (auto entry = element->getLastRunningElements().find(runningName);
            entry != element->getLastRunningElements().end())
            return entry->second.get();
    }
    return nullptr;
}

} // namespace GyrEngine
