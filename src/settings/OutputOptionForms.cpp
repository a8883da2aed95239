// Word choices and three-state switches of the output option groups.
#include "settings/OutputOptionForms.h"

#include "common/ZuNames.h"
#include "properties/TrueKeyword.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// Under Lowercase only the text has been lowered, so the table's words must already be in lower
// case: a table word `All` could never be found by that rule, while FoldCase finds it in any
// spelling.
bool matches(std::u16string_view word, const UnicodeString& text, const UnicodeString& lowered, WordMatch match)
{
    UnicodeString written = optionText::fromView(word);
    switch (match) {
    case WordMatch::Exact:
        return written == text;
    case WordMatch::Lowercase:
        return written == lowered;
    case WordMatch::FoldCase:
        return written.caseCompare(text, U_FOLD_CASE_DEFAULT) == 0;
    }
    return false;
}

template <class Words>
std::optional<std::int32_t> findIn(const Words& words, const UnicodeString& text, WordMatch match)
{
    UnicodeString lowered(text);
    // Done once, before the loop, since the text is the same for each word. The root locale keeps
    // the result independent of the machine's language: Turkish rules would turn `I` into a
    // dotless i and miss the word.
    if (match == WordMatch::Lowercase)
        lowered.toLower(icu::Locale::getRoot());
    for (const OptionWord& entry : words)
        if (matches(entry.word, text, lowered, match))
            return entry.code;
    return std::nullopt;
}

} // namespace

namespace optionWords {

std::optional<std::int32_t> find(std::initializer_list<OptionWord> words, const UnicodeString& text, WordMatch match)
{
    return findIn(words, text, match);
}

std::optional<std::int32_t> find(const std::vector<OptionWord>& words, const UnicodeString& text, WordMatch match)
{
    return findIn(words, text, match);
}

std::optional<UnicodeString> wordOf(const std::vector<OptionWord>& words, std::int32_t code)
{
    // Several words may share a code, so their order in the table decides which spelling is
    // written back.
    for (const OptionWord& entry : words)
        if (entry.code == code)
            return optionText::fromView(entry.word);
    return std::nullopt;
}

std::vector<UnicodeString> splitItems(const UnicodeString& list, char16_t separator)
{
    std::vector<UnicodeString> items;
    std::int32_t start = 0;
    while (start <= list.length()) {
        std::int32_t end = list.indexOf(separator, start);
        if (end < 0)
            end = list.length();
        // An empty item ends the list: `a,b,,c` gives a and b, `a,b,` gives the same two, and an
        // empty text gives none. At a trailing separator `start` equals the length, which the loop
        // condition still admits.
        if (end == start)
            break;
        items.emplace_back(list, start, end - start);
        start = end + 1;
    }
    return items;
}

OptionFlag threeState(const OptionValue& value)
{
    OptionFlag flag;
    ZuName word = value.parsed().getNameValue();
    if (isTrueKeyword(word))
        flag.set(true);
    else if (word == name::false_ || word == name::no)
        flag.set(false);
    return flag;
}

} // namespace optionWords

} // namespace GyrEngine
