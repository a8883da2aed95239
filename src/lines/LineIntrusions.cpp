/*
 * Stacks the floats of each side, then folds two such stacks into one list with cumulative widths.
 */
#include "lines/LineIntrusions.h"

#include <algorithm>

namespace GyrEngine::LineIntrusions {

void addToSide(Steps& side, LineArea::LineIntrusionFloat1 entry)
{
    // An equal reach is absorbed too, so bottoms stay strictly descending from front to back.
    while (!side.empty() && side.back().bottom <= entry.bottom) {
        entry.width = entry.width + side.back().width;
        side.pop_back();
    }
    side.push_back(entry);
}

Steps mergeSides(const Steps& a, const Steps& b)
{
    // Each side's entries run from the furthest reach up.
    Steps merged(a);
    merged.insert(merged.end(), b.begin(), b.end());
    std::stable_sort(merged.begin(), merged.end(), [](const auto& x, const auto& y) { return x.bottom < y.bottom; });
    Steps steps;
    for (const auto& entry : merged) {
        if (!steps.empty() && steps.back().bottom == entry.bottom)
            steps.back().width = steps.back().width + entry.width;
        else
            steps.push_back(entry);
    }
    // Going from the back, the step added is already a full sum: widths 2, 4, 5 at reaches 10, 20,
    // 30 become 11, 9, 5.
    for (std::size_t i = steps.size(); i-- > 1;)
        steps[i - 1].width = steps[i - 1].width + steps[i].width;
    return steps;
}

} // namespace GyrEngine::LineIntrusions
