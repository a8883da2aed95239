// FObject::firstlineFormatting: the first line of a block formatted with the properties of a first-line object
// (fo:initial-property-set, ::first-line), which stands before the block's content.
//
// The object takes a deep copy of the content that follows it, so that the copy inherits the object's properties,
// and formats the copy until the block's first line is full. The content itself (the source) is followed step by
// step without making areas, and takes over from the second line on: the second line is emptied and the source
// begins it again, at the node and offset where the copy's second line began.
//
// Laid out again, the line is formatted from a fresh copy, except for the objects of the old copy that asked for the
// re-layout (a note or float placed from the first line, whose area waits to be met again by its object): they take
// their places in the new copy, so that the re-layout meets them again, as it meets every other object.
#include "areas/LineArea.h"
#include "areas/text/BidiOverrideImpl.h"
#include "areas/text/BidiTree.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "common/ZuTreeIterator.h"
#include "css/CssNames.h"
#include "css/FirstLetterPseudoElement.h"
#include "css/XcssElement.h"
#include "css/XcssText.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/DirectionalMarks.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"
#include "text/BidiProcIF.h"
#include "text/QmBidiManager.h"
#include "text/QmBidiManagerRev41IF.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuTreeIterator;

namespace {

FObject* asFO(ZuNode* node)
{
    FObject* fo = zu_cast<FObject>(node);
    return fo && fo->isFO() ? fo : nullptr;
}

bool isFirstLineObject(const FObject* fo)
{
    return fo->getFOName() == ZuCommonNS::name::initial_property_set || fo->isA(CssTypeId::firstLinePseudoElement);
}

// Whether laying a copy out may have made `fo` in it, which its source then does not hold: the call and the marker
// of a note, made as the note starts. Generated content is made before an object is formatted, which the source
// that follows the copy is brought to as well, so both hold it.
bool isMadeByLayout(const FObject* fo)
{
    if (!fo->isPseudoElement())
        return false;
    switch (fo->getLocalName()) {
    case ZuCommonNS::name::footnote_call:
    case ZuCommonNS::name::footnote_marker:
    case ZuCommonNS::name::sidenote_call:
    case ZuCommonNS::name::sidenote_marker:
        return true;
    default:
        return false;
    }
}

// The next (previous) visit of a formatting object inside the iterator's subtree, the subtree's root excluded; null
// past its end (before its start).
FObject* stepToFOInside(ZuTreeIterator& iterator, ZuNode* (ZuTreeIterator::*step)())
{
    for (ZuNode* node = (iterator.*step)(); node; node = (iterator.*step)()) {
        if (node == iterator.getRoot())
            return nullptr;
        if (FObject* fo = asFO(node))
            return fo;
    }
    return nullptr;
}

FObject* nextFOInside(ZuTreeIterator& iterator)
{
    return stepToFOInside(iterator, &ZuTreeIterator::nextNode);
}

FObject* previousFOInside(ZuTreeIterator& iterator)
{
    return stepToFOInside(iterator, &ZuTreeIterator::previousNode);
}

// The formatting objects of a subtree below `root` in document order, each once; `texts` keeps only text nodes.
// What laying the copy out may have made in it is left out with all it holds, so that a copy and its source list
// the same objects.
std::vector<FObject*> objectsBelow(const FObject* root, const FObject* from, bool texts)
{
    std::vector<FObject*> objects;
    ZuTreeIterator walk(const_cast<FObject*>(root), ZuTreeIterator::MODE_BOTH);
    if (from) {
        walk.setCurrentNode(const_cast<FObject*>(from), false);
        walk.previousNode();
    }
    for (ZuNode* node = walk.nextNode(); node; node = walk.nextNode()) {
        FObject* fo = asFO(node);
        if (!fo || fo == root || walk.isLeaving())
            continue;
        if (isMadeByLayout(fo))
            walk.setCurrentNode(fo, true);
        else if (!texts || fo->isText())
            objects.push_back(fo);
    }
    return objects;
}

bool isDirectionalMark(UChar32 c)
{
    switch (u_charDirection(c)) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
        return true;
    default:
        return false;
    }
}

