// Expressions: arithmetic and units, lists, the CSS-wide keywords, the property corrections, and the values that
// are refused outright (nesting too deep, a zero divisor).
#include "EvaluatorTestObject.h"

namespace GyrEngine::testing {
namespace {

// Runs property texts through FPEvaluator and compares the text or the structure of what comes
// back. A TestObject supplies what an evaluation may ask for, such as explicit, inherited and
// initial values or percentage references, and its css flag selects between the XSL and the CSS
// rules. Three outcomes are kept apart: a computed value, the given text where it forms no valid
// expression, and null where the value is refused. The references and parents must be set before
// the evaluation, and errors add up over all the cases that share an object.
TEST(EvaluatorExpression, ArithmeticAndUnits)
{
    TestObject object;
    // What a percentage refers to depends on the property: 150% of 10pt is 15pt for the font size,
    // and 50% of 100pt plus 2pt is 52pt for the margin.
    TestObject::set(object.percentageReferences, fp::font_size, pt(10));
    TestObject::set(object.percentageReferences, fp::margin_top, pt(100));
    // Units are brought to points before they are combined: 6pc and 1in are both 72pt, so their
    // difference is 0pt. Products bind tighter than sums, so 1pt + 2pt * 3 is 7pt. Where the
    // expected text equals the input, the evaluator gave up on the expression and kept the text.
    expectAll(object, {
                          {"product", fp::margin_top, u"2pt * 3", "6pt"},
                          {"quotient", fp::margin_top, u"10pt div 4", "2.5pt"},
                          {"remainder", fp::column_count, u"7 mod 3", "1"},
                          {"mixed units", fp::margin_top, u"1in + 36pt", "108pt"},
                          {"mixed units, difference", fp::margin_top, u"6pc - 1in", "0pt"},
                          {"precedence", fp::margin_top, u"1pt + 2pt * 3", "7pt"},
                          {"parentheses", fp::margin_top, u"(1pt + 2pt) * 3", "9pt"},
                          {"negated group", fp::margin_top, u"-(2pt + 1pt)", "-3pt"},
                          {"double negation", fp::margin_top, u"- -2pt", "2pt"},
                          {"subtraction without blanks", fp::margin_top, u"3pt-2pt", "1pt"},
                          {"an absolute length in points", fp::margin_top, u"1in", "72pt"},
                          {"a plain number unchanged", fp::column_count, u"3", "3"},
                          {"percentage of the reference", fp::font_size, u"150%", "15pt"},
                          {"percentage in a sum", fp::margin_top, u"50% + 2pt", "52pt"},
                          {"unary plus is no XSL", fp::margin_top, u"+2pt", "+2pt"},
                          {"two lengths multiplied", fp::margin_top, u"3pt * 2pt", "3pt * 2pt"},
                          {"a slash ends an XSL expression", fp::margin_top, u"10pt / 2", "10pt / 2"},
                          {"a missing operand", fp::margin_top, u"2pt +", "2pt +"},
                          {"a missing parenthesis", fp::margin_top, u"(2pt + 1pt", "(2pt + 1pt"},
                          {"the empty text", fp::margin_top, u"", ""},
                          {"a number where no arithmetic is taken", fp::font_family, u"12", "12"},
                      });
    // The texts left unevaluated in the table count as no error.
    EXPECT_TRUE(object.errors.empty());
}

TEST(EvaluatorExpression, ListsJoinTheirItems)
{
    TestObject object;
    // The blanks around a sign decide its meaning. A blank before it and none after starts a new
    // item, so "1pt -2pt" stays a list, while "1pt - 2pt" and "1pt-2pt" give -1pt. Inside
    // parentheses no list can form, so "(1pt -2pt) 3pt" becomes -1pt and 3pt. A pica is 12pt, and
    // each item of the list is converted by itself.
    expectAll(object, {
                          {"a sign after a blank starts an item", fp::margin, u"1pt -2pt", "1pt -2pt"},
                          {"a sign between blanks subtracts", fp::margin, u"1pt - 2pt", "-1pt"},
                          {"a sign without blanks subtracts", fp::margin, u"1pt-2pt", "-1pt"},
                          {"inside parentheses a sign subtracts", fp::margin, u"(1pt -2pt) 3pt", "-1pt 3pt"},
                          {"items are evaluated one by one", fp::margin, u"1pt+1pt 1pc 3pt", "2pt 12pt 3pt"},
                          {"commas stay beside the item before", fp::font_family, u"a ,b,   c", "a, b, c"},
                          {"an item that does not evaluate keeps the text", fp::margin, u"1pt (2pt", "1pt (2pt"},
                          {"no list where the property takes one value", fp::margin_top, u"1pt 2pt", "1pt 2pt"},
                      });
}

TEST(EvaluatorExpression, ContentItemsJoinWithoutSeparators)
{
    TestObject object;
    object.css = true;
    // The blank between the strings only separates them in the source. Kept in the value, it would
    // show up as a space in the generated text.
    EXPECT_EQ("ab", utf8(evaluate(object, FPName(name::content, true), u"'a' 'b'").toString()));
}

TEST(EvaluatorExpression, TransformOriginOnCSSElementsIsAList)
{
    TestObject object;
    object.css = true;
    const FPName origin(name::transform_origin, true);
    const ZuValue two = evaluate(object, origin, u"1pt 2pt");
    ASSERT_TRUE(two.isList());
    EXPECT_EQ(2, two.getArrayCount());
    // A single length is wrapped in a list as well, so code that reads this property can count and
    // index items without a case for one value.
    const ZuValue one = evaluate(object, origin, u"3pt");
    ASSERT_TRUE(one.isList());
    EXPECT_EQ(1, one.getArrayCount());
}

// Lists are shared between copies: an evaluation that builds on an object's list must leave the object's alone.
TEST(EvaluatorExpression, ListsOfTheObjectAreNotChanged)
{
    TestObject parent, object;
    parent.css = object.css = true;
    object.parent = &parent;
    const FPName origin(name::transform_origin, true);
    // Adding an item to the single length makes it a list of two.
    ZuValue parentOrigin = pt(1);
    parentOrigin.addItem(pt(2));
    TestObject::set(parent.explicitValues, origin, parentOrigin);
    // The first call just returns the parent's list. The second has to add 3pt to it, which gives
    // three items and is where the parent's value could be changed by mistake.
    EXPECT_EQ(2, evaluate(object, origin, u"from-parent()").getArrayCount());
    EXPECT_EQ(3, evaluate(object, origin, u"from-parent() 3pt").getArrayCount());
    // This local value was the source of the one stored in the parent, so a third item added in
    // shared storage would show here.
    EXPECT_EQ(2, parentOrigin.getArrayCount());
}

TEST(EvaluatorExpression, CalcOnCSSElements)
{
    TestObject object;
    object.css = true;
    const FPName width(name::width, true);
    // A percentage can be scaled by a plain number without knowing its reference: 50% * 3 is 150%
    // and 50% / 2 is 25%.
    EXPECT_EQ("150%", textOf(evaluate(object, width, u"calc(50% * 3)")));
    EXPECT_EQ("25%", textOf(evaluate(object, width, u"calc(50% / 2)")));
    // A length divided or multiplied by a length is no length, so the whole calc() is kept as
    // text.
    EXPECT_EQ("calc(10pt / 2pt)", utf8(evaluate(object, width, u"calc(10pt / 2pt)").toString()));
    EXPECT_EQ("calc(3pt * 2pt)", utf8(evaluate(object, width, u"calc(3pt * 2pt)").toString()));
    // A unary plus is accepted on CSS elements, whereas the same text stays unevaluated on an XSL
    // object.
    EXPECT_EQ("2pt", textOf(evaluate(object, width, u"+2pt")));

    // A percentage and a length are kept as terms, to be summed against the reference later.
    const ZuValue terms = evaluate(object, width, u"calc(50% - 10pt)");
    ASSERT_TRUE(terms.isList());
    ASSERT_EQ(2, terms.getArrayCount());
    EXPECT_EQ("50%", textOf(terms.getNthItem(0)));
    // The subtraction is stored in the sign of the term, so that adding up the terms is enough.
    EXPECT_EQ("-10pt", textOf(terms.getNthItem(1)));
    // Half of the reference 400 is 200, and 200 - 10 is 190.
    EXPECT_FLOAT_EQ(190, terms.sumItem(400).getRealValue());
}

TEST(EvaluatorExpression, WideKeywordsOnXSLObjects)
{
    TestObject parent, object;
    object.parent = &parent;
    // Only the parent has a margin, so 7pt can come from nowhere else. Of the three keywords,
    // inherit alone is resolved on an XSL object; the other two come back as keywords.
    TestObject::set(parent.explicitValues, fp::margin_top, pt(7));
    EXPECT_EQ("7pt", textOf(evaluate(object, fp::margin_top, u"inherit")));
    EXPECT_EQ("initial", textOf(evaluate(object, fp::margin_top, u"initial")));
    EXPECT_EQ("unset", textOf(evaluate(object, fp::margin_top, u"unset")));
    // The parent sets no id here, and the keyword gives null instead of remaining in the value.
    EXPECT_EQ("null", textOf(evaluate(object, fp::id, u"inherit")));
}

TEST(EvaluatorExpression, WideKeywordsOnCSSElements)
{
    // The parents form a chain from child over pseudo and element up to root.
    TestObject root, element, pseudo, child;
    for (TestObject* object : {&root, &element, &pseudo, &child})
        object->css = true;
    root.root = true;
    element.parent = &root;
    pseudo.parent = &element;
    pseudo.pseudo = true;
    child.parent = &pseudo;
    const FPName color(name::color, true), marginTop(name::margin_top, true);
    // The inherited and the initial colour differ, so a result shows which of them was read. The
    // margin gets only an initial value on the child, because unset must take that one for a
    // property that is not inherited.
    TestObject::set(child.inherited, color, ZuValue(ZuColor(0xFF112233u)));
    TestObject::set(child.initial, marginTop, pt(0));
    TestObject::set(child.initial, color, ZuValue(ZuColor(0xFF000000u)));
    TestObject::set(root.explicitValues, marginTop, pt(3));
    TestObject::set(element.explicitValues, marginTop, pt(5));

    EXPECT_EQ(ZuColor(0xFF112233u), evaluate(child, color, u"unset").getColorValue()) << "inherited";
    EXPECT_EQ("0pt", textOf(evaluate(child, marginTop, u"unset"))) << "not inherited";
    EXPECT_EQ("0pt", textOf(evaluate(child, marginTop, u"default")));
    EXPECT_EQ("0pt", textOf(evaluate(child, marginTop, u"initial")));
    EXPECT_EQ(ZuColor(0xFF000000u), evaluate(child, color, u"initial").getColorValue());

    // The pseudo-element that does not set the property passes on its parent's value.
    EXPECT_EQ("5pt", textOf(evaluate(child, marginTop, u"inherit")));
    // Once the pseudo-element sets the margin itself, its 9pt hides the 5pt of the element above
    // it.
    TestObject::set(pseudo.explicitValues, marginTop, pt(9));
    EXPECT_EQ("9pt", textOf(evaluate(child, marginTop, u"inherit")));

    // A keyword inherited from the root's child falls back on the root's initial value.
    TestObject::set(root.explicitValues, marginTop, keyword(u"inherit"));
    // This 1pt occurs nowhere else in the chain: the root's explicit 3pt has just been replaced by
    // the keyword, and the element's own 5pt is not consulted.
    TestObject::set(root.initial, marginTop, pt(1));
    EXPECT_EQ("1pt", textOf(evaluate(element, marginTop, u"inherit")));
}

TEST(EvaluatorExpression, CurrentColorForColorIsTheInheritedColor)
{
    TestObject object;
    // For the color property itself, currentcolor would refer to the value being computed, so the
    // inherited colour answers.
    TestObject::set(object.inherited, fp::color, ZuValue(ZuColor(0xFF0000FFu)));
    EXPECT_EQ(ZuColor(0xFF0000FFu), evaluate(object, fp::color, u"currentcolor").getColorValue());
    // A colour keyword stays a keyword where no colour is taken.
    EXPECT_EQ("red", textOf(evaluate(object, fp::font_style, u"red")));
}

TEST(EvaluatorExpression, PropertyCorrections)
{
    TestObject xsl, css;
    css.css = true;
    // An XML name cannot start with a digit, so an XSL id of "12" becomes null while "a1" passes.
    // A CSS element accepts the digits and gets them as a name, and xml:id keeps its text in
    // either form.
    EXPECT_EQ("null", textOf(evaluate(xsl, fp::id, u"12")));
    EXPECT_EQ("a1", textOf(evaluate(xsl, fp::id, u"a1")));
    const ZuValue cssId = evaluate(css, fp::id, u"12");
    ASSERT_TRUE(cssId.isName());
    EXPECT_EQ("12", utf8(cssId.toString()));
    EXPECT_EQ("12", utf8(evaluate(xsl, fp::xml_id, u"12").toString()));

    FPEvaluator evaluator(&xsl);
    // The quoted "2" is corrected to the plain number 2 for this property.
    const ZuValue spanned = evaluator.evalProperty(ZuValue(UnicodeString(u"2"), ZuUnitType::quotedString),
                                                   fp::number_rows_spanned, nullptr);
    EXPECT_TRUE(spanned.isPlainNumber());
    EXPECT_EQ(2, spanned.getIntegerValue());

    // Preset to true, so the false below shows that the evaluator writes the flag. A max call on
    // this plain XSL evaluator does not raise it.
    bool usedFunction = true;
    evaluator.evalProperty(raw(u"max(1, 2)"), fp::column_count, &usedFunction);
    EXPECT_FALSE(usedFunction);
}

TEST(EvaluatorExpression, CompoundsAreEvaluatedPerComponent)
{
    TestObject object;
    ZuValue space = ZuValue::makeCompound();
    // The components hold unevaluated text. Each is computed separately under the same property:
    // 1pt + 1pt gives 2pt and 2pt * 2 gives 4pt.
    space.setNamedItem(name::minimum, raw(u"1pt + 1pt"));
    space.setNamedItem(name::optimum, raw(u"2pt * 2"));
    FPEvaluator evaluator(&object);
    const ZuValue result = evaluator.evalProperty(space, fp::space_before, nullptr);
    EXPECT_EQ("2pt", textOf(result.getNamedItem(name::minimum)));
    EXPECT_EQ("4pt", textOf(result.getNamedItem(name::optimum)));
    EXPECT_EQ("1pt + 1pt", utf8(space.getNamedItem(name::minimum).toString())) << "the given value is not changed";
}

// Nesting is capped, so that no document can exhaust the stack; a deeper value is refused as invalid.
TEST(EvaluatorExpression, NestingDeeperThanTheCapIsRefused)
{
    // Wraps 1pt in the given number of parentheses: a depth of 2 gives "((1pt))".
    auto nested = [](int depth) {
        UnicodeString text;
        for (int i = 0; i < depth; ++i)
            text += u"(";
        text += u"1pt";
        for (int i = 0; i < depth; ++i)
            text += u")";
        return text;
    };
    TestObject object;
    FPEvaluator evaluator(&object);
    // A depth equal to the cap is still accepted, so the limit is inclusive.
    EXPECT_EQ("1pt", textOf(evaluator.evalProperty(ZuValue(nested(FPEvaluator::s_maxDepth)), fp::margin_top, nullptr)));
    EXPECT_TRUE(object.errors.empty());

    // The refusal yields one error, not one for each level that is left on the way out.
    EXPECT_TRUE(evaluator.evalProperty(ZuValue(nested(100000)), fp::margin_top, nullptr).isNull());
    EXPECT_EQ(std::vector{code(QmEngineErrorCode::InvalidPropertyValue)}, object.errors);

    // Calls count too, and the evaluator is whole again afterwards.
    object.errors.clear();
    UnicodeString calls;
    // These 1000 calls must exceed the cap. If s_maxDepth were raised far enough, the text would
    // become valid and this case would fail.
    for (int i = 0; i < 1000; ++i)
        calls += u"abs(";
    calls += u"1pt";
    for (int i = 0; i < 1000; ++i)
        calls += u")";
    EXPECT_TRUE(evaluator.evalProperty(ZuValue(calls), fp::margin_top, nullptr).isNull());
    EXPECT_EQ(1u, object.errors.size());
    // A refused value must leave the depth at zero. Any level left over would shrink the room for
    // the next value, which the same evaluator computes on the line after.
    EXPECT_EQ(0, evaluator.getDepth());
    EXPECT_EQ("3pt", textOf(evaluator.evalProperty(raw(u"abs(-3pt)"), fp::margin_top, nullptr)));

    // A run of signs is no nesting, however long.
    UnicodeString signs;
    // The number of signs is even, so they cancel out and 2pt remains; one more would give -2pt.
    for (int i = 0; i < 100000; ++i)
        signs += u"- ";
    signs += u"2pt";
    EXPECT_EQ("2pt", textOf(evaluator.evalProperty(ZuValue(signs), fp::margin_top, nullptr)));
}

TEST(EvaluatorExpression, AZeroDivisorIsRefused)
{
    // The divisor counts by its value, not its spelling: 2 - 2 is zero only once computed, and 0.0
    // is zero too. Within max, the bad argument refuses the whole value and not just that
    // argument. The last field is not read by the loop, which expects null throughout.
    const Case cases[] = {
        {"div", fp::margin_top, u"10pt div 0", ""},
        {"div by a zero sum", fp::margin_top, u"10pt div (2 - 2)", ""},
        {"mod", fp::column_count, u"7 mod 0", ""},
        {"inside a function", fp::margin_top, u"max(1pt, 1pt div 0.0)", ""},
    };
    for (const Case& c : cases) {
        // A new object for each case, so the list holds the one error of that case.
        TestObject object;
        EXPECT_TRUE(evaluate(object, c.property, c.text).isNull()) << c.what;
        EXPECT_EQ(std::vector{code(QmEngineErrorCode::InvalidPropertyValue)}, object.errors) << c.what;
    }
    TestObject css;
    css.css = true;
    // On a CSS element a percentage divided by zero is refused in the same way; only the number of
    // errors is checked here, not the code.
    EXPECT_TRUE(evaluate(css, FPName(name::width, true), u"calc(50% / 0)").isNull());
    EXPECT_EQ(1u, css.errors.size());
}

} // namespace
} // namespace GyrEngine::testing
