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
#include "engine/TableByName.h"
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

// Maps area names to classes and builds the matching object. A table fixed at compile time pairs
// each name with an instance of this function template, which gives differing constructors one
// common signature. createArea looks a name up there and falls back to UnknownArea;
// createElementNS leads elements of the area-tree namespace into the same path and leaves others
// to the base document. The tree also remembers whether ruby was noted and passes that on to its
// root area when there is one.
template <class Class> ZuPtr<Area> make(AreaTree* tree, FObject* fo)
{
    return makeZu<Class>(tree, fo);
}

// One row per kind: the name the kind answers with getAreaName, and its class.
struct Kind
{
    ZuName name;
    // A plain function pointer, so that a row is a constant and the table needs no set-up at run
    // time. The result is held as an Area, which every class in the table must therefore convert
    // to.
    ZuPtr<Area> (*make)(AreaTree*, FObject*);
};

// A new kind needs its header included above and a row here. Without a row nothing fails visibly:
// createArea still returns an object, but an UnknownArea without the behaviour of the intended
// class. Each class must be constructible from the tree and a formatting object. The array takes
// its size from the rows, so there is no count to adjust.
constexpr std::array s_kindRows{
    Kind{name::AbsoluteViewport, make<AbsoluteViewportArea>},
    Kind{name::AreaRoot, make<AreaRoot>},
    Kind{name::BeforeFloat, make<BeforeFloatArea>},
    Kind{name::BeforeFloatRef, make<BeforeFloatReferenceArea>},
    Kind{name::BidiOverride, make<BidiOverrideArea>},
    Kind{name::BlockAnchor, make<BlockAnchorArea>},
    Kind{name::Block, make<BlockArea>},
    Kind{name::BlockViewport, make<BlockViewportArea>},
    Kind{name::ColumnRef, make<ColumnReferenceArea>},
    Kind{name::Columnrule, make<ColumnruleArea>},
    Kind{name::FlowRef, make<FlowReferenceArea>},
    Kind{name::Footnote, make<FootnoteArea>},
    Kind{name::FootnoteRef, make<FootnoteReferenceArea>},
    Kind{name::Form, make<FormArea>},
    Kind{name::FormField, make<FormFieldArea>},
    Kind{name::Glyph, make<GlyphArea>},
    Kind{name::Graphic, make<GraphicArea>},
    Kind{name::GraphicViewport, make<GraphicViewportArea>},
    Kind{name::InlineAnchor, make<InlineAnchorArea>},
    Kind{name::Inline, make<InlineArea>},
    Kind{name::InlineViewport, make<InlineViewportArea>},
    Kind{name::Leader, make<LeaderArea>},
    Kind{name::Line, make<LineArea>},
    Kind{name::ListBlock, make<ListBlockArea>},
    Kind{name::ListItem, make<ListItemArea>},
    Kind{name::ListItemBody, make<ListItemBodyArea>},
    Kind{name::ListItemLabel, make<ListItemLabelArea>},
    Kind{name::MainRef, make<MainReferenceArea>},
    Kind{name::MultiColumnRef, make<MultiColumnReferenceArea>},
    Kind{name::NormalFlowRef, make<NormalFlowReferenceArea>},
    Kind{name::PageRef, make<PageReferenceArea>},
    Kind{name::PageViewport, make<PageViewportArea>},
    Kind{name::RegionRef, make<RegionReferenceArea>},
    Kind{name::RegionViewport, make<RegionViewportArea>},
    Kind{name::Revisionbar, make<RevisionbarArea>},
    Kind{name::SideNote, make<SideNoteArea>},
    Kind{name::SideNoteRef, make<SideNoteReferenceArea>},
    Kind{name::SpanRef, make<SpanReferenceArea>},
    Kind{name::Table, make<TableArea>},
    Kind{name::TableAndCaption, make<TableAndCaptionArea>},
    Kind{name::TableCaption, make<TableCaptionArea>},
    Kind{name::TableCaptionViewport, make<TableCaptionViewportArea>},
    Kind{name::TableCell, make<TableCellArea>},
    Kind{name::TableColumn, make<TableColumnArea>},
    Kind{name::TableColumnGroup, make<TableColumnGroupArea>},
    Kind{name::TableRowGroup, make<TableRowGroupArea>},
    Kind{name::TableFooterGroup, make<TableFooterGroupArea>},
    Kind{name::TableHeaderGroup, make<TableHeaderGroupArea>},
    Kind{name::TableRow, make<TableRowArea>},
    Kind{name::TableViewport, make<TableViewportArea>},
    Kind{name::Text, make<TextArea>},
    Kind{name::FloatViewport, make<FloatViewportArea>},
    Kind{name::MarginRegionRef, make<MarginRegionReferenceArea>},
    Kind{name::MarginRegionViewport, make<MarginRegionViewportArea>},
    Kind{name::Nop, make<NopArea>},
    Kind{name::PageRegionViewport, make<PageRegionViewportArea>},
    Kind{name::Emphasis, make<EmphasisArea>},
    Kind{name::EllipsingText, make<EllipsingTextArea>},
    Kind{name::FixedViewport, make<FixedViewportArea>},
    Kind{name::PageRegionRef, make<PageRegionReferenceArea>},
    Kind{name::AbsoluteFloat, make<AbsoluteFloatArea>},
    Kind{name::RelativeFloat, make<RelativeFloatArea>},
    Kind{name::Ruby, make<RubyArea>},
    Kind{name::RubyBase, make<RubyBaseArea>},
    Kind{name::RubyContainer, make<RubyContainerArea>},
    Kind{name::RubyText, make<RubyTextArea>},
};
// The span is computed from the rows themselves, so adding a row needs no change here. As it is a
// template argument, the rows and the names in them have to be compile-time constants.
constexpr auto s_kinds = denseByName<idSpan(s_kindRows)>(s_kindRows);

} // namespace

