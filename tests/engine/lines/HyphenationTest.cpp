// Hyphenating the word at a line's end on whole documents: where it is hyphenated, and what the counts, the
// ladder, capital words and the room left on the line change.
#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "lines/QmHyphenation.h"
#include "settings/QmSettings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

// The texts of the lines of one block of `content` on pages `width` points wide.
std::vector<UnicodeString> linesOf(const std::string& attributes, const std::string& content, int width)
{
    // Both arguments enter the XML unescaped, so content may hold markup. The attributes are
    // pasted straight after hyphenate="true": a non-empty string must begin with a space, and it
    // must not repeat an attribute this block already has, because a duplicate makes the XML
    // ill-formed.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces +
                              "><fo:layout-master-set><fo:simple-page-master master-name=\"A\" page-width=\"" +
                              std::to_string(width) +
                              "pt\" page-height=\"3000pt\"><fo:region-body/></fo:simple-page-master>"
                              "</fo:layout-master-set><fo:page-sequence master-reference=\"A\">"
                              "<fo:flow flow-name=\"xsl-region-body\"><fo:block font-family=\"DejaVu Serif\" "
                              "font-size=\"10pt\" language=\"en\" hyphenate=\"true\"" +
                              attributes + ">" + content + "</fo:block></fo:flow></fo:page-sequence></fo:root>");
    Formatter& formatter = *parsed.formatter;
    formatter.getSettings()->loadHyphenation();
    formatter.startFormatting();
    // The call in the condition does the work, so the body stays empty. The loop ends at the first
    // false result, and the bound of 50 keeps a formatter that goes on returning true from hanging
    // the test.
    for (int guard = 0; guard < 50 && formatter.nextPage(); ++guard) {
    }
    std::vector<UnicodeString> lines;
    std::vector<const Area*> stack;
    if (Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr)
        stack.push_back(root);
    // Depth first, in document order.
    auto visit = [&](const Area* area, auto& self) -> void {
        // The walk does not go below a line area. A line nested inside another gets no entry of
        // its own; its text joins that of the outer line. The lambda receives itself as an
        // argument because a lambda declared with auto cannot name itself in its own initializer.
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (child->isLineArea()) {
                UnicodeString text;
                // Texts are joined in document order with nothing between them, so a word whose
                // letters lie in separate areas comes out whole, as the test with one letter an
                // area needs.
                auto gather = [&](const Area* a, auto& again) -> void {
                    for (const Area* c = a->getFirstChildArea(); c; c = c->getNextSiblingArea())
                        if (c->isTextArea())
                            text += c->getText();
                        else
                            again(c, again);
                };
                gather(child, gather);
                lines.push_back(text);
            } else {
                self(child, self);
            }
        }
    };
    for (const Area* root : stack)
        visit(root, visit);
    return lines;
}

// Trims a copy first, since a space after the hyphen would hide it. Only U+2010 counts here; a
// line ending in the ASCII hyphen-minus gives false.
bool endsWithHyphen(const UnicodeString& line)
{
    UnicodeString trimmed = line;
    trimmed.trim();
    return trimmed.endsWith(u"\u2010");
}

// The words of the lines, joined again where a hyphen cut one.
std::string rejoined(const std::vector<UnicodeString>& lines)
{
    UnicodeString all;
    for (UnicodeString line : lines) {
        line.trim();
        if (line.endsWith(u"\u2010"))
            line.truncate(line.length() - 1);
        else
            line += u" ";
        all += line;
    }
    all.trim();
    std::string out;
    return all.toUTF8String(out);
}

// The longest word, "responsibilities", has 16 letters; the limits chosen in the tests below
// depend on that.
const std::string text = "Considerable documentation accompanies extraordinarily complicated administrative "
                         "responsibilities, notwithstanding institutional understanding.";

TEST(Hyphenation, AWordAtTheLineEndIsHyphenatedAndLosesNoLetter)
{
    const std::vector<UnicodeString> lines = linesOf("", text, 150);
    ASSERT_GT(lines.size(), 2u);
    int hyphenated = 0;
    for (const UnicodeString& line : lines)
        hyphenated += endsWithHyphen(line);
    EXPECT_GT(hyphenated, 0);
    EXPECT_EQ(rejoined(lines), text);
}

