// The rule index: filing style rules under their selectors' subjects, and finding an element's candidates.
#include "css/RuleIndex.h"

#include "css/CSSImportRule.h"
#include "css/CSSMediaRule.h"
#include "css/CSSStyleRule.h"
#include "css/CSSStyleSheet.h"
#include "css/MediaList.h"
#include "css/Selector.h"
#include "css/SelectorList.h"
#include "css/SelectorMatchScope.h"
#include "css/XcssElement.h"

#include <algorithm>

namespace GyrEngine {

namespace {

// Narrows the rules to try on an element by filing each style rule under a name that its
// selector's subject must have. Building walks the sheets in order, through enabled imports and
// media rules, and gives each style rule the next number; fileRule() puts that number into the
// buckets of the rule's keys. A lookup joins the buckets that the element's own names reach, then
// sorts the numbers back into rule order. Buckets may offer rules that do not match, since match()
// still tries the selectors. A key must therefore never ask for more than the selector does, or a
// matching rule would be missed.
const ZuName s_idAttribute(u"id");
const ZuName s_classAttribute(u"class");
const ZuName s_xmlNamespace(u"http://www.w3.org/XML/1998/namespace");

bool isClassSeparator(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The name of a text that rules could hold: looked up, never interned, so that documents do not grow the table.
// The rules' own names are interned when they are filed.
ZuName knownName(const UnicodeString& text)
{
    // An empty name makes appendBucket() add nothing, so an empty id or class finds no rules.
    return text.isEmpty() ? ZuName() : ZuName::find(text);
}

// Interning here is what lets knownName() find the same text later on an element.
ZuName filedName(const UnicodeString& text)
{
    return text.isEmpty() ? ZuName() : ZuName(text);
}

// Whether an attribute condition holds only for an element that has the attribute: [name], or an operator with a
// value (an absent attribute reads as the empty text, which `[name=""]` accepts). Ids, classes and pseudo-classes
// are attribute conditions too, and are filed by their own keys.
bool requiresAttribute(const Condition* condition)
{
    if (!condition->isA(AttributeCondition::s_typeID) || condition->isA(IdCondition::s_typeID) ||
        condition->isA(ClassCondition::s_typeID) || condition->isA(PseudoClassCondition::s_typeID))
        return false;
    const auto* attribute = static_cast<const AttributeCondition*>(condition);
    // `[align]` and `[align="left"]` give true; `[align=""]` gives false, so its rule is not filed
    // under align, where elements without the attribute would miss it.
    return attribute->presenceOnly || !attribute->value.isEmpty();
}

// What a chain of conditions requires: the first id, the first class and the first attribute; conditions under
// :not() require nothing.
struct RequiredNames
{
    // All three are null until found, and point into the selector's conditions without owning
    // them.
    const IdCondition* id = nullptr;
    const ClassCondition* className = nullptr;
    const AttributeCondition* attribute = nullptr;
};

// Walks the tree of joined conditions from left to right and keeps the first of each kind:
// `.a.b#c` gives class a and id c. One name is enough for a key, because an element has to meet
// all the joined conditions.
void findRequiredNames(const Condition* condition, RequiredNames& required)
{
    if (!condition)
        return;
    if (condition->isA(AndCondition::s_typeID)) {
        const auto* both = static_cast<const AndCondition*>(condition);
        findRequiredNames(both->first.get(), required);
        findRequiredNames(both->second.get(), required);
    } else if (!required.id && condition->isA(IdCondition::s_typeID)) {
        required.id = static_cast<const IdCondition*>(condition);
    } else if (!required.className && condition->isA(ClassCondition::s_typeID)) {
        required.className = static_cast<const ClassCondition*>(condition);
    } else if (!required.attribute && requiresAttribute(condition)) {
        required.attribute = static_cast<const AttributeCondition*>(condition);
    }
}

} // namespace

void RuleIndex::clear()
{
    m_entries.clear();
    m_anyElement.clear();
    m_byId.clear();
    m_byClass.clear();
    m_byType.clear();
    m_byPseudoElement.clear();
    m_byAttribute.clear();
    // Both flags must be reset here, because filing only ever turns them on.
    m_readsEarlierSiblings = false;
    m_prefixedAttributeKeys = false;
}

void RuleIndex::build(const std::vector<ZuPtr<StyleSheet>>& sheets, const Formatter* formatter)
{
    // Without this, the entries of the last build would stay in front of the new ones and be found
    // again.
    clear();
    for (const ZuPtr<StyleSheet>& sheet : sheets)
        if (ZuPtr<CSSStyleSheet> css{sheet.get()})
            addStyleSheet(css.get(), formatter);
}

// Adds to what is already filed, so the sheet's rules are numbered after those of earlier sheets.
// The origin is read here once and passed down, so imported rules get that of the importing sheet.
void RuleIndex::addStyleSheet(CSSStyleSheet* sheet, const Formatter* formatter)
{
    if (sheet)
        addSheet(sheet, sheet->cascadingOrigin, formatter, 0);
}

void RuleIndex::addSheet(CSSStyleSheet* sheet, std::int32_t origin, const Formatter* formatter, int depth)
{
    // Imports are capped when sheets load; the cap here only guards a sheet list built by hand.
    if (!sheet || !sheet->cssRules || depth > CSSStyleSheet::s_maxImportDepth ||
        !MediaList::isEnabled(formatter, sheet->media.get()))
        return;
    // An import is followed where it stands, so its rules are numbered before those after it: an
    // import of two rules and then one own rule give 0, 1 and 2.
    for (const ZuPtr<CSSRule>& rule : sheet->cssRules->rules)
        addRule(rule.get(), sheet, origin, formatter, depth);
}

void RuleIndex::addRule(CSSRule* rule, CSSStyleSheet* sheet, std::int32_t origin, const Formatter* formatter, int depth)
{
    if (!rule)
        return;
    switch (rule->getType()) {
    case CSSRule::IMPORT_RULE: {
        auto* import = static_cast<CSSImportRule*>(rule);
        // The media of the import rule are tested here and those of the imported sheet in
        // addSheet(); both must be enabled.
        if (MediaList::isEnabled(formatter, import->media.get()))
            addSheet(import->styleSheet.get(), origin, formatter, depth + 1);
        return;
    }
    case CSSRule::MEDIA_RULE: {
        // Inner rules go back through addRule(), so media rules may nest. The depth stays the
        // same, since it counts imports only.
        auto* media = static_cast<CSSMediaRule*>(rule);
        if (media->cssRules && MediaList::isEnabled(formatter, media->media.get()))
            for (const ZuPtr<CSSRule>& inner : media->cssRules->rules)
                addRule(inner.get(), sheet, origin, formatter, depth);
        return;
    }
    case CSSRule::STYLE_RULE: {
        auto* style = static_cast<CSSStyleRule*>(rule);
        // fileRule() and match() use the selector list without a test, so a rule without one must
        // not become an entry.
        if (!style->selectorList)
            return;
        Entry entry;
        entry.rule = style;
        // The sheet being walked stands in when the rule names no owner.
        entry.styleSheet = rule->getOwningStyleSheet() ? rule->getOwningStyleSheet() : sheet;
        entry.origin = origin;
        // The number is also the entry's position, as it is taken before the push: after 12
        // entries the next gets 12. candidates() and match() index m_entries with it.
        entry.order = static_cast<std::uint32_t>(m_entries.size());
        // Worked out once for each selector, in list order, so that match() need not do it again
        // for every element.
        for (const ZuPtr<Selector>& selector : style->selectorList->selectors)
            entry.subjectNames.push_back(SelectorList::subjectName(selector.get()));
        m_entries.push_back(std::move(entry));
        // Has to read the stored entry, since the local one has been moved from.
        fileRule(m_entries.back());
        return;
    }
    default:
        return;
    }
}

// Files the rule once for each different key of its selectors: `h1, .note` puts the same number
// under type h1 and class note.
void RuleIndex::fileRule(const Entry& entry)
{
    std::vector<Key> keys;
    for (const ZuPtr<Selector>& selector : entry.rule->selectorList->selectors) {
        collectKeys(selector.get(), keys);
        m_readsEarlierSiblings = m_readsEarlierSiblings || readsEarlierSiblings(selector.get());
    }
    // A rule filed twice under one key would only be found twice; candidates() drops such doubles anyway. A prefixed
    // attribute key is filed even after an unprefixed one of its name (`[lang], [*|lang]`), since it is what lets
    // the attributes in a namespace find rules.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool seen = std::any_of(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), [&](const Key& k) {
            return k.kind == keys[i].kind && k.name == keys[i].name && k.prefixed == keys[i].prefixed;
        });
        if (!seen)
            file(keys[i], entry.order);
    }
}

