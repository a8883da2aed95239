/*
 * Finds the name of a document's root element, makes parsers, serializers and catalogs, joins
 * qualified names and wraps bytes in memory as a libxml2 input. Both root look-ups set up a new
 * parser with namespaces and kind sniffing on, start it, then pull events no further than the
 * first start tag. The libxml2 input serves the XML source's entity loader, which has already read
 * the entity's bytes.
 */
#include "common/ZuCommonErrorCode.h"
#include "common/ZuNames.h"
#include "common/ZuXmlCatalogs.h"
#include "common/ZuXmlInput.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlSerializer.h"
#include "common/ZuXmlUtil.h"
#include "xml/ResourceAccess.h"
#include "xml/XmlEvents.h"

namespace ZuCommonNS {

namespace {

ZuXmlUtil::RootName readRoot(ZuXmlParser& parser)
{
    // HTML always has an html root, implied when the source leaves it out; parsing all of it would say no more.
    if (parser.isHTMLSyntax())
        return {name::ns_xhtml, name::html};
    // Events ahead of the root, such as comments, are passed over.
    for (int event = parser.next(); event != ZuXmlParser::EVENT_END_DOCUMENT; event = parser.next()) {
        if (event == ZuXmlParser::EVENT_START_ELEMENT) {
            // HTML read as XML usually breaks a little after its root; what was read ahead tells.
            parser.checkReadAhead();
            return {parser.getNamespaceUri(), parser.getLocalName()};
        }
    }
    // The document ended without an element, so both names are empty.
    return {};
}

} // namespace

ZuPtr<ZuXmlParser> ZuXmlUtil::createXmlParser()
{
    return ZuPtr<ZuXmlParser>(new ZuXmlParser());
}

ZuPtr<ZuXmlSerializer> ZuXmlUtil::createXmlSerializer()
{
    return ZuPtr<ZuXmlSerializer>(new ZuXmlSerializer());
}

ZuPtr<ZuXmlCatalogs> ZuXmlUtil::createXmlCatalogs()
{
    return ZuPtr<ZuXmlCatalogs>(new ZuXmlCatalogs());
}

ZuXmlUtil::RootName ZuXmlUtil::getRootName(std::istream& in, const ZuUri::ContentInfo* info,
                                           const UnicodeString& extension)
{
    ZuPtr<ZuXmlParser> parser = createXmlParser();
    parser->setFeature(ZuXmlParser::FEATURE_NAMESPACES);
    parser->setFeature(ZuXmlParser::FEATURE_SNIFF_KIND);
    parser->setContentInfo(info, extension);
    parser->parse(in, UnicodeString());
    return readRoot(*parser);
}

ZuXmlUtil::RootName ZuXmlUtil::getRootName(const UnicodeString& uri)
{
    ZuPtr<ZuXmlParser> parser = createXmlParser();
    parser->setFeature(ZuXmlParser::FEATURE_NAMESPACES);
    parser->setFeature(ZuXmlParser::FEATURE_SNIFF_KIND);
    parser->parse(uri);
    return readRoot(*parser);
}

// Prefix "svg" and local name "rect" give "svg:rect"; an empty prefix gives "rect", without a
// colon.
UnicodeString ZuXmlUtil::makeQName(ZuName prefix, ZuName localName)
{
    if (prefix.isEmpty())
        return localName.toString();
    UnicodeString name = prefix.toString();
    name += u':';
    name += localName.toString();
    return name;
}

} // namespace ZuCommonNS

namespace ZuCommonNS {

xmlParserInputPtr makeXmlInputFromBytes(xmlParserCtxtPtr context, const std::string& bytes, const std::string& name)
{
    // The buffer takes a copy, as the caller's bytes may go before parsing ends. With no encoding
    // named, libxml2 detects it from the content.
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateMem(bytes.data(), int(bytes.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    // On success the input owns the buffer and frees it.
    xmlParserInputPtr input = xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // libxml2 frees the filename with the input, hence the duplicate. Errors carry it as their
    // file, which lets onError report a place inside the entity.
    input->filename = reinterpret_cast<char*>(xmlStrdup(BAD_CAST name.c_str()));
    return input;
}

} // namespace ZuCommonNS
