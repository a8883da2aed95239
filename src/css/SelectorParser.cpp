// The selector parser: a comma-separated selector group into a SelectorList of selectors and conditions. One bad
// selector empties the whole group, so the rule it stands in applies to nothing.
#include "css/CSSParser.h"
#include "css/CSSStyleSheet.h"
#include "css/Selector.h"
#include "css/SelectorList.h"
#include "css/XcssElement.h"

#include <cmath>
#include <limits>
#include <unicode/locid.h>

namespace GyrEngine {

using ZuCommonNS::makeZu;

namespace {

// Token flags for the places where white space means nothing. Calls that pass skipComments alone
// stand where it matters: `a .b` is two compounds and `a.b` is one.
constexpr int s_commentsAndSpace = CSSParser::skipComments | CSSParser::skipWhitespaces;

bool startsCondition(std::int32_t kind)
{
    return kind == u'.' || kind == tokHash || kind == u':' || kind == u'[';
}

bool isOneColonPseudoElement(const UnicodeString& name)
{
    return name == u"before" || name == u"after" || name == u"first-letter" || name == u"first-line";
}

// A number of an an+b argument as a 32-bit integer, truncated toward zero and held to the 32-bit range.
std::int32_t toInteger(double number)
{
    // NaN fails both range tests below and would reach the cast, whose result is undefined for it.
    if (std::isnan(number))
        return 0;
    const double truncated = std::trunc(number);
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined. 2.9 gives 2, -2.9 gives -2 and 1e10 gives 2147483647.
    if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(truncated);
}

// Moves a new object of a derived class into an owner of its base.
template <class T, class U> void assign(ZuPtr<T>& owner, ZuPtr<U> object)
{
    owner = ZuPtr<T>(std::move(object));
}

ZuPtr<Condition> joined(ZuPtr<Condition> before, ZuPtr<Condition> next)
{
    if (!before)
        return next;
    return ZuPtr<Condition>(makeZu<AndCondition>(std::move(before), std::move(next)));
}

} // namespace

// --- The list.

SelectorList::SelectorList() = default;
SelectorList::~SelectorList() = default;

// Parses the text into this very list. parseSelectors appends, so selectors the list already holds
// stay in place, and a text with an error adds none.
void SelectorList::setSelectorText(const UnicodeString& text, CSSTextPosition* position)
{
    auto parser = makeZu<CSSParser>(text, styleSheet ? styleSheet->formatter : nullptr, UnicodeString());
    parser->styleSheet = styleSheet;
    if (position)
        parser->offset = *position;
    parser->parseSelectors(ZuPtr<SelectorList>(this));
}

UnicodeString SelectorList::getSelectorText() const
{
    UnicodeString text;
    for (const ZuPtr<Selector>& selector : selectors) {
        if (!text.isEmpty())
            text += u", ";
        text += selector->getSelectorText();
    }
    return text;
}

int SelectorList::getLength() const
{
    return static_cast<int>(selectors.size());
}

Selector* SelectorList::getMatchSelector(XcssElement* element) const
{
    return getMatchSelector(element, {});
}

// Returns the matching selector of highest specificity, the later one of equals, or null when none
// matches. `subjectNames` is an optional shortcut with one name per selector, as subjectName()
// yields it; it is ignored when the counts differ, and an empty name means the selector has to be
// tried on any element.
Selector* SelectorList::getMatchSelector(XcssElement* element, const std::vector<ZuName>& subjectNames) const
{
    const bool named = subjectNames.size() == selectors.size();
    const ZuName elementName = named ? element->getLocalNameLow() : ZuName();
    Selector* best = nullptr;
    SelectorSpecificity bestCounts;
    // Every selector is tried, also after one matched: matching creates pseudo-elements.
    for (std::size_t i = 0; i < selectors.size(); ++i) {
        // For `h1, p` with the names h1 and p, a p element skips the first selector without a
        // match call. A selector with a pseudo-element subject must carry an empty name, or the
        // pseudo-element that match() creates would be missing.
        if (named && !subjectNames[i].isEmpty() && subjectNames[i] != elementName)
            continue;
        const ZuPtr<Selector>& selector = selectors[i];
        if (selector->match(element) && selector->specificity.compare(bestCounts) >= 0) {
            best = selector.get();
            bestCounts = selector->specificity;
        }
    }
    return best;
}

// Finds the lower-cased local name an element must have for the selector to match, or an empty
// name when none can be told. `div > p.note` goes from the child selector to its second part, then
// to the type selector, and gives p; `*`, `.note` and `p::before` give an empty name.
ZuName SelectorList::subjectName(const Selector* selector)
{
    if (!selector)
        return {};
    switch (selector->getSelectorType()) {
    case Selector::element: {
        // The type selector compares the lower-cased names first, and a universal one matches any name.
        const ElementCondition* condition = static_cast<const ElementSelector*>(selector)->condition.get();
        return condition->universal ? ZuName() : condition->localNameLow;
    }
    case Selector::conditional:
        // Its type selector is tried before its conditions.
        return subjectName(static_cast<const ConditionalSelector*>(selector)->selector.get());
    case Selector::descendant:
    case Selector::child:
    case Selector::sibling:
    case Selector::directAdjacent: {
        // The subject is tried first; only a pseudo-element subject makes something when it fails.
        const auto* combinator = static_cast<const CombinatorSelector*>(selector);
        if (!combinator->first || !combinator->second)
            return {};
        const std::int32_t subjectType = combinator->second->getSelectorType();
        return subjectType == Selector::element || subjectType == Selector::conditional
                   ? subjectName(combinator->second.get())
                   : ZuName();
    }
    default:
        return {};
    }
}

void SelectorList::resolveNamespaceUri(CSSRule* rule)
{
    for (const ZuPtr<Selector>& selector : selectors)
        selector->resolveNamespaceUri(rule);
}

// --- The parser.

ZuPtr<SelectorList> CSSParser::parseSelectors(ZuPtr<SelectorList> list)
{
    if (!list) {
        list = makeZu<SelectorList>();
        list->styleSheet = styleSheet;
    }
    // Failure cuts the list back to this length, so selectors that stood in it before the call
    // survive.
    const std::size_t held = list->selectors.size();
    bool failed = false;
    // The loop keeps parsing after a failure so that the remaining selectors are consumed, but
    // adds none of them. A missing selector counts as a failure as well: `a,,b` and `a,` both add
    // nothing.
    do {
        ZuPtr<Selector> selector = parseSelector();
        if (!selector) {
            list->selectors.resize(held);
            failed = true;
        } else if (!failed) {
            list->selectors.push_back(std::move(selector));
        }
    } while (skipSeparator(u',', s_commentsAndSpace));

    skipWhitespace();
    if (list->selectors.size() == held)
        return list;
    const std::int32_t kind = m_token ? m_token->kind : tokEnd;
    if (kind == tokEnd || kind == u'{')
        return list;
    // A group has to end at the end of the text or at `{`. Anything else, such as the `)` in `a b)
    // {`, voids the selectors just added, and skipRule() is left to pass over the rest.
    parseError(QmEngineErrorCode::CssInvalidSeparatorEnd, m_token.get());
    list->selectors.resize(held);
    nextToken(s_commentsAndSpace);
    skipRule(false);
    return list;
}

// Builds the tree from left to right, the finished part becoming the first operand of the next
// combinator: `a > b c` becomes Descendant(Child(a, b), c). Returns null on an error and also when
// no selector stands here; parseSelectors treats both as a failure.
ZuPtr<Selector> CSSParser::parseSelector()
{
    ZuPtr<Selector> built;
    std::int32_t combinator = tokNone;
    bool pseudoElementAttached = false;
    ZuPtr<CSSToken> lastToken;
    // Cleared for each selector. parseSimpleSelector and parseCondition return null both for an
    // error and for nothing found, and this flag tells the two apart.
    m_selectorError = false;
    for (int compounds = 0;; ++compounds) {
        if (compounds >= s_maxNesting) {
            refuseRest(u"selectors of more than 64 compounds", m_token.get());
            return nullptr;
        }
        UnicodeString name;
        ZuPtr<Selector> simple = parseSimpleSelector(name);
        if (!simple) {
            // A compound that failed with an error drops the selector, also after white space (`div p#1a`).
            if (m_selectorError || combinator != tokNone)
                return nullptr;
            return built;
        }
        // A pseudo-element must come last. The test waits until another compound has actually been
        // read, because the selector may end here: `p::before b` and `p::before.x` fail,
        // `p::before` does not.
        if (pseudoElementAttached) {
            parseError(QmEngineErrorCode::CssInvalidSelectorAfterPseudoElement, lastToken.get());
            return nullptr;
        }
        ZuPtr<Selector> setAside;
        // A pseudo-element alone after a combinator gets a universal selector to stand on: `div
        // ::before` becomes Descendant(Descendant(div, *), ::before).
        if (built && simple->getSelectorType() == Selector::pseudoElement) {
            setAside = std::move(simple);
            assign(simple, makeZu<ElementSelector>(UnicodeString(), UnicodeString(u"*")));
        }
        if (!built)
            built = std::move(simple);
        else if (combinator == u'>')
            assign(built, makeZu<ChildSelector>(std::move(built), std::move(simple)));
        else if (combinator == u'~')
            assign(built, makeZu<SiblingSelector>(std::move(built), std::move(simple)));
        else if (combinator == u'+')
            assign(built, makeZu<DirectAdjacentSelector>(std::move(built), std::move(simple)));
        else
            assign(built, makeZu<DescendantSelector>(std::move(built), std::move(simple)));

        if (setAside) {
            assign(built, makeZu<DescendantSelector>(std::move(built), std::move(setAside)));
            pseudoElementAttached = true;
        } else if (!name.isEmpty()) {
            // `p::before` becomes Child(p, before), while a name outside the four one-colon names,
            // such as `::selection`, is attached as a descendant. A pseudo-element set aside above
            // is a descendant whatever its name.
            auto pseudo = makeZu<PseudoElementSelector>(name);
            if (isOneColonPseudoElement(name))
                assign(built, makeZu<ChildSelector>(std::move(built), std::move(pseudo)));
            else
                assign(built, makeZu<DescendantSelector>(std::move(built), std::move(pseudo)));
            pseudoElementAttached = true;
        }

        // White space is skipped here because it is itself the descendant combinator: a token
        // other than `>`, `~` or `+` goes back, and the next round either reads a compound from it
        // or ends the selector.
        const std::int32_t kind = nextToken(s_commentsAndSpace);
        lastToken = m_token;
        if (kind == u'>' || kind == u'~' || kind == u'+') {
            combinator = kind;
        } else {
            combinator = tokNone;
            if (kind != tokEnd)
                pushBack();
        }
    }
}

// Reads one compound, an optional type name followed by conditions. A pseudo-element at its end is
// passed back through `pseudoElementName` for the caller to attach; standing alone, it is the
// returned selector itself. Null without m_selectorError means that no compound starts here.
ZuPtr<Selector> CSSParser::parseSimpleSelector(UnicodeString& pseudoElementName)
{
    while (skipWhitespace()) {
    }
    m_compoundConditions = 0;
    ZuPtr<Selector> typeSelector;
    UnicodeString prefix;
    UnicodeString local;
    if (parseCssName(prefix, local))
        assign(typeSelector, makeZu<ElementSelector>(prefix, local));

    auto peek = [this] {
        const std::int32_t kind = nextToken(skipComments);
        if (kind != tokEnd)
            pushBack();
        return kind;
    };
    if (!startsCondition(peek()))
        return typeSelector;

    ZuPtr<Condition> condition = parseCondition(pseudoElementName);
    if (!condition) {
        if (m_selectorError || pseudoElementName.isEmpty())
            return nullptr;
        if (typeSelector)
            return typeSelector;
        auto pseudo = makeZu<PseudoElementSelector>(pseudoElementName);
        // Cleared because the name now lives in the returned selector; left set, it would make
        // parseSelector attach the pseudo-element a second time.
        pseudoElementName.remove();
        return pseudo;
    }
    while (pseudoElementName.isEmpty() && startsCondition(peek())) {
        ZuPtr<Condition> next = parseCondition(pseudoElementName);
        if (m_selectorError)
            return nullptr;
        assign(condition, makeZu<AndCondition>(std::move(condition), std::move(next)));
    }
    return makeZu<ConditionalSelector>(std::move(condition), std::move(typeSelector));
}

// Gathers a run of conditions into one AND chain and puts back the token that ends it. There are
// three outcomes: the conditions with an empty name; a filled `pseudoElementName`, with the
// conditions before it or null; or null with m_selectorError set after an error.
ZuPtr<Condition> CSSParser::parseCondition(UnicodeString& pseudoElementName)
{
    pseudoElementName.remove();
    ZuPtr<Condition> conditions;
    auto fail = [this](QmEngineErrorCode code, const CSSToken* token, const UnicodeString& arg = {}) {
        parseError(code, token, arg);
        m_selectorError = true;
        return ZuPtr<Condition>();
    };
    for (;;) {
        if (conditions && ++m_compoundConditions >= s_maxNesting) {
            refuseRest(u"compounds of more than 64 conditions", m_token.get());
            m_selectorError = true;
            return nullptr;
        }
        const std::int32_t kind = nextToken(skipComments);
        if (kind == u'.') {
            if (nextToken(skipComments) != tokIdent)
                return fail(QmEngineErrorCode::CssInvalidClassAttribute, m_token.get());
            conditions = joined(std::move(conditions), makeZu<ClassCondition>(m_token->text));
        } else if (kind == tokHash) {
            // Cuts the `#` off the source text. The check is needed because a hash token may hold
            // something that is no identifier, as in `#1a`.
            UnicodeString id(m_token->sourceText, 1);
            if (!checkIdent(id))
                return fail(QmEngineErrorCode::CssInvalidIdAttribute, m_token.get());
            conditions = joined(std::move(conditions), makeZu<IdCondition>(id));
        } else if (kind == u'[') {
            ZuPtr<Condition> attribute = parseAttributeCondition();
            if (!attribute)
                return nullptr;
            conditions = joined(std::move(conditions), std::move(attribute));
        } else if (kind == u':') {
            ZuPtr<Condition> pseudo = parsePseudoCondition(pseudoElementName);
            if (m_selectorError)
                return nullptr;
            if (!pseudoElementName.isEmpty())
                return conditions;
            conditions = joined(std::move(conditions), std::move(pseudo));
        } else {
            if (kind != tokEnd)
                pushBack();
            return conditions;
        }
    }
}

ZuPtr<Condition> CSSParser::parseAttributeCondition()
{
    skipWhitespace();
    UnicodeString prefix;
    UnicodeString name;
    if (!parseCssName(prefix, name)) {
        nextToken(skipComments);
        if (m_token->kind != tokEnd)
            pushBack();
        parseError(m_token->kind == u']' ? QmEngineErrorCode::CssMissingAttributeName
                                         : QmEngineErrorCode::CssInvalidAttributeName,
                   m_token.get());
        m_selectorError = true;
        return nullptr;
    }
    ZuPtr<AttributeCondition> condition;
    const std::int32_t op = nextToken(s_commentsAndSpace);
    // The five match operators must lie next to one another in the token numbering, tokIncludes
    // highest and tokSubstringMatch lowest. A token numbered between them would pass for an
    // operator and be treated as a plain `=` by the default case.
    if (op == u'=' || (op <= tokIncludes && op >= tokSubstringMatch)) {
        UnicodeString value;
        const std::int32_t kind = nextToken(s_commentsAndSpace);
        if (kind == tokString || kind == tokIdent) {
            value = m_token->text;
        } else {
            // An unquoted value that is no identifier is taken as raw source text, up to where
            // skipUnits() stops. The token goes back before getIndex() so that the text begins
            // with it.
            if (kind != tokEnd)
                pushBack();
            const std::int32_t begin = getIndex();
            skipUnits(nullptr, false);
            value = sourceBetween(begin, getIndex());
            value.trim();
        }
        switch (op) {
        case tokIncludes:
            assign(condition, makeZu<OneOfAttributeCondition>(name, prefix, false, value));
            break;
        case tokDashMatch:
            assign(condition, makeZu<BeginHyphenAttributeCondition>(name, prefix, false, value));
            break;
        case tokPrefixMatch:
            assign(condition, makeZu<PrefixMatchAttributeCondition>(name, prefix, false, value));
            break;
        case tokSuffixMatch:
            assign(condition, makeZu<SuffixMatchAttributeCondition>(name, prefix, false, value));
            break;
        case tokSubstringMatch:
            assign(condition, makeZu<SubstringMatchAttributeCondition>(name, prefix, false, value));
            break;
        default:
            assign(condition, makeZu<AttributeCondition>(name, prefix, false, value));
            break;
        }
    } else {
        if (op != tokEnd)
            pushBack();
        assign(condition, makeZu<AttributeCondition>(name, prefix, true, UnicodeString()));
    }
    if (!skipSeparator(u']', s_commentsAndSpace)) {
        parseError(QmEngineErrorCode::CssMissingClosingParenthesis, m_token.get(), u"]");
        m_selectorError = true;
        return nullptr;
    }
    return condition;
}

ZuPtr<Condition> CSSParser::parsePseudoCondition(UnicodeString& pseudoElementName)
{
    auto fail = [this](QmEngineErrorCode code, const CSSToken* token, const UnicodeString& arg = {}) {
        parseError(code, token, arg);
        m_selectorError = true;
        return ZuPtr<Condition>();
    };
    const std::int32_t kind = nextToken(skipComments);
    if (kind == tokIdent) {
        UnicodeString name(m_token->text);
        name.toLower(icu::Locale::getRoot());
        if (isOneColonPseudoElement(name)) {
            pseudoElementName = name;
            return nullptr;
        }
        // The arguments are a, b, of-type and from-last. With a = 0 and b = 1 the condition is
        // position 1, counted from the start or from the end.
        if (name == u"first-child")
            return makeZu<PositionalCondition>(0, 1, false, false);
        if (name == u"first-of-type")
            return makeZu<PositionalCondition>(0, 1, true, false);
        if (name == u"last-child")
            return makeZu<PositionalCondition>(0, 1, false, true);
        if (name == u"last-of-type")
            return makeZu<PositionalCondition>(0, 1, true, true);
        return makeZu<PseudoClassCondition>(name);
    }
    if (kind == u':') {
        if (nextToken(skipComments) != tokIdent)
            return fail(QmEngineErrorCode::CssInvalidPseudoElement, m_token.get());
        pseudoElementName = m_token->text;
        pseudoElementName.toLower(icu::Locale::getRoot());
        return nullptr;
    }
    if (kind != tokFunction)
        return fail(QmEngineErrorCode::CssUnexpectedToken, m_token.get());

    ZuPtr<CSSToken> function = m_token;
    UnicodeString name(function->text);
    name.toLower(icu::Locale::getRoot());
    skipWhitespace();
    ZuPtr<Condition> condition;
    if (name == u"lang") {
        const std::int32_t argument = nextToken(s_commentsAndSpace);
        if (argument != tokString && argument != tokIdent)
            return fail(QmEngineErrorCode::CssInvalidLangValue, m_token.get());
        assign(condition, makeZu<LangCondition>(m_token->text));
    } else if (name == u"not") {
        // The argument may hold another `:not(`, which comes back here through parseCondition. The
        // check for a nested negation runs after that recursion, so the guard has to bound the
        // depth first.
        NestingGuard guard(*this);
        if (!guard.ok()) {
            m_selectorError = true;
            return nullptr;
        }
        UnicodeString prefix;
        UnicodeString local;
        if (parseCssName(prefix, local)) {
            assign(condition, makeZu<NegativeCondition>(makeZu<ElementCondition>(prefix, local)));
        } else {
            // A local name keeps a pseudo-element in the argument, which is refused, from reaching
            // the caller's `pseudoElementName`. A run such as `:not(.a.b)` is accepted and negated
            // as a whole.
            UnicodeString innerPseudo;
            ZuPtr<Condition> negated = parseCondition(innerPseudo);
            if (m_selectorError)
                return nullptr;
            if (!innerPseudo.isEmpty() || (negated && negated->isA(NegativeCondition::s_typeID)))
                return fail(QmEngineErrorCode::CssInvalidPseudoElement, m_token.get());
            assign(condition, makeZu<NegativeCondition>(std::move(negated)));
        }
    } else {
        std::int32_t a = 0;
        std::int32_t b = 0;
        if (!parsePositionArgument(a, b))
            return nullptr;
        const bool ofType = name == u"nth-of-type" || name == u"nth-last-of-type";
        const bool fromLast = name == u"nth-last-child" || name == u"nth-last-of-type";
        if (name != u"nth-child" && name != u"nth-last-child" && name != u"nth-of-type" && name != u"nth-last-of-type")
            return fail(QmEngineErrorCode::CssInvalidPositionalCondition, m_token.get());
        assign(condition, makeZu<PositionalCondition>(a, b, ofType, fromLast));
    }
    if (!skipSeparator(u')', s_commentsAndSpace))
        return fail(QmEngineErrorCode::CssMissingClosingParenthesis, function.get(), u")");
    return condition;
}

// Reads an an+b argument by collecting its integers; their number and an n word decide what they
// mean. `2n+1` gives 2 and 1, `-n+3` gives -1 and 3, `2n` gives a = 2 with b = 0, and `5` gives a
// = 0 with b = 5.
bool CSSParser::parsePositionArgument(std::int32_t& a, std::int32_t& b)
{
    setIndex(getIndex());
    // The switch is turned off again at the single exit below the loop; a return from inside the
    // loop would leave it on for the tokens that follow.
    restrictedIdentifiers = true;
    std::vector<std::int32_t> integers;
    bool nTerm = false;
    for (bool reading = true; reading;) {
        const std::int32_t kind = nextToken(s_commentsAndSpace);
        switch (kind) {
        case u')':
        case u']':
        case u'}':
        case u';':
            pushBack();
            reading = false;
            break;
        case tokEnd:
            reading = false;
            break;
        case tokNumber:
            integers.push_back(toInteger(m_token->number));
            break;
        case u'-':
            if (nextToken(s_commentsAndSpace) == tokNumber)
                integers.push_back(toInteger(-m_token->number));
            else if (m_token->kind != tokEnd)
                pushBack();
            break;
        case tokIdent: {
            UnicodeString word(m_token->text);
            word.toLower(icu::Locale::getRoot());
            if (word == u"odd" || word == u"even" || word == u"n" || word == u"-n") {
                nTerm = true;
                // A number already read is the coefficient, and the word then adds nothing but
                // nTerm. Without one the word supplies it: odd is 2 and 1, even is 2, n is 1 and
                // -n is -1.
                if (integers.empty()) {
                    if (word == u"odd")
                        integers = {2, 1};
                    else
                        integers.push_back(word == u"even" ? 2 : word == u"n" ? 1 : -1);
                }
            } else {
                // An unknown word empties the list, which the test after the loop turns into an
                // error.
                integers.clear();
                reading = false;
            }
            break;
        }
        default:
            break;
        }
    }
    restrictedIdentifiers = false;
    if (integers.empty() || integers.size() > 2) {
        parseError(QmEngineErrorCode::CssUnexpectedToken, m_token.get());
        m_selectorError = true;
        return false;
    }
    if (integers.size() == 2) {
        a = integers[0];
        b = integers[1];
    } else if (nTerm) {
        a = integers[0];
        b = 0;
    } else {
        a = 0;
        b = integers[0];
    }
    return true;
}

} // namespace GyrEngine
