#include "pagination/PastTheFoot.h"

#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaPageExtent.h"
#include "areas/FloatReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "pagination/floats/TallFloats.h"
#include "tables/TableViewportArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

float tolerance()
{
    return float(ZuLength::tolerance());
}

// The side of the page that the after edge of `area`'s content faces: the after side of its writing mode, turned by
// the orientation of the area and of each reference area around it, as its extent on the page is.
QmSide afterSideOf(const Area& area)
{
    QmSide side = QmSide(QmSide_after).toAbsolute(area.getWritingMode());
    for (const Area* a = &area; a && a->getAreaName() != name::PageViewport; a = a->getContainingReferenceArea())
        side = side.rotate(a->getReferenceOrientation());
    return side;
}

// A page's own flow: the flow of a column of its body, or the region of a CSS page.
bool isPageFlow(const Area& area)
{
    return zu_cast<NormalFlowReferenceArea>(&area) || zu_cast<PageRegionReferenceArea>(&area);
}

// Where the page's layout itself weighs an overflow of `flow` as an error, and has reported it.
bool reportsItsOwnOverflow(const Area& flow)
{
    const Area* column = flow.getParentArea();
    return flow.isErrorIfOverflow() ||
           (column && zu_cast<NormalFlowReferenceArea>(&flow) && column->isErrorIfOverflow());
}

// Visits `area` and the areas inside it in the page's order, each before those it holds: `visit(a)` answers whether
// the walk goes on into the areas `a` holds. The inside of a line is never gone into.
template <class Visit> void inPageOrder(Area& area, Visit&& visit)
{
    std::vector<Area*> pending{&area};
    while (!pending.empty()) {
        Area* a = pending.back();
        pending.pop_back();
        if (!visit(*a) || a->isLineArea())
            continue;
        // Last child first, so that the areas are visited in the page's order.
        for (Area* child = a->getLastChildArea(); child; child = child->getPreviousSiblingArea())
            pending.push_back(child);
    }
}

// The area that passes the foot of `flow`'s room by more than the tolerance, and by how much: descending from the
// flow into the first child that passes, down to a box of fixed height, which no break cuts, or to the deepest area
// that passes. Lines are weighed as the block that holds them (their leading may reach a little past it), floats by
// themselves.
std::pair<Area*, float> areaPastTheFoot(Area& flow)
{
    const float limit = float(flow.getAmountLimit(nullptr));
    const ZuAreaRect room = pageExtent(flow);
    const QmSide after = afterSideOf(flow);
    // The flow's extent may differ from the room its layout gave it: the foot lies at the limit.
    const float shortOfExtent = float(flow.getBPDimRange().value) - limit;
    Area* box = nullptr;
    float passes = 0.0f;
    for (Area* parent = &flow; parent && !(box && box->isBPDimFixed());) {
        Area* next = nullptr;
        for (Area* child = parent->getFirstChildArea(); child && !next; child = child->getNextSiblingArea()) {
            if (child->isLineArea() || zu_cast<FloatReferenceArea>(child))
                continue;
            const float reach = reachPast(pageExtent(*child), room, after) + shortOfExtent;
            if (reach > tolerance()) {
                next = child;
                // The limit holds the tolerance that the breaking weighs against it.
                passes = reach + tolerance();
            }
        }
        if (next)
            box = next;
        parent = next;
    }
    return {box, passes};
}

// Whether the lines inside `area` are left to the area itself: a float, weighed by itself, a box placed by its
// position, or a box of fixed height, which holds its content however far that reaches.
bool keepsItsOwnLines(const Area& area)
{
    return zu_cast<FloatReferenceArea>(&area) || area.getAreaName() == name::AbsoluteViewport ||
           area.getAreaName() == name::FixedViewport || area.isBPDimFixed();
}

