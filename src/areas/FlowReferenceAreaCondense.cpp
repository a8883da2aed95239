// Overflow condensing of a flow: from the measures of its lines, the next smaller font size, font stretch, letter
// spacing or word spacing for the container's object, which the container then formats again with; or, by line
// height, the gaps between the lines of the areas already made squeezed at once.
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "engine/Errors.h"
#include "engine/ProgressItem.h"
#include "font/QmFontManager.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/FPPrefix.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

namespace {

constexpr float s_slightly = 0.95238101f; // just above 1 / 1.05
constexpr float s_mostPerStep = 0.8333333f;

bool isFallback(ZuName name)
{
    return name == name::visible || name == name::hidden || name == name::scroll || name == name::error_if_overflow ||
           name == name::repeat;
}

// A limit property: the smallest size or stretch (0: none) and the overflow value to fall back on there.
struct CondenseLimit
{
    ZuLength limit = ZuLength::autoLength();
    ZuName action;

    CondenseLimit(FObject* fo, FPName property)
    {
        const UnicodeString text = fo->getComputedProperty(property).toString();
        // Named in messages as a document writes it, with the extension prefix.
        const UnicodeString shown =
            FPName(&property.getDef(), FPPrefix::EXTENSION, property.getAskedName()).getQName().toString();
        ZuTokenizer tokens(text);
        const ZuValue first = tokens.nextTokenValueSigned();
        // The third limit has no method to bound: nothing but `none` fits it.
        bool fits = false;
        if (property == fp::font_size_condense_limit)
            fits = first.isNumber() && !first.isPercent();
        else if (property == fp::font_stretch_condense_limit)
            fits = first.isPlainNumber() || first.isPercent();
        if (fits) {
            limit = property == fp::font_size_condense_limit ? first.getLengthValue()
                                                             : ZuLength(float(first.getRealValue(ZuUnitType::number)));
            const ZuValue next = tokens.nextTokenValue();
            if (!next.isNull()) {
                if (next.isName() && isFallback(next.getNameValue())) {
                    action = next.getNameValue();
                } else {
                    fo->issueError(QmEngineErrorCode::InvalidPropertyValue, shown, text);
                    fo->setResultProperty(property, ZuValue(limit));
                }
            }
        } else if (first.getNameValue() != name::none) {
            fo->issueError(QmEngineErrorCode::InvalidPropertyValue, shown, text);
            fo->setResultProperty(property, ZuValue(ZuName(name::none)));
        }
        if (std::isnan(float(limit)) || limit < 0.0f)
            limit = 0.0f;
    }
};

// The largest number of lines beyond the first in one paragraph of the flow.
int countWrappedLines(const FlowReferenceArea* flow)
{
    int paragraphs = 0, wrap = 0, count = 0;
    const Area* current = nullptr;
    for (BlockProgressItem item(flow, Item::Open); !item.isNone(); item.nextItem()) {
        const Area* area = item.getArea();
        if (item.getType() == Item::Open) {
            if (const auto* line = zu_cast<LineArea>(area)) {
                if (line->getParentArea() == flow) {
                    ++wrap;
                } else if (line->endsWithHardBreak()) {
                    wrap = std::max(wrap, count);
                    count = 0;
                    ++paragraphs;
                } else {
                    ++count;
                }
            } else if (area->isBlock() && !current) {
                ++paragraphs;
                current = area;
                count = 0;
            }
        } else if (item.getType() == Item::Close && area == current) {
            --count;
            current = nullptr;
            wrap = std::max(wrap, count);
        }
    }
    if (paragraphs > 1 && wrap == 1)
        wrap = 2;
    return wrap;
}

// The share of the width that the text fitted into the lines that fit.
float fittedRatio(ZuLength longest, ZuLength overflow, ZuLength width)
{
    return std::trunc((longest - overflow) / width + 0.999f) * width / longest;
}

void justifyLastLine(FObject* fo)
{
    if (!fo->hasExplicitProperty(fp::text_align_last))
        fo->setResultProperty(fp::text_align_last, ZuValue(ZuName(name::justify)));
}

bool fallBack(FObject* fo, const CondenseLimit& lim)
{
    if (!lim.action)
        return false;
    fo->setResultProperty(fp::overflow, ZuValue(lim.action));
    return true;
}

// The line height is a length, not `normal` or a factor of the font size: a smaller font then leaves the lines
// as tall as they were.
bool hasFixedLineHeight(FObject* fo, FlowReferenceArea* flow)
{
    ZuValue lineHeight = fo->getSpecifiedPropertyValue(fp::line_height, flow, fo, 0);
    if (lineHeight.isCompound())
        lineHeight =
            lineHeight.hasNamedItem(ZuName()) ? lineHeight.getNamedItem(ZuName()) : ZuValue(ZuName(name::normal));
    return !(lineHeight.isNull() || lineHeight.getNameValue() == name::normal || lineHeight.isPlainNumber());
}

// The next smaller font size, by the share of the width the text fitted into, within the size limit.
int condenseByFontSize(FlowReferenceArea* flow, FObject* fo)
{
    const float eps = ZuLength::tolerance();
    CondenseLimit lim(fo, fp::font_size_condense_limit);
    ZuLength overflowText = 0.0f, widest = 0.0f;
    ZuLength longest = flow->getContentTextWidth(&overflowText, &widest, nullptr, nullptr, nullptr, nullptr, nullptr);
    const ZuLength width = flow->getIPDimRange().value;
    if (hasFixedLineHeight(fo, flow) && width > longest + eps)
        return 0;
    ZuLength x = overflowText;
    if (x > width) {
        if (!std::isnan(float(longest)))
            longest = longest - (x - width);
        x = x - width;
    }
    float r = 0.0f;
    if (x == 0.0f) {
        if (widest <= width + eps)
            return 0;
        r = width / widest;
    } else {
        r = fittedRatio(longest, x, width);
    }
    if (r >= 1.0f - eps || r <= eps)
        r = s_slightly;
    else if (r < s_mostPerStep)
        r = s_mostPerStep;
    if (std::isnan(r))
        return 0;
    const ZuLength size = fo->getComputedProperty(fp::font_size, flow).getLengthValue();
    if (lim.limit > size)
        lim.limit = size;
    ZuLength newSize = std::isnan(float(size)) ? size : ZuLength(r * size);
    if (lim.limit > eps && newSize < lim.limit)
        newSize = lim.limit;
    if (newSize < size) {
        fo->setResultProperty(fp::font_size, ZuValue(newSize));
        fo->setFlag(FOFlag::FontSizeSpecified);
        justifyLastLine(fo);
        return 1;
    }
    return fallBack(fo, lim) ? 1 : 0;
}

// The next narrower font stretch, within the stretch limit; `wrap` lines beyond the first in a paragraph.
int condenseByFontStretch(FlowReferenceArea* flow, FObject* fo, int wrap, ZuLength lineWidth)
{
    const float eps = ZuLength::tolerance();
    CondenseLimit lim(fo, fp::font_stretch_condense_limit);
    ZuLength overflowText = 0.0f, widest = 0.0f;
    const ZuLength longest =
        flow->getContentTextWidth(&overflowText, &widest, nullptr, nullptr, nullptr, nullptr, nullptr);
    const float ratio = GyrFont::QmFontManager::getFontStretchRatio(fo->getComputedProperty(fp::font_stretch, flow));
    if (std::fabs(ratio - lim.limit) <= eps)
        return fallBack(fo, lim) ? 1 : 0;
    const ZuLength width = flow->getIPDimRange().value;
    float r = 0.0f;
    if (wrap == 1) {
        r = lineWidth > longest ? (longest + width - lineWidth) / longest : width / longest;
        if (fo->hasResultProperty(fp::font_stretch) && r >= 1.0f + eps)
            return 0;
        if (r >= 1.0f - eps)
            r = s_slightly;
    } else {
        if (overflowText == 0.0f) {
            if (widest <= width + eps)
                return 0;
            r = width / widest;
        } else {
            r = fittedRatio(longest, overflowText, width);
        }
        if (r >= 1.0f - eps || r <= eps) {
            r = s_slightly;
        } else {
            const float h = std::max(s_mostPerStep, (r + s_mostPerStep) * 0.5f);
            if (h > r)
                r = std::sqrt(r);
        }
    }
    const float newRatio = r * ratio;
    if (!(newRatio < 1.0f))
        return 0;
    fo->setResultProperty(fp::font_stretch, ZuValue(double(std::max<float>(lim.limit, newRatio))));
    justifyLastLine(fo);
    return 1;
}

// Letter or word spacing made smaller by the overflow shared among the spaces of that kind.
int condenseBySpacing(FlowReferenceArea* flow, FObject* fo, bool letters, int wrap, ZuLength lineWidth)
{
    ZuLength overflowText = 0.0f, widest = 0.0f;
    int paragraphs = 0, lines = 0;
    flow->getContentTextWidth(&overflowText, &widest, &paragraphs, &lines, nullptr, nullptr, nullptr);
    const int n = flow->getSpaceCount(letters ? QmSpace::SSLetterSpacing : QmSpace::SSWordSpacing) - lines + 1;
    if (n < 1 || lines < 1)
        return 0;
    const ZuLength width = flow->getIPDimRange().value;
    const FPName property = letters ? fp::letter_spacing : fp::word_spacing;
    const ZuValue spacing = fo->getComputedProperty(property, flow);
    const ZuLength s = spacing.getNameValue() == name::normal ? ZuLength(0.0f) : spacing.getLengthValue();
    ZuLength d = 0.0f;
    if (wrap == 1)
        d = (lineWidth - width) / float(n);
    else if (paragraphs <= 1 || overflowText > 0.0f)
        d = overflowText / float(n);
    else if (widest <= width + ZuLength::tolerance())
        return 0;
    else
        d = (widest - width) / float(n);
    fo->setResultProperty(property, ZuValue(std::isnan(float(s)) ? s : ZuLength(s - d)));
    return 1;
}

} // namespace

