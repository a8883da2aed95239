// Exception words override the patterns; the engine's side file also lists words that must not end a line.
#include "HyphenTestSupport.h"
#include "common/ZuFileGate.h"
#include "hyphen/HyphenationEngine.h"
#include "hyphen/QmHyphenationDic.h"
#include "hyphen/QmHyphenationDicReader.h"
#include "hyphen/QmHyphenator.h"

namespace GyrHyphen::testing {
namespace {

// Each test starts with a hyphenator over its own dictionary folder and the system's English
// patterns. It then feeds exception words to a QmHyphenationDic, or to a side file next to a small
// pattern file, and compares the words with a hyphen shown at each point found. Problems reach a
// Heard listener, so a test can check both what was reported and what still works afterwards.
class Exceptions : public DictionaryFolder
{
protected:
    void SetUp() override
    {
        DictionaryFolder::SetUp();
        hyphenator = std::make_unique<QmHyphenator>(folderPath());
        english = hyphenator->getEngine(u"en", nullptr, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // engine without checking it again.
        ASSERT_NE(english, nullptr);
    }
    // The default limits keep at least 2 letters before a point and 3 after it. A null dictionary
    // leaves the engine's own points alone.
    std::string text(const std::string& words, const QmHyphenationDic* dictionary,
                     const HyphenationLimits& limits = {2, 3})
    {
        return hyphenated(*hyphenator, english, words, limits, dictionary);
    }

    std::unique_ptr<QmHyphenatorBase> hyphenator;
    HyphenationEngine* english = nullptr;
};

TEST_F(Exceptions, ADocumentsExceptionsOverrideThePatterns)
{
    QmHyphenationDic dictionary(english);
    Heard heard;
    dictionary.setErrorListener(Heard::listen, &heard);
    // Before any list is read the patterns decide: they give "present" no point, so a point in it
    // later can only come from an exception.
    EXPECT_EQ(text("table present windows", &dictionary), "ta-ble present win-dows");
    dictionary.readExceptionDic({u"# our house style\ntable pres-ent\n", u"Win-dows-es  WINDOWS"});
    // Entries match whatever their case, and the answer keeps the case of the text. "WINDOWS",
    // listed without a mark, takes away the pattern point of "windows". "Win-dows-es" loses its
    // second point because "es" is shorter than the 3 letters that must follow.
    EXPECT_EQ(text("Table present PRESENT windows Windowses", &dictionary),
              "Table pres-ent PRES-ENT windows Win-dowses");
    EXPECT_TRUE(heard.errors.empty());

    // A later entry for a word replaces the earlier one; other documents keep the patterns.
    dictionary.readExceptionDic({u"ta-ble"});
    EXPECT_EQ(text("table", &dictionary), "ta-ble");
    EXPECT_EQ(text("present", nullptr), "present");

    UnicodeString pre, post;
    // The point after 4 letters lies between the minimum of 2 and the maximum of 6. The patterns
    // have none there, so the break shows that this call consults the dictionary too.
    EXPECT_TRUE(hyphenator->breakWordByHyphenation(english, u"present", 6, 2, {2, 3}, pre, post, &dictionary));
    EXPECT_EQ(utf8(pre) + "|" + utf8(post), "pres|ent");
}

TEST_F(Exceptions, HyphenCharactersChangeWhatMarksAPoint)
{
    QmHyphenationDic dictionary(english);
    Heard heard;
    dictionary.setErrorListener(Heard::listen, &heard);
    // The marks are set before the list that uses them is read. The spaces around "=" are not part
    // of the mark.
    dictionary.readHyphenChar({u" = ", u"|"});
    dictionary.readExceptionDic({u"pre=sent\nwin|d|ows\nab-cd"});
    EXPECT_EQ(text("present windows", &dictionary, {1, 1}), "pre-sent win-d-ows");
    // "-" is no longer a mark, and no word character either.
    ASSERT_EQ(heard.codes(), std::vector<std::uint32_t>{code(HyphenErrorCode::EntryIgnored)});
    EXPECT_EQ(heard.errors[0].getLineNumber(), 3);
}

TEST_F(Exceptions, BadEntriesAndSectionsAreReportedAndSkipped)
{
    QmHyphenationDic dictionary(english);
    Heard heard;
    dictionary.setErrorListener(Heard::listen, &heard);
    dictionary.readExceptionDic({u"ta-ble\nx1 -- " + UnicodeString(300, u'a', 300) +
                                 u"\n[non-end-of-line]\na\n[misc]\nb\n[exceptions]\nwin-dows"});
    std::vector<int> lines;
    for (const ZuError& error : heard.errors) {
        EXPECT_EQ(error.getCode(), code(HyphenErrorCode::EntryIgnored));
        EXPECT_TRUE(error.isWarning());
        lines.push_back(error.getLineNumber());
    }
    // "x1" is not a word, "--" has no letters, 300 letters are too many; the two sections are not for documents.
    EXPECT_EQ(lines, (std::vector<int>{2, 2, 2, 3, 5}));
    EXPECT_EQ(text("table windows a", &dictionary, {1, 1}), "ta-ble win-dows a");

    // A listener that answers true stops the reading at the first problem.
    QmHyphenationDic stopped(english);
    Heard stopping;
    stopping.stop = true;
    stopped.setErrorListener(Heard::listen, &stopping);
    // "x1" is the first problem, so the reading ends before "pres-ent" and the word keeps no
    // point.
    EXPECT_FALSE(stopped.readExceptionText(u"x1 pres-ent", u"list"));
    EXPECT_EQ(text("present", &stopped), "present");
}

TEST_F(Exceptions, DictionaryMinimumsDoNotBindExceptionWordsWithoutExceptions)
{
    QmHyphenationDic dictionary(english);
    dictionary.readExceptionDic({u"a-bout pre-sen-t"});
    HyphenationLimits limits{2, 3};
    EXPECT_EQ(text("about present", &dictionary, limits), "about pre-sent");
    // With {2, 3} alone, "a-bout" fails for its single letter before the point and "pre-sen-t"
    // loses the point before its last letter. These flags lift both counts for exception words
    // only: "encyclopedia" still gets no point before its final "a".
    limits.remainFromDictionary = limits.pushFromDictionary = true;
    EXPECT_EQ(text("about present", &dictionary, limits), "a-bout pre-sen-t");
    // The patterns' points still obey them.
    EXPECT_EQ(text("encyclopedia", &dictionary, limits), "en-cy-clo-pe-dia");
}

TEST_F(Exceptions, AnExceptionFileIsReadThroughTheFileGate)
{
    write("house.hyp", "ta-ble\npres-ent\n");
    // In UTF-8 the byte E9 must be followed by continuation bytes; here an "s" follows, so the
    // file cannot be decoded.
    write("latin1.hyp", "pr\xE9s-ent\n");
    QmHyphenationDic dictionary(english);
    Heard heard;
    dictionary.setErrorListener(Heard::listen, &heard);
    EXPECT_TRUE(QmHyphenationDicReader(ZuCommonNS::ZuUri::fromLocalPath((m_folder / "house.hyp").string()), dictionary)
                    .readExceptionDic());
    EXPECT_EQ(text("present", &dictionary), "pres-ent");

    for (const char* name : {"missing.hyp", "latin1.hyp"}) {
        heard.errors.clear();
        EXPECT_FALSE(QmHyphenationDicReader(ZuCommonNS::ZuUri::fromLocalPath((m_folder / name).string()), dictionary)
                         .readExceptionDic());
        EXPECT_EQ(heard.codes(), std::vector<std::uint32_t>{code(HyphenErrorCode::DictionaryUnreadable)}) << name;
    }

    // A document confined to another folder may not read it.
    fs::create_directories(m_folder / "elsewhere");
    write("elsewhere/book.fo", "<root/>");
    // The limit lasts as long as this object lives, so it must be a named variable and come after
    // the files are written. house.hyp lies one folder above book.fo, outside what
    // DescendantOrSelf allows.
    ZuCommonNS::ZuFileGate::Scope confined(
        ZuCommonNS::ZuFileAccess(ZuCommonNS::ZuFileAccessMode::DescendantOrSelf,
                                 ZuCommonNS::ZuUri::fromLocalPath((m_folder / "elsewhere" / "book.fo").string())));
    heard.errors.clear();
    // A new dictionary is needed here: the first one already holds "pres-ent" and would hide a
    // refused read.
    QmHyphenationDic refused(english);
    refused.setErrorListener(Heard::listen, &heard);
    EXPECT_FALSE(QmHyphenationDicReader(ZuCommonNS::ZuUri::fromLocalPath((m_folder / "house.hyp").string()), refused)
                     .readExceptionDic());
    EXPECT_EQ(heard.errors.size(), 1u);
    EXPECT_EQ(text("present", &refused), "present");
}

TEST_F(Exceptions, AnEnginesSideFileListsExceptionAndNonEndOfLineWords)
{
    write("hyph_qaa.dic", "UTF-8\n1b\n");
    write("hyph_qaa.exc", "ab-c abcd\n[non-end-of-line]\nZ v\n[exceptions]\nbb\n");
    QmHyphenator hyphenator(folderPath());
    Heard heard;
    HyphenationEngine* engine = hyphenator.getEngine(u"qaa", Heard::listen, &heard);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(heard.errors.empty());
    // The pattern allows a point before each "b", which gives "a-ba-b". The side file overrides
    // it: "abc" breaks only before "c", and "bb" and "abcd", listed without marks, do not break.
    EXPECT_EQ(hyphenated(hyphenator, engine, "abc abab bb abcd", HyphenationLimits{1, 1}), "ab-c a-ba-b bb abcd");

    EXPECT_TRUE(hyphenator.checkNonEolWord(engine, u""));
    EXPECT_TRUE(hyphenator.checkNonEolWord(engine, u"z"));
    EXPECT_TRUE(hyphenator.checkNonEolWord(engine, u"V"));
    EXPECT_FALSE(hyphenator.checkNonEolWord(engine, u"ab"));

    // The longest exception word at a position, in text written without spaces.
    const std::pair<int, int> atPosition[] = {{0, 0},  {2, 4},  {6, 0},  {7, 3}, {9, 0},
                                              {10, 2}, {11, 0}, {12, 0}, {-1, 0}};
    // Lengths leave out the hyphen of the entry, so "ab-c" counts 3 at position 7. At position 2
    // both "abc" and "abcd" fit and the longer wins with 4. A position where no listed word
    // starts, or a negative one, gives 0.
    for (auto [position, length] : atPosition)
        EXPECT_EQ(hyphenator.checkExceptionWord(engine, u"xxabcdxabcbbx", position), length) << position;
}

TEST_F(Exceptions, ADamagedSideFileLeavesThePatterns)
{
    write("hyph_qaa.dic", "UTF-8\n1b\n");
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
    // "b" is one. The byte FF never occurs in UTF-8.
    write("hyph_qaa.exc", "a\xFF"
                          "b\n");
    QmHyphenator hyphenator(folderPath());
    Heard heard;
    HyphenationEngine* engine = hyphenator.getEngine(u"qaa", Heard::listen, &heard);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(heard.codes(), std::vector<std::uint32_t>{code(HyphenErrorCode::DictionaryUnreadable)});
    EXPECT_EQ(hyphenated(hyphenator, engine, "abab", HyphenationLimits{1, 1}), "a-ba-b");
    // -1 means that the engine has no exception words at all, unlike the 0 for a position where
    // none starts.
    EXPECT_EQ(hyphenator.checkExceptionWord(engine, u"abab", 0), -1);
}

} // namespace
} // namespace GyrHyphen::testing
