// XML catalogs (OASIS XML Catalogs 1.1): maps from public and system identifiers and from URIs to where the
// resources really are.
//
// A catalog file is read through the same file gate as documents; the catalogs it chains to (nextCatalog and the
// delegate entries) are read when a look-up first needs them. Supported entries: public, system, rewriteSystem,
// systemSuffix, delegatePublic, delegateSystem, uri, rewriteURI, uriSuffix, delegateURI, nextCatalog, inside
// catalog and group elements with their prefer and xml:base attributes.
#pragma once

#include "common/ZuMutex.h"
#include "common/ZuRCObject.h"
#include "common/ZuUri.h"

#include <memory>
#include <vector>

namespace ZuCommonNS {

class ZuXmlCatalogs : public ZuRCObject, public ZuUriCatalog
{
    ZU_DECLARE_TYPE(ZuXmlCatalogs, ZuRCObject, 0x3B9D52C4)
public:
    ZuXmlCatalogs();
    ~ZuXmlCatalogs() override;

    // Adds the catalog file at a path or URI to the list searched. Throws a ZuError with code ZU_ERROR_CANNOT_OPEN
    // when it cannot be read, and the parser's error when it is not well-formed; the list is then unchanged.
    void load(const UnicodeString& uri);
    bool isEmpty() const;

    // Where an external identifier really is; the empty text when no catalog knows it.
    UnicodeString resolve(const UnicodeString& publicId, const UnicodeString& systemId) const;
    // Where a URI reference really is; the empty text when no catalog knows it.
    UnicodeString resolveUri(const UnicodeString& uri) const override;

    struct Catalog;

private:
    std::vector<std::shared_ptr<Catalog>> m_catalogs;
    // Guards the catalogs that look-ups load on the way.
    mutable ZuMutex m_lock;
};

} // namespace ZuCommonNS
