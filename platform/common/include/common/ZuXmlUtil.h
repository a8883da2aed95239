// Small services around the XML classes: making parsers, serializers and catalogs, reading the root element of a
// resource without reading the rest, and qualified names.
#pragma once

#include <istream>

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuUri.h"

namespace ZuCommonNS {

class ZuXmlCatalogs;
class ZuXmlParser;
class ZuXmlSerializer;

class ZuXmlUtil
{
public:
    ZuXmlUtil() = delete;

    struct RootName {
        ZuName namespaceUri;
        ZuName localName;
        bool isEmpty() const { return localName.isEmpty(); }
    };

    static ZuPtr<ZuXmlParser> createXmlParser();
    static ZuPtr<ZuXmlSerializer> createXmlSerializer();
    static ZuPtr<ZuXmlCatalogs> createXmlCatalogs();

    // The namespace and local name of the document element, reading only as far as its start tag. The content
    // information and the extension tell HTML (whose root is the XHTML html element) from XML. Empty names when
    // the source has no element; a ZuError when it is not well-formed before its root or cannot be read.
    static RootName getRootName(std::istream& in, const ZuUri::ContentInfo* info, const UnicodeString& extension);
    static RootName getRootName(const UnicodeString& uri);

    // "prefix:localName", or the local name alone without a prefix.
    static UnicodeString makeQName(ZuName prefix, ZuName localName);
};

} // namespace ZuCommonNS
