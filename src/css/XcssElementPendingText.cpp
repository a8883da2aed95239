// Generated text that waits for later layout: page numbers, page counts, page-based counters and cross-references
// first shown with a placeholder, registered as pending, and corrected in place once pages are finished.
//
// The areas that hold such text are entered in the context's pending-area list (addToPending). After a page is
// finished the context runs the page pass (correctCounterAtPage: the page counters as the elements of that page see
// them) and then corrects the list (correctPendingAreaList). An element-level area (an inline area of the element)
// gets the element's texts formatted again; a text-level area (the first text area of a pending text) gets its new
// text. Either way only the line is justified again; a re-layout is reserved where the new text may not fit.
#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/BidiOverrideImpl.h"
#include "areas/text/TextArea.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "css/CSSEvaluator.h"
#include "css/CssNames.h"
#include "css/FirstLetterPseudoElement.h"
#include "css/FirstLinePseudoElement.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "css/XcssFormatter.h"
#include "css/XcssPseudoElement.h"
#include "css/XcssText.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/DirectionalMarks.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "text/QmBidiManager.h"
#include "text/QmBidiManagerRev41IF.h"
#include "text/QmTextSplitter.h"
#include "traits/QmSpace.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuUnitType;

namespace {

// What the function calls of a content item say (the bits the content value records): later layout, the last
// page, and a page number shown as a number.
constexpr std::uint8_t kLaterLayout = 0x3C;
constexpr std::uint8_t kLastPage = 0x28;
constexpr std::uint8_t kPageNumberItem = 0x80 | 0x40;

LineArea* lineOf(Area* area)
{
    if (auto* line = zu_cast<LineArea>(area))
        return line;
    return area ? area->getContainingLineArea() : nullptr;
}

PageViewportArea* pageOf(Area* area)
{
    return area ? zu_cast<PageViewportArea>(area->getContainingPage()) : nullptr;
}

// Where a pending area is shown: its line and that line's page; null when it is in no line on a page.
struct ShownAt
{
    LineArea* line = nullptr;
    PageViewportArea* page = nullptr;
};
ShownAt shownAt(Area* area)
{
    LineArea* line = lineOf(area);
    PageViewportArea* page = line ? pageOf(line) : nullptr;
    return page ? ShownAt{line, page} : ShownAt{};
}

void removeChildAreas(Area* area)
{
    while (ZuCommonNS::ZuNode* child = area->getLastChild())
        area->removeChild(child);
}

// Holds a page's pending-area lock for as long as it lives (none without a page).
class PageLock
{
public:
    explicit PageLock(PageViewportArea* page) : m_lock(page ? page->getPagePendingAreaLock() : nullptr)
    {
        if (m_lock)
            m_lock->lock();
    }
    ~PageLock()
    {
        if (m_lock)
            m_lock->unlock();
    }
    PageLock(const PageLock&) = delete;
    PageLock& operator=(const PageLock&) = delete;

private:
    ZuCommonNS::ZuMutex* m_lock;
};

// Every text area below `area` that is not finished gets its glyphs.
void finishTextAreas(Area* area)
{
    std::vector<Area*> open{area};
    while (!open.empty()) {
        Area* next = open.back();
        open.pop_back();
        if (auto* text = zu_cast<TextArea>(next); text && !text->isFinished())
            text->finishText();
        for (Area* child = next->getFirstChildArea(); child; child = child->getNextSiblingArea())
            open.push_back(child);
    }
}

// Whether the line begins with a ::first-line or ::first-letter box.
bool beginsWithFirstLineOrLetter(const LineArea* line)
{
    for (const Area* area = line->getFirstChildNormalArea(); area && area->isInline();
         area = area->getFirstChildNormalArea()) {
        const FObject* fo = area->getFObject();
        if (fo && (fo->isA(CssTypeId::firstLinePseudoElement) || zu_cast<FirstLetterPseudoElement>(fo)))
            return true;
        if (!fo || !fo->isPseudoElement())
            return false;
    }
    return false;
}

// The text of one evaluated content item; null when the item ends the value (nothing, none, normal, a URL is
// its last text).
struct ItemText
{
    UnicodeString text;
    bool last = false;
};

ItemText itemText(const ZuValue& r)
{
    if (r.isNull())
        return {UnicodeString(), true};
    if (r.isName()) {
        UnicodeString keyword = r.getNameValue().toString();
        keyword.toLower();
        FPName::removeZuprefix(keyword);
        if (keyword == u"none" || keyword == u"normal")
            return {UnicodeString(), true};
        return {r.getNameValue().toString(), false};
    }
    if (r.isString() && r.getUnit() == ZuUnitType::uri)
        return {r.getStringValue(), true};
    return {r.isString() ? r.getStringValue() : r.toString(), false};
}

} // namespace

// --- Registration.

void XcssElement::addToPending(Area* area)
{
    FContext* context = getFContext();
    if (!context)
        return;
    auto remember = [this](const Area* registered) {
        std::vector<std::int32_t>& ids = rareToWrite().pendingAreaIds;
        if (std::find(ids.begin(), ids.end(), registered->getAreaId()) == ids.end())
            ids.push_back(registered->getAreaId());
    };
    if (area && area->isInline()) {
        context->addPendingArea(area);
        remember(area);
        return;
    }
    // Any other area (the current one when none is given) holds a new inline area that stands for the text.
    ZuPtr<Area> inlineArea = generateArea(name::Inline, area ? area : context->m_currentArea.get());
    if (!inlineArea)
        return;
    context->beginArea(inlineArea.get());
    context->addPendingArea(inlineArea.get());
    context->finishArea();
    remember(inlineArea.get());
}

