// FContext: a page-number citation that repeats the one before it on the line is dropped, and runs of consecutive
// page numbers of CSS content merge into ranges or one-following and more-following suffixes.
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The decimal value of a number text; false unless the whole trimmed text is digits.
bool parseDecimal(UnicodeString text, long long& value)
{
    text.trim();
    if (text.isEmpty())
        return false;
    value = 0;
    for (int i = 0; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        if (c < u'0' || c > u'9' || value > 1'000'000'000'000LL)
            return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

// The number a previous citation shows: its content trait when that is a number, else its text (the content of a
// CSS citation is the function that made the text).
bool citedValue(const Area* citation, long long& value)
{
    const ZuValue content = citation->getTrait(fp::content);
    return (!content.isNull() && parseDecimal(content.toString(), value)) ||
           parseDecimal(citation->getActualText(), value);
}

// The page distance that a more-following-pages suffix stands for (set by the CSS inline model beside the mark).
int mergeSpanOf(const Area* area)
{
    const ZuValue& span = area->getAttributeValueNS(name::ns_internal, name::span);
    return span.isNull() ? 0 : span.getIntegerValue();
}

// What a citation `distance` pages after the previous one does to the run the line ends with.
int mergeRun(FContext& context, Area* previous, long long distance, int state, long long current,
             const UnicodeString& fSuffix, const UnicodeString& ffSuffix, bool mergeFfJust3)
{
    LineArea* line = context.m_currentLineArea.get();
    auto keepPrevious = [&](int result) {
        context.removeSuppressedPageNumberArea(line, previous, true);
        return result;
    };
    if (distance == 1) {
        if (state != 0)
            return keepPrevious(4);
        // Further back: a range separator means the previous citation ends a range, which now ends here.
        InlineProgressItem walk(previous, ProgressItem::ItemType::Close);
        for (walk.previousItem(); !walk.isNone(); walk.previousItem()) {
            if (walk.getType() != ProgressItem::ItemType::Close || !walk.getArea())
                continue;
            Area* area = walk.getEditableArea();
            if (area->hasFlag3(AreaFlag3::RangeSeparator)) {
                context.removeSuppressedPageNumberArea(line, previous, false);
                return 2;
            }
            if (area->hasFlag3(AreaFlag3::CitationArea)) {
                if (!fSuffix.isEmpty())
                    return keepPrevious(4);
                long long before = 0;
                if (citedValue(area, before) && before == current - 2) {
                    context.removeSuppressedPageNumberArea(line, area, true);
                    return 3;
                }
                return 0;
            }
        }
        return fSuffix.isEmpty() ? 0 : keepPrevious(4);
    }
    if (distance == 2) {
        if (state == 1)
            return keepPrevious(ffSuffix.isEmpty() ? 3 : 5);
        return state == 2 ? keepPrevious(5) : 0;
    }
    if (distance == 3) {
        if (mergeFfJust3)
            return state == 2 ? keepPrevious(3) : 0;
        return state == 2 || state == 3 ? keepPrevious(5) : 0;
    }
    if (distance > 3 && !mergeFfJust3 && (state == distance - 1 || state == distance))
        return keepPrevious(5);
    return 0;
}

} // namespace

int FContext::suppressDuplicatePageNumber(const UnicodeString& number, const UnicodeString& rangeSeparator,
                                          const UnicodeString& fSuffix, const UnicodeString& ffSuffix,
                                          bool mergeFfJust3, int* span)
{
    if (span)
        *span = 0;
    LineArea* line = m_currentLineArea.get();
    if (!line)
        return 0;

    // Backwards over the close edges of the line: the suffixes met set the state, the first citation ends the walk.
    int state = 0;
    Area* previous = nullptr;
    InlineProgressItem walk(line, ProgressItem::ItemType::Close);
    for (; !walk.isNone(); walk.previousItem()) {
        if (walk.getType() != ProgressItem::ItemType::Close || !walk.getArea())
            continue;
        Area* area = walk.getEditableArea();
        if (area->hasFlag3(AreaFlag3::MoreFollowingPagesSuffix))
            state = mergeSpanOf(area);
        else if (area->hasFlag3(AreaFlag3::OneFollowingPageSuffix))
            state = 1;
        else if (area->hasFlag3(AreaFlag3::CitationArea)) {
            previous = area;
            break;
        }
    }
    if (!previous)
        return 0;

    int result = 0;
    if (previous->getActualText() == number) {
        removeSuppressedPageNumberArea(line, previous, false);
        result = 1;
    } else if (!rangeSeparator.isEmpty()) {
        long long current = 0;
        long long cited = 0;
        if (!parseDecimal(number, current) || !citedValue(previous, cited) || current < 2)
            return 0;
        const long long distance = current - cited;
        if (span)
            *span = static_cast<int>(distance);
        result = mergeRun(*this, previous, distance, state, current, fSuffix, ffSuffix, mergeFfJust3);
    }
    if (result != 0) {
        InlineProgressItem open(line, ProgressItem::ItemType::Open);
        open.recalcContentAmount();
    }
    return result;
}

void FContext::removeSuppressedPageNumberArea(Area* container, Area* kept, bool keep)
{
    if (!container || !kept)
        return;
    const FObject* generator = container->getFObject();
    if (!generator || !generator->isCSS()) {
        // Close what is open inside the container, then take out everything after the kept area.
        while (m_currentArea && m_currentArea.get() != container && m_currentArea->isDescendantOf(container)) {
            Area* before = m_currentArea.get();
            finishArea();
            if (m_currentArea.get() == before)
                break;
        }
        for (Area* level = kept; level && level != container; level = level->getParentArea())
            while (Area* after = level->getNextSiblingArea())
                removeArea(after);
        return;
    }
    // The area after `a` in document order, not entering it, within the container.
    auto after = [container](Area* a) -> Area* {
        for (; a && a != container; a = a->getParentArea())
            if (Area* sibling = a->getNextSiblingArea())
                return sibling;
        return nullptr;
    };
    Area* next = after(kept);
    if (!keep)
        removeArea(kept);
    // Forward to where layout stands: empty areas and texts go, the rest is entered; open ancestors stay.
    while (next && next != m_currentArea.get()) {
        if (m_currentArea && m_currentArea->isDescendantOf(next)) {
            next = next->getFirstChildArea();
            continue;
        }
        if (next->isTextArea() || !next->getFirstChildArea()) {
            // After the last child of an entered area comes that area again, which, empty now, goes too (a
            // suffix left empty would still carry its mark).
            Area* parent = next->getParentArea();
            Area* following = next->getNextSiblingArea();
            removeArea(next);
            next = following ? following : parent != container ? parent : nullptr;
        } else {
            next = next->getFirstChildArea();
        }
    }
}

} // namespace GyrEngine
