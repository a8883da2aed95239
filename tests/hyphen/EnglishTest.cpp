// English hyphenates with the system's real patterns, within the limits the caller gives.
#include "HyphenTestSupport.h"
#include "hyphen/HyphenationEngine.h"
#include "hyphen/QmHyphenator.h"

namespace GyrHyphen::testing {
namespace {

// An empty dictionary folder: English comes from the system's pattern folder.
class English : public DictionaryFolder
{
protected:
    void SetUp() override
    {
        DictionaryFolder::SetUp();
        hyphenator = std::make_unique<QmHyphenator>(folderPath());
        engine = hyphenator->getEngine(u"en", Heard::listen, &heard);
        ASSERT_NE(engine, nullptr) << "the hyphen-en-us patterns are missing";
    }

    // The minimums the English patterns were made for.
    static HyphenationLimits limits(int remain = 2, int push = 3)
    {
        HyphenationLimits result;
        result.remainCount = remain;
        result.pushCount = push;
        return result;
    }

    Heard heard;
    std::unique_ptr<QmHyphenatorBase> hyphenator;
    HyphenationEngine* engine = nullptr;
};

TEST_F(English, WordsHyphenateAtTheirPatternPoints)
{
    const std::pair<const char*, const char*> words[] = {
        {"windows", "win-dows"},
        {"hyphenation", "hy-phen-ation"},
        {"computer", "com-puter"},
        {"dictionary", "dic-tio-nary"},
        {"typography", "ty-pog-ra-phy"},
        {"pagination", "pag-i-na-tion"},
        {"formatting", "for-mat-ting"},
        {"encyclopedia", "en-cy-clo-pe-dia"},
        {"table", "ta-ble"},
        {"project", "project"},
        {"a", "a"},
    };
    for (auto [word, expected] : words)
        EXPECT_EQ(hyphenated(*hyphenator, engine, word, limits()), expected) << word;
    EXPECT_TRUE(heard.errors.empty());
}

TEST_F(English, HyphenMinimumsAndWordLengthAreHonoured)
{
    struct Case
    {
        int remain, push, minimumWordLength;
        const char* expected;
    };
    const Case cases[] = {
        {2, 1, 1, "en-cy-clo-pe-di-a"}, {2, 3, 1, "en-cy-clo-pe-dia"},
        {4, 4, 1, "ency-clo-pedia"},    {0, 0, 1, "en-cy-clo-pe-di-a"}, // counts below 1 count as 1
        {2, 3, 12, "en-cy-clo-pe-dia"}, {2, 3, 13, "encyclopedia"},
    };
    for (const Case& c : cases) {
        HyphenationLimits given = limits(c.remain, c.push);
        given.minimumWordLength = c.minimumWordLength;
        EXPECT_EQ(hyphenated(*hyphenator, engine, "encyclopedia", given), c.expected)
            << c.remain << " " << c.push << " " << c.minimumWordLength;
    }
}

TEST_F(English, PositionsCoverEveryWordOfAText)
{
    UnicodeString text = u"The windows, WINDOWS and pre-pagination of win\u00ADdows.";
    std::vector<HyphenatePosition> positions;
    ASSERT_TRUE(hyphenator->getHyphenatePosition(engine, text, limits(), positions, nullptr));
    std::vector<int> points;
    for (const HyphenatePosition& position : positions) {
        EXPECT_TRUE(position.isPlain());
        points.push_back(position.point());
    }
    // win|dows at 7, WIN|DOWS at 16, pag|i|na|tion at 32, 33, 35; the soft-hyphenated word keeps its own point.
    EXPECT_EQ(points, (std::vector<int>{7, 16, 32, 33, 35}));

    HyphenationLimits strict = limits();
    strict.hyphenateCapitalWords = false;
    strict.hyphenateHyphenatedWords = false;
    hyphenator->getHyphenatePosition(engine, text, strict, positions, nullptr);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].point(), 7);
}

