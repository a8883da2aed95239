// The page-margin boxes of a CSS page: which boxes a page gets, their areas, default alignments, the nested run
// that formats their content, and the measure of a box whose length waits for its content.
#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/MarginRegionViewportArea.h"
#include "common/ZuNames.h"
#include "css/CSSCounter.h"
#include "css/PageMarginBoxes.h"
#include "css/RootManager.h"
#include "css/XcssDocument.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuNode;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

const QmSide s_top(QmSide_top), s_bottom(QmSide_bottom), s_left(QmSide_left), s_right(QmSide_right);

// A null value is not auto here, whereas lengthOrAuto gives NaN for both, so the two tests are not
// interchangeable.
bool isAuto(const ZuValue& value)
{
    return value.isName() && value.getNameValue() == name::auto_;
}

// A margin counts 0 when it is auto.
float marginOf(const XcssElement& element, FPName property)
{
    // Auto arrives as NaN, which would spread through any sum it entered, so it becomes 0 before
    // the margin is added to border and padding.
    const float margin = lengthOrAuto(element.getComputedProperty(property, nullptr));
    return std::isnan(margin) ? 0.0f : margin;
}

bool isPageReference(const Area* area)
{
    return area && area->getAreaName() == name::PageRef;
}

Area* pageReferenceOf(const PageViewportArea* page)
{
    // Looks at the direct children of the page alone. A null page gives null, which make() takes
    // as nothing to do.
    for (Area* child = page ? page->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (isPageReference(child))
            return child;
    return nullptr;
}

// The alignments a box takes where its rule gives none: text-align in horizontal left-to-right, right-to-left
// and vertical writing, then display-align in horizontal and in vertical writing.
struct DefaultAlignment
{
    ZuName textAlign[3];
    ZuName displayAlign[2];
};

// Picks a row by the box's place on the page; the writing mode picks the column later, in
// giveDefaultAlignments. The rows are static, so the returned reference stays valid.
const DefaultAlignment& defaultAlignmentOf(const MarginBoxKind& kind)
{
    static const DefaultAlignment s_corner[4] = {
        // top-left, top-right, bottom-left, bottom-right corners
        {{name::end, name::start, name::end}, {name::center, name::center}},
        {{name::start, name::end, name::end}, {name::center, name::center}},
        {{name::end, name::start, name::start}, {name::center, name::center}},
        {{name::start, name::end, name::start}, {name::center, name::center}},
    };
    // The three boxes of the top and bottom sides, then those of the left and right sides.
    static const DefaultAlignment s_horizontalSide[3] = {
        {{name::start, name::end, name::center}, {name::center, name::after}},
        {{name::center, name::center, name::center}, {name::center, name::center}},
        {{name::end, name::start, name::center}, {name::center, name::before}},
    };
    static const DefaultAlignment s_verticalSide[3] = {
        {{name::center, name::center, name::start}, {name::before, name::center}},
        {{name::center, name::center, name::center}, {name::center, name::center}},
        {{name::center, name::center, name::end}, {name::after, name::center}},
    };
    // The catalogue files corners under the top or bottom side, never left or right, so side and
    // leftCorner give four distinct rows. The bottom-right corner gives 2 + 1 = 3, whose
    // text-align is start, end or start by writing mode.
    if (kind.role == MarginBoxRole::corner)
        return s_corner[(kind.side == MarginBoxSide::bottom ? 2 : 0) + (kind.leftCorner ? 0 : 1)];
    // The index follows the order of the rows in both side tables: start 0, centre 1, end 2. On
    // the left and right sides start is the upper box, so left-bottom takes row 2 of the vertical
    // table, with display-align after in horizontal writing.
    const int index = kind.role == MarginBoxRole::start ? 0 : kind.role == MarginBoxRole::centre ? 1 : 2;
    const bool horizontalSide = kind.side == MarginBoxSide::top || kind.side == MarginBoxSide::bottom;
    return horizontalSide ? s_horizontalSide[index] : s_verticalSide[index];
}

// Whether lines of the box run vertically: vertical writing upright, or horizontal writing turned a quarter.
bool inlineDirectionIsVertical(const Area& reference)
{
    const bool vertical = reference.hasFlag(AreaFlag::WritingModeVertical);
    const int orientation = reference.getReferenceOrientation();
    const bool quarter = orientation == 90 || orientation == 270;
    // An exclusive or: a quarter turn swaps the direction, so vertical writing turned by 90 has
    // horizontal lines again. A half turn of 180 changes nothing here.
    return vertical != quarter;
}

// Cuts the line still open at the end of a run into the lines it holds, then finishes it; a line of open length
// keeps its natural width.
void finishOpenLine(FContext& context, bool openLength)
{
    // No open line means that the run left nothing to finish, as with empty content.
    ZuPtr<LineArea> line = context.m_currentLineArea;
    if (!line)
        return;
    // Each split hands back the following line, until null says that the rest fits; the last piece
    // is the one finished below. With an open length there is no width to break at yet, so the
    // line stays whole for measure() to read.
    if (!openLength)
        while (LineArea* next = line->splitLineArea(true, 0, false))
            line = next;
    if (!line->isFinished())
        line->finish();
}

// The width the box's lines take at their natural length: the widest of them. (The flow's own fit measure counts
// the box's content block, which spans the box, as a block of given width.)
float naturalWidthOfLines(const Area& reference)
{
    // Walks the subtree in document order without recursion and does not go inside a line. Lines
    // with optimum widths of 40 and 65 give 65; with no line at all the result is 0, which makes
    // measure() drop a box whose open length runs along its lines.
    float widest = 0.0f;
    for (const ZuNode* node = reference.getFirstChild(); node;) {
        const auto* area = zu_cast<Area>(node);
        if (area && area->isLineArea()) {
            const float natural = float(area->getContentAmount().optimum);
            if (natural > widest)
                widest = natural;
        } else if (area && node->getFirstChild()) {
            node = node->getFirstChild();
            continue;
        }
        // Climbs until a node has a next sibling. Stopping at the reference keeps the walk from
        // running on into the areas beside it.
        while (node && node != &reference && !node->getNextSibling())
            node = node->getParentNode();
        node = node && node != &reference ? node->getNextSibling() : nullptr;
    }
    return widest;
}

} // namespace

