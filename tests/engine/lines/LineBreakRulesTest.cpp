// Where a line may end: the boundary rules, numbers, abbreviations, and the copy of a text that break analysis
// reads in place of the text.
#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "common/QmLang.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unicode/brkiter.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;
using ZuCommonNS::QmLang;

using Verdict = LineArea::BoundaryVerdict;

struct BoundaryCase
{
    int before, after, preBefore, preAfter;
    Verdict verdict;
};

TEST(LineBreakRules, BoundaryVerdictsFollowTheRulesInOrder)
{
    const BoundaryCase cases[] = {
        {u'a', 0xFF08, u'a', 0xFF08, Verdict::Break},           // Latin letter before a full-width opening bracket
        {u'a', u'(', u'a', u'(', Verdict::NoBreak},             // Latin letter before "(": no break
        {0x6F22, u'(', 0x6F22, u'(', Verdict::IteratorDecides}, // an ideograph before "(" is left to the iterator
        {0x2014, 0x2014, 0x2014, 0x2014, Verdict::Break},       // inside a run of dashes
        {0x6F22, 0x3001, 0x6F22, 0x309B,
         Verdict::NoBreak},                           // never before an ideographic comma, whatever the copy holds
        {0x200C, u'a', 0x200C, u'a', Verdict::Break}, // after a zero-width non-joiner
        {0x200C, 0x200C, 0x200C, 0x200C, Verdict::NoBreak},
        {u'a', 0x2060, u'a', 0x2060, Verdict::NoBreak},     // word joiner
        {u'a', 0x200D, u'a', 0x200D, Verdict::NoBreak},     // zero-width joiner
        {u'a', u'b', u'a', u'b', Verdict::IteratorDecides}, // left to the iterator
        {u'a', 0x3000, u'a', 0x3000,
         Verdict::IteratorDecides}, // without a context the ideographic space is not let through
    };
    for (const BoundaryCase& c : cases)
        EXPECT_EQ(LineArea::isBoundary(c.before, c.after, c.preBefore, c.preAfter, nullptr), c.verdict)
            << std::hex << c.before << " " << c.after;
}

// Two basic Latin letters or digits hold together, and so do one and a space after it: the rules leave them to the
// iterator, and the two characters settle its answer. Total fit reads that from the characters alone.
TEST(LineBreakRules, TwoBasicLatinLettersOrDigitsHoldTogether)
{
    const std::u16string characters = u"abmqzAMZ059";
    for (const char16_t before : characters)
        for (const char16_t after : characters + u" ") {
            EXPECT_EQ(LineArea::isBoundary(before, after, before, after, nullptr), Verdict::IteratorDecides);
            const char16_t pair[] = {before, after, 0};
            EXPECT_EQ(LineArea::settledLineBoundary(UnicodeString(pair), 1), Verdict::NoBreak);
        }
}

// Where the characters around a candidate settle the line iterator's answer, the answer given without it is the
// iterator's own: for every basic Latin pair it settles, with no, one or three spaces between, in texts that put the
// rules' context (brackets, quotes, joiners, numbers, kana) on either side, and in the languages whose iterators
// differ.
TEST(LineBreakRules, ABoundarySettledWithoutTheIteratorIsTheIteratorsAnswer)
{
    const struct
    {
        const char16_t* text;
        int at;
        Verdict settled;
    } examples[] = {
        {u"ab", 1, Verdict::NoBreak},
        {u"a b", 1, Verdict::NoBreak},
        {u"a b", 2, Verdict::Break},
        {u"a   9", 4, Verdict::Break},
        {u"( b", 2, Verdict::IteratorDecides},
        {u"a-b", 2, Verdict::IteratorDecides},
        {u"\n b", 1, Verdict::IteratorDecides},
        {u"\u00E9b", 1, Verdict::IteratorDecides},
        {u"ab", 2, Verdict::IteratorDecides},
    };
    for (const auto& example : examples)
        EXPECT_EQ(LineArea::settledLineBoundary(UnicodeString(example.text), example.at), example.settled)
            << utf8(UnicodeString(example.text)) << " at " << example.at;

    const char16_t* leads[] = {u"", u"( ", u"\" ", u"x ", u"\u200B", u"1.", u"$", u"(", u"\u3042", u"a-", u"\u0301"};
    const char16_t* tails[] = {u"", u"a", u" b", u"(", u"\u3042", u"%", u")"};
    const auto isSettled = [](const UnicodeString& text, int at) {
        return LineArea::settledLineBoundary(text, at) != Verdict::IteratorDecides;
    };
    int asked = 0;
    for (const char* language : {"en", "ja", "zh"}) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> lines(
            icu::BreakIterator::createLineInstance(icu::Locale(language), status));
        ASSERT_TRUE(U_SUCCESS(status)) << language;
        for (char16_t before = 1; before < 0x80; ++before)
            for (char16_t after = 1; after < 0x80; ++after)
                for (const int spaces : {0, 1, 3}) {
                    UnicodeString core(before);
                    for (int i = 0; i < spaces; ++i)
                        core.append(u' ');
                    core.append(after);
                    if (!isSettled(core, spaces + 1))
                        continue;
                    for (const char16_t* lead : leads)
                        for (const char16_t* tail : tails) {
                            UnicodeString text(lead);
                            const int at = text.length() + spaces + 1;
                            text.append(core).append(UnicodeString(tail));
                            const Verdict settled = LineArea::settledLineBoundary(text, at);
                            if (settled == Verdict::IteratorDecides)
                                continue;
                            lines->setText(text);
                            ++asked;
                            EXPECT_EQ(lines->isBoundary(at), settled == Verdict::Break)
                                << language << " in \"" << utf8(text) << "\" at " << at;
                        }
                }
    }
    EXPECT_GT(asked, 100000);
}

