// The embedding state of the bidi manager as formatting goes through the tree: a paragraph context per block, the
// embedding of each bidi override, markers resolved by a manager of their own, and blocks that go on with the
// override they stand in. The newer generation of manager resolves overrides itself from unicode-bidi and
// direction; the older one is driven through its explicit stack of statuses.
#include "areas/AreaTree.h"
#include "areas/kinds/BidiOverrideArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/BidiOverrideImpl.h"
#include "areas/text/BidiProcFOBidiOverride.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "text/QmBidiManager.h"
#include "text/QmBidiManagerOldIF.h"
#include "text/QmBidiManagerRev41IF.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using GyrText::BidiElement;
using GyrText::QmBidiManager;

namespace {

QmBidiManager* managerOf(const FObject* fo)
{
    FContext* context = fo ? fo->getFContext() : nullptr;
    return context ? context->getBidiManager() : nullptr;
}

bool isRightToLeftWritingMode(ZuName mode)
{
    switch (mode) {
    case name::rl_tb:
    case name::rl_bt:
    case name::rl:
    case name::bt_lr:
    case name::bt_rl:
        return true;
    default:
        return false;
    }
}

// The direction an override stands for: from the element up, the first writing mode or direction an object
// specifies itself (an inactive override passes the question on); at the root, the computed direction.
ZuName getExplicitDirection(FObject* element)
{
    for (FObject* fo = element; fo; fo = fo->getParentFO()) {
        if (fo->isRoot())
            return fo->getDirection();
        const BidiOverrideImpl* record = fo->getBidiOverrideImpl();
        if (record && record->inactive)
            continue;
        if (fo->hasExplicitProperty(fp::writing_mode))
            return isRightToLeftWritingMode(fo->getExplicitProperty(fp::writing_mode).getNameValue()) ? name::rtl
                                                                                                      : name::ltr;
        if (fo->hasExplicitProperty(fp::direction)) {
            const ZuName direction = fo->getExplicitProperty(fp::direction).getNameValue();
            if (direction == name::rtl || direction == name::ltr)
                return direction;
        }
    }
    return element->getDirection();
}

// The first level of the direction above `level`.
int nextLevelOf(int level, bool rightToLeft)
{
    const int from = level < 0 ? 0 : level;
    return rightToLeft ? (from + 1) | 1 : (from + 2) & ~1;
}

} // namespace

// --- Blocks.

int Bidi::pushResetEmbedLevel(FObject* block)
{
    return pushResetEmbedLevel(block, managerOf(block));
}

int Bidi::pushResetEmbedLevel(BidiElement* block, QmBidiManager* manager)
{
    if (!block || !manager)
        return 0;
    block->setFlag(FOFlag::EmbedResetPushed);
    const ZuWritingMode mode = block->getWritingMode();
    auto* fo = zu_cast<FObject>(block);
    if (GyrText::QmBidiManagerOldIF* older = manager->getOldInterface()) {
        older->pushEmbedReset(mode);
        return older->getCurrentLevel();
    }
    GyrText::QmBidiManagerRev41IF* newer = manager->getRev41Interface();
    if (!newer)
        return 0;
    // A block met while the tree is read ahead stops the walk there, and the level of the text before it stays.
    if (newer->isPreSearching() && fo && fo->isBlock()) {
        const int current = newer->getCurrentLevel();
        newer->resetPreSearchinNode(block);
        newer->pushEmbedReset(mode);
        if (current != -1)
            newer->setLastLevel(current);
    } else {
        newer->pushEmbedReset(mode);
    }
    if (!fo)
        return newer->getCurrentLevel();

    const bool plain = !fo->hasFlag(FOFlag::BidiContinuation) && !fo->hasFlag(FOFlag::BidiCutAtEnd);
    const bool css = fo->isCSS();
    const bool blockLike = css ? !fo->isInline() && !fo->asBidiProcIF(false) : fo->isBlock();
    if (!blockLike)
        return newer->getCurrentLevel();
    if (!plain || !css) {
        // A block right inside an override the document wrote is a paragraph in the override's direction.
        FObject* parent = fo->getParentFO();
        if (parent && parent->isBidiOverride() && !parent->isAutoIns()) {
            const ZuName unicodeBidi = parent->getComputedProperty(fp::unicode_bidi).getNameValue();
            const ZuName direction = parent->getDirection();
            newer->setUnicodeBidi(unicodeBidi, direction, true);
            if (unicodeBidi)
                return direction == name::rtl ? 1 : 0;
        }
    } else {
        const ZuName unicodeBidi = fo->getComputedProperty(fp::unicode_bidi).getNameValue();
        if (unicodeBidi == name::bidi_override || unicodeBidi == name::isolate_override) {
            const bool rightToLeft = (static_cast<int>(mode) & ~4) == 1;
            newer->setUnicodeBidi(ZuName(name::bidi_override), ZuName(rightToLeft ? name::rtl : name::ltr), true);
        }
    }
    return newer->getCurrentLevel();
}

