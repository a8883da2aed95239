// Floater: what becomes of a float object when the formatting loop enters and leaves it: dropped, a side note or
// footnote of a CSS page, a relative (side) float, an absolute float, or no float at all.
#include "areas/Area.h"
#include "areas/AreaChildren.h"
#include "areas/AreaTree.h"
#include "areas/FloatReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "traits/QmLengthRange.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// A float inside the footnote or side-note area of a CSS page is laid out where it stands.
bool insideNoteFloat(const FContext& context, const Area* noteArea)
{
    return noteArea && noteArea->getAreaName() == name::AbsoluteFloat && context.m_currentArea &&
           context.m_currentArea->isDescendantOrSelfOf(noteArea);
}

} // namespace

ZuCommonNS::ZuPtr<Area> Floater::generateAnchor(bool inLine, Area* parent) const
{
    AreaTree* tree = m_fo->getAreaTree();
    ZuCommonNS::ZuPtr<Area> anchor =
        tree ? tree->createArea(inLine ? name::InlineAnchor : name::BlockAnchor, m_fo) : ZuCommonNS::ZuPtr<Area>();
    if (anchor && parent)
        parent->appendChild(anchor.get());
    return anchor;
}

void Floater::startFloat()
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    if (!context || !m_referenceArea)
        return;
    if (m_fo->isCSS() && (insideNoteFloat(*context, context->m_currentFootnoteArea.get()) ||
                          insideNoteFloat(*context, context->m_currentSidenoteArea.get())))
        return;
    context->checkReservedReflow();
    // The float of a CSS page's footnote or side-note area is made while a note is called in the flow, but stands
    // in the page's note area, outside any columns: it starts no span and closes none.
    if (!context->m_noPageBreak && !context->m_currentLineArea && !isNote())
        context->checkMultiColumnSpan(m_fo);
    if (AbsoluteReferenceArea* now = getFloatReferenceArea(true); now != m_referenceArea) {
        m_fo->refine();
        m_referenceArea = now;
    }
    if (!restartFloat())
        return;
    // The content is not entered: the float keeps the area laid out before (or none), so the object is formatted
    // to its end here, as the loop would mark it on leaving; a last-page citation of it waits for that mark.
    context->setCurrentFO(m_fo, true);
    m_fo->afterFormatting();
    if (m_fo->isCSS())
        throw m_fo;
}

bool Floater::restartFloat()
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    if (!context)
        return false;
    const ZuName move = getFloatMove();
    if (move == name::hide)
        return true;
    if (move == name::sidenote)
        return startSidenote();
    if (move == name::footnote) {
        if (!context->m_repeatingHeaderFooter)
            return startFootnote();
        // A repeated table header or footer does not make its footnotes again: formatting goes on after the call.
        FObject* call = m_fo->isCSS() ? noteCallAfter(*m_fo, true) : nullptr;
        if (call) {
            context->setCurrentFO(m_fo, true);
            m_fo->afterFormatting();
            context->setCurrentFO(call, true);
            throw call;
        }
        return true;
    }
    if (getFloatY() == name::none)
        return getFloatX() == name::none ? false : startRelativeFloat();
    return context->m_dummyMode ? true : startAbsoluteFloat();
}

bool Floater::leavesItsPlace() const
{
    const ZuName move = getFloatMove();
    if (move == name::hide || move == name::sidenote || move == name::footnote)
        return true;
    return getFloatY() != name::none || getFloatX() != name::none;
}

void Floater::restoreSavedContext(FContext& context) const
{
    if (FContextSave* save = m_fo->getFormatContextSave()) {
        save->restoreCurrent(&context);
        m_fo->setFormatContextSave(nullptr);
    }
}

ZuPtr<FloatReferenceArea> Floater::closeFloatArea(FContext& context, ZuName areaName)
{
    auto* area = zu_cast<FloatReferenceArea>(selfOrAncestorNamed(context.m_currentArea.get(), areaName));
    if (!area || area->getFObject() != m_fo)
        return {};
    ZuPtr<FloatReferenceArea> hold = area;
    context.finishAreasThrough(area);
    m_floatArea = area;
    return hold;
}

void Floater::beginFloatArea(FContext& context, FloatReferenceArea* area, const QmLengthRange& ipd,
                             const QmLengthRange& bpd, bool crossed) const
{
    const ZuValue givenIpd = m_fo->getComputedProperty(fp::inline_progression_dimension);
    const ZuValue givenBpd = m_fo->getComputedProperty(fp::block_progression_dimension);
    m_fo->setComputedProperty(crossed ? fp::block_progression_dimension : fp::inline_progression_dimension,
                              ipd.toQmValue());
    m_fo->setComputedProperty(crossed ? fp::inline_progression_dimension : fp::block_progression_dimension,
                              bpd.toQmValue());
    context.beginArea(area);
    m_fo->setComputedProperty(fp::inline_progression_dimension, givenIpd);
    m_fo->setComputedProperty(fp::block_progression_dimension, givenBpd);
}

void Floater::tieToAnchor(FloatReferenceArea* area, Area* anchor) const
{
    area->setAnchorArea(anchor);
    if (getFloatMoveValue() == name::keep)
        anchor->setTrait(fp::keep_with_next, ZuValue(ZuName(name::always)));
}

void Floater::endFloat()
{
    if (!m_fo || !m_fo->getFormatContextSave())
        return;
    // Each acts only on its own kind of area, when that is open.
    endRelativeFloat();
    endAbsoluteFloat();
    endFootnote();
    endSidenote();
}

} // namespace GyrEngine
