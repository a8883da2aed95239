// The element classes of the XSL-FO and the extension vocabularies.
//
// Each class is its element's entry of the element table (ElementTable.cpp) with a type id of its own; a class
// declared in full below adds what an entry cannot say: a content rule that looks further into the tree, a flag
// that its content sets, state that other code reads. Formatting hooks are the formatting-object base's until the
// layout of each element is written; a class that gets some moves out into a header of its own.
//
// The `FO` classes are XSL-FO elements, the `KZNO` classes extension elements (`KZNObject` presents the extension
// namespace and prefix; a few extension classes derive from an XSL-FO class and answer the same through their
// table entry).
#pragma once

#include "fotree/FOMarker.h"
#include "fotree/TextFO.h"
#include "fotree/elements/CounterStyleImpl.h"
#include "fotree/elements/FOBasicLink.h"
#include "fotree/elements/FOBidiOverride.h"
#include "fotree/elements/FOBlock.h"
#include "fotree/elements/FOBlockContainer.h"
#include "fotree/elements/FOBookmarks.h"
#include "fotree/elements/FOCharacter.h"
#include "fotree/elements/FOColorProfile.h"
#include "fotree/elements/FOConditionalPageMasterReference.h"
#include "fotree/elements/FOElement.h"
#include "fotree/elements/FOExternalGraphic.h"
#include "fotree/elements/FOFloat.h"
#include "fotree/elements/FOFlow.h"
#include "fotree/elements/FOFlowNameSpecifier.h"
#include "fotree/elements/FOFootnote.h"
#include "fotree/elements/FOIndex.h"
#include "fotree/elements/FOInline.h"
#include "fotree/elements/FOInlineContainer.h"
#include "fotree/elements/FOLayoutMasterSet.h"
#include "fotree/elements/FOLeader.h"
#include "fotree/elements/FOList.h"
#include "fotree/elements/FOPageNumber.h"
#include "fotree/elements/FOPageNumberCitation.h"
#include "fotree/elements/FORegionNameSpecifier.h"
#include "fotree/elements/FORepeatablePageMasterAlternatives.h"
#include "fotree/elements/FORetrieveMarker.h"
#include "fotree/elements/FORoot.h"
#include "fotree/elements/FOScalingValueCitation.h"
#include "fotree/elements/FOTables.h"
#include "fotree/elements/KZNODeclarations.h"
#include "fotree/elements/KZNOForms.h"
#include "fotree/elements/KZNORuby.h"
#include "fotree/elements/KZNOTab.h"
#include "fotree/elements/PageMasterFO.h"
#include "fotree/elements/RegionFO.h"
#include "pagination/FOPageSequence.h"
#include "pagination/SpreadPageMasterImpl.h"

// The arguments are class and base names, which take no parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
// An element class whose every answer comes from its table entry. The second constructor is its subclasses'.
#define GYR_ELEMENT_CLASS(Class, Base, typeId, namespaceUri, element)                                                  \
    class Class : public Base                                                                                          \
    {                                                                                                                  \
        ZU_DECLARE_TYPE(Class, Base, typeId)                                                                           \
    public:                                                                                                            \
        explicit Class(ZuDocument* document) : Base(document, namespaceUri, element) {}                                \
                                                                                                                       \
    protected:                                                                                                         \
        Class(ZuDocument* document, ZuName ns, ZuName name) : Base(document, ns, name) {}                              \
    };
#define GYR_FO_CLASS(Class, Base, typeId, element)                                                                     \
    GYR_ELEMENT_CLASS(Class, Base, typeId, ZuCommonNS::name::ns_fo, ZuCommonNS::name::element)
#define GYR_KZN_CLASS(Class, Base, typeId, element)                                                                    \
    GYR_ELEMENT_CLASS(Class, Base, typeId, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::element)
// A typed base of several element classes; it is never made itself.
#define GYR_ELEMENT_BASE(Class, Base, typeId)                                                                          \
    class Class : public Base                                                                                          \
    {                                                                                                                  \
        ZU_DECLARE_TYPE(Class, Base, typeId)                                                                           \
    protected:                                                                                                         \
        Class(ZuDocument* document, ZuName ns, ZuName name) : Base(document, ns, name) {}                              \
    };

// NOLINTEND(bugprone-macro-parentheses)

