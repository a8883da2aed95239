// The hooks of the CSS table models: each hands its work to the table part it carries, and adds what CSS needs
// around it (the caption's wrapper and indents, an inline table's margins and baseline, a cell's explicit sizes
// kept out of its block container's start).
#include "areas/AreaFlags.h"
#include "areas/BlockViewportArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/InlineViewportArea.h"
#include "common/ZuNames.h"
#include "css/TableDisplayModels.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"
#include "tables/TableAndCaptionArea.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

namespace {

// An auto length comes back as NaN, which carries through sums and differences, so callers test
// with std::isnan where auto must be treated apart.
ZuLength lengthOf(const XcssElement& element, FPName property)
{
    return ZuLength(element.getComputedProperty(property, nullptr));
}

void setLength(XcssElement& element, FPName property, ZuLength length)
{
    element.setComputedProperty(property, ZuValue(length));
}

// Every value other than `separate` is handled as collapsed borders.
bool isSeparate(const XcssElement& element)
{
    return element.getComputedProperty(fp::border_collapse, nullptr).getNameValue() == name::separate;
}

// Border and padding on the start or the end side.
ZuLength borderPlusPadding(const XcssElement& element, bool start)
{
    return lengthOf(element, start ? fp::padding_start : fp::padding_end) +
           lengthOf(element, start ? fp::border_start_width : fp::border_end_width);
}

// Keeps the element's explicit sizes out of a hook that must see them auto, and puts them back after it. A size
// that was auto with no computed value of its own is left alone when the hook gave it none either: putting it back
// would write the auto that every read answers already, and a write makes every answer kept of the element and
// of its descendants stale (its float keyword among them, which a cell has read since its refinement).
class AutoSizes
{
public:
    // With inlineToo false the inline size is neither cleared nor put back; the hook sees it as it
    // is. The block size is always cleared.
    AutoSizes(XcssElement& element, bool inlineToo) : m_element(element), m_inlineToo(inlineToo)
    {
        m_ip.take(element, fp::inline_progression_dimension, inlineToo);
        m_bp.take(element, fp::block_progression_dimension, true);
    }
    // Running in the destructor ties the restore to the end of the scope, also when the hook
    // leaves by an exception. The braces around a use therefore decide which calls see auto.
    ~AutoSizes()
    {
        if (m_inlineToo)
            m_ip.putBack(m_element, fp::inline_progression_dimension);
        m_bp.putBack(m_element, fp::block_progression_dimension);
    }
    // A copy would put the sizes back a second time, possibly over later values.
    AutoSizes(const AutoSizes&) = delete;
    AutoSizes& operator=(const AutoSizes&) = delete;

private:
    struct Size
    {
        ZuValue value;
        bool unstored = false; // auto, without a value in the element's computed store

        void take(XcssElement& element, FPName property, bool clear)
        {
            value = element.getComputedProperty(property, nullptr);
            const bool isAuto = std::isnan(ZuLength(value));
            // Must be read before the write below, which would itself give the property a stored
            // value.
            unstored = isAuto && !element.hasComputedProperty(property);
            if (clear && !isAuto)
                element.setComputedProperty(property, ZuValue(ZuLength::autoLength()));
        }
        void putBack(XcssElement& element, FPName property) const
        {
            // Skips the write only if the size began as an unstored auto and still has no stored
            // value. If the hook stored, say, 40 in the meantime, the old auto is written over it.
            if (!(unstored && !element.hasComputedProperty(property)))
                element.setComputedProperty(property, value);
        }
    };

    XcssElement& m_element;
    bool m_inlineToo;
    Size m_ip;
    Size m_bp;
};

// Closes the element's lines and areas down to (not including) an area of the given name.
void closeDownTo(XcssElement& element, FContext& context, ZuName areaName)
{
    // The bound ends the loop even if a finish call leaves the same area current.
    for (int guard = 0; guard < 100000; ++guard) {
        Area* current = context.m_currentArea.get();
        // Stops as well at an area of another object, so areas the element does not own stay open
        // when no area of the given name is found.
        if (!current || current->getFObject() != &element || current->getAreaName() == areaName)
            return;
        // A line area is closed by its own call, the others by finishArea.
        if (current->isLineArea())
            context.finishLineArea();
        else
            context.finishArea();
    }
}

} // namespace

// --- display: table.

void TableModel::beforeFormatting()
{
    m_table.beforeFormatting(getElement());
}

void TableModel::abortFormatting()
{
    m_table.abortFormatting(getElement());
}

