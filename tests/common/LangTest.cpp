// Languages, scripts, hanging punctuation and the character classes of line breaking.
#include "Utf8.h"
#include "common/QmLang.h"
#include "common/ZuChar.h"
#include "common/ZuLang.h"
#include "common/ZuNameTable.h"
#include "common/ZuScript.h"

#include <gtest/gtest.h>

using namespace ZuCommonNS;

namespace {

} // namespace

TEST(Lang, TagsAndCodes)
{
    // Each row gives a tag and the three parts expected from it, with an empty string for a part
    // that is absent. Case, underscore and a script subtag make no difference to the parts, the
    // old code iw turns into he, and grc has no two-letter form. The unknown xyz is kept as a
    // language but gets no ISO 639 three-letter code.
    struct Case
    {
        const char16_t* tag;
        const char* language;
        const char* iso3;
        const char* country;
    } cases[] = {
        {u"eng", "en", "eng", ""},
        {u"en-US", "en", "eng", "US"},
        {u"ja_JP", "ja", "jpn", "JP"},
        {u"JPN", "ja", "jpn", ""},
        {u"zh-Hant-TW", "zh", "zho", "TW"},
        {u"grc", "grc", "grc", ""},
        {u"iw", "he", "heb", ""},
        {u"", "", "", ""},
        {u"xyz", "xyz", "", ""},
    };
    for (const Case& c : cases) {
        ZuLang lang(c.tag);
        // The tag is printed on failure to tell which row broke, and the loop goes on to the
        // remaining rows.
        EXPECT_EQ(utf8(lang.getLanguage()), c.language) << utf8(c.tag);
        EXPECT_EQ(utf8(lang.getISO3Language()), c.iso3) << utf8(c.tag);
        EXPECT_EQ(utf8(lang.getCountry()), c.country) << utf8(c.tag);
    }
    // The country is upper-cased and joined with a hyphen.
    EXPECT_EQ(ZuLang(u"ja", u"jp").toString(), UnicodeString(u"ja-JP"));
    EXPECT_FALSE(ZuLang().hasLanguage());
    EXPECT_TRUE(ZuLang().toString().isEmpty());
}

TEST(Lang, ComparedByLanguageThenCountry)
{
    // Both spellings reduce to the same language, so they compare equal.
    EXPECT_EQ(ZuLang(u"eng"), ZuLang(u"en"));
    EXPECT_EQ(ZuLang(u"zh-Hans-CN"), ZuLang(u"zh", u"CN")); // the script is not compared
    EXPECT_NE(ZuLang(u"en-GB"), ZuLang(u"en-US"));
    // With equal languages, the one without a country sorts first. In the next check the language
    // decides before any country is looked at: de comes before en although it has a country and en
    // has none.
    EXPECT_LT(ZuLang(u"en"), ZuLang(u"en-US"));
    EXPECT_LT(ZuLang(u"de-CH"), ZuLang(u"en"));
}

