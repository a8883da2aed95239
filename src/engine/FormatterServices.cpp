// Services of the formatter to the rest of the engine: document fonts, the file-access check, and the clean-up of
// the process-wide tables.
#include "common/ZuFileGate.h"
#include "engine/Formatter.h"
#include "font/QmFontManager.h"
#include "fotree/FOTree.h"
#include "properties/FPName.h"
#include "properties/Pantone.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

int Formatter::appendFont(const UnicodeString& family, const UnicodeString& source, int weight, int style,
                          ZuFontService_NS::FS_FontFileType type, bool quiet)
{
    GyrFont::QmFontManager* fonts = getEffectiveSettings()->getFontManager();
    if (!fonts)
        return -1;
    int index = fonts->appendFont(family, source, weight, style, type);
    if (index != -1 || !fonts->hasError())
        return index;
    ZuError error = fonts->popError();
    if (!quiet)
        issueError(error, nullptr, false);
    return -1;
}

bool Formatter::checkDescendantOrSelf(const ZuUri& uri, bool report, const ZuUri& base)
{
    auto mode = ZuCommonNS::ZuFileAccess::modeFromOption(getEffectiveSettings()->getDescendantOrSelfFiles());
    ZuUri reference = m_foTree ? ZuUri(m_foTree->getDocumentUri()) : ZuUri();
    if (reference.isEmpty())
        reference = base;
    // The gate compares canonical paths, refuses remote resources under the offline limit, and refuses every local
    // file to a document that has no folder of its own (one read from a stream or from the network).
    if (ZuCommonNS::ZuFileAccess(mode, reference).allows(uri))
        return true;
    if (report)
        pushError(engineError(QmEngineErrorCode::CannotAccessFile, uri.toString()), nullptr);
    return false;
}

void cleanupEngine()
{
    cleanupPantone();
    FPName::cleanup();
}

} // namespace GyrEngine
