// CSSStyleSheet: a parsed CSS sheet, where its text came from (a URI, a `style` element, an @import rule or a
// string), the encoding it was decoded in, its cascade origin and its rules.
//
// Loading finds the encoding as CSS does (transport charset, byte-order mark, @charset, the linking element's
// charset, the importing sheet's or the document's encoding; UTF-8 when nothing names one), and opens every URI
// through the file gate after the formatter's file-access check. Imports are refused when they come back to a
// sheet being imported, nest deeper than s_maxImportDepth or pass s_maxImports under one top-level sheet.
#pragma once

#include "css/StyleSheet.h"

#include <string>
#include <utility>
#include <vector>

namespace ZuCommonNS {
class ZuNode;
}

namespace GyrEngine {

class CSSRule;
class CSSRuleList;
class Formatter;
class MediaList;

class CSSStyleSheet : public StyleSheet
{
    ZU_DECLARE_TYPE(CSSStyleSheet, StyleSheet, 0x863AE497)
public:
    static constexpr int s_maxImportDepth = 16;
    static constexpr int s_maxImports = 256;

    CSSStyleSheet();
    ~CSSStyleSheet() override;

    UnicodeString getType() const override { return u"text/css"; }
    // The sheet that imported this one, through the owner rule and the rules around it; null otherwise.
    StyleSheet* getParentStyleSheet() const override;
    // The absolute URI: href, resolved against the importing sheet's URI or the owner node's base URI.
    ZuCommonNS::ZuUri getUri() const override;
    // Opens the sheet's URI and parses it; false when it cannot be opened (nothing reported: the caller says
    // that it cannot load the sheet) or parsed. A URI that the file-access limit refuses is reported as such.
    bool load(bool firstRuleOnly, const UnicodeString& charset) override;
    bool loadStream(std::istream* in, bool firstRuleOnly, const UnicodeString& charset,
                    const UnicodeString& transportCharset) override;

    // The file-access check of everything a document names as a style sheet: the formatter's option and the
    // limits in force; a refusal is reported through the formatter (when there is one) as such.
    static bool checkFileAccess(Formatter* formatter, const ZuCommonNS::ZuUri& uri);
    // Whether the resource holds a CSS sheet with at least one rule; only its first rule is parsed.
    static bool checkCSSStyleSheet(const UnicodeString& href);
    // The bytes decoded in the named encoding; the empty name reads them as invariant characters, one code unit
    // a byte. An encoding the converters do not know gives a bogus text.
    static UnicodeString convertToText(const std::string* bytes, const UnicodeString* encoding);

    // Parses a whole sheet into this one; a text the parser rejects leaves the old rules.
    void setCssText(Formatter* formatter, const UnicodeString& text);
    // Each rule's text followed by a line feed.
    UnicodeString getCssText() const;
    // Parses one rule and inserts it before `index` (appends when outside the list); its index, or -1.
    int insertRule(const UnicodeString& text, int index);
    // Removes the rule at the index; an index outside the list changes nothing.
    void deleteRule(int index);

    // The last @namespace binding of the prefix ("*" and a bogus prefix answer themselves); empty without one.
    UnicodeString lookupNamespaceUri(const UnicodeString& prefix) const;
    UnicodeString lookupPrefix(const UnicodeString& uri) const;
    // Lets the selectors of the style rules (also inside @media and @page) resolve their namespace prefixes.
    void resolveNamespaceUri();
    void resolveNamespaceUriSub(CSSRule* rule);

    // The top-level sheet this one was imported into, itself when it was not imported.
    CSSStyleSheet* getRootStyleSheet();
    // How many imports were loaded under this (top-level) sheet so far.
    int importCount = 0;

    ZuCommonNS::ZuNode* ownerNode = nullptr;
    UnicodeString href;
    UnicodeString title;
    ZuPtr<MediaList> media;
    UnicodeString encoding;
    CascadingOrigin cascadingOrigin = ORIGIN_DEFAULT;
    Formatter* formatter = nullptr;
    std::int32_t lineNumberOffset = 0;
    CSSRule* ownerRule = nullptr;
    ZuPtr<CSSRuleList> cssRules;

private:
    // The encoding of steps after the byte-order mark and @charset: the linking charset, the importing sheet's
    // encoding, the owner element's charset or its document's encoding.
    UnicodeString inheritedEncoding(const UnicodeString& charset) const;
    // The name of an @charset rule at the very start of the bytes (also written in UTF-16 or UTF-32); empty when
    // there is none, reporting one that cannot be read.
    UnicodeString charsetRuleEncoding(const std::string& bytes) const;
    void reportError(int code, const UnicodeString& argument) const;

    // While resolveNamespaceUri runs: the URI of each declared prefix, so that every selector's lookup does not
    // search the rules again (which made resolving quadratic in the number of rules).
    const std::vector<std::pair<UnicodeString, UnicodeString>>* m_resolvingNamespaces = nullptr;
};

} // namespace GyrEngine
