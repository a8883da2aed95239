// The rule parser: whole sheets, rules and at-rules, imports, error recovery and error reports.
#include "common/ZuNames.h"
#include "common/ZuStringUtil.h"
#include "css/CSSCharsetRule.h"
#include "css/CSSCounterStyleRule.h"
#include "css/CSSExtRule.h"
#include "css/CSSFontFaceRule.h"
#include "css/CSSImportRule.h"
#include "css/CSSMediaRule.h"
#include "css/CSSNamespaceRule.h"
#include "css/CSSPageRule.h"
#include "css/CSSParser.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSStyleRule.h"
#include "css/CSSStyleSheet.h"
#include "css/MediaList.h"
#include "css/SelectorList.h"
#include "css/XcssElement.h"
#include "engine/Formatter.h"
#include "properties/FPName.h"

#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::makeZu;
using ZuCommonNS::ZuName;
using Code = QmEngineErrorCode;

namespace {

// CDO and CDC are the `<!--` and `-->` marks. The wider set serves where a rule may begin; inside
// a rule the narrower one is used, so the marks are not passed over there.
constexpr int skipTrivia = CSSParser::skipComments | CSSParser::skipWhitespaces;
constexpr int skipAllTrivia = skipTrivia | CSSParser::skipCDOCDC;

// The parameter is a copy because ICU's trim() works in place; the caller's text stays as it was.
UnicodeString trimmed(UnicodeString text)
{
    return text.trim();
}

ZuName lowerName(const UnicodeString& text)
{
    UnicodeString lower(text);
    return ZuName(lower.toLower(icu::Locale::getRoot()));
}

// A token of one character has that character's code as its kind, which is why the parser can
// compare kinds with u'{' or u';'. Printable characters other than the space lie above 32, so `+`,
// 43, counts as one.
bool isSingleCharacter(std::int32_t kind)
{
    return kind > 32;
}

} // namespace

// Records the current token, so it has to be called before the next nextToken() replaces m_token.
void CSSParser::appendTo(CSSTokenList* list)
{
    list->append(m_token.get());
}

// Reads rules one by one into a new list and hands that to the sheet at the end, so a given sheet
// keeps its old rules when null is returned. With firstRuleOnly the loop stops at the first rule
// that is kept; a dropped @import does not count as that rule.
ZuPtr<CSSStyleSheet> CSSParser::parseStyleSheet(ZuPtr<CSSStyleSheet> sheet, bool firstRuleOnly)
{
    if (sheet) {
        baseUri = sheet->getUri();
        // A formatter the parser already has takes precedence over the sheet's own.
        if (!formatter)
            formatter = sheet->formatter;
    } else {
        sheet = makeZu<CSSStyleSheet>();
    }
    // Set before the first rule is read: page, style and unknown at-rules take it as their parent
    // sheet, and parseError gives token positions only while it is set.
    styleSheet = sheet.get();

    auto rules = makeZu<CSSRuleList>();
    // Cleared by the first rule other than @charset and @import, even by a @media rule that is
    // then dropped. In `@import "a.css"; p { top: 0 } @import "b.css";` the second import is
    // reported and left out. A style rule without selectors passes the test below neither as a
    // rule nor as a failure, so it leaves this as it is.
    bool importsAllowed = true;
    for (;;) {
        ZuPtr<CSSRule> rule = parseRule(nullptr);
        if (rule && !(rule->getType() == CSSRule::STYLE_RULE &&
                      !(static_cast<CSSStyleRule*>(rule.get())->selectorList &&
                        static_cast<CSSStyleRule*>(rule.get())->selectorList->getLength() > 0))) {
            // Has to come before import(), which asks the rule for its owning sheet to find the
            // cascading origin.
            rule->parentStyleSheet = sheet.get();
            bool keep = true;
            switch (rule->getType()) {
            case CSSRule::IMPORT_RULE:
                if (!importsAllowed) {
                    parseError(Code::CssImportNotFirst, rule->preTokens ? rule->preTokens->item(0) : nullptr);
                    keep = false;
                } else if (!MediaList::isEnabled(formatter, static_cast<CSSImportRule*>(rule.get())->media.get())) {
                    // An import for media that are not enabled is dropped before its sheet is
                    // loaded.
                    keep = false;
                } else {
                    import(rule.get());
                }
                break;
            case CSSRule::MEDIA_RULE:
                importsAllowed = false;
                keep = MediaList::isEnabled(formatter, static_cast<CSSMediaRule*>(rule.get())->media.get());
                break;
            case CSSRule::CHARSET_RULE:
                break;
            default:
                importsAllowed = false;
                break;
            }
            // The result of import() plays no part here: a rule whose sheet could not be loaded
            // stays in the list.
            if (keep)
                rules->append(rule.get());
            if (firstRuleOnly && rules->getLength() > 0)
                break;
        } else if (!rule) {
            noteFailedRule();
        }
        // A stray closing brace is reported and passed over.
        if (m_token->kind == u'}') {
            parseError(Code::CssUnexpectedToken, m_token.get());
            // When parseRule has pushed the brace back, this call hands it out once more and the
            // next one reads what follows it. That token is pushed back in turn, since it may
            // begin a rule.
            nextToken(skipNothing);
            if (nextToken(skipAllTrivia) == tokEnd)
                break;
            m_pushBack = true;
        } else if (m_token->kind == tokEnd) {
            break;
        }
    }

    // A text refused at a limit counts as one that holds more than could be read.
    if (m_limitReported || nextToken(skipAllTrivia) != tokEnd) {
        m_pushBack = m_token->kind != tokEnd;
        // Null means that text is left over and nothing was kept. An empty text reaches its end
        // and gives a sheet with an empty list; a text refused at a limit still gives the rules
        // read before it.
        if (rules->getLength() == 0)
            return nullptr;
    }
    sheet->cssRules = rules;
    sheet->resolveNamespaceUri();
    return sheet;
}

