// The classes of the element vocabularies by local name: what FOTree::createElementNS builds.
#include "fotree/FOFactory.h"
#include "fotree/FOTree.h"
#include "fotree/elements/AllFOs.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::makeZu;

namespace {

template <class Class> ZuPtr<FObject> make(FOTree* tree)
{
    return ZuPtr<FObject>(makeZu<Class>(tree).get());
}

} // namespace

ZuPtr<FObject> makeFormattingObject(FOTree* tree, ZuName localName)
{
    switch (localName) {
    case name::basic_link:
        return make<FOBasicLink>(tree);
    case name::bidi_override:
        return make<FOBidiOverride>(tree);
    case name::block:
        return make<FOBlock>(tree);
    case name::block_container:
        return make<FOBlockContainer>(tree);
    case name::bookmark:
        return make<FOBookmark>(tree);
    case name::bookmark_title:
        return make<FOBookmarkTitle>(tree);
    case name::bookmark_tree:
        return make<FOBookmarkTree>(tree);
    case name::change_bar_begin:
        return make<FOChangeBarBegin>(tree);
    case name::change_bar_end:
        return make<FOChangeBarEnd>(tree);
    case name::character:
        return make<FOCharacter>(tree);
    case name::color_profile:
        return make<FOColorProfile>(tree);
    case name::conditional_page_master_reference:
        return make<FOConditionalPageMasterReference>(tree);
    case name::declarations:
        return make<FODeclarations>(tree);
    case name::external_graphic:
        return make<FOExternalGraphic>(tree);
    case name::float_:
        return make<FOFloat>(tree);
    case name::flow:
        return make<FOFlow>(tree);
    case name::flow_assignment:
        return make<FOFlowAssignment>(tree);
    case name::flow_map:
        return make<FOFlowMap>(tree);
    case name::flow_name_specifier:
        return make<FOFlowNameSpecifier>(tree);
    case name::flow_source_list:
        return make<FOFlowSourceList>(tree);
    case name::flow_target_list:
        return make<FOFlowTargetList>(tree);
    case name::folio_prefix:
        return make<FOFolioPrefix>(tree);
    case name::folio_suffix:
        return make<FOFolioSuffix>(tree);
    case name::footnote:
        return make<FOFootnote>(tree);
    case name::footnote_body:
        return make<FOFootnoteBody>(tree);
    case name::index_key_reference:
        return make<FOIndexKeyReference>(tree);
    case name::index_page_citation_list:
        return make<FOIndexPageCitationList>(tree);
    case name::index_page_citation_list_separator:
        return make<FOIndexPageCitationListSeparator>(tree);
    case name::index_page_citation_range_separator:
        return make<FOIndexPageCitationRangeSeparator>(tree);
    case name::index_page_number_prefix:
        return make<FOIndexPageNumberPrefix>(tree);
    case name::index_page_number_suffix:
        return make<FOIndexPageNumberSuffix>(tree);
    case name::index_range_begin:
        return make<FOIndexRangeBegin>(tree);
    case name::index_range_end:
        return make<FOIndexRangeEnd>(tree);
    case name::initial_property_set:
        return make<FOInitialPropertySet>(tree);
    case name::inline_:
        return make<FOInline>(tree);
    case name::inline_container:
        return make<FOInlineContainer>(tree);
    case name::instream_foreign_object:
        return make<FOInstreamForeignObject>(tree);
    case name::layout_master_set:
        return make<FOLayoutMasterSet>(tree);
    case name::leader:
        return make<FOLeader>(tree);
    case name::list_block:
        return make<FOListBlock>(tree);
    case name::list_item:
        return make<FOListItem>(tree);
    case name::list_item_body:
        return make<FOListItemBody>(tree);
    case name::list_item_label:
        return make<FOListItemLabel>(tree);
    case name::marker:
        return make<FOMarker>(tree);
    case name::multi_case:
        return make<FOMultiCase>(tree);
    case name::multi_properties:
        return make<FOMultiProperties>(tree);
    case name::multi_property_set:
        return make<FOMultiPropertySet>(tree);
    case name::multi_switch:
        return make<FOMultiSwitch>(tree);
    case name::multi_toggle:
        return make<FOMultiToggle>(tree);
    case name::page_number:
        return make<FOPageNumber>(tree);
    case name::page_number_citation:
        return make<FOPageNumberCitation>(tree);
    case name::page_number_citation_last:
        return make<FOPageNumberCitationLast>(tree);
    case name::page_sequence:
        return make<FOPageSequence>(tree);
    case name::page_sequence_master:
        return make<FOPageSequenceMaster>(tree);
    case name::page_sequence_wrapper:
        return make<FOPageSequenceWrapper>(tree);
    case name::region_after:
        return make<FORegionAfter>(tree);
    case name::region_before:
        return make<FORegionBefore>(tree);
    case name::region_body:
        return make<FORegionBody>(tree);
    case name::region_end:
        return make<FORegionEnd>(tree);
    case name::region_name_specifier:
        return make<FORegionNameSpecifier>(tree);
    case name::region_start:
        return make<FORegionStart>(tree);
    case name::repeatable_page_master_alternatives:
        return make<FORepeatablePageMasterAlternatives>(tree);
    case name::repeatable_page_master_reference:
        return make<FORepeatablePageMasterReference>(tree);
    case name::retrieve_marker:
        return make<FORetrieveMarker>(tree);
    case name::retrieve_table_marker:
        return make<FORetrieveTableMarker>(tree);
    case name::root:
        return make<FORoot>(tree);
    case name::scaling_value_citation:
        return make<FOScalingValueCitation>(tree);
    case name::simple_page_master:
        return make<FOSimplePageMaster>(tree);
    case name::single_page_master_reference:
        return make<FOSinglePageMasterReference>(tree);
    case name::static_content:
        return make<FOStaticContent>(tree);
    case name::table:
        return make<FOTable>(tree);
    case name::table_and_caption:
        return make<FOTableAndCaption>(tree);
    case name::table_body:
        return make<FOTableBody>(tree);
    case name::table_caption:
        return make<FOTableCaption>(tree);
    case name::table_cell:
        return make<FOTableCell>(tree);
    case name::table_column:
        return make<FOTableColumn>(tree);
    case name::table_footer:
        return make<FOTableFooter>(tree);
    case name::table_header:
        return make<FOTableHeader>(tree);
    case name::table_row:
        return make<FOTableRow>(tree);
    case name::title:
        return make<FOTitle>(tree);
    case name::wrapper:
        return make<FOWrapper>(tree);
    default:
        return nullptr;
    }
}

