// The declaration parser: declaration blocks, single declarations with their value components and priority, and
// media lists.
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuStringUtil.h"
#include "css/CSSParser.h"
#include "css/CSSPrimitive.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSStyleSheet.h"
#include "css/CSSValidator.h"
#include "css/MediaList.h"
#include "engine/Formatter.h"
#include "properties/FPDef.h"
#include "properties/FPName.h"

#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::makeZu;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuValue;
using Code = QmEngineErrorCode;

namespace {

constexpr int skipTrivia = CSSParser::skipComments | CSSParser::skipWhitespaces;
// Whitespace stays a token inside a value, because readValueComponents turns it into spaceAfter,
// which decides where the value text gets its blanks.
constexpr int skipValueTrivia = CSSParser::skipComments | CSSParser::skipCDOCDC;

ZuValue cssValue(const UnicodeString& text)
{
    return ZuParser::parse(text, ZuParser::numbersAndColors, ZuTokenizer::css);
}

UnicodeString lowerTrimmed(const UnicodeString& text)
{
    UnicodeString result(text);
    return result.trim().toLower(icu::Locale::getRoot());
}

// Properties whose several components stay a list of values rather than one expression.
bool keepsComponentList(ZuName property)
{
    FPName definition;
    definition.construct(name::ns_css, property, true);
    if (definition.has(FPNameHelper::FPF_SHORTHAND))
        return true;
    switch (property) {
    case name::content:
    case name::counter_increment:
    case name::counter_reset:
    case name::string_set:
    case name::page:
    case name::bookmark_label:
        return true;
    default:
        return false;
    }
}

// The longhand an accepted declaration is stored under.
ZuName storedName(ZuName property)
{
    // Applied only at the end of checkDeclaration, so expansion and validation still see the name
    // as it was written; break-after is checked as break-after and then stored as
    // page-break-after.
    switch (property) {
    case name::break_after:
        return name::page_break_after;
    case name::break_before:
        return name::page_break_before;
    case name::break_inside:
        return name::page_break_inside;
    case name::text_line_color:
        return name::text_decoration_color;
    case name::text_line_style:
        return name::text_decoration_style;
    default:
        return property;
    }
}

} // namespace

// Appends to the given block, or to a new one when it is null. A dropped declaration comes back as
// null and is passed over, and the loop goes on as long as a semicolon follows: "color:red;;top:0"
// takes three rounds and adds at most two declarations.
ZuPtr<CSSStyleDeclaration> CSSParser::parseStyle(ZuPtr<CSSStyleDeclaration> block)
{
    if (!block)
        block = makeZu<CSSStyleDeclaration>();
    do {
        if (ZuPtr<CSSPropertyDeclaration> declaration = parseDeclaration(nullptr))
            block->declarations.emplace_back(declaration);
    } while (skipSeparator(u';', skipTrivia));
    return block;
}

// Reads one declaration in steps: first token, name and colon, value components, then priority and
// checks. Null means that it was dropped at one of them. The token that ended it is normally left
// pushed back, so that parseStyle finds its semicolon and an enclosing block its brace.
ZuPtr<CSSPropertyDeclaration> CSSParser::parseDeclaration(ZuPtr<CSSPropertyDeclaration> declaration)
{
    const std::int32_t kind = nextToken(skipTrivia);
    if (!mayStartDeclaration(kind))
        return nullptr;
    UnicodeString propertyName;
    if (!readPropertyName(kind, declaration, propertyName))
        return nullptr;
    // An empty value drops the declaration without a word.
    if (nextToken(skipTrivia) == u';') {
        // The semicolon goes back because parseStyle needs it as the separator to carry on.
        m_pushBack = true;
        return nullptr;
    }
    // The token peeked at is the first one of the value, and readValueComponents has to read it
    // again.
    m_pushBack = true;

    std::vector<ValueComponent> components;
    if (!readValueComponents(declaration.get(), components))
        return nullptr;

    propertyName.toLower(icu::Locale::getRoot());
    // The name has to be set before takeValueAndPriority runs, which chooses between a list and
    // one expression by it.
    declaration->name = ZuName(propertyName);
    declaration->baseUri = baseUri;
    takeValueAndPriority(*declaration, components);
    return checkDeclaration(declaration, propertyName);
}

