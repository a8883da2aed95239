// What closing a span asks of the float registry of its columns: whether their before and after floats are still
// in place, so that their room counts in the span's extent.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/FloatReferenceArea.h"

namespace GyrEngine {

namespace {

bool firstIsPlaced(const std::vector<ZuNPtr<FloatReferenceArea>>& floats)
{
    return !floats.empty() && floats.front()->isPlaced();
}

} // namespace

bool AbsoluteReferenceArea::hasBeforeChildAbsoluteFloatArea() const
{
    return firstIsPlaced(m_beforeFloats);
}

bool AbsoluteReferenceArea::hasAfterChildAbsoluteFloatArea() const
{
    return firstIsPlaced(m_afterFloats);
}

} // namespace GyrEngine
