// Applying the chosen total-fit breaks: each break cuts the text area it falls in (adding the break texts of a
// hyphenation) and the paragraph's line before the first area of the next line, and the context places each
// finished piece. The lines beside an intruding float are checked against what the search assumed. And the
// adjustment that keeps a lone last word off a line of its own.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "lines/ParagraphItems.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace GyrEngine::NewLineBreaking {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// How many times one paragraph is laid out again because the lines beside a float were not those estimated;
// beyond it, the lines stand as they are.
constexpr int s_floatRestartLimit = 4;

// The widows of a paragraph whose trait gives none: the property's initial value.
constexpr int s_initialWidows = 2;

// The area that begins the line after a cut behind `area`.
Area* areaAfter(Area* area)
{
    if (Area* next = area->getNextSiblingArea())
        return next;
    if (Area* piece = area->getNextContinued())
        if (Area* next = piece->getNextSiblingArea())
            return next;
    for (Area* ancestor = area->getParentArea(); ancestor && !ancestor->isLineArea();
         ancestor = ancestor->getParentArea())
        if (Area* next = ancestor->getNextSiblingArea())
            return next;
    return nullptr;
}

// Where the registration of a new line may stop: the areas up to the one after `afterNextBreak` (a box of the line
// after the next) stay in the line, as LaterAreas keeps them; the areas after those wait, and the next cut moves
// them on and registers them there. Inside an inline that holds the rest of the paragraph, which cannot wait, they
// stay in the line but are not registered, or the cuts of a long paragraph in one inline would be quadratic.
const Area* registrationEnd(const Area* afterNextBreak)
{
    const Area* kept = afterNextBreak ? afterNextBreak->getNextSiblingArea() : nullptr;
    return kept ? kept->getNextSiblingArea() : nullptr;
}

// The areas of the paragraph's line that only later lines hold, taken out while the earlier lines are cut. A new
// line lays out again everything it holds, so each holds only its own content and the next line's (where the next
// cut may fall); the rest waits here and goes back a few areas at a time as the cuts reach it, which keeps the
// cuts of a paragraph linear in its length. Whatever still waits goes back when it is dropped.
class LaterAreas
{
public:
    explicit LaterAreas(LineArea* line) : m_line(line) {}
    ~LaterAreas() { restore(); }
    LaterAreas(const LaterAreas&) = delete;
    LaterAreas& operator=(const LaterAreas&) = delete;

    // The line that gets the waiting areas back.
    void setLine(LineArea* line) { m_line = line; }

    // Leaves in the line the areas up to the one after the area that holds `area` (a box of the line after the
    // next), and keeps everything after that waiting. A null `area` gives everything back.
    void holdThrough(const Area* area)
    {
        const Area* holder = topLevel(area);
        while (holder && holder->getParentArea() != m_line && takeBack()) {
        }
        if (!holder || holder->getParentArea() != m_line) {
            restore();
            return;
        }
        Area* keep = holder->getNextSiblingArea();
        if (!keep && takeBack())
            keep = m_line->getLastChildArea();
        if (!keep)
            return;
        while (Area* last = m_line->getLastChildArea()) {
            if (last == keep)
                break;
            m_waiting.push_front(ZuCommonNS::zu_cast<Area>(m_line->removeChild(last).get()));
        }
    }

    // Gives every waiting area back to the end of the line.
    void restore()
    {
        while (takeBack()) {
        }
    }

private:
    bool takeBack()
    {
        if (m_waiting.empty())
            return false;
        m_line->appendChild(m_waiting.front().get());
        m_waiting.pop_front();
        return true;
    }
    // The ancestor-or-self of `area` that stands in the line or waits; null when it belongs to neither (a piece of
    // it moved on to another line).
    const Area* topLevel(const Area* area) const
    {
        for (const Area* a = area; a; a = a->getParentArea()) {
            const Area* parent = a->getParentArea();
            if (parent == m_line)
                return a;
            if (!parent)
                return std::find_if(m_waiting.begin(), m_waiting.end(),
                                    [a](const ZuPtr<Area>& waiting) { return waiting.get() == a; }) != m_waiting.end()
                           ? a
                           : nullptr;
        }
        return nullptr;
    }

    LineArea* m_line;
    std::deque<ZuPtr<Area>> m_waiting;
};

} // namespace