// The sheet loop and the loop of each @media block share this count, so bad rules in nested blocks
// use up the same allowance. The count is raised before it is compared: s_maxFailedRules failures
// pass, and the next one refuses the rest.
void CSSParser::noteFailedRule()
{
    if (++m_failedRules > s_maxFailedRules)
        refuseRest(u"more than 1000 rules could not be read", m_token.get());
}

// Chooses the kind of rule by its first token. Null stands for a rule that failed, for the end of
// the text and for a closing brace; the brace is pushed back so that the enclosing block, or the
// sheet loop, can deal with it.
ZuPtr<CSSRule> CSSParser::parseRule(const ZuPtr<CSSRule>& rule)
{
    if (m_token->kind == tokEnd)
        return nullptr;
    const std::int32_t kind = nextToken(skipAllTrivia);
    switch (kind) {
    case u')':
    case u';':
    case u']':
    case u'{':
        parseError(Code::CssUnexpectedToken, m_token.get());
        // Closers count as units in this skip, so `) p { } q { }` loses everything up to the end
        // of p's block and reading resumes at q.
        skipRule(true);
        return nullptr;
    case u'}':
        m_pushBack = true;
        return nullptr;
    case tokEnd:
        return nullptr;
    case tokAtKeyword:
        return parseAtRule(rule);
    default:
        // The token is already part of the selector, so parseStyleRule must get it again.
        m_pushBack = true;
        return parseStyleRule(rule);
    }
}

// A given rule is filled only when it is of the class the source asks for: null when it is of another.
template <class Rule> static ZuPtr<Rule> ruleToFill(const ZuPtr<CSSRule>& given)
{
    return given ? ZuPtr<Rule>(given) : makeZu<Rule>();
}

// Must run before any token is recorded: the readers append to the rule's lists and finish() to
// its post tokens. The at-keyword goes to the pre tokens; a style rule has none and passes null.
void CSSParser::beginRule(CSSRule* rule, CSSToken* atKeyword)
{
    rule->setupPreTokens();
    if (atKeyword)
        rule->preTokens->append(atKeyword);
    rule->setupTokens();
    rule->setupPostTokens();
}

