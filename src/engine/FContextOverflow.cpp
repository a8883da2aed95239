// FContext: whether the current column or page may be broken here, and the hand-over to the page maker.
#include "areas/AreaChildren.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "css/RootManager.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/MultiColumnManager.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/QmSettings.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

bool isBodyRow(const Area* row)
{
    return row->getRowGroupType() == name::table_body;
}

// What the current area lies in (itself included), read in one walk up the area tree: the check runs after every
// line and row of a table, and each of its questions walked up the tree again.
struct Enclosure
{
    bool ruby = false;
    bool relativeFloat = false;
    bool absoluteViewport = false;
    bool fixedViewport = false;
    // The nearest normal-flow reference area (the area itself included), the column the check weighs.
    Area* normalFlow = nullptr;
    bool headerOrFooterRow = false;

    explicit Enclosure(Area* area)
    {
        for (Area* a = area; a; a = a->getParentArea()) {
            switch (a->getAreaName()) {
            case name::Ruby:
                ruby = true;
                break;
            case name::RelativeFloat:
                relativeFloat = true;
                break;
            case name::AbsoluteViewport:
                absoluteViewport = true;
                break;
            case name::FixedViewport:
                fixedViewport = true;
                break;
            case name::NormalFlowRef:
                if (!normalFlow)
                    normalFlow = a;
                break;
            case name::TableRow:
                headerOrFooterRow = headerOrFooterRow || !isBodyRow(a);
                break;
            default:
                break;
            }
        }
    }
};

// Whether the column's content fits its room, nothing out of line (footnotes, floats) shares the column or waits
// for it, and no forced break waits at its end: then the page maker would find no break to make.
bool columnHasRoom(FlowReferenceArea& flow, const FOPageSequence& sequence, FObject* fo)
{
    if (flow.hasFlag(AreaFlag::Overflowed) || flow.isBPDimUnset() || sequence.hasUnlocatedOutOfLineAreas(&flow))
        return false;
    // A registered footnote area counts among the out-of-line areas that affect the holder, so the one question
    // answers for both.
    for (const Area* area = &flow; area && area->getAreaName() != name::PageViewport; area = area->getParentArea()) {
        const auto* holder = zu_cast<AbsoluteReferenceArea>(area);
        if (holder && holder->hasChildAbsoluteFloatArea(nullptr))
            return false;
    }
    const QmLengthRange content = flow.getContentAmount();
    const ZuLength limit = flow.getAmountLimit(nullptr);
    if (!(content.value <= limit && content.minimum <= limit)) // an unknown amount is no room
        return false;
    BlockProgressItem end(&flow, ProgressItem::ItemType::Close);
    end.lastFinishedCloseItem();
    return end.getBreakConditionWithNextFO(fo).isAuto();
}

// While a total-fit paragraph is still arriving below both limits, it is broken as a whole later: no page now.
// Either float-intrusion mark excludes the paragraph here, whatever lifts the second for line breaking.
bool isCollectingTotalFitParagraph(FContext& context)
{
    LineArea* line =
        context.m_currentLineArea ? context.m_currentLineArea.get() : zu_cast<LineArea>(context.m_currentArea.get());
    if (!line || !context.doNewLineBreaking(line))
        return false;
    if (line->hasFlag3(AreaFlag3::LineFloatIntruded) || line->hasFlag3(AreaFlag3::LineIntrusionRecorded) ||
        (line->hasFlag2(AreaFlag2::LineIndentHere) && !std::isnan(line->getIndentHerePosition())))
        return false;
    auto* first = zu_cast<LineArea>(line->getFirstContinued());
    if (!first || first->hasFlag(AreaFlag::HasPrevious))
        return false;
    std::int64_t counts = first->increaseLbChars(context.m_currentFO);
    int characters = static_cast<int>(counts >> 32);
    int areas = static_cast<int>(counts & 0xFFFFFFFF);
    QmSettings* settings = first->getSettings();
    return settings && characters <= settings->getBpilLimitChars() && areas <= settings->getBpilLimitAreas();
}

