// attr(): an attribute read by type, from the element, a named ancestor or a pseudo-element's owner.
#include "CssDisplayFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuUnitType;

TEST(CssAttr, ConvertsByTypeAndFallsBack)
{
    // The inner element has no title of its own, so a title read through it can only come from the
    // ancestor. The value of u carries its own single quotes inside the attribute.
    ParsedFO parsed = parseCssInFlow("p, s { display: block } #x::before { content: attr(title) ' ' }",
                                     R"(<p id="x" title="Tip" w="10" l="10mm" c="red" u="'a b.png'" n="3">)"
                                     R"(<s id="in">t</s></p>)");
    formatPages(parsed);
    const XcssElement* p = cssById(parsed, u"x");
    const XcssElement* in = cssById(parsed, u"in");
    ASSERT_NE(p, nullptr);
    // An empty type asks for the plain text, and an empty ancestor reads the attribute from the
    // element itself.
    struct Case
    {
        const XcssElement* element;
        const char16_t* attribute;
        ZuName type;
        ZuName ancestor;
        std::string expected; // the value's text, with its unit kind
    };
    // Null is answered first, which keeps a missing value ("null") apart from an empty quoted
    // string ("quoted:").
    auto show = [](const ZuValue& value) {
        if (value.isNull())
            return std::string("null");
        // Strings are told apart by their unit, since a quoted string, a url and plain text can
        // hold the same characters. Whatever is neither a colour nor a string, such as a length or
        // an integer, is shown through toString().
        std::string kind = value.isColor()                                                   ? "colour"
                           : value.isString() && value.getUnit() == ZuUnitType::quotedString ? "quoted"
                           : value.isString() && value.getUnit() == ZuUnitType::uri          ? "url"
                           : value.isString()                                                ? "text"
                                                                                             : "value";
        return kind + ":" + utf8(value.isString() ? value.getStringValue() : value.toString());
    };
    // A missing attribute yields null when no type is asked for, but an empty string for string
    // and 0mm for mm. The url type drops the quotes around a b.png, and an ancestor name that
    // matches nothing gives null.
    const Case cases[] = {
        {p, u"title", ZuName(), ZuName(), "text:Tip"},        {p, u"title", name::string, ZuName(), "quoted:Tip"},
        {p, u"missing", name::string, ZuName(), "quoted:"},   {p, u"missing", ZuName(), ZuName(), "null"},
        {p, u"missing", name::mm, ZuName(), "value:0mm"},     {p, u"n", name::integer, ZuName(), "value:3"},
        {p, u"u", name::url, ZuName(), "url:a b.png"},        {in, u"title", ZuName(), ZuName(u"p"), "text:Tip"},
        {in, u"title", ZuName(), ZuName(u"nowhere"), "null"},
    };
    // The fallback passed here is a null value, so the results for missing attributes are the
    // defaults of their types.
    for (const Case& c : cases)
        EXPECT_EQ(show(c.element->attrWithStyleSheet(ZuName(c.attribute), c.type, ZuValue(), c.ancestor, nullptr)),
                  c.expected)
            << utf8(UnicodeString(c.attribute));
    // 10 px at 0.75 pt each.
    const ZuValue px = p->attrWithStyleSheet(ZuName(u"w"), name::px, ZuValue(), ZuName(), nullptr);
    EXPECT_NEAR(px.getRealValue(ZuUnitType::pt), 7.5, 1e-6);
    // A value with its own unit keeps it.
    const ZuValue mm = p->attrWithStyleSheet(ZuName(u"l"), name::px, ZuValue(), ZuName(), nullptr);
    // 10mm is about 28.35pt; had the requested px replaced the attribute's own unit, the result
    // would be 7.5pt as above.
    EXPECT_NEAR(mm.getRealValue(ZuUnitType::pt), 10 * 72 / 25.4, 1e-3);
    EXPECT_TRUE(p->attrWithStyleSheet(ZuName(u"c"), name::color, ZuValue(), ZuName(), nullptr).isColor());
    // A fallback stands in for a missing attribute.
    const ZuValue fallback(UnicodeString(u"none here"), ZuUnitType::quotedString);
    // The same call with a null fallback gives null in the table above, so the text and its quoted
    // kind both come from the fallback.
    EXPECT_EQ(show(p->attrWithStyleSheet(ZuName(u"missing"), ZuName(), fallback, ZuName(), nullptr)),
              "quoted:none here");
    // ::before reads the attributes of its owner.
    EXPECT_EQ(utf8(p->getSelfText(false)), "Tip t");
}

} // namespace
} // namespace GyrEngine::testing
