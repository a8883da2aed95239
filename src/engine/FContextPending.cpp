// FContext: areas whose content waits for later information (forward page-number citations, footnote numbers,
// page-number checks, CSS target counters), fixed at page ends and at the end of the document.
#include "areas/FloatReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <set>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuScopedValue;

namespace {
// Made when the library is loaded, gone when it is unloaded.
ZuCommonNS::ZuMutex s_pendingAreaListLock;
} // namespace

ZuCommonNS::ZuMutex& FContext::pendingAreaListLock()
{
    return s_pendingAreaListLock;
}

namespace {

constexpr int s_minFixInterval = 10;
constexpr int s_maxFixInterval = 500;
// Passes over the CSS pending list at the end of the run, made while a pass gives a text a new text: a chain of
// targets whose texts read each other settles one more of them at each pass, and texts that read each other round,
// which may change at every pass, must not hold the run for ever.
constexpr int s_maxFinalPasses = 64;

Formatter* formatterOf(const FContext& context)
{
    const FObject* fo = context.m_currentPageSequence;
    return fo ? fo->getFormatter() : nullptr;
}

bool isFixDue(FContext& context, Area* page);
bool isCssRun(const FContext& context);
bool keepForSecondPass(const FContext& context, Area* area, Area* page);
void fixPendingList(FContext& context, Area* page);
void reportUnresolvedReferences(FContext& context);

// Whether the run formats a CSS document (its root is a CSS element).
bool isCssRun(const FContext& context)
{
    const Area* current = context.m_currentArea.get();
    const FObject* fo = current ? current->getFObject() : nullptr;
    return fo && fo->isCSS();
}

} // namespace

void FContext::addPendingArea(Area* area)
{
    if (!area)
        return;
    Formatter* formatter = area->getFormatter();
    // The first pass of two-pass formatting resolves nothing: the second has the ids.
    if (formatter && formatter->isFirstPass())
        return;
    ZuCommonNS::ZuScopedLock hold(pendingAreaListLock());
    m_pendingAreas.emplace_back(area);
}

void FContext::removePendingArea(Area* area)
{
    {
        ZuCommonNS::ZuScopedLock hold(pendingAreaListLock());
        auto entry = std::find(m_pendingAreas.begin(), m_pendingAreas.end(), area);
        if (entry != m_pendingAreas.end())
            m_pendingAreas.erase(entry);
    }
    if (area && getCurrentFootnoteArea() == area)
        m_currentFootnoteArea = nullptr;
    if (area && getCurrentSidenoteArea() == area)
        m_currentSidenoteArea = nullptr;
}

namespace {

// The throttle of page-end fixes: only every few pages (the interval adapts), never while floats are tried at a
// break or a re-layout is reserved. The last fixed page advances whenever a fix goes ahead.
bool isFixDue(FContext& context, Area* page)
{
    if (!page)
        return true;
    int n = page->getAbsPageNumber();
    if (!context.m_finalFixMode) {
        int since = n - context.m_lastFixedPage;
        if (since <= 0 || since % context.m_fixInterval != 0 || context.m_inReflow || context.m_reservedReflow)
            return false;
    }
    context.m_lastFixedPage = n;
    return true;
}

} // namespace

void FContext::fixPendingAreas(Area* page)
{
    if (!isFixDue(*this, page))
        return;
    ZuCommonNS::ZuScopedLock hold(pendingAreaListLock());
    std::size_t before = m_pendingAreas.size();
    // CSS content first: the page counters as the finished page's elements see them, then the generated text
    // that waited for pages; what is left is the XSL-FO kind.
    if (zu_cast<XcssElement>(page ? page->getFObject() : nullptr) || isCssRun(*this)) {
        const ZuScopedValue fixing(m_fixingPendingAreas, true);
        XcssElement::correctCounterAtPage(page);
        // At the end of the run, a pass that gives a text a new text is made again: a text the pass corrected
        // before may read it (the text of a target whose own text waited for the page count).
        for (int pass = 1;; ++pass) {
            const std::uint32_t changes = m_pendingTextChanges;
            XcssElement::correctPendingAreaList(this, &m_pendingAreas);
            if (!m_finalFixMode || m_pendingTextChanges == changes || hasReservedReflow() || pass >= s_maxFinalPasses)
                break;
        }
    }
    if (!m_pendingAreas.empty())
        fixPendingList(*this, page);
    if (!page && !hasReservedReflow()) {
        reportUnresolvedReferences(*this);
    } else if (before != 0) {
        // Fixing that makes no progress is tried less often, up to every few hundred pages.
        m_fixInterval = m_pendingAreas.size() >= before ? std::min(2 * m_fixInterval, s_maxFixInterval)
                                                        : std::max(m_fixInterval / 2, s_minFixInterval);
    }
}