// Gives one key for a selector, and further ones for a pseudo-element, which is held as the second
// part of a combinator: `p.note::before` gives pseudo-element before and then class note.
void RuleIndex::collectKeys(const Selector* selector, std::vector<Key>& keys)
{
    if (!selector)
        return;
    const std::int32_t type = selector->getSelectorType();
    if (type == Selector::descendant || type == Selector::child) {
        const auto* combinator = static_cast<const CombinatorSelector*>(selector);
        if (combinator->second && combinator->second->getSelectorType() == Selector::pseudoElement) {
            // Tried on its owner, such a selector creates the pseudo-element; tried on the pseudo-element, it
            // matches it.
            keys.push_back(subjectKey(combinator->second.get()));
            collectKeys(combinator->first.get(), keys);
            return;
        }
    }
    keys.push_back(subjectKey(selector));
}

// Looks through the whole selector, not just its subject: `h1 + p em` reads earlier siblings
// although em itself is no sibling of h1.
bool RuleIndex::readsEarlierSiblings(const Selector* selector)
{
    if (!selector)
        return false;
    switch (selector->getSelectorType()) {
    case Selector::sibling:
    case Selector::directAdjacent:
        return true;
    case Selector::descendant:
    case Selector::child: {
        const auto* combinator = static_cast<const CombinatorSelector*>(selector);
        return readsEarlierSiblings(combinator->first.get()) || readsEarlierSiblings(combinator->second.get());
    }
    case Selector::negative: {
        const auto* negative = static_cast<const NegativeSelector*>(selector);
        return readsEarlierSiblings(negative->first.get()) || readsEarlierSiblings(negative->second.get());
    }
    case Selector::conditional: {
        const auto* conditional = static_cast<const ConditionalSelector*>(selector);
        return readsEarlierSiblings(conditional->condition.get()) || readsEarlierSiblings(conditional->selector.get());
    }
    default:
        return false;
    }
}

