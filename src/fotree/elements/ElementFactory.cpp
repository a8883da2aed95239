// The classes of the element vocabularies by local name: what FOTree::createElementNS builds.
#include "engine/TableByName.h"
#include "fotree/FOFactory.h"
#include "fotree/FOTree.h"
#include "fotree/elements/AllFOs.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::makeZu;
using ZuCommonNS::ZuName;

namespace {

template <class Class> ZuPtr<FObject> make(FOTree* tree)
{
    return makeZu<Class>(tree);
}

// The class that an element of a local name makes.
struct Entry
{
    ZuName name;
    ZuPtr<FObject> (*make)(FOTree*);
};

ZuPtr<FObject> makeOf(std::span<const Entry> vocabulary, FOTree* tree, ZuName localName)
{
    const Entry* entry = findByName(vocabulary, localName);
    return entry ? entry->make(tree) : nullptr;
}

constexpr auto s_formattingObjects = sortedByName(std::array{
    Entry{name::basic_link, make<FOBasicLink>},
    Entry{name::bidi_override, make<FOBidiOverride>},
    Entry{name::block, make<FOBlock>},
    Entry{name::block_container, make<FOBlockContainer>},
    Entry{name::bookmark, make<FOBookmark>},
    Entry{name::bookmark_title, make<FOBookmarkTitle>},
    Entry{name::bookmark_tree, make<FOBookmarkTree>},
    Entry{name::change_bar_begin, make<FOChangeBarBegin>},
    Entry{name::change_bar_end, make<FOChangeBarEnd>},
    Entry{name::character, make<FOCharacter>},
    Entry{name::color_profile, make<FOColorProfile>},
    Entry{name::conditional_page_master_reference, make<FOConditionalPageMasterReference>},
    Entry{name::declarations, make<FODeclarations>},
    Entry{name::external_graphic, make<FOExternalGraphic>},
    Entry{name::float_, make<FOFloat>},
    Entry{name::flow, make<FOFlow>},
    Entry{name::flow_assignment, make<FOFlowAssignment>},
    Entry{name::flow_map, make<FOFlowMap>},
    Entry{name::flow_name_specifier, make<FOFlowNameSpecifier>},
    Entry{name::flow_source_list, make<FOFlowSourceList>},
    Entry{name::flow_target_list, make<FOFlowTargetList>},
    Entry{name::folio_prefix, make<FOFolioPrefix>},
    Entry{name::folio_suffix, make<FOFolioSuffix>},
    Entry{name::footnote, make<FOFootnote>},
    Entry{name::footnote_body, make<FOFootnoteBody>},
    Entry{name::index_key_reference, make<FOIndexKeyReference>},
    Entry{name::index_page_citation_list, make<FOIndexPageCitationList>},
    Entry{name::index_page_citation_list_separator, make<FOIndexPageCitationListSeparator>},
    Entry{name::index_page_citation_range_separator, make<FOIndexPageCitationRangeSeparator>},
    Entry{name::index_page_number_prefix, make<FOIndexPageNumberPrefix>},
    Entry{name::index_page_number_suffix, make<FOIndexPageNumberSuffix>},
    Entry{name::index_range_begin, make<FOIndexRangeBegin>},
    Entry{name::index_range_end, make<FOIndexRangeEnd>},
    Entry{name::initial_property_set, make<FOInitialPropertySet>},
    Entry{name::inline_, make<FOInline>},
    Entry{name::inline_container, make<FOInlineContainer>},
    Entry{name::instream_foreign_object, make<FOInstreamForeignObject>},
    Entry{name::layout_master_set, make<FOLayoutMasterSet>},
    Entry{name::leader, make<FOLeader>},
    Entry{name::list_block, make<FOListBlock>},
    Entry{name::list_item, make<FOListItem>},
    Entry{name::list_item_body, make<FOListItemBody>},
    Entry{name::list_item_label, make<FOListItemLabel>},
    Entry{name::marker, make<FOMarker>},
    Entry{name::multi_case, make<FOMultiCase>},
    Entry{name::multi_properties, make<FOMultiProperties>},
    Entry{name::multi_property_set, make<FOMultiPropertySet>},
    Entry{name::multi_switch, make<FOMultiSwitch>},
    Entry{name::multi_toggle, make<FOMultiToggle>},
    Entry{name::page_number, make<FOPageNumber>},
    Entry{name::page_number_citation, make<FOPageNumberCitation>},
    Entry{name::page_number_citation_last, make<FOPageNumberCitationLast>},
    Entry{name::page_sequence, make<FOPageSequence>},
    Entry{name::page_sequence_master, make<FOPageSequenceMaster>},
    Entry{name::page_sequence_wrapper, make<FOPageSequenceWrapper>},
    Entry{name::region_after, make<FORegionAfter>},
    Entry{name::region_before, make<FORegionBefore>},
    Entry{name::region_body, make<FORegionBody>},
    Entry{name::region_end, make<FORegionEnd>},
    Entry{name::region_name_specifier, make<FORegionNameSpecifier>},
    Entry{name::region_start, make<FORegionStart>},
    Entry{name::repeatable_page_master_alternatives, make<FORepeatablePageMasterAlternatives>},
    Entry{name::repeatable_page_master_reference, make<FORepeatablePageMasterReference>},
    Entry{name::retrieve_marker, make<FORetrieveMarker>},
    Entry{name::retrieve_table_marker, make<FORetrieveTableMarker>},
    Entry{name::root, make<FORoot>},
    Entry{name::scaling_value_citation, make<FOScalingValueCitation>},
    Entry{name::simple_page_master, make<FOSimplePageMaster>},
    Entry{name::single_page_master_reference, make<FOSinglePageMasterReference>},
    Entry{name::static_content, make<FOStaticContent>},
    Entry{name::table, make<FOTable>},
    Entry{name::table_and_caption, make<FOTableAndCaption>},
    Entry{name::table_body, make<FOTableBody>},
    Entry{name::table_caption, make<FOTableCaption>},
    Entry{name::table_cell, make<FOTableCell>},
    Entry{name::table_column, make<FOTableColumn>},
    Entry{name::table_footer, make<FOTableFooter>},
    Entry{name::table_header, make<FOTableHeader>},
    Entry{name::table_row, make<FOTableRow>},
    Entry{name::title, make<FOTitle>},
    Entry{name::wrapper, make<FOWrapper>},
});
static_assert(eachNameOnce(s_formattingObjects));

constexpr auto s_extensionObjects = sortedByName(std::array{
    Entry{name::counter_style, make<KZNOCounterStyle>},
    Entry{name::custom_property, make<KZNOCustomProperty>},
    Entry{name::document_info, make<KZNODocumentInfo>},
    Entry{name::font_face, make<KZNOFontFace>},
    Entry{name::footnote_number, make<KZNOFootnoteNumber>},
    Entry{name::footnote_number_citation, make<KZNOFootnoteNumberCitation>},
    Entry{name::footnote_region, make<KZNOFootnoteRegion>},
    Entry{name::form, make<KZNOForm>},
    Entry{name::form_field, make<KZNOFormField>},
    Entry{name::form_field_event, make<KZNOFormFieldEvent>},
    Entry{name::form_field_optgroup, make<KZNOFormFieldOptGroup>},
    Entry{name::form_field_option, make<KZNOFormFieldOption>},
    Entry{name::formatter_config, make<KZNOFormatterConfig>},
    Entry{name::hyphenation_info, make<KZNOHyphenationInfo>},
    Entry{name::index_page_citation_range_f_suffix, make<FOIndexPageCitationRangeFSuffix>},
    Entry{name::index_page_citation_range_ff_suffix, make<FOIndexPageCitationRangeFFSuffix>},
    Entry{name::output_volume_info, make<KZNOOutputVolumeInfo>},
    Entry{name::ruby, make<KZNORuby>},
    Entry{name::ruby_base, make<KZNORubyBase>},
    Entry{name::ruby_container, make<KZNORubyContainer>},
    Entry{name::ruby_text, make<KZNORubyText>},
    Entry{name::script_font, make<KZNOScriptFont>},
    // Each of the two older spellings, after and before, makes the class of the newer one, end and start.
    Entry{name::space_after_punctuation, make<KZNOSpaceEndPunctuation>},
    Entry{name::space_end_punctuation, make<KZNOSpaceEndPunctuation>},
    Entry{name::space_before_punctuation, make<KZNOSpaceStartPunctuation>},
    Entry{name::space_start_punctuation, make<KZNOSpaceStartPunctuation>},
    Entry{name::space_between_digit_and_punctuation, make<KZNOSpaceBetweenDigitAndPunctuation>},
    Entry{name::space_between_punctuation_and_digit, make<KZNOSpaceBetweenPunctuationAndDigit>},
    Entry{name::spread_page_master, make<KZNOSpreadPageMaster>},
    Entry{name::spread_region, make<KZNOSpreadRegion>},
    Entry{name::tab, make<KZNOTab>},
    Entry{name::table_cell_repeated_marker, make<KZNOTableCellRepeatedMarker>},
});
static_assert(eachNameOnce(s_extensionObjects));

} // namespace

ZuPtr<FObject> makeFormattingObject(FOTree* tree, ZuName localName)
{
    return makeOf(s_formattingObjects, tree, localName);
}

ZuPtr<FObject> makeExtensionObject(FOTree* tree, ZuName localName)
{
    return makeOf(s_extensionObjects, tree, localName);
}

ZuPtr<FObject> makeUnknownExtensionObject(FOTree* tree, ZuName localName)
{
    return ZuPtr<FObject>(makeZu<KZNO_nop>(tree, localName).get());
}

} // namespace GyrEngine
