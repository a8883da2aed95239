// Selectors and conditions: specificity, matching against the element tree, namespace resolution and text.
#include "css/Selector.h"

#include "common/ZuNames.h"
#include "common/ZuNode.h"
#include "common/ZuStringUtil.h"
#include "css/CSSParser.h"
#include "css/CSSRule.h"
#include "css/DisplayModel.h"
#include "css/SelectorList.h"
#include "css/SelectorMatchScope.h"
#include "css/XcssElement.h"
#include "properties/FPName.h"

#include <algorithm>
#include <array>
#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace GyrEngine {

namespace {

const ZuName s_classAttribute(u"class");
const ZuName s_idAttribute(u"id");
const ZuName s_hrefAttribute(u"href");
const ZuName s_xmlNamespace(u"http://www.w3.org/XML/1998/namespace");
const ZuName s_xlinkNamespace(u"http://www.w3.org/1999/xlink");
// A prefix that resolves to this name stands for every namespace;
// ElementCondition::resolveNamespaceUri turns it into its anyNamespace flag.
const ZuName s_anyNamespace(u"*");
const ZuName s_listItemModel(u"list-item");

// Type ids of the pseudo-element classes that matching tells apart.
constexpr ZuCommonNS::ZuTypeID s_footnoteCallType = 0x6EAE4C3F;
constexpr ZuCommonNS::ZuTypeID s_markerType = 0x9E537389;
constexpr ZuCommonNS::ZuTypeID s_beforeType = 0xFD89ABC2;
constexpr ZuCommonNS::ZuTypeID s_afterType = 0x4296DA3D;

XcssElement* asElement(ZuCommonNS::ZuNode* node)
{
    // Null is accepted and answered with null, so the tree walks below can pass a parent or
    // sibling straight in without testing it first.
    return node && node->isA(XcssElement::s_typeID) ? static_cast<XcssElement*>(node) : nullptr;
}

bool isRootElement(const XcssElement* element)
{
    // The root is the element whose parent is the document itself; an element with no parent, in a
    // detached tree, is not a root.
    ZuCommonNS::ZuNode* parent = element->getParentNode();
    return parent && parent == element->getOwnerDocument();
}

UnicodeString attributeText(const XcssElement* element, ZuName namespaceUri, ZuName name)
{
    return element->getAttributeNS(namespaceUri, name);
}

ZuName nameOf(const UnicodeString& text)
{
    // Empty text gives the empty name, which the conditions read as "no name" or "no namespace".
    return text.isEmpty() ? ZuName() : ZuName(text);
}

UnicodeString lowered(const UnicodeString& text)
{
    // ICU lower-cases in place, hence the copy. The root locale keeps the result independent of
    // the machine's language: under Turkish rules `TITLE` would get a dotless i and no longer
    // equal `title`.
    UnicodeString copy(text);
    copy.toLower(icu::Locale::getRoot());
    return copy;
}

// The 45 attributes whose values HTML compares without case.
bool isCaseInsensitiveAttribute(const UnicodeString& lowerName)
{
    // The name passed in must already be lower-cased, since the comparison with the table is
    // exact. An empty name is not in the table, so conditions built without an attribute name
    // compare with case.
    static const std::array<const char16_t*, 45> names = {
        u"accept",   u"accept-charset", u"align",    u"alink",    u"axis",    u"bgcolor",  u"charset",
        u"checked",  u"clear",          u"codetype", u"color",    u"compact", u"declare",  u"defer",
        u"dir",      u"disabled",       u"enctype",  u"face",     u"frame",   u"hreflang", u"http-equiv",
        u"lang",     u"language",       u"link",     u"media",    u"method",  u"multiple", u"nohref",
        u"noresize", u"noshade",        u"nowrap",   u"readonly", u"rel",     u"rev",      u"rules",
        u"scope",    u"scrolling",      u"selected", u"shape",    u"target",  u"text",     u"type",
        u"valign",   u"valuetype",      u"vlink"};
    return std::any_of(names.begin(), names.end(), [&](const char16_t* n) { return lowerName == n; });
}

} // namespace

// --- Specificity.

SelectorSpecificity& SelectorSpecificity::operator=(const SelectorSpecificity& other)
{
    // Copying the counts onto themselves would hand std::copy overlapping ranges.
    if (&other == this)
        return *this;
    std::copy(std::begin(other.counts), std::end(other.counts), std::begin(counts));
    return *this;
}

void SelectorSpecificity::add(const SelectorSpecificity& other)
{
    // The counts are added place by place with no carry: eleven classes stay 11 in their own place
    // and never turn into an id.
    for (int i = 0; i < 4; ++i)
        counts[i] += other.counts[i];
}

int SelectorSpecificity::compare(const SelectorSpecificity& other) const
{
    // The first differing place decides, from index 0. In this file ids count in place 1,
    // attributes, classes and pseudo-classes in place 2, and type names in place 3, so {0,1,0,0}
    // beats {0,0,12,3}: place 1 differs and the rest is not looked at.
    for (int i = 0; i < 4; ++i)
        if (counts[i] != other.counts[i])
            return counts[i] < other.counts[i] ? -1 : 1;
    return 0;
}

// --- Conditions.

