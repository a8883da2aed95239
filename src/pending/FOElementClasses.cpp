// Provisional: the element classes of the two vocabularies, until they are written. Every known element becomes a
// plain formatting object that keeps its name, takes any formatting object and any text, and formats nothing;
// unknown names are refused, so the document's factory reports them.
#include "common/ZuNames.h"
#include "fotree/FOFactory.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"

#include <algorithm>
#include <iterator>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// Makes the element objects of two vocabularies from a name alone, with one class serving them
// all. makeFormattingObject and makeExtensionObject each look the local name up in a table of
// their own through listed; a miss gives null, and a hit ends in a PendingElement that holds the
// namespace and the name. makeExtensionObject passes its hits to makeUnknownExtensionObject, which
// looks nothing up and so takes names outside the tables too. The tables decide what is known, and
// the object works out its prefix and its isPoints answer from the two stored names.
class PendingElement : public FObject
{
    ZU_DECLARE_TYPE(PendingElement, FObject, 0x50454C4D)
public:
    PendingElement(ZuDocument* document, ZuName namespaceUri, ZuName localName)
        : FObject(document), m_namespaceUri(namespaceUri), m_name(localName)
    {
    }
    ZuName getFOName() const override { return m_name; }
    ZuName getNamespaceUri() const override { return m_namespaceUri; }
    // The prefix is derived from the namespace and not taken from the source document, so a
    // document that binds another prefix to ns_fo still gets fo here. Every other namespace gives
    // kzn, so a third vocabulary would need a case of its own.
    ZuName getPrefix() const override { return m_namespaceUri == name::ns_fo ? ZuName(name::fo) : ZuName(name::kzn); }
    // Both arguments are ignored, so nesting and order are not checked at this level: a table_cell
    // is accepted straight under root.
    bool canAppendChildFO(FObject*, FObject*) const override { return true; }
    bool canAppendChildText() const override { return true; }
    // The test reads the local name and not the namespace. Both ends of a change bar answer true,
    // while a block, for instance, answers false.
    bool isPoints() const override { return m_name == name::change_bar_begin || m_name == name::change_bar_end; }

private:
    // Both names are set in the constructor and nothing in the class changes them, so the answers
    // above hold for the object's whole life.
    ZuName m_namespaceUri;
    ZuName m_name;
};

// Only membership counts: the search is linear, so the order is free and a repeated entry would
// change nothing. A name left out makes makeFormattingObject return null. float_ and inline_ end
// in an underscore because the bare words are C++ keywords.
constexpr ZuName s_foNames[] = {
    name::basic_link,
    name::bidi_override,
    name::block,
    name::block_container,
    name::bookmark,
    name::bookmark_title,
    name::bookmark_tree,
    name::change_bar_begin,
    name::change_bar_end,
    name::character,
    name::color_profile,
    name::conditional_page_master_reference,
    name::declarations,
    name::external_graphic,
    name::float_,
    name::flow,
    name::flow_assignment,
    name::flow_map,
    name::flow_name_specifier,
    name::flow_source_list,
    name::flow_target_list,
    name::folio_prefix,
    name::folio_suffix,
    name::footnote,
    name::footnote_body,
    name::index_key_reference,
    name::index_page_citation_list,
    name::index_page_citation_list_separator,
    name::index_page_citation_range_separator,
    name::index_page_number_prefix,
    name::index_page_number_suffix,
    name::index_range_begin,
    name::index_range_end,
    name::initial_property_set,
    name::inline_,
    name::inline_container,
    name::instream_foreign_object,
    name::layout_master_set,
    name::leader,
    name::list_block,
    name::list_item,
    name::list_item_body,
    name::list_item_label,
    name::marker,
    name::multi_case,
    name::multi_properties,
    name::multi_property_set,
    name::multi_switch,
    name::multi_toggle,
    name::page_number,
    name::page_number_citation,
    name::page_number_citation_last,
    name::page_sequence,
    name::page_sequence_master,
    name::page_sequence_wrapper,
    name::region_after,
    name::region_before,
    name::region_body,
    name::region_end,
    name::region_name_specifier,
    name::region_start,
    name::repeatable_page_master_alternatives,
    name::repeatable_page_master_reference,
    name::retrieve_marker,
    name::retrieve_table_marker,
    name::root,
    name::scaling_value_citation,
    name::simple_page_master,
    name::single_page_master_reference,
    name::static_content,
    name::table,
    name::table_and_caption,
    name::table_body,
    name::table_caption,
    name::table_cell,
    name::table_column,
    name::table_footer,
    name::table_header,
    name::table_row,
    name::title,
    name::wrapper,
};

// Kept apart from s_foNames so that a name is known only in its own vocabulary: ruby passes
// makeExtensionObject but is refused by makeFormattingObject, and block the other way round.
constexpr ZuName s_extensionNames[] = {
    name::counter_style,
    name::custom_property,
    name::document_info,
    name::font_face,
    name::footnote_number,
    name::footnote_number_citation,
    name::footnote_region,
    name::form,
    name::form_field,
    name::form_field_event,
    name::form_field_optgroup,
    name::form_field_option,
    name::formatter_config,
    name::hyphenation_info,
    name::output_volume_info,
    name::ruby,
    name::ruby_base,
    name::ruby_container,
    name::ruby_text,
    name::script_font,
    name::space_between_digit_and_punctuation,
    name::space_between_punctuation_and_digit,
    name::space_end_punctuation,
    name::space_after_punctuation,
    name::space_start_punctuation,
    name::space_before_punctuation,
    name::spread_page_master,
    name::spread_region,
    name::tab,
    name::table_cell_repeated_marker,
    name::index_page_citation_range_f_suffix,
    name::index_page_citation_range_ff_suffix,
};

// Taking the array by reference lets the compiler deduce N, which is 32 for s_extensionNames, so
// entries can be added or removed with no count to update. A plain pointer parameter would lose
// the length that std::end needs.
template <std::size_t N> bool listed(const ZuName (&names)[N], ZuName localName)
{
    return std::find(std::begin(names), std::end(names), localName) != std::end(names);
}

} // namespace

ZuPtr<FObject> makeFormattingObject(FOTree* tree, ZuName localName)
{
    // The name is tested before anything is built, so a refused name costs only the search. The
    // caller has to handle the null.
    if (!listed(s_foNames, localName))
        return nullptr;
    // The raw pointer is wrapped again as an FObject while the temporary from makeZu still holds
    // the element, since that temporary lasts to the end of the full expression. Splitting this
    // into two statements must keep the first holder alive until the second exists.
    return ZuPtr<FObject>(ZuCommonNS::makeZu<PendingElement>(tree, ZuName(name::ns_fo), localName).get());
}

ZuPtr<FObject> makeExtensionObject(FOTree* tree, ZuName localName)
{
    if (!listed(s_extensionNames, localName))
        return nullptr;
    // Sharing the other function keeps listed and unlisted extension elements the same in class
    // and namespace; the lookup above is the sole difference between the two calls.
    return makeUnknownExtensionObject(tree, localName);
}

ZuPtr<FObject> makeUnknownExtensionObject(FOTree* tree, ZuName localName)
{
    // No table is consulted, so the decision to accept an unlisted name rests with the caller, and
    // the name is stored just as it was passed.
    return ZuPtr<FObject>(ZuCommonNS::makeZu<PendingElement>(tree, ZuName(name::ns_extensions), localName).get());
}

} // namespace GyrEngine
