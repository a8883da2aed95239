// Style sheets: where their text comes from, its encoding, loading through the file gate with the import limits,
// editing the rule list, and the @namespace bindings.
#include "css/CSSStyleSheet.h"

#include "common/ZuCStr.h"
#include "common/ZuDocument.h"
#include "common/ZuElement.h"
#include "common/ZuFileGate.h"
#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "css/CSSMediaRule.h"
#include "css/CSSNamespaceRule.h"
#include "css/CSSPageRule.h"
#include "css/CSSParser.h"
#include "css/CSSRule.h"
#include "css/CSSStyleRule.h"
#include "css/MediaList.h"
#include "css/SelectorList.h"
#include "engine/Formatter.h"
#include "settings/QmSettings.h"

#include <array>
#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::ZuUri;
using Code = QmEngineErrorCode;

namespace {

// The bytes of "@charset" in a wide encoding.
std::string wideCharset(int width, bool bigEndian)
{
    // Puts each character in a unit of `width` bytes, the character first when little-endian and
    // last when big-endian, zeros elsewhere. With width 2, '@' gives 40 00 or 00 40, and the eight
    // characters make 16 bytes.
    std::string bytes;
    for (char c : std::string_view("@charset")) {
        std::string unit(static_cast<std::size_t>(width), '\0');
        unit[bigEndian ? unit.size() - 1 : 0] = c;
        bytes += unit;
    }
    return bytes;
}

// The encoding named by a byte-order mark and how many bytes it takes; empty when there is none.
std::pair<UnicodeString, std::size_t> byteOrderMark(const std::string& bytes)
{
    // Zero-filled, so the tests below can look at four bytes even when the text is shorter.
    std::array<unsigned char, 4> b{};
    for (std::size_t i = 0; i < b.size() && i < bytes.size(); ++i)
        b[i] = static_cast<unsigned char>(bytes[i]);
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return {u"UTF-8", 3};
    if (b[0] == 0xFE && b[1] == 0xFF)
        return {u"UTF-16BE", 2};
    // FF FE opens both little-endian marks, so the next two bytes decide: FF FE 40 00 is UTF-16LE
    // with a mark of 2 bytes, FF FE 00 00 is UTF-32LE with a mark of 4.
    if (b[0] == 0xFF && b[1] == 0xFE)
        return b[2] != 0 || b[3] != 0 ? std::pair<UnicodeString, std::size_t>{u"UTF-16LE", 2}
                                      : std::pair<UnicodeString, std::size_t>{u"UTF-32LE", 4};
    if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return {u"UTF-32BE", 4};
    return {};
}

} // namespace

CSSStyleSheet::CSSStyleSheet() = default;
CSSStyleSheet::~CSSStyleSheet() = default;

StyleSheet* CSSStyleSheet::getParentStyleSheet() const
{
    // Climbs from the owning rule through its enclosing rules until one knows its sheet. A sheet
    // without an owner rule was not imported and has no parent.
    for (const CSSRule* rule = ownerRule; rule; rule = rule->parentRule)
        if (rule->parentStyleSheet)
            return rule->parentStyleSheet;
    return nullptr;
}

CSSStyleSheet* CSSStyleSheet::getRootStyleSheet()
{
    CSSStyleSheet* sheet = this;
    // Ends at the sheet that has no parent, which may be this one. The cast relies on parents
    // being CSSStyleSheet objects; load and inheritedEncoding rely on it too.
    while (auto* parent = static_cast<CSSStyleSheet*>(sheet->getParentStyleSheet()))
        sheet = parent;
    return sheet;
}

ZuUri CSSStyleSheet::getUri() const
{
    // An absolute href needs no base. Otherwise the base is the parent sheet's URI, found by the
    // same method up the import chain, and failing that the owner node's.
    ZuUri uri(href, ZuCommonNS::ZuUriKind::PathOrUri);
    if (uri.isAbsolute())
        return uri;
    UnicodeString base;
    if (StyleSheet* parent = getParentStyleSheet())
        base = parent->getUri().toString();
    // A `style` element's sheet stands where its element does: xml:base and the HTML base element move it.
    if (base.isEmpty() && ownerNode) {
        if (const auto* element = dynamic_cast<const ZuCommonNS::ZuElement*>(ownerNode))
            base = element->getBaseUri();
        else if (ZuCommonNS::ZuDocument* document = ownerNode->getOwnerDocument())
            base = document->getBaseUri();
    }
    // A sheet without an href of its own, such as an inline one, answers with its base.
    if (href.isEmpty())
        return ZuUri(base, ZuCommonNS::ZuUriKind::PathOrUri);
    return ZuUri(ZuUri(base, ZuCommonNS::ZuUriKind::PathOrUri), href);
}

