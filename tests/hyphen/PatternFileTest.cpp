// Pattern files of a dictionary folder: which file a key finds, respellings, character sets, and damaged files,
// which give a ZuError and no engine, never a crash.
#include "HyphenTestSupport.h"
#include "hyphen/HyphenationEngine.h"
#include "hyphen/QmHyphenatorCH.h"

#include <random>

namespace GyrHyphen::testing {
namespace {

using PatternFiles = DictionaryFolder;

// "qaa" to "qtz" are reserved for local use, so no system package has patterns for them.
TEST_F(PatternFiles, AKeyFindsItsCountryThenNoCountryThenAnyFileOfItsLanguage)
{
    write("hyph_qaa.dic", "UTF-8\n1b\n");
    write("hyph_qaa_QM.dic", "UTF-8\n1c\n");
    write("hyph_qab_QN.dic", "UTF-8\n1d\n");
    write("notes.txt", "not a pattern file\n");
    QmHyphenatorCH hyphenator(folderPath());
    auto text = [&](const char16_t* key, const char* word) {
        return hyphenated(hyphenator, hyphenator.getEngine(key, nullptr, nullptr), word, HyphenationLimits{1, 1});
    };
    EXPECT_EQ(text(u"qaa-QM", "abcabc"), "ab-cab-c");
    EXPECT_EQ(text(u"qaa", "abcabc"), "a-bca-bc");
    EXPECT_EQ(text(u"qaa_QX", "abcabc"), "a-bca-bc");
    EXPECT_EQ(text(u"qab", "adad"), "a-da-d");
    EXPECT_EQ(hyphenator.getEngine(u"qaa-QM", nullptr, nullptr), hyphenator.getEngine(u"qaa_qm", nullptr, nullptr));
}

// A language is found by its two-letter code, its three-letter code, the bibliographic code and a withdrawn
// two-letter code alike; a two-letter code that is no other's stays itself.
TEST_F(PatternFiles, EveryCodeOfALanguageFindsItsFile)
{
    write("hyph_he.dic", "UTF-8\n1b\n");
    write("hyph_ro.dic", "UTF-8\n1c\n");
    write("hyph_de.dic", "UTF-8\n1d\n");
    write("hyph_qm.dic", "UTF-8\n1e\n");
    QmHyphenatorCH hyphenator(folderPath());
    const std::pair<const char16_t*, const char16_t*> codes[] = {
        {u"heb", u"he"}, {u"iw", u"he"},  {u"IW-IL", u"he"},  {u"ron", u"ro"}, {u"rum", u"ro"},
        {u"mo", u"ro"},  {u"deu", u"de"}, {u"ger-CH", u"de"}, {u"qm", u"qm"},
    };
    for (auto [code, language] : codes) {
        HyphenationEngine* engine = hyphenator.getEngine(code, nullptr, nullptr);
        EXPECT_NE(engine, nullptr) << utf8(code);
        EXPECT_EQ(engine, hyphenator.getEngine(language, nullptr, nullptr)) << utf8(code);
    }
    EXPECT_EQ(hyphenator.getEngine(u"qmm", nullptr, nullptr), nullptr);
}

TEST_F(PatternFiles, APathLinkedToAnotherFileSharesItsEngineAndEachKeyKeepsItsOwn)
{
    write("hyph_qaa.dic", "UTF-8\n1b\n");
    write("hyph_qac.dic", "UTF-8\n1c\n");
    fs::create_symlink(m_folder / "hyph_qaa.dic", m_folder / "hyph_qab.dic");
    QmHyphenatorCH hyphenator(folderPath());
    // Asked in turn and again, so that what the first answers cannot stand in for the others.
    for (int round = 0; round < 2; ++round) {
        HyphenationEngine* own = hyphenator.getEngine(u"qaa", nullptr, nullptr);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(hyphenator.getEngine(u"qab", nullptr, nullptr), own);
        HyphenationEngine* other = hyphenator.getEngine(u"qac", nullptr, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, own);
        EXPECT_EQ(hyphenated(hyphenator, other, "acac", HyphenationLimits{1, 1}), "a-ca-c");
    }
}

TEST_F(PatternFiles, TheDictionaryFolderComesBeforeTheSystemFolder)
{
    write("hyph_en.dic", "UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1b\n");
    QmHyphenatorCH hyphenator(folderPath());
    HyphenationEngine* engine = hyphenator.getEngine(u"en-US", nullptr, nullptr);
    EXPECT_EQ(hyphenated(hyphenator, engine, "abab", HyphenationLimits{1, 1}), "a-ba-b");
    EXPECT_EQ(hyphenator.getHyphenMin(engine), std::make_pair(1, 1));

    // A dictionary folder that does not exist leaves the system's patterns.
    QmHyphenatorCH missing(folderPath() + u"/none");
    EXPECT_EQ(missing.getHyphenMin(missing.getEngine(u"en-US", nullptr, nullptr)), std::make_pair(2, 3));
}

TEST_F(PatternFiles, RespellingsChangeTheWordOnEitherSideOfThePoint)
{
    write("hyph_qaa.dic", "UTF-8\nf1f/ff=f,1,2\nc1k/k=k,1,2\n");
    QmHyphenatorCH hyphenator(folderPath());
    HyphenationEngine* engine = hyphenator.getEngine(u"qaa", nullptr, nullptr);
    struct Case
    {
        const char16_t* word;
        const char *pre, *post, *removed, *preBreak, *postBreak;
    };
    const Case cases[] = {
        {u"Schiffahrt", "Schiff", "fahrt", "", "f", ""},
        {u"Zucker", "Zuk", "ker", "c", "k", ""},
        {u"ZUCKER", "ZUK", "KER", "C", "K", ""},
    };
    for (const Case& c : cases) {
        UnicodeString pre, post;
        ASSERT_TRUE(hyphenator.breakWordByHyphenation(engine, c.word, 10, 1, {}, pre, post, nullptr));
        EXPECT_EQ(utf8(pre), c.pre);
        EXPECT_EQ(utf8(post), c.post);
        std::vector<HyphenatePosition> positions;
        ASSERT_TRUE(hyphenator.getHyphenatePosition(engine, c.word, {}, positions, nullptr));
        ASSERT_EQ(positions.size(), 1u);
        EXPECT_EQ(utf8(positions[0].removed), c.removed);
        EXPECT_EQ(utf8(positions[0].preBreak), c.preBreak);
        EXPECT_EQ(utf8(positions[0].postBreak), c.postBreak);
    }
}

// Published files hold patterns the pattern library reads in its own way, which load without a message: where
// digits follow each other the last one counts, and of one pattern given twice in a level the later counts (the
// earlier is never handed to the library, which would lose what it made of it).
TEST_F(PatternFiles, PatternsAreReadAsThePatternLibraryReadsThem)
{
    struct Case
    {
        const char* what;
        const char* file;
        const char* hyphenated;
    };
    for (const Case& c : {Case{"digits in a row", "UTF-8\na21b\nc12d\n", "a-b cd"},
                          Case{"a pattern given twice", "UTF-8\na1b\nc2d\na2b\nc1d\n", "ab c-d"},
                          Case{"a pattern given twice with its digit elsewhere", "UTF-8\na1b\nc1d\n1ab\n", "ab c-d"},
                          Case{"dots at a word's start and end", "UTF-8\n.a1b\nc1d.\n.c2d\n", "a-b cd"}}) {
        SCOPED_TRACE(c.what);
        write("hyph_qaa.dic", c.file);
        QmHyphenatorCH hyphenator(folderPath());
        Heard heard;
        HyphenationEngine* engine = hyphenator.getEngine(u"qaa", Heard::listen, &heard);
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(heard.errors.empty());
        EXPECT_EQ(hyphenated(hyphenator, engine, "ab cd", HyphenationLimits{1, 1}), c.hyphenated);
    }
}

TEST_F(PatternFiles, LettersBeyondAsciiMapToTheirUnitsInEveryCharacterSet)
{
    write("hyph_qaa.dic", "UTF-8\nä1b\n\xF0\x90\x90\xB7"
                          "1c\n"); // U+10437 DESERET SMALL LETTER YEE
    write("hyph_qab.dic", "ISO8859-1\n\xE4"
                          "1b\n");
    QmHyphenatorCH hyphenator(folderPath());
    for (const char16_t* key : {u"qaa", u"qab"}) {
        HyphenationEngine* engine = hyphenator.getEngine(key, nullptr, nullptr);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(hyphenated(hyphenator, engine, "käbe Käbe", HyphenationLimits{1, 1}), "kä-be Kä-be");
    }
    EXPECT_EQ(hyphenated(hyphenator, hyphenator.getEngine(u"qaa", nullptr, nullptr), "x\U00010437cx",
                         HyphenationLimits{1, 1}),
              "x\U00010437-cx");
}

TEST_F(PatternFiles, AMarkThePatternsSpellBelongsToTheirWords)
{
    // "&" is no letter, but the patterns spell it, so "ab&cd" is one word for them. It is first met after a letter
    // that sorts above it, where the letters the patterns spell must still find it.
    write("hyph_qaa.dic", "UTF-8\nb&1c\n");
    QmHyphenatorCH hyphenator(folderPath());
    HyphenationEngine* engine = hyphenator.getEngine(u"qaa", nullptr, nullptr);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(hyphenated(hyphenator, engine, "ab&cd", HyphenationLimits{1, 1}), "ab&-cd");
}

TEST_F(PatternFiles, DamagedFilesGiveAnErrorAndNoEngine)
{
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"binary", std::string("UTF-8\n\0\x01\x02", 9)},
        {"no character set", "a1b\nb1c\n"},
        {"unknown character set", "KLINGON-8\na1b\n"},
        {"multi-byte character set", "Shift_JIS\na1b\n"},
        {"no patterns", "UTF-8\nLEFTHYPHENMIN 2\n"},
        {"invalid UTF-8", "UTF-8\na1\xC3\n"},
        {"dot inside", "UTF-8\na.1b\n"},
        {"dot inside beyond ASCII", "UTF-8\n\xC3\xA4.1b\n"},
        {"digits only", "UTF-8\n12\n"},
        {"respelling without equals", "UTF-8\na1b/ab,1,2\n"},
        {"respelling beyond its pattern", "UTF-8\na1b/a=b,2,5\n"},
        {"respelling beyond its pattern beyond ASCII", "UTF-8\n\xC3\xA4"
                                                       "1b/\xC3\xA4=b,2,5\n"},
        {"respelling with one number", "UTF-8\na1b/a=b,1\n"},
        {"huge minimum", "UTF-8\nLEFTHYPHENMIN 500\na1b\n"},
        {"overlong pattern", "UTF-8\n" + std::string(200, 'a') + "1b\n"},
    };
    for (const auto& [what, bytes] : files) {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        write("hyph_qaa.dic", bytes);
        QmHyphenatorCH hyphenator(folderPath());
        Heard heard;
        EXPECT_TRUE(hyphenator.isHyphenatableLang(u"qaa")) << what;
        EXPECT_EQ(hyphenator.getEngine(u"qaa", Heard::listen, &heard), nullptr) << what;
        ASSERT_EQ(heard.codes(), std::vector<std::uint32_t>{code(HyphenErrorCode::DictionaryCorrupt)}) << what;
        EXPECT_FALSE(heard.errors[0].isFatal());
        // Once a caller with a context heard of it, the damage is not reported again.
        EXPECT_EQ(hyphenator.getEngine(u"qaa", Heard::listen, &heard), nullptr) << what;
        EXPECT_EQ(heard.errors.size(), 1u) << what;
    }
}

