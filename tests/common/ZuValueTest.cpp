/*
 * Checks the value type that carries numbers with units, names, strings, colours, lists, compounds
 * and counted objects. Most operands are written as text and parsed, so parser and value are
 * tested together, and results are often compared as text because equality alone can hide a change
 * of unit. Copies of a list or compound share one body, which is why several cases write through
 * one value and read through another. Reference counts on a map show when a body is let go; the
 * values sit in inner blocks so that they are gone before the last count.
 */
#include "common/ZuValue.h"

#include "Utf8.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuStringUtil.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ZuCommonNS;

namespace {

// Parses with the parser's default arguments; cases that depend on the grammar call
// ZuParser::parse with an explicit type instead.
ZuValue v(const char16_t* text)
{
    return ZuParser::parse(text);
}

} // namespace

struct ArithmeticCase
{
    const char16_t* left;
    // One of + - * / %; any other character would leave the left operand as it is, since the
    // switch has no default.
    char op;
    const char16_t* right;
    const char* expected; // toString of the result; "null" for the null value
};

class ZuValueArithmetic : public testing::TestWithParam<ArithmeticCase>
{
};

TEST_P(ZuValueArithmetic, GivesTheResultOrNull)
{
    const ArithmeticCase& c = GetParam();
    ZuValue left = v(c.left);
    const ZuValue right = v(c.right);
    switch (c.op) {
    case '+':
        left += right;
        break;
    case '-':
        left -= right;
        break;
    case '*':
        left *= right;
        break;
    case '/':
        left /= right;
        break;
    case '%':
        left %= right;
        break;
    }
    if (std::string(c.expected) == "null")
        EXPECT_TRUE(left.isNull()) << utf8(left.toString());
    else
        EXPECT_EQ(utf8(left.toString()), c.expected);
}

// Alike units are kept, and lengths in different units meet in points: 1in + 72pt is 72 + 72 =
// 144pt. Angles here keep the left unit: 90deg + 0.5turn is 90 + 180 = 270deg. A length divided by
// a length is a plain number, 72 / 36 = 2, and a remainder takes the sign of the left operand, so
// -7 % 3 is -1. An em cannot be added to points because its size depends on a font.
INSTANTIATE_TEST_SUITE_P(
    Table, ZuValueArithmetic,
    testing::Values(ArithmeticCase{u"1pt", '+', u"2pt", "3pt"}, ArithmeticCase{u"1cm", '+', u"1cm", "2cm"},
                    ArithmeticCase{u"1in", '+', u"72pt", "144pt"}, ArithmeticCase{u"1in", '-', u"1in", "0in"},
                    ArithmeticCase{u"2", '+', u"3", "5"}, ArithmeticCase{u"1.5", '+', u"1", "2.5"},
                    ArithmeticCase{u"2pt", '*', u"3", "6pt"}, ArithmeticCase{u"3", '*', u"2mm", "6mm"},
                    ArithmeticCase{u"50%", '*', u"3", "150%"}, ArithmeticCase{u"200pt", '*', u"50%", "100pt"},
                    ArithmeticCase{u"7", '/', u"2", "3.5"}, ArithmeticCase{u"6", '/', u"2", "3"},
                    ArithmeticCase{u"10pt", '/', u"4", "2.5pt"}, ArithmeticCase{u"1in", '/', u"36pt", "2"},
                    ArithmeticCase{u"7", '%', u"3", "1"}, ArithmeticCase{u"10pt", '%', u"3pt", "1pt"},
                    ArithmeticCase{u"-7", '%', u"3", "-1"}, ArithmeticCase{u"90deg", '+', u"0.5turn", "270deg"},
                    // impossible combinations
                    ArithmeticCase{u"10pt", '/', u"0", "null"}, ArithmeticCase{u"10", '%', u"0", "null"},
                    ArithmeticCase{u"10pt", '+', u"auto", "null"}, ArithmeticCase{u"2pt", '*', u"3pt", "null"},
                    ArithmeticCase{u"1pt", '+', u"1em", "null"}, ArithmeticCase{u"1pt", '+', u"2", "null"},
                    ArithmeticCase{u"1pt", '+', u"1s", "null"}, ArithmeticCase{u"3", '/', u"2pt", "null"},
                    ArithmeticCase{u"'a'", '+', u"'b'", "null"}));

