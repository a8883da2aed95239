// Small services around the XML classes: making parsers, serializers and catalogs, reading the root element of a
// resource without reading the rest, and qualified names.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuUri.h"

#include <istream>

namespace ZuCommonNS {

class ZuXmlCatalogs;
class ZuXmlParser;
class ZuXmlSerializer;

class ZuXmlUtil
{
public:
    ZuXmlUtil() = delete;

    struct RootName
    {
        ZuName namespaceUri;
        ZuName localName;
        bool isEmpty() const { return localName.isEmpty(); }
    };

    static ZuPtr<ZuXmlParser> createXmlParser();
    static ZuPtr<ZuXmlSerializer> createXmlSerializer();
    static ZuPtr<ZuXmlCatalogs> createXmlCatalogs();

    // The namespace and local name of the document element, reading only the first piece of the source. The content
    // information and the extension tell HTML (whose root is always the XHTML html element) from XML. A ZuError when
    // the source cannot be read, or its first piece is not well-formed XML (an XML source without an element
    // included); empty names only when a source ends quietly before any element.
    static RootName getRootName(std::istream& in, const ZuUri::ContentInfo* info, const UnicodeString& extension);
    static RootName getRootName(const UnicodeString& uri);

    // "prefix:localName", or the local name alone without a prefix.
    static UnicodeString makeQName(ZuName prefix, ZuName localName);
};

} // namespace ZuCommonNS
