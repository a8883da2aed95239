// The runs that one string of text becomes read what they have in common once: each run must still carry its
// object's decoration and font switches, and marker content must be decorated where it is retrieved.
#include "../references/PagedDocumentFixture.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "font/QmFont.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Every text area below `area` that holds more than white space.
void collectWords(const Area* area, std::vector<const TextArea*>& into)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (const auto* text = zu_cast<const TextArea>(child); text && !text->getText().trim().isEmpty())
            into.push_back(text);
        collectWords(child, into);
    }
}

std::vector<const TextArea*> wordsOf(const FormattedPages& pages)
{
    std::vector<const TextArea*> words;
    const Area* root = pages.parsed.formatter->getAreaTree()->getAreaRoot();
    collectWords(root, words);
    return words;
}

// The block whose text the run shows.
const FObject* blockOf(const TextArea* text)
{
    return zu_cast<const FObject>(text->getFObject()->getParentNode());
}

bool underlined(const TextArea* text)
{
    return text->hasFlag(AreaFlag::TextDecoration) &&
           text->getAttributeValueNS({}, name::underline_score).getNameValue() == name::true_;
}

TEST(TextRunsOfOneString, EveryRunCarriesTheDecorationAndTheSwitchesOfItsObject)
{
    const FormattedPages pages = formatPages(pagedDocument(
        R"(<fo:block>alpha beta gamma delta</fo:block>)"
        R"(<fo:block text-decoration="underline" kzn:kerning-mode="none">epsilon zeta eta theta</fo:block>)",
        "", 6));
    const std::vector<const TextArea*> words = wordsOf(pages);
    ASSERT_EQ(words.size(), 8u);
    const FObject* plain = blockOf(words.front());
    for (const TextArea* word : words) {
        const bool inPlain = blockOf(word) == plain;
        EXPECT_EQ(underlined(word), !inPlain) << utf8(word->getText());
        EXPECT_EQ(word->hasFlag2(AreaFlag2::TextPairKerning), inPlain) << utf8(word->getText());
    }
}

// Every run takes the font variants and feature settings of its own object, as a run made alone for it does: its
// producer's reads where the object adds its variants to none, its own where a Japanese glyph variant comes first.
// The emulated small capitals and the deprecated glyph variant are reported, and formatting goes on after each.
TEST(TextRunsOfOneString, EveryRunTakesTheFontVariantsAndFeaturesOfItsObject)
{
    ParsedFO parsed = parseFO(pagedDocument(
        R"(<fo:block>alpha beta</fo:block>)"
        R"(<fo:block font-variant="small-caps" kzn:font-feature-settings="'ss01' 1">gamma delta</fo:block>)"
        R"(<fo:block font-variant="oldstyle-nums" kzn:japanese-glyph-variant="jp90" )"
        R"(kzn:font-feature-settings="'ss02' 1">epsilon zeta</fo:block>)",
        "", 6));
    parsed.formatter->startFormatting();
    std::vector<ZuError> reports;
    parsed.pullEveryPage(&reports);
    EXPECT_EQ(reports.size(), 2u);
    std::vector<const TextArea*> words;
    collectWords(parsed.formatter->getAreaTree()->getAreaRoot(), words);
    ASSERT_EQ(words.size(), 6u);
    const ZuFontService_NS::FS_Tag ss01 = ZuFontService_NS::FS_MakeTag('s', 's', '0', '1');
    const ZuFontService_NS::FS_Tag ss02 = ZuFontService_NS::FS_MakeTag('s', 's', '0', '2');
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TextArea* word = words[i];
        const std::string text = utf8(word->getText());
        const ZuPtr<TextArea> alone(new TextArea(word->getOwnerDocument(), word->getFObject()));
        EXPECT_TRUE(word->getFontVariants() == alone->getFontVariants()) << text;
        EXPECT_EQ(word->getFontFeatureSettings().getFeatures(), alone->getFontFeatureSettings().getFeatures()) << text;
        EXPECT_EQ(word->getFontVariants().hasSmallCaps(), i == 2 || i == 3) << text;
        EXPECT_EQ(word->getFontVariants().hasValue(name::oldstyle_nums), i >= 4) << text;
        EXPECT_EQ(word->getFontVariants().hasValue(name::jis90), i >= 4) << text;
        EXPECT_EQ(word->getFontFeatureSettings().getValue(ss01), i == 2 || i == 3 ? 1 : -1) << text;
        EXPECT_EQ(word->getFontFeatureSettings().getValue(ss02), i >= 4 ? 1 : -1) << text;
    }
}

TEST(TextRunsOfOneString, EveryRunTakesTheTraitSwitchesOfItsOwnObject)
{
    const FormattedPages pages = formatPages(
        pagedDocument(R"(<fo:block>alpha beta <fo:inline kzn:soft-hyphen-treatment="preserve" )"
                      R"(kzn:no-break-space-justify="false">gamma delta</fo:inline> epsilon zeta</fo:block>)",
                      "", 6));
    const std::vector<const TextArea*> words = wordsOf(pages);
    ASSERT_EQ(words.size(), 6u);
    for (const TextArea* word : words) {
        const bool inInline = blockOf(word)->getFOName() == name::inline_;
        EXPECT_EQ(word->hasTextFlag(TextFlag::SoftHyphensPreserved), inInline) << utf8(word->getText());
        EXPECT_EQ(word->hasTextFlag(TextFlag::NoBreakSpaceJustify), !inInline) << utf8(word->getText());
    }
}

