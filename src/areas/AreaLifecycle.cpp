// The life of an area in a run: begin when the context opens it, finish when its formatting object is left,
// refinish after late changes. Beside them, the tests on an area's state that page and column breaking make, the
// two notices that travel down the tree, and the page's two locks.
#include "areas/Area.h"
#include "areas/AreaChildren.h"
#include "areas/PageViewportArea.h"
#include "areas/RevisionBarInfo.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/ProgressItem.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "fotree/Indexing.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "traits/QmBackground.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The flow reference area whose revision bars an area's bars join: the nearest flow reference area that
// fills a column, else the normal flow, else the region, each only when it is a flow reference area.
Area* revisionBarFlow(const Area* area)
{
    for (Area* a = area->getParentArea(); a; a = a->getParentArea()) {
        Area* parent = a->getAreaName() == name::FlowRef ? a->getParentArea() : nullptr;
        if (parent && parent->getAreaName() == name::ColumnRef)
            return a;
    }
    for (ZuName fallback : {name::NormalFlowRef, name::RegionRef}) {
        for (Area* a = area->getParentArea(); a; a = a->getParentArea()) {
            if (a->getAreaName() == fallback)
                return a->isFlowReferenceArea() ? a : nullptr;
        }
    }
    return nullptr;
}

} // namespace

void Area::begin()
{
    setFlag(AreaFlag::Unfinished);
    FContext* fc = getFContext();
    FObject* fo = getGeneratedByNode();
    if (fc) {
        m_marker = fc->m_currentMarker;
        if (isInline() && !fc->m_openChangeBars.isEmpty() && fc->m_currentFO == fo && fo)
            setTrait(fp::change_bar_chain, fc->m_openChangeBars);
    }

    bool page = getAreaName() == name::PageViewport;
    // A later piece keeps what its clone copied; only a page runs the whole of begin again.
    if (hasFlag(AreaFlag::HasPrevious) && !page)
        return;
    if (!fo)
        return;
    bool css = fo->isCSS();

    // A range starts where its content does: a page or area that continues earlier content is no start.
    if (fc && !isLineArea() && !hasFlag(AreaFlag::HasPrevious) && !fc->m_dummyMode && fc->m_indexing &&
        fc->m_indexing->hasOpenIndexRanges() && (page || ancestorNamed(this, name::NormalFlowRef)))
        fc->m_indexing->registerIndexRangeFirstArea(this);

    FObject* setup = getSetupBy();
    if (!beginWritingMode(setup, css))
        return;

    if (setup->hasFlag(FOFlag::BorderSpecified) && canHaveBorder() && !hasFlag(AreaFlag::Border)) {
        setFlag(AreaFlag::Border);
        if (setup->hasFlag(FOFlag::BorderExtrasSpecified))
            setFlag(AreaFlag::SpecialBorder);
    }
    if (setup->hasFlag(FOFlag::BorderExtrasSpecified) && !hasFlag(AreaFlag::Border) && canHaveSpecialBorder())
        setFlag(AreaFlag::SpecialBorder);
    if (setup->hasFlag(FOFlag::PaddingSpecified) && canHavePadding())
        setFlag(AreaFlag::Padding);

    if (ZuName(setup->getComputedProperty(fp::box_sizing)) == name::border_box)
        setFlag2(AreaFlag2::BorderBox);

    FObject* background = getBackgroundSetupBy();
    if (background && background->hasFlag(FOFlag::BackgroundSpecified) && canHaveBackground() &&
        !hasFlag(AreaFlag::Background)) {
        setFlag(AreaFlag::Background);
        // Rounded corners clip the background.
        if (setup->hasFlag(FOFlag::BorderExtrasSpecified))
            setFlag(AreaFlag::SpecialBorder);
        m_background.initGraphicImage();
    }

    if (canHaveBackground() && !hasFlag(AreaFlag::HasPrevious)) {
        if (fo->hasExplicitProperty(fp::outline_level))
            setFlag(AreaFlag::OutlineItem);
        if (fo->hasExplicitProperty(fp::annotation_type))
            setFlag(AreaFlag::Annotation);
    }

    if (ZuName(setup->getComputedProperty(fp::visibility)) != name::visible)
        setFlag(AreaFlag::Hidden);
}

