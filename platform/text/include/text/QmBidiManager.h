#pragma once
// The bidi manager of a formatting run: it keeps the embedding state of the text being formatted (one paragraph
// context per block, the embeddings open in it) and resolves the levels of the Unicode Bidirectional Algorithm
// over the nodes of a document through their adapters (BidiProcIF).
//
// Managers come in two generations, reached through two interfaces; only the newer one, QmBidiManagerRev41IF, is
// made by this library, so `getOldInterface` always answers null. A manager is cheap to make and to copy: a saved
// formatting context keeps a copy and puts it back.

#include <common/ZuName.h>
#include <common/ZuPtr.h>
#include <common/ZuRCObject.h>
#include <common/ZuWritingMode.h>

namespace ZuCommonNS {
class ZuNode;
}

namespace GyrText {

class BidiElement;
class QmBidiManagerOldIF;
class QmBidiManagerRev41IF;

class QmBidiManager : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(QmBidiManager, ZuCommonNS::ZuRCObject, 0x7D3A61C2)
public:
    // The override status of an embedding that does not override.
    static constexpr int NoOverride = 10;

    // An embedding pushed by level: its level, its override status (NoOverride, or the level's direction: 0 left
    // to right, 1 right to left) and whether it isolates.
    struct EmbedAndOverride
    {
        int level = 0;
        int overrideStatus = NoOverride;
        bool isolate = false;
    };

    // The manager of a bidi revision; -1 asks for the default. Every revision gets the newer interface.
    static ZuCommonNS::ZuPtr<QmBidiManager> createQmBidiMnager(int version);
    // The control characters that open (`opening`) or close an element's unicode-bidi in the given direction.
    static icu::UnicodeString getUnicodeBidiCharacter(const ZuCommonNS::ZuName& unicodeBidi,
                                                      const ZuCommonNS::ZuName& direction, bool opening);

    // How far getAncestorFOBidiOverride looks.
    enum AncestorSearch : int
    {
        IncludeSelf = 1, // the node itself may be the answer
        StopAtBlock = 2, // look no further than the nearest block: its own embedding still counts
    };
    // The element whose embedding governs a node: the nearest ancestor that resolution inserted, or whose
    // unicode-bidi opens an embedding; null when there is none (within the block, with StopAtBlock).
    static BidiElement* getAncestorFOBidiOverride(ZuCommonNS::ZuNode* node, int search);
    // Moves `from` and its following siblings, up to `stop` (null: all of them), to the end of `to`.
    static void moveToChild(ZuCommonNS::ZuNode* from, ZuCommonNS::ZuNode* to, ZuCommonNS::ZuNode* stop);

    virtual QmBidiManagerOldIF* getOldInterface() { return nullptr; }
    virtual QmBidiManagerRev41IF* getRev41Interface() { return nullptr; }
    // A fresh manager of the same generation and revision.
    virtual ZuCommonNS::ZuPtr<QmBidiManager> createSameKind() const = 0;
    virtual int getVersion() const = 0;

    // Starts a paragraph context for a block of the writing mode, and ends it.
    virtual void pushEmbedReset(ZuCommonNS::ZuWritingMode mode) = 0;
    virtual void popEmbedReset() = 0;
    // The level of the text at the current position; -1 before any is established.
    virtual int getCurrentLevel() const = 0;
    // Prime a fresh manager: the direction of a paragraph that no block started, and of the text before.
    virtual void setBaseDirection(bool rightToLeft) = 0;
    virtual void setRunDirection(bool rightToLeft) = 0;
    // The number of paragraph contexts and embeddings open: equal counts mean the same depth of embedding.
    virtual unsigned getBidiStatus() const = 0;

protected:
    QmBidiManager() = default;
    // Copied as a part of a revision's manager.
    QmBidiManager(const QmBidiManager& other) : ZuCommonNS::ZuRCObject(other) {}
};

} // namespace GyrText
