// The search of total-fit breaking: active nodes, adjustment ratios, fitness classes, demerits and consecutive
// hyphens; then the choice of the best path, looseness, overflow, forced hanging and the flush zone.
#include "lines/TotalFitPass.h"

#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace GyrEngine::NewLineBreaking {

namespace name = ZuCommonNS::name;

namespace {

// The single-precision constants of the ratio rules, widened as the rules use them.
constexpr double s_leastStretch = static_cast<double>(0.01f);
// Divisor for an overfull line without shrink: an excess of 2 gives a ratio of about 20000, which
// counts as very loose.
constexpr double s_leastShrink = static_cast<double>(0.0001f);

float tolerance()
{
    return ZuLength::tolerance();
}

} // namespace

// Without settings the defaults in the class stay in force: looseness 0, both demerits 3000 and a
// shrink ratio of 0.5.
TotalFitPass::TotalFitPass(ParagraphItems& items, LineArea* line) : m_items(items), m_line(line)
{
    if (QmSettings* settings = line->getSettings()) {
        m_looseness = settings->getLoosenessLines();
        m_incompatibleFitness = settings->getDemeritIncompatibleFitness();
        m_consecutiveHyphenation = settings->getDemeritConsecutiveHyphenation();
        m_shrinkRatio = settings->getShirinkAdjustmentRatio(items.m_avoidWidowWords);
    }
}

// Searches, chooses the path, then lets the flush zone mark lines. The marks change how items
// stretch, so a marked paragraph is searched afresh with its nodes and breaks cleared. A paragraph
// that fits on one line leaves with SingleLine before the flush zone is looked at.
PIStatus TotalFitPass::run()
{
    // The flush-zone step switches itself off, so the search runs at most twice.
    for (;;) {
        PIStatus status = search();
        if (status != PIStatus::Broken)
            return status;
        status = chooseBreaks();
        if (status != PIStatus::Broken)
            return status;
        if (std::isnan(float(m_items.m_flushZone)) && !m_items.m_matchLastLineSpacing)
            return PIStatus::Broken;
        if (!applyFlushZone())
            return PIStatus::Broken;
        m_items.clearParagraphItemNode();
        m_items.m_breaks.clear();
        // With no zone left, applyFlushZone cannot mark again. It may still run in the second
        // round when last-line spacing is matched, which stores the spacing on the new nodes
        // before the loop ends.
        m_items.m_flushZone = ZuLength::autoLength();
    }
}

int TotalFitPass::hyphenationLadderLimit() const
{
    const ZuValue ladder = m_line->getTrait(fp::hyphenation_ladder_count);
    // A count below 1 is raised to 1, which still allows single hyphenated lines but no two in a
    // row.
    if (ladder.isNumber())
        return std::max(ladder.getIntegerValue(), 1);
    return INT_MAX;
}

// Tells whether a line may end at item `i`. Glue qualifies only directly after a box and adds no
// width, since it vanishes at the break; a penalty below the forbidden value adds its own width.
// `endSpace` is the space at the end of the preceding box, which boxes keep in their shrink field.
bool TotalFitPass::isCandidate(int i, float& breakWidth, float& endSpace) const
{
    const ParagraphItem& item = m_items.m_items[static_cast<std::size_t>(i)];
    const ParagraphItem* before = i > 0 ? &m_items.m_items[static_cast<std::size_t>(i - 1)] : nullptr;
    if (item.type == ParagraphItemType::Glue) {
        if (item.penalty >= s_forbiddenPenalty || !before || !before->isBox())
            return false;
        breakWidth = 0.0f;
        endSpace = before->shrink;
        return true;
    }
    if (item.isBox() || item.isGlue() || item.penalty >= s_forbiddenPenalty)
        return false;
    breakWidth = item.width;
    endSpace = before && before->isBox() ? float(before->shrink) : 0.0f;
    return true;
}

