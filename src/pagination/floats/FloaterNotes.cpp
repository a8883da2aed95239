// Floater: the footnotes and side notes of CSS pages. An element floated to the footnotes (side notes) leaves a
// call after itself and an anchor where it stood; its content goes into a note area of its own in the note flow
// that the page's master supplies (one float area of the page for footnotes, gathered at its foot), with the note's
// marker first. Ending the note resizes that flow and lays the main flow out again where the note flow takes room
// that the text above has already used.
#include "areas/Area.h"
#include "areas/AreaChildren.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "common/ZuNames.h"
#include "css/XcssDocument.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "traits/QmLengthRange.h"

#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

struct NoteKind
{
    ZuName callName;
    ZuName markerName;
    ZuName areaName;
};

const NoteKind s_footnote{name::footnote_call, name::footnote_marker, name::Footnote};
const NoteKind s_sidenote{name::sidenote_call, name::sidenote_marker, name::SideNote};

bool isCallOf(const ZuCommonNS::ZuNode* node, bool footnote)
{
    return footnote ? zu_cast<FootnoteCallPseudoElement>(const_cast<ZuCommonNS::ZuNode*>(node)) != nullptr
                    : zu_cast<SidenoteCallPseudoElement>(const_cast<ZuCommonNS::ZuNode*>(node)) != nullptr;
}

} // namespace

FObject* Floater::makeNoteCall(FObject& fo, bool footnote)
{
    if (FObject* call = noteCallAfter(fo, footnote))
        return call;
    auto* document = zu_cast<XcssDocument>(fo.getOwnerDocument());
    ZuCommonNS::ZuNode* parent = fo.getParentNode();
    if (!document || !parent)
        return nullptr;
    ZuPtr<XcssElement> call = document->createPseudoElement(footnote ? s_footnote.callName : s_sidenote.callName);
    auto* pseudo = zu_cast<XcssPseudoElement>(call.get());
    if (!pseudo)
        return nullptr;
    pseudo->owner = zu_cast<XcssElement>(&fo);
    pseudo->markerOwed = true;
    parent->insertBefore(pseudo, fo.getNextSibling());
    return pseudo;
}

FObject* Floater::noteCallAfter(const FObject& fo, bool footnote)
{
    const ZuCommonNS::ZuNode* from = &fo;
    ZuCommonNS::ZuNode* node = fo.getNextSibling();
    for (;;) {
        // Out of the overrides that end right after the note.
        while (!node) {
            const auto* inserted = zu_cast<FObject>(from->getParentNode());
            if (!inserted || !inserted->isAutoIns())
                return nullptr;
            from = inserted;
            node = inserted->getNextSibling();
        }
        if (isCallOf(node, footnote))
            return zu_cast<FObject>(node);
        // Into those that begin right after it.
        const auto* inserted = zu_cast<FObject>(node);
        if (!inserted || !inserted->isAutoIns() || !inserted->getFirstChild())
            return nullptr;
        node = inserted->getFirstChild();
    }
}