// Judges a declaration by its first token. An opening bracket or brace is reported and skipped
// together with what follows it, so that parsing can resume at the next separator.
bool CSSParser::mayStartDeclaration(std::int32_t kind)
{
    switch (kind) {
    case u'(':
    case u'[':
        parseError(Code::CssUnexpectedToken, m_token.get());
        m_pushBack = true;
        skipUnits(nullptr, false);
        return false;
    // These end the declaration or the block around it, so they go back for the caller, without an
    // error.
    case u')':
    case u';':
    case u']':
    case u'}':
        m_pushBack = true;
        return false;
    case u'{':
        parseError(Code::CssUnexpectedToken, m_token.get());
        // skipBlock has to meet the brace itself, hence the push back; skipUnits then drops what
        // trails the block.
        m_pushBack = true;
        skipBlock();
        skipUnits(nullptr, false);
        return false;
    case tokEnd:
        return false;
    default:
        return true;
    }
}

// Reads the name up to and including the colon. A declaration created here reaches
// parseDeclaration through the reference parameter. False means that the declaration is dropped,
// with the offending text already reported and skipped where that applies.
bool CSSParser::readPropertyName(std::int32_t kind, ZuPtr<CSSPropertyDeclaration>& declaration,
                                 UnicodeString& propertyName)
{
    // A hack such as "*zoom" names the property after the character.
    if (kind > 32 && nextToken(skipComments) != tokIdent)
        kind = m_token->kind;
    else if (kind > 32)
        kind = tokIdent;
    // After a leading character m_token is already the token behind it: "*zoom" goes on with zoom,
    // and the star enters neither the name nor preTokens.
    if (kind != tokIdent) {
        if (kind == tokEnd)
            return false;
        m_pushBack = true;
        // An at-keyword is handed back unreported and nothing is skipped, so the caller meets it
        // as the next token.
        if (kind == tokAtKeyword)
            return false;
        parseError(Code::CssInvalidDeclaration, m_token.get());
        skipUnits(nullptr, false);
        return false;
    }

    if (!declaration)
        declaration = makeZu<CSSPropertyDeclaration>();
    declaration->setupPreTokens();
    declaration->setupTokens();
    declaration->preTokens->append(m_token.get());
    propertyName = m_token->text;

    // "-zu-foo.bar" is one name: a component of an extension property.
    if (nextToken(skipTrivia) == u'.' && propertyName.startsWith(u"-zu-") && nextToken(skipTrivia) == tokIdent) {
        propertyName.append(u'.').append(m_token->text);
        // The colon test below looks at m_token. For a plain name the condition above has already
        // read the token after it; for a joined name that token is read here.
        nextToken(skipTrivia);
    }
    if (m_token->kind != u':') {
        parseError(Code::CssInvalidDeclaration, m_token.get());
        m_pushBack = true;
        skipUnits(nullptr, false);
        return false;
    }
    declaration->preTokens->append(m_token.get());
    return true;
}