// Cutting the paragraph's line at the chosen breaks, one break after another. The fields are what the cuts share:
// the line being cut, the text area the last break fell in and where its text now starts, and the areas held back.
class ParagraphItems::BreakApplier
{
public:
    BreakApplier(ParagraphItems& items, LineArea*& line)
        : m_items(items), m_line(line), m_context(line->getFContext()),
          m_applying(m_context ? &m_context->m_applyingTotalFit : nullptr, true), m_paragraph(line->getFObject()),
          m_later(line)
    {
    }

    PIStatus run();

private:
    // Where one break cuts: the item that decides it and what follows from it.
    struct Cut
    {
        int decisive = 0;
        bool onGlue = false;
        bool hanging = false;
        int nextOffset = 0;
        Area* before = nullptr;
        bool byArea = true;
    };

    void markTotalFitLines();
    Cut findDecisiveItem(int breakIndex);
    void track(int index);
    void cutTextAtGlue(const ParagraphItem& breakItem, int end, Cut& cut);
    void cutTextAtPenalty(const ParagraphItem& breakItem, int end, Cut& cut);
    void appendPreBreakCharacters(const ParagraphItem& breakItem, float spacing);
    Area* cutByArea(const ParagraphItem& breakItem) const;
    void markNewLine(LineArea& newLine, int breakIndex, int decisive) const;
    bool floatLinesChanged(int made);

    ParagraphItems& m_items;
    LineArea*& m_line;
    FContext* const m_context;
    // While the chosen breaks cut the lines the break search inside text knows that it serves them; it is told so
    // until the cutting ends, by whichever way.
    const ZuCommonNS::ZuScopedValue<bool> m_applying;
    FObject* const m_paragraph;
    int m_widows = s_initialWidows;
    bool m_highlighting = false;
    int m_textOffset = 0;
    Area* m_tracked = nullptr;
    ZuPtr<TextArea> m_text;
    LaterAreas m_later;
};

PIStatus ParagraphItems::BreakApplier::run()
{
    const ZuValue widowsValue = m_line->getTrait(fp::widows);
    m_widows = widowsValue.isNumber() ? widowsValue.getIntegerValue() : s_initialWidows;
    markTotalFitLines();
    const int lines = static_cast<int>(m_items.m_breaks.size());
    if (lines <= 1)
        return PIStatus::Done;

    for (int k = 0; k + 1 < lines; ++k) {
        m_line->setFlag3(AreaFlag3::LineTotalFitSplit);
        Cut cut = findDecisiveItem(k);
        const ParagraphItem& breakItem = m_items.item(cut.decisive);
        const int end = breakItem.textStart + breakItem.textLength;
        cut.nextOffset = end;
        if (cut.onGlue)
            cutTextAtGlue(breakItem, end, cut);
        else if (m_text && !breakItem.hasFlag(ItemFlag::NonTextPenalty) && !breakItem.isForcedPenalty())
            cutTextAtPenalty(breakItem, end, cut);
        if (cut.byArea)
            cut.before = cutByArea(breakItem);
        if (!cut.before)
            return PIStatus::Done;

        const Area* afterNextBreak = m_items.firstAreaAfterNextBreak(k);
        m_later.holdThrough(afterNextBreak);
        ZuPtr<LineArea> newLine = m_line->splitLineArea2(cut.before, registrationEnd(afterNextBreak));
        if (!newLine)
            return PIStatus::Done;
        m_later.setLine(newLine.get());
        if (m_context && !m_context->splitLineArea(newLine.get(), m_widows))
            return PIStatus::Done;
        markNewLine(*newLine, k, cut.decisive);
        m_line = newLine.get();
        if (k == lines - 2)
            return PIStatus::Done;
        if (floatLinesChanged(k + 1))
            return PIStatus::FloatLinesChanged;
        m_textOffset = cut.nextOffset;
    }
    return PIStatus::Done;
}

