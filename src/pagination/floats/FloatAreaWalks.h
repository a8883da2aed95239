// Small walks over the areas around floats that the float room, the flow shape and float relocation share: the
// first normal child, whether there is one, whether a length is a number, the flow of a column, the flow of the
// first column of a set, the amount at an edge and the next place a break is allowed.
#pragma once

#include <cmath>

#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"

namespace GyrEngine::floatwalk {

// A length that is not auto (NaN).
inline bool isNumber(float length)
{
    return !std::isnan(length);
}

inline Area* firstNormalChild(const Area* area)
{
    for (Area* a = area ? area->getFirstChildArea() : nullptr; a; a = a->getNextSiblingArea())
        if (a->isNormalArea())
            return a;
    return nullptr;
}

// Whether a child of `area`, searched from its last child backwards over areas, is a normal area.
inline bool hasNormalChild(const Area* area)
{
    using ZuCommonNS::zu_cast;
    for (auto* a = area ? zu_cast<Area>(area->getLastChild()) : nullptr; a; a = zu_cast<Area>(a->getPreviousSibling()))
        if (a->isNormalArea())
            return true;
    return false;
}

// The area itself when it is a flow, else the flow of the column it is.
inline FlowReferenceArea* flowOf(const Area* area)
{
    using ZuCommonNS::zu_cast;
    auto* editable = const_cast<Area*>(area);
    if (auto* flow = zu_cast<FlowReferenceArea>(editable))
        return flow;
    if (auto* column = zu_cast<ColumnReferenceArea>(editable))
        return column->getFlowReferenceArea();
    return nullptr;
}

// The flow of the first column of the set when `flow` stands in a later column (`flow` itself when the walk back
// finds no previous column).
inline FlowReferenceArea* firstColumnFlow(FlowReferenceArea* flow)
{
    auto* column = flow ? ZuCommonNS::zu_cast<ColumnReferenceArea>(flow->getParentArea()) : nullptr;
    if (!column || column->getColumnNumber() <= 1)
        return flow;
    for (int guard = column->getColumnNumber(); column->getColumnNumber() > 1 && guard > 0; --guard) {
        ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(column);
        if (!previous)
            return flow;
        column = previous;
    }
    return column->getFlowReferenceArea();
}

// The amount of content up to the opening or closing edge of `area` in its flow.
inline float amountAt(const Area* area, ProgressItem::ItemType type)
{
    return BlockProgressItem(area, type).getAmountAtBreak().value;
}

// The first place after `item` where a break is allowed: an opening edge not kept to what precedes it.
inline void toNextLegalBreak(ProgressItem& item)
{
    using Item = ProgressItem::ItemType;
    while (!item.isNone() && item.getArea()) {
        item.nextItem();
        if (item.isNone() || !item.getArea())
            return;
        if (item.getType() == Item::Open && item.getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Forbidden - 1)
            return;
    }
}

} // namespace GyrEngine::floatwalk
