// Provisional: the progress cursor, until it is written: every cursor has run out.
#include "engine/ProgressItem.h"

namespace GyrEngine {

BlockProgressItem::BlockProgressItem(const Area*, ItemType) : ProgressItem(nullptr, ItemType::None, false) {}

InlineProgressItem::InlineProgressItem(const Area*, ItemType) : ProgressItem(nullptr, ItemType::None, true) {}

ProgressItem& ProgressItem::nextItem()
{
    return *this;
}

ProgressItem& ProgressItem::previousItem()
{
    return *this;
}

ProgressItem& ProgressItem::nextContentItem()
{
    return *this;
}

ProgressItem& ProgressItem::previousContentItem()
{
    return *this;
}

ProgressItem& ProgressItem::lastFinishedCloseItem()
{
    return *this;
}

bool ProgressItem::goInside()
{
    return {};
}

ProgressItem ProgressItem::getNextItem() const
{
    return ProgressItem(nullptr, ItemType::None, m_inline);
}

ProgressItem ProgressItem::getPreviousItem() const
{
    return ProgressItem(nullptr, ItemType::None, m_inline);
}

bool ProgressItem::hasNextItem() const
{
    return {};
}

bool ProgressItem::hasPreviousItem() const
{
    return {};
}

Area* ProgressItem::getOwnerArea() const
{
    return {};
}

bool ProgressItem::hasFence() const
{
    return {};
}

bool ProgressItem::isCssEmptyBlock(const Area*)
{
    return {};
}

bool ProgressItem::isLeadingOpenItemInSpecialNonReferenceNormalArea() const
{
    return {};
}

bool ProgressItem::isTrailingInSpecialNonReferenceNormalArea() const
{
    return {};
}

KeepCondition ProgressItem::getKeep() const
{
    return {};
}

BreakCondition ProgressItem::getBreak() const
{
    return {};
}

BreakCondition ProgressItem::getBreakConditionWithNextFO(FObject*) const
{
    return {};
}

KeepStrength ProgressItem::getKeepStrengthWithPrevious(const FContext*) const
{
    return {};
}

const QmLengthRange* ProgressItem::getContentDim() const
{
    return {};
}

QmLengthRange ProgressItem::getItemDim() const
{
    return {};
}

QmLengthRange ProgressItem::getItemPos() const
{
    return {};
}

QmLengthRange ProgressItem::getItemAmount() const
{
    return {};
}

QmLengthRange* ProgressItem::getOwnerContentAmount() const
{
    return {};
}

QmLengthRange ProgressItem::getClosingBrdpadsp(bool) const
{
    return {};
}

bool ProgressItem::hasBrdpad() const
{
    return {};
}

QmLengthRange ProgressItem::getRemainingSpace() const
{
    return {};
}

QmLengthRange ProgressItem::getAmountAtBreak() const
{
    return {};
}

QmLengthRange ProgressItem::getAmountAtBreakSub(NormalArea*) const
{
    return {};
}

void ProgressItem::resolveSpace(bool) {}

void ProgressItem::repositionArea(ZuCommonNS::ZuLength) {}

void ProgressItem::repositionAreaContent(ZuCommonNS::ZuLength) {}

void ProgressItem::recalcContentAmount() {}

} // namespace GyrEngine