// Reports the current token and skips the rest of the rule. The token is pushed back first because
// it may itself end the rule: for `@charset;` the skip finds that semicolon and stops there,
// instead of running on into the next rule. The result is null in every case, so callers can
// return it directly.
ZuPtr<CSSRule> CSSParser::refuseRule(QmEngineErrorCode code, const UnicodeString& arg1)
{
    parseError(code, m_token.get(), arg1);
    m_pushBack = true;
    skipRule(false);
    return nullptr;
}

// Rules that end in a semicolon and the font rules are read here; the others go to their own
// methods, and a keyword without a case becomes a CSSExtRule. Null comes back when the rule is
// refused or when the given rule is of another class.
ZuPtr<CSSRule> CSSParser::parseAtRule(const ZuPtr<CSSRule>& given)
{
    const ZuName keyword = lowerName(m_token->text);
    // Held here because m_token moves on with the next token, while beginRule still needs the
    // keyword.
    ZuPtr<CSSToken> atKeyword = m_token;

    static const ZuName s_import(u"import");
    static const ZuName s_namespace(u"namespace");
    if (keyword == name::charset) {
        auto rule = ruleToFill<CSSCharsetRule>(given);
        if (!rule)
            return nullptr;
        beginRule(rule.get(), atKeyword.get());
        if (nextToken(skipTrivia) != tokString)
            return refuseRule(Code::CssInvalidCharset);
        appendTo(rule->tokens.get());
        rule->encoding = m_token->text;
        return finishWithSemicolon(rule.get()) ? ZuPtr<CSSRule>(rule) : nullptr;
    }
    if (keyword == s_import) {
        auto rule = ruleToFill<CSSImportRule>(given);
        if (!rule)
            return nullptr;
        beginRule(rule.get(), atKeyword.get());
        nextToken(skipTrivia);
        // Besides a string or url(), any token that has text is taken as the address: `@import
        // foo;` gives the href `foo`.
        if (m_token->kind != tokString && m_token->kind != tokUrl && m_token->text.isEmpty())
            return refuseRule(Code::CssInvalidImportUrl);
        appendTo(rule->tokens.get());
        rule->href = m_token->text;
        rule->media = parseMediaList(nullptr, false);
        return finishWithSemicolon(rule.get()) ? ZuPtr<CSSRule>(rule) : nullptr;
    }
    if (keyword == s_namespace) {
        auto rule = ruleToFill<CSSNamespaceRule>(given);
        if (!rule)
            return nullptr;
        beginRule(rule.get(), atKeyword.get());
        // A given rule may still hold a prefix from its former text, and the new text need not
        // have one.
        rule->prefix.remove();
        // The prefix is optional. In `@namespace svg "uri"` the identifier is the prefix and one
        // more token is read; in `@namespace "uri"` the first token is already the URI and must
        // not be passed over.
        if (nextToken(skipTrivia) == tokIdent) {
            appendTo(rule->tokens.get());
            rule->prefix = m_token->text;
            nextToken(skipTrivia);
        }
        if (m_token->kind != tokString && m_token->kind != tokUrl)
            return refuseRule(Code::CssInvalidNamespaceUrl);
        appendTo(rule->tokens.get());
        rule->namespaceUri = m_token->text;
        return finishWithSemicolon(rule.get()) ? ZuPtr<CSSRule>(rule) : nullptr;
    }
    if (keyword == name::media)
        return parseMediaRule(given, atKeyword.get());
    if (keyword == name::page)
        return parsePageRule(given, atKeyword.get());
    if (keyword == name::font_face || keyword == name::script_font) {
        const int type = keyword == name::script_font ? CSSRule::SCRIPT_FONT_RULE : CSSRule::FONT_FACE_RULE;
        ZuPtr<CSSFontFaceRule> rule;
        if (given)
            rule = ZuPtr<CSSFontFaceRule>(given);
        else if (type == CSSRule::SCRIPT_FONT_RULE)
            rule = ZuPtr<CSSFontFaceRule>(makeZu<CSSScriptFontRule>());
        else
            rule = makeZu<CSSFontFaceRule>();
        // The cast lets both font rule classes through, so the type is compared as well; otherwise
        // @font-face text could fill a given script font rule.
        if (!rule || rule->getType() != type)
            return nullptr;
        beginRule(rule.get(), atKeyword.get());
        return readDeclarationBlock(rule.get(), rule->style) ? ZuPtr<CSSRule>(rule) : nullptr;
    }
    if (keyword == name::counter_style)
        return parseCounterStyleRule(given, atKeyword.get());
    return parseExtRule(given, keyword, atKeyword.get());
}

