// Where the page-margin boxes of a CSS page go and how long they are: the first placement of each box by its
// name, before its content is formatted, and the sharing out of each side once every box of the page is made.
#include "areas/kinds/MarginRegionViewportArea.h"
#include "common/ZuNames.h"
#include "css/PageMarginBoxes.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

const QmSide s_top(QmSide_top), s_bottom(QmSide_bottom), s_left(QmSide_left), s_right(QmSide_right);

// Sharing a side again and again converges on what its content claims; past this many rounds the boxes keep the
// lengths they have.
constexpr int s_maxShareRounds = 64;

float zeroIfNaN(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

// The larger of two lengths, NaN only when both are.
float larger(float a, float b)
{
    if (std::isnan(a))
        return b;
    if (std::isnan(b))
        return a;
    return std::max(a, b);
}

bool hasNoContent(const ZuValue& content)
{
    const ZuName keyword = content.isName() ? content.getNameValue() : ZuName();
    return content.isNull() || keyword == name::none || keyword == name::normal;
}

bool isEmptyContent(const ZuValue& content)
{
    if (content.isString())
        return content.getStringValue().isEmpty();
    return content.isName() && content.getNameValue().isEmpty();
}

// The outer length of a box along one axis: its length and what its margins, borders and paddings add on either end.
float outerLength(const XcssPageMarginMaster* master, const Area* pageReference, bool autoAsZero, FPName length,
                  const FPName (&leading)[3], const FPName (&trailing)[3])
{
    if (!master)
        return 0.0f;
    const ZuValue content = master->getExplicitContentProperty();
    if (hasNoContent(content))
        return 0.0f;
    float size = lengthOrAuto(master->getComputedProperty(length, pageReference));
    if (std::isnan(size)) {
        // Empty content of auto length makes no box; other content of auto length is not measured yet, and
        // counted as 0 it still brings its margins, borders and paddings.
        if (isEmptyContent(content))
            return 0.0f;
        if (!autoAsZero)
            return NAN;
        size = 0.0f;
    }
    auto group = [&](const FPName(&properties)[3]) {
        float sum = 0.0f;
        for (const FPName& property : properties)
            sum += zeroIfNaN(lengthOrAuto(master->getComputedProperty(property, pageReference)));
        return sum;
    };
    const float total = group(trailing) + (group(leading) + size);
    return total == 0.0f ? NAN : total;
}

// What a side is made of, seen along it: its length, the page margins and box extras at its leading (left or
// top) and trailing end, the positions and length that run along it, and the flag of an open length.
struct Along
{
    bool horizontal;
    float sideLength;
    float marginLeading, marginTrailing;
    float extraLeading, extraTrailing;
    float given; // the box's length along the side, NaN when auto
    bool autoMarginLeading, autoMarginTrailing;
    QmSide leading, trailing;
};

void setLengthAlong(Area& area, bool horizontal, float length)
{
    if (horizontal)
        area.setWidth(ZuLength(length));
    else
        area.setHeight(ZuLength(length));
}

float lengthAlong(const Area& area, bool horizontal)
{
    return horizontal ? area.getWidth() : area.getHeight();
}

bool& openFlag(MarginRegionViewportArea& viewport, bool horizontal)
{
    return horizontal ? viewport.autoWidth : viewport.autoHeight;
}

// The length a box claims on its side: what its content measured when its length is open, else what it has.
float claimOf(const MarginRegionViewportArea& viewport, bool horizontal)
{
    if (horizontal)
        return viewport.autoWidth ? float(viewport.contentWidth) : viewport.getWidth();
    return viewport.autoHeight ? float(viewport.contentHeight) : viewport.getHeight();
}

float extraOf(const MarginRegionViewportArea& viewport, bool horizontal)
{
    return float(horizontal ? viewport.extraWidth : viewport.extraHeight);
}

} // namespace

// --- Outer lengths.

float PageMarginBoxes::outerWidth(const XcssPageMarginMaster* master, const Area* pageReference, bool autoAsZero)
{
    static const FPName left[3] = {fp::margin_left, fp::border_left_width, fp::padding_left};
    static const FPName right[3] = {fp::margin_right, fp::border_right_width, fp::padding_right};
    return outerLength(master, pageReference, autoAsZero, fp::width, left, right);
}

