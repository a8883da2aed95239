// How a formatting object rewrites a text before layout: normalisation, case, width and number transforms,
// white-space treatment, the first letter of a text, and the objects that keep a word whole.
#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"
#include "fotree/TextFO.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <gtest/gtest.h>
#include <string>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

// Holds one parsed document for as long as its objects are in use: block() and text() walk that
// tree on each call, so a pointer taken from a temporary OneBlock is good until the end of the
// full expression. Nothing is refined here, and a test that wants a refined block calls refine()
// itself.
struct OneBlock
{
    explicit OneBlock(const std::string& attributes, const std::string& text = "text")
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" +
                         inFlow("<fo:block " + attributes + ">" + text + "</fo:block>") + "</fo:root>"))
    {
    }
    FObject* block() const { return firstInFlow(parsed); }
    // The block's first child is a text node as long as the content starts with text: for
    // "a<kzn:tab/>b" it is the "a", with the tab as its next sibling.
    FObject* text() const { return block()->getFirstChildFO(); }
    ParsedFO parsed;
};

// Since transformText rewrites its argument in place, it is given a copy and the copy is returned
// by value. The bool it answers is dropped here; the white-space test calls it directly to see
// that.
UnicodeString transformed(const FObject& object, const UnicodeString& text)
{
    UnicodeString result = text;
    object.transformText(result);
    return result;
}

UnicodeString normalized(const FObject& object, const UnicodeString& text)
{
    UnicodeString result = text;
    object.normalizeText(result);
    return result;
}

} // namespace