TEST(Lang, ScriptsOfLanguagesAndLanguagesOfScripts)
{
    EXPECT_EQ(ZuLang(u"ja").toScript(), ZuScript(USCRIPT_JAPANESE));
    EXPECT_EQ(ZuLang(u"el").toScript(), ZuScript(USCRIPT_GREEK));
    EXPECT_EQ(ZuLang(u"grc").toScript(), ZuScript(USCRIPT_GREEK));
    // A script written in the tag wins over the one the language would suggest, which for Serbian
    // is usually Cyrillic.
    EXPECT_EQ(ZuLang(u"sr-Latn").toScript(), ZuScript(USCRIPT_LATIN));
    EXPECT_FALSE(ZuLang().toScript().isValid());

    // The country can change the likely script, however often either is asked.
    for (int round = 0; round < 2; ++round) {
        // The second round asks zh again after zh-TW has been asked. An answer remembered by
        // language alone would then give both the same script and fail here.
        EXPECT_EQ(ZuLang(u"zh").toScript(), ZuScript(USCRIPT_SIMPLIFIED_HAN));
        EXPECT_EQ(ZuLang(u"zh-TW").toScript(), ZuScript(USCRIPT_TRADITIONAL_HAN));
        EXPECT_EQ(ZuLang(u"pa").toScript(), ZuScript(USCRIPT_GURMUKHI));
        EXPECT_EQ(ZuLang(u"pa-PK").toScript(), ZuScript(USCRIPT_ARABIC));
    }
    EXPECT_EQ(ZuLang(ZuScript(USCRIPT_HIRAGANA)).getLanguage(), UnicodeString(u"ja"));
    // Asked a second time on purpose: a repeated lookup has to give the same language as the
    // first.
    EXPECT_EQ(ZuLang(ZuScript(USCRIPT_HIRAGANA)).getLanguage(), UnicodeString(u"ja"));
    EXPECT_EQ(ZuLang(ZuScript(USCRIPT_HAN)).getLanguage(), UnicodeString(u"zh"));
    EXPECT_EQ(ZuLang(ZuScript(USCRIPT_HANGUL)).getLanguage(), UnicodeString(u"ko"));
    EXPECT_EQ(ZuLang(ZuScript(USCRIPT_ARABIC)).getLanguage(), UnicodeString(u"ar"));
    // Common characters are shared among many languages, so this script leads to none, just as an
    // unset script does.
    EXPECT_FALSE(ZuLang(ZuScript(USCRIPT_COMMON)).hasLanguage());
    EXPECT_FALSE(ZuLang(ZuScript()).hasLanguage());

    // This is a wider question than equality with toScript: ja yields the Japanese script there,
    // yet Katakana counts as typical. Likewise zh-TW yields Traditional Han but accepts plain Han.
    EXPECT_TRUE(ZuLang::isTypicalScript(ZuLang(u"ja"), ZuScript(USCRIPT_KATAKANA)));
    EXPECT_TRUE(ZuLang::isTypicalScript(ZuLang(u"ko"), ZuScript(USCRIPT_HANGUL)));
    EXPECT_TRUE(ZuLang::isTypicalScript(ZuLang(u"zh-TW"), ZuScript(USCRIPT_HAN)));
    EXPECT_FALSE(ZuLang::isTypicalScript(ZuLang(u"en"), ZuScript(USCRIPT_HAN)));
}

TEST(Script, CodesAndGroups)
{
    EXPECT_EQ(ZuScript(u"Latn"), ZuScript(USCRIPT_LATIN));
    // Four-letter codes are matched without regard to case, and a long name such as Latin is
    // accepted too.
    EXPECT_EQ(ZuScript(u"hani"), ZuScript(USCRIPT_HAN));
    EXPECT_EQ(ZuScript(u"Latin"), ZuScript(USCRIPT_LATIN));
    // Four letters alone are not enough; a code that names no script gives None.
    EXPECT_EQ(ZuScript(u"Qqqq").getCode(), ZuScript::None);
    EXPECT_EQ(ZuScript(u"en").getCode(), ZuScript::None); // a language is no script code
    EXPECT_EQ(ZuScript(u"").getCode(), ZuScript::None);
    // getScriptCode returns an entry of the shared name table, so its text has to be fetched from
    // there.
    EXPECT_EQ(ZuNameTable::getSharedNameString(ZuScript(USCRIPT_HIRAGANA).getScriptCode()), UnicodeString(u"Hira"));
    EXPECT_TRUE(ZuScript(ZuScript::Undetermined).getScriptCode().isEmpty());

    ZuScript latin(USCRIPT_LATIN), han(USCRIPT_HAN), hangul(USCRIPT_HANGUL), deva(USCRIPT_DEVANAGARI);
    EXPECT_TRUE(han.isCJK() && han.isCJKJustify() && han.isJapanese());
    // Hangul shows that the groups differ: it belongs to CJK but is left out of CJK justification
    // and of Japanese.
    EXPECT_TRUE(hangul.isCJK() && !hangul.isCJKJustify() && !hangul.isJapanese());
    EXPECT_TRUE(latin.isLatinGroup() && !latin.isCJK() && ZuScript(USCRIPT_CYRILLIC).isLatinGroup());
    EXPECT_TRUE(deva.isHangingBaseline() && !latin.isHangingBaseline());
    EXPECT_EQ(latin.getA(), U'A');
    // For Greek and Thai the sample character itself is not fixed here; it just has to belong to
    // the script it was asked from. An unset script gives 0.
    EXPECT_EQ(ZuScript::ofChar(ZuScript(USCRIPT_GREEK).getA()), ZuScript(USCRIPT_GREEK));
    EXPECT_EQ(ZuScript::ofChar(ZuScript(USCRIPT_THAI).getA()), ZuScript(USCRIPT_THAI));
    EXPECT_EQ(ZuScript().getA(), 0);

    // An ambiguous-width character is full-width only in CJK text.
    EXPECT_TRUE(han.isZenkakuScript(0x201C));
    // U+201C has ambiguous width, so Latin text takes it as narrow. U+3001 on the next line is
    // wide by its own class and stays full-width even there.
    EXPECT_FALSE(latin.isZenkakuScript(0x201C));
    EXPECT_TRUE(latin.isZenkakuScript(0x3001));
}