bool CSSStyleSheet::load(bool firstRuleOnly, const UnicodeString& charset)
{
    if (href.isEmpty())
        return false;
    // Resolved once, before `href` is rewritten further down; the cycle test, the access check and
    // the opening of the stream all use this value.
    const ZuUri uri = getUri();

    // The limits concern imports alone. They come before the access check and the opening of the
    // stream, so a refused import reads nothing.
    if (ownerRule) {
        // An import that leads back to a sheet being imported, or too deep or too many, is refused.
        int depth = 0;
        // Counts the ancestors, so a sheet imported directly by the root has depth 1. Comparing
        // resolved URIs instead of hrefs keeps equal relative names in different folders apart.
        for (auto* parent = static_cast<CSSStyleSheet*>(getParentStyleSheet()); parent;
             parent = static_cast<CSSStyleSheet*>(parent->getParentStyleSheet())) {
            ++depth;
            if (parent->getUri().toString() == uri.toString()) {
                reportError(static_cast<int>(Code::CssLimitReached),
                            u"the import of " + uri.toString() + u" leads back to a sheet that imports it");
                return false;
            }
        }
        // The message spells the number out, so it has to change together with s_maxImportDepth;
        // the same goes for s_maxImports below.
        if (depth > s_maxImportDepth) {
            reportError(static_cast<int>(Code::CssLimitReached), u"imports nested deeper than 16");
            return false;
        }
        // The counter sits on the root, so all branches of the import tree draw on one budget. It
        // goes up before loading, so an import that then fails to open still counts.
        CSSStyleSheet* root = getRootStyleSheet();
        if (root->importCount >= s_maxImports) {
            reportError(static_cast<int>(Code::CssLimitReached), u"more than 256 imports");
            return false;
        }
        ++root->importCount;
    }

    if (!checkFileAccess(formatter, uri))
        return false;
    // Settings fill this first, then getIStream receives it; its charset is read only after the
    // stream is open and goes to loadStream as the transport charset.
    ZuUri::ContentInfo info;
    if (formatter)
        formatter->getEffectiveSettings()->setupUriContentInfo(info);
    std::unique_ptr<std::istream> stream = uri.getIStream(&info);
    if (!stream)
        return false;
    // From here on getUri returns at once, and reportError names the resolved address instead of
    // the relative one.
    if (uri.isAbsolute())
        href = uri.toString();
    return loadStream(stream.get(), firstRuleOnly, charset, info.charset);
}

bool CSSStyleSheet::checkFileAccess(Formatter* formatter, const ZuUri& uri)
{
    // Both checks must pass. With no formatter the file gate decides alone, and its refusal then
    // shows only in the return value.
    if (formatter && !formatter->checkDescendantOrSelf(uri, true, uri))
        return false;
    if (ZuCommonNS::ZuFileGate::check(uri) == ZuCommonNS::ZuAccessVerdict::Allowed)
        return true;
    if (formatter)
        formatter->pushError(engineError(Code::CannotAccessFile, uri.toString()), nullptr);
    return false;
}

UnicodeString CSSStyleSheet::inheritedEncoding(const UnicodeString& charset) const
{
    // Goes from the nearest source to the farthest: the caller's charset, the importing sheet, the
    // owner element's `charset` attribute, then the encoding of the owner document's parser.
    if (!charset.isEmpty())
        return charset;
    // An importing sheet settles the matter even if its encoding is empty; the owner node is not
    // asked after it.
    if (StyleSheet* parent = getParentStyleSheet())
        return static_cast<CSSStyleSheet*>(parent)->encoding;
    if (!ownerNode)
        return {};
    if (auto* element = dynamic_cast<ZuCommonNS::ZuElement*>(ownerNode)) {
        UnicodeString attribute = element->getAttributeNS(ZuCommonNS::ZuName(), name::charset);
        if (!attribute.isEmpty())
            return attribute;
    }
    if (ZuCommonNS::ZuDocument* document = ownerNode->getOwnerDocument())
        if (ZuCommonNS::ZuXmlParser* parser = document->getParser())
            return parser->getEncoding();
    return {};
}

