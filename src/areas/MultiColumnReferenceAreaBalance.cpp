// A multi-column area's content extent and its finish: the columns of the last span are balanced to the tallest
// of them, the area takes their extent, and the column rules are drawn.
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/MultiColumnManager.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

MultiColumnReferenceArea::MultiColumnReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : AbsoluteReferenceArea(document, generatedBy)
{
}

ZuName MultiColumnReferenceArea::getAreaName() const
{
    return name::MultiColumnRef;
}

// A manager shared with other pieces no longer names this one.
MultiColumnReferenceArea::~MultiColumnReferenceArea()
{
    if (m_multiColumnManager && m_multiColumnManager->getMultiColumnArea() == this)
        m_multiColumnManager->setMultiColumnArea(nullptr);
}

void MultiColumnReferenceArea::setMultiColumnManager(MultiColumnManager* manager)
{
    m_multiColumnManager = manager;
    if (manager)
        manager->setMultiColumnArea(this);
}

ZuPtr<Area> MultiColumnReferenceArea::clone(bool deep) const
{
    ZuPtr<Area> copy = AbsoluteReferenceArea::clone(deep);
    // A copy shares the manager; the manager goes on serving this area until a piece takes it over.
    if (auto* multi = zu_cast<MultiColumnReferenceArea>(copy.get()))
        multi->m_multiColumnManager = m_multiColumnManager;
    return copy;
}

QmLengthRange MultiColumnReferenceArea::getContentAmount() const
{
    return getContentAmountMultiCol(-1);
}

namespace {

// How strongly the block that holds the columns is kept with what precedes it: the strength at its open edge,
// walking back over open edges that are held together.
KeepStrength keepOfHoldingBlock(const Area* multi)
{
    const Area* parent = multi->getParentArea();
    if (!parent || parent->getAreaName() != name::BlockViewport)
        return KeepStrength::Always;
    KeepStrength keep = KeepStrength::Always;
    BlockProgressItem item(parent, ProgressItem::ItemType::Open);
    for (;;) {
        keep = item.getKeepStrengthWithPrevious(nullptr);
        item.previousItem();
        if (item.getType() != ProgressItem::ItemType::Open || !item.getArea() || keep < KeepStrength::Forbidden)
            break;
    }
    return keep;
}

void divideEach(QmLengthRange& range, float by)
{
    for (ZuLength* component : {&range.value, &range.minimum, &range.optimum, &range.maximum})
        if (!std::isnan(float(*component)))
            *component = float(*component) / by;
}

} // namespace

QmLengthRange MultiColumnReferenceArea::getContentAmountMultiCol(int limit) const
{
    const KeepStrength keep = keepOfHoldingBlock(this);
    QmLengthRange result(0.0f, 0.0f, 0.0f, 0.0f);
    for (ColumnReferenceArea* column = getLastColumn(); column; column = getPreviousColumn(column)) {
        const int number = column->getColumnNumber();
        if (limit < 0 || number <= limit) {
            QmLengthRange amount = column->getContentAmount();
            if (limit < 0 && !column->isFinished() && keep <= KeepStrength::Breakable) {
                // The unfinished content spread over the columns that remain in the span. A column of the
                // following page counts within the set of its own page.
                const int count = column->getColumnCount();
                const int onPage = count > 0 ? (number - 1) % count + 1 : 1;
                divideEach(amount, float(count - onPage + 1));
            }
            amount += QmLengthRange::fixed(column->getPosition(QmSide_before));
            result.toLargerEachValue(amount);
        }
        if (number == 1)
            break;
    }
    return result;
}

// A CSS set keeps the count and width its manager fitted to the room it was made in, and every piece shares them: a
// piece on a narrower page keeps the box as wide as on the page it started on, its columns past the edge, where their
// text is cut off. That is reported always, whatever the flow's overflow asks, once for each page a piece runs off,
// so that the reports name every page where text is missing. A box wider than the room it started in overflows as
// much there and is not reported here.
void MultiColumnReferenceArea::reportNarrowerRoom()
{
    MultiColumnManager* manager = isCSS() ? getMultiColumnManager() : nullptr;
    const Area* box = getParentArea();
    const Area* flow = box ? box->getContainingReferenceArea() : nullptr;
    const FContext* context = getFContext();
    if (!manager || !flow || !context || context->m_dummyMode || flow->isErrorIfOverflow())
        return;
    const float room = flow->getIPDimRange().value;
    const float startRoom = manager->noteStartRoom(room);
    // The box may have been laid out again to the narrower room while its columns keep their width: their reach,
    // not the box's own width, is how far the set runs past the room.
    const float reach = manager->widthOfColumns(manager->getColumnCount());
    const float excess = std::max(float(box->getIPDimRange().value), reach) - room;
    const float tolerance = ZuLength::tolerance();
    if (!(room < startRoom - tolerance) || !(excess > tolerance) ||
        !m_narrowerRoomReport.take(*this, [manager](const Area& area) -> const PageReport* {
            if (!area.isA<MultiColumnReferenceArea>())
                return nullptr;
            const auto& set = static_cast<const MultiColumnReferenceArea&>(area);
            return set.getMultiColumnManager() == manager ? &set.m_narrowerRoomReport : nullptr;
        }))
        return;
    if (const FObject* setup = flow->getSetupBy())
        setup->issueAreaOverflow(getFObject(), excess, 0.0f, this, UnicodeString());
}

