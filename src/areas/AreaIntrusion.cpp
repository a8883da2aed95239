// Area: how a block, line or relative float area reacts to the floats beside it. It finds the first block
// position at which it fits beside the floats (or clears the sides its clear trait names), moves down to it, and
// keeps how far the floats intrude on its start and end sides.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/InlineAnchorArea.h"
#include "areas/kinds/ListItemArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableViewportArea.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

constexpr float kFitSlack = 0.028346457f; // 0.01 mm

// A CSS line whose longest word has at most this many characters fits where each has half an em of room.
constexpr int kShortWordLength = 7;

float orZero(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

bool intrusionDisplaceMode(const Area& area)
{
    const QmSettings* settings = area.getSettings();
    const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
    return !formatter || formatter->members().intrusionDisplace;
}

// The longest run of characters between spaces in a text, or its whole length when it has none.
int longestWord(const UnicodeString& text)
{
    int longest = 0;
    int run = 0;
    for (int i = 0; i < text.length(); ++i) {
        run = text[i] == u' ' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest == 0 ? text.length() : longest;
}

// The flow rectangle with its before edge moved to that of the intrusion region.
QmCompoundRect flowFromRegion(const Area& area, const Area& flow, const QmCompoundRect& region)
{
    ZuAreaRect rect = flow.getFlowRect();
    const ZuAreaRect outer = region.getOuterRect();
    switch (QmSide(QmSide_before).toAbsolute(area.getWritingMode()).getName()) {
    case name::bottom:
        rect.bottom = outer.bottom;
        break;
    case name::left:
        rect.left = outer.left;
        break;
    case name::right:
        rect.right = outer.right;
        break;
    default:
        rect.top = outer.top;
        break;
    }
    return QmCompoundRect(rect);
}

// Moves a block down by d: its displacement, its position and, at least to there, its flow's content amount.
void displace(BlockArea& block, FlowReferenceArea& flow, float total, float d)
{
    block.setSideFloatClearance(total);
    QmLengthRange position = block.getPositionRange();
    for (ZuLength* component : {&position.value, &position.minimum, &position.optimum, &position.maximum})
        if (!std::isnan(float(*component)))
            *component = float(*component) + d;
    block.setPositionRange(position);
    flow.contentAmount().toLargerEachValue(position);
    block.setFlag(AreaFlag::Intrusion);
}

// A line that begins with the anchors of side floats standing level with it holds those floats where they are.
bool holdsFloatsLevelWithIt(const LineArea& line, const FlowReferenceArea& flow)
{
    bool holds = false;
    for (const Area* a = line.getFirstChildArea(); a && a->getAreaName() == name::InlineAnchor;
         a = a->getNextSiblingArea()) {
        const auto* anchor = zu_cast<InlineAnchorArea>(const_cast<Area*>(a));
        auto* floatArea = anchor ? zu_cast<RelativeFloatArea>(anchor->getFloatArea()) : nullptr;
        if (!floatArea || floatArea->getParentArea() != &flow || !floatArea->isPlaced() ||
            !Floater(floatArea).standsLevelWith(line))
            return false;
        holds = true;
    }
    return holds;
}

bool isInsideListItemLabel(const Area* area)
{
    for (const Area* a = area; a; a = a->getParentArea())
        if (a->getAreaName() == name::ListItemLabel)
            return true;
    return false;
}

// One call of setIntrusionAdjustment for an area of a flow: it finds where the area fits beside the floats, moves it
// there and stores the intrusions on its start and end sides. The fields are what its steps share.
class IntrusionSearch
{
public:
    IntrusionSearch(Area& area, FlowReferenceArea& flow, Area::IntrusionAdjustment& pair)
        : m_area(area), m_flow(flow), m_pair(pair), m_option(intrusionDisplaceMode(area)),
          m_float(zu_cast<RelativeFloatArea>(&area)), m_block(zu_cast<BlockArea>(&area))
    {
    }

    void run(bool ignoreClear);

private:
    ZuName displacementMode() const;
    bool findAbsoluteFloats();
    void inheritFromParent();
    ZuName clearedSides(bool ignoreClear) const;
    bool storesWithoutBlockDisplacement() const;
    void pushPastAbsoluteFloats();
    float startPosition() const;
    float relativeFloatStartPosition() const;
    bool beginsBesideTheFloatsOfItsLine(const Area& anchor, float laid) const;
    void prepareRegion();
    void search();
    bool fitsAt();
    bool takePreviousPieceAdjustments(BlockViewportArea& previous);
    float need() const;
    ZuLength firstPieceWidth() const;
    struct Sides;
    Sides sidesAsStored() const;
    float lineRoomInsideIndents() const;
    float blockRoomBesideFloats() const;
    float indentInsideBorder(QmSide side) const;
    void standWhereItIs(bool probedBoth);
    void settleAtLastPosition();
    void moveTo(float next);
    void store();
    void subtractIndents();
    bool besideStartFloat() const;
    void keepParentAdjustments();

    Area& m_area;
    FlowReferenceArea& m_flow;
    Area::IntrusionAdjustment& m_pair;
    const bool m_option;
    RelativeFloatArea* const m_float;
    BlockArea* const m_block;
    BlockViewportArea* m_previousViewport = nullptr;

    ZuName m_mode;
    bool m_isListItem = false;
    bool m_asBlock = false;
    bool m_store = false;
    QmCompoundRect m_region;
    bool m_hasAbs = false;
    ZuName m_clear = name::none;
    ZuName m_probe = name::none;
    ZuName m_advance = name::none;
    bool m_bothOnce = false;

    float m_position = 0.0f;
    float m_moved = 0.0f;
    ZuLength m_start = ZuLength::autoLength();
    ZuLength m_end = ZuLength::autoLength();
    float m_startAdj = 0.0f;
    float m_endAdj = 0.0f;
    float m_refIPD = 0.0f;
    float m_fallbackMinimum = ZuLength::autoLength();
    float m_fallbackOptimum = ZuLength::autoLength();
    float m_endIndent = 0.0f;
};

// The indents and intrusion adjustments of an area as they are stored (sidesAsStored).
struct IntrusionSearch::Sides
{
    float startIndent = 0.0f; // the indents the area keeps, the list-body fold taken out (NaN: unknown)
    float endIndent = 0.0f;
    float startAdj = 0.0f; // what the floats take past them
    float endAdj = 0.0f;
    bool startIndentCounted = true; // false where the adjustment stands in place of the indent (mode indent)
    bool endIndentCounted = true;
};

void IntrusionSearch::run(bool ignoreClear)
{
    const bool hasRelativeFloats =
        zu_cast<RelativeFloatArea>(m_flow.getChildNodeByName(name::RelativeFloat)) != nullptr;
    m_mode = displacementMode();
    m_isListItem = m_area.getAreaName() == name::ListItem && !(m_option && m_mode == name::indent);
    if (!findAbsoluteFloats() && !hasRelativeFloats) {
        inheritFromParent();
        if (auto* line = zu_cast<LineArea>(&m_area))
            line->setListEndFold(ListItemArea::labelEndFoldAround(line));
        return;
    }

    m_clear = clearedSides(ignoreClear);
    m_asBlock = m_mode == name::block || m_area.isLineArea() || zu_cast<TableViewportArea>(&m_area) ||
                m_area.getAreaName() == name::TableAndCaption;
    m_store = m_asBlock || storesWithoutBlockDisplacement();
    if (!m_store && m_clear == name::none) {
        pushPastAbsoluteFloats();
        return;
    }

    m_probe = m_clear;
    m_advance = m_clear;
    if (m_clear == name::none && m_area.isLineArea() && m_area.hasFlag(AreaFlag::Intrusion)) {
        // A line already moved past floats first looks for a position clear of both sides.
        m_probe = name::both;
        m_bothOnce = true;
    }
    m_position = m_float ? relativeFloatStartPosition() : startPosition();
    prepareRegion();
    search();
    if (m_store)
        store();
}

// The intrusion-displace trait, with auto resolved by the kind of area.
ZuName IntrusionSearch::displacementMode() const
{
    ZuName id = m_float ? ZuName(name::block) : m_area.getTrait(fp::intrusion_displace).getNameValue();
    if (id != name::auto_ && id.getID() != 0)
        return id;
    if (!m_area.isCSS())
        return m_area.isReferenceArea() ? ZuName(name::block) : ZuName(name::line);
    if (m_area.isFlowRootViewportArea() || m_area.isReplacedElement() || m_area.getAreaName() == name::TableAndCaption)
        return name::block;
    // A block viewport that is no flow root (a box that turns only its inline direction) still lays its lines out in
    // a flow of its own, and they see no side float of the flow around it: the box stands beside the floats whole.
    if (m_area.getAreaName() == name::BlockViewport)
        return name::block;
    return m_option ? ZuName(name::line) : ZuName(name::indent);
}

// Absolute floats count only outside dummy layout; their region is where they intrude on the flow.
bool IntrusionSearch::findAbsoluteFloats()
{
    FContext* context = m_area.getFContext();
    if ((context && context->m_dummyMode) || !m_flow.hasOverlappingAbsoluteFloatArea(nullptr))
        return false;
    m_region = m_flow.getFlowIntrusionRect(nullptr);
    m_hasAbs = true;
    return true;
}

// No float intrudes: the adjustments are the parent block's.
void IntrusionSearch::inheritFromParent()
{
    auto* parent = zu_cast<BlockArea>(m_area.getParentArea());
    if (!parent) {
        m_pair = Area::IntrusionAdjustment();
    } else if (m_mode == name::block) {
        if (std::isnan(float(m_pair.start)))
            m_pair.start = parent->getIntrusionAdjustmentPair()->start;
        if (std::isnan(float(m_pair.end)))
            m_pair.end = parent->getIntrusionAdjustmentPair()->end;
    } else {
        m_pair = *parent->getIntrusionAdjustmentPair();
    }
    const bool adjusted = (!std::isnan(float(m_pair.start)) && float(m_pair.start) != 0.0f) ||
                          (!std::isnan(float(m_pair.end)) && float(m_pair.end) != 0.0f);
    m_area.setFlag(AreaFlag::IntrusionAdjusted, adjusted);
}

// The sides the area must clear: only the first piece of a block clears, and only when asked to.
ZuName IntrusionSearch::clearedSides(bool ignoreClear) const
{
    ZuName clear = name::none;
    if (!m_area.isLineArea() && !ignoreClear && !m_area.hasFlag(AreaFlag::HasPrevious))
        clear = m_area.getResolvedFloatPosition(m_area.getTrait(fp::clear).getNameValue());
    return clear.getID() == 0 ? ZuName(name::none) : clear;
}

// A list item, or a CSS list item that is not the first box of its element, keeps its adjustments without being
// displaced as a block.
bool IntrusionSearch::storesWithoutBlockDisplacement() const
{
    if (m_isListItem)
        return true;
    const Area* parent = m_area.getParentArea();
    return !m_option && m_area.isCSS() && m_area.getDisplayRole() == name::list_item && parent &&
           parent->getFObject() != m_area.getFObject();
}

// An area that neither stores adjustments nor clears is only pushed below the absolute floats before it.
void IntrusionSearch::pushPastAbsoluteFloats()
{
    if (!m_hasAbs || !m_block)
        return;
    const QmCompoundRect shape = m_flow.getFlowIntrusionRect2();
    if (shape.isEmpty())
        return;
    const ZuAreaRect o = shape.getOuterRect();
    const ZuAreaRect flowRect = m_flow.getFlowRect();
    float top = 0.0f;
    switch (QmSide(QmSide_before).toAbsolute(m_area.getWritingMode()).getName()) {
    case name::top:
        top = o.top;
        break;
    case name::left:
        top = o.left;
        break;
    case name::bottom:
        top = float(flowRect.bottom) - float(o.bottom);
        break;
    case name::right:
        top = float(flowRect.right) - float(o.right);
        break;
    default:
        break;
    }
    const float d =
        top - (float(m_block->getPositionRange().value) - float(m_area.getBorderPlusPadding(QmSide_before)));
    if (d > 0.0f)
        displace(*m_block, m_flow, d, d);
}

// Where a block or line starts: its border edge, and for a line the space before it too.
float IntrusionSearch::startPosition() const
{
    float p = (m_block ? float(m_block->getPositionRange().value) : float(m_area.getPosition(QmSide_before))) -
              float(m_area.getBorderPlusPadding(QmSide_before));
    if (m_area.isLineArea())
        p -= float(m_area.getSpace(QmSide_before).getLengthRange().value);
    return p;
}

// Where a relative float starts: where it was placed, else level with its anchor (at the flow's amount laid out so
// far, or at the line leading its list item), else where the line grid put it; then below its margin and its initial
// letters.
float IntrusionSearch::relativeFloatStartPosition() const
{
    const Floater floater(&m_area);
    const int move = m_float->getFloatMove();
    const bool placed = move == FloatReferenceArea::Relocated || move == FloatReferenceArea::Fixed;
    Area* anchor = m_float->getAnchorArea();
    float p = 0.0f;
    if (placed) {
        p = m_area.getPosition(QmSide_before);
    } else if (anchor && anchor->isDescendantOf(&m_flow)) {
        const float laid = m_flow.getContentAmount(false, true).value;
        p = beginsBesideTheFloatsOfItsLine(*anchor, laid) ? laid : float(m_flow.getContentAmount().value);
        LineArea* line = anchor->isInline() ? anchor->getContainingLineArea() : nullptr;
        if (m_area.isCSS() && line && line->isLeadingInListItem(line->getParentArea()))
            p = line->getPosition(QmSide_before);
    } else if (m_flow.isLineGridAvailable() && m_area.getBoxSnap() != name::none) {
        p = m_area.getPosition(QmSide_before);
    }
    if (!placed && p > float(ZuLength::tolerance())) {
        const float margin = floater.getFloatMarginY(name::before);
        if (!std::isnan(margin))
            p += margin;
    }
    const float letters = floater.getRelativeInitialLettersPosition();
    if (!std::isnan(letters))
        p = std::max(p, letters);
    return p;
}

// Whether the float's search begins where the content laid out so far ends (`laid`, the flow's content amount without
// its side floats), not below every side float of the flow, as the whole content amount counts them: where the only
// side floats reaching past that amount are anchored in the line or block of its own anchor. Those stand level with the
// line, the search meets them and sets the float beside them where the line has room (begun below them, the second of
// two floats leading a paragraph went below the first). A side note's float still begins below them all: notes in the
// page margin take no room from one another in the search, and a note made again in a re-layout may stand before the
// notes it finds, so begun level with its call it stood over the note before it.
bool IntrusionSearch::beginsBesideTheFloatsOfItsLine(const Area& anchor, float laid) const
{
    if (Floater::isNote(m_area.getFObject()))
        return false;
    const auto home = [](const Area& a) { return a.isInline() ? a.getContainingLineArea() : a.getParentArea(); };
    const Area* line = home(anchor);
    for (const Area* child = m_flow.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        const auto* f = zu_cast<RelativeFloatArea>(const_cast<Area*>(child));
        if (!f || f == m_float)
            continue;
        const float top = f->getPosition(QmSide_before);
        if (std::isnan(top) || top + float(f->getBPDimValue()) <= laid + float(ZuLength::tolerance()))
            continue;
        const Area* other = f->getAnchorArea();
        if (!line || !other || home(*other) != line)
            return false;
    }
    return true;
}

// The region of absolute floats the search reads: a block, line or list item meets the floats themselves; any other
// area meets the flow below their before edge, or what clears them.
void IntrusionSearch::prepareRegion()
{
    if (m_hasAbs && m_position < 0.0f)
        m_region = m_flow.getFlowIntrusionRect2();
    if (m_float)
        m_area.setPosition(QmSide_before, m_position);
    if (!m_hasAbs)
        return;
    if (m_region.isEmpty())
        m_region = QmCompoundRect(ZuAreaRect(0.0f, 0.0f, 0.0f, 0.0f));
    else if (!(m_area.isLineArea() || m_mode == name::block || m_isListItem))
        m_region =
            m_clear == name::none ? flowFromRegion(m_area, m_flow, m_region) : m_flow.getFlowIntrusionRect(&m_area);
}

// Tries one position after another until the area fits or no further position exists.
void IntrusionSearch::search()
{
    m_refIPD = m_flow.getIPDimRange().value;
    auto* viewport = zu_cast<BlockViewportArea>(&m_area);
    if (viewport && m_area.hasFlag(AreaFlag::HasPrevious))
        m_previousViewport = zu_cast<BlockViewportArea>(m_area.getPreviousContinued());
    // A line that holds the side floats its anchors lead with takes them along wherever it moves: refused beside
    // them for want of room (a float wider than the room its flow leaves, or than the room beside another float), it
    // stands where it is, as where no further position is left, and its content goes on below them. Moved down
    // through the candidates of the absolute floats over the flow, it took the floats down with it over its words;
    // moved below another float, the only candidate its own floats leave, it took them down past the room beside
    // that float, and past the foot. A line moved past floats before, refused by its first probe clear of both
    // sides, still probes its own sides there.
    const auto* line = zu_cast<LineArea>(&m_area);
    const bool holdsLevelFloats = line && holdsFloatsLevelWithIt(*line, m_flow);
    for (;;) {
        if (fitsAt())
            return;
        const bool probedBoth = m_bothOnce && m_probe == name::both;
        if (probedBoth)
            m_probe = name::none;
        if (holdsLevelFloats) {
            standWhereItIs(probedBoth);
            return;
        }
        const float next = m_area.getNextSideFloatSpacePos(m_position, m_advance, m_region);
        // No further position (a candidate that is not beyond it, or no number at all): the area stays.
        if (!(next > m_position)) {
            standWhereItIs(probedBoth);
            return;
        }
        moveTo(next);
    }
}

// Whether the area fits beside the floats at the current position, with the intrusions found there.
bool IntrusionSearch::fitsAt()
{
    if (!m_area.getSideFloatSpaceStartEndPos(m_position, m_probe, m_start, m_end, m_region))
        return false;
    const bool heldByPreviousPiece = m_previousViewport && takePreviousPieceAdjustments(*m_previousViewport);
    m_startAdj = orZero(m_start);
    m_endAdj = orZero(m_end);
    if (m_startAdj == 0.0f && m_endAdj == 0.0f)
        return true;
    const float least = need();
    const bool weighsPiece = m_area.isLineArea() && !std::isnan(float(firstPieceWidth())) && least > 0.0f;
    // A block that goes on from a piece before keeps the reckoning of the whole flow: it stands at the top of its
    // piece where its content goes on, and a float placed lower down in a layout of the page before it is made again,
    // which may yet go on with its anchor, sent it below that float and past the foot.
    const bool weighsBlock = m_asBlock && !m_area.isLineArea() && !m_float && !m_area.hasFlag(AreaFlag::HasPrevious);
    const float room = (weighsPiece   ? lineRoomInsideIndents()
                        : weighsBlock ? blockRoomBesideFloats()
                                      : m_refIPD - m_startAdj - m_endAdj) +
                       kFitSlack;
    if (room >= least)
        return true;
    if (m_area.isLineArea() && m_area.isCSS() && m_area.getFObject() && std::isnan(float(firstPieceWidth()))) {
        // A short word fits where each of its characters has half an em.
        const int word = longestWord(m_area.getFObject()->getInnerTextEx(false));
        if (word <= kShortWordLength && room >= float(m_area.getFontSize()) * word * 0.5f)
            return true;
    }
    // A continued viewport is never wider than its previous piece, wherever it stands: where the floats take no
    // more than that piece's adjustments, moving on cannot give it more room, so it stays with them.
    return heldByPreviousPiece;
}

// The room a line keeps beside the floats at the current position: its own indents hold it away from the edges of
// the flow, and a float takes only what reaches past them. A line whose first piece found no room beside the floats
// is weighed by this, not by the room of the flow: in an indented block, the room the flow leaves beside a float
// holds the piece, while the line, its indents and the float's intrusion taken together, leaves it far less, so the
// line stood where it was and its words ran over the float.
//
// Both sides are weighed as the line will stand once its adjustments are stored, by the one reckoning that stores
// them (sidesAsStored), and a first line holds its text indent besides. An unknown indent holds the line nowhere in,
// as it subtracts nothing from the adjustment. What a parent block's adjustments add (keepParentAdjustments) is
// left out: it is the same wherever the line stands, so moving on for it could only take the line below every float
// and leave it as narrow there.
float IntrusionSearch::lineRoomInsideIndents() const
{
    const Sides sides = sidesAsStored();
    const auto* line = zu_cast<LineArea>(&m_area);
    const float textIndent = line && line->isFirstLine() ? orZero(float(line->getTextIndent())) : 0.0f;
    return m_refIPD - (orZero(sides.startIndent) + textIndent + sides.startAdj) -
           (orZero(sides.endIndent) + sides.endAdj);
}

// The room a block of its own width (a table, a box) has beside the floats at the current position, from where it
// begins (its start indent, or past the float on that side where that reaches further in) to the float on its end
// side; a CSS area's indents end at its border edge, and its width is that of its content, so its own border and
// padding take their part of the room too. Weighed against the whole flow, as if it began at the flow's edge, a
// table as wide as the indented block around it fitted beside a float on its end side and was drawn over it.
float IntrusionSearch::blockRoomBesideFloats() const
{
    const Sides sides = sidesAsStored();
    float room = m_refIPD - (orZero(sides.startIndent) + sides.startAdj) - m_endAdj;
    if (m_area.isCSS())
        room -= orZero(float(m_area.getBorderPlusPadding(QmSide_start))) +
                orZero(float(m_area.getBorderPlusPadding(QmSide_end)));
    return room;
}

// The area's indent on a side, less the border and padding of its own that a CSS area's indent holds.
float IntrusionSearch::indentInsideBorder(QmSide side) const
{
    float indent = m_area.getTrait(side == QmSide_start ? fp::start_indent : fp::end_indent).getLengthValue();
    if (m_area.isCSS())
        indent -= float(m_area.getBorderPlusPadding(side));
    return indent;
}

// A continued viewport is at least as far in as its previous piece, and falls back on that piece's widths. True
// when the floats at this position intrude no further than that piece's adjustments.
//
// A piece whose content is already laid out at a width of its own (the rest of a split laid out again on the next
// page, where no float stood beside it then) is kept in only as far as leaves it that width: its lines were broken
// at it, and kept further in they would stand past the edge of the flow.
bool IntrusionSearch::takePreviousPieceAdjustments(BlockViewportArea& previous)
{
    const Area::IntrusionAdjustment* before = previous.getIntrusionAdjustmentPair();
    const bool held = !(orZero(m_start) > orZero(before->start) + float(ZuLength::tolerance())) &&
                      !(orZero(m_end) > orZero(before->end) + float(ZuLength::tolerance()));
    ZuLength start = m_start;
    ZuLength end = m_end;
    if (!std::isnan(float(before->start)) && !(float(start) >= float(before->start)))
        start = before->start;
    if (!std::isnan(float(before->end)) && !(float(end) >= float(before->end)))
        end = before->end;
    const float width = m_area.getStoredIPDimRange().value;
    if (std::isnan(width) || m_refIPD - orZero(start) - orZero(end) + kFitSlack >= width) {
        m_start = start;
        m_end = end;
    }
    m_fallbackMinimum = previous.getStoredIPDimRange().minimum;
    m_fallbackOptimum = previous.getStoredIPDimRange().optimum;
    return held;
}

// The least inline room that counts as fitting.
float IntrusionSearch::need() const
{
    const float halfEm = float(m_area.getFontSize()) * 0.5f;
    if (m_float) {
        const float width = m_area.getIPDimRange().value;
        return std::isnan(width) ? halfEm : width;
    }
    // A CSS line that holds the side floats its anchors lead with needs no room beside them: its content, where it
    // finds none there, goes on below them, and the line keeps only the anchors (splitLineArea). Moved down for room
    // of its own, it took those floats, level with it again, down with it over its words.
    if (const auto* line = zu_cast<LineArea>(&m_area); line && line->isCSS() && holdsFloatsLevelWithIt(*line, m_flow))
        return 0.0f;
    if (!m_asBlock || m_area.isLineArea()) {
        const float piece = firstPieceWidth();
        return std::isnan(piece) ? halfEm : std::max(halfEm, piece);
    }
    const float width = m_area.getStoredIPDimRange().value;
    if (!std::isnan(width))
        return width;
    const FObject* fo = m_area.getFObject();
    if (!fo || !fo->isPropertyApplicable(fp::inline_progression_dimension))
        return halfEm;
    QmLengthRange range(fo->getComputedProperty(fp::inline_progression_dimension));
    if (range.isAllAuto()) {
        range.minimum = m_fallbackMinimum;
        range.optimum = m_fallbackOptimum;
    }
    if (!std::isnan(float(range.minimum)))
        return range.minimum;
    return std::isnan(float(range.optimum)) ? halfEm : float(range.optimum);
}

// What a line's first piece is known to need (NaN: not known, and the area's words tell).
ZuLength IntrusionSearch::firstPieceWidth() const
{
    const auto* line = zu_cast<LineArea>(&m_area);
    return line ? line->getFirstPieceWidth() : ZuLength::autoLength();
}

// No position further on: the area stays where it is, beside the floats a probe of its own sides finds there. A line
// moved past floats before asked first for room clear of both sides, which a float anchored in the line itself
// refuses (the search for a position further on passes over such floats); and a band that the absolute floats do
// not leave free in one piece (at the foot of a flow, or of one made shorter for a while) says nothing of the side
// floats beside the line. Settled with the intrusions of such a probe, none at all, the line stood over them.
void IntrusionSearch::standWhereItIs(bool probedBoth)
{
    if (probedBoth && fitsAt())
        return;
    if (m_area.isLineArea() && !m_float && !m_region.isEmpty()) {
        const QmCompoundRect region = m_region;
        m_region = QmCompoundRect();
        const bool fits = fitsAt();
        m_region = region;
        if (fits)
            return;
    }
    settleAtLastPosition();
}

// No position lets the area fit: a relative float takes no adjustment, a continued viewport its previous piece's,
// and any other area keeps at least the tolerance of inline room.
void IntrusionSearch::settleAtLastPosition()
{
    if (m_float) {
        m_startAdj = m_endAdj = 0.0f;
        return;
    }
    if (zu_cast<BlockViewportArea>(&m_area) && m_area.hasFlag(AreaFlag::HasPrevious)) {
        if (m_previousViewport) {
            m_startAdj = orZero(m_previousViewport->getIntrusionAdjustmentPair()->start);
            m_endAdj = orZero(m_previousViewport->getIntrusionAdjustmentPair()->end);
        }
        return;
    }
    // A line that leads with the anchors of floats level with it, refused there for want of room (beside a float wider
    // than the room its flow leaves), stands beside them all the same, its content going on below them: with the
    // adjustments of no earlier position, none at all, it kept its whole width and its words over the float.
    if (const auto* line = zu_cast<LineArea>(&m_area);
        line && (!std::isnan(float(m_start)) || !std::isnan(float(m_end))) && holdsFloatsLevelWithIt(*line, m_flow)) {
        m_startAdj = orZero(m_start);
        m_endAdj = orZero(m_end);
    }
    const float epsilon = ZuLength::tolerance();
    if (m_refIPD - m_startAdj - m_endAdj < epsilon) {
        m_endAdj = m_refIPD - m_startAdj - epsilon;
        if (m_endAdj < 0.0f) {
            m_startAdj = m_refIPD - epsilon;
            m_endAdj = 0.0f;
        }
    }
}

// Moves the area down to the next candidate position; from there on it no longer needs to clear.
void IntrusionSearch::moveTo(float next)
{
    const float d = next - m_position;
    m_position = next;
    m_moved += d;
    if (m_float) {
        m_area.setPosition(QmSide_before, m_position);
        m_float->setFloatMove(FloatReferenceArea::InPlace);
    } else if (m_block) {
        displace(*m_block, m_flow, m_moved, d);
    }
    m_area.setFlag(AreaFlag::Intrusion);
    m_advance = name::none;
}

void IntrusionSearch::store()
{
    const bool hasAdj = !std::isnan(float(m_start)) || !std::isnan(float(m_end));
    if (m_float) {
        m_pair = {m_startAdj, m_endAdj};
        m_area.setFlag(AreaFlag::IntrusionAdjusted, hasAdj);
        return;
    }
    subtractIndents();
    keepParentAdjustments();
    if (m_isListItem) {
        if (auto* item = zu_cast<ListItemArea>(&m_area))
            item->setListStartAdjustment(m_startAdj);
        if (!m_asBlock) {
            m_startAdj = m_endAdj = 0.0f;
            m_area.setFlag(AreaFlag::IntrusionAdjusted, false);
            m_pair = {m_startAdj, m_endAdj};
            return;
        }
    }
    m_area.setFlag(AreaFlag::IntrusionAdjusted, hasAdj);
    m_pair = {m_startAdj, m_endAdj};
}

// Indents already keep the content away from the float: the adjustments found at the current position, less the
// area's indents, as store() keeps them. It reads the area and writes nothing, so that a line's room beside the
// floats is weighed by it as the stored adjustments are.
//
// The start indent of a line or block container holds what body-start() took over from the floats beside its list
// items; the area itself does not (LineArea::beginIndents, BlockArea::resolveSpacesAndIndents), and keeps it as an
// intrusion only while floats of its own flow stand beside it, so that below them and on the pages after it goes back
// to the item's own indent, and beside them a line's content too wide for the room left moves below them.
IntrusionSearch::Sides IntrusionSearch::sidesAsStored() const
{
    Sides sides;
    sides.startIndent = indentInsideBorder(QmSide_start);
    sides.endIndent = indentInsideBorder(QmSide_end);
    sides.startAdj = m_startAdj;
    sides.endAdj = m_endAdj;
    const auto* line = zu_cast<LineArea>(&m_area);
    const bool indentMode = m_option && m_mode == name::indent && line;
    float fold = 0.0f;       // what the floats beside the area give back
    float foldAround = 0.0f; // what its indent holds, of list bodies around boxes of their own flow too
    if (ListItemArea::leavesFoldOutOfIndent(m_area)) {
        fold = ListItemArea::bodyStartFoldAround(&m_area, sides.startIndent, ListItemArea::Within::ReferenceArea);
        foldAround = ListItemArea::bodyStartFoldAround(&m_area, sides.startIndent, ListItemArea::Within::Document);
    }
    if (!std::isnan(sides.startIndent))
        sides.startIndent -= foldAround;
    if (sides.startAdj != 0.0f) {
        float subtracted = sides.startIndent;
        if (indentMode) {
            subtracted = 0.0f;
            sides.startIndentCounted = false;
        } else if (!m_option && m_mode == name::line && line && line->isFirstLine()) {
            subtracted += float(line->getTextIndent());
        }
        if (!std::isnan(subtracted) && subtracted != 0.0f)
            sides.startAdj = std::max(0.0f, sides.startAdj - subtracted);
    }
    if (fold > 0.0f && besideStartFloat())
        sides.startAdj = std::max(sides.startAdj, fold);
    if (sides.endAdj != 0.0f) {
        if (indentMode)
            sides.endIndentCounted = false;
        else if (!std::isnan(sides.endIndent) && sides.endIndent != 0.0f)
            sides.endAdj = std::max(0.0f, sides.endAdj - sides.endIndent);
    }
    return sides;
}

// Stores the adjustments less the indents (sidesAsStored). In mode indent the adjustment stands in place of the
// indent, and a line inside a list item label gives up as much of its end indent.
void IntrusionSearch::subtractIndents()
{
    const Sides sides = sidesAsStored();
    auto* line = zu_cast<LineArea>(&m_area);
    const bool inLabel = line && isInsideListItemLabel(&m_area) && !std::isnan(float(line->getEndIndent()));
    if (inLabel && !sides.startIndentCounted)
        line->setEndIndent(float(line->getEndIndent()) - m_startAdj);
    if (line)
        line->setListEndFold(besideStartFloat() ? 0.0f : ListItemArea::labelEndFoldAround(line));
    if (inLabel && !sides.endIndentCounted && !std::isnan(float(line->getEndIndent())))
        line->setEndIndent(float(line->getEndIndent()) - m_endAdj);
    m_startAdj = sides.startAdj;
    m_endAdj = sides.endAdj;
    m_endIndent = sides.endIndentCounted ? sides.endIndent : 0.0f;
}

// Whether a float stands beside the area's start side at the current position.
bool IntrusionSearch::besideStartFloat() const
{
    return !std::isnan(float(m_start)) && float(m_start) > float(ZuLength::tolerance());
}

// A nested block keeps at least its parent block's adjustments.
void IntrusionSearch::keepParentAdjustments()
{
    Area* parent = m_area.getParentArea();
    if (!parent || !parent->isBlock() || parent->isReferenceArea() || m_bothOnce)
        return;
    bool leading = !parent->hasFlag(AreaFlag::HasPrevious);
    for (Area* sibling = parent->getFirstChildArea(); leading && sibling && sibling != &m_area;
         sibling = sibling->getNextSiblingArea())
        leading = sibling->getAreaName() == name::BlockAnchor;
    if (leading)
        parent->setIntrusionAdjustment(true);
    m_startAdj = std::max(m_startAdj, float(parent->getIntrusionAdjustment(QmSide_start)));
    const float parentEnd = !std::isnan(m_endIndent) && m_endIndent != 0.0f
                                ? float(parent->getPosition(QmSide_end)) - m_endIndent
                                : float(parent->getIntrusionAdjustment(QmSide_end));
    m_endAdj = std::max(m_endAdj, parentEnd);
}

} // namespace

float Area::getIntrusionAdjustment() const
{
    const auto* item = zu_cast<ListItemArea>(this);
    return item ? float(item->getListStartAdjustment()) : 0.0f;
}

void Area::setIntrusionAdjustment(bool ignoreClear)
{
    if (isInline() || getAreaName() == name::BlockAnchor || getDisplayRole() == name::root)
        return;
    auto* flow = zu_cast<FlowReferenceArea>(getContainingReferenceArea());
    IntrusionAdjustment* pair = getIntrusionAdjustmentPair();
    if (!flow || !pair)
        return;
    IntrusionSearch(*this, *flow, *pair).run(ignoreClear);
}

} // namespace GyrEngine
