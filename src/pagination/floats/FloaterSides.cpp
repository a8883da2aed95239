// Floater: the float's sides, offsets, margins, wrap room and centring, resolved for its reference area.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuThreadOwned.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "fotree/InitialLetters.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "traits/QmSide.h"

#include <cmath>
#include <unordered_map>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// A null area counts as horizontal, so the containing page can be passed here without a test of
// its own.
bool isVerticalMode(const Area* area)
{
    return area && ZuCommonNS::isVertical(area->getWritingMode());
}

bool isAbsoluteSideName(ZuCommonNS::ZuName side)
{
    return side == name::left || side == name::right || side == name::top || side == name::bottom;
}

bool isInsideOrOutside(ZuCommonNS::ZuName side)
{
    return side == name::inside || side == name::outside;
}

bool isInlineSide(ZuCommonNS::ZuName side)
{
    return side == name::start || side == name::end;
}

bool isBlockSide(ZuCommonNS::ZuName side)
{
    return side == name::before || side == name::after;
}

// Dereferences the area, so callers rule out null first. In a horizontal left-to-right area, left
// becomes start and top becomes before; in a vertical area, left and right fall on the block axis
// instead.
ZuCommonNS::ZuName relativeName(ZuCommonNS::ZuName side, const Area* area)
{
    return QmSide(side).toRelative(area->getWritingMode()).getName();
}

// The margin text "a" or "a b" as the list of its parsed items.
ZuCommonNS::ZuValue parseMarginItems(const UnicodeString& text)
{
    ZuCommonNS::ZuValue items;
    items.makeArray();
    for (int i = 0; i < text.length();) {
        // Only the space character separates items. Leading and repeated spaces are skipped, so "
        // 3pt  5pt" gives two items.
        while (i < text.length() && text[i] == u' ')
            ++i;
        const int start = i;
        while (i < text.length() && text[i] != u' ')
            ++i;
        // After trailing spaces both scans stop at the end of the text with nothing between them;
        // without this test an empty string would be parsed as one more item.
        if (i > start)
            items.addItem(ZuCommonNS::ZuParser::parse(UnicodeString(text, start, i - start)));
    }
    return items;
}

// Margins are read at every placement: each margin text is parsed once, and its items kept by the text.
ZuCommonNS::ZuValue marginItems(const UnicodeString& text)
{
    struct TextHash
    {
        // Equality is still the string's own, so two texts with the same hash code keep separate
        // entries.
        std::size_t operator()(const UnicodeString& t) const { return std::size_t(t.hashCode()); }
    };
    // Each thread fills its own map, so lookups take no lock. Entries are not removed here: the
    // map grows by one for each distinct margin text.
    thread_local ZuCommonNS::ZuThreadOwned<std::unordered_map<UnicodeString, ZuCommonNS::ZuValue, TextHash>> t_parsed;
    std::unordered_map<UnicodeString, ZuCommonNS::ZuValue, TextHash>& parsed = *t_parsed;
    auto found = parsed.find(text);
    if (found == parsed.end())
        found = parsed.emplace(text, parseMarginItems(text)).first;
    return found->second;
}

// The first item of a margin list, or the second for the far side; nothing when that item is missing.
ZuCommonNS::ZuValue marginItem(const ZuCommonNS::ZuValue& items, bool second)
{
    // The index is checked against the count, so a list of one item has no value for the far side.
    // It does not repeat the first item.
    const int index = second ? 1 : 0;
    return index < items.getArrayCount() ? items.getNthItem(index) : ZuCommonNS::ZuValue();
}

} // namespace

// --- Sides.

