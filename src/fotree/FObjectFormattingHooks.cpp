// Formatting objects: the hooks the main loop calls on every object, the generation of areas with the ids that the
// document wrote, and the saved context state of an object whose content is laid out away from its flow.
//
// Entering an object runs beforeFormatting (change bars, refinement, the line or column checks, the text of text
// nodes, bidi resolution) and then the class's startFormatting; leaving it runs endFormatting and afterFormatting,
// which closes what the object left open.
#include "areas/AreaFlags.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/InlineArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "common/ZuNumberFormat.h"
#include "common/ZuThreadOwned.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FObject.h"
#include "fotree/Indexing.h"
#include "fotree/PropertyStoreEpoch.h"
#include "fotree/TextFO.h"
#include "fotree/elements/FOBlock.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "text/BidiProcIF.h"
#include "text/QmBidiManager.h"
#include "text/QmBidiManagerOldIF.h"
#include "text/QmBidiManagerRev41IF.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

bool inTrial(const FContext* context)
{
    return context && context->m_dummyMode;
}

bool isLineOpen(const FContext* context)
{
    return context && context->m_currentLineArea;
}

// Formats again, in place, the part of the tree that bidi resolution or an inserted text changed: the cursor goes
// back to where it stood before `object` was entered, and the loop runs until it meets `object` again.
class RestructuredContent
{
public:
    RestructuredContent(FContext& context, FObject* object)
        : m_context(context), m_object(object), m_before(context.previousFO()), m_leaving(context.m_leaving)
    {
        m_context.nextFO();
    }

    void formatAgain(bool stepOnce)
    {
        m_context.setNextFO(m_before, m_leaving);
        if (stepOnce)
            m_context.nextFO();
        // Each step meets an object; the end of `object`, or of the tree, answers null.
        while (m_context.nextFormatting(m_object)) {
        }
    }

private:
    FContext& m_context;
    FObject* m_object;
    FObject* m_before;
    bool m_leaving;
};

} // namespace

// --- Entering.

void FObject::beforeFormatting()
{
    // Without a run (an object asked outside formatting) only the steps that need none are taken.
    FContext* context = getFContext();
    // A second formatting (after re-layout) starts with the change bars that were open the first time.
    if (context && !inTrial(context) && !getAncestorByName(name::static_content)) {
        if (m_changeBarState.getNameValue() == name::none)
            m_changeBarState = context->m_openChangeBars;
        else
            context->m_openChangeBars = m_changeBarState;
    }
    setFlag(FOFlag::InFormatting);
    clearFlag(FOFlag::Formatted);
    // Decided before the inherited cache is emptied, which stamps the object as written.
    const bool refined = takeCurrentRefinement(context);
    resetInheritedCache(true);

    const ZuName foName = getFOName();
    if (context && isBlock() && context->m_currentPageSequence) {
        expandShorthandProperties();
        Area* current = context->m_currentArea.get();
        // Under the newer resolution an override the document wrote stands as a plain inline area: either way
        // the block starts inside the override and carries it on.
        const FObject* owner = current ? current->getFObject() : nullptr;
        if (current && (current->getAreaName() == name::BidiOverride || (owner && owner->isBidiOverride()))) {
            if (foName == name::block)
                Bidi::succeedBidi(this);
        } else if (current) {
            if (isLineOpen(context))
                context->finishLineArea();
            context->checkMultiColumnSpan(this);
        }
    }
    if (!refined)
        refine();

    // U+200B disappears at a line break like a space, from mode 6 on.
    const QmSettings* settings = getSettings();
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    setZeroWidthSpaceSuppressed(!options || options->members().zwspMode > 5);

    if (context && !inTrial(context) && hasExplicitProperty(fp::index_key))
        context->indexing().registerOpenIndexRange(this);

    // Fixed font metrics: condensing may not touch the object's size, stretch or spacing.
    if (getExplicitProperty(fp::condense_method).getNameValue() == name::none) {
        for (FPName property : {fp::font_size, fp::font_stretch, fp::letter_spacing, fp::word_spacing})
            setExplicitProperty(property, getComputedProperty(property));
    }

    if (!context) {
        if (isText())
            treatTextOfNode();
        return;
    }
    // Only inline content opens a line before it is formatted: a block opens its own area, in which its inline
    // children open theirs.
    bool opensLine = isInline();
    if (!isInline()) {
        checkBreakBeforeBlockLevel(*context, foName);
    } else {
        checkLineBeforeInline(*context, foName);
        if (isText()) {
            treatTextOfNode();
            opensLine = resolveTextAndPlaceIt(*context); // an empty text opens no line
        } else {
            resolveBidiOfInline(*context, foName);
        }
    }
    if (opensLine)
        beforePageColumnBreak();
    if (isInitialLettersBarrier())
        InitialLetterSinking().applyTo(*context);
}

