// The predicates with which the line breaker decides whether a line may end between two characters, and the small
// measures beside them: numbers, abbreviations, single-letter words, words that may not end a line, Thai visible
// characters and the hyphenation limits of a text area.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/QmLang.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "lines/QmHyphenation.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The properties the rules read, of the characters below U+0100, taken from ICU once: a Latin paragraph is made of
// them nearly all, and the break search asks about every two characters in it.
class Latin1Properties
{
public:
    static constexpr UChar32 s_end = 0x100;

    Latin1Properties()
    {
        for (UChar32 c = 0; c < s_end; ++c) {
            m_lineBreak[std::size_t(c)] = u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
            m_eastAsianWidth[std::size_t(c)] = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
            m_charType[std::size_t(c)] = u_charType(c);
        }
    }

    static const Latin1Properties& table()
    {
        static const Latin1Properties properties;
        return properties;
    }
    static bool holds(UChar32 c) { return c >= 0 && c < s_end; }

    int lineBreak(UChar32 c) const { return m_lineBreak[std::size_t(c)]; }
    int eastAsianWidth(UChar32 c) const { return m_eastAsianWidth[std::size_t(c)]; }
    std::int8_t charType(UChar32 c) const { return m_charType[std::size_t(c)]; }

private:
    std::array<int, s_end> m_lineBreak{};
    std::array<int, s_end> m_eastAsianWidth{};
    std::array<std::int8_t, s_end> m_charType{};
};

int lineBreakClass(UChar32 c)
{
    return Latin1Properties::holds(c) ? Latin1Properties::table().lineBreak(c)
                                      : u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
}

// The ICU in use does not know U+32FF; it is looked up as the era name before it.
UChar32 propertyChar(UChar32 c)
{
    return c == 0x32FF ? 0x337B : c;
}

// u_charType of the character, or of the one it is looked up as.
std::int8_t charTypeOf(UChar32 c)
{
    return Latin1Properties::holds(c) ? Latin1Properties::table().charType(c) : u_charType(propertyChar(c));
}

// A currency sign (general category Sc), as ZuChar::isCurrencySymbol answers.
bool isCurrencySymbol(UChar32 c)
{
    return Latin1Properties::holds(c) ? Latin1Properties::table().charType(c) == U_CURRENCY_SYMBOL
                                      : ZuChar::isCurrencySymbol(c);
}

