// The text part of runs: glyph substitution in real fonts, kashida, font variants and script predicates.
#include <common/ZuValue.h>
#include <font/FS_FontFeatureSettings.h>
#include <font/QmFontManager.h>
#include <font/QmStringWithGlyphInfo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <text/QmText.h>

using namespace GyrText;
using GyrFont::QmFont;
using GyrFont::QmFontManager;
using ZuCommonNS::ZuError;
using ZuCommonNS::ZuName;
using ZuFontService_NS::FS_FontFeatureSettings;
using ZuFontService_NS::FS_MakeTag;

namespace {

ZuCommonNS::QmLang en()
{
    return ZuCommonNS::ZuLang(icu::Locale("en"));
}

QmFont* installedFont(QmFontManager& manager, const char16_t* family)
{
    // A missing font is recorded here but still returned as null, since ASSERT cannot be used in a
    // function with a return value. The tests therefore check the pointer themselves before going
    // on.
    QmFont* font = manager.createFont(family, 400, 0, 0, ZuCommonNS::ZuValue(ZuName(u"normal")), true);
    EXPECT_NE(font, nullptr) << "font not installed";
    return font;
}

// The glyph id of the cluster that starts at each unit; 0xFFFF where a unit continues a cluster.
std::vector<int> glyphIDsOf(const QmText& run)
{
    std::vector<int> ids;
    for (const auto& record : run.getTextWithGlyphInfo()->getGlyphPositions())
        ids.push_back(record.glyphID);
    return ids;
}

// A substitution that fails is recorded as a failure and the run is returned all the same. With
// the default variants nothing is requested, so a caller that wants ligatures has to pass variants
// that switch them on.
QmText shaped(QmFont* font, UScriptCode script, const char* utf8, const QmText::FontVariants& variants = {},
              int flags = QmText::Shape)
{
    QmText run;
    run.setFont(font);
    run.setFontSize(ZuCommonNS::ZuLength(10));
    run.setScript(script);
    run.setText(icu::UnicodeString::fromUTF8(utf8));
    ZuError error;
    EXPECT_TRUE(run.glyphSubstitution(nullptr, flags, error, variants, FS_FontFeatureSettings(), en()));
    return run;
}

int countTatweels(const icu::UnicodeString& text)
{
    int count = 0;
    for (int32_t i = 0; i < text.length(); ++i)
        count += text[i] == 0x0640;
    return count;
}

} // namespace

TEST(TextRun, ArabicLettersJoinWhenSubstituted)
{
    QmFontManager manager;
    QmFont* naskh = installedFont(manager, u"Noto Naskh Arabic");
    ASSERT_NE(naskh, nullptr);
    // Both strings start with the same letter, so comparing the front ids compares one letter in
    // two contexts, followed by another letter and standing alone.
    const QmText word = shaped(naskh, USCRIPT_ARABIC, "سلام");
    const QmText alone = shaped(naskh, USCRIPT_ARABIC, "س");
    ASSERT_TRUE(word.getTextWithGlyphInfo()->isSubstitutionDone());
    // The initial form of seen is another glyph than the isolated one.
    EXPECT_NE(glyphIDsOf(word).front(), glyphIDsOf(alone).front());

    ZuError error;
    // This run has no font, and the call has to say so through its return value.
    QmText unshaped;
    unshaped.setText(u"abc");
    EXPECT_FALSE(unshaped.glyphSubstitution(nullptr, QmText::Shape, error, {}, {}, en()));
}

TEST(TextRun, LatinLigaturesFollowTheirSwitch)
{
    QmFontManager manager;
    QmFont* serif = installedFont(manager, u"DejaVu Serif");
    ASSERT_NE(serif, nullptr);
    QmText::FontVariants withLigatures;
    withLigatures.setLigatures(QmText::FontVariants::LatinLigatures);
    const std::vector<int> joined = glyphIDsOf(shaped(serif, USCRIPT_LATIN, "fi", withLigatures));
    // The same text with default variants must stay as two glyphs, which shows that the switch
    // makes the ligature and not the font by itself.
    const std::vector<int> apart = glyphIDsOf(shaped(serif, USCRIPT_LATIN, "fi"));
    // There is one record for each text unit even when a single glyph covers both. The check also
    // stops the test before joined[1] could be read past the end.
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[1], 0xFFFF); // the ligature covers both letters
    EXPECT_NE(apart[1], 0xFFFF);
}

