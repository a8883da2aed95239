// The tab extension element's hooks.
#include "fotree/elements/KZNOTab.h"

#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

KZNOTab::KZNOTab(ZuDocument* document) : FOCharacter(document, name::ns_extensions, name::tab) {}

void KZNOTab::beforeFormatting()
{
    // White-space handling stops at an object that specifies it: the tab answers for its own character.
    setFlag(FOFlag::WhiteSpaceSpecified);
    FOCharacter::beforeFormatting();
}

void KZNOTab::startFormatting()
{
    FOCharacter::startFormatting();
    const FContext* context = getFContext();
    for (Area* area = context ? context->m_currentArea.get() : nullptr; area; area = area->getParentArea()) {
        if (auto* line = zu_cast<LineArea>(area)) {
            line->markContainsTab();
            return;
        }
    }
}

} // namespace GyrEngine