bool CSSStyleSheet::loadStream(std::istream* in, bool firstRuleOnly, const UnicodeString& charset,
                               const UnicodeString& transportCharset)
{
    if (!in)
        return false;
    std::string bytes;
    std::array<char, 8192> buffer{};
    // The last, partly filled read fails but still has a count, so gcount keeps the tail: 10000
    // bytes arrive as 8192 and then 1808. The next read counts 0 and ends the loop.
    while (in->read(buffer.data(), buffer.size()) || in->gcount() > 0)
        bytes.append(buffer.data(), static_cast<std::size_t>(in->gcount()));
    // The end of the stream sets other flags; `bad` means a real read error, and a text cut short
    // by one is not parsed.
    if (in->bad())
        return false;

    UnicodeString named = transportCharset;
    // Without LE or BE these names leave the byte order open, so they are dropped and the mark or
    // the @charset rule decides.
    if (named.caseCompare(u"UTF-16", 0) == 0 || named.caseCompare(u"UTF-32", 0) == 0)
        named.remove();
    auto [mark, markLength] = byteOrderMark(bytes);
    if (!named.isEmpty()) {
        // The transport charset wins, but a byte-order mark is no text in any encoding: decoded in a single-byte
        // one it would become characters of the first rule (a UTF-8 mark read as ISO-8859-1 is three letters).
        bytes.erase(0, markLength);
    } else if (!mark.isEmpty()) {
        named = mark;
        bytes.erase(0, markLength);
    } else {
        // Reached with neither a usable transport charset nor a mark. An empty answer passes on to
        // inheritedEncoding and at last to UTF-8.
        named = charsetRuleEncoding(bytes);
    }
    if (named.isEmpty())
        named = inheritedEncoding(charset);
    // A sheet that names no encoding anywhere is UTF-8.
    if (named.isEmpty())
        named = u"UTF-8";

    UnicodeString standard = ZuCommonNS::ZuUtil::getStandardEncoding(named);
    UnicodeString text = convertToText(&bytes, &standard);
    if (standard.isEmpty() && text.isEmpty()) {
        reportError(static_cast<int>(Code::UnsupportedCharset), named);
        standard = u"UTF-8";
        text = convertToText(&bytes, &standard);
    }
    // Stored before parsing starts, because inheritedEncoding of an imported sheet reads it from
    // its parent.
    encoding = standard;
    // Nor is a mark of an encoding that byteOrderMark does not know, which decodes as U+FEFF.
    if (text.startsWith(UnicodeString(static_cast<char16_t>(0xFEFF))))
        text.remove(0, 1);

    auto parser = ZuCommonNS::makeZu<CSSParser>(text, nullptr, UnicodeString());
    return parser->parseStyleSheet(ZuPtr<CSSStyleSheet>(this), firstRuleOnly) != nullptr;
}

UnicodeString CSSStyleSheet::charsetRuleEncoding(const std::string& bytes) const
{
    // Built once. No form is the beginning of another: the little-endian ones, for example, part
    // at the third byte, 40 00 63 against 40 00 00, so the order of the tests does not matter.
    static const std::array<std::pair<std::string, UnicodeString>, 4> wideForms = {{
        {wideCharset(2, false), u"UTF-16LE"},
        {wideCharset(2, true), u"UTF-16BE"},
        {wideCharset(4, false), u"UTF-32LE"},
        {wideCharset(4, true), u"UTF-32BE"},
    }};
    std::string narrow = bytes;
    for (const auto& [form, wideName] : wideForms)
        if (bytes.compare(0, form.size(), form) == 0) {
            UnicodeString wide = wideName;
            // Brings a wide text down to plain bytes, so that the scan below serves all encodings.
            // The local copy is needed because convertToText takes a pointer to the name.
            narrow = ZuCommonNS::ZuCStr(convertToText(&bytes, &wide)).getBytes();
            break;
        }
    const std::string_view rule("@charset");
    // A text that doesn't open with `@charset` and a space simply has no such rule: the result is
    // empty and no error is reported.
    if (narrow.compare(0, rule.size(), rule) != 0 || narrow.size() <= rule.size() || narrow[rule.size()] != ' ')
        return {};
    UnicodeString name;
    // `@charset` fills offsets 0 to 7, the space is 8, the quote 9, and the name starts at 10. In
    // `@charset "UTF-8";` the closing quote is at 15 and the semicolon at 16, so 5 characters are
    // taken. Single quotes or a space before the semicolon leave the name empty.
    if (narrow.size() > 9 && narrow[9] == '"') {
        const std::size_t close = narrow.find('"', 10);
        if (close != std::string::npos && close + 1 < narrow.size() && narrow[close + 1] == ';')
            name = UnicodeString::fromUTF8(std::string_view(narrow).substr(10, close - 10));
    }
    if (name.isEmpty())
        reportError(static_cast<int>(Code::InvalidCharsetSyntax), {});
    return name;
}