CombinatorCondition::CombinatorCondition(ZuPtr<Condition> firstPart, ZuPtr<Condition> secondPart)
    : first(std::move(firstPart)), second(std::move(secondPart))
{
    // The sum is taken once, here, so both parts must have their final specificity before they are
    // joined. A missing part adds nothing.
    if (first)
        specificity.add(first->specificity);
    if (second)
        specificity.add(second->specificity);
}

void CombinatorCondition::resolveNamespaceUri(CSSRule* rule)
{
    // Prefixes can sit at any depth, so each composite condition or selector must hand the rule on
    // to its parts; a part left out would match with an unresolved namespace.
    if (first)
        first->resolveNamespaceUri(rule);
    if (second)
        second->resolveNamespaceUri(rule);
}

UnicodeString AndCondition::getConditionText() const
{
    UnicodeString text;
    if (first)
        text += first->getConditionText();
    if (second)
        text += second->getConditionText();
    return text;
}

bool AndCondition::match(XcssElement* element) const
{
    // A missing part counts as fulfilled, so a condition with neither part matches every element.
    if (first && !first->match(element))
        return false;
    return !second || second->match(element);
}

NegativeCondition::NegativeCondition(ZuPtr<Condition> negatedCondition) : negated(std::move(negatedCondition))
{
    // The negation weighs what its argument weighs: `:not(#a)` counts as an id, and the `:not`
    // itself adds nothing.
    if (negated)
        specificity = negated->specificity;
}

UnicodeString NegativeCondition::getConditionText() const
{
    return UnicodeString(u":not(") + (negated ? negated->getConditionText() : UnicodeString()) + u")";
}

bool NegativeCondition::match(XcssElement* element) const
{
    // Without an argument nothing matches, rather than everything.
    return negated && !negated->match(element);
}

void NegativeCondition::resolveNamespaceUri(CSSRule* rule)
{
    if (negated)
        negated->resolveNamespaceUri(rule);
}

PositionalCondition::PositionalCondition(std::int32_t step, std::int32_t offset, bool ofTypeFlag, bool fromLastFlag)
    : a(step), b(offset), ofType(ofTypeFlag), fromLast(fromLastFlag)
{
    // Place 2 is that of classes and attributes; the step and offset make no difference to the
    // weight.
    specificity.counts[2] = 1;
}

UnicodeString PositionalCondition::getConditionText() const
{
    // The formula 0n+1 has a keyword form in all four variants, and that is the text given, even
    // if the selector was written as `:nth-child(1)`.
    if (a == 0 && b == 1)
        return fromLast ? (ofType ? u":last-of-type" : u":last-child") : (ofType ? u":first-of-type" : u":first-child");
    UnicodeString text = fromLast ? (ofType ? u":nth-last-of-type(" : u":nth-last-child(")
                                  : (ofType ? u":nth-of-type(" : u":nth-child(");
    if (a != 0) {
        text += UnicodeString::fromUTF8(std::to_string(a));
        text += u"n";
    }
    if (b != 0) {
        // Only a positive offset needs its sign written, as std::to_string supplies the minus:
        // step 2 gives `2n+1` with offset 1 and `2n-1` with offset -1. An offset without a step
        // gets the plus too, as in `:nth-child(+3)`.
        if (b > 0)
            text += u"+";
        text += UnicodeString::fromUTF8(std::to_string(b));
    }
    return text + u")";
}

// --- Remembered sibling positions.

namespace {
// The innermost live scope of this thread. Each thread has its own, so matching on several threads
// does not share remembered positions.
thread_local SelectorMatchScope* t_matchScope = nullptr;
}

SelectorMatchScope::SelectorMatchScope() : m_outer(t_matchScope)
{
    // Scopes nest: the new one takes over with positions of its own, and the one it replaces is
    // kept in m_outer for the destructor. They must therefore end in the reverse order of their
    // creation, on the thread that made them, as local variables do.
    t_matchScope = this;
}

SelectorMatchScope::~SelectorMatchScope()
{
    t_matchScope = m_outer;
}

SelectorMatchScope* SelectorMatchScope::current() noexcept
{
    // Null outside any scope; callers then count anew each time.
    return t_matchScope;
}

std::int64_t SelectorMatchScope::position(const ZuCommonNS::ZuNode* node, int kind) const
{
    // Counted positions start at 1, which leaves 0 free to mean "not remembered". The key is the
    // node's address and the kind of count, without step or offset, so `:nth-child(2n)` and
    // `:nth-child(3n+1)` share one count.
    const auto found = m_positions.find({node, kind});
    return found == m_positions.end() ? 0 : found->second;
}

void SelectorMatchScope::remember(const ZuCommonNS::ZuNode* node, int kind, std::int64_t position)
{
    // The entry lasts as long as the scope and nothing here refreshes it. While a scope lives,
    // ordinary elements must not be added or removed among the siblings; pseudo-elements may be,
    // since they are not counted.
    m_positions[{node, kind}] = position;
}

bool PositionalCondition::matchesPosition(std::int64_t position, std::int32_t a, std::int32_t b)
{
    // 64-bit arithmetic: a step or offset near the 32-bit limits never overflows.
    if (a == 0)
        return position == b;
    std::int64_t d = position - b;
    // The position must be b plus a whole, non-negative number of steps. For 2n+1, position 5
    // gives d = 4, remainder 0, quotient 2: a match. For -n+3, position 2 gives d = -1 and
    // quotient 1, a match, while position 4 gives d = 1 and quotient -1, none; so -n+3 takes the
    // first three. The step must not be 0 here, which the test above sees to.
    return d % a == 0 && d / a >= 0;
}

