// Provisional: the footnote room and the room floats take, and float relocation, until they are
// written: no footnote room, and no float moves on.
#include "areas/AbsoluteReferenceArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

bool AbsoluteReferenceArea::hasAbsoluteFloatArea(const Area*) const
{
    m_absoluteFloatState = AbsoluteFloatState::None;
    return false;
}

bool AbsoluteReferenceArea::hasAfterAbsoluteFloatArea() const
{
    return {};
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

bool AbsoluteReferenceArea::relocateFloatReferenceArea(Area*)
{
    return false;
}

} // namespace GyrEngine
