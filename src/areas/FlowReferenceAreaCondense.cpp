// Overflow condensing of a flow: from the measures of its lines, the next smaller font size, font stretch, letter
// spacing or word spacing for the container's object, which the container then formats again with.
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "engine/Errors.h"
#include "engine/ProgressItem.h"
#include "font/QmFontManager.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

namespace {

constexpr float s_slightly = 0.95238101f; // just above 1 / 1.05
constexpr float s_mostPerStep = 0.8333333f;

bool isFallback(ZuName name)
{
    return name == name::visible || name == name::hidden || name == name::scroll || name == name::error_if_overflow ||
           name == name::repeat;
}

// A limit property: the smallest size or stretch (0: none) and the overflow value to fall back on there.
struct CondenseLimit
{
    ZuLength limit = ZuLength::autoLength();
    ZuName action;

    CondenseLimit(FObject* fo, FPName property)
    {
        const UnicodeString text = fo->getComputedProperty(property).toString();
        ZuTokenizer tokens(text);
        const ZuValue first = tokens.nextTokenValueSigned();
        const bool fits = property == fp::font_size_condense_limit ? (first.isNumber() && !first.isPercent())
                                                                    : (first.isPlainNumber() || first.isPercent());
        if (fits) {
            limit = property == fp::font_size_condense_limit ? first.getLengthValue()
                                                             : ZuLength(float(first.getRealValue(ZuUnitType::number)));
            const ZuValue next = tokens.nextTokenValue();
            if (!next.isNull()) {
                if (next.isName() && isFallback(next.getNameValue())) {
                    action = next.getNameValue();
                } else {
                    fo->issueError(QmEngineErrorCode::InvalidPropertyValue, property.getLocalName().toString(), text);
                    fo->setResultProperty(property, ZuValue(limit));
                }
            }
        } else if (first.getNameValue() != name::none) {
            fo->issueError(QmEngineErrorCode::InvalidPropertyValue, property.getLocalName().toString(), text);
            fo->setResultProperty(property, ZuValue(ZuName(name::none)));
        }
        if (std::isnan(float(limit)) || limit < 0.0f)
            limit = 0.0f;
    }
};

// The largest number of lines beyond the first in one paragraph of the flow.
int countWrappedLines(const FlowReferenceArea* flow)
{
    int paragraphs = 0, wrap = 0, count = 0;
    const Area* current = nullptr;
    for (BlockProgressItem item(flow, Item::Open); !item.isNone(); item.nextItem()) {
        const Area* area = item.getArea();
        if (item.getType() == Item::Open) {
            if (const auto* line = zu_cast<LineArea>(area)) {
                if (line->getParentArea() == flow) {
                    ++wrap;
                } else if (line->endsWithHardBreak()) {
                    wrap = std::max(wrap, count);
                    count = 0;
                    ++paragraphs;
                } else {
                    ++count;
                }
            } else if (area->isBlock() && !current) {
                ++paragraphs;
                current = area;
                count = 0;
            }
        } else if (item.getType() == Item::Close && area == current) {
            --count;
            current = nullptr;
            wrap = std::max(wrap, count);
        }
    }
    if (paragraphs > 1 && wrap == 1)
        wrap = 2;
    return wrap;
}

// The share of the width that the text fitted into the lines that fit.
float fittedRatio(ZuLength longest, ZuLength overflow, ZuLength width)
{
    return std::trunc((longest - overflow) / width + 0.999f) * width / longest;
}

void justifyLastLine(FObject* fo)
{
    if (!fo->hasExplicitProperty(fp::text_align_last))
        fo->setResultProperty(fp::text_align_last, ZuValue(ZuName(name::justify)));
}

bool fallBack(FObject* fo, const CondenseLimit& lim)
{
    if (!lim.action)
        return false;
    fo->setResultProperty(fp::overflow, ZuValue(lim.action));
    return true;
}

} // namespace