bool PositionalCondition::match(XcssElement* element) const
{
    // The root is refused before any counting, so not even `:first-child` matches it.
    if (isRootElement(element))
        return false;
    SelectorMatchScope* scope = SelectorMatchScope::current();
    // The four ways of counting get the numbers 0 to 3: bit 1 for counting within the type, bit 0
    // for counting from the end.
    const int kind = (ofType ? 2 : 0) | (fromLast ? 1 : 0);
    std::int64_t position = scope ? scope->position(element, kind) : 0;
    if (position == 0) {
        // The walk starts at the element itself, so an ordinary element counts at least 1. Text,
        // comments and pseudo-elements are passed over: for the second `li` of a list, with white
        // space between the items and a marker in front, the position is 2.
        for (ZuCommonNS::ZuNode* node = element; node;
             node = fromLast ? node->getNextSibling() : node->getPreviousSibling()) {
            XcssElement* sibling = asElement(node);
            if (!sibling || sibling->isPseudoElement())
                continue;
            // The same type means the same local name and the same namespace; the element itself
            // passes this test trivially and so is counted.
            if (ofType && (sibling->getLocalName() != element->getLocalName() ||
                           sibling->getNamespaceUri() != element->getNamespaceUri()))
                continue;
            ++position;
        }
        // The count is stored before the formula is applied, so it serves other formulas on the
        // same element even when this one fails.
        if (scope)
            scope->remember(element, kind, position);
    }
    return matchesPosition(position, a, b);
}

AttributeCondition::AttributeCondition(const UnicodeString& attributeName, const UnicodeString& attributePrefix,
                                       bool presence, const UnicodeString& attributeValue)
    : prefix(attributePrefix), name(nameOf(attributeName)), nameLow(nameOf(lowered(attributeName))),
      presenceOnly(presence), value(attributeValue)
{
    specificity.counts[2] = 1;
    // Must come last: it reads nameLow and value, which the initializers have to have set.
    setIgnoreCase();
}

void AttributeCondition::setIgnoreCase()
{
    UnicodeString lowerName = nameLow.isEmpty() ? UnicodeString() : nameLow.toString();
    // The flag says only what the attribute allows; the comparisons also ask whether the element
    // is HTML, so `[align=LEFT]` ignores case there and keeps it in other markup.
    ignoreCase = isCaseInsensitiveAttribute(lowerName);
    // HTML's list types a, A, i and I differ by case.
    if (ignoreCase && lowerName == u"type" && value.length() == 1 && UnicodeString(u"aAiI").indexOf(value[0]) >= 0)
        ignoreCase = false;
}

UnicodeString AttributeCondition::getConditionText() const
{
    UnicodeString text(u"[");
    text += CSSParser::makeCssName(prefix, name.isEmpty() ? UnicodeString() : name.toString());
    // The value is left out only for a pure presence test; `[title=""]` is built with presenceOnly
    // false and keeps its `=""`.
    if (!(presenceOnly && value.isEmpty())) {
        static const char16_t operators[] = u"~|^$*";
        std::int32_t type = getConditionType();
        // The operator is picked by the condition's type number: 6 gives `~`, 7 `|`, 8 `^`, 9 `$`
        // and 10 `*`. Those five types must stay consecutive and in the order of the string; any
        // other type is written with a plain `=`.
        if (type >= 6 && type <= 10)
            text += operators[type - 6];
        text += u"=";
        text += ZuCommonNS::ZuUtil::quoteString(value, 0x2B);
    }
    return text + u"]";
}

ZuName AttributeCondition::lookupName(XcssElement* element) const
{
    // A name written in lower case is looked up as it stands in either syntax, without asking the document.
    if (name == nameLow)
        return name;
    // HTML syntax stores no case distinction in attribute names, so there `[ALIGN]` looks up
    // `align`; elsewhere the name must be written as the document has it.
    return element->isHTML() && element->isHTMLSyntax() ? nameLow : name;
}

bool AttributeCondition::getElemAttribute(XcssElement* element, std::vector<UnicodeString>* values) const
{
    ZuName attribute = lookupName(element);
    if (readsEveryNamespace()) {
        // Several attributes can share a local name in different namespaces, such as `lang` and
        // `xml:lang`, and each adds its own value. An element may have no attribute map at all.
        if (ZuCommonNS::ZuNamedNodeMap* attributes = element->getAttributes())
            for (int i = 0; i < attributes->getLength(); ++i)
                if (ZuCommonNS::ZuNode* node = attributes->item(i); node && node->getLocalName() == attribute)
                    values->push_back(node->getNodeValue().toString());
    } else {
        // This adds a text even when the attribute is absent, so the answer is then true
        // regardless. The result tells presence only in the branch above, which is why
        // hasElemAttribute asks hasAttributeNS for a single namespace.
        values->push_back(element->getAttributeNS(namespaceId, attribute));
    }
    return !values->empty();
}

bool AttributeCondition::hasElemAttribute(XcssElement* element) const
{
    ZuName attribute = lookupName(element);
    if (!readsEveryNamespace())
        return element->hasAttributeNS(namespaceId, attribute);
    std::vector<UnicodeString> values;
    return getElemAttribute(element, &values);
}

