// Reflower: the request record. Taking layout back is the Rewinder's (reflow/RewindSearch.cpp,
// reflow/RewindTakeBack.cpp), formatting again is in reflow/ReflowerReflow.cpp.
#include "engine/Reflower.h"

#include "areas/Area.h"
#include "engine/FContext.h"
#include "engine/reflow/Rewinder.h"
#include "fotree/FObject.h"
#include "text/QmBidiManager.h"
#include "text/QmBidiManagerRev41IF.h"

namespace GyrEngine {

using ZuCommonNS::ZuPtr;

namespace {

// A private copy of the run's bidi state, of the manager's own generation.
ZuPtr<GyrText::QmBidiManager> copyBidiState(GyrText::QmBidiManager* manager)
{
    if (!manager)
        return nullptr;
    // The text library makes managers of the newer generation only; the older one cannot be copied here.
    if (GyrText::QmBidiManagerRev41IF* rev41 = manager->getRev41Interface())
        return ZuPtr<GyrText::QmBidiManager>(new GyrText::QmBidiManagerRev41IF(*rev41));
    return nullptr;
}

} // namespace

Reflower::Reflower() = default;

Reflower::Reflower(Area* start, bool wholeFlow) : m_start(start), m_wholeFlow(wholeFlow)
{
    FContext* context = start ? start->getFContext() : nullptr;
    if (!context)
        return;
    FObject* cursor = context->m_currentFO;
    m_cursorFO = cursor && cursor->isFO() ? cursor : nullptr;
    m_cursorAtEnd = context->m_leaving;
    ZuPtr<GyrText::QmBidiManager> manager(context->getBidiManager());
    if (manager) {
        m_bidiStatus = manager->getBidiStatus();
        m_bidiManager = copyBidiState(manager.get());
    }
    m_pageCount = context->m_absolutePageNumber;
}

Reflower::Reflower(const Reflower& other) = default;
Reflower::Reflower(Reflower&& other) noexcept = default;
Reflower& Reflower::operator=(const Reflower& other) = default;
Reflower& Reflower::operator=(Reflower&& other) noexcept = default;
Reflower::~Reflower() = default;

bool Reflower::rewind()
{
    return Rewinder(*this).run();
}

} // namespace GyrEngine
