// Provisional: multi-column areas, until column breaking is written: no columns, no rules.
#include "areas/ColumnReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

MultiColumnReferenceArea::MultiColumnReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : AbsoluteReferenceArea(document, generatedBy)
{
}

MultiColumnReferenceArea::~MultiColumnReferenceArea() = default;

QmLengthRange MultiColumnReferenceArea::getContentAmount() const
{
    return {};
}

void MultiColumnReferenceArea::finish() {}

ZuPtr<Area> MultiColumnReferenceArea::clone(bool) const
{
    return {};
}

ZuLength MultiColumnReferenceArea::resolveGrUnit(const ZuValue&, QmSide, ZuLength, int) const
{
    return {};
}

void MultiColumnReferenceArea::setMultiColumnManager(MultiColumnManager*) {}

QmLengthRange MultiColumnReferenceArea::getContentAmountMultiCol(int) const
{
    return {};
}

int MultiColumnReferenceArea::rebalanceColumns(ColumnReferenceArea*)
{
    return {};
}

ZuLength MultiColumnReferenceArea::grToLen(const ZuValue&, int) const
{
    return {};
}

ZuValue MultiColumnReferenceArea::lenToGr(ZuLength, int) const
{
    return {};
}

void MultiColumnReferenceArea::makeColumnRule(Area*, ZuWritingMode, ZuName, ZuLength, const ZuColor&, ZuLength, ZuName,
                                              ZuLength, ZuLength, ZuLength, ZuLength, ZuLength, bool)
{
}

MultiColumnManager* MultiColumnReferenceArea::getMultiColumnManager() const
{
    return nullptr;
}

} // namespace GyrEngine
