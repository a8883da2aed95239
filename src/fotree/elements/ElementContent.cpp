// The element classes whose content rules or state go beyond their table entries.
#include "common/ZuChar.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuChar;

namespace {

bool hasFOName(const FObject* object, ZuName element)
{
    return object && object->getFOName() == element;
}

bool isElementIn(const ZuNode* node, ZuName namespaceUri)
{
    return node->getNodeType() == ZuCommonNS::ZuNodeType::element && node->getNamespaceUri() == namespaceUri;
}

// Whether a node is a formatting object of the XSL-FO or the extension vocabulary.
bool isOfFOVocabularies(const ZuNode* node)
{
    const ZuName namespaceUri = node->getNamespaceUri();
    return namespaceUri == name::ns_fo || namespaceUri == name::ns_extensions;
}

} // namespace

// --- fo:root.

FORoot::FORoot(ZuDocument* document) : FOElement(document, name::ns_fo, name::root) {}

bool FORoot::canAppendChildFO(FObject* child, FObject* previous) const
{
    // Document and output-volume information are transparent to the order of the others.
    const auto isInformation = [](const FObject* object) {
        return hasFOName(object, name::document_info) || hasFOName(object, name::output_volume_info);
    };
    const FObject* before = previous;
    while (before && isInformation(before))
        before = before->getPreviousSiblingFO();

    const auto beforeIsOneOf = [before](std::initializer_list<ZuName> elements) {
        for (ZuName element : elements)
            if (hasFOName(before, element))
                return true;
        return false;
    };
    const ZuName element = child->getFOName();
    if (element == name::layout_master_set) {
        // A second layout master set is refused, but the document still has one.
        m_hasLayoutMasterSet = true;
        return before == nullptr;
    }
    if (element == name::declarations)
        return beforeIsOneOf({name::layout_master_set});
    if (element == name::bookmark_tree)
        return beforeIsOneOf({name::layout_master_set, name::declarations});
    if (isInformation(child))
        return !beforeIsOneOf({name::page_sequence, name::page_sequence_wrapper});
    if (element == name::page_sequence || element == name::page_sequence_wrapper)
        return beforeIsOneOf({name::layout_master_set, name::declarations, name::bookmark_tree, name::page_sequence,
                              name::page_sequence_wrapper});
    return false;
}

// --- fo:declarations.

FODeclarations::FODeclarations(ZuDocument* document) : FOElement(document, name::ns_fo, name::declarations) {}

bool FODeclarations::canAppendChild(ZuNode* child) const
{
    if (child->getNodeType() == ZuCommonNS::ZuNodeType::element && !child->getNamespaceUri().isEmpty() &&
        !isOfFOVocabularies(child))
        return true;
    return FOElement::canAppendChild(child);
}

// --- Page masters.

FObject* PageMasterFO::getRegion(ZuName regionName) const
{
    for (FObject* child = getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        const ZuCommonNS::ZuValue name = child->getComputedProperty(fp::region_name);
        const ZuName childName = name.isName() ? name.getNameValue() : ZuName::find(name.toString());
        if (!childName.isEmpty() && childName == regionName)
            return child;
    }
    return nullptr;
}

FOSimplePageMaster::FOSimplePageMaster(ZuDocument* document)
    : PageMasterFO(document, name::ns_fo, name::simple_page_master)
{
}

bool FOSimplePageMaster::canAppendChildFO(FObject* child, FObject*) const
{
    const ZuName element = child->getFOName();
    if (element == name::region_body)
        return true; // duplicate region names are found when the regions register them
    if (element != name::region_before && element != name::region_after && element != name::region_start &&
        element != name::region_end)
        return false;
    for (const FObject* region = getFirstChildFO(); region; region = region->getNextSiblingFO())
        if (region->getFOName() == element)
            return false;
    return true;
}

// --- fo:character and the tab.

FOCharacter::FOCharacter(ZuDocument* document)
    : ElementOf<TextFO>(name::ns_fo, name::character, document, UnicodeString())
{
}

FOCharacter::FOCharacter(ZuDocument* document, ZuName ns, ZuName element)
    : ElementOf<TextFO>(ns, element, document, UnicodeString())
{
}

ZuPtr<ZuNode> FOCharacter::cloneNode(bool deep) const
{
    // The text node's own copy would be a plain text formatting object: the factory makes the element's class.
    ZuDocument* document = getOwnerDocument();
    ZuPtr<ZuElement> made =
        document ? document->createElementNS(getElementSpec().namespaceUri, ZuName(), getFOName()) : ZuPtr<ZuElement>();
    auto* copy = ZuCommonNS::zu_cast<FOCharacter>(made.get());
    if (!copy)
        return ElementOf<TextFO>::cloneNode(deep);
    copy->setText(TextFO::getText()); // NOLINT(bugprone-parent-virtual-call): the text itself, not what stands for it
    copyElementInto(*copy, deep);
    copy->m_bidiLevel = m_bidiLevel;
    return ZuPtr<ZuNode>(copy);
}

// --- fo:wrapper.

FOWrapper::FOWrapper(ZuDocument* document) : FOElement(document, name::ns_fo, name::wrapper) {}

const FObject* FOWrapper::getGoverningParent() const
{
    const FObject* parent = getParentFO();
    // Property sets choose among wrappers: the content belongs where the multi-properties stand.
    if (hasFOName(parent, name::multi_properties))
        parent = parent->getParentFO();
    return parent;
}

