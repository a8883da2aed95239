// FContext: construction, copies, and the saved contexts that put a context back after formatting on the side.
#include "engine/FContext.h"

#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuMutex.h"
#include "css/XcssElement.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "fotree/Indexing.h"
#include "fotree/MarkerList.h"
#include "fotree/elements/FlowFO.h"
#include "pagination/floats/BeforeStack.h"
#include "settings/QmSettings.h"
#include "text/QmBidiManager.h"
#include "text/QmTextSplitter.h"

#include <algorithm>

namespace GyrEngine {

using ZuCommonNS::zu_cast;

FContext::FContext() : m_idAreaMap(new QmIdAreaMap()), m_idLastAreaMap(new QmIdAreaMap()) {}

MarkerList& FContext::markers()
{
    if (!m_markers)
        m_markers = std::make_shared<MarkerList>();
    return *m_markers;
}

Indexing& FContext::indexing()
{
    if (!m_indexing)
        m_indexing = std::make_shared<Indexing>();
    return *m_indexing;
}

// A save holds its context counted, so none can still list this one.
FContext::~FContext()
{
    dropCarriedColumns();
}

namespace {

// What `copy` adds to `copyPartial`, the text splitter aside: the run's registers that layout only adds to.
void copyRunState(FContext& to, const FContext& from)
{
    to.m_defaultCJK = from.m_defaultCJK;
    to.m_bidiVersion = from.m_bidiVersion;
    to.m_bidiManager = from.m_bidiManager;
    to.m_openChangeBars = from.m_openChangeBars;
    to.m_bookmarkDepth = from.m_bookmarkDepth;
    to.m_currentFootnoteArea = from.m_currentFootnoteArea;
    to.m_currentSidenoteArea = from.m_currentSidenoteArea;
    to.m_footnoteMode = from.m_footnoteMode;
    to.m_sidenoteMode = from.m_sidenoteMode;
    to.m_idAreaMap = from.m_idAreaMap;
    to.m_idLastAreaMap = from.m_idLastAreaMap;
    to.m_markers = from.m_markers;
    to.m_indexing = from.m_indexing;
    {
        // Readers of finished pages may walk the list; it is replaced only when it differs.
        ZuCommonNS::ZuScopedLock hold(FContext::pendingAreaListLock());
        if (to.m_pendingAreas != from.m_pendingAreas)
            to.m_pendingAreas = from.m_pendingAreas;
    }
    to.m_lastFootnoteNumber = from.m_lastFootnoteNumber;
    to.m_lastFootnoteNumberArea = from.m_lastFootnoteNumberArea;
    to.m_lastFootnotePage = from.m_lastFootnotePage;
    to.m_lastFootnoteColumn = from.m_lastFootnoteColumn;
    to.m_pageLevelValue = from.m_pageLevelValue;
    to.m_regionMap = from.m_regionMap;
}

// The splitter moves: the two contexts never use one at the same time.
void takeTextSplitter(FContext& to, FContext& from)
{
    if (from.m_textSplitter)
        to.m_textSplitter = std::move(from.m_textSplitter);
}

} // namespace

// --- Copies.

void FContext::copyPartial(const FContext* from)
{
    if (!from || from == this)
        return;
    m_cursor = from->m_cursor;
    m_currentFO = from->m_currentFO;
    m_leaving = from->m_leaving;

    m_currentArea = from->m_currentArea;
    m_currentLineArea = from->m_currentLineArea;
    m_currentTextArea = from->m_currentTextArea;
    m_currentPage = from->m_currentPage;

    m_currentPageSequence = from->m_currentPageSequence;
    m_currentPageMaster = from->m_currentPageMaster;
    m_currentSubSequence = from->m_currentSubSequence;
    m_currentConditionalReference = from->m_currentConditionalReference;
    m_currentConditions = from->m_currentConditions;
    m_masterNames = from->m_masterNames;
    m_currentRegion = from->m_currentRegion;
    m_currentFlow = from->m_currentFlow;

    m_cssCounters.copyFrom(from->m_cssCounters);
    m_quotes = from->m_quotes;
    m_namedStrings = from->m_namedStrings;
    m_startRunningElements = from->m_startRunningElements;
    m_assignedRunningElements = from->m_assignedRunningElements;
    m_lastRunningElements = from->m_lastRunningElements;
    m_absolutePageNumber = from->m_absolutePageNumber;
    m_sequencePageCount = from->m_sequencePageCount;
    m_subSequencePageCount = from->m_subSequencePageCount;
    m_initialPageNumber = from->m_initialPageNumber;
    m_pageNumber = from->m_pageNumber;
    m_lastFlowPageNumber = from->m_lastFlowPageNumber;
    m_volumePageCount = from->m_volumePageCount;
    m_volumeNumber = from->m_volumeNumber;

    m_finalFixMode = from->m_finalFixMode;
    m_lastFixedPage = from->m_lastFixedPage;
    m_fixInterval = from->m_fixInterval;
    m_initialFootnoteNumber = from->m_initialFootnoteNumber;
    m_footnoteNumberReset = from->m_footnoteNumberReset;
    m_duplicateId = from->m_duplicateId;
    m_repeatingHeaderFooter = from->m_repeatingHeaderFooter;
    m_suppressFootnotes = from->m_suppressFootnotes;
    m_renumberedFootnote = from->m_renumberedFootnote;

    m_nonStarterChars = from->m_nonStarterChars;
    m_starterChars = from->m_starterChars;
    m_nonEndChars = from->m_nonEndChars;
    m_endChars = from->m_endChars;
    m_ideographicSpaceNonStarter = from->m_ideographicSpaceNonStarter;

    m_dummyMode = from->m_dummyMode;
    m_measuringMode = from->m_measuringMode;
    m_measuringRoom = from->m_measuringRoom;
    m_noPageBreak = from->m_noPageBreak;
    m_condenseRegister = from->m_condenseRegister;
    m_reflowing = from->m_reflowing;
    // A reservation of the copy is requested again, under the rules of any request; without one, this context's
    // own reservation stays.
    if (from->m_reservedReflow)
        reserveReflow(from->m_reservedReflow.get(), from->m_reservedFlag);
    m_breakFloat = from->m_breakFloat;

    m_imageLoading = from->m_imageLoading;
    m_tableCaption = from->m_tableCaption;
    m_tableCaptionAfter = from->m_tableCaptionAfter;
    m_tableFooterDeferred = from->m_tableFooterDeferred;
    m_tableFooterDeferredAfter = from->m_tableFooterDeferredAfter;

    m_sinkLinesLeft = from->m_sinkLinesLeft;
    m_initialLetterFO = from->m_initialLetterFO;
    m_initialLetterArea = from->m_initialLetterArea;
    m_sinkLine = from->m_sinkLine;
}

void FContext::copy(const FContext* from)
{
    if (!from || from == this)
        return;
    copyPartial(from);
    copyRunState(*this, *from);
    m_textSplitter = from->m_textSplitter ? std::make_unique<GyrText::QmTextSplitter>(*from->m_textSplitter) : nullptr;
}

ZuPtr<FContext> FContext::clone() const
{
    ZuPtr<FContext> copied = ZuCommonNS::makeZu<FContext>();
    copied->copy(this);
    return copied;
}

ZuPtr<FContext> FContext::clonePartial() const
{
    ZuPtr<FContext> copied = ZuCommonNS::makeZu<FContext>();
    copied->copyPartial(this);
    return copied;
}

// --- Text state: the splitter and the bidi manager, made when first asked for.

void FContext::chooseTextState(const FObject* fo)
{
    QmSettings* settings = fo ? fo->getSettings() : nullptr;
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    m_defaultCJK = options ? options->members().defaultCJK : ZuCommonNS::QmLang();
    m_bidiVersion = options ? options->members().bidiRevision : 0;
    m_textSplitter = nullptr;
    m_bidiManager = nullptr;
}

GyrText::QmTextSplitter* FContext::getTextSplitter()
{
    if (!m_textSplitter)
        m_textSplitter = std::make_unique<GyrText::QmTextSplitter>(m_defaultCJK);
    return m_textSplitter.get();
}

GyrText::QmBidiManager* FContext::getBidiManager()
{
    if (!m_bidiManager)
        m_bidiManager = GyrText::QmBidiManager::createQmBidiMnager(m_bidiVersion);
    return m_bidiManager.get();
}

// --- Saves.

void FContext::discardSaves()
{
    // Discarding unregisters, so take them from the back.
    while (!m_saves.empty())
        m_saves.back()->discard();
}

void FContext::discardSavesInside(const ZuCommonNS::ZuNode* node)
{
    if (!node)
        return;
    for (std::size_t i = m_saves.size(); i-- > 0;) {
        if (i >= m_saves.size())
            continue;
        FContext* saved = m_saves[i]->getSaved();
        const ZuCommonNS::ZuNode* cursor = saved ? saved->m_cursor.getCurrentNode() : nullptr;
        if (cursor && cursor->isDescendantOrSelfOf(node))
            m_saves[i]->discard();
    }
}

void FContext::dropCarriedColumns()
{
    // Dropping unregisters, so take them from the back.
    while (!m_carryingFlows.empty())
        m_carryingFlows.back()->dropCarriedColumn();
}

void FContext::dropCarriedColumnsInside(const ZuCommonNS::ZuNode* node)
{
    if (!node)
        return;
    for (std::size_t i = m_carryingFlows.size(); i-- > 0;)
        if (i < m_carryingFlows.size() && m_carryingFlows[i]->isDescendantOrSelfOf(node))
            m_carryingFlows[i]->dropCarriedColumn();
}

void FContext::forgetOverflowReportsInside(const ZuCommonNS::ZuNode* node)
{
    if (!node || m_overflowReportAreas.empty())
        return;
    std::erase_if(m_overflowReportAreas,
                  [node](const auto& entry) { return entry.second.object->isDescendantOrSelfOf(node); });
}

FContextSave::FContextSave(FContext* context, bool noPageBreak)
{
    if (context)
        save(context, noPageBreak);
}

FContextSave::~FContextSave()
{
    if (m_context && m_saved)
        restore(m_context.get());
    discard();
}

void FContextSave::discard()
{
    if (m_context) {
        auto& saves = m_context->m_saves;
        saves.erase(std::remove(saves.begin(), saves.end(), this), saves.end());
    }
    m_saved = nullptr;
    m_context = nullptr;
}

void FContextSave::save(FContext* context, bool noPageBreak)
{
    // Saving again replaces the earlier save without putting it back.
    discard();
    if (!context)
        return;
    m_context = context;
    context->m_saves.push_back(this);
    m_saved = new FContext();
    m_saved->copyPartial(context);
    copyRunState(*m_saved, *context);
    // The copy keeps the splitter and bidi manager; what is formatted now gets fresh ones, so that it cannot
    // disturb them. Away from any object, only the bidi manager is renewed and the splitter goes on.
    if (const FObject* fo = context->m_currentFO) {
        takeTextSplitter(*m_saved, *context);
        context->chooseTextState(fo);
    } else if (context->m_bidiManager) {
        context->m_bidiVersion = context->m_bidiManager->getVersion();
        context->m_bidiManager = nullptr;
    }
    context->m_openChangeBars = ZuValue();
    if (noPageBreak)
        context->m_noPageBreak = true;
    context->clearReservedReflow();
}

namespace {

void putBackPartial(FContext& context, FContext& saved)
{
    context.copyPartial(&saved);
    takeTextSplitter(context, saved);
    context.m_defaultCJK = saved.m_defaultCJK;
    context.m_bidiVersion = saved.m_bidiVersion;
    context.m_bidiManager = saved.m_bidiManager;
    context.m_openChangeBars = saved.m_openChangeBars;
}

} // namespace

void FContextSave::restore(FContext* context)
{
    if (m_saved && context) {
        if (m_context && m_context->m_dummyMode) {
            context->copyPartial(m_saved.get());
            copyRunState(*context, *m_saved);
            takeTextSplitter(*context, *m_saved);
        } else {
            putBackPartial(*context, *m_saved);
        }
    }
    discard();
}

// The context keeps the place the guarded code reached and gets back everything else.
void FContextSave::restoreCurrent(FContext* context)
{
    if (m_saved && context) {
        m_saved->m_cursor = context->m_cursor;
        m_saved->m_currentFO = context->m_currentFO;
        m_saved->m_leaving = context->m_leaving;
        putBackPartial(*context, *m_saved);
    }
    discard();
}

} // namespace GyrEngine
