// CSSParser: the one-use tokenizer and parser of a style-sheet text, a rule, a declaration block, a media list or
// a selector group.
//
// Tokens: nextToken reads one, skipping the kinds a TokenSkipOption names; one token can be pushed back. Rules and
// declarations: parseStyleSheet, parseRule, parseStyle, parseDeclaration, parseMediaList; bad input is reported
// to the formatter (nothing is reported without one) and skipped, and parsing goes on at the next rule or
// declaration. Selectors are read by the selector members, which the selector list calls. Nesting of blocks,
// brackets and selectors is capped at s_maxNesting: past it the rest of the text is refused with an error.
#pragma once

#include "common/ZuError.h"
#include "common/ZuName.h"
#include "common/ZuUri.h"
#include "common/ZuValue.h"
#include "css/CSSToken.h"
#include "engine/Errors.h"

#include <optional>
#include <vector>

namespace GyrEngine {

class CSSPrimitive;
class CSSPropertyDeclaration;
class CSSRule;
class CSSStyleDeclaration;
class CSSStyleSheet;
class Condition;
class Formatter;
class MediaList;
class Selector;
class SelectorList;
class XcssElement;

class CSSParser : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(CSSParser, ZuCommonNS::ZuRCObject, 0xBC7E701D)
public:
    // Bits of the token kinds nextToken skips.
    enum TokenSkipOption : int
    {
        skipNothing = 0,
        skipComments = 1,
        skipWhitespaces = 2,
        skipCDOCDC = 4
    };
    // The characters escape escapes: in strings of either quote, apostrophes, quotation marks; identifiers.
    enum EscapeType : int
    {
        escapeString = 0,
        escapeApostrophe = 1,
        escapeQuotation = 2,
        escapeIdentifier = 3
    };

    static constexpr int s_maxNesting = 64;
    static constexpr int s_maxFailedRules = 1000;

    CSSParser(const UnicodeString& text, Formatter* formatter, const UnicodeString& baseUri);
    ~CSSParser() override;

    // --- Tokens.
    std::int32_t nextToken(int option);
    // Reads one token; true when it is of the kind, else pushes it back (not the end of the text).
    bool skipSeparator(std::int32_t kind, int option);
    bool skipWhitespace();
    // The offset of the next unread character; of the pushed-back token's start while there is one.
    std::int32_t getIndex() const;
    CSSToken* getCurrentToken() const { return m_token.get(); }
    void pushBack() { m_pushBack = true; }
    // A qualified name of a selector or attribute: `ns|E`, `*|E`, `|E` (the prefix bogus), `E`, `*`.
    bool parseCssName(UnicodeString& prefix, UnicodeString& local);

    static UnicodeString unescape(const UnicodeString& text);
    static UnicodeString unescapeIdent(const UnicodeString& text) { return unescape(text); }
    static UnicodeString escape(const UnicodeString& text, int type);
    static UnicodeString makeCssName(const UnicodeString& prefix, const UnicodeString& local);
    // Whether the word is an identifier ("--" may begin it); an escaped one is unescaped in place.
    static bool checkIdent(UnicodeString& word);

    // --- Rules.
    // Fills the sheet (a new one when null) with the rules of the text; null when the text held something but no
    // rule could be read, in which case a given sheet keeps its rules.
    ZuPtr<CSSStyleSheet> parseStyleSheet(ZuPtr<CSSStyleSheet> sheet, bool firstRuleOnly);
    // One rule; a given rule is filled only when the text holds a rule of its class.
    ZuPtr<CSSRule> parseRule(const ZuPtr<CSSRule>& rule);
    // Loads the sheet of an import rule; reports the href when it cannot.
    bool import(CSSRule* rule);
    bool skipAny(CSSPrimitive* collector, bool closersCount);
    // "Any" units up to a token that begins none; whether there was one.
    bool skipUnits(CSSPrimitive* collector, bool closersCount);
    bool skipBlock();
    bool skipRule(bool closersCount);
    void parseError(QmEngineErrorCode code, const CSSToken* token, const UnicodeString& arg1 = {},
                    const UnicodeString& arg2 = {});
    void parseError(ZuCommonNS::ZuError error, const CSSToken* token);

    // --- Declarations and media.
    ZuPtr<CSSStyleDeclaration> parseStyle(ZuPtr<CSSStyleDeclaration> block);
    ZuPtr<CSSPropertyDeclaration> parseDeclaration(ZuPtr<CSSPropertyDeclaration> declaration);
    ZuPtr<MediaList> parseMediaList(MediaList* list, bool closersCount);

    // --- Selectors (the selector parser).
    ZuPtr<SelectorList> parseSelectors(ZuPtr<SelectorList> list);
    ZuPtr<Selector> parseSelector();
    ZuPtr<Selector> parseSimpleSelector(UnicodeString& pseudoElementName);
    ZuPtr<Condition> parseCondition(UnicodeString& pseudoElementName);

    // --- Nesting. Each block, bracket or nested selector is entered with a guard; a guard that finds the
    // limit passed reports it once and refuses the rest of the text.
    class NestingGuard
    {
    public:
        explicit NestingGuard(CSSParser& parser);
        ~NestingGuard() { --m_parser.m_nesting; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
        // False when the limit is passed: the caller stops.
        bool ok() const { return m_ok; }

    private:
        CSSParser& m_parser;
        bool m_ok;
    };
    // An @media or @page body being read: one level of nesting, and while it lasts recovery leaves the body's
    // closing brace to it.
    class RuleBlock
    {
    public:
        explicit RuleBlock(CSSParser& parser) : m_parser(parser), m_nesting(parser) { ++m_parser.m_ruleBlocks; }
        ~RuleBlock() { --m_parser.m_ruleBlocks; }
        RuleBlock(const RuleBlock&) = delete;
        RuleBlock& operator=(const RuleBlock&) = delete;
        bool ok() const { return m_nesting.ok(); }

