// Restructuring the formatting-object tree for bidi levels: inline content is laid out with one level per object,
// so wherever the manager finds the level changing, the adapter at that point rewrites the tree. It cuts text
// nodes, lifts content out of its ancestors by splitting them into copies, wraps runs in inserted fo:bidi-override
// elements of their level, and takes from split elements the edges they must not show at a cut.
//
// The level of an inserted override is its run's; the level of a block (or of anything else that ends the run of
// inline content) is that of its direction.
#include "areas/text/Bidi.h"
#include "areas/text/BidiOverrideImpl.h"
#include "areas/text/BidiProcCSSContentContainer.h"
#include "areas/text/BidiProcCSSInlineOrBdoElement.h"
#include "areas/text/BidiProcFOBidiOverride.h"
#include "areas/text/BidiProcFOInlineElement.h"
#include "areas/text/BidiProcFOReplaced.h"
#include "areas/text/BidiProcTextFO.h"
#include "areas/text/BidiTree.h"
#include "common/ZuNames.h"
#include "css/CssNames.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "fotree/elements/FOCharacter.h"
#include "properties/FPNames.h"
#include "text/BidiDocument.h"
#include "text/QmBidiManager.h"
#include "text/QmBidiManagerRev41IF.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using BidiTree::isBlockFromChild;
using GyrText::BidiElement;
using GyrText::BidiProcIF;
using ZuCommonNS::ZuNode;