// Blocks, table rows, list items and out-of-line objects may start a new column or page.
void FObject::checkBreakBeforeBlockLevel(FContext& context, ZuName foName)
{
    if (isBlock()) {
        if (isLineOpen(&context))
            context.finishLineArea();
        if (!isLineOpen(&context) && context.m_currentPageSequence)
            context.checkMultiColumnSpan(this);
        context.checkColumnOverAndPaginate(false, this);
    } else if (foName == name::table_row || foName == name::list_item ||
               ((foName == name::float_ || (isCSS() && isOutOfLine())) && !isLineOpen(&context))) {
        context.checkColumnOverAndPaginate(false, this);
    }
}

// Inline objects may wrap the open line first, but for the wrappers of text and citations that stay on it.
void FObject::checkLineBeforeInline(FContext& context, ZuName foName)
{
    if (foName == name::inline_ || foName == name::basic_link || foName == name::wrapper)
        return;
    if (foName == name::page_number_citation &&
        isTrueKeyword(getComputedProperty(fp::suppress_duplicate_page_number).getNameValue()))
        return;
    context.checkLineOverAndWrap(false, 0);
}

void FObject::resolveBidiOfInline(FContext& context, ZuName foName)
{
    GyrText::QmBidiManager* manager = context.getBidiManager();
    if (!manager)
        return;
    GyrText::QmBidiManagerOldIF* older = manager->getOldInterface();
    if (foName == name::leader) {
        if (!older || isBidiDone())
            return;
        // A leader whose direction differs from the embedding it stands in gets an embedding of its own.
        const int level = older->getCurrentLevel();
        const bool levelOdd = (level & 1) != 0;
        const bool modeOdd = (static_cast<int>(getWritingMode()) & 1) != 0;
        if (levelOdd != modeOdd) {
            UnicodeString controls(u'\u200B');
            controls += levelOdd ? u'\u202A' : u'\u202B';
            ZuPtr<ZuNode> made = getOwnerDocument()->createTextNodeElement(controls, getParentNode());
            if (auto* text = zu_cast<FObject>(made.get())) {
                text->setFlag(FOFlag::GeneratedText);
                getParentNode()->insertBefore(made.get(), this);
                RestructuredContent inserted(context, this);
                inserted.formatAgain(true);
            }
        }
        bidiDone(0);
        return;
    }
    RestructuredContent content(context, this);
    bool restructured = false;
    if (older) {
        if (foName == name::external_graphic)
            restructured = older->resolveBidiGraphic(this);
    } else if (GyrText::QmBidiManagerRev41IF* newer = manager->getRev41Interface()) {
        GyrText::BidiProcIF* adapter = asBidiProcIF(false);
        if (adapter && !isInlineBlock() && !hasContentContainerAdapter()) {
            newer->pushBidiProperty(adapter);
            // A copy of content already resolved (a first line's) keeps the levels it was given.
            if (!isBidiDone())
                restructured = newer->resolveBidi(adapter);
        }
    }
    if (restructured)
        content.formatAgain(older == nullptr);
}

// The text branch: the text is treated in its fixed order and becomes the node's text.
void FObject::treatTextOfNode()
{
    UnicodeString text = getOrgText();
    UnicodeString beforeTransform;
    auto* node = zu_cast<TextFO>(this);
    if (node && node->isTreatedBeforeCombining() && !isTextPrepared()) {
        node->setText(textCombineHorizontal(text, calcWhiteSpaceEtcTreatment().whiteSpaceTreatment == name::preserve));
        return;
    }
    if (!isTextPrepared()) {
        dropLeadingLineFeed(text);
        const WhiteSpaceEtcTreatment treatment = treatText(text);
        trimTrailingSuppressedSpaces(treatment, text);
        normalizeText(text);
        beforeTransform = text;
        if (transformText(text))
            treatText(text), normalizeText(text);
        text = textCombineHorizontal(text, treatment.whiteSpaceTreatment == name::preserve);
        if (node)
            node->setText(text);
        if (!hasComputedProperty(fp::untreated_text) && beforeTransform != text)
            setComputedProperty(fp::untreated_text, ZuValue(beforeTransform, ZuCommonNS::ZuUnitType::quotedString));
    }
}