void MultiColumnReferenceArea::finish()
{
    reportNarrowerRoom();
    // A column numbered beyond the count waits for the next page and is cut again there: the set's edge is not its
    // own, and stretched to it, its side floats would go on a column high or more. Nor is the edge of a column that
    // reaches past the room the set has: the split of the flow around cuts the set there, and the page's edge is the
    // one its cut blocks reach. Stretched to the tallest column, a table row cut in the first column below a span
    // stood as tall as the rest of the table in the last one, and a cell laid out in it again stood whole past the
    // page's foot.
    const int count = getColumnCount();
    const float room = float(getAmountLimit(nullptr));
    const auto passesRoom = [room](const ColumnReferenceArea& column) {
        const float reach = float(column.getPosition(QmSide(QmSide_before))) + float(column.getBPDimRange().value);
        return reach - room > float(ZuLength::tolerance());
    };
    ColumnReferenceArea* first = getFirstColumnInLastSpan(nullptr);
    for (ColumnReferenceArea* column = first; column; column = getNextColumn(column))
        if (FlowReferenceArea* flow = column->getFlowReferenceArea();
            flow && column->getColumnNumber() <= count && !passesRoom(*column))
            flow->expandSplitEdge();

    Area* parent = getParentArea();
    bool balance = getAreaName() != name::MainRef;
    if (balance && isCSS() && parent) {
        const Area* previous = parent->getPreviousContinued();
        const Area* grandParent = parent->getParentArea();
        if (previous && previous->getParentArea() == grandParent &&
            !(grandParent && grandParent->getAreaName() == name::PageRegionRef))
            balance = false;
    }
    if (balance && parent) {
        const bool swapped = isBpIpSwapped();
        if (swapped ? parent->isIPDimFixed() : parent->isBPDimFixed())
            balance = false;
    }
    for (ColumnReferenceArea* column = first; balance && column; column = getNextColumn(column))
        if (column->getColumnNumber() <= count && !column->isBalanceColumn())
            balance = false;

    if (balance && first) {
        float tallest = 0.0f;
        for (ColumnReferenceArea* column = first; column; column = getNextColumn(column)) {
            const float amount = column->getContentAmount().value;
            if (column->getColumnNumber() <= count && !std::isnan(amount) && amount > tallest)
                tallest = amount;
        }
        for (ColumnReferenceArea* column = first; column; column = getNextColumn(column)) {
            if (column->getColumnNumber() > count)
                continue;
            column->setBPDim(tallest);
            column->setPosition(QmSide_after, ZuLength::autoLength());
            if (FlowReferenceArea* flow = column->getFlowReferenceArea()) {
                flow->setBPDim(tallest);
                flow->refinish();
            }
        }
        float total = tallest + float(first->getPosition(QmSide_before));

        // Floats at the before and after edges of the set take room beside the balanced columns.
        float beforeEnd = 0.0f;
        for (const auto& area : m_beforeFloats) {
            if (!area || !area->isPlaced())
                break;
            beforeEnd = area->getBPDimValue() + float(area->getBorderPlusPadding(QmSide_after)) +
                        float(area->getPosition(QmSide_before));
        }
        if (!m_afterFloats.empty() && m_afterFloats.front() && m_afterFloats.front()->isPlaced() && total == 0.0f)
            total = getBPDimValue() + beforeEnd - float(m_afterFloats.front()->getPosition(QmSide_before));
        const float height = std::max(beforeEnd, total);
        if (!isBpIpSwapped()) {
            QmLengthRange range = QmLengthRange::fixed(height);
            const FObject* holder =
                parent && parent->getGeneratedByNode() ? parent->getGeneratedByNode() : getGeneratedByNode();
            if (holder)
                range.limitMinMaxValue(QmLengthRange(holder->getComputedProperty(fp::block_progression_dimension)));
            setBPDimRange(range);
            if (parent)
                parent->setBPDimRange(range);
        }
        for (ColumnReferenceArea* column = first; column; column = getNextColumn(column))
            if (column->getColumnNumber() <= count)
                column->notifyAddFloatReferenceArea(nullptr);
    }

    drawColumnRules();
    AbsoluteReferenceArea::finish();
}

} // namespace GyrEngine
