// LineArea: construction, copies, the begin step and the small queries of a line.
#include "areas/LineArea.h"

#include "areas/AreaTree.h"
#include "areas/FlowReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/ListItemArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/InitialLetters.h"
#include "fotree/elements/AllFOs.h"
#include "lines/ParagraphItems.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <climits>

namespace GyrEngine {

using namespace ZuCommonNS;

LineArea::LineArea(ZuDocument* areaTree, FObject* fo) : BlockArea(areaTree, fo) {}

LineArea::~LineArea() = default;

ZuPtr<Area> LineArea::clone(bool deep) const
{
    ZuPtr<LineArea> copy(BlockArea::clone(deep));
    if (!copy)
        return nullptr;
    copy->m_contentAlignOffset = m_contentAlignOffset;
    copy->m_contentAmount = m_contentAmount;
    copy->m_baselineAfter = m_baselineAfter;
    copy->m_indentHerePosition = m_indentHerePosition;
    // The stops go with the overlap treatment read beside them. Whether the copy holds a tab, it finds out itself:
    // the piece after a tab line need hold none.
    copy->m_tabStops = m_tabStops ? std::make_unique<std::vector<TabStop>>(*m_tabStops) : nullptr;
    copy->m_tabOverlapTreatment = m_tabOverlapTreatment;
    copy->m_extraWidth = m_extraWidth;
    copy->m_intrusionFloats = m_intrusionFloats;
    copy->m_pieceIndex = m_pieceIndex;
    copy->m_paragraphCharCount = deep ? m_paragraphCharCount : 0;
    copy->m_paragraphAreaCount = deep ? m_paragraphAreaCount : 0;
    copy->m_paragraphItems = nullptr;
    copy->m_totalFitBreakRef = 0;
    copy->m_breakMarks = 0;
    copy->m_savedBackgroundColor = ZuColor();
    return copy;
}

ZuName LineArea::getAreaName() const
{
    return name::Line;
}

bool LineArea::isLineSnapBaseline() const
{
    return getTrait(fp::line_snap).getNameValue() == name::baseline;
}

ZuLength LineArea::getAllocContentOffset(QmSide side) const
{
    const QmSide relative = side.toRelative(getWritingMode());
    if (relative == QmSide(QmSide_before) || relative == QmSide(QmSide_after))
        return 0.0f;
    return BlockArea::getAllocContentOffset(side);
}

// ---------------------------------------------------------------------------------------------------------------
// begin

void LineArea::begin()
{
    setIPDimRange(QmLengthRange::allAuto());
    Area::begin();
    FObject* fo = getFObject();
    Area* parent = getParentArea();

    if (!hasFlag(AreaFlag::Unbreakable) && isUnbreakableLine(fo, parent))
        setFlag(AreaFlag::Unbreakable);

    const LineHeight height = beginLineHeight(fo);
    beginIndents(fo, parent);

    FlowReferenceArea* flow = zu_cast<FlowReferenceArea>(getContainingReferenceArea());
    if (flow)
        flow->addOpenItem(this);
    if (height.strategy == name::grid_height)
        m_spaceBefore = gridSpace(getPosition(QmSide_before), height.length);
    if (hasFlag(AreaFlag::AnchorsFloat) && flow)
        flow->adjustSideFloatPos();
    setIntrusionAdjustment(false);

    if (hasFlag(AreaFlag::HasPrevious))
        indentBesideInitialLetters();
    offsetInlineFootnote(parent);
    if (flow) {
        flow->addContentItem(this);
        recordFlowShape(flow);
    }
}

ZuLength LineArea::getLeadingInsideTheBox() const
{
    const float after = float(getSpace(QmSide_after).getLengthRange().value);
    return after < 0.0f ? ZuLength(-after) : ZuLength(0.0f);
}

bool LineArea::isUnbreakableLine(const FObject* fo, const Area* parent)
{
    if (!fo)
        return false;
    const WhiteSpaceEtcTreatment treatment = fo->calcWhiteSpaceEtcTreatment();
    const KeepCondition keep(fo->getComputedProperty(fp::keep_together));
    const bool inRuby = parent && (parent->getAreaName() == name::RubyBase || parent->getAreaName() == name::RubyText);
    return !(treatment.wrap && keep.withinLine != KeepStrength::Always && !inRuby);
}

// The line's height and half-leading, from line-height and the stacking strategy; the grid snap of `baseline`
// takes the font height for the line height, so that the lines of a grid carry no leading.
LineArea::LineHeight LineArea::beginLineHeight(const FObject* fo)
{
    // Read once: nothing below sets either extent, and the first read keeps what it took from the font.
    const ZuLength altitude = getTextAltitude();
    const ZuLength depth = getTextDepth();
    const ZuLength fontHeight = altitude + depth;
    QmSpace lineHeight(getTrait(fp::line_height), QmSpace::SSLineHeight);
    if (isLineSnapBaseline()) {
        QmSpace snapped;
        snapped.range = QmLengthRange::fixed(fontHeight);
        snapped.init(QmSpace::SSLineHeight);
        lineHeight = snapped;
    }

    auto halfLeading = [fontHeight](ZuLength c) { return ZuLength((float(c) - float(fontHeight)) * 0.5f); };
    const QmLengthRange leading(halfLeading(lineHeight.range.value), halfLeading(lineHeight.range.minimum),
                                halfLeading(lineHeight.range.optimum), halfLeading(lineHeight.range.maximum));

    LineHeight result;
    result.length = lineHeight.suppressed ? ZuLength(0.0f) : lineHeight.range.value;
    result.strategy = fo ? fo->getComputedProperty(fp::line_stacking_strategy, this).getNameValue() : ZuName();

    if (result.strategy == name::line_height || result.strategy == name::grid_height) {
        setBPDimRange(lineHeight.range);
        m_baselineAfter = depth + (lineHeight.suppressed ? 0.0f : float(leading.value));
    } else {
        QmSpace half = lineHeight;
        half.range = leading;
        m_spaceAfter = half;
        m_spaceBefore = half;
        setBPDimRange(QmLengthRange::fixed(fontHeight));
        m_baselineAfter = depth;
    }
    return result;
}

void LineArea::beginIndents(FObject* fo, const Area* parent)
{
    if (isCSS() && parent && !parent->canHaveMargin()) {
        m_startIndent = 0.0f;
        m_endIndent = 0.0f;
    } else if (fo) {
        m_startIndent = QmLengthRange::lengthOf(fo->getComputedProperty(fp::start_indent, this));
        m_endIndent = QmLengthRange::lengthOf(fo->getComputedProperty(fp::end_indent, this));
        // What body-start() took over from the floats beside a list item is no indent of the line: the intrusion
        // adjustment gives it back where the floats still stand beside the line.
        addToStartIndent(
            -ListItemArea::bodyStartFoldAround(this, float(m_startIndent), ListItemArea::Within::Document));
    }
    if (!fo)
        return;

    if (isFirstLine()) {
        fo->m_lineCounter = 1;
        addToStartIndent(getTextIndent());
    } else {
        if (!hasFlag(AreaFlag::HasPrevious))
            ++fo->m_lineCounter;
        if (const auto* previous = zu_cast<LineArea>(getPreviousContinued())) {
            m_pieceIndex = previous->m_pieceIndex + 1;
            if (previous->hasFlag2(AreaFlag2::LineIndentHere) && !std::isnan(float(previous->m_indentHerePosition))) {
                m_startIndent = previous->m_indentHerePosition;
            } else if (!fo->getInitialLetterContainer() && !hasPendingInitialLetterLines() &&
                       m_pieceIndex < fo->getTextIndentLines()) {
                if (const auto* first = zu_cast<LineArea>(getFirstContinued()))
                    addToStartIndent(first->getTextIndent());
            }
        }
    }
    addToStartIndent(fo->getInitialLettersEndIndent(m_pieceIndex, 0));

    // Until it is split a line counts as the last of its paragraph; the split takes this off the first piece.
    const ZuLength lastLineEndIndent = QmLengthRange::lengthOf(fo->getComputedProperty(fp::last_line_end_indent, this));
    if (!std::isnan(float(m_endIndent)) && !std::isnan(float(lastLineEndIndent)))
        m_endIndent = m_endIndent + lastLineEndIndent;
}

void LineArea::setListEndFold(ZuLength fold)
{
    if (!std::isnan(float(m_endIndent)))
        m_endIndent = m_endIndent + (float(fold) - float(m_listEndFold));
    m_listEndFold = fold;
}

void LineArea::addToStartIndent(ZuLength amount)
{
    if (!std::isnan(float(m_startIndent)) && !std::isnan(float(amount)))
        m_startIndent = m_startIndent + amount;
}

bool LineArea::hasPendingInitialLetterLines() const
{
    const FContext* context = getFContext();
    return context && context->m_sinkLinesLeft > 0;
}

// On a line grid the line moves down to the next grid line: the space before it takes up the rest of the grid
// step. A grid of no height has no lines to snap to, and the line stays where it is.
QmSpace LineArea::gridSpace(ZuLength position, ZuLength lineHeight)
{
    float adjustment = 0.0f;
    const float step = lineHeight;
    if (step > ZuLength::tolerance() && std::isfinite(float(position))) {
        const float steps = std::trunc(float(position) / step);
        const float rest = float(position) - steps * step;
        adjustment = rest > ZuLength::tolerance() ? step - rest : -rest;
    }
    QmSpace space;
    space.range = QmLengthRange::fixed(adjustment);
    space.init(QmSpace::SSLineHeight);
    return space;
}

// A continued piece beside initial letters is indented past them while it lies within their sink zone, and put
// back to its block's start edge below it.
void LineArea::indentBesideInitialLetters()
{
    FObject* fo = getFObject();
    if (!fo)
        return;
    const LineArea* first = nullptr;
    const FObject* container = fo->getInitialLetterContainer();
    bool borrowed = false;
    const FContext* context = getFContext();
    if (!container && context && context->m_sinkLinesLeft > 0 && context->m_initialLetterFO) {
        container = context->m_initialLetterFO->getInitialLetterContainer();
        borrowed = true;
        if (const Area* holder = context->m_initialLetterArea.get()) {
            for (const Area* child = holder->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
                if (const auto* line = zu_cast<LineArea>(child)) {
                    first = line;
                    break;
                }
            }
        }
    }
    const FObject::InitialLettersInfo* info = container ? container->getInitialLettersInfo() : nullptr;
    if (!info)
        return;
    // The first piece is looked for only beside letters: the walk back to it grows with the paragraph's lines.
    if (!first)
        first = zu_cast<LineArea>(getFirstContinued());
    if (!first)
        return;

    float p = getPosition(QmSide_before);
    for (const Area* child = firstChildAreaWithChildren(first); child && child->isInline() && !child->isInlineBlock();
         child = child->getFirstChildArea())
        p -= child->getBaselineOffset();

    const float zoneEnd =
        first->getPosition(QmSide_before) + info->lineHeight * float(first->getFObject()->getTextIndentLines());
    if (zoneEnd > p + ZuLength::tolerance()) {
        addToStartIndent(first->getTextIndent());
        const float own = getIntrusionAdjustment(QmSide_start);
        const float firsts = first->getIntrusionAdjustment(QmSide_start);
        if (own < firsts)
            addToStartIndent(firsts - own);
    } else if (!borrowed && first->getParentArea()) {
        m_startIndent = first->getParentArea()->getPosition(QmSide_start);
    }
}

const Area* LineArea::firstChildAreaWithChildren(const Area* area)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getFirstChildArea())
            return child;
    return nullptr;
}

