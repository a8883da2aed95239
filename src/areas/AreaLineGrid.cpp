// Line grid and box snap: which area is the grid root, its pitch and origin, snapping a position to the grid, and
// the box-snap settings of an area.
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// A trait as a keyword; the empty name for anything else.
ZuName keywordTrait(const Area* area, FPName trait)
{
    return area->getTrait(trait).getNameValue();
}

bool createsGrid(ZuName mode)
{
    return mode == name::root || mode == name::root_grid || mode == name::new_ || mode == name::create;
}

} // namespace

bool Area::isLineGridRoot() const
{
    const FObject* fo = getFObject();
    if (!fo || !fo->hasExplicitProperty(fp::line_grid_mode))
        return false;
    if (!isReferenceArea() && (!isBlock() || isLineArea()))
        return false;
    const ZuName mode = keywordTrait(this, fp::line_grid_mode);
    if (createsGrid(mode))
        return true;
    // Otherwise a grid starts where the mode changes against the object outside.
    for (const Area* ancestor = getParentArea(); ancestor; ancestor = ancestor->getParentArea())
        if (ancestor->getFObject() != fo)
            return keywordTrait(ancestor, fp::line_grid_mode) != mode;
    return false;
}

Area* Area::getLineGridRoot() const
{
    Area* root = getParentArea();
    while (root && !root->isLineGridRoot())
        root = root->getParentArea();
    if (!root)
        return nullptr;
    switch (keywordTrait(root, fp::line_grid_mode)) {
    case name::root_grid:
        if (!isCSS() && root->getAreaName() == name::RegionRef)
            return root;
        return root->getAreaRoot();
    case name::root:
        return root->getAreaRoot();
    default:
        return root;
    }
}

ZuLength Area::getGd() const
{
    const QmSpace pitch(getTrait(fp::line_height), QmSpace::SSNormal);
    if (pitch.suppressed)
        return 0.0f;
    const ZuLength value = pitch.range.value;
    return value < 0.0f ? ZuLength(0.0f) : value;
}

ZuLength Area::getGridOffset() const
{
    const Area* root = getLineGridRoot();
    const Area* box = getParentArea();
    // The origin is the before edge of the nearest box-snapped ancestor, line or block grid root.
    while (box && box != root && !box->isReferenceArea() && !box->isLineArea() && box->getBoxSnap() == name::none)
        box = box->getParentArea();
    if (!box || box->isReferenceArea())
        return 0.0f;
    return box->getPosition(QmSide_before);
}

ZuLength Area::getGridPosition(ZuLength position) const
{
    const Area* root = getLineGridRoot();
    const ZuLength pitch = root ? root->getGd() : ZuLength(0.0f);
    const float tolerance = ZuLength::tolerance();
    // A pitch of nothing, or NaN, disables snapping.
    if (!(pitch > tolerance))
        return position;
    const float origin = getGridOffset();
    const float fromOrigin = float(position) - origin;
    // Rounded down, not toward zero, so that a position before the origin also snaps to the first line at or after
    // it (-6 on a 12 pt grid gives 0, not 12).
    const float lines = std::floor(fromOrigin / pitch);
    const float rest = fromOrigin - lines * pitch;
    if (rest >= -tolerance && rest <= tolerance)
        return origin + lines * pitch;
    return origin + (lines + 1.0f) * pitch;
}

bool Area::isGridAvailable() const
{
    for (const Area* area = getParentArea(); area; area = area->getParentArea())
        if (area->getAreaName() == name::InlineViewport && area->isBPDimFixed())
            return false;
    return true;
}

ZuName Area::getBoxSnap() const
{
    const Area* parent = getParentArea();
    const FObject* fo = getFObject();
    if (getAreaName() == name::BlockAnchor || (parent && parent->getFObject() == fo) || isInline() || isLineArea())
        return name::none;
    if (fo && fo->inheritedPropertyValue(fp::line_snap, nullptr, nullptr, 0).getNameValue() == name::none)
        return name::none;
    const ZuName box = keywordTrait(this, fp::box_snap_box);
    if (isFlowRootViewportArea() || isLineGridRoot())
        return box;
    return keywordTrait(this, fp::line_snap) == name::baseline ? ZuName(name::none) : box;
}

ZuName Area::getBoxSnapAlign() const
{
    return keywordTrait(this, fp::box_snap_align);
}

} // namespace GyrEngine
