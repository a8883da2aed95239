// The rule classes: their text, re-parsing, and the namespace lookups through their sheet.
#include "css/CSSRule.h"

#include "css/CSSCharsetRule.h"
#include "css/CSSCounterStyleRule.h"
#include "css/CSSExtRule.h"
#include "css/CSSFontFaceRule.h"
#include "css/CSSImportRule.h"
#include "css/CSSMediaRule.h"
#include "css/CSSNamespaceRule.h"
#include "css/CSSPageRule.h"
#include "css/CSSParser.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSStyleRule.h"
#include "css/CSSStyleSheet.h"
#include "css/MediaList.h"
#include "css/SelectorList.h"

namespace GyrEngine {

namespace {

constexpr char16_t QM = u'"';

// A rule without a declaration block gives no text here, so its callers print an empty pair of
// braces.
UnicodeString blockText(const ZuPtr<CSSStyleDeclaration>& style)
{
    return style ? style->getCssText() : UnicodeString();
}

// A line feed, then each rule's text and a line feed.
UnicodeString rulesText(const ZuPtr<CSSRuleList>& rules)
{
    // The list itself must not be null, which callers check first. Two rules A and B give
    // "\nA\nB\n"; an empty list still gives one line feed.
    UnicodeString text(u'\n');
    for (const ZuPtr<CSSRule>& rule : rules->rules)
        text.append(rule->getCssText()).append(u'\n');
    return text;
}

UnicodeString nameText(ZuCommonNS::ZuName name)
{
    return name.toString();
}

} // namespace

void CSSRule::setCssText(Formatter* formatter, const UnicodeString& text)
{
    // The rule is re-read in place: parseRule gets this very object and fills it only when the
    // text holds a rule of its class. The result is dropped, so a caller learns of bad text only
    // through the formatter, and of nothing when that is null. The sheet must be set before
    // parsing starts.
    auto parser = ZuCommonNS::makeZu<CSSParser>(text, nullptr, UnicodeString());
    parser->formatter = formatter;
    parser->styleSheet = getOwningStyleSheet();
    parser->parseRule(ZuPtr<CSSRule>(this));
}

CSSStyleSheet* CSSRule::getOwningStyleSheet() const
{
    // The search starts at the rule itself and climbs through its parents, so a rule nested in
    // @media that has no sheet of its own finds the one of the enclosing rule. The nearest sheet
    // wins; null means that no rule on the chain has one.
    for (const CSSRule* rule = this; rule; rule = rule->parentRule)
        if (rule->parentStyleSheet)
            return rule->parentStyleSheet;
    return nullptr;
}

UnicodeString CSSRule::lookupNamespaceUri(const UnicodeString& prefix) const
{
    // The sheet is looked up anew at each call, so the answer follows the rule when its parent or
    // sheet changes.
    const CSSStyleSheet* sheet = getOwningStyleSheet();
    return sheet ? sheet->lookupNamespaceUri(prefix) : UnicodeString();
}

UnicodeString CSSRule::lookupPrefix(const UnicodeString& uri) const
{
    const CSSStyleSheet* sheet = getOwningStyleSheet();
    return sheet ? sheet->lookupPrefix(uri) : UnicodeString();
}

bool CSSRule::isDefaultNamespace(const UnicodeString& uri) const
{
    // The default namespace is the one looked up with an empty prefix. When either URI is bogus
    // the answer is true only if both are, so a bogus URI never matches a real one.
    const UnicodeString defaultUri = lookupNamespaceUri(UnicodeString());
    if (defaultUri.isBogus() || uri.isBogus())
        return defaultUri.isBogus() && uri.isBogus();
    return defaultUri == uri;
}

int CSSRuleList::insertItem(CSSRule* rule, int index)
{
    // An index outside the list, negative ones included, appends instead of failing, and the
    // result is where the rule really went. With three rules, index 1 inserts and returns 1, while
    // 3, -1 or 7 append and return 3. The rule's parentRule and parentStyleSheet are not touched
    // here, though getOwningStyleSheet depends on them.
    if (index >= 0 && index < getLength()) {
        rules.emplace(rules.begin() + index, rule);
        return index;
    }
    rules.emplace_back(rule);
    return getLength() - 1;
}

CSSStyleRule::CSSStyleRule() = default;
CSSStyleRule::~CSSStyleRule() = default;

UnicodeString CSSStyleRule::getSelectorText() const
{
    return selectorList ? selectorList->getSelectorText() : UnicodeString();
}

void CSSStyleRule::setSelectorText(const UnicodeString& text, CSSTextPosition* position)
{
    // The list is made on first use and takes the owning sheet at that moment; a list that already
    // exists keeps the sheet it has.
    if (!selectorList) {
        selectorList = ZuCommonNS::makeZu<SelectorList>();
        selectorList->styleSheet = getOwningStyleSheet();
    }
    selectorList->setSelectorText(text, position);
}

UnicodeString CSSStyleRule::getCssText() const
{
    return getSelectorText().append(u" {").append(blockText(style)).append(u'}');
}

UnicodeString CSSCharsetRule::getCssText() const
{
    return UnicodeString(u"@charset ").append(QM).append(encoding).append(QM).append(u';');
}

CSSImportRule::CSSImportRule() = default;
CSSImportRule::~CSSImportRule() = default;

UnicodeString CSSImportRule::getCssText() const
{
    UnicodeString text(u"@import ");
    // Escaping covers both kinds of quote, so a quotation mark inside the href cannot end the
    // string early.
    text.append(QM).append(CSSParser::escape(href, CSSParser::escapeString)).append(QM);
    if (media)
        text.append(u' ').append(media->getMediaText());
    return text.append(u';');
}

CSSMediaRule::CSSMediaRule() = default;
CSSMediaRule::~CSSMediaRule() = default;

UnicodeString CSSMediaRule::getCssText() const
{
    UnicodeString text(u"@media ");
    if (media)
        text.append(media->getMediaText()).append(u' ');
    // Without a media list the brace follows "@media " directly. A null rule list then prints {}
    // on one line, while an empty one puts a line feed between the braces.
    text.append(u'{');
    if (cssRules)
        text.append(rulesText(cssRules));
    return text.append(u'}');
}

CSSPageRule::CSSPageRule() = default;
CSSPageRule::~CSSPageRule() = default;

UnicodeString CSSPageRule::getCssText() const
{
    UnicodeString text(u"@page ");
    if (!selectorText.isEmpty())
        text.append(selectorText).append(u' ');
    // The page's own declarations come first, then the margin rules, which rulesText starts on a
    // new line.
    text.append(u'{').append(blockText(style));
    if (marginRules)
        text.append(rulesText(marginRules));
    return text.append(u'}');
}

UnicodeString CSSNamespaceRule::getCssText() const
{
    UnicodeString text(u"@namespace ");
    // Without a prefix the rule declares the default namespace, and the quoted URI follows the
    // keyword directly.
    if (!prefix.isEmpty())
        text.append(prefix).append(u' ');
    return text.append(QM).append(CSSParser::escape(namespaceUri, CSSParser::escapeString)).append(QM).append(u';');
}

CSSFontFaceRule::CSSFontFaceRule() = default;
CSSFontFaceRule::~CSSFontFaceRule() = default;

UnicodeString CSSFontFaceRule::getCssText() const
{
    return UnicodeString(u"@font-face {").append(blockText(style)).append(u'}');
}

UnicodeString CSSScriptFontRule::getCssText() const
{
    return UnicodeString(u"@script-font {").append(blockText(style)).append(u'}');
}

CSSCounterStyleRule::CSSCounterStyleRule() = default;
CSSCounterStyleRule::~CSSCounterStyleRule() = default;

UnicodeString CSSCounterStyleRule::getCssText() const
{
    return UnicodeString(u"@counter-style ").append(nameText(name)).append(u" {").append(blockText(style)).append(u'}');
}

CSSExtRule::CSSExtRule() = default;
CSSExtRule::~CSSExtRule() = default;

UnicodeString CSSExtRule::getCssText() const
{
    UnicodeString text(u'@');
    text.append(nameText(name));
    if (!prelude.isEmpty())
        text.append(u' ').append(prelude);
    // The block pointer is tested rather than its text: a null block marks a rule that ends in a
    // semicolon, while a block with no declarations must still print its braces.
    if (!style)
        return text.append(u';');
    return text.append(u" {").append(style->getCssText()).append(u'}');
}

} // namespace GyrEngine