// Shared by the font rules and @counter-style. The style reaches the rule before the closing brace
// is checked. On false the error has already been reported, so the caller just returns null.
bool CSSParser::readDeclarationBlock(CSSRule* rule, ZuPtr<CSSStyleDeclaration>& style)
{
    if (!openBlock(rule->tokens.get()))
        return false;
    style = parseStyle(nullptr);
    style->parentRule = rule;
    return closeBlock(rule);
}

ZuPtr<CSSRule> CSSParser::parseMediaRule(const ZuPtr<CSSRule>& given, CSSToken* atKeyword)
{
    auto rule = ruleToFill<CSSMediaRule>(given);
    if (!rule)
        return nullptr;
    beginRule(rule.get(), atKeyword);
    rule->media = parseMediaList(nullptr, true);
    // `@media { }` names no media and applies to all of them.
    if (!rule->media)
        rule->media = MediaList::create(u"all");
    if (!openBlock(rule->tokens.get()))
        return nullptr;
    // Held to the end of the method, so it covers the reading of all child rules. When it is not
    // ok the rule is given up before any child is read.
    const RuleBlock block(*this);
    if (!block.ok())
        return nullptr;
    auto inner = makeZu<CSSRuleList>();
    // A rule that fails is skipped and the block read on. The skip stops at the block's closing brace, so what
    // follows a bad rule stays inside the block and nothing after the block is drawn into it.
    for (;;) {
        // Looks ahead one token and pushes it back, so that parseRule gets the start of the child
        // and closeBlock the closing brace. The end of the text also ends the loop, and closeBlock
        // accepts it in place of the brace.
        const std::int32_t next = nextToken(skipAllTrivia);
        if (next != tokEnd)
            m_pushBack = true;
        if (next == u'}' || next == tokEnd)
            break;
        if (ZuPtr<CSSRule> child = parseRule(nullptr)) {
            // A child without a parent sheet of its own finds its sheet through this link, in
            // getOwningStyleSheet.
            child->parentRule = rule.get();
            inner->append(child.get());
        } else {
            noteFailedRule();
        }
    }
    // Replaced after the whole block has been read; a given rule whose block could not be opened
    // keeps its former children.
    rule->cssRules = inner;
    return closeBlock(rule.get()) ? ZuPtr<CSSRule>(rule) : nullptr;
}

ZuPtr<CSSRule> CSSParser::parseCounterStyleRule(const ZuPtr<CSSRule>& given, CSSToken* atKeyword)
{
    auto rule = ruleToFill<CSSCounterStyleRule>(given);
    if (!rule)
        return nullptr;
    beginRule(rule.get(), atKeyword);
    if (nextToken(skipTrivia) != tokIdent)
        return refuseRule(Code::CssInvalidCounterStyleName);
    appendTo(rule->tokens.get());
    rule->name = ZuName(m_token->text);
    // The rule keeps the name as written, but the reserved names are compared in lower case and
    // without the vendor prefix, so `NONE` or a prefixed `decimal` is refused too.
    UnicodeString plain(m_token->text);
    plain.toLower(icu::Locale::getRoot());
    FPName::removeZuprefix(plain);
    const ZuName reserved(plain);
    if (reserved == name::none || reserved == name::decimal || reserved == name::default_)
        return refuseRule(Code::CssInvalidCounterStyleName);
    return readDeclarationBlock(rule.get(), rule->style) ? ZuPtr<CSSRule>(rule) : nullptr;
}