bool Floater::isCSSRelative() const
{
    if (!m_fo || !m_fo->isCSS())
        return false;
    // A negative value means not yet resolved; afterwards 0 or 1 is kept for this object's life,
    // so later changes to the float properties are not seen through it.
    if (m_cssRelative < 0) {
        // Resolved once: the placing of every float asks it of each float before it.
        static const FPName cssFloat(name::float_, true);
        // The object counts as a plain CSS float only when float-x computes to the same value as
        // the CSS float property and no float-y is given explicitly.
        m_cssRelative = m_fo->getComputedProperty(cssFloat) == m_fo->getComputedProperty(fp::float_x) &&
                        !m_fo->hasExplicitProperty(fp::float_y);
    }
    return m_cssRelative != 0;
}

// The side on the inline axis: start, end, center or none, where none means the float has no
// inline side. With resolve false, inside and outside come back as they are, while alternate and
// column-outside give none. restartFloat pairs this answer with getFloatY: a side here with none
// there starts a relative float, and none from both starts no float.
ZuCommonNS::ZuName Floater::getFloatXValue(bool resolve) const
{
    const AbsoluteReferenceArea* area = m_referenceArea;
    if (!area || !m_fo)
        return name::none;
    const bool vertical = isVerticalMode(area);

    // Without an explicit float-x, a CSS object has no inline side from here, and other objects
    // fall back to the older float property, whose value before belongs to the block axis and is
    // reported by getFloatYValue.
    if (!m_fo->hasExplicitProperty(fp::float_x)) {
        if (m_fo->isCSS())
            return name::none;
        const ZuName x = keyword(fp::float_);
        if (x == name::before)
            return name::none;
        if (x == name::left || x == name::right) {
            const ZuName side = relativeName(x, area);
            // In a vertical area left and right lie on the block axis, so they give no inline
            // side.
            return isInlineSide(side) ? resolveInlineSide(side, resolve) : ZuName(name::none);
        }
        return resolveInlineSide(x, resolve);
    }

    ZuName x = keyword(fp::float_x);
    if (resolve) {
        // A plain CSS float reads left and right along the line, even in a vertical area where
        // they would otherwise be block sides. Left gives start in a left-to-right mode and end in
        // a right-to-left one. This has to come before the absolute sides are mapped below.
        if (isCSSRelative() && (x == name::left || x == name::right)) {
            const bool leftToRight = !ZuCommonNS::isRightToLeft(area->getWritingMode());
            x = (x == name::left) == leftToRight ? ZuName(name::start) : ZuName(name::end);
        }
        x = getAlternateSide(x);
    }
    // Inside and outside run horizontally, so in a vertical area they lie on the block axis and
    // are treated like an absolute side here.
    if (isAbsoluteSideName(x) || (isInsideOrOutside(x) && vertical)) {
        const ZuName side = relativeName(x, area);
        if (isInlineSide(side))
            return resolveInlineSide(side, resolve);
        // The side lies on the block axis: float-y may still name an inline side.
        const ZuName y = keyword(fp::float_y);
        // This is reached in a horizontal area when float-x is top or bottom: float-x and float-y
        // then swap roles, and an inside or outside in float-y chooses the inline side.
        if (isInsideOrOutside(y) && !vertical)
            return resolveInlineSide(y, resolve);
        const ZuName ySide = relativeName(y, area);
        return isInlineSide(ySide) ? resolveInlineSide(ySide, resolve) : ZuName(name::none);
    }
    return resolveInlineSide(x, resolve);
}

// Accepts a side that is already on the inline axis, and turns whatever it cannot place there into
// none.
ZuCommonNS::ZuName Floater::resolveInlineSide(ZuName side, bool resolve) const
{
    if (side == name::center || side == name::start || side == name::end)
        return side;
    if (isInsideOrOutside(side)) {
        if (isVerticalMode(m_referenceArea))
            return name::none;
        if (!resolve)
            return side;
        // Needs a reference area; getFloatXValue has returned none before this point when there is
        // none.
        const ZuName resolved = m_referenceArea->getResolvedFloatPosition(side);
        const Area* page = m_referenceArea->getContainingPage();
        // The area is horizontal here. When its page is vertical the two orientations differ, and
        // the resolved side is turned to its opposite.
        return page && isVerticalMode(page) ? QmSide(resolved).toOpposite().getName() : resolved;
    }
    // none, and auto, alternate or column-outside left unresolved.
    return name::none;
}

