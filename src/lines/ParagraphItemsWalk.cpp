// Preparing a paragraph for total fit: the widths of its lines (indents, initial letters, intruding floats), the
// walk that turns its areas into items, and the items that close it.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/kinds/InlineAnchorArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "lines/FindBreakPosInParagraphText.h"
#include "lines/LineWalk.h"
#include "lines/ParagraphItems.h"
#include "lines/TotalFitPass.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/QmSettings.h"

#include <cmath>
#include <optional>

namespace GyrEngine::NewLineBreaking {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ItemType = ProgressItem::ItemType;

namespace {

// The smallest line height and font size must both exceed this. takeLineExtent refuses a paragraph
// at or below it, and a NaN fails the same comparison.
constexpr float s_leastExtent = 1.1920929e-07f;

float tolerance()
{
    return ZuLength::tolerance();
}

// a - b, made only while a is a number.
float minus(float a, float b)
{
    return std::isnan(a) ? a : a - b;
}

// The counterpart of minus. A NaN in a comes back as it stands, while a NaN in b still spoils the
// result, so callers pass the running width first.
float plus(float a, float b)
{
    return std::isnan(a) ? a : a + b;
}

ZuLength unsuppressedValue(const QmSpace& space)
{
    return space.suppressed ? ZuLength(0.0f) : space.range.value;
}

// A value of another kind gives an empty name, so callers may compare with a keyword without
// testing the kind first. takeLastLineRules reads an empty name like auto.
ZuName keywordOf(const ZuValue& value)
{
    return value.isName() ? value.getNameValue() : ZuName();
}

// A length given as 100000 mm: the stretch that nothing exhausts.
ZuLength unlimitedStretch()
{
    return ZuLength(100000.0, ZuCommonNS::ZuUnitType::mm);
}

// The area kinds that the walk takes as one box (or, for an inline area, enters).
bool isInlineContainer(ZuName areaName)
{
    return areaName == name::GraphicViewport || areaName == name::Inline || areaName == name::InlineViewport;
}

} // namespace

// The walk over a paragraph's areas, which appends the items of everything that is not text and has the text
// areas append theirs.
class ParagraphWalk
{
public:
    ParagraphWalk(ParagraphItems& items, LineArea* line) : m_items(items), m_line(line) {}

    // PIStatus::Broken is the answer for success here: the walk reached the end, or the line has
    // no child. makeParagraphsIntoLines takes every other status as a refusal.
    PIStatus run();
    void closeItems();

private:
    // Nothing when the walk may go on, else the status that refuses the paragraph.
    std::optional<PIStatus> openEdge(InlineProgressItem& walk);
    void closeEdge(const InlineProgressItem& walk);