int FlowReferenceArea::condenseOverflow(ZuLength lineWidth, ZuLength)
{
    FObject* fo = getFObject();
    if (!fo)
        return 0;
    // Read for its report alone: a third limit other than `none` is refused, and then reads `none`.
    [[maybe_unused]] const CondenseLimit thirdLimit(fo, fp::third_condense_limit);
    const int wrap = countWrappedLines(this);
    const ZuValue methodValue = fo->getComputedProperty(fp::condense_method, this);
    if (!methodValue.isName())
        return 0;
    const ZuName method = methodValue.getNameValue();
    if (method == name::auto_ || method == name::font_size)
        return condenseByFontSize(this, fo);
    // Stretch and spacing share out what overflows the lines a paragraph wraps to.
    if (method == name::font_stretch)
        return wrap == 0 ? 0 : condenseByFontStretch(this, fo, wrap, lineWidth);
    if (method == name::letter_spacing || method == name::word_spacing)
        return wrap == 0 ? 0 : condenseBySpacing(this, fo, method == name::letter_spacing, wrap, lineWidth);
    if (method == name::line_height)
        condenseColumnLineHeights(fo);
    // The areas have changed in place: nothing is formatted again.
    return 0;
}

// A flow in a column squeezes every column of its set, and the columns are stacked again: each run of columns
// (a span, from a first column to the next) is as tall as its tallest column and starts where the run before ends.
void FlowReferenceArea::condenseColumnLineHeights(FObject* fo)
{
    auto* column = zu_cast<ColumnReferenceArea>(getParentArea());
    if (!column) {
        condenseLineHeight(fo);
        return;
    }
    for (ColumnReferenceArea* c = MultiColumnReferenceArea::getPreviousColumn(column); c;
         c = MultiColumnReferenceArea::getPreviousColumn(c))
        if (FlowReferenceArea* flow = c->getFlowReferenceArea())
            flow->condenseLineHeight(fo);
    for (ColumnReferenceArea* c = MultiColumnReferenceArea::getNextColumn(column); c;
         c = MultiColumnReferenceArea::getNextColumn(c))
        if (FlowReferenceArea* flow = c->getFlowReferenceArea())
            flow->condenseLineHeight(fo);
    condenseLineHeight(fo);

    auto* set = zu_cast<MultiColumnReferenceArea>(column->getParentArea());
    ColumnReferenceArea* first = set ? set->getFirstColumn() : nullptr;
    if (!first)
        return;
    ZuLength offset = 0.0f;
    ZuLength runMax = 0.0f;
    ColumnReferenceArea* runStart = nullptr;
    auto closeRun = [&](ColumnReferenceArea* end) {
        for (ColumnReferenceArea* c = runStart; c && c != end; c = MultiColumnReferenceArea::getNextColumn(c)) {
            c->setBPDimRange(QmLengthRange::fixed(runMax));
            if (FlowReferenceArea* flow = c->getFlowReferenceArea())
                flow->setBPDimRange(QmLengthRange::allAuto());
        }
        if (!std::isnan(float(offset)))
            offset = offset + runMax;
    };
    for (ColumnReferenceArea* c = first; c; c = MultiColumnReferenceArea::getNextColumn(c)) {
        const ZuLength amount = c->getContentAmount().value;
        if (c->getColumnNumber() == 1) {
            if (runStart)
                closeRun(c);
            runStart = c;
            runMax = amount;
        } else if (amount > runMax) {
            runMax = amount;
        }
        c->setPosition(QmSide(QmSide_before), offset);
    }
    closeRun(nullptr);
}

