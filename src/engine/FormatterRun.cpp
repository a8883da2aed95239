// Formatter: starting a run, pulling pages, page counts, the done flags and two-pass formatting.
//
// Formatting is lazy: the main loop runs only as far as the page the host asks for. Every call that formats does so
// under the file-access limit of the document, so that whatever layout opens (images, fonts, style sheets) passes
// the same check as the document's own references.
#include "engine/FormatterRun.h"

#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "common/ZuFileGate.h"
#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/QmIdAreaMap.h"
#include "font/QmFontManager.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"
#include "pagination/PastTheFoot.h"
#include "pagination/floats/TallFloats.h"
#include "pagination/notes/NoteAreaLookups.h"
#include "pagination/notes/SideNoteReferenceArea.h"
#include "settings/QmSettings.h"

#include <cctype>
#include <string>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuNode;

ZuCommonNS::ZuFileAccess documentAccess(const Formatter& formatter)
{
    auto mode = ZuCommonNS::ZuFileAccess::modeFromOption(formatter.getEffectiveSettings()->getDescendantOrSelfFiles());
    FOTree* document = formatter.getFODocument();
    return ZuCommonNS::ZuFileAccess(mode, document ? ZuUri(document->getDocumentUri()) : ZuUri());
}

namespace {

ZuError startFailure(const char16_t* reason)
{
    ZuError error = engineError(QmEngineErrorCode::StartFormattingFailure, UnicodeString(reason));
    error.setSource(u"GyrEngine::Formatter::startFormatting");
    return error;
}

PageViewportArea* asPage(ZuNode* node)
{
    return ZuCommonNS::zu_cast<PageViewportArea>(node);
}

Area* asArea(ZuNode* node)
{
    return ZuCommonNS::zu_cast<Area>(node);
}

// Whether one of the page's footnotes is cited on no page or on a later one. A re-layout from the next page takes
// such a footnote back and makes it again beside its citation there: the line citing it went on with the text (a
// float kept with its anchor breaks the page before the line's block), or a row that goes on over pages took it on.
bool holdsFootnoteCitedLater(Area* page)
{
    bool found = false;
    notes::forEachFootnoteOf(page, [&](Area* note) {
        const Area* citation = notes::citationOf(note);
        const Area* citationPage = citation ? citation->getContainingPage() : nullptr;
        found = found || !citationPage || page->isPrecedingOf(citationPage);
    });
    return found;
}

// Reports once what a page the formatting is done with could not hold: its side notes and side floats past the page,
// and, once the after floats of its columns are lifted to the foot of its region, the areas past its foot. Nothing
// lays the page out again after this.
void reportWhatThePageCouldNotHold(Area* page)
{
    SideNoteReferenceArea::reportOverflow(page);
    floats::reportSideFloatsPastThePage(page);
    liftAfterFloatsToTheRegionFoot(page);
    reportAreasPastTheFoot(page);
}

} // namespace

// --- Starting a run.

void Formatter::startFormatting(bool)
{
    // The host may have changed the options since the last run.
    renewSettingsSerial();
    ZuCommonNS::ZuFileGate::Scope gate(documentAccess(*this));
    if (!isSecondPass()) {
        GyrFont::QmFontManager::initFont();
        if (GyrFont::QmFontManager* fonts = getEffectiveSettings()->getFontManager())
            fonts->clearError(true);
    }
    if (!m_foTree)
        throw startFailure(u"FOTree is null.");
    m_foTree->clearIdMap();
    FObject* root = m_foTree->getFORoot();
    if (!root)
        throw startFailure(u"FOTree is not loaded.");
    if (!m_areaTree || m_areaTree->hasChildNodes())
        setAreaTree(new AreaTree(nullptr));
    // The second pass keeps the context that prepareTwoPassFormatting made, with the first pass's ids.
    if (!isSecondPass() || !m_context)
        setContext(new FContext());
    releaseHandedOutPages();
    m_areaTree->setBaseUri(m_foTree->getBaseUri());
    m_context->startFormatting(root);
    ZuPtr<AreaRoot> areaRoot(root->generateArea(name::AreaRoot, nullptr));
    if (!areaRoot)
        throw startFailure(u"The root made no area root");
    areaRoot->checkRequiredVersion();
    m_areaTree->appendChild(areaRoot.get());
    m_context->beginArea(areaRoot.get());
    while (FObject* fo = m_context->nextFormatting(nullptr))
        if (fo->getFOName() == name::page_sequence)
            break;
}

