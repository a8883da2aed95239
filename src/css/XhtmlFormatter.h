// XhtmlFormatter: the formatter of HTML and XHTML documents, and of every CSS type the host asks for.
//
// Beyond the XML+CSS formatter it holds the default HTML style sheet (`html.css` beside the library, or the file
// the settings name), which it loads when it is made and puts at the front of the document's sheets when a run
// starts, and the user-agent sheet of the view modes "vertical" and "night".
#pragma once

#include "css/XcssFormatter.h"

namespace GyrEngine {

class XhtmlFormatter : public XcssFormatter
{
    ZU_DECLARE_TYPE(XhtmlFormatter, XcssFormatter, 0xEEC967D9)
public:
    XhtmlFormatter(QmSettings* settings, bool keepExtraFonts) : XcssFormatter(settings, keepExtraFonts) {}
    ~XhtmlFormatter() override;

    // HTML, whatever type was asked.
    FormatterType getFormatterType() const override { return FormatterType::Html; }
    // What the parser made of the document: XHTML or HTML syntax, else XML+CSS.
    FormatterType getParseFormatterType() const override;
    void initFOTree() override;
    // Loads the default sheet; a sheet that cannot be loaded is reported (12823) and the run goes on without.
    void attachDefaultStyleSheet() override;
    void startFormatting(bool ownDocumentKind = true) override;

    CSSStyleSheet* getDefaultStyleSheet() const { return m_defaultStyleSheet.get(); }
    // The user-agent sheet of the words of a view mode; empty when it asks for no view.
    static UnicodeString viewModeCss(const UnicodeString& viewMode);

private:
    ZuPtr<CSSStyleSheet> m_defaultStyleSheet;
};

} // namespace GyrEngine
