/*
 * Checks that identifiers such as auto_ and font_size name the real spellings, "auto" and
 * "font-size".
 */
#include "common/ZuNameTable.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>

using namespace ZuCommonNS;

TEST(ZuName, BuiltinNamesAreTheirOwnSpelling)
{
    EXPECT_EQ(ZuName(u"block"), name::block);
    EXPECT_EQ(name::auto_.toString(), UnicodeString(u"auto"));
    EXPECT_EQ(name::font_size.toString(), UnicodeString(u"font-size"));
}
