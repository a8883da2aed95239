// Unicode ranges in the CSS notation: reading, merging and the text that reads back.
#include "common/ZuUnicodeRange.h"

#include <gtest/gtest.h>

using ZuCommonNS::ZuUnicodeRange;
using ZuCommonNS::ZuValue;

namespace {

// Parses range texts in the CSS notation, compares the normal form they are written back in, and
// parses that form again to show that both describe the same set.
std::string text(const ZuUnicodeRange& range)
{
    std::string out;
    return range.toString().toUTF8String(out);
}

TEST(UnicodeRange, ReadsMergesAndWritesBack)
{
    struct Case
    {
        const char16_t* written;
        const char* read; // null: refused
    };
    // In the third case U+0041-005A and U+005B touch, so they merge into U+41-5B, which then sorts
    // before U+20AC although it was written after it.
    const Case cases[] = {
        {u"U+0025-00FF", "U+25-FF"}, {u"u+4??", "U+400-4FF"}, {u"U+20AC, U+0041-005A,U+005B", "U+41-5B, U+20AC"},
        {u"U+10FFFF", "U+10FFFF"},   {u"U+110000", nullptr},  {u"U+00FF-0025", nullptr},
        {u"U+4?5", nullptr},         {u"U+41,", nullptr},     {u"41-5A", nullptr},
    };
    for (const Case& c : cases) {
        ZuUnicodeRange range;
        bool parsed = range.parseUnicodeRange(ZuValue(c.written));
        EXPECT_EQ(parsed, c.read != nullptr) << text(range);
        // A refused text has no normal form to compare.
        if (!c.read)
            continue;
        EXPECT_EQ(text(range), c.read);
        ZuUnicodeRange again;
        ASSERT_TRUE(again.parseUnicodeRange(ZuValue(range.toString())));
        EXPECT_EQ(again, range);
    }
    ZuUnicodeRange range;
    range.add(0x41, 0x5A);
    // Added below the first range on purpose; 0x40 lies between 0x39 and 0x41 and has to stay a
    // gap.
    range.add(0x30, 0x39);
    EXPECT_TRUE(range.contains(0x41) && range.contains(0x39) && !range.contains(0x40));
}

} // namespace