bool RuleIndex::readsEarlierSiblings(const Condition* condition)
{
    if (!condition)
        return false;
    if (const auto* both = ZuCommonNS::zu_cast<CombinatorCondition>(condition))
        return readsEarlierSiblings(both->first.get()) || readsEarlierSiblings(both->second.get());
    // Negating a condition does not change which siblings it looks at.
    if (const auto* negative = ZuCommonNS::zu_cast<NegativeCondition>(condition))
        return readsEarlierSiblings(negative->negated.get());
    // A position counted from the front depends on the siblings before the element, one counted
    // from the end on those after it.
    if (const auto* position = ZuCommonNS::zu_cast<PositionalCondition>(condition))
        return !position->fromLast;
    // Being the only one rules out siblings on both sides, so the earlier ones are read too.
    if (const auto* pseudoClass = ZuCommonNS::zu_cast<PseudoClassCondition>(condition))
        return pseudoClass->value == u"only-child" || pseudoClass->value == u"only-of-type";
    return false;
}

// Chooses one key in the order id, class, type, attribute, any element. The rest of the selector
// is left to matching: `td#total.sum` is filed under id total alone.
RuleIndex::Key RuleIndex::subjectKey(const Selector* selector)
{
    if (!selector)
        return {KeyKind::never, {}};
    switch (selector->getSelectorType()) {
    case Selector::element: {
        const ElementCondition* condition = static_cast<const ElementSelector*>(selector)->condition.get();
        if (condition->universal)
            return {KeyKind::anyElement, {}};
        // The lower-cased name, as candidateOrders() looks types up by getLocalNameLow().
        return {KeyKind::typeName, condition->localNameLow};
    }
    case Selector::pseudoElement:
        // The name as it stands, to agree with the getLocalName() lookup for pseudo-elements.
        return {KeyKind::pseudoElement, static_cast<const ElementSelector*>(selector)->condition->localName};
    case Selector::conditional: {
        const auto* conditional = static_cast<const ConditionalSelector*>(selector);
        RequiredNames required;
        findRequiredNames(conditional->condition.get(), required);
        if (required.id)
            return {KeyKind::id, filedName(required.id->value)};
        if (required.className)
            return {KeyKind::className, filedName(required.className->value)};
        // The selector that the conditions are attached to; without one, the conditions alone
        // decide.
        const Key inner =
            conditional->selector ? subjectKey(conditional->selector.get()) : Key{KeyKind::anyElement, {}};
        // A type name narrows more than an attribute: `td[align]` is tried on cells only.
        if (inner.kind == KeyKind::anyElement && required.attribute)
            return {KeyKind::attribute, required.attribute->name, required.attribute->nameLow,
                    !required.attribute->prefix.isEmpty()};
        return inner;
    }
    case Selector::negative:
        return {KeyKind::never, {}};
    case Selector::descendant:
    case Selector::child:
    case Selector::sibling:
    case Selector::directAdjacent: {
        const auto* combinator = static_cast<const CombinatorSelector*>(selector);
        // The subject is the right-hand side: `ul > li.x` is filed under class x, and ul is
        // checked only when the selector is tried.
        return combinator->first ? subjectKey(combinator->second.get()) : Key{KeyKind::never, {}};
    }
    default:
        // A selector class the index does not know is tried everywhere.
        return {KeyKind::anyElement, {}};
    }
}

