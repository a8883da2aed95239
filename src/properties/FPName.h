// FPName: a property as the engine knows it.
//
// An FPName is a pointer to the property's definition record and two name ids: the prefix of the form it was
// resolved from or will be written in, and the name it was asked for, exactly as passed (a vendor-prefixed CSS name,
// a compound name such as space-before.optimum, a qualified name). It is copied by value and has no virtual
// operations. A name that names no property leaves the empty definition (local name 0, kind 0, no flags).
//
// Resolution is a table lookup with a fixed fall-back order and never allocates; texts are fetched only for
// prefixed, qualified and compound names. Code that names a property by a constant should use the resolved
// constants of properties/FPNames.h (`fp::font_size`), which cost nothing at run time.
//
// FPNames order and compare by their conversion to ZuName, so an ordered set of FPNames holds each property once.
#pragma once

#include "properties/FPDef.h"

#include <compare>

namespace ZuCommonNS {
class ZuValue;
}

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuValue;

class FPName
{
public:
    // What FPName::init may find; ANY allows every kind.
    enum ResolveFlag : int
    {
        RESOLVE_FO = 1,
        RESOLVE_CSS = 2,
        RESOLVE_EXTENSION = 4,
        RESOLVE_INTERNAL = 8,
        RESOLVE_XML = 16,
        RESOLVE_ANY = -1,
    };

    // The bits of a value check's mode (checkPropertyValue).
    enum CheckMode : int
    {
        CHECK_CSS_SYNTAX = 1,   // a CSS declaration's value, or a specified value in CSS form
        CHECK_LIST_ITEM = 2,    // an item of a list; set by the check itself
        CHECK_LOOSE_FAMILY = 4, // the items of a font-family value are not examined
    };

    constexpr FPName() noexcept = default;
    explicit FPName(ZuName name) { init(name, false, RESOLVE_ANY); }
    FPName(ZuName name, bool cssFirst) { init(name, cssFirst, RESOLVE_ANY); }
    // A keyword value gives its name; any other value its text as a name.
    FPName(const ZuValue& value, bool cssFirst);
    // A resolved name as the generated constants spell it.
    constexpr FPName(const FPNameHelper::FPDef* def, ZuName prefix, ZuName asked) noexcept
        : m_def(def), m_prefix(prefix), m_askedName(asked)
    {
    }

    // Resolves `name` among the kinds that `flags` (ResolveFlag bits) allow, the CSS kinds first when cssFirst.
    // Answers whether a record was found; the definition is the empty one when not.
    bool init(ZuName name, bool cssFirst, int flags);
    // Resolves an attribute given by namespace and local name; answers whether it names a property valid there.
    bool construct(ZuName namespaceUri, ZuName localName, bool cssFirst);
    // Brings the prefix into the form under which a CSS element stores its attributes: the CSS namespace, the
    // extension namespace or, for XSL-FO-only properties without a CSS twin, the XSL-FO namespace. Nothing changes
    // on an object that is not a CSS element.
    void fixPrefix(bool onCSSElement);
    // The attribute that holds the property on an object, CSS element or not: the namespace and local name of the
    // name fixPrefix brings it to there.
    struct StoredAttribute
    {
        ZuName namespaceUri;
        ZuName localName;
    };
    // Inline for the objects that are no CSS element, which read their stores by it a million times in a table of
    // 2,000 rows: their attribute is the name's own, and only a CSS element's asks for the fixed prefix.
    StoredAttribute storedAttribute(bool onCSSElement) const
    {
        if (!onCSSElement)
            return {getNamespaceUri(), getLocalName()};
        return storedAttributeOnCSSElement();
    }

    const FPNameHelper::FPDef& getDef() const noexcept { return *m_def; }
    bool isResolved() const noexcept { return m_def->name.getID() != 0; }
    std::int32_t getType() const noexcept { return m_def->type; }
    std::uint32_t getFlags() const noexcept { return m_def->flags; }
    bool has(std::uint32_t flag) const noexcept { return m_def->has(flag); }
    ZuName getGroup() const noexcept { return m_def->group; }
    ZuName getTraitMapping() const noexcept { return m_def->traitMapping; }
    // The record's position in the table.
    std::uint32_t getIndex() const noexcept { return static_cast<std::uint32_t>(m_def - FPNameHelper::s_fpdefs); }

