// Which formatter a document needs: XSL-FO, or HTML, XHTML or XML styled by CSS, told from its XSLT style sheet,
// its style-sheet processing instructions and the name of its root element.
#include "common/ZuError.h"
#include "common/ZuMemStream.h"
#include "common/ZuNames.h"
#include "common/ZuXmlUtil.h"
#include "engine/Formatter.h"

#include <memory>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

using Type = Formatter::FormatterType;

// Sources are read through a buffer that can go back to their start, whatever they come from.
constexpr std::size_t s_sniffBuffer = 8192;

using RootName = ZuCommonNS::ZuXmlUtil::RootName;

Type typeOfRoot(const RootName& root)
{
    if (root.isEmpty())
        return Type::Auto;
    if (root.namespaceUri == name::ns_xhtml)
        return Type::Html;
    // Documents of these vocabularies are formatted as XSL-FO when their root is the vocabulary's own.
    const std::pair<ZuName, ZuName> ownRoots[] = {{name::ns_fo, name::root},
                                                  {name::ns_area_tree, name::AreaRoot},
                                                  {name::ns_mathml, name::math},
                                                  {name::ns_svg, name::svg}};
    for (const auto& [ns, local] : ownRoots)
        if (root.namespaceUri == ns)
            return root.localName == local ? Type::XslFo : Type::XmlCss;
    return Type::XmlCss;
}

// Extensions come without their dot (ZuUri::getExtension); the parser's hint takes it with.
UnicodeString dotted(const UnicodeString& extension)
{
    return extension.isEmpty() || extension.startsWith(u".") ? extension : UnicodeString(u".") + extension;
}

void rewind(std::istream& in)
{
    in.clear();
    in.seekg(0);
}

} // namespace

Formatter::FormatterType Formatter::readFormatterType(std::istream& in, const ZuUri::ContentInfo* info,
                                                      const UnicodeString& extension)
{
    return typeOfRoot(ZuCommonNS::ZuXmlUtil::getRootName(in, info, dotted(extension)));
}

Formatter::FormatterType Formatter::readFormatterType(const UnicodeString& path)
{
    return typeOfRoot(ZuCommonNS::ZuXmlUtil::getRootName(path));
}

Formatter::FormatterType Formatter::decideFormatterType(std::istream& doc, const ZuUri::ContentInfo* docInfo,
                                                        const UnicodeString& docExtension, const UnicodeString& docUri,
                                                        std::istream* xslt, const ZuUri::ContentInfo* xsltInfo,
                                                        const UnicodeString& xsltExtension,
                                                        const UnicodeString& xsltUri, UnicodeString* styleSheetHref)
{
    if (styleSheetHref)
        styleSheetHref->remove();
    rewind(doc);

    // A transformation, or a style sheet that is not CSS, makes XSL-FO of the document, whatever the document is.
    bool transformed = false;
    if (xslt) {
        try {
            RootName root = ZuCommonNS::ZuXmlUtil::getRootName(*xslt, xsltInfo, dotted(xsltExtension));
            transformed = root.namespaceUri == name::ns_xslt;
        } catch (const ZuError&) {
            // An unreadable style sheet transforms nothing: the document decides.
        }
    } else {
        PreferredStyleSheet sheet = findPreferredStyleSheet(doc, docInfo, docExtension, docUri);
        if (sheet.found && !sheet.isCss) {
            transformed = true;
            if (styleSheetHref)
                *styleSheetHref = sheet.href;
        }
    }
    rewind(doc);
    if (transformed)
        return Type::XslFo;

    // Otherwise the root element decides; what has none, or is no well-formed XML, is HTML.
    Type result = Type::Html;
    try {
        if (Type root = readFormatterType(doc, docInfo, docExtension); root != Type::Auto)
            result = root;
    } catch (const ZuError&) {
        // Not well-formed XML, as HTML often is.
    }
    rewind(doc);
    return result;
}

Formatter::FormatterType Formatter::decideFormatterType(std::istream& doc, const ZuUri::ContentInfo* docInfo,
                                                        const UnicodeString& docExtension, const UnicodeString& xsltUri,
                                                        const UnicodeString& docUri, UnicodeString* styleSheetHref)
{
    ZuUri::ContentInfo xsltInfo;
    std::unique_ptr<std::istream> xslt;
    UnicodeString extension;
    if (!xsltUri.isEmpty()) {
        ZuUri uri(xsltUri);
        if (std::unique_ptr<std::istream> opened = uri.getIStream(&xsltInfo))
            xslt = std::make_unique<ZuCommonNS::ZuMemStream>(std::move(opened), s_sniffBuffer);
        extension = uri.getExtension();
    }
    return decideFormatterType(doc, docInfo, docExtension, docUri, xslt.get(), &xsltInfo, extension, xsltUri,
                               styleSheetHref);
}

Formatter::FormatterType Formatter::decideFormatterTypeUri(const UnicodeString& docUri, const UnicodeString& xsltUri,
                                                           UnicodeString* contentType, UnicodeString* styleSheetHref)
{
    ZuUri uri(docUri);
    ZuUri::ContentInfo info;
    std::unique_ptr<std::istream> in = uri.getIStream(&info);
    if (contentType)
        *contentType = info.contentType;
    if (!in)
        return Type::Auto;
    ZuCommonNS::ZuMemStream doc(std::move(in), s_sniffBuffer);
    return decideFormatterType(doc, &info, uri.getExtension(), xsltUri, docUri, styleSheetHref);
}

} // namespace GyrEngine
