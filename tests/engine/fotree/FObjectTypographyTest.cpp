// The typed questions that layout asks a formatting object: keyword sets, zones, page sizes, orientation, fonts.
#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "common/ZuStringUtil.h"
#include "font/FS_FontFeatureSettings.h"
#include "font/FontTypes.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "fotree/ObjectFontSwitches.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "text/QmText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
using ZuFontService_NS::FS_MakeTag;

namespace {

// A document whose first block carries `attributes`; the block is the object asked.
struct OneBlock
{
    explicit OneBlock(const std::string& attributes)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" +
                         inFlow("<fo:block " + attributes + ">text</fo:block>") + "</fo:root>"))
    {
    }
    // The object lives in the document held by parsed, so the pointer is good only as long as this
    // OneBlock. Tests that ask a temporary OneBlock must finish with the pointer in the same full
    // expression.
    FObject* block() const { return firstInFlow(parsed); }
    ParsedFO parsed;
};

} // namespace

TEST(FObjectTypography, KeywordSetsOfPunctuationAndSpacing)
{
    struct Case
    {
        // Pasted as written into the start tag of the block, so it must be well-formed XML
        // attributes, or empty for the defaults.
        const char* attributes;
        std::uint16_t (*ask)(const FObject&);
        std::uint16_t expected;
    };
    // These lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in Case.
    const auto hanging = [](const FObject& o) { return o.getHangingPunctuation(); };
    const auto justify = [](const FObject& o) { return o.getTextJustifyTrim(); };
    const auto trim = [](const FObject& o) { return o.getPunctuationTrim(nullptr); };
    const auto intrude = [](const FObject& o) { return o.getIntrudeIntoPunctuation(); };
    const auto autospace = [](const FObject& o) { return o.getTextAutoSpace(); };
    // The expected words are sets of bits. For text-justify-trim, "punctuation kana" gives 36 = 4
    // | 32 in Japanese, and English drops the 4 and leaves 32. For punctuation-trim, "auto" is 74
    // = 2 | 8 | 64; "both" is 10 = 2 | 8, and a later end form replaces its 8 by 32. A "none"
    // among other words clears nothing, so "start none adjacent" is 66 = 2 | 64. "all start" gives
    // 128, the same answer as a list of characters. Rows with no value for the property asked
    // expect what "auto" gives.
    const Case cases[] = {
        // The later of the end forms wins; first and last add up; end-edge alone is nothing.
        {R"(kzn:hanging-punctuation="end-auto force-end")", hanging, 16},
        {R"(kzn:hanging-punctuation="force-end allow-end")", hanging, 32},
        {R"(kzn:hanging-punctuation="first last")", hanging, 6},
        {R"(kzn:hanging-punctuation="end-edge")", hanging, 0},
        // both names two forms only as the whole value
        {R"(kzn:hanging-punctuation="start both")", hanging, 8},
        // Punctuation is trimmed in Japanese text only, and text of no language counts as Japanese.
        {R"(kzn:text-justify-trim="punctuation kana" language="en")", justify, 32},
        {R"(kzn:text-justify-trim="punctuation kana" language="ja")", justify, 36},
        {R"(kzn:text-justify-trim="punctuation kana")", justify, 36},
        {R"(kzn:text-justify-trim="auto")", justify, 2 | 4 | 8},
        {R"(kzn:text-justify-trim="auto" kzn:avoid-widow-words="true")", justify, 2 | 64 | 128},
        {R"(kzn:punctuation-trim="auto" language="ja")", trim, 74},
        {R"(kzn:punctuation-trim="start end-auto end" language="ja")", trim, 10},
        {R"(kzn:punctuation-trim="all start" language="ja")", trim, 128},
        {R"(kzn:punctuation-trim="both" language="ja")", trim, 10},
        {R"(kzn:punctuation-trim="both end-except-fullstop" language="ja")", trim, 2 | 32},
        {R"(kzn:punctuation-trim="start none adjacent" language="ja")", trim, 66},
        {R"(kzn:punctuation-trim="start end" language="en")", trim, 0},
        {R"(kzn:intrude-into-punctuation="start end" language="ja")", intrude, 6},
        {R"(kzn:intrude-into-punctuation="start end" language="en")", intrude, 0},
        {R"(kzn:text-autospace="auto")", autospace, 6},
        {"", autospace, 6},
        {R"(language="ja")", trim, 74},
        {R"(kzn:text-autospace="ideograph-alpha ideograph-space")", autospace, 36},
    };
    // Each row gets a document of its own, so an answer kept by one block can't serve another row.
    // The null check must be an ASSERT, since the next lines dereference the block.
    for (const Case& c : cases) {
        OneBlock doc(c.attributes);
        ASSERT_NE(doc.block(), nullptr) << c.attributes;
        EXPECT_EQ(c.ask(*doc.block()), c.expected) << c.attributes;
        EXPECT_EQ(c.ask(*doc.block()), c.expected) << c.attributes << " (from the cache)";
    }
}