TEST(TextRun, FontVariantsBecomeFeatures)
{
    QmText::FontVariants variants;
    EXPECT_FALSE(variants.isSet());
    // One value stands for two features: smcp for the lowercase letters and c2sc for the capitals.
    variants.setValue(ZuName(u"all-small-caps"), {});
    // Each number in the list becomes a feature of its own, with the number as two digits in the
    // tag: 1 gives ss01 and 12 gives ss12.
    variants.setValue(ZuName(u"styleset"), {1, 12});
    // Here the number is not part of the tag but the value of the feature, so swsh is expected to
    // be 2.
    variants.setValue(ZuName(u"swash"), 2);
    variants.setValue(ZuName(u"no-common-ligatures"), {});
    variants.setValue(ZuName(u"jis90"), {});
    EXPECT_TRUE(variants.isSet());
    EXPECT_TRUE(variants.hasSmallCaps());
    EXPECT_TRUE(variants.hasAllSmallCaps());

    FS_FontFeatureSettings features;
    variants.addFeatures(features, false);
    EXPECT_EQ(features.getValue(FS_MakeTag('s', 'm', 'c', 'p')), 1);
    EXPECT_EQ(features.getValue(FS_MakeTag('c', '2', 's', 'c')), 1);
    EXPECT_EQ(features.getValue(FS_MakeTag('s', 's', '0', '1')), 1);
    EXPECT_EQ(features.getValue(FS_MakeTag('s', 's', '1', '2')), 1);
    EXPECT_EQ(features.getValue(FS_MakeTag('s', 'w', 's', 'h')), 2);
    // Switched off explicitly, which is 0; a feature nobody mentioned reads as -1.
    EXPECT_EQ(features.getValue(FS_MakeTag('l', 'i', 'g', 'a')), 0);
    EXPECT_EQ(features.getValue(FS_MakeTag('j', 'p', '9', '0')), 1);

    // A second, empty settings object is needed, because the first one already holds smcp from the
    // call without emulation. When small caps are emulated the font must not be asked for them as
    // well, so smcp stays unset.
    FS_FontFeatureSettings emulated;
    variants.addFeatures(emulated, true);
    EXPECT_EQ(emulated.getValue(FS_MakeTag('s', 'm', 'c', 'p')), -1);

    // This one value takes back everything set above it, not just the small caps.
    variants.setValue(ZuName(u"normal"), {});
    EXPECT_FALSE(variants.isSet());
}

// Runs shaped one after another, each asking for something else than the one before, are each shaped with the
// options of their own request.
TEST(TextRun, EachRunOfASeriesIsShapedWithItsOwnOptions)
{
    QmFontManager manager;
    QmFont* serif = installedFont(manager, u"DejaVu Serif");
    ASSERT_NE(serif, nullptr);
    struct Request // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order the cases give them
    {
        UScriptCode script = USCRIPT_LATIN;
        const char* language = "en";
        bool ligatures = true;
        bool rightToLeft = false;
        bool smallCaps = false;
        int flags = QmText::Shape;
        int ligaFeature = -1; // font-feature-settings' liga, -1 for none
    };
    // The order is part of the test: each entry differs from the one before it in at least one
    // option, and the last repeats the first, so that options left over from the small caps
    // entries would show. A new case should keep a plain entry at the end.
    const Request requests[] = {
        {},
        {.language = "de"},
        {.language = "de", .ligatures = false},
        {.ligaFeature = 0},
        {.rightToLeft = true},
        {.script = USCRIPT_ARABIC, .ligatures = false},
        {.smallCaps = true},
        {.smallCaps = true, .flags = QmText::Shape | QmText::EmulatedSmallCaps},
        {},
    };
    for (const Request& request : requests) {
        QmText run;
        run.setFont(serif);
        run.setScript(request.script);
        // The direction and the script come from the request and not from the letters. The same
        // Latin word is therefore also shaped right to left and as Arabic, and the options have to
        // show what was asked.
        run.setText(u"office", request.rightToLeft ? GyrFont::QmStringWithGlyphInfo::RightToLeft : 0);
        QmText::FontVariants variants;
        variants.setLigatures(request.ligatures ? QmText::FontVariants::LatinLigatures : 0);
        if (request.smallCaps)
            variants.setValue(ZuName(u"small-caps"), {});
        FS_FontFeatureSettings features;
        // With -1 the feature is left out altogether, while 0 is passed on as an explicit request
        // to switch liga off.
        if (request.ligaFeature >= 0)
            features.setValue(FS_MakeTag('l', 'i', 'g', 'a'), request.ligaFeature);
        ZuError error;
        ASSERT_TRUE(run.glyphSubstitution(nullptr, request.flags, error, variants, features,
                                          ZuCommonNS::ZuLang(icu::Locale(request.language))));
        const GyrFont::ShapeOptions* options = run.getTextWithGlyphInfo()->getShapeOptions();
        // Stops here if the run has no options, since the checks below read through the pointer.
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->script, ZuCommonNS::ZuScript(request.script));
        EXPECT_EQ(options->language, request.language);
        // Arabic keeps its ligatures whatever the switch says.
        EXPECT_EQ(options->ligatures, request.ligatures || request.script == USCRIPT_ARABIC);
        EXPECT_EQ(options->rightToLeft, request.rightToLeft);
        // The ligature switch does not show up as a feature: the third request turns ligatures
        // off, yet liga stays at -1 because the settings did not name it.
        EXPECT_EQ(options->features.getValue(FS_MakeTag('l', 'i', 'g', 'a')), request.ligaFeature);
        // The seventh request leaves small caps to the font, so smcp is 1. The eighth asks for the
        // same with emulation, so smcp is -1.
        const bool fontSmallCaps = request.smallCaps && !(request.flags & QmText::EmulatedSmallCaps);
        EXPECT_EQ(options->features.getValue(FS_MakeTag('s', 'm', 'c', 'p')), fontSmallCaps ? 1 : -1);
    }
}