TEST(QmLang, HangingPunctuationByLanguage)
{
    // xyz stands for a language without quotation rules, to reach the fallback checked below.
    QmLang english(ZuLang(u"en")), german(ZuLang(u"de")), japanese(ZuLang(u"ja")), unknown(ZuLang(u"xyz"));
    ZuScript latin(USCRIPT_LATIN), han(USCRIPT_HAN);
    // English opens with “ and closes with ”; German opens with „ and closes with “.
    EXPECT_TRUE(english.isHangingStartChar(0x201C, latin));
    // U+201C opens in English and closes in German, so the character by itself cannot decide; the
    // language has to be asked.
    EXPECT_FALSE(english.isHangingLastChar(0x201C, latin));
    EXPECT_TRUE(english.isHangingLastChar(0x201D, latin));
    EXPECT_TRUE(german.isHangingStartChar(0x201E, latin));
    EXPECT_FALSE(german.isHangingStartChar(0x201C, latin));
    EXPECT_TRUE(german.isHangingLastChar(0x201C, latin));
    // Without rules of its own, a language lets every quotation mark hang on either side.
    EXPECT_TRUE(unknown.isHangingStartChar(0x201D, latin) && unknown.isHangingLastChar(0x201C, latin));
    // Brackets, whatever the language.
    EXPECT_TRUE(japanese.isHangingStartChar(0x300C, han) && japanese.isHangingLastChar(0x300D, han));
    // A closing bracket does not hang at the start, so brackets stay one-sided, unlike the
    // quotation marks of an unknown language.
    EXPECT_FALSE(japanese.isHangingStartChar(0x300D, han));
    // Stops and commas hang at the end; half-width ones not in CJK text.
    EXPECT_TRUE(japanese.isHangingEndChar(0x3002, han) && japanese.isHangingEndChar(0xFF0C, han));
    EXPECT_TRUE(english.isHangingEndChar(u',', latin));
    // The same comma that hangs in Latin text above is refused for Han, while its full-width form
    // U+FF0C is accepted there.
    EXPECT_FALSE(japanese.isHangingEndChar(u',', han));
    // The exclamation mark is neither a stop nor a comma, so it stays inside the line.
    EXPECT_FALSE(english.isHangingEndChar(u'!', latin));
}

