// Provisional: reference areas, until stacking is written: no offsets, no floats, no room.
#include "areas/AbsoluteReferenceArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

bool AbsoluteReferenceArea::notifyAddFloatReferenceArea(const Area*)
{
    return {};
}

bool AbsoluteReferenceArea::hasAbsoluteFloatArea(const Area*) const
{
    m_absoluteFloatState = AbsoluteFloatState::None;
    return false;
}

bool AbsoluteReferenceArea::hasAfterAbsoluteFloatArea() const
{
    return {};
}

void AbsoluteReferenceArea::clearFloatInfo() {}

void AbsoluteReferenceArea::finishFloatArea() {}

void AbsoluteReferenceArea::reautoFloatReferenceArea() {}

void AbsoluteReferenceArea::addFloatReferenceArea(FloatReferenceArea* area) {}

// No float is registered yet, so none moves on.
void AbsoluteReferenceArea::setNextAllFloatReferenceArea() {}

// No float is placed yet, so none is placed anew.
bool AbsoluteReferenceArea::reflowFloat()
{
    return false;
}

bool AbsoluteReferenceArea::hasChildAbsoluteFloatArea(const Area* area) const
{
    return false;
}

bool AbsoluteReferenceArea::hasPendingFloatReferenceArea() const
{
    return false;
}

bool AbsoluteReferenceArea::isSimpleFlow(bool acceptEmpty) const
{
    return true;
}

QmCompoundRect AbsoluteReferenceArea::getFlowCompoundRect(bool, const Area*) const
{
    return QmCompoundRect(getFlowRect());
}

ZuLength AbsoluteReferenceArea::getBeforeAbsoluteFloatOffset(const Area*) const
{
    return 0.0f;
}

ZuLength AbsoluteReferenceArea::getAfterAbsoluteFloatOffset(const Area*) const
{
    return 0.0f;
}

bool AbsoluteReferenceArea::hasAfterAbsoluteFloatOffset() const
{
    return false;
}

bool AbsoluteReferenceArea::hasOverlappingAbsoluteFloatArea(const Area*) const
{
    return false;
}

ZuLength AbsoluteReferenceArea::getFootnoteMaxHeight(bool) const
{
    return ZuLength::autoLength();
}

ZuLength AbsoluteReferenceArea::getFootnoteSpace(const Area*, QmSide) const
{
    return 0.0f;
}

// Footnotes and floats wait for nothing and are never split or moved.
bool AbsoluteReferenceArea::isFootnoteSplittable() const
{
    return false;
}

ZuName AbsoluteReferenceArea::getFootnoteKeep(const Area*) const
{
    return ZuCommonNS::name::auto_;
}

ZuLength AbsoluteReferenceArea::getFootNoteHeight() const
{
    return 0.0f;
}

ZuLength AbsoluteReferenceArea::getPendingBeforeFloatHeight() const
{
    return 0.0f;
}

ZuLength AbsoluteReferenceArea::getPendingAfterFloatHeight() const
{
    return 0.0f;
}

bool AbsoluteReferenceArea::hasBeforeAbsoluteFloatOffset() const
{
    return false;
}

QmCompoundRect AbsoluteReferenceArea::getFlowParentIntrusionRect(bool) const
{
    return QmCompoundRect(getFlowRect());
}

bool AbsoluteReferenceArea::relocateFloatReferenceArea(Area*)
{
    return false;
}

} // namespace GyrEngine
