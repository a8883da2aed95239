// The HTML formatter: the default sheet, the view-mode sheet, and the formatter the CSS types make.
#include "css/XhtmlFormatter.h"

#include "common/ZuXmlParser.h"
#include "css/CSSStyleSheet.h"
#include "css/StyleSheetList.h"
#include "css/XcssDocument.h"
#include "css/XhtmlDocument.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace {

// The user-agent rules of each view the view mode may ask for, in the order they are written.
struct ViewModeRules
{
    const char16_t* word;
    const char16_t* css;
};

constexpr ViewModeRules s_viewModes[] = {
    {u"vertical", u":root{writing-mode:vertical-rl}"},
    {u"night", u"@page{background-color:black} :root{color:white}"},
};

} // namespace

Formatter* Formatter::makeCssFormatter(QmSettings* settings, bool keepExtraFonts)
{
    return new XhtmlFormatter(settings, keepExtraFonts);
}

XhtmlFormatter::~XhtmlFormatter() = default;

Formatter::FormatterType XhtmlFormatter::getParseFormatterType() const
{
    const ZuCommonNS::ZuXmlParser* parser = getFODocument() ? getFODocument()->getParser() : nullptr;
    // Without a document, or before it has a parser, there is no syntax to ask about, so the
    // answer is the general one.
    if (!parser)
        return FormatterType::XmlCss;
    if (parser->isXHTMLSyntax())
        return FormatterType::Xhtml;
    if (parser->isHTMLSyntax())
        return FormatterType::Html;
    return FormatterType::XmlCss;
}

void XhtmlFormatter::initFOTree()
{
    setFOTree(new XhtmlDocument(nullptr));
}

void XhtmlFormatter::attachDefaultStyleSheet()
{
    m_defaultStyleSheet = nullptr;
    const ZuUri uri = getEffectiveSettings()->getFormatterSettings()->getDefaultHtmlCss();
    m_defaultStyleSheet = loadCSS(uri, nullptr, StyleSheet::ORIGIN_DEFAULT, UnicodeString());
    // A failed load leaves the member null, which startFormatting tests before it inserts the
    // sheet.
    if (!m_defaultStyleSheet)
        reportUnloadableSheet(uri, -1);
}

// Gathers flags first and writes the rules afterwards, so neither the order nor the repetition of
// words matters: "night vertical night" gives the vertical rule once, then the night rule once.
// Words that match no row are passed over.
UnicodeString XhtmlFormatter::viewModeCss(const UnicodeString& viewMode)
{
    bool asked[std::size(s_viewModes)] = {};
    for (std::int32_t start = 0; start < viewMode.length();) {
        std::int32_t end = viewMode.indexOf(u' ', start);
        if (end < 0)
            end = viewMode.length();
        // This may alias the buffer of viewMode, which must stay unchanged while the word is used.
        // Two spaces in a row give an empty word, which matches no row. The comparison below is
        // exact, so "Night" does not count as "night".
        const UnicodeString word = viewMode.tempSubStringBetween(start, end);
        for (std::size_t i = 0; i < std::size(s_viewModes); ++i)
            if (word == UnicodeString(s_viewModes[i].word))
                asked[i] = true;
        start = end + 1;
    }
    UnicodeString css;
    for (std::size_t i = 0; i < std::size(s_viewModes); ++i)
        if (asked[i])
            css += s_viewModes[i].css;
    return css;
}

void XhtmlFormatter::startFormatting(bool ownDocumentKind)
{
    if (XcssDocument* document = getXcssDocument()) {
        StyleSheetList* sheets = document->getStyleSheets();
        if (m_defaultStyleSheet)
            sheets->insertItem(m_defaultStyleSheet.get(), 0);
        const UnicodeString css = viewModeCss(m_viewMode);
        if (!css.isEmpty()) {
            auto sheet = ZuCommonNS::makeZu<CSSStyleSheet>();
            // Marks the rules as user-agent defaults, the same origin that attachDefaultStyleSheet
            // gives the default sheet.
            sheet->cascadingOrigin = StyleSheet::ORIGIN_DEFAULT;
            sheet->setCssText(this, css);
            sheets->insertItem(sheet.get(), -1);
        }
        // Both insertions change the set of rules, so the index is invalidated after them and
        // before the base class starts the run.
        document->invalidateRuleIndex();
    }
    XcssFormatter::startFormatting(ownDocumentKind);
}

} // namespace GyrEngine
