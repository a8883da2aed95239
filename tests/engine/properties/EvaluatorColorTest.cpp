// Colour functions, rgb-icc in all its forms, and PANTONE designations.
#include "EvaluatorTestObject.h"
#include "properties/Pantone.h"

#include <sstream>

namespace GyrEngine::testing {
namespace {

// Evaluates colour texts against a TestObject and checks the ZuColor that results: its kind,
// components, fallback colour word, tint and flags. Texts expected to give a colour go through
// colorOf, which evaluates them for the color property and unwraps the value; texts that may stay
// unevaluated go to evaluate directly, so that the type of the value can be checked. Error codes
// pile up in object.errors, so a test that looks at several cases on one object clears the list
// between them. The lookup tests call the colour tables without an evaluator, and rows read into
// those tables outlive the call that read them.
ZuColor colorOf(const TestObject& object, const char16_t* text)
{
    return evaluate(object, fp::color, text).getColorValue();
}

TEST(EvaluatorColor, ColourFunctions)
{
    TestObject object;
    EXPECT_EQ(ZuColor::fromRGB(255, 0, 0), colorOf(object, u"rgb(255, 0, 0)"));
    EXPECT_EQ(ZuColor::fromRGB(0, 0, 255), colorOf(object, u"rgb(0%, 0%, 100%)"));
    // Half of 255 is 127.5, and 128 is expected, so the alpha is rounded and not cut off.
    EXPECT_EQ(128, colorOf(object, u"rgba(255, 0, 0, 0.5)").getAlphaByte());
    EXPECT_EQ(ZuColor::fromRGB(0, 255, 0), colorOf(object, u"hsl(120, 100%, 50%)"));
    EXPECT_EQ(ZuColor::Kind::cmyk, colorOf(object, u"cmyk(0, 0, 0, 1)").getKind());
    EXPECT_EQ(ZuColor::Kind::cmyk, colorOf(object, u"device-cmyk(0, 1, 1, 0)").getKind());
    EXPECT_EQ(128, colorOf(object, u"cmyka(0, 0, 0, 1, 0.5)").getAlphaByte());

    // Counts that do not fit leave the text unevaluated.
    for (const char16_t* text : {u"rgb(1 2 3)", u"rgb(1, 2)", u"rgba(1, 2, 3)", u"rgb(1, 2, 3, 4)", u"hsl(1, 2%)",
                                 u"cmyk(0, 0, 0)", u"cmyka(0, 0, 0, 1)"})
        EXPECT_TRUE(evaluate(object, fp::color, text).isString()) << utf8(UnicodeString(text));
    // The same object served the valid colours further up, so the empty list covers them too.
    EXPECT_TRUE(object.errors.empty()) << "the XSL-FO evaluator reports nothing for them";
}

TEST(EvaluatorColor, RgbIccForms)
{
    TestObject object;
    // The three numbers before the profile name are the RGB part, the four after it the CMYK
    // components: index 1 is magenta, here 1.
    const ZuColor cmyk = colorOf(object, u"rgb-icc(255, 0, 0, #CMYK, 0, 1, 1, 0)");
    EXPECT_EQ(ZuColor::Kind::cmyk, cmyk.getKind());
    EXPECT_EQ(1.0f, cmyk.getComponents()[1]);
    EXPECT_EQ(0xFFFF0000u, cmyk.getColorWord()) << "the RGB part is the fallback";
    EXPECT_TRUE(evaluate(object, fp::color, u"rgb-icc(255, 0, 0, #CMYK, 0, 1)").isString()) << "numbers missing";

    EXPECT_EQ(ZuColor::Kind::gray, colorOf(object, u"rgb-icc(#Gray, 0.5)").getKind());
    // #RGB brings no numbers of its own, so the RGB part is the colour itself.
    EXPECT_EQ(ZuColor::fromRGB(1, 2, 3), colorOf(object, u"rgb-icc(1, 2, 3, #RGB)"));

    const ZuColor registration = colorOf(object, u"rgb-icc(#Registration, 0.5)");
    EXPECT_TRUE(registration.isRegistrationName());
    EXPECT_FLOAT_EQ(0.5f, registration.getTint());

    const ZuColor icc = colorOf(object, u"rgb-icc(10, 20, 30, my-profile, 0.1, 0.2, 0.3, 0.4)");
    EXPECT_EQ(ZuColor::Kind::icc, icc.getKind());
    // A profile name comes back in upper case, while the separation name below keeps the case it
    // was written in.
    EXPECT_EQ("MY-PROFILE", utf8(icc.getColorName().toString()));
    EXPECT_FLOAT_EQ(0.4f, icc.getComponents()[3]);
    EXPECT_EQ(ZuColor::fromRGB(10, 20, 30).getColorWord(), icc.getColorWord());

    // Without an RGB part the first argument is the profile name.
    const ZuColor spot = colorOf(object, u"rgb-icc(#Separation, 'Gold', 0.5, 0, 0.2, 1, 0)");
    EXPECT_EQ(ZuColor::Kind::separation, spot.getKind());
    EXPECT_EQ("Gold", utf8(spot.getColorName().toString()));
    EXPECT_FLOAT_EQ(0.5f, spot.getTint());
    // After the name come the tint 0.5 and the four CMYK numbers 0, 0.2, 1, 0. The flags say which
    // of these the document wrote out, and comparing for equality also shows that no RGB alternate
    // is claimed.
    EXPECT_EQ(ZuColor::tintGiven | ZuColor::cmykAlternateGiven, spot.getSeparationFlags());
    EXPECT_TRUE(object.errors.empty());
}

TEST(EvaluatorColor, SeparationsReportMissingColours)
{
    TestObject object;
    // Neither a fallback nor an alternate is given and the name is not one the tables are asked
    // for, so the missing colour is the only error.
    const ZuColor gold = colorOf(object, u"rgb-icc(#Spot, 'Gold')");
    EXPECT_EQ(ZuColor::Kind::separation, gold.getKind()) << "built all the same";
    EXPECT_EQ(std::vector{code(QmEngineErrorCode::NoSeparationColorValue)}, object.errors);

    object.errors.clear();
    // This name has the prefix that leads to a table lookup. It lacks a suffix and is not found,
    // so the unknown name is reported first and the missing colour after it; the comparison
    // includes that order.
    colorOf(object, u"rgb-icc(#Separation, 'PANTONE 185')");
    EXPECT_EQ(
        (std::vector{code(QmEngineErrorCode::UnknownPantoneColor), code(QmEngineErrorCode::NoSeparationColorValue)}),
        object.errors);

    object.errors.clear();
    colorOf(object, u"rgb-icc(1, 2, 3, #Separation, 'PANTONE 185')");
    EXPECT_TRUE(object.errors.empty()) << "the document gave a fallback";
}

TEST(EvaluatorColor, PantoneColoursFillSeparations)
{
    TestObject object;
    // No number is given at all: the RGB value can only come from the lookup by name.
    const ZuColor coated = colorOf(object, u"rgb-icc(#Separation, 'PANTONE 100 C')");
    EXPECT_EQ(ZuColor::fromRGB(245, 235, 103).getColorWord(), coated.getColorWord()) << "the second table wins";
    EXPECT_EQ("PANTONE 100 C", utf8(coated.getColorName().toString()));
    EXPECT_EQ(0, coated.getSeparationFlags() & ZuColor::rgbAlternateGiven) << "found, not given";

    EXPECT_EQ(ZuColor::fromRGB(243, 236, 123).getColorWord(),
              colorOf(object, u"rgb-icc(#Separation, 'PANTONE 100 M')").getColorWord());

    // The PC suffix leads to four CMYK components where C and M gave RGB; index 2 is yellow.
    const ZuColor process = colorOf(object, u"rgb-icc(#Separation, 'PANTONE 100 PC')");
    ASSERT_EQ(4, process.getComponentCount());
    EXPECT_FLOAT_EQ(0.58f, process.getComponents()[2]);
    EXPECT_TRUE(object.errors.empty());
}

TEST(Pantone, Lookups)
{
    // The prefix is matched in any case and removed, outer blanks go and the rest is put in upper
    // case. A name without the prefix gives the empty string, which tells ordinary separation
    // names from table names.
    EXPECT_EQ("185 C", utf8(getPantoneName(u"  pantone 185 c ")));
    EXPECT_EQ("", utf8(getPantoneName(u"Gold")));

    // One output variable serves all the lookups, so a failed one is judged by its return value
    // alone.
    ZuColor color;
    EXPECT_TRUE(pantone2rgb(u"100 C", color));
    EXPECT_EQ(ZuColor::fromRGB(245, 235, 103), color);
    EXPECT_TRUE(pantone2rgb(u"  100   u ", color)) << "case and spacing do not matter";
    EXPECT_EQ(ZuColor::fromRGB(253, 242, 130), color);
    EXPECT_TRUE(pantone2rgb(u"100 XGC", color));
    EXPECT_EQ(ZuColor::fromRGB(245, 233, 112), color);
    EXPECT_TRUE(pantone2rgb(u"YELLOW 012 C", color)) << "the first table";
    EXPECT_EQ(ZuColor::fromRGB(255, 213, 0), color);

    EXPECT_TRUE(pantone2rgb(u"P 1-1 C", color)) << "the prefixed series";
    EXPECT_EQ(ZuColor::fromRGB(248, 247, 242), color);
    EXPECT_FALSE(pantone2rgb(u"1-1 C", color)) << "only with its prefix";
    EXPECT_FALSE(pantone2rgb(u"P 100 C", color)) << "not of the series";
    EXPECT_FALSE(pantone2rgb(u"185", color)) << "no suffix";
    EXPECT_FALSE(pantone2rgb(u"YELLOW 012 CP", color)) << "a variant neither table holds";
    EXPECT_FALSE(pantone2rgb(u"YELLOW 012 U", color)) << "a colour the row does not know";

    // The suffix decides which function finds a colour: PC and EC have CMYK values, C has RGB
    // ones. So 100 C fails here although pantone2rgb finds it.
    EXPECT_TRUE(pantone2cmyk(u"P 1-1 PC", color));
    EXPECT_FLOAT_EQ(0.02f, color.getComponents()[2]);
    EXPECT_TRUE(pantone2cmyk(u"100 EC", color));
    EXPECT_FLOAT_EQ(0.56f, color.getComponents()[2]);
    EXPECT_FALSE(pantone2cmyk(u"100 C", color));
}

// Rows of the optional table file, here made-up ones, join the built-in rows until cleanup.
TEST(Pantone, TableFileAddsRows)
{
    std::istringstream table("# test rows\n"
                             "GYR  TEST | C 1 2 3 | PC 10 20 30 40\n"
                             "P GYR TEST 2 | CMYK 1 2 3 4\n"
                             "100 | CP 9 9 9\n"
                             "BROKEN | C 300 0 0\n"
                             "BROKEN 2 | Q 1 2 3\n");
    // Of the five rows below the comment row, three count. The component 300 does not fit a byte
    // and Q is no known variant, so those two rows are dropped without stopping the read. The
    // double blank in the first name does not matter to the lookups.
    EXPECT_EQ(3, Pantone::readTable(table));

    ZuColor color;
    EXPECT_TRUE(pantone2rgb(u"gyr test c", color));
    EXPECT_EQ(ZuColor::fromRGB(1, 2, 3), color);
    EXPECT_TRUE(pantone2cmyk(u"GYR TEST PC", color));
    // The file gives CMYK in percent, the colour holds fractions: 40 becomes 0.4.
    EXPECT_FLOAT_EQ(0.4f, color.getComponents()[3]);
    // The row says CMYK and not PC or EC, yet it answers for the EC suffix. Its P prefix remains
    // part of the name, so the same name without it is not found.
    EXPECT_TRUE(pantone2cmyk(u"P GYR TEST 2 EC", color));
    EXPECT_FALSE(pantone2cmyk(u"GYR TEST 2 EC", color));
    EXPECT_TRUE(pantone2rgb(u"100 CP", color));
    EXPECT_EQ(ZuColor::fromRGB(9, 9, 9), color);
    EXPECT_TRUE(pantone2rgb(u"100 C", color)) << "a row keeps what it does not replace";
    EXPECT_EQ(ZuColor::fromRGB(245, 235, 103), color);
    EXPECT_FALSE(pantone2rgb(u"BROKEN C", color));

    // Drops the added rows and the replaced value alike. Without this call they would still be
    // there for tests that run later in the same process.
    cleanupPantone();
    EXPECT_FALSE(pantone2rgb(u"GYR TEST C", color));
    EXPECT_TRUE(pantone2rgb(u"100 CP", color)) << "built again";
    // The built-in value is back in place of the 9, 9, 9 from the table file.
    EXPECT_EQ(ZuColor::fromRGB(252, 234, 118), color);
}

} // namespace
} // namespace GyrEngine::testing