TEST_F(PatternFiles, ADamagedFileIsReportedUntilACallerWithAContextHearsOfIt)
{
    write("hyph_qaa.dic", "garbage\n");
    QmHyphenatorCH hyphenator(folderPath());
    static int withoutContext = 0;
    ErrorListener countWithoutContext = [](const ZuError&, void*) { return ++withoutContext, false; };
    Heard heard;
    EXPECT_EQ(hyphenator.getEngine(u"qaa", nullptr, nullptr), nullptr);
    EXPECT_EQ(hyphenator.getEngine(u"qaa", countWithoutContext, nullptr), nullptr);
    EXPECT_EQ(hyphenator.getEngine(u"qaa", Heard::listen, &heard), nullptr);
    EXPECT_EQ(hyphenator.getEngine(u"qaa", Heard::listen, &heard), nullptr);
    EXPECT_EQ(withoutContext, 1);
    EXPECT_EQ(heard.errors.size(), 1u);
}

TEST_F(PatternFiles, CommentsKeywordsAndCarriageReturnsAreRead)
{
    write("hyph_qaa.dic", "\xEF\xBB\xBFUTF-8\r\n% a comment that runs on for longer than any line the pattern "
                          "reader would take in one piece, which it must never see\r\n# another\r\n\r\n"
                          "NOHYPHEN -,'\r\nCOMPOUNDLEFTHYPHENMIN 2\r\n  1b  trailing words are ignored\r\n");
    QmHyphenatorCH hyphenator(folderPath());
    Heard heard;
    HyphenationEngine* engine = hyphenator.getEngine(u"qaa", Heard::listen, &heard);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(heard.errors.empty());
    EXPECT_EQ(hyphenated(hyphenator, engine, "abab", HyphenationLimits{1, 1}), "a-ba-b");
}