TEST(FObjectTypography, ACharacterListOfPunctuationTrimIsKeptWithTheSet)
{
    // "start" is a keyword, but the bracket beside it is not, so the whole value is taken as
    // characters: the answer is 128 and the string holds both words, not the bracket alone.
    OneBlock doc(R"(kzn:punctuation-trim="start 「" language="ja")");
    UnicodeString chars;
    EXPECT_EQ(doc.block()->getPunctuationTrim(&chars), 128);
    EXPECT_EQ(chars, UnicodeString(u"start 「"));
    // A new string shows that the second call fills it too: the characters have to be kept along
    // with the word, or only the first caller would get them.
    UnicodeString again;
    doc.block()->getPunctuationTrim(&again);
    EXPECT_EQ(again, chars);
}

TEST(FObjectTypography, ACloneAnswersTheCachedWordWithoutReadingAgain)
{
    OneBlock doc(R"(kzn:hanging-punctuation="first")");
    FObject* block = doc.block();
    // This first question is what puts the answer into the cache; without it the clone would have
    // nothing to carry over and would read the property.
    EXPECT_EQ(block->getHangingPunctuation(), 2);
    // Written after the answer was given, so property and cached word now differ: "last" alone
    // would answer 4, as "first last" is 6 and "first" is 2.
    block->setExplicitProperty(fp::hanging_punctuation, ZuValue(ZuName(ZuCommonNS::name::last)));
    ZuPtr<ZuNode> copy = block->cloneNode(false);
    // A result of 4 here would mean that the copy had read its properties anew instead of taking
    // the cached word.
    EXPECT_EQ(zu_cast<FObject>(copy.get())->getHangingPunctuation(), 2);
}

TEST(FObjectTypography, OrientationTurnsByTheNearestQuarter)
{
    // The angle is rounded to a quarter turn first, and only then compared with no turn. 44 rounds
    // to 0 and changes nothing, 45 rounds up to 90, and -45 counts as a turn as well. A full
    // circle either way ends where it began, so 360 and -360 are no change.
    const std::pair<const char*, bool> cases[] = {{"0", false},  {"44", false},  {"45", true},   {"-45", true},
                                                  {"-90", true}, {"360", false}, {"-360", false}};
    for (const auto& [degrees, changed] : cases) {
        OneBlock doc(std::string("reference-orientation=\"") + degrees + "\"");
        EXPECT_EQ(doc.block()->isReferenceOrientationChanged(), changed) << degrees;
    }
}