// Finds the space at the start of the first box after a break, which boxes keep in their stretch
// field. The answer is cached by item index, and a negative position, the paragraph's start, is
// read as 0.
float TotalFitPass::startSpaceOf(int position)
{
    const int from = std::max(position, 0);
    float& cached = m_startSpace[static_cast<std::size_t>(from)];
    if (!std::isnan(cached))
        return cached;
    float space = 0.0f;
    for (int j = from; j < m_items.itemCount(); ++j) {
        const ParagraphItem& item = m_items.m_items[static_cast<std::size_t>(j)];
        if (item.isBox()) {
            space = item.stretch;
            break;
        }
        // A later forced break ends the line before any box is reached, so the space is 0. The
        // break at `position` itself is passed over.
        if (j > position && item.isPenalty() && item.penalty < s_forcedPenalty + 1)
            break;
    }
    cached = space;
    return space;
}

TotalFitPass::BreakTerms TotalFitPass::termsAt(const ParagraphItem& candidate, int i) const
{
    BreakTerms terms;
    const bool last = i >= m_items.itemCount() - 1;
    terms.forced = candidate.penalty < s_forcedPenalty + 1;
    // JustifyForcedLine, set by applyFlushZone, lifts this rule in the second search, so that the
    // marked line is stretched like others.
    terms.unstretched = candidate.type == ParagraphItemType::Penalty && candidate.penalty <= s_forcedPenalty &&
                        !m_items.m_lastLineAsOthers && !candidate.hasFlag(ItemFlag::JustifyForcedLine);
    terms.zone = float(m_items.m_hyphenationZone);
    terms.againstZone = candidate.isFlagged() && !std::isnan(terms.zone) && !last;
    terms.wordSpan = m_totals.width - m_wordStart;
    terms.glue = candidate.type == ParagraphItemType::Glue;
    terms.glueStretch = double(candidate.stretch);
    terms.stretch = double(m_totals.stretch);
    terms.shrink = m_totals.shrink;
    terms.penalty = candidate.penalty;
    terms.ladder = candidate.isFlagged() && !last;
    return terms;
}

// Rates a line that is too long by the shrink gathered since `from`. Only ratios down to -1 are
// scaled: with a factor of 0.5, an excess of 2 against a shrink of 4 gives -0.5 and then -0.25. A
// ratio of -1.5 must stay unscaled, because -0.75 would pass for a feasible line in
// tryActiveNodes.
double TotalFitPass::shrinkRatio(const BreakTerms& terms, const ParagraphItemNode& from, float diff,
                                 bool& overfullWithoutShrink) const
{
    const float shrink = terms.shrink - float(from.totalShrink);
    if (shrink > 0.0f) {
        double ratio = double(diff) / double(shrink);
        if (ratio >= -1.0)
            ratio *= m_shrinkRatio;
        return ratio;
    }
    // An overfull line that cannot shrink stays feasible, as a very loose line of huge badness.
    overfullWithoutShrink = true;
    return -double(diff) / s_leastShrink;
}

// Answers 0 for an exact fit, a positive ratio for stretching and a negative one for shrinking.
// DBL_MAX refuses this break for the node but leaves the node active for later ones.
double TotalFitPass::ratioOf(const BreakTerms& terms, const ParagraphItemNode& from, float diff,
                             bool& overfullWithoutShrink) const
{
    if (terms.unstretched) {
        // The line before a forced break is not stretched.
        return diff >= 0.0f ? 0.0 : shrinkRatio(terms, from, diff, overfullWithoutShrink);
    }
    // For example, a word span of 12 and free space of 5 leave 17, so a zone of 20 refuses the
    // break.
    if (terms.againstZone && terms.zone >= terms.wordSpan + diff)
        return DBL_MAX; // breaking before the word leaves no more room than the zone
    if (diff > 0.0f) {
        double stretch = terms.stretch - double(from.totalStretch);
        // The running totals do not yet hold the candidate, so its stretch is added here.
        if (terms.glue)
            stretch += terms.glueStretch;
        // Keeps the division finite: free space of 1 with no stretch gives a ratio of about 100,
        // poor but still feasible.
        if (stretch < s_leastStretch)
            stretch = s_leastStretch;
        return double(diff) / stretch;
    }
    if (diff < 0.0f)
        return shrinkRatio(terms, from, diff, overfullWithoutShrink);
    return 0.0;
}