// The writing-mode code from the rule that fits the area's kind. False when begin stops here: an inline piece of
// the formatting object its parent already carries inherits everything else.
bool Area::beginWritingMode(FObject* setup, bool css)
{
    FObject* fo = getGeneratedByNode();
    Area* parent = getParentArea();
    auto parentCode = [parent, this] { return (parent ? parent : this)->getWritingMode(); };
    auto fromSetup = [this, setup, fo, parentCode]() {
        switch (getAreaName()) {
        case name::RegionRef: {
            FObject* mode = setup;
            auto* sequence = ZuCommonNS::zu_cast<FOPageSequence>(fo);
            if (sequence && !sequence->m_writingModeFromRegion)
                mode = fo;
            setWritingMode(mode->getWritingMode());
            break;
        }
        case name::RelativeFloat:
        case name::AbsoluteFloat:
        case name::TableCell:
            setWritingMode(parentCode());
            break;
        default:
            setWritingMode(setup->getWritingMode());
            break;
        }
    };
    // A page set up by a CSS page master takes the writing mode of its own element.
    auto cssRule = [&] {
        if (setup != fo && setup->isA(XcssPageMaster::s_typeID))
            setWritingMode(fo->getWritingMode());
        else
            fromSetup();
    };

    bool page = getAreaName() == name::PageViewport;
    if (page) {
        if (css)
            cssRule();
        else
            fromSetup();
    } else if (isViewportArea()) {
        setWritingMode(parentCode());
        if (css && getAreaName() == name::PageRegionViewport) {
            ZuName overflow = fo->getOverflow(false);
            if (overflow == name::visible && fo == fo->getFORoot()) {
                ZuCommonNS::ZuElement* body = fo->getChildNodeByNameNS(name::ns_xhtml, name::body);
                if (auto* bodyFO = body ? ZuCommonNS::zu_cast<FObject>(body) : nullptr)
                    overflow = bodyFO->getOverflow(false);
            }
            if (overflow != name::visible)
                setTrait(fp::overflow, ZuValue(overflow));
        }
    } else if (css) {
        cssRule();
    } else if (setup->getFOName() == name::page_sequence) {
        setWritingMode(parentCode());
    } else {
        fromSetup();
    }

    if (css && isInline() && parent && parent->getGeneratedByNode() == fo)
        return false;
    return true;
}

void Area::finish()
{
    clearFlag(AreaFlag::Unfinished);
    // A block's own revision bar marks its flow too: its lines carry none of their own, and the flow would
    // otherwise never look for it. Only inline areas carry the open change bars.
    // The flow lies a dozen ancestors up: it is looked for only for an area with a bar.
    if ((isInline() || isBlock()) && hasRevisionBarTraits()) {
        if (Area* flow = revisionBarFlow(this))
            flow->setFlag(AreaFlag::RevisionBar);
    }
    if (isCSS())
        finishCssBookmarkTitle();
    Area::refinish();
}

bool Area::hasRevisionBarTraits() const
{
    return RevisionBarInfo::drawsOwnBar(this) || !getTrait(fp::change_bar_chain).isEmpty();
}

void Area::refinish()
{
    if (getGeneratedByNode())
        FOMarker::refinishMarkerPageInfo(this, false, 0);
    setFlagsAttribute(FlagWords::Reserved);
    setFlag2(AreaFlag2::VisibilityResolved, false);
    getVisibility();
    if (isFinished() && hasFlag(AreaFlag::Background))
        m_background.remakeGradientImage(-1, false);
}

void Area::refinish2()
{
    refinish();
    ZuCommonNS::ZuTreeIterator walk(this, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    walk.nextNode(); // the area itself
    while (ZuCommonNS::ZuNode* node = walk.nextNode()) {
        if (auto* area = ZuCommonNS::zu_cast<Area>(node))
            area->refinish();
    }
}

bool Area::hasPendingContent() const
{
    Formatter* formatter = getFormatter();
    FContext* fc = formatter ? formatter->getContext() : nullptr;
    if (!fc)
        return false;
    int page = getAbsPageNumber();
    bool isPage = getAreaName() == name::PageViewport;
    ZuCommonNS::ZuScopedLock lock(&FContext::pendingAreaListLock());
    for (const ZuPtr<Area>& pending : fc->m_pendingAreas) {
        if (pending.get() == this)
            return true;
        if (pending && pending->getAbsPageNumber() == page && (isPage || pending->isDescendantOf(this)))
            return true;
    }
    return false;
}

bool Area::hasUnfinishedAreas() const
{
    // The children asked are those before the first that is not an area. What is still open stands at their end: a
    // page's last rows are the ones that go on, so they are asked from the last and the walk stops at the first
    // unfinished one, without passing everything finished before it.
    ZuCommonNS::ZuNode* end = getFirstChild();
    while (end && ZuCommonNS::zu_cast<Area>(end))
        end = end->getNextSibling();
    for (ZuCommonNS::ZuNode* node = end ? end->getPreviousSibling() : getLastChild(); node;
         node = node->getPreviousSibling()) {
        if (ZuCommonNS::zu_cast<Area>(node)->hasUnfinishedAreas())
            return true;
    }
    return false;
}

void Area::notifyChangePlacement(bool placed)
{
    if (hasFlag(AreaFlag::Loaded))
        return;
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea())
        child->notifyChangePlacement(placed);
}