// NaN stands for a length still to be found. Callers must test it with std::isnan, since NaN
// compares unequal even to itself.
float lengthOrAuto(const ZuValue& value)
{
    if (value.isNull() || (value.isName() && value.getNameValue() == name::auto_))
        return NAN;
    return float(ZuLength(value));
}

// --- The catalogue of the sixteen boxes.

const MarginBoxKind* marginBoxKind(ZuName boxName)
{
    // The pointer leads into the static catalogue, so a Box may keep it. An unknown name gives
    // null, and makeBox then makes no box.
    for (const MarginBoxKind& kind : marginBoxKinds())
        if (kind.name == boxName)
            return &kind;
    return nullptr;
}

ZuName marginBoxName(MarginBoxSide side, MarginBoxRole role)
{
    // Side and role together name one box, except for corners: the top and the bottom have two
    // each. A corner is therefore refused and the result is an empty name.
    for (const MarginBoxKind& kind : marginBoxKinds())
        if (kind.side == side && kind.role == role && role != MarginBoxRole::corner)
            return kind.name;
    return {};
}

const std::vector<MarginBoxKind>& marginBoxKinds()
{
    using Side = MarginBoxSide;
    using Role = MarginBoxRole;
    // The fields are name, side, role and whether it is a left corner. Only corners use the last
    // one, so it is false for top-left although that box lies on the left. The pairs of side and
    // role must stay unique among the other boxes, or marginBoxName would answer with the first
    // match.
    static const std::vector<MarginBoxKind> s_kinds = {
        {ZuName(u"top-left-corner"), Side::top, Role::corner, true},
        {ZuName(u"top-left"), Side::top, Role::start, false},
        {ZuName(u"top-center"), Side::top, Role::centre, false},
        {ZuName(u"top-right"), Side::top, Role::end, false},
        {ZuName(u"top-right-corner"), Side::top, Role::corner, false},
        {ZuName(u"right-top"), Side::right, Role::start, false},
        {ZuName(u"right-middle"), Side::right, Role::centre, false},
        {ZuName(u"right-bottom"), Side::right, Role::end, false},
        {ZuName(u"bottom-right-corner"), Side::bottom, Role::corner, false},
        {ZuName(u"bottom-left"), Side::bottom, Role::start, false},
        {ZuName(u"bottom-center"), Side::bottom, Role::centre, false},
        {ZuName(u"bottom-right"), Side::bottom, Role::end, false},
        {ZuName(u"bottom-left-corner"), Side::bottom, Role::corner, true},
        {ZuName(u"left-top"), Side::left, Role::start, false},
        {ZuName(u"left-middle"), Side::left, Role::centre, false},
        {ZuName(u"left-bottom"), Side::left, Role::end, false},
    };
    return s_kinds;
}