TEST(FObjectTextTransform, CaseTransforms)
{
    struct Case
    {
        const char* attributes;
        const char16_t* text;
        const char16_t* expected;
    };
    // The two capitalizing keywords differ in what follows the first letter: "deVries" keeps its
    // inner V under capitalize and loses it under capitalize-lowercase. The German row expects the
    // single capital ẞ, not SS, so the length of the text is unchanged.
    const Case cases[] = {
        {R"(text-transform="capitalize")", u"deVries", u"DeVries"},
        {R"(text-transform="capitalize-lowercase")", u"deVries", u"Devries"},
        {R"(text-transform="uppercase" language="de")", u"straße", u"STRAẞE"},
        {R"(text-transform="lowercase")", u"ABC", u"abc"},
        {R"(text-transform="fullwidth")", u"A1", u"Ａ１"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transformed(*OneBlock(c.attributes).block(), c.text), UnicodeString(c.expected)) << c.attributes;
}

TEST(FObjectTextTransform, GreekCapitalsDropTheTonosInsideWords)
{
    OneBlock doc(R"(text-transform="uppercase" language="el")");
    // The text node carries no attributes, so both the transform and the language have to reach it
    // from the block around it.
    const FObject& text = *doc.text();
    // άι inside a word: no accent, a dialytika on the iota; the one-letter word ή keeps its accent.
    EXPECT_EQ(transformed(text, u"ράι"), UnicodeString(u"ΡΑΪ"));
    EXPECT_EQ(transformed(text, u"ή"), UnicodeString(u"Ή"));
    // An object replacement character the author wrote is content, and stays.
    EXPECT_EQ(transformed(text, u"ράι\uFFFCά"), UnicodeString(u"ΡΑΪ\uFFFCΑ"));
}

TEST(FObjectTextTransform, WhiteSpaceAloneIsNotTransformed)
{
    OneBlock doc(R"(text-transform="uppercase")");
    UnicodeString spaces(u"  \n");
    // Spaces and a line feed give false, while a text with a letter in it gives true.
    EXPECT_FALSE(doc.block()->transformText(spaces));
    UnicodeString word(u"a");
    EXPECT_TRUE(doc.block()->transformText(word));
}

TEST(FObjectTextTransform, FlagsReadAndWriteTheSameKeywords)
{
    // The flags combine a case transform in the low bits with a width transform above them: 0x11
    // is uppercase (0x01) together with fullwidth (0x10).
    EXPECT_EQ(FObject::serializeTextTransform(0x11), UnicodeString(u"uppercase fullwidth"));
    EXPECT_EQ(FObject::serializeTextTransform(0), UnicodeString(u"none"));
    // Case keywords exclude each other and the later one wins, so the result is 0x02 and not 0x03.
    EXPECT_EQ(OneBlock(R"(text-transform="uppercase lowercase")").block()->getTextTransform(), 0x02);
    // A "none" after another keyword does not clear it: 0x01 from uppercase stays.
    EXPECT_EQ(OneBlock(R"(text-transform="uppercase none")").block()->getTextTransform(), 0x01);
    EXPECT_EQ(OneBlock(R"(text-transform="uppercase fullwidth")").block()->getTextTransform(), 0x11);
}

TEST(FObjectTextTransform, NumbersAndReplacements)
{
    // Digits are replaced one by one, so 12 becomes 一二 and not the spoken number 十二.
    EXPECT_EQ(transformed(*OneBlock(R"(kzn:number-transform="kansuji")").text(), u"12"), UnicodeString(u"一二"));
    // No vertical writing mode is set on the document, so the conditional form leaves the digits
    // as they are.
    EXPECT_EQ(transformed(*OneBlock(R"(kzn:number-transform="kansuji-if-vertical")").text(), u"12"),
              UnicodeString(u"12"));
    // The strings are read in pairs, a to b and c to d; x is in no pair and passes through.
    EXPECT_EQ(transformed(*OneBlock(R"(kzn:text-replacement="'a' 'b' 'c' 'd'")").block(), u"acx"),
              UnicodeString(u"bdx"));
}

TEST(FObjectTextNormalization, TheFormAndItsExceptions)
{
    const UnicodeString decomposed(u"e\u0301");
    EXPECT_EQ(normalized(*OneBlock("").block(), decomposed), UnicodeString(u"\u00E9")); // the option: NFC
    EXPECT_EQ(normalized(*OneBlock(R"(kzn:text-normalization="none")").block(), decomposed), decomposed);
    // U+32FF has a compatibility decomposition alone, so NFKC splits it into two characters while
    // NFC, on the next line, must leave it whole.
    EXPECT_EQ(normalized(*OneBlock(R"(kzn:text-normalization="nfkc")").block(), u"\u32FF"), UnicodeString(u"令和"));
    EXPECT_EQ(normalized(*OneBlock(R"(kzn:text-normalization="nfc")").block(), u"\u32FF"), UnicodeString(u"\u32FF"));
    // A character excluded from composition stays; the text around it is normalised.
    EXPECT_EQ(normalized(*OneBlock("").block(), u"e\u0301\u0958e\u0301"), UnicodeString(u"\u00E9\u0958\u00E9"));
}

TEST(FObjectFirstLetter, PunctuationDigraphsAndSeparators)
{
    OneBlock doc("");
    const FObject& block = *doc.block();
    const ZuCommonNS::QmLang english(ZuCommonNS::ZuLang(UnicodeString(u"en")));
    const ZuCommonNS::QmLang dutch(ZuCommonNS::ZuLang(UnicodeString(u"nl")));
    struct Case
    {
        const char16_t* text;
        // A reference to one of the two languages above, which therefore have to outlive the
        // table.
        const ZuCommonNS::QmLang& lang;
        const char16_t* letter;
        // Index of the letter itself within the text, past any leading punctuation: 1 for "(a)b",
        // whose first-letter string is "(a)". With punctuation alone it is the length, 3 for
        // "...", and where the string comes back empty it is 0.
        int position;
    };
    const Case cases[] = {
        {u"(a)b", english, u"(a)", 1}, {u"ijs", dutch, u"ij", 0},     {u"...", english, u"...", 3},
        {u". a", english, u"", 0},     {u"\u00A0a", english, u"", 0}, {u"", english, u"", 0},
        {u"Word", english, u"W", 0},
    };
    for (const Case& c : cases) {
        const auto [letter, position] = block.getFirstLetter(c.text, c.lang);
        EXPECT_EQ(letter, UnicodeString(c.letter)) << utf8(c.text);
        EXPECT_EQ(position, c.position) << utf8(c.text);
    }
    EXPECT_TRUE(FObject::isFirstLetterPunct(u'«'));
    EXPECT_FALSE(FObject::isFirstLetterPunct(u'-'));
}

TEST(FObjectWhiteSpace, TheTreatmentComesFromTheNearestObjectThatSpecifiesIt)
{
    OneBlock doc(R"(white-space-collapse="false" linefeed-treatment="preserve")");
    doc.block()->refine();
    const WhiteSpaceEtcTreatment treatment = doc.text()->calcWhiteSpaceEtcTreatment();
    EXPECT_FALSE(treatment.collapse);
    EXPECT_EQ(treatment.linefeedTreatment, ZuName(ZuCommonNS::name::preserve));
    // No attribute here sets a tab width, so 4 is the value left when none is given.
    EXPECT_EQ(treatment.tabWidth, 4);
}

TEST(FObjectTextTransform, CapitalizeDoesNotCapitalizeTheMiddleOfAWordTheLineAlreadyHolds)
{
    OneBlock doc(R"(text-transform="capitalize")", "ord");
    Formatter* formatter = doc.parsed.formatter.get();
    // The order matters: both areas below are created with the area tree, and the current line and
    // text are fields of the context, so tree and context are set on the formatter first.
    formatter->setAreaTree(ZuCommonNS::makeZu<AreaTree>(formatter).get());
    formatter->setContext(ZuCommonNS::makeZu<FContext>().get());
    FContext* context = formatter->getContext();
    AreaTree* areas = formatter->getAreaTree();
    auto line = ZuCommonNS::makeZu<LineArea>(areas, doc.block());
    auto before = ZuCommonNS::makeZu<TextArea>(areas, doc.block());
    line->appendChild(before.get());
    // These two fields are what tie the new text to the line: through them "ord" is seen to follow
    // whatever `before` holds.
    context->m_currentLineArea = line;
    context->m_currentTextArea = before;

    const FObject& text = *doc.text();
    GyrFont::QmFont* font = doc.block()->getFont(ZuCommonNS::ZuScript(-1), {}, 0xFFFF, 0);
    ASSERT_NE(font, nullptr);
    const ZuCommonNS::ZuScript latin(USCRIPT_LATIN);
    // The line ends in "w" with no break after it, so "ord" continues that word and its o stays
    // small.
    before->setTextFont(u"w", font, 10.0f, 1.0f, latin);
    EXPECT_EQ(utf8(transformed(text, u"ord")), "ord");
    // A trailing space ends the earlier word, so the same text now starts one and is capitalized.
    before->setTextFont(u"w ", font, 10.0f, 1.0f, latin);
    EXPECT_EQ(utf8(transformed(text, u"ord")), "Ord");
}

TEST(FObjectWhiteSpace, TheTabElementKeepsItsTab)
{
    OneBlock doc("", "a<kzn:tab/>b");
    FObject* tab = doc.text()->getNextSiblingFO();
    ASSERT_NE(zu_cast<KZNOTab>(tab), nullptr);
    // The tab element answers with a marker in place of a width, while the text beside it keeps
    // the ordinary 4.
    EXPECT_EQ(tab->calcWhiteSpaceEtcTreatment().tabWidth, WhiteSpaceEtcTreatment::s_tabsPreserved);
    EXPECT_EQ(doc.text()->calcWhiteSpaceEtcTreatment().tabWidth, 4);
}

TEST(FObjectUnbreakableWords, TheWordObjectStopsWrappingOrHyphenationAndHoldsTheWordInATextOfItsOwn)
{
    struct Case
    {
        const char* attributes;
        // Picks which property the word object gets: true sets hyphenate to false and leaves
        // wrapping unset, false sets wrap-option to no-wrap and leaves hyphenation unset.
        bool hyphenationKeep;
        const char* content; // the text of the object's one text node
        bool generated;
    };
    // Under break-all the word is enclosed in zero-width spaces, and since its text then differs
    // from the source it is also flagged as generated.
    const Case cases[] = {
        {"", false, "Alpha", false},
        {"", true, "Alpha", false},
        {R"(kzn:word-break="break-all")", true, "\u200BAlpha\u200B", true},
    };
    for (const Case& c : cases) {
        OneBlock doc(c.attributes, "see Alpha now");
        doc.block()->refine();
        ZuPtr<FObject> word = doc.text()->makeUnbreakableWordObject(u"Alpha", c.hyphenationKeep);
        ASSERT_NE(word, nullptr) << c.attributes;
        EXPECT_EQ(word->getLocalName(), ZuName(ZuCommonNS::name::inline_));
        EXPECT_EQ(word->getNamespaceUri(), doc.block()->getNamespaceUri());
        EXPECT_EQ(word->getPrefix(), doc.block()->getPrefix());
        EXPECT_EQ(word->getParentNode(), nullptr) << "the caller inserts it";
        // An unset property reads as an empty ZuName, which is how the checks below tell that the
        // other property was left alone.
        const ZuName hyphenate = word->getExplicitProperty(fp::hyphenate).getNameValue();
        const ZuName wrap = word->getExplicitProperty(fp::wrap_option).getNameValue();
        EXPECT_EQ(hyphenate, c.hyphenationKeep ? ZuName(ZuCommonNS::name::false_) : ZuName()) << c.hyphenationKeep;
        EXPECT_EQ(wrap, c.hyphenationKeep ? ZuName() : ZuName(ZuCommonNS::name::no_wrap)) << c.hyphenationKeep;

        FObject* text = word->getFirstChildFO();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getNextSibling(), nullptr);
        EXPECT_EQ(utf8(text->getText()), c.content);
        EXPECT_TRUE(text->hasFlag(FOFlag::UnbreakableWord));
        EXPECT_EQ(text->hasFlag(FOFlag::GeneratedText), c.generated) << c.attributes;
        EXPECT_EQ(utf8(doc.text()->getText()), "see Alpha now") << "the node that held the word is left alone";
    }
}

