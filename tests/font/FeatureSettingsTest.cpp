/*
 * Checks how feature settings are parsed from text and read back by four-letter tag, and that text
 * the set refuses leaves its earlier entries as they were. A tag the set does not hold reads as
 * -1.
 */
#include "common/ZuValue.h"
#include "font/FS_FontFeatureSettings.h"

#include <gtest/gtest.h>

namespace {

using ZuFontService_NS::FS_FontFeatureSettings;
using ZuFontService_NS::FS_MakeTag;

TEST(FeatureSettings, ReadsFontFeatureSettings)
{
    struct Case
    {
        const char16_t* text;
        bool accepted;
        int liga, kern, ss02;
    };
    // A tag without a number counts as 1, and on and off mean 1 and 0. A three-letter tag, a
    // negative number, a trailing comma and an empty text are refused.
    const Case cases[] = {
        {u"normal", true, -1, -1, -1},
        {u"\"liga\" 0, \"kern\"", true, 0, 1, -1},
        {u"'kern' off, 'ss02' 3", true, -1, 0, 3},
        {u"liga on", true, 1, -1, -1},
        {u"\"lig\" 1", false, -1, -1, -1},
        {u"\"liga\" -1", false, -1, -1, -1},
        {u"\"liga\" 1, ", false, -1, -1, -1},
        {u"", false, -1, -1, -1},
    };
    for (const Case& c : cases) {
        FS_FontFeatureSettings settings;
        EXPECT_EQ(settings.setValue(icu::UnicodeString(c.text)), c.accepted) << icu::UnicodeString(c.text).length();
        EXPECT_EQ(settings.getValue(FS_MakeTag('l', 'i', 'g', 'a')), c.liga);
        EXPECT_EQ(settings.getValue(FS_MakeTag('k', 'e', 'r', 'n')), c.kern);
        EXPECT_EQ(settings.getValue(FS_MakeTag('s', 's', '0', '2')), c.ss02);
    }
}

TEST(FeatureSettings, ARefusedValueLeavesTheSetAlone)
{
    FS_FontFeatureSettings settings;
    settings.setValue(FS_MakeTag('k', 'e', 'r', 'n'), 0);
    // The liga entry before the bad one is valid, yet it must not be kept either: kern stays the
    // only entry.
    EXPECT_FALSE(settings.setValue(icu::UnicodeString(u"\"liga\" 0, bogus")));
    EXPECT_EQ(settings.getCount(), 1);
    EXPECT_TRUE(settings.setValue(ZuCommonNS::ZuValue(ZuCommonNS::ZuName(u"normal"))));
    EXPECT_TRUE(settings.setValue(ZuCommonNS::ZuValue(u"\"smcp\" 1")));
    EXPECT_EQ(settings.getValue(FS_MakeTag('s', 'm', 'c', 'p')), 1);
    // The first letter takes the highest byte: k is 0x6B, e 0x65, r 0x72 and n 0x6E.
    EXPECT_EQ(FS_MakeTag('k', 'e', 'r', 'n'), 0x6B65726Eu);
}

} // namespace