// --- The master of a box.

bool XcssPageMarginMaster::isStackingContext() const
{
    return !isAuto(getComputedProperty(fp::z_index, nullptr));
}

// --- Making the boxes of a page.

void RootManager::makePageMarginBoxes(FContext& context)
{
    PageMarginBoxes(context).make();
}

PageMarginBoxes::PageMarginBoxes(FContext& context) : m_context(context)
{
    // If the current page master is of another type the cast leaves null, and make() returns
    // without touching the page.
    m_master = zu_cast<XcssPageMaster>(context.m_currentPageMaster);
    m_pageReference = pageReferenceOf(context.m_currentPage.get());
}

// Auto margins count as 0, as in marginOf, but here the caller chooses whether the page reference
// is handed to the property lookup.
PageMarginBoxes::PageGeometry PageMarginBoxes::geometryOf(const XcssPageMaster& master, const Area& pageReference,
                                                          bool againstPage)
{
    const Area* against = againstPage ? &pageReference : nullptr;
    auto margin = [&](FPName property) {
        const float length = lengthOrAuto(master.getComputedProperty(property, against));
        return std::isnan(length) ? 0.0f : length;
    };
    PageGeometry page;
    page.width = pageReference.getWidth();
    page.height = pageReference.getHeight();
    page.top = margin(fp::margin_top);
    page.bottom = margin(fp::margin_bottom);
    page.left = margin(fp::margin_left);
    page.right = margin(fp::margin_right);
    return page;
}

MarginRegionViewportArea* PageMarginBoxes::find(const Area* pageReference, ZuName boxName)
{
    for (Area* child = pageReference ? pageReference->getFirstChildArea() : nullptr; child;
         child = child->getNextSiblingArea()) {
        // A box is known by the region name of its master, which makeBox attaches with
        // setFORegion, and not by its position among the children. A box that measure() dropped
        // has left the page reference and is no longer found.
        auto* viewport = zu_cast<MarginRegionViewportArea>(child);
        const auto* margin = viewport ? zu_cast<XcssPageMarginMaster>(viewport->getFORegion()) : nullptr;
        if (margin && margin->getRegionName() == boxName)
            return viewport;
    }
    return nullptr;
}

