// Selectors and conditions: the object tree a selector group is parsed into, its specificity, its text and how it
// matches an element.
//
// Selectors stand for type selectors, pseudo-elements and combinators; conditions for everything tested on one
// element (classes, ids, attributes, pseudo-classes, :lang(), :not(), structural positions). Every object's
// specificity is fixed when it is made: a combinator or compound sums those of its parts.
#pragma once

#include "common/ZuLang.h"
#include "common/ZuName.h"
#include "common/ZuObjectBase.h"
#include "common/ZuRCObject.h"
#include "css/CSSPrimitive.h"

#include <cstdint>

namespace GyrEngine {

using ZuCommonNS::ZuName;

class CSSRule;
class XcssElement;

// Four counts compared first to last: a style attribute's rank, ids, classes (attributes and pseudo-classes too),
// type selectors and pseudo-elements.
class SelectorSpecificity : public ZuCommonNS::ZuObjectBase
{
    ZU_DECLARE_TYPE(SelectorSpecificity, ZuCommonNS::ZuObjectBase, 0x90BDFF4F)
public:
    SelectorSpecificity() = default;
    SelectorSpecificity(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) : counts{a, b, c, d} {}
    SelectorSpecificity(const SelectorSpecificity& other)
        : ZuObjectBase(), counts{other.counts[0], other.counts[1], other.counts[2], other.counts[3]}
    {
    }
    SelectorSpecificity& operator=(const SelectorSpecificity& other);

    void add(const SelectorSpecificity& other);
    // Negative, zero or positive as this ranks below, with or above the other.
    int compare(const SelectorSpecificity& other) const;

    std::int32_t counts[4] = {0, 0, 0, 0};
};

// --- Conditions.

class Condition : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(Condition, ZuCommonNS::ZuRCObject, 0x8F1C2A31)
public:
    virtual std::int32_t getConditionType() const = 0;
    virtual UnicodeString getConditionText() const = 0;
    virtual bool match(XcssElement* element) const = 0;
    virtual void resolveNamespaceUri(CSSRule*) {}

    SelectorSpecificity specificity;
};

class CombinatorCondition : public Condition
{
    ZU_DECLARE_TYPE(CombinatorCondition, Condition, 0x91F6C4FB)
public:
    CombinatorCondition(ZuPtr<Condition> first, ZuPtr<Condition> second);
    void resolveNamespaceUri(CSSRule* rule) override;

    ZuPtr<Condition> first;
    ZuPtr<Condition> second; // may be null
};

class AndCondition : public CombinatorCondition
{
    ZU_DECLARE_TYPE(AndCondition, CombinatorCondition, 0x7C7A6D72)
public:
    using CombinatorCondition::CombinatorCondition;
    std::int32_t getConditionType() const override { return 0; }
    UnicodeString getConditionText() const override;
    bool match(XcssElement* element) const override;
};

class NegativeCondition : public Condition
{
    ZU_DECLARE_TYPE(NegativeCondition, Condition, 0xFDCD5EC8)
public:
    explicit NegativeCondition(ZuPtr<Condition> negated);
    std::int32_t getConditionType() const override { return 1; }
    UnicodeString getConditionText() const override;
    bool match(XcssElement* element) const override;
    void resolveNamespaceUri(CSSRule* rule) override;

    ZuPtr<Condition> negated; // may be null
};

// :first-child, :nth-child(an+b) and their of-type and from-last forms.
class PositionalCondition : public Condition
{
    ZU_DECLARE_TYPE(PositionalCondition, Condition, 0x302BC3D6)
public:
    PositionalCondition(std::int32_t a, std::int32_t b, bool ofType, bool fromLast);
    std::int32_t getConditionType() const override { return 2; }
    UnicodeString getConditionText() const override;
    bool match(XcssElement* element) const override;
    // Whether the 1-based position is a*k + b for some k >= 0 (a == 0: the position is b).
    static bool matchesPosition(std::int64_t position, std::int32_t a, std::int32_t b);

    std::int32_t a;
    std::int32_t b;
    bool ofType;
    bool fromLast;
};

// [name], [name=value]; the base of the other attribute operators, of classes, ids and pseudo-classes.
class AttributeCondition : public Condition
{
    ZU_DECLARE_TYPE(AttributeCondition, Condition, 0xCDF5E304)
public:
    AttributeCondition(const UnicodeString& name, const UnicodeString& prefix, bool presenceOnly,
                       const UnicodeString& value);
    std::int32_t getConditionType() const override { return 3; }
    UnicodeString getConditionText() const override;
    bool match(XcssElement* element) const override;
    void resolveNamespaceUri(CSSRule* rule) override;

    // Compares under the ignore-case flag on HTML elements, else exactly.
    bool equals(const UnicodeString& value, const UnicodeString& text, XcssElement* element) const;
    // Whether the value is one of the white-space separated words of the list.
    bool isOneOf(const UnicodeString& value, const UnicodeString& list, XcssElement* element) const;
    // Appends the values of the attribute to test; whether there are any.
    bool getElemAttribute(XcssElement* element, std::vector<UnicodeString>* values) const;
    bool hasElemAttribute(XcssElement* element) const;
    // Sets the flag for the attributes whose values HTML compares without case.
    void setIgnoreCase();

