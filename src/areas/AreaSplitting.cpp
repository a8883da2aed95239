// Continued areas: an area broken over columns or pages is a chain of pieces linked both ways. splitArea cuts an
// area and every area between it and the break into two, unsplitArea merges the pieces back, clone makes the new
// piece (a copy of the area's state without its children, or with them).
#include "areas/Area.h"
#include "areas/BlockArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableBorderInputs.h"
#include "traits/QmBackground.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

bool isEllipsis(const Area* area)
{
    return area && area->getAreaName() == name::EllipsingText;
}

// The first child of `area` named `areaName`; null when there is none.
Area* firstChildNamed(const Area* area, ZuName areaName)
{
    for (ZuCommonNS::ZuNode* child = area->getFirstChild(); child; child = child->getNextSibling()) {
        auto* a = ZuCommonNS::zu_cast<Area>(child);
        if (a && a->getAreaName() == areaName)
            return a;
    }
    return nullptr;
}

// Moves every child of `from` named `areaName` back to the end of `to`.
void moveChildrenBack(Area* from, Area* to, ZuName areaName)
{
    while (Area* child = firstChildNamed(from, areaName))
        to->appendChild(child);
}

} // namespace

// --- The chain.

Area* Area::getPreviousContinued() const
{
    return m_previousContinued.get();
}

Area* Area::getNextContinued() const
{
    return m_nextContinued.get();
}

void Area::noteFreed(const ZuCommonNS::ZuNode* node)
{
    if (!node)
        return;
    if (m_marker.get() == node)
        m_marker = nullptr;
    if (m_previousContinued.get() == node)
        setPreviousContinued(nullptr);
    if (m_nextContinued.get() == node)
        setNextContinued(nullptr);
    if (m_lastClone.get() == node)
        m_lastClone.reset();
}

void Area::setPreviousContinued(Area* area)
{
    m_previousContinued = area;
    m_freedPreviousId = -1;
    setFlag(AreaFlag::HasPrevious, area != nullptr);
    if (isTableRelated())
        borderinputs::changed();
}

void Area::setNextContinued(Area* area)
{
    m_nextContinued = area;
    setFlag(AreaFlag::HasNext, area != nullptr);
    if (isTableRelated())
        borderinputs::changed();
}

void Area::leaveContinuedChain()
{
    Area* previous = getPreviousContinued();
    Area* next = getNextContinued();
    if (previous)
        previous->setNextContinued(next);
    if (next)
        next->setPreviousContinued(previous);
    setPreviousContinued(nullptr);
    setNextContinued(nullptr);
}

void Area::goOnFromFreedPiece(std::int32_t previousId)
{
    setFlag(AreaFlag::HasPrevious);
    m_freedPreviousId = previousId;
}

std::optional<std::int32_t> Area::getPreviousPieceId() const
{
    if (hasFlag(AreaFlag::HasPrevious) && m_freedPreviousId >= 0)
        return m_freedPreviousId;
    if (const Area* previous = getPreviousContinued())
        return previous->getAreaId();
    return std::nullopt;
}

Area* Area::getFirstContinued() const
{
    const Area* a = this;
    while (a->hasFlag(AreaFlag::HasPrevious) && a->getPreviousContinued())
        a = a->getPreviousContinued();
    return const_cast<Area*>(a);
}

Area* Area::getLastContinued() const
{
    const Area* a = this;
    while (a->hasFlag(AreaFlag::HasNext) && a->getNextContinued())
        a = a->getNextContinued();
    return const_cast<Area*>(a);
}

// --- Splitting.

