// Provisional: the selector parser, selector matching and the declaration validator come with the selectors and
// values of CSS. Until then a selector list keeps the group's text as written and matches nothing, and every
// declaration is accepted as parsed.
#include "css/CSSValidator.h"
#include "css/SelectorList.h"

namespace GyrEngine {

namespace {
// The text of each provisional list, by list.
std::vector<std::pair<const SelectorList*, UnicodeString>>& pendingTexts()
{
    static std::vector<std::pair<const SelectorList*, UnicodeString>> texts;
    return texts;
}
} // namespace

SelectorList::SelectorList() = default;

SelectorList::~SelectorList()
{
    auto& texts = pendingTexts();
    std::erase_if(texts, [this](const auto& entry) { return entry.first == this; });
}

void SelectorList::setSelectorText(const UnicodeString& text, CSSTextPosition*)
{
    UnicodeString trimmed(text);
    trimmed.trim();
    if (!trimmed.isEmpty())
        pendingTexts().emplace_back(this, trimmed);
}

UnicodeString SelectorList::getSelectorText() const
{
    UnicodeString joined;
    for (const auto& [list, text] : pendingTexts())
        if (list == this)
            {
            if (!joined.isEmpty())
                joined += u", ";
            joined += text;
        }
    return joined;
}

int SelectorList::getLength() const
{
    int count = 0;
    for (const auto& entry : pendingTexts())
        count += entry.first == this;
    return count;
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