    ZuName getLocalName() const noexcept { return m_def->name; }
    ZuName getAskedName() const noexcept { return m_askedName; }
    // The explicit prefix, else the one the kind implies (the CSS form of the extension prefix for kinds 3 to 7).
    ZuName getPrefix() const noexcept;
    // prefix:local when a prefix other than the extension prefix's CSS form applies, else the local name.
    ZuName getQName() const;
    ZuName getNamespaceUri() const noexcept;
    // The key of every property store: the local name, except that xml:id keeps its qualified name so that it
    // never collides with the id property.
    ZuName toName() const noexcept { return m_def->type == FPNameHelper::FP_XML ? xmlStoreName() : m_def->name; }
    operator ZuName() const noexcept { return toName(); }
    // The name as CSS writes it: makeCssName(getPrefix(), getLocalName()).
    ZuName getCssName() const;

    // The parsed initial value; the null value when the record has none (or after cleanup).
    ZuValue getInitialValue() const;
    bool takesEnumToken(ZuName keyword) const noexcept;
    // Whether a compound of this property has a component of that name.
    bool takesComponent(ZuName component) const noexcept;
    // The shorthand that sets this property; the empty name when none.
    ZuName getShorthandName() const;

    // CSS keywords are matched case-insensitively and may carry the engine's vendor prefix: replaces `keyword` by
    // the form this property lists and answers true, or leaves it and answers false.
    bool normalizeCssEnumValue(ZuName& keyword) const;
    // Whether `value` fits this property's definition (mode: CheckMode bits). May rewrite the value into the form the
    // engine expects (0 to 0pt, an integer to a colour, a keyword to a URI, clamped counts). On a failing compound
    // component, its name goes to `failedComponent` when that is given. Reports nothing.
    bool checkPropertyValue(ZuValue& value, ZuName* failedComponent, int mode) const;

    // base.component; the base itself for an empty component.
    static ZuName makeCompoundName(ZuName base, ZuName component);
    // The text before the first "."; the name itself when there is none or it is the first character.
    static ZuName getMainPartFromCompoundName(ZuName name);
    // The text after the first "."; the empty name when there is none or it is the first character.
    static ZuName getSubPartFromCompoundName(ZuName name);
    // The name without its vendor prefix ("-moz-", "_fo_"); the name itself when it has none.
    static ZuName getLocalPartFromCssName(ZuName name);
    // The prefix id of a vendor-prefixed CSS name: the FO prefix, the extension prefix's CSS form, the CSS prefix, or
    // the whole foreign prefix text ("-moz-") as a name; empty when the name has no vendor prefix.
    static ZuName getPrefixFromCssName(ZuName name);
    // The CSS form of a property name under a prefix: plain, "-zu-" for the engine's own, or the foreign prefix.
    static ZuName makeCssName(ZuName prefix, ZuName localName);
    // A CSS name without the engine's own vendor prefix.
    static ZuName makeCssBaseName(ZuName name);
    // Strips a leading "-zu-" or "-epub-" in place; answers whether it did.
    static bool removeZuprefix(UnicodeString& text);
    // The name of a CSS running position, `running(name)` and nothing after it; the empty name for any other text.
    static ZuName parseRunningPosition(const UnicodeString& text);
    // A CSS property name to pass over without a warning: another vendor's, or an office program's.
    static bool isIgnorableName(const UnicodeString& text);

    // Releases the parsed initial values and keyword lists; after it, initial values are null and no keyword is
    // taken. The index stays.
    static void cleanup();

    friend bool operator==(const FPName& a, const FPName& b) noexcept { return a.toName() == b.toName(); }
    friend std::strong_ordering operator<=>(const FPName& a, const FPName& b) noexcept
    {
        return a.toName().getID() <=> b.toName().getID();
    }

private:
    // toName for the attributes of the XML namespace.
    ZuName xmlStoreName() const noexcept;
    // storedAttribute on a CSS element.
    StoredAttribute storedAttributeOnCSSElement() const;
    bool resolveSlowly(ZuName name, bool cssFirst, int flags);
    bool resolveAs(ZuName name, FPNameHelper::FPType type) noexcept;
    bool resolveCSS(ZuName name, int flags);
    bool resolveFO(ZuName name, int flags);
    void reset() noexcept;

    const FPNameHelper::FPDef* m_def = FPNameHelper::s_fpdefs;
    ZuName m_prefix;
    ZuName m_askedName;
};

} // namespace GyrEngine