// Lines of total fit may be shown in a colour of their own.
void ParagraphItems::BreakApplier::markTotalFitLines()
{
    QmSettings* settings = m_line->getSettings();
    const ZuColor highlight = settings ? settings->getLineBreakingKnuthPlasstHighlightColor() : ZuColor();
    m_highlighting = !highlight.isInvalid() && !highlight.isNone();
    if (m_highlighting) {
        const ZuValue savedBackground = m_line->getTrait(fp::background_color);
        m_line->setSavedBackgroundColor(savedBackground.isNull() ? ZuColor() : savedBackground.getColorValue());
        m_line->setTrait(fp::background_color, ZuValue(highlight));
        m_line->setBreakMark(LineBreakMark::Highlighted);
    }
    m_line->setBreakMark(LineBreakMark::TotalFit);
}

// The items that decide the cut: the last of the run of glues at the break, or the penalty.
ParagraphItems::BreakApplier::Cut ParagraphItems::BreakApplier::findDecisiveItem(int breakIndex)
{
    Cut cut;
    int p = m_items.m_breaks[static_cast<std::size_t>(breakIndex)]->position;
    cut.decisive = p;
    cut.onGlue = m_items.item(p).isGlue();
    if (!cut.onGlue) {
        track(p);
        return cut;
    }
    const int count = m_items.itemCount();
    while (p < count && m_items.item(p).isGlue()) {
        if (m_items.item(p).hasFlag(ItemFlag::HangEnd))
            cut.hanging = true;
        track(p);
        cut.decisive = p;
        ++p;
    }
    return cut;
}

// Follows the text area of an item: a new area's text starts at its beginning.
void ParagraphItems::BreakApplier::track(int index)
{
    Area* area = m_items.item(index).area.get();
    if (area == m_tracked)
        return;
    m_tracked = area;
    m_text = zu_cast<TextArea>(area);
    m_textOffset = 0;
}

// A break at a space cuts the text after it; what follows goes on in a new piece.
void ParagraphItems::BreakApplier::cutTextAtGlue(const ParagraphItem& breakItem, int end, Cut& cut)
{
    if (!m_text || !breakItem.area || !breakItem.area->isTextArea())
        return;
    const UnicodeString whole = m_text->getText();
    const int at = std::clamp(end - m_textOffset, 0, whole.length());
    const UnicodeString post = whole.tempSubString(at);
    if (cut.hanging)
        m_line->setFlag(AreaFlag::HangingEnd);
    if (post.isEmpty())
        return;
    ZuPtr<TextArea> piece = m_text->splitTextArea2(
        whole.tempSubString(0, at), post, breakItem.textLength != 0 ? BreakPosKind::Space : BreakPosKind::Plain);
    if (piece) {
        cut.before = piece.get();
        m_text = std::move(piece);
        cut.byArea = false;
    }
}

// A break at a penalty inside a text cuts it there, with the pre-break text at the end of the line and the
// post-break text at the start of the next.
void ParagraphItems::BreakApplier::cutTextAtPenalty(const ParagraphItem& breakItem, int end, Cut& cut)
{
    const UnicodeString whole = m_text->getText();
    UnicodeString pre = whole.tempSubString(0, std::clamp(breakItem.textStart - m_textOffset, 0, whole.length()));
    pre.append(breakItem.getPreBreakText());
    UnicodeString post = breakItem.getPostBreakText();
    post.append(whole.tempSubString(std::clamp(end - m_textOffset, 0, whole.length())));
    const BreakPosKind kind = breakItem.isFlagged() ? BreakPosKind::Hyphen : BreakPosKind::Plain;
    if (!post.isEmpty()) {
        if (ZuPtr<TextArea> piece = m_text->splitTextArea2(pre, post, kind)) {
            cut.before = piece.get();
            m_text = std::move(piece);
            cut.byArea = false;
            // The new piece begins with the post-break text, which stands before the rest of the text: later items
            // of the area are found that much further on in the piece.
            cut.nextOffset = end - breakItem.getPostBreakText().length();
        }
        return;
    }
    if (pre == whole)
        return;
    const float spacing = m_text->getLetterWordSpacing().value;
    if (std::isnan(spacing) || 2.0f * spacing == 0.0f)
        m_text->splitTextArea2(pre, UnicodeString(), kind);
    else
        appendPreBreakCharacters(breakItem, spacing);
}