ZuPtr<Area> Area::splitArea(Area* at)
{
    if (at == this)
        return nullptr;
    Area* cut = this;
    if (at) {
        cut = at->getParentArea();
        if (!cut)
            return nullptr;
    }
    // Cutting before the first child of an area is cutting before the area itself.
    if (at && cut != this && cut->getFirstChild() == at)
        return splitArea(cut);
    if (isEllipsis(at))
        at = nullptr; // the ellipsis stays; the area is cut at its end

    Area* grand = cut->getParentArea();
    ZuPtr<Area> piece = cut->clone(false);
    piece->clearFlag(AreaFlag::Intrusion);
    if (getAreaName() != name::BlockViewport && piece->isBlock()) {
        if (Area::IntrusionAdjustment* pair = piece->getIntrusionAdjustmentPair())
            *pair = Area::IntrusionAdjustment();
        piece->clearFlag(AreaFlag::IntrusionAdjusted);
    }

    switch (cut->getAreaName()) {
    case name::MultiColumnRef:
    case name::MainRef:
        // The manager the copy took over serves the new piece: setting it points it at its area.
        if (auto* columns = ZuCommonNS::zu_cast<MultiColumnReferenceArea>(piece.get())) {
            if (MultiColumnManager* manager = columns->getMultiColumnManager())
                columns->setMultiColumnManager(manager);
        }
        break;
    case name::TableCell:
        cut->splitTableCellBorders(piece.get());
        break;
    default:
        break;
    }

    if (grand && cut->getNextSiblingArea() != piece.get())
        grand->insertBefore(piece.get(), cut->getNextSiblingArea()); // at the end when none follows

    if (at) {
        ZuCommonNS::ZuNode* moving = at;
        while (moving) {
            ZuCommonNS::ZuNode* following = moving->getNextSibling();
            piece->appendChild(moving);
            if (following && !ZuCommonNS::zu_cast<Area>(following))
                break;
            moving = following;
        }
    }

    piece->clearFlag(AreaFlag::Overflowed);
    Area* after = cut->getNextContinued();
    piece->setPreviousContinued(cut);
    piece->setNextContinued(after);
    cut->setNextContinued(piece.get());
    if (after)
        after->setPreviousContinued(piece.get());

    if (cut->hasFlag(AreaFlag::HasIds)) {
        Formatter* formatter = cut->getFormatter();
        FContext* fc = formatter ? formatter->getContext() : nullptr;
        if (QmIdAreaMap* lastAreas = fc ? fc->getIdLastAreaMap() : nullptr) {
            std::set<ZuName> ids = cut->getIDs();
            for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
                if (lastAreas->find(*id) == cut) {
                    lastAreas->set(*id, piece.get());
                    piece->setID(*id);
                }
            }
        }
    }

    if (piece->hasFlag(AreaFlag::Background)) {
        QmBackground* background = piece->getBackground();
        if (background && piece->isBackgroundRepeatPaginate(0))
            background->initGraphicImage();
    }

    // Floats stay with the first piece.
    if (piece->isFlowReferenceArea())
        moveChildrenBack(piece.get(), cut, name::RelativeFloat);
    moveChildrenBack(piece.get(), cut, name::AbsoluteFloat);

    if (isCSS() && piece->getAreaName() == name::Footnote &&
        piece->getSpace(QmSide_before).precedence == QmSpace::s_forcePrecedence)
        piece->setBlockSpace(QmSide_before, piece->Area::getSpace(QmSide_before));

    // Both pieces of a block end with the ellipsis.
    if (cut->isBlock() && cut->getLastChildArea()) {
        Area* last = piece->getLastChildArea();
        if (isEllipsis(last))
            cut->appendChild(last->clone(true).get());
    }

    if (cut == this)
        return piece;
    return splitArea(piece.get());
}

void Area::unsplitArea()
{
    if (!hasFlag(AreaFlag::HasNext) || !getNextContinued())
        return;
    Area* last = getLastContinued();
    if (last == this || !last->getPreviousContinued())
        return;

    Area* merged = last;
    Area* into = last->getPreviousContinued();
    while (true) {
        while (Area* child = merged->getFirstChildArea()) {
            into->appendChild(child);
            Area* previousPiece = child->getPreviousContinued();
            if (child->hasFlag(AreaFlag::HasPrevious) && previousPiece && !child->isLineArea() &&
                child->getPreviousSiblingArea() == previousPiece)
                previousPiece->unsplitArea();
        }
        ZuPtr<Area> keep(merged);
        if (ZuCommonNS::ZuNode* parent = merged->getParentNode())
            parent->removeChild(merged);
        // The merged piece leaves the chain on both sides: the piece it was cloned from may keep it alive as its
        // last clone and die first, and a dead piece must not be named by one still alive.
        merged->setPreviousContinued(nullptr);
        into->setNextContinued(nullptr);
        if (into == this || !into->getPreviousContinued())
            return;
        merged = into;
        into = into->getPreviousContinued();
    }
}

// --- Cloning.

ZuPtr<Area> Area::clone(bool deep) const
{
    ZuPtr<Area> copy(ZuCommonNS::ZuElement::cloneNode(deep));
    if (!copy)
        return nullptr;
    copy->m_generatedBy = m_generatedBy;
    copy->m_flags2 = m_flags2 | AreaFlag2::Clone;
    copy->m_flags3 = m_flags3;
    copy->m_relativeLeft = m_relativeLeft;
    copy->m_relativeTop = m_relativeTop;
    copy->m_bpDim = m_bpDim;
    copy->m_ipDim = m_ipDim;
    copy->setAreaId();
    m_lastClone = copy.get();
    if (const QmBackground* background = getBackground())
        copy->m_background.copyLayersFrom(*background);
    return copy;
}

ZuPtr<ZuCommonNS::ZuNode> Area::cloneNode(bool deep) const
{
    return ZuPtr<ZuCommonNS::ZuNode>(clone(deep).get());
}

void Area::linkClonedContinued() const
{
    auto* root = const_cast<Area*>(this);
    auto copyOf = [root](Area* original) -> Area* {
        return original && original->isDescendantOrSelfOf(root) ? original->getLastClone() : nullptr;
    };
    ZuCommonNS::ZuTreeIterator walk(root, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    while (ZuCommonNS::ZuNode* node = walk.nextNode()) {
        auto* area = ZuCommonNS::zu_cast<Area>(node);
        Area* copy = area ? area->getLastClone() : nullptr;
        if (!copy)
            continue;
        if (area->hasFlag(AreaFlag::HasPrevious))
            copy->setPreviousContinued(copyOf(area->getPreviousContinued()));
        if (area->hasFlag(AreaFlag::HasNext))
            copy->setNextContinued(copyOf(area->getNextContinued()));
    }
}

} // namespace GyrEngine