TEST(Char, WidthsAndClasses)
{
    // An ideograph, a full-width Latin letter and a squared era name, taken from three separate
    // ranges.
    EXPECT_TRUE(ZuChar::isZenkaku(0x4E00) && ZuChar::isZenkaku(0xFF21) && ZuChar::isZenkaku(0x32FF));
    EXPECT_FALSE(ZuChar::isZenkaku(u'A'));
    EXPECT_TRUE(ZuChar::isHalf(u'A') && ZuChar::isHalf(0xFF71));
    // Not being half-width does not make a character full-width: the ambiguous ones depend on the
    // script.
    EXPECT_FALSE(ZuChar::isHalf(0x201C)); // ambiguous
    EXPECT_TRUE(ZuChar::isCurrencySymbol(u'$') && ZuChar::isCurrencySymbol(0x20AC));
    EXPECT_FALSE(ZuChar::isCurrencySymbol(u'%'));
    EXPECT_TRUE(ZuChar::isFixedWidthSpaceChar(0x2002) && ZuChar::isFixedWidthSpaceChar(0x3000));
    // The ordinary space is no fixed-width one, as justification may stretch it, and U+200B has no
    // width at all.
    EXPECT_FALSE(ZuChar::isFixedWidthSpaceChar(u' ') || ZuChar::isFixedWidthSpaceChar(0x200B));
    EXPECT_TRUE(ZuChar::isZeroWidthControl(0x200D) && ZuChar::isZeroWidthControl(0xFEFF));
    // Small kana, the prolonged sound mark and iteration marks, with one half-width form among
    // them.
    for (UChar32 c : {0x3063, 0x30E3, 0x30FC, 0x3005, 0x309D, 0xFF6F})
        EXPECT_TRUE(ZuChar::isNonStarterJIS(c)) << std::hex << c;
    // The full-size つ next to the small one is not in the class. Neither are the comma and the
    // closing bracket, although Japanese line breaking keeps them from starting a line as well.
    for (UChar32 c : {0x3064, 0x3001, 0x300D, 0x61})
        EXPECT_FALSE(ZuChar::isNonStarterJIS(c)) << std::hex << c;
    EXPECT_TRUE(ZuChar::isGraphemeCluster(u'a') && ZuChar::isGraphemeCluster(u' '));
    // A combining accent belongs to the character before it, and a newline is a control, so
    // neither forms a cluster of its own.
    EXPECT_FALSE(ZuChar::isGraphemeCluster(0x0301) || ZuChar::isGraphemeCluster(u'\n'));
}

TEST(Char, InseparablePairs)
{
    UnicodeString text(u"a……b——c‥x");
    // The index names the first character of a pair. Index 1 is … followed by another …, index 2
    // is … followed by b, and index 4 is the doubled dash, which the Unicode rule does not hold
    // together.
    EXPECT_TRUE(ZuChar::isInseparableCharEx(text, 1, ZuChar::InseparableRule::Unicode));
    EXPECT_FALSE(ZuChar::isInseparableCharEx(text, 2, ZuChar::InseparableRule::Unicode)); // … then b
    EXPECT_FALSE(ZuChar::isInseparableCharEx(text, 4, ZuChar::InseparableRule::Unicode));
    EXPECT_TRUE(ZuChar::isInseparableCharEx(text, 4, 2));  // doubled dashes, Japanese rule
    EXPECT_FALSE(ZuChar::isInseparableCharEx(text, 8, 2)); // the last pair: ‥ then x
    EXPECT_FALSE(ZuChar::isInseparableCharEx(text, 9, 2)); // nothing after it
    // A negative index answers false.
    EXPECT_FALSE(ZuChar::isInseparableCharEx(text, -1, 2));
}

