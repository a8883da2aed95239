// The background shorthand: layers, positions, sizes, repeats and boxes, in the XSL-FO and the CSS form.
#include "RefinerTestHost.h"
#include "properties/FPRefiner.h"

#include <gmock/gmock.h>

namespace GyrEngine::testing {
namespace {

// One expected result. The name is UTF-16 because the host looks values up by it, while the text
// is UTF-8 because it is compared with the converted toString() of the value.
struct Longhand
{
    const char16_t* name;
    const char* text;
};
// One shorthand value and what it expands to. The members are filled by position, so a new member
// belongs at the end unless the whole table below is changed with it.
struct Case
{
    const char16_t* value;
    // Picks the syntax and with it the longhands to ask for: XSL-FO splits the position into
    // background-position-horizontal and -vertical, CSS keeps one background-position.
    bool css;
    // Longhands that a case leaves out are not checked.
    std::vector<Longhand> longhands; // empty: the value is invalid
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing parameter is shown as raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << utf8(c.value);
}

class Background : public ::testing::TestWithParam<Case>
{
};

// Examples of the rules in the table: after the slash at most two lengths are the size, so "/ 10px
// 20px 30px" gives the size "10px 20px" and leaves 30px as the horizontal position, with center
// for the vertical one. A colour is taken in the last layer and refused in an earlier one. A
// trailing comma opens one more layer, which gets the defaults: "url(a.png)," has the images
// "url('a.png'),none".
TEST_P(Background, Longhands)
{
    const Case& c = GetParam();
    ShorthandTestHost host(c.css);
    host(u"background", c.value).expand();
    if (c.longhands.empty()) {
        // The whole list is compared, so a second report for the same value fails as well as a
        // missing one.
        EXPECT_EQ(host.codes(), std::vector<std::uint32_t>{c.css ? 12813u : 10761u});
        // The image stands for all longhands here: a refused shorthand must not leave a part of
        // itself behind.
        EXPECT_EQ(host.text(u"background-image"), "null");
        return;
    }
    // Checked apart from the values, since an expansion could write the right longhands and still
    // report the input.
    EXPECT_TRUE(host.reports.empty());
    for (const Longhand& longhand : c.longhands)
        EXPECT_EQ(utf8(host.value(longhand.name).toString()), longhand.text) << utf8(longhand.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shorthand, Background, ::testing::Values(
    Case{u"inherit", false, {{u"background-color", "inherit"}, {u"background-clip", "inherit"},
                             {u"background-position-horizontal", "inherit"}, {u"background-position-vertical", "inherit"}}},
    Case{u"inherit", true, {{u"background-image", "inherit"}, {u"background-position", "inherit"}}},
    Case{u"url(a.png) no-repeat left top", false,
         {{u"background-repeat", "no-repeat"}, {u"background-position-horizontal", "left"},
          {u"background-position-vertical", "top"}, {u"background-attachment", "scroll"},
          {u"background-origin", "padding-box"}, {u"background-clip", "padding-box"}}},
    Case{u"url(a.png) 10px", false,
         {{u"background-position-horizontal", "10px"}, {u"background-position-vertical", "center"}}},
    Case{u"url(a.png) top", false,
         {{u"background-position-horizontal", "center"}, {u"background-position-vertical", "top"}}},
    Case{u"left 10px top 20px", false,
         {{u"background-position-horizontal", "left 10px"}, {u"background-position-vertical", "top 20px"}}},
    Case{u"left 10px 20px", false,
         {{u"background-position-horizontal", "left 10px"}, {u"background-position-vertical", "20px"}}},
    Case{u"10px 20px 30px", false, {}},
    Case{u"top 10px", false, {}},
    Case{u"left right", false, {}},
    Case{u"center center center", false, {}},
    Case{u"red url(a.png), url(b.png)", true, {}},
    Case{u"url(a.png), red url(b.png)", true, {{u"background-color", "red"}}},
    Case{u"url(a.png) / 50% auto", true, {{u"background-size", "50% auto"}}},
    // background-size takes the two keywords, so the shorthand does too.
    Case{u"url(a.png) / contain", true, {{u"background-size", "contain"}}},
    Case{u"url(a.png) / cover no-repeat", true, {{u"background-size", "cover"}, {u"background-repeat", "no-repeat"}}},
    Case{u"url(a.png) / 10px 20px 30px", true,
         {{u"background-size", "10px 20px"}, {u"background-position", "30px center"}}},
    Case{u"repeat-x", false, {{u"background-repeat", "repeat-x repeat-x"}}},
    Case{u"repeat no-repeat", false, {{u"background-repeat", "repeat no-repeat"}}},
    Case{u"repeat-x repeat", false, {}},
    Case{u"repeat repeat-x", false, {}},
    Case{u"content-box", false, {{u"background-origin", "content-box"}, {u"background-clip", "content-box"}}},
    Case{u"padding-box content-box", false,
         {{u"background-origin", "padding-box"}, {u"background-clip", "content-box"}}},
    Case{u"padding-box content-box border-box", false, {}},
    Case{u"url(a.png)", true, {{u"background-clip", "border-box"}, {u"background-position", "0% 0%"}}},
    Case{u"url(a.png) left top, url(b.png) right bottom", true,
         {{u"background-position", "left top,right bottom"}, {u"background-repeat", "repeat,repeat"}}},
    Case{u"url(a.png),", true, {{u"background-image", "url('a.png'),none"}, {u"background-attachment", "scroll,scroll"}}},
    Case{u"none none", false, {}},
    Case{u"url(a.png) url(b.png)", true, {}},
    Case{u"auto", false, {{u"background-image", "auto"}}},
    Case{u"fixed scroll", false, {}}
));
// clang-format on

TEST(BackgroundShorthand, AnEmptyListIsOneLayerOfDefaults)
{
    ZuValue result = ZuValue::makeCompound();
    // The call returns false here and fills the result all the same, so false does not mean that
    // nothing was written.
    EXPECT_FALSE(FPRefiner::expandBackgroundShorthand({}, name::ns_css, result));
    EXPECT_EQ(utf8(result.getNamedItem(name::background_image).toString()), "none");
    // The clip default depends on the namespace passed in: border-box for CSS, while the XSL-FO
    // cases above get padding-box from a value that names no box.
    EXPECT_EQ(utf8(result.getNamedItem(name::background_clip).toString()), "border-box");
}

} // namespace
} // namespace GyrEngine::testing