void PageMarginBoxes::make()
{
    if (!m_master || !m_pageReference)
        return;
    // One margin viewport already on the page means the boxes were made before, so a second call
    // adds no duplicates.
    for (Area* child = m_pageReference->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<MarginRegionViewportArea>(child))
            return;
    m_page = geometryOf(*m_master, *m_pageReference, true);

    // The masters are gathered first, so refining and formatting work from this list and not from
    // a walk over the live children of the page master.
    std::vector<ZuPtr<XcssPageMarginMaster>> margins;
    for (ZuNode* child = m_master->getFirstChild(); child; child = child->getNextSibling())
        if (auto* margin = zu_cast<XcssPageMarginMaster>(child))
            margins.emplace_back(margin);
    // Refining a margin master runs its counter-reset and counter-increment; they belong to the page's boxes,
    // and the document's counters go on as they were.
    const ZuPtr<CSSCounterListMap> documentCounters = m_context.m_cssCounters.lists().clone();
    for (const ZuPtr<XcssPageMarginMaster>& margin : margins)
        margin->refine();
    // Puts back the copy taken before refining. It must come after the last refine() and before
    // any content is run.
    m_context.m_cssCounters.copyFrom(documentCounters.get());

    // Functions of the boxes' content (string(), element()) ask which page master is being finished.
    FObject* finishing = m_context.m_finishingPageMaster;
    // The previous value is put back at the end. Nothing between the two assignments returns
    // early, and a new exit added there would have to restore it too.
    m_context.m_finishingPageMaster = m_master;
    for (const ZuPtr<XcssPageMarginMaster>& margin : margins)
        makeBox(*margin);

    // The sides are shared out only after each box has been through makeBox, so the natural
    // lengths that measure() stored are there for the whole side.
    for (MarginBoxSide side : {MarginBoxSide::top, MarginBoxSide::bottom, MarginBoxSide::left, MarginBoxSide::right})
        shareSide(side);
    m_context.m_finishingPageMaster = finishing;
}

bool PageMarginBoxes::makeBox(XcssPageMarginMaster& margin)
{
    const MarginBoxKind* kind = marginBoxKind(margin.getRegionName());
    const ZuValue content = margin.getExplicitContentProperty();
    // Content that is not a single name leaves the keyword empty, so it passes the tests for none
    // and normal and goes on to be formatted.
    const ZuName keyword = content.isName() ? content.getNameValue() : ZuName();
    if (!kind || content.isNull() || keyword == name::none || keyword == name::normal)
        return false;

    Box box;
    box.kind = kind;
    box.master = &margin;
    ZuPtr<Area> viewportArea = margin.generateArea(name::MarginRegionViewport, m_pageReference);
    box.viewport = zu_cast<MarginRegionViewportArea>(viewportArea.get());
    if (!box.viewport)
        return false;
    // The viewport is given its master and begun before the reference area is generated, because
    // the reference takes the viewport as its parent.
    box.viewport->setFORegion(&margin);
    m_context.beginArea(box.viewport);
    ZuPtr<Area> reference = margin.generateArea(name::MarginRegionRef, box.viewport);
    if (!reference)
        return false;
    box.reference = reference.get();
    m_context.beginArea(box.reference);
    // The turn must be set before the content is run: runContent and measure both ask
    // inlineDirectionIsVertical, which reads the orientation from this area.
    if (auto* turned = zu_cast<AbsoluteReferenceArea>(box.reference))
        turned->setReferenceOrientation(
            RootManager::quarterTurn(margin.getComputedProperty(fp::reference_orientation, nullptr).getIntegerValue()));

    box.writingMode = static_cast<int>(margin.getWritingMode());
    box.width = lengthOrAuto(margin.getComputedProperty(fp::width, nullptr));
    box.height = lengthOrAuto(margin.getComputedProperty(fp::height, nullptr));
    // The auto margins are noted separately because the sums below count them as 0. With 3 of
    // border and padding and an auto top margin, extraTop is 3 and autoMarginTop still tells that
    // the margin is open.
    box.autoMarginTop = isAuto(margin.getComputedProperty(fp::margin_top, nullptr));
    box.autoMarginBottom = isAuto(margin.getComputedProperty(fp::margin_bottom, nullptr));
    box.autoMarginLeft = isAuto(margin.getComputedProperty(fp::margin_left, nullptr));
    box.autoMarginRight = isAuto(margin.getComputedProperty(fp::margin_right, nullptr));
    box.extraTop = float(box.viewport->getBorderPlusPadding(s_top)) + marginOf(margin, fp::margin_top);
    box.extraBottom = float(box.viewport->getBorderPlusPadding(s_bottom)) + marginOf(margin, fp::margin_bottom);
    box.extraLeft = float(box.viewport->getBorderPlusPadding(s_left)) + marginOf(margin, fp::margin_left);
    box.extraRight = float(box.viewport->getBorderPlusPadding(s_right)) + marginOf(margin, fp::margin_right);

    // Placing comes before the content run, since runContent reads the viewport's autoWidth and
    // autoHeight to decide whether lines may be broken.
    if (kind->role == MarginBoxRole::corner)
        placeCorner(box);
    else
        placeAlongSide(box);
    giveDefaultAlignments(box);
    runContent(box, content);
    // A dropped box has already been taken off the page, so the extra lengths and the link are set
    // only on a box that stays.
    if (!measure(box))
        return false;
    box.viewport->extraWidth = box.extraLeft + box.extraRight;
    box.viewport->extraHeight = box.extraTop + box.extraBottom;
    margin.treatLink(box.viewport);
    return true;
}