// Appends the rule's number to the bucket of the key, making the bucket if it is new. A `never`
// key files nothing.
void RuleIndex::file(const Key& key, std::uint32_t order)
{
    switch (key.kind) {
    case KeyKind::anyElement:
        m_anyElement.push_back(order);
        return;
    case KeyKind::never:
        return;
    case KeyKind::id:
        m_byId[key.name.getID()].push_back(order);
        return;
    case KeyKind::className:
        m_byClass[key.name.getID()].push_back(order);
        return;
    case KeyKind::typeName:
        m_byType[key.name.getID()].push_back(order);
        return;
    case KeyKind::pseudoElement:
        m_byPseudoElement[key.name.getID()].push_back(order);
        return;
    case KeyKind::attribute:
        // Matching reads the lower-cased name on HTML elements and the name as written elsewhere.
        m_byAttribute[key.name.getID()].push_back(order);
        if (key.otherName != key.name)
            m_byAttribute[key.otherName.getID()].push_back(order);
        // Once one prefixed key is filed, lookups take the attributes in a namespace into account
        // as well.
        m_prefixedAttributeKeys = m_prefixedAttributeKeys || key.prefixed;
        return;
    }
}

void RuleIndex::appendBucket(const std::unordered_map<std::uint32_t, Bucket>& buckets, ZuName name,
                             std::vector<std::uint32_t>& orders)
{
    if (name.isEmpty())
        return;
    if (const auto found = buckets.find(name.getID()); found != buckets.end())
        orders.insert(orders.end(), found->second.begin(), found->second.end());
}