ZuCommonNS::ZuName Floater::getFloatX() const
{
    const ZuName x = getFloatXValue(true);
    return x == name::auto_ ? ZuName(name::start) : x;
}

// Settles alternate and column-outside from the column number and passes other names through
// unchanged. With three columns, alternate gives end, center, start, and column-outside gives
// start, start, end. Without a reference area the float counts as being in column 1 of 1, giving
// center and start. A column number above the count gets the same: center and start.
ZuCommonNS::ZuName Floater::getAlternateSide(ZuName side) const
{
    if (side != name::alternate && side != name::column_outside)
        return side;
    const int count = m_referenceArea ? m_referenceArea->getColumnCount() : 1;
    const int column = m_referenceArea ? m_referenceArea->getColumnNumber() : 1;
    if (side == name::alternate) {
        if (count <= 1)
            return name::center;
        if (column == 1)
            return name::end;
        return column == count ? ZuName(name::start) : ZuName(name::center);
    }
    return count > 1 && column == count ? ZuName(name::end) : ZuName(name::start);
}

// The side on the block axis, tried in order: an explicit float-y, an explicit float-x that names
// a block side, then the older float value before. None makes restartFloat treat the object as a
// relative float or as no float, depending on getFloatX.
ZuCommonNS::ZuName Floater::getFloatYValue() const
{
    const AbsoluteReferenceArea* area = m_referenceArea;
    if (!area || !m_fo)
        return name::none;
    const bool vertical = isVerticalMode(area);

    if (m_fo->hasExplicitProperty(fp::float_y)) {
        const ZuName y = keyword(fp::float_y);
        // The mirror of the test in getFloatXValue: in a horizontal area inside and outside lie on
        // the inline axis, so they are no answer for float-y.
        if (isAbsoluteSideName(y) || (isInsideOrOutside(y) && !vertical)) {
            const ZuName side = relativeName(y, area);
            if (isBlockSide(side))
                return resolveBlockSide(side);
            // Here float-y names an inline side, so float-x may name the block side. In a vertical
            // right-to-left area, float-y top with float-x right gives before.
            const ZuName x = keyword(fp::float_x);
            if (isInsideOrOutside(x) && vertical)
                return resolveBlockSide(x);
            const ZuName xSide = relativeName(x, area);
            return isBlockSide(xSide) ? resolveBlockSide(xSide) : ZuName(name::none);
        }
        return resolveBlockSide(y);
    }
    if (m_fo->hasExplicitProperty(fp::float_x)) {
        const ZuName x = keyword(fp::float_x);
        // Left and right of a plain CSS float stay on the inline axis, as getFloatXValue reads
        // them. Without this test such a float in a vertical area would get a block side and be
        // started as an absolute float.
        if (!(isCSSRelative() && (x == name::left || x == name::right))) {
            if (isInsideOrOutside(x) && vertical)
                return resolveBlockSide(x);
            const ZuName side = relativeName(x, area);
            if (isBlockSide(side))
                return resolveBlockSide(side);
        }
    }
    // Also reached when float-x is given but names no block side, so before still holds beside it.
    if (!m_fo->isCSS() && keyword(fp::float_) == name::before)
        return name::before;
    return name::none;
}

ZuCommonNS::ZuName Floater::resolveBlockSide(ZuName side) const
{
    if (side == name::before || side == name::after || side == name::center)
        return side;
    if (isInsideOrOutside(side) && isVerticalMode(m_referenceArea)) {
        // The area answers in inline terms, so start is translated to before and other answers to
        // after.
        const ZuName resolved =
            m_referenceArea->getResolvedFloatPosition(side) == name::start ? ZuName(name::before) : ZuName(name::after);
        const Area* page = m_referenceArea->getContainingPage();
        // The counterpart of the flip in resolveInlineSide: a vertical area on a horizontal page
        // takes the opposite side.
        return page && !isVerticalMode(page) ? QmSide(resolved).toOpposite().getName() : resolved;
    }
    // none, inside and outside across a horizontal area, and auto.
    return name::none;
}

