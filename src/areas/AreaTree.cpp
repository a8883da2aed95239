// The area tree: the document of areas, and the one place where areas are made. Formatting objects, line and
// page making, and the parser of a saved area tree all ask createArea, so that a loaded tree has the classes of a
// formatted one.
#include "areas/AreaTree.h"

#include "areas/AbsoluteViewportArea.h"
#include "areas/AreaRoot.h"
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/EllipsingTextArea.h"
#include "areas/FixedViewportArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/UnknownArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/BeforeFloatArea.h"
#include "areas/kinds/BeforeFloatReferenceArea.h"
#include "areas/kinds/BidiOverrideArea.h"
#include "areas/kinds/BlockAnchorArea.h"
#include "areas/kinds/ColumnruleArea.h"
#include "areas/kinds/EmphasisArea.h"
#include "areas/kinds/FloatViewportArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/FormArea.h"
#include "areas/kinds/GlyphArea.h"
#include "areas/kinds/InlineAnchorArea.h"
#include "areas/kinds/ListBlockArea.h"
#include "areas/kinds/ListItemArea.h"
#include "areas/kinds/ListItemBodyArea.h"
#include "areas/kinds/ListItemLabelArea.h"
#include "areas/kinds/MainReferenceArea.h"
#include "areas/kinds/MarginRegionReferenceArea.h"
#include "areas/kinds/MarginRegionViewportArea.h"
#include "areas/kinds/NopArea.h"
#include "areas/kinds/PageReferenceArea.h"
#include "areas/kinds/PageRegionViewportArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/kinds/RevisionbarArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "areas/kinds/TableCaptionArea.h"
#include "areas/kinds/TableColumnArea.h"
#include "areas/kinds/TableColumnGroupArea.h"
#include "areas/kinds/TableFooterGroupArea.h"
#include "areas/kinds/TableHeaderGroupArea.h"
#include "areas/ruby/RubyArea.h"
#include "areas/ruby/RubyBaseArea.h"
#include "areas/ruby/RubyContainerArea.h"
#include "areas/ruby/RubyTextArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/InlineViewportArea.h"
#include "areas/text/LeaderArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "graphics/FormFieldArea.h"
#include "graphics/GraphicArea.h"
#include "graphics/GraphicViewportArea.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "pagination/notes/SideNoteReferenceArea.h"
#include "tables/TableAndCaptionArea.h"
#include "tables/TableArea.h"
#include "tables/TableCaptionViewportArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"
#include "tables/TableViewportArea.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

template <class Kind> ZuPtr<Area> make(AreaTree* tree, FObject* fo)
{
    return ZuPtr<Area>(new Kind(tree, fo));
}

} // namespace

AreaTree::AreaTree(Formatter* owner) : m_formatter(owner) {}

Area* AreaTree::getAreaRoot() const
{
    ZuCommonNS::ZuElement* element = getDocumentElement();
    return element ? ZuCommonNS::zu_cast<Area>(element) : nullptr;
}