    private:
        CSSParser& m_parser;
        NestingGuard m_nesting;
    };
    // Reports a limit and moves to the end of the text.
    void refuseRest(const UnicodeString& why, const CSSToken* token);

    // --- Configuration, set by whoever made the parser.
    CSSTextPosition offset;
    CSSStyleSheet* styleSheet = nullptr;
    Formatter* formatter = nullptr;
    ZuCommonNS::ZuUri baseUri;
    XcssElement* element = nullptr;
    bool checkDeclarations = true;
    // Digits and "-" end an identifier (positional arguments such as 2n+1); set by the selector parser.
    bool restrictedIdentifiers = false;
    // A `style` attribute: a stray closing bracket refuses its declaration.
    bool styleAttributeMode = false;

private:
    // The URI of `styleSheet`, which the validator of every declaration resolves against: found once for the sheet.
    const ZuCommonNS::ZuUri& styleSheetUri();
    std::optional<ZuCommonNS::ZuUri> m_styleSheetUri;
    const CSSStyleSheet* m_styleSheetUriOf = nullptr;

    // One component of a declaration's value, while the declaration is read.
    struct ValueComponent
    {
        UnicodeString text;
        ZuCommonNS::ZuValue value;
        bool spaceAfter = false;
    };

    std::int32_t readToken();
    // The steps of parseDeclaration: whether the first token may start one (what cannot is skipped and reported),
    // the property's name up to the colon (with the declaration, made there when none is given), its value's
    // components, and the value and priority they make.
    bool mayStartDeclaration(std::int32_t kind);
    bool readPropertyName(std::int32_t kind, ZuPtr<CSSPropertyDeclaration>& declaration, UnicodeString& propertyName);
    bool readValueComponents(CSSPropertyDeclaration* declaration, std::vector<ValueComponent>& components);
    ZuPtr<CSSPropertyDeclaration> checkDeclaration(ZuPtr<CSSPropertyDeclaration> declaration,
                                                   const UnicodeString& propertyName);
    void takeValueAndPriority(CSSPropertyDeclaration& declaration, const std::vector<ValueComponent>& components);
    void readName();
    void readUrl();
    void readNumber();
    void readString(char16_t quote);
    ZuPtr<CSSRule> parseAtRule(const ZuPtr<CSSRule>& rule);
    ZuPtr<CSSRule> parseMediaRule(const ZuPtr<CSSRule>& rule, CSSToken* atKeyword);
    ZuPtr<CSSRule> parsePageRule(const ZuPtr<CSSRule>& rule, CSSToken* atKeyword);
    ZuPtr<CSSRule> parseCounterStyleRule(const ZuPtr<CSSRule>& rule, CSSToken* atKeyword);
    ZuPtr<CSSRule> parseExtRule(const ZuPtr<CSSRule>& rule, ZuCommonNS::ZuName keyword, CSSToken* atKeyword);
    ZuPtr<CSSRule> parseStyleRule(const ZuPtr<CSSRule>& rule);
    // Makes the rule's token lists and files the at-keyword that began it.
    void beginRule(CSSRule* rule, CSSToken* atKeyword);
    UnicodeString readPrelude(CSSPrimitive* rule);
    // The `{` of a rule's block, filed in `list`; without one the rule is reported and skipped.
    bool openBlock(CSSTokenList* list);
    bool closeBlock(CSSRule* rule);
    bool finishWithSemicolon(CSSRule* rule);
    ZuPtr<CSSRule> finish(CSSRule* rule);
    // Reports a rule that cannot be read at the current token, which the skip then reads again, and skips it.
    ZuPtr<CSSRule> refuseRule(QmEngineErrorCode code, const UnicodeString& arg1 = {});
    // The `{`, declarations and `}` of @font-face, @script-font and @counter-style.
    bool readDeclarationBlock(CSSRule* rule, ZuPtr<CSSStyleDeclaration>& style);
    // Everything up to and including the closing brace of a block whose `{` was read.
    bool skipBlockBody();
    // A `}` met while skipping inside a rule block (@media, @page) closes that block: it is left for the block.
    bool closesRuleBlock(std::int32_t kind) const { return kind == u'}' && m_ruleBlocks > 0; }
    // Counts a rule that could not be read; past s_maxFailedRules the rest of the text is refused.
    void noteFailedRule();
    void appendTo(CSSTokenList* list);
    UnicodeString sourceBetween(std::int32_t begin, std::int32_t end) const;
    void setIndex(std::int32_t index);
    // The parts of a compound selector after `[` and `:`, and the an+b argument of a positional pseudo-class.
    ZuPtr<Condition> parseAttributeCondition();
    ZuPtr<Condition> parsePseudoCondition(UnicodeString& pseudoElementName);
    bool parsePositionArgument(std::int32_t& a, std::int32_t& b);

    friend class NestingGuard;
    friend class RuleBlock;

    ZuPtr<CSSToken> m_token;
    UnicodeString m_text;
    const char16_t* m_cursor = nullptr;
    const char16_t* m_start = nullptr;
    const char16_t* m_tokenStart = nullptr;
    bool m_pushBack = false;
    std::vector<std::int32_t> m_lineStarts;
    int m_nesting = 0;
    // The @media and @page bodies being read.
    int m_ruleBlocks = 0;
    int m_failedRules = 0;
    bool m_limitReported = false;
    // The selector being read met an error (a compound that fails drops the whole selector).
    bool m_selectorError = false;
    // The conditions joined into the compound being read; capped like nesting, since each is one level of the
    // compound's chain of conditions.
    int m_compoundConditions = 0;
};

} // namespace GyrEngine
