// The element table: for every element of the XSL-FO and the extension vocabularies, its kind, its content rule,
// where it may stand, and the property groups and further properties that apply to it.
//
// A content rule lists what a child may be and what it may follow; a child is accepted when one line takes it.
// "After" names the previous child that counts (white-space text and point objects passed over); `first` lets the
// child be the first one. Rules that look further into the tree are the classes' own (AllFOs.h).
#include "fotree/elements/FOElement.h"

namespace GyrEngine {

namespace {

// The tables are laid out by hand, a rule or an entry to a line.
// clang-format off

namespace name = ZuCommonNS::name;
namespace K = FOKind;

// The second column of every row in s_elements is one of these two values. An extension element
// named in a rule stands beside standard ones without a prefix, since the rules below match on the
// local name alone.
constexpr ZuName fo = name::ns_fo;
constexpr ZuName kzn = name::ns_extensions;

// --- Content rules.

// Markers may only stand before any other child.
constexpr FOAccept markersFirst{{.kinds = K::Marker}, {.kinds = K::Marker, .first = true}};
// The "after" half for a child that may have nothing but markers before it. Because it does not
// list the child itself, it also forbids repetition: a second table_caption has a table_caption as
// its previous child, which is neither a marker nor "first", so the line does not take it.
constexpr FOMatch firstOrAfterMarker{.kinds = K::Marker, .first = true};

// An empty span has no line that could take a child, so this table accepts no child element for
// such a row. Text is a separate matter, governed by the K::TakesText flag: bookmark_title pairs
// noContent with that flag.
constexpr std::span<const FOAccept> noContent;
// The second half of the line, "after", is left out, which sets no condition on position; the same
// holds for every one-part line below. The three braces are the array, the FOAccept and its
// FOMatch.
constexpr FOAccept anyContent[] = {{{.any = true}}};
// The kinds in a mask are alternatives: a child needs one of the bits, not all three. Traced for
// marker, inline_, marker: the first is taken as first child, the second by its K::Inline, and the
// last is refused, because its previous child is inline_ and K::Marker is not in the first line's
// mask.
constexpr FOAccept mixedContent[] = {{{.kinds = K::Inline | K::Block | K::Neutral}}, markersFirst};
// Same children as mixedContent, but a marker is refused in every position, even the first.
// multi_case and multi_toggle use it.
constexpr FOAccept mixedContentNoMarkers[] = {{{.kinds = K::Inline | K::Block | K::Neutral}}};
// markersFirst matches by kind and not by name, so it takes table_cell_repeated_marker as well as
// marker. What confines the former to table cells is the P::InTableCell placement in its row;
// table_cell itself has this rule.
constexpr FOAccept blockContent[] = {{{.kinds = K::Block | K::Neutral}}, markersFirst};
// Used by static_content, float_, footnote_body and table_cell_repeated_marker. Leaving out
// markersFirst is the whole difference from blockContent, so adding it here would admit markers in
// all four at once.
constexpr FOAccept blockContentNoMarkers[] = {{{.kinds = K::Block | K::Neutral}}};
// A K::Block child is refused, for example a block in a title. A K::Neutral child such as wrapper
// is judged by its own kind alone, although its own rule, mixedContent, lets it hold blocks in
// turn.
constexpr FOAccept inlineContent[] = {{{.kinds = K::Inline | K::Neutral}}};

// Shared by block and form. initial_property_set needs a line of its own because its row carries
// none of the three kinds of the first line. It may follow markers or open the block, so there is
// at most one, and a marker after it is refused: marker, initial_property_set, inline_ passes,
// while initial_property_set, marker does not.
constexpr FOAccept blockRule[] = {
    {{.kinds = K::Inline | K::Block | K::Neutral}},
    {{.names = {name::initial_property_set}}, firstOrAfterMarker},
    markersFirst,
};
// page_sequence has 0 for its kinds, so no mask could match it and it must be named. Its line sets
// no condition on position, so it may stand between blocks.
constexpr FOAccept flowRule[] = {
    {{.kinds = K::Block | K::Neutral}},
    {{.names = {name::page_sequence}}},
    markersFirst,
};
// Fixed order: document_info, title, folio_prefix, folio_suffix, static_content, flow. Each line
// names as possible predecessors the steps before its own, so any step may be skipped. A step that
// also names itself may repeat: document_info, static_content and flow do, title and the folio
// parts do not. So document_info, document_info, title, static_content, flow, flow passes, while
// title after static_content is refused. A new step must be added to the predecessor list of every
// later line.
constexpr FOAccept pageSequenceRule[] = {
    {{.names = {name::document_info}}, {.names = {name::document_info}, .first = true}},
    {{.names = {name::title}}, {.names = {name::document_info}, .first = true}},
    {{.names = {name::folio_prefix}}, {.names = {name::document_info, name::title}, .first = true}},
    {{.names = {name::folio_suffix}},
     {.names = {name::document_info, name::title, name::folio_prefix}, .first = true}},
    {{.names = {name::static_content}},
     {.names = {name::document_info, name::title, name::folio_prefix, name::folio_suffix, name::static_content},
      .first = true}},
    {{.names = {name::flow}},
     {.names = {name::document_info, name::title, name::folio_prefix, name::folio_suffix, name::static_content,
                name::flow},
      .first = true}},
};
// Masters and flow maps may come in any order and number, since no line sets an "after" condition.
constexpr FOAccept layoutMasterSetRule[] = {
    {{.names = {name::flow_map, name::page_sequence_master, name::simple_page_master, name::spread_page_master}}},
};
// Neither line has an "after" part, so the two act as one list: the thirteen names may be mixed
// and repeated freely. The split has no effect on what is accepted.
constexpr FOAccept declarationsRule[] = {
    {{.names = {name::color_profile, name::document_info, name::custom_property, name::output_volume_info,
                name::formatter_config, name::hyphenation_info, name::counter_style, name::font_face}}},
    {{.names = {name::script_font, name::space_start_punctuation, name::space_end_punctuation,
                name::space_between_punctuation_and_digit, name::space_between_digit_and_punctuation}}},
};
// The wrapper accepts itself, so wrappers may nest to any depth around the page sequences.
constexpr FOAccept pageSequenceWrapperRule[] = {{{.names = {name::page_sequence, name::page_sequence_wrapper}}}};
// The three kinds of reference may be mixed and repeated in any order. The rule does not look at
// their sequence, which is left to whatever reads the children.
constexpr FOAccept pageSequenceMasterRule[] = {
    {{.names = {name::single_page_master_reference, name::repeatable_page_master_reference,
                name::repeatable_page_master_alternatives}}},
};
constexpr FOAccept alternativesRule[] = {{{.names = {name::conditional_page_master_reference}}}};
// footnote_region is the one child element a region_body takes, and this is the only rule that
// names it.
constexpr FOAccept regionBodyRule[] = {{{.names = {name::footnote_region}}}};
constexpr FOAccept spreadPageMasterRule[] = {{{.names = {name::spread_region}}}};
constexpr FOAccept flowMapRule[] = {{{.names = {name::flow_assignment}}}};
// An exact pair: flow_source_list must be the first child and flow_target_list must come directly
// after it. A target list on its own is refused, as it lacks `.first`, and so is a second list of
// either sort.
constexpr FOAccept flowAssignmentRule[] = {
    {{.names = {name::flow_source_list}}, {.first = true}},
    {{.names = {name::flow_target_list}}, {.names = {name::flow_source_list}}},
};
constexpr FOAccept flowSourceListRule[] = {{{.names = {name::flow_name_specifier}}}};
constexpr FOAccept flowTargetListRule[] = {{{.names = {name::region_name_specifier}}}};
// Any number of markers, then any number of items. The predecessor test accepts either a marker or
// another list_item, so kinds and names in one match are alternatives. Once an item has been
// taken, markersFirst refuses further markers.
constexpr FOAccept listBlockRule[] = {
    {{.names = {name::list_item}}, {.kinds = K::Marker, .names = {name::list_item}, .first = true}},
    markersFirst,
};
// Accepts markers, then one label, then one body. The body names only the label as predecessor, so
// a body without a label is refused and so is a second body. The rule checks children as they
// come; that a label is still waiting for its body cannot be seen here.
constexpr FOAccept listItemRule[] = {
    {{.names = {name::list_item_label}}, firstOrAfterMarker},
    {{.names = {name::list_item_body}}, {.names = {name::list_item_label}}},
    markersFirst,
};
constexpr FOAccept bookmarkTreeRule[] = {{{.names = {name::bookmark}}}};
// The title must come first, and a nested bookmark must follow the title or another bookmark. A
// bookmark whose first child is a bookmark is therefore refused at that child.
constexpr FOAccept bookmarkRule[] = {
    {{.names = {name::bookmark_title}}, {.first = true}},
    {{.names = {name::bookmark}}, {.names = {name::bookmark_title, name::bookmark}}},
};
// float_ is the one element a change_bar_begin may hold; change_bar_end has noContent.
constexpr FOAccept changeBarBeginRule[] = {{{.names = {name::float_}}}};
constexpr FOAccept multiSwitchRule[] = {{{.names = {name::multi_case}}}};
// At most one wrapper, and only last.
constexpr FOAccept multiPropertiesRule[] = {
    {{.names = {name::multi_property_set, name::wrapper}}, {.names = {name::multi_property_set}, .first = true}},
};
// The list separator comes first if it is there at all. The range separator and the two suffixes
// may then come in any order, each naming the other two but not itself, so none may directly
// follow itself. Key references come last: index_key_reference is in no other line's predecessor
// list, so after the first of them only more of them are accepted. Example: range separator, f
// suffix, key reference, key reference passes; key reference, range separator does not.
constexpr FOAccept citationListRule[] = {
    {{.names = {name::index_page_citation_list_separator}}, {.first = true}},
    {{.names = {name::index_page_citation_range_separator}},
     {.names = {name::index_page_citation_list_separator, name::index_page_citation_range_f_suffix,
                name::index_page_citation_range_ff_suffix},
      .first = true}},
    {{.names = {name::index_page_citation_range_f_suffix}},
     {.names = {name::index_page_citation_list_separator, name::index_page_citation_range_separator,
                name::index_page_citation_range_ff_suffix},
      .first = true}},
    {{.names = {name::index_page_citation_range_ff_suffix}},
     {.names = {name::index_page_citation_list_separator, name::index_page_citation_range_separator,
                name::index_page_citation_range_f_suffix},
      .first = true}},
    {{.names = {name::index_key_reference}},
     {.names = {name::index_page_citation_list_separator, name::index_page_citation_range_separator,
                name::index_page_citation_range_f_suffix, name::index_page_citation_range_ff_suffix,
                name::index_key_reference},
      .first = true}},
};
// Allows a prefix, a suffix, or the prefix followed by the suffix, and so at most two children.
// The prefix has only `.first`, so it cannot come after a suffix.
constexpr FOAccept keyReferenceRule[] = {
    {{.names = {name::index_page_number_prefix}}, {.first = true}},
    {{.names = {name::index_page_number_suffix}}, {.names = {name::index_page_number_prefix}, .first = true}},
};
// Accepts markers, an optional caption, then one table. No line names table as a predecessor, so
// nothing is taken after it, neither a second table nor a caption placed below. The side on which
// the caption appears comes from caption_side, not from the order of children.
constexpr FOAccept tableAndCaptionRule[] = {
    {{.names = {name::table}}, {.kinds = K::Marker, .names = {name::table_caption}, .first = true}},
    {{.names = {name::table_caption}}, firstOrAfterMarker},
    markersFirst,
};
// The order is markers, one caption, columns, one header, one footer, bodies, and each step may be
// left out. table_column and table_header share a line but behave differently: the list contains
// table_column and not table_header, so columns repeat, a second header is refused, and so is a
// column after the header. Example: caption, column, column, header, footer, body, body passes. A
// footer after a body is refused, because the footer's line does not list table_body: it has to be
// declared before the rows it closes.
constexpr FOAccept tableRule[] = {
    {{.names = {name::table_column, name::table_header}},
     {.kinds = K::Marker, .names = {name::table_caption, name::table_column}, .first = true}},
    {{.names = {name::table_footer, name::retrieve_table_marker}},
     {.kinds = K::Marker,
      .names = {name::retrieve_table_marker, name::table_caption, name::table_column, name::table_header},
      .first = true}},
    {{.names = {name::table_body}},
     {.kinds = K::Marker,
      .names = {name::retrieve_table_marker, name::table_body, name::table_caption, name::table_column,
                name::table_footer, name::table_header},
      .first = true}},
    {{.names = {name::table_caption}}, firstOrAfterMarker},
    markersFirst,
};
// The cells and the table markers of a header or footer are the class's own rule; rows are data.
constexpr FOAccept headerFooterRule[] = {
    {{.names = {name::table_row}}, {.kinds = K::Marker, .names = {name::retrieve_table_marker, name::table_row},
                                    .first = true}},
    markersFirst,
};
// A body holds either cells directly or rows, not a mixture. A cell may follow a marker or a cell,
// a row may follow a marker or a row, so the first child after the markers decides: for cell,
// cell, row the last is refused. Naming both in one predecessor list would lose this exclusion.
constexpr FOAccept tableBodyRule[] = {
    {{.names = {name::table_cell}}, {.kinds = K::Marker, .names = {name::table_cell}, .first = true}},
    {{.names = {name::table_row}}, {.kinds = K::Marker, .names = {name::table_row}, .first = true}},
    markersFirst,
};
// Cells and table markers may alternate freely, while a marker must still precede them all: once a
// cell has been taken, a later marker finds it as its previous child and is refused.
constexpr FOAccept tableRowRule[] = {
    {{.names = {name::table_cell, name::retrieve_table_marker}}},
    markersFirst,
};
// One inline_ first, then one footnote_body directly after it. A body that stands first is
// refused, and neither child may repeat.
constexpr FOAccept footnoteRule[] = {
    {{.names = {name::inline_}}, {.first = true}},
    {{.names = {name::footnote_body}}, {.names = {name::inline_}}},
};
// Bases and texts may come in any order and number; this rule does not require that they pair up.
constexpr FOAccept rubyRule[] = {{{.names = {name::ruby_base, name::ruby_text}}}};
// A ruby may itself be a base, which allows nested annotation. Plain text reaches a base through
// K::TakesText in its row, not through this list, and other inline elements such as inline_ are
// refused.
constexpr FOAccept rubyBaseRule[] = {
    {{.names = {name::character, name::external_graphic, name::instream_foreign_object, name::ruby}}},
};
// The content of mixedContent with the three parts of a form field named in addition. They carry
// no "after" condition and may stand between other content; a marker has to come before all of it.
constexpr FOAccept formFieldRule[] = {
    {{.kinds = K::Inline | K::Block | K::Neutral}},
    {{.names = {name::form_field_option, name::form_field_optgroup, name::form_field_event}}},
    markersFirst,
};
constexpr FOAccept optionGroupRule[] = {{{.names = {name::form_field_option}}}};

// --- Property groups.

constexpr ZuName accessibility = name::common_accessibility;
constexpr ZuName aural = name::common_aural;
constexpr ZuName borders = name::common_border_padding_and_background;
constexpr ZuName font = name::common_font;
constexpr ZuName hyphenation = name::common_hyphenation;
// The two margin groups exclude each other in the arrays below: objects placed among blocks take
// this one, objects placed in a line take inlineMargins. An array naming both would describe an
// object that is neither.
constexpr ZuName blockMargins = name::common_margin_block;
constexpr ZuName inlineMargins = name::common_margin_inline;
// The two position groups are exclusive too. Absolute position appears only in containerGroups and
// spreadRegionGroups, neither of which has the relative one.
constexpr ZuName absolutePosition = name::common_absolute_position;
constexpr ZuName relativePosition = name::common_relative_position;

// Each entry names a whole group of properties and not a single one, so an element's full set is
// its groups together with its own array from the next section. A property that belongs to a
// common group, such as a border width, is not to be looked for among the further properties.
constexpr ZuName blockGroups[] = {accessibility, aural, borders, font, hyphenation, blockMargins, relativePosition};
// The block groups without font and hyphenation, for lists, list items and tables: they arrange
// other objects and set no text of their own. Both groups hold inheritable properties, which in
// XSL-FO still reach the blocks inside when given on such an element.
constexpr ZuName blockLevelGroups[] = {accessibility, aural, borders, blockMargins, relativePosition};
constexpr ZuName inlineGroups[] = {accessibility, aural, borders, font, inlineMargins, relativePosition};
// inlineGroups without font, for the two kinds of graphic and for basic_link, where the text
// inside carries the font by inheritance.
constexpr ZuName inlineBoxGroups[] = {accessibility, aural, borders, inlineMargins, relativePosition};
// No margin group of either sort: captions, row groups, rows and cells are positioned by the
// table. Compare blockLevelGroups, which the table itself uses.
constexpr ZuName tablePartGroups[] = {accessibility, aural, borders, relativePosition};
// Shared by character and tab. It differs from inlineGroups in two ways: it has hyphenation, which
// no other inline array has, and it lacks accessibility.
constexpr ZuName characterGroups[] = {aural, borders, font, hyphenation, inlineMargins, relativePosition};
constexpr ZuName containerGroups[] = {absolutePosition, borders, blockMargins};
constexpr ZuName inlineContainerGroups[] = {borders, inlineMargins, relativePosition};
// Used for region_body and for the footnote_region inside it. The four outer regions take
// bordersGroup instead, without margins: their depth comes from the extent property.
constexpr ZuName regionBodyGroups[] = {borders, blockMargins};
constexpr ZuName spreadRegionGroups[] = {absolutePosition, blockMargins};
constexpr ZuName accessibilityGroup[] = {accessibility};
constexpr ZuName accessibilityAndAural[] = {accessibility, aural};
constexpr ZuName bordersGroup[] = {borders};
// For the two page masters, simple_page_master and spread_page_master, where the margins are those
// of the page.
constexpr ZuName blockMarginsGroup[] = {blockMargins};
constexpr ZuName bidiOverrideGroups[] = {aural, font, relativePosition};
// Has no margin group, unlike inlineGroups: the element generates no area of its own and only
// supplies properties for the first line of its block.
constexpr ZuName initialPropertySetGroups[] = {accessibility, aural, borders, font, relativePosition};
constexpr ZuName titleGroups[] = {accessibility, aural, borders, font, inlineMargins};

// --- Further properties.

constexpr ZuName blockProperties[] = {
    name::break_after, name::break_before, name::color, name::text_depth, name::text_altitude,
    name::hyphenation_keep, name::hyphenation_ladder_count, name::id, name::intrusion_displace,
    name::keep_together, name::keep_with_next, name::keep_with_previous, name::last_line_end_indent,
    name::linefeed_treatment, name::line_height, name::line_height_shift_adjustment,
    name::line_stacking_strategy, name::orphans, name::white_space_treatment, name::span, name::text_align,
    name::text_align_last, name::text_align_first, name::string_align_side, name::text_indent, name::visibility,
    name::white_space_collapse, name::widows, name::wrap_option, name::clear, name::suppression_control,
    name::text_indent_if_first_on_page,
};
// All of blockProperties plus external_destination, field_submit_method and field_flag_25: 32
// entries become 35, in a slightly different order. The lists are separate arrays, so a property
// added for block must be added here as well if a form is to keep behaving like a block.
constexpr ZuName formProperties[] = {
    name::break_after, name::break_before, name::color, name::text_depth, name::text_altitude,
    name::hyphenation_keep, name::hyphenation_ladder_count, name::id, name::intrusion_displace,
    name::keep_together, name::keep_with_next, name::keep_with_previous, name::last_line_end_indent,
    name::linefeed_treatment, name::line_height, name::line_height_shift_adjustment,
    name::line_stacking_strategy, name::orphans, name::white_space_treatment, name::span, name::text_align,
    name::text_align_last, name::text_indent, name::visibility, name::white_space_collapse, name::widows,
    name::wrap_option, name::clear, name::suppression_control, name::external_destination,
    name::text_align_first, name::string_align_side, name::field_submit_method, name::field_flag_25,
    name::text_indent_if_first_on_page,
};
// None of the text properties of a block are here (no line_height, text_align or orphans), since
// the container's lines belong to the blocks inside it. What it adds are its own dimensions,
// clipping, orientation and stacking.
constexpr ZuName blockContainerProperties[] = {
    name::block_progression_dimension, name::break_after, name::break_before, name::clip, name::display_align,
    name::height, name::id, name::inline_progression_dimension, name::intrusion_displace, name::keep_together,
    name::keep_with_next, name::keep_with_previous, name::overflow, name::reference_orientation, name::span,
    name::width, name::writing_mode, name::z_index, name::clear,
};
// caption_side and text_align are the entries that tableProperties lacks; the table's own layout,
// width and border model are left to the table inside.
constexpr ZuName tableAndCaptionProperties[] = {
    name::break_after, name::break_before, name::caption_side, name::id, name::intrusion_displace,
    name::keep_together, name::keep_with_next, name::keep_with_previous, name::text_align, name::string_align_side,
    name::clear, name::span,
};
constexpr ZuName tableCaptionProperties[] = {
    name::block_progression_dimension, name::height, name::id, name::inline_progression_dimension,
    name::intrusion_displace, name::keep_together, name::width,
};
// The border precedence entries matter when border_collapse makes neighbouring borders compete for
// one edge. That is why the same four appear again for columns, row groups, rows and cells: a
// property missing at one level could not take part in the decision there.
constexpr ZuName tableProperties[] = {
    name::block_progression_dimension, name::border_after_precedence, name::border_before_precedence,
    name::border_collapse, name::border_end_precedence, name::border_separation, name::border_start_precedence,
    name::break_after, name::break_before, name::id, name::inline_progression_dimension, name::intrusion_displace,
    name::height, name::keep_together, name::keep_with_next, name::keep_with_previous, name::table_layout,
    name::table_omit_footer_at_break, name::table_omit_header_at_break, name::width, name::writing_mode,
    name::clear, name::span,
};
// In XSL-FO a column description can cover several columns: column_number 3 with
// number_columns_repeated 2 describes columns 3 and 4. With noContent and these properties a
// column only describes; it holds no cells.
constexpr ZuName tableColumnProperties[] = {
    name::border_after_precedence, name::border_before_precedence, name::border_end_precedence,
    name::border_start_precedence, name::column_number, name::column_width, name::number_columns_repeated,
    name::number_columns_spanned, name::visibility,
};
// One array for header, footer and body, so a change here reaches all three. Breaks and keeps are
// absent and are set on the rows instead, in tableRowProperties.
constexpr ZuName rowGroupProperties[] = {
    name::border_after_precedence, name::border_before_precedence, name::border_end_precedence,
    name::border_start_precedence, name::id, name::visibility,
};
// Compared with a row group, a row adds a height, breaks and keeps. It has no width or
// inline_progression_dimension, because the width of a row follows from its columns.
constexpr ZuName tableRowProperties[] = {
    name::block_progression_dimension, name::border_after_precedence, name::border_before_precedence,
    name::border_end_precedence, name::border_start_precedence, name::break_after, name::break_before, name::id,
    name::height, name::keep_together, name::keep_with_next, name::keep_with_previous, name::visibility,
};
// starts_row and ends_row serve the bodies whose cells stand directly in them, a form
// tableBodyRule permits: without table_row elements they mark where a row begins and ends. The two
// spanned entries may make a cell cover several columns and rows, each defaulting to 1 in XSL-FO.
constexpr ZuName tableCellProperties[] = {
    name::border_after_precedence, name::border_before_precedence, name::border_end_precedence,
    name::border_start_precedence, name::block_progression_dimension, name::column_number, name::display_align,
    name::relative_align, name::empty_cells, name::ends_row, name::height, name::id,
    name::inline_progression_dimension, name::number_columns_spanned, name::number_rows_spanned,
    name::starts_row, name::width, name::headers, name::scope,
};
constexpr ZuName colorProfileProperties[] = {name::src, name::color_profile_name, name::rendering_intent};
constexpr ZuName inlineProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::block_progression_dimension,
    name::color, name::dominant_baseline, name::height, name::id, name::inline_progression_dimension,
    name::keep_together, name::keep_with_next, name::keep_with_previous, name::line_height,
    name::text_decoration, name::visibility, name::width, name::wrap_option, name::suppression_control,
    name::indent_here,
};
// The first eighteen entries are inlineProperties without indent_here; the field_ entries after
// them are particular to form fields. field_flag_25 and field_submit_method also stand in
// formProperties, so they can be given on the form or on a field.
constexpr ZuName formFieldProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::block_progression_dimension,
    name::color, name::dominant_baseline, name::height, name::id, name::inline_progression_dimension,
    name::keep_together, name::keep_with_next, name::keep_with_previous, name::line_height,
    name::text_decoration, name::visibility, name::width, name::wrap_option, name::suppression_control,
    name::field_type, name::field_name, name::field_value, name::field_text_a, name::field_text_b,
    name::field_flag_3, name::field_max_length, name::field_format_category, name::field_tri_state_flag,
    name::field_flag_7, name::field_flag_8, name::field_flag_9, name::field_flag_10, name::field_checked,
    name::field_check_style, name::field_radio_flag, name::field_button_layout, name::field_button_caption,
    name::field_button_icon, name::field_button_caption_second, name::field_button_icon_second,
    name::field_button_caption_third, name::field_button_icon_third, name::field_selected_index,
    name::field_flag_22, name::field_flag_23, name::field_flag_24, name::field_flag_25, name::field_submit_method,
};
// The inline counterpart of blockContainerProperties. The alignment and baseline entries take the
// place of breaks, span, clear and z_index, because the container sits on a line like a single
// glyph.
constexpr ZuName inlineContainerProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::block_progression_dimension,
    name::clip, name::display_align, name::dominant_baseline, name::height, name::id,
    name::inline_progression_dimension, name::keep_together, name::keep_with_next, name::keep_with_previous,
    name::line_height, name::overflow, name::reference_orientation, name::width, name::writing_mode,
};
// keep_together is left out here and in foreignObjectProperties, as a graphic is a single area
// with no lines to hold together. allowed_height_scale and allowed_width_scale restrict the
// factors that scaling may choose.
constexpr ZuName externalGraphicProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::block_progression_dimension,
    name::clip, name::content_height, name::content_type, name::content_width, name::display_align,
    name::dominant_baseline, name::height, name::id, name::inline_progression_dimension, name::keep_with_next,
    name::keep_with_previous, name::line_height, name::overflow, name::scaling, name::scaling_method, name::src,
    name::text_align, name::width, name::allowed_height_scale, name::allowed_width_scale,
};
// Equal to externalGraphicProperties except for src: the graphic is the element's own foreign
// content and not a reference. Any other property changed in one array normally belongs in the
// other too.
constexpr ZuName foreignObjectProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::block_progression_dimension,
    name::clip, name::content_height, name::content_type, name::content_width, name::display_align,
    name::dominant_baseline, name::height, name::id, name::inline_progression_dimension, name::keep_with_next,
    name::keep_with_previous, name::line_height, name::overflow, name::scaling, name::scaling_method,
    name::text_align, name::width, name::allowed_height_scale, name::allowed_width_scale,
};
constexpr ZuName bidiOverrideProperties[] = {
    name::color, name::direction, name::id, name::letter_spacing, name::line_height, name::score_spaces,
    name::unicode_bidi, name::word_spacing,
};
// float_ is the name of a property here and of an element in s_elements and changeBarBeginRule.
// The trailing underscore is needed because float is a C++ keyword; inline_ has it for the same
// reason.
constexpr ZuName floatProperties[] = {name::float_, name::clear, name::id};
constexpr ZuName idProperty[] = {name::id};
// The first of three nested lists: these 25 entries, then citationProperties with two more, then
// lastCitationProperties with one more. The number format is not among them, since in XSL-FO it is
// taken from the page_sequence the page belongs to.
constexpr ZuName pageNumberProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::dominant_baseline, name::id,
    name::keep_with_next, name::keep_with_previous, name::letter_spacing, name::line_height, name::score_spaces,
    name::text_altitude, name::text_decoration, name::text_depth, name::text_shadow, name::text_transform,
    name::visibility, name::word_spacing, name::wrap_option, name::suppression_control, name::omit_prefix,
    name::omit_suffix, name::number_kind, name::physical_number, name::origin_id, name::backward_numbering,
};
// pageNumberProperties plus ref_id, which names the object whose page is cited, and
// suppress_duplicate_page_number. The shared entries are written out again, so a change to
// page_number has to be made in all three arrays.
constexpr ZuName citationProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::dominant_baseline, name::id,
    name::keep_with_next, name::keep_with_previous, name::letter_spacing, name::line_height, name::score_spaces,
    name::text_altitude, name::text_decoration, name::text_depth, name::text_shadow, name::text_transform,
    name::visibility, name::word_spacing, name::wrap_option, name::suppression_control, name::omit_prefix,
    name::omit_suffix, name::number_kind, name::physical_number, name::origin_id, name::backward_numbering,
    name::ref_id, name::suppress_duplicate_page_number,
};
// Adds page_citation_strategy to citationProperties, because "last page" needs a choice of what
// counts as last when the cited object ends on a page with little or no content.
constexpr ZuName lastCitationProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::dominant_baseline, name::id,
    name::keep_with_next, name::keep_with_previous, name::letter_spacing, name::line_height, name::score_spaces,
    name::text_altitude, name::text_decoration, name::text_depth, name::text_shadow, name::text_transform,
    name::visibility, name::word_spacing, name::wrap_option, name::suppression_control, name::omit_prefix,
    name::omit_suffix, name::number_kind, name::physical_number, name::origin_id, name::backward_numbering,
    name::ref_id, name::suppress_duplicate_page_number, name::page_citation_strategy,
};
// Serves both footnote_number and footnote_number_citation, so ref_id applies to both rows. The
// format, start and reset of the numbers are not here but in pageSequenceProperties, as one series
// runs through many footnotes.
constexpr ZuName footnoteNumberProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::dominant_baseline, name::id,
    name::keep_with_next, name::keep_with_previous, name::letter_spacing, name::line_height, name::ref_id,
    name::text_altitude, name::text_decoration, name::text_depth, name::text_shadow, name::text_transform,
    name::visibility, name::word_spacing, name::wrap_option, name::suppression_control,
};
// Unlike the page number lists, this one has format, grouping_separator, grouping_size, language
// and country itself: a scale factor belongs to no page sequence from which a format could be
// taken.
constexpr ZuName scalingCitationProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::country, name::dominant_baseline,
    name::format, name::grouping_separator, name::grouping_size, name::id, name::keep_with_next,
    name::keep_with_previous, name::language, name::letter_spacing, name::line_height, name::intrinsic_scale_value,
    name::ref_id, name::score_spaces, name::scale_option, name::text_altitude, name::text_decoration,
    name::text_depth, name::text_shadow, name::text_transform, name::visibility, name::word_spacing,
    name::wrap_option, name::suppression_control,
};
constexpr ZuName markerProperties[] = {name::marker_class_name, name::marker_page_position};
constexpr ZuName retrieveMarkerProperties[] = {
    name::retrieve_class_name, name::retrieve_position, name::retrieve_boundary,
    name::suppress_duplicate_marker_contents,
};
// The same as retrieveMarkerProperties with position and boundary replaced by their table
// versions, which count within the table and not within the page or page sequence.
constexpr ZuName retrieveTableMarkerProperties[] = {
    name::retrieve_class_name, name::retrieve_position_within_table, name::retrieve_boundary_within_table,
    name::suppress_duplicate_marker_contents,
};
constexpr ZuName rootProperties[] = {name::id, name::media_usage};
constexpr ZuName simplePageMasterProperties[] = {
    name::master_name, name::page_height, name::page_width, name::reference_orientation, name::writing_mode,
};
constexpr ZuName masterNameProperty[] = {name::master_name};
constexpr ZuName masterReferenceProperty[] = {name::master_reference};
// A single_page_master_reference uses masterReferenceProperty instead: it stands for one page and
// so has no repeat limit.
constexpr ZuName repeatableReferenceProperties[] = {name::master_reference, name::maximum_repeats};
// The alternatives element has no master_reference of its own. The masters are named by its
// conditional_page_master_reference children, and the limit here holds for the group as a whole.
constexpr ZuName maximumRepeatsProperty[] = {name::maximum_repeats};
constexpr ZuName conditionalReferenceProperties[] = {
    name::master_reference, name::page_position, name::odd_or_even, name::blank_or_not_blank,
};
// Besides the master or flow map to use, these set the number series that run through the
// sequence: pages, lines, footnotes and output volumes. Elements that print such numbers rely on
// them, which is why page_number and footnote_number have no format entry.
constexpr ZuName pageSequenceProperties[] = {
    name::country, name::flow_map_reference, name::format, name::language, name::letter_value,
    name::grouping_separator, name::grouping_size, name::id, name::index_class, name::index_key,
    name::initial_page_number, name::force_page_count, name::master_reference, name::reference_orientation,
    name::writing_mode, name::line_number, name::line_number_initial, name::line_number_reset,
    name::line_number_start, name::footnote_number_format, name::footnote_number_initial,
    name::footnote_number_reset, name::output_volume_break, name::output_volume_filename, name::page_range,
    name::page_number_prefix, name::page_number_suffix,
};
constexpr ZuName regionBodyProperties[] = {
    name::clip, name::column_count, name::column_gap, name::display_align, name::overflow, name::region_name,
    name::reference_orientation, name::writing_mode,
};
// Differs from regionStartEndProperties by precedence alone. In XSL-FO that property decides
// whether the before and after regions run through the page corners or leave them to the start and
// end regions, so one side has to own it.
constexpr ZuName regionBeforeAfterProperties[] = {
    name::clip, name::display_align, name::extent, name::overflow, name::precedence, name::region_name,
    name::reference_orientation, name::writing_mode,
};
constexpr ZuName regionStartEndProperties[] = {
    name::clip, name::display_align, name::extent, name::overflow, name::region_name, name::reference_orientation,
    name::writing_mode,
};
// regionBodyProperties without region_name. No flow is directed at a footnote_region by name; it
// is found through the region_body that regionBodyRule puts it in.
constexpr ZuName footnoteRegionProperties[] = {
    name::clip, name::column_count, name::column_gap, name::display_align, name::overflow,
    name::reference_orientation, name::writing_mode,
};
constexpr ZuName spreadPageMasterProperties[] = {
    name::master_name, name::left_page_master_reference, name::right_page_master_reference,
    name::reference_orientation, name::writing_mode,
};
// A spread region has width and height and takes absolutePosition from spreadRegionGroups, where
// the outer regions of a simple page have an extent along one edge.
constexpr ZuName spreadRegionProperties[] = {
    name::overflow, name::region_name, name::reference_orientation, name::writing_mode, name::width, name::height,
};
// Shared by flow and static_content. In XSL-FO flow_name is matched with a region_name unless the
// page sequence has a flow_map_reference, in which case the pairs come from the flow_map.
constexpr ZuName flowProperties[] = {name::id, name::flow_name};
constexpr ZuName flowMapProperties[] = {name::flow_map_name};
constexpr ZuName flowNameSpecifierProperties[] = {name::flow_name_reference};
constexpr ZuName regionNameSpecifierProperties[] = {name::region_name_reference};
// The two provisional_ properties are set on the list and not on its items, so that labels and
// bodies line up from item to item. XSL-FO reads them through the label-end() and body-start()
// functions.
constexpr ZuName listBlockProperties[] = {
    name::break_after, name::break_before, name::id, name::intrusion_displace, name::keep_together,
    name::keep_with_next, name::keep_with_previous, name::provisional_distance_between_starts,
    name::provisional_label_separation, name::clear, name::span,
};
// No span here, although listBlockProperties has it: an item lies within the columns its list
// occupies. relative_align settles how label and body are lined up with each other.
constexpr ZuName listItemProperties[] = {
    name::break_after, name::break_before, name::id, name::intrusion_displace, name::keep_together,
    name::keep_with_next, name::keep_with_previous, name::relative_align, name::clear,
};
constexpr ZuName listItemPartProperties[] = {name::id, name::keep_together};
constexpr ZuName leaderProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::color, name::dominant_baseline,
    name::text_depth, name::text_altitude, name::id, name::keep_with_next, name::keep_with_previous,
    name::leader_alignment, name::leader_length, name::leader_pattern, name::leader_pattern_width,
    name::rule_style, name::rule_thickness, name::letter_spacing, name::line_height, name::text_shadow,
    name::visibility, name::word_spacing,
};
constexpr ZuName basicLinkProperties[] = {
    name::alignment_adjust, name::alignment_baseline, name::baseline_shift, name::destination_placement_offset,
    name::dominant_baseline, name::external_destination, name::id, name::indicate_destination,
    name::internal_destination, name::keep_together, name::keep_with_next, name::keep_with_previous,
    name::line_height, name::show_destination, name::target_processing_context,
    name::target_presentation_context, name::target_stylesheet,
};
// No id: the element supplies properties for a first line and generates no area that could be the
// target of a reference.
constexpr ZuName initialPropertySetProperties[] = {
    name::color, name::letter_spacing, name::line_height, name::score_spaces, name::text_decoration,
    name::text_shadow, name::text_transform, name::word_spacing,
};
constexpr ZuName titleProperties[] = {name::color, name::line_height, name::visibility};
// White-space handling is repeated for the tree, each bookmark and its title, because titles are
// text without a block around them and blockProperties do not apply.
constexpr ZuName bookmarkTreeProperties[] = {
    name::linefeed_treatment, name::white_space_treatment, name::white_space_collapse,
};
constexpr ZuName bookmarkProperties[] = {
    name::linefeed_treatment, name::white_space_treatment, name::white_space_collapse,
    name::external_destination, name::internal_destination, name::starting_state,
};
constexpr ZuName bookmarkTitleProperties[] = {
    name::linefeed_treatment, name::white_space_treatment, name::white_space_collapse, name::font_style,
    name::font_weight,
};
// The appearance of the bar is set entirely at its beginning. change_bar_end has change_bar_class
// alone, the value XSL-FO uses to find the beginning it closes, so the class must be given on
// both.
constexpr ZuName changeBarBeginProperties[] = {
    name::change_bar_class, name::change_bar_color, name::change_bar_offset, name::change_bar_placement,
    name::change_bar_style, name::change_bar_width, name::z_index,
};
constexpr ZuName changeBarEndProperties[] = {name::change_bar_class};
constexpr ZuName multiSwitchProperties[] = {name::auto_restore, name::id};
constexpr ZuName multiCaseProperties[] = {name::id, name::starting_state, name::case_name, name::case_title};
// active_state selects the state in which a set applies, such as a visited link.
// multiPropertiesRule places the sets before the wrapper whose content they affect.
constexpr ZuName multiPropertySetProperties[] = {name::id, name::active_state};
// The id here is what closes the range: index_range_end has refIdProperty and names the beginning
// by it. The pair need not share a parent, which nested elements could not express.
constexpr ZuName indexRangeBeginProperties[] = {name::id, name::index_class, name::index_key};
constexpr ZuName refIdProperty[] = {name::ref_id};
constexpr ZuName keyReferenceProperties[] = {
    name::page_number_treatment,
    name::ref_index_key,
};
constexpr ZuName citationListProperties[] = {
    name::merge_sequential_page_numbers, name::merge_ranges_across_index_key_references,
    name::merge_pages_across_index_key_references,
};
// For document_info and custom_property, which are plain name and value pairs. All entries here
// are unnamespaced property names; `name::name` is the property called "name" within the name
// namespace.
constexpr ZuName nameValueProperties[] = {name::name, name::value};
constexpr ZuName outputVolumeProperties[] = {
    name::output_volume_first_number, name::format, name::output_volume_bookmarks,
    name::output_volume_document_info,
};
constexpr ZuName srcProperty[] = {name::src};
constexpr ZuName hyphenationInfoProperties[] = {name::language, name::src};
constexpr ZuName fontFaceProperties[] = {name::src, name::font_family};
// The entries correspond to the descriptors of the CSS @counter-style rule, with the style's name
// as a property because there is no rule heading to carry it.
constexpr ZuName counterStyleProperties[] = {
    name::name, name::system, name::negative, name::prefix, name::suffix, name::range, name::pad, name::fallback,
    name::symbols, name::additive_symbols, name::speak_as,
};
constexpr ZuName scriptFontProperties[] = {
    name::script, name::serif, name::sans_serif, name::monospace, name::cursive, name::fantasy, name::fallback,
};
// One array for all four punctuation spacing elements. Which place the space belongs to is told by
// the element's name, and language and code narrow down where it applies.
constexpr ZuName punctuationSpaceProperties[] = {name::language, name::code, name::space};
// The glyph itself is a property, name::character, and not text, which is why the row has
// noContent and no K::TakesText.
constexpr ZuName characterProperties[] = {
    name::alignment_adjust, name::treat_as_word_space, name::alignment_baseline, name::baseline_shift,
    name::character, name::color, name::dominant_baseline, name::text_depth, name::text_altitude,
    name::glyph_orientation_horizontal, name::glyph_orientation_vertical, name::id, name::keep_with_next,
    name::keep_with_previous, name::letter_spacing, name::line_height, name::score_spaces,
    name::suppress_at_line_break, name::text_decoration, name::text_shadow, name::text_transform,
    name::visibility, name::word_spacing,
};
constexpr ZuName tabProperties[] = {name::tab_align};
// For form_field_optgroup, whose options come from its children. An option adds
// field_option_selected, which makes no sense for a group.
constexpr ZuName fieldValueProperty[] = {name::field_value};
constexpr ZuName optionProperties[] = {name::field_value, name::field_option_selected};
constexpr ZuName eventProperties[] = {name::name, name::action_type};

