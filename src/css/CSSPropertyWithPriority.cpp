// The ranking of cascade records.
#include "css/CSSPropertyWithPriority.h"

#include "css/CSSPropertyDeclaration.h"
#include "css/CSSStyleSheet.h"

#include <algorithm>

namespace GyrEngine {

namespace {

// Where an origin stands among declarations of one importance: later ranks win.
int originRank(std::int32_t origin, bool important)
{
    // These ranks compare only records of equal importance, since less settles importance first. A
    // user declaration (1) goes before an author one (2) when both are normal, and after it (2
    // against 1) when both are important.
    switch (origin) {
    case StyleSheet::ORIGIN_DEFAULT:
        return 0;
    case StyleSheet::ORIGIN_USER:
        return important ? 2 : 1;
    case StyleSheet::ORIGIN_AUTHOR:
        return important ? 1 : 2;
    // An origin not listed above ranks with the default sheet.
    default:
        return 0;
    }
}

} // namespace

CSSPropertyWithPriority::CSSPropertyWithPriority() = default;
CSSPropertyWithPriority::~CSSPropertyWithPriority() = default;

bool CSSPropertyWithPriority::less(const CSSPropertyWithPriority* other) const
{
    // Here the two differ, so if the other record is important this one is normal and is applied
    // first.
    if (important != other->important)
        return other->important;
    if (origin != other->origin)
        return originRank(origin, important) < originRank(other->origin, important);
    // A zero means equal specificity and falls through to the collection order.
    if (const int bySpecificity = specificity.compare(other->specificity))
        return bySpecificity < 0;
    return order < other->order;
}

CSSPropertyWithPrioritySet::CSSPropertyWithPrioritySet() = default;
CSSPropertyWithPrioritySet::~CSSPropertyWithPrioritySet() = default;

void CSSPropertyWithPrioritySet::sort()
{
    // Less dereferences both pointers, so records must hold no null entry.
    std::stable_sort(records.begin(), records.end(), CSSPropertyWithPriority::Less());
}

} // namespace GyrEngine
