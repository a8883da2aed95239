// Border parts: a side drawn in alternating drawn and undrawn stretches (`border-clip-*`), with a repeated group
// in the middle, flexible stretches and stretch to fit.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "fotree/FObject.h"
#include "properties/FPEvaluator.h"
#include "traits/QmBorder.h"
#include "traits/QmLengthRange.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Adds a range component by component where the sum is set.
void accumulate(QmLengthRange& sum, const QmLengthRange& part)
{
    ZuLength* to[] = {&sum.value, &sum.minimum, &sum.optimum, &sum.maximum};
    const ZuLength from[] = {part.value, part.minimum, part.optimum, part.maximum};
    for (int i = 0; i < 4; ++i)
        if (!to[i]->isAuto())
            *to[i] = *to[i] + from[i];
}

QmLengthRange flexible(ZuLength upTo)
{
    QmLengthRange range(0.0f, 0.0f, 0.0f, upTo);
    range.normalize();
    return range;
}

// The parts of one segment of the value, and their sum. A part whose length is not a number (an expression that
// gives no length) is kept as it came; the caller refuses the value.
QmLengthRange parseParts(const UnicodeString& text, std::vector<QmLengthRange>& out, const Area* area,
                         ZuLength sideLength, QmSide side)
{
    QmLengthRange sum(0.0f, 0.0f, 0.0f, 0.0f);
    ZuTokenizer tokens(text);
    for (ZuValue token = tokens.nextTokenValue(false); !token.isEmpty(); token = tokens.nextTokenValue(false)) {
        QmLengthRange part;
        if (token.isAbsoluteLength())
            part = QmLengthRange::fixed(token.getLengthValue());
        else if (token.isPercent())
            part = QmLengthRange::fixed(float(token.getRealValue()) * float(sideLength) / 100.0f);
        else if (token.isPlainNumber())
            part = QmLengthRange::fixed(float(token.getRealValue()) * float(area->getBorderWidth(side, false)));
        else if (token.isNumber() && token.getUnit() == ZuUnitType::fr)
            part = flexible(float(token.getRealValue()));
        else
            part = QmLengthRange::fixed(FPEvaluator::calcNumeric(token, FPName(), area->getFObject()).getLengthValue());
        out.push_back(part);
        accumulate(sum, part);
    }
    return sum;
}

bool isRigid(const QmLengthRange& range)
{
    const float epsilon = FLT_EPSILON;
    return std::fabs(range.value - range.minimum) <= epsilon && std::fabs(range.minimum - range.optimum) <= epsilon &&
           std::fabs(range.optimum - range.maximum) <= epsilon;
}

bool nearZero(float length)
{
    const float tolerance = ZuLength::tolerance();
    return length >= -tolerance && length <= tolerance;
}

bool allLengths(const std::vector<QmLengthRange>& parts)
{
    return std::none_of(parts.begin(), parts.end(), [](const QmLengthRange& part) { return part.value.isAuto(); });
}

// More repetitions than this would only draw stretches finer than a printer can show; the rest of the side then
// becomes the last stretch, as for any part that does not fit.
constexpr int mostRepeats = 1'000'000;

// How many more times than once the group fits in what the other parts leave of the side: none when the group is
// empty or the count is not a number.
int extraRepeats(float room, float group)
{
    if (nearZero(group))
        return 0;
    const float count = std::trunc(room / group);
    if (!(count >= 1.0f))
        return 0;
    return count >= float(mostRepeats) ? mostRepeats : int(count);
}

} // namespace