ZuCommonNS::ZuName Floater::getFloatY() const
{
    const ZuName y = getFloatYValue();
    return y == name::auto_ ? ZuName(name::before) : y;
}

// --- Offsets and dimensions.

ZuCommonNS::ZuLength Floater::resolveOffset(ZuName side, const ZuValue& value, bool inlineAxis) const
{
    const AbsoluteReferenceArea* reference = getFloatReferenceArea(false);
    // An absolute length is returned first because it needs no reference area; the other kinds
    // give 0 when there is none.
    if (value.isAbsoluteLength())
        return value.getLengthValue();
    if (!reference)
        return 0.0f;
    if (value.isPercent() || (value.isList() && value.getArrayCount() > 0)) {
        // A percentage applies to the free room, not to the whole extent. In a 300pt area with a
        // 100pt float, 50% is 100pt, which leaves equal room on both sides. Before the float has
        // an area its own extent counts as 0, and the same 50% gives 150pt.
        const ZuLength room = inlineAxis ? reference->getIPDimRange().value : reference->getBPDimRange().value;
        const ZuLength own =
            m_floatArea ? (inlineAxis ? m_floatArea->getIPDimRange().value : m_floatArea->getBPDimRange().value)
                        : ZuLength(0.0f);
        return ZuLength(float(value.sumItem(room - own).getRealValue()));
    }
    if (value.isNumber() && value.getUnit() == ZuCommonNS::ZuUnitType::gr) {
        // A grid length is counted from a side, so a float without one is measured from start or
        // before. Outside any column the column number passed is 0.
        const ZuName gridSide = side == name::none ? ZuName(inlineAxis ? name::start : name::before) : side;
        ColumnReferenceArea* column = getColumnReferenceArea();
        return reference->resolveGrUnit(value, QmSide(gridSide), 0.0f, column ? column->getColumnNumber() : 0);
    }
    return 0.0f;
}

ZuCommonNS::ZuLength Floater::getFloatOffsetX() const
{
    const ZuName side = getAlternateSide(getFloatX());
    // Centring is expressed as a 50% offset of the free room, so the object's own float-offset-x
    // is ignored for a centred float.
    const ZuValue value = side == name::center ? ZuValue(50.0, ZuCommonNS::ZuUnitType::percent)
                                               : (m_fo ? m_fo->getComputedProperty(fp::float_offset_x) : ZuValue());
    return resolveOffset(side, value, true);
}

ZuCommonNS::ZuLength Floater::getFloatOffsetY() const
{
    const ZuName side = getFloatY();
    const ZuValue value = side == name::center ? ZuValue(50.0, ZuCommonNS::ZuUnitType::percent)
                                               : (m_fo ? m_fo->getComputedProperty(fp::float_offset_y) : ZuValue());
    return resolveOffset(side, value, false);
}

ZuCommonNS::ZuLength Floater::resolveDimension(const ZuValue& value, bool inlineAxis) const
{
    const AbsoluteReferenceArea* reference = getFloatReferenceArea(false);
    if (value.isAbsoluteLength())
        return value.getLengthValue();
    if (!reference)
        return 0.0f;
    // Unlike an offset, a percentage here is taken of the whole extent: 50% of 300pt is 150pt
    // whatever the float's size.
    if (value.isPercent() || (value.isList() && value.getArrayCount() > 0)) {
        const ZuLength room = inlineAxis ? reference->getIPDimRange().value : reference->getBPDimRange().value;
        return ZuLength(float(value.sumItem(room).getRealValue()));
    }
    if (value.isNumber() && value.getUnit() == ZuCommonNS::ZuUnitType::gr) {
        ZuName side;
        ZuLength offset;
        // A size in grid units depends on where the float begins, so the side and the offset are
        // resolved first. Center and none are counted from start, or from before on the block
        // axis.
        if (inlineAxis) {
            side = getAlternateSide(getFloatX()) == name::end ? ZuName(name::end) : ZuName(name::start);
            offset = getFloatOffsetX();
        } else {
            side = getFloatY() == name::after ? ZuName(name::after) : ZuName(name::before);
            offset = getFloatOffsetY();
        }
        ColumnReferenceArea* column = getColumnReferenceArea();
        return reference->resolveGrUnit(value, QmSide(side), offset, column ? column->getColumnNumber() : 0);
    }
    return 0.0f;
}

