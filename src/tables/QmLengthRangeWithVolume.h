// QmLengthRangeWithVolume: the record of one table column. Its width range (auto components NaN), the weight that
// automatic layout gives the column (the content amount of the cells in it) and whether a fixed-layout column may
// still widen when the columns are fitted to the table.
#pragma once

#include "traits/QmLengthRange.h"

namespace GyrEngine {

struct QmLengthRangeWithVolume : QmLengthRange
{
    float volume = 0.0f;
    bool flexible = false;

    QmLengthRangeWithVolume() : QmLengthRange(QmLengthRange::allAuto()) {}
    QmLengthRangeWithVolume(const QmLengthRange& range, float weight, bool isFlexible)
        : QmLengthRange(range), volume(weight), flexible(isFlexible)
    {
    }
    // A column fixed at `width`: all four components, no weight, not flexible.
    static QmLengthRangeWithVolume fixedAt(ZuLength width) { return {QmLengthRange::fixed(width), 0.0f, false}; }
};

} // namespace GyrEngine