TEST(Hyphenation, TheLimitsOfTheTextDecideWhetherAWordIsHyphenated)
{
    struct Case
    {
        const char* attributes;
        bool hyphens;
    };
    // The block made by linesOf already carries hyphenate="true", so hyphenation is switched off
    // on an inline inside it, where the nearer value wins.
    const std::string unhyphenated = "<fo:inline hyphenate=\"false\">" + text + "</fo:inline>";
    bool any = false;
    for (const UnicodeString& line : linesOf("", unhyphenated, 150))
        any = any || endsWithHyphen(line);
    EXPECT_FALSE(any);
    // The first row is the control: the same text at the same width does get hyphens. A minimum of
    // 40 letters is beyond the longest word's 16, and 12 letters kept plus 12 pushed would need a
    // word of 24.
    const Case cases[] = {
        {"", true},
        // No word is long enough.
        {" kzn:hyphenation-minimum-word-length=\"40\"", false},
        // Every word is too short for these counts.
        {" hyphenation-remain-character-count=\"12\" hyphenation-push-character-count=\"12\"", false},
    };
    for (const Case& c : cases) {
        const std::vector<UnicodeString> lines = linesOf(c.attributes, text, 150);
        bool any = false;
        for (const UnicodeString& line : lines)
            any = any || endsWithHyphen(line);
        EXPECT_EQ(any, c.hyphens) << c.attributes;
    }
}

TEST(Hyphenation, TheLadderCountLimitsConsecutiveHyphenatedLines)
{
    // Without a limit, this text at this width ends two lines in a row with a hyphen.
    const std::vector<UnicodeString> free = linesOf("", text + " " + text, 120);
    bool consecutive = false;
    // Writing i + 1 < size() rather than i < size() - 1 matters for an empty list, where the
    // unsigned subtraction would wrap to a huge bound.
    for (size_t i = 0; i + 1 < free.size(); ++i)
        consecutive = consecutive || (endsWithHyphen(free[i]) && endsWithHyphen(free[i + 1]));
    EXPECT_TRUE(consecutive);

    // Text and width are those of the run above, which has shown two hyphenated lines in a row, so
    // their absence here comes from the ladder count.
    const std::vector<UnicodeString> lines = linesOf(" hyphenation-ladder-count=\"1\"", text + " " + text, 120);
    ASSERT_GT(lines.size(), 3u);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_FALSE(endsWithHyphen(lines[i]) && endsWithHyphen(lines[i + 1])) << i;
}

TEST(Hyphenation, ASoftHyphenIsABreakThatShowsAHyphen)
{
    std::string words;
    for (int i = 0; i < 12; ++i)
        words += "extra\u00ADordinary ";
    // With hyphenation off for these words, the soft hyphen is the break point left inside each of
    // them.
    const std::string soft = "<fo:inline hyphenate=\"false\">" + words + "</fo:inline>";
    const std::vector<UnicodeString> lines = linesOf("", soft, 45);
    ASSERT_GT(lines.size(), 2u);
    int broken = 0;
    for (const UnicodeString& line : lines) {
        UnicodeString trimmed = line;
        trimmed.trim();
        // Either hyphen character is accepted, and the part before it must be exactly "extra".
        // endsWithHyphen would miss the ASCII one and would accept a break anywhere in the word.
        if (trimmed.endsWith(u"extra\u2010") || trimmed.endsWith(u"extra-"))
            ++broken;
        // Only soft hyphens stand inside the words.
        EXPECT_EQ(trimmed.indexOf(u"extraor"), -1);
    }
    EXPECT_GT(broken, 0);
}

TEST(Hyphenation, AWordSetOneLetterAnAreaIsHyphenatedWholeAndKeepsEveryLetter)
{
    // Letter spacing, and a word written character by character, put each letter in an area of its own: the line
    // by line breaker gathers the word from its neighbours, hyphenates it, and the letter before the point takes
    // the hyphen. No letter may be lost or doubled at any width.
    std::string characters;
    // Builds thirteen fo:character elements with no space between them, so that they still read as
    // one word.
    for (char c : std::string("documentation"))
        characters += std::string("<fo:character character=\"") + c + "\"/>";
    // The expected words are kept apart from the content because in the second case the content is
    // markup, while the lines give back plain text.
    struct Case
    {
        const char* attributes;
        std::string content;
        std::string words;
    };
    const std::string words = "Some words and more documentation words and further documentation";
    const Case cases[] = {
        {" kzn:line-break=\"line\" letter-spacing=\"1pt\"", words, words},
        {" kzn:line-break=\"line\"", "Some words and more " + characters + " words and further " + characters, words},
    };
    for (const Case& c : cases) {
        int hyphenated = 0;
        // Eleven widths, 120 to 220, move the line end across different letters. The text must
        // survive at each width, but a hyphen need only turn up at one of them.
        for (int width = 120; width <= 220; width += 10) {
            const std::vector<UnicodeString> lines = linesOf(c.attributes, c.content, width);
            EXPECT_EQ(rejoined(lines), c.words) << c.attributes << " at " << width;
            for (const UnicodeString& line : lines)
                hyphenated += endsWithHyphen(line);
        }
        EXPECT_GT(hyphenated, 0) << c.attributes;
    }
}

