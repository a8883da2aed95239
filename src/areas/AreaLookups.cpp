// How an area reaches the rest of the engine: through its area tree to the formatter, the FO tree, the context and
// the settings; through its generating object to the objects whose properties and background set it up; through
// its ancestors to the page, region, column, reference area, block and line that contain it.
//
// Every walk up considers areas only: it stops at a parent that is missing or is not an area and answers the
// neutral value. Every path to the run tolerates its absence (a tree without formatter, an object without
// context), since areas are also read back from files and asked after their run has ended.
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/RegionViewportArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FObject.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "traits/QmBackground.h"
#include "traits/QmBorder.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The column span of a span over every column.
constexpr int s_spanOfAllColumns = 2147483647;

// The nearest proper ancestor area that satisfies `test`; null at the first parent that is no area.
template <class Test> Area* ancestorArea(const Area* area, Test test)
{
    for (Area* a = area->getParentArea(); a; a = a->getParentArea()) {
        if (test(a))
            return a;
    }
    return nullptr;
}

ColumnReferenceArea* nearestColumn(const Area* area, bool orSelf)
{
    if (orSelf) {
        if (auto* column = ZuCommonNS::zu_cast<ColumnReferenceArea>(const_cast<Area*>(area)))
            return column;
    }
    Area* found = ancestorArea(area, [](const Area* a) { return a->isA(ColumnReferenceArea::s_typeID); });
    return static_cast<ColumnReferenceArea*>(found);
}

// The integer of an attribute that an area read back without a parent keeps (`column`, `column-count`).
int detachedAttribute(const Area* area, ZuName attribute)
{
    if (area->getParentNode())
        return 0;
    return area->getAttributeValueNS({}, attribute).getIntegerValue();
}

bool isPageMasterArea(ZuName areaName)
{
    return areaName == name::PageRef || areaName == name::PageViewport || areaName == name::PageRegionRef ||
           areaName == name::PageRegionViewport;
}

bool isRegionArea(ZuName areaName)
{
    return areaName == name::RegionRef || areaName == name::RegionViewport || areaName == name::MarginRegionRef ||
           areaName == name::MarginRegionViewport;
}

bool hasBackground(const FObject* fo)
{
    return fo && fo->hasFlag(FOFlag::BackgroundSpecified);
}

// The `body` child of a CSS root element, in the XHTML namespace; null when it has none.
FObject* xhtmlBody(const FObject* root)
{
    ZuCommonNS::ZuElement* body = root->getChildNodeByNameNS(name::ns_xhtml, name::body);
    return body ? ZuCommonNS::zu_cast<FObject>(body) : nullptr;
}

} // namespace

// --- The run around the area.

AreaTree* Area::getAreaTree() const
{
    return ZuCommonNS::zu_cast<AreaTree>(getOwnerDocument());
}

Formatter* Area::getFormatter() const
{
    AreaTree* tree = getAreaTree();
    return tree ? tree->getFormatter() : nullptr;
}

FOTree* Area::getFOTree() const
{
    Formatter* formatter = getFormatter();
    return formatter ? formatter->getFODocument() : nullptr;
}

AreaRoot* Area::getAreaRoot() const
{
    AreaTree* tree = getAreaTree();
    return tree ? ZuCommonNS::zu_cast<AreaRoot>(tree->getAreaRoot()) : nullptr;
}

FContext* Area::getFContext() const
{
    if (FObject* fo = getGeneratedByNode())
        return fo->getFContext();
    AreaRoot* root = getAreaRoot();
    FObject* rootFO = root ? root->getGeneratedByNode() : nullptr;
    return rootFO ? rootFO->getFContext() : nullptr;
}

bool Area::mayBeDummyContent() const
{
    if (const Area* page = getContainingPage(); page && !page->hasFlag(AreaFlag::Unfinished))
        return false;
    const FContext* context = getFContext();
    return context && context->m_dummyMode;
}

QmSettings* Area::getSettings() const
{
    Formatter* formatter = getFormatter();
    return formatter ? formatter->getEffectiveSettings() : nullptr;
}

// --- The objects that set the area up.

ZuName Area::getFOName() const
{
    FObject* fo = getGeneratedByNode();
    return fo ? fo->getFOName() : ZuName();
}

ZuName Area::getFOLocalName() const
{
    FObject* fo = getGeneratedByNode();
    return fo ? fo->getLocalName() : ZuName();
}

FObject* Area::getSetupBy() const
{
    FObject* fo = getGeneratedByNode();
    if (!fo)
        return nullptr;
    if (!fo->isCSS() && fo->getFOName() != name::page_sequence)
        return fo;
    // A page sequence (or a CSS page) generates its pages and regions; their properties are the page master's
    // and the region's.
    ZuName areaName = getAreaName();
    FObject* setup = nullptr;
    if (isPageMasterArea(areaName))
        setup = getFOPageMaster();
    else if (isRegionArea(areaName))
        setup = getFORegion();
    return setup ? setup : fo;
}

ZuName Area::getSetupByName() const
{
    FObject* setup = getSetupBy();
    return setup ? setup->getFOName() : ZuName();
}

