// QmLink: what a link area answers about its link, through any area (a mix-in base of Area with no data).
//
// Renderers ask link areas where an external link goes, which id an internal link targets, which action the link
// takes and whether its target opens in a new window; the outline items resolve their external destinations the
// same way. The answers come from the area's traits, which fall back to the generating object's properties.
#pragma once

#include "common/ZuName.h"

#include <unicode/unistr.h>

namespace GyrEngine {

class Area;

class QmLink
{
public:
    // An external destination as a renderer opens it: with a scheme, its local path (the URI itself for remote
    // schemes); without one, the text unescaped. The area's XML catalogs map it when an area is given.
    static icu::UnicodeString getExternalDestination(const icu::UnicodeString& destination, const Area* area);
    icu::UnicodeString getExternalDestination() const;
    ZuCommonNS::ZuName getInternalDestination() const;
    // The link action keyword (auto when not given).
    ZuCommonNS::ZuName getActionType() const;
    // `true` or `false` as show-destination says (new, replace), else the new-window keyword itself.
    ZuCommonNS::ZuName getNewWindow() const;

private:
    const Area& area() const;
};

} // namespace GyrEngine