TEST(Char, VerticalOrientation)
{
    EXPECT_EQ(ZuChar::getTR50MVO(u'A'), ZuChar::VORotated);
    // The two orientation tables may disagree on one character: A is rotated in the MVO table and
    // upright in the SVO table.
    EXPECT_EQ(ZuChar::getTR50SVO(u'A'), ZuChar::VOUpright);
    EXPECT_EQ(ZuChar::getTR50MVO(0x4E00), ZuChar::VOUpright);
    EXPECT_EQ(ZuChar::getTR50MVO(0x3001), ZuChar::VOTransformedUpright);
    EXPECT_EQ(ZuChar::getTR50MVO(0x3008), ZuChar::VOTransformedRotated);
    EXPECT_EQ(ZuChar::getTR50SVO(0x3008), ZuChar::VOTransformedRotated);
    EXPECT_TRUE(ZuChar::isNoVerticalChar(u'A'));
    EXPECT_FALSE(ZuChar::isNoVerticalChar(0x3042));

    // An override replaces the class it sets; a 0 byte keeps the built-in one.
    ZuChar::TR50VOMap overrides{{u'A', {ZuChar::VONone, ZuChar::VOUpright}}, {0x4E00, {ZuChar::VORotated, 0}}};
    EXPECT_EQ(ZuChar::getTR50MVO(u'A', &overrides), ZuChar::VOUpright);
    EXPECT_EQ(ZuChar::getTR50SVO(u'A', &overrides), ZuChar::VOUpright);
    EXPECT_EQ(ZuChar::getTR50SVO(0x4E00, &overrides), ZuChar::VORotated);
    EXPECT_EQ(ZuChar::getTR50MVO(0x4E00, &overrides), ZuChar::VOUpright);
}

TEST(Char, XmlNamesAndWhiteSpace)
{
    EXPECT_TRUE(ZuChar::isNCNameStr(u"a-b.c_1") && ZuChar::isNCNameStr(u"日本"));
    // An NCName cannot be empty, cannot start with a digit or hyphen, and cannot hold a colon or
    // space anywhere.
    for (const char16_t* bad : {u"", u"1a", u"a:b", u"-a", u"a b"})
        EXPECT_FALSE(ZuChar::isNCNameStr(bad)) << utf8(bad);
    EXPECT_TRUE(ZuChar::isEmptyOrWhitespace(u"") && ZuChar::isEmptyOrWhitespace(u" \t\r\n"));
    // The no-break space is not white space in the XML sense.
    EXPECT_FALSE(ZuChar::isEmptyOrWhitespace(u" \u00A0"));
    // U+0001 may appear in XML 1.1 but not in 1.0. Noncharacters such as U+FFFE, surrogates and
    // NUL stay out of 1.1 too.
    EXPECT_TRUE(ZuChar::isValidChar11(0x1) && !ZuChar::isValidChar(0x1));
    EXPECT_FALSE(ZuChar::isValidChar11(0xFFFE) || ZuChar::isValidChar11(0xD800) || ZuChar::isValidChar11(0));
}

TEST(Char, FullWidthAndFullSizeKana)
{
    UnicodeString text(u"Ab 1!ｶﾞﾊﾟｱｰ¥");
    // The string is changed in place and may shrink: a half-width kana and its voicing mark merge
    // into one character, so ｶﾞ becomes ガ and 12 characters become 10.
    ZuChar::toZenkaku(text);
    EXPECT_EQ(text, UnicodeString(u"Ａｂ　１！ガパアー￥"));
    EXPECT_EQ(ZuChar::toZenkakuKana(0xFF76), 0x30AB);
    // A single character has nothing to merge with, so a lone voicing mark becomes the spacing
    // mark U+309B. Latin letters pass through unchanged, unlike in toZenkaku.
    EXPECT_EQ(ZuChar::toZenkakuKana(0xFF9E), 0x309B);
    EXPECT_EQ(ZuChar::toZenkakuKana(u'a'), u'a');
    UnicodeString kana(u"きゃっトゥㇷ゚ｮ");
    ZuChar::toFullsizeKana(kana);
    // Size changes but width does not: the half-width small ｮ becomes the half-width ﾖ. The small
    // ㇷ grows to フ and the combining mark after it stays a separate character.
    EXPECT_EQ(kana, UnicodeString(u"きやつトウフ\u309Aﾖ"));
}