// The prelude of @page and of unknown at-rules: "any" units up to the block or semicolon, their source trimmed.
UnicodeString CSSParser::readPrelude(CSSPrimitive* rule)
{
    // The text is cut from the source rather than joined from tokens, so spacing inside the
    // prelude stays as written. The tokens are collected on the rule in the same pass.
    const std::int32_t begin = getIndex();
    skipUnits(rule, false);
    return trimmed(sourceBetween(begin, getIndex()));
}

ZuPtr<CSSRule> CSSParser::parsePageRule(const ZuPtr<CSSRule>& given, CSSToken* atKeyword)
{
    auto rule = ruleToFill<CSSPageRule>(given);
    if (!rule)
        return nullptr;
    // A given rule that already has a sheet keeps it. parseExtRule and parseStyleRule do the same.
    if (!rule->parentStyleSheet)
        rule->parentStyleSheet = styleSheet;
    beginRule(rule.get(), atKeyword);
    rule->selectorText = readPrelude(rule.get());
    if (!openBlock(rule->tokens.get()))
        return nullptr;
    const RuleBlock block(*this);
    if (!block.ok())
        return nullptr;
    // Built apart from the rule and assigned after the loop, so a page body that fails leaves a
    // given rule's style and margin rules alone.
    auto body = makeZu<CSSStyleDeclaration>();
    body->parentRule = rule.get();
    ZuPtr<CSSRuleList> marginRules;
    // The loop looks at m_token before it reads anything, so the first token has to be current and
    // still pending when the loop starts.
    nextToken(skipTrivia);
    m_pushBack = true;
    for (;;) {
        if (m_token->kind == tokAtKeyword) {
            // Margin boxes such as @top-left have no case in parseAtRule and so arrive as
            // CSSExtRule. One that fails is left out and the page is read on.
            if (ZuPtr<CSSRule> margin = parseRule(nullptr)) {
                margin->parentRule = rule.get();
                if (!marginRules)
                    marginRules = makeZu<CSSRuleList>();
                marginRules->append(margin.get());
            }
        } else if (ZuPtr<CSSPropertyDeclaration> declaration = parseDeclaration(nullptr)) {
            body->declarations.emplace_back(declaration);
        }
        const std::int32_t kind = nextToken(skipTrivia);
        // A semicolon is consumed as a separator; an identifier or at-keyword starts the next item
        // and is pushed back. In `@page { @top-left { } margin: 1cm }` no semicolon follows the
        // margin box, and `margin` is recognised this way.
        if (kind == u';' || kind == tokIdent || kind == tokAtKeyword) {
            if (kind != u';')
                m_pushBack = true;
            continue;
        }
        if (kind == u'}' || kind == tokEnd)
            break;
        // Anything else cannot go on the page's body: the rest of the block is skipped, so that none of it is
        // read as rules of the sheet.
        parseError(Code::CssMissingClosingParenthesis, m_token.get(), u"}");
        m_pushBack = true;
        // skipBlockBody rather than skipBlock, because openBlock has already consumed the opening
        // brace.
        skipBlockBody();
        return nullptr;
    }
    rule->style = body;
    rule->marginRules = marginRules;
    return finish(rule.get());
}

// Keeps the name and prelude of an at-rule the parser has no case for. The rule may end at a
// semicolon or the end of the text, hold declarations, or hold some other block, which is skipped
// and leaves the style null.
ZuPtr<CSSRule> CSSParser::parseExtRule(const ZuPtr<CSSRule>& given, ZuName keyword, CSSToken* atKeyword)
{
    auto rule = ruleToFill<CSSExtRule>(given);
    if (!rule)
        return nullptr;
    if (!rule->parentStyleSheet)
        rule->parentStyleSheet = styleSheet;
    beginRule(rule.get(), atKeyword);
    rule->name = keyword;
    rule->prelude = readPrelude(rule.get());
    // Lies before the opening brace, so the block can be read a second time from there: skipBlock
    // expects the brace as its next token.
    const std::int32_t preludeEnd = getIndex();
    const std::int32_t kind = nextToken(skipTrivia);
    if (kind == u';' || kind == tokEnd)
        return finish(rule.get());
    if (kind != u'{') {
        parseError(Code::CssInvalidSeparatorEnd, m_token.get());
        // A brace that closes the containing block must be seen by that block's own loop.
        if (closesRuleBlock(kind))
            m_pushBack = true;
        return nullptr;
    }
    appendTo(rule->tokens.get());
    rule->style = parseStyle(nullptr);
    rule->style->parentRule = rule.get();
    if (skipSeparator(u'}', skipTrivia) || m_token->kind == tokEnd)
        return finish(rule.get());
    // Not a declaration list: the block is skipped as plain tokens.
    rule->style = nullptr;
    setIndex(preludeEnd);
    if (!skipBlock())
        return nullptr;
    return finish(rule.get());
}