void Bidi::popResetEmbedLevel(FObject* block)
{
    popResetEmbedLevel(block, managerOf(block));
}

void Bidi::popResetEmbedLevel(BidiElement* block, QmBidiManager* manager)
{
    // Only a context this block pushed is taken off: the one around it stays.
    if (!block || !manager || !block->hasFlag(FOFlag::EmbedResetPushed))
        return;
    block->clearFlag(FOFlag::EmbedResetPushed);
    manager->popEmbedReset();
}

// --- Markers.

ZuPtr<QmBidiManager> Bidi::pushResetEmbedLevel2(FObject* fo)
{
    FContext* context = fo ? fo->getFContext() : nullptr;
    if (!context)
        return nullptr;
    ZuPtr<QmBidiManager> saved(context->getBidiManager());
    ZuPtr<QmBidiManager> fresh = saved->createSameKind();
    const bool rightToLeft = ZuCommonNS::isRightToLeft(fo->getWritingMode());
    fresh->setBaseDirection(rightToLeft);
    fresh->setRunDirection(rightToLeft);
    context->m_bidiManager = fresh;
    return saved;
}

void Bidi::popResetEmbedLevel2(FObject* fo, ZuPtr<QmBidiManager> saved)
{
    FContext* context = fo ? fo->getFContext() : nullptr;
    if (context && saved)
        context->m_bidiManager = std::move(saved);
}

// --- Overrides.

void Bidi::enterBidiOverride(BidiElement* element, BidiOverrideImpl* record, QmBidiManager* manager)
{
    auto* fo = zu_cast<FObject>(element);
    if (!fo || !record || !manager)
        return;
    GyrText::QmBidiManagerOldIF* older = manager->getOldInterface();
    if (!older) {
        if (!record->inactive)
            fo->setExplicitProperty(fp::direction, ZuValue(getExplicitDirection(fo)));
        return;
    }
    record->savedStatusPos = older->getCurrentStatusPos();
    if (record->inactive)
        return;
    const int current = older->getCurrentLevel();
    const ZuName direction = getExplicitDirection(fo);
    fo->setExplicitProperty(fp::direction, ZuValue(direction));
    const bool rightToLeft = direction == name::rtl;
    const int level = nextLevelOf(current, rightToLeft);
    const bool overrides = fo->getComputedProperty(fp::unicode_bidi).getNameValue() == name::bidi_override;
    const int implicit = older->getImplicitLevel();
    older->pushCurrentStatus({level, overrides ? (level & 1) : QmBidiManager::NoOverride, false});
    older->setLastWeakState(rightToLeft ? GyrText::BidiLocal::WeakRightToLeft : GyrText::BidiLocal::WeakLeftToRight);
    older->setLastWeakLevel(level);
    older->setLastNeutralLevel(level);
    older->setLastLevel(level);
    record->savedLevel = implicit;
    record->level = level;
    older->pushCurrentStatusPos();
}

void Bidi::leaveBidiOverride(BidiElement*, BidiOverrideImpl* record, QmBidiManager* manager)
{
    GyrText::QmBidiManagerOldIF* older = manager ? manager->getOldInterface() : nullptr;
    if (!older || !record || record->inactive)
        return;
    older->setLastLevel(record->savedLevel);
    older->setLastWeakLevel(record->savedLevel);
    older->setLastNeutralLevel(record->savedLevel);
    older->popCurrentStatusPos(record->savedStatusPos);
}