    UnicodeString prefix;
    ZuName namespaceId;
    ZuName name;
    ZuName nameLow;
    bool presenceOnly;
    UnicodeString value;
    bool ignoreCase = false;

protected:
    // Whether one attribute text passes the operator.
    virtual bool testValue(const UnicodeString& text, XcssElement* element) const;
    ZuName lookupName(XcssElement* element) const;
    // Whether the prefix is `*`, which reads the attribute of the name in every namespace.
    bool readsEveryNamespace() const { return prefix.length() == 1 && prefix.charAt(0) == u'*'; }
};

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are a class name and its type id
#define GYR_ATTRIBUTE_CONDITION(Class, id, type)                                                                       \
    class Class : public AttributeCondition                                                                            \
    {                                                                                                                  \
        ZU_DECLARE_TYPE(Class, AttributeCondition, id)                                                                 \
    public:                                                                                                            \
        using AttributeCondition::AttributeCondition;                                                                  \
        std::int32_t getConditionType() const override { return type; }                                                \
                                                                                                                       \
    protected:                                                                                                         \
        bool testValue(const UnicodeString& text, XcssElement* element) const override;                                \
    };
// NOLINTEND(bugprone-macro-parentheses)

GYR_ATTRIBUTE_CONDITION(OneOfAttributeCondition, 0x0F09A920, 6)
GYR_ATTRIBUTE_CONDITION(BeginHyphenAttributeCondition, 0x663B2989, 7)
GYR_ATTRIBUTE_CONDITION(PrefixMatchAttributeCondition, 0x90136EF1, 8)
GYR_ATTRIBUTE_CONDITION(SuffixMatchAttributeCondition, 0xFC28997F, 9)
GYR_ATTRIBUTE_CONDITION(SubstringMatchAttributeCondition, 0x7B63150C, 10)
#undef GYR_ATTRIBUTE_CONDITION

class IdCondition : public AttributeCondition
{
    ZU_DECLARE_TYPE(IdCondition, AttributeCondition, 0x05104A33)
public:
    explicit IdCondition(const UnicodeString& id);
    std::int32_t getConditionType() const override { return 4; }
    UnicodeString getConditionText() const override;
    bool match(XcssElement* element) const override;
};

class ClassCondition : public AttributeCondition
{
    ZU_DECLARE_TYPE(ClassCondition, AttributeCondition, 0x0C70952B)
public:
    explicit ClassCondition(const UnicodeString& className);
    std::int32_t getConditionType() const override { return 11; }
    UnicodeString getConditionText() const override;
    bool match(XcssElement* element) const override;
};

class PseudoClassCondition : public AttributeCondition
{
    ZU_DECLARE_TYPE(PseudoClassCondition, AttributeCondition, 0xAC861B2C)
public:
    // `lowerName` is the pseudo-class's name, lower-cased.
    explicit PseudoClassCondition(const UnicodeString& lowerName);
    std::int32_t getConditionType() const override { return 12; }
    UnicodeString getConditionText() const override;
    bool match(XcssElement* element) const override;

    ZuName pseudoClass;
};

class LangCondition : public Condition
{
    ZU_DECLARE_TYPE(LangCondition, Condition, 0x0EC08554)
public:
    explicit LangCondition(const UnicodeString& value);
    std::int32_t getConditionType() const override { return 5; }
    UnicodeString getConditionText() const override { return UnicodeString(u":lang(") + value + u")"; }
    bool match(XcssElement* element) const override;

    UnicodeString value;
    ZuCommonNS::ZuLang language;
};

// A type selector's test: `E`, `*`, `ns|E`, `|E` (the prefix bogus), `*|E`.
class ElementCondition : public Condition
{
    ZU_DECLARE_TYPE(ElementCondition, Condition, 0xA4849599)
public:
    ElementCondition(const UnicodeString& prefix, const UnicodeString& localName);
    std::int32_t getConditionType() const override { return 13; }
    UnicodeString getConditionText() const override;
    bool match(XcssElement* element) const override;
    void resolveNamespaceUri(CSSRule* rule) override;

    bool matchPrefix(XcssElement* element) const;
    bool equalsLocalName(XcssElement* element) const;

    UnicodeString prefix;
    ZuName namespaceId;
    bool anyNamespace = false;
    ZuName localName;
    ZuName localNameLow;
    bool universal;
};

// --- Selectors.

class Selector : public CSSPrimitive
{
    ZU_DECLARE_TYPE(Selector, CSSPrimitive, 0x95EC6744)
public:
    // Type codes of getSelectorType.
    enum : std::int32_t
    {
        conditional = 0,
        negative = 3,
        element = 4,
        pseudoElement = 9,
        descendant = 10,
        child = 11,
        directAdjacent = 12,
        sibling = 13
    };
    virtual std::int32_t getSelectorType() const = 0;
    virtual UnicodeString getSelectorText() const = 0;
    virtual bool match(XcssElement* element) const = 0;
    virtual void resolveNamespaceUri(CSSRule*) {}

