// The display-model factory, the content of block containers and inline boxes, and replaced content: an image
// (or an SVG or MathML element) laid out in a graphic area, its alternative text, or the element's own children
// as fallback when the image cannot be shown.
#include "css/DisplayModel.h"

#include "areas/Area.h"
#include "css/CssNames.h"
#include "css/DisplayModels.h"
#include "css/RubyFormDisplayModels.h"
#include "css/TableDisplayModels.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "graphics/GraphicArea.h"
#include "properties/FPName.h"
#include "properties/FPNames.h"
#include "properties/WideKeyword.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::makeZu;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

namespace {

// Picks the model class for an element's display value and lays out replaced content for the
// models. DisplayModel::create settles the display name first and only then has it mapped to a
// class, so the mapping sees no vendor prefix. referGraphicImage works through the current area of
// the FContext: it opens areas, asks the graphic what it holds, then keeps it or takes it away
// again. Its answer steers the caller, which formats the element's children only on true.
ZuPtr<DisplayModel> makeModel(XcssElement* element, ZuName display)
{
    switch (display) {
    case name::none:
        return makeZu<NoneModel>(element);
    case name::meta:
        return makeZu<MetaModel>(element);
    case name::block:
        return makeZu<BlockModel>(element);
    case name::inline_:
        return makeZu<InlineModel>(element);
    case name::inline_block:
        return makeZu<InlineBlockModel>(element);
    case name::list_item:
        return makeZu<ListItemModel>(element);
    case name::run_in:
        return makeZu<RunInModel>(element);
    case name::root:
        return makeZu<RootModel>(element);
    case name::table:
        return makeZu<TableModel>(element);
    case name::inline_table:
        return makeZu<InlineTableModel>(element);
    case name::table_caption:
        return makeZu<TableCaptionModel>(element);
    case name::table_cell:
        return makeZu<TableCellModel>(element);
    case name::table_column:
        return makeZu<TableColumnModel>(element);
    case name::table_column_group:
        return makeZu<TableColumnGroupModel>(element);
    case name::table_row:
        return makeZu<TableRowModel>(element);
    case name::table_row_group:
        return makeZu<TableRowGroupModel>(element);
    case name::table_header_group:
        return makeZu<TableHeaderGroupModel>(element);
    case name::table_footer_group:
        return makeZu<TableFooterGroupModel>(element);
    case name::ruby:
        return makeZu<RubyModel>(element);
    case name::ruby_container:
        return makeZu<RubyContainerModel>(element);
    case name::ruby_base:
        return makeZu<RubyBaseModel>(element);
    case name::ruby_text:
        return makeZu<RubyTextModel>(element);
    case name::bidi_override:
        return makeZu<BidiOverrideModel>(element);
    case name::form:
        return makeZu<FormModel>(element);
    case name::form_field:
        return makeZu<FormFieldModel>(element);
    case name::form_field_option:
        return makeZu<FormFieldOptionModel>(element);
    case name::form_field_optgroup:
        return makeZu<FormFieldOptGroupModel>(element);
    case name::form_field_event:
        return makeZu<FormFieldEventModel>(element);
    default:
        // A name without a case gives no model. While an element has none, create with checkParent
        // gives its child elements none either, so the whole subtree goes without.
        return {};
    }
}

} // namespace

ZuPtr<DisplayModel> DisplayModel::create(XcssElement* element, ZuName& display, bool checkParent)
{
    auto* parent = element ? zu_cast<XcssElement>(element->getParentNode()) : nullptr;
    // This test comes before display is rewritten, so the caller's value is unchanged on this
    // return. A parent that is not an XcssElement leaves the pointer null and does not stop the
    // model from being made.
    if (element && checkParent && !element->isRoot() && parent && !parent->getDisplayModel())
        return {};
    // The factory reads every CSS-wide keyword as the parent's display: inherit, and the three that the evaluator
    // would otherwise take as the initial value.
    if (isWideKeyword(display) && parent && parent->getDisplayModel())
        display = parent->getDisplayModel()->getName();
    // Runs after the keyword step because an inherited name has to pass through it too. With
    // inherit under a parent whose model is named block, display is block by now and a BlockModel
    // is made.
    display = FPName::makeCssBaseName(display);
    return makeModel(element, display);
}

ZuValue DisplayModel::getElementContent() const
{
    if (!m_element)
        return {};
    // BlockInsideModel copies a marker's url content into list-style-image when that property is
    // none, so a later read here finds the same image.
    if (m_element->getTypeID() == CssTypeId::markerPseudoElement)
        return m_element->getComputedProperty(fp::list_style_image, nullptr);
    return m_element->getComputedProperty(fp::content, nullptr);
}

