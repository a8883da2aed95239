// Captions before and after their table, and the end of a table. The order is made by moving the cursor: a caption
// on the after side is skipped where it stands and formatted once the table has ended. A CSS table's captions are
// formatted only by the table's own start and end; the caption model skips them when the loop meets them.
#include "areas/AreaFlags.h"
#include "areas/BlockArea.h"
#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableAndCaptionArea.h"
#include "tables/TableAndCaptionImpl.h"
#include "tables/TableCaptionImpl.h"
#include "tables/TableCaptionViewportArea.h"
#include "tables/TableImpl.h"
#include "tables/TableViewportArea.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// The first child formatting object of `parent`, markers and nodes that are no formatting objects passed over.
FObject* firstChildPastMarkers(const FObject* parent)
{
    FObject* child = parent ? parent->getFirstChildFO() : nullptr;
    while (child && child->isMarker())
        child = child->getNextSiblingFO();
    return child;
}

FObject* nextSiblingPastMarkers(const FObject* fo)
{
    FObject* next = fo ? fo->getNextSiblingFO() : nullptr;
    while (next && next->isMarker())
        next = next->getNextSiblingFO();
    return next;
}

// Finishes the context's open areas that `fo` generated, lines included.
void finishAreasOf(FContext& context, const FObject* fo)
{
    while (context.m_currentArea && context.m_currentArea->getGeneratedByNode() == fo) {
        if (context.m_currentArea->isLineArea())
            context.finishLineArea();
        else
            context.finishArea();
    }
}

} // namespace

// --- Captions.

ZuName TableCaptionImpl::getCaptionSide(const FObject* caption)
{
    const ZuName side = caption->getComputedProperty(fp::caption_side).getNameValue();
    switch (side) {
    case name::bottom:
    case name::end:
        return name::after;
    case name::top:
    case name::start:
        return name::before;
    case name::before:
    case name::after:
    case name::left:
    case name::right:
        return side;
    default:
        return {};
    }
}

void TableCaptionImpl::startFormatting(FObject* caption)
{
    FContext* context = caption->getFContext();
    if (!context)
        return;
    ZuPtr<Area> viewport = caption->generateArea(name::TableCaptionViewport, context->m_currentArea.get());
    if (!viewport)
        return;
    // The caption stays on the page of the table's first part, or of its last part when it comes after.
    if (getCaptionSide(caption) == name::after)
        viewport->setTrait(fp::keep_with_previous, ZuValue(ZuName(name::always)));
    else
        viewport->setTrait(fp::keep_with_next, ZuValue(ZuName(name::always)));
    context->beginArea(viewport.get());
    ZuPtr<Area> content = caption->generateArea(name::TableCaption, viewport.get());
    if (content)
        context->beginArea(content.get());
}

void TableCaptionImpl::endFormatting(FObject* caption)
{
    FContext* context = caption->getFContext();
    if (!context)
        return;
    finishAreasOf(*context, caption);
    if (getCaptionSide(caption) != name::after)
        return;
    // The caption was formatted after its table: formatting goes on after the caption's parent, whose own end
    // has run already when the parent is the table itself.
    auto* parent = zu_cast<FObject>(caption->getParentNode());
    if (!parent)
        return;
    context->setNextFO(parent, true);
    if (parent->getTableImpl())
        context->nextFO();
}

// --- Table and caption.

FObject* TableAndCaptionImpl::getFOTableCaption(const FObject* tableAndCaption)
{
    FObject* first = firstChildPastMarkers(tableAndCaption);
    return first && first->getFOName() == name::table_caption ? first : nullptr;
}

FObject* TableAndCaptionImpl::getFOTable(const FObject* tableAndCaption)
{
    FObject* first = firstChildPastMarkers(tableAndCaption);
    if (!first)
        return nullptr;
    if (first->getFOName() == name::table)
        return first;
    if (first->getFOName() != name::table_caption)
        return nullptr;
    FObject* next = first->getNextSiblingFO();
    return next && next->getFOName() == name::table ? next : nullptr;
}

void TableAndCaptionImpl::startFormatting(FObject* tableAndCaption)
{
    FContext* context = tableAndCaption->getFContext();
    if (!context)
        return;
    ZuPtr<Area> area = tableAndCaption->generateArea(name::TableAndCaption, context->m_currentArea.get());
    if (area)
        context->beginArea(area.get());
    context->checkColumnOverAndPaginate(false, nullptr);
    if (tableAndCaption->isCSS())
        return;
    // A caption after the table waits: the table is formatted first.
    FObject* caption = getFOTableCaption(tableAndCaption);
    FObject* table = getFOTable(tableAndCaption);
    if (caption && table && TableCaptionImpl::getCaptionSide(caption) == name::after)
        context->setNextFO(table, false);
}