// Generated content is made as its element is refined, which the elements of the content are only as they are
// formatted: a ::before of the block, met after the first-line object, has no text yet. Its text decides whether the
// content is restructured, and is restructured with it, so it is made first, with the context put back after, as
// bringing the source up to date does, so that nothing it counts counts twice.
void makeGeneratedContent(FContext& context, FObject* from)
{
    for (FObject* sibling = from; sibling; sibling = sibling->getNextSiblingFO()) {
        ZuTreeIterator walk(sibling, ZuTreeIterator::MODE_ENTERING);
        for (ZuNode* node = walk.nextNode(); node; node = walk.nextNode()) {
            auto* element = zu_cast<XcssElement>(node);
            if (!element || element->generatedContent || element->getExplicitContentProperty().isNull())
                continue;
            bool made = false;
            for (ZuNode* child = element->getFirstChild(); child && !made; child = child->getNextSibling())
                made = zu_cast<XcssText>(child) != nullptr;
            if (made)
                continue;
            FContextSave save(&context, true);
            element->refine();
            save.restore(&context);
        }
    }
}

// Content whose bidi resolution restructures the tree: right-to-left text, embeddings and overrides. The
// restructuring splits the inline ancestors of a text up to its block, and would carry a copy that it resolved out of
// the first-line object: such content is resolved before it is copied, and the copy takes what resolution left.
bool needsBidiRestructuring(const FObject* parent, const FObject* from)
{
    if (ZuCommonNS::isRightToLeft(parent->getWritingMode()))
        return true;
    for (const FObject* sibling = from; sibling; sibling = sibling->getNextSiblingFO()) {
        ZuTreeIterator walk(const_cast<FObject*>(sibling), ZuTreeIterator::MODE_ENTERING);
        for (ZuNode* node = walk.nextNode(); node; node = walk.nextNode()) {
            const FObject* fo = asFO(node);
            if (!fo)
                continue;
            if (fo->isBidiOverride())
                return true;
            if (fo->isText() && holdsDirectionalMark(fo->getText()))
                return true;
        }
    }
    return false;
}

// What bidi resolution left on `from`, given to `to`, its deep copy, so that the copy is not resolved again: a
// text's level and what its adapter has read, an inserted override's record, and on the elements of the run the
// mark that their resolution is done. The content of an inline container is a paragraph of its own, resolved where
// it is formatted.
void copyBidiState(FObject& from, FObject& to, bool inRun)
{
    if (const auto* text = zu_cast<TextFO>(&from)) {
        if (text->isBidiDone()) {
            to.bidiDone(text->getBidiLevel());
            GyrText::BidiProcIF* read = from.asBidiProcIF(false);
            if (GyrText::BidiProcIF* adapter = read ? to.asBidiProcIF(false) : nullptr)
                adapter->setReadPos(read->getReadPos());
        }
        return;
    }
    if (const BidiOverrideImpl* record = from.getBidiOverrideImpl())
        if (BidiOverrideImpl* copy = to.getBidiOverrideImpl()) {
            copy->autoInserted = record->autoInserted;
            copy->inactive = record->inactive;
            copy->level = record->level;
        }
    if (inRun)
        to.bidiDone(0);
    const bool childrenInRun = inRun && !BidiTree::isBlockFromChild(&from);
    ZuNode* b = to.getFirstChild();
    for (ZuNode* a = from.getFirstChild(); a && b; a = a->getNextSibling(), b = b->getNextSibling())
        if (FObject* original = asFO(a))
            if (FObject* copied = asFO(b))
                copyBidiState(*original, *copied, childrenInRun);
}

// Each text of the content beside its copy, in document order.
using TextCopies = std::vector<std::pair<const TextFO*, TextFO*>>;
void pairTexts(const FObject& from, FObject& to, TextCopies& pairs)
{
    if (const auto* text = zu_cast<TextFO>(&from)) {
        if (auto* copy = zu_cast<TextFO>(&to))
            pairs.emplace_back(text, copy);
        return;
    }
    ZuNode* b = to.getFirstChild();
    for (const ZuNode* a = from.getFirstChild(); a && b; a = a->getNextSibling(), b = b->getNextSibling())
        if (const auto* original = zu_cast<FObject>(a))
            if (auto* copied = zu_cast<FObject>(b))
                pairTexts(*original, *copied, pairs);
}