bool isWide(UChar32 c)
{
    const int width = Latin1Properties::holds(c) ? Latin1Properties::table().eastAsianWidth(c)
                                                 : u_getIntPropertyValue(propertyChar(c), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_FULLWIDTH || width == U_EA_WIDE;
}

bool isPunctuation(UChar32 c)
{
    if (c == 0xFF5E)
        return true;
    switch (charTypeOf(c)) {
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

bool isLetterOrDigit(UChar32 c)
{
    switch (charTypeOf(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
        return true;
    default:
        return false;
    }
}

// `lb` is the character's line break class.
bool isOpeningPunctuation(UChar32 c, int lb)
{
    return c == 0x2018 || c == 0x201C || (isPunctuation(c) && lb == U_LB_OPEN_PUNCTUATION);
}

bool isClosingPunctuation(UChar32 c, int lb)
{
    if (c == 0x2019 || c == 0x201D)
        return true;
    return isPunctuation(c) && (lb == U_LB_CLOSE_PUNCTUATION || lb == U_LB_CLOSE_PARENTHESIS);
}

bool isAlphaNumericClass(int lb, bool withHebrew)
{
    return lb == U_LB_ALPHABETIC || lb == U_LB_NUMERIC || (withHebrew && lb == U_LB_HEBREW_LETTER);
}

bool isDashOrLeader(UChar32 c)
{
    return c == 0x2014 || c == 0x2015 || c == 0x2024 || c == 0x2025 || c == 0x2026;
}

} // namespace

LineArea::BoundaryVerdict LineArea::isBoundary(int before, int after, int preBefore, int preAfter,
                                               const FContext* context)
{
    if (context) {
        if (context->m_nonStarterChars.count(after))
            return BoundaryVerdict::NoBreak;
        if (context->m_nonEndChars.count(before))
            return BoundaryVerdict::NoBreak;
        if (context->m_starterChars.count(after))
            return BoundaryVerdict::Break;
        if (context->m_endChars.count(before))
            return BoundaryVerdict::Break;
        if (!context->m_ideographicSpaceNonStarter && preAfter == 0x3000)
            return BoundaryVerdict::Break;
    }
    // Letters, digits and spaces of the basic Latin alphabet, as the prepared text holds them too, meet none of the
    // rules below: between them the iterator decides. Nearly every candidate of plain text is such a pair.
    const auto isPlainLatin = [](int c) { return ZuChar::isBasicLatinLetterOrDigit(c) || c == u' '; };
    if (isPlainLatin(before) && isPlainLatin(after) && preBefore == before && preAfter == after)
        return BoundaryVerdict::IteratorDecides;
    // The line break classes are looked up once for all the tests below: each lookup is a search of the Unicode
    // tables, and the break search asks this between every two characters.
    const int lbBefore = lineBreakClass(preBefore);
    const int lbAfter = lineBreakClass(preAfter);
    if (lbBefore == U_LB_WORD_JOINER || lbAfter == U_LB_WORD_JOINER || preBefore == 0x200D || preAfter == 0x200D)
        return BoundaryVerdict::NoBreak;
    if (preBefore == 0x2060 || preAfter == 0x2060)
        return BoundaryVerdict::NoBreak;
    if (preBefore == 0x200C)
        return preAfter == 0x200C ? BoundaryVerdict::NoBreak : BoundaryVerdict::Break;
    switch (after) {
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0x102B:
    case 0x102C:
    case 0x1039:
        return BoundaryVerdict::NoBreak;
    default:
        break;
    }
    if (before == 0x1031 || before == 0x1039 || before == 0x103C)
        return BoundaryVerdict::NoBreak;
    if (isDashOrLeader(preBefore) && isDashOrLeader(preAfter))
        return BoundaryVerdict::Break;

    const bool wideBefore = isWide(preBefore);
    const BoundaryVerdict wideAnswer = wideBefore ? BoundaryVerdict::Break : BoundaryVerdict::NoBreak;
    if (!wideBefore && isWide(preAfter) && isOpeningPunctuation(preAfter, lbAfter) && ZuChar::isHalf(preBefore) &&
        isAlphaNumericClass(lbBefore, false))
        return BoundaryVerdict::Break;
    if (wideBefore && isClosingPunctuation(preBefore, lbBefore) && ZuChar::isHalf(preAfter) &&
        isAlphaNumericClass(lbAfter, false))
        return BoundaryVerdict::Break;
    if (isClosingPunctuation(preBefore, lbBefore)) {
        if (lbAfter == U_LB_AMBIGUOUS)
            return BoundaryVerdict::Break;
        if (isAlphaNumericClass(lbAfter, true))
            return wideAnswer;
    }
    if (isOpeningPunctuation(preAfter, lbAfter)) {
        if (lbBefore == U_LB_AMBIGUOUS)
            return BoundaryVerdict::Break;
        if (isAlphaNumericClass(lbBefore, true))
            return wideAnswer;
    }
    if (wideBefore && lbAfter == U_LB_INSEPARABLE) {
        int width = u_getIntPropertyValue(propertyChar(preAfter), UCHAR_EAST_ASIAN_WIDTH);
        if (width == U_EA_AMBIGUOUS || width == U_EA_FULLWIDTH || width == U_EA_WIDE)
            return lbBefore == U_LB_IDEOGRAPHIC ? BoundaryVerdict::Break : BoundaryVerdict::IteratorDecides;
    }
    return BoundaryVerdict::IteratorDecides;
}

bool LineArea::isBoundaryKeepWord(int before, int after)
{
    return !isLetterOrDigit(before) || !isLetterOrDigit(after);
}

LineArea::BoundaryVerdict LineArea::settledLineBoundary(const UnicodeString& prepared, int at)
{
    if (at < 1 || at >= prepared.length())
        return BoundaryVerdict::IteratorDecides;
    const char16_t before = prepared.charAt(at - 1);
    const char16_t after = prepared.charAt(at);
    // Only a hard line break comes before the rule that keeps a space with what precedes it.
    if (after == u' ')
        return before > u' ' && before < 0x7F ? BoundaryVerdict::NoBreak : BoundaryVerdict::IteratorDecides;
    if (!ZuChar::isBasicLatinLetterOrDigit(after))
        return BoundaryVerdict::IteratorDecides;
    if (ZuChar::isBasicLatinLetterOrDigit(before))
        return BoundaryVerdict::NoBreak;
    if (before != u' ')
        return BoundaryVerdict::IteratorDecides;
    // After spaces the line may break, unless what the spaces follow is an opening bracket or the like.
    int i = at - 1;
    while (i >= 0 && prepared.charAt(i) == u' ')
        --i;
    return i >= 0 && ZuChar::isBasicLatinLetterOrDigit(prepared.charAt(i)) ? BoundaryVerdict::Break
                                                                           : BoundaryVerdict::IteratorDecides;
}

bool LineArea::isBoundaryKeepNonSpaces(int before, int after)
{
    const int lbBefore = lineBreakClass(before);
    const int lbAfter = lineBreakClass(after);
    return lbBefore == U_LB_SPACE || lbBefore == U_LB_ZWSPACE || lbAfter == U_LB_SPACE || before == 0x200C ||
           lbAfter == U_LB_ZWSPACE || after == 0x200C;
}

int LineArea::checkNumericText(const UnicodeString& text, int start, int end)
{
    enum State
    {
        Start,
        AfterPrefix,
        InNumber,
        AfterClose,
        AfterTrailingPrefix
    };
    // A letter of the basic Latin alphabet (line-break class AL) begins no number: nearly every candidate of a
    // paragraph is one, and this is what the walk below answers for it.
    if (start >= 0 && start < text.length() && ZuChar::isBasicLatinLetter(text.charAt(start)))
        return -1;
    State state = Start;
    int lastDigit = -1;
    int numberEnd = -1;
    int trailingPrefix = -1;
    auto finish = [&](int candidate) {
        return candidate <= start && lastDigit <= start ? -1 : std::max(candidate, lastDigit);
    };
    const int length = text.length();
    for (int p = start; p >= 0 && p < length;) {
        if (end >= 0 && p > end)
            return finish(numberEnd);
        const UChar32 c = text.char32At(p);
        const int lb = lineBreakClass(c);
        // Asked only where a class alone does not decide: nearly every candidate is a letter, not in a number.
        const auto currency = [c] { return isCurrencySymbol(c); };
        switch (state) {
        case Start:
            if (lb == U_LB_HYPHEN || lb == U_LB_OPEN_PUNCTUATION || lb == U_LB_POSTFIX_NUMERIC ||
                lb == U_LB_PREFIX_NUMERIC || currency())
                state = AfterPrefix;
            else if (lb == U_LB_INFIX_NUMERIC)
                state = InNumber;
            else if (lb == U_LB_NUMERIC)
                lastDigit = p, state = InNumber;
            else
                return finish(numberEnd);
            break;
        case AfterPrefix:
            if (lb == U_LB_NUMERIC)
                lastDigit = p, state = InNumber;
            else if (lb == U_LB_INFIX_NUMERIC)
                state = InNumber;
            else if (lb != U_LB_OPEN_PUNCTUATION)
                return finish(numberEnd);
            break;
        case InNumber:
        case AfterClose:
            if (state == InNumber && lb == U_LB_NUMERIC)
                lastDigit = p;
            else if (state == InNumber && lb == U_LB_INFIX_NUMERIC)
                ;
            else if (lb == U_LB_POSTFIX_NUMERIC)
                return finish(p);
            else if (lb == U_LB_CLOSE_PUNCTUATION)
                numberEnd = p, state = AfterClose;
            else if (lb == U_LB_PREFIX_NUMERIC || currency())
                trailingPrefix = p, state = AfterTrailingPrefix;
            else
                return finish(numberEnd);
            break;
        case AfterTrailingPrefix:
            if (lb == U_LB_NUMERIC)
                return finish(numberEnd);
            if (lb != U_LB_OPEN_PUNCTUATION && lb != U_LB_HYPHEN)
                return finish(trailingPrefix);
            break;
        }
        p = text.moveIndex32(p, 1);
    }
    return state == AfterTrailingPrefix ? finish(trailingPrefix) : finish(numberEnd);
}

int LineArea::checkAvoidSingleWordsEndOfLine(const UnicodeString& text, int start, int end,
                                             icu::BreakIterator* characters)
{
    if (start < 0)
        return -1;
    if (start >= text.length() || !u_isUAlphabetic(text.char32At(start)))
        return 0;
    if (!characters)
        return end - start;
    // A word of one code point is one character, and a word that begins with two basic Latin code points holds two
    // at least: each of them begins a character of its own, but for a line feed after a carriage return, which
    // cannot follow a letter. The iterator is asked about the rest.
    const int length = std::min(end, text.length()) - start;
    if (length == 1 || (length > 1 && text[start] < 0x80 && text[start + 1] < 0x80))
        return length == 1 ? 1 : 2;
    UnicodeString word(text, start, std::max(0, end - start));
    characters->setText(word);
    characters->first();
    if (characters->next() == icu::BreakIterator::DONE)
        return 0;
    return characters->next() == icu::BreakIterator::DONE ? 1 : 2;
}

bool LineArea::isAvoidWidowWordPunctCJK() const
{
    const ZuValue value = getTrait(fp::avoid_widow_words_CJK_punctuation);
    const ZuName keyword = value.getNameValue();
    if (keyword == name::false_)
        return false;
    if (keyword == name::auto_ || value.isNull()) {
        const QmSettings* settings = getSettings();
        return settings && settings->getFormatterSettings()->members().avoidWidowWordsCJKPunctuation;
    }
    return true;
}

bool LineArea::isAvoidPunctuationCJK(int c) const
{
    UnicodeString list;
    if (const QmSettings* settings = getSettings())
        list = settings->getFormatterSettings()->members().avoidWidowWordsCJKPunctuationText;
    const ZuValue value = getTrait(fp::avoid_widow_words_CJK_punctuation);
    if (value.isString())
        list = value.getStringValue();
    if (list.indexOf(UChar32(c)) >= 0)
        return true;
    if (!isPunctuation(c))
        return false;
    return isClosingPunctuation(c, lineBreakClass(c));
}

bool LineArea::checkAbbreviation(const UnicodeString& text, int maxCount, int start, int end)
{
    const int length = text.length();
    if (end < 0)
        end = length;
    if (end <= start)
        return false;
    int count = 0;
    for (int p = std::max(0, start); p < length && p < end;) {
        // A code unit that is no surrogate is its code point: ICU is asked only about the others.
        const char16_t unit = text.charAt(p);
        const bool single = !U16_IS_SURROGATE(unit);
        const UChar32 c = single ? UChar32(unit) : text.char32At(p);
        p = single ? p + 1 : text.moveIndex32(p, 1);
        const int lb = lineBreakClass(c);
        if (c == u'/' || lb == U_LB_CARRIAGE_RETURN || lb == U_LB_LINE_FEED || lb == U_LB_SPACE || lb == U_LB_ZWSPACE)
            return true;
        if (lb == U_LB_COMBINING_MARK || lb == U_LB_WORD_JOINER)
            continue;
        if (++count > maxCount)
            return false;
    }
    return true;
}

int LineArea::getAbbreviationCharacterCount() const
{
    const ZuValue value = getTrait(fp::abbreviation_character_count);
    int count = 0;
    if (value.getNameValue() == name::auto_ || value.isNull()) {
        const QmSettings* settings = getSettings();
        count = settings ? settings->getAbbreviationCharacterCount() : 0;
    } else
        count = value.getIntegerValue();
    return std::clamp(count, 0, 10);
}

int countThaiConsonantsVowels(const UnicodeString& text, int start, int end)
{
    int count = 0;
    for (int p = std::max(0, start); p < end && p < text.length(); p = text.moveIndex32(p, 1)) {
        const UChar32 c = text.char32At(p);
        if (c < 0x0E00 || c > 0x0E7F || (c >= 0x0E01 && c <= 0x0E2E) || c == 0x0E30 || c == 0x0E32 || c == 0x0E33 ||
            (c >= 0x0E3F && c <= 0x0E46) || (c >= 0x0E4F && c <= 0x0E5B))
            ++count;
    }
    return count;
}

bool LineArea::checkNonEndWord(const TextArea* text, int start, int end) const
{
    if (!text)
        return false;
    QmLang language(text->getScriptLang());
    if (!language.hasLanguage())
        language = QmLang(UnicodeString(u"en"));
    const QmSettings* settings = getSettings();
    QmHyphenation* dictionary = settings ? settings->getHyphenator(language) : nullptr;
    if (!dictionary)
        return false;
    Formatter* formatter = getFormatter();
    if (!dictionary->checkNonEolWord(UnicodeString(), language, formatter))
        return false;
    const UnicodeString content = text->getText();
    int from = std::max(0, start);
    while (from < end && from < content.length() && (content[from] == 0x20 || content[from] == 0x200B))
        ++from;
    if (from >= end || from >= content.length())
        return false;
    return dictionary->checkNonEolWord(UnicodeString(content, from, end - from), language, formatter);
}

bool LineArea::doesHyphenate(const ZuValue& hyphenate)
{
    const ZuName keyword = hyphenate.getNameValue();
    return keyword == name::true_ || keyword == name::yes || keyword == name::auto_;
}

LineArea::HyphenationTraitInfo::HyphenationTraitInfo(LineArea* line, TextArea* text, bool withAbbreviation,
                                                     QmHyphenation* hyphenator,
                                                     GyrHyphen::HyphenationEngine* hyphenationEngine)
    : hyphenation(hyphenator), engine(hyphenationEngine)
{
    abbreviationCount = withAbbreviation && line ? line->getAbbreviationCharacterCount() : 0;
    if (!hyphenation || !engine || !text) {
        remainCount = pushCount = minimumWordLength = ladderCount = 0;
        hyphenate = hyphenateHyphenatedWords = hyphenateCapitalWords = false;
        return;
    }
    hyphenate = doesHyphenate(text->getTrait(fp::hyphenate));
    remainCount = text->getTrait(fp::hyphenation_remain_character_count).getIntegerValue();
    pushCount = text->getTrait(fp::hyphenation_push_character_count).getIntegerValue();
    if (remainCount < 1 || pushCount < 1) {
        const QmSettings* settings = line ? line->getSettings() : nullptr;
        const int mode = settings ? settings->getFormatterSettings()->members().hyphenMin : 0;
        if (mode == 2) {
            pushFromDictionary = pushCount < 1;
            remainFromDictionary = remainCount < 1;
        }
        if (mode == 1 || mode == 2) {
            const std::pair<int, int> minima = hyphenation->getHyphenMin(engine);
            if (remainCount < 1)
                remainCount = minima.first;
            if (pushCount < 1)
                pushCount = minima.second;
        }
        if (remainCount < 1)
            remainCount = 2;
        if (pushCount < 1)
            pushCount = 2;
    }
    minimumWordLength = text->getTrait(fp::hyphenation_minimum_word_length).getIntegerValue();
    ladderCount = line ? line->getTrait(fp::hyphenation_ladder_count).getIntegerValue() : 0;
    hyphenateHyphenatedWords = isTrueKeyword(text->getTrait(fp::hyphenate_hyphenated_words).getNameValue());
    hyphenateCapitalWords = isTrueKeyword(text->getTrait(fp::hyphenate_capital_words).getNameValue());
    hyphenationCharacter = text->getHyphenationCharacter();
}

} // namespace GyrEngine