// With letter spacing each character a break adds stands in an area of its own after the spacing of the last one.
void ParagraphItems::BreakApplier::appendPreBreakCharacters(const ParagraphItem& breakItem, float spacing)
{
    const UnicodeString& added = breakItem.getPreBreakText();
    ZuPtr<TextArea> after = m_text;
    float position = float(m_text->getPosition(QmSide_start)) + float(m_text->getIPDimRange().value) + 2.0f * spacing;
    for (int c = 0; c < added.length(); ++c) {
        ZuPtr<TextArea> single = zu_cast<TextArea>(m_text->clone(true).get());
        if (!single || !after->getParentArea())
            break;
        single->setText(UnicodeString(added[c]));
        single->setTextWidthRange();
        after->getParentArea()->insertBefore(single.get(), after->getNextSibling());
        single->setPosition(QmSide_start, position);
        position += float(single->getIPDimRange().value) + 2.0f * spacing;
        after = single;
    }
    // The line ends after the added characters: the cut by area follows the last of them.
    m_tracked = after.get();
    m_text = after;
}

// A cut that no text split made: before the area of a retained space or a penalty outside text, else after the
// area of the break item. A text item names the area as it was; the cut follows the piece of it that holds the
// break now.
Area* ParagraphItems::BreakApplier::cutByArea(const ParagraphItem& breakItem) const
{
    Area* at = m_text && breakItem.area && breakItem.area->isTextArea() ? static_cast<Area*>(m_text.get())
                                                                        : breakItem.area.get();
    if (breakItem.hasFlag(ItemFlag::SpaceStartGlue | ItemFlag::SpaceEndGlue | ItemFlag::NonTextPenalty))
        return at;
    return at ? areaAfter(at) : nullptr;
}

// The new line takes the spacing of a matched last line, the flush-zone and total-fit marks, the highlight and its
// items.
void ParagraphItems::BreakApplier::markNewLine(LineArea& newLine, int breakIndex, int decisive) const
{
    const ParagraphItemNode* n = m_items.m_breaks[static_cast<std::size_t>(breakIndex) + 1];
    if (!std::isnan(float(n->lastLineSpacing)))
        newLine.setExtraWidth(n->lastLineSpacing);
    if (m_items.item(n->position).hasFlag(ItemFlag::JustifyForcedLine | ItemFlag::JustifyLastLine))
        newLine.setBreakMark(LineBreakMark::EndsInFlushZone);
    if (m_highlighting) {
        newLine.setBreakMark(LineBreakMark::Highlighted);
        newLine.setSavedBackgroundColor(m_line->getSavedBackgroundColor());
    }
    newLine.setBreakMark(LineBreakMark::TotalFit);
    newLine.setTotalFitBreakRef(decisive);
    newLine.setParagraphItems(&m_items);
}

// The lines beside a float must be the ones the search assumed. When the new line, the `made`th cut, is not as far
// in as the float that the search put beside it, the line counts of the floats move to where the lines really are
// and the paragraph is laid out again, a limited number of times.
bool ParagraphItems::BreakApplier::floatLinesChanged(int made)
{
    std::vector<IntrusionFloat1>& intrusions = m_items.m_intrusions;
    const bool restartsLeft = !m_paragraph || m_paragraph->m_totalFitRestarts < s_floatRestartLimit;
    if (!restartsLeft || m_items.m_intrusionDisplace == name::block || intrusions.empty() ||
        intrusions[0].lineCount <= 0 || made >= intrusions.back().lineCount)
        return false;
    const int size = static_cast<int>(intrusions.size());
    int e = size - 1;
    while (e > 0 && intrusions[static_cast<std::size_t>(e - 1)].lineCount > made)
        --e;
    const float adjustment = getLineIntrusionAdjustment(m_line);
    const float t = ZuLength::tolerance();
    if (!(std::fabs(adjustment - float(intrusions[static_cast<std::size_t>(e)].width)) > t))
        return false;
    int reference = e;
    for (int j = e + 1; j < size; ++j) {
        reference = j;
        if (std::fabs(adjustment - float(intrusions[static_cast<std::size_t>(j)].width)) <= t) {
            reference = j - 1;
            break;
        }
    }
    const int v = intrusions[static_cast<std::size_t>(reference)].lineCount;
    int j = size - 1;
    for (; j >= 0 && v <= intrusions[static_cast<std::size_t>(j)].lineCount; --j)
        intrusions[static_cast<std::size_t>(j)].lineCount += made - v;
    if (j >= 0 && intrusions[static_cast<std::size_t>(j)].lineCount > made)
        intrusions[static_cast<std::size_t>(j)].lineCount = made;
    if (m_paragraph)
        ++m_paragraph->m_totalFitRestarts;
    return true;
}