// Each ::first-letter of the copy names the copy of the text its original was split off, which the copy does not
// know of itself: a letter that took a text whole, which waits for later layout, leaves it empty, and a letter
// that did not know it was split off that text split another letter off the next one, a refinement of the copy
// writing the letter's text back into the empty one beside it ("11" for a page count of 1).
void nameSplitTexts(const FObject& from, FObject& to, const TextCopies& texts)
{
    if (const auto* letter = zu_cast<FirstLetterPseudoElement>(&from))
        if (auto* copy = zu_cast<FirstLetterPseudoElement>(&to); copy && letter->splitFrom)
            for (const auto& [original, copied] : texts)
                if (original == letter->splitFrom.get())
                    copy->splitFrom = copied;
    ZuNode* b = to.getFirstChild();
    for (const ZuNode* a = from.getFirstChild(); a && b; a = a->getNextSibling(), b = b->getNextSibling())
        if (const auto* original = zu_cast<FObject>(a))
            if (auto* copied = zu_cast<FObject>(b))
                nameSplitTexts(*original, *copied, texts);
}

// The texts of the copy take over what the texts of the content wait for (a page reference, a target's text).
void handPendingTexts(const TextCopies& pairs)
{
    const TextFO::CopyOf copyOf = [&pairs](const TextFO& text) -> TextFO* {
        for (const auto& [original, copy] : pairs)
            if (original == &text)
                return copy;
        return nullptr;
    };
    for (const auto& [original, copy] : pairs)
        original->handPendingTo(*copy, copyOf);
}

// Resolves the bidi levels of the content from `first` to the end of its parent, as formatting it would, so that
// its tree takes its final shape before it is copied: each inline element enters its embedding and resolves from
// where it stands, each text not yet resolved does, and each element leaves its embedding again. Inline containers
// hold paragraphs of their own, resolved where they are formatted, and a block ends the run.
void resolveBidiFrom(FContext& context, FObject* parent, FObject* first)
{
    GyrText::QmBidiManager* manager = context.getBidiManager();
    GyrText::QmBidiManagerRev41IF* newer = manager ? manager->getRev41Interface() : nullptr;
    if (!newer)
        return;
    ZuTreeIterator walk(parent, ZuTreeIterator::MODE_BOTH);
    walk.setCurrentNode(first, false);
    walk.previousNode();
    for (FObject* fo = nextFOInside(walk); fo; fo = nextFOInside(walk)) {
        // An element is what its cascade makes it, which it has not run yet.
        if (!fo->isText() && !walk.isLeaving())
            fo->applyBidiCssRules();
        GyrText::BidiProcIF* adapter = fo->asBidiProcIF(false);
        if (walk.isLeaving()) {
            if (adapter && !fo->isText()) {
                adapter->setVisitState(false);
                newer->popBidiProperty(adapter);
            }
            continue;
        }
        if (!adapter && !fo->isText())
            return;
        if (fo->isText()) {
            if (adapter && !fo->isBidiDone())
                newer->resolveBidi(adapter);
            continue;
        }
        if (BidiTree::isBlockFromChild(fo)) {
            walk.setCurrentNode(fo, true);
            continue;
        }
        newer->pushBidiProperty(adapter);
        newer->resolveBidi(adapter);
    }
}

// The elements of a copy that stand for elements of the content, in document order, the copy's root excluded: texts
// and what laying the copy out made in it are left out, so that two copies of the same content list the same
// elements.
std::vector<FObject*> copiedElements(FObject& copy)
{
    std::vector<FObject*> elements;
    ZuTreeIterator walk(&copy, ZuTreeIterator::MODE_BOTH);
    for (ZuNode* node = walk.nextNode(); node; node = walk.nextNode()) {
        FObject* fo = asFO(node);
        if (!fo || fo == &copy || walk.isLeaving() || fo->isText())
            continue;
        if (isMadeByLayout(fo))
            walk.setCurrentNode(fo, true);
        else
            elements.push_back(fo);
    }
    return elements;
}

// An object of the previous copy that asked for the re-layout under way, and its place among the copy's elements.
struct AwaitedObject
{
    std::size_t place;
    ZuPtr<FObject> object;
};

// Whether `fo` is a CSS footnote or side note that has been laid out: its call follows it.
bool isNoteLaidOut(const FObject& fo)
{
    const auto* next = zu_cast<FObject>(fo.getNextSibling());
    return next && (next->isA(CssTypeId::footnoteCallPseudoElement) || next->isA(CssTypeId::sidenoteCallPseudoElement));
}