TEST(FObjectTypography, ZonesPageSizesAndWidowWords)
{
    // NaN is the answer for "no zone", and a zero length, a tiny one such as 0.002pt and "none"
    // all give it. Callers have to test with isnan, as comparing NaN with a length is false
    // whatever the length.
    EXPECT_TRUE(std::isnan(OneBlock(R"(kzn:flush-zone="0pt")").block()->getFlushZone()));
    EXPECT_TRUE(std::isnan(OneBlock(R"(kzn:flush-zone="0.002pt")").block()->getFlushZone()));
    EXPECT_TRUE(std::isnan(OneBlock(R"(kzn:flush-zone="none")").block()->getFlushZone()));
    EXPECT_FLOAT_EQ(OneBlock(R"(kzn:flush-zone="10pt")").block()->getFlushZone(), 10.0f);
    EXPECT_FLOAT_EQ(OneBlock(R"(kzn:hyphenation-zone="12pt")").block()->getHyphanationZone(), 12.0f);

    ParsedFO masters = parseFO(std::string("<fo:root") + foNamespaces +
                               R"(><fo:layout-master-set><fo:simple-page-master master-name="a" page-width="1pt"/>)"
                               R"(<fo:simple-page-master master-name="b" page-width="500pt"/>)"
                               "</fo:layout-master-set></fo:root>");
    // findFO gives the first master, "a"; the second is reached as its next sibling.
    FObject* narrow = findFO(masters, ZuCommonNS::name::simple_page_master);
    ASSERT_NE(narrow, nullptr);
    // The 1pt asked for is raised to a least width of 3pt, while the 500pt of the other master
    // passes unchanged.
    EXPECT_FLOAT_EQ(narrow->getPageWidth(), 3.0f);
    EXPECT_FLOAT_EQ(narrow->getNextSiblingFO()->getPageWidth(), 500.0f);

    // Starts as 0 so that the NaN checked after the first call can only have been written by that
    // call.
    ZuLength minimum = 0.0f;
    EXPECT_EQ(OneBlock(R"(kzn:avoid-widow-words="true")").block()->getAvoidWidowWords(&minimum), 3);
    EXPECT_TRUE(std::isnan(minimum));
    // Several lengths are reduced to the smallest: of 30pt, 20pt and 40pt the minimum is 20. The
    // returned mode stays 3, as for "true", which gives no length and so leaves NaN.
    EXPECT_EQ(OneBlock(R"(kzn:avoid-widow-words="30pt 20pt 40pt")").block()->getAvoidWidowWords(&minimum), 3);
    EXPECT_FLOAT_EQ(minimum, 20.0f);
    // A zero length turns the feature off, so the mode is 0 and the minimum is not looked at.
    EXPECT_EQ(OneBlock(R"(kzn:avoid-widow-words="0pt")").block()->getAvoidWidowWords(&minimum), 0);
}

TEST(FObjectTypography, TextIndentLinesAndLanguage)
{
    // "all" is answered with the largest 32-bit signed integer, so that a caller can compare line
    // numbers with the count and needs no special case. Adding to this value would overflow.
    EXPECT_EQ(OneBlock(R"(kzn:text-indent-lines="all")").block()->getTextIndentLines(), 0x7FFFFFFF);
    EXPECT_EQ(OneBlock(R"(kzn:text-indent-lines="3")").block()->getTextIndentLines(), 3);
    OneBlock none("");
    // Filled with French beforehand: the block specifies no language, and the check proves that
    // the call clears what the caller passed in instead of leaving it alone.
    ZuCommonNS::QmLang specified(ZuCommonNS::ZuLang(UnicodeString(u"fr")));
    none.block()->getSpecifiedLanguage(&specified);
    EXPECT_FALSE(specified.hasLanguage());
    // The output argument may be null; the language then comes from the return value alone.
    EXPECT_EQ(OneBlock(R"(language="de")").block()->getSpecifiedLanguage(nullptr).getLanguage(), u"de");
}