TEST(FObjectUnbreakableWords, AWordObjectTakesTheHighlightColourOfItsKindOnly)
{
    OneBlock doc("", "see Alpha now");
    // A reference into the formatter's own settings, so a colour assigned further down reaches a
    // word object that already exists: the colour is looked up when highlighting is asked for, not
    // when the word is made.
    FormatterSettings::Members& options = doc.parsed.formatter->getSettings()->getFormatterSettings()->members();
    ZuPtr<FObject> word = doc.text()->makeUnbreakableWordObject(u"Alpha", true);
    ASSERT_NE(word, nullptr);
    word->highlightUnbreakableWordObject(true);
    EXPECT_TRUE(word->getExplicitProperty(fp::background_color).isNull()) << "no colour is set";

    options.hyphenationKeepHighlightColor = ZuColor(0xFFFFFF00u);
    // The argument selects the colour, whatever kind the word was made as: false looks at the
    // other option, still unset, so the background stays null.
    word->highlightUnbreakableWordObject(false);
    EXPECT_TRUE(word->getExplicitProperty(fp::background_color).isNull()) << "the other kind's colour";
    word->highlightUnbreakableWordObject(true);
    EXPECT_EQ(word->getExplicitProperty(fp::background_color).getColorValue().getColorWord(), 0xFFFFFF00u);
}