void TableModel::startFormatting()
{
    XcssElement& element = *getElement();
    // Opened before the caption wrapper and the table, and closed after both in endFormatting, so
    // that the areas nest.
    element.startAbsolutePositionBox(true);
    if (auto* caption = zu_cast<FObject>(TableImpl::getChildTableCaption(&element));
        caption && caption->isTableCaption())
        startCaptionWrapper();
    m_table.startFormatting(&element);
}

// Opens the area that holds table and caption together. The table's indents are changed while the
// wrapper starts, because the wrapper reads them from the same element.
void TableModel::startCaptionWrapper()
{
    XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    if (!context)
        return;
    const ZuLength start = lengthOf(element, fp::start_indent);
    const ZuLength end = lengthOf(element, fp::end_indent);
    Area* current = context->m_currentArea.get();
    // True when the element already has an open area of its own, as its absolute position box may
    // have made.
    const bool generatedCurrent = current && current->getFObject() == &element;
    ZuLength wrapperStart = start, wrapperEnd = end;
    // Inside such an area the indents start from zero, since the area already stands at its place.
    // A table-and-caption area that is no reference area is the exception and keeps them.
    if (generatedCurrent && !(zu_cast<TableAndCaptionArea>(current) && !current->isReferenceArea()))
        wrapperStart = wrapperEnd = 0.0f;
    // The indents reach to the table's content edge, while the wrapper encloses its border box.
    // With an indent of 10, padding 2 and border 1, the wrapper starts at 7. Auto indents are left
    // auto.
    if (isSeparate(element)) {
        if (!std::isnan(wrapperStart))
            wrapperStart -= borderPlusPadding(element, true);
        if (!std::isnan(wrapperEnd))
            wrapperEnd -= borderPlusPadding(element, false);
    }
    setLength(element, fp::start_indent, wrapperStart);
    setLength(element, fp::end_indent, wrapperEnd);

    const auto* parent = zu_cast<FObject>(element.getParentNode());
    // A table whose writing mode differs from its parent's gets a viewport with a flow reference
    // area instead of the usual wrapper; endCaptionWrapper tells the two apart by the area it
    // finds current.
    if (!parent || parent->getWritingMode() == element.getWritingMode()) {
        m_tableAndCaption.startFormatting(&element);
    } else {
        ZuPtr<Area> viewport = element.generateArea(name::BlockViewport, context->m_currentArea.get());
        if (viewport) {
            context->beginArea(viewport.get());
            if (ZuPtr<Area> flow = element.generateArea(name::FlowRef, viewport.get()))
                context->beginArea(flow.get());
        }
    }
    // The table starts next and must see its own indents again. Inside an area of its own it keeps
    // the wrapper's reduced ones.
    if (!generatedCurrent) {
        setLength(element, fp::start_indent, start);
        setLength(element, fp::end_indent, end);
    }
}

// Closes in the reverse order of startFormatting: table, caption wrapper, absolute position box.
// The caption test must match the one made there.
void TableModel::endFormatting()
{
    XcssElement& element = *getElement();
    m_table.endFormatting(&element);
    if (auto* caption = zu_cast<FObject>(TableImpl::getChildTableCaption(&element));
        caption && caption->isTableCaption())
        endCaptionWrapper();
    element.endAbsolutePositionBox();
}

void TableModel::endCaptionWrapper()
{
    XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    if (!context || !context->m_currentArea)
        return;
    if (zu_cast<TableAndCaptionArea>(context->m_currentArea.get())) {
        m_tableAndCaption.endFormatting(&element);
        return;
    }
    // The flow is inside the viewport, so it is current first. Both pointers are kept because each
    // finishArea moves the current area outwards.
    Area* first = context->m_currentArea.get();
    context->finishArea();
    Area* second = context->m_currentArea.get();
    if (!second)
        return;
    context->finishArea();
    auto* flow = zu_cast<FlowReferenceArea>(first);
    if (zu_cast<BlockViewportArea>(second) && flow) {
        // The content amount is final once the flow is closed. The viewport takes it as its inline
        // size, and the flow is then finished again to fit that size.
        second->setIPDimRange(flow->getContentAmount());
        flow->refinish();
    }
}

// --- display: inline-table.

void InlineTableModel::beforeFormatting()
{
    m_table.beforeFormatting(getElement());
}

void InlineTableModel::abortFormatting()
{
    m_table.abortFormatting(getElement());
}