ZuPtr<FObject> makeExtensionObject(FOTree* tree, ZuName localName)
{
    switch (localName) {
    case name::counter_style:
        return make<KZNOCounterStyle>(tree);
    case name::custom_property:
        return make<KZNOCustomProperty>(tree);
    case name::document_info:
        return make<KZNODocumentInfo>(tree);
    case name::font_face:
        return make<KZNOFontFace>(tree);
    case name::footnote_number:
        return make<KZNOFootnoteNumber>(tree);
    case name::footnote_number_citation:
        return make<KZNOFootnoteNumberCitation>(tree);
    case name::footnote_region:
        return make<KZNOFootnoteRegion>(tree);
    case name::form:
        return make<KZNOForm>(tree);
    case name::form_field:
        return make<KZNOFormField>(tree);
    case name::form_field_event:
        return make<KZNOFormFieldEvent>(tree);
    case name::form_field_optgroup:
        return make<KZNOFormFieldOptGroup>(tree);
    case name::form_field_option:
        return make<KZNOFormFieldOption>(tree);
    case name::formatter_config:
        return make<KZNOFormatterConfig>(tree);
    case name::hyphenation_info:
        return make<KZNOHyphenationInfo>(tree);
    case name::index_page_citation_range_f_suffix:
        return make<FOIndexPageCitationRangeFSuffix>(tree);
    case name::index_page_citation_range_ff_suffix:
        return make<FOIndexPageCitationRangeFFSuffix>(tree);
    case name::output_volume_info:
        return make<KZNOOutputVolumeInfo>(tree);
    case name::ruby:
        return make<KZNORuby>(tree);
    case name::ruby_base:
        return make<KZNORubyBase>(tree);
    case name::ruby_container:
        return make<KZNORubyContainer>(tree);
    case name::ruby_text:
        return make<KZNORubyText>(tree);
    case name::script_font:
        return make<KZNOScriptFont>(tree);
    // Each of the two older spellings makes the class of the newer one.
    case name::space_after_punctuation:
    case name::space_end_punctuation:
        return make<KZNOSpaceEndPunctuation>(tree);
    case name::space_before_punctuation:
    case name::space_start_punctuation:
        return make<KZNOSpaceStartPunctuation>(tree);
    case name::space_between_digit_and_punctuation:
        return make<KZNOSpaceBetweenDigitAndPunctuation>(tree);
    case name::space_between_punctuation_and_digit:
        return make<KZNOSpaceBetweenPunctuationAndDigit>(tree);
    case name::spread_page_master:
        return make<KZNOSpreadPageMaster>(tree);
    case name::spread_region:
        return make<KZNOSpreadRegion>(tree);
    case name::tab:
        return make<KZNOTab>(tree);
    case name::table_cell_repeated_marker:
        return make<KZNOTableCellRepeatedMarker>(tree);
    default:
        return nullptr;
    }
}

ZuPtr<FObject> makeUnknownExtensionObject(FOTree* tree, ZuName localName)
{
    return ZuPtr<FObject>(makeZu<KZNO_nop>(tree, localName).get());
}

} // namespace GyrEngine