// Then bidi resolution, and the spaces of the inline area the text goes into. Answers false for a text that is
// empty now.
bool FObject::resolveTextAndPlaceIt(FContext& context)
{
    if (!isBidiDone()) {
        if (GyrText::QmBidiManager* manager = context.getBidiManager()) {
            RestructuredContent content(context, this);
            bool restructured = false;
            GyrText::QmBidiManagerRev41IF* newer = manager->getRev41Interface();
            GyrText::BidiProcIF* adapter = asBidiProcIF(false);
            if (GyrText::QmBidiManagerOldIF* older = manager->getOldInterface())
                restructured = older->resolveBidi(this);
            else if (newer && adapter)
                restructured = newer->resolveBidi(adapter);
            if (restructured)
                content.formatAgain(manager->getOldInterface() == nullptr);
        }
    }

    Area* current = context.m_currentArea.get();
    auto* inlineArea = zu_cast<InlineArea>(current);
    if (getText().isEmpty()) {
        if (isCSS() && inlineArea) {
            QmSpace keep;
            keep.init(QmSpace::SSCssMarginKeep);
            inlineArea->setInlineSpace(QmSide(QmSide_start), keep);
            inlineArea->setInlineSpace(QmSide(QmSide_end), keep);
        }
        // The inline areas that hold the emptied text, up to the nearest bidi override, are marked empty of content:
        // bidi reordering passes over them in a run, and one that holds nothing else settles at no width when it is
        // finished.
        for (Area* area = current; area && area->isInline() && area->getAreaName() != name::BidiOverride;
             area = area->getParentArea())
            area->setFlag2(AreaFlag2::EmptyContent);
        return false;
    }
    if (inlineArea) {
        QmSpace reset;
        reset.init(isCSS() ? QmSpace::SSCssMarginKeep : QmSpace::SSNormal);
        const bool rightToLeft = ZuCommonNS::isRightToLeft(getWritingMode());
        inlineArea->setInlineSpace(QmSide(rightToLeft ? QmSide_end : QmSide_start), reset);
    }
    return true;
}

// A line feed right after the start tag of a paragraph is no content where the parent says so (HTML: auto).
void FObject::dropLeadingLineFeed(UnicodeString& text) const
{
    if (text.isEmpty() || text.charAt(0) != u'\n')
        return;
    FObject* parent = getParentFO();
    if (!parent)
        return;
    for (FObject* sibling = parent->getFirstChildFO(); sibling != this; sibling = sibling->getNextSiblingFO())
        if (!sibling || !sibling->isPseudoElement())
            return;
    const ZuName ignore = parent->getComputedProperty(fp::ignore_leading_linefeed).getNameValue();
    if (isTrueKeyword(ignore) || (ignore == name::auto_ && isHTMLSyntax()))
        text.remove(0, 1);
}

// Unbreakable words, then the white-space treatment of the object.
WhiteSpaceEtcTreatment FObject::treatText(UnicodeString& text)
{
    text = treatUnbreakableWords(text);
    const WhiteSpaceEtcTreatment treatment = calcWhiteSpaceEtcTreatment();
    refineTextWhiteSpace(treatment, text);
    return treatment;
}

// Spaces at the end of a text that ends its block go, as they would before a line feed.
void FObject::trimTrailingSuppressedSpaces(const WhiteSpaceEtcTreatment& treatment, UnicodeString& text) const
{
    if (isBidiDone() || text.isEmpty() || !isSuppressedSpace(text.char32At(text.length() - 1)))
        return;
    if (treatment.suppression == name::ignore)
        return;
    if (treatment.whiteSpaceTreatment != name::ignore_if_before_linefeed &&
        treatment.whiteSpaceTreatment != name::ignore_if_surrounding_linefeed)
        return;
    FObject* next = getNextSiblingFO();
    if (next && next->needDisplayModel())
        next = next->applyCssRules(false, false);
    if (next ? !next->isBlock() : !(getParentFO() && getParentFO()->isBlock()))
        return;
    std::int32_t end = text.length();
    while (end > 0 && isSuppressedSpace(text.charAt(end - 1)))
        --end;
    text.truncate(end);
}