void XcssElement::addTextAreaToPending(Area& last)
{
    const std::vector<std::int32_t>& ids = rare().pendingAreaIds;
    if (std::find(ids.begin(), ids.end(), last.getAreaId()) == ids.end())
        addToPending(last.getFirstContinued());
}

// --- Evaluating again.

bool XcssElement::resolvePending()
{
    const std::map<ZuName, ZuValue>& values = rare().pendingContentValues;
    const auto pending = values.find(name::content);
    if (pending == values.end())
        return true;
    return resolveContentProperty(pending->second, false);
}

bool XcssElement::resolveContentPropertyGetText(const ZuValue& value, UnicodeString* text, bool* pageNumberItem,
                                                bool* needsLastPage)
{
    if (pageNumberItem)
        *pageNumberItem = false;
    if (needsLastPage)
        *needsLastPage = false;
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    if (!document)
        return true;
    std::vector<ZuValue> items = splitContentItems(value);
    std::vector<ResolveContentFlags> flags;
    std::vector<ZuValue> results;
    resolveContentPropertySub(&items, &flags, &results);

    bool resolved = true;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::uint8_t f = flags[i].flags;
        ZuValue r = results[i];
        // Read in part (from the last page on, what is known), the text still waits for the rest.
        if (flags[i].readsUnknown)
            readUnknownValue = true;
        if ((f & kLaterLayout) != 0) {
            const bool bogus = r.isString() && r.getStringValue().isBogus();
            if (bogus) {
                r = ZuValue(UnicodeString(), ZuUnitType::quotedString);
                if (f & kLastPage)
                    pendingNeedsLastPage = true;
                resolved = false;
            } else if ((f & kLastPage) == 0) {
                if (pageNumberItem && (f & kPageNumberItem) == kPageNumberItem)
                    *pageNumberItem = true;
            } else {
                if (needsLastPage)
                    *needsLastPage = true;
                pendingNeedsLastPage = true;
                resolved = false;
            }
        }
        const ItemText item = itemText(r);
        if (text)
            *text += item.text;
        if (item.last)
            break;
    }
    return resolved;
}

bool XcssElement::resolvePendingText(XcssText* text, bool* needsLastPage)
{
    if (!text || !text->pendingElement) {
        if (needsLastPage)
            *needsLastPage = false;
        return true;
    }
    UnicodeString value;
    bool last = false;
    XcssElement& owner = *text->pendingElement;
    owner.readUnknownValue = false;
    const bool resolved = owner.resolveContentPropertyGetText(text->pendingValue, &value, nullptr, &last);
    const bool readUnknown = std::exchange(owner.readUnknownValue, false);
    text->refineTextWhiteSpace(text->calcWhiteSpaceEtcTreatment(), value);
    text->transformText(value);
    text->setText(value);
    // A page count is known once the last page is; any other item that is not final has no value yet, nor has a
    // text read in part.
    const FContext* context = getFContext();
    text->valueUnknown = readUnknown || (!resolved && !(last && context && context->m_lastPage));
    if (needsLastPage)
        *needsLastPage = last;
    return resolved;
}

void XcssElement::formatSelfText(bool detach)
{
    for (ZuCommonNS::ZuNode* child = getFirstChild(); child; child = child->getNextSibling()) {
        auto* text = zu_cast<XcssText>(child);
        if (!text)
            continue;
        if (detach)
            text->pendingElement = nullptr;
        text->refine();
        UnicodeString value = text->getText();
        text->refineTextWhiteSpace(text->calcWhiteSpaceEtcTreatment(), value);
        text->transformText(value);
        text->setText(value);
        text->startFormatting();
        text->endFormatting();
    }
}

// --- The reference area a re-layout starts from.

Area* XcssElement::getReferenceAreaUsedByReflow(Area* area)
{
    Area* reference = area ? area->getContainingReferenceArea() : nullptr;
    if (!reference)
        return nullptr;
    // A footnote is laid out again from where its call stands.
    if (Area* first = reference->getFirstChildArea(); first && first->getAreaName() == name::Footnote)
        if (Area* anchor = first->getAnchorArea())
            if (Area* outer = anchor->getContainingReferenceArea())
                reference = outer;
    // So is a float whose anchor is on the same page.
    for (Area* up = reference; up; up = up->getParentArea()) {
        const ZuName kind = up->getAreaName();
        if (kind != name::AbsoluteFloat && kind != name::RelativeFloat)
            continue;
        Area* anchor = up->getAnchorArea();
        if (anchor && anchor->getAbsPageNumber() == up->getAbsPageNumber())
            if (Area* outer = anchor->getContainingReferenceArea())
                reference = outer;
        break;
    }
    for (Area* up = reference; up; up = up->getParentArea()) {
        const ZuName kind = up->getAreaName();
        if (kind == name::AbsoluteViewport || kind == name::FixedViewport || kind == name::FloatRef ||
            kind == name::MarginRegionRef)
            return reference;
    }
    // Out of table cells: from the reference area that holds the table.
    for (int guard = 0; guard < 10000 && reference; ++guard) {
        Area* parent = reference->getParentArea();
        Area* cell = nullptr;
        if (reference->getAreaName() == name::TableCell)
            cell = reference;
        else if (parent && parent->getAreaName() == name::BlockViewport && parent->getContainingReferenceArea() &&
                 parent->getContainingReferenceArea()->getAreaName() == name::TableCell)
            cell = parent->getContainingReferenceArea();
        if (!cell)
            break;
        Area* table = cell;
        while (table && table->getAreaName() != name::TableViewport)
            table = table->getParentArea();
        Area* outer = table ? table->getContainingReferenceArea() : nullptr;
        if (!outer || outer == reference)
            break;
        reference = outer;
    }
    return reference;
}

