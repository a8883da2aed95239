/*
 * Cuts strings with QmTextSplitter and compares the text, script and language of the runs. Many
 * tests go through runsOf or textsOf, which set a string and call splitText until it returns
 * false; those about limits, giving characters back or copies drive the splitter step by step. A
 * splitter carries its script from one string to the next, so where a test reuses one, the order
 * of the calls matters. Two tests take their expected answers from ICU instead of a fixed list.
 */
#include "Utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <text/QmTextSplitter.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <vector>

using namespace GyrText;
using ::testing::ElementsAre;
using ZuCommonNS::QmLang;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuScript;

namespace {

struct Segment
{
    std::string text;
    UScriptCode script;
    std::string lang;
    bool operator==(const Segment&) const = default;
};

// GoogleTest finds this operator by argument lookup and prints runs with it when a comparison
// fails, so it has to stay in the same namespace as Segment.
std::ostream& operator<<(std::ostream& out, const Segment& run)
{
    return out << '"' << run.text << "\" " << uscript_getShortName(run.script) << ' ' << run.lang;
}

// Script and language describe the current run, so they are read before the next splitText.
// Afterwards the splitter is at the end of the string but remembers its last script; some tests
// call this for that effect and drop the result. The language is a locale name such as "zh_TW", or
// empty for none.
std::vector<Segment> runsOf(QmTextSplitter& splitter, const std::string& text)
{
    splitter.setString(icu::UnicodeString::fromUTF8(text));
    std::vector<Segment> runs;
    while (splitter.splitText())
        runs.push_back(
            {utf8(splitter.getSplitString()), splitter.getScript().toICU(), splitter.getLang().getLocale().getName()});
    return runs;
}

std::vector<std::string> textsOf(QmTextSplitter& splitter, const std::string& text)
{
    std::vector<std::string> texts;
    for (const Segment& run : runsOf(splitter, text))
        texts.push_back(run.text);
    return texts;
}

QmLang lang(const char* tag)
{
    return ZuLang(icu::Locale(tag));
}

QmTextSplitter splitterFor(const char* tag, SplitOptions options = SplitOption::None)
{
    QmTextSplitter splitter;
    // The tag goes in as the third argument, the default language, which gives way to the language
    // of a script: under "en" an Arabic run is reported as "ar". A language in the second argument
    // would be kept for such a run too.
    splitter.setScriptLang(ZuScript(), QmLang(), lang(tag));
    splitter.setOptions(options);
    return splitter;
}

} // namespace

TEST(TextSplitter, MixedScriptsGiveOneRunPerScriptWithTheLanguageOfEach)
{
    QmTextSplitter splitter = splitterFor("en");
    // Spaces, digits and the full stop have no script of their own and stay with the run before
    // them, so "42." ends up in the Hebrew run.
    EXPECT_THAT(runsOf(splitter, "Hello مرحبا بكم and שלום 42."),
                ElementsAre(Segment{"Hello ", USCRIPT_LATIN, "en"}, Segment{"مرحبا بكم ", USCRIPT_ARABIC, "ar"},
                            Segment{"and ", USCRIPT_LATIN, "en"}, Segment{"שלום 42.", USCRIPT_HEBREW, "he"}));
}

TEST(TextSplitter, ABracketClosesInTheScriptThatOpenedIt)
{
    QmTextSplitter splitter = splitterFor("en");
    // The closing bracket follows Hebrew letters but was opened in Latin text, so it starts the
    // next Latin run instead of ending the Hebrew one.
    EXPECT_THAT(textsOf(splitter, "see (שלום) here"), ElementsAre("see (", "שלום", ") here"));
    // Leading neutral characters take the script that follows them.
    EXPECT_THAT(runsOf(splitter, "«مرحبا» ok"),
                ElementsAre(Segment{"«مرحبا» ", USCRIPT_ARABIC, "ar"}, Segment{"ok", USCRIPT_LATIN, "en"}));
}