TEST(Hyphenation, ALanguagesEngineAndPatternFileAreLookedUpOnceAndKept)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block/>") + "</fo:root>");
    QmSettings* settings = parsed.formatter->getSettings();
    settings->loadHyphenation();
    const ZuCommonNS::QmLang english(ZuCommonNS::ZuLang(UnicodeString(u"en")));
    const ZuCommonNS::QmLang none(ZuCommonNS::ZuLang(UnicodeString(u"xx")));
    QmHyphenation* hyphenator = settings->getHyphenator(english);
    ASSERT_NE(hyphenator, nullptr);
    // The second round repeats the questions once the first has been answered, so a remembered
    // failure must read the same as a fresh one.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(hyphenator->isHyphenatableLang(english)) << round;
        EXPECT_FALSE(hyphenator->isHyphenatableLang(none)) << round;
        EXPECT_EQ(hyphenator->getHyphenationEngine(none, nullptr), nullptr) << round;
    }
    QmHyphenation::Engine* engine = hyphenator->getHyphenationEngine(english, nullptr);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(hyphenator->getHyphenationEngine(english, nullptr), engine);

    // A word is hyphenated alike whether its engine or its language is given.
    GyrHyphen::HyphenationLimits limits;
    limits.remainCount = 2;
    limits.pushCount = 2;
    const UnicodeString word(u"documentation");
    UnicodeString pre, post, languagePre, languagePost;
    // The two calls must succeed before their parts can be compared, hence the assertions. The
    // parts join to the bare word, which shows that neither carries an added hyphen.
    ASSERT_TRUE(hyphenator->breakWordByHyphenation(engine, word, 10, 2, limits, pre, post, nullptr));
    ASSERT_TRUE(
        hyphenator->breakWordByHyphenation(word, english, 10, 2, limits, languagePre, languagePost, nullptr, nullptr));
    EXPECT_EQ(pre + post, word);
    EXPECT_EQ(languagePre, pre);
    EXPECT_EQ(languagePost, post);
    EXPECT_FALSE(
        hyphenator->breakWordByHyphenation(word, none, 10, 2, limits, languagePre, languagePost, nullptr, nullptr));
}

TEST(Hyphenation, TheLibrarysKeyOfALanguageAndItsDictionaryErrors)
{
    using ZuCommonNS::QmLang;
    using ZuCommonNS::ZuLang;
    EXPECT_EQ(QmHyphenation::languageKey(QmLang(ZuLang(UnicodeString(u"en-GB")))), UnicodeString(u"en-GB"));
    EXPECT_EQ(QmHyphenation::languageKey(QmLang(ZuLang(UnicodeString(u"en")))), UnicodeString(u"en"));

    // An error met while a dictionary loads reaches the formatter that asked, and is dropped without one; either
    // way the library goes on reading.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block/>") + "</fo:root>");
    // Discards anything reported while parsing, so that the single error counted at the end can
    // only come from the listener.
    parsed.takeErrors();
    const ZuError damaged(std::uint32_t(GyrHyphen::HyphenErrorCode::DictionaryCorrupt), u"damaged dictionary");
    EXPECT_FALSE(QmHyphenation::HyphenationDicErrorListener(damaged, nullptr));
    EXPECT_TRUE(parsed.takeErrors().empty());
    EXPECT_FALSE(QmHyphenation::HyphenationDicErrorListener(damaged, parsed.formatter.get()));
    // Taking the errors empties the formatter's list, so the result is kept for the three checks
    // that follow.
    const std::vector<ZuError> errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), std::uint32_t(GyrHyphen::HyphenErrorCode::DictionaryCorrupt));
    EXPECT_EQ(errors[0].getMessage(), UnicodeString(u"damaged dictionary"));
}

TEST(Hyphenation, CapitalWordsAreHyphenatedOnlyWhenAllowed)
{
    const std::string capitals = "CONSIDERABLE DOCUMENTATION ACCOMPANIES EXTRAORDINARILY COMPLICATED "
                                 "ADMINISTRATIVE RESPONSIBILITIES";
    // The two runs differ only in the attribute, so the first proves that these words can be
    // hyphenated at this width and gives the second its meaning.
    bool allowed = false;
    for (const UnicodeString& line : linesOf("", capitals, 170))
        allowed = allowed || endsWithHyphen(line);
    bool forbidden = false;
    for (const UnicodeString& line : linesOf(" kzn:hyphenate-capital-words=\"false\"", capitals, 170))
        forbidden = forbidden || endsWithHyphen(line);
    EXPECT_TRUE(allowed);
    EXPECT_FALSE(forbidden);
}

} // namespace
} // namespace GyrEngine