void FObject::beforePageColumnBreak()
{
    FContext* context = getFContext();
    if (!context || isLineOpen(context))
        return;
    const bool broke = context->checkColumnOverAndPaginate(false, this);
    if (isLineOpen(context))
        return;
    context->makeLineArea(nullptr);
    if (broke)
        return;
    // A line that floats narrowed may yet have to go to the next column: check without it.
    ZuPtr<LineArea> line = context->m_currentLineArea;
    if (!line || !line->hasFlag(AreaFlag::IntrusionAdjusted))
        return;
    context->m_currentLineArea = nullptr;
    context->checkColumnOverAndPaginate(false, nullptr);
    if (!context->m_reflowing)
        context->m_currentLineArea = line;
    else if (!isLineOpen(context))
        context->makeLineArea(nullptr);
}

// --- Leaving.

void FObject::afterFormatting()
{
    FContext* context = getFContext();
    if (context) {
        GyrText::QmBidiManager* manager = context->m_bidiManager.get();
        if (GyrText::QmBidiManagerRev41IF* newer = manager ? manager->getRev41Interface() : nullptr)
            if (GyrText::BidiProcIF* adapter = asBidiProcIF(false)) {
                // Left, the element is past its content: what the manager takes now is its closing, which a walk
                // that climbs out of it later then finds given.
                adapter->setVisitState(false);
                newer->popBidiProperty(adapter);
            }
        // Close the areas this object left open; an area that does not close ends the walk.
        for (Area* current = context->m_currentArea.get();
             current && current->getFObject() == this && zu_cast<Area>(current->getParentNode());) {
            if (current->isLineArea())
                context->finishLineArea();
            else
                context->finishArea();
            Area* next = context->m_currentArea.get();
            if (next == current)
                break;
            current = next;
        }
        if (!isLineOpen(context))
            context->checkColumnOverAndPaginate(false, nullptr);
        else
            context->checkLineOverAndWrap(false, 0);
        if (!inTrial(context) && context->m_indexing && context->m_indexing->hasOpenIndexRanges())
            context->m_indexing->registerCloseIndexRange(*context, this);
    }
    resetInheritedCache(false);
    clearFlag(FOFlag::InFormatting);
    setFlag(FOFlag::Formatted);
    // The flags and number of each object are for reading a written-out tree; only verbose output asks for them.
    const QmSettings* settings = context ? getSettings() : nullptr;
    if (settings && settings->isVerboseXmlOutput())
        writeDiagnosticAttributes();
}

// The flag word and the object number, for reading a saved tree.
void FObject::writeDiagnosticAttributes()
{
    const ZuName prefix = isCSS() ? ZuName(name::fo) : getPrefix();
    setAttributeNS(name::ns_fo, prefix, name::node_flags,
                   ZuValue(ZuCommonNS::ZuUtil::toHexString(getFlags()), ZuCommonNS::ZuUnitType::rawString));
    if (getFoId() != -1)
        setAttributeNS(name::ns_fo, prefix, name::object_number, ZuValue(getFoId()));
}

void FObject::abortFormatting()
{
    discardFormatContextSave();
}

void FObject::beforeReflow()
{
    setFormatContextSave(nullptr);
}

void FObject::setFormatContextSave(FContextSave* save)
{
    // Dropping a record that still holds a context and its copy restores the context from the copy.
    delete m_savedContext;
    m_savedContext = save;
}

void FObject::discardFormatContextSave()
{
    if (!m_savedContext)
        return;
    m_savedContext->discard();
    delete m_savedContext;
    m_savedContext = nullptr;
}

// --- Areas.

ZuPtr<Area> FObject::generateArea(ZuName areaName, Area* parent)
{
    AreaTree* tree = getAreaTree();
    if (!tree)
        return nullptr;
    ZuPtr<Area> area = tree->createArea(areaName, this);
    if (!area)
        return nullptr;
    if (parent)
        parent->appendChild(area.get());
    FContext* context = getFContext();
    if (context && !inTrial(context) && areaName != name::AreaRoot)
        registerIdsFor(*context, area.get());
    return area;
}