TEST(ZuValue, IntegerArithmeticStaysIntegral)
{
    ZuValue a(6);
    // An exact quotient stays an integer; 7 / 2 in the table above becomes the real 3.5.
    a /= ZuValue(3);
    EXPECT_TRUE(a.isInteger());
    ZuValue big(2147483647);
    big += ZuValue(1);
    EXPECT_TRUE(big.isReal()) << "overflow moves to a real rather than wrapping";
    EXPECT_EQ(big.getRealValue(), 2147483648.0);
}

TEST(ZuValue, NegationRoundingAndComparison)
{
    EXPECT_EQ(utf8((-v(u"2pt")).toString()), "-2pt");
    EXPECT_TRUE((-v(u"auto")).isNull());
    // Halves round upwards, not away from zero: -2.5 gives -2 and 2.5 gives 3, whereas std::round
    // would give -3 for the first.
    EXPECT_EQ(v(u"-2.5").round(), ZuValue(-2.0));
    EXPECT_EQ(v(u"2.5").round(), ZuValue(3.0));
    EXPECT_EQ(v(u"2.7").floor(), ZuValue(2.0));
    EXPECT_EQ(v(u"2.1").ceiling(), ZuValue(3.0));
    EXPECT_EQ(v(u"-3pt").abs(), v(u"3pt"));
    EXPECT_EQ(v(u"1in"), v(u"72pt"));
    EXPECT_EQ(v(u"2"), ZuValue(2.0));
    // A number and a percentage are never equal here, although getRealValue converts one into the
    // other.
    EXPECT_NE(v(u"1"), v(u"100%"));
    EXPECT_TRUE(v(u"1cm") < v(u"1in"));
    // Values that cannot be compared are less in neither direction, so a false result does not
    // mean that the left one is greater or equal.
    EXPECT_FALSE(v(u"1cm") < v(u"auto"));
    EXPECT_FALSE(v(u"auto") < v(u"1cm"));
}

TEST(ZuValue, ReadsNumbersInOtherUnits)
{
    EXPECT_EQ(ZuValue(2).getRealValue(ZuUnitType::percent), 200);
    EXPECT_EQ(v(u"50%").getRealValue(ZuUnitType::number), 0.5);
    EXPECT_NEAR(v(u"1in").getRealValue(ZuUnitType::mm), 25.4, 1e-12);
    EXPECT_NEAR(v(u"180deg").getRealValue(ZuUnitType::rad), M_PI, 1e-12);
    // Without a unit argument the bare number is returned whatever the unit. Asking for points
    // gives NaN, since an em has no fixed size.
    EXPECT_EQ(v(u"3em").getRealValue(), 3);
    EXPECT_TRUE(std::isnan(v(u"3em").getRealValue(ZuUnitType::pt)));
    EXPECT_TRUE(std::isnan(v(u"auto").getRealValue()));
    EXPECT_EQ(v(u"1in").getLengthValue(), 72.0f);
    EXPECT_TRUE(std::isnan(v(u"2em").getLengthValue()));
    EXPECT_TRUE(std::isnan(ZuLength(v(u"auto"))));
    EXPECT_TRUE(std::isnan(ZuLength(ZuValue::NULL_VALUE)));
    EXPECT_EQ(v(u"2.9").getIntegerValue(), 2);
    // Conversion cuts off the fraction towards zero, so this is -2 and not the -3 that floor would
    // give.
    EXPECT_EQ(v(u"-2.9").getIntegerValue(), -2);
    EXPECT_EQ(ZuValue(u"12", ZuUnitType::rawString).getIntegerValue(), 12);
}

