// Keep strengths, keep conditions and break conditions: the values that break decisions compare.
//
// A keep strength is one integer, larger is stronger, and strengths combine by taking the maximum. A keep
// condition holds the three strengths of a keep property (within line, column and page); a break condition the
// break value in force (auto, column, page, even-page, odd-page, or a CSS keyword of those properties).
#pragma once

#include "common/ZuName.h"

#include <climits>
#include <cstdint>

namespace ZuCommonNS {
class ZuValue;
}

namespace GyrEngine {

class Area;

struct KeepStrength
{
    // No keep.
    static constexpr std::int32_t Auto = INT_MIN;
    // A break here is never allowed.
    static constexpr std::int32_t Always = INT_MAX;
    // Layout rules forbid a break (widows, orphans, inseparable characters, hyphenation keep); kept apart from
    // Always so that a breaker can still give way to it last.
    static constexpr std::int32_t Forbidden = INT_MAX - 1;
    // The strongest keep at which a break may still fall: a position of this strength or weaker is a legal break.
    static constexpr std::int32_t Breakable = Forbidden - 1;

    std::int32_t value = Auto;

    constexpr KeepStrength() noexcept = default;
    constexpr KeepStrength(std::int32_t strength) noexcept : value(strength) {}
    // From a keep component: auto, always, or an integer.
    explicit KeepStrength(const ZuCommonNS::ZuValue& value);
    constexpr operator std::int32_t() const noexcept { return value; }
    constexpr bool isAuto() const noexcept { return value == Auto; }
};

struct KeepCondition
{
    KeepStrength withinLine;
    KeepStrength withinColumn;
    KeepStrength withinPage;

    constexpr KeepCondition() noexcept = default;
    // From a keep property's value (a compound of the three components, or one value for all three).
    explicit KeepCondition(const ZuCommonNS::ZuValue& value);
    // The strength that applies at a break in the block direction: within-column, or within-page when larger.
    KeepStrength atBlockBreak() const noexcept { return withinPage > withinColumn ? withinPage : withinColumn; }
    // The strength that applies at a block break in `area`: within-column, or within-page when larger and the area
    // stands in the last column of its page. The end of the last column of a container's own columns, or of a
    // region that the flow goes on from on the same page, is no page break.
    KeepStrength atBlockBreakIn(const Area& area) const;
};

struct BreakCondition
{
    ZuCommonNS::ZuName value;

    BreakCondition() noexcept;
    explicit BreakCondition(ZuCommonNS::ZuName name) noexcept : value(name) {}
    explicit BreakCondition(const ZuCommonNS::ZuValue& value);
    bool isAuto() const;
    bool operator==(const BreakCondition& other) const noexcept = default;
};

} // namespace GyrEngine