// The first line of `flow`'s content, in the page's order, that reaches past the foot of the flow's room by more
// than the tolerance, and how far the lines reach past the foot: the furthest of them, not only that first one. A
// box inside the flow whose column no break cut (beside a float taller than the page, say) ends within the room
// while the lines of that column run on past the foot, each further than the one before.
std::pair<Area*, float> linePastTheFoot(Area& flow)
{
    // Every line is measured on its page: the reference areas above them, the cells of a table among them, are
    // read once for all of their lines.
    PageExtents extentOf;
    const ZuAreaRect room = pageExtent(flow);
    const QmSide after = afterSideOf(flow);
    const float shortOfExtent = float(flow.getBPDimRange().value) - float(flow.getAmountLimit(nullptr));
    std::vector<Area*> pending;
    for (Area* child = flow.getLastChildArea(); child; child = child->getPreviousSiblingArea())
        pending.push_back(child);
    Area* first = nullptr;
    float furthest = 0.0f;
    while (!pending.empty()) {
        Area* a = pending.back();
        pending.pop_back();
        if (keepsItsOwnLines(*a))
            continue;
        if (a->isLineArea()) {
            const float reach = reachPast(extentOf(*a), room, after) + shortOfExtent;
            // The line's pitch passes the foot, not only the glyphs in the leading below it, which the breaking
            // lets reach there; one that passes further (holding a box taller than the page) passes by all its reach.
            const auto* line = zu_cast<LineArea>(a);
            if (reach - (line ? float(line->getLeadingInsideTheBox()) : 0.0f) > tolerance()) {
                if (!first)
                    first = a;
                furthest = std::max(furthest, reach);
            }
            continue;
        }
        for (Area* child = a->getLastChildArea(); child; child = child->getPreviousSiblingArea())
            pending.push_back(child);
    }
    return {first, first ? furthest + tolerance() : 0.0f};
}

void reportFlowPastTheFoot(Area& flow)
{
    if (reportsItsOwnOverflow(flow))
        return;
    const float excess = float(flow.getContentAmount().value) - float(flow.getAmountLimit(nullptr));
    if (excess > tolerance()) {
        // Only a box of fixed height is sure to stand past the foot itself: an area of open height that reaches
        // past it may do so only by the floats it holds, which are weighed by themselves.
        const auto [box, passes] = areaPastTheFoot(flow);
        if (const FObject* fo = box && box->isBPDimFixed() ? box->getFObject() : nullptr) {
            fo->issueAreaOverflow(fo, 0.0f, passes, box, {});
            return;
        }
    }
    // Lines of open content that stand past the foot all the same, which nothing sent on, are named by their block.
    const auto [line, passes] = linePastTheFoot(flow);
    if (const FObject* fo = line ? line->getFObject() : nullptr)
        fo->issueAreaOverflow(fo, 0.0f, passes, line->getParentArea(), {});
}

// The page's region that `area` stands in; null outside one.
const PageRegionReferenceArea* regionOf(const Area& area)
{
    for (const Area* a = area.getParentArea(); a; a = a->getParentArea())
        if (const auto* region = zu_cast<PageRegionReferenceArea>(a))
            return region;
    return nullptr;
}

// The reference area whose registry places `piece` at its after edge; null for any other float.
AbsoluteReferenceArea* afterFloatRegistryOf(AbsoluteFloatArea& piece)
{
    for (Area* a = piece.getParentArea(); a; a = a->getParentArea())
        if (auto* registry = zu_cast<AbsoluteReferenceArea>(a)) {
            const auto& afterFloats = registry->getAfterFloats();
            if (std::ranges::find(afterFloats, &piece) != afterFloats.end())
                return registry;
            if (registry->getAreaName() == name::ColumnRef)
                return nullptr;
        }
    return nullptr;
}

// Whether a line or another float of `room` reaches below `top` across the inline extent of `piece`.
bool standsBelow(Area& room, const AbsoluteFloatArea& piece, float top)
{
    const ZuAreaRect extent = pageExtent(piece);
    std::vector<Area*> pending{&room};
    while (!pending.empty()) {
        Area* a = pending.back();
        pending.pop_back();
        if (a == &piece)
            continue;
        if (a->isLineArea() || (a != &room && zu_cast<FloatReferenceArea>(a))) {
            const ZuAreaRect o = pageExtent(*a);
            if (float(o.bottom) > float(o.top) && float(o.bottom) - top > tolerance() &&
                float(o.left) < float(extent.right) && float(extent.left) < float(o.right))
                return true;
            continue;
        }
        for (Area* child = a->getFirstChildArea(); child; child = child->getNextSiblingArea())
            pending.push_back(child);
    }
    return false;
}

