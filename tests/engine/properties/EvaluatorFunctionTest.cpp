// Function calls: numeric functions, the from-functions, lists, counters, attributes, content and the calls that
// stay text.
#include "EvaluatorTestObject.h"

namespace GyrEngine::testing {
namespace {

// Evaluates property texts that contain function calls, and checks either the resulting value or
// what the call left behind in the TestObject. Functions that depend on their surroundings, such
// as counters, attributes and inherited values, get their answers from that object, which also
// records the names, types, fallbacks and counter styles it was given. A call that cannot be
// evaluated for its property usually comes back as the given text, so many cases expect their own
// input. The records last from one evaluation to the next, so the tests clear them, index them or
// read them right after the call.
TEST(EvaluatorFunction, NumericFunctions)
{
    TestObject object;
    // max compares its first two arguments only, so the 9 in max(3, 5, 9) has no effect. Lengths
    // are compared after conversion: 1in is 72pt and exceeds 50pt. A half is rounded up, 2.5 to 3.
    // Arguments may be expressions and calls may be operands: 2 * abs(-1pt) + 1pt is 2pt + 1pt.
    expectAll(object, {
                          {"max", fp::column_count, u"max(3, 5)", "5"},
                          {"min", fp::column_count, u"min(3, 5)", "3"},
                          {"max reads two arguments", fp::column_count, u"max(3, 5, 9)", "5"},
                          {"max of lengths in two units", fp::margin_top, u"max(1in, 50pt)", "72pt"},
                          {"abs", fp::margin_top, u"abs(-2pt)", "2pt"},
                          {"floor", fp::column_count, u"floor(2.7)", "2"},
                          {"ceiling", fp::column_count, u"ceiling(2.1)", "3"},
                          {"round", fp::column_count, u"round(2.5)", "3"},
                          {"arguments are expressions", fp::margin_top, u"max(1pt + 1pt, 3pt - 2pt)", "2pt"},
                          {"a call inside an expression", fp::margin_top, u"2 * abs(-1pt) + 1pt", "3pt"},
                          {"a missing separator", fp::column_count, u"max(3 5)", "max(3 5)"},
                          {"an unclosed call", fp::column_count, u"max(3, 5", "max(3, 5"},
                          {"no function of that name", fp::margin_top, u"bogus(1pt)", "bogus(1pt)"},
                          {"a CSS-only name in XSL", fp::margin_top, u"rotateY(1deg)", "rotateY(1deg)"},
                      });
}

TEST(EvaluatorFunction, PropertyValueFunctions)
{
    TestObject parent, object;
    object.parent = &parent;
    // The two widths differ so that a result shows which property was read from the parent. The
    // font size is set only as an inherited value, out of reach of from-parent().
    TestObject::set(parent.explicitValues, fp::border_start_width, pt(4));
    TestObject::set(parent.explicitValues, fp::margin_top, pt(6));
    TestObject::set(object.inherited, fp::font_size, pt(11));
    // A property named as argument replaces the one being evaluated:
    // from-parent(border-start-width) gives 4pt for the margin, not its own 6pt. Results are
    // operands like any length, so 6pt * 2 is 12pt and 36pt + 4pt is 40pt. Expected texts such as
    // "nearest margin-top" tell which function was asked and for which property. Some functions
    // belong to certain properties, so proportional-column-width() stays text on a margin.
    expectAll(
        object,
        {
            {"from-parent of the property", fp::border_start_width, u"from-parent()", "4pt"},
            {"from-parent of another property", fp::margin_top, u"from-parent(border-start-width)", "4pt"},
            {"a shorthand argument is ignored", fp::border_start_width, u"from-parent(border)", "4pt"},
            {"on a shorthand the call stays text", fp::border, u"from-parent()", "from-parent()"},
            {"in an expression", fp::margin_top, u"from-parent() * 2", "12pt"},
            {"inherited-property-value", fp::font_size, u"inherited-property-value()", "11pt"},
            {"from-nearest-specified-value", fp::margin_top, u"from-nearest-specified-value()", "nearest margin-top"},
            {"from-table-column", fp::margin_top, u"from-table-column(margin-top)", "column margin-top"},
            {"merge-property-values", fp::margin_top, u"merge-property-values()", "merged margin-top"},
            {"from-page-master-region", fp::writing_mode, u"from-page-master-region()", "region writing-mode"},
            {"from-page-master-region takes no argument", fp::writing_mode, u"from-page-master-region(writing-mode)",
             "from-page-master-region(writing-mode)"},
            {"body-start", fp::start_indent, u"body-start()", "36pt"},
            {"label-end", fp::end_indent, u"label-end()", "20pt"},
            {"body-start in a sum", fp::start_indent, u"body-start() + 4pt", "40pt"},
            {"proportional-column-width", fp::column_width, u"proportional-column-width(2)", "20pt"},
            {"proportional-column-width elsewhere", fp::margin_top, u"proportional-column-width(2)",
             "proportional-column-width(2)"},
        });
}

TEST(EvaluatorFunction, RectanglesRepeatAndTransforms)
{
    TestObject object;
    // The sides are read in the order top, right, bottom, left and stored as named items under
    // inset.
    const ZuValue clip = evaluate(object, fp::clip, u"rect(1pt 2pt 3pt 4pt)");
    const ZuValue& sides = clip.getNamedItem(name::inset);
    EXPECT_EQ("1pt", textOf(sides.getNamedItem(name::top)));
    EXPECT_EQ("2pt", textOf(sides.getNamedItem(name::right)));
    EXPECT_EQ("3pt", textOf(sides.getNamedItem(name::bottom)));
    EXPECT_EQ("4pt", textOf(sides.getNamedItem(name::left)));
    // The sides may be separated by commas as well as by blanks, and inset() fills the same named
    // item as rect().
    EXPECT_FALSE(evaluate(object, fp::clip, u"inset(1pt, 2pt, 3pt, 4pt)").getNamedItem(name::inset).isNull());
    EXPECT_TRUE(evaluate(object, fp::clip, u"rect(1pt 2pt 3pt)").isString()) << "three sides are no rectangle";

    TestObject css;
    css.css = true;
    // A single transform is put together again from its evaluated arguments: 1turn becomes 360deg,
    // and the blank after the comma in scale(2, 3) is lost. A list of transforms is not taken
    // apart, so its blanks survive. repeat() is treated as a function only for the border-clip
    // properties.
    expectAll(
        css,
        {
            {"repeat in border-clip", FPName(name::border_clip_top, true), u"repeat(1pt 2pt)", "repeat( 1pt 2pt )"},
            {"repeat elsewhere", FPName(name::margin_top, true), u"repeat(1pt)", "repeat(1pt)"},
            {"a transform stays text", FPName(name::transform, true), u"scale(2, 3)", "scale(2,3)"},
            {"its arguments are evaluated", FPName(name::transform, true), u"rotateZ(1turn)", "rotateZ(360deg)"},
            {"several transforms are left to the transform code", FPName(name::transform, true),
             u"rotate(45deg) scale(2, 3)", "rotate(45deg) scale(2, 3)"},
        });
}

TEST(EvaluatorFunction, CountersAndGeneratedText)
{
    TestObject object;
    object.css = true;
    const FPName content(name::content, true);
    // The counter c stands at 4, which is iv in lower-roman. The plural forms join the values of
    // nested counters with the given string, 1 and 2 to "1.2" with a point, 3 and 7 to "3-7" with
    // a hyphen.
    expectAll(object, {
                          {"counter", content, u"counter(c)", "4"},
                          {"counter with a style", content, u"counter(c, lower-roman)", "iv"},
                          {"counters", content, u"counters(c, '.')", "1.2"},
                          {"target-counter", content, u"target-counter(url(#a), page)", "7"},
                          {"target-counters", content, u"target-counters(url(#a), page, '-')", "3-7"},
                          {"target-text", content, u"target-text(url(#a))", "Chapter"},
                          {"string", content, u"string(head)", "Running head"},
                      });

    // Without a comma, the style joins the counter's name.
    object.counterNames.clear();
    // The names recorded by the table were cleared just before, so the one entry left belongs to
    // this call. It is a list of both words, not the name c alone.
    evaluate(object, content, u"counter(c lower-roman)");
    ASSERT_EQ(1u, object.counterNames.size());
    ASSERT_TRUE(object.counterNames[0].isList());
    EXPECT_EQ("c lower-roman", utf8(object.counterNames[0].toString()));

    // Inside calc() a counter is a number.
    EXPECT_EQ("8", textOf(evaluate(object, FPName(name::z_index, true), u"calc(counter(c) * 2)")));
}

TEST(EvaluatorFunction, Attr)
{
    TestObject object;
    object.css = true;
    const FPName width(name::width, true);
    // The width is numeric, so the attribute is read as a length although the call names no type.
    EXPECT_EQ("12pt", textOf(evaluate(object, width, u"attr(width)")));
    EXPECT_EQ("numeric", textOf(object.lastAttrType)) << "the type follows from the property";

    evaluate(object, width, u"attr(height, 10pt)");
    EXPECT_EQ("10pt", textOf(object.lastAttrFallback)) << "10pt is no type, so it is the fallback";
    EXPECT_EQ("numeric", textOf(object.lastAttrType));

    // After a blank, px is taken as the type. A percent sign after a comma is a type as well and
    // is passed on under its own name, so it is not mistaken for a fallback.
    evaluate(object, width, u"attr(height px)");
    EXPECT_EQ("px", textOf(object.lastAttrType));
    evaluate(object, width, u"attr(height, %)");
    EXPECT_EQ(ZuName(name::percent_sign), object.lastAttrType.getNameValue());

    // The form that names an ancestor takes its type without a comma too, but nothing else.
    evaluate(object, width, u"ancestor-attr(chapter, height px)");
    EXPECT_EQ("px", textOf(object.lastAttrType));
    // Between the ancestor and the attribute a comma is required. Here the two names run together,
    // so the whole call is kept as text.
    EXPECT_TRUE(evaluate(object, width, u"ancestor-attr(chapter height, px)").isString());

    EXPECT_EQ("red", utf8(evaluate(object, FPName(name::content, true), u"attr(title, red)").toString()))
        << "a string property takes the text";
}

TEST(EvaluatorFunction, Content)
{
    TestObject css;
    css.css = true;
    // The text that content() without an argument returns for this element.
    css.ownText = u"Own text";
    EXPECT_EQ("Own text", utf8(evaluate(css, FPName(name::content, true), u"content()").toString()));
    // With an argument nothing is looked up: the keyword itself is the value.
    EXPECT_EQ("before", textOf(evaluate(css, FPName(name::content, true), u"content(before)")));
    EXPECT_EQ("text", textOf(evaluate(css, fp::string_set, u"content()"))) << "string-set resolves it itself";
    TestObject xsl;
    // On an XSL object, content() is not evaluated and the call is kept.
    EXPECT_EQ("content()", utf8(evaluate(xsl, fp::margin_top, u"content()").toString()));
}

TEST(EvaluatorFunction, UrlAndGradientsStayText)
{
    TestObject object;
    const ZuValue uri = evaluate(object, fp::src, u"url(images/a.png)");
    // The unit marks the value as an address, while its text has neither the function name nor the
    // parentheses.
    EXPECT_EQ(ZuUnitType::uri, uri.getUnit());
    EXPECT_EQ("images/a.png", utf8(uri.toString()));
    EXPECT_EQ("a b.png", utf8(evaluate(object, fp::src, u"url('a b.png')").toString())) << "quotes are not the address";

    const FPName image(name::background_image);
    // The closing parenthesis of the nested rgb() does not end the gradient. Its arguments are not
    // evaluated either: both colours come back exactly as written.
    EXPECT_EQ("linear-gradient(to right, rgb(1, 2, 3), red)",
              utf8(evaluate(object, image, u"linear-gradient(to right, rgb(1, 2, 3), red)").toString()));
    EXPECT_EQ("repeating-radial-gradient(red",
              utf8(evaluate(object, image, u"repeating-radial-gradient(red").toString()))
        << "unclosed: the given text";
}

TEST(EvaluatorFunction, SymbolsRegistersACounterStyle)
{
    TestObject object;
    // The name the object hands out when a style is registered. It becomes the value of the
    // property, so the format refers to the style by name.
    object.registeredStyleName = ZuName(UnicodeString(u"anonymous-style-1"));
    const ZuValue style = evaluate(object, fp::format, u"symbols(cyclic '*' '+')");
    EXPECT_EQ("anonymous-style-1", textOf(style));
    ASSERT_EQ(1u, object.counterStyles.size());
    // This reference is read only before the next evaluation, which adds to counterStyles and may
    // move its elements.
    const auto& cyclic = object.counterStyles[0];
    EXPECT_EQ(ZuName(name::cyclic), cyclic.system);
    ASSERT_EQ(2u, cyclic.symbols.size());
    EXPECT_EQ("*", utf8(cyclic.symbols[0].text));
    EXPECT_EQ("+", utf8(cyclic.symbols[1].text));
    // symbols() has no way to give a fallback or a suffix, so these are the defaults: decimal, and
    // a single blank after the symbol.
    EXPECT_EQ(ZuName(name::decimal), cyclic.fallback);
    EXPECT_EQ(" ", utf8(cyclic.suffix));

    // With no system named, the style is symbolic. Strings and images may be mixed; for an image
    // the text holds its address.
    evaluate(object, fp::format, u"symbols('a' url(star.png))");
    ASSERT_EQ(2u, object.counterStyles.size());
    const auto& symbolic = object.counterStyles[1];
    EXPECT_EQ(ZuName(name::symbolic), symbolic.system);
    ASSERT_EQ(2u, symbolic.symbols.size());
    EXPECT_FALSE(symbolic.symbols[0].isImage);
    EXPECT_TRUE(symbolic.symbols[1].isImage);
    EXPECT_EQ("star.png", utf8(symbolic.symbols[1].text));

    // An empty name means that nothing was registered, and without a name to refer to the call
    // stays text.
    object.registeredStyleName = ZuName();
    EXPECT_TRUE(evaluate(object, fp::format, u"symbols('a')").isString()) << "no formatter to register it";
}

} // namespace
} // namespace GyrEngine::testing