namespace {

FObject* parentOf(const ZuNode* node)
{
    return zu_cast<FObject>(node->getParentNode());
}

// The first formatting object from `node` on among its siblings, `node` included.
FObject* objectFrom(ZuNode* node)
{
    for (; node; node = node->getNextSibling())
        if (auto* fo = zu_cast<FObject>(node))
            return fo;
    return nullptr;
}

ZuName directionOfLevel(int level)
{
    return (level & 1) ? name::rtl : name::ltr;
}

// The level an inserted override keeps; -1 for any other object.
int storedLevel(const FObject* fo)
{
    const BidiOverrideImpl* record = fo->getBidiOverrideImpl();
    return record ? record->level : -1;
}

int levelOf(FObject* fo)
{
    if (isBlockFromChild(fo))
        return fo->getDirection() == name::rtl ? 1 : 0;
    return storedLevel(fo);
}

// The nearest ancestor that holds a run of one level: an inserted override, or what ends the run.
FObject* getFOBidiOverrideOrBlock(const FObject* fo)
{
    for (FObject* ancestor = parentOf(fo); ancestor; ancestor = parentOf(ancestor))
        if (ancestor->isAutoIns() || isBlockFromChild(ancestor))
            return ancestor;
    return nullptr;
}

// A left-to-right block stands at level 0; a right-to-left one is never the level of the content it holds, which
// always sits in an override of its own.
bool isSameBidiLevelFO(FObject* holder, int level)
{
    if (isBlockFromChild(holder))
        return level == 0 && holder->getDirection() == name::ltr;
    return storedLevel(holder) == level;
}

bool isLevelUpFO(FObject* holder, int level)
{
    return isBlockFromChild(holder) || level > storedLevel(holder);
}

// Whether a sibling stops a run being moved: a block, or what starts a paragraph of its own (a leader does not, nor
// what is laid out away from the run and passed over by it).
bool isBlockFromBrother(ZuNode* node)
{
    auto* fo = zu_cast<FObject>(node);
    if (!fo)
        return false;
    if (fo->isCSS() && !fo->asBidiProcIF(false))
        return !BidiTree::standsOutOfLine(fo);
    if (fo->isBidiBlock() || (fo->isBidiBlockEtc() && fo->getFOName() != name::leader))
        return true;
    return !fo->isCSS() && fo->isBlock();
}

// The direction an object gives itself (for a CSS element, in either of the property's names); none otherwise.
ZuName explicitDirectionOf(const FObject* fo)
{
    for (FPName property : {fp::direction, cssPropertyName(name::direction)})
        if (fo->hasExplicitProperty(property))
            return fo->getExplicitProperty(property).getNameValue();
    return {};
}

// CSS generated content that a cut text leaves behind is finished against the first element it lands in.
void finishPending(BidiElement*& pending, FObject* element)
{
    if (!pending)
        return;
    pending->finishBidiCssPendingElement(element);
    pending = nullptr;
}

// --- Erasing the edges of split pieces.

void setZero(FObject* fo, std::initializer_list<FPName> properties)
{
    const ZuValue zero{ZuLength(0.0f)};
    for (FPName property : properties)
        fo->setResultProperty(property, zero);
}

void eraseStartSpacing(FObject* fo)
{
    if (!isBlockFromChild(fo))
        setZero(fo, {fp::space_start, fp::start_indent, fp::padding_start, fp::border_start_width});
}

void eraseEndSpacing(FObject* fo)
{
    if (!isBlockFromChild(fo))
        setZero(fo, {fp::space_end, fp::end_indent, fp::padding_end, fp::border_end_width});
}

void eraseAllSpacing(FObject* fo)
{
    if (isBlockFromChild(fo))
        return;
    eraseStartSpacing(fo);
    eraseEndSpacing(fo);
    fo->clearFlag(FOFlag::MarginSpecified);
    setZero(fo, {fp::width, fp::space_after, fp::space_before, fp::padding_after, fp::padding_before,
                 fp::border_after_width, fp::border_before_width});
}

// --- Tree operations.

// Whether nothing that precedes `object` in `parent` has content: text, a leader, an object that stands as one.
bool isEmptySubtree(ZuNode* node)
{
    if (auto* fo = zu_cast<FObject>(node)) {
        if (fo->getFOName() == name::leader || !fo->getText().isEmpty())
            return false;
    }
    for (ZuNode* child = node->getFirstChild(); child; child = child->getNextSibling())
        if (!isEmptySubtree(child))
            return false;
    return true;
}

bool isEmptyBefore(FObject* parent, const ZuNode* object)
{
    for (ZuNode* node = parent->getFirstChild(); node && node != object; node = node->getNextSibling())
        if (!isEmptySubtree(node))
            return false;
    return true;
}

// The first of `from` and its following siblings that stops a run; null when none does.
ZuNode* firstStopFrom(ZuNode* from)
{
    for (ZuNode* node = from; node; node = node->getNextSibling())
        if (isBlockFromBrother(node))
            return node;
    return nullptr;
}

// The copy that takes an element's content from a block inside it on goes on in the element's embedding. The copy's
// own properties no longer say it (the element's adapter took them off before the copy was made), and its text
// after the block is resolved only when the copy is formatted: it opens the embedding then, as the element did.
void continueEmbedding(FObject* rest, FObject* element)
{
    BidiProcIF* source = element->asBidiProcIF(false);
    BidiProcIF* piece = rest->asBidiProcIF(false);
    if (auto* override = dynamic_cast<BidiProcFOBidiOverride*>(piece))
        override->continueEmbeddingOf(dynamic_cast<const BidiProcFOBidiOverride*>(source));
    else if (auto* box = dynamic_cast<BidiProcCSSInlineOrBdoElement*>(piece))
        box->continueEmbeddingOf(dynamic_cast<const BidiProcCSSInlineOrBdoElement*>(source));
}

// Makes `object` a child of its ancestor `target` by splitting every element in between; answers the node that
// is now target's child and starts with object's content. `isEmpty` says, and learns, whether the pieces left
// before the cut hold no content.
FObject* liftFO(FObject* object, FObject* target, bool& isEmpty, BidiElement*& pending)
{
    for (FObject* parent = parentOf(object); parent && parent != target; parent = parentOf(object)) {
        if (isEmpty)
            isEmpty = isEmptyBefore(parent, object);
        FObject* grandparent = parentOf(parent);
        if (!grandparent)
            break;
        FObject* before = objectFrom(parent->getNextSibling());
        ZuNode* stop = firstStopFrom(object);
        if (parent->isAutoIns()) {
            // An inserted override is no element of the document: its content leaves it whole.
            for (ZuNode* node = object; node && node != stop;) {
                ZuNode* next = node->getNextSibling();
                const ZuPtr<ZuNode> keep(node);
                grandparent->insertBefore(node, before);
                node = next;
            }
            finishPending(pending, grandparent);
            continue;
        }
        ZuPtr<BidiElement> made = parent->makeBidiUncle();
        auto* uncle = zu_cast<FObject>(made.get());
        if (!uncle)
            break;
        grandparent->insertBefore(uncle, before);
        GyrText::QmBidiManager::moveToChild(object, uncle, stop);
        for (ZuNode* moved = uncle->getFirstChild(); moved; moved = moved->getNextSibling())
            if (auto* element = zu_cast<FObject>(moved); element && element->hasPendingElement())
                element->finishBidiCssPendingElement(uncle);
        // A block inside the element goes, with all that follows it, into a copy of its own.
        if (stop) {
            ZuPtr<BidiElement> rest = parent->makeBidiUncle();
            if (auto* third = zu_cast<FObject>(rest.get())) {
                grandparent->insertBefore(third, uncle->getNextSibling());
                GyrText::QmBidiManager::moveToChild(stop, third, nullptr);
                continueEmbedding(third, parent);
            }
        }
        BidiProcIF* copyAdapter = uncle->asBidiProcIF(false);
        if (BidiProcIF* sourceAdapter = parent->asBidiProcIF(false); copyAdapter && sourceAdapter)
            copyAdapter->cloneAdjustment(sourceAdapter, isEmpty, false);
        finishPending(pending, uncle);
        object = uncle;
    }
    return object;
}

// A new inserted override before `before`, in its parent.
FObject* insertOverride(ZuNode* before, ZuName unicodeBidi, int level)
{
    ZuNode* parent = before ? before->getParentNode() : nullptr;
    auto* tree = parent ? zu_cast<GyrText::BidiDocument>(parent->getOwnerDocument()) : nullptr;
    if (!tree)
        return nullptr;
    ZuPtr<BidiElement> made = tree->createBidiOverrideElement();
    auto* wrapper = zu_cast<FObject>(made.get());
    if (!wrapper)
        return nullptr;
    parent->insertBefore(wrapper, before);
    wrapper->applyBidiCssRules();
    wrapper->setExplicitProperty(fp::unicode_bidi, ZuValue(unicodeBidi));
    wrapper->setExplicitProperty(fp::direction, ZuValue(directionOfLevel(level)));
    wrapper->setBidiLevel(level);
    wrapper->setAutoIns();
    return wrapper;
}

// Whether an earlier walk resolved the text of `node`, and placed it for its levels: every text inside it is read
// and levelled, and it holds one at least. A walk that resumes before it reads nothing of it again.
bool resolvedEarlier(ZuNode* node)
{
    bool anyText = false;
    std::vector<ZuNode*> open{node};
    while (!open.empty()) {
        ZuNode* at = open.back();
        open.pop_back();
        if (auto* text = zu_cast<TextFO>(at)) {
            BidiProcIF* adapter = text->asBidiProcIF(false);
            if (!text->isBidiDone() || !adapter || !adapter->isAllRead())
                return false;
            anyText = true;
            continue;
        }
        for (ZuNode* child = at->getFirstChild(); child; child = child->getNextSibling())
            open.push_back(child);
    }
    return anyText;
}

// Wraps `node` and the siblings after it in a new override of `level`, up to what stops the run: a block, an
// element whose content starts with one, or content an earlier walk resolved, which keeps the levels and the
// place it was given (a walk resuming at a ::first-letter made again reads the letter alone: swept into the
// letter's run, the rest of its line took the letter's level).
FObject* wrap(FObject* node, int level, BidiElement*& pending)
{
    FObject* wrapper = insertOverride(node, name::embed, level);
    if (!wrapper)
        return nullptr;
    finishPending(pending, wrapper);
    for (ZuNode* at = node; at && !isBlockFromBrother(at) && (at == node || !resolvedEarlier(at));) {
        ZuNode* next = at->getNextSibling();
        const ZuPtr<ZuNode> keep(at);
        wrapper->appendChild(at);
        const FObject* following = objectFrom(next);
        FObject* firstChild = following ? following->getFirstChildFO() : nullptr;
        if (firstChild && isBlockFromBrother(firstChild) && !BidiTree::standsOutOfLine(following))
            break;
        at = next;
    }
    return wrapper;
}

// Raises `object` to `level` under `target`. Right under a block, an even level above 1 stands inside the
// right-to-left embedding that it is nested in.
void upFOBidiLevel(FObject* object, FObject* target, int level, bool isEmpty, BidiElement*& pending)
{
    FObject* top = liftFO(object, target, isEmpty, pending);
    FObject* wrapper = wrap(top, level, pending);
    if (!wrapper || level <= 1 || !isBlockFromBrother(target))
        return;
    if (FObject* outer = insertOverride(wrapper, name::embed, 1)) {
        const ZuPtr<ZuNode> keep(wrapper);
        outer->appendChild(wrapper);
    }
}

// Lowers `object` to `level` from the holder `start`: up to the holder of that level or below, where it stands
// at its place or in an override of its own.
void downFOBidiLevel(FObject* object, FObject* start, int level, bool isEmpty, BidiElement*& pending)
{
    FObject* holder = start;
    while (holder && !isBlockFromChild(holder) && !(holder->isAutoIns() && storedLevel(holder) <= level))
        holder = getFOBidiOverrideOrBlock(holder);
    if (!holder)
        return;
    if (isBlockFromBrother(holder) && level > 0) {
        upFOBidiLevel(object, holder, level, isEmpty, pending);
        return;
    }
    FObject* top = liftFO(object, holder, isEmpty, pending);
    if (!isSameBidiLevelFO(holder, level))
        wrap(top, level, pending);
}

// Gives `object` the level, raising or lowering it from its holder; false when it has that level already.
bool relevel(FObject* object, int level, bool isEmpty, BidiElement* pending = nullptr)
{
    FObject* holder = getFOBidiOverrideOrBlock(object);
    if (!holder || isSameBidiLevelFO(holder, level))
        return false;
    if (isLevelUpFO(holder, level))
        upFOBidiLevel(object, holder, level, isEmpty, pending);
    else
        downFOBidiLevel(object, holder, level, isEmpty, pending);
    return true;
}

// The change starts after this node: the next node is lifted to, or re-levelled for, the new level. A lift alone
// counts as a change unless `liftChanges` is false.
BidiProcIF* continueAtNext(BidiProcIF* self, int level, bool& changed, bool liftChanges = true)
{
    BidiProcIF* next = self->getNextBidiNode(false);
    auto* object = next ? zu_cast<FObject>(next->asNode()) : nullptr;
    if (!object)
        return next;
    FObject* holder = getFOBidiOverrideOrBlock(object);
    if (!holder)
        return next;
    if (isSameBidiLevelFO(holder, level)) {
        bool isEmpty = true;
        BidiElement* pending = nullptr;
        const bool lifted = liftFO(object, holder, isEmpty, pending) != object;
        changed = liftChanges && lifted;
    } else {
        changed = relevel(object, level, false);
    }
    return next;
}

} // namespace