// The first line of an inline-stacked footnote starts after what stands before it on the shared line.
void LineArea::offsetInlineFootnote(const Area* parent)
{
    if (!parent || hasFlag(AreaFlag::HasPrevious))
        return;
    const auto* footnote = zu_cast<FootnoteArea>(parent->getParentArea());
    if (!footnote || footnote->getFirstChildArea() != parent || footnote->getFootnoteStacking() != name::inline_)
        return;
    const float offset = footnote->getInlineStartOffset();
    float own = getIntrusionAdjustment(QmSide_start);
    if (std::isnan(own))
        own = 0.0f;
    if (offset != 0.0f && offset > own) {
        m_intrusionAdjustment.start = offset;
        setFlag(AreaFlag::IntrusionAdjusted);
        setFlag3(AreaFlag3::LineFootnoteOffset);
    }
}

// A flow that floats intrude into is no rectangle: total fit cannot foresee the widths of its lines.
void LineArea::recordFlowShape(FlowReferenceArea* flow)
{
    if (!hasFlag3(AreaFlag3::LineFlowNotSimple) && !flow->isSimpleFlow(false)) {
        setFlag3(AreaFlag3::LineFlowNotSimple);
        setTrait(fp::background_color, ZuValue());
    }
    setFlag3(AreaFlag3::LineIntrusionRecorded, false);
    if (!hasFlag3(AreaFlag3::LineFloatIntruded))
        recordIntrusions(flow);
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

bool LineArea::isFirstLine() const
{
    if (const auto* block = zu_cast<FOBlock>(getFObject()); block && !block->hasFlag(FOFlag::MadeLine))
        return true;
    if (hasFlag(AreaFlag::HasPrevious))
        return false;

    // Walk back through the areas before this one, and through the earlier pieces of their parents.
    const Area* current = this;
    for (;;) {
        const Area* previous = current->hasFlag(AreaFlag::HasPrevious) ? current->getPreviousContinued()
                                                                       : current->getPreviousSiblingArea();
        if (previous) {
            if (previous->isLineArea())
                return false;
            current = previous;
            continue;
        }
        const Area* parent = current->getParentArea();
        if (!parent || !parent->hasFlag(AreaFlag::HasPrevious))
            return true;
        // Continue from the last child of the parent's previous pieces, stepping over pieces without children.
        const Area* piece = parent->getPreviousContinued();
        const Area* last = nullptr;
        while (piece && !(last = piece->getLastChildArea()))
            piece = piece->hasFlag(AreaFlag::HasPrevious) ? piece->getPreviousContinued() : nullptr;
        if (!last)
            return false;
        if (last->isLineArea())
            return false;
        current = last;
    }
}

namespace {

// Whether a value of text-indent-if-first-on-page gives an indent: a length, where auto and none give none.
bool givesFirstOnPageIndent(const ZuValue& indent)
{
    return indent.isLength() && !std::isnan(float(QmLengthRange::lengthOf(indent)));
}

} // namespace

// The property is read before the walk back through the page, which is the dearer of the two and, both being
// reads only, answers the same in either order: most blocks leave the property at auto.
bool LineArea::hasTextIndentIfFirstOnPage() const
{
    const FObject* fo = getFObject();
    return fo && givesFirstOnPageIndent(fo->getComputedProperty(fp::text_indent_if_first_on_page, this)) &&
           isFirstOnPage();
}

ZuLength LineArea::getTextIndent() const
{
    const FObject* fo = getFObject();
    if (!fo)
        return 0.0f;
    if (const ZuValue firstOnPage = fo->getComputedProperty(fp::text_indent_if_first_on_page, this);
        givesFirstOnPageIndent(firstOnPage) && isFirstOnPage())
        return QmLengthRange::lengthOf(firstOnPage);
    return QmLengthRange::lengthOf(fo->getComputedProperty(fp::text_indent, this));
}

bool LineArea::endsWithHardBreak() const
{
    InlineProgressItem item(this, ProgressItem::ItemType::Close);
    if (item.isNone())
        return false;
    item.previousContentItem();
    const Area* area = item.getArea();
    if (!area)
        return false;
    const UnicodeString text = area->getText();
    if (text.isEmpty())
        return false;
    return FContext::isForcedLineBreak(text.char32At(text.length() - 1));
}

// ---------------------------------------------------------------------------------------------------------------
// The line-break value of any area

namespace {

struct LineBreakWord
{
    ZuName keyword;
    std::uint32_t strictness; // 0: the word sets no strictness
    std::uint32_t method;     // 0: the word sets no method
};

const LineBreakWord s_lineBreakWords[] = {
    {name::loose, 1, 0}, {name::normal, 2, 0}, {name::strict, 3, 0}, {name::line, 0, 1}, {name::bpil, 0, 2},
};

} // namespace

ZuName Area::getLineBreak(ZuName& method) const
{
    std::uint32_t strictness = (m_flags3 & AreaFlag3::LineBreakStrictnessMask) >> AreaFlag3::LineBreakStrictnessShift;
    std::uint32_t breaking = (m_flags3 & AreaFlag3::LineBreakMethodMask) >> AreaFlag3::LineBreakMethodShift;
    if (strictness == 0) {
        ZuValue value = getTrait(fp::line_break);
        if (value.isName() && value.getNameValue() == name::auto_) {
            const QmSettings* settings = getSettings();
            value = settings ? settings->getFormatterSettings()->members().defaultLineBreak : ZuValue();
        }
        ZuTokenizer tokens(value.toString());
        for (ZuValue token = tokens.nextTokenValueSigned(); !token.isNull(); token = tokens.nextTokenValueSigned()) {
            if (!token.isName())
                continue;
            for (const LineBreakWord& word : s_lineBreakWords) {
                if (word.keyword != token.getNameValue())
                    continue;
                if (word.strictness)
                    strictness = word.strictness;
                if (word.method)
                    breaking = word.method;
            }
        }
        if (strictness == 0)
            strictness = 2;
        // A cache of the parsed value: the area's traits do not change once it has begun.
        auto* self = const_cast<Area*>(this);
        self->setFlag3(AreaFlag3::LineBreakStrictnessMask | AreaFlag3::LineBreakMethodMask, false);
        self->setFlag3((strictness << AreaFlag3::LineBreakStrictnessShift) |
                       (breaking << AreaFlag3::LineBreakMethodShift));
    }
    method = breaking == 1 ? name::line : breaking == 2 ? name::bpil : name::auto_;
    return strictness == 1 ? name::loose : strictness == 3 ? name::strict : name::normal;
}

ZuName Area::getLineBreak() const
{
    ZuName method;
    return getLineBreak(method);
}

} // namespace GyrEngine