ZuCommonNS::ZuLength Floater::getFloatDimensionX(const ZuValue& value) const
{
    return resolveDimension(value, true);
}

ZuCommonNS::ZuLength Floater::getFloatDimensionY(const ZuValue& value) const
{
    return resolveDimension(value, false);
}

// --- Margins, wrap room and centring.

ZuCommonNS::ZuLength Floater::readMargin(FPName property, bool second) const
{
    if (!m_fo)
        return 0.0f;
    // A single length holds for both sides, while a list gives its first item to start or before
    // and its second to end or after. The text "3pt 5pt" gives 3pt and 5pt; a list holding only
    // 3pt leaves the far side auto.
    ZuValue value = m_fo->getComputedProperty(property);
    if (value.isAbsoluteLength())
        return value.getLengthValue();
    if (value.isString())
        value = marginItems(value.getStringValue());
    const ZuValue item = value.isList() ? marginItem(value, second) : ZuValue();
    // A missing item, or one that is not an absolute length, comes back as auto. Callers recognise
    // that with isnan and choose their own fallback.
    return item.isAbsoluteLength() ? item.getLengthValue() : ZuLength::autoLength();
}

ZuCommonNS::ZuLength Floater::getFloatMarginX(ZuName side) const
{
    // Sides other than end, center and none included, read the first item.
    const ZuLength margin = readMargin(fp::float_margin_x, side == name::end);
    return std::isnan(float(margin)) ? ZuLength(0.0f) : margin;
}

ZuCommonNS::ZuLength Floater::getFloatMarginY(ZuName side) const
{
    const ZuLength margin = readMargin(fp::float_margin_y, side == name::after);
    return std::isnan(float(margin)) ? ZuLength(0.0f) : margin;
}

ZuCommonNS::ZuLength Floater::getFloatFloatMarginX(ZuName side) const
{
    const ZuLength margin = getFloatMarginX(side);
    const ZuLength between = readMargin(fp::float_float_margin_x, side == name::end);
    // Takes the smaller of the two margins, so the float-float margin can reduce the ordinary one
    // but not raise it. With a margin of 10pt, a float-float margin of 4pt gives 4pt, while 15pt
    // or auto gives 10pt. FloatExclusion uses this in place of getFloatMarginX when the shape is
    // not asked for text.
    return std::isnan(float(between)) || float(margin) <= float(between) ? margin : between;
}

ZuCommonNS::ZuLength Floater::getFloatFloatMarginY(ZuName side) const
{
    const ZuLength margin = getFloatMarginY(side);
    const ZuLength between = readMargin(fp::float_float_margin_y, side == name::after);
    return std::isnan(float(between)) || float(margin) <= float(between) ? margin : between;
}

// The least room worth leaving for text beside the float. When the room at a side is below the
// margin plus this value, FloatExclusion extends the excluded rectangle to that edge. Values other
// than an absolute length count as 0.
ZuCommonNS::ZuLength Floater::getFloatMinWrapX() const
{
    const ZuValue value = m_fo ? m_fo->getComputedProperty(fp::float_min_wrap_x) : ZuValue();
    return value.isAbsoluteLength() ? value.getLengthValue() : ZuLength(0.0f);
}

ZuCommonNS::ZuLength Floater::getFloatMinWrapY() const
{
    const ZuValue value = m_fo ? m_fo->getComputedProperty(fp::float_min_wrap_y) : ZuValue();
    return value.isAbsoluteLength() ? value.getLengthValue() : ZuLength(0.0f);
}