TEST(ZuValue, KindsOfUnits)
{
    EXPECT_TRUE(v(u"3mm").isAbsoluteLength());
    EXPECT_TRUE(v(u"3q").isAbsoluteLength());
    // A pixel counts as a length but not as an absolute one, so code that needs a fixed size has
    // to ask isAbsoluteLength.
    EXPECT_FALSE(v(u"3px").isAbsoluteLength());
    EXPECT_FALSE(v(u"3%").isAbsoluteLength());
    EXPECT_TRUE(v(u"3px").isLength());
    EXPECT_FALSE(v(u"3").isLength());
    ZuValue n = v(u"25.4mm");
    // Absolute lengths are turned into points, 25.4mm being one inch or 72pt; the em below is left
    // alone.
    n.normalizeUnit();
    EXPECT_EQ(n.getUnit(), ZuUnitType::pt);
    EXPECT_NEAR(n.getRealValue(), 72.0, 1e-9);
    ZuValue em = v(u"2em");
    em.normalizeUnit();
    EXPECT_EQ(em, v(u"2em"));
}

TEST(ZuValue, EmptinessAndBogusText)
{
    EXPECT_TRUE(ZuValue::NULL_VALUE.isEmpty());
    EXPECT_TRUE(ZuValue(ZuName()).isEmpty());
    EXPECT_TRUE(ZuValue(UnicodeString()).isEmpty());
    EXPECT_FALSE(ZuValue(0).isEmpty());

    UnicodeString bogus;
    // ICU's bogus state is distinct from an empty string. It must survive copying and parsing, and
    // although both count as empty, the two values differ.
    bogus.setToBogus();
    const ZuValue value(bogus);
    const ZuValue copy = value; // NOLINT(performance-unnecessary-copy-initialization): the copy is what is tested
    ASSERT_TRUE(copy.isString());
    EXPECT_TRUE(copy.getStringValue().isBogus());
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_TRUE(ZuParser::parse(bogus).getStringValue().isBogus());
    EXPECT_NE(value, ZuValue(UnicodeString()));
}

TEST(ZuValue, ListsOfItemsAndCalcTerms)
{
    ZuValue none;
    // A null value becomes a list without items, while the scalar 50% below becomes a list with
    // that one item.
    none.makeArray();
    EXPECT_TRUE(none.isList());
    EXPECT_EQ(none.getArrayCount(), 0);

    ZuValue terms = v(u"50%");
    terms.makeArray();
    ZuValue minus = v(u"10pt");
    // Subtraction in a list of terms is expressed by inverting the term before adding it, so the
    // list is a plain sum.
    minus.invertItem();
    terms.addItem(minus);
    ASSERT_EQ(terms.getArrayCount(), 2);
    EXPECT_EQ(terms.getNthItem(1), v(u"-10pt"));
    EXPECT_TRUE(terms.getNthItem(2).isNull());
    // The argument is what percentages refer to: 50% of 200 is 100, less 10 gives 90pt.
    EXPECT_EQ(terms.sumItem(ZuLength(200)), ZuValue(90.0, ZuUnitType::pt));

    // Each term is scaled separately, so percentages stay unresolved: 50% -10pt doubles to 100%
    // -20pt, and a quarter of that is 25% -5pt.
    terms.multipleEachItem(ZuValue(2));
    EXPECT_EQ(utf8(terms.toString()), "100% -20pt");
    terms.devideEachItem(ZuValue(4));
    EXPECT_EQ(utf8(terms.toString()), "25% -5pt");
    terms.invertItem();
    EXPECT_EQ(utf8(terms.toString()), "-25% 5pt");

    EXPECT_EQ(v(u"1in").sumItem(ZuLength(0)), ZuValue(72.0, ZuUnitType::pt));
    // A null value stands for the whole reference length, so 12 comes back; a name such as auto
    // gives NaN.
    EXPECT_EQ(ZuValue::NULL_VALUE.sumItem(ZuLength(12)), ZuValue(12.0, ZuUnitType::pt));
    EXPECT_TRUE(std::isnan(v(u"auto").sumItem(ZuLength(12)).getRealValue()));

    // A scalar answers the list methods as if it were a list of one, so callers need no special
    // case for it.
    EXPECT_EQ(v(u"3pt").getArrayCount(), 1);
    EXPECT_EQ(v(u"3pt").getNthItem(0), v(u"3pt"));
}