namespace GyrEngine {

class AreaRoot;

// --- Bases.

// The punctuation spaces a document declares for a language: entered, each kind registers its space for every
// character it lists with the area root's table of that kind.
class KZNOSpacePunctuationBase : public KZNObject
{
    ZU_DECLARE_TYPE(KZNOSpacePunctuationBase, KZNObject, 0x7A2DBF4B)
public:
    void startFormatting() override;

protected:
    KZNOSpacePunctuationBase(ZuDocument* document, ZuName ns, ZuName name) : KZNObject(document, ns, name) {}
    void startFormattingSub(void (AreaRoot::*setter)(const ZuCommonNS::QmLang&, char16_t, const ZuValue&));
};

// --- Root, declarations and page masters.

// fo:declarations: its declarations, and elements of any other vocabulary.
class FODeclarations : public FOElement
{
    ZU_DECLARE_TYPE(FODeclarations, FOElement, 0x8F32C23C)
public:
    explicit FODeclarations(ZuDocument* document);
    bool canAppendChild(ZuNode* child) const override;
};

GYR_FO_CLASS(FOPageSequenceWrapper, FOElement, 0x23F2068A, page_sequence_wrapper)

// fo:simple-page-master: any number of region bodies, each other region at most once.
class FOSimplePageMaster : public PageMasterFO
{
    ZU_DECLARE_TYPE(FOSimplePageMaster, PageMasterFO, 0x228A54F6)
public:
    explicit FOSimplePageMaster(ZuDocument* document);
    bool canAppendChildFO(FObject* child, FObject* previous) const override;
};

GYR_FO_CLASS(FOPageSequenceMaster, FOElement, 0xC3CCEBC0, page_sequence_master)
GYR_FO_CLASS(FOSinglePageMasterReference, FOElement, 0xD7843536, single_page_master_reference)
GYR_FO_CLASS(FORepeatablePageMasterReference, FOElement, 0x558CF322, repeatable_page_master_reference)

// --- Regions, page sequences, flows and flow maps.

GYR_FO_CLASS(FORegionBody, RegionFO, 0x48D6229E, region_body)
GYR_FO_CLASS(FORegionBefore, RegionFO, 0xF070835C, region_before)
GYR_FO_CLASS(FORegionAfter, RegionFO, 0x2BD08BAA, region_after)
GYR_FO_CLASS(FORegionStart, RegionFO, 0x69E639BA, region_start)
GYR_FO_CLASS(FORegionEnd, RegionFO, 0xDEFE33CA, region_end)
GYR_FO_CLASS(FOTitle, FOElement, 0x4D3811A4, title)
GYR_FO_CLASS(FOFolioPrefix, FOElement, 0xE1EC8AAE, folio_prefix)
GYR_FO_CLASS(FOFolioSuffix, FOElement, 0xAC94C732, folio_suffix)
GYR_FO_CLASS(FOStaticContent, FlowFO, 0x839E3EE6, static_content)
GYR_FO_CLASS(FOFlowMap, FOElement, 0xE4EEC520, flow_map)
GYR_FO_CLASS(FOFlowAssignment, FOElement, 0x08C60E0A, flow_assignment)
GYR_FO_CLASS(FOFlowSourceList, FOElement, 0x9706959C, flow_source_list)
GYR_FO_CLASS(FOFlowTargetList, FOElement, 0xC716A968, flow_target_list)

// --- Blocks, inlines and lists.

// fo:initial-property-set: the first line of its block formatted with its own properties. It must stand at the
// start of the first line; met later, it is reported and passed over.
class FOInitialPropertySet : public FOElement
{
    ZU_DECLARE_TYPE(FOInitialPropertySet, FOElement, 0x0D56A2E4)
public:
    explicit FOInitialPropertySet(ZuDocument* document);
    void beforeFormatting() override;
    // Opens a line and an inline area in it, and formats the block's first line there.
    void startFormatting() override;
};

// fo:wrapper: what its parent would take as a first child, and markers first; text where its parent takes text.
class FOWrapper : public FOElement
{
    ZU_DECLARE_TYPE(FOWrapper, FOElement, 0xA726805A)
public:
    explicit FOWrapper(ZuDocument* document);
    bool canAppendChildFO(FObject* child, FObject* previous) const override;
    bool canAppendChildText() const override;
    // An empty wrapper that carries an id or an index key stands as one empty area, so that the id or the key has
    // an area to point to; any other wrapper makes no area of its own.
    void startFormatting() override;
    void endFormatting() override;
    // Nothing but markers, empty wrappers and white-space text inside.
    bool isEmptyWrapper() const;

private:
    // The formatting object whose content rule the wrapper's children must also satisfy; null when none.
    const FObject* getGoverningParent() const;
};

// --- Tables: fotree/elements/FOTables.h.

// --- Out-of-line objects, numbers and markers.

// fo:footnote and fo:footnote-body: fotree/elements/FOFootnote.h.
// fo:retrieve-table-marker: in a table's header or footer, the place where a marker of the rows of the table piece
// is formatted, chosen by the table fragments its object lies in (tables/TableMarkerRetrieval.cpp). In a table it
// stands for the rows it will bring, and row counting numbers it.
class FORetrieveTableMarker : public FOElement
{
    ZU_DECLARE_TYPE(FORetrieveTableMarker, FOElement, 0x08E20CBE)
public:
    explicit FORetrieveTableMarker(ZuDocument* document)
        : FOElement(document, ZuCommonNS::name::ns_fo, ZuCommonNS::name::retrieve_table_marker)
    {
    }
    int getTableRowNumber() const override { return m_rowNumber; }
    void setTableRowNumber(int number) override { m_rowNumber = number; }
    void startFormatting() override;
    void endFormatting() override {}

private:
    int m_rowNumber = 0;
};

// --- Indexing.

GYR_FO_CLASS(FOIndexRangeEnd, FOElement, 0x0C540B2C, index_range_end)
GYR_FO_CLASS(FOIndexKeyReference, FOElement, 0x6F32E952, index_key_reference)
GYR_FO_CLASS(FOIndexPageCitationListSeparator, FOElement, 0xCDEA2FD4, index_page_citation_list_separator)
GYR_FO_CLASS(FOIndexPageCitationRangeSeparator, FOElement, 0x2BBCFFF4, index_page_citation_range_separator)
GYR_FO_CLASS(FOIndexPageNumberPrefix, FOElement, 0xF7C860A0, index_page_number_prefix)
GYR_FO_CLASS(FOIndexPageNumberSuffix, FOElement, 0x42AEA198, index_page_number_suffix)
// The suffixes that stand for a range of one or of more following pages: extension elements of the separator class.
GYR_KZN_CLASS(FOIndexPageCitationRangeFSuffix, FOIndexPageCitationRangeSeparator, 0x2E9569DC,
              index_page_citation_range_f_suffix)
GYR_KZN_CLASS(FOIndexPageCitationRangeFFSuffix, FOIndexPageCitationRangeSeparator, 0xA994DC56,
              index_page_citation_range_ff_suffix)

// --- Bookmarks, change bars and multi-objects (the classes with hooks are in FOBookmarks.h).

GYR_FO_CLASS(FOBookmarkTree, FOElement, 0x28B5EC37, bookmark_tree)
GYR_FO_CLASS(FOMultiSwitch, FOElement, 0x56165BF4, multi_switch)
GYR_FO_CLASS(FOMultiToggle, FOElement, 0xCFDA886E, multi_toggle)
GYR_FO_CLASS(FOMultiProperties, FOElement, 0x536A0E36, multi_properties)
GYR_FO_CLASS(FOMultiPropertySet, FOElement, 0x1CECFC54, multi_property_set)

// --- Extension elements.

// An extension element the vocabulary does not have: it keeps its name, takes any content and stands for it.
class KZNO_nop : public KZNObject
{
    ZU_DECLARE_TYPE(KZNO_nop, KZNObject, 0xD5E4E5E0)
public:
    KZNO_nop(ZuDocument* document, ZuName element);
    ZuName getFOName() const override { return m_element; }
    ZuPtr<ZuNode> cloneNode(bool deep) const override;

private:
    ZuName m_element;
};

// The counter-style declaration: registers the style it defines when it is entered.
class KZNOCounterStyle : public KZNObject, public CounterStyleImpl
{
    ZU_DECLARE_TYPE(KZNOCounterStyle, KZNObject, 0x6260DDFD)
public:
    explicit KZNOCounterStyle(ZuDocument* document);
    void startFormatting() override;
};

// The punctuation spaces a document declares. The start and end kinds have two element names each and answer the
// first.
GYR_KZN_CLASS(KZNOSpaceStartPunctuation, KZNOSpacePunctuationBase, 0x5405F5A7, space_start_punctuation)
GYR_KZN_CLASS(KZNOSpaceEndPunctuation, KZNOSpacePunctuationBase, 0xC2D6FACF, space_end_punctuation)
GYR_KZN_CLASS(KZNOSpaceBetweenPunctuationAndDigit, KZNOSpacePunctuationBase, 0xDA19ADD7,
              space_between_punctuation_and_digit)
GYR_KZN_CLASS(KZNOSpaceBetweenDigitAndPunctuation, KZNOSpacePunctuationBase, 0x793654AD,
              space_between_digit_and_punctuation)

// kzn:spread-page-master: a left and a right simple page master with regions that cross the fold. It never makes a
// page itself: when it ends it derives the two masters that pages are made from (SpreadPageMasterImpl).
class KZNOSpreadPageMaster : public PageMasterFO, public SpreadPageMasterImpl
{
    ZU_DECLARE_TYPE(KZNOSpreadPageMaster, PageMasterFO, 0x12892DC5)
public:
    explicit KZNOSpreadPageMaster(ZuDocument* document)
        : PageMasterFO(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::spread_page_master)
    {
    }
    void endFormatting() override;
};
// kzn:spread-region: a region placed against the whole spread. Its copies on the derived masters carry where they
// came from; their names were checked on the spread region itself.
class KZNOSpreadRegion : public FORegionBody, public SpreadRegionImpl
{
    ZU_DECLARE_TYPE(KZNOSpreadRegion, FORegionBody, 0xA2AEE204)
public:
    explicit KZNOSpreadRegion(ZuDocument* document)
        : FORegionBody(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::spread_region)
    {
    }
    bool checkedRegionName() const override { return m_regionNameChecked; }
    // Raised on the copies that the spread machinery makes for the derived masters.
    bool m_regionNameChecked = false;
};
GYR_KZN_CLASS(KZNOFootnoteRegion, KZNObject, 0x1EBF9D54, footnote_region)
// In a footnote body: the text of the footnote number its ref-id names, typically the label of the footnote.
class KZNOFootnoteNumberCitation : public KZNObject
{
    ZU_DECLARE_TYPE(KZNOFootnoteNumberCitation, KZNObject, 0x0B34FB64)
public:
    explicit KZNOFootnoteNumberCitation(ZuDocument* document)
        : KZNObject(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::footnote_number_citation)
    {
    }
    void startFormatting() override;
};
// The content of a table cell that each continued piece of the cell shows again: met in the cell, it becomes the
// cell area's repeated marker, and its children are not formatted where it stands.
class KZNOTableCellRepeatedMarker : public FOElement
{
    ZU_DECLARE_TYPE(KZNOTableCellRepeatedMarker, FOElement, 0x78B8B326)
public:
    explicit KZNOTableCellRepeatedMarker(ZuDocument* document)
        : FOElement(document, ZuCommonNS::name::ns_extensions, ZuCommonNS::name::table_cell_repeated_marker)
    {
    }
    void startFormatting() override;
    void endFormatting() override {}
};

// The number of a footnote, as the footnote numbering last gave it, and whether it is shown.
class KZNOFootnoteNumber : public KZNObject
{
    ZU_DECLARE_TYPE(KZNOFootnoteNumber, KZNObject, 0xA8CD8D3A)
public:
    explicit KZNOFootnoteNumber(ZuDocument* document);
    // Lays the number out in an inline area of its own, pending: it is corrected when footnotes move.
    void startFormatting() override;
    int getFootnoteNumber() const { return m_footnoteNumber; }
    void setFootnoteNumber(int number) { m_footnoteNumber = number; }
    bool isFootnoteNumberSuppressed() const { return m_suppressed; }
    void setFootnoteNumberSuppressed(bool suppressed) { m_suppressed = suppressed; }
    // Keeps `number` unless it is negative, and hides the number from now on.
    void suppressFootnoteNumber(int number);
    // Shows the number again (a footnote numbered anew).
    void unsuppressFootnoteNumber() { m_suppressed = false; }

private:
    int m_footnoteNumber = 0;
    bool m_suppressed = false;
};

// The option group of a form field has no hooks; the other form elements are in KZNOForms.h.
GYR_KZN_CLASS(KZNOFormFieldOptGroup, KZNObject, 0xE6E1FAAE, form_field_optgroup)

} // namespace GyrEngine

#undef GYR_ELEMENT_BASE
#undef GYR_KZN_CLASS
#undef GYR_FO_CLASS
#undef GYR_ELEMENT_CLASS