// --- Level changes, per adapter.

BidiProcIF* BidiProcFOInlineElement::changeBidiLevel(int level, int, bool, bool& changed, bool)
{
    changed = relevel(m_fo, level, false);
    return this;
}

BidiProcIF* BidiProcFOBidiOverride::changeBidiLevel(int level, int, bool, bool& changed, bool)
{
    changed = false;
    if (m_fo->isAutoIns())
        return storedLevel(m_fo) == level ? this : continueAtNext(this, level, changed);
    FObject* holder = getFOBidiOverrideOrBlock(m_fo);
    if (!holder || isSameBidiLevelFO(holder, level))
        return this;
    changed = relevel(m_fo, level, false);
    return getNextBidiNode(false);
}

// A box of the document is re-levelled as an inline element; an inserted override as fo:bidi-override's are.
BidiProcIF* BidiProcCSSInlineOrBdoElement::changeBidiLevel(int level, int offset, bool override, bool& changed,
                                                           bool wrapInPlace)
{
    if (!m_fo->isAutoIns())
        return BidiProcFOInlineElement::changeBidiLevel(level, offset, override, changed, wrapInPlace);
    changed = false;
    return storedLevel(m_fo) == level ? this : continueAtNext(this, level, changed, false);
}

// The unit is re-levelled as a whole where its object is; a change after it is the next node's.
BidiProcIF* BidiProcCSSContentContainer::changeBidiLevel(int level, int offset, bool, bool& changed, bool)
{
    changed = false;
    setBidiLevel(level);
    FObject* holder = getFOBidiOverrideOrBlock(m_fo);
    if (!holder || isSameBidiLevelFO(holder, level))
        return this;
    if (offset >= m_text.length())
        return continueAtNext(this, level, changed);
    changed = relevel(m_fo, level, true);
    return this;
}

