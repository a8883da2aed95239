// FContext: opening and closing areas, and the questions other subsystems ask about the open ones.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaChildren.h"
#include "areas/AreaRoot.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// What beginning or finishing an area of each kind does to the open line and text.
enum class AreaRole
{
    Page,
    // Inline areas whose text continues the open line.
    InlineContainer,
    // Atomic inline objects: the text around them takes its spacing against a placeholder.
    AtomicInline,
    Line,
    Text,
    Other,
};

AreaRole roleOf(const Area* area)
{
    switch (area->getAreaName()) {
    case name::PageViewport:
        return AreaRole::Page;
    case name::BidiOverride:
    case name::InlineAnchor:
    case name::Inline:
    case name::Ruby:
    case name::RubyBase:
    case name::RubyText:
        return AreaRole::InlineContainer;
    case name::GraphicViewport:
    case name::InlineViewport:
    case name::RubyContainer:
        return AreaRole::AtomicInline;
    case name::Line:
    case name::EllipsingText:
        return AreaRole::Line;
    case name::Text:
        return AreaRole::Text;
    default:
        return AreaRole::Other;
    }
}

// The first child node of `area` with that element name when it is an area; null otherwise.
Area* childNodeNamed(const Area* area, ZuName childName)
{
    if (!area)
        return nullptr;
    for (ZuCommonNS::ZuNode* child = area->getFirstChild(); child; child = child->getNextSibling())
        if (child->getLocalName() == childName)
            return zu_cast<Area>(child);
    return nullptr;
}

} // namespace

Area* FContext::beginArea(Area* area)
{
    if (m_currentArea.get() != area)
        m_currentArea = area;
    if (m_footnoteMode && area->isReferenceArea() && m_currentFootnoteArea.get() != area)
        m_currentFootnoteArea = area;
    if (m_sidenoteMode && area->isReferenceArea() && m_currentSidenoteArea.get() != area)
        m_currentSidenoteArea = area;
    switch (roleOf(area)) {
    case AreaRole::Page:
        m_currentPage = zu_cast<PageViewportArea>(area);
        m_currentLineArea = nullptr;
        m_currentTextArea = nullptr;
        break;
    case AreaRole::InlineContainer:
        break;
    case AreaRole::AtomicInline:
        if (m_currentTextArea) {
            ZuPtr<TextArea> placeholder = createDummyTextArea(area);
            if (placeholder)
                placeholder->setCharSpace(m_currentTextArea.get(), false);
            m_currentTextArea = nullptr;
        }
        break;
    case AreaRole::Line:
        m_currentLineArea = zu_cast<LineArea>(area);
        m_currentTextArea = nullptr;
        break;
    case AreaRole::Text:
        m_currentTextArea = zu_cast<TextArea>(area);
        break;
    case AreaRole::Other:
        if (area->isBlock())
            m_currentLineArea = nullptr;
        m_currentTextArea = nullptr;
        break;
    }
    area->begin();
    return area;
}

void FContext::finishArea()
{
    if (!m_currentArea)
        return;
    if (zu_cast<AreaRoot>(m_currentArea.get())) {
        // The end of the document: the last fixes of pending areas, and the re-layouts they call for.
        // A reservation that cannot start now (the cursor stands where re-layout is impossible) is not tried
        // for ever: the loop ends once a round leaves the same reservation in force.
        for (;;) {
            Area* reserved = getReservedReflow();
            checkReservedReflow();
            m_finalFixMode = true;
            fixPendingAreas(nullptr);
            m_finalFixMode = false;
            if (!hasReservedReflow() || getReservedReflow() == reserved)
                break;
        }
    }
    ZuPtr<Area> finished = m_currentArea;
    finished->finish();
    Area* parent = zu_cast<Area>(finished->getParentNode());
    if (!parent)
        return;
    switch (roleOf(finished.get())) {
    case AreaRole::Line:
        m_currentLineArea = nullptr;
        m_currentTextArea = nullptr;
        break;
    case AreaRole::AtomicInline:
        m_currentTextArea = createDummyTextArea(finished.get());
        break;
    case AreaRole::Page:
        m_finalFixMode = m_lastPage.get() == finished.get() && isMultiXhtml();
        fixPendingAreas(finished.get());
        m_finalFixMode = false;
        m_currentPage = nullptr;
        break;
    default:
        break;
    }
    m_currentArea = parent;
    if (parent->isInlineBlock())
        m_currentLineArea = parent->getContainingLineArea();
}

void FContext::finishAreasThrough(const Area* area)
{
    while (m_currentArea && m_currentArea.get() != area) {
        if (m_currentArea->isLineArea())
            finishLineArea();
        else
            finishArea();
    }
    finishArea();
}

