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

// Over every code point: the spaces of fixed width are the space separators but the space, the no-break space and
// the Ogham space mark; the invisible controls of no width are the default-ignorable characters of the general
// punctuation block (the unassigned U+2065 among them) and the byte-order mark.
TEST(ZuChar, FixedWidthSpacesAndZeroWidthControlsOverTheWholeRange)
{
    int wrong = 0;
    for (UChar32 c = -1; c <= 0x10FFFF + 1 && wrong < 10; ++c) {
        const bool valid = c >= 0 && c <= 0x10FFFF;
        const bool space = valid && u_charType(c) == U_SPACE_SEPARATOR && c != 0x20 && c != 0xA0 && c != 0x1680;
        const bool control = valid && u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) &&
                             ((c >= 0x2000 && c <= 0x206F) || c == 0xFEFF);
        if (ZuChar::isFixedWidthSpaceChar(c) != space || ZuChar::isZeroWidthControl(c) != control) {
            ++wrong;
            ADD_FAILURE() << std::hex << c;
        }
    }
}

} // namespace
