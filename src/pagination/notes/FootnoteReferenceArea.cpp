#include "pagination/notes/FootnoteReferenceArea.h"

#include "areas/ColumnReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/notes/NoteAreaLookups.h"
#include "pagination/spans/SpanRows.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using notes::nextNormalSibling;
using ZuCommonNS::zu_cast;
using Item = ProgressItem::ItemType;

namespace {

FootnoteArea* asFootnote(Area* area)
{
    return zu_cast<FootnoteArea>(area);
}

// The first footnote after the separator (when there is one).
FootnoteArea* firstFootnote(const Area& notes)
{
    FootnoteArea* first = asFootnote(notes.getFirstChildNormalArea());
    if (first && first->isSeparator())
        first = asFootnote(nextNormalSibling(first));
    return first;
}

FootnoteArea* lastFootnote(const Area& notes)
{
    for (Area* child = notes.getLastChildArea(); child; child = child->getPreviousSiblingArea())
        if (child->isNormalArea())
            return asFootnote(child);
    return nullptr;
}

// While a footnote reference area lays its citations out again: the context numbers them for this area, from a
// page of its own, and gets its page back at the end.
class CurrentFootnoteNumberSave
{
public:
    CurrentFootnoteNumberSave(FContext& context, FootnoteReferenceArea& notes)
        : m_context(context), m_savedPage(context.m_lastFootnotePage)
    {
        context.m_lastFootnotePage = 0;
        context.m_renumberingReferenceArea = &notes;
        notes.footnoteNumbers().clear();
    }
    ~CurrentFootnoteNumberSave()
    {
        m_context.m_lastFootnotePage = m_savedPage;
        if (auto* notes = zu_cast<FootnoteReferenceArea>(m_context.m_renumberingReferenceArea.get()))
            notes->footnoteNumbers().clear();
        m_context.m_renumberingReferenceArea = nullptr;
    }
    CurrentFootnoteNumberSave(const CurrentFootnoteNumberSave&) = delete;
    CurrentFootnoteNumberSave& operator=(const CurrentFootnoteNumberSave&) = delete;

    int savedPage() const { return m_savedPage; }

private:
    FContext& m_context;
    int m_savedPage;
};

} // namespace

FootnoteReferenceArea::FootnoteReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : FlowReferenceArea(document, generatedBy)
{
}

ZuName FootnoteReferenceArea::getAreaName() const
{
    return name::FootnoteRef;
}

int FootnoteReferenceArea::numberFromParent(int parentNumber) const
{
    if (!zu_cast<RegionReferenceArea>(getParentArea()))
        return parentNumber;
    const auto* previous = zu_cast<Area>(getPreviousSibling());
    return previous && previous->getAreaName() == name::FootnoteRef ? parentNumber + 1 : parentNumber;
}

int FootnoteReferenceArea::getPageNumber() const
{
    const Area* parent = getParentArea();
    return parent ? numberFromParent(parent->getPageNumber()) : 0;
}

int FootnoteReferenceArea::getAbsPageNumber() const
{
    const Area* parent = getParentArea();
    return parent ? numberFromParent(parent->getAbsPageNumber()) : 0;
}

void FootnoteReferenceArea::finish()
{
    FootnoteReferenceArea::refinish();
    FlowReferenceArea::finish();
}