FObject* Area::getBackgroundSetupBy() const
{
    FObject* setup = getSetupBy();
    if (!setup)
        return nullptr;
    FObject* fo = getGeneratedByNode();
    switch (getAreaName()) {
    case name::PageViewport:
        if (setup->isCSS() || hasBackground(setup))
            return setup;
        if (FObject* sequence = fo->getFOPageSequence())
            return sequence;
        return setup;
    case name::TableCell:
        return tableCellBackgroundSetup(setup);
    case name::TableRow:
        if (hasBackground(setup))
            return setup;
        return tableRowGroupFO();
    case name::PageRegionViewport:
        if (!fo->isCSS() || hasBackground(fo))
            return fo;
        if (FObject* body = xhtmlBody(fo))
            return body;
        return fo;
    default:
        break;
    }
    if (setup->isCSS() && setup == fo) {
        // The body's background goes to the canvas unless the root has one of its own; the root's always does.
        FObject* root = fo->getFORoot();
        if (setup == root)
            return nullptr;
        if (root && setup == xhtmlBody(root))
            return hasBackground(root) ? setup : nullptr;
    }
    return setup;
}

ZuName Area::getBackgroundSetupName() const
{
    if (hasFlag(AreaFlag::Loaded))
        return ZuName(getTrait(fp::background_setup));
    FObject* setup = getBackgroundSetupBy();
    return setup ? setup->getFOName() : ZuName();
}

// --- Answers taken from the parent area.

FObject* Area::getFOPageMaster() const
{
    Area* parent = getParentArea();
    return parent ? parent->getFOPageMaster() : nullptr;
}

FObject* Area::getFORegion() const
{
    Area* parent = getParentArea();
    return parent ? parent->getFORegion() : nullptr;
}

FObject* Area::getFOFlow() const
{
    Area* parent = getParentArea();
    return parent ? parent->getFOFlow() : nullptr;
}

bool Area::getOutputVolumeBreak() const
{
    Area* parent = getParentArea();
    return parent && parent->getOutputVolumeBreak();
}

int Area::getBidiLevel() const
{
    Area* parent = getParentArea();
    return parent ? parent->getBidiLevel() : 0;
}

UnicodeString Area::getFormat() const
{
    Area* parent = getParentArea();
    return parent ? parent->getFormat() : UnicodeString();
}

UnicodeString Area::getOutputVolumeFilename() const
{
    Area* parent = getParentArea();
    return parent ? parent->getOutputVolumeFilename() : UnicodeString();
}

int Area::getAbsVolumeNumber() const
{
    Area* parent = getParentArea();
    return parent ? parent->getAbsVolumeNumber() : 0;
}

FObject* Area::getReturnedBy() const
{
    return nullptr;
}

// --- Columns.

int Area::getColumnSpan() const
{
    ColumnReferenceArea* column = nearestColumn(this, false);
    return column ? column->getColumnSpan() : 0;
}

ZuLength Area::getColumnGap() const
{
    ColumnReferenceArea* column = nearestColumn(this, false);
    return column ? column->getColumnGap() : ZuLength(0.0f);
}

int Area::getColumnNumber() const
{
    if (ColumnReferenceArea* column = nearestColumn(this, false))
        return column->getColumnNumber();
    return detachedAttribute(this, name::column);
}

int Area::getColumnCount() const
{
    if (ColumnReferenceArea* column = nearestColumn(this, false))
        return column->getColumnCount();
    return detachedAttribute(this, name::column_count);
}

bool Area::isFirstColumn() const
{
    return getColumnNumber() == 1;
}

bool Area::isLastColumn() const
{
    ColumnReferenceArea* column = nearestColumn(this, true);
    if (!column)
        return false;
    int count = column->getColumnCount();
    if (count <= 1)
        return true;
    int span = column->getColumnSpan();
    if (span == s_spanOfAllColumns)
        return true;
    int number = column->getColumnNumber();
    return span == 0 ? number % count == 0 : (number + span - 1) % count == 0;
}

bool Area::isLastPageColumn() const
{
    ColumnReferenceArea* column = nearestColumn(this, true);
    if (!column) {
        // CSS pages have one column: the page region is the last one.
        for (const Area* a = this; a; a = a->getParentArea()) {
            if (a->getAreaName() == name::PageRegionRef)
                return true;
        }
        return false;
    }
    if (ColumnReferenceArea* outer = nearestColumn(column, false)) {
        if (!outer->isLastPageColumn())
            return false;
    }
    // The main flow may continue in a further region of the same page.
    if (FContext* fc = getFContext()) {
        auto* sequence =
            fc->m_currentFlow ? ZuCommonNS::zu_cast<FOPageSequence>(fc->m_currentFlow->getFOPageSequence()) : nullptr;
        bool mainFlow = sequence && static_cast<FObject*>(sequence->m_mainFlow) == fc->m_currentFlow;
        if (mainFlow && fc->m_currentRegion && sequence->hasFollowingTargetRegion(fc->m_currentRegion))
            return false;
    }
    return column->isLastColumn();
}