BidiProcIF* BidiProcFOGraphicElement::changeBidiLevel(int level, int offset, bool, bool& changed, bool)
{
    changed = false;
    setBidiLevel(level);
    FObject* holder = getFOBidiOverrideOrBlock(m_fo);
    if (!holder || isSameBidiLevelFO(holder, level))
        return this;
    if (offset >= 1)
        return continueAtNext(this, level, changed);
    changed = relevel(m_fo, level, true);
    return this;
}

BidiProcIF* BidiProcFOInlineContainer::changeBidiLevel(int level, int offset, bool, bool& changed, bool)
{
    changed = false;
    FObject* holder = getFOBidiOverrideOrBlock(m_fo);
    const bool leader = m_fo->getFOName() == name::leader;
    // A leader against the direction of the level keeps the level of what holds it, one below; in a left-to-right
    // paragraph that is the paragraph's own.
    if (leader && holder && (level & 1) != (static_cast<int>(m_fo->getWritingMode()) & 1))
        level = std::max(0, levelOf(holder) - 1);
    setBidiLevel(level);
    if (!holder || isSameBidiLevelFO(holder, level))
        return this;
    if (!leader && offset >= 1)
        return continueAtNext(this, level, changed);
    changed = relevel(m_fo, level, true);
    return leader ? nullptr : this;
}