TEST(FObjectFonts, LigatureKerningAndGlyphVariants)
{
    // 14 is 2 | 4 | 8, one bit for each script, and "latin jamo" gives 10 = 2 | 8. Beside another
    // word "all" adds nothing, so "latin all" stays at 2.
    EXPECT_EQ(OneBlock("").block()->getLigatureMode(), 14);
    EXPECT_EQ(OneBlock(R"(kzn:ligature-mode="latin jamo")").block()->getLigatureMode(), 10);
    // all stands for the three scripts only as the whole value.
    EXPECT_EQ(OneBlock(R"(kzn:ligature-mode="all")").block()->getLigatureMode(), 14);
    EXPECT_EQ(OneBlock(R"(kzn:ligature-mode="latin all")").block()->getLigatureMode(), 2);
    // The default sets two bits, 0x800 | 0x1000, and "pair" alone keeps just 0x800.
    EXPECT_EQ(OneBlock("").block()->getKerningMode(), 0x1800);
    EXPECT_EQ(OneBlock(R"(kzn:kerning-mode="pair")").block()->getKerningMode(), 0x800);
    // Kerning that the feature settings name is theirs.
    EXPECT_EQ(OneBlock(R"(kzn:font-feature-settings="'kern' 1" kzn:kerning-mode="pair")").block()->getKerningMode(), 0);
    EXPECT_EQ(OneBlock(R"(kzn:font-feature-settings="'liga' 1" kzn:kerning-mode="pair")").block()->getKerningMode(),
              0x800);

    EXPECT_EQ(OneBlock(R"(kzn:japanese-glyph-variant="jp90")").block()->getJapaneseGlyphTag(),
              FS_MakeTag('j', 'p', '9', '0'));
    // Tag 0 means that no glyph feature is asked for.
    EXPECT_EQ(OneBlock(R"(kzn:japanese-glyph-variant="auto")").block()->getJapaneseGlyphTag(), 0u);

    struct Alternate
    {
        const char* value;
        std::uint32_t tag;
        int index;
    };
    // A bare number is an index into 'aalt', so "3" becomes aalt 3, and 0 asks for no alternate. A
    // tag without a number takes index 1, as "tnum" does. "salt 2" shows that not every tag is
    // accepted: it gives tag 0, like no value.
    const Alternate alternates[] = {{"3", FS_MakeTag('a', 'a', 'l', 't'), 3},
                                    {"0", 0, 0},
                                    {"nalt 2", FS_MakeTag('n', 'a', 'l', 't'), 2},
                                    {"tnum", FS_MakeTag('t', 'n', 'u', 'm'), 1},
                                    {"salt 2", 0, 0}};
    for (const Alternate& a : alternates) {
        // The pair is copied, because the temporary document behind it is gone at the end of this
        // statement.
        const auto glyph =
            OneBlock(std::string("kzn:alternate-glyph=\"") + a.value + "\"").block()->getAlternateGlyph();
        EXPECT_EQ(glyph.first, a.tag) << a.value;
        // With tag 0 the index carries no meaning, so the 0 in those rows is not compared.
        if (a.tag) {
            EXPECT_EQ(glyph.second, a.index) << a.value;
        }
    }
}

TEST(FObjectFonts, FeatureSettingsTakeTheKerningOfTheWritingMode)
{
    // "none" has to write an explicit 'kern' 0, which switches kerning off, whereas "auto" must
    // add no setting at all. The two differ because a feature that isn't set reads as -1 and not
    // as 0.
    ZuFontService_NS::FS_FontFeatureSettings horizontal;
    OneBlock("kzn:font-kerning=\"none\"").block()->getFontFeatureSettings(horizontal);
    EXPECT_EQ(horizontal.getValue(FS_MakeTag('k', 'e', 'r', 'n')), 0);
    ZuFontService_NS::FS_FontFeatureSettings untouched;
    OneBlock("kzn:font-kerning=\"auto\"").block()->getFontFeatureSettings(untouched);
    EXPECT_TRUE(untouched.isEmpty());
}