void BidiOverrideImpl::startFormatting(FObject* fo)
{
    FContext* context = fo ? fo->getFContext() : nullptr;
    if (!context)
        return;
    QmBidiManager* manager = context->getBidiManager();
    Bidi::enterBidiOverride(fo, this, manager);
    // The newer manager resolved the author's override into runs of inserted ones: the author's element is a
    // plain inline, and only the runs carry levels.
    const bool older = manager && manager->getOldInterface();
    ZuPtr<Area> area;
    if (older || fo->isAutoIns()) {
        area = fo->generateArea(name::BidiOverride, context->m_currentArea.get());
        if (auto* bidi = zu_cast<BidiOverrideArea>(area.get())) {
            const bool rightToLeft = older ? fo->getDirection() == name::rtl : (level & 1) != 0;
            bidi->setDirection(rightToLeft ? name::rtl : name::ltr);
            bidi->setBidiLevel(level);
        }
    } else {
        area = fo->generateArea(name::Inline, context->m_currentArea.get());
    }
    if (area)
        context->beginArea(area.get());
}

void BidiOverrideImpl::endFormatting(FObject* fo)
{
    FContext* context = fo ? fo->getFContext() : nullptr;
    if (!context)
        return;
    Bidi::leaveBidiOverride(fo, this, context->getBidiManager());
    // Line breaking may have closed the area already.
    if (context->m_currentArea && context->m_currentArea->getFObject() == fo)
        context->finishArea();
}

// --- Blocks inside overrides.

void Bidi::succeedBidi(BidiElement* block)
{
    auto* fo = zu_cast<FObject>(block);
    BidiElement* around = fo ? QmBidiManager::getAncestorFOBidiOverride(fo, QmBidiManager::StopAtBlock) : nullptr;
    auto* first = fo ? zu_cast<BidiElement>(fo->getFirstChild()) : nullptr;
    if (!around || !first)
        return;
    // Formatted again after a re-layout, the block holds its carried copy already.
    if (auto* firstFO = zu_cast<FObject>(first);
        firstFO && firstFO->isBidiOverride() && firstFO->hasFlag(FOFlag::BidiContinuation))
        return;
    ZuPtr<ZuCommonNS::ZuNode> made = around->cloneNode(false);
    auto* copy = zu_cast<BidiElement>(made.get());
    if (!copy)
        return;
    for (const ZuName property : {ZuName(name::unicode_bidi), ZuName(name::direction)})
        if (around->hasExplicitPropertyByName(property))
            copy->setExplicitPropertyByName(property, around->getExplicitPropertyByName(property));
    // Once resolution has read the override, its adapter holds the unicode-bidi it took off the element.
    auto* aroundFO = zu_cast<FObject>(around);
    auto* adapter = aroundFO ? dynamic_cast<BidiProcFOBidiOverride*>(aroundFO->asBidiProcIF(false)) : nullptr;
    if (adapter && !around->hasExplicitPropertyByName(ZuName(name::unicode_bidi)) && adapter->getWrittenUnicodeBidi())
        copy->setExplicitPropertyByName(ZuName(name::unicode_bidi), ZuValue(adapter->getWrittenUnicodeBidi()));
    around->setFlag(FOFlag::BidiCutAtEnd);
    copy->setFlag(FOFlag::BidiContinuation);
    fo->insertBefore(copy, first);
    QmBidiManager::moveToChild(first, copy, nullptr);
}

} // namespace GyrEngine

namespace GyrEngine {

// --- The override record as the tree rewriting sees it on any object; only bidi overrides have one.

void FObject::setBidiLevel(int level)
{
    if (BidiOverrideImpl* record = getBidiOverrideImpl())
        record->level = level;
}

void FObject::setAutoIns()
{
    if (BidiOverrideImpl* record = getBidiOverrideImpl())
        record->autoInserted = true;
}

bool FObject::isAutoIns() const
{
    const BidiOverrideImpl* record = getBidiOverrideImpl();
    return record && record->autoInserted;
}

int FObject::getOverridePos() const
{
    const BidiOverrideImpl* record = getBidiOverrideImpl();
    return record ? record->savedStatusPos : std::numeric_limits<std::int32_t>::max();
}

} // namespace GyrEngine
