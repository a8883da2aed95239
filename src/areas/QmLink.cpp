/*
 * Answers questions about a link by reading the traits of the area the object is part of. The
 * getters reach that area through area() and store nothing, so each call looks the traits up
 * again. The static getExternalDestination does the URI work for the member overload and for
 * outline items.
 */
#include "areas/QmLink.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuUri.h"
#include "common/ZuXmlCatalogs.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

const Area& QmLink::area() const
{
    // The downcast holds only while this object is the QmLink base of an Area; a QmLink created on
    // its own must not get here.
    return static_cast<const Area&>(*this);
}

UnicodeString QmLink::getExternalDestination(const UnicodeString& destination, const Area* area)
{
    const QmSettings* settings = area ? area->getSettings() : nullptr;
    const ZuCommonNS::ZuUri uri(destination, ZuCommonNS::ZuUriKind::Reference,
                                settings ? settings->getXmlCatalog() : nullptr);
    if (uri.isAbsolute())
        return uri.getLocalPath();
    return ZuCommonNS::ZuUri::unescape(uri.toString());
}

UnicodeString QmLink::getExternalDestination() const
{
    return getExternalDestination(area().getTrait(fp::external_destination).toString(), &area());
}

ZuName QmLink::getInternalDestination() const
{
    const ZuValue destination = area().getTrait(fp::internal_destination);
    return destination.isName() ? destination.getNameValue() : ZuName(destination.toString());
}

ZuName QmLink::getActionType() const
{
    return ZuName(area().getTrait(fp::action_type));
}

ZuName QmLink::getNewWindow() const
{
    // Only a show-destination that was given decides: its initial value is no choice of the document's.
    const Area& link = area();
    const FObject* fo = link.getGeneratedByNode();
    const bool given =
        link.hasAttributeNS({}, fp::show_destination.toName()) || (fo && fo->hasExplicitProperty(fp::show_destination));
    // An empty name matches neither case, so new-window decides when show-destination was not
    // given. A given replace answers false even if new-window is true.
    switch (given ? ZuName(link.getTrait(fp::show_destination)) : ZuName()) {
    case name::new_:
        return name::true_;
    case name::replace:
        return name::false_;
    default:
        return ZuName(area().getTrait(fp::new_window));
    }
}

} // namespace GyrEngine