AreaTree::AreaTree(Formatter* owner) : m_formatter(owner) {}

// Returns null as long as the document has no root element, so callers have to test the result, as
// noteRuby does.
Area* AreaTree::getAreaRoot() const
{
    ZuCommonNS::ZuElement* element = getDocumentElement();
    return element ? ZuCommonNS::zu_cast<Area>(element) : nullptr;
}

void AreaTree::noteRuby()
{
    // The member is set first and without condition, because ruby may be noted before a root
    // exists. In that case only the tree knows of it: this method does not flag a root that is
    // added later. Repeated calls do no harm, since both marks are only ever set here.
    m_mayHoldRuby = true;
    if (Area* root = getAreaRoot())
        root->setFlag2(AreaFlag2::RootHasRuby);
}

// `fo` may be null, as it is for areas made through createElementNS, so the constructors in the
// table must accept that. The result is handed to the caller as an owning pointer, and this method
// itself gives the area no place among parent and children.
ZuPtr<Area> AreaTree::createArea(ZuName areaName, FObject* fo)
{
    // The lookup gives null for a name without a row, so `Block` yields a BlockArea while an
    // unlisted name goes on to the fallback.
    if (const Kind* kind = s_kinds.find(areaName))
        return kind->make(this, fo);
    // A name outside the table is carried, not refused.
    return makeZu<UnknownArea>(this, areaName, fo);
}

// The namespace alone decides. For an area element the local name is the area name and the prefix
// is not used; whatever class createArea chooses, the caller sees a plain element.
ZuPtr<ZuCommonNS::ZuElement> AreaTree::createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName)
{
    // The pointer type changes by way of the raw pointer. The temporary from createArea lives
    // until the end of the statement, so the area is still held while the returned pointer takes
    // its share.
    if (namespaceUri == name::ns_area_tree)
        return ZuPtr<ZuCommonNS::ZuElement>(createArea(localName, nullptr).get());
    // Elements of other namespaces can thus stand in the same document as ordinary elements; they
    // are not areas, and the kind table is never asked about them.
    return ZuDocument::createElementNS(namespaceUri, prefix, localName);
}

} // namespace GyrEngine
