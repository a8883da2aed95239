// LeaderArea: the length of a leader and the copies of its pattern that fill it.
#include "areas/text/LeaderArea.h"

#include "areas/AreaFlags.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

QmLengthRange normalized(QmLengthRange range)
{
    range.normalize();
    return range;
}

QmLengthRange lessBy(QmLengthRange range, const QmLengthRange& other)
{
    range -= other;
    range.normalize();
    return range;
}

int childNodeCount(const Area& area)
{
    int count = 0;
    for (const ZuNode* child = area.getFirstChild(); child; child = child->getNextSibling())
        ++count;
    return count;
}

// Finishes the text of every text area below `area`, in document order.
void finishTexts(Area* area)
{
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (auto* text = zu_cast<TextArea>(child))
            text->finishText();
        finishTexts(child);
    }
}

bool isJustifyLeader(const Area& area)
{
    const QmSettings* settings = area.getSettings();
    const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
    return formatter && formatter->members().justifyLeader;
}

} // namespace

LeaderArea::LeaderArea(ZuDocument* document, FObject* generatedBy) : InlineArea(document, generatedBy) {}

ZuName LeaderArea::getAreaName() const
{
    return name::Leader;
}

ZuName LeaderArea::getPattern() const
{
    return getTrait(fp::leader_pattern).getNameValue();
}

ZuName LeaderArea::getRuleStyle() const
{
    return getTrait(fp::rule_style).getNameValue();
}

ZuPtr<Area> LeaderArea::clone(bool deep) const
{
    ZuPtr<Area> copy = InlineArea::clone(deep);
    if (auto* leader = zu_cast<LeaderArea>(copy.get())) {
        leader->m_patternText = m_patternText;
        leader->m_contentCount = m_contentCount;
        leader->m_repeatCount = m_repeatCount;
        leader->m_patternWidth = m_patternWidth;
        leader->m_leadIn = m_leadIn;
    }
    return copy;
}

void LeaderArea::finish()
{
    QmLengthRange length = getLeaderLength();
    length.normalizeZeroDefault();
    setIPDimRange(length);
    m_repeatCount = 1;
    m_contentCount = childNodeCount(*this);
    if (m_contentCount > 0) {
        Area* first = getFirstChildArea();
        auto* text = zu_cast<TextArea>(first);
        if (text && first == getFirstChild() && !first->getNextSibling()) {
            text->finishText();
            m_patternText = text->getText();
            m_patternWidth = text->getTextWidth();
        } else {
            // The far edge of the last child, from this area's start, is the width of one copy.
            finishTexts(this);
            if (const auto* last = zu_cast<InlineArea>(zu_cast<Area>(getLastChild()))) {
                const QmSpace end = last->getSpace(QmSide(QmSide_end));
                m_patternWidth = last->getBorderPlusPadding(QmSide(QmSide_end)) + end.getLengthRange().value +
                                 last->getIPDimRange().value + (last->getPositionRange().value - m_position.value);
            }
        }
        finishLeader();
    }
    InlineArea::finish();
    setColorAttribute();
}

void LeaderArea::refinish()
{
    finishLeader();
    Area::refinish();
}

void LeaderArea::finishLeader()
{
    if (!hasChildNodes())
        return;
    const ZuLength length = getIPDimRange().value;
    const ZuLength width = m_patternWidth;

    // One copy takes the pattern width when that is longer than the content; the rest is the gap after it.
    ZuLength unit = width;
    ZuLength gap = 0.0f;
    const ZuValue patternWidth = getTrait(fp::leader_pattern_width);
    if (!patternWidth.isName()) {
        const ZuLength given = ZuLength(patternWidth);
        if (given > width) {
            unit = given;
            gap = given - width;
        }
    }
    const ZuName alignment = getTrait(fp::leader_alignment).getNameValue();
    ZuLength offset = 0.0f;
    if (alignment == name::reference_area && !m_patternText.isEmpty()) {
        const ZuLength start = getPosition(QmSide(QmSide_start));
        offset = start > 0.0f ? start : ZuLength(0.0f);
    }

    m_leadIn = 0.0f;
    const int previousCount = m_repeatCount;
    const ZuLength t = ZuLength::tolerance();
    if (std::fabs(length - unit) <= t) {
        m_repeatCount = 1;
    } else {
        const int n = unit > 0.0f ? int((gap + length + offset) / unit) : 0;
        if (length < unit - t || unit <= 0.0f || n < 1) {
            m_repeatCount = 0;
        } else if (offset == 0.0f) {
            m_repeatCount = n;
        } else {
            // The copies start on multiples of the unit counted from the reference area's start.
            int k = int(offset / unit);
            if (offset - float(k) * unit > 0.0f)
                ++k;
            m_repeatCount = n - k;
            m_leadIn = float(k) * unit - offset;
        }
    }

    if (m_repeatCount == previousCount && alignment != name::center && alignment != name::end) {
        shiftContent();
        return;
    }
    if (!m_patternText.isEmpty())
        layOutText(previousCount, unit, gap, alignment);
    else
        layOutContent(previousCount);
}