// The objects of the copy laid out before that the layout waits to meet again: those that asked for a re-layout of
// their flow (Floater marks them), whose areas wait for them, and the notes, numbered as they were met. An object
// inside another such object goes with it.
std::vector<AwaitedObject> objectsAwaitedByReflow(FObject& copy)
{
    std::vector<AwaitedObject> awaited;
    const std::vector<FObject*> elements = copiedElements(copy);
    for (std::size_t place = 0; place < elements.size(); ++place) {
        FObject* fo = elements[place];
        if ((fo->hasFlag(FOFlag::FloatReflowRequested) || isNoteLaidOut(*fo)) &&
            (awaited.empty() || !fo->isDescendantOf(awaited.back().object.get())))
            awaited.push_back({place, ZuPtr<FObject>(fo)});
    }
    return awaited;
}

// Each awaited object takes the place of the element that stands for it in the new copy.
void putBackAwaitedObjects(FObject& copy, const std::vector<AwaitedObject>& awaited)
{
    if (awaited.empty())
        return;
    const std::vector<FObject*> elements = copiedElements(copy);
    for (const AwaitedObject& old : awaited) {
        FObject* fresh = old.place < elements.size() ? elements[old.place] : nullptr;
        ZuNode* parent = fresh ? fresh->getParentNode() : nullptr;
        if (parent && fresh->getLocalName() == old.object->getLocalName() &&
            fresh->getNamespaceUri() == old.object->getNamespaceUri())
            parent->replaceChild(old.object.get(), fresh);
    }
}

// The place in `untransformed` that `offset` of the copy's transformed text stands for: the first line's transform
// may make more than one character of one (a ligature in capitals is two letters).
int untransformedOffset(const FObject& copied, const UnicodeString& untransformed, int offset)
{
    for (int32_t at = 0; at < untransformed.length(); at = untransformed.moveIndex32(at, 1)) {
        UnicodeString shown(untransformed, 0, at);
        copied.transformText(shown);
        if (shown.length() >= offset)
            return at;
    }
    return untransformed.length();
}

class FirstLineFormatter
{
public:
    FirstLineFormatter(FObject& object, FObject* parent, FContext& context)
        : m_object(object), m_parent(parent), m_context(context)
    {
    }

    void run();

private:
    enum class Step
    {
        // The copy went on: see whether the first line is full.
        Made,
        // The copy is formatted to its end.
        CopyDone,
        // The loop left the copy (a restart at an object outside it): it goes on from where it was placed.
        Left,
    };

    // The copy of the following content becomes the object's children; false when nothing follows.
    bool copyFollowingContent();
    // One step of the main loop inside the copy, with page breaks held back.
    Step stepCopy();
    // The second line once the first one is full; null while it is not.
    LineArea* findSecondLine();
    // Moves the source on with the copy; true when the first line was closed and the source takes over from the
    // next object.
    bool keepSourceInStep();
    void bringUpToDate(FObject* source);
    void handOver(LineArea* second);
    // The source text cut at `offset` of `text`, which it takes; the new node of the rest, or null.
    FObject* splitText(FObject* source, const UnicodeString& text, int offset);
    // The source node that stands where the copy's `copied` stands, by its place among the text nodes (or among
    // all formatting objects, for an element).
    FObject* sourceOf(const FObject* copied) const;
    // Removes the areas still open for objects of the copy that do not lie on `line`; false when there were none.
    bool closeCopyAreasOutside(const Area* line);
    // The object's own end, once the source has taken over.
    void endObject();
    // The copy went to its end within the first line: the source that it showed is not formatted again.
    void endWithoutSplit();

    FObject& m_object;
    FObject* m_parent;
    FContext& m_context;
    FObject* m_firstSource = nullptr;
    // Walks the parent's subtree one step behind the copy.
    ZuTreeIterator m_source;
    ZuPtr<LineArea> m_firstLine;
    // The line tested last: the first line or what stands for it.
    ZuPtr<LineArea> m_testedLine;
};

void FirstLineFormatter::run()
{
    if (!copyFollowingContent())
        return;
    m_source = ZuTreeIterator(m_parent, ZuTreeIterator::MODE_BOTH);
    m_source.setCurrentNode(m_firstSource, false);
    m_source.previousNode();
    if (LineArea* line = m_context.m_currentLineArea.get(); line && line->getFObject() == m_parent)
        m_firstLine = line;

    for (;;) {
        switch (stepCopy()) {
        case Step::Made:
            break;
        case Step::CopyDone:
            endWithoutSplit();
            return;
        case Step::Left:
            return;
        }
        if (LineArea* second = findSecondLine()) {
            handOver(second);
            return;
        }
        if (keepSourceInStep())
            return;
    }
}