ZuCommonNS::ZuLength Floater::getFloatCenteringX() const
{
    const ZuValue value = m_fo ? m_fo->getComputedProperty(fp::float_centering_x) : ZuValue();
    if (value.isAbsoluteLength())
        return value.getLengthValue();
    // Auto borrows the minimum wrap as the threshold. Other names give an auto length, which the
    // centring tests read as centring switched off.
    return value.getNameValue() == name::auto_ ? getFloatMinWrapX() : ZuLength::autoLength();
}

ZuCommonNS::ZuLength Floater::getFloatCenteringY() const
{
    const ZuValue value = m_fo ? m_fo->getComputedProperty(fp::float_centering_y) : ZuValue();
    if (value.isAbsoluteLength())
        return value.getLengthValue();
    return value.getNameValue() == name::auto_ ? getFloatMinWrapY() : ZuLength::autoLength();
}

bool Floater::isAbsoluteFloatCenteringX() const
{
    // A float with a real offset keeps it: only one standing at its edge is a candidate for
    // centring.
    if (!m_referenceArea || !m_floatArea || !ZuLength::nearlyZero(getFloatOffsetX()))
        return false;
    return getFloatX() != name::none && isInlineRoomBelowCentering();
}

bool Floater::isInlineRoomBelowCentering() const
{
    const ZuLength threshold = getFloatCenteringX();
    if (std::isnan(float(threshold)))
        return false;
    const ZuName opposite = getFloatX() == name::end ? ZuName(name::start) : ZuName(name::end);
    // What is left beside the float after the margin on its free side. In a 300pt area, a 260pt
    // float with a 10pt margin leaves 30pt, so a 36pt threshold centres it. Room equal to the
    // threshold does not, and an undefined extent makes the comparison false.
    const float room = float(m_referenceArea->getIPDimRange().value) - float(m_floatArea->getIPDimRange().value) -
                       float(getFloatMarginX(opposite));
    return room < float(threshold);
}

bool Floater::isRelativeFloatCenteringX() const
{
    if (!m_referenceArea || !m_floatArea || !ZuLength::nearlyZero(getFloatOffsetX()))
        return false;
    // An intrusion adjustment at either side rules out centring. Unlike the absolute test, this
    // one does not check that the float has an inline side.
    return ZuLength::nearlyZero(m_floatArea->getIntrusionAdjustment(QmSide_start)) &&
           ZuLength::nearlyZero(m_floatArea->getIntrusionAdjustment(QmSide_end)) && isInlineRoomBelowCentering();
}

bool Floater::isAbsoluteFloatCenteringY() const
{
    if (!m_referenceArea || !m_floatArea || !ZuLength::nearlyZero(getFloatOffsetY()))
        return false;
    const ZuLength threshold = getFloatCenteringY();
    if (std::isnan(float(threshold)))
        return false;
    const ZuName opposite = getFloatY() == name::after ? ZuName(name::before) : ZuName(name::after);
    // The room is measured from the block progress limit of the reference area, not from its block
    // extent. reachBlockEdges lets the first float that passes this test take the whole block
    // extent.
    const float room = float(getReferenceBlockProgressLimit()) - float(m_floatArea->getBPDimRange().value) -
                       float(getFloatMarginY(opposite));
    return room < float(threshold);
}

bool Floater::isRelativeFloatCenteringY() const
{
    if (!m_referenceArea || !m_floatArea)
        return false;
    // Only the moves auto-move and auto-next can centre a relative float on this axis. The offset
    // is not tested, and the margin is the after one in all cases.
    const ZuName move = getFloatMove();
    if (move != name::auto_move && move != name::auto_next)
        return false;
    const ZuLength threshold = getFloatCenteringY();
    if (std::isnan(float(threshold)))
        return false;
    const float room = float(getReferenceBlockProgressLimit()) - float(m_floatArea->getBPDimRange().value) -
                       float(getFloatMarginY(name::after));
    return room < float(threshold);
}