// Replaces the contents of `orders` with the numbers of the rules worth trying, ascending and
// without doubles.
void RuleIndex::candidateOrders(XcssElement* element, std::vector<std::uint32_t>& orders) const
{
    orders.assign(m_anyElement.begin(), m_anyElement.end());
    appendBucket(m_byType, element->getLocalNameLow(), orders);
    if (element->isPseudoElement())
        appendBucket(m_byPseudoElement, element->getLocalName(), orders);
    // The test for an empty map spares reading the attributes when no rule is filed by id.
    if (!m_byId.empty()) {
        if (element->hasAttributeNS({}, s_idAttribute))
            appendBucket(m_byId, knownName(element->getAttributeNS({}, s_idAttribute)), orders);
        // An xml:id counts as an id too; an element with both attributes collects the rules of
        // both.
        if (element->hasAttributeNS(s_xmlNamespace, s_idAttribute))
            appendBucket(m_byId, knownName(element->getAttributeNS(s_xmlNamespace, s_idAttribute)), orders);
    }
    if (!m_byClass.empty() && element->hasAttributeNS({}, s_classAttribute)) {
        const UnicodeString classes = element->getAttributeNS({}, s_classAttribute);
        // Cuts the text at runs of separators: in \"a b \" the passes find a and b, and the last
        // one skips to the end, where `end` equals `at` and nothing is added.
        for (std::int32_t at = 0; at < classes.length();) {
            while (at < classes.length() && isClassSeparator(classes[at]))
                ++at;
            std::int32_t end = at;
            while (end < classes.length() && !isClassSeparator(classes[end]))
                ++end;
            if (end > at)
                appendBucket(m_byClass, knownName(UnicodeString(classes, at, end - at)), orders);
            at = end;
        }
    }

    // While no rule has a prefixed attribute key, attributes in a namespace are passed over:
    // xml:lang does not bring up the rules of `[lang]`.
    if (!m_byAttribute.empty())
        if (const ZuCommonNS::ZuNamedNodeMap* attributes = element->getAttributes())
            for (const ZuCommonNS::ZuNamedNodeMap::Entry& attribute : *attributes)
                if (m_prefixedAttributeKeys || attribute.getNamespaceUri().isEmpty())
                    appendBucket(m_byAttribute, attribute.getLocalName(), orders);

    // Sorting restores rule order and brings doubles together, which std::unique needs. With 3 and
    // 7 from the type and 2 and 7 from a class, 3, 7, 2, 7 becomes 2, 3, 7.
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
}

// The pointers lead into m_entries, so they must not be used after clear() or build(). A null
// element or an empty index gives an empty list.
std::vector<const RuleIndex::Entry*> RuleIndex::candidates(XcssElement* element) const
{
    std::vector<const Entry*> result;
    if (!element || m_entries.empty())
        return result;
    std::vector<std::uint32_t> orders;
    candidateOrders(element, orders);
    result.reserve(orders.size());
    for (std::uint32_t order : orders)
        result.push_back(&m_entries[order]);
    return result;
}

// Tries each candidate's selectors and returns the rules that match, in rule order, each at most
// once and with the selector that was found. The entry pointers last no longer than those of
// candidates().
std::vector<RuleIndex::Match> RuleIndex::match(XcssElement* element) const
{
    std::vector<Match> matches;
    if (!element || m_entries.empty())
        return matches;
    // The candidates are tried by their numbers: a list of their entries as well cost an allocation an element.
    std::vector<std::uint32_t> orders;
    candidateOrders(element, orders);
    matches.reserve(orders.size());
    // One scope spans the trial of all the candidates, so it has to stay outside the loop.
    SelectorMatchScope scope;
    for (std::uint32_t order : orders) {
        const Entry& candidate = m_entries[order];
        if (Selector* selector = candidate.rule->selectorList->getMatchSelector(element, candidate.subjectNames))
            matches.push_back({&candidate, selector});
    }
    return matches;
}

} // namespace GyrEngine