TEST(ZuValue, CopiesShareTheirItemsAndCloneDoesNot)
{
    ZuValue stored = ZuValue::makeCompound();
    stored.setNamedItem(name::border_top_width, v(u"1pt"));
    ZuValue copy = stored;
    // Written through the copy but visible in stored, because both refer to one body. Code that
    // wants to change a copy alone must clone it first, as below.
    copy.setNamedItem(name::border_top_style, ZuValue(name::solid));
    EXPECT_EQ(stored.getNamedItem(name::border_top_style), ZuValue(name::solid));

    ZuValue independent = stored.clone();
    independent.setNamedItem(name::border_top_color, ZuValue(name::red));
    EXPECT_FALSE(stored.hasNamedItem(name::border_top_color));
    EXPECT_EQ(independent, independent.clone());

    ZuValue list = ZuValue::makeList();
    ZuValue alias = list;
    alias.addItem(ZuValue(1));
    EXPECT_EQ(list.getArrayCount(), 1);
}

TEST(ZuValue, SetNamedItemOnAScalarKeepsTheScalar)
{
    ZuValue value = v(u"2pt");
    // The first named item turns the scalar into a compound, and the scalar moves under the empty
    // name, from where toString still reads it.
    value.setNamedItem(name::conditionality, ZuValue(name::retain));
    value.setNamedItem(name::precedence, ZuValue(3));
    // Setting a name again replaces its item, so the map ends up with three entries, not four.
    value.setNamedItem(name::conditionality, ZuValue(name::discard));
    ASSERT_TRUE(value.isCompound());
    EXPECT_EQ(value.getNamedItem(ZuName()), v(u"2pt"));
    std::vector<ZuName> order;
    for (const auto& [n, item] : *value.getNamedValueMap())
        order.push_back(n);
    EXPECT_THAT(order, testing::ElementsAre(ZuName(), name::conditionality, name::precedence));
    EXPECT_EQ(value.getNamedItem(name::conditionality), ZuValue(name::discard));
    EXPECT_TRUE(value.getNamedItem(name::length).isNull());
    EXPECT_EQ(utf8(value.toString()), "2pt");
}

TEST(ZuValue, ColoursKeepTheirKindThroughAValue)
{
    const ZuValue white{ZuColor(name::white)};
    EXPECT_TRUE(white.isColor());
    EXPECT_FALSE(white.getColorValue().isNone()) << "opaque white is not 'no colour'";
    // Opaque white has every bit of its word set, so that word cannot double as the sign for no
    // colour.
    EXPECT_EQ(white.getColorValue().getColorWord(), 0xFFFFFFFFu);

    EXPECT_TRUE(ZuValue(ZuColor::noColor()).getColorValue().isNone());
    EXPECT_TRUE(ZuValue(ZuColor::currentColor()).getColorValue().isCurrentColor());

    ZuColor clear;
    clear.setRGB(0, 0, 0, 0);
    EXPECT_EQ(ZuValue(clear).getColorValue(), clear) << "a zero alpha is not 'alpha not given'";

    ZuColor cmyk;
    cmyk.setCMYK(0, 0, 0, 1);
    const ZuValue k(cmyk);
    EXPECT_TRUE(k.isColor());
    EXPECT_TRUE(k.getColorValue().isK100());

    // A name is looked up as a colour when asked for one; the word holds alpha first, then red,
    // green and blue. A name that is no colour gives an invalid colour, not an exception.
    EXPECT_EQ(ZuValue(name::red).getColorValue().getColorWord(), 0xFFFF0000u);
    EXPECT_TRUE(ZuValue(name::block).getColorValue().isInvalid());
}

TEST(ZuValue, CountedObjectsTravelInValues)
{
    auto map = makeZu<ZuNamedValueMap>();
    {
        const ZuValue carried(map);
        EXPECT_EQ(carried.getRCObject(), map.get());
        // One reference is held by map and one by the value; the second goes with the block.
        EXPECT_EQ(map->getRefCount(), 2);
    }
    EXPECT_EQ(map->getRefCount(), 1);
}

