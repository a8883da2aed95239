// SelectorMatchScope: while one is open, matching remembers the sibling positions it counts.
//
// A positional condition counts an element's siblings; many rules ask for the same element's position (and for
// those of its ancestors and siblings, through combinators) while one element is matched. The scope keeps the
// counts until it closes, so each is counted once. Matching changes no counted sibling (the pseudo-elements it
// creates are not counted), so the counts hold for the scope's life; open one around the matching of one element,
// never across changes to the tree. Scopes nest; the innermost one is used. One thread's matching only.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace ZuCommonNS {
class ZuNode;
}

namespace GyrEngine {

class SelectorMatchScope
{
public:
    SelectorMatchScope();
    ~SelectorMatchScope();
    SelectorMatchScope(const SelectorMatchScope&) = delete;
    SelectorMatchScope& operator=(const SelectorMatchScope&) = delete;

    // The innermost open scope of this thread; null when none is open.
    static SelectorMatchScope* current() noexcept;

    // A remembered position: `kind` tells the count (from the first or the last sibling, of any type or of the
    // element's own); 0 when not counted yet.
    std::int64_t position(const ZuCommonNS::ZuNode* node, int kind) const;
    void remember(const ZuCommonNS::ZuNode* node, int kind, std::int64_t position);

private:
    struct KeyHash
    {
        std::size_t operator()(const std::pair<const ZuCommonNS::ZuNode*, int>& key) const noexcept
        {
            return std::hash<const void*>()(key.first) ^ static_cast<std::size_t>(key.second);
        }
    };
    std::unordered_map<std::pair<const ZuCommonNS::ZuNode*, int>, std::int64_t, KeyHash> m_positions;
    SelectorMatchScope* m_outer;
};

} // namespace GyrEngine