TEST(TextSplitter, NeutralTextContinuesTheScriptOfThePreviousStringUntilReset)
{
    QmTextSplitter splitter = splitterFor("en");
    // Called for what it leaves behind: Arabic as the last script, which the digits in the next
    // string then take over.
    runsOf(splitter, "مرحبا");
    EXPECT_THAT(runsOf(splitter, " 123 "), ElementsAre(Segment{" 123 ", USCRIPT_ARABIC, "ar"}));
    // After the reset nothing is carried over, and the same string falls back to the script that
    // goes with the default language.
    splitter.resetSplitter();
    EXPECT_THAT(runsOf(splitter, " 123 "), ElementsAre(Segment{" 123 ", USCRIPT_LATIN, "en"}));
    // A leader sets the script its dots are set in and puts the old one back afterwards.
    runsOf(splitter, "שלום");
    const ZuScript saved = splitter.getScript();
    splitter.setScript(USCRIPT_LATIN);
    EXPECT_THAT(runsOf(splitter, "....."), ElementsAre(Segment{".....", USCRIPT_LATIN, "en"}));
    splitter.setScript(saved);
    EXPECT_EQ(runsOf(splitter, "..").front().script, USCRIPT_HEBREW);
    splitter.setScript(ZuScript());
    EXPECT_EQ(runsOf(splitter, "..").front().script, USCRIPT_LATIN) << "no script is none of the neutral's";
}

TEST(TextSplitter, IdeographsTakeACJKLanguageAndJapaneseStaysOneRun)
{
    QmTextSplitter english = splitterFor("en");
    // Han and kana are kept together, and the run is reported with the script of its first
    // character: Han here, Hiragana in the last check of this test, where the run starts with
    // kana.
    EXPECT_THAT(runsOf(english, "日本語のテキストとEnglish"),
                ElementsAre(Segment{"日本語のテキストと", USCRIPT_HAN, "ja"}, Segment{"English", USCRIPT_LATIN, "en"}));
    EXPECT_THAT(runsOf(english, "한국어"), ElementsAre(Segment{"한국어", USCRIPT_HANGUL, "ko"}));

    // The language given to the constructor is the one for ideographs. Setting English as default
    // language does not replace it.
    QmTextSplitter chinese(lang("zh_TW"));
    chinese.setScriptLang(ZuScript(), QmLang(), lang("en"));
    EXPECT_EQ(runsOf(chinese, "漢字").front().lang, "zh_TW");

    QmTextSplitter japanese = splitterFor("ja");
    EXPECT_THAT(runsOf(japanese, "Gyrで組版"),
                ElementsAre(Segment{"Gyr", USCRIPT_LATIN, "en"}, Segment{"で組版", USCRIPT_HIRAGANA, "ja"}));
}

TEST(TextSplitter, AskedForCharactersGetRunsOfTheirOwn)
{
    struct Case
    {
        SplitOptions options;
        const char* text;
        std::vector<std::string> runs;
    };
    // The rows without options show that line breaks, tabs and digits normally stay inside a run.
    // Others show where an option stops: each em space is a run but the ordinary space is not, the
    // apostrophe in "don't" and the point in "3.5" do not count as punctuation, and emphasis
    // separates the ideographs but not the Latin letters.
    const Case cases[] = {
        {SplitOption::None, "ab\ncd\te", {"ab\ncd\te"}},
        {SplitOption::LineBreakRuns, "ab\ncd\u2028", {"ab", "\n", "cd", "\u2028"}},
        {SplitOption::TabRuns, "a\tb", {"a", "\t", "b"}},
        {SplitOption::FixedWidthSpaceRuns, "a\u2003\u2003b c", {"a", "\u2003", "\u2003", "b c"}},
        {SplitOption::SpaceRuns, "a b\u00a0c", {"a", " ", "b", "\u00a0", "c"}},
        {SplitOption::CJKPunctuationRuns, "「日本」です。", {"「", "日本", "」", "です", "。"}},
        {SplitOption::PunctuationRuns, "Oui ; don't, 3.5!", {"Oui ", ";", " don't", ",", " 3.5", "!"}},
        {SplitOption::ClusterRuns, "ae\u0301b", {"a", "e\u0301", "b"}},
        {SplitOption::EmphasisRuns, "漢字 ok", {"漢", "字", " ok"}},
        {SplitOption::CaseRuns, "Small Caps", {"S", "mall ", "C", "aps"}},
        {SplitOption::WordRuns, "two words", {"two", " ", "words"}},
        {SplitOption::VerticalOrientationRuns, "年2026年", {"年", "2026", "年"}},
        {SplitOption::None, "年2026年", {"年2026年"}},
    };
    for (const Case& c : cases) {
        // A new splitter for each case, so that neither the options nor the last script of one
        // case reach the next.
        QmTextSplitter splitter = splitterFor("en", c.options);
        EXPECT_EQ(textsOf(splitter, c.text), c.runs) << c.text;
    }
}