TEST(LineBreakRules, KeepAllAndKeepNonSpaces)
{
    EXPECT_FALSE(LineArea::isBoundaryKeepWord(0x6F22, 0x5B57));
    EXPECT_TRUE(LineArea::isBoundaryKeepWord(0x6F22, 0x3002));
    EXPECT_FALSE(LineArea::isBoundaryKeepNonSpaces(u'a', u'-'));
    EXPECT_TRUE(LineArea::isBoundaryKeepNonSpaces(u' ', u'a'));
    EXPECT_TRUE(LineArea::isBoundaryKeepNonSpaces(u'a', 0x200B));
}

TEST(LineBreakRules, ANumberEndsAtItsLastCharacter)
{
    EXPECT_EQ(LineArea::checkNumericText(u"$1,234% more", 0, 12), 6);
    EXPECT_EQ(LineArea::checkNumericText(u"{12} x", 0, 6), 3);
    EXPECT_EQ(LineArea::checkNumericText(u"word 12", 0, 7), -1);
    EXPECT_EQ(LineArea::checkNumericText(u"12.50", 0, 2), 1); // the walk stops at the end given
}

TEST(LineBreakRules, AbbreviationsAreCountedWithoutTheirMarks)
{
    EXPECT_TRUE(LineArea::checkAbbreviation(u"abc\u0301", 3, 0, -1));
    EXPECT_FALSE(LineArea::checkAbbreviation(u"abcde", 3, 0, -1));
    EXPECT_TRUE(LineArea::checkAbbreviation(u"ab cdefg", 3, 0, -1));
    EXPECT_TRUE(LineArea::checkAbbreviation(u"ab/cdefg", 3, 0, -1));
    EXPECT_FALSE(LineArea::checkAbbreviation(u"ab", 3, 2, 2));
    // A letter outside the basic plane is one character of two code units.
    EXPECT_TRUE(LineArea::checkAbbreviation(u"\U0001D400\U0001D401 cdefg", 2, 0, -1));
    EXPECT_FALSE(LineArea::checkAbbreviation(u"\U0001D400\U0001D401\U0001D402 cdefg", 2, 0, -1));
}

