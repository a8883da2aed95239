// Initial letters: the gap that the lines beside deployed letters keep from them, line by line.
#include "common/ZuTokenizer.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

#include <vector>

namespace GyrEngine {

using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuValue;

namespace {

// The lines that the letters of the object's paragraph sink into; 0 beside no letters.
int sinkLinesOf(const FObject& fo)
{
    const FObject* container = fo.getInitialLetterContainer();
    const FObject::InitialLettersInfo* info = container ? container->getInitialLettersInfo() : nullptr;
    return info ? info->sinkLines : 0;
}

// Where the end indent of the letters is read: on a CSS element the first-letter box made for its letters (the
// first child of the letters' inline box), else the object itself.
const FObject& endIndentSource(const FObject& fo)
{
    if (!fo.isCSS())
        return fo;
    const FObject* container = fo.getInitialLetterContainer();
    if (!container)
        return fo;
    const FObject* box = container->getFirstChildFO();
    const FObject* letter = box ? box->getFirstChildFO() : nullptr;
    return letter ? *letter : *container;
}

// The lengths of a list of gaps, in order; other items do not count.
std::vector<float> gapsOf(const ZuValue& value)
{
    std::vector<float> gaps;
    ZuTokenizer tokens(value.toString());
    for (ZuValue item = tokens.nextTokenValueSigned(); tokens.getLastToken() != ZuTokenizer::tokenEnd;
         item = tokens.nextTokenValueSigned()) {
        if (item.isLength())
            gaps.push_back(float(item.getRealValue(ZuCommonNS::ZuUnitType::pt)));
        else if (item.isPlainNumber() && item.getRealValue() == 0.0)
            gaps.push_back(0.0f);
    }
    return gaps;
}

} // namespace

// With ref < 0 the gap of the line itself; otherwise how much more than line `ref` the line keeps, since that
// line's gap is already part of the paragraph's text indent.
ZuLength FObject::getInitialLettersEndIndent(int line, int ref) const
{
    if ((line == ref && ref >= 0) || line >= sinkLinesOf(*this))
        return 0.0f;
    const ZuValue value = endIndentSource(*this).getComputedProperty(fp::initial_letters_end_indent);
    if (!value.isList() && !value.isString() && (value.isLength() || value.isPlainNumber()))
        return ref < 0 ? ZuLength(float(value.getRealValue(ZuCommonNS::ZuUnitType::pt))) : ZuLength(0.0f);

    const std::vector<float> gaps = gapsOf(value);
    if (gaps.empty())
        return 0.0f;
    const auto gapOf = [&gaps](int index) { return gaps[std::min<std::size_t>(std::size_t(index), gaps.size() - 1)]; };
    float gap = gapOf(line);
    if (ref >= 0 && ref <= line && std::size_t(ref) < gaps.size())
        gap -= gaps[std::size_t(ref)];
    return gap;
}

} // namespace GyrEngine
