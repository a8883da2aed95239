/*
 * Checks how a required version is read from text and compared with the engine's own.
 * refusedVersion answers an empty string for an acceptable version and the dotted text of a
 * refused one, while getVersionsInfo fills an array of four integers and returns the index of the
 * last one read.
 */
#include "Utf8.h"
#include "engine/FormatterRun.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

using namespace GyrEngine;

namespace {

struct VersionCase
{
    const char* required;
    const char* refusal; // empty: accepted
};

class RequiredVersion : public testing::TestWithParam<VersionCase>
{
};

TEST_P(RequiredVersion, IsAcceptedUpToTheEngineAndNamedAsWrittenWhenNot)
{
    const VersionCase& c = GetParam();
    // The leading component that differs decides: 6,99,99,99 passes against 7,0,4,100, while
    // 7,0,4,101 fails by one in the last place. Missing components are not added to the text, so 8
    // comes back as 8.
    EXPECT_EQ(utf8(refusedVersion("7,0,4,100", icu::UnicodeString::fromUTF8(c.required))), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(AgainstSevenZeroFourHundred, RequiredVersion,
                         testing::Values(VersionCase{"7,0,4,100", ""}, VersionCase{"7,0,4,101", "7.0.4.101"},
                                         VersionCase{"8", "8"}, VersionCase{"7.1", "7.1"}, VersionCase{"6,9", ""},
                                         VersionCase{"6,99,99,99", ""}, VersionCase{" 7 , 0 , 5 ", "7.0.5"},
                                         // A component beyond any int still reads as a very large version.
                                         VersionCase{"99999999999999", "2147483647"}));

TEST(VersionText, ReadsNumbersBetweenCommasOrDotsAndAnswersTheLastIndex)
{
    std::array<int, 4> v{};
    EXPECT_EQ(getVersionsInfo(" 7 , 0 ", v.data()), 1);
    EXPECT_EQ(v, (std::array<int, 4>{7, 0, 0, 0}));
    // Zero is returned for an empty text as well as for a single number, so the result cannot tell
    // the two apart. The slots that were not read are set back to zero, which wipes the 7 left
    // from the call before.
    EXPECT_EQ(getVersionsInfo("", v.data()), 0);
    EXPECT_EQ(v, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(getVersionsInfo("1.2.3.4.5", v.data()), 3);
    EXPECT_EQ(v, (std::array<int, 4>{1, 2, 3, 4}));
    // Reading stops at anything that is no separator.
    EXPECT_EQ(getVersionsInfo("3;4", v.data()), 0);
    EXPECT_EQ(v, (std::array<int, 4>{3, 0, 0, 0}));
}

} // namespace