std::uint32_t colorWord(const TextArea* text, ZuName attribute)
{
    return text->getAttributeValueNS({}, attribute).getColorValue().getColorWord();
}

// A run keeps its object's reads while it lasts, and an area made or finished then for another object (a stand-in
// for an inline viewport at a line's end is made so) must read its own: two objects whose switches and colours
// differ, the area of each made and finished while the other's reads are kept.
TEST(TextRunsOfOneString, AnAreaOfAnotherObjectMadeDuringARunReadsItsOwnSwitches)
{
    const FormattedPages pages =
        formatPages(pagedDocument(R"(<fo:block color="red">alpha <fo:inline kzn:soft-hyphen-treatment="preserve" )"
                                  R"(kzn:no-break-space-justify="false" color="blue">gamma</fo:inline></fo:block>)",
                                  "", 6));
    const std::vector<const TextArea*> words = wordsOf(pages);
    ASSERT_EQ(words.size(), 2u);
    FObject* plain = words[0]->getFObject();
    FObject* inInline = words[1]->getFObject();
    ASSERT_EQ(blockOf(words[1])->getFOName(), name::inline_);
    ZuCommonNS::ZuDocument* document = words[0]->getOwnerDocument();
    for (const auto& [running, other] : {std::pair{plain, inInline}, std::pair{inInline, plain}}) {
        const TextArea::SharedReads shared(*running);
        const ZuPtr<TextArea> first(new TextArea(document, running));
        const ZuPtr<TextArea> second(new TextArea(document, other));
        for (TextArea* area : {first.get(), second.get()}) {
            const bool preserved = area->getFObject() == inInline;
            EXPECT_EQ(area->hasTextFlag(TextFlag::SoftHyphensPreserved), preserved) << (running == plain);
            EXPECT_EQ(area->hasTextFlag(TextFlag::NoBreakSpaceJustify), !preserved) << (running == plain);
            area->finish();
            EXPECT_EQ(colorWord(area, name::color), preserved ? 0xFF0000FFu : 0xFFFF0000u) << (running == plain);
        }
    }
}

// The colour and the text stroke of each run are its own object's, and the words that a first line lays out in
// its own properties take that line's colour while the runs of the same text on later lines take the block's.
TEST(TextRunsOfOneString, EveryRunTakesTheColourAndTheStrokeOfItsOwnObject)
{
    const FormattedPages pages = formatPages(pagedDocument(
        R"(<fo:block color="red">alpha <fo:inline color="blue" kzn:text-stroke="green 1pt">beta gamma</fo:inline> )"
        R"(delta</fo:block>)"
        R"(<fo:block color="red"><fo:initial-property-set color="blue"/>one two three four five six seven eight )"
        R"(nine ten eleven twelve</fo:block>)",
        "", 6));
    const std::vector<const TextArea*> words = wordsOf(pages);
    ASSERT_EQ(words.size(), 16u);
    constexpr std::uint32_t red = 0xFFFF0000, blue = 0xFF0000FF, green = 0xFF008000;
    int onFirstLine = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TextArea* word = words[i];
        const std::string text = utf8(word->getText());
        const bool inInline = blockOf(word)->getFOName() == name::inline_;
        const LineArea* line = word->getContainingLineArea();
        const bool firstLine = i >= 4 && line && !line->hasFlag(AreaFlag::HasPrevious);
        onFirstLine += firstLine;
        EXPECT_EQ(colorWord(word, name::color), inInline || firstLine ? blue : red) << text;
        EXPECT_EQ(word->getAttributeValueNS({}, name::text_stroke_color).isNull(), !inInline) << text;
        if (inInline) {
            EXPECT_EQ(colorWord(word, name::text_stroke_color), green) << text;
        }
    }
    EXPECT_GT(onFirstLine, 0);
    EXPECT_LT(onFirstLine, 12);
}