// Lifts an after float of a column to the foot of the page's region where the column reaches past it. Balanced
// columns are as tall as the tallest of them, and beside a float taller than the page that no break cuts they pass
// the region's foot: an after float of another column stood at that column's foot, below the page, where nothing of
// it is seen. The float goes up as far as its column passes the region, unless a line or float of the column stands
// in the way; then it stays, and is reported.
void liftAfterFloatToTheRegionFoot(AbsoluteFloatArea& piece)
{
    AbsoluteReferenceArea* room = afterFloatRegistryOf(piece);
    const PageRegionReferenceArea* region = regionOf(piece);
    if (!room || !region || !piece.isPlaced() || Floater::isNote(piece.getFObject()))
        return;
    const QmSide after = afterSideOf(*room);
    const float afterPosition = piece.getPosition(QmSide_after);
    if (after.getIndex() != QmSide_bottom || std::isnan(afterPosition))
        return;
    const ZuAreaRect extent = pageExtent(piece);
    const float lift = reachPast(extent, pageExtent(*region), after);
    if (!(lift > tolerance()) || reachPast(extent, pageExtent(*room), after) > tolerance() ||
        standsBelow(*room, piece, float(extent.top) - lift))
        return;
    piece.setPosition(QmSide_after, afterPosition + lift);
}

// A float of a column or region that reaches past the area it stands in; one taller than the room was reported when
// it was placed.
void reportFloatPastTheFoot(AbsoluteFloatArea& piece)
{
    FObject* fo = piece.getFObject();
    const Area* room = piece.getParentArea();
    if (!fo || !room || Floater::isNote(fo) || floats::isOverflowReported(fo, piece))
        return;
    float reach = reachPast(pageExtent(piece), pageExtent(*room), afterSideOf(*room));
    // Columns balanced to a taller neighbour may themselves reach past the page's region: a float at their foot is
    // then past the region's foot, off the page, though within its column.
    if (const PageRegionReferenceArea* region = regionOf(piece))
        reach = std::max(reach, reachPast(pageExtent(piece), pageExtent(*region), afterSideOf(*region)));
    if (reach > tolerance())
        floats::reportOverflow(fo, &piece, reach);
}

// The pieces of tables inside `area` that run past the edge of a room narrower than their columns were fitted to. A
// piece finished on another page, or cut from a footnote laid out whole on the page before, has not been weighed
// against this page's room; the table reports each page once.
void reportTablesPastTheEdge(Area& area)
{
    inPageOrder(area, [](Area& a) {
        if (auto* table = zu_cast<TableViewportArea>(&a))
            table->reportNarrowerRoom();
        return true;
    });
}

} // namespace

void liftAfterFloatsToTheRegionFoot(Area* area)
{
    auto* page = zu_cast<PageViewportArea>(area);
    if (!page || page->isPastTheFootWeighed())
        return;
    // A float lifted earlier in the page's order stands lifted when the next is weighed.
    inPageOrder(*page, [](Area& a) {
        auto* piece = zu_cast<AbsoluteFloatArea>(&a);
        if (piece)
            liftAfterFloatToTheRegionFoot(*piece);
        return !piece;
    });
}

void reportAreasPastTheFoot(Area* area)
{
    auto* page = zu_cast<PageViewportArea>(area);
    if (!page || page->isPastTheFootWeighed())
        return;
    page->setPastTheFootWeighed();
    inPageOrder(*page, [](Area& a) {
        if (isPageFlow(a)) {
            reportFlowPastTheFoot(a);
        } else if (auto* piece = zu_cast<AbsoluteFloatArea>(&a)) {
            reportFloatPastTheFoot(*piece);
            reportTablesPastTheEdge(*piece);
            return false;
        } else if (auto* table = zu_cast<TableViewportArea>(&a)) {
            table->reportNarrowerRoom();
        }
        return true;
    });
}

} // namespace GyrEngine