    ParagraphItems& m_items;
    LineArea* m_line;
};

// The walk is left at the Open edge only for an inline that is entered, so that its children come
// next. Whatever is handled whole or skipped moves it to the Close edge, and the step in run()
// then goes past the area without visiting that edge.
std::optional<PIStatus> ParagraphWalk::openEdge(InlineProgressItem& walk)
{
    Area* area = walk.getEditableArea();
    const ZuName areaName = area->getAreaName();
    if (areaName == name::InlineAnchor) {
        const auto* anchor = zu_cast<InlineAnchorArea>(area);
        Area* anchored = anchor ? anchor->getFloatArea() : nullptr;
        if (anchored && anchored->getAreaName() == name::RelativeFloat) {
            m_items.m_unsupportedArea = area;
            return PIStatus::IntrudedFloat;
        }
        // An anchor with no relative float adds no items, and nothing inside it is visited.
        walk = InlineProgressItem(area, ItemType::Close);
        return std::nullopt;
    }
    if (areaName == name::FormField || areaName == name::BidiOverride) {
        m_items.m_unsupportedArea = area;
        return PIStatus::UnsupportedArea;
    }
    if (areaName == name::Leader) {
        m_items.m_unsupportedArea = area;
        return PIStatus::Leader;
    }
    if (areaName == name::Ruby) {
        m_items.m_unsupportedArea = area;
        return PIStatus::Ruby;
    }
    if (isInlineContainer(areaName)) {
        const KeepStrength keep = walk.getKeepStrengthWithPrevious(nullptr);
        const bool keptWithPrevious = keep > KeepStrength::Breakable;
        const QmSpace spaceStart = area->getSpace(QmSide_start);
        // Both spaces are pushed even when they are suppressed or zero, because closeEdge pops one
        // of each for every container. A push left out here would give an outer inline the spaces
        // of an inner one.
        m_items.m_spaceStartStack.push_back(spaceStart);
        m_items.m_spaceEndStack.push_back(area->getSpace(QmSide_end));
        if (!spaceStart.suppressed && float(spaceStart.range.value) != 0.0f) {
            const QmLengthRange& r = spaceStart.range;
            ParagraphItem* glue;
            if (spaceStart.kind != QmSpace::SSFixed) {
                // The optimum is the width and the distances to the limits are the give. A space
                // of minimum 2, optimum 4 and maximum 7 becomes a glue of width 4, stretch 3 and
                // shrink 2.
                glue = m_items.piGlue(r.optimum, float(r.maximum) - float(r.optimum),
                                      float(r.optimum) - float(r.minimum), area, 0, 0, keptWithPrevious);
                glue->flags |= ItemFlag::SpaceStartGlue;
            } else {
                // A fixed space must not stretch, so a box carries its width and the empty glue
                // before it only carries the keep. closeItems counts on this order when it removes
                // the box and then the glue under it.
                m_items.piGlue(0.0f, 0.0f, 0.0f, area, 0, 0, keptWithPrevious)->flags |= ItemFlag::SpaceStartGlue;
                if (ParagraphItem* box = m_items.piBox(r.optimum, nullptr, 0, 0, 0.0f, 0.0f))
                    box->flags |= ItemFlag::SpaceStartBox;
            }
        }
        const ZuLength startEdge = area->getBorderPlusPadding(QmSide_start);
        if (float(startEdge) != 0.0f)
            m_items.piBoxNonChar(startEdge);
        const bool entered = areaName == name::Inline && !area->hasFlag(AreaFlag::FixedIPDim);
        if (entered)
            return std::nullopt;
        // Taken whole: one box, with a break before it unless the keep forbids one.
        const int last = m_items.itemCount() - 1;
        // No second penalty is added where the last item already allows a break. The test for an
        // empty list comes first, so that isLegalBreakPoint is not asked about index -1.
        if ((last < 0 || !m_items.isLegalBreakPoint(last)) && keep < KeepStrength::Forbidden) {
            QmSettings* settings = m_line->getSettings();
            m_items.piPenalty(0.0f, settings ? settings->getPenaltyNonText() : 50, area, 0, 0)->flags |=
                ItemFlag::NonTextPenalty;
        }
        m_items.piBox(area->getIPDimRange().optimum, area, 0, 0, 0.0f, 0.0f);
        walk = InlineProgressItem(area, ItemType::Close);
        // The loop in run() steps past this Close edge without seeing it, so it is closed here.
        // Otherwise the end border and space would be lost and the two stacks would keep an entry
        // too many.
        closeEdge(walk);
        return std::nullopt;
    }
    if (!area->isTextArea()) {
        m_items.m_unsupportedArea = area;
        return PIStatus::UnsupportedArea;
    }
    // Only a text that is a single tab refuses the paragraph here; a tab among other characters
    // goes on to the itemising below. No unsupported area is recorded for this status.
    if (const UnicodeString& text = static_cast<TextArea*>(area)->getTextRef(); text.length() == 1 && text[0] == u'\t')
        return PIStatus::Tab;
    // The items are appended while it is made; nothing of it is kept.
    FindBreakPosInParagraphText(m_line, static_cast<TextArea*>(area)); // NOLINT(bugprone-unused-raii)
    walk = InlineProgressItem(area, ItemType::Close);
    return std::nullopt;
}

void ParagraphWalk::closeEdge(const InlineProgressItem& walk)
{
    const Area* area = walk.getArea();
    if (!isInlineContainer(area->getAreaName()) || m_items.m_spaceEndStack.empty())
        return;
    // Finds the first glue of the run that ends the list, so that the end border and space can be
    // put before trailing spaces. With box, glue, glue the index goes from 2 to 1; it stays -1
    // when the last item is no glue.
    int at = -1;
    if (!m_items.m_items.empty() && m_items.m_items.back().isGlue()) {
        at = m_items.itemCount() - 1;
        while (at > 0 && m_items.m_items[static_cast<std::size_t>(at - 1)].isGlue())
            --at;
    }
    const ZuLength endEdge = area->getBorderPlusPadding(QmSide_end);
    if (float(endEdge) != 0.0f && m_items.piBoxNonChar(endEdge))
        m_items.piLastMoveTo(at);

    const QmSpace spaceEnd = m_items.m_spaceEndStack.back();
    if (!spaceEnd.suppressed && float(spaceEnd.range.value) != 0.0f) {
        const QmLengthRange& r = spaceEnd.range;
        ProgressItem next = walk.getNextItem();
        // The keep belongs to whatever follows the container, so the next item is asked. At the
        // end of the walk there is none, and the glue allows a break.
        const bool noBreak = !next.isNone() && next.getKeepStrengthWithPrevious(nullptr) > KeepStrength::Breakable;
        float width = r.optimum;
        float stretch = float(r.maximum) - float(r.optimum);
        float shrink = float(r.optimum) - float(r.minimum);
        if (spaceEnd.kind == QmSpace::SSFixed) {
            if (ParagraphItem* box = m_items.piBox(r.optimum, nullptr, 0, 0, 0.0f, 0.0f)) {
                box->flags |= ItemFlag::SpaceEndBox;
                m_items.piLastMoveTo(at);
                // The box now holds the optimum, so the glue must not count it again. If piBox
                // gave no box, the glue keeps the full width.
                width = 0.0f;
                shrink = 0.0f;
            }
        }
        ParagraphItem* glue = m_items.piGlue(width, stretch, shrink, walk.getEditableArea(), 0, 0, noBreak);
        if (!zu_cast<InlineArea>(walk.getEditableArea()))
            glue->flags |= ItemFlag::SpaceEndGlue;
    }
    // Pairs with the two pushes in openEdge, and must happen whether or not the space gave any
    // items.
    m_items.m_spaceStartStack.pop_back();
    m_items.m_spaceEndStack.pop_back();
}

PIStatus ParagraphWalk::run()
{
    Area* first = m_line->getFirstChildArea();
    if (!first)
        return PIStatus::Broken;
    // Itemising reads the keep at the end of every text; it changes no object and no tree.
    KeepTraitMemo keeps;
    for (InlineProgressItem walk(first, ItemType::Open); !walk.isNone(); stepForward(walk)) {
        if (walk.getType() == ItemType::Open) {
            if (std::optional<PIStatus> refused = openEdge(walk))
                return *refused;
        } else if (walk.getType() == ItemType::Close) {
            closeEdge(walk);
        } else if (walk.isContentItem() && !walk.getArea()->isTextArea()) {
            m_items.m_unsupportedArea = walk.getEditableArea();
            return PIStatus::UnsupportedArea;
        }
    }
    return PIStatus::Broken;
}

// Call this only after run() has succeeded, and before closeTheLastLine, which reads the hanging
// mark saved here.
void ParagraphWalk::closeItems()
{
    auto& items = m_items.m_items;
    // No glue after the last box: the paragraph's end breaks there. A hanging mark on it moves to the end.
    ZuLength hangWidth = 0.0f;
    std::uint32_t hangBits = 0;
    auto remember = [&](const ParagraphItem& glue) {
        // The first marked glue wins; later ones are ignored once the bits are set.
        if (!hangBits && glue.hasFlag(ItemFlag::HangMask)) {
            hangBits = glue.flags & ItemFlag::HangMask;
            hangWidth = glue.width;
        }
    };
    std::vector<ParagraphItem> kept;
    // Glues after the last box are dropped and the other items keep their order. For box, glue,
    // penalty, glue with m_afterLastBox at 1, the box and the penalty remain.
    for (int j = m_items.m_afterLastBox; j < m_items.itemCount(); ++j) {
        if (items[static_cast<std::size_t>(j)].isGlue())
            remember(items[static_cast<std::size_t>(j)]);
        else
            kept.push_back(std::move(items[static_cast<std::size_t>(j)]));
    }
    if (m_items.m_afterLastBox < m_items.itemCount()) {
        items.resize(static_cast<std::size_t>(std::max(m_items.m_afterLastBox, 0)));
        for (ParagraphItem& item : kept)
            items.push_back(std::move(item));
    }
    // An inline that opens at the very end leaves the box of its fixed start space with nothing
    // after it. Each such box goes together with one glue before it, and the loop repeats for
    // nested inlines.
    while (!items.empty() && items.back().hasFlag(ItemFlag::SpaceStartBox)) {
        items.pop_back();
        if (!items.empty() && items.back().isGlue()) {
            remember(items.back());
            items.pop_back();
        }
    }
    m_items.m_closingHangBits = hangBits;
    m_items.m_closingHangWidth = hangWidth;
}

ZuLength ParagraphItems::getLineIntrusionAdjustment(LineArea* line)
{
    return float(line->getIntrusionAdjustment(QmSide_end)) + float(line->getIntrusionAdjustment(QmSide_start));
}

// Uses m_lineHeight, so takeLineExtent must have run. The depth is divided by the line height and
// rounded up: 30 over 12 is 2.5, so 3 lines. The small amount taken off first keeps a depth of
// exactly 2 lines from becoming 3 through rounding. An unknown float or a line height that is not
// positive gives 0.
int ParagraphItems::getIntrudeLineCount(const LineArea* line, int k) const
{
    const auto& floats = line->getIntrusionFloats();
    if (k < 0 || k >= static_cast<int>(floats.size()) || !(float(m_lineHeight) > 0.0f))
        return 0;
    const double lines = double(floats[static_cast<std::size_t>(k)].bottom) / double(m_lineHeight) -
                         double(ZuLength(0.001, ZuCommonNS::ZuUnitType::mm));
    return lines <= 0.0 ? 0 : static_cast<int>(std::ceil(lines));
}

// Lines count from 1. m_lineWidth is the widest case, already enlarged by the first indent, the
// footnote reduction and the first intrusion, so this method takes off again what does not belong
// to line n.
ZuLength ParagraphItems::getLineWidth(int n, LineArea* line) const
{
    float width = plus(m_lastLineEndIndent, m_lineWidth);
    if (n < 1)
        return width;
    int k = 0;
    // With this mark the numbering is shifted by one, so k = 1 makes line n stand for line n + 1
    // of the paragraph. That is why the indent ends at n >= m_textIndentLines here, against n >
    // m_textIndentLines below.
    if (line->getBreakMarks() & LineBreakMark::FirstLineAlone) {
        k = 1;
        if (m_textIndentLines != 0 && n >= m_textIndentLines)
            width = plus(width, m_textIndent);
    } else if (n != 1 && n <= m_textIndentLines) {
        width = minus(width, m_textIndent);
    }
    if (!line->isCSS())
        if (FObject* fo = line->getFObject())
            width = minus(width, fo->getInitialLettersEndIndent(k + n - 1, k));
    if (n == 1)
        width = minus(width, m_firstLineReduction);
    if (m_intrusions.empty())
        return width;
    if (m_intrusionDisplace == name::block || n <= m_intrusions[0].lineCount)
        return minus(width, m_intrusions[0].width);
    for (std::size_t j = 1; j < m_intrusions.size(); ++j)
        if (n <= m_intrusions[j].lineCount)
            return minus(width, m_intrusions[j].width);
    return width;
}

// The order of the steps matters: the intrusions need the line height and the first-line
// reduction, and the width test needs the width they have enlarged. Each refusal returns before
// the search starts.
PIStatus ParagraphItems::makeParagraphsIntoLines(LineArea* line)
{
    forgetTheLastParagraph();
    if (!takeLineExtent(line))
        return PIStatus::NoExtent;
    const ZuLength firstIndent = takeLineWidth(line);
    takeIntrusions(line);
    if (FContext* context = line->getFContext())
        context->m_totalFitRestarted = false;

    QmSettings* settings = line->getSettings();
    // The limit is a multiple of the font size. Without settings it is 8, so text of size 10 is
    // refused at a width of 80 or less.
    const float leastWidth = (settings ? settings->getBpilMinimumLineWidth() : 8.0f) * float(m_fontSize);
    if (!(float(m_fontSize) > 0.0f) || float(m_lineWidth) <= leastWidth)
        return PIStatus::NarrowerWidth;
    takeSearchRules(line->getFObject());
    // The indent must be the first item, since takeLineWidth added the same amount to the line
    // width.
    piBoxNonChar(firstIndent);
    takeLastLineRules(line->getFObject());

    ParagraphWalk walk(*this, line);
    if (const PIStatus refused = walk.run(); refused != PIStatus::Broken)
        return refused;
    walk.closeItems();
    if (itemCount() < 2)
        return PIStatus::SingleLine;
    avoidWidowWords(line);
    closeTheLastLine();
    return TotalFitPass(*this, line).run();
}

void ParagraphItems::forgetTheLastParagraph()
{
    // A walk that was refused returns midway and may leave items and stacked spaces behind, so
    // everything is emptied before the next paragraph.
    m_items.clear();
    deletePiNodes();
    m_breaks.clear();
    m_spaceStartStack.clear();
    m_spaceEndStack.clear();
    m_afterLastBox = 0;
    m_unsupportedArea = nullptr;
    m_lineWidthWidened = false;
}

// The extent of one line, its spaces included in XSL-FO, and its font size; false when either is too small.
bool ParagraphItems::takeLineExtent(const LineArea* line)
{
    const QmLengthRange height = line->getBPDimRange();
    m_lineHeight = height.value;
    if (!line->isCSS())
        m_lineHeight = float(m_lineHeight) + float(unsuppressedValue(line->getSpace(QmSide_after))) +
                       float(unsuppressedValue(line->getSpace(QmSide_before)));
    m_fontSize = line->getFontSize();
    return float(m_lineHeight) > s_leastExtent && float(m_fontSize) > s_leastExtent;
}

// The width of the lines, with the first line's indent and what a footnote beside it takes; the indent is
// answered.
ZuLength ParagraphItems::takeLineWidth(LineArea* line)
{
    m_textIndent = line->getTextIndent();
    m_intrusionDisplace = keywordOf(line->getTrait(fp::intrusion_displace));
    const ZuLength firstIndent = line->isFirstLine() ? m_textIndent : ZuLength(0.0f);
    // The indent is added because it is itemised as a box: 180 of text width and an indent of 20
    // make 200, and the box uses up the 20.
    m_lineWidth = tolerance() + float(firstIndent) + float(line->getIPDimRange().value);
    m_firstLineReduction = 0.0f;
    if (line->hasFlag3(AreaFlag3::LineFootnoteOffset)) {
        m_firstLineReduction = line->getIntrusionAdjustment(QmSide_start);
        m_lineWidth = plus(m_lineWidth, m_firstLineReduction);
    }
    return firstIndent;
}

// The floats beside the paragraph: the counts an earlier attempt saved, or those the float depths give.
void ParagraphItems::takeIntrusions(LineArea* line)
{
    // One default entry is present even without floats, so getLineWidth can read entry 0.
    m_intrusions.assign(1, IntrusionFloat1{});
    if (!line->hasFlag3(AreaFlag3::LineIntrusionRecorded))
        return;
    // The footnote's share was already added to the line width, and is taken out here so that it
    // does not count twice.
    m_intrusions[0].width = float(getLineIntrusionAdjustment(line)) - float(m_firstLineReduction);
    if (!(float(m_intrusions[0].width) > 0.0f))
        return;
    FObject* fo = line->getFObject();
    std::vector<int>* saved = nullptr;
    const int counter = fo ? fo->m_lineCounter : 0;
    // The counter starts at 1 and the saved lists at 0. An empty list counts as nothing saved, and
    // the depths are used instead.
    if (fo && counter >= 1 && counter <= static_cast<int>(fo->m_lineIntrusions.size()) &&
        !fo->m_lineIntrusions[static_cast<std::size_t>(counter - 1)].empty())
        saved = &fo->m_lineIntrusions[static_cast<std::size_t>(counter - 1)];
    auto countOf = [&](int j) {
        return saved && j < static_cast<int>(saved->size()) ? (*saved)[static_cast<std::size_t>(j)]
                                                            : getIntrudeLineCount(line, j);
    };
    m_intrusions[0].lineCount = countOf(0);
    if (m_intrusions[0].lineCount >= 1) {
        // Widened once here; getLineWidth takes the width off again for the lines beside the
        // float, so the lines below it get the full measure.
        m_lineWidth = plus(m_lineWidth, m_intrusions[0].width);
        const auto& floats = line->getIntrusionFloats();
        if (m_intrusionDisplace != name::block && floats.size() >= 2) {
            m_intrusions.resize(floats.size());
            for (std::size_t j = 1; j < floats.size(); ++j)
                m_intrusions[j] = {countOf(static_cast<int>(j)), floats[j].width};
        }
    }
    // Saved counts serve one attempt only. They may be cleared only now, because countOf reads
    // them up to this point.
    if (saved)
        saved->clear();
}

// What only the search reads: the hyphenation zone and the lines the text indent applies to. A paragraph too
// narrow for total fit (the text of most narrow table cells) is refused before they are read.
void ParagraphItems::takeSearchRules(const FObject* fo)
{
    m_hyphenationZone = fo ? ZuLength(fo->getHyphanationZone()) : ZuLength::autoLength();
    m_textIndentLines = fo ? fo->getTextIndentLines() : 0;
}

// What the paragraph asks of its last line and of a lone last word.
void ParagraphItems::takeLastLineRules(FObject* fo)
{
    m_lastLineEndIndent = 0.0f;
    m_avoidWidowWords = false;
    m_avoidWidowWordsWidth = ZuLength::autoLength();
    m_flushZone = ZuLength::autoLength();
    m_matchLastLineSpacing = m_lastLineAsOthers = false;
    if (!fo)
        return;
    const ZuLength endIndent = QmLengthRange::lengthOf(fo->getComputedProperty(fp::last_line_end_indent));
    // A NaN would pass the test against zero in closeTheLastLine and become the width of a box, so
    // it is turned into no indent.
    m_lastLineEndIndent = std::isnan(float(endIndent)) ? ZuLength(0.0f) : endIndent;
    ZuLength widowWidth = ZuLength::autoLength();
    m_avoidWidowWords = fo->getAvoidWidowWords(&widowWidth) != 0;
    m_avoidWidowWordsWidth = widowWidth;
    const ZuName align = keywordOf(fo->getComputedProperty(fp::text_align));
    const ZuName alignLast = keywordOf(fo->getComputedProperty(fp::text_align_last));
    if (align == name::justify && alignLast != name::justify)
        m_flushZone = fo->getFlushZone();
    m_matchLastLineSpacing = alignLast != name::justify && align == name::justify &&
                             isTrueKeyword(keywordOf(fo->getComputedProperty(fp::match_last_line_spacing)));
    const ZuName asOthers = keywordOf(fo->getComputedProperty(fp::last_line_as_others));
    // Without an explicit choice, the last line is set like the others only if both alignments are
    // justify or both are center. Justify with a last line of start gives false, and so does start
    // with start.
    if (asOthers == name::auto_ || asOthers.isEmpty())
        m_lastLineAsOthers = (align == name::justify || align == name::center) && alignLast == align;
    else
        m_lastLineAsOthers = isTrueKeyword(asOthers);
}

// The items that end the paragraph's last line: its end indent, the glue that fills it unless it is set as the
// others, and the forced break, which carries what hangs past the line's end.
void ParagraphItems::closeTheLastLine()
{
    // A text that ends in a forced break would otherwise have a second one added after it, and
    // with it an empty line. The empty box takes its place.
    if (!m_items.empty() && m_items.back().isForcedPenalty()) {
        m_items.pop_back();
        piBox(0.0f, nullptr, 0, 0, 0.0f, 0.0f);
    }
    if (float(m_lastLineEndIndent) != 0.0f)
        piBox(m_lastLineEndIndent, nullptr, 0, 0, 0.0f, 0.0f);
    if (!m_lastLineAsOthers)
        piGlue(0.0f, unlimitedStretch(), 0.0f, nullptr, 0, 0, false)->flags |= ItemFlag::FinishingGlue;
    // This penalty must stay the last item, since the paragraph ends at it.
    ParagraphItem* last = piFlaggedPenalty(0.0f, s_forcedPenalty, nullptr, 0, 0, UnicodeString(), UnicodeString());
    last->flags |= m_closingHangBits;
    // A penalty has no stretch of its own to give, so the field carries the width of the hanging
    // mark, valid only when the hang bits are set.
    if (m_closingHangBits)
        last->stretch = m_closingHangWidth;
}

} // namespace GyrEngine::NewLineBreaking