bool FirstLineFormatter::copyFollowingContent()
{
    m_firstSource = m_object.getNextSiblingFO();
    if (!m_firstSource || !m_parent)
        return false;
    const std::vector<AwaitedObject> awaited = objectsAwaitedByReflow(m_object);
    makeGeneratedContent(m_context, m_firstSource);
    const bool resolved = needsBidiRestructuring(m_parent, m_firstSource);
    if (resolved) {
        m_object.removeAllChildNodes();
        resolveBidiFrom(m_context, m_parent, m_firstSource);
        // Resolution may have put an override in front of the content.
        m_firstSource = m_object.getNextSiblingFO();
        if (!m_firstSource)
            return false;
    }
    m_object.removeAllChildNodes();
    TextCopies texts;
    for (FObject* source = m_firstSource; source; source = source->getNextSiblingFO()) {
        ZuPtr<ZuNode> copied = source->cloneNode(true);
        m_object.appendChild(copied.get());
        if (auto* copy = asFO(copied.get())) {
            if (resolved)
                copyBidiState(*source, *copy, true);
            pairTexts(*source, *copy, texts);
        }
    }
    for (FObject *source = m_firstSource, *copy = m_object.getFirstChildFO(); source && copy;
         source = source->getNextSiblingFO(), copy = copy->getNextSiblingFO())
        nameSplitTexts(*source, *copy, texts);
    handPendingTexts(texts);
    putBackAwaitedObjects(m_object, awaited);
    return true;
}

FirstLineFormatter::Step FirstLineFormatter::stepCopy()
{
    FObject* answer = nullptr;
    {
        const ZuCommonNS::ZuScopedValue noPageBreak(m_context.m_noPageBreak, true);
        answer = m_context.nextFormatting(&m_object);
    }
    if (!answer)
        return Step::CopyDone;
    // A step that ends outside the copy left it: a restart at an object outside, or a re-layout caught in the step,
    // which formatted the line again from a copy of its own and went on past it.
    if (!answer->isDescendantOf(&m_object))
        return Step::Left;
    FObject* current = m_context.m_currentFO;
    if (answer == current)
        return Step::Made;
    if (!current)
        return Step::CopyDone;
    if (!current->isDescendantOrSelfOf(&m_object))
        return Step::Left;
    // The loop jumped ahead (a skipped subtree): the source follows the copy to where the loop stands. A jump
    // back (boxes put in front of an element of the copy, where the loop restarts), or a copy that has grown
    // past the source, leaves the source where it is: the rest of the copy is still formatted.
    ZuTreeIterator copy(&m_object, ZuTreeIterator::MODE_BOTH);
    copy.setCurrentNode(answer, false);
    ZuTreeIterator source = m_source;
    while (copy.getCurrentNode() != current || copy.isLeaving() != m_context.m_leaving)
        if (!nextFOInside(copy) || !nextFOInside(source))
            return Step::Made;
    m_source = source;
    return Step::Made;
}

LineArea* FirstLineFormatter::findSecondLine()
{
    LineArea* line = m_firstLine && m_firstLine->getParentNode() ? m_firstLine.get() : nullptr;
    if (!line) {
        line = m_context.m_currentLineArea.get();
        if (line && line->hasFlag(AreaFlag::HasPrevious))
            line = zu_cast<LineArea>(line->getFirstContinued());
    }
    m_testedLine = line;
    if (!line)
        return nullptr;
    if (!line->hasFlag(AreaFlag::HasNext))
        return line->splitLineArea(true, 0, false);
    ZuPtr<LineArea> second(zu_cast<LineArea>(line->getNextContinued()));
    if (!second)
        return nullptr;
    // Only the second line is kept: the source lays out everything after the first one again.
    while (Area* later = second->getNextContinued()) {
        const bool holdsCurrent = m_context.m_currentArea && m_context.m_currentArea->isDescendantOrSelfOf(later);
        m_context.removeArea(later);
        if (holdsCurrent) {
            m_context.m_currentArea = second.get();
            m_context.m_currentLineArea = second;
        }
    }
    return second.get();
}