namespace {

// The names of the fonts that the blocks from first on give when asked with no script or language, in order, and
// then once more in the same order.
std::vector<std::string> fontNamesAskedTwice(const FObject* first)
{
    std::vector<std::string> names;
    // The second round starts only after every block has been asked once. A font remembered from a
    // neighbour, or kept under too narrow a key, would then show up as a different name in the
    // second half.
    for (int round = 0; round < 2; ++round)
        for (const FObject* block = first; block; block = block->getNextSiblingFO()) {
            GyrFont::QmFont* font = block->getFont(ZuCommonNS::ZuScript(-1), ZuCommonNS::QmLang(), 0xFFFF,
                                                   GyrFont::QmFontManager::FallbackNone);
            // A missing font still adds an entry, so the list always has two entries per block and
            // the indexes used by the tests stay aligned.
            names.push_back(font ? ZuCommonNS::ZuUtil::toUtf8(font->getName()) : std::string("none"));
        }
    return names;
}

} // namespace

// The font of each object follows its own script, also where the objects asked one after the other name others,
// as the lines of a document ask them.
TEST(FObjectFonts, TheFontOfEachObjectFollowsItsOwnScript)
{
    // The two Han blocks have the Latin one between them, so a font carried over from the block
    // asked before would give a wrong name at index 1 or 2. The last block names no script.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow(R"(<fo:block font-family="serif" script="Hani">a</fo:block>)"
                                     R"(<fo:block font-family="serif" script="Latn">b</fo:block>)"
                                     R"(<fo:block font-family="serif" script="Hani">c</fo:block>)"
                                     R"(<fo:block font-family="serif">d</fo:block>)") +
                              "</fo:root>");
    FObject* first = firstInFlow(parsed);
    ASSERT_NE(first, nullptr);
    GyrFont::QmFontManager* fonts = first->getSettings()->getFontManager();
    ASSERT_NE(fonts, nullptr);
    // Ties serif to this font for the Han script only, and before any font is asked for. The Latin
    // block must not pick it up.
    fonts->setGenericFontFamilyEx(ZuCommonNS::name::serif, u"IPAexMincho", ZuCommonNS::ZuScript(USCRIPT_HAN),
                                  icu::Locale::getRoot(), true);
    const std::vector<std::string> names = fontNamesAskedTwice(first);
    // Four blocks in two rounds.
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[0], "IPAexMincho");
    EXPECT_NE(names[1], "IPAexMincho");
    EXPECT_EQ(names[2], "IPAexMincho");
    EXPECT_EQ(names[3], names[1]) << "no script is the Latin one's font";
    // Entries 4 to 7 are the second round and are compared with entries 0 to 3, block by block.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
              std::vector<std::string>(names.begin(), names.begin() + 4))
        << "asked again, every object has the font it had";
}

// Likewise the font of each object follows its own language, where the system's serif face differs by language.
TEST(FObjectFonts, TheFontOfEachObjectFollowsItsOwnLanguage)
{
    // Nothing is set in the font manager here, so the expected names depend on the fonts installed
    // where the test runs: serif for Japanese has to resolve to IPAexMincho, and serif for English
    // to another face. The last block adds a country, which must not alter the choice made for
    // "en" alone.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow(R"(<fo:block font-family="serif" language="ja">a</fo:block>)"
                                     R"(<fo:block font-family="serif" language="en">b</fo:block>)"
                                     R"(<fo:block font-family="serif" language="ja">c</fo:block>)"
                                     R"(<fo:block font-family="serif" language="en" country="US">d</fo:block>)") +
                              "</fo:root>");
    const FObject* first = firstInFlow(parsed);
    ASSERT_NE(first, nullptr);
    const std::vector<std::string> names = fontNamesAskedTwice(first);
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[0], "IPAexMincho");
    EXPECT_NE(names[1], "IPAexMincho");
    EXPECT_EQ(names[2], "IPAexMincho");
    EXPECT_EQ(names[3], names[1]);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
              std::vector<std::string>(names.begin(), names.begin() + 4));
}