// The selector is not parsed here: its extent is found by skipping units, and its source text goes
// to setSelectorText together with the position of its first token.
ZuPtr<CSSRule> CSSParser::parseStyleRule(const ZuPtr<CSSRule>& given)
{
    auto rule = ruleToFill<CSSStyleRule>(given);
    if (!rule)
        return nullptr;
    if (!rule->parentStyleSheet)
        rule->parentStyleSheet = styleSheet;
    // Read for its line and column and then pushed back, so that it is also the first unit of the
    // selector.
    nextToken(skipTrivia);
    CSSTextPosition position{m_token->line, m_token->column};
    m_pushBack = true;
    beginRule(rule.get(), nullptr);
    const std::int32_t begin = getIndex();
    // Stray closers count as units here. For `a) b { }` the selector text is `a) b` and the block
    // still belongs to this rule, instead of a new rule starting at `b`.
    if (!skipUnits(rule.get(), true)) {
        if (closesRuleBlock(nextToken(skipTrivia)))
            m_pushBack = true;
        parseError(Code::CssUnexpectedToken, m_token.get());
        skipRule(false);
        return nullptr;
    }
    rule->setSelectorText(trimmed(sourceBetween(begin, getIndex())), &position);
    // For a style rule the opening brace ends the pre tokens; the at-rules record theirs in
    // `tokens`.
    if (!openBlock(rule->preTokens.get()))
        return nullptr;
    ZuPtr<CSSStyleDeclaration> block = parseStyle(nullptr);
    if (block->declarations.empty() && m_token->kind == u'{' && m_pushBack) {
        skipBlock();
        return nullptr;
    }
    block->parentRule = rule.get();
    rule->style = block;
    if (skipSeparator(u'}', skipTrivia) || m_token->kind == tokEnd)
        return finish(rule.get());
    // Unlike the rules that go through closeBlock, a style rule survives this error with the
    // declarations read so far.
    parseError(Code::CssMissingClosingParenthesis, m_token.get(), u"}");
    return rule;
}

// On failure refuseRule has already reported the error and skipped the rule, so the caller has
// nothing left to do but give up.
bool CSSParser::openBlock(CSSTokenList* list)
{
    if (!skipSeparator(u'{', skipTrivia)) {
        refuseRule(Code::CssMissingOpeningParenthesis, u"{");
        return false;
    }
    appendTo(list);
    return true;
}

// The end of the text closes a block as well as a brace does. On failure the error is reported but
// nothing is skipped.
bool CSSParser::closeBlock(CSSRule* rule)
{
    if (!skipSeparator(u'}', skipTrivia) && m_token->kind != tokEnd) {
        parseError(Code::CssMissingClosingParenthesis, m_token.get(), u"}");
        return false;
    }
    finish(rule);
    return true;
}

// The end of the text serves as the semicolon, so a last line `@import "a.css"` without one is
// accepted.
bool CSSParser::finishWithSemicolon(CSSRule* rule)
{
    if (skipSeparator(u';', skipTrivia) || m_token->kind == tokEnd) {
        finish(rule);
        return true;
    }
    refuseRule(Code::CssInvalidSeparatorEnd);
    return false;
}