// Splits the components into value and priority. The loop leaves in count the number of components
// that belong to the value, and what stands from the priority on is ignored.
void CSSParser::takeValueAndPriority(CSSPropertyDeclaration& declaration, const std::vector<ValueComponent>& components)
{
    // The value text, up to an empty component or the priority.
    UnicodeString valueText;
    std::size_t count = 0;
    for (; count < components.size(); ++count) {
        const ValueComponent& component = components[count];
        if (component.text.isEmpty())
            break;
        // The mark may come as one component, "!important", or as "!" followed by "important";
        // both match in any letter case. An exclamation mark with anything else behind it stays
        // part of the value text.
        if (component.text.startsWith(u"!")) {
            const UnicodeString rest = lowerTrimmed(UnicodeString(component.text, 1));
            const bool important = rest.isEmpty() ? count + 1 < components.size() &&
                                                        lowerTrimmed(components[count + 1].text) == u"important"
                                                  : rest == u"important";
            if (important) {
                static const ZuName s_important(u"important");
                declaration.priority = s_important;
                break;
            }
        }
        valueText.append(component.text);
        if (component.spaceAfter)
            valueText.append(u' ');
    }
    valueText.trim();

    // For "red !important" count is 1, so the value already parsed for red is taken as it is.
    if (count == 1) {
        declaration.value = components[0].value;
    } else if (count >= 2 && keepsComponentList(declaration.name)) {
        ZuValue list = ZuValue::makeList();
        for (std::size_t i = 0; i < count; ++i)
            list.addItem(components[i].value);
        declaration.value = list;
    } else {
        // Several components of any other property are parsed again as one text, since their
        // separate values would lose the expression they form. With no component at all the text
        // is empty.
        declaration.value = cssValue(valueText);
    }
    declaration.valueText = valueText;
}

// Collects the components up to a semicolon or a closer, which is pushed back, or up to the end of
// the input. The declaration's token list must exist already; readPropertyName sets it up. False
// makes parseDeclaration drop the whole declaration.
bool CSSParser::readValueComponents(CSSPropertyDeclaration* declaration, std::vector<ValueComponent>& components)
{
    for (;;) {
        const std::int32_t kind = nextToken(skipValueTrivia);
        if (kind == tokEnd)
            break;
        if (kind == tokWhitespace) {
            // Whitespace ahead of the first component has nothing to attach to and is ignored.
            if (!components.empty())
                components.back().spaceAfter = true;
            continue;
        }
        // Recorded before the token is judged, so that checkDeclaration can report its errors at
        // the first value token.
        declaration->tokens->append(m_token.get());
        switch (kind) {
        case tokIdent:
            components.push_back({m_token->text, ZuValue(ZuName(m_token->text))});
            continue;
        case tokAtKeyword: {
            const UnicodeString text = UnicodeString(u'@').append(m_token->text);
            components.push_back({text, ZuValue(ZuName(text))});
            continue;
        }
        case tokString: {
            // The text is put back in quotes so that it parses as a string; a bare auto would read
            // as a keyword.
            const UnicodeString quoted = ZuCommonNS::ZuUtil::quoteString(m_token->text, 0x2B);
            components.push_back({quoted, cssValue(quoted)});
            continue;
        }
        case tokUrl: {
            const UnicodeString url =
                UnicodeString(u"url(").append(ZuCommonNS::ZuUtil::quoteString(m_token->text, 0x2B)).append(u')');
            components.push_back({url, cssValue(url)});
            continue;
        }
        case u';':
            m_pushBack = true;
            return true;
        case u')':
        case u']':
        case u'}':
            // A style attribute has no enclosing block for a closer to end, so here it is an error
            // that drops the declaration.
            if (styleAttributeMode) {
                parseError(Code::CssUnexpectedValueToken, m_token.get());
                return false;
            }
            m_pushBack = true;
            return true;
        default:
            break;
        }
        // Anything else is read as one unit: a block, a function call, a number, a character.
        m_pushBack = true;
        const std::int32_t begin = getIndex();
        ValueComponent component;
        if (kind == u'{') {
            // If skipBlock fails, the value ends with the components read so far, and the
            // declaration is still used.
            if (!skipBlock())
                return true;
            component.text = sourceBetween(begin, getIndex());
            component.text.trim();
            component.value = cssValue(component.text);
            components.push_back(component);
            continue;
        }
        auto unit = makeZu<CSSPrimitive>();
        // What skipAny cannot take as a unit becomes a component of its own text; a token without
        // text ends the value instead.
        if (!skipAny(unit.get(), false)) {
            if (m_token->text.isEmpty())
                return true;
            components.push_back({m_token->text, ZuValue(m_token->text)});
            continue;
        }
        // skipAny may have consumed the whitespace behind the unit, which the loop would then
        // never see, so it is noted here. If it was pushed back, the loop reads it and sets the
        // flag itself.
        component.spaceAfter = m_token->kind == tokWhitespace && !m_pushBack;
        if (unit->tokens)
            for (const ZuPtr<CSSToken>& token : unit->tokens->tokens) {
                if (!component.text.isEmpty())
                    component.text += u' ';
                component.text += token->sourceText;
            }
        // A unit that recorded no token text takes the stretch of source it covered.
        if (component.text.isEmpty())
            component.text = sourceBetween(begin, getIndex()).trim();
        // Kinds above 32 are the characters themselves, so a slash becomes a delimiter value,
        // while the text of other units is parsed.
        component.value = kind > 32 ? ZuValue::delimiter(static_cast<char16_t>(kind)) : cssValue(component.text);
        components.push_back(component);
    }
    return true;
}