bool FOWrapper::canAppendChildFO(FObject* child, FObject* previous) const
{
    if (child->isMarker())
        return previous == nullptr || previous->isMarker();
    // The parent is asked as if the child were its first: its order rules do not reach into the wrapper.
    const FObject* parent = getGoverningParent();
    if (parent && !parent->canAppendChildFO(child, nullptr))
        return false;
    return child->isInline() || child->isBlock() || child->isNeutral();
}

bool FOWrapper::canAppendChildText() const
{
    const FObject* parent = getParentFO();
    return !parent || parent->canAppendChildText();
}

// --- fo:external-graphic and fo:instream-foreign-object.

bool FOExternalGraphic::canAppendChild(ZuNode* child) const
{
    return isElementIn(child, name::ns_cgm) && child->getLocalName() == name::cgm;
}

FOInstreamForeignObject::FOInstreamForeignObject(ZuDocument* document)
    : FOElement(document, name::ns_fo, name::instream_foreign_object)
{
}

bool FOInstreamForeignObject::canAppendChild(ZuNode* child) const
{
    if (child->getNodeType() != ZuCommonNS::ZuNodeType::element || isOfFOVocabularies(child))
        return false;
    // One foreign element; a second is dropped without a word, as every refused foreign element is.
    const ZuNode* last = getLastChild();
    return !last ||
           (last->getNodeType() == ZuCommonNS::ZuNodeType::text && ZuChar::isEmptyOrWhitespace(last->getText()));
}

bool FOInstreamForeignObject::canAppendChildText() const
{
    return getFirstChild() == nullptr;
}

// --- Tables.

bool FOTable::canAppendChildFO(FObject* child, FObject* previous) const
{
    // A table in fo:table-and-caption has its caption there.
    if (hasFOName(child, name::table_caption) && hasFOName(getParentFO(), name::table_and_caption))
        return false;
    return FOElement::canAppendChildFO(child, previous);
}

FOTableHeaderFooter::FOTableHeaderFooter(ZuDocument* document, ZuName ns, ZuName element)
    : FOElement(document, ns, element)
{
}

bool FOTableHeaderFooter::canAppendChildFO(FObject* child, FObject* previous) const
{
    const ZuName element = child->getFOName();
    if (element == name::retrieve_table_marker) {
        m_hasRetrieveTableMarkerChild = true;
        return !m_hasCellChild;
    }
    if (element == name::table_cell) {
        m_hasCellChild = true;
        if (!previous || previous->isMarker())
            return true;
        return hasFOName(previous, name::table_cell) && !m_hasRetrieveTableMarkerChild;
    }
    return FOElement::canAppendChildFO(child, previous);
}

// --- Extension elements.

KZNO_nop::KZNO_nop(ZuDocument* document, ZuName element)
    : KZNObject(document, name::ns_extensions, ZuName()), m_element(element)
{
}

ZuPtr<ZuNode> KZNO_nop::cloneNode(bool deep) const
{
    // Made directly: the factory would report the unknown name once more for every copy.
    auto copy = ZuCommonNS::makeZu<KZNO_nop>(getOwnerDocument(), m_element);
    copyElementInto(*copy, deep);
    return ZuPtr<ZuNode>(copy.get());
}

KZNOFormatterConfig::KZNOFormatterConfig(ZuDocument* document)
    : KZNObject(document, name::ns_extensions, name::formatter_config)
{
}

bool KZNOFormatterConfig::canAppendChild(ZuNode* child) const
{
    // The option-setting file's elements, with or without its namespace.
    return child->getNodeType() == ZuCommonNS::ZuNodeType::element &&
           (child->getNamespaceUri() == name::ns_settings || child->getNamespaceUri().isEmpty());
}

KZNOHyphenationInfo::KZNOHyphenationInfo(ZuDocument* document)
    : KZNObject(document, name::ns_extensions, name::hyphenation_info)
{
}

bool KZNOHyphenationInfo::canAppendChild(ZuNode* child) const
{
    return isElementIn(child, name::ns_hyphenation);
}

KZNOFootnoteNumber::KZNOFootnoteNumber(ZuDocument* document)
    : KZNObject(document, name::ns_extensions, name::footnote_number)
{
}

void KZNOFootnoteNumber::suppressFootnoteNumber(int number)
{
    if (number >= 0)
        m_footnoteNumber = number;
    m_suppressed = true;
}

KZNORubyBase::KZNORubyBase(ZuDocument* document) : KZNObject(document, name::ns_extensions, name::ruby_base) {}

bool KZNORubyBase::canAppendChildFO(FObject* child, FObject* previous) const
{
    if (!KZNObject::canAppendChildFO(child, previous))
        return false;
    // A nested ruby is appended last, and no text follows it.
    if (child->getFOName() == name::ruby)
        m_nestedRuby = true;
    return true;
}

KZNORubyText::KZNORubyText(ZuDocument* document) : KZNObject(document, name::ns_extensions, name::ruby_text) {}

bool KZNORubyText::canAppendChildFO(FObject* child, FObject* previous) const
{
    return child->getFOName() != name::ruby && KZNObject::canAppendChildFO(child, previous);
}

} // namespace GyrEngine