UnicodeString CSSStyleSheet::convertToText(const std::string* bytes, const UnicodeString* encoding)
{
    std::string codepage;
    if (encoding)
        encoding->toUTF8String(codepage);
    // The length is passed explicitly, so the zero bytes of wide encodings do not end the text.
    return UnicodeString(bytes->data(), static_cast<std::int32_t>(bytes->size()), codepage.c_str());
}

void CSSStyleSheet::reportError(int code, const UnicodeString& argument) const
{
    // Without a formatter there is nowhere to report to, so the failure shows only in what the
    // caller returns.
    if (!formatter)
        return;
    const auto engineCode = static_cast<QmEngineErrorCode>(code);
    // The limits say what was refused in their second argument; the encoding errors name the encoding first.
    const bool limit = engineCode == Code::CssLimitReached;
    ZuCommonNS::ZuError error(static_cast<std::uint32_t>(code),
                              Formatter::generateErrorMessage(engineCode, limit ? UnicodeString() : argument,
                                                              limit ? argument : UnicodeString(), UnicodeString()),
                              UnicodeString(), -1, -1);
    error.setUri(href);
    formatter->issueError(error, nullptr, false);
}

bool CSSStyleSheet::checkCSSStyleSheet(const UnicodeString& href)
{
    if (href.isEmpty())
        return false;
    auto sheet = ZuCommonNS::makeZu<CSSStyleSheet>();
    sheet->href = href;
    return sheet->load(true, UnicodeString()) && sheet->cssRules && sheet->cssRules->getLength() > 0;
}

void CSSStyleSheet::setCssText(Formatter* formatter_, const UnicodeString& text)
{
    auto parser = ZuCommonNS::makeZu<CSSParser>(text, nullptr, UnicodeString());
    parser->formatter = formatter_;
    parser->parseStyleSheet(ZuPtr<CSSStyleSheet>(this), false);
}

UnicodeString CSSStyleSheet::getCssText() const
{
    UnicodeString text;
    if (cssRules)
        for (const ZuPtr<CSSRule>& rule : cssRules->rules)
            text.append(rule->getCssText()).append(u'\n');
    return text;
}

int CSSStyleSheet::insertRule(const UnicodeString& text, int index)
{
    // Made before the text is parsed, so a rule that fails to parse returns -1 but may leave an
    // empty list behind.
    if (!cssRules)
        cssRules = ZuCommonNS::makeZu<CSSRuleList>();
    auto parser = ZuCommonNS::makeZu<CSSParser>(text, nullptr, UnicodeString());
    parser->styleSheet = this;
    ZuPtr<CSSRule> rule = parser->parseRule(nullptr);
    if (!rule)
        return -1;
    // The rule learns its sheet before it joins the list, since getParentStyleSheet of an import
    // finds its parent through this field.
    rule->parentStyleSheet = this;
    return cssRules->insertItem(rule.get(), index);
}

void CSSStyleSheet::deleteRule(int index)
{
    // An index outside the list is ignored.
    if (cssRules && index >= 0 && index < cssRules->getLength())
        cssRules->rules.erase(cssRules->rules.begin() + index);
}

