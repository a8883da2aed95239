// A CSS document built in code for the cascade tests: elements by name, sheets by origin, and readers of what the
// cascade stored.
#pragma once

#include "CssSheetFixture.h"
#include "common/ZuNames.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"

#include <string>

namespace GyrEngine::testing_css {

struct CssDocument
{
    explicit CssDocument(Formatter* formatter = nullptr) : document(ZuCommonNS::makeZu<XcssDocument>(formatter)) {}

    // A new element of that name under `parent` (the document element when null), with optional id and style.
    XcssElement* add(XcssElement* parent, const char16_t* localName, const char16_t* id = nullptr,
                     const char16_t* style = nullptr)
    {
        return add(parent, localName, ZuName(), id, style);
    }
    XcssElement* add(XcssElement* parent, const char16_t* localName, ZuName namespaceUri, const char16_t* id,
                     const char16_t* style)
    {
        ZuPtr<ZuElement> made = document->createElementNS(namespaceUri, ZuName(), ZuName(localName));
        auto* element = zu_cast<XcssElement>(made.get());
        if (id)
            element->setAttributeEx(ZuName(), ZuName(), ZuCommonNS::name::id, id);
        if (style)
            element->setAttributeEx(ZuName(), ZuName(), ZuCommonNS::name::style, style);
        if (parent)
            parent->appendChild(element);
        else
            document->appendChild(element);
        return element;
    }
    void text(XcssElement* parent, const char16_t* content)
    {
        parent->appendChild(document->createTextNode(content).get());
    }
    CSSStyleSheet* sheet(const UnicodeString& css, StyleSheet::CascadingOrigin origin = StyleSheet::ORIGIN_AUTHOR)
    {
        ZuPtr<CSSStyleSheet> parsed = sheetOf(css, document->getFormatter());
        parsed->cascadingOrigin = origin;
        document->getStyleSheets()->insertItem(parsed.get(), -1);
        return parsed.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the document's sheets hold it
    }

    ZuPtr<XcssDocument> document;
};

// The specified value of a property as text; "-" when the element has none.
inline std::string specified(const XcssElement* element, FPName property)
{
    const ZuValue value = element->getExplicitProperty(property);
    return value.isNull() ? std::string("-") : utf8(value.toString());
}

inline FPName cssProperty(ZuName name)
{
    FPName property;
    property.construct(ZuCommonNS::name::ns_css, name, true);
    return property;
}

} // namespace GyrEngine::testing_css