// Asked about a part of a text, the hyphenator answers for the words that reach into it, each found as in the
// whole text: a word running in from before the part, past a joiner or a soft hyphen or from a letter beyond the
// basic plane, keeps the points of the whole word, and every point inside the part is the whole text's.
TEST_F(English, APartOfATextGetsThePointsOfTheWholeTextInsideIt)
{
    const UnicodeString texts[] = {
        u"The pagination of windows, WINDOWS and pre-pagination.",
        u"pagi\u200Dnation win\u00ADdows\u200D encyclopedia",
        u"x\U00010437pagination typography \U00010437",
    };
    auto points = [](const std::vector<HyphenatePosition>& positions, int from, int to) {
        std::vector<int> inside;
        for (const HyphenatePosition& position : positions)
            if (position.point() > from && position.point() <= to)
                inside.push_back(position.point());
        return inside;
    };
    // Four letters before a point tell a word from the same word found from its second or third letter on.
    for (const HyphenationLimits& given : {limits(2, 2), limits(4, 2)}) {
        for (const UnicodeString& text : texts) {
            std::vector<HyphenatePosition> whole;
            hyphenator->getHyphenatePosition(engine, text, given, whole, nullptr);
            ASSERT_FALSE(whole.empty()) << utf8(text);
            for (int from = 0; from <= text.length(); ++from) {
                for (int to = from; to <= text.length(); ++to) {
                    std::vector<HyphenatePosition> part;
                    hyphenator->getHyphenatePosition(engine, text, from, to, given, part, nullptr);
                    ASSERT_EQ(points(part, from, to), points(whole, from, to))
                        << utf8(text) << " " << from << " " << to;
                    // Nothing is answered that the whole text does not have.
                    for (const HyphenatePosition& position : part)
                        EXPECT_FALSE(points(whole, position.point() - 1, position.point()).empty());
                }
            }
        }
    }
}

// The points of a word are remembered between questions: each answer must still be the one a hyphenator that was
// never asked before gives, wherever the word stands, whatever touches it and whatever the limits.
TEST_F(English, AWordAskedAgainGetsTheAnswerOfAFirstQuestion)
{
    HyphenationLimits strict = limits();
    strict.hyphenateCapitalWords = false;
    strict.hyphenateHyphenatedWords = false;
    HyphenationLimits wide = limits(4, 4);
    wide.minimumWordLength = 11;
    const std::pair<const char16_t*, HyphenationLimits> questions[] = {
        {u"pagination", limits()},
        {u"a pagination", limits()},
        {u"pre-pagination", limits()},
        {u"pre-pagination", strict},
        {u"pagination-pagination pagination", strict},
        {u"PAGINATION pagination", limits()},
        {u"PAGINATION pagination", strict},
        {u"pagination encyclopedia", wide},
        {u"pagination encyclopedia", limits(2, 1)},
        {u"pagination\u2010 encyclopedia", strict},
    };
    for (const auto& [text, given] : questions) {
        QmHyphenator fresh(folderPath());
        const HyphenationEngine* freshEngine = fresh.getEngine(u"en", nullptr, nullptr);
        std::vector<HyphenatePosition> expected, asked;
        fresh.getHyphenatePosition(freshEngine, text, given, expected, nullptr);
        hyphenator->getHyphenatePosition(engine, text, given, asked, nullptr);
        std::vector<int> expectedPoints, askedPoints;
        for (const HyphenatePosition& position : expected)
            expectedPoints.push_back(position.point());
        for (const HyphenatePosition& position : asked)
            askedPoints.push_back(position.point());
        EXPECT_EQ(askedPoints, expectedPoints) << utf8(text);
    }
}

// Words are remembered up to a bounded number and length: a run of letters longer than any word the patterns
// hyphenate is answered afresh each time and never copied into the engine's memory.
TEST_F(English, ARunOfLettersTooLongToHyphenateIsNotRemembered)
{
    const UnicodeString text = UnicodeString(u"pagination ") + UnicodeString(100000, u'a', 100000) + u" pagination";
    std::vector<HyphenatePosition> first, again;
    EXPECT_TRUE(hyphenator->getHyphenatePosition(engine, text, limits(), first, nullptr));
    EXPECT_TRUE(hyphenator->getHyphenatePosition(engine, text, limits(), again, nullptr));
    EXPECT_EQ(engine->rememberedWords(), 1u);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].point(), again[i].point());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().point(), 3); // pag-ination
    EXPECT_GT(first.back().point(), 100011);
}

