// Background layer lists: splitting trait values into layers, positions, and joining them back.
#include "common/ZuNames.h"
#include "traits/QmBackground.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

namespace name = ZuCommonNS::name;

// Turns each value into its text, in list order, so a whole list can be compared in one
// expectation.
std::vector<UnicodeString> texts(const std::vector<ZuValue>& values)
{
    std::vector<UnicodeString> out;
    out.reserve(values.size());
    for (const ZuValue& v : values)
        out.push_back(v.toString());
    return out;
}

TEST(BackgroundLists, ShortListsRepeatFromTheFirstItem)
{
    // Two items are asked to fill five layers, so they are taken in turn: layer 3 is repeat-x
    // again and layer 4 comes back to no-repeat.
    const auto list = parseMultipleValues(ZuValue(u"no-repeat, repeat-x"), 5);
    EXPECT_EQ(texts(list),
              (std::vector<UnicodeString>{u"no-repeat", u"repeat-x", u"no-repeat", u"repeat-x", u"no-repeat"}));
    // A single word comes back as a name, not as a string, so it can be compared with the name
    // constants.
    EXPECT_TRUE(list[0].isName());
}

TEST(BackgroundLists, AnItemOfSeveralWordsStaysOneString)
{
    // Only the comma separates items. The blank inside the first one stays in its text, while 10pt
    // alone is read as a length.
    const auto list = parseMultipleValues(ZuValue(u"repeat no-repeat, 10pt"), 2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].isString());
    EXPECT_EQ(list[0].toString(), u"repeat no-repeat");
    EXPECT_EQ(list[1].getLengthValue(), 10.0f);
}

TEST(BackgroundLists, AValueOfAnotherKindIsOneLayerAndALongerListKeepsAll)
{
    // A name holds no list, so it counts as one item and fills all three places. The next line
    // shows that the count is only a lower bound: three items stay three when one is asked for.
    EXPECT_EQ(parseMultipleValues(ZuValue(ZuName(name::fixed)), 3).size(), 3u);
    EXPECT_EQ(parseMultipleValues(ZuValue(u"a, b, c"), 1).size(), 3u);
}

TEST(BackgroundLists, PositionsPairKeywordAndOffset)
{
    // Each comma-separated item is split into a keyword and an offset, either of which may be
    // absent. Four items for four layers means that nothing is repeated here.
    const auto list = parseMultiplePosition(ZuValue(u"right 10pt, 10pt, center, 10pt 5pt left"), 4);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].m_keyword, name::right);
    EXPECT_EQ(list[0].m_offset.getLengthValue(), 10.0f);
    EXPECT_TRUE(list[1].m_keyword.isEmpty());
    EXPECT_EQ(list[1].m_offset.getLengthValue(), 10.0f);
    EXPECT_EQ(list[2].m_keyword, name::center);
    EXPECT_TRUE(list[2].m_offset.isNull());
    EXPECT_EQ(list[3].m_keyword, name::left);
    // Two lengths in one item are kept together as a list offset, and the keyword is found
    // although it is written after them.
    ASSERT_TRUE(list[3].m_offset.isList());
    EXPECT_EQ(list[3].m_offset.getArrayCount(), 2);
    EXPECT_EQ(list[0].toString(), u"right 10pt");
}

TEST(BackgroundLists, JoiningWritesCommasWithoutBlanks)
{
    EXPECT_EQ(makeMultipleValues({ZuValue(ZuLength(10.0f)), ZuValue(ZuLength(20.0f))}).toString(), u"10pt,20pt");
    EXPECT_EQ(makeMultipleValues({ZuValue(ZuLength(10.0f))}).toString(), u"10pt");
    EXPECT_EQ(makeMultipleValues({}).toString(), u"");
}

TEST(BackgroundLists, AnAreaWithoutLayersAnswersTheDefaults)
{
    // With no area there are no layers, so index 0 is already past the end. The getters answer a
    // fallback for it, while the setter throws because there is no entry to write.
    QmBackground background(nullptr);
    EXPECT_EQ(background.getLayersCount(), 0);
    EXPECT_EQ(background.getGraphicImage(0), nullptr);
    EXPECT_EQ(background.getContentType(0), u"auto");
    EXPECT_EQ(background.getScaling(0), name::uniform);
    EXPECT_EQ(background.getRepeatX(0), name::repeat);
    EXPECT_TRUE(background.getAttachment(0).isEmpty());
    EXPECT_THROW(background.setContentType(0, u"image/png"), std::out_of_range);
}

} // namespace
} // namespace GyrEngine