namespace {

bool isLineEdge(const ProgressItem& item)
{
    return (item.getType() == Item::Open || item.getType() == Item::Close) && zu_cast<LineArea>(item.getArea());
}

QmSide gapSide(const ProgressItem& item)
{
    return QmSide(item.getType() == Item::Open ? QmSide_before : QmSide_after);
}

// A body of a list item stacks beside its label: its lines are squeezed on their own, from its start.
bool startsListItemBody(const ProgressItem& item)
{
    return item.getType() == Item::Open && item.getArea()->getAreaName() == name::ListItemBody &&
           item.getArea()->isSpecialNonReferenceNormalArea();
}

} // namespace

void FlowReferenceArea::condenseLineHeight(FObject*)
{
    const ZuLength limit = getOverflowLimit();
    if (limit > m_contentAmount.value)
        return;
    const ZuLength over = m_contentAmount.value - limit;
    // Content that ends right at the limit has nothing to give back (and with no gaps the scale would be 0/0).
    if (!(over > 0.0f))
        return;

    // The spaces before and after each line, from the last list-item body on.
    BlockProgressItem start(this, Item::Open);
    int n = 0;
    ZuLength gaps = 0.0f;
    for (BlockProgressItem item(this, Item::Open); !item.isNone(); item.nextItem()) {
        if (startsListItemBody(item)) {
            start = item;
            n = 0;
            gaps = 0.0f;
        } else if (isLineEdge(item)) {
            gaps = gaps + item.getArea()->getSpace(gapSide(item)).getLengthRange().value;
            ++n;
        }
    }
    if (n == 0)
        return;

    // A scale of the gaps while they can take the overflow; past that one negative gap between every two lines,
    // none at the two ends.
    float factor = 0.0f;
    if (over <= gaps)
        factor = (gaps - over) / gaps;
    else if (n > 2)
        factor = (gaps - over) / float(n - 2);
    QmSpace squeezed;
    squeezed.range = QmLengthRange::fixed(factor);
    squeezed.init(QmSpace::SSNormal);

    int k = 0;
    for (BlockProgressItem item(start); !item.isNone(); item.nextItem()) {
        if (!isLineEdge(item))
            continue;
        Area* line = item.getEditableArea();
        const QmSide side = gapSide(item);
        const bool opening = item.getType() == Item::Open;
        if (!opening)
            ++k;
        QmSpace space = line->getSpace(side);
        if (factor >= 0.0f) {
            for (ZuLength* c : {&space.range.value, &space.range.minimum, &space.range.optimum, &space.range.maximum})
                if (!std::isnan(float(*c)))
                    *c = *c * factor;
        } else if (opening ? k == 0 : k == n) {
            space.range.value = 0.0f;
        } else {
            space = squeezed;
        }
        space.precedence = QmSpace::s_nearForcePrecedence;
        line->setBlockSpace(side, space);
        if (opening)
            ++k;
    }

    // The flow's bookkeeping follows the new gaps.
    m_contentAmount = QmLengthRange::fixed(0.0f);
    for (BlockProgressItem item(this, Item::Open); !item.isNone(); item.nextItem()) {
        if (startsListItemBody(item))
            if (const auto* listItem = zu_cast<BlockArea>(item.getArea()->getParentArea()))
                m_contentAmount = listItem->getPositionRange(); // the body starts level with its label
        auto* block = zu_cast<BlockArea>(item.getEditableArea());
        if (!block)
            continue;
        if (item.getType() == Item::Open)
            addOpenItem(block);
        else if (item.getType() == Item::Close)
            addCloseItem(block, false);
        else
            addContentItem(block);
    }
    if (limit < m_contentAmount.value)
        m_contentAmount = QmLengthRange::fixed(limit);
}

} // namespace GyrEngine