void FootnoteReferenceArea::refinish()
{
    removeRevisionBar();
    Area* last = getLastChildArea();
    if (last && last->isMultiColumnViewportArea()) {
        // The columns of the footnote region hold the footnotes: balance them, and let the viewport take their size.
        if (FootnoteReferenceArea* inner = getMulticolInner()) {
            Area* column = inner->getParentArea();
            if (auto* set = zu_cast<MultiColumnReferenceArea>(column ? column->getParentArea() : nullptr)) {
                // The set grows with its footnotes.
                for (Area* area : {static_cast<Area*>(this), set->getParentArea(), static_cast<Area*>(set)})
                    if (area)
                        area->setBPDim(ZuLength::autoLength());
                if (ColumnReferenceArea* first = set->getFirstColumn()) {
                    first->unsplitArea();
                    first->setBPDim(ZuLength::autoLength());
                }
                set->rebalanceColumns(nullptr);
                fitToColumns(*set);
                if (Area* viewport = set->getParentArea())
                    viewport->refinish();
            }
        }
        BlockProgressItem(this, Item::Open).recalcContentAmount();
    } else if (!getFirstChildArea()) {
        m_contentAmount = QmLengthRange::fixed(0.0f);
    } else {
        if (FootnoteArea* first = firstFootnote(*this)) {
            if (m_citationsRenumbered)
                renumberCitations(first, lastFootnote(*this));
            if (first->getFootnoteStacking() != name::inline_)
                refinishSuppressDuplicateFootnote(this);
            else if (first->getInlineStartOffset() != 0.0f)
                restackInline(first, lastFootnote(*this)); // it followed a footnote that is no longer before it
        }
        if (auto* top = asFootnote(getFirstChildNormalArea())) {
            top->setPositionRange(QmLengthRange::fixed(0.0f));
            BlockProgressItem(this, Item::Open).recalcContentAmount();
        } else {
            m_contentAmount = QmLengthRange::fixed(0.0f);
        }
    }

    // The area is as tall as its footnotes; a finished one keeps the extent the page gave it.
    QmLengthRange range = getBPDimRange();
    const bool keepExtent =
        isFinished() && !std::isnan(float(range.value)) && ZuLength::nearlyEqual(range.value, m_contentAmount.value);
    if (keepExtent) {
        range.minimum = m_contentAmount.minimum;
        range.optimum = m_contentAmount.optimum;
        range.maximum = m_contentAmount.maximum;
    } else {
        range = m_contentAmount;
    }
    setBPDimRange(range);
    setFlag(AreaFlag::RevisionBar);
    createRevisionBar();
    Area::refinish();
    if (!keepExtent)
        if (auto* holder = zu_cast<AbsoluteReferenceArea>(getContainingReferenceArea()))
            holder->notifyAddFloatReferenceArea(nullptr);
}

// The columns of the footnote region, balanced, all take the extent of the tallest; the set and its viewport take
// it too, so that the footnotes take their room from the text.
void FootnoteReferenceArea::fitToColumns(MultiColumnReferenceArea& set)
{
    ColumnReferenceArea* last = set.getLastColumn();
    if (!last)
        return;
    Area* viewport = set.getParentArea();
    const float extent = spans::closeRun(last, false);
    set.setBPDim(extent);
    if (viewport)
        viewport->setBPDim(extent);
}

// The citations of the footnotes that arrived or changed are laid out again, so that they take their numbers on
// this page (or column) as the footnote-number reset asks.
void FootnoteReferenceArea::renumberCitations(FootnoteArea* first, FootnoteArea* last)
{
    FObject* fo = getGeneratedByNode();
    FContext* context = fo ? fo->getFContext() : nullptr;
    Area* firstAnchor = first->getAnchorArea();
    if (!context || !firstAnchor)
        return;
    const int count = firstAnchor->getColumnCount();
    int column = getColumnNumber();
    if (const auto* previous = zu_cast<Area>(getPreviousSibling());
        count > 1 && previous && previous->getAreaName() == name::FootnoteRef)
        ++column;
    const int page = getPageNumber();
    bool perColumn = false;
    bool renumber = false;
    switch (context->m_footnoteNumberReset) {
    case name::even_page:
        renumber = column <= 1 && page % 2 != 0;
        break;
    case name::odd_page:
        renumber = column <= 1 && page % 2 == 0;
        break;
    case name::page:
        renumber = column <= 1;
        break;
    case name::column:
        perColumn = count > 1;
        renumber = perColumn || column <= 1;
        break;
    case name::auto_: {
        const KZNOFootnoteNumber* number = first->getFootnoteNumberObject();
        renumber = column > 1 && number && number->getFootnoteNumber() - 1 == context->m_lastFootnoteNumber;
        break;
    }
    default:
        break;
    }
    if (!renumber)
        return;

    FContextSave restore(context, true);
    CurrentFootnoteNumberSave numbering(*context, *this);
    for (FootnoteArea* note = first; note; note = asFootnote(nextNormalSibling(note))) {
        Area* anchor = note->getAnchorArea();
        if (note->getPageNumber() >= numbering.savedPage() && anchor && anchor->getPageNumber() == page &&
            (!perColumn || anchor->getColumnNumber() == column) && anchor->getFirstChildArea())
            renumberCitation(*context, *note);
        if (note == last)
            break;
    }
    m_renumberedFootnote = nullptr;
    restore.restore(context);
}

