// Inline boxes: display: inline (an inline area on the current line, flattened when it ends empty, and the merge of
// page-number citations) and display: inline-block (a viewport with a flow on the line, whose bidi state is its
// own, whose percentage-wide positioned boxes are laid out again at its end, and whose overflow is handled there).
#include "areas/AbsoluteViewportArea.h"
#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/InlineArea.h"
#include "areas/text/InlineViewportArea.h"
#include "common/ZuNames.h"
#include "css/CssNames.h"
#include "css/DisplayModels.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "graphics/GraphicArea.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "text/QmBidiManager.h"
#include "text/QmTextSplitter.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

namespace {

// Copies position: relative into the separate relative_position property. With other position
// values that property is left as it was. Both models call this before they generate an area.
void takeRelativePosition(XcssElement& element)
{
    if (element.getComputedProperty(fp::position, nullptr).getNameValue() == name::relative)
        element.setComputedProperty(fp::relative_position, ZuValue(ZuName(name::relative)));
}

// The inline areas that show the three texts of a merged citation, by the merge answer that shows them.
struct MergedText
{
    // Matched against the result of mergePageNumber. An answer with no row here, such as 0, adds
    // no extra text.
    int answer;
    // Index into the array that getPageNumberTexts returns.
    int text;
    std::uint32_t mark;
    // True where the shown text replaces the citation's own content, so the children are not
    // formatted.
    bool skipsChildren;
};
// Answer 3 shows text 0 and then lets the citation's own number follow. Answer 4 shows text 1 and
// answer 5 text 2, each in place of that number.
constexpr MergedText s_mergedTexts[] = {
    {3, 0, AreaFlag3::RangeSeparator, false},
    {4, 1, AreaFlag3::OneFollowingPageSuffix, true},
    {5, 2, AreaFlag3::MoreFollowingPagesSuffix, true},
};

// Compares the exact type id, while the code that hangs markers asks isA, so the two tests need
// not agree for other marker types.
bool isMarkerItself(const XcssElement& element)
{
    return element.getTypeID() == CssTypeId::markerPseudoElement;
}

// A footnote marker on a footnote whose notes stack inline keeps its box on one line.
void keepFootnoteMarkerOnItsLine(const XcssElement& element, Area* viewport)
{
    if (!element.isA(CssTypeId::footnoteMarkerPseudoElement) || !viewport)
        return;
    // The nearest enclosing footnote decides. The walk stops there even when its notes do not
    // stack inline, so footnotes further out have no say.
    for (Area* area = viewport->getParentArea(); area; area = area->getParentArea())
        if (auto* footnote = zu_cast<FootnoteArea>(area)) {
            if (footnote->getFootnoteStacking() == name::inline_) {
                ZuValue keep;
                keep.setNamedItem(name::within_line, ZuValue(ZuName(name::always)));
                viewport->setTrait(fp::keep_together, keep);
            }
            return;
        }
}

} // namespace

// --- display: inline.

int InlineModel::mergePageNumber(int* span) const
{
    // Returns 0 for an element that is not a page-number citation, and then leaves *span
    // untouched. The caller therefore sets its span to 0 beforehand.
    const XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    if (!element.pageNumberCitation || !context)
        return 0;
    const QmSettings* settings = element.getSettings();
    const bool merge = element.mergePageNumbers && settings && settings->isMergeFfJust3();
    const XcssElement::PageNumberTexts& texts = element.getPageNumberTexts();
    // The number is what the content shows: the text its cross reference made, which the citations before it on
    // the line show too. The content value itself still holds the unevaluated function.
    UnicodeString number = element.getSelfOnlyText();
    // A marker keeps its empty text here. Other elements fall back to the text of their content.
    if (number.isEmpty() && !isMarkerItself(element))
        number = element.getInnerTextEx(false);
    return context->suppressDuplicatePageNumber(number, texts[0], texts[1], texts[2], merge, span);
}

