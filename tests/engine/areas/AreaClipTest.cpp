// Clip and crop values against a rectangle, and the texts of form fields.
#include "areas/Area.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>
#include <ostream>

namespace ZuCommonNS {
// GoogleTest looks PrintTo up in the namespace of the printed type, so the declaration sits in
// ZuCommonNS and not beside the tests; with it a failed comparison of such rectangles prints
// through this function.
void PrintTo(const ZuRectT<ZuLength>& r, std::ostream* out);
} // namespace ZuCommonNS

namespace GyrEngine {
namespace {

namespace name = ZuCommonNS::name;
using Rect = ZuAreaRect;

ZuValue length(float points)
{
    return ZuValue(ZuLength(points));
}

ZuValue percent(double share)
{
    // The share counts in hundredths: percent(10) against the box of width 200 below gives 20.
    return ZuValue(share, ZuCommonNS::ZuUnitType::percent);
}

const ZuValue autoEdge{ZuName(name::auto_)};

// A clip value of the rect() or inset() form with its four edges.
ZuValue clip(ZuName form, const ZuValue& top, const ZuValue& right, const ZuValue& bottom, const ZuValue& left)
{
    // The edges sit by name in an inner compound, and that compound is the single item of the
    // outer one, so the item's name alone tells rect from inset.
    ZuValue edges = ZuValue::makeCompound();
    edges.setNamedItem(name::top, top);
    edges.setNamedItem(name::right, right);
    edges.setNamedItem(name::bottom, bottom);
    edges.setNamedItem(name::left, left);
    ZuValue value = ZuValue::makeCompound();
    value.setNamedItem(form, edges);
    return value;
}

TEST(ClipCrop, EdgesOfRectAndInsetAgainstARectangle)
{
    const Rect box(0, 0, 200, 100);
    struct Case
    {
        ZuValue value;
        ZuWritingMode mode;
        Rect expected;
    };
    // Expected rectangles read left, top, right, bottom. Mirroring measures from the other side:
    // left 20 and right 100 become 200 - 20 = 180 and 200 - 100 = 100. An inset counts inwards
    // from each edge, so 10 all round ends at 190 and 90. An empty value leaves the whole box.
    const Case cases[] = {
        {clip(name::rect, length(10), length(100), length(50), length(20)), ZuWritingMode::lr_tb, {20, 10, 100, 50}},
        // Mirrored in right-to-left and vertical modes, never in lr-bt.
        {clip(name::rect, length(10), length(100), length(50), length(20)), ZuWritingMode::rl_tb, {100, 10, 180, 50}},
        {clip(name::rect, length(10), length(100), length(50), length(20)), ZuWritingMode::tb_rl, {100, 10, 180, 50}},
        {clip(name::rect, length(10), length(100), length(50), length(20)), ZuWritingMode::lr_bt, {20, 10, 100, 50}},
        {clip(name::inset, length(10), length(10), length(10), length(10)), ZuWritingMode::lr_tb, {10, 10, 190, 90}},
        {clip(name::inset, length(0), length(0), length(0), percent(10)), ZuWritingMode::lr_tb, {20, 0, 200, 100}},
        // auto keeps the edge, 0 measured from the left collapses the width.
        {clip(name::rect, autoEdge, autoEdge, autoEdge, autoEdge), ZuWritingMode::lr_tb, {0, 0, 200, 100}},
        {clip(name::rect, autoEdge, length(0), autoEdge, autoEdge), ZuWritingMode::lr_tb, {0, 0, 0, 100}},
        // Inverted edges collapse onto the first.
        {clip(name::rect, autoEdge, length(100), autoEdge, length(150)), ZuWritingMode::lr_tb, {150, 0, 150, 100}},
        {ZuValue(), ZuWritingMode::lr_tb, {0, 0, 200, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Area::calcClipCropRect(c.value, box, c.mode), c.expected);
}

TEST(FormFieldText, UnescapingGivesBackWhatWasEscaped)
{
    UnicodeString text(u"a\\n\n");
    // The backslash is doubled as well as the line feed being replaced. Otherwise the written
    // backslash and n would look the same as an escaped line feed and come back as one.
    Area::escapeFormFieldText(text);
    EXPECT_EQ(text, UnicodeString(u"a\\\\n\\n"));
    Area::unescapeFormFieldText(text);
    EXPECT_EQ(text, UnicodeString(u"a\\n\n"));

    // The path holds a backslash before t and before n, which must not come back as a tab or a
    // line feed. The others end in a backslash or hold nothing at all.
    const char16_t* samples[] = {u"tab\there", u"\\\\t", u"C:\\temp\\new\r\n", u"end\\", u""};
    for (const char16_t* sample : samples) {
        UnicodeString round(sample);
        Area::escapeFormFieldText(round);
        Area::unescapeFormFieldText(round);
        EXPECT_EQ(round, UnicodeString(sample));
    }
}

TEST(FormFieldText, AnUnknownEscapeStaysAsWritten)
{
    // The text is a backslash, an x and a lone backslash at the end, which has no character after
    // it to form an escape.
    UnicodeString text(u"\\x\\");
    Area::unescapeFormFieldText(text);
    EXPECT_EQ(text, UnicodeString(u"\\x\\"));
}

TEST(Multimedia, RichMediaTreatments)
{
    EXPECT_TRUE(Area::isRichMedia(name::richmedia));
    EXPECT_TRUE(Area::isRichMedia(name::richmedia_windowed));
    EXPECT_FALSE(Area::isRichMedia(name::embed));
}

} // namespace
} // namespace GyrEngine
