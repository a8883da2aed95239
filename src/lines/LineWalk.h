// Steps of the inline cursor for the walks of line breaking and splitting: a step that leaves the cursor where it
// was ends the walk, as running off the line does, so that no walk can go on for ever.
#pragma once

#include "engine/ProgressItem.h"

namespace GyrEngine {

inline bool stepItem(InlineProgressItem& item, ProgressItem& (ProgressItem::*step)())
{
    const InlineProgressItem before = item;
    (item.*step)();
    if (item == before)
        item = InlineProgressItem(nullptr, ProgressItem::ItemType::None);
    return !item.isNone();
}

inline bool stepBack(InlineProgressItem& item)
{
    return stepItem(item, &ProgressItem::previousItem);
}

inline bool stepForward(InlineProgressItem& item)
{
    return stepItem(item, &ProgressItem::nextItem);
}

} // namespace GyrEngine