TEST(TextSplitter, ARunEndsAtTheLimitAndGivesCharactersBack)
{
    QmTextSplitter splitter = splitterFor("en");
    splitter.setString(u"hello world");
    // The limit is a position in the string and not the length of a run. The first call stops at 3
    // and leaves 8 of the 11 units; the second starts at 3 with the same limit and so runs on to
    // the end.
    ASSERT_TRUE(splitter.splitText(3));
    EXPECT_EQ(utf8(splitter.getSplitString()), "hel");
    EXPECT_EQ(splitter.getRemainLength(), 8);
    ASSERT_TRUE(splitter.splitText(3)); // a limit behind the position no longer matters
    EXPECT_EQ(utf8(splitter.getSplitString()), "lo world");
    // Takes 5 units off the end of "lo world" and returns them to the text, so "lo " remains and
    // the next call starts with "world".
    splitter.splitBack(5);
    EXPECT_EQ(utf8(splitter.getSplitString()), "lo ");
    EXPECT_EQ(splitter.getSplitPoint(), 3);
    EXPECT_EQ(splitter.getRemainLength(), 5);
    ASSERT_TRUE(splitter.splitText());
    EXPECT_EQ(utf8(splitter.getSplitString()), "world");
    // At the end the call returns false and also empties the split string, so the last run cannot
    // be taken for a new one.
    EXPECT_FALSE(splitter.splitText());
    EXPECT_EQ(splitter.getSplitString().length(), 0);
}

TEST(TextSplitter, GivingBackABracketForgetsIt)
{
    QmTextSplitter splitter = splitterFor("en");
    // The opening bracket is read twice here, once in the first run and again after it has been
    // given back. What was noted about it the first time has to go, so that the closing bracket at
    // the end still finds its partner and becomes Latin.
    splitter.setString(icu::UnicodeString::fromUTF8("a(b שלום)"));
    ASSERT_TRUE(splitter.splitText());
    EXPECT_EQ(utf8(splitter.getSplitString()), "a(b ");
    splitter.splitBack(3); // "(b " comes again with the next run, which is Hebrew up to the bracket
    ASSERT_TRUE(splitter.splitText());
    EXPECT_EQ(utf8(splitter.getSplitString()), "(b ");
    ASSERT_TRUE(splitter.splitText());
    EXPECT_EQ(utf8(splitter.getSplitString()), "שלום");
    ASSERT_TRUE(splitter.splitText());
    EXPECT_EQ(utf8(splitter.getSplitString()), ")");
    EXPECT_EQ(splitter.getScript(), USCRIPT_LATIN);
}

TEST(TextSplitter, JoinersOutsideARunAreReported)
{
    QmTextSplitter splitter = splitterFor("ar");
    // Five units: a letter, a joiner, a letter, a non-joiner and a letter. Giving back 4 leaves
    // the first letter alone, with the joiner right behind the run.
    splitter.setString(icu::UnicodeString::fromUTF8("ب\u200Dب\u200Cب"));
    ASSERT_TRUE(splitter.splitText());
    splitter.splitBack(4); // as when the next characters need another font
    EXPECT_FALSE(splitter.isPrevZeroWidthJoiner());
    EXPECT_TRUE(splitter.isNextZeroWidthJoiner());
    ASSERT_TRUE(splitter.splitText());
    // This run took the remaining 4 units; giving back 2 leaves the joiner and the second letter.
    // The joiner is now inside the run, so it is no longer reported as standing before it, while
    // the non-joiner comes next.
    splitter.splitBack(2);
    EXPECT_EQ(splitter.getSplitString(), icu::UnicodeString(u"\u200D\u0628"));
    EXPECT_FALSE(splitter.isPrevZeroWidthJoiner());
    EXPECT_TRUE(splitter.isNextZeroWidthNonJoiner());
    // A joiner inside the run is the shaper's business.
    ASSERT_TRUE(splitter.splitText());
    EXPECT_EQ(splitter.getSplitString(), icu::UnicodeString(u"\u200C\u0628"));
    EXPECT_FALSE(splitter.isPrevZeroWidthNonJoiner());
}

