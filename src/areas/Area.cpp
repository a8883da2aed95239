// The area node itself: construction, identity, the element operations it overrides and the defaults of the
// virtual interface that are more than a constant.
#include "areas/Area.h"

#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "traits/QmBackground.h"
#include "traits/QmBorder.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

Area::Area(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : ZuCommonNS::ZuElement(document), m_generatedBy(generatedBy)
{
    setAreaId();
}

Area::~Area()
{
    BorderPaddingMemo::forget(this);
    // The links between pieces do not own; a piece that dies (its page dropped by re-layout, say) is forgotten by
    // the neighbours that still name it, so that no live area names a dead one.
    if (Area* previous = m_previousContinued.get(); previous && previous->m_nextContinued.get() == this)
        previous->setNextContinued(nullptr);
    if (Area* next = m_nextContinued.get(); next && next->m_previousContinued.get() == this)
        next->setPreviousContinued(nullptr);
    m_ids.reset();
    m_pageNumberCheck = nullptr;
    m_lastClone.reset();
    m_generatedBy = nullptr;
    forgetAttributes();
    m_attributeRoom.reset();
}

ZuCommonNS::ZuNamedNodeMap* Area::makeAttributes()
{
    return &m_attributeRoom.emplace(this);
}

void Area::setAreaId()
{
    // Areas are only made in an area tree; the counter only grows, so ids follow creation order and are never
    // reused while the tree lives.
    auto* tree = ZuCommonNS::zu_cast<AreaTree>(getOwnerDocument());
    m_areaId = tree ? tree->takeAreaId() : -1;
}

ZuName Area::getNamespaceUri() const
{
    return name::ns_area_tree;
}

bool Area::canHoldChild(const ZuCommonNS::ZuNode* child) const
{
    if (child->isElement() ? !child->isA<Area>() : child->isA<FObject>())
        return false;
    return ZuElement::canHoldChild(child);
}

bool Area::appendChildText(const UnicodeString&)
{
    return false;
}

ZuName Area::getAreaClass() const
{
    return {};
}

QmSpace Area::getSpace(QmSide) const
{
    QmSpace zero;
    zero.range = QmLengthRange::fixed(0.0f);
    zero.maximumWasAuto = true;
    return zero;
}

ZuName Area::getUnicodeBidi() const
{
    return name::normal;
}

void Area::setMarker(FObject* marker)
{
    m_marker = marker;
}

void Area::setPageNumberCheck(FObject* fo)
{
    m_pageNumberCheck = fo;
}

NormalArea::NormalArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy) : Area(document, generatedBy) {}

ZuName NormalArea::getAreaClass() const
{
    return name::xsl_normal;
}

ZuPtr<Area> NormalArea::clone(bool deep) const
{
    ZuPtr<Area> copy = Area::clone(deep);
    if (auto* normal = ZuCommonNS::zu_cast<NormalArea>(copy.get())) {
        std::copy(std::begin(m_sides), std::end(m_sides), std::begin(normal->m_sides));
        normal->m_spaceBefore = m_spaceBefore;
        normal->m_spaceAfter = m_spaceAfter;
    }
    return copy;
}

} // namespace GyrEngine