void InlineTableModel::startFormatting()
{
    XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    if (!context)
        return;
    const bool separate = isSeparate(element);
    // The inline block starts with the table's margins as its indents.
    auto explicitOrZero = [&](FPName property) {
        // Indents are inherited, so one that was not set on the table itself counts as zero. With
        // an inherited indent of 20 and a start space of 5 the box starts at 5, not 25.
        const ZuValue value = element.getExplicitProperty(property);
        return value.isNull() ? ZuLength(0.0f) : lengthOf(element, property);
    };
    setLength(element, fp::start_indent, explicitOrZero(fp::start_indent) + lengthOf(element, fp::space_start));
    setLength(element, fp::end_indent, explicitOrZero(fp::end_indent) + lengthOf(element, fp::space_end));
    {
        // The inner scope gives the explicit sizes back before m_table starts, so they apply to
        // the table and not to the inline block around it.
        AutoSizes sizes(element, true);
        InlineBlockModel::startFormatting();
    }
    // Within the flow the indents are measured afresh: with separate borders, border 1 and padding
    // 2 give 3, which puts the table's border edge on the flow's edge.
    setLength(element, fp::start_indent, separate ? borderPlusPadding(element, true) : ZuLength(0.0f));
    setLength(element, fp::end_indent, separate ? borderPlusPadding(element, false) : ZuLength(0.0f));
    Area* current = context->m_currentArea.get();
    // The table needs the flow that the inline block opens; without one belonging to this element
    // it is not started.
    if (current && current->isFlowReferenceArea() && current->getFObject() == &element)
        m_table.startFormatting(&element);
}

void InlineTableModel::endFormatting()
{
    XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    // The table closes first, which should leave the inline block's flow current for the lookups
    // below.
    m_table.endFormatting(&element);
    auto* flow = context ? zu_cast<FlowReferenceArea>(context->m_currentArea.get()) : nullptr;
    if (!flow) {
        InlineBlockModel::endFormatting();
        return;
    }
    // The table area and the viewport are looked up while the flow is still current; the base
    // class's end closes it.
    Area* tableViewport = nullptr;
    for (Area* child = flow->getFirstChildArea(); child && !tableViewport; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::TableViewport)
            tableViewport = child;
    Area* tableArea = tableViewport ? tableViewport->getFirstChildArea() : nullptr;
    Area* viewport = flow->getParentArea();
    {
        // Just the block size is hidden here; the base class's end still sees the explicit inline
        // size.
        AutoSizes sizes(element, false);
        InlineBlockModel::endFormatting();
    }
    // Done last, because the baseline adds up positions that ending the inline block can still
    // change.
    if (tableArea && zu_cast<InlineViewportArea>(viewport))
        setBaseline(tableArea, viewport);
}

// Gives the inline table the baseline of the first line in its first row, as a distance from the
// viewport's after edge. A row without lines uses the row's own after edge.
void InlineTableModel::setBaseline(Area* tableArea, Area* viewport) const
{
    auto* table = zu_cast<TableArea>(tableArea);
    Area* row = table ? table->getFirstTableRowArea() : nullptr;
    if (!row)
        return;
    Area* start = row;
    ZuLength sum = 0.0f;
    for (const ZuPtr<ZuCommonNS::ZuElement>& found : row->getElementsByTagName(name::Line))
        if (auto* line = zu_cast<LineArea>(found.get())) {
            start = line;
            sum = line->getBaselineAfter();
            break;
        }
    // Adds the after offset of each area from the line out to the viewport, which is excluded. A
    // baseline 3 above the line's after edge, with offsets of 2, 4 and 1 on the way out, gives 10.
    // One auto offset makes the whole result auto.
    for (Area* area = start; area && area != viewport; area = area->getContainingReferenceArea()) {
        const ZuLength after = area->getPosition(QmSide(QmSide_after));
        sum = std::isnan(after) || std::isnan(sum) ? ZuLength::autoLength() : ZuLength(sum + after);
    }
    viewport->setBaselineAfter(sum);
}

// --- Captions.

void TableCaptionModel::beforeFormatting()
{
    XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    // With no m_tableCaption in the context, the caption is formatted where it stands.
    if (!context || !context->m_tableCaption)
        return;
    // Captions wait until the table lays them out.
    context->setNextFO(&element, true);
    context->nextFO();
    // The throw leaves the hook at once, so the next object has to be set before it.
    throw static_cast<FObject*>(&element);
}

