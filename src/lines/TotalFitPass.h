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

    PIStatus search();
    PIStatus chooseBreaks();
    // Marks the lines that the flush zone justifies; true when it marked one.
    bool applyFlushZone();

    bool isCandidate(int i, float& breakWidth, float& endSpace) const;
    double ratioOf(const ParagraphItem& candidate, int i, const ParagraphItemNode& from, float diff,
                   bool& overfullWithoutShrink) const;
    double shrinkRatio(const ParagraphItemNode& from, float diff, bool& overfullWithoutShrink) const;
    double demeritsOf(const ParagraphItem& candidate, int i, const ParagraphItemNode& from, double ratio,
                      FitnessClass fitness) const;
    float startSpaceOf(int position);
    Totals totalsAfterBreak(int i) const;
    void deactivate(ParagraphItemNode* node, ParagraphItemNode* before);
    int hyphenationLadderLimit() const;
    ParagraphItemNode* finalLineNode() const;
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
    ParagraphItemNode* m_active = nullptr;
    ParagraphItemNode* m_activeTail = nullptr;
    ParagraphItemNode* m_deactivated = nullptr;
    std::vector<float> m_startSpace;   // by item index; NaN until asked
    std::vector<float> m_shrinkBefore; // the running shrink when item i is tried
};

} // namespace GyrEngine::NewLineBreaking
