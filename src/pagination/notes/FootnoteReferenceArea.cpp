#include "pagination/notes/FootnoteReferenceArea.h"

#include "areas/MultiColumnReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "pagination/notes/NoteAreaLookups.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using notes::nextNormalSibling;
using Item = ProgressItem::ItemType;

namespace {

FootnoteArea* asFootnote(Area* area)
{
    return zu_cast<FootnoteArea>(area);
}

// The first footnote after the separator (when there is one).
FootnoteArea* firstFootnote(const Area& notes)
{
    FootnoteArea* first = asFootnote(notes.getFirstChildNormalArea());
    if (first && first->isSeparator())
        first = asFootnote(nextNormalSibling(first));
    return first;
}

} // namespace

FootnoteReferenceArea::FootnoteReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : FlowReferenceArea(document, generatedBy)
{
}

ZuName FootnoteReferenceArea::getAreaName() const
{
    return name::FootnoteRef;
}

int FootnoteReferenceArea::numberFromParent(int parentNumber) const
{
    if (!zu_cast<RegionReferenceArea>(getParentArea()))
        return parentNumber;
    const auto* previous = zu_cast<Area>(getPreviousSibling());
    return previous && previous->getAreaName() == name::FootnoteRef ? parentNumber + 1 : parentNumber;
}

int FootnoteReferenceArea::getPageNumber() const
{
    const Area* parent = getParentArea();
    return parent ? numberFromParent(parent->getPageNumber()) : 0;
}

int FootnoteReferenceArea::getAbsPageNumber() const
{
    const Area* parent = getParentArea();
    return parent ? numberFromParent(parent->getAbsPageNumber()) : 0;
}

void FootnoteReferenceArea::finish()
{
    FootnoteReferenceArea::refinish();
    FlowReferenceArea::finish();
}

void FootnoteReferenceArea::refinish()
{
    removeRevisionBar();
    Area* last = getLastChildArea();
    if (last && last->isMultiColumnViewportArea()) {
        // The columns of the footnote region hold the footnotes: balance them, and let the viewport take their size.
        if (FootnoteReferenceArea* inner = getMulticolInner()) {
            Area* column = inner->getParentArea();
            if (auto* set = zu_cast<MultiColumnReferenceArea>(column ? column->getParentArea() : nullptr)) {
                set->rebalanceColumns(nullptr);
                if (Area* viewport = set->getParentArea())
                    viewport->refinish();
            }
        }
    } else if (!getFirstChildArea()) {
        m_contentAmount = QmLengthRange::fixed(0.0f);
    } else {
        if (FootnoteArea* first = firstFootnote(*this); first && first->getFootnoteStacking() != name::inline_)
            refinishSuppressDuplicateFootnote(this);
        if (auto* top = asFootnote(getFirstChildNormalArea())) {
            top->setPositionRange(QmLengthRange::fixed(0.0f));
            BlockProgressItem(this, Item::Open).recalcContentAmount();
        } else {
            m_contentAmount = QmLengthRange::fixed(0.0f);
        }
    }

    // The area is as tall as its footnotes; a finished one keeps the extent the page gave it.
    QmLengthRange range = getBPDimRange();
    const bool keepExtent = isFinished() && !std::isnan(float(range.value)) &&
                            ZuLength::nearlyEqual(range.value, m_contentAmount.value);
    if (keepExtent) {
        range.minimum = m_contentAmount.minimum;
        range.optimum = m_contentAmount.optimum;
        range.maximum = m_contentAmount.maximum;
    } else {
        range = m_contentAmount;
    }
    setBPDimRange(range);
    setFlag(AreaFlag::RevisionBar);
    createRevisionBar();
    Area::refinish();
    if (!keepExtent)
        if (auto* holder = zu_cast<AbsoluteReferenceArea>(getContainingReferenceArea()))
            holder->notifyAddFloatReferenceArea(nullptr);
}

QmCompoundRect FootnoteReferenceArea::getFlowCompoundRect(bool, const Area*) const
{
    return QmCompoundRect(getFlowRect());
}

bool FootnoteReferenceArea::hasAbsoluteFloatArea(const Area*) const
{
    if (m_absoluteFloatState == AbsoluteFloatState::Unknown) {
        m_absoluteFloatState = AbsoluteFloatState::None;
        m_flowIntrusionRect = QmCompoundRect(getFlowRect());
    }
    return false;
}

bool FootnoteReferenceArea::isFlowOfColumn() const
{
    const Area* parent = getParentArea();
    return parent && parent->getAreaName() == name::ColumnRef;
}

FootnoteReferenceArea* FootnoteReferenceArea::getMulticolInner() const
{
    if (isFlowOfColumn())
        return const_cast<FootnoteReferenceArea*>(this);
    Area* last = getLastChildArea();
    if (!last || !last->isMultiColumnViewportArea())
        return nullptr;
    for (Area* a = last; a; a = a->getLastChildArea()) {
        auto* notes = zu_cast<FootnoteReferenceArea>(a);
        if (notes && notes->isFlowOfColumn())
            return notes;
    }
    return nullptr;
}

FootnoteReferenceArea* FootnoteReferenceArea::getMulticolOuter() const
{
    auto holdsColumns = [](const Area* a) {
        const Area* last = a->getLastChildArea();
        return last && last->isMultiColumnViewportArea();
    };
    if (holdsColumns(this))
        return const_cast<FootnoteReferenceArea*>(this);
    if (!isFlowOfColumn())
        return nullptr;
    for (Area* a = getParentArea(); a; a = a->getParentArea())
        if (auto* notes = zu_cast<FootnoteReferenceArea>(a); notes && holdsColumns(notes))
            return notes;
    return nullptr;
}

} // namespace GyrEngine
