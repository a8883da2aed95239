// Holding out of a line the far rest of its paragraph while it is broken line by line.
#include "lines/ParagraphRest.h"

#include "areas/LineArea.h"
#include "areas/text/InlineArea.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "lines/LineWalk.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ItemType = ProgressItem::ItemType;

namespace {

// How many widths of its line the stretch a line keeps reaches past its start. The search of a line that holds a
// paragraph starts where its content first runs past twice the line's width, and weighs the content against the
// room of one line: a third width keeps the stretch past both, and past the words around the place it starts.
constexpr float s_widthsAhead = 3.0f;

// The areas given back at a time when a line needs more of the rest.
constexpr std::size_t s_takeBackBatch = 16;

// How far past its start a line keeps the paragraph's rest; NaN where it must keep all of it: a line whose room is
// not a length, or that a turned table cell may widen by its rows.
float reachOf(const LineArea& line)
{
    float width = float(line.getIPDimRange().value);
    if (const Area* reference = line.getContainingReferenceArea()) {
        if (reference->isBpIpSwapped())
            return std::numeric_limits<float>::quiet_NaN();
        // The room of a line that a float narrows may grow back to the reference area's once it gives way.
        width = std::fmax(width, float(reference->getIPDimRange().value));
    }
    if (!std::isfinite(width) || width <= 0.0f)
        return std::numeric_limits<float>::quiet_NaN();
    return s_widthsAhead * width;
}

// Whether every component of a position lies past `reach`.
bool liesPast(const QmLengthRange& position, float reach)
{
    return float(position.value) > reach && float(position.minimum) > reach && float(position.optimum) > reach;
}

// Whether the line may break before `area` with nothing to hold it to what comes before.
bool isFreeBreakBefore(const Area* area)
{
    return KeepStrength(InlineProgressItem(area, ItemType::Open).getKeepStrengthWithPrevious(nullptr)).isAuto();
}

// Whether the rest of the line may wait outside it. A ruby is tried on a copy of the whole line, and an inline
// viewport gets a stand-in text each time a line is registered: both must see the line as it was. And the text
// search gathers the texts after its own up to the next content that is not text, which must then lie in the
// stretch the line keeps, as it would in the whole line: a line of text alone has none.
bool mayWait(const LineArea& line)
{
    for (InlineProgressItem walk(line.getFirstChildArea(), ItemType::Open); !walk.isNone(); stepForward(walk)) {
        const Area* area = walk.getArea();
        if (area->isViewportArea() || area->getAreaName() == name::Ruby || area->getAreaName() == name::RubyContainer)
            return false;
        if (walk.isContentItem() && walk.getType() != ItemType::Text)
            return false;
    }
    return true;
}

// An inline area of the line whose areas the stretch may end among.
bool isInlineContainer(const Area* area)
{
    return area && zu_cast<const InlineArea>(area) && !area->isTextArea() && !area->isViewportArea() &&
           area->getFirstChildArea();
}

} // namespace

ParagraphRest::~ParagraphRest()
{
    restorePlainly();
}

void ParagraphRest::fit(LineArea& line)
{
    m_line = &line;
    if (m_refused)
        return;
    float reach = reachOf(line);
    if (std::isnan(reach)) {
        m_refused = true;
        restore();
        return;
    }
    if (m_waiting.empty()) {
        // Only a line that holds far more than its search reads is worth holding out.
        const QmLengthRange amount = line.getContentAmount();
        if (!(float(amount.minimum) > 2.0f * reach && float(amount.optimum) > 2.0f * reach))
            return;
        if (!mayWait(line)) {
            m_refused = true;
            return;
        }
        m_countedIn = &line;
        m_container = ZuCommonNS::ZuPtr<Area>(&line);
    }
    const ZuLength lastIndent = line.getTrait(fp::last_line_end_indent).getLengthValue();
    if (float(lastIndent) > 0.0f)
        reach += float(lastIndent);

    // The stretch ends one area after the first free break past the reach, so that what a search reads after an
    // area (the text that follows it) is there too. Where the reach falls inside the last area of the line, an
    // inline that holds the rest of the paragraph, the stretch ends among its areas, and so on down.
    Area* scanned = m_container->getFirstChildArea();
    for (;;) {
        Area* freeBreak = findFreeBreakAfter(scanned, reach);
        if (freeBreak && freeBreak->getNextSiblingArea()) {
            holdAfter(freeBreak->getNextSiblingArea());
            return;
        }
        if (!freeBreak && m_waiting.empty()) {
            Area* last = m_container->getLastChildArea();
            if (!isInlineContainer(last))
                return;
            m_container = ZuCommonNS::ZuPtr<Area>(last);
            scanned = last->getFirstChildArea();
            continue;
        }
        if (!freeBreak)
            scanned = m_container->getLastChildArea();
        else
            scanned = freeBreak->getPreviousSiblingArea();
        if (!takeBack(s_takeBackBatch, true))
            return;
    }
}

void ParagraphRest::follow(LineArea& next)
{
    // The areas wait at the end of the piece of their container that the new line holds: the line itself, or the
    // last piece of the inline they came out of.
    if (m_container.get() == m_line)
        m_container = ZuCommonNS::ZuPtr<Area>(&next);
    else if (m_container)
        while (Area* piece = m_container->getNextContinued())
            m_container = ZuCommonNS::ZuPtr<Area>(piece);
    m_line = &next;
}

void ParagraphRest::restore()
{
    takeBack(m_waiting.size(), true);
}

void ParagraphRest::restorePlainly()
{
    takeBack(m_waiting.size(), false);
}

Area* ParagraphRest::findFreeBreakAfter(Area* from, float reach) const
{
    for (Area* child = from ? from->getNextSiblingArea() : nullptr; child; child = child->getNextSiblingArea()) {
        const auto* inlineArea = zu_cast<const InlineArea>(child);
        if (inlineArea && liesPast(inlineArea->getPositionRange(), reach) && isFreeBreakBefore(child))
            return child;
    }
    return nullptr;
}

void ParagraphRest::holdAfter(Area* end)
{
    while (Area* last = m_container->getLastChildArea()) {
        if (last == end)
            break;
        m_waiting.push_front(zu_cast<Area>(m_container->removeChild(last).get()));
    }
}

bool ParagraphRest::takeBack(std::size_t count, bool registered)
{
    if (m_waiting.empty() || !m_container)
        return false;
    Area* first = m_waiting.front().get();
    for (; count > 0 && !m_waiting.empty(); --count) {
        m_container->appendChild(m_waiting.front().get());
        m_waiting.pop_front();
    }
    // The line they were taken from still counts them in its content amount, and their positions in it stand.
    if (registered && m_line != m_countedIn && first->isDescendantOf(m_line))
        m_line->registerAppendedItems(first);
    return true;
}

} // namespace GyrEngine