void TableAndCaptionImpl::endFormatting(FObject* tableAndCaption)
{
    if (FContext* context = tableAndCaption->getFContext())
        context->finishArea();
}

// --- The end of a table.

void TableImpl::endFormatting(FObject* table)
{
    FContext* context = table->getFContext();
    if (!context)
        return;
    while (context->m_currentArea && context->m_currentArea->getGeneratedByNode() == table &&
           !zu_cast<TableViewportArea>(context->m_currentArea.get()))
        context->finishArea();
    context->finishArea();
    adjustCaption(table);

    if (!table->isCSS())
        return;
    FObject* caption = getChildTableCaption(table);
    if (!caption)
        return;
    // The captions after a CSS table are laid out now, under a saved context: the loop goes on at the table's
    // end, and the captions' areas stay where they were laid out.
    FContextSave save(context, false);
    context->m_tableCaption = false;
    for (; caption && caption->isTableCaption(); caption = nextSiblingPastMarkers(caption)) {
        if (TableCaptionImpl::getCaptionSide(caption) != name::after)
            continue;
        context->setNextFO(caption, false);
        for (FObject* step = context->nextFormatting(nullptr); step; step = context->nextFormatting(nullptr))
            if (step == caption && context->m_leaving)
                break;
    }
}

void TableImpl::adjustCaption(FObject* table)
{
    FContext* context = table->getFContext();
    if (!context)
        return;
    bool inlineTable = false;
    if (const auto* element = zu_cast<XcssElement>(table))
        if (const DisplayModel* model = element->getDisplayModel())
            inlineTable = model->getName() == name::inline_table;
    if (!inlineTable) {
        auto* parent = zu_cast<FObject>(table->getParentNode());
        if (parent && parent->getFOName() == name::table_and_caption) {
            FObject* caption = TableAndCaptionImpl::getFOTableCaption(parent);
            if (caption && TableCaptionImpl::getCaptionSide(caption) == name::after)
                context->setNextFO(caption, false);
        }
    }
    context->m_tableCaption = false;
    context->m_tableFooterDeferred = m_savedFooterDeferral;
}

// --- Caption and table-and-caption areas.

ZuName TableCaptionViewportArea::getAreaName() const
{
    return name::TableCaptionViewport;
}

QmLengthRange TableCaptionViewportArea::getIPDimRange() const
{
    const FObject* caption = getGeneratedByNode();
    const Area* parent = getParentArea();
    const QmLengthRange own = BlockViewportArea::getIPDimRange();
    if (!std::isnan(float(m_ipDim.value)) || !caption || caption->isIPDimSpecified() || !isCSS() || !parent ||
        std::isnan(float(parent->getIPDimRange().value)))
        return own;
    // A CSS caption without a width of its own is as wide as the box it stands in, less its own edges.
    float total = float(getBorderPlusPadding(QmSide(QmSide_start))) + float(getBorderPlusPadding(QmSide(QmSide_end)));
    auto add = [&total](const ZuValue& value) {
        if (!std::isnan(total))
            total += float(value.getLengthValue());
    };
    if (caption->hasExplicitProperty(fp::start_indent))
        add(caption->getComputedProperty(fp::start_indent));
    if (ZuValue space = caption->getComputedProperty(fp::space_start); space.getNameValue() != name::auto_)
        add(space);
    if (caption->hasExplicitProperty(fp::end_indent))
        add(caption->getComputedProperty(fp::end_indent));
    if (ZuValue space = caption->getComputedProperty(fp::space_end); space.getNameValue() != name::auto_)
        add(space);
    QmLengthRange range = parent->getIPDimRange();
    range = QmLengthRange(float(range.value) - total, float(range.minimum) - total, float(range.optimum) - total,
                          float(range.maximum) - total);
    range.normalize();
    return range;
}

ZuName TableAndCaptionArea::getAreaName() const
{
    return name::TableAndCaption;
}

bool TableAndCaptionArea::canHaveMargin() const
{
    if (!isCSS())
        return true;
    const Area* parent = getParentArea();
    return !parent || parent->getGeneratedByNode() != getGeneratedByNode();
}

void TableAndCaptionArea::finish()
{
    const float before = getPosition(QmSide(QmSide_start));
    BlockArea::finish();
    if (!isCSS())
        return;
    // Automatic margins moved the box: its captions move with it.
    const float shift = float(getPosition(QmSide(QmSide_start))) - before;
    if (std::isnan(shift) || ZuLength::nearlyZero(shift))
        return;
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<TableCaptionViewportArea>(child))
            child->setPosition(QmSide(QmSide_start), float(child->getPosition(QmSide(QmSide_start))) + shift);
}

} // namespace GyrEngine