void Formatter::releaseHandedOutPages()
{
    m_currentPage = nullptr;
    m_renderPage = nullptr;
    m_foundPage = nullptr;
}

void Area::checkRequiredVersion() const
{
    ZuValue required = getTrait(FPName(name::required_version));
    UnicodeString text = required.toString();
    if (text.isEmpty())
        return;
    UnicodeString refused = refusedVersion(Formatter::getVersionText(), text);
    if (!refused.isEmpty())
        throw engineError(QmEngineErrorCode::RequiresLaterVersion, refused);
}

// --- Pulling pages.

Area* Formatter::getPage(int n) const
{
    if (!m_areaTree || !m_areaTree->hasChildNodes())
        return nullptr;
    Area* root = m_areaTree->getAreaRoot();
    // The walk starts at the page found last while it is still a page of this tree, else at the current page: a host
    // that asks for every page in turn takes one step for each. Page numbers rise along the pages.
    Area* page = m_foundPage.get();
    if (!page || !root || page->getParentNode() != root) {
        page = m_currentPage.get();
        if (page && !page->getParentNode())
            page = root ? asArea(root->getLastChild()) : nullptr;
        if (!page)
            page = root ? asArea(root->getFirstChild()) : nullptr;
    }
    const bool backwards = page && n < page->getAbsPageNumber();
    for (; page; page = asArea(backwards ? page->getPreviousSibling() : page->getNextSibling())) {
        int number = page->getAbsPageNumber();
        if (number == n)
            break;
        if (backwards ? number < n : number > n)
            return nullptr;
    }
    if (!page)
        return nullptr;
    // A page still read from a saved area tree is read to its end first.
    if (page->isLoading())
        page->getNextSibling();
    m_foundPage = page;
    return page;
}

Area* Formatter::nextPage()
{
    if (!m_context)
        return nullptr;
    ZuCommonNS::ZuFileGate::Scope gate(documentAccess(*this));
    int n = m_currentPage ? m_currentPage->getAbsPageNumber() + 1 : 1;
    Area* page = nullptr;
    for (;;) {
        page = getPage(n);
        if (page && page->isFinished() && !page->isLoading() && (!m_context || !m_context->hasReservedReflow()))
            break;
        // The page stays where the loop stopped; the next call goes on from here once the error is read.
        if (hasError() || !m_context)
            return nullptr;
        if (!m_context->nextFormatting(nullptr)) {
            if (page)
                break;
            if (m_currentPage && !m_currentPage->getParentNode()) {
                Area* root = m_areaTree ? m_areaTree->getAreaRoot() : nullptr;
                m_currentPage = root ? asArea(root->getLastChild()) : nullptr;
            }
            return nullptr;
        }
    }
    m_currentPage = page;
    if (!m_keepOutput && !isDoneFormatting())
        freeDomTreeDoneOutput();
    return page;
}

bool Formatter::hasNextPage() const
{
    int n = m_currentPage ? m_currentPage->getAbsPageNumber() + 1 : 1;
    if (getPage(n))
        return true;
    if (!m_context)
        return false;
    const ZuCommonNS::ZuTreeIterator& cursor = m_context->m_cursor;
    ZuNode* node = cursor.getCurrentNode();
    FObject* fo = ZuCommonNS::zu_cast<FObject>(node);
    if (!fo || !fo->isFO())
        return !cursor.isLeaving();
    if (!cursor.isLeaving())
        return true;
    if (fo->isRoot())
        return false;
    if (fo->getFOName() == name::page_sequence)
        return fo->getNextSibling() != nullptr;
    return true;
}

