// FlowReferenceArea: shrink-to-fit. A flow of automatic width takes the width its content needs: its own width
// less the smallest room any piece of the content leaves on its end side (getFitIPDim), which fitIPDim then gives
// the flow, lowering the indents of the blocks it holds whole and laying its lines out again.
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/ListItemArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

namespace {

bool isSet(ZuLength length)
{
    return !std::isnan(length);
}

// The four components are numbers equal within single-precision epsilon: a width given to the block.
bool isGivenWidth(const QmLengthRange& r)
{
    auto same = [](float a, float b) { return std::fabs(a - b) <= QmLengthRange::s_exactEpsilon; };
    return isSet(r.value) && isSet(r.minimum) && isSet(r.optimum) && isSet(r.maximum) && same(r.value, r.minimum) &&
           same(r.value, r.optimum) && same(r.value, r.maximum);
}

ZuLength trait(const Area* area, FPName name)
{
    return ZuLength(area->getTrait(name));
}

// What a piece `inlineValue` wide leaves at the end side of its parent: the parent's reach less the piece, its own
// indents and the offsets of a relative float around it.
ZuLength endRoom(const Area* piece, const Area* parent, ZuLength inlineValue)
{
    ZuLength s = parent->getPosition(QmSide(QmSide_end)) + parent->getPosition(QmSide(QmSide_start)) +
                 parent->getIPDimRange().value - inlineValue;
    if (piece->isA(BlockArea::s_typeID)) {
        for (FPName indent : {fp::start_indent, fp::end_indent}) {
            ZuLength v = trait(piece, indent);
            // A container leaves out of its start indent what body-start() took over from floats it never stands
            // beside, as in a float anchored in a list body.
            if (indent == fp::start_indent && isSet(v) && ListItemArea::leavesFoldOutOfIndent(*piece))
                v = float(v) - ListItemArea::bodyStartFoldAround(piece, float(v), ListItemArea::Within::Document);
            if (isSet(s) && isSet(v))
                s -= v;
        }
    }
    if (parent->getAreaName() == name::RelativeFloat && isSet(s))
        s -= parent->getPosition(QmSide(QmSide_end)) + parent->getPosition(QmSide(QmSide_start));
    return s;
}

void takeSmaller(ZuLength& slack, ZuLength candidate)
{
    if (isSet(candidate) && candidate < slack)
        slack = candidate;
}

// At the open item of a list item, the walk goes on inside its body: the label is not measured.
bool enterListItemBody(ProgressItem& item)
{
    const Area* area = item.getArea();
    if (item.getType() != Item::Open || area->getAreaName() != name::ListItem)
        return false;
    Area* body = zu_cast<Area>(area->getChildNodeByName(name::ListItemBody));
    if (!body)
        return false;
    item = BlockProgressItem(body, Item::Open);
    item.goInside();
    return true;
}

bool isNewVerticalWidth(const Area& area)
{
    const QmSettings* settings = area.getSettings();
    const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
    return !formatter || formatter->members().verticalBlockWidthMode > 5;
}

void lessBy(ZuLength& indent, ZuLength delta)
{
    if (isSet(indent))
        indent -= delta;
}

} // namespace