bool FirstLineFormatter::keepSourceInStep()
{
    FObject* source = nextFOInside(m_source);
    if (source && !source->isText() && !m_source.isLeaving())
        bringUpToDate(source);
    if (!m_testedLine || !m_testedLine->isFinished())
        return false;
    // The first line was closed by what the copy met (a nested block): the source goes on from there, and an
    // object whose copy had begun is begun again.
    if (closeCopyAreasOutside(nullptr))
        previousFOInside(m_source);
    FObject* next = nextFOInside(m_source);
    endObject();
    if (next)
        m_context.setNextFO(next, m_source.isLeaving());
    else
        m_context.setNextFO(m_parent, true);
    return true;
}

// The source object takes the state that its before hook gives it (refined, cascaded, its generated content made),
// and the context is put back as it was, so that nothing the source did counts twice.
void FirstLineFormatter::bringUpToDate(FObject* source)
{
    FContextSave save(&m_context, true);
    m_context.m_openChangeBars = save.getSaved()->m_openChangeBars;
    ZuPtr<Area> savedCurrent = save.getSaved()->m_currentArea;
    m_context.setCurrentFO(source, false);
    try {
        source->beforeFormatting();
    } catch (FObject*) {
        // A restart asked for by the source: the copy has made its own, and the context goes back anyway.
    }
    Area* opened = nullptr;
    for (Area* area = m_context.m_currentArea.get(); area && area != savedCurrent.get(); area = area->getParentArea())
        opened = area;
    if (opened && savedCurrent && opened->getParentArea() == savedCurrent.get())
        m_context.removeArea(opened);
    save.restore(&m_context);
}

bool FirstLineFormatter::closeCopyAreasOutside(const Area* line)
{
    Area* outermost = nullptr;
    for (Area* area = m_context.m_currentArea.get(); area && area != line; area = area->getParentArea()) {
        const FObject* generator = area->getFObject();
        // A finished area is the first line's, which it keeps (a break inside nested inlines leaves the context
        // standing in their finished pieces).
        if (!generator || !generator->isDescendantOf(&m_object) || area->isFinished())
            break;
        outermost = area;
    }
    if (!outermost || (line && outermost->isDescendantOf(line)))
        return false;
    while (m_context.m_currentArea && m_context.m_currentArea.get() != outermost)
        m_context.finishArea();
    m_context.finishArea();
    m_context.removeArea(outermost);
    return true;
}

void FirstLineFormatter::endObject()
{
    m_context.setCurrentFO(&m_object, false);
    m_object.endFormatting();
    m_object.afterFormatting();
}

FObject* FirstLineFormatter::sourceOf(const FObject* copied) const
{
    const bool text = copied->isText();
    const std::vector<FObject*> copies = objectsBelow(&m_object, nullptr, text);
    const std::vector<FObject*> sources = objectsBelow(m_parent, m_firstSource, text);
    for (std::size_t i = 0; i < copies.size() && i < sources.size(); ++i)
        if (copies[i] == copied)
            return sources[i];
    // What the copy laid out changed its tree (a note moved out of the line): the content not yet formatted is the
    // same in both, counted from the end.
    const auto at = std::find(copies.begin(), copies.end(), copied);
    const auto fromEnd = static_cast<std::size_t>(copies.end() - at);
    if (at != copies.end() && fromEnd <= sources.size())
        return sources[sources.size() - fromEnd];
    return nullptr;
}