float PageMarginBoxes::outerHeight(const XcssPageMarginMaster* master, const Area* pageReference, bool autoAsZero)
{
    static const FPName top[3] = {fp::margin_top, fp::border_top_width, fp::padding_top};
    static const FPName bottom[3] = {fp::margin_bottom, fp::border_bottom_width, fp::padding_bottom};
    return outerLength(master, pageReference, autoAsZero, fp::height, top, bottom);
}

// --- The first placement.

void PageMarginBoxes::placeCorner(Box& box) const
{
    MarginRegionViewportArea& viewport = *box.viewport;
    const bool top = box.kind->side == MarginBoxSide::top;
    const bool left = box.kind->leftCorner;
    viewport.setPosition(left ? s_left : s_right, ZuLength(left ? box.extraLeft : box.extraRight));
    viewport.setPosition(left ? s_right : s_left, ZuLength(NAN));
    viewport.setPosition(top ? s_top : s_bottom, ZuLength(top ? box.extraTop : box.extraBottom));
    viewport.setPosition(top ? s_bottom : s_top, ZuLength(NAN));
    viewport.setWidth(ZuLength((left ? m_page.left : m_page.right) - box.extraLeft - box.extraRight));
    viewport.setHeight(ZuLength((top ? m_page.top : m_page.bottom) - box.extraTop - box.extraBottom));
}

void PageMarginBoxes::placeAcrossSide(Box& box) const
{
    MarginRegionViewportArea& viewport = *box.viewport;
    const MarginBoxSide side = box.kind->side;
    const bool horizontal = side == MarginBoxSide::top || side == MarginBoxSide::bottom;
    float breadth = horizontal ? box.height : box.width;
    QmSide edge = s_top, inner = s_bottom;
    float edgeOffset = box.extraTop;
    switch (side) {
    case MarginBoxSide::top:
        if (std::isnan(breadth))
            breadth = m_page.top - box.extraTop - box.extraBottom;
        break;
    case MarginBoxSide::bottom:
        if (std::isnan(breadth))
            breadth = m_page.bottom - box.extraTop - box.extraBottom;
        edge = s_bottom, inner = s_top, edgeOffset = box.extraBottom;
        break;
    case MarginBoxSide::left:
        if (std::isnan(breadth))
            breadth = m_page.left - box.extraLeft - box.extraRight;
        edge = s_left, inner = s_right, edgeOffset = box.extraLeft;
        break;
    case MarginBoxSide::right:
        if (std::isnan(breadth))
            breadth = m_page.right - box.extraLeft - box.extraRight;
        edge = s_right, inner = s_left, edgeOffset = box.extraRight;
        break;
    }
    viewport.setPosition(edge, ZuLength(edgeOffset));
    viewport.setPosition(inner, ZuLength(NAN));
    setLengthAlong(viewport, !horizontal, breadth);
}