Area* Formatter::getPageForRender(int n)
{
    while (m_renderPage && m_renderPage->getParentNode() && m_renderPage->getAbsPageNumber() < n)
        m_renderPage = asArea(m_renderPage->getNextSibling());
    if (!m_renderPage || !m_renderPage->getParentNode() || m_renderPage->getAbsPageNumber() != n)
        m_renderPage = getPage(n);
    // A renderer asks for the pages counted ready, which nothing lays out again: what overflows there stays.
    if (m_renderPage)
        reportWhatThePageCouldNotHold(m_renderPage.get());
    return m_renderPage.get();
}

// --- Page counts.

int Formatter::getTotalPages(bool volume) const
{
    if (!m_areaTree || !m_areaTree->hasChildNodes())
        return 0;
    Area* root = m_areaTree->getAreaRoot();
    Area* page = root ? asArea(root->getLastChild()) : nullptr;
    if (!page)
        return 0;
    if (page->hasFlag(AreaFlag::Loaded)) {
        // A saved area tree: the last page read completely counts.
        while (page && page->isLoading())
            page = asArea(page->getPreviousSibling());
    } else {
        while (page && !page->isFinished())
            page = asArea(page->getPreviousSibling());
    }
    if (!page)
        return 0;
    return volume ? page->getAbsVolumeNumber() : page->getAbsPageNumber();
}

int Formatter::getTotalPagesForRenderer(bool volume) const
{
    if (!m_context || isDoneFormatting())
        return getTotalPages(volume);
    if (!m_currentPage)
        return 0;
    int target = m_currentPage->getAbsPageNumber();
    Area* root = m_areaTree ? m_areaTree->getAreaRoot() : nullptr;
    PageViewportArea* page = asPage(m_renderPage ? m_renderPage.get() : (root ? root->getFirstChild() : nullptr));
    if (!page)
        return getTotalPages(volume);
    while (page->getAbsPageNumber() < target && page->isOutputDone()) {
        PageViewportArea* next = asPage(page->getNextSibling());
        if (!next || next->hasPendingContent())
            break;
        page = next;
    }
    Area* result = page;
    if (!page->isOutputDone()) {
        if (!page->hasPendingContent()) {
            for (PageViewportArea* next = asPage(page->getNextSibling());
                 page->getAbsPageNumber() < target && next && !next->hasPendingContent();
                 next = asPage(page->getNextSibling()))
                page = next;
            result = page;
        } else if (page->getAbsPageNumber() == 1) {
            return 0;
        } else {
            result = asArea(page->getPreviousSibling());
            if (!result)
                return 0;
        }
    }
    // Formatting may still go on in a page before the current one (the columns of a box that ran past the foot
    // are cut at the box's end, after the next page was made) or lay one out again (a re-layout reserved there):
    // such a page and those after it are not final yet, and one drawn now would show what is taken back later.
    // The page just before the one formatting is in is not final either while it holds a footnote cited later:
    // drawn with it, it showed the footnote that the next page made again beside its citation.
    for (const Area* open : {m_context->m_currentArea.get(), m_context->getReservedReflow()}) {
        const Area* openPage = open ? open->getContainingPage() : nullptr;
        if (!openPage || openPage->getParentArea() != root)
            continue;
        if (result->getAbsPageNumber() >= openPage->getAbsPageNumber())
            result = asArea(openPage->getPreviousSibling());
        if (result && result->getNextSibling() == openPage && holdsFootnoteCitedLater(result))
            result = asArea(result->getPreviousSibling());
        if (!result)
            return 0;
    }
    return volume ? result->getAbsVolumeNumber() : result->getAbsPageNumber();
}

// --- Abort and the done flags.