// An object's own font is kept for the objects whose properties are the same only while nothing it was chosen
// from changes: the font manager's families and fonts, and the object's properties.
TEST(FObjectFonts, AnObjectsOwnFontFollowsWhatItIsChosenFrom)
{
    using GyrFont::QmFontManager;
    struct Case
    {
        const char* name;
        const char* family;
        // Gets the second block and the font manager of its document. A row uses one of them and
        // ignores the other; after the change the block must choose IPAexMincho, whichever way it
        // was brought about.
        void (*change)(FObject& block, QmFontManager& fonts);
    };
    // Each family starts out resolving to some other font. "NoSuchFamily" is there to fall through
    // to the default family, and "Added" becomes a real family only when the row appends a font
    // under that name.
    const Case cases[] = {
        {"a generic family set", "serif",
         [](FObject&, QmFontManager& fonts) { fonts.setGenericFontFamily(ZuCommonNS::name::serif, u"IPAexMincho"); }},
        {"the default family set", "NoSuchFamily",
         [](FObject&, QmFontManager& fonts) { fonts.setDefaultFontFamily(u"IPAexMincho"); }},
        {"a family of the option element", "serif",
         [](FObject&, QmFontManager& fonts) { fonts.loadAttribute(u"serif", u"IPAexMincho"); }},
        {"a font added under the family", "Added",
         [](FObject&, QmFontManager& fonts) {
             GyrFont::QmFont* font = fonts.createFont(u"IPAexMincho", 400, 0, 0, ZuValue(ZuName(u"normal")), true);
             // A failed ASSERT leaves only this lambda, not the test; the loop then goes on to its
             // last check, which fails as well since no font was added.
             ASSERT_NE(font, nullptr);
             fonts.appendLocalFont(font, u"Added", 400, 0);
         }},
        {"the object's family written", "serif",
         [](FObject& block, QmFontManager&) {
             block.setExplicitProperty(fp::font_family, ZuValue(UnicodeString(u"IPAexMincho")));
         }},
    };
    // The object's own font, and its font for a letter of a script and language, as a text asks.
    const auto fontName = [](const FObject* block) {
        const GyrFont::QmFont* own =
            block->getFont(ZuCommonNS::ZuScript(-1), ZuCommonNS::QmLang(), 0xFFFF, QmFontManager::FallbackNone);
        const GyrFont::QmFont* letter = block->getFont(ZuCommonNS::ZuScript(USCRIPT_LATIN),
                                                       ZuCommonNS::QmLang(ZuCommonNS::ZuLang(UnicodeString(u"en"))),
                                                       u'a', QmFontManager::FallbackNone);
        const auto text = [](const GyrFont::QmFont* font) {
            return font ? ZuCommonNS::ZuUtil::toUtf8(font->getName()) : std::string("none");
        };
        return text(own) + " " + text(letter);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string block = std::string("<fo:block font-family=\"") + c.family + "\">a</fo:block>";
        // Two identical blocks, so that the second can be given what was chosen for the first.
        ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(block + block) + "</fo:root>");
        FObject* first = firstInFlow(parsed);
        ASSERT_NE(first, nullptr);
        FObject* second = first->getNextSiblingFO();
        ASSERT_NE(second, nullptr);
        QmFontManager* fonts = first->getSettings()->getFontManager();
        ASSERT_NE(fonts, nullptr);
        // Asking before the change is essential: it gets the fonts chosen and kept. Without it the
        // later question would be a first one and could not reveal a stale font.
        const std::string before = fontName(first);
        // If the font were already the expected one, the change could not be seen. This also
        // catches a font manager that still carries the change of an earlier row.
        ASSERT_EQ(before.find("IPAexMincho"), std::string::npos) << before;
        EXPECT_EQ(fontName(second), before) << "the same properties choose the same fonts";
        // The second block is the one changed and asked again, though the first has the same kept
        // fonts; only the last row writes to the block itself.
        c.change(*second, *fonts);
        EXPECT_EQ(fontName(second), "IPAexMincho IPAexMincho");
    }
}

