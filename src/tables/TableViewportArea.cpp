// TableViewportArea: the box of a table, which keeps the border model and layout of its table, reports a piece that
// runs past a narrower room than its columns were fitted to, and centres a CSS table that took its width from its
// columns between automatic margins. The half borders of collapsed CSS edges are placed with the collapsed-border
// code.
#include "tables/TableViewportArea.h"

#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableImpl.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

ZuName TableViewportArea::getAreaName() const
{
    return name::TableViewport;
}

bool TableViewportArea::isBorderSeparate() const
{
    return m_borderCollapse == name::separate;
}

bool TableViewportArea::canHaveMargin() const
{
    // A CSS table inside the table-and-caption box of the same element leaves its margins to that box.
    if (!isCSS())
        return true;
    const Area* parent = getParentArea();
    return !parent || parent->getGeneratedByNode() != getGeneratedByNode();
}

void TableViewportArea::begin()
{
    m_borderCollapse = getTrait(fp::border_collapse).getNameValue();
    m_tableLayout = getTrait(fp::table_layout).getNameValue();
    BlockViewportArea::begin();
}

void TableViewportArea::finish()
{
    if (isCSS() && !isBorderSeparate())
        adjustCollapsingBorderAfterPosition();
    BlockViewportArea::finish();
    setTableAutoMargin();
    reportNarrowerRoom();
}

void TableViewportArea::refinish()
{
    BlockViewportArea::refinish();
    setTableAutoMargin();
}

ZuPtr<Area> TableViewportArea::clone(bool deep) const
{
    ZuPtr<Area> copy = BlockArea::clone(deep);
    if (auto* viewport = zu_cast<TableViewportArea>(copy.get())) {
        viewport->m_borderCollapse = m_borderCollapse;
        viewport->m_tableLayout = m_tableLayout;
    }
    return copy;
}

// The columns are fitted once, to the room the table starts in, and every piece keeps them: a piece that goes on to a
// narrower page or column runs past its edge, and what lies past a page's edge is never seen. Overflow is otherwise
// reported only where the flow asks for it (`error-if-overflow`, which the block viewport's finish reports), but
// content cut off by the page is reported always, once for each page a piece runs off, so that the reports name every
// page where text is missing.
void TableViewportArea::reportNarrowerRoom()
{
    FObject* fo = getGeneratedByNode();
    TableImpl* impl = fo ? fo->getTableImpl() : nullptr;
    auto* flow = zu_cast<FlowReferenceArea>(getContainingReferenceArea());
    const FContext* context = getFContext();
    if (!impl || !flow || !context || context->m_dummyMode || flow->isErrorIfOverflow())
        return;
    const float room = flow->getIPDimRange().value;
    const float excess = getIPDimRange().value - room;
    const float tolerance = ZuLength::tolerance();
    if (!(room < impl->fittedRoom() - tolerance) || !(excess > tolerance) ||
        !m_narrowerRoomReport.take(*this, [fo](const Area& area) -> const PageReport* {
            if (!area.isA<TableViewportArea>() || area.getGeneratedByNode() != fo)
                return nullptr;
            return &static_cast<const TableViewportArea&>(area).m_narrowerRoomReport;
        }))
        return;
    if (const FObject* setup = flow->getSetupBy())
        setup->issueAreaOverflow(fo, excess, 0.0f, this, UnicodeString());
}

void TableViewportArea::setTableAutoMargin()
{
    // Only a CSS table whose width came from its columns; a specified width was placed when the viewport began.
    const FObject* fo = getGeneratedByNode();
    if (!fo || !isCSS() || hasFlag(AreaFlag::FixedIPDim))
        return;
    const Area* reference = getContainingReferenceArea();
    if (!reference)
        return;
    const float available = reference->getIPDimRange().value;
    const float width = getIPDimRange().optimum;
    m_startIndent = fo->getComputedProperty(fp::start_indent).getLengthValue();
    m_endIndent = fo->getComputedProperty(fp::end_indent).getLengthValue();
    const float rest = available - width - float(m_endIndent) - float(m_startIndent);
    const float tolerance = ZuLength::tolerance();
    if (std::isnan(rest) || (-tolerance <= rest && rest <= tolerance))
        return;

    auto grow = [](ZuLength& indent, float by) {
        if (!indent.isAuto())
            indent = float(indent) + by;
    };
    const bool startAuto = fo->getComputedProperty(fp::space_start).getNameValue() == name::auto_;
    const bool endAuto = !startAuto || fo->getComputedProperty(fp::space_end).getNameValue() == name::auto_;
    if (startAuto && endAuto) {
        grow(m_startIndent, rest * 0.5f);
        grow(m_endIndent, rest * 0.5f);
        setPosition(QmSide(QmSide_start), m_startIndent);
        setPosition(QmSide(QmSide_end), m_endIndent);
    } else if (startAuto) {
        grow(m_startIndent, rest);
        setPosition(QmSide(QmSide_start), m_startIndent);
    } else {
        grow(m_endIndent, rest);
        setPosition(QmSide(QmSide_end), m_endIndent);
    }
}

} // namespace GyrEngine
