// FOElement: what every element class of the XSL-FO and extension vocabularies answers from its table entry.
//
// An element class is mostly data: its element name, its kind (block, inline, neutral, ...), the children it
// accepts and after what, where it may stand, and the property groups and further properties that apply to it.
// That data is one `FOElementSpec` per element in ElementTable.cpp; `ElementOf` turns an entry into the answers
// of the formatting-object base, so a class only overrides what its entry cannot say (a rule that looks at the
// tree, a flag that content sets, a formatting hook).
//
// The content rules are asked by the base while the parser builds the tree: `canAppendChildFO(child, previous)`
// with the previous child that counts (white-space text and point objects passed over), then, for an accepted
// child, the child's `checkAncestor(parent)`.
#pragma once

#include "common/ZuAttr.h"
#include "common/ZuName.h"
#include "common/ZuNamedNodeMap.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"

#include <array>
#include <cstdint>
#include <span>

namespace GyrEngine {

// The kinds an element answers, as bits of its table entry.
namespace FOKind {
inline constexpr std::uint32_t Block = 1u << 0;
inline constexpr std::uint32_t Inline = 1u << 1;
inline constexpr std::uint32_t Neutral = 1u << 2;
inline constexpr std::uint32_t InlineBlock = 1u << 3;
inline constexpr std::uint32_t OutOfLine = 1u << 4;
inline constexpr std::uint32_t Marker = 1u << 5;
inline constexpr std::uint32_t RetrieveMarker = 1u << 6;
// Marks a point (the change bars): accepted by every content model, passed over as a previous sibling.
inline constexpr std::uint32_t Points = 1u << 7;
inline constexpr std::uint32_t PageNumber = 1u << 8;
inline constexpr std::uint32_t Folio = 1u << 9;
inline constexpr std::uint32_t TableCaption = 1u << 10;
inline constexpr std::uint32_t ReferenceAreaSetup = 1u << 11;
inline constexpr std::uint32_t LineAreaGenerator = 1u << 12;
inline constexpr std::uint32_t BidiBlock = 1u << 13;
inline constexpr std::uint32_t BidiBlockEtc = 1u << 14;
// Character data may stand directly in the element.
inline constexpr std::uint32_t TakesText = 1u << 15;
// Whether an initial letter of a preceding block stops here; without either bit, the base decides (not inline).
inline constexpr std::uint32_t InitialLettersBarrier = 1u << 16;
inline constexpr std::uint32_t NoInitialLettersBarrier = 1u << 17;
inline constexpr std::uint32_t InitialLettersCapable = 1u << 18;
} // namespace FOKind

// One test of a content rule, applied to the child or to the child before it: any of the kinds, any of the element
// names, or (for the previous child) none at all.
struct FOMatch
{
    std::uint32_t kinds = 0;
    std::array<ZuName, 8> names{};
    // The child would be the first that counts.
    bool first = false;
    // Every object, and none.
    bool any = false;

    bool matches(const FObject* object) const;
};

// A child matching `child` is accepted when the child before it matches `after`.
struct FOAccept
{
    FOMatch child;
    FOMatch after{.any = true};
};

// Where an element may stand: the question `checkAncestor` answers, by the element's own rule.
enum class FOPlacement : std::uint8_t
{
    Anywhere,
    InTable, // directly in fo:table
    InTableOrTableAndCaption,
    InRowGroupOrRow,        // table-body, -header, -footer or -row; in a marker, where the marker stands
    InRowGroupOrMarker,     // table-body, -header, -footer, or a marker
    OutsideFootnoteInline,  // not in the citation of a footnote (inside a footnote but not in its body)
    OutsideFloatOrFootnote, // not in a float or a footnote
    OutsideFloat,
    InFootnoteInline,      // in the fo:inline citation of a footnote
    InFootnoteBody,        // in the body of a footnote
    InTableHeaderOrFooter, // in a table header or footer before any body or table
    InTableCell,           // directly in fo:table-cell
    InRuby,                // directly in the extension ruby element
};

// The table entry of one element.
// Its fields stand in the order its rows are written, not the order that packs them tightest.
struct FOElementSpec // NOLINT(clang-analyzer-optin.performance.Padding)
{
    ZuName element;
    ZuName namespaceUri;
    std::uint32_t kinds = 0;
    // The character that stands for the object in the text that bidi resolution reads; 0 for the base's answer.
    char16_t text = 0;
    std::span<const FOAccept> content;
    FOPlacement placement = FOPlacement::Anywhere;
    std::span<const ZuName> groups;
    std::span<const ZuName> properties;

    bool has(std::uint32_t kind) const { return (kinds & kind) != 0; }
    // Whether the content rule takes `child` after `previous` (null: as the first child that counts).
    bool accepts(const FObject* child, const FObject* previous) const;
    // The ancestor that forbids the element under `parent`; null when it may stand there.
    const FObject* forbiddingAncestor(const FObject* parent) const;