// The citation's areas are made again from its fo:inline; the ids its first area carried stay with the first area.
void FootnoteReferenceArea::renumberCitation(FContext& context, FootnoteArea& note)
{
    Area* anchor = note.getAnchorArea();
    FObject* citation = anchor->getFObject();
    m_renumberedFootnote = &note;
    const std::set<ZuName> ids = anchor->getFirstChildArea()->getIDs();
    while (Area* child = anchor->getLastChildArea())
        context.removeArea(child);
    {
        FContextSave inner(&context, true);
        context.m_currentLineArea = anchor->getContainingLineArea();
        context.beginArea(anchor);
        if (FObject* first = citation ? citation->getFirstChildFO() : nullptr) {
            context.setNextFO(first, false);
            while (context.nextFormatting(citation)) {
            }
        }
        context.finishArea();
        inner.restore(&context);
    }
    QmIdAreaMap* map = context.getIdAreaMap();
    Area* fresh = anchor->getFirstChildArea();
    if (fresh) {
        for (ZuName id : fresh->getIDs())
            if (map)
                map->set(id, nullptr);
        fresh->clearIDs();
    }
    for (ZuName id : ids) {
        if (map)
            map->set(id, fresh);
        if (fresh)
            fresh->addID(id);
    }
}

// Inline-stacked footnotes are laid out again, each on the last line of the one now before it (the first on a line
// of its own), up to a footnote cut across pages; their finish decides the duplicates again.
void FootnoteReferenceArea::restackInline(FootnoteArea* first, FootnoteArea* last)
{
    FObject* fo = getGeneratedByNode();
    FContext* context = fo ? fo->getFContext() : nullptr;
    if (!context)
        return;
    FContextSave restore(context, true);
    for (FootnoteArea* note = first; note; note = asFootnote(nextNormalSibling(note))) {
        // A piece of a footnote cut across pages keeps its layout: laid out again from its body, it would repeat
        // what the other pieces hold.
        if (note->hasFlag(AreaFlag::HasPrevious) || note->hasFlag(AreaFlag::HasNext))
            break;
        while (Area* child = note->getLastChildArea())
            context->removeArea(child);
        note->setSuppress(false);
        note->clearInlineStacking();
        context->m_currentFlow = nullptr;
        context->m_currentLineArea = nullptr;
        context->beginArea(note);
        FObject* body = note->getFObject();
        if (FObject* content = body ? body->getFirstChildFO() : nullptr) {
            context->setNextFO(content, false);
            while (context->nextFormatting(body)) {
            }
        }
        context->finishArea();
        if (note == last)
            break;
    }
    restore.restore(context);
}

QmCompoundRect FootnoteReferenceArea::getFlowCompoundRect(bool, const Area*) const
{
    return QmCompoundRect(getFlowRect());
}

bool FootnoteReferenceArea::hasAbsoluteFloatArea(const Area*) const
{
    if (m_absoluteFloatState == AbsoluteFloatState::Unknown) {
        m_absoluteFloatState = AbsoluteFloatState::None;
        m_flowIntrusionRect = QmCompoundRect(getFlowRect());
    }
    return false;
}

bool FootnoteReferenceArea::isFlowOfColumn() const
{
    const Area* parent = getParentArea();
    return parent && parent->getAreaName() == name::ColumnRef;
}

FootnoteReferenceArea* FootnoteReferenceArea::getMulticolInner() const
{
    if (isFlowOfColumn())
        return const_cast<FootnoteReferenceArea*>(this);
    Area* last = getLastChildArea();
    if (!last || !last->isMultiColumnViewportArea())
        return nullptr;
    for (Area* a = last; a; a = a->getLastChildArea()) {
        auto* notes = zu_cast<FootnoteReferenceArea>(a);
        if (notes && notes->isFlowOfColumn())
            return notes;
    }
    return nullptr;
}

FootnoteReferenceArea* FootnoteReferenceArea::gatherColumns()
{
    FootnoteReferenceArea* inner = getMulticolInner();
    if (!inner || inner == this)
        return this;
    auto* first = zu_cast<FootnoteReferenceArea>(inner->getFirstContinued());
    if (!first)
        return inner;
    if (Area* column = first->getParentArea())
        column->unsplitArea();
    return first;
}

FootnoteReferenceArea* FootnoteReferenceArea::getMulticolOuter() const
{
    auto holdsColumns = [](const Area* a) {
        const Area* last = a->getLastChildArea();
        return last && last->isMultiColumnViewportArea();
    };
    if (holdsColumns(this))
        return const_cast<FootnoteReferenceArea*>(this);
    if (!isFlowOfColumn())
        return nullptr;
    for (Area* a = getParentArea(); a; a = a->getParentArea())
        if (auto* notes = zu_cast<FootnoteReferenceArea>(a); notes && holdsColumns(notes))
            return notes;
    return nullptr;
}

} // namespace GyrEngine