void PageMarginBoxes::giveDefaultAlignments(Box& box) const
{
    const DefaultAlignment& defaults = defaultAlignmentOf(*box.kind);
    // Modes 0 and 1 index text-align directly, and modes from 2 up share the vertical entry. For
    // top-left, mode 1 gives text-align end and display-align center; mode 2 gives center and
    // after. An explicit value on the master wins over either default.
    const bool vertical = box.writingMode >= 2;
    if (!box.master->hasExplicitProperty(fp::text_align))
        box.master->setComputedProperty(fp::text_align, ZuValue(defaults.textAlign[vertical ? 2 : box.writingMode]));
    if (!box.master->hasExplicitProperty(fp::display_align))
        box.master->setComputedProperty(fp::display_align, ZuValue(defaults.displayAlign[vertical ? 1 : 0]));
}

// --- The content of a box.

void PageMarginBoxes::runContent(Box& box, const ZuValue& content)
{
    const bool verticalLines = inlineDirectionIsVertical(*box.reference);
    // The open length that matters is the one along the lines: the height when they run
    // vertically, otherwise the width. An open length across the lines does not stop them from
    // being broken.
    const bool openLength = verticalLines ? box.viewport->autoHeight : box.viewport->autoWidth;
    auto* document = zu_cast<XcssDocument>(box.master->getOwnerDocument());
    if (!document)
        return;

    // The current area and line are changed below without being put back by hand; the guard covers
    // them until the function ends, so it must come before those assignments.
    FContextSave guard(&m_context, true);
    m_context.m_currentArea = box.reference;
    // Every box of the page starts from the counters as the page master took them.
    m_master->restoreCounter();
    // Starts the box without an open line, so its text cannot join the line the context held
    // before.
    m_context.m_currentLineArea = nullptr;
    // Holders from an earlier run are removed, or their content would be formatted again beside
    // the new one. The holder added below stays in the master afterwards, because layOutAgain
    // formats it a second time.
    while (ZuNode* child = box.master->getFirstChild())
        box.master->removeChild(child);
    ZuPtr<XcssElement> holder = document->createPseudoElement(name::anonymous, name::block);
    if (!holder)
        return;
    box.master->appendChild(holder.get());
    holder->setExplicitProperty(fp::content, content);

    // Formatting starts at the holder and is stepped until nextFormatting, bounded by the margin
    // master, reports that nothing is left.
    m_context.setNextFO(holder.get(), false);
    while (m_context.nextFormatting(box.master)) {
    }
    finishOpenLine(m_context, openLength);
}