BidiProcIF* BidiProcTextFO::changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace)
{
    changed = false;
    FObject* holder = getFOBidiOverrideOrBlock(m_fo);
    auto* text = zu_cast<TextFO>(m_fo);
    if (!holder || !text || isSameBidiLevelFO(holder, level))
        return this;

    // An fo:character stands as one object: its text is its character property, which refinement puts back, and
    // its properties and inline area are its own. It changes level whole, as an object that stands as one
    // character does; a cut would leave it its character and draw that again in a text of its parent's.
    if (text->isA(FOCharacter::s_typeID)) {
        if (offset >= 1)
            return continueAtNext(this, level, changed);
        changed = relevel(m_fo, level, true);
        return this;
    }

    // The node keeps what comes before the cut; the rest goes into a new node of the new level after it.
    const icu::UnicodeString whole = getBidiText(true);
    const int32_t cut = whole.moveIndex32(0, offset);
    const bool inside = offset < whole.countChar32();
    const icu::UnicodeString head = inside ? icu::UnicodeString(whole, 0, cut) : whole;
    const icu::UnicodeString tail = inside ? icu::UnicodeString(whole, cut) : icu::UnicodeString();
    ZuNode* parent = text->getParentNode();
    auto* tree = parent ? parent->getOwnerDocument() : nullptr;
    if (!tree)
        return this;
    ZuPtr<ZuNode> made = tree->createTextNodeElement(tail, parent);
    auto* rest = zu_cast<TextFO>(made.get());
    if (!rest)
        return this;
    parent->insertBefore(rest, text->getNextSibling());
    const bool untreated = text->hasComputedProperty(fp::untreated_text);
    text->setText(head);
    if (untreated) {
        text->setComputedProperty(fp::untreated_text, ZuValue(head, ZuCommonNS::ZuUnitType::quotedString));
        rest->setComputedProperty(fp::untreated_text, ZuValue(tail, ZuCommonNS::ZuUnitType::quotedString));
    }
    if (BidiProcIF* restAdapter = rest->asBidiProcIF(false))
        restAdapter->setBidiLevel(level);
    BidiElement* pending = text->prepareBidiCssPendingElement(rest, head.isEmpty(), tail.isEmpty());

    if (!wrapInPlace) {
        if (isLevelUpFO(holder, level))
            upFOBidiLevel(rest, holder, level, head.isEmpty(), pending);
        else
            downFOBidiLevel(rest, holder, level, head.isEmpty(), pending);
        changed = true;
    } else {
        // While reflowing the tree stays as it is: the new node gets an override of its own where it stands, once
        // it has left the inserted overrides that end with it and hold a higher level, so that a text going back
        // and forth between two levels makes runs side by side, not each inside the last.
        for (FObject* around = holder;
             around->isAutoIns() && storedLevel(around) > level && parentOf(rest) == around && !rest->getNextSibling();
             around = holder) {
            FObject* outer = parentOf(around);
            if (!outer)
                break;
            const ZuPtr<ZuNode> keep(rest);
            outer->insertBefore(rest, around->getNextSibling());
            finishPending(pending, outer);
            holder = getFOBidiOverrideOrBlock(rest);
            changed = true;
            if (!holder)
                return rest->asBidiProcIF(false);
        }
        const int holderLevel = levelOf(holder);
        const ZuName unicodeBidi = override ? name::bidi_override : name::embed;
        if ((level & 1) != (holderLevel & 1)) {
            if (FObject* wrapper = insertOverride(rest, unicodeBidi, holderLevel + 1)) {
                finishPending(pending, wrapper);
                const ZuPtr<ZuNode> keep(rest);
                wrapper->appendChild(rest);
                changed = true;
            }
        }
    }
    return rest->asBidiProcIF(false);
}