// Walks back over the hyphenated lines that end at `from`, adding the cost once for each. If
// `from` and the node before it are both flagged, a cost of 3000 adds 6000. With a limit of 2,
// that same third hyphenated line in a row gets DBL_MAX instead.
double TotalFitPass::addHyphenationLadder(const ParagraphItemNode& from, double total) const
{
    const ParagraphItemNode* m = &from;
    int k = 1;
    for (;;) {
        if (k >= m_ladderLimit)
            return DBL_MAX;
        total += m_consecutiveHyphenation;
        m = m->previous;
        if (!m || m->position < 0 || !m_items.m_items[static_cast<std::size_t>(m->position)].isFlagged())
            break;
        ++k;
    }
    return total;
}

// Gives the totals from which the next line is measured. Glue after the break up to the next box
// is counted as already spent: breaking at a glue of width 4 with a total of 100 stores 104, so
// the next line does not pay for it.
TotalFitPass::Totals TotalFitPass::totalsAfterBreak(int i) const
{
    Totals after = m_totals;
    for (int j = i; j < m_items.itemCount(); ++j) {
        const ParagraphItem& item = m_items.m_items[static_cast<std::size_t>(j)];
        // The break's own penalty does not stop the walk, but a later forced one does, since the
        // glue after that belongs to another line.
        if (item.isBox() || (j > i && item.isPenalty() && item.penalty < s_forcedPenalty + 1))
            break;
        if (item.isGlue()) {
            after.width += item.width;
            after.stretch += item.stretch;
            after.shrink += item.shrink;
        }
    }
    return after;
}

// Unlinks `node` from the active list; `before` must be its direct predecessor, or null for the
// head. The same link field then chains it into the deactivated list, so a caller that walks the
// list must read the next node first. The node itself lives on and can still be the previous node
// of a new one.
void TotalFitPass::deactivate(ParagraphItemNode* node, ParagraphItemNode* before)
{
    ParagraphItemNode* next = node->link;
    if (before)
        before->link = next;
    else
        m_active = next;
    if (m_activeTail == node)
        m_activeTail = before;
    node->link = m_deactivated;
    m_deactivated = node;
}

PIStatus TotalFitPass::search()
{
    const int count = m_items.itemCount();
    beginSearch(count);
    CandidateBreaks breaks;
    for (int i = 0; i < count; ++i) {
        const ParagraphItem& item = m_items.m_items[static_cast<std::size_t>(i)];
        // Recorded before the item joins the totals; chooseBreaks uses it to find how much shrink
        // a chosen line really has.
        m_shrinkBefore[static_cast<std::size_t>(i)] = m_totals.shrink;
        float breakWidth = 0.0f;
        float endSpace = 0.0f;
        if (isCandidate(i, breakWidth, endSpace)) {
            tryActiveNodes(i, item, breakWidth, endSpace, breaks);
            dropBeatenOverfullNodes(breaks);
            activateBestBreaks(i, breaks);
            // A forced break or a line too long to shrink can empty the list. No later item could
            // then start a line, so the search gives up.
            if (!m_active)
                return PIStatus::NoActiveNode;
        }
        addToTotals(item);
    }
    return PIStatus::Broken;
}

// Resets everything that depends on the items, since run may search twice and the flush zone
// changes stretch in between. The list starts with a single node for the paragraph's start.
void TotalFitPass::beginSearch(int count)
{
    m_ladderLimit = hyphenationLadderLimit();
    m_totals = {};
    m_wordStart = 0.0f;
    m_inWord = false;
    m_items.m_triedLines = 0;
    m_deactivated = nullptr;
    m_active = m_activeTail = m_items.createParagraphItemNode();
    m_startSpace.assign(static_cast<std::size_t>(count) + 1, NAN);
    m_shrinkBefore.assign(static_cast<std::size_t>(count), 0.0f);
    m_lineWidths.clear();
}

