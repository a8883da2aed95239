// XcssFormatter: the formatter of XML documents styled by CSS, and the base of the HTML formatter.
//
// It makes the CSS document the host parses into, loads user and author sheets into the document's sheet list
// (a sheet that cannot be loaded is reported as 12823 and skipped), answers whether a medium applies to the run,
// and starts a run: the document's head is formatted before its root, the root and the body are cascaded, and the
// main loop is left standing at the body. A document whose root turns out to be fo:root is run as XSL-FO.
#pragma once

#include "css/StyleSheet.h"
#include "engine/Formatter.h"

#include <iosfwd>

namespace GyrEngine {

class CSSStyleSheet;
class MediaList;
class XcssDocument;

class XcssFormatter : public Formatter
{
    ZU_DECLARE_TYPE(XcssFormatter, Formatter, 0x1F36F06C)
public:
    XcssFormatter(QmSettings* settings, bool keepExtraFonts) : Formatter(settings, keepExtraFonts) {}

    FormatterType getFormatterType() const override { return FormatterType::XmlCss; }
    void initFOTree() override;
    void startFormatting(bool ownDocumentKind = true) override;
    // A user sheet; unless `replace`, its URI is also remembered as the sheet the user chose among the
    // document's own.
    void attachUserCSS(const ZuUri& uri, bool replace) override;
    void attachUserCSS(std::istream* in) override;
    // An author sheet; `line` is the source line a failure is reported at.
    void attachAuthorCSS(const ZuUri& uri, int line, const UnicodeString& charset) override;
    // The URI of the first author sheet that came from a file; empty when there is none.
    ZuUri getExternalAuthorCSS() const override;
    // The URIs of every sheet that came from a file, whatever its origin, in cascade order.
    std::vector<ZuUri> getExternalCSSs() const override;

    // A sheet read from the stream, or from the URI when there is none; null when it cannot be loaded.
    ZuPtr<CSSStyleSheet> loadCSS(const ZuUri& uri, std::istream* in, StyleSheet::CascadingOrigin origin,
                                 const UnicodeString& charset);
    // Loads a sheet and appends it to the document's list, or reports that it cannot be loaded.
    void attachCSS(const ZuUri& uri, std::istream* in, StyleSheet::CascadingOrigin origin, int line,
                   const UnicodeString& charset);

    // Whether a medium applies to the run of `formatter` (null: only print, all and the empty name do). The
    // `css-media-type` option names the run's media, as one name or as a list of them.
    static bool isMediaEnableForFormatter(const Formatter* formatter, ZuName medium);
    // A null or empty list applies; otherwise any of its media must.
    static bool isMediaEnableForFormatter(const Formatter* formatter, const MediaList* media);

    XcssDocument* getXcssDocument() const;

protected:
    // Error 12823 for a sheet that cannot be loaded, at the source line that named it (-1: none).
    void reportUnloadableSheet(const ZuUri& uri, int line);
};

} // namespace GyrEngine
