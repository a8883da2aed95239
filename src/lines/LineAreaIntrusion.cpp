// What a line's begin records of the side floats beside it: which intrude into the paragraph and how far they
// reach, for total-fit breaking to shorten the lines beside them.
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "lines/LineIntrusions.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <algorithm>

namespace GyrEngine {

using namespace ZuCommonNS;

using LineIntrusions::Steps;

// The side floats of a flow are among its children, from the first one named as a relative float.
RelativeFloatArea* LineArea::firstRelativeFloat(const FlowReferenceArea* flow)
{
    for (Area* child = flow->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::RelativeFloat)
            return zu_cast<RelativeFloatArea>(child);
    return nullptr;
}

// Passes over siblings of other kinds, so floats need not be adjacent; null ends the walk.
RelativeFloatArea* LineArea::nextRelativeFloat(const RelativeFloatArea* area)
{
    for (Area* sibling = area->getNextSiblingArea(); sibling; sibling = sibling->getNextSiblingArea())
        if (auto* next = zu_cast<RelativeFloatArea>(sibling))
            return next;
    return nullptr;
}

// Runs for recorded and unrecorded floats alike, so this flag alone does not promise any steps;
// LineIntrusionRecorded does.
void LineArea::markIntruded()
{
    setFlag3(AreaFlag3::LineFloatIntruded);
    setTrait(fp::background_color, ZuValue());
}

// Walks the flow's floats in sibling order, gathers depth and width steps by side, then reduces
// them to what the level allows. One float that cannot be recorded ends the walk and leaves the
// line marked but without a record.
void LineArea::recordIntrusions(FlowReferenceArea* flow)
{
    const QmSettings* settings = getSettings();
    // Without settings the level is 0: floats still mark the line, but no step is gathered.
    const int level = settings ? settings->getBpilFloatLevel() : 0;
    const float lineBefore = getPosition(QmSide_before);
    const float spaceBefore = isCSS() ? 0.0f : float(m_spaceBefore.getLengthRange().value);

    Steps endSide;
    Steps otherSide;
    ZuName recordedSide;
    for (RelativeFloatArea* area = firstRelativeFloat(flow); area; area = nextRelativeFloat(area)) {
        const float floatBefore = area->getPosition(QmSide_before);
        if (floatBefore > lineBefore && level <= 2) {
            // A float that starts below the line will change the width of lines that total fit cannot foresee.
            setFlag3(AreaFlag3::LineIntrusionRecorded, false);
            markIntruded();
            break;
        }
        const Floater floater(area);
        // The reach is the float's far edge, with its after border, padding and margin. A float at
        // 100 with extent 40, padding 4 and margin 6 reaches 150; for a line at 120 with space
        // before 10, the depth is 150 - 120 + 10 = 40.
        const float reach = floatBefore + float(area->getBPDimRange().value) +
                            area->getBorderPlusPadding(QmSide_after) + float(floater.getFloatMarginY(name::after));
        const float depth = reach - lineBefore + spaceBefore;
        // Written as a negation so that a NaN depth is skipped along with floats that end above
        // the line.
        if (!(depth > 0.0f))
            continue;

        const bool eligible = area->isSimpleFlow(false) && !area->hasFlag(AreaFlag::Intrusion) &&
                              (floater.getFloatMove() == name::keep || floater.getFloatWrap() == name::skip) &&
                              float(floater.getFloatMinWrapY()) == 0.0f;
        if (level > 0 && !hasFlag3(AreaFlag3::LineFlowNotSimple)) {
            bool record = false;
            if (!hasFlag3(AreaFlag3::LineFloatIntruded)) {
                if (eligible) {
                    setFlag3(AreaFlag3::LineIntrusionRecorded);
                    recordedSide = floater.getFloatX();
                    record = true;
                }
            } else if (eligible) {
                record = true;
            } else {
                setFlag3(AreaFlag3::LineIntrusionRecorded, false);
            }
            if (record) {
                const float width = float(floater.getFloatMarginX(name::end)) +
                                    float(floater.getFloatMarginX(name::start)) + float(area->getIPDimRange().value);
                LineIntrusions::addToSide(floater.getFloatX() == name::end ? endSide : otherSide, {depth, width});
            }
        }
        // Must follow the test above, which takes a clear LineFloatIntruded to mean that this is
        // the first float to reach the line and so the one that sets recordedSide.
        markIntruded();
        if (!hasFlag3(AreaFlag3::LineIntrusionRecorded))
            break;
    }

    if (!hasFlag3(AreaFlag3::LineIntrusionRecorded))
        return;
    // Floats at any position but end share otherSide.
    const Steps& recorded = recordedSide == name::end ? endSide : otherSide;
    const Steps& opposite = recordedSide == name::end ? otherSide : endSide;
    // Keeps at most one step; the min guards an empty side.
    m_intrusionFloats.assign(recorded.begin(), recorded.begin() + std::min<std::size_t>(recorded.size(), 1));
    if (getTrait(fp::intrusion_displace).getNameValue() == name::block)
        return;
    // A single step cannot describe floats on both sides or several steps on one. Level 1
    // therefore withdraws the record, while higher levels replace the step with the merged sides
    // and set the flag again.
    if (!opposite.empty() || recorded.size() >= 2) {
        setFlag3(AreaFlag3::LineIntrusionRecorded, false);
        if (level > 1) {
            m_intrusionFloats = LineIntrusions::mergeSides(endSide, otherSide);
            setFlag3(AreaFlag3::LineIntrusionRecorded);
        }
    }
}

} // namespace GyrEngine