TEST(TextRun, AMarkWithoutBaseIsReportedWhenAsked)
{
    // No font is set, so the return values are ignored here; the check of the marks has to report
    // through the error object even so.
    QmText run;
    run.setText(icu::UnicodeString(u"\u0301abc"));
    ZuError error;
    run.glyphSubstitution(nullptr, QmText::ReportInvalidCombiningMarks, error, {}, {}, en());
    EXPECT_EQ(error.getCode(), static_cast<uint32_t>(TextErrorCode::InvalidCombiningMark));
    EXPECT_FALSE(error.isFatal());

    // The error object still holds the code of the first call, so reading 0 afterwards also shows
    // that a new call clears it.
    run.setText(icu::UnicodeString(u"e\u0301 \u0301"));
    run.glyphSubstitution(nullptr, 0, error, {}, {}, en());
    EXPECT_EQ(error.getCode(), 0u); // not asked
    EXPECT_TRUE(error.getMessage().isEmpty());
    // Asked for again, but this mark follows a letter it can sit on, so there is nothing to
    // report.
    run.setText(icu::UnicodeString(u"e\u0301"));
    run.glyphSubstitution(nullptr, QmText::ReportInvalidCombiningMarks, error, {}, {}, en());
    EXPECT_EQ(error.getCode(), 0u);
}

TEST(TextRun, KashidaGoesWhereLettersJoin)
{
    QmText run;
    run.setScript(USCRIPT_ARABIC);
    const icu::UnicodeString original = icu::UnicodeString::fromUTF8("سلام عليكم");
    run.setText(original);
    ASSERT_TRUE(run.isKashidaPossible());
    // The 3 is the total for the whole run, not a number for each joint, as the count below
    // confirms.
    ASSERT_TRUE(run.insertKashida(3, nullptr, ZuCommonNS::ZuLang(icu::Locale("ar"))));
    const icu::UnicodeString stretched = run.getText();
    EXPECT_EQ(countTatweels(stretched), 3);
    icu::UnicodeString plain(stretched);
    // The original holds no tatweel, so taking all of them out has to give it back exactly;
    // anything else would mean that a letter was lost, changed or moved.
    plain.findAndReplace(icu::UnicodeString(u"\u0640"), icu::UnicodeString());
    EXPECT_EQ(plain, original);
    for (int32_t i = 0; i < stretched.length(); ++i) {
        if (stretched[i] != 0x0640)
            continue;
        // A tatweel at either end of the text would be wrong, and these two checks also keep the
        // neighbours read below within the string.
        ASSERT_GT(i, 0);
        ASSERT_LT(i + 1, stretched.length());
        // A space next to a tatweel would mean that it stands at the edge of a word, where there
        // is no letter to connect to. Another tatweel as neighbour is accepted.
        EXPECT_NE(stretched[i - 1], u' ');
        EXPECT_NE(stretched[i + 1], u' ');
        EXPECT_NE(stretched[i - 1], 0x0627) << "alef does not join to the letter after it";
    }

    QmText latin;
    latin.setText(u"plain");
    EXPECT_FALSE(latin.isKashidaPossible());
    // A refusal must leave the text as it was, which is why the text is compared after the call.
    EXPECT_FALSE(latin.insertKashida(2, nullptr, en()));
    EXPECT_EQ(latin.getText(), icu::UnicodeString(u"plain"));
    // Alef and dal join to the letter before them but not to the one after, and a space separates
    // them here, so there is no joint to stretch.
    EXPECT_FALSE(QmText::isKashidaPossible(icu::UnicodeString::fromUTF8("ا د")));
    // Arabic letters after Latin ones join as well.
    EXPECT_TRUE(QmText::isKashidaPossible(icu::UnicodeString::fromUTF8("plain سلام")));
}