const Area* ParagraphItems::firstAreaAfterNextBreak(int breakIndex) const
{
    if (breakIndex + 2 >= static_cast<int>(m_breaks.size()))
        return nullptr;
    for (int j = m_breaks[static_cast<std::size_t>(breakIndex) + 1]->position + 1; j < itemCount(); ++j)
        if (item(j).isBox() && item(j).area)
            return item(j).area.get();
    return nullptr;
}

PIStatus ParagraphItems::breakLineArea(LineArea*& line)
{
    return BreakApplier(*this, line).run();
}

void ParagraphItems::avoidWidowWords(LineArea* line)
{
    const int count = itemCount();
    if (count == 0)
        return;
    QmSettings* settings = line->getSettings();
    const bool widthMode = !m_lastLineAsOthers && m_avoidWidowWords && !std::isnan(float(m_avoidWidowWordsWidth));
    int b = -1;
    bool sawGlue = false;
    if (widthMode) {
        float room = std::min(float(m_avoidWidowWordsWidth), float(getLineWidth(0, line)));
        for (int j = count - 1; j >= 0; --j) {
            const ParagraphItem& it = item(j);
            if (it.isForcedPenalty())
                return;
            room -= float(it.width);
            if (it.isGlue())
                sawGlue = true;
            if (it.isBox() && room < 0.0f) {
                b = j;
                break;
            }
        }
        if (b < 0)
            return;
    } else {
        for (int j = count - 1; j >= 0 && b < 0; --j) {
            if (item(j).isForcedPenalty())
                return;
            if (item(j).isBox())
                b = j;
        }
    }
    if (b < 1)
        return;

    // Raises the penalty of the break right after the nearest box before `s`.
    auto protectFrom = [&](int s) {
        const int penalty =
            settings ? settings->getPenaltyAvoidWidowWords() : QmSettings::defaultPenaltyAvoidWidowWords;
        if (penalty < 1)
            return;
        int box = s - 1;
        while (box >= 0 && !item(box).isBox())
            --box;
        if (box < 0 || box + 1 >= count)
            return;
        ParagraphItem& after = item(box + 1);
        if (!after.isBox() && after.penalty > s_forcedPenalty)
            after.penalty += penalty;
    };

    bool first = true;
    for (;;) {
        bool repeat = false;
        if (!widthMode && item(b).isCJK()) {
            ParagraphItem& box = item(b);
            if (first) {
                const UnicodeString boxText = box.getText().tempSubString(box.textStart, box.textLength);
                repeat = m_avoidWidowWords && line->isAvoidWidowWordPunctCJK() && boxText.countChar32() == 1 &&
                         line->isAvoidPunctuationCJK(boxText.char32At(0));
            }
            if (float(box.shrink) < 0.0f) {
                box.width = float(box.width) + float(box.shrink);
                box.shrink = 0.0f;
                box.flags |= ItemFlag::EndSpaceFolded;
            }
            if (!m_avoidWidowWords)
                return;
            protectFrom(b);
        } else {
            if (!m_avoidWidowWords)
                return;
            int o = b - 1;
            while (o >= 0 && (item(o).isBox() || (!(widthMode && sawGlue) && item(o).isFlagged())))
                --o;
            if (o < 0)
                return;
            if (widthMode) {
                const int raise = settings ? settings->getPenaltyAvoidWidowWordsWidth()
                                           : QmSettings::defaultPenaltyAvoidWidowWordsWidth;
                if (raise < 1)
                    return;
                for (int j = o + 1; j < count; ++j) {
                    if (item(j).isBox() || (j > o + 1 && !item(j - 1).isBox()))
                        continue;
                    if (j >= b && item(j).penalty > s_forcedPenalty)
                        item(j).penalty += raise;
                }
                return;
            }
            protectFrom(o + 1);
        }
        first = false;
        if (!repeat)
            return;
        int before = b - 1;
        while (before >= 0 && !item(before).isBox())
            --before;
        if (before < 1)
            return;
        b = before;
    }
}

} // namespace GyrEngine::NewLineBreaking