float TotalFitPass::measureLineWidth(int n)
{
    const auto index = static_cast<std::size_t>(n);
    // Slots added by growing are NaN, so line numbers skipped over are still measured when first
    // asked.
    if (index >= m_lineWidths.size())
        m_lineWidths.resize(index + 1, NAN);
    float& width = m_lineWidths[index];
    if (std::isnan(width))
        width = m_items.getLineWidth(n, m_line);
    return width;
}

// Rates the line from each active node to item `i` and keeps the best one per fitness class. The
// minima start at DBL_MAX, which the later steps read as nothing found.
void TotalFitPass::tryActiveNodes(int i, const ParagraphItem& item, float breakWidth, float endSpace,
                                  CandidateBreaks& breaks)
{
    for (Best& b : breaks.best)
        b.demerits = DBL_MAX;
    breaks.minDemerits = DBL_MAX;
    breaks.minFitting = DBL_MAX;
    breaks.overfull.clear();
    const BreakTerms terms = termsAt(item, i);
    const float totalWidth = m_totals.width;
    int tried = 0;
    ParagraphItemNode* before = nullptr;
    for (ParagraphItemNode* a = m_active; a;) {
        ParagraphItemNode* next = a->link;
        ++tried;
        // The spaces at both edges of the line are taken off. With a total of 340, a node at 100,
        // a hyphen of 5, an end space of 2 and a start space of 3, the line is 240 wide.
        const float width = (totalWidth - float(a->totalWidth)) + breakWidth - endSpace - startSpaceOf(a->position);
        const float lineWidth = lineWidthOf(a->line + 1);
        float diff = lineWidth - width;
        if (std::fabs(diff) < lineWidth / 10000.0f)
            diff = 0.0f;
        bool overfullWithoutShrink = false;
        const double ratio = ratioOf(terms, *a, diff, overfullWithoutShrink);
        bool removed = false;
        // Beyond its shrink a line only grows with further items, and a forced break ends every
        // line here, so in both cases the node leaves the list. It can still supply this break if
        // its ratio is feasible.
        if (ratio < -1.0 || terms.forced) {
            deactivate(a, before);
            removed = true;
        }
        if (ratio >= -1.0 && ratio < DBL_MAX) {
            FitnessClass fitness = ratio < -0.5   ? FitnessClass::Tight
                                   : ratio <= 0.5 ? FitnessClass::Decent
                                   : ratio <= 1.0 ? FitnessClass::Loose
                                                  : FitnessClass::VeryLoose;
            const double demerits = demeritsOf(terms, *a, ratio, fitness);
            Best& slot = breaks.best[static_cast<std::size_t>(fitness)];
            // The strict comparison keeps the first node on ties and never stores a line of
            // DBL_MAX demerits, as a refused hyphen run has.
            if (demerits < slot.demerits) {
                slot = {a, demerits, diff};
                breaks.minDemerits = std::min(breaks.minDemerits, demerits);
            }
            // A node removed above must not enter the list, or dropBeatenOverfullNodes would
            // unlink it a second time.
            if (overfullWithoutShrink && !removed)
                breaks.overfull.push_back({a, demerits});
            else if (!overfullWithoutShrink)
                breaks.minFitting = std::min(breaks.minFitting, demerits);
        }
        // After a removal the predecessor stays the same, since it now links to the next node.
        if (!removed)
            before = a;
        a = next;
    }
    m_items.m_triedLines += tried;
}

// While no fitting line has turned up, the overfull nodes are kept, so the paragraph does not lose
// its only path.
void TotalFitPass::dropBeatenOverfullNodes(const CandidateBreaks& breaks)
{
    // A line that is overfull with nothing to shrink, beaten here by a line that fits, only grows longer at the
    // breaks to come: its node is done.
    if (breaks.minFitting == DBL_MAX)
        return;
    for (const CandidateBreaks::Tried& tried : breaks.overfull) {
        if (tried.demerits <= breaks.minFitting)
            continue;
        // The predecessor is looked up afresh, because earlier removals in this loop may have
        // changed it.
        ParagraphItemNode* prior = nullptr;
        for (ParagraphItemNode* a = m_active; a && a != tried.node; a = a->link)
            prior = a;
        deactivate(tried.node, prior);
    }
}

