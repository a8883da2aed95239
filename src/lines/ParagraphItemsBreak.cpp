// Applying the chosen total-fit breaks: each break cuts the text area it falls in (adding the break texts of a
// hyphenation) and the paragraph's line before the first area of the next line, and the context places each
// finished piece. The lines beside an intruding float are checked against what the search assumed. And the
// adjustment that keeps a lone last word off a line of its own.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "lines/ParagraphItems.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace GyrEngine::NewLineBreaking {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// How many times one paragraph is laid out again because the lines beside a float were not those estimated;
// beyond it, the lines stand as they are.
constexpr int s_floatRestartLimit = 4;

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
    const int lines = static_cast<int>(m_breaks.size());
    FContext* context = line->getFContext();
    // While the chosen breaks cut the lines the break search inside text knows that it serves them; it is told so
    // until this returns, by whichever way.
    class ApplyingTotalFit
    {
    public:
        explicit ApplyingTotalFit(FContext* context)
            : m_context(context), m_saved(context && std::exchange(context->m_applyingTotalFit, true))
        {
        }
        ~ApplyingTotalFit()
        {
            if (m_context)
                m_context->m_applyingTotalFit = m_saved;
        }
        ApplyingTotalFit(const ApplyingTotalFit&) = delete;
        ApplyingTotalFit& operator=(const ApplyingTotalFit&) = delete;

    private:
        FContext* m_context;
        bool m_saved;
    } applying(context);
    const ZuValue widowsValue = line->getTrait(fp::widows);
    const int widows = widowsValue.isNumber() ? widowsValue.getIntegerValue() : 2;

    // Lines of total fit may be shown in a colour of their own.
    QmSettings* settings = line->getSettings();
    const ZuColor highlight = settings ? settings->getLineBreakingKnuthPlasstHighlightColor() : ZuColor();
    const bool highlighting = !highlight.isInvalid() && !highlight.isNone();
    ZuValue savedBackground;
    if (highlighting) {
        savedBackground = line->getTrait(fp::background_color);
        line->setSavedBackgroundColor(savedBackground.isNull() ? ZuColor() : savedBackground.getColorValue());
        line->setTrait(fp::background_color, ZuValue(highlight));
        line->setBreakMark(LineBreakMark::Highlighted);
    }
    line->setBreakMark(LineBreakMark::TotalFit);
    if (lines <= 1)
        return PIStatus::Done;

    FObject* paragraph = line->getFObject();
    int textOffset = 0;
    Area* tracked = nullptr;
    ZuPtr<TextArea> text;
    const int count = itemCount();
    LaterAreas later(line);
    for (int k = 0; k + 1 < lines; ++k) {
        line->setFlag3(AreaFlag3::LineTotalFitSplit);

        // The items that decide the cut: the run of glues at the break, or the penalty.
        int p = m_breaks[static_cast<std::size_t>(k)]->position;
        auto look = [&](int index) {
            Area* area = item(index).area.get();
            if (area != tracked) {
                tracked = area;
                text = zu_cast<TextArea>(area);
                textOffset = 0;
            }
        };
        bool hanging = false;
        int decisive = p;
        const bool onGlue = item(p).isGlue();
        if (onGlue) {
            while (p < count && item(p).isGlue()) {
                if (item(p).hasFlag(ItemFlag::HangEnd))
                    hanging = true;
                look(p);
                decisive = p;
                ++p;
            }
        } else {
            look(p);
        }
        const ParagraphItem& breakItem = item(decisive);
        const int end = breakItem.textStart + breakItem.textLength;
        int nextOffset = end;

        Area* cutBefore = nullptr;
        bool byArea = true;
        if (onGlue) {
            if (text && breakItem.area && breakItem.area->isTextArea()) {
                const UnicodeString whole = text->getText();
                const int at = std::clamp(end - textOffset, 0, whole.length());
                const UnicodeString post = whole.tempSubString(at);
                if (hanging)
                    line->setFlag(AreaFlag::HangingEnd);
                if (!post.isEmpty()) {
                    ZuPtr<TextArea> piece =
                        text->splitTextArea2(whole.tempSubString(0, at), post,
                                             breakItem.textLength != 0 ? BreakPosKind::Space : BreakPosKind::Plain);
                    if (piece) {
                        cutBefore = piece.get();
                        text = piece;
                        byArea = false;
                    }
                }
            }
        } else if (text && !breakItem.hasFlag(ItemFlag::NonTextPenalty) && !breakItem.isForcedPenalty()) {
            const UnicodeString whole = text->getText();
            UnicodeString pre = whole.tempSubString(0, std::clamp(breakItem.textStart - textOffset, 0, whole.length()));
            pre.append(breakItem.getPreBreakText());
            UnicodeString post = breakItem.getPostBreakText();
            post.append(whole.tempSubString(std::clamp(end - textOffset, 0, whole.length())));
            const BreakPosKind kind = breakItem.isFlagged() ? BreakPosKind::Hyphen : BreakPosKind::Plain;
            if (!post.isEmpty()) {
                if (ZuPtr<TextArea> piece = text->splitTextArea2(pre, post, kind)) {
                    cutBefore = piece.get();
                    text = piece;
                    byArea = false;
                    // The new piece begins with the post-break text, which stands before the rest of the text:
                    // later items of the area are found that much further on in the piece.
                    nextOffset = end - breakItem.getPostBreakText().length();
                }
            } else if (pre != whole) {
                const float spacing = text->getLetterWordSpacing().value;
                if (std::isnan(spacing) || 2.0f * spacing == 0.0f) {
                    text->splitTextArea2(pre, UnicodeString(), kind);
                } else {
                    // Each added character stands in an area of its own after the spacing of the last one.
                    const UnicodeString added = breakItem.getPreBreakText();
                    ZuPtr<TextArea> after = text;
                    float position =
                        float(text->getPosition(QmSide_start)) + float(text->getIPDimRange().value) + 2.0f * spacing;
                    for (int c = 0; c < added.length(); ++c) {
                        ZuPtr<TextArea> single = zu_cast<TextArea>(text->clone(true).get());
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
                    tracked = after.get();
                    text = after;
                }
            }
        }
        if (byArea) {
            // A text item names the area as it was; the cut follows the piece of it that holds the break now.
            Area* at = text && breakItem.area && breakItem.area->isTextArea() ? static_cast<Area*>(text.get())
                                                                              : breakItem.area.get();
            if (breakItem.hasFlag(ItemFlag::SpaceStartGlue | ItemFlag::SpaceEndGlue | ItemFlag::NonTextPenalty))
                cutBefore = at;
            else
                cutBefore = at ? areaAfter(at) : nullptr;
        }
        if (!cutBefore)
            return PIStatus::Done;
        later.holdThrough(firstAreaAfterNextBreak(k));
        ZuPtr<LineArea> newLine = line->splitLineArea2(cutBefore);
        if (!newLine)
            return PIStatus::Done;
        later.setLine(newLine.get());
        if (context && !context->splitLineArea(newLine.get(), widows))
            return PIStatus::Done;

        // The new line.
        const ParagraphItemNode* n = m_breaks[static_cast<std::size_t>(k) + 1];
        if (!std::isnan(float(n->lastLineSpacing)))
            newLine->setExtraWidth(n->lastLineSpacing);
        if (item(n->position).hasFlag(ItemFlag::JustifyForcedLine | ItemFlag::JustifyLastLine))
            newLine->setBreakMark(LineBreakMark::EndsInFlushZone);
        if (highlighting) {
            newLine->setBreakMark(LineBreakMark::Highlighted);
            newLine->setSavedBackgroundColor(line->getSavedBackgroundColor());
        }
        newLine->setBreakMark(LineBreakMark::TotalFit);
        newLine->setTotalFitBreakRef(decisive);
        newLine->setParagraphItems(this);
        line = newLine.get();
        if (k == lines - 2)
            return PIStatus::Done;

        // The lines beside a float must be the ones the search assumed.
        const int made = k + 1;
        const bool restartsLeft = !paragraph || paragraph->m_totalFitRestarts < s_floatRestartLimit;
        if (restartsLeft && m_intrusionDisplace != name::block && !m_intrusions.empty() &&
            m_intrusions[0].lineCount > 0 && made < m_intrusions.back().lineCount) {
            int e = static_cast<int>(m_intrusions.size()) - 1;
            while (e > 0 && m_intrusions[static_cast<std::size_t>(e - 1)].lineCount > made)
                --e;
            const float adjustment = getLineIntrusionAdjustment(line);
            const float t = ZuLength::tolerance();
            if (std::fabs(adjustment - float(m_intrusions[static_cast<std::size_t>(e)].width)) > t) {
                int reference = e;
                for (int j = e + 1; j < static_cast<int>(m_intrusions.size()); ++j) {
                    reference = j;
                    if (std::fabs(adjustment - float(m_intrusions[static_cast<std::size_t>(j)].width)) <= t) {
                        reference = j - 1;
                        break;
                    }
                }
                const int v = m_intrusions[static_cast<std::size_t>(reference)].lineCount;
                int j = static_cast<int>(m_intrusions.size()) - 1;
                for (; j >= 0 && v <= m_intrusions[static_cast<std::size_t>(j)].lineCount; --j)
                    m_intrusions[static_cast<std::size_t>(j)].lineCount += made - v;
                if (j >= 0 && m_intrusions[static_cast<std::size_t>(j)].lineCount > made)
                    m_intrusions[static_cast<std::size_t>(j)].lineCount = made;
                if (paragraph)
                    ++paragraph->m_totalFitRestarts;
                return PIStatus::FloatLinesChanged;
            }
        }
        textOffset = nextOffset;
    }
    return PIStatus::Done;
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
        const int penalty = settings ? settings->getPenaltyAvoidWidowWords() : 1000;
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
                const int raise = settings ? settings->getPenaltyAvoidWidowWordsWidth() : 800;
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
