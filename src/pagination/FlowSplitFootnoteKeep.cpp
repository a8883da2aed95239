// FlowReferenceArea: the citation of a footnote that must stay on the page (or column) of its citation but went on
// to the next one, so that the flow breaks before the citation instead.
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/MainReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/BreakPositionSearchAreas.h"
#include "pagination/FOPageSequence.h"

#include <algorithm>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;
using namespace breaksearch;

namespace {

// A null footnote gives false, so callers can pass a failed cast straight in. A piece with
// HasPrevious is refused because the footnote began in an earlier area, so its start did not move
// away from the citation.
bool keptWithCitation(const FootnoteArea* footnote)
{
    return footnote && !footnote->isSeparator() && footnote->getFootnoteKeep() == name::always &&
           !footnote->hasFlag(AreaFlag::HasPrevious);
}

// The first kept footnote in a footnote reference area; footnotes cited inside `skipInside` (when given) are passed
// over.
FootnoteArea* scanFootnotes(const Area* footnotes, const Area* skipInside)
{
    // A null area gives an empty loop and a null result, which lets callers pass
    // getNextContinued() unchecked.
    for (Area* child = footnotes ? footnotes->getFirstChildArea() : nullptr; child;
         child = child->getNextSiblingArea()) {
        auto* footnote = zu_cast<FootnoteArea>(child);
        if (!keptWithCitation(footnote))
            continue;
        Area* anchor = footnote->getAnchorArea();
        // A footnote without an anchor is never passed over, even when skipInside is given.
        if (skipInside && anchor && anchor->isDescendantOf(skipInside))
            continue;
        return footnote;
    }
    return nullptr;
}

// In a footnote area filled past its room: the first kept footnote that does not end within it.
FootnoteArea* overfullFootnote(const Area* footnotes)
{
    const ZuLength dim = footnotes->getBPDimValue();
    if (!(dim < footnotes->getContentAmount().value))
        return nullptr;
    for (Area* child = footnotes->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* footnote = zu_cast<FootnoteArea>(child);
        // The close item's amount is where the footnote ends, measured against the room. With a
        // room of 100, a kept footnote ending at 90 is passed over and one ending at 130 is
        // returned, if kEps is below 30.
        if (keptWithCitation(footnote) &&
            BlockProgressItem(footnote, Item::Close).getAmountAtBreak().value - dim > kEps)
            return footnote;
    }
    return nullptr;
}

// CSS page footnotes: a kept footnote that starts at or past the bottom of the page's footnote area, or whose
// first legal break lies past it.
Area* cssFootnoteBeyondArea(const FContext* context)
{
    // A missing context or footnote area leaves parent null as well, so the single test below
    // covers every case.
    auto* area = zu_cast<FloatReferenceArea>(context ? context->getCurrentFootnoteArea() : nullptr);
    auto* parent = area ? zu_cast<AbsoluteReferenceArea>(area->getParentArea()) : nullptr;
    if (!parent || !parent->isFootnoteSplittable())
        return nullptr;
    const ZuLength dim = area->getBPDimValue();
    const QmSide before(QmSide_before);
    for (Area* child = area->getFirstChildNormalArea(); child; child = child->getNextSiblingArea()) {
        if (!child->isNormalArea())
            continue;
        // Areas that are not normal were skipped above; a normal child that is no footnote ends
        // the scan.
        auto* footnote = zu_cast<FootnoteArea>(child);
        if (!footnote)
            break;
        if (footnote->hasFlag(AreaFlag::HasPrevious) || parent->getFootnoteKeep(footnote) != name::always)
            continue;
        const ZuLength top = footnote->getPosition(before);
        // With a room of 100, a footnote starting at 100 has nothing left and its citation is
        // returned; one starting at 80 still has 20 and is examined further.
        if (dim - top <= kEps)
            return footnote->getAnchorArea();
        // Only an inline-stacked footnote that follows another normal area and runs past the
        // bottom needs the walk below. Starting at 80 with a height of 30, it ends 10 past a room
        // of 100.
        if (footnote->getFootnoteStacking() != name::inline_ || !footnote->getPreviousSiblingNormalArea() ||
            !(top + footnote->getBPDimValue() - dim > kEps))
            continue;
        ProgressItem item = BlockProgressItem(footnote->getFirstChildNormalArea(), Item::Open);
        bool decided = false;
        for (int guard = 0; !item.isNone() && guard < kMaxWalk; ++guard) {
            if (item.getType() == Item::Close && item.getArea() == footnote)
                break;
            // The first item that may part from what precedes it settles the matter: past the
            // room, the citation is returned; within it, the footnote can split there and the scan
            // moves on to the next one.
            if (item.getType() != Item::Close && item.getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Breakable) {
                if (item.getAmountAtBreak().value - dim > kEps)
                    return footnote->getAnchorArea();
                decided = true;
                break;
            }
            if (!(item.getType() == Item::Open && item.goInside()))
                item.nextItem();
        }
        // The walk met no legal break before the footnote's close, its own end or the kMaxWalk
        // limit, so the footnote counts as unsplittable.
        if (!decided)
            return footnote->getAnchorArea();
    }
    return nullptr;
}

} // namespace