namespace {

// A zero-size anchor, begun and finished at once, in the current area (inline on an open line).
Area* leaveAnchor(FContext& context, FObject* fo)
{
    const bool inLine = context.m_currentLineArea != nullptr;
    ZuPtr<Area> anchor = fo->generateArea(inLine ? name::InlineAnchor : name::BlockAnchor, context.m_currentArea.get());
    if (!anchor)
        return nullptr;
    anchor->setIPDim(0.0f);
    anchor->setBPDim(0.0f);
    context.beginArea(anchor.get());
    context.finishArea();
    return anchor.get();
}

// Notes this object made in the flow before (the flow laid out again): the first of them and every area after it
// go. A footnote counts only once no page holds its citation, and of the footnotes after it only those whose
// citations no page holds go too: one cited on a page stands, made already in this layout or kept by it.
void removeStaleNotes(FContext& context, Area* flow, const FObject* fo, bool footnote)
{
    const auto citationGone = [](const Area* child) {
        const auto* note = zu_cast<FootnoteArea>(child);
        return note && !note->isCitedOnAPage();
    };
    Area* stale = nullptr;
    for (Area* child = flow->getFirstChildArea(); child && !stale; child = child->getNextSiblingArea())
        if (child->getFObject() == fo && (!footnote || citationGone(child)))
            stale = child;
    while (stale) {
        Area* next = stale->getNextSiblingArea();
        if (!footnote || citationGone(stale))
            context.removeArea(stale);
        stale = next;
    }
}

// The first footnote of the note flow cited after `fo`, or null. A footnote made again while one cited after it
// stands on (kept with its citation by the re-layout) goes before it: the footnotes of a page follow their calls.
Area* firstFootnoteCitedAfter(Area* flow, const FObject* fo)
{
    for (Area* child = flow->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<FootnoteArea>(child) && child->getFObject() && fo->isPrecedingOf(child->getFObject()))
            return child;
    return nullptr;
}

// Footnotes this object made before in the footnotes of the pages from the one before its citation's page on, whose
// citations have left the pages' tree, go too, and a note float left without footnotes with them. The cells of a row
// laid out in the row's first piece after a cell before them made the next page put their footnotes on that page;
// laid out again from that cell's rest on a later page, the row's later cells are taken back in every piece and make
// their footnotes anew on the page being made, while the one made before stood on in the footnotes of its page. A row
// that went on whole to the next page, laid out again there from its first cell, left the footnotes its first layout
// made at the foot of the page before.
void removeStaleFootnotesOfEarlierPages(FContext& context, const Area* flow, const FObject* fo, const Area* anchor)
{
    Area* first = anchor->getContainingPage();
    if (Area* before = first ? first->getPreviousSiblingArea() : nullptr; zu_cast<PageViewportArea>(before))
        first = before;
    for (Area* page = first; zu_cast<PageViewportArea>(page); page = page->getNextSiblingArea())
        for (Area* pageRef = page->getFirstChildArea(); pageRef; pageRef = pageRef->getNextSiblingArea())
            for (Area* viewport = pageRef->getFirstChildArea(); viewport; viewport = viewport->getNextSiblingArea())
                for (Area* region = viewport->getFirstChildArea(); region; region = region->getNextSiblingArea()) {
                    auto* holder = zu_cast<PageRegionReferenceArea>(region);
                    if (!holder)
                        continue;
                    const std::vector<ZuNPtr<FloatReferenceArea>> floats = holder->getFootnoteFloats();
                    for (const auto& notes : floats) {
                        if (notes.get() == flow)
                            continue;
                        bool removed = false;
                        for (Area* child = notes->getFirstChildArea(); child;) {
                            Area* next = child->getNextSiblingArea();
                            const auto* note = child->getFObject() == fo ? zu_cast<FootnoteArea>(child) : nullptr;
                            if (note && note->getAnchorArea() && !note->isCitedOnAPage()) {
                                context.removeArea(child);
                                removed = true;
                            }
                            child = next;
                        }
                        if (!removed)
                            continue;
                        if (notes->getFirstChildArea())
                            notes->refinish();
                        else
                            holder->deleteFloatReferenceArea(notes.get());
                    }
                }
}

// The floats this side note made before that stand in the flow of its call, or in a piece before it when the call
// moved on, other than `made`, its new one: the one it left beside the lines laid out again in the re-layout it
// asked for (`asked`), and every float of the note whose anchor has left the tree since, whole or a piece that a
// break cut from it (the first part stays where the break cut it, the rest goes on with the flow): the note is made
// whole beside its call. They go, as a footnote made again removes the one it made before. Answers whether there
// was one.
bool removeStaleNoteFloats(FContext& context, const FObject* fo, const Area* made, bool asked)
{
    std::vector<Area*> stale;
    for (Area* piece = FContext::getCurrentFlowReferenceArea(made->getParentArea()); piece;
         piece = piece->getPreviousContinued())
        for (Area* child = piece->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            auto* floatArea = zu_cast<RelativeFloatArea>(child);
            if (child == made || !floatArea || !Floater::isNote(child->getFObject()))
                continue;
            const SideNoteArea* note = SideNoteArea::firstIn(child);
            if (!note || note->getFObject() != fo)
                continue;
            const Area* anchor = floatArea->getAnchorArea();
            if (asked || (anchor && !anchor->getContainingReferenceArea())) {
                stale.push_back(child);
                asked = false;
            }
        }
    for (Area* child : stale)
        context.removeArea(child);
    return !stale.empty();
}

// Whether a side note's float at the start or end side reaches into its flow's inline extent, margin included, so
// that the text beside it must make way; one standing wholly in the margin leaves the text as it was laid out.
bool standsBesideText(const FloatReferenceArea& area, const Floater& floater, ZuName side)
{
    const bool end = side == name::end;
    const float position = area.getPosition(end ? QmSide_end : QmSide_start);
    if (std::isnan(position))
        return true;
    const float reach = position + float(area.getIPDimRange().value) +
                        float(floater.getFloatMarginX(end ? ZuName(name::start) : ZuName(name::end)));
    return !(reach <= float(ZuLength::tolerance()));
}

// The note area of `fo` open at or above the current area; null when none is (a side note must be a side-note area).
FootnoteArea* openNoteOf(const FContext& context, const FObject* fo, bool footnote)
{
    Area* found = selfOrAncestorNamed(context.m_currentArea.get(), footnote ? name::Footnote : name::SideNote);
    auto* note = zu_cast<FootnoteArea>(found);
    if (!note || note->getFObject() != fo || (!footnote && !zu_cast<SideNoteArea>(found)))
        return nullptr;
    return note;
}

// The lines of the flow wider than the room between their offsets: moving lines already broken in beside a float
// narrows their room while their width stays.
int linesPastTheirRoom(FlowReferenceArea& flow)
{
    const float room = flow.getIPDimValue();
    int count = 0;
    for (BlockProgressItem item(&flow, ProgressItem::ItemType::Open); !item.isNone() && item.getArea(); item.nextItem())
        if (item.getType() == ProgressItem::ItemType::Line) {
            const Area* line = item.getArea();
            if (float(line->getPosition(QmSide_start)) + line->getIPDimValue() + float(line->getPosition(QmSide_end)) >
                room + 0.5f)
                ++count;
        }
    return count;
}

// The note flow, and the flows around it that the same object made, take their new extent; laid out again, a page
// float that already has its extent is left as it is. The whole room of the area it stands in, which the float is
// given while its note is laid out, is no extent of its own: a note exactly that tall kept all the room, and the
// columns of its page, cut against it, were left none. Answers the outermost of those flows.
FlowReferenceArea* refinishNoteFlows(FContext& context)
{
    auto* flow = zu_cast<FlowReferenceArea>(context.m_currentArea.get());
    if (!flow)
        return nullptr;
    for (Area* a = flow->getParentArea(); a && a->getFObject() == flow->getFObject(); a = a->getParentArea())
        if (auto* outer = zu_cast<FlowReferenceArea>(a)) {
            flow->refinish();
            flow = outer;
        }
    const Area* parent = flow->getParentArea();
    const ZuLength extent = flow->getBPDimRange().value;
    const bool settled = context.m_inReflow && flow->getAreaName() == name::AbsoluteFloat &&
                         !(parent && parent->getAreaName() == name::ColumnRef) &&
                         ZuLength::nearlyEqual(extent, flow->getContentAmount().value) &&
                         !(parent && ZuLength::nearlyEqual(extent, parent->getAmountLimit(nullptr)));
    if (!settled)
        flow->refinish();
    return flow;
}

// Made again, a side note's float takes the place of the floats it made before: in the re-layout it asked for, the
// one it left beside the lines laid out again, which stayed until now so that those lines, its call's among them,
// made way for the note as they did before; and any whose anchor was taken back since, cut by a break or whole.
void takeThePlaceOfStaleFloats(FContext& context, const FObject* fo, FloatReferenceArea* noteFloat)
{
    if (!noteFloat->isRelativeFloat() ||
        !removeStaleNoteFloats(context, fo, noteFloat, fo->hasFlag(FOFlag::FloatReflowRequested)))
        return;
    Floater(noteFloat).relocateRelativeFloat();
    if (auto* holder = zu_cast<FlowReferenceArea>(noteFloat->getContainingReferenceArea()))
        holder->adjustSideFloatPos(true);
}

// A note flow at the foot of the page takes room below the text; anywhere else the text laid out beside or below it
// must make way. The layout asked for meets the note again, which then asks for none: the note area it makes is the
// one the text was laid out around.
void askForTheTextToMakeWay(FContext& context, FObject* fo, FloatReferenceArea* noteFloat)
{
    const bool asked = fo->hasFlag(FOFlag::FloatReflowRequested);
    fo->clearFlag(FOFlag::FloatReflowRequested);
    if (asked)
        return;
    const Floater noteFloater(noteFloat);
    Area* from = nullptr;
    if (!noteFloat->isRelativeFloat()) {
        if (noteFloater.getFloatY() != name::after)
            from = noteFloater.getReflowReferenceArea();
    } else if (const ZuName x = noteFloater.getFloatX();
               (x == name::start || x == name::end) && standsBesideText(*noteFloat, noteFloater, x)) {
        from = noteFloat->getContainingReferenceArea();
    }
    if (from) {
        fo->setFlag(FOFlag::FloatReflowRequested);
        if (!context.prepareReflow(from, false))
            fo->clearFlag(FOFlag::FloatReflowRequested);
    }
}

} // namespace