// Caches the address of the current sheet, which checkDeclaration needs for every declaration it
// validates. Comparing the remembered sheet with the present one renews the cache when the parser
// moves on. The reference is to the cached member, so it follows such a change.
const ZuCommonNS::ZuUri& CSSParser::styleSheetUri()
{
    if (!m_styleSheetUri || m_styleSheetUriOf != styleSheet) {
        m_styleSheetUri = styleSheet ? styleSheet->getUri() : ZuCommonNS::ZuUri();
        m_styleSheetUriOf = styleSheet;
    }
    return *m_styleSheetUri;
}

ZuPtr<CSSPropertyDeclaration> CSSParser::checkDeclaration(ZuPtr<CSSPropertyDeclaration> declaration,
                                                          const UnicodeString& propertyName)
{
    FPName definition;
    definition.construct(name::ns_css, declaration->name, true);
    // An unknown or internal property skips validation and is kept if its name is an NCName;
    // otherwise it is dropped. Neither case reports an error.
    if (checkDeclarations && (!definition.isResolved() || definition.has(FPNameHelper::FPF_INTERNAL)))
        return ZuCommonNS::ZuChar::isNCNameStr(propertyName) ? declaration : nullptr;
    // Without a formatter the declaration is returned unvalidated and under its written name,
    // since storedName is applied only further down.
    if (!formatter)
        return declaration;
    CSSValidator validator(formatter, styleSheetUri());
    const CSSToken* firstValueToken = declaration->tokens->item(0);
    // Shorthands are expanded before validateProperty looks at the declaration, and a failure of
    // either step drops it with an error.
    if (!validator.expandShorthandProperty(declaration.get())) {
        parseError(Code::CssInvalidPropertyValue, firstValueToken, propertyName,
                   declaration->valueText.isEmpty() ? declaration->value.toCssText() : declaration->valueText);
        return nullptr;
    }
    if (!validator.validateProperty(declaration.get())) {
        parseError(validator.getError(), firstValueToken);
        return nullptr;
    }
    declaration->name = storedName(declaration->name);
    return declaration;
}

// Adds to the given list, or to a new one when it is null. If the first token is no identifier,
// the token goes back and the result is null, with the given list untouched.
ZuPtr<MediaList> CSSParser::parseMediaList(MediaList* given, bool closersCount)
{
    if (nextToken(skipTrivia) != tokIdent) {
        m_pushBack = true;
        return nullptr;
    }
    ZuPtr<MediaList> list(given ? given : new MediaList());
    list->setupTokens();
    for (;;) {
        m_token->text.toLower(icu::Locale::getRoot());
        list->addMedium(ZuName(m_token->text));
        appendTo(list->tokens.get());
        // What follows the name up to the next comma ("and (color)") belongs to the entry.
        bool next = false;
        // Only the leading name becomes a medium. In "screen and (color), print" screen is added,
        // skipAny passes "and" and "(color)" with the list as collector, and the comma leads on to
        // print.
        for (;;) {
            if (skipSeparator(u',', skipTrivia)) {
                next = true;
                break;
            }
            if (!skipAny(list.get(), closersCount))
                break;
        }
        if (!next)
            return list;
        // A comma with no identifier behind it ends the list, which keeps the media found so far.
        if (nextToken(skipTrivia) != tokIdent)
            return list;
    }
}

} // namespace GyrEngine