    // The entry of an element of the XSL-FO or the extension vocabulary; the table is complete, so every class
    // finds its own. The entry of unknown extension elements is under the empty name.
    static const FOElementSpec& of(ZuName namespaceUri, ZuName element);
    // Every entry, in table order.
    static std::span<const FOElementSpec> all();
};

// The answers of an element class from its table entry, on top of the base it derives from (FObject, or TextFO
// for the character elements).
template <class Base> class ElementOf : public Base
{
public:
    const FOElementSpec& getElementSpec() const { return *m_spec; }

    ZuName getFOName() const override { return m_spec->element; }
    ZuName getNamespaceUri() const override { return isExtension() ? m_spec->namespaceUri : Base::getNamespaceUri(); }
    ZuName getPrefix() const override { return isExtension() ? ZuCommonNS::name::kzn : Base::getPrefix(); }
    UnicodeString getText() const override { return m_spec->text ? UnicodeString(m_spec->text) : Base::getText(); }

    bool isBlock() const override { return m_spec->has(FOKind::Block); }
    bool isInline() const override { return m_spec->has(FOKind::Inline); }
    bool isNeutral() const override { return m_spec->has(FOKind::Neutral); }
    bool isInlineBlock() const override { return m_spec->has(FOKind::InlineBlock); }
    bool isOutOfLine() const override { return m_spec->has(FOKind::OutOfLine); }
    bool isMarker() const override { return m_spec->has(FOKind::Marker); }
    bool isRetrieveMarker() const override { return m_spec->has(FOKind::RetrieveMarker); }
    bool isPoints() const override { return m_spec->has(FOKind::Points); }
    bool isPageNumber() const override { return m_spec->has(FOKind::PageNumber); }
    bool isFolio() const override { return m_spec->has(FOKind::Folio); }
    bool isTableCaption() const override { return m_spec->has(FOKind::TableCaption); }
    bool isReferenceAreaSetup() const override { return m_spec->has(FOKind::ReferenceAreaSetup); }
    bool isLineAreaGenerator() const override { return m_spec->has(FOKind::LineAreaGenerator); }
    bool isBidiBlock() const override { return m_spec->has(FOKind::BidiBlock) || Base::isBidiBlock(); }
    bool isBidiBlockEtc() const override { return m_spec->has(FOKind::BidiBlockEtc) || Base::isBidiBlockEtc(); }
    bool isInitialLettersCapable() const override { return m_spec->has(FOKind::InitialLettersCapable); }
    bool isInitialLettersBarrier() const override
    {
        if (m_spec->has(FOKind::InitialLettersBarrier))
            return true;
        if (m_spec->has(FOKind::NoInitialLettersBarrier))
            return false;
        return Base::isInitialLettersBarrier();
    }

    bool canAppendChildFO(FObject* child, FObject* previous) const override { return m_spec->accepts(child, previous); }
    bool canAppendChildText() const override { return m_spec->has(FOKind::TakesText); }
    const FObject* checkAncestor(const FObject* parent) const override { return m_spec->forbiddingAncestor(parent); }

    FObject::NameList getCommonPropertyGroupNameList() const override { return m_spec->groups; }
    FObject::NameList getNonCommonPropertyNameList() const override { return m_spec->properties; }

protected:
    // Gives a fresh copy of this element what the original carries: its attributes, its place in the source, its
    // node flags (and its subtree for a deep copy), and what the copy of a formatting object keeps.
    void copyElementInto(ElementOf& copy, bool deep) const
    {
        if (const ZuCommonNS::ZuNamedNodeMap* attributes = this->getAttributes())
            for (const ZuCommonNS::ZuNamedNodeMap::Entry& attribute : *attributes)
                copy.setAttributeNS(attribute.getNamespaceUri(), attribute.getPrefix(), attribute.getLocalName(),
                                    attribute.getValue());
        copy.setSourcePosition(this->getSourceLineNumber(), this->getSourceColumnNumber());
        this->copyInto(&copy, deep);
        this->copyFormattingStateInto(copy, deep);
    }

    template <class... Args>
    ElementOf(ZuName namespaceUri, ZuName element, Args&&... baseArguments)
        : Base(std::forward<Args>(baseArguments)...), m_spec(&FOElementSpec::of(namespaceUri, element))
    {
    }

private:
    bool isExtension() const { return m_spec->namespaceUri == ZuCommonNS::name::ns_extensions; }

    const FOElementSpec* m_spec;
};

// The base of the element classes that are plain formatting objects.
class FOElement : public ElementOf<FObject>
{
protected:
    FOElement(ZuDocument* document, ZuName namespaceUri, ZuName element)
        : ElementOf<FObject>(namespaceUri, element, document)
    {
    }
};

} // namespace GyrEngine