// Fills in the open lengths of a box from its formatted content. Returns false when the box was
// removed for having none. A box with both lengths given returns true at once, so it stays even
// when empty.
bool PageMarginBoxes::measure(Box& box)
{
    MarginRegionViewportArea& viewport = *box.viewport;
    auto* flow = zu_cast<FlowReferenceArea>(box.reference);
    if (!flow || (!viewport.autoWidth && !viewport.autoHeight))
        return true;
    const bool verticalLines = inlineDirectionIsVertical(*box.reference);
    const float amount = float(flow->getContentAmount().value);
    const float fit = naturalWidthOfLines(*flow);
    // Takes the viewport off the page and returns false, so that a caller can leave with it in one
    // statement. The owning pointer in makeBox still holds the area meanwhile.
    auto drop = [&] {
        if (Area* parent = viewport.getParentArea())
            parent->removeChild(&viewport);
        return false;
    };
    if (viewport.autoWidth) {
        // The flow's content amount runs across the lines and the fit along them, so vertical
        // lines swap the two. With horizontal lines, a fit of 65 and an amount of 24 give a width
        // of 65 here and a height of 24 below.
        const float width = verticalLines ? amount : fit;
        if (width == 0.0f)
            return drop();
        viewport.contentWidth = width;
    }
    if (viewport.autoHeight) {
        const float height = verticalLines ? fit : amount;
        if (height == 0.0f)
            return drop();
        viewport.contentHeight = height;
    }
    return true;
}

// --- Laying a box out again in the length its side gave it.

bool PageMarginBoxes::layOutAgain(MarginRegionViewportArea* viewport)
{
    // The result is true only when a line of the newly formatted content overflows. False covers
    // the rest: content that fits, no new formatting needed, or a box without the expected areas.
    if (!viewport)
        return false;
    viewport->refinish();
    auto* reference = zu_cast<RegionReferenceArea>(viewport->getFirstChildArea());
    if (!reference || reference->getAreaName() != name::MarginRegionRef)
        return false;
    reference->refinish();
    const bool verticalLines = inlineDirectionIsVertical(*reference);
    // If the length along the lines was given from the start, the first run already broke them to
    // it, and finishing the areas again is enough.
    if (!(verticalLines ? viewport->autoHeight : viewport->autoWidth))
        return false;
    auto* margin = zu_cast<XcssPageMarginMaster>(reference->getFORegion());
    if (!margin) {
        // Without a margin master there is no content to format again, so a line directly under
        // the reference is finished anew and then the reference around it.
        if (Area* line = reference->getFirstChildArea(); line && line->isLineArea()) {
            line->refinish();
            reference->refinish();
        }
        return false;
    }
    FContext* context = margin->getFContext();
    if (!context)
        return false;
    {
        FContextSave guard(context, true);
        context->m_currentArea = reference;
        // The areas of the first run go away before formatting, otherwise the new lines would be
        // added after the old ones.
        while (ZuNode* child = reference->getFirstChild())
            reference->removeChild(child);
        context->m_currentLineArea = nullptr;
        FObject* holder = nullptr;
        // The first formatting object under the master is the holder that runContent left there.
        // Without one the reference simply stays empty.
        for (ZuNode* child = margin->getFirstChild(); child && !holder; child = child->getNextSibling())
            if (auto* fo = zu_cast<FObject>(child); fo && fo->isFO())
                holder = fo;
        if (holder) {
            context->setNextFO(holder, false);
            while (context->nextFormatting(margin)) {
            }
        }
        // The length is now settled, so the open line is cut to fit, where runContent kept it
        // whole. The reference is finished after this, once its final lines are in place.
        finishOpenLine(*context, false);
        reference->refinish();
    }
    // Any line of the new content that did not fit.
    for (const ZuNode* node = reference->getFirstChild(); node;) {
        // The same walk as in naturalWidthOfLines: blocks are entered, lines are not, and the
        // first overflowing line ends the search.
        const auto* area = zu_cast<Area>(node);
        if (area && area->isLineArea() && area->hasFlag(AreaFlag::Overflowed))
            return true;
        if (area && !area->isLineArea() && node->getFirstChild()) {
            node = node->getFirstChild();
            continue;
        }
        while (node && node != reference && !node->getNextSibling())
            node = node->getParentNode();
        node = node && node != reference ? node->getNextSibling() : nullptr;
    }
    return false;
}

} // namespace GyrEngine