// The language a run is shaped and measured in is read once for the runs of its object while they are made; an area
// of another object, or one that holds a language of its own, reads its own.
TEST(TextRunsOfOneString, EveryRunIsShapedInTheLanguageOfItsOwnObject)
{
    const FormattedPages pages = formatPages(pagedDocument(
        R"(<fo:block language="en">alpha <fo:inline language="de" country="AT">gamma</fo:inline></fo:block>)", "", 6));
    const std::vector<const TextArea*> words = wordsOf(pages);
    ASSERT_EQ(words.size(), 2u);
    FObject* plain = words[0]->getFObject();
    FObject* inInline = words[1]->getFObject();
    EXPECT_EQ(utf8(words[0]->getLang().toString()), utf8(ZuCommonNS::ZuLang(u"en", u"").toString()));
    EXPECT_EQ(utf8(words[1]->getLang().toString()), utf8(ZuCommonNS::ZuLang(u"de", u"AT").toString()));
    ZuCommonNS::ZuDocument* document = words[0]->getOwnerDocument();
    for (const auto& [running, other] : {std::pair{plain, inInline}, std::pair{inInline, plain}}) {
        const TextArea::SharedReads shared(*running);
        const ZuPtr<TextArea> first(new TextArea(document, running));
        const ZuPtr<TextArea> second(new TextArea(document, other));
        const ZuPtr<TextArea> ownLanguage(new TextArea(document, running));
        ownLanguage->setTrait(fp::language, ZuValue(UnicodeString(u"fr")));
        for (int round = 0; round < 2; ++round) {
            for (TextArea* area : {first.get(), second.get(), ownLanguage.get()}) {
                const bool inInlineArea = area->getFObject() == inInline;
                const ZuCommonNS::ZuLang expected = area == ownLanguage.get()
                                                        ? ZuCommonNS::ZuLang(u"fr", inInlineArea ? u"AT" : u"")
                                                        : (inInlineArea ? words[1]->getLang() : words[0]->getLang());
                EXPECT_EQ(utf8(area->getRunLang().toString()), utf8(expected.toString()))
                    << (running == plain) << " " << utf8(area->getLang().toString());
            }
        }
    }
}

// A string of two scripts takes for each run the font that the family list gives that run's script, as a string of
// the script alone does, and reports no fallback: the first font of the list is looked up for each run.
TEST(TextRunsOfOneString, EveryRunTakesTheFirstFontOfItsOwnScript)
{
    auto fontsOf = [](const std::string& flow, std::size_t words, std::vector<ZuError>& errors) {
        FormattedPages pages = formatPages(pagedDocument(flow, "", 6));
        errors = pages.parsed.takeErrors();
        std::vector<std::string> fonts;
        for (const TextArea* word : wordsOf(pages))
            fonts.push_back(utf8(word->getFont(false)->getFamilyName()));
        EXPECT_EQ(fonts.size(), words) << flow;
        return fonts;
    };
    std::vector<ZuError> errors;
    const std::vector<std::string> alone = fontsOf(
        R"(<fo:block font-family="serif">alpha</fo:block><fo:block font-family="serif">漢字</fo:block>)", 2, errors);
    ASSERT_EQ(alone.size(), 2u);
    ASSERT_NE(alone[0], alone[1]); // the family has a font of its own for Han
    EXPECT_TRUE(errors.empty());
    // The font of the Han run has Latin letters too: the Latin runs after it still take the Latin font.
    const std::vector<std::string> together =
        fontsOf(R"(<fo:block font-family="serif">alpha 漢字 beta gamma</fo:block>)", 4, errors);
    EXPECT_EQ(together, (std::vector<std::string>{alone[0], alone[1], alone[0], alone[0]}));
    EXPECT_TRUE(errors.empty()) << utf8(errors.front().getMessage());
    const std::vector<std::string> hanFirst =
        fontsOf(R"(<fo:block font-family="serif">漢字 alpha</fo:block>)", 2, errors);
    EXPECT_EQ(hanFirst, (std::vector<std::string>{alone[1], alone[0]}));
}

// A run set in the first font of the list ends where that font lacks a letter of the run's script, whatever the
// letters before it had: the letter goes to a font that has it, and the text after it back to the first font.
TEST(TextRunsOfOneString, ARunInTheFirstFontEndsAtALetterItLacks)
{
    FormattedPages pages =
        formatPages(pagedDocument(R"(<fo:block font-family="Liberation Serif">alphaꜳbeta</fo:block>)", "", 6));
    std::vector<std::pair<std::string, std::string>> runs;
    for (const TextArea* word : wordsOf(pages))
        runs.emplace_back(utf8(word->getText()), utf8(word->getFont(false)->getFamilyName()));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (std::pair<std::string, std::string>{"alpha", "Liberation Serif"}));
    EXPECT_EQ(runs[1].first, "\uA733");
    EXPECT_NE(runs[1].second, "Liberation Serif");
    EXPECT_EQ(runs[2], (std::pair<std::string, std::string>{"beta", "Liberation Serif"}));
}

TEST(TextRunsOfOneString, MarkerContentTakesTheDecorationOfWhereItIsRetrieved)
{
    const FormattedPages pages = formatPages(pagedDocument(
        R"(<fo:block><fo:marker marker-class-name="m">one two three</fo:marker>body</fo:block>)",
        R"(<fo:block text-decoration="underline"><fo:retrieve-marker retrieve-class-name="m"/></fo:block>)"));
    ASSERT_EQ(pages.lastLine(1), "one two three");
    int retrieved = 0;
    for (const TextArea* word : wordsOf(pages)) {
        if (word->getText() == UnicodeString(u"body")) {
            EXPECT_FALSE(underlined(word));
            continue;
        }
        ++retrieved;
        EXPECT_TRUE(underlined(word)) << utf8(word->getText());
    }
    EXPECT_EQ(retrieved, 3);
}

} // namespace
} // namespace GyrEngine::testing