TEST(TextRun, ScriptsAndLanguageSystems)
{
    EXPECT_TRUE(QmText::isIndependentScript(USCRIPT_ARABIC));
    EXPECT_TRUE(QmText::isIndependentScript(USCRIPT_DEVANAGARI));
    EXPECT_FALSE(QmText::isIndependentScript(USCRIPT_LATIN));
    EXPECT_FALSE(QmText::isIndependentScript(USCRIPT_HAN));
    EXPECT_TRUE(QmText::isJAutoSpaceScript(USCRIPT_LATIN));
    EXPECT_FALSE(QmText::isJAutoSpaceScript(USCRIPT_HIRAGANA));
    EXPECT_FALSE(QmText::isJAutoSpaceScript(USCRIPT_COMMON));
    EXPECT_TRUE(QmText::isGlyphOrientationPossible(USCRIPT_LATIN));
    EXPECT_FALSE(QmText::isGlyphOrientationPossible(USCRIPT_ARABIC));

    // The pair holds the script tag first and the language tag second. Tags have four characters,
    // so a language of three letters is filled up with a space.
    const auto arabic = QmText::getLanguageSystemTag(ZuCommonNS::ZuLang(icu::Locale("ar")), USCRIPT_ARABIC);
    EXPECT_EQ(arabic.first, FS_MakeTag('a', 'r', 'a', 'b'));
    EXPECT_EQ(arabic.second, FS_MakeTag('A', 'R', 'A', ' '));
    const auto japanese = QmText::getLanguageSystemTag(ZuCommonNS::ZuLang(icu::Locale("ja")), USCRIPT_HAN);
    EXPECT_EQ(japanese.first, FS_MakeTag('h', 'a', 'n', 'i'));
    EXPECT_EQ(japanese.second, FS_MakeTag('J', 'A', 'N', ' '));
    // Without a language there is no language tag, and 0 stands for that.
    EXPECT_EQ(QmText::getLanguageSystemTag(ZuCommonNS::QmLang(), USCRIPT_LATIN).second, 0u);
}

TEST(TextRun, ACloneHasAGlyphStringOfItsOwn)
{
    QmText run;
    run.setScript(USCRIPT_HEBREW);
    run.setFontSize(ZuCommonNS::ZuLength(12));
    run.setText(icu::UnicodeString::fromUTF8("שלום עולם"));
    QmText copy;
    // The copy is taken while the run still has its full text. Only then is the run shortened, so
    // a glyph string shared between the two would show up in the copy.
    copy.clone(run);
    run.truncateText(0, 4, nullptr);
    EXPECT_EQ(run.getText(), icu::UnicodeString::fromUTF8("שלום"));
    EXPECT_EQ(copy.getText(), icu::UnicodeString::fromUTF8("שלום עולם"));
    EXPECT_EQ(copy.getScript(), ZuCommonNS::ZuScript(USCRIPT_HEBREW));
    EXPECT_EQ(float(copy.getFontSize()), 12.0f);
    // The arguments are a start and a length. The text has 9 units, so starting at 5 skips the
    // first word of 4 and the space, and 4 more units are the second word.
    copy.truncateText(5, 4, nullptr);
    EXPECT_EQ(copy.getText(), icu::UnicodeString::fromUTF8("עולם"));
}
