// CSSPropertyWithPriority: one declaration as it takes part in the cascade of one element, with what ranks it
// (importance, origin, specificity, collection order); CSSPropertyWithPrioritySet: an element's records.
//
// Records are applied in ascending order, so the last one written for a property wins: every important
// declaration beats every normal one; among normal ones author beats user beats the default sheet, among important
// ones user beats author beats the default sheet; then specificity, then the later collected.
#pragma once

#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "css/Selector.h"

#include <vector>

namespace GyrEngine {

class CSSPropertyDeclaration;
class CSSStyleSheet;

class CSSPropertyWithPriority : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(CSSPropertyWithPriority, ZuCommonNS::ZuRCObject, 0x6DD0A8F2)
public:
    CSSPropertyWithPriority();
    ~CSSPropertyWithPriority() override;

    // Whether this record is applied before `other`.
    bool less(const CSSPropertyWithPriority* other) const;

    struct Less
    {
        bool operator()(const ZuPtr<CSSPropertyWithPriority>& a, const ZuPtr<CSSPropertyWithPriority>& b) const
        {
            return a->less(b.get());
        }
    };

    // 0 the default sheet, 1 author (the style attribute too), 2 user.
    std::int32_t origin = 0;
    SelectorSpecificity specificity;
    bool important = false;
    std::int32_t order = 0;
    ZuPtr<CSSPropertyDeclaration> declaration;
    // The sheet of the rule; null for the style attribute.
    ZuPtr<CSSStyleSheet> styleSheet;
};

class CSSPropertyWithPrioritySet : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(CSSPropertyWithPrioritySet, ZuCommonNS::ZuRCObject, 0x74E8391D)
public:
    CSSPropertyWithPrioritySet();
    ~CSSPropertyWithPrioritySet() override;

    // Into application order; records that rank alike keep their order.
    void sort();

    std::vector<ZuPtr<CSSPropertyWithPriority>> records;
};

} // namespace GyrEngine
