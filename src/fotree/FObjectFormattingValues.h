// What the typed getters and the text treatments of formatting objects share: reading a computed value as text,
// keyword sets as tables, and the formatter options in force for an object. Internal to src/fotree.
#pragma once

#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "fotree/FObject.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <cstdint>
#include <span>

namespace GyrEngine::formatting {

// The text a value is read from: a keyword's name, a string's own text, else the value's text.
inline UnicodeString valueText(const ZuValue& value)
{
    if (value.isName())
        return value.getNameValue().toString();
    if (value.isString())
        return value.getStringValue();
    return value.toString();
}

// The language or country property as text: the keyword none is none.
inline UnicodeString languageText(const ZuValue& value)
{
    if (value.isName())
        return value.getNameValue() == ZuCommonNS::name::none ? UnicodeString() : value.getNameValue().toString();
    return value.isString() ? value.getStringValue() : UnicodeString();
}

// The formatter options of the object's settings or of the nearest parent that has them; null without settings.
inline const FormatterSettings::Members* formatterOptions(const FObject& object)
{
    const QmSettings* settings = object.getSettings();
    const FormatterSettings* group = settings ? settings->getFormatterSettings() : nullptr;
    return group ? &group->members() : nullptr;
}

// Calls `each` with every keyword token of the value's text, up to the end, a token that is no keyword or the
// empty keyword.
template <class Each> void forEachKeyword(const ZuValue& value, Each each)
{
    ZuCommonNS::ZuTokenizer tokens(valueText(value));
    for (;;) {
        const ZuValue token = tokens.nextTokenValue();
        if (!token.isName() || token.getNameValue().isEmpty())
            return;
        each(token.getNameValue());
    }
}

// One keyword of a keyword set and the bits it stands for.
struct KeywordBits
{
    ZuName keyword;
    std::uint16_t bits;
};

inline std::uint16_t bitsOf(std::span<const KeywordBits> table, ZuName keyword)
{
    for (const KeywordBits& entry : table)
        if (entry.keyword == keyword)
            return entry.bits;
    return 0;
}

// The set of a value given as one keyword or as a list of them (every keyword adding its bits).
inline std::uint16_t keywordSet(std::span<const KeywordBits> table, const ZuValue& value)
{
    if (value.isName())
        return bitsOf(table, value.getNameValue());
    std::uint16_t set = 0;
    if (value.isString())
        forEachKeyword(value, [&](ZuName keyword) { set |= bitsOf(table, keyword); });
    return set;
}

} // namespace GyrEngine::formatting
