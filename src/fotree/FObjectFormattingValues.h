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

// One keyword of a keyword set: the bits it stands for, the bits it takes away first when it comes in a list (so
// that of rival keywords the last one given wins), and whether it counts only as the whole value.
struct KeywordBits
{
    ZuName keyword;
    std::uint16_t bits;
    std::uint16_t replaces = 0;
    bool alone = false;
};

inline const KeywordBits* findKeyword(std::span<const KeywordBits> table, ZuName keyword)
{
    for (const KeywordBits& entry : table)
        if (entry.keyword == keyword)
            return &entry;
    return nullptr;
}

// A list of keywords as read from a value, and whether each of its tokens was a keyword that the list may hold.
struct KeywordList
{
    std::uint16_t set = 0;
    bool allKnown = true;
};

// Reads the value's text token by token, up to its end or an empty token. A keyword of the table adds its bits;
// one that the table lacks or that stands alone adds nothing, and a token that is no keyword ends the list.
inline KeywordList readKeywordList(std::span<const KeywordBits> table, const ZuValue& value)
{
    KeywordList list;
    ZuCommonNS::ZuTokenizer tokens(valueText(value));
    for (;;) {
        const ZuValue token = tokens.nextTokenValue();
        if (token.isNull() || (token.isName() && token.getNameValue().isEmpty()) ||
            (token.isString() && token.getStringValue().isEmpty()))
            return list;
        if (!token.isName()) {
            list.allKnown = false;
            return list;
        }
        const KeywordBits* entry = findKeyword(table, token.getNameValue());
        if (!entry || entry->alone) {
            list.allKnown = false;
            continue;
        }
        list.set = static_cast<std::uint16_t>((list.set & ~entry->replaces) | entry->bits);
    }
}

// The set of a value given as one keyword or as a list of them; any other value gives the empty set.
inline std::uint16_t keywordSet(std::span<const KeywordBits> table, const ZuValue& value)
{
    if (value.isName()) {
        const KeywordBits* entry = findKeyword(table, value.getNameValue());
        return entry ? entry->bits : 0;
    }
    return value.isString() ? readKeywordList(table, value).set : 0;
}

// The answer of a getter that keeps its set in a cache word: `compute` runs once, and every later call reads the
// word, whose `computed` bit says that it holds the set.
template <class Compute> std::uint16_t cachedSet(std::uint16_t& word, std::uint16_t computed, Compute compute)
{
    if (word & computed)
        return static_cast<std::uint16_t>(word & ~computed);
    const std::uint16_t set = compute();
    word = static_cast<std::uint16_t>(set | computed);
    return set;
}

} // namespace GyrEngine::formatting