void PageMarginBoxes::placeAlongSide(Box& box) const
{
    placeAcrossSide(box);
    MarginRegionViewportArea& viewport = *box.viewport;
    const MarginBoxSide side = box.kind->side;
    const bool horizontal = side == MarginBoxSide::top || side == MarginBoxSide::bottom;
    Along along{horizontal,
                horizontal ? m_page.contentWidth() : m_page.contentHeight(),
                horizontal ? m_page.left : m_page.top,
                horizontal ? m_page.right : m_page.bottom,
                horizontal ? box.extraLeft : box.extraTop,
                horizontal ? box.extraRight : box.extraBottom,
                horizontal ? box.width : box.height,
                horizontal ? box.autoMarginLeft : box.autoMarginTop,
                horizontal ? box.autoMarginRight : box.autoMarginBottom,
                horizontal ? s_left : s_top,
                horizontal ? s_right : s_bottom};
    XcssPageMarginMaster* start = m_master->getPageMarginMaster(marginBoxName(side, MarginBoxRole::start));
    XcssPageMarginMaster* centre = m_master->getPageMarginMaster(marginBoxName(side, MarginBoxRole::centre));
    XcssPageMarginMaster* end = m_master->getPageMarginMaster(marginBoxName(side, MarginBoxRole::end));
    auto outer = [&](const XcssPageMarginMaster* master, bool autoAsZero) {
        return horizontal ? outerWidth(master, m_pageReference, autoAsZero)
                          : outerHeight(master, m_pageReference, autoAsZero);
    };

    const float S = along.sideLength;
    float L = along.given;
    // A given length leaves room for the centre box, or takes the whole side without one.
    auto clampGiven = [&] {
        const float c = outer(centre, true);
        float room = (std::isnan(c) || c != 0.0f) ? S * 0.5f - (std::isnan(c) ? 0.0f : c * 0.5f) : S;
        room -= along.extraLeading + along.extraTrailing;
        if (room < L)
            L = room;
    };
    // How far the far end of a start or end box stands in from its end of the side: up to the centre box, else up
    // to the box at the other end; a neighbour whose length waits for content leaves the box's length open too.
    auto anchorOffset = [&](const XcssPageMarginMaster* other) {
        const float c = outer(centre, false);
        if (std::isnan(c)) {
            openFlag(viewport, horizontal) = true;
            return 0.0f;
        }
        if (c != 0.0f)
            return (S + c) * 0.5f;
        const float o = outer(other, false);
        if (std::isnan(o)) {
            openFlag(viewport, horizontal) = true;
            return 0.0f;
        }
        return o;
    };

    switch (box.kind->role) {
    case MarginBoxRole::start: {
        viewport.setPosition(along.leading, ZuLength(along.marginLeading + along.extraLeading));
        const bool given = !std::isnan(L);
        if (given)
            clampGiven();
        setLengthAlong(viewport, horizontal, L);
        if (!given || along.autoMarginLeading)
            viewport.setPosition(along.trailing,
                                 ZuLength(along.marginTrailing + along.extraTrailing + anchorOffset(end)));
        else
            viewport.setPosition(along.trailing, ZuLength(NAN));
        break;
    }
    case MarginBoxRole::end: {
        viewport.setPosition(along.trailing, ZuLength(along.marginTrailing + along.extraTrailing));
        const bool given = !std::isnan(L);
        if (given)
            clampGiven();
        setLengthAlong(viewport, horizontal, L);
        if (!given || along.autoMarginTrailing)
            viewport.setPosition(along.leading,
                                 ZuLength(along.marginLeading + along.extraLeading + anchorOffset(start)));
        else
            viewport.setPosition(along.leading, ZuLength(NAN));
        break;
    }
    case MarginBoxRole::centre: {
        float o = 0.0f;
        if (!std::isnan(L)) {
            o = (S - L - along.extraLeading - along.extraTrailing) * 0.5f;
        } else {
            float a = outer(start, false), b = outer(end, false);
            if (!std::isnan(a) && a > S * 0.5f - along.extraLeading)
                a = S * 0.5f - along.extraLeading;
            if (!std::isnan(b) && b > S * 0.5f - along.extraTrailing)
                b = S * 0.5f - along.extraTrailing;
            if (std::isnan(a) || std::isnan(b))
                openFlag(viewport, horizontal) = true;
            o = std::max({0.0f, zeroIfNaN(a), zeroIfNaN(b)});
        }
        setLengthAlong(viewport, horizontal, L);
        // The same distance from both ends leaves room for the larger neighbour and keeps the box centred.
        viewport.setPosition(along.leading, ZuLength(along.marginLeading + along.extraLeading + o));
        viewport.setPosition(along.trailing, ZuLength(along.marginTrailing + along.extraTrailing + o));
        break;
    }
    case MarginBoxRole::corner:
        break;
    }
}

// --- Sharing a side out.