float FlowReferenceArea::getFitIPDim() const
{
    const ZuLength width = getIPDimRange().value;
    ZuLength slack = width;
    const bool css = isCSS();
    const FContext* context = getFContext();
    // The maxima unset during the walk, each area's first only, put back at its end.
    std::vector<std::pair<Area*, ZuLength>> saved;

    for (ProgressItem item = BlockProgressItem(this, Item::Open); !item.isNone() && item.getArea();) {
        if (!item.getArea()->isFinished()) {
            item.nextItem();
            continue;
        }
        if (enterListItemBody(item))
            continue;
        Area* area = item.getEditableArea();
        // A line met by its opening edge (the first one of a flow) is measured by its content below.
        if (css && item.getType() == Item::Open && !area->isLineArea()) {
            QmLengthRange range = area->getIPDimRange();
            // A block whose element gives no width only took the flow's: its content is measured.
            const FObject* setter = area->getFObject();
            const bool widthGiven = isGivenWidth(range) && (!setter || setter->isIPDimSpecified());
            if (!area->isViewportArea() && widthGiven) {
                // A block of given width counts as a whole; its content is not measured.
                if (const Area* parent = area->getParentArea())
                    takeSmaller(slack, endRoom(area, parent, range.value));
                item = BlockProgressItem(area, Item::Close);
                item.nextItem();
                continue;
            }
            // Only a maximum the block holds itself bounds what lies inside it; a block whose width follows its
            // reference area keeps its own range unset, so that it goes on following once the flow is fitted.
            QmLengthRange own = area->getStoredIPDimRange();
            if (isSet(own.maximum)) {
                if (std::none_of(saved.begin(), saved.end(), [&](const auto& s) { return s.first == area; }))
                    saved.emplace_back(area, own.maximum);
                own.maximum = ZuLength::autoLength();
                area->setIPDimRange(own);
            }
            if (!area->isViewportArea() && !isSet(area->getIPDimRange().value) && !area->getFirstChildArea() &&
                area->isA(BlockArea::s_typeID)) {
                ZuLength s = width;
                for (FPName indent : {fp::start_indent, fp::end_indent})
                    if (isSet(s) && isSet(trait(area, indent)))
                        s -= trait(area, indent);
                takeSmaller(slack, s);
            }
        } else if (item.getType() == Item::Line) {
            const QmLengthRange content = area->getContentAmount();
            ZuLength s = area->getIPDimRange().value - content.optimum;
            if (s < 0.0f) {
                if (area->hasFlag2(AreaFlag2::LineOverflowingBreak))
                    s = 0.0f;
                else if (!isBpIpSwapped() && !(context && context->m_dummyMode))
                    s = std::min<float>(0.0f, area->getIPDimRange().value - content.minimum);
            }
            takeSmaller(slack, s);
        } else if (item.isContentItem()) {
            const Area* parent = area->getParentArea();
            ZuLength used = area->getIPDimRange().value;
            if (area->getAreaName() == name::BlockViewport && !area->hasFlag(AreaFlag::FixedIPDim))
                if (const auto* flow = zu_cast<FlowReferenceArea>(area->getFirstChildArea()))
                    used = flow->isBpIpSwapped() ? flow->getContentAmount().value : ZuLength(flow->getFitIPDim());
            if (parent)
                takeSmaller(slack, endRoom(area, parent, used));
        }
        item.nextItem();
    }
    for (auto& [area, maximum] : saved) {
        QmLengthRange range = area->getStoredIPDimRange();
        range.maximum = maximum;
        area->setIPDimRange(range);
    }

    ZuLength result = width - slack;
    if (css) {
        // Relative floats reach as far as their far edge.
        Area* first = zu_cast<Area>(getChildNodeByName(name::RelativeFloat));
        for (Area* a = first; a && zu_cast<RelativeFloatArea>(a) && a->isFinished(); a = a->getNextSiblingArea()) {
            const bool endSide = Floater(a).getFloatX() == name::end;
            ZuLength reach = a->getIPDimRange().value;
            if (isSet(reach))
                reach += a->getPosition(QmSide(endSide ? QmSide_end : QmSide_start));
            if (isSet(reach) && reach > result)
                result = reach;
        }
    }
    const FObject* fo = getFObject();
    const bool cssFloat = css && zu_cast<FloatReferenceArea>(this) && fo &&
                          fo->getLocalName() != name::page_footnote_master &&
                          fo->getLocalName() != name::page_sidenote_master;
    if (!cssFloat && fo && fo->isPropertyApplicable(fp::inline_progression_dimension)) {
        const QmLengthRange given(fo->getComputedProperty(fp::inline_progression_dimension, this));
        if (isSet(given.minimum))
            result = std::max<float>(result, given.minimum);
        if (isSet(given.maximum))
            result = std::min<float>(result, given.maximum);
    }
    return result;
}