bool QmBorder::getBorderParts(QmSide side, std::vector<ZuLength>& parts) const
{
    parts.clear();
    const Area* area = borderArea();
    if (!area)
        return false;
    const QmSide absolute = side.toAbsolute(area->getWritingMode());
    const ZuValue value = area->getTrait(FPName(absolute.concatName(name::border_clip)));
    if (value.isEmpty() || value.getNameValue() == name::normal)
        return false;
    const ZuAreaRect box = area->getBorderRect();
    const bool alongHeight = absolute == QmSide_left || absolute == QmSide_right;
    const ZuLength sideLength = alongHeight ? box.getHeight() : box.getWidth();
    if (nearZero(sideLength) || !std::isfinite(float(sideLength)))
        return false;

    // prefix repeat( group ) suffix
    const UnicodeString text = value.toString();
    UnicodeString prefix = text, group, suffix;
    const int32_t repeat = text.indexOf(u"repeat(");
    if (repeat >= 0) {
        if (repeat > 0 && text.charAt(repeat - 1) != u' ')
            return false;
        const int32_t groupStart = repeat + 7;
        const int32_t close = text.indexOf(u')', groupStart);
        if (close < 0)
            return false;
        prefix = UnicodeString(text, 0, repeat);
        group = UnicodeString(text, groupStart, close - groupStart);
        suffix = UnicodeString(text, close + 1);
    }
    std::vector<QmLengthRange> before, repeated, after;
    const QmLengthRange sumBefore = parseParts(prefix, before, area, sideLength, absolute);
    const QmLengthRange sumGroup = parseParts(group, repeated, area, sideLength, absolute);
    const QmLengthRange sumAfter = parseParts(suffix, after, area, sideLength, absolute);
    // A stretch of no known length makes the whole value unusable, as a malformed one is.
    if (!allLengths(before) || !allLengths(repeated) || !allLengths(after))
        return false;
    QmLengthRange total = sumBefore;
    accumulate(total, sumGroup);
    accumulate(total, sumAfter);

    // The group is laid out as often as it fits, at least once.
    const int extraGroups = extraRepeats(float(sideLength) - float(total.value), float(sumGroup.value));
    if (extraGroups > 0) {
        const float times = float(extraGroups);
        accumulate(total, QmLengthRange(sumGroup.value * times, sumGroup.minimum * times, sumGroup.optimum * times,
                                        sumGroup.maximum * times));
    }
    // A rigid list gets a flexible filler at its end.
    if (!total.value.isAuto() && isRigid(total)) {
        const QmLengthRange filler = flexible(1.0f);
        after.push_back(filler);
        accumulate(total, filler);
    }
    // Stretch, never shrink.
    const float deviation = total.getDeviation(sideLength);
    if (deviation > 0.0f)
        for (auto* list : {&before, &repeated, &after})
            for (QmLengthRange& part : *list)
                part.value = part.getLengthByDeviation(deviation);

    std::vector<ZuLength> laid;
    ZuLength remaining = sideLength;
    auto lay = [&](const std::vector<QmLengthRange>& list) {
        for (const QmLengthRange& part : list) {
            if (part.value > remaining)
                return false;
            laid.push_back(part.value);
            if (!remaining.isAuto())
                remaining = remaining - part.value;
        }
        return true;
    };
    bool fits = lay(before);
    for (int i = 0; fits && i <= extraGroups; ++i)
        fits = lay(repeated);
    if (fits)
        lay(after);
    if (!nearZero(remaining))
        laid.push_back(remaining);
    if (laid.size() % 2 != 0)
        laid.push_back(0.0f);

    // An empty drawn stretch joins the gaps around it; an empty gap joins the drawn stretches around it.
    parts.assign(laid.begin(), laid.begin() + std::min<std::size_t>(2, laid.size()));
    for (std::size_t i = 2; i + 1 < laid.size(); i += 2) {
        const ZuLength drawn = laid[i];
        const ZuLength gap = laid[i + 1];
        if (nearZero(drawn)) {
            parts.back() = parts.back() + gap;
        } else if (nearZero(parts.back())) {
            parts[parts.size() - 2] = parts[parts.size() - 2] + drawn;
            parts.back() = parts.back() + gap;
        } else {
            parts.push_back(drawn);
            parts.push_back(gap);
        }
    }
    return !parts.empty();
}

} // namespace GyrEngine
