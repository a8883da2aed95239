// RuleIndex: the style rules of a document's sheets, found by what their selectors' subjects require.
//
// The cascade would otherwise try every rule on every element. The index walks the sheets once, in the cascade's
// order (each sheet's rules, imported sheets where their @import stands, @media blocks whose media apply), numbers
// the style rules in that order and files each under the rightmost compound of each of its selectors: its id, else
// its first class, else its type name, else an attribute it requires (`[dir="rtl"]`); a compound that requires none
// of them (`*`, `:lang(de)`, `:first-child`) is filed under every element. Since matching is what creates
// pseudo-elements, a selector whose subject is a pseudo-element (`p.note::before`) is filed under its owner's compound
// and under the pseudo-element's name.
//
// candidates(element) gives the rules that can match the element, each once, in source order: every rule that
// matches is among them, so trying them in that order gives the cascade exactly what trying all rules would.
// match(element) tries them and answers the matching ones with their best selectors; sibling positions counted
// for one element are remembered while it runs.
//
// The index holds its rules and sheets; build it again when the sheet list changes.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuPtr;

class CSSRule;
class CSSStyleRule;
class Condition;
class CSSStyleSheet;
class Formatter;
class Selector;
class StyleSheet;
class XcssElement;

class RuleIndex
{
public:
    // One style rule in cascade order.
    struct Entry
    {
        ZuPtr<CSSStyleRule> rule;
        // The sheet that holds the rule (through @media rules), and the origin of the top-level sheet it came from.
        CSSStyleSheet* styleSheet = nullptr;
        std::int32_t origin = 0;
        // Its position in the walk; entries are numbered from 0.
        std::uint32_t order = 0;
        // For each of its selectors, the type name its subject requires (SelectorList::subjectName): a rule is
        // filed under the names of all its selectors (`img[width], td[width]`), and tried on an element of one of
        // them, only the selectors of that name need trying.
        std::vector<ZuName> subjectNames;
    };

    // A rule that matched, with the matching selector of greatest specificity.
    struct Match
    {
        const Entry* entry;
        Selector* selector;
    };

    RuleIndex() = default;
    RuleIndex(const RuleIndex&) = delete;
    RuleIndex& operator=(const RuleIndex&) = delete;
    RuleIndex(RuleIndex&&) = default;
    RuleIndex& operator=(RuleIndex&&) = default;

    // Files the rules of the sheets, in list order; media are judged for `formatter` (none: the default medium).
    void build(const std::vector<ZuPtr<StyleSheet>>& sheets, const Formatter* formatter);
    // Files one more sheet's rules after those already filed.
    void addStyleSheet(CSSStyleSheet* sheet, const Formatter* formatter);
    void clear();

    std::size_t size() const noexcept { return m_entries.size(); }
    const Entry& entry(std::size_t order) const { return m_entries[order]; }

    // The rules that can match the element, each once, in source order.
    std::vector<const Entry*> candidates(XcssElement* element) const;
    // The candidates that match, in source order, each with its best selector (SelectorList::getMatchSelector).
    std::vector<Match> match(XcssElement* element) const;

    // Whether a filed selector reads the siblings before its element: a sibling combinator, or a position counted
    // from the first sibling (`:first-child`, `:nth-of-type()`, `:only-child`). Such a selector still reads
    // elements whose pages are done, so they stay in the tree.
    bool readsEarlierSiblings() const noexcept { return m_readsEarlierSiblings; }

private:
    // What a rightmost compound requires of an element.
    enum class KeyKind : std::uint8_t
    {
        anyElement,
        id,
        className,
        typeName,
        pseudoElement,
        attribute, // an attribute the element must have, when nothing narrower is required
        never,     // the selector cannot match (a negative selector)
    };
    struct Key
    {
        KeyKind kind;
        ZuName name;
        // An attribute is filed under its name as written and lower-cased.
        ZuName otherName = {};
        // Whether the attribute condition has a namespace prefix (`*|lang`, `xml|lang`), so that it may read an
        // attribute in a namespace.
        bool prefixed = false;
    };
    using Bucket = std::vector<std::uint32_t>;

    void addSheet(CSSStyleSheet* sheet, std::int32_t origin, const Formatter* formatter, int depth);
    void addRule(CSSRule* rule, CSSStyleSheet* sheet, std::int32_t origin, const Formatter* formatter, int depth);
    void fileRule(const Entry& entry);
    static void collectKeys(const Selector* selector, std::vector<Key>& keys);
    static bool readsEarlierSiblings(const Selector* selector);
    static bool readsEarlierSiblings(const Condition* condition);
    static Key subjectKey(const Selector* selector);
    void file(const Key& key, std::uint32_t order);
    // The entry numbers of the candidates, in order, into `orders`.
    void candidateOrders(XcssElement* element, std::vector<std::uint32_t>& orders) const;
    static void appendBucket(const std::unordered_map<std::uint32_t, Bucket>& buckets, ZuName name,
                             std::vector<std::uint32_t>& orders);

    std::vector<Entry> m_entries;
    Bucket m_anyElement;
    std::unordered_map<std::uint32_t, Bucket> m_byId;
    std::unordered_map<std::uint32_t, Bucket> m_byClass;
    std::unordered_map<std::uint32_t, Bucket> m_byType;
    std::unordered_map<std::uint32_t, Bucket> m_byPseudoElement;
    std::unordered_map<std::uint32_t, Bucket> m_byAttribute;
    bool m_readsEarlierSiblings = false;
    // Whether a rule is filed under a prefixed attribute key; when none is, only the attributes outside any namespace
    // can find rules by their names, and the element's properties, which it stores as attributes of their own
    // namespaces, need not be looked up.
    bool m_prefixedAttributeKeys = false;
};

} // namespace GyrEngine