// An assignment leaves the value the one assigned, whatever kind each held before, and a counted object carried
// by a value is let go once no value carries it.
TEST(ZuValue, AssignmentOfEveryKindOverEveryKind)
{
    auto map = makeZu<ZuNamedValueMap>();
    {
        // Nine values of different kinds give 81 ordered pairs of before and assigned, among them
        // a kind over itself.
        const ZuValue kinds[] = {ZuValue(),          ZuValue(7),
                                 v(u"2.5pt"),        ZuValue(name::solid),
                                 ZuValue(name::red), ZuValue::delimiter(u','),
                                 v(u"'text'"),       v(u"1pt 2pt"),
                                 ZuValue(map)};
        for (const ZuValue& before : kinds) {
            for (const ZuValue& assigned : kinds) {
                ZuValue value = before;
                value = assigned;
                // Equality does not look at the unit alone, as 1in equals 72pt, so unit and text
                // are compared as well.
                EXPECT_EQ(value, assigned) << utf8(before.toString()) << " then " << utf8(assigned.toString());
                EXPECT_EQ(value.getUnit(), assigned.getUnit());
                EXPECT_EQ(utf8(value.toString()), utf8(assigned.toString()));
                ZuValue moved = std::move(value);
                // The value that was moved into must take a new assignment and let go of what it
                // received.
                moved = ZuValue(1.5);
                EXPECT_EQ(moved, ZuValue(1.5));
            }
            ZuValue self = before;
            // Assigning through a reference keeps compilers from warning about a plain
            // self-assignment.
            const ZuValue& same = self;
            self = same;
            EXPECT_EQ(self, before) << utf8(before.toString()) << " assigned to itself";
            EXPECT_EQ(utf8(self.toString()), utf8(before.toString()));
        }
    }
    EXPECT_EQ(map->getRefCount(), 1);
}

// A value that carries a body assigned to itself, over a value sharing its body, or over the list that holds it stays
// what it was, and each counted object is let go once no value carries it.
TEST(ZuValue, AssignmentOverASharedBodyOrTheListThatHoldsIt)
{
    auto map = makeZu<ZuNamedValueMap>();
    {
        ZuValue carried(map);
        ZuValue& alias = carried;
        carried = alias;
        EXPECT_EQ(carried.getRCObject(), map.get());
        ZuValue sharing = carried; // one body, carrying the map once
        sharing = carried;
        EXPECT_EQ(sharing.getRCObject(), map.get());
        // The two values share one body, and the body holds a single reference, so the count is
        // two and not three.
        EXPECT_EQ(map->getRefCount(), 2);

        ZuValue list = ZuValue::makeList();
        list.addItem(ZuValue(map));
        list.addItem(v(u"2pt"));
        // The assignment drops the list's body, which holds the very item being assigned. The item
        // has to be secured before the old body is released, or its map reference would be lost.
        list = list.getNthItem(0); // the item outlives the list it replaces
        EXPECT_EQ(list.getRCObject(), map.get());
        // The three are map, the body shared by carried and sharing, and the separate body made
        // for the list's item.
        EXPECT_EQ(map->getRefCount(), 3);
        // The list now joins the shared body and its former one is released, taking the count from
        // three to two.
        list = sharing.getNthItem(0); // a scalar is its own first item
        EXPECT_EQ(map->getRefCount(), 2);
    }
    EXPECT_EQ(map->getRefCount(), 1);
}

// Texts that parse to a value whose value text parses back to the same value.
class ZuValueTextForms : public testing::TestWithParam<const char16_t*>
{
};