// The font switches one object's properties give are given to every object whose properties are the same, under the
// same options, and are what the getters answer: a property written, or the options renewed, gives an object its own.
TEST(FObjectFonts, SharedFontSwitchesFollowWhatTheyAreReadFrom)
{
    const std::string block = "<fo:block>a</fo:block>";
    // Four equal blocks with separate parts: the first gives the shared switches, the second is
    // written to, and the third and fourth are left unasked until the options change, so that they
    // hold no earlier kerning answer.
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(block + block + block + block) + "</fo:root>");
    FObject* first = firstInFlow(parsed);
    ASSERT_NE(first, nullptr);
    FObject* second = first->getNextSiblingFO();
    ASSERT_NE(second, nullptr);
    FObject* third = second->getNextSiblingFO();
    ASSERT_NE(third, nullptr);
    FObject* fourth = third->getNextSiblingFO();
    ASSERT_NE(fourth, nullptr);
    // The bit that kerning-mode "pair" sets on its own.
    constexpr std::uint16_t pairKerning = 0x800;

    // Kept to the end of the test as the picture before any write or change of options; later
    // checks compare against its contents.
    const auto shared = first->getSharedFontSwitches();
    ASSERT_NE(shared, nullptr);
    // Compares the pointers, so equal contents in two separate objects would not be enough.
    EXPECT_EQ(second->getSharedFontSwitches(), shared) << "the same properties share their switches";
    EXPECT_EQ(shared->kerningMode, second->getKerningMode());
    EXPECT_NE(shared->kerningMode & pairKerning, 0);

    // Three properties that end up in different members of the switches, written to the second
    // block only. Its next question must find a new set and not the one shared a moment ago.
    second->setExplicitProperty(fp::alternate_glyph, ZuValue(UnicodeString(u"nalt 2")));
    second->setExplicitProperty(fp::font_variant, ZuValue(UnicodeString(u"small-caps")));
    second->setExplicitProperty(fp::font_feature_settings, ZuValue(UnicodeString(u"\"liga\" 0")));
    const auto written = second->getSharedFontSwitches();
    ASSERT_NE(written, nullptr);
    // The shared switches and the getter must agree after the write, too; the next line fixes the
    // value itself, 'nalt' with index 2.
    EXPECT_EQ(written->alternateGlyph, second->getAlternateGlyph());
    EXPECT_EQ(written->alternateGlyph, (std::pair<std::uint32_t, int>{FS_MakeTag('n', 'a', 'l', 't'), 2}));
    EXPECT_TRUE(written->variants.hasSmallCaps());
    EXPECT_EQ(written->features.getValue(FS_MakeTag('l', 'i', 'g', 'a')), 0);
    // The set handed out earlier must not be altered in place: there 'liga' is still not set, -1,
    // while the written block has it switched off, 0.
    EXPECT_EQ(shared->features.getValue(FS_MakeTag('l', 'i', 'g', 'a')), -1);
    // The written switches may take the table slot of the first's, so the first's are compared by what they hold.
    const auto unwritten = first->getSharedFontSwitches();
    ASSERT_NE(unwritten, nullptr);
    EXPECT_FALSE(unwritten->variants.hasSmallCaps()) << "a write elsewhere leaves the others' switches standing";
    EXPECT_EQ(unwritten->features.getValue(FS_MakeTag('l', 'i', 'g', 'a')), -1);
    EXPECT_EQ(unwritten->alternateGlyph, shared->alternateGlyph);

    // Changes an option and no property, so the third block still has the properties of the first.
    // If kept switches were matched by properties alone, the third would be given the old set with
    // pair kerning on.
    parsed.formatter->makeSettings2()->getFormatterSettings()->members().pairKerning = false;
    const auto renewed = third->getSharedFontSwitches();
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(renewed->kerningMode & pairKerning, 0) << "the options renewed are read again";
    // The fourth block goes through the plain getter, which shows that both ways of asking see the
    // renewed options.
    EXPECT_EQ(renewed->kerningMode, fourth->getKerningMode());
    EXPECT_EQ(first->getSharedFontSwitches()->kerningMode, shared->kerningMode)
        << "an object's own kerning answer, once given, stands";
}