// --- The elements.

constexpr char16_t lineFeed = u'\n';
// The Unicode paragraph separator, given in the table to containers, lists and tables. block and
// form have a line feed instead, so the two cases stay distinguishable.
constexpr char16_t paragraphSeparator = u'\u2029';
// U+FFFC, which Unicode defines as the placeholder for an embedded object in text. Rows for
// graphics, leaders, page numbers and footnotes use it: their content is not characters of the
// surrounding line, yet they hold a place in it.
constexpr char16_t objectReplacement = u'\uFFFC';
constexpr char16_t tab = u'\t';

using P = FOPlacement;

// Columns in order: local name, vocabulary, kind flags, character (0 for none), content rule,
// placement, property groups, further properties. The initialisers are positional, so a new row
// must fill all eight, with {} for an empty list. A child has to satisfy two columns from two
// rows: the parent's content rule and its own placement. For example, table_cell_repeated_marker
// passes blockContent in a list_item_body by its K::Marker, but its P::InTableCell confines it to
// cells.
constexpr FOElementSpec s_elements[] = {
    // Root, declarations and page masters.
    {name::root, fo, 0, 0, noContent, P::Anywhere, {}, rootProperties},
    {name::declarations, fo, 0, 0, declarationsRule, P::Anywhere, {}, {}},
    {name::color_profile, fo, 0, 0, noContent, P::Anywhere, {}, colorProfileProperties},
    {name::page_sequence_wrapper, fo, 0, 0, pageSequenceWrapperRule, P::Anywhere, {}, idProperty},
    {name::layout_master_set, fo, 0, 0, layoutMasterSetRule, P::Anywhere, {}, {}},
    {name::simple_page_master, fo, K::ReferenceAreaSetup, 0, noContent, P::Anywhere, blockMarginsGroup,
     simplePageMasterProperties},
    {name::page_sequence_master, fo, 0, 0, pageSequenceMasterRule, P::Anywhere, {}, masterNameProperty},
    {name::single_page_master_reference, fo, 0, 0, noContent, P::Anywhere, {}, masterReferenceProperty},
    {name::repeatable_page_master_reference, fo, 0, 0, noContent, P::Anywhere, {}, repeatableReferenceProperties},
    {name::repeatable_page_master_alternatives, fo, 0, 0, alternativesRule, P::Anywhere, {},
     maximumRepeatsProperty},
    {name::conditional_page_master_reference, fo, 0, 0, noContent, P::Anywhere, {}, conditionalReferenceProperties},

    // Regions, flows and flow maps.
    {name::region_body, fo, K::ReferenceAreaSetup, 0, regionBodyRule, P::Anywhere, regionBodyGroups,
     regionBodyProperties},
    {name::region_before, fo, K::ReferenceAreaSetup, 0, noContent, P::Anywhere, bordersGroup,
     regionBeforeAfterProperties},
    {name::region_after, fo, K::ReferenceAreaSetup, 0, noContent, P::Anywhere, bordersGroup,
     regionBeforeAfterProperties},
    {name::region_start, fo, K::ReferenceAreaSetup, 0, noContent, P::Anywhere, bordersGroup,
     regionStartEndProperties},
    {name::region_end, fo, K::ReferenceAreaSetup, 0, noContent, P::Anywhere, bordersGroup, regionStartEndProperties},
    {name::page_sequence, fo, 0, 0, pageSequenceRule, P::Anywhere, {}, pageSequenceProperties},
    {name::title, fo, K::TakesText, 0, inlineContent, P::Anywhere, titleGroups, titleProperties},
    {name::folio_prefix, fo, K::Folio | K::TakesText, 0, inlineContent, P::Anywhere, {}, {}},
    {name::folio_suffix, fo, K::Folio | K::TakesText, 0, inlineContent, P::Anywhere, {}, {}},
    {name::flow, fo, 0, 0, flowRule, P::Anywhere, {}, flowProperties},
    {name::static_content, fo, 0, 0, blockContentNoMarkers, P::Anywhere, {}, flowProperties},
    {name::flow_map, fo, 0, 0, flowMapRule, P::Anywhere, {}, flowMapProperties},
    {name::flow_assignment, fo, 0, 0, flowAssignmentRule, P::Anywhere, {}, {}},
    {name::flow_source_list, fo, 0, 0, flowSourceListRule, P::Anywhere, {}, {}},
    {name::flow_target_list, fo, 0, 0, flowTargetListRule, P::Anywhere, {}, {}},
    {name::flow_name_specifier, fo, 0, 0, noContent, P::Anywhere, {}, flowNameSpecifierProperties},
    {name::region_name_specifier, fo, 0, 0, noContent, P::Anywhere, {}, regionNameSpecifierProperties},

    // Blocks and inlines.
    {name::block, fo, K::Block | K::LineAreaGenerator | K::BidiBlock | K::TakesText | K::InitialLettersCapable,
     lineFeed, blockRule, P::Anywhere, blockGroups, blockProperties},
    {name::block_container, fo, K::Block | K::ReferenceAreaSetup, paragraphSeparator, blockContent, P::Anywhere,
     containerGroups, blockContainerProperties},
    {name::inline_, fo, K::Inline | K::TakesText, 0, mixedContent, P::Anywhere, inlineGroups, inlineProperties},
    {name::inline_container, fo,
     K::Inline | K::InlineBlock | K::ReferenceAreaSetup | K::InitialLettersBarrier, objectReplacement, blockContent,
     P::Anywhere, inlineContainerGroups, inlineContainerProperties},
    {name::bidi_override, fo, K::Inline | K::TakesText, 0, mixedContent, P::Anywhere, bidiOverrideGroups,
     bidiOverrideProperties},
    {name::character, fo, K::Inline, 0, noContent, P::Anywhere, characterGroups, characterProperties},
    {name::external_graphic, fo, K::Inline | K::InitialLettersBarrier, objectReplacement, noContent, P::Anywhere,
     inlineBoxGroups, externalGraphicProperties},
    {name::instream_foreign_object, fo, K::Inline, objectReplacement, noContent, P::Anywhere, inlineBoxGroups,
     foreignObjectProperties},
    {name::initial_property_set, fo, K::NoInitialLettersBarrier, 0, noContent, P::Anywhere,
     initialPropertySetGroups, initialPropertySetProperties},
    {name::leader, fo, K::Inline | K::BidiBlockEtc | K::TakesText, objectReplacement, inlineContent, P::Anywhere,
     inlineGroups, leaderProperties},
    {name::basic_link, fo, K::Inline | K::TakesText, 0, mixedContent, P::Anywhere, inlineBoxGroups,
     basicLinkProperties},
    {name::wrapper, fo, K::Neutral | K::NoInitialLettersBarrier, 0, mixedContent, P::Anywhere, {}, idProperty},

    // Lists.
    {name::list_block, fo, K::Block, paragraphSeparator, listBlockRule, P::Anywhere, blockLevelGroups,
     listBlockProperties},
    {name::list_item, fo, 0, 0, listItemRule, P::Anywhere, blockLevelGroups, listItemProperties},
    {name::list_item_label, fo, 0, 0, blockContent, P::Anywhere, accessibilityGroup, listItemPartProperties},
    {name::list_item_body, fo, 0, 0, blockContent, P::Anywhere, accessibilityGroup, listItemPartProperties},

    // Tables.
    {name::table_and_caption, fo, K::Block, paragraphSeparator, tableAndCaptionRule, P::Anywhere, blockLevelGroups,
     tableAndCaptionProperties},
    {name::table, fo, K::Block | K::ReferenceAreaSetup, paragraphSeparator, tableRule, P::Anywhere,
     blockLevelGroups, tableProperties},
    {name::table_caption, fo, K::ReferenceAreaSetup | K::TableCaption, 0, blockContent,
     P::InTableOrTableAndCaption, tablePartGroups, tableCaptionProperties},
    {name::table_column, fo, 0, 0, noContent, P::InTable, bordersGroup, tableColumnProperties},
    {name::table_header, fo, 0, 0, headerFooterRule, P::InTable, tablePartGroups, rowGroupProperties},
    {name::table_footer, fo, 0, 0, headerFooterRule, P::InTable, tablePartGroups, rowGroupProperties},
    {name::table_body, fo, 0, 0, tableBodyRule, P::InTable, tablePartGroups, rowGroupProperties},
    {name::table_row, fo, 0, 0, tableRowRule, P::InRowGroupOrMarker, tablePartGroups, tableRowProperties},
    {name::table_cell, fo, K::ReferenceAreaSetup, 0, blockContent, P::InRowGroupOrRow, tablePartGroups,
     tableCellProperties},

    // Out-of-line objects.
    {name::float_, fo, K::Neutral | K::OutOfLine | K::NoInitialLettersBarrier, objectReplacement,
     blockContentNoMarkers, P::OutsideFootnoteInline, {}, floatProperties},
    {name::footnote, fo, K::Inline | K::OutOfLine, objectReplacement, footnoteRule, P::OutsideFloatOrFootnote,
     accessibilityGroup, idProperty},
    {name::footnote_body, fo, K::BidiBlockEtc, 0, blockContentNoMarkers, P::Anywhere, accessibilityGroup,
     idProperty},

    // Numbers.
    {name::page_number, fo, K::Inline | K::PageNumber | K::InitialLettersBarrier, objectReplacement, noContent,
     P::Anywhere, inlineGroups, pageNumberProperties},
    {name::page_number_citation, fo, K::Inline | K::PageNumber | K::InitialLettersBarrier, objectReplacement,
     noContent, P::Anywhere, inlineGroups, citationProperties},
    {name::page_number_citation_last, fo, K::Inline | K::PageNumber | K::InitialLettersBarrier, objectReplacement,
     noContent, P::Anywhere, inlineGroups, lastCitationProperties},
    {name::scaling_value_citation, fo, K::Inline, 0, noContent, P::Anywhere, inlineGroups,
     scalingCitationProperties},

    // Markers.
    {name::marker, fo, K::Marker | K::TakesText | K::InitialLettersBarrier, 0, anyContent,
     P::OutsideFloatOrFootnote, {}, markerProperties},
    {name::retrieve_marker, fo, K::RetrieveMarker | K::Neutral | K::InitialLettersBarrier, 0, noContent,
     P::Anywhere, {}, retrieveMarkerProperties},
    {name::retrieve_table_marker, fo, K::RetrieveMarker | K::Neutral | K::InitialLettersBarrier, 0, noContent,
     P::InTableHeaderOrFooter, {}, retrieveTableMarkerProperties},

    // Indexing.
    {name::index_range_begin, fo, K::Neutral, 0, noContent, P::Anywhere, {}, indexRangeBeginProperties},
    {name::index_range_end, fo, K::Neutral, 0, noContent, P::Anywhere, {}, refIdProperty},
    {name::index_key_reference, fo, 0, 0, keyReferenceRule, P::Anywhere, {}, keyReferenceProperties},
    {name::index_page_citation_list, fo, K::Inline, 0, citationListRule, P::Anywhere, {}, citationListProperties},
    {name::index_page_citation_list_separator, fo, K::TakesText, 0, inlineContent, P::Anywhere, {}, {}},
    {name::index_page_citation_range_separator, fo, K::TakesText, 0, inlineContent, P::Anywhere, {}, {}},
    {name::index_page_number_prefix, fo, K::TakesText, 0, inlineContent, P::Anywhere, {}, {}},
    {name::index_page_number_suffix, fo, K::TakesText, 0, inlineContent, P::Anywhere, {}, {}},

    // Bookmarks, change bars and multi-objects.
    {name::bookmark_tree, fo, 0, 0, bookmarkTreeRule, P::Anywhere, {}, bookmarkTreeProperties},
    {name::bookmark, fo, 0, 0, bookmarkRule, P::Anywhere, accessibilityGroup, bookmarkProperties},
    {name::bookmark_title, fo, K::TakesText, 0, noContent, P::Anywhere, accessibilityGroup,
     bookmarkTitleProperties},
    {name::change_bar_begin, fo, K::Points, 0, changeBarBeginRule, P::OutsideFloat, accessibilityAndAural,
     changeBarBeginProperties},
    {name::change_bar_end, fo, K::Points, 0, noContent, P::OutsideFloat, accessibilityAndAural,
     changeBarEndProperties},
    {name::multi_switch, fo, K::Neutral, 0, multiSwitchRule, P::Anywhere, accessibilityGroup,
     multiSwitchProperties},
    {name::multi_case, fo, K::TakesText, 0, mixedContentNoMarkers, P::Anywhere, accessibilityGroup,
     multiCaseProperties},
    {name::multi_toggle, fo, K::Inline | K::TakesText, 0, mixedContentNoMarkers, P::Anywhere, accessibilityGroup,
     {}},
    {name::multi_properties, fo, K::Neutral, 0, multiPropertiesRule, P::Anywhere, accessibilityGroup, idProperty},
    {name::multi_property_set, fo, 0, 0, noContent, P::Anywhere, {}, multiPropertySetProperties},

    // Extension declarations.
    {name::document_info, kzn, 0, 0, noContent, P::Anywhere, {}, nameValueProperties},
    {name::custom_property, kzn, 0, 0, noContent, P::Anywhere, {}, nameValueProperties},
    {name::output_volume_info, kzn, 0, 0, noContent, P::Anywhere, {}, outputVolumeProperties},
    {name::formatter_config, kzn, 0, 0, noContent, P::Anywhere, {}, srcProperty},
    {name::hyphenation_info, kzn, 0, 0, noContent, P::Anywhere, {}, hyphenationInfoProperties},
    {name::counter_style, kzn, 0, 0, noContent, P::Anywhere, {}, counterStyleProperties},
    {name::font_face, kzn, 0, 0, noContent, P::Anywhere, {}, fontFaceProperties},
    {name::script_font, kzn, 0, 0, noContent, P::Anywhere, {}, scriptFontProperties},
    {name::space_start_punctuation, kzn, 0, 0, noContent, P::Anywhere, {}, punctuationSpaceProperties},
    {name::space_end_punctuation, kzn, 0, 0, noContent, P::Anywhere, {}, punctuationSpaceProperties},
    {name::space_between_punctuation_and_digit, kzn, 0, 0, noContent, P::Anywhere, {}, punctuationSpaceProperties},
    {name::space_between_digit_and_punctuation, kzn, 0, 0, noContent, P::Anywhere, {}, punctuationSpaceProperties},

    // Extension page masters, regions and numbers.
    {name::spread_page_master, kzn, K::ReferenceAreaSetup, 0, spreadPageMasterRule, P::Anywhere, blockMarginsGroup,
     spreadPageMasterProperties},
    {name::spread_region, kzn, K::ReferenceAreaSetup, 0, noContent, P::Anywhere, spreadRegionGroups,
     spreadRegionProperties},
    {name::footnote_region, kzn, K::ReferenceAreaSetup, 0, noContent, P::Anywhere, regionBodyGroups,
     footnoteRegionProperties},
    {name::footnote_number, kzn, K::Inline | K::InitialLettersBarrier, objectReplacement, noContent,
     P::InFootnoteInline, inlineGroups, footnoteNumberProperties},
    {name::footnote_number_citation, kzn, K::Inline | K::InitialLettersBarrier, objectReplacement, noContent,
     P::InFootnoteBody, inlineGroups, footnoteNumberProperties},
    {name::index_page_citation_range_f_suffix, kzn, K::TakesText, 0, inlineContent, P::Anywhere, {}, {}},
    {name::index_page_citation_range_ff_suffix, kzn, K::TakesText, 0, inlineContent, P::Anywhere, {}, {}},
    {name::table_cell_repeated_marker, kzn, K::Marker | K::InitialLettersBarrier, 0, blockContentNoMarkers,
     P::InTableCell, {}, {}},
    {name::tab, kzn, K::Inline, tab, noContent, P::Anywhere, characterGroups, tabProperties},

    // Ruby.
    {name::ruby, kzn, K::Inline | K::InitialLettersBarrier, 0, rubyRule, P::Anywhere, accessibilityAndAural, {}},
    {name::ruby_container, kzn, K::Inline, 0, noContent, P::Anywhere, accessibilityAndAural, {}},
    {name::ruby_base, kzn, K::TakesText, 0, rubyBaseRule, P::InRuby, accessibilityAndAural, {}},
    {name::ruby_text, kzn, K::TakesText, 0, inlineContent, P::InRuby, accessibilityAndAural, {}},

    // Forms.
    {name::form, kzn, K::Block | K::LineAreaGenerator | K::BidiBlock | K::TakesText, lineFeed, blockRule,
     P::Anywhere, blockGroups, formProperties},
    {name::form_field, kzn, K::Inline | K::TakesText, 0, formFieldRule, P::Anywhere, inlineGroups,
     formFieldProperties},
    {name::form_field_option, kzn, K::Inline | K::TakesText, 0, noContent, P::Anywhere, accessibilityGroup,
     optionProperties},
    {name::form_field_optgroup, kzn, K::Inline, 0, optionGroupRule, P::Anywhere, accessibilityGroup,
     fieldValueProperty},
    {name::form_field_event, kzn, K::Inline | K::TakesText, 0, noContent, P::Anywhere, accessibilityGroup,
     eventProperties},

    // An extension element the factory does not know: it takes anything and stands for its content.
    {ZuName(), kzn, K::Neutral | K::TakesText, 0, anyContent, P::Anywhere, {}, {}},
};

// clang-format on

} // namespace

// Gives out a view of the table without copying it. The length comes from the array bound, so an
// added row is included without a count to maintain.
std::span<const FOElementSpec> FOElementSpec::all()
{
    // The array is a constexpr object at namespace scope, so the span stays valid for the whole
    // run and may be requested even while other static objects are being initialised. Its elements
    // are const, so callers share one unchanging table.
    return s_elements;
}

} // namespace GyrEngine