TEST_F(English, BreakingAWordTakesTheRightmostPointWithinTheLimits)
{
    UnicodeString pre, post;
    // hy|phen|ation: points after 2 and 6 units.
    EXPECT_TRUE(hyphenator->breakWordByHyphenation(engine, u"Hyphenation", 8, 2, limits(), pre, post, nullptr));
    EXPECT_EQ(utf8(pre), "Hyphen");
    EXPECT_EQ(utf8(post), "ation");
    EXPECT_TRUE(hyphenator->breakWordByHyphenation(engine, u"Hyphenation", 5, 2, limits(), pre, post, nullptr));
    EXPECT_EQ(utf8(pre), "Hy");
    EXPECT_FALSE(hyphenator->breakWordByHyphenation(engine, u"Hyphenation", 5, 3, limits(), pre, post, nullptr));
    EXPECT_TRUE(pre.isEmpty() && post.isEmpty());

    // The line breaker walks the points leftwards by lowering maxPos below each one it got.
    std::vector<std::string> firsts;
    for (int maxPos = 9;
         hyphenator->breakWordByHyphenation(engine, u"encyclopedia", maxPos, 2, limits(2, 1), pre, post, nullptr);
         maxPos = pre.length() - 1)
        firsts.push_back(utf8(pre));
    EXPECT_EQ(firsts, (std::vector<std::string>{"encyclope", "encyclo", "ency", "en"}));
}

TEST_F(English, LanguageKeysOfEveryFormFindTheSamePatterns)
{
    for (const char16_t* key : {u"eng", u"en-US", u"en_US", u"EN-us", u"en-GB", u"eng-GB", u"en-Latn-US"}) {
        EXPECT_TRUE(hyphenator->isHyphenatableLang(key)) << utf8(key);
        EXPECT_EQ(hyphenator->getEngine(key, nullptr, nullptr), engine) << utf8(key);
    }
    for (const char16_t* key : {u"qaa", u"", u"e", u"12", u"-US"}) {
        EXPECT_FALSE(hyphenator->isHyphenatableLang(key)) << utf8(key);
        EXPECT_EQ(hyphenator->getEngine(key, nullptr, nullptr), nullptr) << utf8(key);
    }
}

TEST_F(English, TheEngineAnswersItsMinimumsAndWordCharacters)
{
    EXPECT_EQ(hyphenator->getHyphenMin(engine), std::make_pair(2, 3));
    EXPECT_TRUE(hyphenator->isWordChar(engine, u'a'));
    EXPECT_TRUE(hyphenator->isWordChar(engine, 0xFB01)); // the patterns spell words with the fi ligature
    EXPECT_TRUE(hyphenator->isWordChar(engine, 0x0301)); // a combining mark belongs to its letter
    EXPECT_FALSE(hyphenator->isWordChar(engine, u'-'));
    EXPECT_FALSE(hyphenator->isWordChar(engine, u'7'));
    EXPECT_TRUE(hyphenator->isWordStr(engine, u"Windows"));
    EXPECT_FALSE(hyphenator->isWordStr(engine, u"win dows"));
    EXPECT_FALSE(hyphenator->isWordStr(engine, u""));
    // English lists no exception words, so a caller stops asking at once.
    EXPECT_EQ(hyphenator->checkExceptionWord(engine, u"windows", 0), -1);
    EXPECT_FALSE(hyphenator->checkNonEolWord(engine, u""));
}

TEST(NoEngine, AnswersNothingWithoutFailing)
{
    QmHyphenator hyphenator(u"");
    std::vector<HyphenatePosition> positions;
    UnicodeString pre, post;
    EXPECT_FALSE(hyphenator.getHyphenatePosition(nullptr, u"hyphenation", {}, positions, nullptr));
    EXPECT_FALSE(hyphenator.breakWordByHyphenation(nullptr, u"hyphenation", 9, 2, {}, pre, post, nullptr));
    EXPECT_EQ(hyphenator.checkExceptionWord(nullptr, u"hyphenation", 0), -1);
    EXPECT_FALSE(hyphenator.checkNonEolWord(nullptr, u""));
    EXPECT_EQ(hyphenator.getHyphenMin(nullptr), std::make_pair(0, 0));
    EXPECT_TRUE(hyphenator.isWordChar(nullptr, 0x05D0));
    EXPECT_EQ(hyphenator.setOutHyphen(0x2010).getOutHyphen(), 0x2010);
}

} // namespace
} // namespace GyrHyphen::testing