bool AttributeCondition::equals(const UnicodeString& expected, const UnicodeString& text, XcssElement* element) const
{
    // Both conditions are needed: an attribute whose values HTML compares without case, and an
    // element that is HTML. Case folding compares without building lowered copies.
    if (ignoreCase && element->isHTML())
        return expected.caseCompare(text, U_FOLD_CASE_DEFAULT) == 0;
    return expected == text;
}

bool AttributeCondition::isOneOf(const UnicodeString& expected, const UnicodeString& list, XcssElement* element) const
{
    // An empty word would otherwise be found between two adjacent spaces, or in an empty list.
    if (expected.isEmpty())
        return false;
    UnicodeString word(expected);
    UnicodeString words(list);
    if (ignoreCase && element->isHTML()) {
        // Lowering both strings once lets the loop compare ranges exactly instead of folding case
        // for every word.
        word.toLower(icu::Locale::getRoot());
        words.toLower(icu::Locale::getRoot());
    }
    std::int32_t start = 0;
    // The loop runs one step past the end and reads a space there, which closes the last word. In
    // `a note`, the space at 1 ends `a`, start becomes 2, and the imagined space at 6 ends the
    // range 2 to 6, `note`.
    for (std::int32_t i = 0; i <= words.length(); ++i) {
        char16_t c = i < words.length() ? words[i] : u' ';
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            // The lengths are compared first, so a word that merely begins with the wanted one,
            // `notes` for `note`, is turned down.
            if (i - start == word.length() && words.compare(start, i - start, word) == 0)
                return true;
            start = i + 1;
        }
    }
    return false;
}

bool AttributeCondition::testValue(const UnicodeString& text, XcssElement* element) const
{
    return equals(value, text, element);
}

bool AttributeCondition::match(XcssElement* element) const
{
    // A presence test asks whether the attribute exists, since an attribute with empty text also
    // counts. Testing its text could not tell empty from absent.
    if (presenceOnly && value.isEmpty())
        return hasElemAttribute(element);
    // One namespace holds one attribute of the name, whose text (empty when there is none) is tested.
    if (!readsEveryNamespace())
        return testValue(element->getAttributeNS(namespaceId, lookupName(element)), element);
    std::vector<UnicodeString> values;
    getElemAttribute(element, &values);
    // One fitting attribute is enough; with none of the name the list is empty and nothing
    // matches.
    return std::any_of(values.begin(), values.end(), [&](const UnicodeString& t) { return testValue(t, element); });
}

void AttributeCondition::resolveNamespaceUri(CSSRule* rule)
{
    // Only a prefixed name is resolved. An unprefixed attribute keeps its namespace as it was,
    // because a default namespace does not apply to attributes. This has to run before matching,
    // or a prefixed condition looks in the wrong namespace.
    if (prefix.length() > 0 && rule)
        namespaceId = nameOf(rule->lookupNamespaceUri(prefix));
}

bool OneOfAttributeCondition::testValue(const UnicodeString& text, XcssElement* element) const
{
    return isOneOf(value, text, element);
}

bool BeginHyphenAttributeCondition::testValue(const UnicodeString& text, XcssElement* element) const
{
    if (equals(value, text, element))
        return true;
    // With the value `en`, the text `en-US` matches because a hyphen stands at index 2 and the
    // part before it is equal; `english` has a `g` there and fails. The length test comes first
    // and keeps that index inside the text.
    return text.length() > value.length() && text[value.length()] == u'-' &&
           equals(value, UnicodeString(text, 0, value.length()), element);
}

bool PrefixMatchAttributeCondition::testValue(const UnicodeString& text, XcssElement* element) const
{
    // The empty value is excluded because every text begins with it; the suffix and substring
    // tests exclude it for the same reason.
    return !value.isEmpty() && text.length() >= value.length() &&
           equals(value, UnicodeString(text, 0, value.length()), element);
}

bool SuffixMatchAttributeCondition::testValue(const UnicodeString& text, XcssElement* element) const
{
    // The length test also keeps the start index from going negative: value `.pdf` on text `a.pdf`
    // starts at 5 - 4 = 1.
    return !value.isEmpty() && text.length() >= value.length() &&
           equals(value, UnicodeString(text, text.length() - value.length()), element);
}

bool SubstringMatchAttributeCondition::testValue(const UnicodeString& text, XcssElement* element) const
{
    if (value.isEmpty())
        return false;
    if (ignoreCase && element->isHTML())
        return lowered(text).indexOf(lowered(value)) >= 0;
    return text.indexOf(value) >= 0;
}

IdCondition::IdCondition(const UnicodeString& id) : AttributeCondition(UnicodeString(), UnicodeString(), false, id)
{
    // The base constructor has counted an attribute in place 2; that is taken back and counted as
    // an id in place 1.
    specificity.counts[2] -= 1;
    specificity.counts[1] = 1;
}

UnicodeString IdCondition::getConditionText() const
{
    return UnicodeString(u"#") + CSSParser::escape(value, 0);
}

bool IdCondition::match(XcssElement* element) const
{
    // Presence is asked before the text is compared, so an absent id, read as empty text, cannot
    // equal an empty value. An id in no namespace and an `xml:id` are both accepted, and an
    // element with both matches by either. Case counts.
    if (element->hasAttributeNS({}, s_idAttribute) && attributeText(element, {}, s_idAttribute) == value)
        return true;
    return element->hasAttributeNS(s_xmlNamespace, s_idAttribute) &&
           attributeText(element, s_xmlNamespace, s_idAttribute) == value;
}