void LeaderArea::shiftContent()
{
    InlineProgressItem(this, ProgressItem::ItemType::Open).repositionAreaContent(m_leadIn);
}

// The text child holds the copies and fills the leader exactly: lead-in, copies, then the space that remains.
void LeaderArea::layOutText(int previousCount, ZuLength unit, ZuLength gap, ZuName alignment)
{
    auto* text = zu_cast<TextArea>(getFirstChildArea());
    if (!text)
        return;
    UnicodeString content = text->getText();
    const int target = m_repeatCount * m_patternText.length();
    if (m_repeatCount > previousCount) {
        if (m_patternText.length() == 1)
            content.padTrailing(target, m_patternText.charAt(0));
        else
            while (content.length() < target)
                content += m_patternText;
    } else {
        content.truncate(target);
    }
    // Measuring the new text shapes it again, so that the copies are drawn.
    text->setText(content);
    text->setTextWidthRange();
    text->finishText();

    const QmLengthRange inner = lessBy(getIPDimRange(), QmLengthRange::fixed(m_leadIn));
    const ZuLength total = unit * float(m_repeatCount);
    const ZuLength copies = total - gap;
    QmLengthRange range{copies, inner.minimum, m_patternWidth * float(m_repeatCount), inner.maximum};
    if (!isJustifyLeader(*this)) {
        if (alignment == name::center)
            m_leadIn = (gap + inner.value - total) * 0.5f;
        else if (alignment == name::end)
            m_leadIn = gap + inner.value - total;
    } else {
        range.value = inner.value;
        if (alignment == name::end) {
            range.value = copies;
            m_leadIn = inner.value - copies;
        } else if (alignment == name::center) {
            range.value = copies;
            m_leadIn = (inner.value - copies) * 0.5f;
        } else if (alignment == name::reference_area || alignment == name::start) {
            range.value = copies;
        }
    }
    text->setIPDimRange(range);
    text->setPositionRange(normalized(m_position + QmLengthRange::fixed(m_leadIn)));
    text->setFlag2(AreaFlag2::TextPairKerning, false);
    QmSpace end;
    end.range = lessBy(lessBy(getIPDimRange(), QmLengthRange::fixed(m_leadIn)), range);
    end.init(QmSpace::SSNormal);
    text->inlineSpace(QmSide_end) = end;
}

// Other content: one copy always stays; copies are added as clones of the first copy's areas, or taken off the
// end.
void LeaderArea::layOutContent(int previousCount)
{
    if (m_repeatCount == 0)
        m_repeatCount = 1;
    if (m_repeatCount <= previousCount) {
        for (int i = (previousCount - m_repeatCount) * m_contentCount; i > 0 && getLastChild(); --i)
            removeChild(getLastChild());
    } else {
        std::vector<Area*> copy;
        Area* child = getFirstChildArea();
        for (int i = 0; i < m_contentCount && child; ++i, child = child->getNextSiblingArea())
            copy.push_back(child);
        for (int n = previousCount; n < m_repeatCount; ++n)
            for (Area* area : copy)
                appendChild(area->clone(true).get());
    }
    shiftContent();
}

} // namespace GyrEngine
