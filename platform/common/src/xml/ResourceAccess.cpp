/*
 * Turns the given text into a ZuUri for resolving, opening and finding an extension, and leaves
 * the work itself to ZuUri and the file gate.
 */
#include "xml/ResourceAccess.h"

#include "common/ZuFileGate.h"

namespace ZuCommonNS::resource {

UnicodeString resolveReference(const UnicodeString& base, const UnicodeString& reference)
{
    if (base.isEmpty())
        return reference;
    return ZuUri(ZuUri(base), reference).toString();
}

std::unique_ptr<std::istream> open(const UnicodeString& uri, ZuUri::ContentInfo* info)
{
    return ZuFileGate::open(ZuUri(uri), info);
}

UnicodeString extensionOf(const UnicodeString& uri)
{
    return bareExtension(ZuUri(uri).getExtension());
}

UnicodeString bareExtension(const UnicodeString& extension)
{
    // One leading dot is dropped, so ".HTM" and "htm" both give "htm".
    UnicodeString bare = extension.startsWith(u".") ? UnicodeString(extension, 1) : extension;
    return bare.toLower();
}

} // namespace ZuCommonNS::resource
