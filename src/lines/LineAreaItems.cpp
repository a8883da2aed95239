// The three steps by which every inline area reports to its line: its open edge, its content and its close edge.
// They keep the line's running content amount; re-layout runs them again over a line's items, so they depend only
// on the line and the area passed in. The start and end spaces are read in place: the writing mode never turns
// them, so they are what getSpace would copy out.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "engine/ProgressItem.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Whether the area's width is what its content adds up to, so that its close edge measures it.
bool isInlineContainer(const Area* area)
{
    return !area->isTextArea() && !area->isLineArea() && area->isNormalArea() && !area->isReferenceArea() &&
           !area->isSpecialNonReferenceNormalArea() && !area->hasFlag(AreaFlag::FixedIPDim);
}

bool isUnsuppressedText(const Area* area)
{
    return area && area->isTextArea() && area->isNormalArea() && !area->hasFlag2(AreaFlag2::Skipped);
}

} // namespace

TextArea* LineArea::textBeforeText(InlineArea* area)
{
    if (!isUnsuppressedText(area) || !isUnsuppressedText(zu_cast<Area>(area->getNextSibling())))
        return nullptr;
    return zu_cast<TextArea>(area);
}

bool LineArea::isTextAfter(const InlineArea* area, const TextArea* previous)
{
    return area->isTextArea() && area->getPreviousSibling() == previous;
}

void LineArea::addOpenItem(InlineArea* area)
{
    InlineProgressItem(area, ProgressItem::ItemType::Open).resolveSpace(false);
    placeOpenEdge(area);
}

void LineArea::addOpenItemAfterText(InlineArea* area, TextArea* previous)
{
    InlineProgressItem(area, ProgressItem::ItemType::Open)
        .resolveSpaceAfterText(InlineProgressItem(previous, ProgressItem::ItemType::Close), m_contentAmount);
    placeOpenEdge(area);
}

void LineArea::placeOpenEdge(InlineArea* area)
{
    m_contentAmount += area->inlineSpace(QmSide_start).getLengthRange();
    m_contentAmount += QmLengthRange::fixed(area->getBorderPlusPadding(QmSide_start));
    area->setPositionRange(m_contentAmount);
}

void LineArea::addContentItem(InlineArea* area)
{
    QmLengthRange range = area->getIPDimRange();
    if (std::isnan(float(range.value))) {
        range.normalizeZeroDefault();
        area->setIPDimRange(range);
    }
    if (auto* text = zu_cast<TextArea>(area)) {
        const UnicodeString& content = text->getTextRef();
        if (!content.isEmpty() && content.charAt(0) == 0x9)
            setTabItemWidth(text);
        else if (!m_pendingTabAlignString.isEmpty()) {
            const ZuLength x = treatPendingTabAlignStr(text, content);
            if (!std::isnan(float(x)))
                treatPendingTab(x);
        }
    }
    m_contentAmount += area->getIPDimRange();
}

void LineArea::addCloseItem(InlineArea* area)
{
    measureCloseEdge(area);
    InlineProgressItem(area, ProgressItem::ItemType::Close).resolveSpace(false);
    addCloseEdgeExtent(area);
}

void LineArea::addTextCloseItemBeforeItem(TextArea* text)
{
    measureCloseEdge(text);
    InlineProgressItem(text, ProgressItem::ItemType::Close).resolveTextSpaceBeforeItem(m_contentAmount);
    addCloseEdgeExtent(text);
}

void LineArea::measureCloseEdge(InlineArea* area)
{
    if (isInlineContainer(area)) {
        QmLengthRange width = m_contentAmount;
        width -= area->getPositionRange();
        width.normalize();
        if (width.value < 0.0f) {
            width.toLargerEachValue(QmLengthRange());
            m_contentAmount = area->getPositionRange() + width;
        }
        area->setIPDimRange(width);
    } else {
        QmLengthRange range = area->getIPDimRange();
        if (std::isnan(float(range.value))) {
            range.normalizeZeroDefault();
            area->setIPDimRange(range);
        }
        m_contentAmount = area->getPositionRange() + range;
    }
}

void LineArea::addCloseEdgeExtent(InlineArea* area)
{
    m_contentAmount += QmLengthRange::fixed(area->getBorderPlusPadding(QmSide_end));
    m_contentAmount += area->inlineSpace(QmSide_end).getLengthRange();
}

} // namespace GyrEngine
