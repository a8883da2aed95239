// FOFloat: the hooks of fo:float, and the path of before floats into the page's before-float reference area.
#include "fotree/elements/FOFloat.h"

#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/BeforeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOTree.h"
#include "fotree/elements/FOBookmarks.h"
#include "pagination/FOPageSequence.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

ZuValue keywordValue(ZuName keyword)
{
    return ZuValue(keyword);
}

// Stops the float from floating: placed where it stands, as the layout results say.
void placeInLine(FObject& fo)
{
    fo.setResultProperty(fp::float_x, keywordValue(name::none));
    fo.setResultProperty(fp::float_y, keywordValue(name::none));
    fo.setResultProperty(fp::float_move, keywordValue(name::auto_));
}

// The placement of the change bar the float stands in: that of the nearest change-bar-begin around it, else of the
// innermost bar open where it stands (between a begin and its end); the empty name outside every bar.
ZuName changeBarPlacement(const FObject* fo, const FContext& context)
{
    for (const ZuCommonNS::ZuNode* node = fo->getParentNode(); node; node = node->getParentNode())
        if (auto* bar = zu_cast<FOChangeBarBegin>(node))
            return bar->getComputedProperty(fp::change_bar_placement).getNameValue();
    if (context.m_openChangeBars.isCompound())
        return context.m_openChangeBars.getNamedItem(name::change_bar_placement).getNameValue();
    return {};
}

// The first before-float reference area of the region that holds `flow`, followed to its last piece.
Area* beforeFloatReferenceArea(Area* flow)
{
    Area* region = flow;
    while (region && !zu_cast<RegionReferenceArea>(region))
        region = region->getParentArea();
    for (Area* child = region ? region->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::BeforeFloatRef) {
            Area* last = child;
            while (last->hasFlag(AreaFlag::HasNext) && last->getNextContinued())
                last = last->getNextContinued();
            return last;
        }
    return nullptr;
}

} // namespace

FOFloat::FOFloat(ZuDocument* document) : FOElement(document, name::ns_fo, name::float_) {}

FOFloat::~FOFloat()
{
    // Dropping a save that still holds the context restores it first.
    delete m_savedContext;
}

void FOFloat::beforeFormatting()
{
    bool hasObjectChild = false;
    for (ZuCommonNS::ZuNode* child = getFirstChild(); child && !hasObjectChild; child = child->getNextSibling())
        hasObjectChild = zu_cast<FObject>(child) && !static_cast<FObject*>(child)->isText();
    const QmSettings* settings = getSettings();
    if (!hasObjectChild && settings && settings->isFloatNoneGenerateBlock())
        if (auto* tree = zu_cast<FOTree>(getOwnerDocument()))
            if (ZuPtr<ZuCommonNS::ZuElement> block = tree->createElementNS(name::ns_fo, getPrefix(), name::block))
                appendChild(block.get());
    FOElement::beforeFormatting();
}

void FOFloat::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    if (!isInRegionBody(*context) && Floater(this).getFloatY() != name::none) {
        FObject* region = context->m_currentRegion;
        if (!m_warnedPlacement) {
            m_warnedPlacement = true;
            issueError(QmEngineErrorCode::UnexpectedFloatY, getNodeName(),
                       region ? region->getNodeName() : UnicodeString());
        }
        placeInLine(*this);
    }

    if (context->m_dummyMode) {
        if (context->m_currentLineArea)
            if (ZuPtr<Area> mark = generateArea(name::Inline, context->m_currentArea.get())) {
                context->beginArea(mark.get());
                context->finishArea();
            }
        m_floatY = name::none;
        context->setNextFO(this, true);
        return;
    }

    if (ZuName side = changeBarPlacement(this, *context); side.getID() != 0) {
        if (side == name::alternate) {
            AbsoluteReferenceArea* reference = Floater(this).getReferenceArea();
            side = reference && reference->getColumnCount() == 2 ? ZuName(name::column_outside) : ZuName(name::outside);
        } else if (side == name::both) {
            side = name::start;
        }
        setResultProperty(fp::float_x, keywordValue(side));
        setResultProperty(fp::float_y, keywordValue(name::none));
        setResultProperty(fp::float_reference, keywordValue(name::normal));
        setResultProperty(fp::float_move, keywordValue(name::keep));
    }

    Floater floater(this);
    m_floatY = floater.getFloatY();
    auto* sequence = zu_cast<FOPageSequence>(context->m_currentPageSequence);
    if (m_floatY == name::before && floater.getFloatReference() == name::page && sequence &&
        sequence->hasBeforeFloatSeparator()) {
        startBeforeFloat(*context);
        return;
    }
    m_floatY = name::none;
    floater.startFloat();
}