namespace {

// The outermost object from one up that wrote an id, as last found on this thread for each of some objects. It is
// derived from the explicit stores of the object and its ancestors alone, so it stands while the object's chain does:
// the same ancestors (the chain's fingerprint) and no later write to a store of any of them (the chain's latest
// store, which every write raises, since each takes a new stamp from one count). A new object made where a freed one
// stood has a later stamp of its own, so it never passes for the freed one. The areas of one text ask it for every
// word, and the objects of a table row take turns below the same row, group and table, which answer for all of
// them: one place for the last object asked missed at almost every area of a cell, since any write anywhere in the
// document made it stale, and each miss walked up to the root.
struct OutermostIdHolder
{
    const FObject* object = nullptr;
    std::uint64_t ancestry = 0;
    std::uint64_t latestStore = 0;
    const FObject* outermost = nullptr;
};
constexpr std::size_t s_keptIdHolderPlaces = 256;
// Before those, the last object asked, kept while no store anywhere was written, no object made and no subtree moved
// since, and the object kept its parent: a text's words ask one after another, and this check costs less than
// finding the chain.
struct LastIdHolderAsked
{
    const FObject* object = nullptr;
    const ZuNode* parent = nullptr;
    std::uint64_t epoch = 0;
    std::uint64_t moves = 0;
    const FObject* outermost = nullptr;
};
thread_local LastIdHolderAsked s_lastIdHolderAsked [[gnu::tls_model("initial-exec")]];
// The kept holders (8 KB) are made on the heap at the thread's first ask, and found through a pointer at a fixed offset
// in the thread's block, which the holders' owner clears when it goes with the thread.
thread_local OutermostIdHolder* s_keptIdHolders [[gnu::tls_model("initial-exec")]] = nullptr;

struct KeptIdHolders
{
    std::array<OutermostIdHolder, s_keptIdHolderPlaces> places;

