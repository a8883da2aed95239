// Declaration blocks and single declarations: their text, setting them from text, and lookups.
#include "css/CSSStyleDeclaration.h"

#include "css/CSSParser.h"
#include "css/CSSPropertyDeclaration.h"

namespace GyrEngine {

// The header only forward-declares CSSPropertyDeclaration, so both are defined here, where the
// full type behind the pointers in `declarations` is included.
CSSStyleDeclaration::CSSStyleDeclaration() = default;
CSSStyleDeclaration::~CSSStyleDeclaration() = default;

UnicodeString CSSStyleDeclaration::getCssText() const
{
    UnicodeString text;
    for (const ZuPtr<CSSPropertyDeclaration>& declaration : declarations) {
        // Tested before the append, so the space stands between declarations and not at either
        // end: `color: red; margin: 0;`.
        if (!text.isEmpty())
            text.append(u' ');
        text.append(declaration->getCssText()).append(u';');
    }
    return text;
}

void CSSStyleDeclaration::setCssText(Formatter* formatter, const UnicodeString& text, XcssElement* element)
{
    auto parser = ZuCommonNS::makeZu<CSSParser>(text, nullptr, UnicodeString());
    parser->formatter = formatter;
    parser->element = element;
    parser->styleAttributeMode = true;
    parser->parseStyle(ZuPtr<CSSStyleDeclaration>(this));
}

ZuCommonNS::ZuValue CSSStyleDeclaration::getPropertyValue(ZuCommonNS::ZuName name) const
{
    // Searches backwards, so the first match is the latest declaration. Priority plays no part:
    // after `color: red !important; color: blue` the answer is blue.
    for (auto it = declarations.rbegin(); it != declarations.rend(); ++it)
        if ((*it)->name == name)
            return (*it)->value;
    return ZuCommonNS::ZuValue::NULL_VALUE;
}

ZuCommonNS::ZuName CSSStyleDeclaration::getPropertyPriority(ZuCommonNS::ZuName name) const
{
    // The same walk as getPropertyValue, so both answer for the same declaration. If the latest
    // one has no priority, the answer is empty even when an earlier one had it.
    for (auto it = declarations.rbegin(); it != declarations.rend(); ++it)
        if ((*it)->name == name)
            return (*it)->priority;
    return ZuCommonNS::ZuName();
}

UnicodeString CSSPropertyDeclaration::getCssText() const
{
    UnicodeString text = name.toString();
    text.append(u": ").append(value.toCssText());
    // The empty name means no priority was given; otherwise the text ends as in `color: red
    // !important`.
    if (priority != ZuCommonNS::ZuName())
        text.append(u" !").append(priority.toString());
    return text;
}

void CSSPropertyDeclaration::setCssText(Formatter* formatter, const UnicodeString& text)
{
    auto parser = ZuCommonNS::makeZu<CSSParser>(text, nullptr, UnicodeString());
    parser->formatter = formatter;
    // Cleared before the parser refills this same object, so nothing resolved for the former text
    // outlives it.
    resolution = {};
    parser->parseDeclaration(ZuPtr<CSSPropertyDeclaration>(this));
}

} // namespace GyrEngine