ClassCondition::ClassCondition(const UnicodeString& className)
    : AttributeCondition(UnicodeString(), UnicodeString(), false, className)
{
}

UnicodeString ClassCondition::getConditionText() const
{
    return UnicodeString(u".") + CSSParser::escape(value, 0);
}

bool ClassCondition::match(XcssElement* element) const
{
    // The class attribute is read as a word list, so `.note` matches `class="big note"`. The base
    // was built without an attribute name, so ignoreCase is false and class names compare with
    // case.
    return isOneOf(value, attributeText(element, {}, s_classAttribute), element);
}

// The name goes into the base's value, where match and getConditionText read it. It must come in
// lower-cased, since match compares it exactly with lower-case names.
PseudoClassCondition::PseudoClassCondition(const UnicodeString& lowerName)
    : AttributeCondition(UnicodeString(), UnicodeString(), true, lowerName), pseudoClass(ZuName::find(lowerName))
{
}

UnicodeString PseudoClassCondition::getConditionText() const
{
    return UnicodeString(u":") + CSSParser::escape(value, 0);
}

bool PseudoClassCondition::match(XcssElement* element) const
{
    if (value == u"empty")
        return element->isEmpty();
    if (value == u"link")
        return element->isLink();
    if (value == u"root")
        return isRootElement(element);
    // The root is usually the only element under the document, so it has to be excluded explicitly
    // to agree with the positional conditions.
    if (value == u"only-child")
        return element->isOnlyChild() && !isRootElement(element);
    if (value == u"only-of-type")
        return element->isOnlyOfType() && !isRootElement(element);
    // A name not tested above matches nothing, so a rule with an unknown pseudo-class never
    // applies through it.
    return false;
}

LangCondition::LangCondition(const UnicodeString& text) : value(text), language(text)
{
    specificity.counts[2] = 1;
}

bool LangCondition::match(XcssElement* element) const
{
    // The element's own answer: its attributes by the document's syntax, else its parent's, else the document's
    // declared or computed language.
    const ZuCommonNS::ZuLang own = element->getLang(true);
    // An element without a language matches only a selector that names none either; the comparison
    // below would have nothing to compare.
    if (own.getLanguage().isEmpty())
        return language.getLanguage().isEmpty();
    // The country counts only when the selector gives one: `:lang(en)` matches an element in
    // en-US, whereas `:lang(en-US)` does not match one in en-GB. The script is compared in either
    // case.
    return own.getISO3Language() == language.getISO3Language() &&
           (language.getCountry().isEmpty() || own.getCountry() == language.getCountry()) &&
           own.getScript() == language.getScript();
}

ElementCondition::ElementCondition(const UnicodeString& namePrefix, const UnicodeString& name)
    : prefix(namePrefix), localName(nameOf(name)), localNameLow(nameOf(lowered(name))), universal(name == u"*")
{
    // The universal name adds no weight, so `*.note` and `.note` are equally specific.
    if (!universal)
        specificity.counts[3] = 1;
}

UnicodeString ElementCondition::getConditionText() const
{
    if (!universal)
        return CSSParser::makeCssName(prefix, localName.isEmpty() ? UnicodeString() : localName.toString());
    // The universal name is written as it stands, not escaped.
    UnicodeString text = CSSParser::makeCssName(prefix, u"x");
    // The `x` is only a placeholder that lets makeCssName write the prefix; cutting off the last
    // character leaves the prefix part, to which the star is added.
    text.truncate(text.length() - 1);
    return text + u"*";
}

bool ElementCondition::matchPrefix(XcssElement* element) const
{
    // A bogus string differs from an empty one here: a bogus prefix asks for an element in no
    // namespace, while an empty one leaves the choice to the resolved namespace below.
    if (prefix.isBogus())
        return element->getNamespaceUri().isEmpty();
    return anyNamespace || element->getNamespaceUri() == namespaceId;
}

bool ElementCondition::equalsLocalName(XcssElement* element) const
{
    // Equal names are equal lower-cased too, so names that differ lower-cased differ in either syntax: only a
    // name that may match asks the document for its syntax. In HTML syntax the lower-cased names decide; in any
    // other the names as written.
    if (localNameLow != element->getLocalNameLow())
        return false;
    return element->isHTMLSyntax() || localName == element->getLocalName();
}

bool ElementCondition::match(XcssElement* element) const
{
    if (!matchPrefix(element))
        return false;
    // `*` takes any element of a fitting namespace but no pseudo-element; those are matched by
    // PseudoElementSelector.
    if (universal && !element->isPseudoElement())
        return true;
    return !universal && equalsLocalName(element);
}

void ElementCondition::resolveNamespaceUri(CSSRule* rule)
{
    // The lookup is made for an empty prefix too, so a default namespace declared for the sheet
    // restricts unprefixed type names.
    if (rule)
        namespaceId = nameOf(rule->lookupNamespaceUri(prefix.isBogus() ? UnicodeString() : prefix));
    // Without a prefix and without a default namespace any element will do; so it will when the
    // prefix resolves to `*`. A bogus prefix has length 0 and may set the flag as well, but
    // matchPrefix decides that case before reading it.
    anyNamespace = (prefix.length() == 0 && namespaceId.isEmpty()) || namespaceId == s_anyNamespace;
}