bool FOFloat::isInRegionBody(const FContext& context) const
{
    const FObject* region = context.m_currentRegion;
    return region && (region->getFOName() == name::region_body || region->getFOName() == name::spread_region);
}

// As startFormatting decides: a float with a block placement outside the region body stays in place, one inside a
// change bar becomes a side note beside it, any other goes where its properties say.
bool FOFloat::leavesItsPlace() const
{
    const FContext* context = getFContext();
    if (!context)
        return false;
    if (changeBarPlacement(this, *context).getID() != 0)
        return true;
    const Floater floater(const_cast<FOFloat*>(this));
    if (!isInRegionBody(*context) && floater.getFloatY() != name::none)
        return false;
    return floater.leavesItsPlace();
}

void FOFloat::endFormatting()
{
    FContext* context = getFContext();
    if (context && m_floatY == name::before)
        endBeforeFloat(*context);
    else
        Floater(this).endFloat();
    FOElement::endFormatting();
}

void FOFloat::startBeforeFloat(FContext& context)
{
    Area* current = context.m_currentArea.get();
    Area* flow = zu_cast<NormalFlowReferenceArea>(current);
    for (Area* a = current; a && !flow; a = a->getParentArea())
        flow = zu_cast<NormalFlowReferenceArea>(a);
    Area* main = flow;
    while (main && main->getAreaName() != name::MainRef)
        main = main->getParentArea();
    if (!flow || !main || !zu_cast<RegionReferenceArea>(main->getParentArea()))
        return;

    ZuPtr<Area> anchor =
        generateArea(context.m_currentLineArea ? name::InlineAnchor : name::BlockAnchor, context.m_currentArea.get());
    if (!anchor)
        return;
    anchor->setIPDim(0.0f);
    anchor->setBPDim(0.0f);
    context.beginArea(anchor.get());
    context.finishArea();

    // The content is laid out outside the flow, into the page's before-float reference area.
    delete m_savedContext;
    m_savedContext = new FContextSave(&context, true);
    Area* reference = beforeFloatReferenceArea(flow);
    if (!reference)
        if (auto* sequence = zu_cast<FOPageSequence>(context.m_currentPageSequence))
            reference = sequence->generateBeforeFloatReferenceArea(flow);
    if (!reference)
        return;
    ZuPtr<Area> area = generateArea(name::BeforeFloat, reference);
    if (auto* beforeFloat = zu_cast<BeforeFloatArea>(area.get())) {
        context.beginArea(beforeFloat);
        beforeFloat->setAnchorArea(anchor.get());
    }
}

void FOFloat::endBeforeFloat(FContext& context)
{
    Area* current = context.m_currentArea.get();
    if (!current || current->getAreaName() != name::BeforeFloat)
        return;
    Area* reference = nullptr;
    Area* previous = zu_cast<Area>(current->getPreviousSibling());
    if (previous && previous->getAreaName() == name::BeforeFloat && previous->isSeparator()) {
        // The separator stays after the last before float; the first one starts at the top.
        reference = previous->getParentArea();
        reference->appendChild(previous);
        for (Area* child = reference->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (child->isNormalArea()) {
                if (child->getAreaName() == name::BeforeFloat) {
                    child->setPosition(QmSide_before, 0.0f);
                    child->setPosition(QmSide_after, 0.0f);
                    BlockProgressItem(child, ProgressItem::ItemType::Open).repositionAreaContent(0.0f);
                }
                break;
            }
    }
    while (context.m_currentArea && context.m_currentArea->getFObject() == this)
        context.finishArea();
    if (context.m_inReflow && reference)
        BlockProgressItem(reference, ProgressItem::ItemType::Open).recalcContentAmount();
    if (m_savedContext) {
        m_savedContext->restoreCurrent(&context);
        delete m_savedContext;
        m_savedContext = nullptr;
    }
    // The float takes its room at once, as a footnote does, so that the next line already knows what is left.
    if (auto* sequence = zu_cast<FOPageSequence>(context.m_currentPageSequence))
        if (Area* flow = context.getCurrentNormalFlowReferenceArea())
            sequence->intrudeOutOfLineAreas(flow->getLastContinued());
}

} // namespace GyrEngine