// --- Justifying a corrected line again.

void XcssElement::refinishCorrectedLine(LineArea* line, const LineCorrection* correction)
{
    FContext* context = getFContext();
    for (int guard = 0; line && guard < 1000; ++guard) {
        InlineProgressItem(line, ProgressItem::ItemType::Open).recalcContentAmount();
        line->setFlag2(AreaFlag2::BidiReordered, false);
        line->refinish();
        if (correction && context) {
            Area* reference = getReferenceAreaUsedByReflow(correction->area);
            const bool changed = correction->newText != correction->oldText;
            if (reference &&
                (correction->breakable || correction->area->hasFlag(AreaFlag::HasNext) || correction->lineChanged ||
                 line->isContentsOverflow() || (changed && beginsWithFirstLineOrLetter(line))))
                context->reserveReflow(reference, true);
        }
        // A marker box keeps its end edge where it was: it moves by the change of its width.
        if (line->getFObject() != this || !isA(CssTypeId::markerPseudoElement))
            return;
        auto* flow = zu_cast<FlowReferenceArea>(line->getParentArea());
        if (!flow || flow->getFObject() != this || flow->hasFlag(AreaFlag::FixedIPDim))
            return;
        Area* box = flow->getParentArea();
        if (!box || box->getAreaName() != name::InlineViewport)
            return;
        const ZuLength before = box->getIPDimRange().value;
        flow->fitIPDim(ZuLength::autoLength());
        const ZuLength after = flow->getIPDimRange().value;
        box->setIPDim(after);
        const ZuLength start = box->getPosition(QmSide(QmSide_start));
        const float moved = std::isnan(float(before)) ? 0.0f : float(before) - float(after);
        const ZuLength placed = ZuLength((std::isnan(float(start)) ? 0.0f : float(start)) + moved);
        box->setPosition(QmSide(QmSide_start), placed);
        QmSpace space;
        space.range = QmLengthRange::fixed(placed);
        space.init(QmSpace::SSFixed);
        box->setInlineSpace(QmSide(QmSide_start), space);
        LineArea* outer = box->getContainingLineArea();
        if (outer == line)
            return;
        line = outer;
    }
}

// --- Correcting an element's own area.

bool XcssElement::correctPending(Area* area, bool lastOfLine)
{
    FContext* context = getFContext();
    if (!context || !area)
        return false;
    if (pendingNeedsLastPage && !context->m_lastPage)
        return false;
    const auto [line, page] = shownAt(area);
    if (!page)
        return true; // no longer shown
    PageLock hold(page);
    FContextSave saved(context, true);
    context->m_currentArea = area;
    context->m_currentLineArea = line;
    removeChildAreas(area);
    context->setCurrentFO(this, false);
    const bool resolved = resolvePending();
    if (!resolved && !context->m_lastPage)
        return false;
    context->m_dummyMode = true;
    if (auto* firstLetter = zu_cast<FirstLetterPseudoElement>(getFirstChild())) {
        firstLetter->refine_firstLetter(getSelfOnlyText().isEmpty(), true);
        firstLetter->formatSelfText(true);
    }
    formatSelfText(true);
    finishTextAreas(area);
    if (lastOfLine || area == line)
        refinishCorrectedLine(line, nullptr);
    return resolved;
}

// --- Correcting the area of a pending text.

