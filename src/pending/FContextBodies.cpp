// Provisional: the formatting context, until the run, the area stack and lines are written: the loop
// ends at once, no area is current and nothing is pending.
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuMutex.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FObject.h"
#include "text/QmBidiManager.h"
#include "text/QmTextSplitter.h"

namespace GyrEngine {

// Gives the formatting context and its saver bodies that keep no state: the void members do
// nothing, and the members with a result, apart from the lock, return a value-initialized one, so
// pointers come back null, flags false and counts 0. No call changes what a later one returns, so
// their order does not matter here. Callers get the null as their answer, as makeFootnoteArea of
// XcssPageMaster does when it hands on getCurrentFootnoteArea. The one object that lives on
// between calls is the mutex behind pendingAreaListLock.
FContext::FContext() = default;

FContext::~FContext() = default;

FContextSave::FContextSave(FContext* context, bool noPageBreak)
{
    // Saving is tied to construction, but the destructor is defaulted and calls neither restore
    // nor discard. A restore has to be called by name, with the context passed in again.
    save(context, noPageBreak);
}

FContextSave::~FContextSave() = default;

void FContext::copyPartial(const FContext*) {}

void FContext::copy(const FContext*) {}

ZuPtr<FContext> FContext::clone() const
{
    // The result is an empty pointer and not a fresh context, so it has to be tested before it is
    // used.
    return {};
}

ZuPtr<FContext> FContext::clonePartial() const
{
    return {};
}

FObject* FContext::nextFormatting(FObject*)
{
    // startFormatting records no object and the argument is not read, so a loop that runs until
    // this gives null stops before its first object.
    return {};
}

FObject* FContext::nextFO()
{
    return {};
}

FObject* FContext::previousFO()
{
    return {};
}

FObject* FContext::setNextFO(FObject*, bool)
{
    return {};
}

FObject* FContext::setCurrentFO(FObject*, bool)
{
    return {};
}

void FContext::startFormatting(FObject*) {}

void FContext::startPageSequence(FObject*) {}

void FContext::abortFormatting() {}

GyrText::QmTextSplitter* FContext::getTextSplitter()
{
    return {};
}

GyrText::QmBidiManager* FContext::getBidiManager()
{
    return {};
}

Area* FContext::beginArea(Area*)
{
    return {};
}

void FContext::finishArea() {}

ZuPtr<TextArea> FContext::createDummyTextArea(Area*)
{
    return {};
}

Area* FContext::getCurrentReferenceArea() const
{
    return {};
}

Area* FContext::getCurrentFlowReferenceArea(Area*)
{
    return {};
}

Area* FContext::getCurrentNormalFlowReferenceArea() const
{
    return {};
}

Area* FContext::getCurrentPageRegionReferenceArea() const
{
    return {};
}

Area* FContext::getCurrentMultiColumnReferenceArea(Area*)
{
    return {};
}

Area* FContext::getCurrentRegionBodyArea() const
{
    return {};
}

Area* FContext::getViewportLengthReferenceArea(bool) const
{
    return {};
}

Area* FContext::getCurrentFootnoteArea() const
{
    return {};
}

Area* FContext::getCurrentSidenoteArea() const
{
    return {};
}

RootManager* FContext::getRootManager() const
{
    return {};
}

bool FContext::isMultiXhtml() const
{
    return {};
}

void FContext::finishLastFloatArea() const {}

void FContext::makeLineArea(FObject*) {}

void FContext::finishLineArea() {}

bool FContext::checkLineOverAndWrap(bool, int)
{
    return {};
}

void FContext::checkLineOverAndWrapNoPage() {}

bool FContext::splitLineArea(LineArea*, int)
{
    return {};
}

bool FContext::doNewLineBreaking(LineArea*) const
{
    return {};
}

bool FContext::fillSinkLines(FObject*)
{
    return {};
}

void FContext::adjustFlostInitialLetters(Area*) {}

bool FContext::checkColumnOverAndPaginate(bool, FObject*)
{
    return {};
}

bool FContext::checkColumnOverAndPaginateSub(bool, FObject*)
{
    return {};
}

void FContext::checkMultiColumnSpan(FObject*) {}

void FContext::addPendingArea(Area*) {}

void FContext::removePendingArea(Area*) {}

void FContext::fixPendingAreas(Area*) {}

void FContext::fixPendingFootnoteNumber(bool) {}

void FContext::reserveReflow(Area*, bool) {}

bool FContext::hasReservedReflow() const
{
    return {};
}

Area* FContext::getReservedReflow() const
{
    // Null agrees with the false of hasReservedReflow: reserveReflow keeps nothing of the area it
    // is given, so both answers stay the same even right after a reservation.
    return {};
}

void FContext::clearReservedReflow() {}

void FContext::checkReservedReflow() {}

bool FContext::prepareReflow(Area*, bool)
{
    return {};
}

bool FContext::reflow(Area*)
{
    return {};
}

bool FContext::isReflowableFlow() const
{
    return {};
}

bool FContext::isReflowAvailable() const
{
    return {};
}

void FContext::removeArea(Area*) {}

void FContext::removeIdAreaMap(Area*) {}

int FContext::makeTextAreas(const UnicodeString&, FObject*)
{
    return {};
}

int FContext::makeTreatTextAreas(FObject*, const UnicodeString&)
{
    return {};
}

ZuCommonNS::ZuMutex& FContext::pendingAreaListLock()
{
    // Built once, on the first call, even when several threads arrive together. There is one mutex
    // for the whole program and not one per context, so work on two different contexts also waits
    // on the same lock.
    static ZuCommonNS::ZuMutex lock;
    return lock;
}

void FContextSave::save(FContext*, bool) {}

void FContextSave::restore(FContext*) {}

void FContextSave::restoreCurrent(FContext*) {}

void FContextSave::discard() {}

} // namespace GyrEngine
