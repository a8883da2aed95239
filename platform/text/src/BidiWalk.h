#pragma once
// One resolution of bidi levels over a run of inline content, as QmBidiManagerRev41IF::resolveBidi starts it.
//
// The walk first collects: it follows the adapters, writes the control characters of the embeddings that are open
// in the paragraph and that elements open and close, and after them the characters each node contributes, keeping
// for every node where its characters lie. ICU resolves the levels of that text. The walk then dispatches: every
// node gets its level, and wherever the level differs from the level of the content before it the node there is
// told so; a change at the very start of an element's content goes to the element, so that it is re-levelled as a
// whole rather than cut.

#include "text/QmBidiManagerRev41IF.h"

#include <cstddef>
#include <unicode/ubidi.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace GyrText {

// The least level above `level` of the given direction: odd for right to left, even for left to right.
int nextEmbeddingLevel(int level, bool rightToLeft);

class BidiWalk
{
public:
    explicit BidiWalk(QmBidiManagerRev41IF& manager);
    // True when an adapter rewrote the tree.
    bool run(BidiProcIF* start);

private:
    enum class Visit
    {
        Open,
        Close,
        Leaf
    };
    struct Item
    {
        Visit visit;
        BidiProcIF* node;
        int32_t begin = 0; // the node's characters in m_text
        int32_t end = 0;
        int readPos = 0;       // what the node had already given before this walk
        bool override = false; // the innermost embedding around the node overrides
    };
    static constexpr size_t none = static_cast<size_t>(-1);

    void beginText();
    void collect(BidiProcIF* start);
    void appendContent(Item& item, const icu::UnicodeString& text);
    bool isLeftToRightOnly() const;
    void resolveLevels();
    int startLevel() const;
    int levelAt(int32_t index) const;
    std::vector<int> firstContentLevels() const;
    void dispatch();
    void dispatchContent(const Item& item);
    void setLevel(BidiProcIF* node, int level);

    QmBidiManagerRev41IF& m_manager;
    icu::UnicodeString m_text;
    int32_t m_contentStart = 0;
    UBiDiLevel m_paraLevel = 0;
    int m_shift = 0; // subtracted from ICU's levels where an override had to be opened one level up
    std::vector<Item> m_items;
    // The nodes this walk met, by address: it holds them as items and follows them to its end, so none is freed while
    // it runs.
    std::unordered_set<const BidiProcIF*> m_known;
    BidiProcIF* m_resumedAt = nullptr; // content an earlier walk read, where this one stopped before anything new
    QmBidiManagerRev41IF::GivenLevels m_levelsGiven;
    std::vector<UBiDiLevel> m_levels; // empty when every level is the paragraph's
    int m_level = 0;                  // the level of the content before the point being dispatched
    size_t m_pendingOpen = none;      // the outermost element opened since the last character
    int m_firstLevel = -1;            // the level of the walk's first character: the formatter stands there
    bool m_leftToRightOnly = true;
    bool m_changed = false;
};

} // namespace GyrText