bool Floater::startFootnote()
{
    return startNote(true);
}

bool Floater::startSidenote()
{
    return startNote(false);
}

void Floater::endFootnote()
{
    endNote(true);
}

void Floater::endSidenote()
{
    endNote(false);
}

bool Floater::startNote(bool footnote)
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    if (!context)
        return true;
    const NoteKind& kind = footnote ? s_footnote : s_sidenote;
    // A note whose content cannot be laid out here: the object is left at once.
    const auto skip = [&] {
        context->setNextFO(m_fo, true);
        return true;
    };
    // A note inside the making of a note area.
    if (context->m_footnoteMode || context->m_sidenoteMode)
        return skip();

    auto* document = zu_cast<XcssDocument>(m_fo->getOwnerDocument());
    if (!document)
        return skip();
    // The call: made here, unless the paragraph's resolution made it when it met the note; the marker comes with it.
    if (auto* call = zu_cast<XcssPseudoElement>(makeNoteCall(*m_fo, footnote)); call && call->markerOwed) {
        call->markerOwed = false;
        document->makeMarkerPseudoElement(kind.markerName, m_fo, UnicodeString());
    }
    if (context->m_dummyMode)
        return skip();
    auto* master = zu_cast<XcssPageMaster>(context->m_currentPageMaster);
    if (!master)
        return skip();

    if (!context->m_currentLineArea)
        leaveAnchor(*context, m_fo);
    Area* supplied = footnote ? master->makeFootnoteArea() : master->makeSidenoteArea();
    if (supplied && supplied->isViewportArea())
        supplied = supplied->getFirstChildArea();
    auto* flow = zu_cast<FlowReferenceArea>(supplied);
    if (!flow)
        return skip();

    ZuPtr<Area> anchor = leaveAnchor(*context, m_fo);
    if (!anchor)
        return skip();
    context->checkLineOverAndWrapNoPage();
    removeStaleNotes(*context, flow, m_fo, footnote);
    if (footnote)
        removeStaleFootnotesOfEarlierPages(*context, flow, m_fo, anchor.get());

    m_fo->setFormatContextSave(new FContextSave(context, true));
    ZuPtr<Area> made = m_fo->generateArea(kind.areaName, flow);
    auto* note = zu_cast<FootnoteArea>(made.get());
    if (!note) {
        if (made)
            flow->removeChild(made.get());
        restoreSavedContext(*context);
        return skip();
    }
    if (Area* later = footnote ? firstFootnoteCitedAfter(flow, m_fo) : nullptr)
        flow->insertBefore(note, later);
    // While the note is laid out its flow may take the whole room of the area it stands in.
    if (const Area* parent = flow->getParentArea())
        flow->setBPDimRange(QmLengthRange::fixed(parent->getAmountLimit(nullptr)));
    note->setAnchorArea(anchor.get());
    context->beginArea(note);
    return false;
}

void Floater::endNote(bool footnote)
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    FootnoteArea* note = context ? openNoteOf(*context, m_fo, footnote) : nullptr;
    if (!note)
        return;
    const ZuPtr<Area> hold = note;
    context->finishAreasThrough(note);
    FlowReferenceArea* flow = refinishNoteFlows(*context);
    restoreSavedContext(*context);

    auto* noteFloat = zu_cast<FloatReferenceArea>(flow);
    if (!noteFloat)
        return;
    if (!footnote)
        takeThePlaceOfStaleFloats(*context, m_fo, noteFloat);
    if (!context->m_inReflow) {
        askForTheTextToMakeWay(*context, m_fo, noteFloat);
    } else if (!noteFloat->isRelativeFloat()) {
        if (auto* current =
                zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(context->m_currentArea.get()))) {
            // Setting the text again beside the floats can move lines already broken in beside a side note's
            // float that stands elsewhere now; they keep their width, over the float, unless laid out again.
            const int overrunBefore = linesPastTheirRoom(*current);
            current->recalcContentPosition();
            if (linesPastTheirRoom(*current) > overrunBefore)
                context->prepareReflow(current, false);
        }
    }
}

} // namespace GyrEngine
