// Floater: binding a float to its reference area and reading its keyword and area properties.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaAncestors.h"
#include "areas/AreaFlags.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

// The lookup in the body reads m_fo, so the object has to be bound before it runs; the float area
// does not exist yet at this point.
Floater::Floater(FObject* fo) : m_fo(fo)
{
    m_referenceArea = getFloatReferenceArea(true);
}

// Binds to a float that is already laid out: the reference area is the one the float area stands
// in, not one searched for from the context's current area.
Floater::Floater(const Area* floatArea)
{
    auto* area = const_cast<FloatReferenceArea*>(zu_cast<FloatReferenceArea>(floatArea));
    // An area of another kind leaves the floater without an object, and the property readers below
    // then answer with their defaults.
    if (!area)
        return;
    m_floatArea = area;
    m_fo = area->getFObject();
    m_referenceArea = zu_cast<AbsoluteReferenceArea>(area->getContainingReferenceArea());
}

// Without an object the answer is an empty name, which matches no keyword; getFloatMoveValue tests
// for it by its zero ID.
ZuCommonNS::ZuName Floater::keyword(FPName property) const
{
    return m_fo ? m_fo->getComputedProperty(property).getNameValue() : ZuName();
}

ZuCommonNS::ZuName Floater::getFloatWrap() const
{
    const ZuName wrap = keyword(fp::float_wrap);
    if (wrap != name::auto_)
        return wrap;
    // An auto wrap follows from the inline placement: a float with no x position is skipped, one
    // with a side or centre is wrapped.
    return getFloatX() == name::none ? ZuName(name::skip) : ZuName(name::wrap);
}

ZuCommonNS::ZuName Floater::getFloatIntrude() const
{
    return keyword(fp::float_intrude);
}

ZuCommonNS::ZuName Floater::getFloatCondition() const
{
    return keyword(fp::float_condition);
}

// An explicit value wins. Otherwise a non-CSS object with float "before" refers to the page, and
// anything else to auto. For example, such an object without float-reference yields page, which
// getFloatReferenceArea has no branch for and so resolves through its region fallback.
ZuCommonNS::ZuName Floater::getFloatReference() const
{
    if (!m_fo)
        return name::auto_;
    ZuName reference = name::auto_;
    if (m_fo->hasExplicitProperty(fp::float_reference))
        reference = keyword(fp::float_reference);
    else if (!m_fo->isCSS() && m_fo->getComputedProperty(fp::float_).getNameValue() == name::before)
        reference = name::page;
    // Only outside CSS is normal folded into auto; a CSS object can still return normal, so
    // callers have to handle both.
    if (!m_fo->isCSS() && reference == name::normal)
        reference = name::auto_;
    return reference;
}

// Normalises in steps whose order matters: an empty value, and outside CSS footnote or sidenote,
// first become auto, so that the last step can resolve them like a written auto.
ZuCommonNS::ZuName Floater::getFloatMoveValue() const
{
    ZuName move = keyword(fp::float_move);
    if (move.getID() == 0)
        move = name::auto_;
    if (m_fo && !m_fo->isCSS() && (move == name::footnote || move == name::sidenote))
        move = name::auto_;
    // Auto is resolved only once a reference area is bound; until then callers get auto itself. A
    // float with no y position keeps its place, others may go on to the next area.
    if (move == name::auto_ && m_referenceArea)
        move = getFloatY() == name::none ? ZuName(name::keep) : ZuName(name::auto_next);
    return move;
}

ZuCommonNS::ZuName Floater::getFloatMove() const
{
    const ZuName move = getFloatMoveValue();
    // Callers that must tell keep_float from keep have to use getFloatMoveValue.
    return move == name::keep_float ? ZuName(name::keep) : move;
}

ZuCommonNS::ZuName Floater::getFloatMoveOrg() const
{
    if (!m_fo || !m_fo->hasResultProperty(fp::float_move))
        return getFloatMove();
    // The result value is copied and taken off the object so that getFloatMove reads the property
    // without it, then put back before returning. An early return in between would lose it.
    const ZuValue result = m_fo->getResultProperty(fp::float_move);
    m_fo->removeResultProperty(fp::float_move);
    const ZuName move = getFloatMove();
    m_fo->setResultProperty(fp::float_move, result);
    return move;
}

int Floater::getFloatMoveTargetPage() const
{
    if (!m_fo)
        return 0;
    const ZuValue move = m_fo->getComputedProperty(fp::float_move);
    // The property holds either a keyword or a page number; 0 stands for "no page given".
    return move.isInteger() ? move.getIntegerValue() : 0;
}

namespace {

// The footnotes of a page gather at the foot of the page: a table cell, a float, a column of a multi-column box or
// a box of its own in the flow (one that clips, turns or changes the writing mode) takes no footnote area of its
// own, which would stand inside it over its text, grow it past the page and never be fitted to the page's breaks.
// Only a positioned box, laid out apart from the page's flow, keeps its own.
bool holdsPageFootnotes(const Area& flowRoot)
{
    if (zu_cast<RegionReferenceArea>(const_cast<Area*>(&flowRoot)))
        return true;
    const Area* parent = flowRoot.getParentArea();
    const ZuName kind = parent ? parent->getAreaName() : ZuName();
    // A root without a parent has an empty kind and is refused.
    return kind == name::FixedViewport || kind == name::AbsoluteViewport;
}

} // namespace