// --- The edges of split pieces.

namespace {

// What a piece of a split element knows of its edges: whether it is the element as parsed, and whether it still
// shows the element's start edge. Null for a source of another kind.
struct SplitEdges
{
    bool* asParsed = nullptr;
    bool* startEdge = nullptr;
};

// The edges of an element split in two: `copy` is the later piece, `source` the earlier.
void shareSplitEdges(FObject* copy, SplitEdges copyEdges, BidiProcIF* source, SplitEdges sourceEdges, bool sourceEmpty)
{
    *copyEdges.asParsed = false;
    // A copy always has its source: the analyzer takes the source for null where it is of another kind.
    auto* sourceFO = zu_cast<FObject>(source->asNode()); // NOLINT(clang-analyzer-core.CallAndMessage)
    if (!sourceFO)
        return;
    if (sourceEmpty) {
        // The piece before the cut is empty: it loses every edge, and this piece starts the element, unless the
        // source itself was a continuation.
        if (sourceEdges.asParsed && !*sourceEdges.asParsed && !*sourceEdges.startEdge) {
            eraseStartSpacing(copy);
            copy->setFlag(FOFlag::BidiContinuation);
            *copyEdges.startEdge = false;
        }
        if (sourceEdges.startEdge)
            *sourceEdges.startEdge = false;
        eraseAllSpacing(sourceFO);
        return;
    }
    eraseStartSpacing(copy);
    copy->setFlag(FOFlag::BidiContinuation);
    *copyEdges.startEdge = false;
    eraseEndSpacing(sourceFO);
    sourceFO->setFlag(FOFlag::BidiCutAtEnd);
}

// A pseudo-element's pieces never repeat its generated content: the earlier is cut at its end, the later continues.
void markPseudoElementCut(FObject* copy, BidiProcIF* source)
{
    if (!copy->isPseudoElement())
        return;
    copy->setFlag(FOFlag::BidiContinuation);
    if (auto* sourceFO = zu_cast<FObject>(source->asNode()))
        sourceFO->setFlag(FOFlag::BidiCutAtEnd);
}

} // namespace