// Random bytes in place of patterns, and random text against real patterns: every call returns.
TEST_F(PatternFiles, RandomFilesAndTextsNeverCrash)
{
    std::mt19937 random(20261228);
    const std::string alphabet = "UTF-8\n\n0123456789./=,abc LEFTHYPHENMIN NEXTLEVEL\xC3\xA4\xFF%";
    for (int round = 0; round < 300; ++round) {
        std::string bytes = round % 2 ? "UTF-8\n" : "";
        size_t length = random() % 300;
        for (size_t i = 0; i < length; ++i)
            bytes += round % 3 ? alphabet[random() % alphabet.size()] : char(random());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        write("hyph_qaa.dic", bytes);
        QmHyphenatorCH hyphenator(folderPath());
        Heard heard;
        HyphenationEngine* engine = hyphenator.getEngine(u"qaa", Heard::listen, &heard);
        EXPECT_TRUE(engine || heard.errors.size() == 1);
        if (engine)
            hyphenated(hyphenator, engine, "abcabc a\u00E4b\u00E4 ..a=b cc1", HyphenationLimits{1, 1});
    }
    QmHyphenatorCH english(folderPath());
    HyphenationEngine* engine = english.getEngine(u"en", nullptr, nullptr);
    for (int round = 0; round < 300; ++round) {
        UnicodeString text;
        size_t length = random() % 400;
        for (size_t i = 0; i < length; ++i)
            text.append(char16_t(round % 2 ? u'a' + random() % 30 : random() % 0x10000));
        std::vector<HyphenatePosition> positions;
        english.getHyphenatePosition(engine, text, HyphenationLimits{1, 1}, positions, nullptr);
        for (const HyphenatePosition& position : positions)
            EXPECT_TRUE(position.position >= 0 && position.point() < text.length());
        UnicodeString pre, post;
        english.breakWordByHyphenation(engine, text, text.length(), 0, {}, pre, post, nullptr);
        english.checkExceptionWord(engine, text, int(random() % (length + 2)) - 1);
    }
}

} // namespace
} // namespace GyrHyphen::testing