    ~KeptIdHolders() { s_keptIdHolders = nullptr; }
};

OutermostIdHolder* keptIdHolders()
{
    if (OutermostIdHolder* places = s_keptIdHolders)
        return places;
    thread_local ZuCommonNS::ZuThreadOwned<KeptIdHolders> owner;
    return s_keptIdHolders = owner->places.data();
}

OutermostIdHolder& keptIdHolderPlace(const FObject* object)
{
    const std::uint64_t spread = std::uint64_t(reinterpret_cast<std::uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull;
    return keptIdHolders()[(spread >> 56) % s_keptIdHolderPlaces];
}

bool writesId(const FObject* object)
{
    return object->hasExplicitProperty(fp::id) || object->hasExplicitProperty(fp::xml_id);
}

const FObject* findOutermostIdHolder(const FObject* from)
{
    const FObject* outermost = nullptr;
    for (const FObject* object = from; object; object = object->getParentFO())
        if (writesId(object))
            outermost = object;
    return outermost;
}

} // namespace

const FObject* FObject::outermostIdHolder() const
{
    LastIdHolderAsked& last = s_lastIdHolderAsked;
    const std::uint64_t epoch = propertyStoreEpoch();
    const std::uint64_t moves = ZuCommonNS::ZuNode::subtreeMoves();
    if (last.object == this && last.parent == getParentNode() && last.epoch == epoch && last.moves == moves)
        return last.outermost;

    // Up to the nearest object whose answer is kept, then down again: each object's holder is the one above it, else
    // itself if it wrote an id. A chain that is not known (a latest store of 0) is walked afresh each time.
    struct Unknown
    {
        const FObject* object;
        AnswerChain chain;
    };
    thread_local std::vector<Unknown> unknown;
    unknown.clear();
    const FObject* outermost = nullptr;
    for (const FObject* object = this; object; object = object->getParentFO()) {
        const AnswerChain chain = object->answerChain();
        if (chain.latestStore == 0) {
            outermost = findOutermostIdHolder(this);
            last = {this, getParentNode(), epoch, moves, outermost};
            return outermost;
        }
        const OutermostIdHolder& kept = keptIdHolderPlace(object);
        if (kept.object == object && kept.ancestry == chain.ancestry && kept.latestStore == chain.latestStore) {
            outermost = kept.outermost;
            break;
        }
        unknown.push_back({object, chain});
    }
    for (auto it = unknown.rbegin(); it != unknown.rend(); ++it) {
        if (!outermost && writesId(it->object))
            outermost = it->object;
        keptIdHolderPlace(it->object) = {it->object, it->chain.ancestry, it->chain.latestStore, outermost};
    }
    last = {this, getParentNode(), epoch, moves, outermost};
    return outermost;
}

// Each object from this one up, to the first that is out of line, a marker or a folio, enters the ids that the
// document wrote for the new area. Past the outermost object that wrote one there is nothing to enter, and nobody
// there is asked whether it is out of line, which a CSS element works out from its style for every word.
void FObject::registerIdsFor(FContext& context, Area* area) const
{
    const FObject* outermost = outermostIdHolder();
    if (!outermost)
        return;
    for (const FObject* object = this;; object = object->getParentFO()) {
        // A footnote number in repeated content names ids of its own: its written ids with the suffix.
        const bool suffixed = !context.m_duplicateId.isEmpty() && object->getFOName() == name::footnote_number &&
                              object->getNamespaceUri() == name::ns_extensions;
        bool cleared = false;
        for (FPName property : {fp::id, fp::xml_id}) {
            if (!object->hasExplicitProperty(property))
                continue;
            const ZuValue value = object->getComputedProperty(property);
            ZuName id = value.isName() ? value.getNameValue() : ZuName(value.toString());
            if (id.isEmpty())
                continue;
            if (suffixed) {
                if (!cleared)
                    area->clearIDs();
                cleared = true;
                id = ZuName(id.toString() + context.m_duplicateId);
            }
            registerId(context, id, area);
        }
        if (object == outermost || object->isOutOfLine() || object->isMarker() || object->isFolio())
            break;
    }
}

void FObject::registerId(FContext& context, ZuName id, Area* area) const
{
    QmIdAreaMap* first = context.m_idAreaMap.get();
    QmIdAreaMap* last = context.m_idLastAreaMap.get();
    if (!first || !last)
        return;
    Area* firstArea = first->find(id);
    if (firstArea && !firstArea->getContainingPage()) {
        first->set(id, nullptr);
        firstArea = nullptr;
    }
    const auto takeFirst = [&] {
        first->set(id, area);
        area->setID(id);
        area->setFlag(AreaFlag::HasIds);
    };
    const Formatter* formatter = getFormatter();
    const bool secondPass = formatter && formatter->isSecondPass();
    if (!secondPass) {
        if (!firstArea) {
            takeFirst();
            last->set(id, area);
            return;
        }
        Area* lastArea = last->find(id);
        if (lastArea && area->isDescendantOrSelfOf(lastArea))
            return;
        last->set(id, area);
        area->addID(id);
        area->setFlag(AreaFlag::HasIds);
        if (!area->hasAttributeNS(ZuName(), name::id))
            area->setTrait(fp::id, ZuValue(id));
        return;
    }
    // The second pass keeps the first pass's maps: only ids that pass registered take part.
    if (!first->contains(id))
        return;
    if (!firstArea) {
        takeFirst();
        last->set(id, area);
        return;
    }
    const Area* page = firstArea->getContainingPage();
    const Area* holder = page ? page->getParentArea() : nullptr;
    const Area* root = context.m_currentPage ? context.m_currentPage->getParentArea() : nullptr;
    const bool stale = holder ? holder != root : firstArea->getAbsPageNumber() >= area->getAbsPageNumber();
    if (!stale)
        return;
    takeFirst();
    Area* lastArea = last->find(id);
    if (!lastArea || lastArea->getAbsPageNumber() <= area->getAbsPageNumber())
        last->set(id, area);
}

void FObject::startFormattingMakeEmpty()
{
    FContext* context = getFContext();
    if (!context)
        return;
    ZuPtr<Area> area;
    if (!isLineOpen(context)) {
        context->checkColumnOverAndPaginate(false, this);
        area = generateArea(name::Block, context->m_currentArea.get());
    } else {
        area = generateArea(name::Inline, context->m_currentArea.get());
    }
    if (!area)
        return;
    area->setIPDim(0.0f);
    area->setBPDim(0.0f);
    if (!(getFOName() == name::wrapper && !hasFollowingContent()))
        area->setTrait(fp::keep_with_next, ZuValue(ZuName(name::always)));
    area->setFlag2(AreaFlag2::EmptyArea);
    context->beginArea(area.get());
}

// Whether a formatting object follows this one that is more than empty or white-space text.
bool FObject::hasFollowingContent() const
{
    for (FObject* next = getNextSiblingFO(); next; next = next->getNextSiblingFO())
        if (!next->isText() || !ZuCommonNS::ZuChar::isEmptyOrWhitespace(next->getText()))
            return true;
    return false;
}

} // namespace GyrEngine