ZuCommonNS::ZuLength Floater::getAutoFloatOffsetY() const
{
    Area* anchor = m_floatArea ? m_floatArea->getAnchorArea() : nullptr;
    if (!anchor || !m_referenceArea)
        return 0.0f;
    // An inline anchor is replaced by its line, so the float clears the whole line and not just
    // the anchor.
    if (anchor->isInline())
        if (Area* line = anchor->getContainingLineArea())
            anchor = line;
    float y = float(anchor->getBPDimRange().value);
    if (!std::isnan(y))
        y += float(getFloatMarginY(name::before));
    // The before side is fixed once, in the reference area's writing mode, so that positions of
    // nested areas with another mode are added along the same physical axis.
    const QmSide before = QmSide(QmSide_before).toAbsolute(m_referenceArea->getWritingMode());
    // Adds up positions from the anchor to the reference area. A 12pt line at 40pt in a block at
    // 100pt, with a 6pt margin, gives 158pt. An undefined extent or position ends the walk, and
    // the undefined sum is returned, since the comparison below is then false.
    for (Area* a = anchor; a && a != m_referenceArea && !std::isnan(y); a = a->getContainingReferenceArea())
        y += float(a->getPosition(before));
    // Too little room would be left above the float for text, so it goes to the top. With a
    // minimum wrap of 36pt and a margin of 6pt, an offset of 18pt is below 42pt and becomes 0.
    if (y < float(getFloatMinWrapY()) + float(getFloatMarginY(name::before)))
        return 0.0f;
    return y;
}

// Finds the block position just below the initial letters that a start-side relative float would
// otherwise meet. Auto means there is nothing to avoid: the float is of another kind or side, its
// anchor is not inline, or no initial letter is found within the anchor's reference area.
ZuCommonNS::ZuLength Floater::getRelativeInitialLettersPosition() const
{
    const ZuLength none = ZuLength::autoLength();
    if (!m_floatArea || !m_floatArea->isRelativeFloat() || getFloatX() != name::start)
        return none;
    Area* anchor = m_floatArea->getAnchorArea();
    if (!anchor || !anchor->isInline())
        return none;
    LineArea* line = anchor->getContainingLineArea();
    Area* reference = anchor->getContainingReferenceArea();
    Area* first = line ? line->getFirstContinued() : nullptr;
    if (!zu_cast<LineArea>(first) || !first->isDescendantOf(reference))
        return none;

    // The anchor's own paragraph is asked first. If it has no initial letters, those of an earlier
    // paragraph may still reach down beside it, so the lines before it are searched backwards.
    const FObject* container = first->getFObject() ? first->getFObject()->getInitialLetterContainer() : nullptr;
    if (!container) {
        ProgressItem item = BlockProgressItem(first, ProgressItem::ItemType::Open);
        for (item.previousItem(); !container; item.previousItem()) {
            Area* area = item.getEditableArea();
            // The search ends at the start of the content or on leaving the reference area.
            if (item.isNone() || !area || !area->isDescendantOf(reference))
                return none;
            if (item.getType() != ProgressItem::ItemType::Line || !area->getFObject())
                continue;
            container = area->getFObject()->getInitialLetterContainer();
            if (container) {
                // The result is measured from the first line of the paragraph that holds the
                // letters, so the starting line moves there with the container.
                first = area->getFirstContinued();
                if (!zu_cast<LineArea>(first))
                    return none;
            }
        }
    }
    const FObject::InitialLettersInfo* info = container->getInitialLettersInfo();
    if (!info)
        return none;
    const FObject* paragraph = first->getFObject();
    const int lines = paragraph ? paragraph->getTextIndentLines() : 0;
    // Skips the lines indented for the letters: a first line at 20pt with three indented lines of
    // 14pt gives 62pt.
    return float(first->getPosition(QmSide_before)) + float(lines) * float(info->lineHeight);
}

} // namespace GyrEngine