// ASCII is answered without asking ICU; the characters just past it, and the brackets of other blocks, still are.
TEST(TextSplitter, CharactersSplitAsTheirUnicodeScriptsAndBracketsSay)
{
    // One splitter can serve all characters because the test strings start with a Greek or Latin
    // letter, which replaces the script left by the string before.
    QmTextSplitter splitter = splitterFor("en");
    std::vector<UChar32> characters;
    for (UChar32 c = 0x20; c <= 0xFF; ++c)
        characters.push_back(c);
    // Paired brackets of other blocks: CJK, fullwidth, the angle brackets of two blocks, and the Tibetan and Ogham
    // ones, which belong to their scripts.
    for (UChar32 c : {0x2045, 0x207D, 0x2329, 0x3008, 0x300C, 0xFF08, 0xFF3B, 0x0F3A, 0x169B})
        characters.push_back(c);
    for (const UChar32 c : characters) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        // Inherited characters such as combining marks take the script of what precedes them, so
        // they count as neutral just like common ones.
        const bool neutral = script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
        const std::string character = utf8(icu::UnicodeString(c));
        // After a Greek letter a character of another script starts a run of its own; one of no script goes on in
        // the Greek.
        EXPECT_EQ(runsOf(splitter, "α" + character).size(), neutral ? 1u : 2u) << std::hex << c;
        // Only opening brackets without a script of their own get the second check. For "(" the
        // text is "see (", the Hebrew word, then ") here": the closing bracket has to return to
        // the Latin that opened the pair. The Tibetan and Ogham brackets have scripts and are left
        // out.
        if (neutral && u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE) == U_BPT_OPEN) {
            const std::string closing = utf8(icu::UnicodeString(u_getBidiPairedBracket(c)));
            std::string bracketed = "see " + character + "שלום";
            bracketed += closing;
            bracketed += " here";
            EXPECT_THAT(textsOf(splitter, bracketed), ElementsAre("see " + character, "שלום", closing + " here"))
                << std::hex << c;
        }
    }
}

TEST(TextSplitter, SupplementaryCharactersAndOverriddenScripts)
{
    QmTextSplitter splitter = splitterFor("en");
    // Both characters take two UTF-16 units and have to be read as one. The emoji has no script
    // and stays in the Latin run; the ideograph starts a Han run.
    EXPECT_THAT(runsOf(splitter, "a😀b 𠀀"),
                ElementsAre(Segment{"a😀b ", USCRIPT_LATIN, "en"}, Segment{"𠀀", USCRIPT_HAN, "ja"}));

    // The multiplication sign normally has no script and would stay in the run around it. Mapped
    // to Han, it is cut out of the Latin text but continues the Han text. The splitter is given
    // the address of the map, so the map is kept alive until it is taken off again below.
    const ScriptCharMap timesIsHan{{0xD7, USCRIPT_HAN}};
    splitter.setScriptChars(&timesIsHan);
    EXPECT_THAT(textsOf(splitter, "a×b 漢×字"), ElementsAre("a", "×", "b ", "漢×字"));

    // A script named by the document holds for the whole text.
    splitter.setScriptChars(nullptr);
    // The result is the language in effect: none is given, so the one belonging to the Arabic
    // script is returned. From here on the Latin letters no longer start a run either.
    EXPECT_EQ(splitter.setScriptLang(USCRIPT_ARABIC, QmLang(), QmLang()), lang("ar"));
    EXPECT_THAT(textsOf(splitter, "abc مرحبا"), ElementsAre("abc مرحبا"));
}

