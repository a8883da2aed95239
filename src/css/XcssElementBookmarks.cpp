// Bookmark labels of CSS elements: the text of an element's bookmark (outline) entry, from its bookmark-label, and
// the title an area of the element answers with.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "css/CSSEvaluator.h"
#include "css/CssNames.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "properties/FPEvaluator.h"

#include <set>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuNode;

namespace {

const FPName& bookmarkLabelProperty()
{
    static const FPName s_property = cssPropertyName(name::bookmark_label);
    return s_property;
}

bool isEmptyContent(const ZuValue& value)
{
    return value.isNull() || (value.isString() && value.getStringValue().isEmpty()) ||
           (value.isList() && value.getArrayCount() == 0);
}

} // namespace

UnicodeString XcssElement::getBookmarkLabel()
{
    const FPName& property = bookmarkLabelProperty();
    ZuValue value = getExplicitProperty(property);
    if (value.isNull())
        return {};
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    Formatter* formatter = document ? document->getFormatter() : nullptr;
    std::vector<ZuValue> parts;
    CSSEvaluator(formatter, this).decomposePropertyValue(property, value, &parts, true);

    UnicodeString text;
    // Beside each part, the pseudo-elements whose content it came from: a content that names its own pseudo-element
    // (::before { content: content(before) }) is not read in place again, which would never end.
    std::vector<std::set<ZuName>> origins(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ZuValue part = parts[i];
        CSSEvaluator recorder(formatter, this);
        recorder.evalProperty(part, property, nullptr);
        if (!recorder.getFunctionInfo().empty())
            part = FPEvaluator(this).evalProperty(part, property, nullptr);
        if (part.isString()) {
            text += part.getStringValue();
            continue;
        }
        if (!part.isName())
            continue;
        const ZuName keyword = part.getNameValue();
        if (keyword == name::text || keyword == name::self || keyword == name::content) {
            text += getSelfText(true);
        } else if (keyword == name::before || keyword == name::after) {
            XcssPseudoElement* pseudo = XcssPseudoElement::childOf(this, keyword);
            if (!pseudo || origins[i].count(keyword))
                continue;
            pseudo->applyCssRules(false, true);
            ZuValue content = pseudo->getExplicitContentProperty();
            if (isEmptyContent(content)) {
                text += pseudo->getSelfText(false);
                continue;
            }
            // The pseudo-element's content takes the place of the parts read so far and is read next, for this
            // element.
            std::vector<ZuValue> inner;
            CSSEvaluator(formatter, this).decomposePropertyValue(property, content, &inner, true);
            std::set<ZuName> from = origins[i];
            from.insert(keyword);
            std::vector<std::set<ZuName>> innerOrigins(inner.size(), from);
            inner.insert(inner.end(), parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end());
            innerOrigins.insert(innerOrigins.end(), origins.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                origins.end());
            parts = std::move(inner);
            origins = std::move(innerOrigins);
            i = static_cast<std::size_t>(-1);
        } else if (keyword == name::first_letter) {
            const UnicodeString own = getSelfText(true);
            if (!own.isEmpty())
                text += getFirstLetter(own, ZuCommonNS::QmLang(getSpecifiedLanguage(nullptr))).first;
        } else {
            text += keyword.toString();
        }
    }
    return text.trim();
}

// --- The title an area answers.

ZuValue Area::cssBookmarkLabel() const
{
    auto* element = zu_cast<XcssElement>(getGeneratedByNode());
    if (!element || !element->hasExplicitProperty(bookmarkLabelProperty()))
        return {};
    return ZuValue(element->getBookmarkLabel());
}

} // namespace GyrEngine