// --- Containing areas.

Area* Area::getContainingPage() const
{
    const Area* a = this;
    while (true) {
        if (a->getAreaName() == name::PageViewport)
            return const_cast<Area*>(a);
        ZuCommonNS::ZuNode* parent = a->getParentNode();
        if (!parent) {
            // An area kept after its page's tree was released names its page.
            const ZuValue& page = a->getAttributeValueNS({}, name::page);
            return page.isObject() ? ZuCommonNS::zu_cast<Area>(page.getRCObject()) : nullptr;
        }
        a = ZuCommonNS::zu_cast<Area>(parent);
        if (!a)
            return nullptr;
    }
}

RegionViewportArea* Area::getContainingRegion() const
{
    for (const Area* a = this; a; a = a->getParentArea()) {
        if (auto* region = ZuCommonNS::zu_cast<RegionViewportArea>(const_cast<Area*>(a)))
            return region;
    }
    return nullptr;
}

Area* Area::getContainingReferenceArea() const
{
    return ancestorArea(this, [](const Area* a) { return a->isReferenceArea(); });
}

Area* Area::getContainingBlockArea() const
{
    return ancestorArea(this, [](const Area* a) { return a->isBlock(); });
}

LineArea* Area::getContainingLineArea() const
{
    return static_cast<LineArea*>(ancestorArea(this, [](const Area* a) { return a->isLineArea(); }));
}

ZuWritingMode Area::getReferenceWritingMode() const
{
    const Area* reference = getContainingReferenceArea();
    return (reference ? reference : this)->getWritingMode();
}

// --- Children and siblings.

Area* Area::getFirstChildNormalArea() const
{
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isNormalArea())
            return child;
    }
    return nullptr;
}

Area* Area::getLastChildNormalArea() const
{
    for (Area* child = getLastChildArea(); child; child = child->getPreviousSiblingArea()) {
        if (child->isNormalArea())
            return child;
    }
    return nullptr;
}

Area* Area::getPreviousSiblingNormalArea() const
{
    for (Area* sibling = getPreviousSiblingArea(); sibling; sibling = sibling->getPreviousSiblingArea()) {
        if (sibling->isNormalArea())
            return sibling;
    }
    return nullptr;
}

// --- Directions and dimensions.

bool Area::isChildOfViewportArea() const
{
    if (isViewportArea())
        return false;
    Area* parent = getParentArea();
    return parent && parent->isViewportArea();
}

bool Area::isBpIpSwapped() const
{
    Area* parent = getParentArea();
    bool vertical = hasFlag(AreaFlag::WritingModeVertical);
    bool parentVertical = (parent ? parent : this)->hasFlag(AreaFlag::WritingModeVertical);
    int orientation = getReferenceOrientation();
    bool quarterTurn = orientation == 90 || orientation == 270;
    return (vertical != parentVertical) != quarterTurn;
}

void Area::setBPDim(ZuLength length)
{
    setBPDimRange(QmLengthRange::fixed(length));
}

void Area::setIPDim(ZuLength length)
{
    setIPDimRange(QmLengthRange::fixed(length));
}

float Area::getWidth() const
{
    return isVerticalWritingMode() ? getBPDimRange().value : getIPDimRange().value;
}

float Area::getHeight() const
{
    return isVerticalWritingMode() ? getIPDimRange().value : getBPDimRange().value;
}

void Area::setWidth(ZuLength width)
{
    if (isVerticalWritingMode())
        setBPDim(width);
    else
        setIPDim(width);
}

void Area::setHeight(ZuLength height)
{
    if (isVerticalWritingMode())
        setIPDim(height);
    else
        setBPDim(height);
}

bool Area::hasFixedAbsoluteFloatArea() const
{
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!child->isBpIpSwapped() && child->hasFixedAbsoluteFloatArea())
            return true;
    }
    return false;
}

// --- The mix-ins.

const QmBorder* Area::getBorder() const
{
    return hasFlag(AreaFlag::Border | AreaFlag::SpecialBorder) ? &m_border : nullptr;
}

QmBackground* Area::getBackground() const
{
    return hasFlag(AreaFlag::Background) ? const_cast<QmBackground*>(&m_background) : nullptr;
}

ZuColor Area::getBackgroundColor() const
{
    if (QmBackground* background = getBackground())
        return background->getColor();
    return ZuColor::noColor();
}

ZuColor Area::getResultantBackgroundColor() const
{
    for (const Area* a = this; a; a = a->getParentArea()) {
        ZuColor color = a->getBackgroundColor();
        if (!color.isNone())
            return color;
    }
    return ZuColor::fromRGB(255, 255, 255);
}

bool Area::isDescendantOfLinkArea() const
{
    return ancestorArea(this, [](const Area* a) { return a->isLink(); }) != nullptr;
}

bool Area::isLinkDestination() const
{
    if (hasFlag(AreaFlag::LinkDestination | AreaFlag::IndexRange))
        return true;
    return hasFlag(AreaFlag::HasIds) && !isLineArea() && !hasFlag(AreaFlag::HasPrevious);
}

} // namespace GyrEngine