TEST(TextSplitter, LanguageInEffect)
{
    QmTextSplitter splitter;
    // The second argument wins over the third, and the return value tells which one is in effect.
    EXPECT_EQ(splitter.setScriptLang(ZuScript(), lang("fr"), lang("en")), lang("fr"));
    EXPECT_EQ(runsOf(splitter, "Ελληνικά").front().lang, "fr"); // the author's language is kept
    EXPECT_EQ(splitter.setScriptLang(ZuScript(), QmLang(), lang("en")), lang("en"));
    EXPECT_EQ(runsOf(splitter, "Ελληνικά").front().lang, "el");

    // A language that is not Chinese, Japanese or Korean gives Japanese; the others are returned
    // as they came, with their region.
    EXPECT_EQ(QmTextSplitter::getDefaultCJKLang(lang("en_US")), lang("ja"));
    EXPECT_EQ(QmTextSplitter::getDefaultCJKLang(lang("zh_TW")), lang("zh_TW"));
    EXPECT_EQ(QmTextSplitter::getDefaultCJKLang(lang("ko")), lang("ko"));
    // Text with no language in effect keeps none, whatever its script.
    splitter.setScriptLang(ZuScript(), QmLang(), QmLang());
    EXPECT_EQ(runsOf(splitter, "Ελληνικά").front().lang, "");
    EXPECT_TRUE(QmTextSplitter::isEmphasisScript(USCRIPT_KATAKANA));
    EXPECT_FALSE(QmTextSplitter::isEmphasisScript(USCRIPT_LATIN));
}

TEST(TextSplitter, ACopyGoesOnByItself)
{
    QmTextSplitter splitter = splitterFor("en", SplitOption::WordRuns);
    splitter.setString(u"one two three");
    ASSERT_TRUE(splitter.splitText());
    // The copy is made after "one". The original then goes on two steps, to the space and to
    // "two", while the copy must still deliver the space next.
    QmTextSplitter copy(splitter);
    ASSERT_TRUE(splitter.splitText());
    ASSERT_TRUE(splitter.splitText());
    EXPECT_EQ(utf8(splitter.getSplitString()), "two");
    ASSERT_TRUE(copy.splitText());
    EXPECT_EQ(utf8(copy.getSplitString()), " ");
    EXPECT_TRUE(copy.isWordSplitting());
    // An empty string gives no runs. It also leaves the copy with another text than the original,
    // so the assignment below has to bring over both the string and the position.
    EXPECT_EQ(textsOf(copy, ""), std::vector<std::string>{});
    copy = splitter; // a copy of a splitter with iterators makes its own
    ASSERT_TRUE(copy.splitText());
    EXPECT_EQ(utf8(copy.getSplitString()), " ");
    EXPECT_THAT(textsOf(copy, "four five"), ElementsAre("four", " ", "five"));
    // The copy has just been given a string of its own, and the original must still split its next
    // string correctly.
    EXPECT_THAT(textsOf(splitter, "six"), ElementsAre("six"));
}

TEST(TextSplitter, TheSettingsOverrideVerticalOrientation)
{
    QmTextSplitter splitter = splitterFor("ja", SplitOption::VerticalOrientationRuns);
    EXPECT_THAT(textsOf(splitter, "年22年"), ElementsAre("年", "22", "年"));
    // By default the digits form a run of their own between the ideographs. Marked as upright,
    // they are set the same way as their neighbours and the text becomes one run.
    const ZuCommonNS::ZuChar::TR50VOMap uprightDigits{
        {'2', {ZuCommonNS::ZuChar::VOUpright, ZuCommonNS::ZuChar::VOUpright}}};
    splitter.setVerticalOrientations(&uprightDigits);
    EXPECT_THAT(textsOf(splitter, "年22年"), ElementsAre("年22年"));
}