int FlowReferenceArea::condenseOverflow(ZuLength lineWidth, ZuLength)
{
    FObject* fo = getFObject();
    if (!fo)
        return 0;
    const int wrap = countWrappedLines(this);
    const ZuValue methodValue = fo->getComputedProperty(fp::condense_method, this);
    if (!methodValue.isName())
        return 0;
    const ZuName method = methodValue.getNameValue();
    const float eps = ZuLength::tolerance();
    ZuLength overflowText = 0.0f, widest = 0.0f;

    if (method == name::auto_ || method == name::font_size) {
        CondenseLimit lim(fo, fp::font_size_condense_limit);
        ZuLength longest = getContentTextWidth(&overflowText, &widest, nullptr, nullptr, nullptr, nullptr, nullptr);
        const ZuLength width = getIPDimRange().value;
        ZuValue lineHeight = fo->getSpecifiedPropertyValue(fp::line_height, this, fo, 0);
        if (lineHeight.isCompound())
            lineHeight = lineHeight.hasNamedItem(ZuName()) ? lineHeight.getNamedItem(ZuName()) : ZuValue(ZuName(name::normal));
        const bool fixedHeight = !(lineHeight.isNull() || lineHeight.getNameValue() == name::normal ||
                                   lineHeight.isPlainNumber());
        if (fixedHeight && width > longest + eps)
            return 0;
        ZuLength x = overflowText;
        if (x > width) {
            if (!std::isnan(float(longest)))
                longest = longest - (x - width);
            x = x - width;
        }
        float r = 0.0f;
        if (x == 0.0f) {
            if (widest <= width + eps)
                return 0;
            r = width / widest;
        } else {
            r = fittedRatio(longest, x, width);
        }
        if (r >= 1.0f - eps || r <= eps)
            r = s_slightly;
        else if (r < s_mostPerStep)
            r = s_mostPerStep;
        if (std::isnan(r))
            return 0;
        const ZuLength size = fo->getComputedProperty(fp::font_size, this).getLengthValue();
        if (lim.limit > size)
            lim.limit = size;
        ZuLength newSize = std::isnan(float(size)) ? size : ZuLength(r * size);
        if (lim.limit > eps && newSize < lim.limit)
            newSize = lim.limit;
        if (newSize < size) {
            fo->setResultProperty(fp::font_size, ZuValue(newSize));
            fo->setFlag(FOFlag::FontSizeSpecified);
            justifyLastLine(fo);
            return 1;
        }
        return fallBack(fo, lim) ? 1 : 0;
    }

    if (method == name::font_stretch) {
        if (wrap == 0)
            return 0;
        CondenseLimit lim(fo, fp::font_stretch_condense_limit);
        const ZuLength longest = getContentTextWidth(&overflowText, &widest, nullptr, nullptr, nullptr, nullptr, nullptr);
        const float ratio = GyrFont::QmFontManager::getFontStretchRatio(fo->getComputedProperty(fp::font_stretch, this));
        if (std::fabs(ratio - lim.limit) <= eps)
            return fallBack(fo, lim) ? 1 : 0;
        const ZuLength width = getIPDimRange().value;
        float r = 0.0f;
        if (wrap == 1) {
            r = lineWidth > longest ? (longest + width - lineWidth) / longest : width / longest;
            if (fo->hasResultProperty(fp::font_stretch) && r >= 1.0f + eps)
                return 0;
            if (r >= 1.0f - eps)
                r = s_slightly;
        } else {
            if (overflowText == 0.0f) {
                if (widest <= width + eps)
                    return 0;
                r = width / widest;
            } else {
                r = fittedRatio(longest, overflowText, width);
            }
            if (r >= 1.0f - eps || r <= eps) {
                r = s_slightly;
            } else {
                const float h = std::max(s_mostPerStep, (r + s_mostPerStep) * 0.5f);
                if (h > r)
                    r = std::sqrt(r);
            }
        }
        const float newRatio = r * ratio;
        if (!(newRatio < 1.0f))
            return 0;
        fo->setResultProperty(fp::font_stretch, ZuValue(double(std::max<float>(lim.limit, newRatio))));
        justifyLastLine(fo);
        return 1;
    }

    if (method == name::letter_spacing || method == name::word_spacing) {
        if (wrap == 0)
            return 0;
        int paragraphs = 0, lines = 0;
        getContentTextWidth(&overflowText, &widest, &paragraphs, &lines, nullptr, nullptr, nullptr);
        const bool letters = method == name::letter_spacing;
        const int n = getSpaceCount(letters ? QmSpace::SSLetterSpacing : QmSpace::SSWordSpacing) - lines + 1;
        if (n < 1 || lines < 1)
            return 0;
        const ZuLength width = getIPDimRange().value;
        const FPName property = letters ? fp::letter_spacing : fp::word_spacing;
        const ZuValue spacing = fo->getComputedProperty(property, this);
        const ZuLength s = spacing.getNameValue() == name::normal ? ZuLength(0.0f) : spacing.getLengthValue();
        ZuLength d = 0.0f;
        if (wrap == 1)
            d = (lineWidth - width) / float(n);
        else if (paragraphs <= 1 || overflowText > 0.0f)
            d = overflowText / float(n);
        else if (widest <= width + eps)
            return 0;
        else
            d = (widest - width) / float(n);
        fo->setResultProperty(property, ZuValue(std::isnan(float(s)) ? s : ZuLength(s - d)));
        return 1;
    }

    if (method == name::line_height)
        condenseLineHeight(fo);
    return 0;
}

} // namespace GyrEngine
