// Finishing a line once its content is final: the pending tab, inline overflow, white space at the line end, the
// line's height and baseline, alignment and justification, the text areas' glyphs, bidi reordering, the line
// number and the line-continued mark.
#include "areas/AreaTree.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "font/QmFont.h"
#include "fotree/FObject.h"
#include "lines/RecalcInlineAreaBpDims.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool isForcedBreak(UChar32 c)
{
    return FContext::isForcedLineBreak(c);
}

bool isTrailingSpace(UChar32 c)
{
    return c == 0x0020 || c == 0x200B;
}

void subtractWhereSet(QmLengthRange& range, const QmLengthRange& amount)
{
    auto sub = [](ZuLength& a, ZuLength b) {
        if (!std::isnan(float(a)) && !std::isnan(float(b)))
            a = a - b;
    };
    sub(range.value, amount.value);
    sub(range.minimum, amount.minimum);
    sub(range.optimum, amount.optimum);
    sub(range.maximum, amount.maximum);
}

void addToSetComponents(QmLengthRange& range, float delta)
{
    for (ZuLength* c : {&range.value, &range.minimum, &range.optimum, &range.maximum})
        if (!std::isnan(float(*c)))
            *c = *c + delta;
}

} // namespace

void LineArea::finish()
{
    if (m_pendingTab)
        treatPendingTab(ZuLength::autoLength());
    auto* flow = zu_cast<FlowReferenceArea>(getContainingReferenceArea());
    const FContext* context = getFContext();
    const bool measuring = context && context->m_dummyMode;

    // The steps up to justification change texts and take areas away, but add none: what the survey did not find
    // stays absent until the line is justified, unless overflow handling remade the line.
    ContentSurvey survey = surveyContents();
    if (!measuring && flow) {
        bool remade = false;
        {
            const ZuScopedValue<const ContentSurvey*> surveyed(m_survey, &survey);
            remade = handleInlineOverflow(flow);
        }
        if (remade)
            survey = ContentSurvey{true, true, true};
    }
    trimLineEnd();
    if (survey.zeroWidthSpace)
        removeZeroWidthSpaces();

    // The line's height and baseline; after-edge and before-edge areas wait for the extents of a first pass.
    const float heightBefore = getBPDimRange().value;
    RecalcInlineAreaBpDims extents((getTrait(fp::line_height_shift_adjustment)).getNameValue() ==
                                   name::disregard_shifts);
    extents.recalc(this);
    if (extents.beforeEdgeSeen) {
        extents.deferBeforeEdge = false;
        extents.recalc(this);
    }
    if (extents.afterEdgeSeen) {
        extents.deferAfterEdge = false;
        extents.recalc(this);
    }
    const float delta = float(getBPDimRange().value) - heightBefore;
    if (flow) {
        addToSetComponents(flow->contentAmount(), delta);
        flow->addCloseItem(this, false);
    }

    justifyTextAlign(survey.background);
    finishTexts();
    Bidi::reorderBidi(this);
    setFlag2(AreaFlag2::BidiReordered);

    if (!measuring)
        addLineMarks();
    if (flow && std::fabs(delta) > ZuLength::tolerance())
        moveSideFloatsAnchoredHere(flow);
    Area::finish();
}

// A line whose height changed moves the side floats anchored in it.
void LineArea::moveSideFloatsAnchoredHere(FlowReferenceArea* flow)
{
    for (RelativeFloatArea* area = firstRelativeFloat(flow); area; area = nextRelativeFloat(area)) {
        const Area* anchor = area->getAnchorArea();
        if (anchor && anchor->isDescendantOrSelfOf(this)) {
            flow->adjustSideFloatPos();
            return;
        }
    }
}