// Works in a fixed order: the merged text first, as a finished area of its own, then the graphic
// reference or the skipping of children, and last the element's own inline area. That last area is
// left open for the children, and endFormatting closes it.
void InlineModel::startFormatting()
{
    XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    if (!context)
        return;
    takeRelativePosition(element);
    Area* current = context->m_currentArea.get();

    bool skipChildren = false;
    int span = 0;
    const int answer = mergePageNumber(&span);
    for (const MergedText& merged : s_mergedTexts) {
        if (merged.answer != answer)
            continue;
        skipChildren = merged.skipsChildren;
        ZuPtr<Area> shown = element.generateArea(name::Inline, current);
        if (!shown)
            break;
        shown->setFlag3(merged.mark);
        // The page distance a more-following-pages suffix stands for, which the next citation's merge reads.
        shown->setAttributeNS(name::ns_internal, name::span, ZuValue(span));
        context->beginArea(shown.get());
        context->makeTextAreas(element.getPageNumberTexts()[merged.text], &element);
        context->finishArea();
        // Goes back to the area that was current on entry, so the element's own area becomes a
        // sibling of the merged text and is not nested in it.
        context->m_currentArea = current;
    }

    // When the content is a graphic and referGraphicImage answers false, no inline area is begun.
    if (isGraphicContent() && !referGraphicImage(current, false))
        return;
    if (skipChildren) {
        context->setNextFO(&element, true);
        return;
    }
    ZuPtr<Area> area = element.generateArea(name::Inline, context->m_currentArea.get());
    if (!area)
        return;
    if (element.pageNumberCitation)
        area->setFlag3(AreaFlag3::CitationArea);
    context->beginArea(area.get());
    element.treatLink(area.get());
}

// Finds the element's area by searching the current line backwards, because the context may no
// longer stand in it after a line break. It then finishes the area if it is still open, and
// flattens it if it has neither children nor anything visible. Without a current line it does
// nothing.
void InlineModel::endFormatting()
{
    XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    LineArea* line = context ? context->m_currentLineArea.get() : nullptr;
    if (!line)
        return;
    Area* last = nullptr;
    for (Area* child = zu_cast<Area>(line->getLastChild()); child; child = child->getPreviousSiblingArea())
        if (child->isNormalArea()) {
            last = child;
            break;
        }
    // After one of these two suffixes startFormatting began no area for the element, so there is
    // nothing to close. RangeSeparator is left out because the citation's own area follows it.
    constexpr std::uint32_t shownTexts = AreaFlag3::OneFollowingPageSuffix | AreaFlag3::MoreFollowingPagesSuffix;
    if (!zu_cast<InlineArea>(last) || last->hasFlag3(shownTexts))
        return;
    Area* own = nullptr;
    // The search ends at the first sibling that is not an inline area. The piece found is the one
    // nearest the end of the line.
    for (Area* area = last; area && zu_cast<InlineArea>(area); area = area->getPreviousSiblingArea())
        if (area->getFObject() == &element) {
            own = area;
            break;
        }
    if (!own || own->getAreaName() != name::Inline)
        return;
    if (!own->isFinished()) {
        if (context->m_currentArea.get() == own)
            context->finishArea();
        else
            own->finish(); // a piece the line break left behind: the context stands elsewhere
    }
    // An empty area with any of these flags keeps its size, for example one that has just padding
    // or a fixed width.
    constexpr std::uint32_t visible = AreaFlag::Border | AreaFlag::SpecialBorder | AreaFlag::Padding |
                                      AreaFlag::Background | AreaFlag::FixedBPDim | AreaFlag::FixedIPDim;
    if (own->getFirstChild() || own->hasFlag(visible))
        return;
    // An empty inline takes no height on its line.
    own->setBPDim(0.0f);
    own->setBaselineAfter(0.0f);
    // The font size and the text altitude and depth go as well as the extent, so the area keeps no
    // text measure of its own.
    own->setTrait(fp::font_size, ZuValue(ZuLength(0.0f)));
    own->setTrait(fp::text_altitude, ZuValue());
    own->setTrait(fp::text_depth, ZuValue());
}

// --- display: inline-block.

InlineBlockModel::InlineBlockModel(XcssElement* element) : BlockInsideModel(element) {}

InlineBlockModel::~InlineBlockModel() = default;

// Moves a marker back from its start position by its width, its borders and padding, and its end
// space. With start 0, width 10, border plus padding 1 on each side and end space 5, the position
// becomes 0 - 10 - 1 - 1 - 5 = -17 and the fixed start space -17 - 1 = -18. A NaN width counts as
// 0, as does a suppressed end space.
void InlineBlockModel::hangMarker(Area* viewport, ZuLength width)
{
    const ZuLength start = viewport->getPosition(QmSide(QmSide_start));
    const bool vertical = viewport->isVerticalWritingMode();
    const ZuLength startBorder = viewport->getBorderPlusPadding(QmSide(vertical ? QmSide_top : QmSide_left));
    const ZuLength endBorder = viewport->getBorderPlusPadding(QmSide(vertical ? QmSide_bottom : QmSide_right));
    const QmSpace endSpace = viewport->getSpace(QmSide(QmSide_end));
    const ZuLength end = endSpace.suppressed ? ZuLength(0.0f) : ZuLength(endSpace.range.value);
    const ZuLength own = std::isnan(width) ? ZuLength(0.0f) : width;
    viewport->setPosition(QmSide(QmSide_start), start - own - startBorder - endBorder - end);
    QmSpace startSpace;
    const ZuLength stored = viewport->getPosition(QmSide(QmSide_start));
    // A NaN position is handed on as it is instead of being used in the subtraction.
    startSpace.range = QmLengthRange::fixed(std::isnan(stored) ? stored : ZuLength(stored - startBorder));
    startSpace.init(QmSpace::SSFixed);
    viewport->setInlineSpace(QmSide(QmSide_start), startSpace);
}

