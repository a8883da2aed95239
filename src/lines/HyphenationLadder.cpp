// How many lines before this one end with a hyphen (the hyphenation ladder), and whether this line must not end
// with one because it is the last line that fits in its column or page (hyphenation-keep).
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "lines/LineWalk.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

ZuLength spaceValue(const QmSpace& space)
{
    return space.suppressed ? ZuLength(0.0f) : space.range.value;
}

} // namespace

// True also for a hyphen written in the text itself (U+002D or U+2010), not just the area's own
// hyphenation character.
bool LineArea::endsWithHyphen() const
{
    // The line's last content, whatever edges of inline areas, empty ones included, follow it.
    InlineProgressItem last(this, ProgressItem::ItemType::Close);
    stepItem(last, &ProgressItem::previousContentItem);
    const auto* text = zu_cast<const TextArea>(last.getArea());
    if (!text)
        return false;
    const UnicodeString content = text->getText();
    const UnicodeString hyphen = text->getHyphenationCharacter();
    if (content.endsWith(hyphen))
        return true;
    // Empty content has no last unit, so the index below would fall before its start.
    if (content.isEmpty())
        return false;
    const char16_t lastUnit = content[content.length() - 1];
    return lastUnit == 0x2D || lastUnit == 0x2010;
}

int LineArea::countHyphenLadder() const
{
    int count = 0;
    // Starts at the previous piece, so this line is not counted, and stops at the first piece that
    // is no line or ends without a hyphen.
    for (const auto* line = zu_cast<const LineArea>(getPreviousContinued()); line && line->endsWithHyphen();
         line = zu_cast<const LineArea>(line->getPreviousContinued()))
        ++count;
    return count;
}

// Gives -1 when one more hyphenated line would pass the limit, otherwise the count: with a limit
// of 2, two hyphenated lines before this one give -1 and one gives 1. tryHyphenation gives up on
// the negative answer.
int LineArea::checkHyphenLadder(int limit) const
{
    const int count = countHyphenLadder();
    if (count <= 0)
        return count;
    // A negative argument means the caller sets no limit and the property decides; a limit of 0
    // after that means unlimited.
    if (limit < 0)
        limit = getTrait(fp::hyphenation_ladder_count).getIntegerValue();
    if (limit <= 0)
        return count;
    return limit <= count ? -1 : count;
}

bool LineArea::checkHyphenationKeep(bool skipProperty) const
{
    if (!skipProperty) {
        const ZuName keep = getTrait(fp::hyphenation_keep).getNameValue();
        if (keep == name::auto_ || keep.isEmpty())
            return false;
        if (keep == name::page && !isLastPageColumn())
            return false;
        const QmSettings* settings = getSettings();
        if (settings && settings->getHyphenationKeepMode(this) == name::line)
            return false;
    }

    const Area* flow = getContainingReferenceArea();
    if (!flow)
        return false;
    const ZuLength limit = flow->getAmountLimit(nullptr);
    const float after = spaceValue(getSpace(QmSide_after));
    const float before = spaceValue(getSpace(QmSide_before));
    const float height = getBPDimRange().value;
    const float end = float(getPositionRange().value) + height + after;
    // A line that already overflows is not the last one that fits.
    if (end > float(limit))
        return false;
    // The next line is taken to be as tall as this one, with the same spaces. With a limit of 100,
    // height 12, before 0 and after 2, an end of 80 leaves room (94), while 90 does not (104).
    if (float(limit) >= end + before + height + after)
        return false;
    if (isUnbreakable())
        return false;

    const KeepCondition keep(getTrait(fp::keep_together));
    KeepStrength strength = keep.withinColumn;
    // Only in the last column does the next column break also leave the page, so only there does
    // the page keep count.
    if (keep.withinPage > strength && isLastColumn())
        strength = keep.withinPage;
    if (strength == KeepStrength::Always)
        return false;

    // Counts this line and the line pieces before it: with orphans of 2, the first line gives
    // false and the second true.
    const int orphans = getTrait(fp::orphans).getIntegerValue();
    int count = 1;
    for (const Area* piece = getPreviousContinued(); piece && piece->isLineArea();
         piece = piece->getPreviousContinued())
        ++count;
    return count >= orphans;
}

bool LineArea::checkHyphenationKeepAndLadder() const
{
    if (checkHyphenationKeep(false))
        return true;
    const int count = countHyphenLadder();
    // Without a hyphenated line before this one no limit can be reached, so the property is not
    // read.
    if (count < 1)
        return false;
    const int limit = getTrait(fp::hyphenation_ladder_count).getIntegerValue();
    return limit > 0 && count >= limit;
}

} // namespace GyrEngine
