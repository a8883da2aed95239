// Provisional: page sequences, until page making is written: the hooks are the base's and no page is
// made.
#include "pagination/FOPageSequence.h"

namespace GyrEngine {

int FOPageSequence::ForcePageCount::getLastBlankPages(const FContext*, int) const
{
    return {};
}

void FOPageSequence::beforeFormatting()
{
    FOElement::beforeFormatting();
}

void FOPageSequence::startFormatting()
{
    FOElement::startFormatting();
}

void FOPageSequence::endFormatting()
{
    FOElement::endFormatting();
}

void FOPageSequence::abortFormatting()
{
    FOElement::abortFormatting();
}

FObject* FOPageSequence::getFolioPrefix() const
{
    return {};
}

FObject* FOPageSequence::getFolioSuffix() const
{
    return {};
}

FObject* FOPageSequence::getNextPageMaster(bool, bool)
{
    return {};
}

void FOPageSequence::makePage(ColumnReferenceArea*, bool, bool) {}

bool FOPageSequence::splitColumnAndPage(bool, bool, bool, FObject*)
{
    return {};
}

ColumnReferenceArea* FOPageSequence::breakPageAtPrevColumnIfNeeded(ColumnReferenceArea*)
{
    return {};
}

void FOPageSequence::correctIdLastAreaRefs(PageViewportArea*, Area*) {}

void FOPageSequence::finishPage() {}

void FOPageSequence::doStaticContentFormatting(FObject*) {}

void FOPageSequence::doSubFlowFormatting(FlowFO*) {}

void FOPageSequence::changeToLastOrOnlyPageMaster() {}

void FOPageSequence::checkMultiColumnSpan(FObject*) {}

void FOPageSequence::makeNewSpanReferenceArea(FObject*) {}

Area* FOPageSequence::generateFootnoteReferenceArea(Area*)
{
    return {};
}

Area* FOPageSequence::generateBeforeFloatReferenceArea(Area*)
{
    return {};
}

bool FOPageSequence::hasBeforeFloatSeparator() const
{
    return {};
}

void FOPageSequence::alignFootnote(Area*) {}

void FOPageSequence::relocateOutOfLineAreas(Area*) {}

void FOPageSequence::intrudeOutOfLineAreas(Area*) {}

bool FOPageSequence::hasUnlocatedOutOfLineAreas(const Area*) const
{
    return {};
}

bool FOPageSequence::hasUnlocatedFloatReferenceArea(const Area*) const
{
    return {};
}

void FOPageSequence::refinishSideNoteAreas(Area*) {}

void FOPageSequence::relocateOutOfLineReferenceAreas(Area*) {}

bool FOPageSequence::isNeededReflowColumn(Area*) const
{
    return {};
}

bool FOPageSequence::checkSideFloatForReflowColumn(Area*) const
{
    return {};
}

FOPageSequence::ForcePageCount FOPageSequence::getForcePageCount(const FObject*)
{
    return {};
}

FObject* FOPageSequence::getNextPageSequence(const FObject*)
{
    return {};
}

FObject* FOPageSequence::getFlow(ZuName) const
{
    return {};
}

FObject* FOPageSequence::getFlowByRegion(RegionFO*) const
{
    return {};
}

bool FOPageSequence::hasYetUnassignedFirstFlow() const
{
    return {};
}

} // namespace GyrEngine
