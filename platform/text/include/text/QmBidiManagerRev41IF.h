#pragma once
// The bidi manager that resolves levels through node adapters (BidiProcIF).
//
// `resolveBidi(start)` walks the adapters from `start` to the end of the run of inline content, collects the
// characters they contribute with the control characters of the embeddings that elements open and close, and has
// ICU resolve the levels. Every node reached gets one `setBidiLevel`; wherever the level changes, the adapter of the
// node at that point gets `changeBidiLevel`, which may rewrite the tree while the walk goes on. Text that is left to
// right only, in a left-to-right paragraph, takes a fast path that leaves the tree alone.
//
// What has been read is marked through the adapters' read positions, so walking the same content again (the
// formatter asks at every inline object it enters) finds nothing new to resolve.

#include "text/QmBidiManager.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace GyrText {

class BidiProcIF;

class QmBidiManagerRev41IF : public QmBidiManager
{
    ZU_DECLARE_TYPE(QmBidiManagerRev41IF, QmBidiManager, 0x3E9B27D4)
public:
    // The revision this generation answers when no other is asked for.
    static constexpr int defaultVersion = 41;

    explicit QmBidiManagerRev41IF(bool reflowMode = false, int version = defaultVersion);
    QmBidiManagerRev41IF(const QmBidiManagerRev41IF& other);
    ~QmBidiManagerRev41IF() override;

    QmBidiManagerRev41IF* getRev41Interface() override { return this; }
    ZuCommonNS::ZuPtr<QmBidiManager> createSameKind() const override;
    int getVersion() const override { return m_version; }

    void pushEmbedReset(ZuCommonNS::ZuWritingMode mode) override;
    void popEmbedReset() override;
    int getCurrentLevel() const override;
    void setBaseDirection(bool rightToLeft) override;
    void setRunDirection(bool rightToLeft) override;
    unsigned getBidiStatus() const override;

    // The formatter enters and leaves an element: the embedding it opens holds for its content, and ends when the
    // element is left, closed by a walk or not.
    void pushBidiProperty(BidiProcIF* adapter);
    void popBidiProperty(BidiProcIF* adapter);
    // True when the tree was rewritten; the caller then formats the changed part again.
    bool resolveBidi(BidiProcIF* start);

    // An embedding by level (an inline container's content), and the level of the text before what comes next.
    void pushCurrentStatus(const EmbedAndOverride& status);
    int setLastLevel(int level); // answers the level it replaces
    // The embedding of a block's parent carried into the block (`paragraph`), or of an inline element.
    void setUnicodeBidi(const ZuCommonNS::ZuName& unicodeBidi, const ZuCommonNS::ZuName& direction, bool paragraph);
    // Whether the innermost embedding open where the formatter stands overrides the direction of its content.
    bool isOverriding() const;

    // Generated content of CSS whose text stands in for the element: its adapters read this.
    void setCssPendingContent(bool pending) { m_cssPendingContent = pending; }
    bool isCssPendingContent() const { return m_cssPendingContent; }
    // In reflow mode the tree must not be lifted apart: runs are wrapped where they stand, and text that changed
    // since it was read is read again. Answers the mode it replaces.
    bool setReflowMode(bool reflow);
    bool isReflowMode() const { return m_reflowMode; }

    // A walk is under way: the tree is read ahead of formatting.
    bool isPreSearching() const { return m_walking; }
    // A block starts at `element` while the tree is read ahead: the walk goes no further than it.
    void resetPreSearchinNode(BidiElement* element);

private:
    friend class BidiWalk;

    // An embedding open in a paragraph: opened by an element's unicode-bidi and direction, or pushed by level.
    struct Embedding
    {
        const BidiProcIF* owner = nullptr; // compared only, never followed
        ZuCommonNS::ZuName unicodeBidi;
        bool rightToLeft = false;
        int level = -1; // 0 or more for an embedding pushed by level
        bool override = false;
        bool ofParagraph = false; // the override of a block's own paragraph, which no element of its level holds
        int levelBefore = -1;     // the current level before it opened, back when it closes
    };
    // The level a walk gave an adapter, named by its address and its serial: an adapter freed while its paragraph
    // is laid out leaves its address to the next one made.
    struct GivenLevel
    {
        std::uint64_t serial = 0;
        int level = 0;
    };
    using GivenLevels = std::unordered_map<const BidiProcIF*, GivenLevel>;
    struct Paragraph
    {
        int baseLevel = 0;
        int lastLevel = -1; // the level at the formatter's position: where the last walk started or resumed
        // The levels the last walk that read anything gave its nodes. A later walk that starts at content it read
        // takes the level there from it. Shared by copies: it is replaced, never changed.
        std::shared_ptr<const GivenLevels> levelsOfLastWalk;
        std::vector<Embedding> embeddings;
        // Nothing but level 0 so far: the tree holds no run of another level that content could be left inside.
        bool leftToRightOnly = true;
    };

    Paragraph& currentParagraph();
    const Paragraph* topParagraph() const { return m_paragraphs.empty() ? nullptr : &m_paragraphs.back(); }
    void openEmbedding(Paragraph& paragraph, const BidiProcIF* owner, ZuCommonNS::ZuName unicodeBidi, bool rtl);
    void closeEmbedding(Paragraph& paragraph, const BidiProcIF* owner);

    std::vector<Paragraph> m_paragraphs;
    int m_version;
    bool m_baseRightToLeft = false;
    int m_lastLevel = -1; // outside any paragraph context
    bool m_reflowMode;
    bool m_cssPendingContent = false;
    bool m_walking = false;
    const BidiElement* m_stopAt = nullptr;
};

} // namespace GyrText