ZuPtr<TextArea> FContext::createDummyTextArea(Area* area)
{
    FObject* fo = area ? area->getFObject() : nullptr;
    if (!fo)
        return nullptr;
    ZuPtr<TextArea> placeholder;
    {
        const ZuCommonNS::ZuScopedValue dummy(m_dummyMode, true);
        placeholder = ZuPtr<TextArea>(fo->generateArea(name::Text, nullptr));
    }
    if (placeholder) {
        placeholder->setTextFlag(TextFlag::Dummy);
        placeholder->setText(UnicodeString(UChar32(0xFFFC)));
    }
    return placeholder;
}

// --- Questions about the open areas.

Area* FContext::getCurrentReferenceArea() const
{
    Area* area = m_currentArea.get();
    if (!area || area->isReferenceArea())
        return area;
    return area->getContainingReferenceArea();
}

Area* FContext::getCurrentFlowReferenceArea(Area* area)
{
    if (area && area->isFlowReferenceArea())
        return area;
    for (Area* a = area; a; a = a->getParentArea())
        if (auto* flow = zu_cast<FlowReferenceArea>(a))
            return flow;
    return nullptr;
}

template <class T> static T* selfOrAncestor(Area* area)
{
    for (Area* a = area; a; a = a->getParentArea())
        if (auto* found = zu_cast<T>(a))
            return found;
    return nullptr;
}

Area* FContext::getCurrentNormalFlowReferenceArea() const
{
    return selfOrAncestor<NormalFlowReferenceArea>(m_currentArea.get());
}

Area* FContext::getCurrentPageRegionReferenceArea() const
{
    return selfOrAncestorNamed(m_currentArea.get(), name::PageRegionRef);
}

Area* FContext::getCurrentMultiColumnReferenceArea(Area* area)
{
    return selfOrAncestor<MultiColumnReferenceArea>(area);
}

Area* FContext::getCurrentRegionBodyArea() const
{
    if (!m_currentRegion || m_currentRegion->getFOName() != name::region_body)
        return nullptr;
    for (Area* a = getCurrentReferenceArea(); a; a = a->getParentArea())
        if (auto* region = zu_cast<RegionReferenceArea>(a))
            return region;
    return nullptr;
}

Area* FContext::getViewportLengthReferenceArea(bool pageOnly) const
{
    if (!m_currentPage)
        return nullptr;
    Area* pageReference = childNodeNamed(m_currentPage.get(), name::PageRef);
    if (pageOnly)
        return pageReference;
    const FObject* fo = m_currentFO;
    QmSettings* settings = fo ? fo->getSettings() : nullptr;
    if (!settings || settings->getFormatterSettings()->members().viewportLengthUnitsMode < 6)
        return pageReference;
    if (!pageReference)
        return nullptr;
    if (pageReference->isCSS())
        return childNodeNamed(childNodeNamed(pageReference, name::PageRegionViewport), name::PageRegionRef);
    for (Area* viewport = pageReference->getFirstChildArea(); viewport; viewport = viewport->getNextSiblingArea()) {
        if (viewport->getAreaName() != name::RegionViewport)
            continue;
        FObject* region = viewport->getFORegion();
        if (region && region->getFOName() == name::region_body)
            return childNodeNamed(viewport, name::RegionRef);
    }
    return nullptr;
}

// A remembered footnote or side-note area that has left the tree is forgotten.
Area* FContext::getCurrentFootnoteArea() const
{
    if (m_currentFootnoteArea && !m_currentFootnoteArea->getParentNode())
        const_cast<FContext*>(this)->m_currentFootnoteArea = nullptr;
    return m_currentFootnoteArea.get();
}

Area* FContext::getCurrentSidenoteArea() const
{
    if (m_currentSidenoteArea && !m_currentSidenoteArea->getParentNode())
        const_cast<FContext*>(this)->m_currentSidenoteArea = nullptr;
    return m_currentSidenoteArea.get();
}

RootManager* FContext::getRootManager() const
{
    AreaRoot* root = m_currentArea ? m_currentArea->getAreaRoot() : nullptr;
    return root ? root->getRootManager() : nullptr;
}

// A later document of a multi-document CSS run: its root is not the one the page maker was made for. Only CSS
// documents have a page maker; until they are formatted, no run has one and this is never the case.
bool FContext::isMultiXhtml() const
{
    return m_currentPageSequence && m_currentPageSequence->isCSS() && getRootManager() &&
           m_currentPageSequence != m_currentArea->getAreaRoot()->getFObject();
}

void FContext::finishLastFloatArea() const
{
    for (Area* a = m_currentArea.get(); a; a = a->getParentArea())
        if (auto* reference = zu_cast<AbsoluteReferenceArea>(a))
            reference->finishFloatArea();
}

} // namespace GyrEngine