// --- Selectors.

ElementSelector::ElementSelector(const UnicodeString& prefix, const UnicodeString& localName)
    : condition(ZuCommonNS::makeZu<ElementCondition>(prefix, localName))
{
    specificity.add(condition->specificity);
}

UnicodeString PseudoElementSelector::getSelectorText() const
{
    return UnicodeString(u"::") + condition->localName.toString();
}

bool PseudoElementSelector::match(XcssElement* element) const
{
    // Only the name is compared, and only on an element that already is a pseudo-element. On its
    // owner this fails, which is what leads the combinators to makeSubjectPseudoElement.
    return element->isPseudoElement() && element->getLocalName() == condition->localName;
}

ConditionalSelector::ConditionalSelector(ZuPtr<Condition> test, ZuPtr<Selector> typeSelector)
    : condition(std::move(test)), selector(std::move(typeSelector))
{
    // Either part may be missing: `.note` has only a condition and weighs {0,0,1,0}; `p.note` adds
    // the type and weighs {0,0,1,1}.
    if (selector)
        specificity.add(selector->specificity);
    if (condition)
        specificity.add(condition->specificity);
}

UnicodeString ConditionalSelector::getSelectorText() const
{
    UnicodeString text;
    if (selector)
        text += selector->getSelectorText();
    if (condition)
        text += condition->getConditionText();
    return text;
}

bool ConditionalSelector::match(XcssElement* element) const
{
    // The type test comes first, so the condition, which may count siblings or read computed
    // values, runs only for elements of the right type.
    if (selector && !selector->match(element))
        return false;
    return !condition || condition->match(element);
}

void ConditionalSelector::resolveNamespaceUri(CSSRule* rule)
{
    if (selector)
        selector->resolveNamespaceUri(rule);
    if (condition)
        condition->resolveNamespaceUri(rule);
}

NegativeSelector::NegativeSelector(ZuPtr<Selector> firstPart, ZuPtr<Selector> secondPart)
    : first(std::move(firstPart)), second(std::move(secondPart))
{
}

UnicodeString NegativeSelector::getSelectorText() const
{
    // The second part is written inside `:not(...)`, after the first; a missing first part leaves
    // just the `:not(...)`.
    UnicodeString text = first ? first->getSelectorText() : UnicodeString();
    return text + u":not(" + (second ? second->getSelectorText() : UnicodeString()) + u")";
}

void NegativeSelector::resolveNamespaceUri(CSSRule* rule)
{
    if (first)
        first->resolveNamespaceUri(rule);
    if (second)
        second->resolveNamespaceUri(rule);
}

CombinatorSelector::CombinatorSelector(ZuPtr<Selector> firstPart, ZuPtr<Selector> secondPart)
    : first(std::move(firstPart)), second(std::move(secondPart))
{
    // The combinator itself carries no weight: `div p` and `div > p` both come to {0,0,0,2}.
    if (first)
        specificity.add(first->specificity);
    if (second)
        specificity.add(second->specificity);
}

void CombinatorSelector::resolveNamespaceUri(CSSRule* rule)
{
    if (first)
        first->resolveNamespaceUri(rule);
    if (second)
        second->resolveNamespaceUri(rule);
}

UnicodeString CombinatorSelector::joinText(const char16_t* separator) const
{
    UnicodeString text = first ? first->getSelectorText() : UnicodeString();
    // A sibling combinator is written whenever there is a left part. For the others the separator
    // is dropped before a pseudo-element, because `p::before` is held as a combinator of `p` and
    // `::before` and must not come out as `p ::before`.
    if (getSelectorType() == sibling || getSelectorType() == directAdjacent) {
        if (first)
            text += separator;
    } else if (second && second->getSelectorType() != pseudoElement) {
        text += separator;
    }
    if (second)
        text += second->getSelectorText();
    return text;
}

// --- Combinators, and the cut-off of hopeless walks.
//
// `div p span` tried on a span walks its ancestors for a `p` and, from each, the ancestors above for a `div`. When
// the walk for `div` runs out from one `p`, none can be found above any higher `p` either, so the outer walk stops
// there instead of walking to the root again from every ancestor. A combinator answers `failedAbove` when its
// failure holds for every node whose ancestors are among the element's; the only node where that may not hold
// is a footnote call, whose ancestor walk starts at its previous sibling, so those are still tried.