TEST(LineBreakRules, ThaiVisibleCharactersAndSingleLetterWords)
{
    EXPECT_EQ(countThaiConsonantsVowels(u"\u0E01\u0E48", 0, 2), 1);
    EXPECT_EQ(countThaiConsonantsVowels(u"\u0E01\u0E32a", 0, 3), 3);
    EXPECT_EQ(countThaiConsonantsVowels(u"abc", 2, 1), 0);

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getEnglish(), status));
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(LineArea::checkAvoidSingleWordsEndOfLine(u"a word", 0, 1, characters.get()), 1);
    EXPECT_EQ(LineArea::checkAvoidSingleWordsEndOfLine(u"an word", 0, 2, characters.get()), 2);
    EXPECT_EQ(LineArea::checkAvoidSingleWordsEndOfLine(u"1 word", 0, 1, characters.get()), 0);
    // A mark joins the letter before it, whatever that letter is.
    struct Word
    {
        const char16_t* text;
        int end;
        int characters;
    };
    for (const Word& word :
         {Word{u"a\u0301 x", 2, 1}, Word{u"ab\u0301 x", 3, 2}, Word{u"\u00E9 x", 1, 1}, Word{u"\u00E9t x", 2, 2},
          Word{u"o\u0308\u0301 x", 3, 1}, Word{u"\U0001D400 x", 2, 1}, Word{u"ab", 5, 2}})
        EXPECT_EQ(LineArea::checkAvoidSingleWordsEndOfLine(word.text, 0, word.end, characters.get()), word.characters)
            << utf8(word.text);
    EXPECT_EQ(LineArea::checkAvoidSingleWordsEndOfLine(u"abc", 0, 3, nullptr), 3);
    EXPECT_EQ(LineArea::checkAvoidSingleWordsEndOfLine(u"abc", -1, 3, nullptr), -1);
}

TEST(LineBreakRules, HyphenateKeywords)
{
    EXPECT_TRUE(LineArea::doesHyphenate(ZuValue(ZuCommonNS::name::true_)));
    EXPECT_TRUE(LineArea::doesHyphenate(ZuValue(ZuCommonNS::name::auto_)));
    EXPECT_FALSE(LineArea::doesHyphenate(ZuValue(ZuCommonNS::name::false_)));
    EXPECT_FALSE(LineArea::doesHyphenate(ZuValue()));
}

struct PreprocessLine
{
    ParsedFO parsed;
    ZuPtr<LineArea> line;
    PreprocessLine()
        : parsed(
              parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block>a</fo:block>") + "</fo:root>"))
    {
        line = ZuCommonNS::makeZu<LineArea>(parsed.formatter->getAreaTree(), firstInFlow(parsed));
    }
};

struct QuoteCase
{
    const char* language;
    const char16_t* text;
    const char16_t* copy;
};

TEST(LineBreakPreprocess, QuotationMarksBecomeParenthesesByLanguage)
{
    PreprocessLine fixture;
    const QuoteCase cases[] = {
        {"de", u"\u201EJa\u201C", u"(Ja)"},
        {"en", u"a 'b c' d", u"a (b c) d"},
        {"en", u"don't", u"don't"},
        {"en", u"'", u"'"},
        {"sv", u"\u201EJa\u201D x", u"(Ja) x"},
        {"sv", u"\u201Dx", u"(x"},
        {"ko", u"\u201Cx\u201D", u"(x)"},
        {"ja", u"\u201Cx\u201D", u"\u201Cx\u201D"},
    };
    for (const QuoteCase& c : cases) {
        const UnicodeString text(c.text);
        const UnicodeString copy = fixture.line->preprocessText(text, QmLang(UnicodeString(c.language)), 0, -1);
        EXPECT_EQ(copy, UnicodeString(c.copy)) << c.language;
        EXPECT_EQ(copy.length(), text.length());
    }
    // Only the range given changes, but its ends are those of the whole text.
    EXPECT_EQ(fixture.line->preprocessText(u"\u201Ca\u201D \u201Cb\u201D", QmLang(UnicodeString("en")), 4, -1),
              UnicodeString(u"\u201Ca\u201D (b)"));
}

TEST(LineBreakPreprocess, CJKCopies)
{
    PreprocessLine fixture;
    EXPECT_EQ(fixture.line->preprocessCJKText(u"\u201Cx\u201D\u3001", false), UnicodeString(u"\uFF08x\uFF09\u309B"));
    EXPECT_EQ(fixture.line->preprocessCJKText(u"\u3041", false), UnicodeString(u"\u3041"));
    EXPECT_EQ(fixture.line->preprocessCJKText(u"\u3041", true), UnicodeString(u"\u3042"));
    EXPECT_EQ(LineArea::preprocessCJKChar(0x2015), char16_t(0x2014));
    EXPECT_EQ(LineArea::preprocessCJKChar(0x301E), char16_t(0x301E));
    EXPECT_EQ(LineArea::preprocessCJKLastChar(u"word"), UnicodeString(u"word"));
    EXPECT_EQ(LineArea::preprocessCJKLastChar(u"\u6F22\u3001"), UnicodeString(u"\u6F22\u309B"));
    EXPECT_EQ(LineArea::preprocessCJKLastChar(UnicodeString()), UnicodeString());
}

} // namespace
} // namespace GyrEngine
