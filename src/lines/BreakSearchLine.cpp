// Where a full line breaks: the backward walk over its items that weighs each place before an area against the
// room, the keeps and the overflow, and asks the text search for a break inside the text where the room runs out.
#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "fotree/FObject.h"
#include "lines/BreakSearch.h"
#include "lines/LineWalk.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableCellBorders.h"

#include <cmath>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>

namespace GyrEngine {

using namespace ZuCommonNS;
using ItemType = ProgressItem::ItemType;

namespace {

// The four characters that end a line by themselves: line feed, form feed, line separator and
// paragraph separator. A carriage return is not among them, so a text that ends in a lone 0x0D
// forces nothing.
bool isForcedLineBreak(char16_t c)
{
    return c == 0x0A || c == 0x0C || c == 0x2028 || c == 0x2029;
}

// Looks at the last UTF-16 unit alone, which is enough because none of the four characters needs a
// surrogate pair. A null area and an empty text both give false, so callers can pass an item's
// area unchecked.
bool endsWithForcedLineBreak(const Area* area)
{
    if (!area)
        return false;
    const UnicodeString text = area->getText();
    return !text.isEmpty() && isForcedLineBreak(text[text.length() - 1]);
}

// True for exactly one U+0020, not for a longer run. evaluateOpenEdge uses it to refuse an
// overfull place before such a space, which would otherwise open the next line.
bool isSingleSpace(const Area* area)
{
    return area && area->isTextArea() && area->getText() == UnicodeString(u" ");
}

bool isZeroOrSuppressed(const QmSpace& space)
{
    return space.suppressed || space.range.isAllZeroOrAuto();
}

// Adds each component of `range` that is a number to the same component of `sum`.
void addWhereSet(QmLengthRange& sum, const QmLengthRange& range)
{
    // NaN stands for a component that is not set, and adding it would spoil the sum. So 100 plus
    // NaN stays 100, and NaN plus 3 stays NaN.
    auto add = [](ZuLength& to, ZuLength from) {
        if (!std::isnan(float(to)) && !std::isnan(float(from)))
            to = float(to) + float(from);
    };
    add(sum.value, range.value);
    add(sum.minimum, range.minimum);
    add(sum.optimum, range.optimum);
    add(sum.maximum, range.maximum);
}

bool isBreakableText(const Area* area)
{
    return area && area->isTextArea() && !area->isUnbreakable();
}

// The width of the preserved spaces that end the content before the open edge `item`: in CSS they hang past the end
// of a wrapped line (white-space: pre-wrap) and take no room from it, so the break falls after them.
QmLengthRange hangingSpacesBefore(InlineProgressItem item)
{
    // Opening and closing edges are passed, so the spaces are found even when the text before the
    // edge sits inside nested inlines. The item is a copy, and the caller's walk does not move.
    while (stepBack(item)) {
        if (item.getType() == ItemType::Close || item.getType() == ItemType::Open)
            continue;
        auto* text = zu_cast<TextArea>(item.getEditableArea());
        // Anything but a CSS text whose white space is preserved ends the search, since its spaces
        // do not hang.
        if (item.getType() != ItemType::Text || !text || !text->isCSS() ||
            text->getTrait(fp::white_space_treatment).getNameValue() != name::preserve)
            break;
        const UnicodeString content = text->getText();
        int start = content.length();
        // Counts U+0020 only; a tab stops it. For "ab" and two spaces, start goes from 4 to 2 and
        // the two spaces are measured. Only the nearest text is measured: one made up wholly of
        // spaces does not lead on to the text before it.
        while (start > 0 && content[start - 1] == 0x20)
            --start;
        if (start == content.length())
            break;
        return text->calcTextWidthRange(text->getTextWithGlyphInfo(), start, -1);
    }
    return {};
}

} // namespace

// With an iterator its answer is final. Without one, a break is allowed only where a run of spaces
// or zero width spaces ends: in "ab cd" offset 3 is a boundary, while offset 2, before the space,
// is not.
bool isIteratorBoundary(icu::BreakIterator* iterator, const UnicodeString& prepared, int offset)
{
    if (iterator)
        return iterator->isBoundary(offset) != 0;
    // Offset 0 is no boundary and the end of the text is one. Settling both here also keeps the
    // lookups below inside the text.
    if (offset <= 0 || offset >= prepared.length())
        return offset > 0;
    const auto lineBreakClass = [&](int at) { return u_getIntPropertyValue(prepared.char32At(at), UCHAR_LINE_BREAK); };
    // Steps back by a whole code point, so that a character outside the BMP is classed by its full
    // value and not by half of a surrogate pair.
    const int before = lineBreakClass(prepared.moveIndex32(offset, -1));
    const int after = lineBreakClass(offset);
    return (before == U_LB_SPACE || before == U_LB_ZWSPACE) && after != U_LB_SPACE && after != U_LB_ZWSPACE;
}

// Gives the area before which the line is to break, or null when it stays as it is. Each call
// builds a new search, so nothing is carried over but what the search changed in the areas
// themselves: split texts, line-end spacing, stored amounts and flags.
Area* LineArea::findBreakPosArea(bool atEnd, int remaining, bool* afterRuby, bool forceSearch, bool totalFitFallback)
{
    return LineBreakSearch(*this, {atEnd, remaining, afterRuby, forceSearch, totalFitFallback}).run();
}

// Runs a real search on a deep copy, because a search may split texts and change their spacing.
// Any break found means that the contents do not fit.
bool LineArea::isContentsOverflow()
{
    Area* parent = getParentArea();
    if (!parent)
        return false;
    ZuPtr<Area> copy = clone(true);
    auto* trial = zu_cast<LineArea>(copy.get());
    if (!trial)
        return false;
    // The copy has to hang under the same parent while it is searched, since the search climbs to
    // the containing table and reference areas.
    parent->appendChild(copy.get());
    trial->setIPDimRange(getIPDimRange());
    const bool found = trial->findBreakPosArea(true, 0, nullptr, false, false) != nullptr;
    // There is no return between appending and removing; an exit in between would leave a second
    // line in the parent.
    parent->removeChild(copy.get());
    return found;
}

LineBreakSearch::LineBreakSearch(LineArea& line, const Request& request)
    : m_line(line), m_request(request), m_context(line.getFContext()), m_epsilon(ZuLength::tolerance()),
      m_cursor(nullptr, ItemType::None), m_startItem(nullptr, ItemType::None), m_lastOpenEdge(nullptr, ItemType::None),
      m_revisit(nullptr, ItemType::None)
{
}

// Goes from the cheap answers to the costly ones: a forced break, content that fits, trailing
// white space, then the backward walk and what afterWalk makes of its candidates. The order
// matters, because each step may change the width or the flags that the next one reads.
Area* LineBreakSearch::run()
{
    if (!m_line.hasChildNodes())
        return nullptr;
    // The tolerance is added to the room, so that content exactly as wide as the line does not
    // break through rounding. findStartItem already reads this width.
    m_width = float(m_line.getIPDimRange().value) + float(m_epsilon);
    m_noWrap = m_line.getTrait(fp::wrap_option).getNameValue() == name::no_wrap;
    m_dummy = m_context && m_context->m_dummyMode;

    if (!findStartItem())
        return nullptr;
    // Comes before the no-wrap exit, because a line that does not wrap must still end at a forced
    // break.
    if (!m_skipForced)
        if (auto outcome = checkForcedBreakBeforeLastArea())
            return outcome->area;
    if (m_noWrap)
        return nullptr;

    // A reference and not a copy: dropTrailingWhiteSpace may change the line's stored amounts, and
    // the tests after it have to see the new numbers.
    const QmLengthRange& content = m_line.contentAmount();
    if (!m_dummy && float(content.optimum) > float(m_width))
        narrowForClosingBorders();
    if (float(content.optimum) <= float(m_width))
        return nullptr;
    // Done only once the content is known to overflow, so a line that fits is spared the climb
    // through the table.
    widenInRotatedTableCell();
    m_minFits = float(content.minimum) <= float(m_width);
    if (auto outcome = dropTrailingWhiteSpace())
        return outcome->area;

    // While more content may still come, the line is left open if what lies before its last area
    // can shrink into the room. A later call can then decide with more content at hand.
    if (!m_request.atEnd && !m_request.forceSearch && float(m_width) >= float(m_startItem.getAmountAtBreak().minimum))
        return nullptr;

    // Avoiding widow words: a paragraph that may still fit is not broken before its end.
    if (m_request.remaining <= 1) {
        const FObject* fo = m_line.getFObject();
        ZuLength widowWidth;
        m_widowWords = fo ? fo->getAvoidWidowWords(&widowWidth) : 0;
        // With the minimum fitting, a line that is still growing is left alone. At the end of the
        // paragraph the search goes on, but the text search is told that the minimum would fit.
        if (m_minFits) {
            if (m_widowWords && !m_request.atEnd)
                return nullptr;
            m_widowWordsMinimumFits = m_widowWords != 0;
        }
    }
    // A leader can give up some of its length, so a line that holds one and whose minimum fits is
    // kept whole.
    if (m_minFits && hasLeaderBefore(m_cursor))
        return nullptr;

    // A line with no next one is the last only until it breaks, so its end indent may be given
    // back. With a width of 100 and an indent of 20, a minimum of 130 is more than 120 and the
    // width becomes 120; a minimum of 110 is not, and the width stays 100.
    if (!m_line.hasFlag(AreaFlag::HasNext)) {
        const ZuLength lastIndent = m_line.getTrait(fp::last_line_end_indent).getLengthValue();
        if (!std::isnan(float(lastIndent)) && !std::isnan(float(m_width)) &&
            float(content.minimum) > float(m_width) + float(lastIndent))
            m_width = float(m_width) + float(lastIndent);
    }
    // Closing borders can eat up the whole room; the width is then raised to the tolerance, so
    // that the comparisons work with a positive one.
    if (float(m_width) < float(m_epsilon))
        m_width = m_epsilon;

    // A forced break that was too wide to take at once starts as the best candidate. Its keep is
    // Always, so any fitting place with a weaker keep replaces it.
    if (m_forced)
        m_best = *m_forced;
    // Allows breaking inside words even where word-wrap does not ask for it.
    m_retry = m_dummy || m_line.hasFlag3(AreaFlag3::LineIntrusionRetry);
    m_measuring = m_context && m_context->m_measuringMode;
    const QmSettings* settings = m_line.getSettings();
    // Decides which amount has to fit for a place to count as fitting: the minimum in these modes,
    // the optimum otherwise. Without settings it is the optimum.
    m_justifyMinimum = settings && settings->getFormatterSettings()->members().textJustifyMode <= 4;
    // Saved because searchInText clears m_minFits during the walk, while afterWalk has to know how
    // things stood before it.
    m_minFitsBeforeWalk = m_minFits;

    // An outcome that is done may still hold a null area: that means the decision is not to break,
    // which differs from an outcome that leaves the matter open.
    const Outcome outcome = walk();
    if (outcome.done)
        return outcome.area;
    return afterWalk().area;
}

// Sets m_cursor, where the walk begins, and m_startItem, the outermost edge that opens at the same
// place. Returns false when the line has no opening edge to break before.
bool LineBreakSearch::findStartItem()
{
    InlineProgressItem cursor(nullptr, ItemType::None);
    if (m_request.totalFitFallback) {
        // The line holds a whole paragraph: the walk starts at its first forced line break, or where it first
        // runs far past the line's end.
        m_skipForced = true;
        cursor = InlineProgressItem(&m_line, ItemType::Open);
        if (!cursor.isNone() && !cursor.isContentItem())
            stepItem(cursor, &ProgressItem::nextContentItem);
        for (; !cursor.isNone(); stepItem(cursor, &ProgressItem::nextContentItem)) {
            const QmLengthRange amount = cursor.getAmountAtBreak();
            // The break belongs before the area that follows the forced character, so the cursor
            // moves on to the next opening edge.
            if (endsWithForcedLineBreak(cursor.getArea())) {
                while (stepForward(cursor) && cursor.getType() != ItemType::Open) {
                }
                // With a width of 100, content of 80 up to the forced break lets that break be
                // checked at once. Content of 150 skips the check and leaves the walk to find an
                // earlier place. A line that does not wrap is checked in both cases.
                m_skipForced = !m_noWrap && float(amount.optimum) > float(m_width);
                break;
            }
            // The walk only has to start beyond the line's end. With a width of 100 it starts at
            // the first content item that has more than 200 before it, which spares a long
            // paragraph a walk from its very end.
            if (float(amount.optimum) > 2.0f * float(m_width))
                break;
        }
    }
    // Reached in an ordinary search, and when the scan above ran through the whole line without
    // stopping.
    if (cursor.isNone())
        cursor = InlineProgressItem(&m_line, ItemType::Close);
    // Breaks are placed before areas, so closing edges and content items are passed until an
    // opening edge is found.
    while (!cursor.isNone() && cursor.getType() != ItemType::Open)
        stepBack(cursor);
    if (cursor.isNone())
        return false;
    m_cursor = cursor;
    m_startItem = cursor;
    // When an inline opens directly before its first text, the cursor is at the text and
    // m_startItem at the inline. A break there then takes the inline along instead of leaving it
    // empty on this line.
    for (InlineProgressItem before = cursor; stepBack(before) && before.getType() == ItemType::Open;)
        m_startItem = before;
    return true;
}

// Tests whether the content just before the last area ends in a forced break. Without one it
// returns nothing and the search goes on.
std::optional<LineBreakSearch::Outcome> LineBreakSearch::checkForcedBreakBeforeLastArea()
{
    InlineProgressItem previous = m_startItem;
    if (!stepBack(previous))
        return std::nullopt;
    // A closing edge says nothing about text, so the last content inside the areas that close here
    // is tested instead.
    if (previous.getType() == ItemType::Close)
        stepItem(previous, &ProgressItem::previousContentItem);
    if (previous.isNone() || !endsWithForcedLineBreak(previous.getArea()))
        return std::nullopt;
    Area* start = m_startItem.getEditableArea();
    // Without wrapping, the forced break is taken however wide the content before it is.
    if (m_noWrap)
        return answer(start);
    const QmLengthRange amount = m_startItem.getAmountAtBreak();
    // The break is taken at once if the area's position agrees with the measured amount within the
    // tolerance, or if the content before it can shrink into the room.
    const float gap = float(m_startItem.getItemPos().value) - float(amount.value);
    if ((gap >= -float(m_epsilon) && gap <= float(m_epsilon)) || float(m_width) >= float(amount.minimum))
        return answer(start);
    // Too wide to take now. It is remembered for two uses: run makes it the first best candidate,
    // and afterWalk prefers it to a break inside a word.
    m_forced = Candidate{start, amount.value, amount.optimum, KeepStrength::Always, false};
    return std::nullopt;
}

void LineBreakSearch::narrowForClosingBorders()
{
    // Closing borders and paddings of the areas that end the line past its end need not fit: the break cuts them.
    float sum = 0.0f;
    // The sum covers one unbroken run of closing edges and starts again with each new run, so in
    // the end only the run that closes areas begun inside the room counts.
    bool afterClose = false;
    InlineProgressItem item(&m_line, ItemType::Close);
    for (; !item.isNone(); stepBack(item)) {
        const Area* area = item.getArea();
        if (item.getType() == ItemType::Close) {
            if (!afterClose)
                sum = 0.0f;
            afterClose = true;
            const QmSide side(area->isInline() ? QmSide_end : QmSide_after);
            // Padding outside the outermost border is left out: adding starts at the first closing
            // edge that has an end border.
            if (sum == 0.0f && float(area->getBorderWidth(QmSide(QmSide_end), true)) == 0.0f)
                continue;
            sum += float(area->getBorderPlusPadding(side));
            continue;
        }
        afterClose = false;
        // An area that is not inline counts as starting at 0, which ends the loop whenever there
        // is any room.
        const auto* inlineArea = zu_cast<const InlineArea>(area);
        const float start = inlineArea ? float(inlineArea->getPositionRange().value) : 0.0f;
        if (start < float(m_width))
            break;
        // This area starts beyond the room and will move to the next line with its borders, so
        // they take nothing from this one.
        if (item.getType() == ItemType::Open && area->canHaveBorder())
            sum = 0.0f;
    }
    // For a line of 100 whose last inline starts at 60 and closes with 5 of border and padding,
    // the width becomes 95. It is counted from the line's own value, without the tolerance.
    if (sum != 0.0f)
        m_width = float(m_line.getIPDimRange().value) - sum;
}

void LineBreakSearch::widenInRotatedTableCell()
{
    // A cell whose text runs across its rows may take the room of the rows above it.
    const Area* reference = m_line.getContainingReferenceArea();
    // Applies only in a flow whose directions are swapped against its surroundings and whose
    // inline dimension is not fixed; a NaN width could not be added to.
    if (!reference || !reference->isFlowReferenceArea() || !reference->isBpIpSwapped() ||
        reference->hasFlag(AreaFlag::FixedIPDim) || std::isnan(float(m_width)))
        return;
    const Area* cell = nullptr;
    const Area* row = nullptr;
    // The row counts only once the cell has been found, so the pair belongs together even when
    // tables are nested.
    for (const Area* a = m_line.getParentArea(); a && !row; a = a->getParentArea()) {
        if (!cell && a->getAreaName() == name::TableCell)
            cell = a;
        else if (cell && a->getAreaName() == name::TableRow)
            row = a;
    }
    if (!cell || !row || cell->hasFlag(AreaFlag::FixedBPDim) || row->hasFlag(AreaFlag::FixedBPDim))
        return;

    bool keptWithPrevious = false;
    for (const Area* a = row->getParentArea(); a; a = a->getParentArea())
        if (a->getAreaName() == name::BlockViewport &&
            BlockProgressItem(a, ItemType::Open).getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Breakable) {
            keptWithPrevious = true;
            break;
        }
    float width = float(m_width);
    if (keptWithPrevious) {
        width += float(row->getPosition(QmSide(QmSide_before)));
    } else {
        const ZuName group = row->getParentArea() ? row->getParentArea()->getAreaName() : ZuName();
        // Only rows whose parent has the same area name are added, so rows of a header do not give
        // room to rows of a body. Two such rows of 30 and 40 add 70.
        for (const Area* previous = getPreviousTableRow(row); previous; previous = getPreviousTableRow(previous)) {
            const ZuName previousGroup =
                previous->getParentArea() ? previous->getParentArea()->getAreaName() : ZuName();
            if (previousGroup == group)
                width += float(previous->getBPDimRange().value);
        }
    }
    // Stops at the nearest table viewport. Its offset is added only when it does not continue an
    // earlier one.
    for (const Area* a = row->getParentArea(); a; a = a->getParentArea())
        if (a->getAreaName() == name::TableViewport) {
            if (!a->getPreviousContinued())
                width += float(a->getPosition(QmSide(QmSide_before)));
            break;
        }
    // The row's maximum and then the maximum of the reference area's own dimension cap the width,
    // so the smaller wins. A NaN maximum is no limit. A cap below the width the search began with
    // makes the line narrower.
    const float rowMaximum = row->getBPDimRange().maximum;
    if (!std::isnan(rowMaximum) && width > rowMaximum)
        width = rowMaximum;
    if (const FObject* fo = reference->getFObject()) {
        const ZuValue dimension = fo->getComputedProperty(fp::inline_progression_dimension, reference);
        const float maximum = QmLengthRange(dimension).maximum;
        if (!std::isnan(maximum) && width > maximum)
            width = maximum;
    }
    m_width = width;
}

std::optional<LineBreakSearch::Outcome> LineBreakSearch::dropTrailingWhiteSpace()
{
    // Spaces at the end of a line that is still growing will not stay there when it breaks.
    auto* text = zu_cast<TextArea>(m_cursor.getEditableArea());
    QmLengthRange& content = m_line.contentAmount();
    // Goes on only if the minimum overflows by no more than one font size. With a minimum of 110
    // and a size of 12, a width of 100 goes on, while 97 is below 98 and stops here.
    if (m_line.isFinished() || !text || float(m_width) < float(content.minimum) - float(text->getFontSize()))
        return std::nullopt;
    if (isZeroOrSuppressed(text->getSpace(QmSide(QmSide_end)))) {
        TextArea::setCharSpaceAtLineEnd(text);
        const QmSpace end = text->getSpace(QmSide(QmSide_end));
        // Changes the line's stored amounts and not a copy, in step with the text, which keeps its
        // new end space after the search.
        if (!end.suppressed)
            addWhereSet(content, end.range);
        if (float(content.optimum) <= float(m_width))
            return answer(nullptr);
        m_minFits = float(content.minimum) <= float(m_width);
    }
    const UnicodeString value = text->getText();
    int spaces = value.length();
    // Zero width spaces are stripped along with ordinary ones, so that they do not hide spaces
    // standing before them.
    while (spaces > 0 && (value[spaces - 1] == 0x20 || value[spaces - 1] == 0x200B))
        --spaces;
    if (spaces == value.length())
        return std::nullopt;
    // A copy: the spaces stay in the text, so the line's own amounts must keep counting them.
    QmLengthRange trimmed = content;
    trimmed -= text->calcTextWidthRange(text->getTextWithGlyphInfo(), spaces, value.length() - spaces);
    // If the text is nothing but spaces, the line would really end in the text before it, so that
    // one is measured with line-end spacing.
    if (spaces == 0)
        if (auto* previous = zu_cast<TextArea>(text->getPreviousSiblingArea());
            previous && isZeroOrSuppressed(previous->getSpace(QmSide(QmSide_end)))) {
            const QmSpace kept = previous->getSpace(QmSide(QmSide_end));
            TextArea::setCharSpaceAtLineEnd(previous);
            const QmSpace atEnd = previous->getSpace(QmSide(QmSide_end));
            if (!atEnd.suppressed)
                addWhereSet(trimmed, atEnd.range);
            // Puts the old space back, as this was only a trial and the line has not ended there.
            previous->setInlineSpace(QmSide(QmSide_end), kept);
        }
    trimmed.normalize();
    if (float(trimmed.optimum) <= float(m_width))
        return answer(nullptr);
    // Can only raise the flag; a trimmed minimum that is still too wide leaves it as it was.
    if (float(trimmed.minimum) <= float(m_width))
        m_minFits = true;
    return std::nullopt;
}

// The item itself is tested too. The flag on the root saves walking through every line when there
// are no leaders; lines of CSS are walked without asking it.
bool LineBreakSearch::hasLeaderBefore(InlineProgressItem item) const
{
    const AreaRoot* root = m_line.getAreaRoot();
    if (!m_line.isCSS() && !(root && root->hasFlag2(AreaFlag2::RootHasLeaders)))
        return false;
    for (; !item.isNone(); stepBack(item))
        if (item.isContentItem() && item.getArea()->isLeader())
            return true;
    return false;
}

LineBreakSearch::Outcome LineBreakSearch::walk()
{
    InlineProgressItem item = m_cursor;
    while (!item.isNone()) {
        // evaluateOpenEdge may move the item further back, so the edge that was really visited is
        // kept for m_lastOpenEdge. It is stored after the evaluation: during it, m_lastOpenEdge
        // still means the edge visited before, which lies later in the line.
        const InlineProgressItem visiting = item;
        Outcome outcome;
        if (item.getType() == ItemType::Open) {
            outcome = evaluateOpenEdge(item);
            if (m_revisit.isNone())
                m_lastOpenEdge = visiting;
        } else if (item.getType() == ItemType::Close && item.getArea()->isTextArea()) {
            // A text that the following area may break after ends the line: its spacing is that of a line end.
            if (!m_lastOpenEdge.isNone() &&
                KeepStrength(m_lastOpenEdge.getKeepStrengthWithPrevious(nullptr)).isAuto()) {
                auto* text = zu_cast<TextArea>(item.getEditableArea());
                TextArea::setCharSpaceAtLineEnd(text);
                if (float(m_width) >= float(item.getAmountAtBreak().minimum))
                    m_minFits = true;
            }
        }
        if (outcome.done)
            return outcome;
        m_first = false;
        // The walk starts again from a later edge without stepping back first. Both markers are
        // cleared, so that the second pass does not lean on edges from the first.
        if (!m_revisit.isNone()) {
            item = m_revisit;
            m_revisit = InlineProgressItem(nullptr, ItemType::None);
            m_lastOpenEdge = m_revisit;
            continue;
        }
        stepBack(item);
    }
    return goOn();
}

// Sorts the place before an opening edge into one of three cases: the content before it fits, it
// fits only when shrunk, or it overflows even then. The first may end the walk; the other two only
// record a candidate.
LineBreakSearch::Outcome LineBreakSearch::evaluateOpenEdge(InlineProgressItem& item)
{
    Area* area = item.getEditableArea();
    // Written anew at each opening edge, so an answer given here does not carry the flag of an
    // edge visited earlier.
    if (m_request.afterRuby) {
        *m_request.afterRuby = false;
        InlineProgressItem before = item;
        if (stepBack(before) && before.getArea()->getAreaName() == name::Ruby)
            *m_request.afterRuby = true;
    }
    // Must come before the amount is read, because it may also settle the space that ends the
    // preceding text.
    const ZuLength allowance = hyphenAllowanceBefore(item);
    QmLengthRange amount = item.getAmountAtBreak();
    // All of the content lies before this edge, so a break here would move nothing to the next
    // line.
    if (float(amount.value) == float(m_line.contentAmount().value))
        return goOn();
    amount -= hangingSpacesBefore(item);
    // With a width of 100 and a hyphen of 4, content of 97 does not fit although it is narrower
    // than the line.
    const float room = float(m_width) - float(allowance);
    const float compared = m_justifyMinimum ? float(amount.minimum) : float(amount.optimum);

    if (room >= compared) {
        // The content before this text fits, but the text itself may run past the end, so the best
        // place may lie inside it. Where the text must stay whole, only the place before it is
        // weighed.
        auto* text = zu_cast<TextArea>(area);
        if (text && !text->isUnbreakable() &&
            m_line.checkKeepBreakable(KeepCondition(text->getTrait(fp::keep_together)).withinLine, item, m_context))
            return searchInText(item, text, amount);
        return weighCandidate(area, amount);
    }
    const std::int32_t keep = item.getKeepStrengthWithPrevious(nullptr);
    // Reached only when optimum amounts are compared; when minimum ones are, failing the first
    // test means failing this one as well.
    if (room >= float(amount.minimum)) {
        // An equal keep also replaces the best here. The walk goes backward, so each new place has
        // less before it and needs less shrinking.
        if (keep <= KeepStrength::Breakable && keep <= m_best.keep && !isSingleSpace(area)) {
            m_best = Candidate{area, amount.value, amount.optimum, keep, false};
            m_minFits = true;
        }
        return goOn();
    }
    // Even the minimum overflows here.
    const bool yields = keep == KeepStrength::Forbidden && (m_measuring || !(m_retry || isBreakWord(area)));
    // Overwrites the best without comparing: the walk moves towards the line's start, so the last
    // one recorded overflows least.
    if (!isSingleSpace(area) && keep != KeepStrength::Always && !yields)
        m_best = Candidate{area, amount.value, amount.optimum, keep, true};
    else if (isBreakableText(area))
        m_emergency = {zu_cast<TextArea>(area), amount.optimum};
    return goOn();
}

LineBreakSearch::Outcome LineBreakSearch::weighCandidate(Area* area, const QmLengthRange& amount)
{
    // Before the line's first area there is no break: taking it would leave the line as it is, and all that
    // follows would pile up on it. The walk goes on, so that a word too long for the line can still be broken.
    if (area->isLeadingIn(&m_line))
        return goOn();
    // Example for the test below: with a width of 100, a best of 103 that can shrink to fit and 90
    // here, the gap of 10 is larger than the overflow of 3, so the best wins. Its keep must allow
    // a break at this edge.
    InlineProgressItem edge(area, ItemType::Open);
    // A slight overflow at the best so far is better than a large gap here.
    if (m_best.area && !m_best.overflows && !area->isLeader() &&
        float(m_width) - float(amount.optimum) > float(m_best.optimum) - float(m_width) &&
        m_line.checkKeepBreakable(m_best.keep, edge, m_context))
        return answer(m_best.area);
    // A fitting place without a keep ends the walk. As the walk goes backward, it is the one that
    // fills the line most.
    const std::int32_t keep = edge.getKeepStrengthWithPrevious(nullptr);
    if (KeepStrength(keep).isAuto())
        return answer(area);
    m_seen = true;
    // Where the text rules offer no break (a no-break space, a word whose letters lie in several areas) the line
    // may not end even though what comes before fits: as where only the minimum fits, such a place is no candidate,
    // and a line with nothing better is broken inside its word or overflows.
    if (keep >= KeepStrength::Forbidden)
        return goOn();
    // Only a weaker keep replaces a best that fits. With equal keeps the one found first stays,
    // since it leaves the fuller line.
    if ((m_best.overflows && float(m_best.value) > float(m_width)) || keep < m_best.keep)
        m_best = Candidate{area, amount.value, amount.optimum, keep, false};
    return goOn();
}

// Collects what the walk knows so far for the search inside a text. It has to be called before
// searchInText clears m_minFits.
int LineBreakSearch::textFlags(const TextArea* text) const
{
    int flags = 0;
    if (m_request.atEnd) {
        flags |= TextBreakFlag::ParagraphComplete;
        // m_first holds only for the first edge visited, which opens the last area of the line.
        if (m_first)
            flags |= TextBreakFlag::LastItemOfCompleteParagraph;
    }
    if (m_seen)
        flags |= TextBreakFlag::EarlierCandidateEvaluated;
    if (m_widowWords) {
        flags |= TextBreakFlag::AvoidWidowWords | TextBreakFlag::AvoidWidowWordsCJK;
        if (m_widowWordsMinimumFits)
            flags |= TextBreakFlag::AvoidWidowWordsMinimumFits;
    }
    if (m_justifyMinimum)
        flags |= TextBreakFlag::CompareMinimum;
    if (m_minFits)
        flags |= TextBreakFlag::MinimumFits;
    if (const FObject* fo = text->getFObject(); fo && fo->suppressAtLineBreak(0x20))
        flags |= TextBreakFlag::SuppressesSpaceAtBreak;
    return flags;
}

LineBreakSearch::Outcome LineBreakSearch::searchInText(InlineProgressItem& item, TextArea* text,
                                                       const QmLengthRange& amount)
{
    UnicodeString before, after;
    const TextCut cut = m_line.findBreakPosInText(text, m_width, before, after, textFlags(text));
    // The old value still decides in takeBreakAfter. The flag itself is cleared, so that texts
    // further back are not searched as if the minimum fitted, unless the walk finds so again.
    const bool minFits = m_minFits;
    m_minFits = false;
    if (cut != TextCut::Inside && m_request.afterRuby)
        *m_request.afterRuby = false;

    switch (cut) {
    case TextCut::Inside:
    case TextCut::InsideDroppedSpace:
    case TextCut::ThaiDictionary:
    case TextCut::NonJoiner: {
        // The number is carried over unchanged, so these four cuts must have the same values in
        // both enumerations.
        BreakPosKind kind = BreakPosKind(int(cut));
        // Where the language repeats a hyphen, one that already stands in the text at the break is
        // written again at the start of the next line: "ab-" and "cd" become "ab-" and "-cd".
        if (cut == TextCut::Inside && (before.endsWith(u"-") || before.endsWith(u"\u2010"))) {
            const QmSettings* settings = m_line.getSettings();
            if (settings && settings->isDoubleHyphenTranslineation(text->getScriptLang()) &&
                LineArea::doesHyphenate(m_line.getTrait(fp::hyphenate))) {
                after.insert(0, before[before.length() - 1]);
                kind = BreakPosKind(5);
            }
        }
        if (ZuPtr<TextArea> piece = text->splitTextArea2(before, after, kind))
            return answer(piece.get());
        // The text could not be split, so it stays whole and the place before it is weighed
        // instead.
        return weighCandidate(text, amount);
    }
    case TextCut::Hyphenated: {
        if (text->getText().length() > 1) {
            if (ZuPtr<TextArea> piece = text->splitTextArea2(before, after, BreakPosKind::Hyphen))
                return answer(piece.get());
            return weighCandidate(text, amount);
        }
        // A text of one character has nothing to split; the break falls between areas, and the
        // letter that takes the hyphen may be another one.
        const LetterBeforePoint letter = findLetterBeforePoint(text, before, after);
        if (auto outcome = takeBreakAfter(letter.next, minFits)) {
            // Only a break that is taken may change the letters: a refused one would leave a hyphen inside the
            // word for a later search to hyphenate again.
            if (outcome->area)
                hyphenateLetter(letter);
            return *outcome;
        }
        break;
    }
    // Done without an area: the line is not broken.
    case TextCut::KeepWithFollowing:
        return answer(nullptr);
    case TextCut::BeforeText:
        return answer(text);
    case TextCut::AfterText:
        if (auto outcome = takeBreakAfter(areaAfter(text), minFits))
            return *outcome;
        break;
    case TextCut::AfterEnd:
        if (auto outcome = takeBreakAfter(m_best.area, minFits))
            return *outcome;
        break;
    case TextCut::RetryMinimum:
        // Happens at most once in a search, because m_justifyMinimum stays set. Without that test
        // the walk could return to the same edge for ever.
        if (!m_justifyMinimum && !m_lastOpenEdge.isNone()) {
            // Once more from the area after this text, comparing minimum widths.
            m_justifyMinimum = true;
            m_revisit = m_lastOpenEdge;
            return goOn();
        }
        break;
    default:
        break;
    }

    // No cut in the text: it stays whole, and may still be broken inside a word when nothing else fits.
    m_widowWordsMinimumFits = false;
    // Keeps the last text that starts inside the room. With a width of 100, one that starts at 120
    // gives way to one at 80, and a later one at 40 no longer replaces it.
    if ((!m_emergency.text || float(m_emergency.optimum) > float(m_width)) && (m_retry || isBreakWord(text)))
        m_emergency = {text, amount.optimum};
    // The place before this text is not weighed. The item moves to the content before it, and the
    // walk steps back once more from there.
    if (cut == TextCut::StepBack || cut == TextCut::RetryMinimum) {
        stepItem(item, &ProgressItem::previousContentItem);
        m_minFits = false;
        return goOn();
    }
    return weighCandidate(text, amount);
}

LineBreakSearch::LetterBeforePoint LineBreakSearch::findLetterBeforePoint(TextArea* text, UnicodeString before,
                                                                          const UnicodeString& after)
{
    // One area a letter: the hyphenation attempt gathered the word from the letters around this area and answers
    // only this area's share of it. `after` holds the letters from the point through this area, so the letter
    // before the point lies as many areas back; with `after` empty the point lies further on, and `before` holds
    // this area's letter, the letters up to the point and the hyphen.
    auto textSibling = [](Area* area, bool forward) -> Area* {
        Area* sibling = forward ? area->getNextSiblingArea() : area->getPreviousSiblingArea();
        return sibling && sibling->isTextArea() ? sibling : nullptr;
    };
    Area* at = text;
    // With the letters w, i, n, d in areas of their own and this area holding "d", an `after` of
    // "nd" leads two areas back, to "i".
    if (!after.isEmpty()) {
        for (int n = after.length(); n > 0 && textSibling(at, false); --n)
            at = textSibling(at, false);
    } else {
        // A `before` of "do-" has three characters, so the point lies one area further on, at "o";
        // the text is then cut to "o-". Both loops stop early when no text stands next to the
        // area.
        for (int n = before.length() - 2; n > 0 && textSibling(at, true); --n)
            at = textSibling(at, true);
        if (before.length() > 2)
            before.remove(0, before.length() - 2);
    }
    // The line will break before the first area that opens after the letter, even if that one lies
    // in another inline.
    InlineProgressItem edge(at, ItemType::Close);
    while (stepForward(edge) && edge.getType() != ItemType::Open) {
    }
    return {zu_cast<TextArea>(at), before, edge.getEditableArea()};
}

// Changes the letter's text and width for good, so it is called only after the break has been
// accepted.
void LineBreakSearch::hyphenateLetter(const LetterBeforePoint& point)
{
    // The letter before the point takes the hyphen.
    TextArea* letter = point.letter;
    const UnicodeString& before = point.before;
    letter->setText(before);
    letter->setTextWidthRange();
    const bool spaced = letter->getSpace(QmSide(QmSide_start)).kind == QmSpace::SSLetterSpacing ||
                        letter->getSpace(QmSide(QmSide_end)).kind == QmSpace::SSLetterSpacing;
    // Without letter spacing the letter and its hyphen can share one area.
    if (before.countChar32() < 2 || !spaced)
        return;
    // The hyphen takes an area of its own, so that the letter spacing falls between the letter and it.
    const int last = before.moveIndex32(before.length(), -1);
    // Copied while the letter still holds both characters; each area is then given its own part
    // and measured again.
    ZuPtr<Area> copy = letter->clone(true);
    auto* hyphen = zu_cast<TextArea>(copy.get());
    if (!hyphen)
        return;
    letter->setText(UnicodeString(before, 0, last));
    letter->setTextWidthRange();
    hyphen->setText(UnicodeString(before, last));
    hyphen->setTextWidthRange();
    QmLengthRange position = letter->getPositionRange();
    // The letter's width is already that of the letter alone. With the letter at 50, a width of 6
    // and spaces of 1 and 1, the hyphen is placed at 58.
    const float shift = float(letter->getIPDimRange().value) + float(letter->getSpace(QmSide(QmSide_end)).range.value) +
                        float(hyphen->getSpace(QmSide(QmSide_start)).range.value);
    position.value = float(position.value) + shift;
    position.optimum = float(position.optimum) + shift;
    hyphen->setPositionRange(position);
    hyphen->setFlag2(AreaFlag2::Clone);
    if (Area* parent = letter->getParentArea())
        parent->insertBefore(hyphen, letter->getNextSibling());
}

// Finds where the line would break if it ended after this text. Null means that nothing follows
// that takes room.
Area* LineBreakSearch::areaAfter(TextArea* text)
{
    Area* next = text->getNextSiblingArea();
    if (!next) {
        // The text is the last in its parent, so the search leaves the parent and takes the next
        // area that opens.
        InlineProgressItem following(text, ItemType::Close);
        while (stepForward(following) && following.getType() != ItemType::Open) {
        }
        next = following.getEditableArea();
    }
    // Finished areas that take no room at all are passed.
    while (next && next->isFinished() &&
           float(next->getBorderPlusPadding(QmSide(QmSide_end))) +
                   float(next->getBorderPlusPadding(QmSide(QmSide_start))) + float(next->getIPDimRange().value) ==
               0.0f)
        next = next->getNextSiblingArea();
    return next;
}

// Three results: a break before `next`, a decision to leave the line whole, or nothing, after
// which searchInText weighs the text as a whole.
std::optional<LineBreakSearch::Outcome> LineBreakSearch::takeBreakAfter(Area* next, bool minFits) const
{
    if (next)
        return acceptsBreakAfter(next) ? std::optional<Outcome>(answer(next)) : std::nullopt;
    // Nothing follows: on the walk's first candidate, or where the minimum fits, the line stays whole.
    if (m_first || minFits)
        return answer(nullptr);
    return std::nullopt;
}

// When the best so far overflows, a break after the text is accepted only if the line may hang or
// overflow, or if the area is the very edge visited just before.
bool LineBreakSearch::acceptsBreakAfter(const Area* area) const
{
    return !m_best.overflows || m_line.hasFlag(AreaFlag::HangingEnd) ||
           m_line.hasFlag2(AreaFlag2::LineOverflowingBreak) ||
           (!m_lastOpenEdge.isNone() && m_lastOpenEdge.getArea() == area);
}

// Chooses among what the walk left behind, in falling order: a place that fits, the whole line if
// it can shrink, moving below a float, and last an overflow or a break inside a word.
LineBreakSearch::Outcome LineBreakSearch::afterWalk()
{
    if (m_best.area && !m_best.overflows)
        return answer(m_best.area);
    if (m_minFitsBeforeWalk)
        return answer(nullptr);

    if (isContentMovedBelowFloats(m_line)) {
        // Content that cannot fit beside a float moves below it.
        if (!m_line.isCSS() || !m_emergency.text || (!m_retry && !isBreakWord(&m_line)))
            return answer(m_line.getFirstChildArea());
    }
    m_line.setFlag(AreaFlag::Overflowed);
    // No text to break inside, so the best is taken even though it overflows. It may also be null,
    // and then the line stays whole.
    if (!m_emergency.text)
        return answer(m_best.area);
    if (m_forced)
        return answer(m_forced->area);
    return answer(breakInsideWord());
}

// Cuts the remembered text at any character. Where that fails and words may not be broken, it
// looks forward for the next place or text to try, so each round starts later in the line and the
// loop ends.
Area* LineBreakSearch::breakInsideWord()
{
    const bool suppressesSpace = m_line.getFObject() && m_line.getFObject()->suppressAtLineBreak(0x20);
    const int flags = TextBreakFlag::BreakAnywhere | (suppressesSpace ? TextBreakFlag::SuppressesSpaceAtBreak : 0);
    while (m_emergency.text) {
        TextArea* text = m_emergency.text;
        UnicodeString before, after;
        const TextCut cut = m_line.findBreakPosInText(text, m_width, before, after, flags);
        // Relies on the order of the enumeration: cuts from Inside upward come with a text that
        // can be split.
        if (int(cut) >= int(TextCut::Inside)) {
            if (ZuPtr<TextArea> piece = text->splitTextArea2(before, after, BreakPosKind(int(cut))))
                return piece.get();
        }
        if (m_measuring || (!m_retry && !isBreakWord(&m_line))) {
            // Forward from the word to the first place that a keep does not forbid.
            m_emergency = {};
            InlineProgressItem item(text, ItemType::Close);
            while (stepForward(item)) {
                if (item.getType() == ItemType::Open &&
                    item.getKeepStrengthWithPrevious(nullptr) <= KeepStrength::Breakable)
                    return item.getEditableArea();
                if (item.getType() == ItemType::Text && isBreakableText(item.getArea())) {
                    m_emergency = {zu_cast<TextArea>(item.getEditableArea()), item.getAmountAtBreak().optimum};
                    break;
                }
            }
            if (!m_emergency.text)
                return m_best.area;
            continue;
        }
        // Breaking before the text that leads the line would leave the line empty, so the best is
        // used there instead.
        return text->isLeadingIn(&m_line) ? m_best.area : text;
    }
    return m_best.area;
}

// Returns the width that a hyphen would add if the line broke before the item, or 0 when the
// content before it is not a text ending in a soft hyphen. It also settles trimmed punctuation at
// the end of that text, which can raise m_minFits.
ZuLength LineBreakSearch::hyphenAllowanceBefore(const InlineProgressItem& item)
{
    // A text that ends in a soft hyphen shows a hyphen when the line breaks after it.
    InlineProgressItem back = item;
    while (stepBack(back) && !back.isContentItem()) {
    }
    auto* text = back.getType() == ItemType::Text ? zu_cast<TextArea>(back.getEditableArea()) : nullptr;
    if (!text)
        return 0.0f;
    ZuLength allowance = 0.0f;
    if (text->getText().endsWith(u"\u00AD") && !text->hasTextFlag(TextFlag::SoftHyphensPreserved))
        allowance = text->calcTextWidthRange2(text->getHyphenationCharacter()).value;
    if (text->getSpace(QmSide(QmSide_end)).kind == QmSpace::SSPunctuationTrim &&
        KeepStrength(item.getKeepStrengthWithPrevious(nullptr)).isAuto())
        settleSpaceAtLineEnd(text, InlineProgressItem(text, ItemType::Close));
    return allowance;
}

// Only raises the flag; a minimum that is still too wide does not clear it.
void LineBreakSearch::settleSpaceAtLineEnd(TextArea* text, const InlineProgressItem& at)
{
    TextArea::setCharSpaceAtLineEnd(text);
    if (float(m_width) >= float(at.getAmountAtBreak().minimum))
        m_minFits = true;
}

bool LineBreakSearch::isBreakWord(const Area* area) const
{
    return area->getTrait(fp::word_wrap).getNameValue() == name::break_word;
}

bool isIntrudedByFloats(const LineArea& line)
{
    if (line.hasFlag3(AreaFlag3::LineFloatIntruded))
        return true;
    // An inline-stacked footnote keeps its offset as a start intrusion too, with no float beside the line.
    if (line.hasFlag3(AreaFlag3::LineFootnoteOffset))
        return false;
    // A NaN adjustment means that none is set, so it counts like 0.
    auto intrudes = [&](QmSideEnum side) {
        const float width = line.getIntrusionAdjustment(QmSide(side));
        return !std::isnan(width) && width != 0.0f;
    };
    if (!intrudes(QmSide_start) && !intrudes(QmSide_end))
        return false;
    // An intrusion alone is not enough here: the flow must also hold a float that overlaps.
    // Outside such a flow the answer is false.
    const auto* flow = zu_cast<const FlowReferenceArea>(line.getContainingReferenceArea());
    return flow && flow->hasOverlappingAbsoluteFloatArea(nullptr);
}

bool isContentMovedBelowFloats(const LineArea& line)
{
    if (!isIntrudedByFloats(line))
        return false;
    // With these two values the line is not displaced on its own, so its content must not be sent
    // below the float.
    const ZuName displace = line.getTrait(fp::intrusion_displace).getNameValue();
    if (displace == name::block || displace == name::none)
        return false;
    if (line.getTrait(fp::float_intrusion_check).getNameValue() != name::auto_)
        return false;
    // Tested again because isIntrudedByFloats can say yes from the flag alone, with no width taken
    // from either side.
    auto intrudes = [&](QmSideEnum side) {
        const float width = line.getIntrusionAdjustment(QmSide(side));
        return !std::isnan(width) && width != 0.0f;
    };
    return intrudes(QmSide_start) || intrudes(QmSide_end);
}

} // namespace GyrEngine