LineArea::ContentSurvey LineArea::surveyContents() const
{
    ContentSurvey survey;
    for (InlineProgressItem item(this, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
        const Area* area = item.getArea();
        if (item.getType() == ProgressItem::ItemType::Open) {
            survey.background = survey.background || area->getBackground();
            continue;
        }
        if (!item.isContentItem())
            continue;
        if (const auto* text = zu_cast<const TextArea>(area)) {
            const UnicodeString& content = text->getTextRef();
            const char16_t* const units = content.getBuffer();
            const int length = units ? content.length() : 0;
            survey.tab = survey.tab || (length == 1 && units[0] == 0x9);
            survey.zeroWidthSpace =
                survey.zeroWidthSpace || std::find(units, units + length, char16_t(0x200B)) != units + length;
        }
    }
    return survey;
}

// A line that still overflows after breaking is reported, replaced or condensed as the flow's overflow says.
bool LineArea::handleInlineOverflow(FlowReferenceArea* flow)
{
    bool condensed = false;
    bool remade = false;
    for (;;) {
        const float available = getIPDimRange().value;
        const bool shrinkOnly =
            getResolvedTextAlign() == name::justify && (getTrait(fp::wrap_option)).getNameValue() == name::no_wrap;
        const float used = shrinkOnly ? m_contentAmount.minimum : m_contentAmount.optimum;
        if (hasFlag(AreaFlag::HangingEnd) || ZuLength::fitsWithin(used, available))
            return remade;
        const bool mustGiveWay = hasFlag(AreaFlag::Unbreakable) || hasFlag(AreaFlag::Overflowed);
        const ZuName overflow = flow->getOverflow(true);
        if (overflow == name::condense && !condensed) {
            if (mustGiveWay) {
                condenseOverflow();
                remade = true;
            }
            // Condensing leaves its limit's fallback as the flow's overflow; test the line against it once more.
            if (!flow->isErrorIfOverflow())
                return remade;
            condensed = true;
            continue;
        }
        if (overflow == name::error_if_overflow || overflow == name::condense) {
            if (mustGiveWay) {
                if (FObject* setup = flow->getSetupBy())
                    setup->issueAreaOverflow(getFObject(), used - available, 0.0f, this, UnicodeString());
            }
            return remade;
        }
        if (overflow == name::replace && hasFlag(AreaFlag::Unbreakable)) {
            replaceOverflow();
            remade = true;
        }
        return remade;
    }
}

// White space that may be suppressed at a line break goes from the line's end, also before a forced break.
void LineArea::trimLineEnd()
{
    InlineProgressItem(this, ProgressItem::ItemType::Close).resolveSpace(true);
    InlineProgressItem item(this, ProgressItem::ItemType::Close);
    if (!item.isNone() && !item.isContentItem())
        item.previousContentItem();

    bool glyphFound = false;
    while (!item.isNone() && item.isContentItem()) {
        auto* text = zu_cast<TextArea>(item.getEditableArea());
        if (!text)
            break;
        const UnicodeString content = text->getText();
        if (content.isEmpty())
            break;
        const UChar32 c = content.char32At(content.length() - 1);
        if (isForcedBreak(c)) {
            item.previousContentItem();
            continue;
        }
        const FObject* fo = text->getFObject();
        const ZuName treatment = text->getTrait(fp::white_space_treatment).getNameValue();
        if (!fo || !fo->suppressAtLineBreak(c) ||
            (treatment != name::ignore_if_before_linefeed && treatment != name::ignore_if_surrounding_linefeed))
            break;
        const GyrFont::QmFont* font = text->getFont(false);
        glyphFound = font && !font->getAvailableString(UnicodeString(c)).isEmpty();

        int removed = U16_LENGTH(c);
        if (isTrailingSpace(c) && content.length() > 1) {
            removed = 0;
            while (removed < content.length() && isTrailingSpace(content.charAt(content.length() - 1 - removed)))
                ++removed;
        }
        const int kept = content.length() - removed;
        if (kept > 0) {
            const QmLengthRange width =
                text->calcTextWidthRange(text->textFont().getTextWithGlyphInfo(), kept, removed, nullptr);
            text->truncateText(0, kept);
            // The text and each area that closes right after it lose the width.
            InlineProgressItem closing(text, ProgressItem::ItemType::Close);
            for (; !closing.isNone() && closing.getType() == ProgressItem::ItemType::Close; closing.nextItem()) {
                QmLengthRange range = closing.getEditableArea()->getIPDimRange();
                subtractWhereSet(range, width);
                closing.getEditableArea()->setIPDimRange(range);
            }
            InlineProgressItem(text, ProgressItem::ItemType::Open).recalcContentAmount();
            if (glyphFound)
                text->setTextFlag(TextFlag::BreakSpace);
            break;
        }

        item = removeEmptiedText(text);
    }
    if (glyphFound)
        InlineProgressItem(this, ProgressItem::ItemType::Close).resolveSpace(true);
}

void LineArea::recalcContentAmountFromStart()
{
    m_contentAmount = QmLengthRange();
    InlineProgressItem first(this, ProgressItem::ItemType::Open);
    if (!first.isNone())
        first.recalcContentAmount();
}

// A text left empty goes from the line: the text before it becomes the last of the line, and the amount is
// summed again from there. Answers the content item before the text.
InlineProgressItem LineArea::removeEmptiedText(TextArea* text)
{
    InlineProgressItem previous(text, ProgressItem::ItemType::Open);
    previous.previousContentItem();
    removeTextArea(text);
    if (!previous.isNone()) {
        if (auto* before = zu_cast<TextArea>(previous.getEditableArea()))
            before->setCharSpace(nullptr, true);
        previous.recalcContentAmount();
    } else {
        recalcContentAmountFromStart();
    }
    return previous;
}

// Takes a text area out of the line and out of its chain of pieces, and out of the context's current places.
void LineArea::removeTextArea(TextArea* text)
{
    ZuPtr<TextArea> keep(text);
    text->leaveContinuedChain();
    if (m_pendingTab == text)
        m_pendingTab = nullptr;
    if (FContext* context = getFContext())
        context->removeArea(text);
    else if (ZuCommonNS::ZuNode* parent = text->getParentNode())
        parent->removeChild(text);
}

// Under zwsp-mode above 5, zero-width spaces go from left-to-right text of a finished line.
void LineArea::removeZeroWidthSpaces()
{
    const QmSettings* settings = getSettings();
    if (!settings || settings->getFormatterSettings()->members().zwspMode <= 5)
        return;
    // Few texts hold one: a text is looked at further, and copied, only when it does.
    static const UnicodeString zwsp(char16_t(0x200B));
    std::vector<TextArea*> texts;
    for (InlineProgressItem item(this, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem())
        if (item.getType() == ProgressItem::ItemType::Text)
            if (auto* text = zu_cast<TextArea>(item.getEditableArea());
                text && text->getTextRef().indexOf(zwsp) >= 0 && text->getBidiLevel() == 0)
                texts.push_back(text);
    for (TextArea* text : texts) {
        UnicodeString content = text->getText();
        content.findAndReplace(zwsp, UnicodeString());
        if (!content.isEmpty()) {
            text->setText(content);
            text->setTextWidthRange(nullptr);
            continue;
        }
        removeEmptiedText(text);
    }
}

// Each text settles its glyphs; a text whose glyphs changed is measured again, keeping its present extent.
void LineArea::finishTexts()
{
    for (InlineProgressItem item(this, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
        if (!item.isContentItem())
            continue;
        auto* text = zu_cast<TextArea>(item.getEditableArea());
        if (!text)
            continue;
        text->finishText();
        if (!text->hasFlag2(AreaFlag2::Remeasure))
            continue;
        const QmLengthRange measured =
            text->calcTextWidthRange(text->textFont().getTextWithGlyphInfo(), 0, text->getText().length(), nullptr);
        const bool vertical = text->isVerticalWritingMode();
        QmLengthRange range = vertical ? text->getBPDimRange() : text->getIPDimRange();
        range = QmLengthRange(range.value, measured.minimum, measured.optimum, measured.maximum);
        if (vertical)
            text->setBPDimRange(range);
        else
            text->setIPDimRange(range);
    }
}

// The line's number and its line-continued mark. Most lines ask for neither, which the line's own two traits tell
// at once; only a line that asks for one searches its ancestors for a place that takes neither, a long search for
// a line in a table cell.
void LineArea::addLineMarks()
{
    const FObject* fo = getFObject();
    if (!fo || m_trialCopy)
        return;
    const ZuName numbering = fo->getLineNumberStatus();
    const bool numbered = numbering == name::show || numbering == name::hide;
    const UnicodeString mark = getTrait(fp::line_continued_mark).toString();
    if ((!numbered && mark.isEmpty()) || isExcludedFromLineMarks())
        return;
    if (numbered)
        addLineNumber(numbering);
    if (!mark.isEmpty())
        addLineContinuedMark(mark);
}

// Numbers and continuation marks belong to the lines of the flow itself: not to the continued pieces of a
// wrapped line when the numbering says so, nor to lines inside inline containers, labels, footnotes and floats.
bool LineArea::isExcludedFromLineMarks() const
{
    const FObject* fo = getFObject();
    // A trial copy goes again: numbering it would use up the number of the line it tries.
    if (!fo || m_trialCopy)
        return true;
    if (isTrueKeyword(getTrait(fp::line_number_continuation).getNameValue())) {
        const auto* previous = zu_cast<LineArea>(getPreviousContinued());
        if (previous && previous->hasFlag(AreaFlag::HasNext) && !previous->endsWithHardBreak())
            return true;
    }
    if (!isCSS() && !fo->getAncestorByFOName(name::flow))
        return true;
    static const ZuName excluding[] = {name::Line,          name::ListItemLabel, name::Footnote,
                                       name::RelativeFloat, name::AbsoluteFloat, name::SideNoteRef,
                                       name::BeforeFloatRef};
    for (const Area* a = getParentArea(); a; a = a->getParentArea())
        for (ZuName areaName : excluding)
            if (a->getAreaName() == areaName)
                return true;
    return false;
}

void LineArea::addLineNumber(ZuName status)
{
    FObject* fo = getFObject();
    AreaTree* tree = getAreaTree();
    ZuPtr<TextArea> number(tree ? tree->createArea(name::Text, nullptr) : nullptr);
    if (!number)
        return;
    appendChild(number);
    int n = fo->getLineNumber();
    if (status == name::hide)
        n = -std::abs(n);
    number->makeLineNumberArea(this, n);
    number->finishText();
    if (fo->getLineNumberOrientation() != 0)
        wrapRotatedLineNumber(number);
    number->setRefNumberArea(this);
}

// A turned number stands in its own inline container: a viewport, a flow turned by the orientation, and a block
// with a line that holds the number.
void LineArea::wrapRotatedLineNumber(TextArea* number)
{
    FObject* fo = getFObject();
    AreaTree* tree = getAreaTree();
    if (!tree)
        return;
    ZuPtr<Area> viewport = tree->createArea(name::InlineViewport, fo);
    ZuPtr<Area> rotated = tree->createArea(name::FlowRef, fo);
    ZuPtr<Area> block = tree->createArea(name::Block, fo);
    ZuPtr<LineArea> line(tree->createArea(name::Line, fo));
    if (!viewport || !rotated || !block || !line)
        return;
    appendChild(viewport);
    viewport->setFlags((viewport->getFlags() & ~AreaFlag::WritingModeMask) | (getFlags() & AreaFlag::WritingModeMask));
    viewport->setFlag2(AreaFlag2::RotatedLineNumber);
    number->setTextFlag(TextFlag::RotatedLineNumber);
    viewport->appendChild(rotated);
    rotated->setTrait(fp::reference_orientation, ZuValue(fo->getLineNumberOrientation()));
    rotated->appendChild(block);
    block->appendChild(line);
    line->appendChild(number);
    placeRotatedLineNumber(number);
}

// The container takes the place the number was given beside this line, and the turned flow is centred on it, so
// the turned number stands level with the line.
void LineArea::placeRotatedLineNumber(TextArea* number)
{
    Area* line = number->getParentArea();
    Area* block = line ? line->getParentArea() : nullptr;
    Area* rotated = block ? block->getParentArea() : nullptr;
    Area* viewport = rotated ? rotated->getParentArea() : nullptr;
    if (!viewport || !viewport->hasFlag2(AreaFlag2::RotatedLineNumber))
        return;
    const float bp = number->getBPDimRange().value;
    const float ip = number->getIPDimRange().value;
    const float baselineAfter = number->getBaselineAfter();
    // Half of what the turned line box is wider than it is tall.
    const float half = (ip - bp) * 0.5f;

    const QmSide side(number->hasTextFlag(TextFlag::LineNumberEndSide) ? QmSide_end : QmSide_start);
    viewport->setPosition(side, number->getPosition(side));
    viewport->setBPDimRange(QmLengthRange::fixed(bp));
    viewport->setIPDimRange(QmLengthRange::fixed(ip));
    viewport->setBaselineAfter(baselineAfter);
    viewport->setBaselineOffset(number->getBaselineOffset());
    const int turns = ((getFObject()->getLineNumberOrientation() / 90) % 4 + 4) % 4;
    if (turns == 2) {
        rotated->setPosition(QmSide_start, 0.0f);
        rotated->setPosition(QmSide_before, 0.0f);
        rotated->setBPDimRange(QmLengthRange::fixed(bp));
        rotated->setIPDimRange(QmLengthRange::fixed(ip));
    } else {
        // A quarter turn one way starts the turned line at the foot of the container, the other way at its head.
        const float width = getFObject()->getLineNumberWidth();
        const float centring = std::isnan(width) ? 0.0f : (ip - width) * 0.5f;
        rotated->setPosition(QmSide_start, half);
        rotated->setPosition(QmSide_before, (turns == 1 ? half : -half) - centring);
        rotated->setBPDimRange(QmLengthRange::fixed(ip));
        rotated->setIPDimRange(QmLengthRange::fixed(bp));
    }
    line->setBaselineAfter(baselineAfter);
    number->setPosition(side, 0.0f);
    number->setBaselineOffset(0.0f);
}

void LineArea::addLineContinuedMark(const UnicodeString& mark)
{
    if (!hasFlag(AreaFlag::HasNext) || endsWithHardBreak())
        return;
    AreaTree* tree = getAreaTree();
    ZuPtr<TextArea> text(tree ? tree->createArea(name::Text, nullptr) : nullptr);
    if (!text)
        return;
    appendChild(text);
    text->makeLineContinuedArea(this, mark);
    text->finishText();
}

void LineArea::refinish()
{
    if (isFinished()) {
        // Lines inside inline blocks are laid out again first.
        for (InlineProgressItem item(this, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
            if (!item.isContentItem() || !item.getArea()->isInlineBlock())
                continue;
            auto* inner = zu_cast<FlowReferenceArea>(item.getArea()->getFirstChildArea());
            if (!inner)
                continue;
            for (BlockProgressItem block(inner, ProgressItem::ItemType::Open); !block.isNone(); block.nextItem())
                if (block.getType() == ProgressItem::ItemType::Line)
                    block.getEditableArea()->refinish();
        }
        if (!std::isnan(float(getIPDimRange().value)))
            justifyTextAlign();
        if (!hasFlag2(AreaFlag2::BidiReordered)) {
            Bidi::reorderBidi(this);
            setFlag2(AreaFlag2::BidiReordered);
        }
    }
    Area::refinish();
}

} // namespace GyrEngine
