// TotalFitPass: the search of total-fit breaking over a paragraph's items, and the choice of its breaks.
//
// Every legal break is tried against every active node; a feasible line is rated by its adjustment ratio,
// badness, fitness class and demerits, and the path of least total demerits wins (the first found on ties).
// A node whose line has grown overfull with nothing to shrink is dropped once a line that fits has beaten it at
// the same break: its lines only get longer, so it can never win again, and keeping it would make the search
// quadratic in the length of the paragraph.
#pragma once

#include "lines/ParagraphItems.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace GyrEngine::NewLineBreaking {

class TotalFitPass
{
public:
    TotalFitPass(ParagraphItems& items, LineArea* line);

    // The search and the choice of the breaks; runs the search a second time when the flush zone marks lines.
    PIStatus run();

private:
    struct Totals
    {
        float width = 0.0f;
        float stretch = 0.0f;
        float shrink = 0.0f;
    };
    struct Best
    {
        ParagraphItemNode* node = nullptr;
        double demerits = 0.0;
        double freeSpace = 0.0;
    };

    // What the active nodes give at one legal break: the best line of each fitness class, the least demerits of
    // all and of the lines that fit, and the lines that are overfull with nothing to shrink.
    struct CandidateBreaks
    {
        struct Tried
        {
            ParagraphItemNode* node;
            double demerits;
        };
        std::array<Best, 4> best;
        double minDemerits = 0.0;
        double minFitting = 0.0;
        std::vector<Tried> overfull;
    };

    // The search: each legal break is tried against the active nodes, the overfull lines it beats are dropped and
    // its best lines become active nodes, before the item joins the running totals.
    PIStatus search();
    void beginSearch(int count);
    void tryActiveNodes(int i, const ParagraphItem& item, float breakWidth, float endSpace, CandidateBreaks& breaks);
    void dropBeatenOverfullNodes(const CandidateBreaks& breaks);
    void activateBestBreaks(int i, const CandidateBreaks& breaks);
    void addToTotals(const ParagraphItem& item);
    PIStatus chooseBreaks();
    // Marks the lines that the flush zone justifies; true when it marked one.
    bool applyFlushZone();

    bool isCandidate(int i, float& breakWidth, float& endSpace) const;

    // What a legal break gives the line from every active node alike, read once for all of them: the loop over the
    // nodes writes them (and may grow the list of overfull lines), so each member it reads would be read again
    // for every node. The values and the order of the arithmetic are those of reading them in place.
    struct BreakTerms
    {
        // The candidate's penalty ends every line (a forced break): each node's line stops here.
        bool forced = false;
        // The line before a forced break is not stretched.
        bool unstretched = false;
        // Breaking before the word is weighed against the hyphenation zone: a flagged break that is not the last.
        bool againstZone = false;
        float zone = 0.0f;
        // The width from the start of the word that the candidate lies in to the running total.
        float wordSpan = 0.0f;
        // A glue candidate adds its own stretch to the line's.
        bool glue = false;
        double glueStretch = 0.0;
        // The running totals at the candidate.
        double stretch = 0.0;
        float shrink = 0.0f;
        double penalty = 0.0;
        // A flagged break that is not the last: consecutive hyphenated lines cost extra.
        bool ladder = false;
    };
    BreakTerms termsAt(const ParagraphItem& candidate, int i) const;
    double ratioOf(const BreakTerms& terms, const ParagraphItemNode& from, float diff,
                   bool& overfullWithoutShrink) const;
    double shrinkRatio(const BreakTerms& terms, const ParagraphItemNode& from, float diff,
                       bool& overfullWithoutShrink) const;
    // The demerits of the line from `from` to the candidate; every active node asks them at every legal break it
    // can reach, so the common part is written here, where the search loop takes it in.
    double demeritsOf(const BreakTerms& terms, const ParagraphItemNode& from, double ratio, FitnessClass fitness) const
    {
        double total = from.totalDemerits;
        if (from.totalDemerits < DBL_MAX) {
            const double badness = std::fabs(100.0 * ratio * ratio * ratio);
            const double p = terms.penalty;
            double d;
            if (p >= 0)
                d = (1.0 + badness + p) * (1.0 + badness + p);
            else if (p > s_forcedPenalty)
                d = (1.0 + badness) * (1.0 + badness) - p * p;
            else
                d = (1.0 + badness) * (1.0 + badness);
            if (std::abs(int(fitness) - int(from.fitness)) > 1)
                d += m_incompatibleFitness;
            total = from.totalDemerits + d;
        }
        // Consecutive hyphenated lines cost extra, and as many as the ladder count allows are never chosen.
        if (terms.ladder && from.position >= 0 &&
            m_items.m_items[static_cast<std::size_t>(from.position)].isFlagged() && total < DBL_MAX)
            return addHyphenationLadder(from, total);
        return total;
    }
    // Adds the cost of the run of hyphenated lines that the line from `from` would lengthen to `total`, or answers
    // DBL_MAX where the run would pass the ladder count.
    double addHyphenationLadder(const ParagraphItemNode& from, double total) const;
    float startSpaceOf(int position);
    // The width of line `n`, asked of the items once a search: every active node asks it at every legal break, so
    // the kept answer is read here, where the search loop sees it.
    float lineWidthOf(int n)
    {
        const auto index = static_cast<std::size_t>(n);
        if (index < m_lineWidths.size() && !std::isnan(m_lineWidths[index]))
            return m_lineWidths[index];
        return measureLineWidth(n);
    }
    // Asks the items for the width of line `n` and keeps it.
    float measureLineWidth(int n);
    Totals totalsAfterBreak(int i) const;
    void deactivate(ParagraphItemNode* node, ParagraphItemNode* before);
    int hyphenationLadderLimit() const;
    int finishingGlueIndex() const;

    ParagraphItems& m_items;
    LineArea* m_line;
    int m_looseness = 0;
    double m_incompatibleFitness = 3000.0;
    double m_consecutiveHyphenation = 3000.0;
    float m_shrinkRatio = 0.5f;
    int m_ladderLimit = 0;

    // State of one search.
    Totals m_totals;
    float m_wordStart = 0.0f;
    bool m_inWord = false; // the last item added is a box of the word that m_wordStart begins
    ParagraphItemNode* m_active = nullptr;
    ParagraphItemNode* m_activeTail = nullptr;
    ParagraphItemNode* m_deactivated = nullptr;
    std::vector<float> m_startSpace;   // by item index; NaN until asked
    std::vector<float> m_shrinkBefore; // the running shrink when item i is tried
    std::vector<float> m_lineWidths;   // by line number; NaN until asked
};

} // namespace GyrEngine::NewLineBreaking