bool DisplayModel::isGraphicContent(const ZuValue& content) const
{
    // The unit decides, not the text: a quoted string that merely looks like a file name is
    // ordinary content.
    if (content.isString() && content.getUnit() == ZuCommonNS::ZuUnitType::uri)
        return true;
    const ZuName ns = m_element ? m_element->getNamespaceUri() : ZuName();
    return ns == name::ns_svg || ns == name::ns_mathml;
}

namespace {

// Finishes and removes an area the element made, if it is still there.
void dropArea(FContext& context, Area* area)
{
    // Accepting null lets callers pass a viewport that was never made.
    if (!area)
        return;
    // Finishing moves the current area off the one about to be removed. Nested areas must
    // therefore be dropped innermost first, or the outer one is not current when its turn comes.
    if (context.m_currentArea.get() == area)
        context.finishArea();
    context.removeArea(area);
}

} // namespace

bool DisplayModel::referGraphicImage(Area* area, bool inViewport)
{
    XcssElement* element = m_element;
    FContext* context = element ? element->getFContext() : nullptr;
    if (!context || !area)
        return false;

    Area* container = area;
    ZuPtr<Area> graphicViewport;
    if (!inViewport) {
        graphicViewport = element->generateArea(name::GraphicViewport, area);
        if (!graphicViewport)
            return false;
        context->beginArea(graphicViewport.get());
        container = graphicViewport.get();
    }
    // This pointer keeps the area alive to the end of the method, so the raw graphic pointer stays
    // usable after dropArea has removed it from the layout.
    ZuPtr<Area> made = element->generateArea(name::Graphic, container);
    auto* graphic = zu_cast<GraphicArea>(made.get());
    if (!graphic)
        return false;
    context->beginArea(graphic);
    const bool hasChildren = element->getFirstChild() != nullptr;
    const bool holdsImage = graphic->getImage() != nullptr;

    if (element->getLocalNameLow() == name::img) {
        bool suppressed = false;
        const ZuName mode = element->getDisplayAlttext(graphic, &suppressed);
        if (suppressed) {
            // A good image: its alternative text and children are not shown.
            if (hasChildren)
                context->setNextFO(element, true);
            // The graphic is left open as the current area; BlockInsideModel::startFormatting then
            // hands it to treatLink, and its end closes it.
            return false;
        }
        if (!mode.isEmpty()) {
            const UnicodeString text = element->getComputedProperty(fp::alternative_text, nullptr).toString();
            // Empty text displaces the graphic only if no image object is held.
            if (text.isEmpty() && holdsImage)
                return hasChildren;
            dropArea(*context, graphic);
            Area* textParent = area;
            // A viewport cannot take the inline directly, so a flow, a block and a line are opened
            // around it. Four areas are opened in all: one finishArea closes the inline and the
            // loop closes the other three.
            if (inViewport) {
                ZuPtr<Area> flow = element->generateArea(name::FlowRef, container);
                context->beginArea(flow.get());
                ZuPtr<Area> block = element->generateArea(name::Block, flow.get());
                context->beginArea(block.get());
                ZuPtr<Area> line = element->generateArea(name::Line, block.get());
                context->beginArea(line.get());
                textParent = line.get();
            } else {
                dropArea(*context, graphicViewport.get());
                context->m_currentArea = area;
            }
            ZuPtr<Area> inlineArea = element->generateArea(name::Inline, textParent);
            context->beginArea(inlineArea.get());
            context->makeTextAreas(text, element);
            context->finishArea();
            if (inViewport)
                for (int open = 0; open < 3; ++open)
                    context->finishArea();
            return hasChildren;
        }
    }

    // Reached by elements other than img, and by an img whose alttext mode is empty. With no
    // children there is nothing to fall back on, so even a broken image keeps its graphic area.
    if (!hasChildren)
        return false;
    if (graphic->hasNonBrokenGraphicImage()) {
        context->setNextFO(element, true);
        return false;
    }
    // A broken image gives way to the element's own content.
    dropArea(*context, graphic);
    // A viewport passed in belongs to the caller, which decides itself whether to remove it.
    if (!inViewport)
        dropArea(*context, graphicViewport.get());
    // Set outright because dropArea moves the current area only when it was the one dropped; the
    // children's areas must go into the area given.
    context->m_currentArea = area;
    return true;
}

} // namespace GyrEngine
