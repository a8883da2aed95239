// Character classes of ZuChar that line breaking reads without asking ICU.
#include "common/ZuChar.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

using ZuCommonNS::ZuChar;

namespace {

// The basic Latin letters and digits are exactly the alphabetic and alphanumeric characters below U+0080; the
// letters and digits of other blocks, the full-width forms among them, are none.
TEST(ZuChar, BasicLatinLettersAndDigitsAreThoseOfTheAsciiRange)
{
    for (UChar32 c = 0; c < 0x80; ++c) {
        EXPECT_EQ(ZuChar::isBasicLatinLetter(c), bool(u_isalpha(c))) << std::hex << c;
        EXPECT_EQ(ZuChar::isBasicLatinLetterOrDigit(c), bool(u_isalnum(c))) << std::hex << c;
    }
    for (const UChar32 c : {0xAA, 0xC0, 0xDF, 0x0430, 0x0660, 0xFF10, 0xFF21, 0x1D400, 0x1D7CE}) {
        EXPECT_FALSE(ZuChar::isBasicLatinLetter(c)) << std::hex << c;
        EXPECT_FALSE(ZuChar::isBasicLatinLetterOrDigit(c)) << std::hex << c;
    }
}

} // namespace
