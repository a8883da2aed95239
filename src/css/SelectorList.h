// SelectorList: the comma-separated selectors of a style rule, in source order.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "css/CSSToken.h"

#include <vector>

namespace GyrEngine {

class CSSRule;
class CSSStyleSheet;
class Selector;
class XcssElement;

class SelectorList : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(SelectorList, ZuCommonNS::ZuRCObject, 0xAD33552C)
public:
    SelectorList();
    ~SelectorList() override;

    // Parses a selector group and appends its selectors; `position` (may be null) is where the text stands in its
    // document. A group with one bad selector adds none.
    void setSelectorText(const UnicodeString& text, CSSTextPosition* position);
    // The selectors' texts joined by ", ".
    UnicodeString getSelectorText() const;
    int getLength() const;
    // The matching selector of greatest specificity (the later of equal ones); null when none matches.
    Selector* getMatchSelector(XcssElement* element) const;
    // The same answer, passing over each selector whose entry in `subjectNames` (one for each selector, see
    // subjectName) is another name than the element's lower-cased one.
    Selector* getMatchSelector(XcssElement* element, const std::vector<ZuCommonNS::ZuName>& subjectNames) const;
    // The lower-cased type name that the selector's subject requires, when failing it is all that trying the
    // selector on an element of another name would do (`td[width]`, `table td`); empty otherwise (`*`, `.x`,
    // `p::before`, whose trial on its owner makes the pseudo-element).
    static ZuCommonNS::ZuName subjectName(const Selector* selector);
    bool match(XcssElement* element) const { return getMatchSelector(element) != nullptr; }
    // Lets every selector resolve its namespace prefixes through the rule's sheet.
    void resolveNamespaceUri(CSSRule* rule);

    // In source order.
    std::vector<ZuPtr<Selector>> selectors;
    CSSStyleSheet* styleSheet = nullptr;
};

} // namespace GyrEngine