ZuPtr<Area> AreaTree::createArea(ZuName areaName, FObject* fo)
{
    // One row per kind: the name the kind answers with getAreaName, and its class.
    switch (areaName) {
    case name::AbsoluteViewport:
        return make<AbsoluteViewportArea>(this, fo);
    case name::AreaRoot:
        return make<AreaRoot>(this, fo);
    case name::BeforeFloat:
        return make<BeforeFloatArea>(this, fo);
    case name::BeforeFloatRef:
        return make<BeforeFloatReferenceArea>(this, fo);
    case name::BidiOverride:
        return make<BidiOverrideArea>(this, fo);
    case name::BlockAnchor:
        return make<BlockAnchorArea>(this, fo);
    case name::Block:
        return make<BlockArea>(this, fo);
    case name::BlockViewport:
        return make<BlockViewportArea>(this, fo);
    case name::ColumnRef:
        return make<ColumnReferenceArea>(this, fo);
    case name::Columnrule:
        return make<ColumnruleArea>(this, fo);
    case name::FlowRef:
        return make<FlowReferenceArea>(this, fo);
    case name::Footnote:
        return make<FootnoteArea>(this, fo);
    case name::FootnoteRef:
        return make<FootnoteReferenceArea>(this, fo);
    case name::Form:
        return make<FormArea>(this, fo);
    case name::FormField:
        return make<FormFieldArea>(this, fo);
    case name::Glyph:
        return make<GlyphArea>(this, fo);
    case name::Graphic:
        return make<GraphicArea>(this, fo);
    case name::GraphicViewport:
        return make<GraphicViewportArea>(this, fo);
    case name::InlineAnchor:
        return make<InlineAnchorArea>(this, fo);
    case name::Inline:
        return make<InlineArea>(this, fo);
    case name::InlineViewport:
        return make<InlineViewportArea>(this, fo);
    case name::Leader:
        return make<LeaderArea>(this, fo);
    case name::Line:
        return make<LineArea>(this, fo);
    case name::ListBlock:
        return make<ListBlockArea>(this, fo);
    case name::ListItem:
        return make<ListItemArea>(this, fo);
    case name::ListItemBody:
        return make<ListItemBodyArea>(this, fo);
    case name::ListItemLabel:
        return make<ListItemLabelArea>(this, fo);
    case name::MainRef:
        return make<MainReferenceArea>(this, fo);
    case name::MultiColumnRef:
        return make<MultiColumnReferenceArea>(this, fo);
    case name::NormalFlowRef:
        return make<NormalFlowReferenceArea>(this, fo);
    case name::PageRef:
        return make<PageReferenceArea>(this, fo);
    case name::PageViewport:
        return make<PageViewportArea>(this, fo);
    case name::RegionRef:
        return make<RegionReferenceArea>(this, fo);
    case name::RegionViewport:
        return make<RegionViewportArea>(this, fo);
    case name::Revisionbar:
        return make<RevisionbarArea>(this, fo);
    case name::SideNote:
        return make<SideNoteArea>(this, fo);
    case name::SideNoteRef:
        return make<SideNoteReferenceArea>(this, fo);
    case name::SpanRef:
        return make<SpanReferenceArea>(this, fo);
    case name::Table:
        return make<TableArea>(this, fo);
    case name::TableAndCaption:
        return make<TableAndCaptionArea>(this, fo);
    case name::TableCaption:
        return make<TableCaptionArea>(this, fo);
    case name::TableCaptionViewport:
        return make<TableCaptionViewportArea>(this, fo);
    case name::TableCell:
        return make<TableCellArea>(this, fo);
    case name::TableColumn:
        return make<TableColumnArea>(this, fo);
    case name::TableColumnGroup:
        return make<TableColumnGroupArea>(this, fo);
    case name::TableRowGroup:
        return make<TableRowGroupArea>(this, fo);
    case name::TableFooterGroup:
        return make<TableFooterGroupArea>(this, fo);
    case name::TableHeaderGroup:
        return make<TableHeaderGroupArea>(this, fo);
    case name::TableRow:
        return make<TableRowArea>(this, fo);
    case name::TableViewport:
        return make<TableViewportArea>(this, fo);
    case name::Text:
        return make<TextArea>(this, fo);
    case name::FloatViewport:
        return make<FloatViewportArea>(this, fo);
    case name::MarginRegionRef:
        return make<MarginRegionReferenceArea>(this, fo);
    case name::MarginRegionViewport:
        return make<MarginRegionViewportArea>(this, fo);
    case name::Nop:
        return make<NopArea>(this, fo);
    case name::PageRegionViewport:
        return make<PageRegionViewportArea>(this, fo);
    case name::Emphasis:
        return make<EmphasisArea>(this, fo);
    case name::EllipsingText:
        return make<EllipsingTextArea>(this, fo);
    case name::FixedViewport:
        return make<FixedViewportArea>(this, fo);
    case name::PageRegionRef:
        return make<PageRegionReferenceArea>(this, fo);
    case name::AbsoluteFloat:
        return make<AbsoluteFloatArea>(this, fo);
    case name::RelativeFloat:
        return make<RelativeFloatArea>(this, fo);
    case name::Ruby:
        return make<RubyArea>(this, fo);
    case name::RubyBase:
        return make<RubyBaseArea>(this, fo);
    case name::RubyContainer:
        return make<RubyContainerArea>(this, fo);
    case name::RubyText:
        return make<RubyTextArea>(this, fo);
    default:
        break;
    }
    // A name outside the table is carried, not refused.
    return ZuPtr<Area>(new UnknownArea(this, areaName, fo));
}

ZuPtr<ZuCommonNS::ZuElement> AreaTree::createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName)
{
    if (namespaceUri == name::ns_area_tree)
        return ZuPtr<ZuCommonNS::ZuElement>(createArea(localName, nullptr).get());
    return ZuDocument::createElementNS(namespaceUri, prefix, localName);
}

} // namespace GyrEngine