// Appends up to four nodes for this break, one per fitness class. They are added after the active
// nodes were tried, so a new node is first measured at a later break.
void TotalFitPass::activateBestBreaks(int i, const CandidateBreaks& breaks)
{
    if (breaks.minDemerits == DBL_MAX)
        return;
    const Totals after = totalsAfterBreak(i);
    for (int c = 0; c < 4; ++c) {
        const Best& b = breaks.best[static_cast<std::size_t>(c)];
        // A class that trails the best by more than the fitness penalty cannot catch up through a
        // better match with the next line. With a minimum of 500 and a penalty of 3000, anything
        // above 3500 is dropped.
        if (b.demerits > breaks.minDemerits + m_incompatibleFitness)
            continue;
        ParagraphItemNode* node =
            m_items.createParagraphItemNode(i, b.node->line + 1, after.width, after.stretch, after.shrink,
                                            FitnessClass(c), b.demerits, b.node, nullptr, b.freeSpace);
        if (m_activeTail)
            m_activeTail->link = node;
        else
            m_active = node;
        m_activeTail = node;
    }
}

// Adds an item after it was tried as a break. The first box after a glue or penalty sets the word
// start, from which the hyphenation zone is measured.
void TotalFitPass::addToTotals(const ParagraphItem& item)
{
    if (item.isGlue()) {
        m_totals.width += item.width;
        m_totals.stretch += item.stretch;
        m_totals.shrink += item.shrink;
        m_inWord = false;
    } else if (item.isBox()) {
        if (!m_inWord)
            m_wordStart = m_totals.width;
        // A box counts with its start and end space; tryActiveNodes takes these off again at the
        // line's edges.
        m_totals.width += float(item.width) + float(item.stretch) + float(item.shrink);
        m_inWord = true;
    } else if (item.type == ParagraphItemType::Penalty) {
        m_inWord = false;
    }
}

// Answers -1 when no finishing glue exists, which applyFlushZone skips as a position not above 0.
int TotalFitPass::finishingGlueIndex() const
{
    for (int j = m_items.itemCount() - 1; j >= 0; --j)
        if (m_items.m_items[static_cast<std::size_t>(j)].hasFlag(ItemFlag::FinishingGlue))
            return j;
    return -1;
}

PIStatus TotalFitPass::chooseBreaks()
{
    ParagraphItemNode* best = nullptr;
    for (ParagraphItemNode* a = m_active; a; a = a->link)
        if (!best || a->totalDemerits < best->totalDemerits)
            best = a;
    // A best path without any line means that no break was taken.
    if (!best || best->line < 1)
        return m_line->isUnbreakable() ? PIStatus::SingleLine : PIStatus::Unbreakable;

    // Moves the line count towards the wanted change without passing it. With looseness 1 and
    // paths of 5 (the best), 6 and 7 lines, the 6-line path wins; if only 5 and 7 exist, 5 stays.
    // Equal counts are decided by demerits.
    if (m_looseness != 0) {
        int chosenDelta = 0;
        double chosenDemerits = DBL_MAX;
        ParagraphItemNode* chosen = best;
        for (ParagraphItemNode* a = m_active; a; a = a->link) {
            const int delta = a->line - best->line;
            if ((m_looseness <= delta && delta < chosenDelta) || (chosenDelta < delta && delta <= m_looseness) ||
                (delta == chosenDelta && a->totalDemerits < chosenDemerits)) {
                chosenDelta = delta;
                chosenDemerits = a->totalDemerits;
                chosen = a;
            }
        }
        best = chosen;
    }

    auto& breaks = m_items.m_breaks;
    // Filled backwards along the previous links, so that breaks[k] ends line k + 1.
    breaks.assign(static_cast<std::size_t>(best->line), nullptr);
    ParagraphItemNode* node = best;
    for (int k = best->line - 1; k >= 0 && node; --k, node = node->previous)
        breaks[static_cast<std::size_t>(k)] = node;

    const int count = m_items.itemCount();
    // An unbreakable line skips both the overflow check and the dropping of forced hanging.
    if (!m_line->isUnbreakable()) {
        const float t = tolerance();
        for (std::size_t k = 0; k < breaks.size(); ++k) {
            ParagraphItemNode* n = breaks[k];
            const ParagraphItemNode* previous = k > 0 ? breaks[k - 1] : nullptr;
            // Overflow: the line is too long even with all of its own shrink.
            const float lineShrink = m_shrinkBefore[static_cast<std::size_t>(n->position)] -
                                     (previous ? float(previous->totalShrink) : 0.0f);
            if (float(n->freeSpace) < -t && lineShrink + float(n->freeSpace) < -t)
                return PIStatus::Overflow;
            ParagraphItem& breakItem = m_items.m_items[static_cast<std::size_t>(n->position)];
            if (breakItem.hasFlag(ItemFlag::HangForce)) {
                float x = float(n->totalWidth) - (previous ? float(previous->totalWidth) : 0.0f);
                const float f = n->freeSpace;
                if (n->position == count - 1)
                    x += float(breakItem.stretch);
                // Forced hanging is dropped where the punctuation fits inside the line anyway.
                if (x - f <= float(m_items.getLineWidth(static_cast<int>(k) + 1, m_line)))
                    breakItem.flags &= ~ItemFlag::HangEnd;
            }
        }
    }
    if (breaks.size() == 1)
        return PIStatus::SingleLine;
    return PIStatus::Broken;
}