namespace {

// The element whose direction governs a text: its parent, or the nearest ancestor that is no plain inline.
FObject* governingElement(XcssText& text)
{
    auto* fo = zu_cast<FObject>(text.getParentNode());
    while (fo && ((fo->isInline() && !fo->isBidiOverride() && !fo->isBlock()) || fo->isAutoIns())) {
        auto* parent = zu_cast<FObject>(fo->getParentNode());
        if (!parent)
            break;
        fo = parent;
    }
    return fo;
}

bool isRightToLeft(FObject& governing)
{
    return governing.isBidiOverride() ||
           governing.getComputedProperty(fp::direction, nullptr).getNameValue() == name::rtl;
}

// The text that the ::first-letter was split off, or that it waits for: the first non-blank text of the element it
// stands in.
FObject* firstLetterOf(FirstLetterPseudoElement& firstLetter)
{
    if (firstLetter.splitFrom)
        return firstLetter.splitFrom.get();
    auto* parent = zu_cast<XcssElement>(firstLetter.getParentNode());
    return parent ? FirstLetterPseudoElement::searchFirstText(parent) : nullptr;
}

// `node`, or where it is an override that bidi restructuring inserted, the first node inside it and inside the
// overrides it begins with.
ZuCommonNS::ZuNode* intoInsertedOverrides(ZuCommonNS::ZuNode* node)
{
    for (auto* inserted = zu_cast<FObject>(node); inserted && inserted->isAutoIns(); inserted = zu_cast<FObject>(node))
        node = inserted->getFirstChild();
    return node;
}

// The ::first-letter that leads the content from `first` on, also where bidi restructuring has put it into an
// override it inserted.
FirstLetterPseudoElement* leadingFirstLetter(ZuCommonNS::ZuNode* first)
{
    first = intoInsertedOverrides(first);
    // Blank texts before the letter start the line before it.
    while (zu_cast<XcssText>(first) && XcssElement::isWhiteSpaceString(zu_cast<XcssText>(first)->getText()))
        first = first->getNextSibling();
    return zu_cast<FirstLetterPseudoElement>(first);
}

// What the letter shows: its own text, and that of the pieces bidi restructuring cut it into, which go on in the
// overrides it inserted after it.
UnicodeString shownLetter(FirstLetterPseudoElement& firstLetter)
{
    UnicodeString shown = firstLetter.getSelfOnlyText();
    ZuCommonNS::ZuNode* next = firstLetter.getNextSibling();
    while (next) {
        next = intoInsertedOverrides(next);
        auto* piece = zu_cast<FirstLetterPseudoElement>(next);
        if (!piece || !piece->hasFlag(FOFlag::BidiContinuation))
            break;
        shown += piece->getSelfOnlyText();
        next = piece->getNextSibling();
    }
    return shown;
}

// The texts inside a node, in document order.
std::vector<XcssText*> textsInside(ZuCommonNS::ZuNode& root)
{
    std::vector<XcssText*> texts;
    ZuCommonNS::ZuTreeIterator walk(&root, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    for (ZuCommonNS::ZuNode* node = walk.nextNode(); node; node = walk.nextNode())
        if (auto* text = zu_cast<XcssText>(node))
            texts.push_back(text);
    return texts;
}

// Takes the pieces that the bidi manager cut off a text at an earlier correction out of the tree, with the inserted
// overrides they leave empty, and their areas out of the page: the text is laid out again whole.
void dropBidiPieces(XcssText& text, Area& page)
{
    if (text.bidiPieces.empty())
        return;
    std::vector<const ZuCommonNS::ZuNode*> gone;
    for (const ZuPtr<XcssText>& piece : text.bidiPieces) {
        ZuCommonNS::ZuNode* node = piece.get();
        ZuCommonNS::ZuNode* parent = node->getParentNode();
        while (parent) {
            gone.push_back(node);
            parent->removeChild(node);
            auto* holder = zu_cast<FObject>(parent);
            if (!holder || !holder->isAutoIns() || holder->getFirstChild())
                break;
            node = parent;
            parent = node->getParentNode();
        }
    }
    text.bidiPieces.clear();
    std::vector<Area*> areas;
    ZuCommonNS::ZuTreeIterator walk(&page, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    for (ZuCommonNS::ZuNode* node = walk.nextNode(); node; node = walk.nextNode())
        if (auto* area = zu_cast<Area>(node))
            if (std::find(gone.begin(), gone.end(), area->getFObject()) != gone.end())
                areas.push_back(area);
    // Inner areas first, so that each area is taken out of a parent still in the page.
    for (auto it = areas.rbegin(); it != areas.rend(); ++it)
        if (ZuCommonNS::ZuNode* parent = (*it)->getParentNode())
            parent->removeChild(*it);
}

// What a text shows with the pieces that laying it out again through the bidi manager cut off it.
UnicodeString withBidiPieces(const XcssText& text, UnicodeString head)
{
    for (const ZuPtr<XcssText>& piece : text.bidiPieces)
        if (piece->getParentNode())
            head += piece->getText();
    return head;
}

int embeddingLevelOf(FObject& governing)
{
    const BidiOverrideImpl* impl = governing.getBidiOverrideImpl();
    return impl ? int(impl->level) : -1;
}

// Has the bidi manager resolve a text again from its own text, at the level of the element that governs it, with
// the tree kept as it stands: `resolve` makes the manager read it, formatting it or not. The text records the
// pieces that the manager cut off it.
template <class Resolve>
void throughBidiManager(XcssText& text, FObject& governing, GyrText::QmBidiManagerRev41IF& manager, Resolve resolve)
{
    if (text.isBidiDone())
        text.bidiDone(-1);
    text.pendingElement = nullptr;
    GyrText::BidiProcIF* adapter = text.asBidiProcIF(true);
    if (adapter)
        adapter->setReadPos(0);
    const bool wasReflowing = manager.setReflowMode(true);
    const int level = governing.isBlock()
                          ? (governing.getComputedProperty(fp::direction, nullptr).getNameValue() == name::rtl ? 1 : 0)
                          : embeddingLevelOf(governing);
    GyrText::QmBidiManager::EmbedAndOverride status;
    status.level = level;
    status.overrideStatus = GyrText::QmBidiManager::NoOverride;
    manager.pushCurrentStatus(status);
    manager.setLastLevel(level);
    // The pieces that the manager cuts off the text are the texts of its paragraph that were not there before.
    ZuCommonNS::ZuNode* paragraph = text.paragraph();
    std::vector<XcssText*> before = textsInside(*paragraph);
    std::sort(before.begin(), before.end());
    resolve(adapter);
    text.levelledFromText = true;
    text.bidiPieces.clear();
    for (XcssText* piece : textsInside(*paragraph))
        if (piece != &text && !std::binary_search(before.begin(), before.end(), piece)) {
            text.bidiPieces.emplace_back(piece);
            piece->levelledFromText = true;
        }
    if (wasReflowing)
        manager.setReflowMode(false);
}

// The text that waits for a later correction once the bidi manager cut `text` into runs. Cut at its very start (its
// first run's level is not its box's), a text keeps an empty head and its pieces show all of it: the first piece
// takes the waiting over, with its item, the source of a copy and the other pieces, so that the content evaluated
// again finds it by its item (an empty text found so ends the evaluation) and a later correction compares with it.
XcssText& waitingText(XcssText& text)
{
    if (!text.getText().isEmpty() || text.bidiPieces.empty())
        return text;
    const ZuPtr<XcssText> first = text.bidiPieces.front();
    first->pendingValue = text.pendingValue;
    first->valueUnknown = std::exchange(text.valueUnknown, false);
    first->pendingSource = std::move(text.pendingSource);
    first->bidiPieces.assign(text.bidiPieces.begin() + 1, text.bidiPieces.end());
    first->levelledFromText = true;
    text.pendingValue = ZuValue();
    text.bidiPieces.clear();
    return *first;
}

// Levels a text from its own text without laying it out: the source of a copy laid out again through the bidi
// manager. Read as its own text, not as the one object that a text waiting for its own stands for, it keeps waiting,
// or the first piece does for it unless a ::first-letter is split off it (the letter knows the text it was split
// off). Answers the text that waits.
XcssText& levelFromText(XcssText& text, GyrText::QmBidiManagerRev41IF& manager, bool splitsLetter)
{
    FObject* governing = governingElement(text);
    if (!governing)
        return text;
    XcssElement* owner = text.pendingElement;
    throughBidiManager(text, *governing, manager, [&](GyrText::BidiProcIF* adapter) {
        if (adapter)
            manager.resolveBidi(adapter);
    });
    XcssText& waiting = splitsLetter ? text : waitingText(text);
    waiting.pendingElement = owner;
    return waiting;
}

// The ::first-letter split off a pending text that leads its element's line, and for a copy in a ::first-line box,
// the letter after the box that its copy was made from; none when the letter is split off another text.
struct LettersSplitOff
{
    FirstLetterPseudoElement* shown = nullptr;
    FirstLetterPseudoElement* original = nullptr;
};

// The letter is made again only from the text it is split off, the first text of the element it stands in. A
// ::first-line box formatting the element's first line holds copies of the letter and of that text, which a
// re-layout copies afresh from the letter and text after the box: those are made again too. The original letter
// tells which text it was split off, which its copy does not keep. A ::before that the box holds a copy of holds
// the copies of its letter and text, whose originals stand in the ::before after the box.
LettersSplitOff lettersSplitOff(XcssElement& element, XcssText& text)
{
    LettersSplitOff letters;
    ZuCommonNS::ZuNode* first = element.getFirstChild();
    if (auto* firstLine = zu_cast<FirstLinePseudoElement>(first); firstLine && text.pendingSource) {
        FirstLetterPseudoElement* original = leadingFirstLetter(firstLine->getNextSibling());
        if (original && firstLetterOf(*original) == text.pendingSource.get())
            letters = {leadingFirstLetter(firstLine->getFirstChild()), original};
    } else {
        letters.shown = leadingFirstLetter(first);
        if (XcssText* source = text.pendingSource.get(); source && source->getParentNode()) {
            FirstLetterPseudoElement* original = leadingFirstLetter(source->getParentNode()->getFirstChild());
            if (original && firstLetterOf(*original) == source)
                letters.original = original;
        }
    }
    if (!letters.shown || firstLetterOf(*letters.shown) != &text)
        return {};
    return letters;
}

// What a pending text showed before its correction, trimmed, with `old` its text then. Compared with what the area
// shows: the copy of a repeated box shares its text with the box and the other copies, which may have taken the new
// text already. A copy in a ::first-line box keeps the whole text, of which its area shows the part on the first
// line, the source the rest on the lines after. Cut by the bidi manager, the text keeps the head, and the pieces
// after it show the rest. A letter split off the text shows before it.
UnicodeString shownBefore(const XcssText& text, TextArea& area, const UnicodeString& old,
                          FirstLetterPseudoElement* firstLetter)
{
    UnicodeString shown = area.hasFlag(AreaFlag::HasNext) || text.pendingSource || !text.bidiPieces.empty()
                              ? withBidiPieces(text, old)
                              : area.getText();
    if (firstLetter)
        shown.insert(0, shownLetter(*firstLetter));
    shown.trim();
    return shown;
}

// The source of a copy takes the whole new text, which the letter it holds splits again: laid out again through the
// bidi manager, the copy may keep only the head of it, even none. The pieces that an earlier correction cut off the
// source leave it, and when the copy was laid out again through `manager` the source is levelled from its text as
// well, so that the copy that the line laid out again makes of it, and the source on the lines after, read in their
// own direction.
XcssText& handNewTextToSource(XcssText& source, const UnicodeString& text, FirstLetterPseudoElement* letter,
                              GyrText::QmBidiManagerRev41IF* manager, Area& page)
{
    dropBidiPieces(source, page);
    source.setText(text);
    if (letter)
        letter->refine_firstLetter(letter->getSelfOnlyText().isEmpty(), true);
    return manager ? levelFromText(source, *manager, letter != nullptr) : source;
}

} // namespace

bool XcssElement::correctPendingText(Area* area, XcssText* text, bool firstOfLine, bool lastOfLine)
{
    FContext* context = getFContext();
    if (!context || !text || !area || !zu_cast<TextArea>(area))
        return false;
    if (pendingNeedsLastPage && !context->m_lastPage)
        return false;
    const auto [line, page] = shownAt(area);
    if (!page)
        return false;
    auto* textArea = zu_cast<TextArea>(area);
    PageLock hold(page);
    FContextSave saved(context, true);
    context->m_currentArea = area;
    context->m_currentLineArea = line;
    context->setCurrentFO(text, false);

    const LettersSplitOff letters = firstOfLine ? lettersSplitOff(*this, *text) : LettersSplitOff{};
    FirstLetterPseudoElement* firstLetter = letters.shown;
    LineCorrection correction;
    correction.area = area;
    correction.oldText = text->getText();
    bool needsLast = false;
    const bool ok = resolvePendingText(text, &needsLast);
    correction.newText = text->getText();

    bool relaid = false;
    GyrText::QmBidiManagerRev41IF* throughManager = nullptr; // the manager the text was laid out again through
    bool letterMade = false;
    Area* relaidArea = nullptr; // the first area the text was laid out again into, in the area's place
    if (ok || needsLast) {
        Area* nextLine = line->getNextSiblingArea();
        FObject* governing = governingElement(*text);
        UnicodeString trimmed = correction.newText;
        trimmed.trim();
        const bool rtl =
            governing && !trimmed.isEmpty() && (isRightToLeft(*governing) || holdsDirectionalMark(trimmed));
        // The save left the context without a manager: a fresh one is made for the correction.
        GyrText::QmBidiManager* manager = context->getBidiManager();
        GyrText::QmBidiManagerRev41IF* revision = manager ? manager->getRev41Interface() : nullptr;
        Area* reflowFrom = getReferenceAreaUsedByReflow(area);
        auto* reflowFlow = zu_cast<FlowReferenceArea>(reflowFrom);
        const bool cut = !text->bidiPieces.empty();
        const bool unchanged = trimmed == shownBefore(*text, *textArea, correction.oldText, firstLetter);
        if (unchanged && rtl) {
            // Laid out through the bidi manager already: the areas stand as they are.
        } else if (revision && rtl) {
            if (firstLetter) {
                // The letter is split off first, so that the areas laid out again show the text without it.
                firstLetter->refine_firstLetter(firstLetter->getSelfOnlyText().isEmpty(), true);
                letterMade = true;
            }
            dropBidiPieces(*text, *page);
            relaidArea = relaidThroughBidiManager(*context, *area, *text, *governing, *revision);
            relaid = true;
            throughManager = revision;
        } else if (rtl && reflowFlow && reflowFlow->isReflowable() &&
                   governing->getComputedProperty(fp::unicode_bidi, nullptr).getNameValue() != name::bidi_override) {
            relaidArea = relaidInBidiOverride(*context, *area, *text, *governing);
            relaid = true;
        } else {
            text->beforeFormatting();
        }
        correction.lineChanged = lastOfLine && line->getNextSiblingArea() != nextLine;
        if (unchanged) {
            // The letter and the rest stand as they are: the text keeps the rest that its areas show, and a text
            // cut keeps its head.
            if (firstLetter || cut)
                text->setText(correction.oldText);
            return !needsLast;
        }
    }
    if (!ok && !context->m_lastPage) {
        if (text->getText() != correction.oldText)
            text->setText(correction.oldText);
        else
            removeChildAreas(area);
        return false;
    }
    removeChildAreas(area);
    // A reference still unresolved at the end of the run keeps its empty text: no pass is made again for it.
    if (ok || correction.newText != correction.oldText)
        ++context->m_pendingTextChanges;
    // Laid out again, the text stands in new areas and the area has left the line: a re-layout starts from theirs.
    // Given its new text in place, the area shows all of it, and the pieces an earlier cut left after it go.
    if (relaid)
        correction.area = relaidArea ? relaidArea : line;
    else
        dropBidiPieces(*text, *page);

    // The final formatting of the new text in place.
    context->m_dummyMode = true;
    if (XcssText* source = text->pendingSource.get())
        text->pendingSource =
            &handNewTextToSource(*source, correction.newText, letters.original, throughManager, *page);
    if (firstLetter) {
        if (!letterMade)
            firstLetter->refine_firstLetter(firstLetter->getSelfOnlyText().isEmpty(), true);
        firstLetter->formatSelfText(true);
        // The letter made again is split off the new text, which the area shows without it.
        correction.newText = text->getText();
    }
    QmSettings* settings = getSettings();
    GyrText::QmTextSplitter splitter(settings ? settings->getDefaultLanguage() : ZuCommonNS::QmLang());
    splitter.setString(correction.newText);
    correction.breakable = splitter.splitText() && splitter.splitText();
    if (!relaid) {
        textArea->setTextAndReformat(correction.newText);
        if (!textArea->isFinished())
            textArea->finishText();
    }
    if (lastOfLine || area == line)
        refinishCorrectedLine(line, &correction);
    if (throughManager) {
        XcssText& waiting = firstLetter ? *text : waitingText(*text);
        // Registered once the context is put back, which puts its pending list back too.
        saved.restore(context);
        waitAgain(waiting, *line);
    }
    return false;
}

void XcssElement::waitAgain(XcssText& text, LineArea& line)
{
    // The area corrected has left the line: the text waits on in the first of the areas it was laid out again into,
    // whether or not a re-layout evaluates the content again, which may resume inside the element.
    text.pendingElement = this;
    ZuCommonNS::ZuTreeIterator walk(&line, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    for (ZuCommonNS::ZuNode* node = walk.nextNode(); node; node = walk.nextNode())
        if (auto* shown = zu_cast<TextArea>(node); shown && shown->getFObject() == &text) {
            addTextAreaToPending(*shown);
            return;
        }
}

Area* XcssElement::relaidThroughBidiManager(FContext& context, Area& area, XcssText& text, FObject& governing,
                                            GyrText::QmBidiManagerRev41IF& manager)
{
    removeChildAreas(&area);
    Area* first = nullptr;
    throughBidiManager(text, governing, manager,
                       [&](GyrText::BidiProcIF*) { first = formatTextAgain(context, area, text, false); });
    return first;
}

Area* XcssElement::relaidInBidiOverride(FContext& context, Area& area, XcssText& text, FObject& governing)
{
    const int inner = embeddingLevelOf(governing);
    const int level = inner >= 0 ? inner + 2 : 3;
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    ZuPtr<GyrText::BidiElement> made = document ? document->createBidiOverrideElement() : nullptr;
    auto* wrapper = zu_cast<XcssElement>(made.get());
    ZuCommonNS::ZuNode* parent = text.getParentNode();
    if (!wrapper || !parent)
        return nullptr;
    ZuPtr<XcssText> keep(&text);
    parent->insertBefore(wrapper, &text);
    wrapper->applyBidiCssRules();
    wrapper->setExplicitProperty(fp::unicode_bidi, ZuValue(ZuName(name::embed)));
    wrapper->setExplicitProperty(fp::direction, ZuValue(ZuName(level % 2 == 1 ? name::rtl : name::ltr)));
    wrapper->setBidiLevel(level);
    wrapper->setAutoIns();
    wrapper->appendChild(&text);
    if (GyrText::QmBidiManager* manager = context.m_bidiManager.get()) {
        GyrText::QmBidiManager::EmbedAndOverride status;
        status.level = level;
        status.overrideStatus = GyrText::QmBidiManager::NoOverride;
        if (GyrText::QmBidiManagerRev41IF* revision = manager->getRev41Interface())
            revision->pushCurrentStatus(status);
    }
    text.pendingElement = nullptr;
    text.bidiDone(-1);
    removeChildAreas(&area);
    const bool noPageBreak = context.m_noPageBreak;
    context.m_noPageBreak = true;
    Area* first = formatTextAgain(context, area, text, true);
    context.m_noPageBreak = noPageBreak;
    return first;
}

// Lays the text out again in a copy of the area's parent put before it, then moves what it made into the parent in
// the area's place. Answers the first area moved, if any.
Area* XcssElement::formatTextAgain(FContext& context, Area& area, XcssText& text, bool wrapped)
{
    FObject* next = zu_cast<FObject>(text.getNextSibling());
    if (!next)
        next = zu_cast<FObject>(text.getParentNode());
    Area* parent = area.getParentArea();
    if (!parent || !next)
        return nullptr;
    context.previousFO();
    area.setFlag(AreaFlag::Unfinished);
    ZuPtr<Area> copy = parent->clone(false);
    if (!copy)
        return nullptr;
    Area* holder = parent;
    if (wrapped && parent->isLineArea() && parent->getParentArea()) {
        holder = parent->getParentArea();
        holder->insertBefore(copy.get(), parent->getNextSibling());
    } else {
        parent->insertBefore(copy.get(), &area);
    }
    context.beginArea(copy.get());
    for (int guard = 0; guard < 100000 && context.nextFormatting(next); ++guard) {
    }
    ZuPtr<Area> kept(&area);
    parent->removeChild(&area);
    Area* first = copy->getFirstChildArea();
    while (ZuCommonNS::ZuNode* child = copy->getFirstChild())
        parent->insertBefore(child, holder == parent ? copy.get() : nullptr);
    if (copy->getParentNode())
        copy->getParentNode()->removeChild(copy.get());
    return first;
}

// --- The page pass and the list.

void XcssElement::correctCounterAtPage_collect(Area* area, std::list<ZuPtr<Area>>* areas,
                                               std::set<ZuPtr<XcssElement>, LessNumberForSort>* elements)
{
    std::vector<Area*> open{area};
    while (!open.empty()) {
        Area* next = open.back();
        open.pop_back();
        if (auto* element = zu_cast<XcssElement>(next->getFObject()))
            elements->insert(ZuPtr<XcssElement>(element));
        if (next->isInline() && !next->isViewportArea()) {
            Area* holder = next->isTextArea() ? next->getParentArea() : next;
            auto* element = holder ? zu_cast<XcssElement>(holder->getFObject()) : nullptr;
            if (!element)
                continue;
            elements->insert(ZuPtr<XcssElement>(element));
            if (!element->rare().pendingContentValues.empty() && element->pendingInCallOrMarker)
                areas->emplace_back(holder);
            continue;
        }
        // The children in order, up to the first that is not an area.
        std::vector<Area*> children;
        for (ZuCommonNS::ZuNode* child = next->getFirstChild(); child; child = child->getNextSibling()) {
            auto* childArea = zu_cast<Area>(child);
            if (!childArea)
                break;
            children.push_back(childArea);
        }
        open.insert(open.end(), children.rbegin(), children.rend());
    }
}

void XcssElement::correctCounterAtPage(Area* page)
{
    if (!page || page->getAbsPageNumber() == 0)
        return;
    auto* root = zu_cast<XcssElement>(page->getFObject());
    XcssElement* master = root ? root->getPageMasterByAbsPageNumber(page->getAbsPageNumber()) : nullptr;
    FContext* context = root ? root->getFContext() : nullptr;
    if (!master || !context)
        return;
    // Numbering the document costs a walk of it: a page without a pending call or marker is left alone first.
    {
        std::list<ZuPtr<Area>> found;
        std::set<ZuPtr<XcssElement>, LessNumberForSort> ignored;
        correctCounterAtPage_collect(page, &found, &ignored);
        if (found.empty())
            return;
    }
    // The pass starts from the counters as the page master left them: its snapshot was taken after its own
    // counter properties, so they are not applied again (its step would count twice).
    const ZuPtr<CSSCounterListMap> saved = ZuCommonNS::makeZu<CSSCounterListMap>();
    saved->copyFrom(&context->m_cssCounters.lists());
    context->m_cssCounters.copyFrom(master->m_savedCounterListMap.get());
    // Document order first: the set is ordered by it.
    root->setupNumberForSort();
    std::list<ZuPtr<Area>> areas;
    std::set<ZuPtr<XcssElement>, LessNumberForSort> elements;
    correctCounterAtPage_collect(page, &areas, &elements);
    if (!areas.empty()) {
        for (const ZuPtr<XcssElement>& element : elements)
            element->refine_counterProperty(true);
        correctPendingAreaList(context, &areas);
    }
    context->m_cssCounters.copyFrom(saved.get());
}

namespace {

// The context's pending list, held aside while corrections run: each correction saves the context, and a save
// copies the list. Whatever the corrections register meanwhile follows the held entries when it comes back.
class PendingListAside
{
public:
    explicit PendingListAside(FContext& context) : m_context(context)
    {
        ZuCommonNS::ZuScopedLock hold(FContext::pendingAreaListLock());
        m_held.swap(context.m_pendingAreas);
    }
    ~PendingListAside()
    {
        ZuCommonNS::ZuScopedLock hold(FContext::pendingAreaListLock());
        m_held.splice(m_held.end(), m_context.m_pendingAreas);
        m_context.m_pendingAreas.swap(m_held);
    }
    PendingListAside(const PendingListAside&) = delete;
    PendingListAside& operator=(const PendingListAside&) = delete;

    std::list<ZuPtr<Area>>& held() { return m_held; }
    // How many entries corrections registered since.
    std::size_t added() const { return m_context.m_pendingAreas.size(); }

private:
    FContext& m_context;
    std::list<ZuPtr<Area>> m_held;
};

} // namespace

void XcssElement::correctPendingAreaList(FContext* context, std::list<ZuPtr<Area>>* list)
{
    if (!context || !list || list->empty())
        return;
    PendingListAside aside(*context);
    if (list == &context->m_pendingAreas)
        list = &aside.held();
    // The pending areas of each line, in list order.
    std::map<const LineArea*, std::vector<const Area*>> groups;
    for (const ZuPtr<Area>& entry : *list) {
        const FObject* fo = entry ? entry->getFObject() : nullptr;
        if (!zu_cast<XcssElement>(fo) && !zu_cast<XcssText>(fo))
            continue;
        if (const LineArea* line = lineOf(entry.get()))
            groups[line].push_back(entry.get());
    }
    auto place = [&](const LineArea* line, const Area* area, bool first) {
        const auto group = groups.find(line);
        if (group == groups.end() || group->second.empty())
            return false;
        return first ? group->second.front() == area : group->second.back() == area;
    };

    // Visited from a copy: corrections may add entries.
    const std::vector<ZuPtr<Area>> entries(list->begin(), list->end());
    const std::uint32_t changes = context->m_pendingTextChanges;
    std::size_t noted = list->size();
    std::optional<int> pageSeen;
    std::set<const Area*> done;
    for (const ZuPtr<Area>& entry : entries) {
        Area* area = entry.get();
        if (!area)
            continue;
        if (context->hasReservedReflow()) {
            bool inside = false;
            for (Area* piece = context->getReservedReflow(); piece && !inside; piece = piece->getNextContinued())
                inside = area == piece || area->isDescendantOf(piece);
            if (!inside)
                continue;
        }
        PageViewportArea* page = pageOf(area);
        if (!page)
            continue;
        // The length the list has now, the entries already corrected taken out.
        const std::size_t length = list->size() - done.size() + aside.added();
        if (pageSeen) {
            if (length > noted) {
                pageSeen = page->getAbsPageNumber();
                noted = length;
            } else if (!context->m_lastPage && page->getAbsPageNumber() != *pageSeen) {
                break;
            }
        } else {
            pageSeen = page->getAbsPageNumber();
            noted = length;
        }
        LineArea* line = lineOf(area);
        if (!line)
            continue;
        bool corrected = false;
        if (auto* element = zu_cast<XcssElement>(area->getFObject())) {
            PageLock hold(page);
            corrected = element->correctPending(area, place(line, area, false));
        } else if (auto* text = zu_cast<XcssText>(area->getFObject()); text && text->pendingElement) {
            PageLock hold(page);
            corrected =
                text->pendingElement->correctPendingText(area, text, place(line, area, true), place(line, area, false));
        }
        if (corrected)
            done.insert(area);
    }
    // The corrected entries leave the list in one pass (a correction puts the context, its list included, back).
    // At the end of the run, a pass that gave a text a new text is made again, and an entry found unchanged waits
    // for it: the text it reads may be the one that changed after it.
    const bool passAgain = context->m_finalFixMode && context->m_pendingTextChanges != changes;
    if (!done.empty() && !passAgain)
        list->remove_if([&done](const ZuPtr<Area>& entry) { return done.count(entry.get()) != 0; });
}

} // namespace GyrEngine
