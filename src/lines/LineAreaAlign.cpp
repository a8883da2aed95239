// The inline alignment of a line: text-align with the rules for first and last lines, the flush zone, page
// parity, indent-here paragraphs and tab lines.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "traits/QmSide.h"

namespace GyrEngine {

using namespace ZuCommonNS;

ZuName LineArea::getResolvedTextAlignSide(ZuName textAlign) const
{
    const FObject* fo = getFObject();
    if (!fo)
        return textAlign;
    ZuName side = textAlign;

    // The last line of a block, and every line that a forced break ends, takes text-align-last.
    if (!getNextContinued() || endsWithHardBreak()) {
        ZuName last = fo->getComputedProperty(fp::text_align_last, this).getNameValue();
        if (last == name::auto_)
            last = name::relative;
        if (last != name::relative)
            side = last;
        else if (textAlign == name::justify)
            side = name::start;

        // A justified paragraph's last line that comes close enough to the end edge is justified all the same.
        if (textAlign == name::justify && side != name::justify) {
            const float zone = fo->getFlushZone();
            if (!std::isnan(zone)) {
                const float unfilled = getIPDimRange().value - m_contentAmount.value;
                if ((m_breakMarks & LineBreakMark::EndsInFlushZone) || zone + float(m_extraWidth) >= unfilled)
                    side = name::justify;
            }
        }
    }

    // The first line of a block, and every line after a forced break, takes the first-line alignment.
    const LineArea* previous = zu_cast<LineArea>(getPreviousContinued());
    if (!hasFlag(AreaFlag::HasPrevious) || (previous && previous->endsWithHardBreak())) {
        const ZuName first = fo->getComputedProperty(fp::text_align_first, this).getNameValue();
        if (!first.isEmpty() && first != name::relative)
            side = first;
    }

    if (side == name::inside || side == name::outside)
        side = whichSide(side);

    // An indent-here position centres the first line only; the lines after it start at the indent.
    if (hasFlag2(AreaFlag2::LineIndentHere) && side == name::center && !isFirstLine())
        side = name::start;
    return side;
}

ZuName LineArea::getResolvedTextAlign() const
{
    const FObject* fo = getFObject();
    if (!fo)
        return ZuName();
    const ZuName side = getResolvedTextAlignSide(fo->getComputedProperty(fp::text_align, this).getNameValue());
    if (m_tabStartAlign)
        return name::start;
    if (m_tabAlignChecked)
        return side;

    // A line that holds a tab is laid out from its start, whatever the paragraph's alignment; the walk runs once.
    m_tabAlignChecked = true;
    if (QmSide(side).toRelative(getWritingMode()) == QmSide(QmSide_start))
        return side;
    if (m_survey) {
        // Finishing has just walked the line, which stands as the walk would find it.
        if (!m_survey->tab)
            return side;
        m_tabStartAlign = true;
        return name::start;
    }
    static const UnicodeString tab(char16_t(0x9));
    for (InlineProgressItem item(this, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
        if (!item.isContentItem())
            continue;
        const auto* text = zu_cast<TextArea>(item.getArea());
        if (text && text->getTextRef() == tab) {
            m_tabStartAlign = true;
            return name::start;
        }
    }
    return side;
}

} // namespace GyrEngine