// Must run while the closing token is still current, since that token is what it records; the
// whitespace after it is skipped afterwards.
ZuPtr<CSSRule> CSSParser::finish(CSSRule* rule)
{
    appendTo(rule->postTokens.get());
    skipWhitespace();
    return ZuPtr<CSSRule>(rule);
}

// Loads the sheet of an @import rule, which must already know its parent sheet. The new sheet
// takes over the origin of the importing one, so its rules rank with that sheet's in the cascade.
// If loading fails, the rule's styleSheet is left as it was and the error points to the address
// token.
bool CSSParser::import(CSSRule* rule)
{
    auto* importRule = static_cast<CSSImportRule*>(rule);
    auto sheet = makeZu<CSSStyleSheet>();
    sheet->formatter = formatter;
    sheet->ownerRule = rule;
    sheet->href = importRule->href;
    if (CSSStyleSheet* holder = rule->getOwningStyleSheet())
        sheet->cascadingOrigin = holder->cascadingOrigin;
    if (sheet->load(false, UnicodeString())) {
        importRule->styleSheet = sheet;
        return true;
    }
    parseError(Code::CssCannotLoadStyleSheet, rule->tokens ? rule->tokens->item(0) : nullptr, importRule->href);
    return false;
}

// Passes over one unit: a single token, or a bracketed group with all it holds. A token that
// begins no unit is pushed back and gives false, but a bad string and the end of the text give
// false without being pushed back, so callers check m_token for those two. A null collector skips
// without recording.
bool CSSParser::skipAny(CSSPrimitive* collector, bool closersCount)
{
    const std::int32_t kind = nextToken(skipTrivia);
    auto collect = [&] {
        if (collector) {
            collector->setupTokens();
            appendTo(collector->tokens.get());
        }
    };
    switch (kind) {
    case tokIdent:
    case tokString:
    case tokHash:
    case tokNumber:
    case tokPercentage:
    case tokDimension:
    case tokUrl:
    case tokUnicodeRange:
    case tokIncludes:
    case tokDashMatch:
    case tokPrefixMatch:
    case tokSuffixMatch:
    case tokSubstringMatch:
        collect();
        skipWhitespace();
        return true;
    case tokFunction:
    case u'(':
    case u'[': {
        // A function token already includes its opening parenthesis, so it ends like a plain `(`.
        const char16_t closer = kind == u'[' ? u']' : u')';
        // Kept so that a missing `)` is reported where the group was opened and not at the end of
        // the text.
        ZuPtr<CSSToken> opening = m_token;
        collect();
        NestingGuard nested(*this);
        if (!nested.ok())
            return false;
        for (;;) {
            const std::int32_t inner = nextToken(skipTrivia);
            if (inner == closer)
                break;
            if (inner == tokEnd) {
                if (closer == u')')
                    parseError(Code::CssMissingClosingParenthesis, opening.get(), u")");
                break;
            }
            m_pushBack = true;
            // Inside brackets even a token that begins no unit is taken along: in `(a;b)` the
            // semicolon makes skipAny answer false, is read again here and collected, and the
            // group goes on to its `)`.
            if (!skipAny(collector, false)) {
                if (m_token->kind == tokEnd)
                    break;
                nextToken(skipTrivia);
                if (m_token->kind == tokEnd)
                    break;
                collect();
            }
        }
        collect();
        if (m_token->kind != tokEnd)
            skipWhitespace();
        return true;
    }
    case u')':
    case u';':
    case u']':
    case u'}':
        // With closersCount a stray closer is a unit of its own. The brace that closes the
        // containing rule block is excepted, or the skip would run out of that block.
        if (closersCount && !closesRuleBlock(kind)) {
            collect();
            skipWhitespace();
            return true;
        }
        m_pushBack = true;
        return false;
    case u'{':
        m_pushBack = true;
        return false;
    case tokBadString:
    case tokEnd:
        return false;
    default:
        if (isSingleCharacter(kind)) {
            collect();
            skipWhitespace();
            return true;
        }
        m_pushBack = true;
        return false;
    }
}