TEST(FObjectFonts, FontVariantsTakeTheirArguments)
{
    GyrText::QmText::FontVariants variants;
    // The comma and the space inside the parentheses belong to the arguments and must not split
    // the value; small-caps after them is still found as a value of its own.
    OneBlock(R"(font-variant="styleset(1, 2) small-caps")").block()->getFontVariants(variants);
    EXPECT_TRUE(variants.hasValue(ZuName(u"styleset")));
    EXPECT_TRUE(variants.hasSmallCaps());
    EXPECT_FLOAT_EQ(OneBlock(R"(font-size-adjust="0.5")").block()->getFontSizeAdjust(), 0.5f);
    // An object without the property answers 0, so 0 has to be read as "no adjustment" and not as
    // a ratio.
    EXPECT_FLOAT_EQ(OneBlock("").block()->getFontSizeAdjust(), 0.0f);
}

TEST(FObjectFonts, EachFontVariantLonghandReplacesItsFamilyAndBecomesFeatures)
{
    using ZuFontService_NS::FS_Tag;
    // Reads exactly four characters, so a shorter literal would be read past its end.
    auto tag = [](const char* t) { return FS_MakeTag(t[0], t[1], t[2], t[3]); };
    struct Case
    {
        const char* attributes;
        std::vector<std::pair<FS_Tag, int>> features; // each with the value it must have; -1: not set
    };
    // The alternates row needs the raw string delimiter x, as its value contains a parenthesis
    // followed by a quote, which would otherwise end the literal. "styleset(1 3)" is a list and
    // not a range: ss01 and ss03 are set and ss02 is not. "no-common-ligatures" must yield liga
    // and clig with 0, an explicit off, and not leave them unset.
    const Case cases[] = {
        {R"(kzn:font-variant-caps="small-caps")", {{tag("smcp"), 1}}},
        // The longhand's caps replace font-variant's; the numbers font-variant gave stay.
        {R"(font-variant="oldstyle-nums small-caps" kzn:font-variant-caps="petite-caps")",
         {{tag("pcap"), 1}, {tag("smcp"), -1}, {tag("onum"), 1}}},
        // normal, the initial value, leaves font-variant in charge.
        {R"(font-variant="small-caps" kzn:font-variant-caps="normal")", {{tag("smcp"), 1}}},
        {R"(kzn:font-variant-numeric="tabular-nums slashed-zero")", {{tag("tnum"), 1}, {tag("zero"), 1}}},
        {R"(kzn:font-variant-ligatures="no-common-ligatures")", {{tag("liga"), 0}, {tag("clig"), 0}}},
        {R"(kzn:font-variant-east-asian="jis78")", {{tag("jp78"), 1}}},
        {R"x(kzn:font-variant-alternates="styleset(1 3)")x", {{tag("ss01"), 1}, {tag("ss03"), 1}, {tag("ss02"), -1}}},
        {R"(kzn:font-variant-position="super")", {{tag("sups"), 1}}},
    };
    for (const Case& c : cases) {
        GyrText::QmText::FontVariants variants;
        OneBlock(c.attributes).block()->getFontVariants(variants);
        ZuFontService_NS::FS_FontFeatureSettings features;
        variants.addFeatures(features, false);
        // Only the tags listed in a row are compared; another feature that turns up goes unnoticed
        // unless the row names it with -1.
        for (const auto& [feature, value] : c.features)
            EXPECT_EQ(features.getValue(feature), value) << c.attributes << " " << std::hex << feature;
    }
}