// Opens two nested areas, a viewport and a flow inside it, and leaves both open for the content.
// The bidi manager set aside here is put back by endFormatting, also when this method returns
// early.
void InlineBlockModel::startFormatting()
{
    XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    if (!context)
        return;
    takeRelativePosition(element);
    if (context->m_textSplitter)
        context->m_textSplitter->resetSplitter();
    // The inline block's content resolves its bidi levels apart; the manager is put back at its end.
    if (context->m_bidiManager && context->m_bidiManager->getRev41Interface())
        Bidi::preBidiProcessForContainer(*context, &element, context->m_bidiManager.get(), m_bidiManager);

    bool graphic = isGraphicContent();
    // A marker without a list-style-image whose content is a URI is treated as an image marker:
    // the URI is stored as its list-style-image before the graphic is referred to.
    if (isMarkerItself(element)) {
        const ZuValue image = element.getComputedProperty(fp::list_style_image, nullptr);
        const ZuValue content = element.getComputedProperty(fp::content, nullptr);
        if (image.isName() && image.getNameValue() == name::none && content.isString() &&
            content.getUnit() == ZuCommonNS::ZuUnitType::uri) {
            element.setComputedProperty(fp::list_style_image, content);
            graphic = true;
        }
    }
    Area* current = context->m_currentArea.get();
    if (graphic && !referGraphicImage(current, false))
        return;

    ZuPtr<Area> made = element.generateArea(name::InlineViewport, context->m_currentArea.get());
    auto* viewport = zu_cast<InlineViewportArea>(made.get());
    if (!viewport)
        return;
    viewport->setSplitFirstLetter(element.getInitialLettersInfo() != nullptr);
    viewport->setFlag(AreaFlag::Unbreakable);
    context->beginArea(viewport);
    ZuPtr<Area> flow = element.generateArea(name::FlowRef, viewport);
    if (!flow)
        return;
    context->beginArea(flow.get());

    keepFootnoteMarkerOnItsLine(element, viewport);
    // The width may still be NaN at this point, in which case hangMarker counts it as 0.
    if (element.isA(CssTypeId::markerPseudoElement))
        hangMarker(viewport, viewport->getIPDimRange().value);

    viewport->giveAutoWidth(*flow);
}

// Closes the element's open areas from the innermost outwards, noting the flow and any graphic
// viewport on the way, then does the work that needs the finished content. The loop stops at the
// first area that belongs to another object, so the surrounding line stays open.
void InlineBlockModel::endFormatting()
{
    XcssElement& element = *getElement();
    FContext* context = element.getFContext();
    if (!context)
        return;
    FlowReferenceArea* flow = nullptr;
    Area* graphicViewport = nullptr;
    for (int guard = 0; guard < 100000; ++guard) {
        Area* current = context->m_currentArea.get();
        if (!current || current->getFObject() != &element)
            break;
        if (!flow)
            flow = zu_cast<FlowReferenceArea>(current);
        if (!graphicViewport && current->getAreaName() == name::GraphicViewport)
            graphicViewport = current;
        if (current->isLineArea())
            context->finishLineArea();
        else
            context->finishArea();
    }

    // A marker that is just a graphic has no flow, so it is hung here, where the width of its
    // graphic can be read.
    if (!flow && graphicViewport && element.isA(CssTypeId::markerPseudoElement)) {
        keepFootnoteMarkerOnItsLine(element, graphicViewport);
        Area* graphic = graphicViewport->getFirstChildArea();
        const ZuLength width = graphic ? ZuLength(graphic->getIPDimRange().value) : ZuLength(0.0f);
        hangMarker(graphicViewport, width);
        if (graphic)
            graphic->setPosition(QmSide(QmSide_start), 0.0f);
        graphicViewport->setIPDim(width);
    }
    if (flow) {
        // Laying the boxes out again can change the content, so it comes before overflow is
        // measured.
        reformatPercentBoxes(flow);
        handleOverflow(flow);
    }
    if (m_bidiManager && m_bidiManager != context->m_bidiManager)
        context->m_bidiManager = m_bidiManager;
    // Cleared so that a later end cannot put back a manager from an earlier run.
    m_bidiManager = nullptr;
}