void Formatter::abortFormatting()
{
    if (m_context) {
        // The objects left unfinished drop their saves, and every save of the context goes with them unrestored:
        // restoring one would move the cursor back into the abandoned run.
        m_context->abortFormatting();
        m_context->setNextFO(nullptr, true);
    }
    if (m_foTree)
        if (ZuCommonNS::ZuXmlParser* parser = m_foTree->getParser())
            parser->abort();
}

void Formatter::setDoneFormatting(bool renderingError)
{
    AreaRoot* root = m_areaTree ? ZuCommonNS::zu_cast<AreaRoot>(m_areaTree->getAreaRoot()) : nullptr;
    if (!root)
        return;
    if (root->isLoading()) {
        root->setFlag(ZuNode::FLAG_LOADING | AreaFlag::Unfinished, false);
        root->setFlag(ZuNode::FLAG_LOADED);
    } else {
        root->setFlag(AreaFlag::Unfinished, false);
    }
    if (renderingError)
        root->setFlag2(AreaFlag2::RenderingError);
}

bool Formatter::isDoneFormatting() const
{
    if (!m_areaTree || !m_areaTree->hasChildNodes())
        return false;
    Area* root = m_areaTree->getAreaRoot();
    if (!root)
        return false;
    if (root->hasFlag(AreaFlag::Loaded))
        return !root->isLoading();
    return !root->hasFlag(AreaFlag::Unfinished);
}

bool Formatter::isRenderingError() const
{
    AreaRoot* root = m_areaTree ? ZuCommonNS::zu_cast<AreaRoot>(m_areaTree->getAreaRoot()) : nullptr;
    return root && root->hasFlag2(AreaFlag2::RenderingError);
}

void Formatter::setDoneOutput(Area* area)
{
    PageViewportArea* page = asPage(area);
    if (!page)
        return;
    page->setOutputDone(true);
    // A host that pulls its pages with nextPage hands them out here, once it has output them.
    reportWhatThePageCouldNotHold(page);
    if (!m_keepOutput && isDoneFormatting())
        freeDomTreeDoneOutput();
}

// --- Ids.

Area* Formatter::getAreaFromID(ZuName id) const
{
    return m_context ? m_context->m_idAreaMap->find(id) : nullptr;
}

void Formatter::setIdAreaMap(ZuName id, Area* area)
{
    if (!m_context)
        setContext(new FContext());
    m_context->m_idAreaMap->set(id, area);
}

// --- Two-pass formatting.

void Formatter::prepareTwoPassFormatting(int pass)
{
    ZuCommonNS::ZuXmlParser* parser = m_foTree ? m_foTree->getParser() : nullptr;
    if (pass != s_secondPass) {
        m_passMode = pass;
        // A second pass follows only the first.
        if (parser)
            parser->setPass(isFirstPass());
        m_headerFooterIdIndex = 0;
        return;
    }
    ZuCommonNS::ZuFileGate::Scope gate(documentAccess(*this));
    freeDomTreeDoneOutput();
    ZuPtr<FContext> previous = m_context;
    if (previous) {
        previous->discardSaves();
        previous->dropCarriedColumns();
    }
    setContext(new FContext());
    if (previous) {
        m_context->m_idAreaMap = previous->m_idAreaMap;
        m_context->m_idLastAreaMap = previous->m_idLastAreaMap;
    }
    if (m_areaTree)
        m_context->m_idLastAreaMap->set(ZuName(), m_areaTree->getAreaRoot());
    previous = nullptr;
    // The second pass is set before the source is read again: the warnings of the reload repeat the first pass's
    // and are dropped as every other repeated message of the second pass.
    m_passMode = s_secondPass;
    if (parser)
        parser->setPass(false);
    m_headerFooterIdIndex = 0;
    // A document that never held a tree (the host built none) has no source to read again.
    bool hasSource = m_foTree && m_foTree->hasChildNodes();
    if (m_foTree)
        m_foTree->removeAllChildNodes();
    if (m_areaTree)
        m_areaTree->removeAllChildNodes();
    if (hasSource) {
        if (parser)
            parser->reset();
        m_foTree->load();
    }
}

} // namespace GyrEngine