// A CSS table placed in the page's flow breaks only between body rows, and not between a row and the piece of its
// first cell that continues from the previous page (unless that cell repeats its content).
bool tableForbidsCssBreak(Area* current)
{
    for (Area* table = selfOrAncestorNamed(current, name::Table); table;
         table = selfOrAncestorNamed(table->getParentArea(), name::Table)) {
        Area* parent = table->getParentArea();
        Area* reference = parent ? parent->getContainingReferenceArea() : nullptr;
        if (!reference || reference->getAreaName() != name::PageRegionRef)
            continue;
        Area* row = nullptr;
        for (Area* a = current; a && a != table; a = a->getParentArea())
            if (a->getParentArea() == table && a->getAreaName() == name::TableRow)
                row = a;
        if (!row || !isBodyRow(row))
            return true;
        Area* cell = row->getFirstChildArea();
        if (!cell || cell->getAreaName() != name::TableCell || !cell->getFirstChildNormalArea())
            return true;
        if (!row->getPreviousContinued())
            return cell->getPreviousContinued() != nullptr;
        return cell->getPreviousContinued() && isTrueKeyword(cell->getTrait(fp::repeat_cell_content).getNameValue());
    }
    return false;
}

// The CSS page maker decides.
bool checkCssColumnOver(FContext& context, const Enclosure& enclosure, bool force, FObject* fo)
{
    if (context.m_footnoteMode || context.m_sidenoteMode)
        return false;
    Area* current = context.m_currentArea.get();
    if (enclosure.absoluteViewport || enclosure.fixedViewport)
        return false;
    if (tableForbidsCssBreak(current))
        return false;
    RootManager* manager = context.getRootManager();
    return manager && manager->checkColumnOverAndPaginate(force, fo);
}

} // namespace

bool FContext::checkColumnOverAndPaginate(bool force, FObject* fo)
{
    bool changed = checkColumnOverAndPaginateSub(force, fo);
    // A new column or page may give the object other property values (widths, writing modes of the region).
    if (changed && !force && fo)
        fo->refine();
    return changed;
}

bool FContext::checkColumnOverAndPaginateSub(bool force, FObject* fo)
{
    if (!m_currentPage || !m_currentPageSequence)
        return false;
    if (!force && m_noPageBreak)
        return false;
    // A cell measured by trial lays its content out in a flow of its own, which no page maker breaks; an XSL-FO
    // layout in dummy mode breaks nothing either. Either is known before the walk up the areas, which costs as
    // many steps as the trial's content lies deep.
    const bool css = m_currentPageSequence->isCSS();
    if (m_measuringMode || (!css && m_dummyMode))
        return false;
    const Enclosure enclosure(m_currentArea.get());
    if (enclosure.ruby)
        return false;
    if (isCollectingTotalFitParagraph(*this))
        return false;
    if (css)
        return checkCssColumnOver(*this, enclosure, force, fo);

    // XSL-FO: only the main flow's normal-flow column breaks, and never inside table headers and footers.
    FObject* flow = m_currentFlow;
    if (!flow || flow->getFOName() != name::flow)
        return false;
    Area* current = m_currentArea.get();
    if (enclosure.relativeFloat || enclosure.absoluteViewport || !enclosure.normalFlow || enclosure.headerOrFooterRow)
        return false;
    for (FObject* o = m_currentFO; o; o = zu_cast<FObject>(o->getParentNode()))
        if (zu_cast<FOTableHeaderFooter>(o))
            return false;
    if (!force && !fo && current && current->getAreaName() == name::Table)
        return false;
    auto* sequence = zu_cast<FOPageSequence>(m_currentPageSequence);
    if (!sequence || sequence->m_blankPage)
        return false;
    // The check runs after every line; most of the time the column still has room and no split can be due.
    if (!force)
        if (auto* column = zu_cast<FlowReferenceArea>(enclosure.normalFlow);
            column && columnHasRoom(*column, *sequence, fo))
            return false;
    return sequence->splitColumnAndPage(force, false, force, fo);
}

void FContext::checkMultiColumnSpan(FObject* fo)
{
    auto* columns = zu_cast<MultiColumnReferenceArea>(getCurrentMultiColumnReferenceArea(m_currentArea.get()));
    // Columns with a manager of their own (block containers, CSS multi-column boxes) change their spans there.
    if (MultiColumnManager* manager = columns ? columns->getMultiColumnManager() : nullptr) {
        manager->setMultiColumnArea(columns); // the piece being formatted, whichever piece took it over last
        return manager->checkMultiColumnSpan(fo);
    }
    if (auto* sequence = zu_cast<FOPageSequence>(m_currentPageSequence))
        sequence->checkMultiColumnSpan(fo);
}

} // namespace GyrEngine