namespace {

// Plain `failed` speaks for the one element tried; only `failedAbove` lets an outer walk skip the
// remaining nodes.
enum class Outcome
{
    matched,
    failed,
    failedAbove,
};

// Declared ahead because the combinator functions and outcomeOf call each other.
Outcome outcomeOf(const Selector* selector, XcssElement* element);

// Tried on the element that would own it, a selector whose subject is a pseudo-element makes that pseudo-element
// when the rest of the selector matches; the pseudo-element is then matched when its own turn comes. Markers and
// note calls and markers are made by their own code, so a descendant selector leaves them.
void makeSubjectPseudoElement(const CombinatorSelector& selector, XcssElement* element, bool descendant)
{
    // The element tried must be a possible owner, so pseudo-elements are left out; otherwise a
    // pseudo-element could be given further ones by the same rule.
    if (selector.second->getSelectorType() != Selector::pseudoElement || element->isPseudoElement())
        return;
    const ZuName name = static_cast<const PseudoElementSelector&>(*selector.second).condition->localName;
    if (descendant) {
        static const ZuName s_madeElsewhere[] = {ZuName(u"marker"), ZuName(u"footnote-call"),
                                                 ZuName(u"footnote-marker"), ZuName(u"sidenote-call"),
                                                 ZuName(u"sidenote-marker")};
        if (std::find(std::begin(s_madeElsewhere), std::end(s_madeElsewhere), name) != std::end(s_madeElsewhere))
            return;
    }
    // Matching thus changes the tree: a selector that answers "no" for the owner may have added a
    // node to it. Code that walks the tree while matching must allow for new pseudo-elements.
    if (selector.first->match(element))
        element->makePseudoElement(name);
}

Outcome descendantOutcome(const CombinatorSelector& selector, XcssElement* element)
{
    if (!selector.first || !selector.second)
        return Outcome::failed;
    // The subject is tested before any walk, so most elements are settled without looking at an
    // ancestor. The answer is plain `failed`, as the subject's failure says nothing about other
    // nodes.
    if (!selector.second->match(element)) {
        makeSubjectPseudoElement(selector, element, true);
        return Outcome::failed;
    }
    XcssElement* node = nullptr;
    if (element->isA(s_footnoteCallType)) {
        // A footnote call counts the nearest formatting object before it as its first ancestor.
        // The loop goes on from there to that sibling's parent, which is also the call's own, so
        // the regular ancestors are still visited.
        ZuCommonNS::ZuNode* sibling = element->getPreviousSibling();
        while (sibling && !(sibling->isA(FObject::s_typeID) && static_cast<FObject*>(sibling)->isFO()))
            sibling = sibling->getPreviousSibling();
        node = asElement(sibling);
    }
    // Also reached by a call with no such sibling, or whose sibling is not an element of this
    // kind; its walk then starts at the parent like any other.
    if (!node)
        node = asElement(element->getParentNode());
    const bool marker = element->isA(s_markerType) && element->getLocalName() == ZuName(u"marker");
    // An ancestor of another name than the one the ancestor part's subject requires fails that part at once.
    const ZuName ancestorName = SelectorList::subjectName(selector.first.get());
    // Once set it stays set: the walk goes on up, but only footnote calls are still tried, and a
    // marker can still come to its list item.
    bool hopeless = false;
    for (; node; node = asElement(node->getParentNode())) {
        // An empty ancestorName means the ancestor part requires no particular name, so every
        // ancestor is tried. The cheap name comparison spares the recursive call for the rest.
        if ((!hopeless || node->isA(s_footnoteCallType)) &&
            (ancestorName.isEmpty() || node->getLocalNameLow() == ancestorName)) {
            const Outcome outcome = outcomeOf(selector.first.get(), node);
            if (outcome == Outcome::matched)
                return Outcome::matched;
            hopeless = hopeless || outcome == Outcome::failedAbove;
        }
        // A marker looks no further than its nearest list item, which has itself been tried just
        // before. The walk was cut short, so the answer must be `failed`: higher ancestors were
        // not examined and may match for another node.
        if (marker && node->getDisplayModel() && node->getDisplayModel()->getName() == s_listItemModel)
            return Outcome::failed;
    }
    // Every ancestor was tried or ruled out, so a node higher up, whose ancestors are a subset of
    // these, cannot find one either.
    return Outcome::failedAbove;
}

Outcome childOutcome(const CombinatorSelector& selector, XcssElement* element)
{
    if (!selector.first || !selector.second)
        return Outcome::failed;
    if (!selector.second->match(element)) {
        makeSubjectPseudoElement(selector, element, false);
        return Outcome::failed;
    }
    XcssElement* parent = asElement(element->getParentNode());
    // Pseudo-elements between the element and its parent are passed over, so `p > b` still matches
    // when the `b` sits inside a pseudo-element of the `p`.
    while (parent && parent->isPseudoElement())
        parent = asElement(parent->getParentNode());
    if (!parent)
        return Outcome::failed;
    // The parent's answer is passed on unchanged. In `div p > b i`, if no `div` is found above the
    // `p`, the `failedAbove` reaches the walk for `i`, which then stops trying higher `b`
    // elements.
    return outcomeOf(selector.first.get(), parent);
}

Outcome siblingOutcome(const CombinatorSelector& selector, XcssElement* element)
{
    if (!selector.first || !selector.second || !selector.second->match(element))
        return Outcome::failed;
    bool hopeless = false;
    for (ZuCommonNS::ZuNode* node = element->getPreviousSibling(); node; node = node->getPreviousSibling()) {
        XcssElement* sibling = asElement(node);
        // Siblings share their ancestors, so a `failedAbove` from one holds for the rest of them;
        // footnote calls are the exception because their walk begins at a sibling.
        if (!sibling || (hopeless && !sibling->isA(s_footnoteCallType)))
            continue;
        const Outcome outcome = outcomeOf(selector.first.get(), sibling);
        if (outcome == Outcome::matched)
            return Outcome::matched;
        hopeless = hopeless || outcome == Outcome::failedAbove;
    }
    // Ordinary failures concern only these siblings: an ancestor of the element has other
    // siblings, which may match, so the outer walk must go on.
    return hopeless ? Outcome::failedAbove : Outcome::failed;
}

Outcome directAdjacentOutcome(const CombinatorSelector& selector, XcssElement* element)
{
    if (!selector.first || !selector.second || !selector.second->match(element))
        return Outcome::failed;
    ZuCommonNS::ZuNode* node = element->getPreviousSibling();
    // Text between two elements does not keep them from being adjacent, whether it is white space
    // or words.
    while (node && node->isText())
        node = node->getPreviousSibling();
    XcssElement* sibling = asElement(node);
    // A footnote call standing directly before the element is stepped over, so that a note does
    // not come between `h1` and `p` in `h1 + p`.
    if (sibling && sibling->isA(s_footnoteCallType))
        sibling = asElement(sibling->getPreviousSibling());
    if (!sibling)
        return Outcome::failed;
    // A hopeless answer holds for the previous sibling of any node whose ancestors are among the element's.
    return outcomeOf(selector.first.get(), sibling);
}

Outcome outcomeOf(const Selector* selector, XcssElement* element)
{
    // The type decides the cast, so each of the four combinator types must belong to a
    // CombinatorSelector. The other selectors look at no ancestors through this path and can
    // answer only for the element itself.
    switch (selector->getSelectorType()) {
    case Selector::descendant:
        return descendantOutcome(static_cast<const CombinatorSelector&>(*selector), element);
    case Selector::child:
        return childOutcome(static_cast<const CombinatorSelector&>(*selector), element);
    case Selector::sibling:
        return siblingOutcome(static_cast<const CombinatorSelector&>(*selector), element);
    case Selector::directAdjacent:
        return directAdjacentOutcome(static_cast<const CombinatorSelector&>(*selector), element);
    default:
        return selector->match(element) ? Outcome::matched : Outcome::failed;
    }
}

} // namespace