// Picks an area by the float reference, falls back to the enclosing region, then moves on to the
// last piece of a split area and, for footnotes, out to the column. The result is null when
// nothing suitable encloses the current area and none was bound before.
AbsoluteReferenceArea* Floater::getFloatReferenceArea(bool) const
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    Area* current = context ? context->m_currentArea.get() : nullptr;
    const bool css = m_fo && m_fo->isCSS();
    const ZuName reference = getFloatReference();

    Area* found = nullptr;
    bool fallback = false;
    if (reference == name::column) {
        found = selfOrAncestor<ColumnReferenceArea>(current);
        fallback = !found;
    } else if (reference == name::auto_ || reference == name::normal) {
        if (css) {
            Area* a = current && current->isReferenceArea()
                          ? current
                          : (current ? current->getContainingReferenceArea() : nullptr);
            const bool footnotes = isFootNote();
            // Climbs to the nearest flow root or column flow. A footnote passes over those that do
            // not hold page footnotes, so a call inside a table cell ends at an area further out;
            // running off the top triggers the fallback.
            for (; a; a = a->getContainingReferenceArea())
                if ((a->isFlowRootReferenceArea() || a->isColumnFlowReferenceArea()) &&
                    (!footnotes || holdsPageFootnotes(*a)))
                    break;
            found = zu_cast<AbsoluteReferenceArea>(a);
            fallback = !found;
        } else {
            found = FContext::getCurrentFlowReferenceArea(current);
            if (!found) {
                found = selfOrAncestor<ColumnReferenceArea>(current);
                fallback = !found;
            }
        }
    } else if (reference == name::multicol) {
        found = FContext::getCurrentMultiColumnReferenceArea(current);
        fallback = !found;
    } else {
        fallback = true;
    }
    if (fallback) {
        found = css ? static_cast<Area*>(selfOrAncestor<PageRegionReferenceArea>(current))
                    : static_cast<Area*>(selfOrAncestor<RegionReferenceArea>(current));
        // Outside any region, the area bound earlier stays in use.
        if (!found)
            found = m_referenceArea;
    }
    auto* area = zu_cast<AbsoluteReferenceArea>(found);
    if (!area)
        return nullptr;

    // A float that is yet to start goes with the flow where it goes on: into the last piece of a split area.
    if (!m_floatArea && area->hasFlag(AreaFlag::HasNext) && getFloatY() != name::none) {
        Area* last = area->getLastContinued();
        if (last != area) {
            area = zu_cast<AbsoluteReferenceArea>(last);
            if (!area)
                return nullptr;
        }
    }
    // Done after the step to the last piece, so the column is the one that holds that piece.
    if (isFootNote())
        if (auto* column = zu_cast<ColumnReferenceArea>(area->getParentArea()))
            return column;
    return area;
}

ColumnReferenceArea* Floater::getColumnReferenceArea() const
{
    Area* anchor = m_floatArea ? m_floatArea->getAnchorArea() : nullptr;
    // An anchor without a containing reference area is no longer in the tree, so its ancestors
    // give no column.
    if (!anchor || !anchor->getContainingReferenceArea())
        return nullptr;
    return selfOrAncestor<ColumnReferenceArea>(anchor->getParentArea());
}

ZuCommonNS::ZuLength Floater::getReferenceBlockProgressLimit() const
{
    if (!m_referenceArea)
        return ZuLength::autoLength();
    const ZuLength limit = m_referenceArea->getBPDimRange().value;
    // An area of no fixed height directly in a column may grow to the end of the column set: with
    // a set 700 high and the column starting 40 down, the limit is 660.
    if (!m_referenceArea->hasFlag(AreaFlag::FixedBPDim))
        if (auto* column = zu_cast<ColumnReferenceArea>(m_referenceArea->getParentArea()))
            if (Area* columns = column->getParentArea())
                return columns->getBPDimRange().value - column->getPosition(QmSide_before);
    return limit;
}

bool Floater::isFootNote() const
{
    return m_fo && m_fo->getLocalName() == name::page_footnote_master;
}

bool Floater::isSideNote() const
{
    return m_fo && m_fo->getLocalName() == name::page_sidenote_master;
}

bool Floater::isNote() const
{
    return isNote(m_fo);
}

// Works on a bare object, so it can be asked before a floater exists; a null object is no note.
bool Floater::isNote(const FObject* fo)
{
    if (!fo)
        return false;
    const ZuName local = fo->getLocalName();
    return local == name::page_footnote_master || local == name::page_sidenote_master;
}

void Floater::resolvePercentageReference() const
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    if (!m_fo || !m_fo->isCSS() || (context && context->m_dummyMode))
        return;
    // The values are discarded; each property is asked for so that it is computed against the
    // context's present current area. Outside CSS and in dummy mode nothing is done.
    for (ZuName key : m_fo->getCachedRelativeKeys())
        (void)m_fo->getComputedProperty(FPName(key, true));
}

// Needs a bound object. The current area is swapped only while the object is refined and its
// percentages resolved, and has to be restored, since layout continues from it.
void Floater::resolvePercentagesIn(FContext& context, Area* reference) const
{
    ZuPtr<Area> kept = context.m_currentArea;
    context.m_currentArea = reference;
    m_fo->refine();
    resolvePercentageReference();
    context.m_currentArea = kept;
}

} // namespace GyrEngine