void FirstLineFormatter::handOver(LineArea* secondLine)
{
    ZuPtr<LineArea> second(secondLine);
    second->setBreakMark(LineBreakMark::FirstLineAlone);

    // Where the second line begins: past the pieces of areas that go on from the first line.
    std::vector<ZuPtr<Area>> continuing;
    InlineProgressItem item(second->getFirstChildArea(), ProgressItem::ItemType::Open);
    while (!item.isNone() && item.getType() == ProgressItem::ItemType::Open && !item.getArea()->isTextArea() &&
           item.getArea()->hasFlag(AreaFlag::HasPrevious)) {
        continuing.emplace_back(item.getEditableArea());
        item.nextItem();
    }
    int offset = 0;
    UnicodeString copiedText;
    // A preserved space that begins the second line is kept; one that the break left in front of it is not.
    bool spaceShown = false;
    FObject* copied = item.isNone() ? nullptr : item.getEditableArea()->getFObject();
    if (const auto* text = zu_cast<TextArea>(item.getArea()); text && copied && copied->isText()) {
        offset = text->getSourceOffset();
        copiedText = copied->getText();
        spaceShown = text->getText().startsWith(UnicodeString(u" "));
    }
    FObject* source = copied && copied->isDescendantOf(&m_object) ? sourceOf(copied) : nullptr;

    // The previous pieces of the continuing areas, to be linked to the source's areas in the second line. They are
    // taken once the copy's areas outside the line are closed and removed, so that none of them is a removed piece.
    closeCopyAreasOutside(second.get());
    std::vector<Area*> previousPieces;
    for (const ZuPtr<Area>& area : continuing)
        if (area->getFObject() != &m_object && area->getPreviousContinued())
            previousPieces.push_back(area->getPreviousContinued());
    while (Area* child = second->getFirstChildArea())
        m_context.removeArea(child);
    second->contentAmount() = QmLengthRange::fixed(0.0f);
    m_context.m_currentTextArea = nullptr;
    if (second->isFinished()) {
        m_context.beginArea(second.get());
    } else {
        m_context.m_currentLineArea = second;
        m_context.m_currentArea = second.get();
    }

    if (!source) {
        // Nothing of the copy begins the second line: the source goes on after the step it has reached.
        source = nextFOInside(m_source);
        if (!source) {
            endObject();
            m_context.setNextFO(m_parent, true);
            return;
        }
    }

    // The second line goes on inside the source's inline ancestors, outermost first.
    std::vector<FObject*> ancestors;
    for (FObject* up = source->getParentFO(); up && up != m_parent; up = up->getParentFO())
        ancestors.push_back(up);
    std::size_t linked = 0;
    for (auto up = ancestors.rbegin(); up != ancestors.rend(); ++up) {
        m_context.setCurrentFO(*up, false);
        Area* before = m_context.m_currentArea.get();
        (*up)->beforeFormatting();
        (*up)->startFormatting();
        Area* made = m_context.m_currentArea.get();
        if (made != before && made && made->getFObject() == *up && linked < previousPieces.size()) {
            Area* previous = previousPieces[linked++];
            previous->setNextContinued(made);
            made->setPreviousContinued(previous);
        }
    }

    // A text that the first line broke is cut at the break: the copy's text before its transform, without a space
    // left at the break. The node keeps what the first line showed and a node of the rest, formatted in the source's
    // own properties, goes on; every later re-layout then reads the places of its areas in the text that they show.
    if (offset > 0 && source->isText()) {
        const UnicodeString text = copied->getOrgText();
        if (text != copiedText)
            offset = untransformedOffset(*copied, text, offset);
        if (!spaceShown && offset < text.length() && text.charAt(offset) == u' ')
            ++offset;
        if (FObject* rest = splitText(source, text, std::min(offset, text.length())))
            source = rest;
    }

    endObject();
    m_context.setNextFO(source, false);
}

FObject* FirstLineFormatter::splitText(FObject* source, const UnicodeString& text, int offset)
{
    auto* node = zu_cast<TextFO>(source);
    TextFO* rest = node ? node->cutInTwo(UnicodeString(text, 0, offset), UnicodeString(text, offset)) : nullptr;
    if (!rest)
        return nullptr;
    // Both are treated afresh from the texts they now hold.
    for (TextFO* piece : {node, rest})
        if (piece->hasComputedProperty(fp::untreated_text))
            piece->setComputedProperty(fp::untreated_text, ZuValue());
    return rest;
}

void FirstLineFormatter::endWithoutSplit()
{
    m_context.setNextFO(&m_object, true);
    m_context.nextFormatting(nullptr);
    m_context.setNextFO(m_parent, true);
}

} // namespace

bool holdsDirectionalMark(const UnicodeString& text)
{
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        if (isDirectionalMark(text.char32At(i)))
            return true;
    return false;
}

bool FObject::isInFirstLineCopy() const
{
    for (const FObject* up = getParentFO(); up; up = up->getParentFO())
        if (isFirstLineObject(up))
            return true;
    return false;
}

void FObject::firstlineFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    // A first line nested in the copy of another (body::first-line and p::first-line on one line) only wraps what
    // follows it in that copy: the outer one formats the line, and the content inherits from both, nearest first.
    if (isInFirstLineCopy()) {
        while (ZuNode* next = getNextSibling())
            appendChild(next);
        return;
    }
    FirstLineFormatter(*this, getParentFO(), *context).run();
}

} // namespace GyrEngine