bool DescendantSelector::match(XcssElement* element) const
{
    // The public answer drops the difference between the two failures. Nested combinators
    // therefore go through outcomeOf, not match; calling match there would lose the cut-off.
    return descendantOutcome(*this, element) == Outcome::matched;
}

bool ChildSelector::match(XcssElement* element) const
{
    return childOutcome(*this, element) == Outcome::matched;
}

bool SiblingSelector::match(XcssElement* element) const
{
    return siblingOutcome(*this, element) == Outcome::matched;
}

bool DirectAdjacentSelector::match(XcssElement* element) const
{
    return directAdjacentOutcome(*this, element) == Outcome::matched;
}

// --- The element tests of pseudo-classes.

bool XcssElement::isOnlyChild() const
{
    ZuCommonNS::ZuNode* parent = getParentNode();
    if (!parent)
        return false;
    // Looks at the siblings on both sides, unlike a count from the first. Text and pseudo-elements
    // do not stop an element from being the only child.
    for (ZuCommonNS::ZuNode* node = parent->getFirstChild(); node; node = node->getNextSibling())
        if (XcssElement* child = asElement(node); child && child != this && !child->isPseudoElement())
            return false;
    return true;
}

bool XcssElement::isOnlyOfType() const
{
    ZuCommonNS::ZuNode* parent = getParentNode();
    if (!parent)
        return false;
    for (ZuCommonNS::ZuNode* node = parent->getFirstChild(); node; node = node->getNextSibling())
        if (XcssElement* child = asElement(node);
            child && child != this && !child->isPseudoElement() && child->getLocalName() == getLocalName())
            return false;
    return true;
}

bool XcssElement::isEmpty() const
{
    // Comments and other nodes that are neither text nor elements are ignored. Any text of
    // non-zero length counts, a single space included.
    for (ZuCommonNS::ZuNode* node = getFirstChild(); node; node = node->getNextSibling()) {
        if (node->isText()) {
            if (node->getText().length() > 0)
                return false;
            continue;
        }
        XcssElement* child = asElement(node);
        if (!child)
            continue;
        if (!child->isPseudoElement())
            return false;
        // Content generated before or after does not fill the element, so a rule that adds
        // `::before` to an `:empty` element does not stop it from matching. Any other
        // pseudo-element counts by what it holds, hence the recursion.
        if (!child->isA(s_beforeType) && !child->isA(s_afterType) && !child->isEmpty())
            return false;
    }
    return true;
}

bool XcssElement::isLink() const
{
    // The attribute tests come first because they are cheap; the computed property at the end is
    // needed only for elements that carry the extension attribute.
    if (hasAttributeNS(s_xlinkNamespace, s_hrefAttribute))
        return true;
    if (isHTML() && getLocalName() == ZuName(u"a") && hasAttributeNS({}, s_hrefAttribute))
        return true;
    // An internal destination given as our extension links too, once it computes to something.
    if (!hasAttributeNS(ZuCommonNS::name::ns_extensions, ZuCommonNS::name::internal_destination))
        return false;
    // Built once, on the first call that gets this far, and shared by all elements afterwards.
    static const FPName s_destination = [] {
        FPName property;
        property.construct(ZuCommonNS::name::ns_extensions, ZuCommonNS::name::internal_destination, true);
        return property;
    }();
    const ZuValue destination = getComputedProperty(s_destination, nullptr, nullptr, 0);
    // The value may compute to a name or a string, and an empty one of either kind is no
    // destination. A value of another kind makes a link unless it is null.
    if (destination.isName())
        return !destination.getNameValue().isEmpty();
    if (destination.isString())
        return destination.getStringValue().length() > 0;
    return !destination.isNull();
}

} // namespace GyrEngine