TEST(TextSplitter, OneSplitterServesStringAfterString)
{
    QmTextSplitter splitter = splitterFor("en", SplitOption::WordRuns | SplitOption::ClusterRuns);
    EXPECT_THAT(textsOf(splitter, "ab c"), ElementsAre("a", "b", " ", "c"));
    EXPECT_THAT(textsOf(splitter, "xy"), ElementsAre("x", "y"));
    // Options can change between strings: with clusters no longer asked for, the words come out
    // whole again.
    splitter.setOptions(SplitOption::WordRuns);
    EXPECT_THAT(textsOf(splitter, "three words here"), ElementsAre("three", " ", "words", " ", "here"));
    // Changing the language has to change the word iterator too, since Thai is written without
    // spaces between the words and the rules used so far would find no boundary here.
    splitter.setScriptLang(ZuScript(), QmLang(), lang("th"));
    EXPECT_THAT(textsOf(splitter, "ภาษาไทย"), ElementsAre("ภาษา", "ไทย")); // Thai words found by the dictionary
}

// Wherever basic Latin letters and spaces settle a word boundary without the iterator, the iterator of every language
// gives the same, from every position of texts that put digits, marks, punctuation, joiners, other spaces, line
// separators, letters of other scripts, emoji and characters beyond the basic plane around the letters and spaces.
TEST(TextSplitter, AWordBoundarySettledWithoutTheIteratorIsTheIteratorsAnswer)
{
    const std::vector<std::string> texts = {
        "The quick  brown fox",
        "   leading and trailing   ",
        "can't e.g. U.S.A. x_y a1 1a 3.14 re-enter",
        "word, word; word: word! (word) \"word\"",
        "tab\there\nnew line\r\nend",
        "café naïve e\u0301té mañana",
        "non\u00a0breaking thin\u2009space ideographic\u3000space",
        "zero\u200bwidth join\u200der soft\u00adhyphen",
        "שלום hello 日本語 text สวัสดี",
        "ab\u05d0 \u05d0ab ab\u30a2 \u30a2ab ab\u0e01 \u0e01ab ab\u4e00 \u4e00ab",
        "ab:cd ab.cd ab_cd ab'cd 12 ab 34 ab12 12ab",
        "a \u0301b  \u0300c \u00adx \u200dy \u2060z",
        "x \u200d\U0001F600 y \U0001F1E6\U0001F1E8 ab \U0001D400b a\U0001D400",
        "\u00c0B ab \u00c0b a\u00c0 \u2028line\u2029para\u0085next\vvt\fff",
        "a",
        " ",
        "ab",
    };
    // Counts the positions answered without the iterator. Without it, a function that settled
    // nothing would pass, as each position would be skipped.
    int settled = 0;
    for (const char* tag : {"en", "en_US_POSIX", "de", "fi", "sv", "fr", "ja", "zh", "ko", "th", "km", "he"}) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale(tag), status));
        ASSERT_TRUE(U_SUCCESS(status)) << tag;
        for (const std::string& utf8Text : texts) {
            const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8Text);
            // The iterator keeps a reference to the string instead of a copy, so it is given the
            // new text on each turn and not used between turns.
            words->setText(text);
            // Goes by UTF-16 unit and includes the position behind the last one, so it also asks
            // in the middle of surrogate pairs. At the very end the iterator returns -1, and any
            // answer from 0 up would therefore fail.
            for (int32_t pos = 0; pos <= text.length(); ++pos) {
                const int32_t answer = QmTextSplitter::settledWordBoundary(text, pos);
                // A negative answer means that the letters and spaces around the position do not
                // decide it and the iterator has to be asked.
                if (answer < 0)
                    continue;
                ++settled;
                // The answer is the first boundary after the position, not one at it: from 0 in
                // "ab" that is 2.
                EXPECT_EQ(answer, words->following(pos)) << tag << " \"" << utf8Text << "\" at " << pos;
            }
        }
    }
    EXPECT_GT(settled, 400);
}

// The runs of a text split into words end where the iterator puts the word boundaries, whether the letters and spaces
// settle them or the iterator does.
TEST(TextSplitter, WordRunsEndAtTheWordBoundaries)
{
    QmTextSplitter splitter = splitterFor("en", SplitOption::WordRuns);
    // Two spaces in a row are one run, the comma and the space after it are two, and the
    // apostrophe does not cut the word it stands in.
    EXPECT_THAT(textsOf(splitter, "A  quick, brown fox's den"),
                ElementsAre("A", "  ", "quick", ",", " ", "brown", " ", "fox's", " ", "den"));
}