// Takes each absolutely positioned child with a percentage width out of the flow and formats its
// element again, now that the content has been laid out. A flow with a fixed width is left alone.
void InlineBlockModel::reformatPercentBoxes(FlowReferenceArea* flow)
{
    FContext* context = getElement()->getFContext();
    if (flow->hasFlag(AreaFlag::FixedIPDim))
        return;
    // Collected before any work, since removing a box while walking the siblings would break the
    // walk. The pointers also hold the boxes while they are removed.
    std::vector<ZuPtr<Area>> boxes;
    for (Area* child = flow->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<AbsoluteViewportArea>(child))
            boxes.emplace_back(child);
    if (boxes.empty())
        return;
    // The loop below moves the current area, line and object, and the saved context brings them
    // back on return.
    FContextSave save(context, true);
    context->m_currentArea = flow;
    context->m_currentLineArea = nullptr;
    for (ZuPtr<Area>& box : boxes) {
        auto* element = zu_cast<XcssElement>(box->getFObject());
        const ZuValue width = element ? element->getExplicitProperty(fp::width) : ZuValue();
        if (!element || width.getUnit() != ZuCommonNS::ZuUnitType::percent)
            continue;
        // A box with automatic top sits where the first layout put it. That place is written down
        // before the box is removed: one found at 24 gets top 24 and an automatic bottom, and so
        // returns to the same height.
        if (std::isnan(ZuLength(element->getComputedProperty(fp::top, nullptr)))) {
            element->setComputedProperty(fp::top, ZuValue(ZuLength(box->getPosition(QmSide(QmSide_top)))));
            element->setComputedProperty(fp::bottom, ZuValue(ZuLength::autoLength()));
        }
        context->removeArea(box.get());
        context->setNextFO(element, false);
        context->nextFormatting(element);
        // Steps the formatter until it has nothing more to do or is back at the box's element. The
        // guard bounds the loop.
        for (int guard = 0; guard < 1000000; ++guard)
            if (context->nextFormatting(element) == nullptr || context->m_currentFO == element)
                break;
    }
}

// Acts on three overflow values: it reports the excess, replaces the content, or condenses it and
// has the element formatted again. Other values return at once.
void InlineBlockModel::handleOverflow(FlowReferenceArea* flow)
{
    XcssElement& element = *getElement();
    const ZuName overflow = element.getOverflow(false);
    if (overflow != name::error_if_overflow && overflow != name::replace && overflow != name::condense)
        return;
    const ZuLength limit = flow->getBPDimRange().value;
    const ZuLength amount = flow->getContentAmount().value;
    // An excess within the tolerance counts as fitting. Because the test is negated, a NaN amount
    // or limit also returns here.
    if (!(amount > limit + ZuLength::tolerance()))
        return;
    if (overflow == name::error_if_overflow) {
        element.issueAreaOverflow(&element, 0.0f, amount - limit, flow, UnicodeString());
        return;
    }
    if (overflow == name::replace) {
        flow->replaceOverflow();
        return;
    }
    ZuLength first = 0.0f, second = 0.0f;
    const ZuLength lineWidth = flow->getContentLineWidth(first, second);
    ZuLength& last = m_condense.lastLineWidth;
    // Each further attempt must have a smaller line width than the last, which keeps the retries
    // from repeating forever. After an attempt at 200, one at 180 may run, but a second at 180 may
    // not. A last width of 0 means no attempt yet.
    if (lineWidth > 0.0f && lineWidth > first && (last == 0.0f || lineWidth < last)) {
        last = lineWidth;
        if (flow->condenseOverflow(lineWidth, first) != 0) {
            FContext* context = element.getFContext();
            Area* viewport = flow->getParentArea();
            if (context && viewport) {
                // The context steps out to the viewport's parent before the viewport is removed,
                // so that it does not stand in a removed area when the element is formatted again.
                context->m_currentArea = viewport->getParentArea();
                context->removeArea(viewport);
                context->setNextFO(&element, false);
            }
            return;
        }
    }
    // Reached when condensing cannot go on. The results are dropped and the width reset to 0, so a
    // later run begins with a first attempt.
    element.deleteResultProperties();
    last = 0.0f;
}

} // namespace GyrEngine