TEST_P(ZuValueTextForms, ParseBack)
{
    for (int type : {0, 1}) {
        const ZuValue value = ZuParser::parse(GetParam(), 0, type);
        // Each grammar has its own writer, and the text has to be read back with the type it was
        // written for.
        const UnicodeString text = type == 0 ? value.toValueText() : value.toCssText();
        EXPECT_EQ(ZuParser::parse(text, 0, type), value) << utf8(text) << " type " << type;
        // Needed beside the equality check, which would also accept a length that came back in
        // another unit.
        EXPECT_EQ(ZuParser::parse(text, 0, type).getUnit(), value.getUnit()) << utf8(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ZuValueTextForms,
                         testing::Values(u"12pt", u"-0.25in", u"50%", u"1.0000001", u"0.1mm", u"3", u"auto",
                                         u"'Times New Roman'", u"\"it's\"", u"'say \"hi\"'", u"#ff8000", u"#80ff0080",
                                         u"url('a b.png')", u"a b c", u"2.5e-7", u"rgb(10%, 20, 30, 0.5)",
                                         u"device-cmyk(0.1, 0.2, 0.3, 0.4)", u"device-cmyk(0,0,0,1,#102030)",
                                         u"device-gray(0.5)", u"separation('Spot 1', 0.5, 0, 0.5, 1, 0)",
                                         u"separation('Gold', 0.25, #d4af37)",
                                         u"icc-color(#ff0000, 'Fogra', 0, 1, 1, 0)", u"transparent"));

// Computed numbers are written without an exponent, which the XSL grammar would read as the start of a unit.
TEST(ZuValue, ComputedNumbersReadBackInBothGrammars)
{
    // 0.1 + 0.2 is not exactly 0.3, so this number comes back equal only if enough digits are
    // written; -1e22 tests the large end, where all digits must be spelled out.
    const ZuValue numbers[] = {ZuValue(1.0000000005838672e-07, ZuUnitType::pt), ZuValue(0.1 + 0.2, ZuUnitType::mm),
                               ZuValue(-1e22), ZuValue(3e-12, ZuUnitType::percent)};
    for (const ZuValue& number : numbers) {
        EXPECT_EQ(ZuParser::parse(number.toValueText(), 0, 0), number) << utf8(number.toValueText());
        EXPECT_EQ(ZuParser::parse(number.toCssText(), 0, 1), number) << utf8(number.toCssText());
    }
    EXPECT_EQ(utf8(ZuValue(1e-7, ZuUnitType::pt).toValueText()), "0.0000001pt");
    // Exponents beyond the range of a double give infinity or zero rather than a failed parse.
    EXPECT_TRUE(std::isinf(ZuParser::parse(u"1e999", 0, 1).getRealValue()));
    EXPECT_EQ(ZuParser::parse(u"-1e-999", 0, 1).getRealValue(), 0.0);
    EXPECT_EQ(ZuParser::parse(u"+2.5pt", 0, 0).getRealValue(), 2.5);
}

TEST(ZuValue, TextFormsOfLists)
{
    ZuValue list = ZuValue::makeList();
    list.addItem(v(u"1pt"));
    list.addItem(ZuValue(u"x y", ZuUnitType::quotedString));
    list.addItem(ZuValue(name::auto_));
    // toString drops the quotes and is meant for reading only: x y would parse back as two names.
    // The other two forms quote the string, with single quotes in value text and double quotes in
    // CSS.
    EXPECT_EQ(utf8(list.toString()), "1pt x y auto");
    EXPECT_EQ(utf8(list.toValueText()), "1pt 'x y' auto");
    EXPECT_EQ(utf8(list.toCssText()), "1pt \"x y\" auto");

    ZuValue commas = ZuValue::makeList();
    commas.addItem(ZuValue(name::serif));
    commas.addItem(ZuValue::delimiter(u','));
    commas.addItem(ZuValue(name::bold));
    // The comma is an item of its own, yet no blank is written before it.
    EXPECT_EQ(utf8(commas.toString()), "serif, bold");
}

TEST(ZuValue, QuotedFamilyListsAndUrls)
{
    const ZuValue families(u"Times New Roman, serif,'Noto Sans', Arial");
    // The string is split at its commas and each family is quoted by itself. The generic serif
    // stays bare in both modes, since quotes would turn it into the name of a font.
    EXPECT_EQ(utf8(families.toQuotedString(7)), "'Times New Roman',serif,'Noto Sans','Arial'");
    // In this mode a family that already has quotes keeps its single ones, and Arial, which needs
    // none, stays bare.
    EXPECT_EQ(utf8(families.toQuotedString(ZuUtil::quoteDouble)), "\"Times New Roman\",serif,'Noto Sans',Arial");
    EXPECT_EQ(utf8(ZuValue(u"a.png", ZuUnitType::uri).toUrlString(1)), "url('a.png')");
    // An apostrophe in the address switches the enclosing quotes to double ones, so nothing has to
    // be escaped.
    EXPECT_EQ(utf8(ZuValue(u"it's.png", ZuUnitType::uri).toUrlString(1)), "url(\"it's.png\")");
    EXPECT_EQ(utf8(ZuValue(u"a.png", ZuUnitType::uri).toUrlString(0)), "url(a.png)");
    EXPECT_EQ(utf8(v(u"3mm").getUnitString()), "mm");
}
