// Display roles and positioning tests: the CSS notions of block- and inline-level, positioned, stacking context,
// replaced content and flow root, answered from the generating object while formatting and from the stored
// attributes on an area read back from a file; and the column-break test of areas that end at a break.
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "common/ZuTransMatrix.h"
#include "css/CssAreaQueries.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// A boolean attribute that finishing wrote (`true`, or `yes` in files of other writers).
bool storedTrue(const Area* area, ZuName attribute)
{
    return isTrueKeyword(ZuName::find(area->getAttributeNS(ZuName(), attribute)));
}

// Only the outermost area of a formatting object counts.
bool isOutermostOfItsObject(const Area* area)
{
    const Area* parent = area->getParentArea();
    return parent && parent->getFObject() != area->getFObject();
}

template <class Test> bool anyChildArea(const Area* area, Test test)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (test(child))
            return true;
    return false;
}

} // namespace

bool Area::isStackingContext() const
{
    if (hasFlag(AreaFlag::Loaded))
        return storedTrue(this, name::is_stacking_context);
    const FObject* fo = getFObject();
    if (!fo || !fo->isStackingContext())
        return false;
    const Area* parent = getParentArea();
    if (!parent)
        return false;
    return parent == getAreaRoot() || parent->getFObject() != fo;
}

bool Area::isAbsoluteOrFixedPositioned() const
{
    if (hasFlag(AreaFlag::Loaded))
        return storedTrue(this, name::is_positioned);
    const FObject* fo = getFObject();
    if (!fo || !fo->isAbsoluteOrFixedPositioned())
        return false;
    return !getParentArea() || isOutermostOfItsObject(this);
}

bool Area::isReplacedElement() const
{
    if (getAreaName() == name::GraphicViewport)
        return true;
    if (!isViewportArea())
        return false;
    if (hasChildNodes())
        return anyChildArea(this, [](const Area* child) { return child->isGraphic(); });
    const FObject* fo = getFObject();
    if (!fo)
        return false;
    const ZuName ns = fo->getNamespaceUri();
    if (ns == name::ns_mathml || ns == name::ns_svg)
        return true;
    const ZuValue content = fo->getComputedProperty(fp::content, nullptr);
    return content.isString() && content.getUnit() == ZuUnitType::uri;
}

ZuName Area::getDisplayRole() const
{
    if (hasFlag(AreaFlag::Loaded))
        return ZuName::find(getAttributeNS(ZuName(), name::display_role));
    if (isChildOfViewportArea())
        return name::block;
    const FObject* fo = getFObject();
    if (!fo || !fo->isCSS())
        return name::none;
    const ZuName role = getDisplayRoleName(fo);
    if (role != name::table_caption)
        return role;
    // A caption takes the level of the table box around it.
    const FObject* parent = zu_cast<FObject>(fo->getParentNode());
    if (!parent || !parent->isCSS())
        return role;
    const ZuName table = getDisplayModelName(parent);
    if (table == name::table || table == name::inline_table)
        return getDisplayRoleName(parent);
    return role;
}

bool Area::isInlineLevel() const
{
    return getDisplayRole() == name::inline_;
}

bool Area::isBlockLevel() const
{
    return getDisplayRole() != name::inline_;
}

bool Area::isMultiColumnViewportArea() const
{
    if (!isViewportArea())
        return false;
    if (hasChildNodes())
        return anyChildArea(this, [](const Area* child) { return zu_cast<MultiColumnReferenceArea>(child); });
    const FObject* fo = getFObject();
    return fo && fo->isMultiColumnElement();
}

bool Area::isFlowRootViewportArea() const
{
    if (!isViewportArea())
        return false;
    switch (getAreaName()) {
    case name::InlineViewport:
    case name::TableViewport:
    case name::TableCaptionViewport:
    case name::AbsoluteViewport:
    case name::FixedViewport:
        return true;
    default:
        break;
    }
    if (getOverflow(false) != name::visible || isMultiColumnViewportArea())
        return true;
    if (hasChildNodes()) {
        for (const Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (child->isFlowReferenceArea())
                return child->isFlowRootReferenceArea();
        return false;
    }
    const FObject* fo = getFObject();
    if (!fo)
        return false;
    // A box whose writing mode or orientation turns against its surroundings starts a new flow.
    if (isVertical(fo->getWritingMode()) != isVerticalWritingMode() || fo->isReferenceOrientationChanged())
        return true;
    if (getAreaName() == name::BlockViewport) {
        const Area* parent = getParentArea();
        if (parent && parent->getFObject() == fo)
            return true;
    }
    return fo->getComputedProperty(FPName(name::display_align, true), nullptr).getNameValue() != name::auto_;
}

bool Area::isAbsoluteOrFixedPositionedOrTransform() const
{
    if (isAbsoluteOrFixedPositioned())
        return true;
    const ZuTransMatrix m = getTransform();
    // A NaN component counts as a transform.
    return !(m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0);
}

bool Area::isInFlowNonPositionedBlockLevel() const
{
    if (!isBlockLevel() || isFloat() || isAbsoluteOrFixedPositionedOrTransform() || isStackingContext())
        return false;
    return !isGlyphArea();
}

bool Area::isBreakColumn() const
{
    // Block viewports and tables keep the condition they ended with too, once they are built.
    if (const auto* flow = zu_cast<FlowReferenceArea>(this))
        return flow->getBreakCondition().value == name::column;
    if (const auto* column = zu_cast<ColumnReferenceArea>(this))
        return column->getBreakCondition().value == name::column;
    return false;
}

} // namespace GyrEngine
