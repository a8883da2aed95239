// CSSRule: a rule of a style sheet, and CSSRuleList, the rules of a sheet or of an @media or @page rule.
//
// A rule points to its sheet and to the rule that contains it without owning either; the sheet and the
// containing rule own it through their rule lists.
#pragma once

#include "css/CSSPrimitive.h"

namespace GyrEngine {

class CSSStyleSheet;
class Formatter;

class CSSRule : public CSSPrimitive
{
    ZU_DECLARE_TYPE(CSSRule, CSSPrimitive, 0x554BA770)
public:
    // The engine's own rule types; 1 to 4 are the DOM's.
    enum Type : int
    {
        STYLE_RULE = 1,
        CHARSET_RULE = 2,
        IMPORT_RULE = 3,
        MEDIA_RULE = 4,
        PAGE_RULE = 5,
        NAMESPACE_RULE = 6,
        FONT_FACE_RULE = 7,
        SCRIPT_FONT_RULE = 8,
        COUNTER_STYLE_RULE = 9,
        EXT_RULE = 10,
    };

    virtual int getType() const = 0;
    virtual UnicodeString getCssText() const = 0;
    // Reads the rule again from text; a text that holds no rule of this class leaves it as it was. Syntax errors
    // go to the formatter (none when null).
    virtual void setCssText(Formatter* formatter, const UnicodeString& text);

    // The sheet the rule belongs to: its own parent sheet, else that of the nearest containing rule that has one.
    CSSStyleSheet* getOwningStyleSheet() const;
    // The @namespace bindings of the owning sheet; the empty text without one.
    UnicodeString lookupNamespaceUri(const UnicodeString& prefix) const;
    UnicodeString lookupPrefix(const UnicodeString& uri) const;
    bool isDefaultNamespace(const UnicodeString& uri) const;

    CSSRule* parentRule = nullptr;
    CSSStyleSheet* parentStyleSheet = nullptr;
};

class CSSRuleList : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(CSSRuleList, ZuCommonNS::ZuRCObject, 0xEE6C1B84)
public:
    int getLength() const { return static_cast<int>(rules.size()); }
    // Null outside 0 to length - 1.
    CSSRule* item(int i) const
    {
        return i >= 0 && i < getLength() ? rules[static_cast<std::size_t>(i)].get() : nullptr;
    }
    // Before position `index` when it lies in the list, else at the end; the position the rule got.
    int insertItem(CSSRule* rule, int index);
    void append(CSSRule* rule) { rules.emplace_back(rule); }

    std::vector<ZuPtr<CSSRule>> rules;
};

} // namespace GyrEngine