bool CSSParser::skipUnits(CSSPrimitive* collector, bool closersCount)
{
    bool skipped = false;
    while (skipAny(collector, closersCount))
        skipped = true;
    return skipped;
}

bool CSSParser::skipBlock()
{
    if (nextToken(skipTrivia) != u'{') {
        m_pushBack = true;
        return false;
    }
    return skipBlockBody();
}

// Whatever the block holds, the skip ends at its matching brace: a stray `)` or `]` or a character that begins no
// unit makes the block ill formed (false) but does not end it, so nothing inside it is read as rules.
bool CSSParser::skipBlockBody()
{
    // The caller has already read the opening brace. Each inner block recurses through skipBlock
    // and takes a guard of its own.
    NestingGuard nested(*this);
    if (!nested.ok())
        return false;
    bool wellFormed = true;
    for (;;) {
        const std::int32_t kind = nextToken(skipTrivia);
        if (kind == u'}') {
            skipWhitespace();
            return wellFormed;
        }
        if (kind == tokEnd)
            return wellFormed;
        if (kind == u';' || kind == tokAtKeyword)
            continue;
        m_pushBack = true;
        if (kind == u'{') {
            // skipBlock() stands first so that the inner block is skipped even when wellFormed is
            // already false; the other way round, && would leave it unread.
            wellFormed = skipBlock() && wellFormed;
        } else if (!skipAny(nullptr, false) && m_token->kind != tokBadString && m_token->kind != tokEnd) {
            // skipAny has pushed this token back, so it is read here; without that the loop would
            // meet it again and again.
            nextToken(skipTrivia);
            wellFormed = false;
        }
    }
}

// Error recovery: passes over units and at-keywords up to the end of the rule, which is a
// semicolon, a block or the brace of the containing block. With closersCount a semicolon is itself
// a unit, so the skip goes on to the block. The result tells whether anything was passed over.
bool CSSParser::skipRule(bool closersCount)
{
    bool skipped = false;
    for (;;) {
        if (skipAny(nullptr, closersCount) || m_token->kind == tokBadString) {
            skipped = true;
            continue;
        }
        if (nextToken(skipTrivia) == tokAtKeyword) {
            skipped = true;
            continue;
        }
        break;
    }
    const std::int32_t kind = m_token->kind;
    // Left unread for the loop of the block it closes, which would otherwise read on past its end.
    if (closesRuleBlock(kind)) {
        m_pushBack = true;
        return skipped;
    }
    if (kind == u';' || kind == u'}') {
        skipWhitespace();
        return skipped;
    }
    if (kind == tokEnd)
        return skipped;
    m_pushBack = true;
    return skipBlock() && skipped;
}

// Builds the message around the token's source text and passes it on with the position -1, -1; the
// overload below works out the real one.
void CSSParser::parseError(QmEngineErrorCode code, const CSSToken* token, const UnicodeString& arg1,
                           const UnicodeString& arg2)
{
    if (!formatter)
        return;
    const UnicodeString message =
        Formatter::generateErrorMessage(code, token ? token->sourceText : UnicodeString(), arg1, arg2);
    parseError(ZuCommonNS::ZuError(static_cast<std::uint32_t>(code), message, u"GyrEngine::CSSParser", -1, -1), token);
}

void CSSParser::parseError(ZuCommonNS::ZuError error, const CSSToken* token)
{
    if (!formatter || error.getCode() == 0)
        return;
    std::int32_t line = -1;
    std::int32_t column = -1;
    if (styleSheet) {
        if (token) {
            line = token->line;
            column = token->column;
        }
        if (line >= 0) {
            line += styleSheet->lineNumberOffset;
            if (line >= 0 && offset.line > 0)
                line += offset.line - 1;
        }
        if (column >= 0 && offset.column > 0)
            column += offset.column - 1;
    } else if (element) {
        line = element->getSourceLineNumber();
        if (line >= 0 && offset.line > 0)
            line += offset.line - 1;
    }
    error.setPosition(line, column);
    error.setUri(baseUri.toString());
    formatter->issueError(error, nullptr, false);
}

} // namespace GyrEngine
