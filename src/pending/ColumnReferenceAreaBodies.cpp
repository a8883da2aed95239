// Provisional: columns, until column breaking is written: one column that never splits.
#include "areas/ColumnReferenceArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

ColumnReferenceArea::ColumnReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : AbsoluteReferenceArea(document, generatedBy)
{
}

QmLengthRange ColumnReferenceArea::getContentAmount() const
{
    return {};
}

void ColumnReferenceArea::afterRelocateFloatReferenceArea(bool) {}

ZuLength ColumnReferenceArea::getMarginAtBreak() const
{
    return {};
}

ZuLength ColumnReferenceArea::getSpaceRemainingInPage() const
{
    return {};
}

bool ColumnReferenceArea::isBalanceColumn() const
{
    return {};
}

KeepStrength ColumnReferenceArea::getKeepStrengthWithPreviousSpan(FObject*) const
{
    return {};
}

KeepStrength ColumnReferenceArea::getKeepStrengthWithPrecedingSpans(FObject*) const
{
    return {};
}

int ColumnReferenceArea::splitColumn(FObject*, const FlowSplitOptions&, KeepStrength)
{
    return {};
}

ZuLength ColumnReferenceArea::getNextBeforeFloatOffset() const
{
    return {};
}

} // namespace GyrEngine
