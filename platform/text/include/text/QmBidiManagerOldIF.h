#pragma once
// The older generation of bidi manager, which walks document nodes itself and lets its callers drive an explicit
// stack of embedding statuses. This library makes none (QmBidiManager::getOldInterface answers null); the interface
// is here so that callers written for both generations compile, and a manager of that generation could be added
// behind it.

#include "text/QmBidiManager.h"

namespace GyrText {

namespace BidiLocal {
// The strong direction last seen by the weak-type rules.
enum StateWeak : int
{
    WeakRightToLeft = 1,
    WeakLeftToRight = 2,
};
} // namespace BidiLocal

class QmBidiManagerOldIF : public QmBidiManager
{
    ZU_DECLARE_TYPE(QmBidiManagerOldIF, QmBidiManager, 0x6C14F0A9)
public:
    QmBidiManagerOldIF* getOldInterface() override { return this; }

    // Resolve around a node; true when the tree was restructured and the node must be formatted again.
    virtual bool resolveBidi(ZuCommonNS::ZuNode* node) = 0;
    virtual bool resolveBidiGraphic(ZuCommonNS::ZuNode* node) = 0;

    virtual int getCurrentStatusPos() const = 0;
    virtual void pushCurrentStatus(const EmbedAndOverride& status) = 0;
    virtual void pushCurrentStatusPos() = 0;
    virtual void popCurrentStatusPos(int pos) = 0;
    virtual int getImplicitLevel() const = 0;
    // Each answers the value it replaces.
    virtual int setLastLevel(int level) = 0;
    virtual int setLastWeakLevel(int level) = 0;
    virtual int setLastNeutralLevel(int level) = 0;
    virtual void setLastWeakState(BidiLocal::StateWeak state) = 0;
};

} // namespace GyrText