Area* breaksearch::cssFootnoteLeftWithoutItsStart(const FContext* context, const Area* breakArea)
{
    auto* notes = zu_cast<FloatReferenceArea>(context ? context->getCurrentFootnoteArea() : nullptr);
    auto* holder = notes ? zu_cast<AbsoluteReferenceArea>(notes->getParentArea()) : nullptr;
    return holder ? holder->citationLeftBehindAt(breakArea) : nullptr;
}

Area* FlowReferenceArea::findFootnoteKeepAnchorOnNextColumnOrPage()
{
    // The CSS case works from the context's current footnote area, the other from this flow's
    // place in the area tree.
    if (isCSS())
        return cssFootnoteBeyondArea(getFContext());
    FootnoteArea* footnote = breaksearch::footnoteKeptOnNextColumnOrPage(*this);
    return footnote ? footnote->getAnchorArea() : nullptr;
}

FootnoteArea* breaksearch::footnoteKeptOnNextColumnOrPage(FlowReferenceArea& flow)
{
    auto* normalFlow = zu_cast<NormalFlowReferenceArea>(&flow);
    if (!normalFlow)
        normalFlow = zu_cast<NormalFlowReferenceArea>(selfOrAncestorNamed(&flow, name::NormalFlowRef));
    auto* column = normalFlow ? zu_cast<ColumnReferenceArea>(normalFlow->getParentArea()) : nullptr;
    Area* region = nullptr;
    // Climbs to the nearest region; with no column the loop never runs, and the one test after it
    // handles both failures.
    for (Area* a = column ? column->getParentArea() : nullptr; a && !region; a = a->getParentArea())
        if (zu_cast<RegionReferenceArea>(a))
            region = a;
    if (!region)
        return nullptr;

    FObject* flowFO = flow.getFObject();
    auto* sequence = zu_cast<FOPageSequence>(flowFO ? flowFO->getFOPageSequence() : nullptr);
    const bool columnFootnotes = sequence && sequence->m_columnSideFootnotes;
    const bool startColumn = sequence && flow.whichSide(sequence->m_footnotePosition) == name::start_column;
    const int count = std::max(1, flow.getColumnCount());

    for (int pass = 1; pass <= 2; ++pass) {
        Area* footnotes = nullptr;
        const Area* mainRef = nullptr;
        if (pass == 1) {
            footnotes = firstChildNamed(column, name::FootnoteRef);
            // In any other structure mainRef stays null, and scanFootnotes then passes nothing
            // over.
            if (column->getAreaName() == name::ColumnRef && zu_cast<MainReferenceArea>(column->getParentArea()))
                mainRef = column->getParentArea();
        } else {
            // A flow in a column numbered past the count ends the search before the region's
            // footnotes are looked at.
            if (flow.getColumnNumber() > count)
                return nullptr;
            footnotes = firstChildNamed(region, name::FootnoteRef);
        }
        if (!footnotes)
            continue;

        if (!(pass == 1 && columnFootnotes)) {
            if (pass == 2)
                if (FootnoteArea* footnote = overfullFootnote(footnotes))
                    return footnote;
            if (FootnoteArea* footnote = scanFootnotes(footnotes->getNextContinued(), nullptr))
                return footnote;
            continue;
        }

        // Footnotes at a column side: follow the footnote areas of the following columns.
        int number = column->getColumnNumber();
        // Numbers up to reachAt are stepped over. With 3 columns and startColumn, column 2 gives
        // 3: the next area counts as 3 and is passed, the one after as 4 and is scanned. Without
        // startColumn, column 3 gives 6, so 7 is scanned.
        const int reachAt = startColumn ? count : (number < count ? number : 2 * count);
        if (!startColumn && number < count) {
            // Footnotes cited inside the same main reference area are passed over here.
            if (FootnoteArea* footnote = scanFootnotes(footnotes->getNextContinued(), mainRef))
                return footnote;
            continue;
        }
        for (Area* next = footnotes->getNextContinued(); next; next = next->getNextContinued()) {
            if (++number > reachAt) {
                // Just one area is scanned; if it holds no kept footnote, the search goes on with
                // the region's pass.
                if (FootnoteArea* footnote = scanFootnotes(next, nullptr))
                    return footnote;
                break;
            }
        }
    }
    return nullptr;
}

} // namespace GyrEngine