void BidiProcFOInlineElement::cloneAdjustment(BidiProcIF* source, bool sourceEmpty, bool)
{
    auto* original = dynamic_cast<BidiProcFOInlineElement*>(source);
    const SplitEdges sourceEdges = original ? SplitEdges{&original->m_asParsed, &original->m_startEdge} : SplitEdges{};
    shareSplitEdges(m_fo, {&m_asParsed, &m_startEdge}, source, sourceEdges, sourceEmpty);
}

void BidiProcCSSInlineOrBdoElement::cloneAdjustment(BidiProcIF* source, bool sourceEmpty, bool unit)
{
    // The pieces together open and close the embedding once: the first opens it, the last closes it.
    if (auto* original = dynamic_cast<BidiProcCSSInlineOrBdoElement*>(source)) {
        m_unicodeBidi = original->m_unicodeBidi;
        m_direction = original->m_direction;
        m_pushReported = true;
        m_popReported = original->m_popReported;
        original->m_popReported = true;
    }
    BidiProcFOInlineElement::cloneAdjustment(source, sourceEmpty, unit);
    markPseudoElementCut(m_fo, source);
}

void BidiProcCSSInlineOrBdoElement::continueEmbeddingOf(const BidiProcCSSInlineOrBdoElement* element)
{
    if (!element || m_fo->isAutoIns())
        return;
    m_unicodeBidi = element->m_unicodeBidi;
    m_direction = element->m_direction;
}

void BidiProcCSSContentContainer::cloneAdjustment(BidiProcIF* source, bool sourceEmpty, bool)
{
    auto* original = dynamic_cast<BidiProcCSSContentContainer*>(source);
    if (original) {
        // The unit goes with the copy: the piece left behind holds nothing more to read, nor the closing.
        m_unicodeBidi = original->m_unicodeBidi;
        m_direction = original->m_direction;
        m_readPos = original->m_readPos;
        m_levelSet = original->m_levelSet;
        m_text = original->m_text;
        original->m_levelSet = true;
        original->m_readPos = 0;
        m_popReported = original->m_popReported;
        original->m_popReported = true;
    }
    m_fo->removeExplicitProperty(fp::unicode_bidi);
    m_fo->removeExplicitProperty(cssPropertyName(name::unicode_bidi));
    m_fo->removeExplicitProperty(fp::direction);
    m_fo->removeExplicitProperty(cssPropertyName(name::direction));
    const SplitEdges sourceEdges = original ? SplitEdges{&original->m_asParsed, &original->m_startEdge} : SplitEdges{};
    shareSplitEdges(m_fo, {&m_asParsed, &m_startEdge}, source, sourceEdges, sourceEmpty);
    markPseudoElementCut(m_fo, source);
}

void BidiProcFOBidiOverride::continueEmbeddingOf(const BidiProcFOBidiOverride* element)
{
    if (!element || m_fo->isAutoIns())
        return;
    m_unicodeBidi = element->m_unicodeBidi;
    m_direction = element->m_direction;
    // A block in the copy carries the override on, as one in the element does.
    m_fo->setComputedProperty(fp::unicode_bidi, ZuValue(m_unicodeBidi));
}