    SelectorSpecificity specificity;
};

class SimpleSelector : public Selector
{
    ZU_DECLARE_TYPE(SimpleSelector, Selector, 0xC82968CA)
};

class ElementSelector : public SimpleSelector
{
    ZU_DECLARE_TYPE(ElementSelector, SimpleSelector, 0xE2A32857)
public:
    ElementSelector(const UnicodeString& prefix, const UnicodeString& localName);
    std::int32_t getSelectorType() const override { return element; }
    UnicodeString getSelectorText() const override { return condition->getConditionText(); }
    bool match(XcssElement* element) const override { return condition->match(element); }
    void resolveNamespaceUri(CSSRule* rule) override { condition->resolveNamespaceUri(rule); }

    ZuPtr<ElementCondition> condition; // never null
};

// `::name`: matches the pseudo-element of that name; the condition's local name is the name.
class PseudoElementSelector : public ElementSelector
{
    ZU_DECLARE_TYPE(PseudoElementSelector, ElementSelector, 0x12FC5661)
public:
    explicit PseudoElementSelector(const UnicodeString& name) : ElementSelector(UnicodeString(), name) {}
    std::int32_t getSelectorType() const override { return pseudoElement; }
    UnicodeString getSelectorText() const override;
    bool match(XcssElement* element) const override;
};

class ConditionalSelector : public SimpleSelector
{
    ZU_DECLARE_TYPE(ConditionalSelector, SimpleSelector, 0x6B6370F3)
public:
    ConditionalSelector(ZuPtr<Condition> condition, ZuPtr<Selector> selector);
    std::int32_t getSelectorType() const override { return conditional; }
    UnicodeString getSelectorText() const override;
    bool match(XcssElement* element) const override;
    void resolveNamespaceUri(CSSRule* rule) override;

    ZuPtr<Condition> condition; // may be null
    ZuPtr<Selector> selector;   // an ElementSelector; may be null
};

// Never made by the parser and never matching.
class NegativeSelector : public SimpleSelector
{
    ZU_DECLARE_TYPE(NegativeSelector, SimpleSelector, 0x08146F41)
public:
    NegativeSelector(ZuPtr<Selector> first, ZuPtr<Selector> second);
    std::int32_t getSelectorType() const override { return negative; }
    UnicodeString getSelectorText() const override;
    bool match(XcssElement*) const override { return false; }
    void resolveNamespaceUri(CSSRule* rule) override;

    ZuPtr<Selector> first;
    ZuPtr<Selector> second;
};

// A combinator of two selectors: `first` is the ancestor, parent or previous-sibling part, `second` the subject.
class CombinatorSelector : public Selector
{
    ZU_DECLARE_TYPE(CombinatorSelector, Selector, 0x3A61C0D5)
public:
    CombinatorSelector(ZuPtr<Selector> first, ZuPtr<Selector> second);
    void resolveNamespaceUri(CSSRule* rule) override;

    ZuPtr<Selector> first;
    ZuPtr<Selector> second;

protected:
    UnicodeString joinText(const char16_t* separator) const;
};

class DescendantSelector : public CombinatorSelector
{
    ZU_DECLARE_TYPE(DescendantSelector, CombinatorSelector, 0xBAA639C0)
public:
    using CombinatorSelector::CombinatorSelector;
    std::int32_t getSelectorType() const override { return descendant; }
    UnicodeString getSelectorText() const override { return joinText(u" "); }
    bool match(XcssElement* element) const override;
};

class ChildSelector : public DescendantSelector
{
    ZU_DECLARE_TYPE(ChildSelector, DescendantSelector, 0xDCF64BF1)
public:
    using DescendantSelector::DescendantSelector;
    std::int32_t getSelectorType() const override { return child; }
    UnicodeString getSelectorText() const override { return joinText(u" > "); }
    bool match(XcssElement* element) const override;
};

class SiblingSelector : public CombinatorSelector
{
    ZU_DECLARE_TYPE(SiblingSelector, CombinatorSelector, 0xBE32800C)
public:
    using CombinatorSelector::CombinatorSelector;
    std::int32_t getSelectorType() const override { return sibling; }
    UnicodeString getSelectorText() const override { return joinText(u" ~ "); }
    bool match(XcssElement* element) const override;
};

class DirectAdjacentSelector : public SiblingSelector
{
    ZU_DECLARE_TYPE(DirectAdjacentSelector, SiblingSelector, 0xFF2B5E3B)
public:
    using SiblingSelector::SiblingSelector;
    std::int32_t getSelectorType() const override { return directAdjacent; }
    UnicodeString getSelectorText() const override { return joinText(u" + "); }
    bool match(XcssElement* element) const override;
};

} // namespace GyrEngine