namespace {

// Whether the second pass must keep the entry: its target's page is not known for certain yet.
bool keepForSecondPass(const FContext& context, Area* area, Area* page)
{
    ZuValue refId = area->getTrait(fp::ref_id);
    Area* target = refId.isNull() ? nullptr : context.m_idAreaMap->find(ZuName(refId.toString()));
    if (!target)
        return area->getContainingPage() == page;
    Area* targetPage = target->getContainingPage();
    return !targetPage || FloatReferenceArea::waitsToMove(target) ||
           target->getAbsPageNumber() != targetPage->getAbsPageNumber();
}

void fixPendingList(FContext& context, Area* page)
{
    FContextSave guard(&context, true);
    const ZuScopedValue fixing(context.m_fixingPendingAreas, true);
    Formatter* formatter = formatterOf(context);
    auto& pending = context.m_pendingAreas;
    bool secondPass = formatter && formatter->isSecondPass();
    for (auto entry = pending.begin(); entry != pending.end();) {
        ZuPtr<Area> area = *entry;
        auto* text = zu_cast<TextArea>(area.get());
        if (!area) {
            ++entry;
            continue;
        }
        if (!text) {
            if (!area->getPageNumberCheck()) {
                ++entry;
                continue;
            }
        } else {
            FObject* fo = text->getFObject();
            if (fo && fo->isCSS() && fo->isText()) {
                ++entry;
                continue;
            }
            if (!zu_cast<InlineArea>(text->getParentNode()) || !text->getContainingPage()) {
                // The area is no longer shown.
                entry = pending.erase(entry);
                continue;
            }
        }
        if (page && secondPass && keepForSecondPass(context, area.get(), page)) {
            ++entry;
            continue;
        }
        if (FObject* check = area->getPageNumberCheck()) {
            check->pageNumberCheck(area.get());
            area->setPageNumberCheck(nullptr);
            entry = pending.erase(entry);
            continue;
        }
        const TextArea::NumberCorrection result = text->correctPageNumberAndReformat();
        // Reformatting may change the list.
        entry = std::find(pending.begin(), pending.end(), area);
        if (entry == pending.end())
            break;
        FObject* fo = text->getFObject();
        if (result == TextArea::NumberCorrection::Pending) {
            if (page && !secondPass) {
                ++entry;
                continue;
            }
            if (formatter) {
                ZuError error = engineError(QmEngineErrorCode::UnresolvedId, text->getUnresolvedId().toString());
                if (fo)
                    error.setPosition(fo->getSourceLineNumber(), fo->getSourceColumnNumber());
                formatter->issueError(error, nullptr, true);
            }
            entry = pending.erase(entry);
        } else if (result == TextArea::NumberCorrection::Corrected && fo &&
                   fo->getFOName() == name::page_number_citation_last && text->getParentNode()) {
            // A citation of the last page re-formats as its last text child, which waits on in its place.
            Area* parent = text->getParentArea();
            Area* last = nullptr;
            for (Area* child = parent ? parent->getLastChildArea() : nullptr; child;
                 child = child->getPreviousSiblingArea()) {
                FObject* childFO = child->getFObject();
                if (child->isTextArea() && childFO && childFO->getFOName() == name::page_number_citation_last) {
                    last = child;
                    break;
                }
            }
            if (last) {
                *entry = last;
                ++entry;
            } else {
                entry = pending.erase(entry);
            }
        } else {
            entry = pending.erase(entry);
        }
    }
}

void reportUnresolvedReferences(FContext& context)
{
    Formatter* formatter = formatterOf(context);
    FOTree* document = formatter ? formatter->getFODocument() : nullptr;
    if (document) {
        QmSettings* settings = formatter->getEffectiveSettings();
        QmEngineErrorCode code = settings ? settings->getUnresolvedInternalDestinationError() : QmEngineErrorCode::None;
        if (code != QmEngineErrorCode::None)
            for (ZuName id : document->getLinkDestList())
                if (!context.m_idAreaMap->find(id))
                    formatter->issueError(engineError(code, id.toString()), nullptr, false);
        document->clearLinkDestList();
    }
    if (!formatter)
        return;
    for (ZuValue bar = context.m_openChangeBars; !bar.isNull(); bar = bar.getNamedItem(name::next))
        formatter->issueError(
            engineError(QmEngineErrorCode::ChangeBarEndNotFound, bar.getNamedItem(name::change_bar_class).toString()),
            nullptr, false);
}

} // namespace

void FContext::fixPendingFootnoteNumber(bool renumber)
{
    ZuCommonNS::ZuScopedLock hold(pendingAreaListLock());
    std::set<int> met;
    for (auto entry = m_pendingAreas.begin(); entry != m_pendingAreas.end();) {
        auto* text = zu_cast<TextArea>(entry->get());
        FObject* fo = text ? text->getFObject() : nullptr;
        if (auto* number = zu_cast<KZNOFootnoteNumber>(fo)) {
            int page = text->getPageNumber();
            int column = text->getColumnNumber();
            if (page == 0) {
                entry = m_pendingAreas.erase(entry);
                continue;
            }
            bool final = m_lastFootnotePage != 0 &&
                         (page < m_lastFootnotePage || (page == m_lastFootnotePage && column <= m_lastFootnoteColumn));
            if (!final) {
                if (renumber) {
                    int k = number->getFootnoteNumber();
                    if (number->isFootnoteNumberSuppressed() && met.find(k) == met.end())
                        number->setFootnoteNumberSuppressed(false);
                    met.insert(k);
                    m_lastFootnoteNumber = std::max(m_lastFootnoteNumber, k);
                }
                ++entry;
                continue;
            }
            UnicodeString formatted = text->getFormattedPageNumber(nullptr, nullptr, nullptr, Area::FOOTNOTE_NUMBER);
            fo->transformText(formatted);
            if (formatted != text->getText())
                text->setTextAndReformat(formatted);
            entry = m_pendingAreas.erase(entry);
            continue;
        }
        if (zu_cast<KZNOFootnoteNumberCitation>(fo) && text->getPageNumber() == m_lastFootnotePage)
            text->correctPageNumberAndReformat();
        ++entry;
    }
}

} // namespace GyrEngine