void PageMarginBoxes::shareSide(MarginBoxSide side)
{
    if (!m_master || !m_pageReference)
        return;
    const PageGeometry page = geometryOf(*m_master, *m_pageReference, false);
    MarginRegionViewportArea* start = find(m_pageReference, marginBoxName(side, MarginBoxRole::start));
    MarginRegionViewportArea* centre = find(m_pageReference, marginBoxName(side, MarginBoxRole::centre));
    MarginRegionViewportArea* end = find(m_pageReference, marginBoxName(side, MarginBoxRole::end));
    const bool horizontal = side == MarginBoxSide::top || side == MarginBoxSide::bottom;
    const float S = horizontal ? page.contentWidth() : page.contentHeight();
    const QmSide leading = horizontal ? s_left : s_top, trailing = horizontal ? s_right : s_bottom;
    MarginRegionViewportArea* const boxes[3] = {start, centre, end};

    auto isOpen = [&](const MarginRegionViewportArea* box) {
        return box && (horizontal ? box->autoWidth : box->autoHeight);
    };
    if (!isOpen(start) && !isOpen(centre) && !isOpen(end)) {
        // Two boxes of given lengths that pass their side together shrink in proportion.
        if (!start || !end || centre)
            return;
        const float room = S - extraOf(*start, horizontal) - extraOf(*end, horizontal);
        const float startLength = lengthAlong(*start, horizontal), endLength = lengthAlong(*end, horizontal);
        const float sum = startLength + endLength;
        if (!(sum > room))
            return;
        setLengthAlong(*start, horizontal, room * startLength / sum);
        setLengthAlong(*end, horizontal, room * endLength / sum);
        start->setPosition(trailing, ZuLength(NAN));
        end->setPosition(leading, ZuLength(NAN));
        start->refinish2();
        end->refinish2();
        return;
    }

    for (int round = 0; round < s_maxShareRounds; ++round) {
        if (!centre) {
            if (start && end) {
                const float startClaim = claimOf(*start, horizontal), endClaim = claimOf(*end, horizontal);
                const float sum = startClaim + endClaim;
                if (!std::isnan(sum) && sum != 0.0f) {
                    const float room = S - extraOf(*start, horizontal) - extraOf(*end, horizontal);
                    setLengthAlong(*start, horizontal, room * startClaim / sum);
                    setLengthAlong(*end, horizontal, room * endClaim / sum);
                    start->setPosition(trailing, ZuLength(NAN));
                    end->setPosition(leading, ZuLength(NAN));
                }
            }
        } else {
            // The side boxes take the same length: the larger of their claims, or of the lengths the fixed ones
            // have; the centre box keeps the rest, in the middle.
            float fixed = NAN, claimed = NAN, extra = NAN;
            for (MarginRegionViewportArea* side : {start, end}) {
                if (!side)
                    continue;
                if (isOpen(side))
                    claimed = larger(claimed, claimOf(*side, horizontal));
                else
                    fixed = larger(fixed, lengthAlong(*side, horizontal));
                extra = larger(extra, extraOf(*side, horizontal));
            }
            const float total = 2.0f * claimed + claimOf(*centre, horizontal);
            if (!std::isnan(total) && total != 0.0f) {
                const float room = S - extraOf(*centre, horizontal) - 2.0f * extra;
                const float share = claimed * room / total;
                const float sideLength = fixed > share ? fixed : share;
                const float centreLength = room - 2.0f * sideLength;
                const float shift = (lengthAlong(*centre, horizontal) - centreLength) * 0.5f;
                centre->setPosition(leading, ZuLength(float(centre->getPosition(leading)) + shift));
                centre->setPosition(trailing, ZuLength(float(centre->getPosition(trailing)) + shift));
                setLengthAlong(*centre, horizontal, NAN);
                if (isOpen(start)) {
                    setLengthAlong(*start, horizontal, sideLength);
                    start->setPosition(trailing, ZuLength(NAN));
                }
                if (isOpen(end)) {
                    setLengthAlong(*end, horizontal, sideLength);
                    end->setPosition(leading, ZuLength(NAN));
                }
            }
        }

        // Boxes whose content still overflows claim the shortfall, while they claim less than their share of
        // the side.
        bool raised = false;
        for (MarginRegionViewportArea* box : boxes) {
            if (!box || !(box->autoWidth || box->autoHeight) || !layOutAgain(box))
                continue;
            const float divisor = (box == centre || centre) ? 3.0f : 2.0f;
            if (box->autoWidth) {
                const float current = box->getWidth(), measured = float(box->contentWidth);
                if (measured < page.contentWidth() / divisor && measured - current > ZuLength::tolerance()) {
                    box->contentWidth = 2.0f * measured - current;
                    raised = true;
                }
            }
            if (box->autoHeight) {
                const float current = box->getHeight(), measured = float(box->contentHeight);
                if (measured < page.contentHeight() / divisor && measured - current > ZuLength::tolerance()) {
                    box->contentHeight = 2.0f * measured - current;
                    raised = true;
                }
            }
        }
        if (!raised)
            return;
    }
}

} // namespace GyrEngine
