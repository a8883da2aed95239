// Provisional: the selector parser, selector matching and the declaration validator come with the selectors and
// values of CSS. Until then a selector list keeps the group's text as written and matches nothing, and every
// declaration is accepted as parsed.
#include "css/CSSValidator.h"
#include "css/SelectorList.h"

#include <unordered_map>

namespace GyrEngine {

namespace {
// The selector texts of each provisional list, by list.
std::unordered_map<const SelectorList*, std::vector<UnicodeString>>& pendingTexts()
{
    static std::unordered_map<const SelectorList*, std::vector<UnicodeString>> texts;
    return texts;
}
} // namespace

SelectorList::SelectorList() = default;

SelectorList::~SelectorList()
{
    pendingTexts().erase(this);
}

void SelectorList::setSelectorText(const UnicodeString& text, CSSTextPosition*)
{
    UnicodeString trimmed(text);
    trimmed.trim();
    if (!trimmed.isEmpty())
        pendingTexts()[this].push_back(trimmed);
}

UnicodeString SelectorList::getSelectorText() const
{
    UnicodeString joined;
    if (auto found = pendingTexts().find(this); found != pendingTexts().end())
        for (const UnicodeString& text : found->second) {
            if (!joined.isEmpty())
                joined += u", ";
            joined += text;
        }
    return joined;
}

int SelectorList::getLength() const
{
    auto found = pendingTexts().find(this);
    return found == pendingTexts().end() ? 0 : static_cast<int>(found->second.size());
}

Selector* SelectorList::getMatchSelector(XcssElement*) const
{
    return nullptr;
}

void SelectorList::resolveNamespaceUri(CSSRule*) {}

CSSValidator::CSSValidator(Formatter* formatter, const ZuCommonNS::ZuUri& baseUri)
    : m_formatter(formatter), m_baseUri(baseUri)
{
}

bool CSSValidator::expandShorthandProperty(CSSPropertyDeclaration*)
{
    return true;
}

bool CSSValidator::validateProperty(CSSPropertyDeclaration*)
{
    return true;
}

} // namespace GyrEngine
