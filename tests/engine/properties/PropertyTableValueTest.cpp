// Checking values against definitions: what passes, what is rejected (and so reported by the caller as an invalid
// value), and what the check rewrites on the way.
#include "Utf8.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <string>

namespace GyrEngine {
namespace {

using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuUnitType;
namespace name = ZuCommonNS::name;

// The modes are bit flags. Zero sets none of them and stands for a value that has already been
// computed; further flags are joined with |, as in the list-item case below.
constexpr int EVALUATED = 0;
constexpr int CSS = FPName::CHECK_CSS_SYNTAX;

// Makes text that has not been split into parts. The check has to take it apart itself, which is
// how the cases with several keywords or font families get their work done.
ZuValue raw(const char16_t* text)
{
    return ZuValue(UnicodeString(text), ZuUnitType::rawString);
}

// Makes a name value, which is what a parsed keyword is. The same word from `raw` is a string and
// takes a different way through the check.
ZuValue keyword(const char16_t* text)
{
    return ZuValue(ZuName(UnicodeString(text)));
}

// One call of checkPropertyValue and its expected answer.
struct Check
{
    const char* what;
    // A reference, so the property must outlive the table. The fp constants do, and cssColumnCount
    // is declared ahead of the table for the same reason.
    const FPName& property;
    ZuValue value;
    int mode;
    bool passes;
};

TEST(PropertyTableValue, ValuesFitOrNot)
{
    // Asks for the CSS record of column-count. fp::column_count isn't used because the case below
    // is about the rule of the CSS vocabulary.
    const FPName cssColumnCount(name::column_count, true);
    // Many cases come in pairs that differ in one thing only. 2em for margin-top passes in CSS,
    // where it may still be computed, but fails as an evaluated value and as a list item. A
    // padding of -1pt goes the other way: refused in CSS, accepted once evaluated. For colours,
    // 0x1000000 is one more than 0xFFFFFF, which a later test shows to be accepted.
    const Check cases[] = {
        {"a listed keyword", fp::font_style, keyword(u"italic"), EVALUATED, true},
        {"a keyword another property lists", fp::font_style, keyword(u"bold"), EVALUATED, false},
        {"a CSS-wide keyword in CSS", fp::font_style, keyword(u"unset"), CSS, true},
        {"a CSS-wide keyword evaluated", fp::font_style, keyword(u"initial"), EVALUATED, false},
        {"any keyword for a string property", fp::overflow_replacement, keyword(u"whatever"), EVALUATED, true},
        {"a name property in CSS", fp::flow_name, keyword(u"xsl-region-body"), CSS, true},
        {"an absolute length", fp::margin_top, ZuValue(12.5, ZuUnitType::mm), EVALUATED, true},
        {"a whole length as the parser makes it", fp::margin_top, ZuValue(std::int32_t(6), ZuUnitType::pt), EVALUATED,
         true},
        {"a percentage where none is taken", fp::border_top_width, ZuValue(50.0, ZuUnitType::percent), EVALUATED,
         false},
        {"a unit-less 5 for a length", fp::margin_top, ZuValue(std::int32_t(5)), EVALUATED, false},
        {"em still to evaluate, in CSS", fp::margin_top, ZuValue(2.0, ZuUnitType::em), CSS, true},
        {"em as an evaluated value", fp::margin_top, ZuValue(2.0, ZuUnitType::em), EVALUATED, false},
        {"em as a list item", fp::margin_top, ZuValue(2.0, ZuUnitType::em), CSS | FPName::CHECK_LIST_ITEM, false},
        {"a negative padding in CSS", fp::padding_top, ZuValue(-1.0, ZuUnitType::pt), CSS, false},
        {"a negative padding evaluated", fp::padding_top, ZuValue(-1.0, ZuUnitType::pt), EVALUATED, true},
        {"column-count 0 in CSS", cssColumnCount, ZuValue(std::int32_t(0)), CSS, false},
        {"an angle", fp::glyph_orientation_vertical, ZuValue(90.0, ZuUnitType::deg), EVALUATED, true},
        {"an angle for a length", fp::margin_top, ZuValue(90.0, ZuUnitType::deg), EVALUATED, false},
        {"a time", fp::pause_after, ZuValue(200.0, ZuUnitType::ms), EVALUATED, true},
        {"a flexible unit", fp::margin_top, ZuValue(1.0, ZuUnitType::fr), CSS, false},
        {"16777216 for a colour", fp::background_color, ZuValue(std::int32_t(0x1000000)), EVALUATED, false},
        {"a null language", fp::language, ZuValue(), EVALUATED, true},
        {"a null font size", fp::font_size, ZuValue(), EVALUATED, false},
        {"the empty list", fp::font_size, ZuValue::makeList(), EVALUATED, true},
        {"keywords of several", fp::text_decoration, raw(u"underline overline"), EVALUATED, true},
        {"a stranger among several", fp::text_decoration, raw(u"underline bogus"), EVALUATED, false},
        {"raw text for a multi-part value", fp::background, raw(u"red url(a.png) no-repeat"), EVALUATED, true},
        {"raw text for a single keyword", fp::font_style, raw(u"italic bold"), EVALUATED, false},
        {"a quoted family and a generic one", fp::font_family, raw(u"'Noto Serif', serif"), EVALUATED, true},
        {"family words", fp::font_family, raw(u"Noto Serif, serif"), CSS, true},
        {"a family 12pt", fp::font_family, raw(u"12pt, serif"), EVALUATED, false},
        {"a family 12pt, loosely", fp::font_family, raw(u"12pt, serif"), FPName::CHECK_LOOSE_FAMILY, true},
        {"an empty family between", fp::font_family, raw(u"a,,b"), EVALUATED, false},
        {"a trailing comma", fp::font_family, raw(u"a, b,"), EVALUATED, true},
        {"running() for position", fp::position, raw(u"running(header)"), CSS, true},
        {"running() without a name", fp::position, raw(u"running()"), CSS, false},
        {"a quoted string in CSS", fp::overflow_replacement, ZuValue(UnicodeString(u"…"), ZuUnitType::quotedString),
         CSS, true},
        {"a string where only keywords go", fp::font_style, ZuValue(UnicodeString(u"x"), ZuUnitType::quotedString),
         EVALUATED, false},
    };
    for (const Check& c : cases) {
        // The check takes its argument by non-const reference and may rewrite it, while the cases
        // are const, so each call gets a copy of its own.
        ZuValue value = c.value;
        EXPECT_EQ(c.property.checkPropertyValue(value, nullptr, c.mode), c.passes) << c.what;
    }
}

// A count below its minimum is raised to that minimum and accepted when evaluated, so callers must
// read the value back after the check instead of keeping their own copy. The minimum depends on
// the property.
TEST(PropertyTableValue, CountsThatMustBePositiveAreClamped)
{
    ZuValue orphans(std::int32_t(0));
    EXPECT_TRUE(fp::orphans.checkPropertyValue(orphans, nullptr, EVALUATED));
    EXPECT_EQ(orphans.getIntegerValue(), 1);
    // The same 0 that was raised to 1 above is refused in CSS mode, where an out-of-range count
    // makes the value invalid.
    ZuValue strict(std::int32_t(0));
    EXPECT_FALSE(fp::orphans.checkPropertyValue(strict, nullptr, CSS));

    // Here zero is allowed, so -3 becomes 0 and not 1.
    ZuValue repeats(std::int32_t(-3));
    EXPECT_TRUE(fp::maximum_repeats.checkPropertyValue(repeats, nullptr, EVALUATED));
    EXPECT_EQ(repeats.getIntegerValue(), 0);

    // A cell spans at least one column: -2 becomes 1.
    ZuValue spanned(std::int32_t(-2));
    EXPECT_TRUE(fp::number_columns_spanned.checkPropertyValue(spanned, nullptr, EVALUATED));
    EXPECT_EQ(spanned.getIntegerValue(), 1);
}

// Accepting a value can change its type. Each block passes a loose form and then inspects what the
// check left in the same variable.
TEST(PropertyTableValue, ValuesAreBroughtIntoTheirForm)
{
    // Zero is the one bare number a length takes: 0 becomes a zero length, whereas the bare 5 in
    // ValuesFitOrNot is refused.
    ZuValue zero(std::int32_t(0));
    EXPECT_TRUE(fp::margin_top.checkPropertyValue(zero, nullptr, EVALUATED));
    EXPECT_EQ(zero, ZuValue(ZuLength(0.0F)));

    ZuValue white(std::int32_t(0xFFFFFF));
    EXPECT_TRUE(fp::color.checkPropertyValue(white, nullptr, EVALUATED));
    ASSERT_TRUE(white.isColor());
    // The mask keeps the low 24 bits, the colour itself, and leaves the top byte of the word out
    // of the comparison.
    EXPECT_EQ(white.getColorValue().getColorWord() & 0xFFFFFF, 0xFFFFFFU);

    // An unquoted word given to src arrives as a name and must leave as a URI with the same text.
    // The keyword none, tried next on background-image, has to stay a name, or it would be taken
    // for a file called none.
    ZuValue image = keyword(u"picture");
    EXPECT_TRUE(fp::src.checkPropertyValue(image, nullptr, EVALUATED));
    EXPECT_EQ(image.getUnit(), ZuUnitType::uri);
    EXPECT_EQ(utf8(image.getStringValue()), "picture");
    ZuValue none = keyword(u"none");
    EXPECT_TRUE(fp::background_image.checkPropertyValue(none, nullptr, EVALUATED));
    EXPECT_TRUE(none.isName());

    ZuValue list = ZuValue::makeList();
    list.addItem(ZuValue(std::int32_t(0)));
    list.addItem(ZuValue(3.0, ZuUnitType::pt));
    EXPECT_TRUE(fp::padding.checkPropertyValue(list, nullptr, EVALUATED));
    // Read back from the list: the item is converted in place, so the caller's list holds the
    // length and not the bare 0.
    EXPECT_EQ(list.getNthItem(0), ZuValue(ZuLength(0.0F)));
}

// Builds the compound of a space property. The minimum is deliberately a bare 0 and the optimum a
// proper 6pt; both are acceptable, so whether the whole passes depends on the two components the
// caller supplies.
ZuValue space(const ZuValue& conditionality, const ZuValue& precedence)
{
    ZuValue value = ZuValue::makeCompound();
    value.setNamedItem(name::minimum, ZuValue(std::int32_t(0)));
    value.setNamedItem(name::optimum, ZuValue(6.0, ZuUnitType::pt));
    value.setNamedItem(name::conditionality, conditionality);
    value.setNamedItem(name::precedence, precedence);
    return value;
}

TEST(PropertyTableValue, CompoundsNameTheirFailingComponent)
{
    // Shared by all the calls below and read only after a refused check, when it names the
    // component at fault.
    ZuName failed;
    ZuValue forced = space(ZuValue(name::discard), ZuValue(name::force));
    EXPECT_TRUE(fp::space_before.checkPropertyValue(forced, &failed, EVALUATED));
    EXPECT_EQ(forced.getNamedItem(name::minimum), ZuValue(ZuLength(0.0F))) << "a unit-less 0 becomes 0pt";

    // Precedence takes either the keyword force, as above, or an integer rank.
    ZuValue ranked = space(ZuValue(name::retain), ZuValue(std::int32_t(3)));
    EXPECT_TRUE(fp::space_before.checkPropertyValue(ranked, &failed, EVALUATED));

    // Differs from `ranked` in its conditionality alone, so that is the component which must be
    // reported.
    ZuValue always = space(ZuValue(name::always), ZuValue(std::int32_t(3)));
    EXPECT_FALSE(fp::space_before.checkPropertyValue(always, &failed, EVALUATED));
    EXPECT_EQ(failed, name::conditionality);

    // A component the property has no place for fails.
    ZuValue precedence = ZuValue::makeCompound();
    precedence.setNamedItem(name::precedence, ZuValue(name::force));
    // The component and its value are both fine for space-before; it is this property that has no
    // precedence.
    EXPECT_FALSE(fp::block_progression_dimension.checkPropertyValue(precedence, &failed, EVALUATED));
    EXPECT_EQ(failed, name::precedence);

    // A keep's strength may be a keyword or an integer, and the components can mix the two forms.
    ZuValue keep = ZuValue::makeCompound();
    keep.setNamedItem(name::within_page, ZuValue(name::always));
    keep.setNamedItem(name::within_line, ZuValue(std::int32_t(2)));
    EXPECT_TRUE(fp::keep_together.checkPropertyValue(keep, &failed, EVALUATED));
    // Added to the compound that has just passed, so only the new component can cause the refusal.
    // The keyword force suits a precedence but not a keep.
    keep.setNamedItem(name::within_column, ZuValue(name::force));
    EXPECT_FALSE(fp::keep_together.checkPropertyValue(keep, &failed, EVALUATED));
    EXPECT_EQ(failed, name::within_column);
}

// Values share their bodies, so a compound can hold itself; the check refuses it rather than follow it forever.
TEST(PropertyTableValue, AValueThatHoldsItselfIsRefused)
{
    ZuValue keep = ZuValue::makeCompound();
    keep.setNamedItem(name::within_page, ZuValue(name::always));
    // Stores the compound inside its own body. within-page is valid, as the test above shows, so
    // the refusal has to come from the nested value. A check that descended without a limit would
    // never return from here.
    keep.setNamedItem(name::within_line, keep);
    EXPECT_FALSE(fp::keep_together.checkPropertyValue(keep, nullptr, EVALUATED));
    keep.setNamedItem(name::within_line, ZuValue()); // breaks the cycle, so that the value can be freed
}

} // namespace
} // namespace GyrEngine