void BidiProcFOBidiOverride::cloneAdjustment(BidiProcIF* source, bool, bool)
{
    m_asParsed = false;
    auto* original = dynamic_cast<BidiProcFOBidiOverride*>(source);
    if (!original)
        return;
    // The pieces together open and close the embedding once: the first opens it, the last closes it.
    m_unicodeBidi = original->m_unicodeBidi;
    m_direction = original->m_direction;
    if (!m_pushReported)
        m_pushReported = original->m_pushReported;
    if (!original->m_pushReported)
        original->m_pushReported = true;
    m_popReported = original->m_popReported;
    original->m_popReported = true;
    m_fo->setExplicitProperty(fp::direction, ZuValue(ZuName(name::inherit)));
}

// --- Inline containers and leaders.

void Bidi::preBidiProcessForContainer(FContext& context, FObject* container, GyrText::QmBidiManager* manager,
                                      ZuPtr<GyrText::QmBidiManager>& savedManager)
{
    BidiProcIF* adapter = container ? container->asBidiProcIF(false) : nullptr;
    GyrText::QmBidiManagerRev41IF* newer = manager ? manager->getRev41Interface() : nullptr;
    if (!adapter || !newer)
        return;
    // A container whose level is known has nothing more to do, unless it is generated content that overrides: the
    // paragraph's walk gave the unit its place, and its content has still to be held in the override.
    const auto* unit = dynamic_cast<const BidiProcCSSContentContainer*>(adapter);
    const bool overrides = unit && unit->overridesContent();
    const bool placed = unit ? unit->isLevelSet() : adapter->getBidiText(true).isEmpty();
    if (placed && !overrides) {
        // The content of an inline container is a paragraph of its own, in the container's direction, which an
        // override around the container does not reach.
        if (!unit && container->getFOName() != name::leader && newer->isOverriding()) {
            savedManager = ZuPtr<GyrText::QmBidiManager>(new GyrText::QmBidiManagerRev41IF(*newer));
            newer->pushEmbedReset(container->getWritingMode());
        }
        return;
    }

    // Resolve up to the container, and format again what that changed before and at it.
    if (!placed) {
        FObject* before = context.previousFO();
        const bool leaving = context.m_leaving;
        context.nextFO();
        if (newer->resolveBidi(adapter)) {
            context.setNextFO(before, leaving);
            context.nextFO();
            while (context.nextFormatting(container)) {
            }
        }
    }

    // The container's direction: its own, else the nearest one a document object gave, else its block's.
    // Generated content has the direction of the embedding it opens or stands in.
    ZuName direction = unit ? unit->getDirection() : explicitDirectionOf(container);
    for (FObject* ancestor = parentOf(container); ancestor && !direction; ancestor = parentOf(ancestor)) {
        if ((!ancestor->isAutoIns() && !explicitDirectionOf(ancestor).isEmpty()) || isBlockFromChild(ancestor))
            direction = ancestor->getDirection();
    }
    const bool rightToLeft = direction == name::rtl;

    // Its level: the next one of its direction above the current level, or 0 or 1 in a paragraph at level 0.
    const int current = std::max(0, placed ? unit->getLevel() : newer->getCurrentLevel());
    int level = 0;
    if (current == 0)
        level = rightToLeft ? 1 : 0;
    else if (current & 1)
        level = current + (rightToLeft ? 2 : 1);
    else
        level = current + (rightToLeft ? 1 : 2);

    savedManager = ZuPtr<GyrText::QmBidiManager>(new GyrText::QmBidiManagerRev41IF(*newer));
    // Generated content that overrides is ordered by its direction alone, as the content of any override is.
    newer->pushCurrentStatus({level, overrides ? (level & 1) : GyrText::QmBidiManager::NoOverride, false});
    newer->setLastLevel(level);
    if (container->hasContentContainerAdapter())
        newer->setCssPendingContent(true);

    // An inline table keeps its content where it is; other containers hold it at their level. Content that
    // starts with a block has a paragraph of its own.
    if (container->isCSS() && container->getDisplayPropertyValue() == name::inline_table)
        return;
    FObject* first = container->getFirstChildFO();
    if (level > 0 && first && !isBlockFromBrother(first)) {
        BidiElement* pending = nullptr;
        upFOBidiLevel(first, container, level, true, pending);
    }
}

} // namespace GyrEngine