// Derives the caption's indents from the table's border edge plus its own spacing, and stores them
// as computed values before m_caption starts. A table indent of 10 with border 1 and padding 2
// becomes 7; a caption space of 4 and a caption border of 1 make it 12.
void TableCaptionModel::setIndentsFromTable(XcssElement& table)
{
    XcssElement& caption = *getElement();
    ZuLength start = lengthOf(table, fp::start_indent);
    ZuLength end = lengthOf(table, fp::end_indent);
    const bool separate = isSeparate(table);
    auto reduce = [&](ZuLength& indent, bool startSide) {
        if (std::isnan(indent))
            return;
        const ZuLength border = lengthOf(table, startSide ? fp::border_start_width : fp::border_end_width);
        // Collapsed borders take off half the border width and no padding: 10 with a border of 1
        // becomes 9.5.
        indent -= separate ? border + lengthOf(table, startSide ? fp::padding_start : fp::padding_end) : border / 2;
    };
    reduce(start, true);
    reduce(end, false);
    auto add = [&](ZuLength& indent, bool startSide) {
        const FPName indentName = startSide ? fp::start_indent : fp::end_indent;
        // An inherited indent would count the table's own indent twice, so only one set on the
        // caption is added.
        if (caption.hasExplicitProperty(indentName))
            indent += lengthOf(caption, indentName);
        const ZuLength space = lengthOf(caption, startSide ? fp::space_start : fp::space_end);
        // An auto space counts as zero; adding it would turn the whole indent into NaN.
        if (!std::isnan(space))
            indent += space;
        indent += borderPlusPadding(caption, startSide);
    };
    add(start, true);
    add(end, false);
    setLength(caption, fp::start_indent, start);
    setLength(caption, fp::end_indent, end);
}

void TableCaptionModel::startFormatting()
{
    XcssElement& element = *getElement();
    auto* table = zu_cast<XcssElement>(element.getParentNode());
    // A caption outside a table has no table indents to take over. It closes an open line instead,
    // so that its block does not start within that line.
    if (table && table->getTableImpl()) {
        setIndentsFromTable(*table);
    } else if (FContext* context = element.getFContext(); context && context->m_currentLineArea) {
        context->finishLineArea();
    }
    m_caption.startFormatting(&element);
}

void TableCaptionModel::endFormatting()
{
    m_caption.endFormatting(getElement());
}

// --- Cells.

void TableCellModel::beforeFormatting()
{
    m_cell.beforeFormatting(getElement());
}

void TableCellModel::startFormatting()
{
    XcssElement& element = *getElement();
    // Paired with the pop at the very end of endFormatting, so the reset covers the cell's whole
    // content.
    Bidi::pushResetEmbedLevel(&element);
    m_cell.startFormatting(&element);
    // Declared after m_cell has started, so the cell part sees the explicit sizes and the block
    // container sees auto. They come back when the hook returns.
    AutoSizes sizes(element, true);
    BlockInsideModel::startFormatting();
}

void TableCellModel::endFormatting()
{
    XcssElement& element = *getElement();
    BlockInsideModel::endFormatting();
    if (FContext* context = element.getFContext()) {
        // Lines or areas the content left open are closed here, but the cell area itself stays
        // open for m_cell to end.
        closeDownTo(element, *context, name::TableCell);
        Area* cell = context->m_currentArea.get();
        auto* viewport = cell && cell->getAreaName() == name::TableCell
                             ? zu_cast<BlockViewportArea>(cell->getFirstChildArea())
                             : nullptr;
        auto* flow = viewport ? zu_cast<FlowReferenceArea>(viewport->getFirstChildArea()) : nullptr;
        // Applies to a cell whose content is turned against the cell, so that the flow's inline
        // direction runs along the viewport's block direction.
        if (flow && flow->isBpIpSwapped() &&
            (element.isWritingModeChanged() || element.isReferenceOrientationChanged())) {
            // The viewport's block size therefore comes from the inline size the flow needs, and
            // the flow is finished again within it. This comes before m_cell ends, so that the
            // cell closes with the corrected size.
            viewport->setBPDim(flow->getFitIPDim());
            flow->refinish2();
        }
    }
    m_cell.endFormatting(&element);
    Bidi::popResetEmbedLevel(&element);
}

// --- Rows and row groups: the parts do all.

template <class Part, class Base> void TablePartModel<Part, Base>::beforeFormatting()
{
    m_part.beforeFormatting(this->getElement());
}

template <class Part, class Base> void TablePartModel<Part, Base>::startFormatting()
{
    m_part.startFormatting(this->getElement());
}

template <class Part, class Base> void TablePartModel<Part, Base>::endFormatting()
{
    m_part.endFormatting(this->getElement());
}

// The member bodies are defined in this source file, so other sources can link only to the
// instantiations listed here; a new part type needs its own line.
template class TablePartModel<TableRowImpl>;
template class TablePartModel<TableBodyImpl>;
template class TablePartModel<TableHeaderImpl, TableRowGroupModel>;
template class TablePartModel<TableFooterImpl, TableRowGroupModel>;

} // namespace GyrEngine