void FlowReferenceArea::fitIPDim(ZuLength fitted)
{
    const ZuLength old = getIPDimRange().value;
    if (!isSet(fitted))
        fitted = getFitIPDim();
    setIPDimRange(QmLengthRange::fixed(fitted));
    const ZuLength delta = old - fitted;
    const bool css = isCSS();

    for (ProgressItem item = BlockProgressItem(this, Item::Open); !item.isNone() && item.getArea();) {
        Area* area = item.getEditableArea();
        if (item.getType() == Item::Open && area->getAreaName() == name::ListItem) {
            // The label's blocks give up the width the flow lost at their end; the walk goes on in the body.
            if (item.goInside() && item.getArea()->getAreaName() == name::ListItemLabel) {
                const Area* label = item.getArea();
                for (item.nextItem(); !item.isNone() && item.getArea() != label;) {
                    if (item.getType() == Item::Open)
                        if (auto* block = zu_cast<BlockArea>(item.getEditableArea())) {
                            ZuLength indent = block->getEndIndent();
                            lessBy(indent, delta);
                            block->setEndIndent(indent);
                        }
                    if (!(item.getType() == Item::Open && item.goInside()))
                        item.nextItem();
                }
            }
            Area* body = zu_cast<Area>(area->getChildNodeByName(name::ListItemBody));
            if (!body)
                break;
            item = BlockProgressItem(body, Item::Open);
            item.goInside();
            continue;
        }
        if (item.getType() == Item::Line) {
            area->setIPDimRange(QmLengthRange::allAuto());
            if (!css)
                area->refinish();
        } else if (item.isContentItem()) {
            auto* block = zu_cast<BlockArea>(area);
            if (block && block->isReferenceArea() && isSet(block->getIPDimRange().value))
                adjustHeldBlock(*block, delta, css);
            if (block && !css)
                block->refinish();
        } else if (item.getType() == Item::Close && css) {
            area->refinish();
        }
        item.nextItem();
    }
}

// A block the flow holds whole: a viewport of open width fits its own flow again; any other gives the width the
// flow lost back from its indents.
void FlowReferenceArea::adjustHeldBlock(BlockArea& block, ZuLength delta, bool css)
{
    ZuLength start = block.getStartIndent();
    ZuLength end = block.getEndIndent();
    const FObject* fo = block.getFObject();
    const Area* parent = block.getParentArea();
    if (block.getAreaName() == name::BlockViewport && !block.hasFlag(AreaFlag::FixedIPDim)) {
        auto* flow = zu_cast<FlowReferenceArea>(block.getFirstChildArea());
        if (!flow)
            return;
        if (!flow->isBpIpSwapped()) {
            block.setIPDim(ZuLength::autoLength());
            if (fo)
                block.setEndIndent(ZuLength(fo->getComputedProperty(fp::end_indent, parent)));
            flow->fitIPDim(flow->getIPDimRange().value);
        } else if (!isNewVerticalWidth(block)) {
            block.setIPDim(ZuLength::autoLength());
        }
        return;
    }
    if (css && block.isReplacedElement() && fo) {
        const bool autoStart = fo->getComputedProperty(fp::space_start, parent).getNameValue() == name::auto_;
        const bool autoEnd = fo->getComputedProperty(fp::space_end, parent).getNameValue() == name::auto_;
        if (!autoStart) {
            lessBy(end, delta);
        } else if (!autoEnd) {
            lessBy(start, delta);
        } else {
            lessBy(start, delta * 0.5f);
            lessBy(end, delta * 0.5f);
        }
    } else if (parent && parent->getAreaName() == name::TableAndCaption) {
        const ZuName align = parent->getResolvedTextAlign();
        if (align == name::end) {
            lessBy(start, delta);
        } else if (align == name::center) {
            lessBy(start, delta * 0.5f);
            lessBy(end, delta * 0.5f);
        } else {
            lessBy(end, delta);
        }
    } else {
        lessBy(end, delta);
    }
    block.setStartIndent(start);
    block.setEndIndent(end);
}

} // namespace GyrEngine
