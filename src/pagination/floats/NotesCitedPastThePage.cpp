// The page footnote areas that go on whatever break the page's body takes, and the room the body has without them.
#include "pagination/floats/NotesCitedPastThePage.h"

#include "areas/ColumnReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "tables/TableArea.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuLength = ZuCommonNS::ZuLength;
using ZuCommonNS::isNumber;

namespace {

// Whether `area` stands in a table inside `flow`.
bool inTableOf(const Area* area, const Area& flow)
{
    for (const Area* a = area->getParentArea(); a && a != &flow; a = a->getParentArea())
        if (zu_cast<TableArea>(const_cast<Area*>(a)))
            return true;
    return false;
}

// Whether a float area stands anywhere in `area`.
bool holdsFloat(const Area& area)
{
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<FloatReferenceArea>(const_cast<Area*>(child)) || holdsFloat(*child))
            return true;
    return false;
}

// How far down `flow` the first citation of `notes` stands, when every footnote it holds is cited in a table of
// `flow`; NaN otherwise.
float citedInTablesAt(const FloatReferenceArea& notes, const FlowReferenceArea& flow)
{
    float depth = NAN;
    for (Area* child = notes.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        const auto* footnote = zu_cast<FootnoteArea>(child);
        const Area* citation = footnote ? footnote->getAnchorArea() : nullptr;
        if (!citation || !citation->isDescendantOf(&flow) || !inTableOf(citation, flow))
            return NAN;
        const float at = floatwalk::offsetWithin(floatwalk::citationBlock(citation), &flow);
        if (!isNumber(at))
            return NAN;
        depth = isNumber(depth) ? std::min(depth, at) : at;
    }
    return depth;
}

} // namespace

NotesCitedPastThePage::NotesCitedPastThePage(MultiColumnReferenceArea& columns, const ColumnReferenceArea& column)
{
    const int number = column.getColumnNumber();
    const int count = columns.getColumnCount();
    const FlowReferenceArea* text = column.getFlowReferenceArea();
    FlowReferenceArea* page = nullptr;
    for (Area* a = columns.getParentArea(); a && !page; a = a->getParentArea())
        if (a->getAreaName() == name::PageRegionRef)
            page = zu_cast<FlowReferenceArea>(a);
    if (!page || !text || number > count || columns.isVerticalWritingMode())
        return;

    std::vector<std::pair<FloatReferenceArea*, float>> candidates;
    for (const auto& notes : page->getFootnoteFloats())
        if (notes->isPlaced() && notes->getFirstChildArea())
            if (const float depth = citedInTablesAt(*notes, *text); isNumber(depth))
                candidates.emplace_back(notes.get(), depth);
    // A float of the column is placed against the page's shape, in which these footnotes still stand: beside the
    // column's text laid over their room, it would land over that text. Such a column leaves them their room.
    if (candidates.empty() || holdsFloat(column))
        return;

    // What the columns from this one on could hold at the most: with none of the candidates taking room.
    std::vector<std::unique_ptr<floatwalk::NotesSetAside>> aside;
    for (const auto& candidate : candidates)
        aside.push_back(std::make_unique<floatwalk::NotesSetAside>(candidate.first, page));
    const float most = float(columns.getAmountLimit(nullptr));
    const float reach = most - float(column.getPosition(QmSide(QmSide_before))) + most * float(count - number);
    aside.clear();

    m_page = page;
    for (const auto& [notes, depth] : candidates)
        if (depth > reach + ZuLength::tolerance()) {
            m_notes.push_back(notes);
            aside.push_back(std::make_unique<floatwalk::NotesSetAside>(notes, page));
        }
    if (!m_notes.empty())
        m_room = float(columns.getAmountLimit(nullptr));
}

NotesCitedPastThePage NotesCitedPastThePage::around(const Area& table)
{
    const Area* flow = table.getParentArea();
    while (flow && !zu_cast<FlowReferenceArea>(const_cast<Area*>(flow)))
        flow = flow->getParentArea();
    auto* column = flow ? zu_cast<ColumnReferenceArea>(flow->getParentArea()) : nullptr;
    auto* columns = column ? zu_cast<MultiColumnReferenceArea>(column->getParentArea()) : nullptr;
    const Area* box = columns ? columns->getParentArea() : nullptr;
    const FObject* fo = box ? box->getFObject() : nullptr;
    if (!columns || !box->isCSS() || !fo || !(fo->isRoot() || fo->isBody()))
        return NotesCitedPastThePage();
    return NotesCitedPastThePage(*columns, *column);
}

NotesCitedPastThePage::SetAside::SetAside(const NotesCitedPastThePage& notes) : m_page(notes.m_page)
{
    for (FloatReferenceArea* area : notes.m_notes) {
        m_kept.emplace_back(area, area->getBPDimRange());
        area->setBPDim(0.0f);
    }
    if (m_page && !m_kept.empty())
        m_page->setAbsoluteFloatState(AbsoluteReferenceArea::AbsoluteFloatState::Unknown);
}

NotesCitedPastThePage::SetAside::~SetAside()
{
    for (auto& [area, extent] : m_kept) {
        if (!ZuLength::nearlyZero(area->getBPDimRange().value))
            continue;
        area->setBPDimRange(extent);
        if (auto* holder = zu_cast<FlowReferenceArea>(area->getParentArea()))
            holder->setAbsoluteFloatState(AbsoluteReferenceArea::AbsoluteFloatState::Unknown);
    }
    if (m_page && !m_kept.empty())
        m_page->setAbsoluteFloatState(AbsoluteReferenceArea::AbsoluteFloatState::Unknown);
}

} // namespace GyrEngine
