// fo:color-profile: its three properties handed to the registration of colour profiles, and the registration
// itself, which CSS meta elements use too.
#include "fotree/elements/FOColorProfile.h"

#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuUri.h"
#include "common/ZuXmlCatalogs.h"
#include "engine/Errors.h"
#include "engine/Formatter.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

using namespace ZuCommonNS;

void FOColorProfile::startFormatting()
{
    const ZuValue name = getComputedProperty(fp::color_profile_name);
    const ZuValue source = getComputedProperty(fp::src);
    const ZuValue intent = getComputedProperty(fp::rendering_intent);
    addColorProfile(name.isName() ? name.getNameValue().toString() : name.toString(),
                    source.isString() ? source.getStringValue() : source.toString(), intent.getNameValue());
}

void FObject::addColorProfile(const UnicodeString& profileName, const UnicodeString& source, ZuName renderingIntent)
{
    const UnicodeString declared = profileName.isEmpty() ? ZuName(name::profile_CMYK).toString() : profileName;
    // The reserved names match in any letter case; every other name is registered as written.
    UnicodeString key = declared;
    UnicodeString upper = declared;
    upper.toUpper();
    const ZuName reserved = ZuName::find(upper);
    if (reserved == name::profile_CMYK || reserved == name::profile_GRAY || reserved == name::profile_RGB)
        key = upper;

    UnicodeString location = source;
    location.trim();
    if (location != u"#") {
        UnicodeString base = getComputedProperty(fp::base_uri).toString();
        if (base.isEmpty() && getOwnerDocument())
            base = getOwnerDocument()->getBaseUri();
        const QmSettings* settings = getSettings();
        const ZuUri uri(ZuUri(base, ZuUriKind::Reference), location, settings ? settings->getXmlCatalog() : nullptr);
        // The output side opens the profile, so it passes the document's file-access check first.
        Formatter* formatter = getFormatter();
        if (formatter && !formatter->checkDescendantOrSelf(uri.withoutFragment(), false, uri)) {
            issueError(QmEngineErrorCode::CannotAccessFile, location);
            return;
        }
        location = uri.toString();
    }
    ZuValue parameters = ZuParser::parseUriFragmentParameters(location, true);
    if (!parameters.isCompound())
        parameters = ZuValue::makeCompound();
    if (renderingIntent != name::auto_)
        parameters.setNamedItem(name::rendering_intent, ZuValue(renderingIntent));

    AreaTree* tree = getAreaTree();
    auto* root = tree ? zu_cast<AreaRoot>(tree->getAreaRoot()) : nullptr;
    if (root && !root->addColorProfile(ZuName(key), parameters))
        issueError(QmEngineErrorCode::DuplicateColorProfileName, declared);
}

} // namespace GyrEngine