bool Area::notifyAddFloatReferenceArea(const Area* area)
{
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!child->notifyAddFloatReferenceArea(area))
            return false;
    }
    return true;
}

Area* Area::getLastUnfinishedNormalArea() const
{
    Area* current = nullptr;
    if (isNormalArea()) {
        current = getLastChildArea();
        if (!current)
            return nullptr;
    } else {
        // The content must still be open down to its flow.
        const Area* a = this;
        while (!a->isFlowReferenceArea()) {
            a = a->getLastChildArea();
            if (!a || a->isFinished())
                return nullptr;
        }
        current = getLastChildArea();
        while (current && !current->isNormalArea())
            current = current->getPreviousSiblingArea();
        if (!current)
            return nullptr;
    }

    // Walk inward from the close edge while the edges met are those of unfinished areas.
    auto walk = [&current](ProgressItem& item, bool block) {
        while (!item.isNone() && item.getType() == ProgressItem::ItemType::Close && !item.getArea()->isFinished()) {
            current = const_cast<Area*>(item.getArea());
            if (!block || !item.goInside())
                item.previousItem();
        }
    };
    if (current->isInline()) {
        InlineProgressItem item(current, ProgressItem::ItemType::Close);
        walk(item, false);
    } else {
        BlockProgressItem item(current, ProgressItem::ItemType::Close);
        walk(item, true);
    }

    if (!current->isFinished())
        return current;
    // A table viewport still counts while its table's last cell is open.
    if (current->getAreaName() == name::TableViewport) {
        Area* table = current->getFirstChildArea();
        Area* row = table && table->getAreaName() == name::Table ? table->getLastChildArea() : nullptr;
        Area* cell = row ? row->getLastChildArea() : nullptr;
        if (cell && !cell->isFinished())
            return current;
    }
    return nullptr;
}

bool Area::isUnbreakable() const
{
    if (hasFlag(AreaFlag::Unbreakable))
        return true;
    if (isInline()) {
        for (Area* a = getParentArea(); a; a = a->getParentArea()) {
            if (a->hasFlag(AreaFlag::Unbreakable))
                return true;
            if (a->isLineArea())
                return false;
        }
    } else if (isLineArea()) {
        return false;
    }

    ZuName stop = isCSS() ? name::PageRegionRef : name::NormalFlowRef;
    if (getAreaName() == stop)
        return false;
    const Area* child = this;
    for (Area* ancestor = getParentArea(); ancestor; child = ancestor, ancestor = ancestor->getParentArea()) {
        if (ancestor->hasFlag(AreaFlag::Unbreakable)) {
            // A cell that reaches below its row is not held by the row's mark.
            bool cellBelowRow = ancestor->getAreaName() == name::TableRow && child->getAreaName() == name::TableCell &&
                                child->getTableRowNumber() + child->getRowspan() - 1 > ancestor->getTableRowNumber();
            if (!cellBelowRow)
                return true;
        }
        ZuName kind = ancestor->getAreaName();
        if (kind == stop || kind == name::MultiColumnRef || kind == name::FootnoteRef)
            return false;
    }
    return true;
}

ZuCommonNS::ZuMutex* Area::getPagePendingAreaLock() const
{
    auto* page = ZuCommonNS::zu_cast<PageViewportArea>(const_cast<Area*>(this));
    return page ? &page->pendingAreaLock() : nullptr;
}

ZuCommonNS::ZuMutex* Area::getRenderingPageLock() const
{
    auto* page = ZuCommonNS::zu_cast<PageViewportArea>(const_cast<Area*>(this));
    return page ? &page->renderingLock() : nullptr;
}

} // namespace GyrEngine