namespace {

// Serves both directions of lookup: `match` tests a rule and `answer` picks the field to return. A
// bogus key or `*` comes back as it is, while an empty key is searched for like any other. Going
// backwards lets the last matching @namespace rule win.
template <class Match, class Answer>
UnicodeString searchNamespaceRules(const CSSRuleList* rules, const UnicodeString& key, Match match, Answer answer)
{
    if (key.isBogus() || key == u"*")
        return key;
    if (!rules)
        return {};
    for (auto it = rules->rules.rbegin(); it != rules->rules.rend(); ++it)
        if ((*it)->getType() == CSSRule::NAMESPACE_RULE) {
            auto* rule = static_cast<const CSSNamespaceRule*>(it->get());
            if (match(*rule))
                return answer(*rule);
        }
    return {};
}

} // namespace

UnicodeString CSSStyleSheet::lookupNamespaceUri(const UnicodeString& prefix) const
{
    // While resolveNamespaceUri runs, the collected bindings answer instead of the rule list,
    // again last one first. A prefix missing there is unbound. Bogus and `*` go on to
    // searchNamespaceRules, which hands them back.
    if (m_resolvingNamespaces && !prefix.isBogus() && prefix != u"*") {
        for (auto it = m_resolvingNamespaces->rbegin(); it != m_resolvingNamespaces->rend(); ++it)
            if (it->first == prefix)
                return it->second;
        return {};
    }
    return searchNamespaceRules(
        cssRules.get(), prefix, [&](const CSSNamespaceRule& rule) { return rule.prefix == prefix; },
        [](const CSSNamespaceRule& rule) { return rule.namespaceUri; });
}

UnicodeString CSSStyleSheet::lookupPrefix(const UnicodeString& uri) const
{
    // When several prefixes are bound to one URI, the one declared last is returned.
    return searchNamespaceRules(
        cssRules.get(), uri, [&](const CSSNamespaceRule& rule) { return rule.namespaceUri == uri; },
        [](const CSSNamespaceRule& rule) { return rule.prefix; });
}

void CSSStyleSheet::resolveNamespaceUri()
{
    if (!cssRules)
        return;
    // All bindings are gathered before any selector is resolved, so lookups during the pass scan
    // this short list and not every rule, and a binding counts wherever it stands in the sheet.
    std::vector<std::pair<UnicodeString, UnicodeString>> namespaces;
    for (const ZuPtr<CSSRule>& rule : cssRules->rules)
        if (rule->getType() == CSSRule::NAMESPACE_RULE) {
            auto* namespaceRule = static_cast<const CSSNamespaceRule*>(rule.get());
            namespaces.emplace_back(namespaceRule->prefix, namespaceRule->namespaceUri);
        }
    // Borrows a local vector, so the pointer is reset below before the vector goes away; later
    // lookups then read the rule list again.
    m_resolvingNamespaces = &namespaces;
    for (const ZuPtr<CSSRule>& rule : cssRules->rules)
        resolveNamespaceUriSub(rule.get());
    m_resolvingNamespaces = nullptr;
}

// Style rules at any depth of @media (which may nest) and @page.
void CSSStyleSheet::resolveNamespaceUriSub(CSSRule* rule)
{
    // The type number decides each cast, so getType must agree with the real class of the rule.
    switch (rule->getType()) {
    case CSSRule::STYLE_RULE:
        if (auto* styleRule = static_cast<CSSStyleRule*>(rule); styleRule->selectorList)
            styleRule->selectorList->resolveNamespaceUri(rule);
        break;
    case CSSRule::MEDIA_RULE:
        if (auto* mediaRule = static_cast<CSSMediaRule*>(rule); mediaRule->cssRules)
            for (const ZuPtr<CSSRule>& inner : mediaRule->cssRules->rules)
                resolveNamespaceUriSub(inner.get());
        break;
    case CSSRule::PAGE_RULE:
        // Of the rules inside @page only style rules are followed; other kinds are passed over.
        if (auto* pageRule = static_cast<CSSPageRule*>(rule); pageRule->marginRules)
            for (const ZuPtr<CSSRule>& inner : pageRule->marginRules->rules)
                if (inner->getType() == CSSRule::STYLE_RULE)
                    resolveNamespaceUriSub(inner.get());
        break;
    default:
        break;
    }
}

} // namespace GyrEngine
