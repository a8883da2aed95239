// fo:leader: its area, the "." of a dots leader, and the bidi and script state around its content.
#include "fotree/elements/FOLeader.h"

#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/AreaTree.h"
#include "areas/text/Bidi.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"
#include "text/QmBidiManager.h"
#include "text/QmTextSplitter.h"

namespace GyrEngine {

using namespace ZuCommonNS;

FOLeader::FOLeader(ZuDocument* document) : FOElement(document, name::ns_fo, name::leader) {}

void FOLeader::beforeFormatting()
{
    // Line breaking and justification look for leaders only in documents that have some.
    if (AreaTree* tree = getAreaTree())
        if (Area* root = tree->getAreaRoot())
            root->setFlag2(AreaFlag2::RootHasLeaders);
    FOElement::beforeFormatting();
}

// The script and bidi state change before the area is made, so a leader that gets no area still
// leaves both changed; endFormatting therefore restores them whether or not an area was opened.
void FOLeader::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    if (GyrText::QmTextSplitter* splitter = context->getTextSplitter()) {
        m_savedScript = splitter->getScript();
        splitter->setScript(ZuScript(USCRIPT_LATIN));
    }
    // Without a Rev41 interface m_savedBidiManager stays null, which tells endFormatting to leave
    // the context's manager alone.
    if (context->m_bidiManager && context->m_bidiManager->getRev41Interface())
        Bidi::preBidiProcessForContainer(*context, this, context->m_bidiManager.get(), m_savedBidiManager);

    ZuPtr<Area> area = generateArea(name::Leader, context->m_currentArea.get());
    if (!area)
        return;
    context->beginArea(area.get());
    const ZuName pattern = getComputedProperty(fp::leader_pattern, area.get()).getNameValue();
    // For use-content neither branch runs, so the cursor is left as it is and the children follow;
    // for space or rule it is set on the leader itself, to pass over them.
    if (pattern == name::dots)
        context->makeTextAreas(UnicodeString(u"."), this);
    else if (pattern != name::use_content && hasChildNodes())
        context->setNextFO(this, true);
}

void FOLeader::endFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    // If generateArea returned null, the current area belongs to another object, and finishing it
    // here would close an area this leader never began.
    if (context->m_currentArea && context->m_currentArea->getFObject() == this)
        context->finishArea();
    if (m_savedBidiManager && m_savedBidiManager != context->m_bidiManager)
        context->m_bidiManager = m_savedBidiManager;
    // Cleared so that formatting this leader again cannot put back a manager from the earlier run.
    m_savedBidiManager = nullptr;
    if (GyrText::QmTextSplitter* splitter = context->getTextSplitter())
        splitter->setScript(m_savedScript);
}

} // namespace GyrEngine