// Looks at lines that end in a forced break or at the finishing glue and have space left. It marks
// those whose space is within the flush zone and stores the matched spacing on their nodes.
bool TotalFitPass::applyFlushZone()
{
    auto& breaks = m_items.m_breaks;
    const int count = m_items.itemCount();
    const int finishing = finishingGlueIndex();
    bool marked = false;
    for (std::size_t k = 0; k < breaks.size(); ++k) {
        ParagraphItemNode* n = breaks[k];
        int pos = n->position;
        const float f = n->freeSpace;
        // The last line ends at the finishing glue: its free space is what the flush zone weighs.
        if (pos == count - 1)
            pos = finishing;
        // Also skips the last line when there is no finishing glue, and lines that are exactly
        // full or overfull.
        if (pos <= 0 || !(f > 0.0f))
            continue;
        ParagraphItem& item = m_items.m_items[static_cast<std::size_t>(pos)];
        const bool forced = item.type == ParagraphItemType::Penalty && item.penalty < s_forcedPenalty + 1;
        if (!forced && !item.hasFlag(ItemFlag::FinishingGlue))
            continue;
        float average = 0.0f;
        if (m_items.m_matchLastLineSpacing && k >= 1) {
            const int before = k >= 2 ? breaks[k - 2]->position : 1;
            const int g1 = m_items.countGlues(before, breaks[k - 1]->position);
            const int g2 = m_items.countGlues(breaks[k - 1]->position, pos);
            if (g1 >= 1 && g2 >= 1) {
                // Applies the previous line's space per glue to this line, capped at its own free
                // space. If that line spreads 12 over 6 glues and this one has 4, the average is
                // 8; with 30 free, 22 is weighed against the zone.
                average = std::min(float(breaks[k - 1]->freeSpace) / float(g1) * float(g2), f);
                n->lastLineSpacing = average;
            }
        }
        if (!std::isnan(float(m_items.m_flushZone)) && f - average <= float(m_items.m_flushZone)) {
            if (forced) {
                item.flags |= ItemFlag::JustifyForcedLine;
            } else {
                m_items.m_items[static_cast<std::size_t>(n->position)].flags |= ItemFlag::JustifyLastLine;
                // Without the finishing glue's stretch, the next search must fill the last line
                // from its other glue. The change stays on the item.
                item.stretch = 0.0f;
            }
            marked = true;
        }
    }
    return marked;
}

} // namespace GyrEngine::NewLineBreaking
