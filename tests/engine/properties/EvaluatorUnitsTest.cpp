// Units sized against the formatting object, and keywords that stand for values.
#include "EvaluatorTestObject.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"

namespace GyrEngine::testing {
namespace {

// The candidate bases are all different, so each result shows which one was used: 10pt for the
// object itself, 8pt inherited and 16pt on the root. For example, 2em is 20pt on a margin but 16pt
// on font-size.
TEST(EvaluatorUnits, RelativeUnits)
{
    TestObject root, object;
    // The flag marks the root, and the parent link set below is what lets getRootContext() reach
    // it from the object.
    root.root = true;
    root.fontSize = 16;
    object.parent = &root;
    object.fontSize = 10;
    TestObject::set(object.inherited, fp::font_size, pt(8));
    // The object's and the root's line heights differ, so 2lh gives 28pt while 1rlh gives 20pt.
    TestObject::set(object.computed, fp::line_height, pt(14));
    TestObject::set(root.computed, fp::line_height, pt(20));
    // Some rows combine several settings. In the sum, 1em is 10pt and 2px is 1.5pt at 0.75pt a
    // pixel, together 11.5pt. Rows that expect their own text back show that the unit was left
    // unevaluated.
    expectAll(object, {
                          {"em of the own size", fp::margin_top, u"2em", "20pt"},
                          {"em of font-size is the parent's", fp::font_size, u"2em", "16pt"},
                          {"em in the font shorthand stays", fp::font, u"1em", "1em"},
                          {"ex without x-height or adjust", fp::margin_top, u"2ex", "10pt"},
                          {"px", fp::margin_top, u"4px", "3pt"},
                          {"rem", fp::margin_top, u"2rem", "32pt"},
                          {"vw", fp::margin_top, u"10vw", "40pt"},
                          {"vh", fp::margin_top, u"10vh", "60pt"},
                          {"vmin", fp::margin_top, u"10vmin", "40pt"},
                          {"vmax", fp::margin_top, u"10vmax", "60pt"},
                          {"page-based vw", fp::margin_top, u"100pgvw", "595pt"},
                          {"lh", fp::margin_top, u"2lh", "28pt"},
                          {"lh of line-height itself", fp::line_height, u"2lh", "2lh"},
                          {"rlh", fp::margin_top, u"1rlh", "20pt"},
                          {"ch without a font", fp::margin_top, u"2ch", "10pt"},
                          {"ic without a font", fp::margin_top, u"2ic", "20pt"},
                          {"ilem without initial letters", fp::margin_top, u"1ilem", "10pt"},
                          {"a unit in a sum", fp::margin_top, u"1em + 2px", "11.5pt"},
                      });

    // From here on ex and ilem have real bases: 1ex is 10pt times 0.4, and 1ilem is 30pt except on
    // initial-letters itself, where it falls back to the font size of 10pt.
    object.adjust = 0.4;
    object.initialLettersSize = 30;
    expectAll(object, {
                          {"ex from font-size-adjust", fp::margin_top, u"1ex", "4pt"},
                          {"ilem of the initial letters", fp::margin_top, u"1ilem", "30pt"},
                          {"ilem of initial-letters is an em", fp::initial_letters, u"1ilem", "10pt"},
                      });
    // On the root these units would refer to the very property being evaluated, so the text has to
    // come back unchanged.
    expectAll(root, {
                        {"rem for the root's font-size", fp::font_size, u"1rem", "1rem"},
                        {"rlh for the root's line-height", fp::line_height, u"1rlh", "1rlh"},
                    });
    // viewportSize still fills in 400 by 600, so an unchanged 10vw shows that its false result was
    // respected.
    object.hasViewport = false;
    expectAll(object, {{"no viewport", fp::margin_top, u"10vw", "10vw"}});
}

// The glyph units measure a glyph of the font the object's family selects; ex and cap take the font's heights.
TEST(EvaluatorUnits, FontMetrics)
{
    // The font pointer below comes from this manager, so the manager stays in scope for the whole
    // test.
    auto fonts = ZuCommonNS::makeZu<GyrFont::QmFontManager>();
    const GyrFont::QmFont* font =
        fonts->selectFontEx(u"serif", 0, ZuCommonNS::ZuScript(USCRIPT_LATIN), icu::Locale::getDefault(), 0xFFFF,
                            GyrFont::QmFontManager::FallbackNone, 400, ZuName(name::normal),
                            ZuValue(ZuName(name::normal)), ZuName(name::none), false);
    // The check is fatal because every expectation below dereferences the font.
    ASSERT_NE(nullptr, font);
    TestObject object;
    object.fonts = fonts.get();
    object.font = font;
    // A glyph unit looks up its font through the computed family, stretch and writing mode, so all
    // three are given. The font size stays at the default of 10pt.
    TestObject::set(object.computed, fp::font_family, raw(u"serif"));
    TestObject::set(object.computed, fp::font_stretch, keyword(u"normal"));
    TestObject::set(object.computed, fp::writing_mode, keyword(u"lr-tb"));

    // The expected numbers are taken from the selected font itself, so the test holds whichever
    // serif font the machine provides.
    EXPECT_FLOAT_EQ(2 * font->getCharWidth(10, U'0'), evaluate(object, fp::margin_top, u"2ch").getRealValue());
    EXPECT_FLOAT_EQ(10 * font->getXHeight(), evaluate(object, fp::margin_top, u"1ex").getRealValue());
    EXPECT_FLOAT_EQ(10 * font->getCapHeight(), evaluate(object, fp::margin_top, u"1cap").getRealValue());

    // Only the computed stretch changes here; the object's font is still the same one.
    TestObject::set(object.computed, fp::font_stretch, keyword(u"condensed"));
    // The width of the zero is now scaled by the ratio for condensed, so the expected 2ch is the
    // earlier width times that ratio.
    EXPECT_FLOAT_EQ(2 * font->getCharWidth(10, U'0') *
                        GyrFont::QmFontManager::getFontStretchRatio(keyword(u"condensed")),
                    evaluate(object, fp::margin_top, u"2ch").getRealValue());
}

// An lh on font-size is measured against the line height asked for the parent. TestObject ignores
// the context it is passed, so the value is set on the child's own computed map.
TEST(EvaluatorUnits, LineHeightForFontSizeAsksOnBehalfOfTheParent)
{
    TestObject parent, object;
    object.parent = &parent;
    // The keyword gives nothing to multiply, so 1lh stays text until a length replaces it below.
    TestObject::set(object.computed, fp::line_height, keyword(u"normal"));
    EXPECT_EQ("1lh", utf8(evaluate(object, fp::font_size, u"1lh").toString())) << "normal is no length";
    TestObject::set(object.computed, fp::line_height, pt(12));
    EXPECT_EQ("12pt", textOf(evaluate(object, fp::font_size, u"1lh")));
}

// Each expected length names an axis through the factors of resolveGridUnits: 100pt is inline,
// 10pt is block and 1pt is neither.
TEST(EvaluatorUnits, GridUnitsFollowTheWritingMode)
{
    TestObject object;
    // In horizontal writing the height runs in the block direction and the width inline.
    EXPECT_EQ("10pt", textOf(evaluate(object, fp::height, u"1gr")));
    EXPECT_EQ("100pt", textOf(evaluate(object, fp::width, u"1gr")));
    object.writingMode = 2; // tb-rl: an object keeps only the two bits of its inline direction
    EXPECT_EQ("100pt", textOf(evaluate(object, fp::height, u"1gr")));
    // This property names its axis directly, so it stays in the block direction where height has
    // just moved to the inline one.
    EXPECT_EQ("10pt", textOf(evaluate(object, fp::block_progression_dimension, u"1gr")));
    EXPECT_EQ("1pt", textOf(evaluate(object, fp::margin_top, u"1gr")));
    // Counted before the next evaluation, so an equal count afterwards proves that the object was
    // not asked to resolve the unit.
    const std::size_t asked = object.gridAxes.size();
    EXPECT_EQ("2gr", utf8(evaluate(object, fp::float_offset_x, u"2gr").toValueText())) << "left for placement";
    EXPECT_EQ(asked, object.gridAxes.size());
}

TEST(EvaluatorUnits, Percentages)
{
    TestObject object;
    // The reference is the length that 100% stands for, so 150% of 10pt gives 15pt.
    TestObject::set(object.percentageReferences, fp::font_size, pt(10));
    EXPECT_EQ("15pt", textOf(evaluate(object, fp::font_size, u"150%")));
    EXPECT_EQ("50%", utf8(evaluate(object, fp::border_top_width, u"50%").toString())) << "takes no percentage";
    // margin-top has no entry among the references, so the hook answers null and the percentage is
    // kept as a value.
    EXPECT_EQ("50%", textOf(evaluate(object, fp::margin_top, u"50%"))) << "no reference yet";
    // The font-size reference of 10pt is still set, so an unchanged 150% shows that the CSS form
    // of the property does not use it.
    object.css = true;
    EXPECT_EQ("150%", textOf(evaluate(object, FPName(name::font_size, true), u"150%"))) << "the CSS side resolves it";
}

TEST(EvaluatorKeywords, FontSizesWeightsAndStretches)
{
    TestObject object;
    // The relative keywords work from this inherited size: larger is 10pt times 1.2 and smaller is
    // 10pt divided by 1.2. The absolute ones work from the default size of 12pt, so xx-large is
    // 12pt times 1.728, or 20.736pt.
    TestObject::set(object.inherited, fp::font_size, pt(10));
    expectAll(object, {
                          {"larger", fp::font_size, u"larger", "12pt"},
                          {"smaller", fp::font_size, u"smaller", "8.333333333333334pt"},
                          {"medium", fp::font_size, u"medium", "12pt"},
                          {"xx-large", fp::font_size, u"xx-large", "20.736pt"},
                          {"xxx-small", fp::font_size, u"xxx-small", "6pt"},
                          {"an extension font size", fp::line_number_font_size, u"xxx-large", "24pt"},
                          {"normal weight", fp::font_weight, u"normal", "400"},
                          {"bold", fp::font_weight, u"bold", "700"},
                      });
    // reportUnspecified fills this list, so it shows that the evaluator announced its use of the
    // default size.
    EXPECT_FALSE(object.unspecified.empty()) << "the absolute sizes fall back on an option";

    struct Weight
    {
        // The inherited weight that bolder and lighter start from.
        int parent;
        const char16_t* keyword;
        int expected;
    };
    // The rows fit a step of 200 held between 1 and 1000: 400 rises to 600 and 250 falls to 50,
    // while 900 stops at 1000 and 100 stops at 1.
    for (const Weight& w : {Weight{900, u"bolder", 1000}, Weight{400, u"bolder", 600}, Weight{100, u"lighter", 1},
                            Weight{250, u"lighter", 50}}) {
        TestObject::set(object.inherited, fp::font_weight, ZuValue(std::int32_t(w.parent)));
        EXPECT_EQ(w.expected, evaluate(object, fp::font_weight, w.keyword).getIntegerValue()) << w.parent;
        // Only the inherited font-weight is set, so the ruby weight must start from that property
        // and not from one of its own.
        EXPECT_EQ(w.expected, evaluate(object, fp::ruby_font_weight, w.keyword).getIntegerValue()) << "ruby";
    }

    struct Stretch
    {
        // A full value and not just a name, because an inherited stretch may be a keyword or a
        // percentage.
        ZuValue parent;
        const char16_t* keyword;
        const char* expected;
    };
    // Keywords move one place along the scale and stay put at either end. A percentage is scaled
    // instead, so wider turns 100% into 120%.
    for (const Stretch& s : {Stretch{keyword(u"normal"), u"wider", "semi-expanded"},
                             Stretch{keyword(u"ultra-expanded"), u"wider", "ultra-expanded"},
                             Stretch{keyword(u"condensed"), u"narrower", "extra-condensed"},
                             Stretch{keyword(u"ultra-condensed"), u"narrower", "ultra-condensed"},
                             Stretch{ZuValue(100.0, ZuUnitType::percent), u"wider", "120%"}}) {
        TestObject::set(object.inherited, fp::font_stretch, s.parent);
        EXPECT_EQ(s.expected, textOf(evaluate(object, fp::font_stretch, s.keyword))) << s.expected;
    }
}

TEST(EvaluatorKeywords, SidesWidthsPagesAndLineHeights)
{
    TestObject object;
    // Several results are the object's own options: the border widths come from borderWidthOption,
    // the page sizes from the default page of 595 by 842. The normal column gap equals the font
    // size of 10pt.
    expectAll(object, {
                          {"left is the start", fp::text_align, u"left", "start"},
                          {"right is the end", fp::text_align_last, u"right", "end"},
                          {"center stays", fp::text_align, u"center", "center"},
                          {"thin", fp::border_top_width, u"thin", "0.5pt"},
                          {"thick, extension", fp::revision_bar_width, u"thick", "2pt"},
                          {"page height auto", fp::page_height, u"auto", "842pt"},
                          {"page width indefinite", fp::page_width, u"indefinite", "595pt"},
                          {"column gap normal", fp::column_gap, u"normal", "10pt"},
                          {"line-height normal", fp::line_height, u"normal", "1.2"},
                      });
    // Checks the kind of the value as well as its text, since a factor and a length behave
    // differently when the font size changes.
    EXPECT_TRUE(evaluate(object, fp::line_height, u"normal").isPlainNumber()) << "a factor, not a length";

    TestObject rightToLeft;
    rightToLeft.css = true;
    // The start edge is now on the right, so left becomes the end; the property is the CSS form,
    // to match the CSS element.
    rightToLeft.writingMode = 1;
    EXPECT_EQ("end", textOf(evaluate(rightToLeft, FPName(name::text_align, true), u"left")));

    // The inherited writing-mode property decides these rows. The object's writingMode number
    // stays 0 throughout.
    struct Caption
    {
        const char16_t* writingMode;
        const char16_t* side;
        const char* expected;
    };
    // In tb-rl lines run downwards and stack from the right, so top is the start and right is
    // before. In rl-tb lines begin at the right, so left is the end.
    for (const Caption& c : {Caption{u"lr-tb", u"top", "before"}, Caption{u"lr-tb", u"left", "start"},
                             Caption{u"lr-tb", u"bottom", "after"}, Caption{u"tb-rl", u"top", "start"},
                             Caption{u"tb-rl", u"right", "before"}, Caption{u"rl-tb", u"left", "end"}}) {
        TestObject::set(object.inherited, fp::writing_mode, keyword(c.writingMode));
        EXPECT_EQ(c.expected, textOf(evaluate(object, fp::caption_side, c.side))) << c.expected;
    }
}

TEST(EvaluatorKeywords, ColoursByName)
{
    TestObject object;
    // The colour number has alpha in its highest byte, so FF in front means fully opaque.
    EXPECT_EQ(ZuColor(0xFFFF0000u), evaluate(object, fp::background_color, u"red").getColorValue());
    EXPECT_EQ(ZuColor(0xFF008000u), evaluate(object, fp::ruby_color, u"green").getColorValue());
    // No colour number exists for auto at this point; the result is a marker for the current
    // colour.
    EXPECT_TRUE(evaluate(object, fp::text_decoration_color, u"auto").getColorValue().isCurrentColor());
    // An unknown colour name comes back as it was written.
    EXPECT_EQ("bogus", textOf(evaluate(object, fp::background_color, u"bogus")));
    EXPECT_EQ(ZuColor(0xFFFF0000u), evaluate(object, fp::color, u"system-color(red)").getColorValue());
    // Called directly on an evaluator instead of through a property's text, for an object whose
    // formatter and settings are both null.
    EXPECT_TRUE(FPEvaluator(&object).evalSystemFont(ZuName(name::caption), ZuName(name::font)).isNull());
}

TEST(EvaluatorKeywords, WritingModesScriptsAndLanguages)
{
    TestObject object;
    // Short writing modes expand to their full names. A value that is no writing mode passes
    // through, and none as a language takes the object's default locale, en-US, written with the
    // three-letter code as eng-US.
    expectAll(object, {
                          {"lr", fp::writing_mode, u"lr", "lr-tb"},
                          {"tb", fp::writing_mode, u"tb", "tb-rl"},
                          {"bt-lr stays", fp::writing_mode, u"bt-lr", "bt-lr"},
                          {"not a writing mode", fp::writing_mode, u"vertical-rl", "vertical-rl"},
                          {"a script", fp::script, u"Latn", "Latn"},
                          {"no script", fp::script, u"none", "none"},
                          {"the script found from the text", fp::script, u"auto", "auto"},
                          {"a language", fp::language, u"en", "en"},
                          {"the default language", fp::language, u"none", "eng-US"},
                      });
    // Covers all the rows above together, so even the unknown writing mode passed without a
    // report.
    EXPECT_TRUE(object.errors.empty());

    struct Report
    {
        const FPName& property;
        const char16_t* text;
        QmEngineErrorCode code;
        // An empty string means that only the report is checked and the result is left open.
        const char* expected;
    };
    for (const Report& r : {Report{fp::writing_mode, u"tb-lr-in-lr-pairs", QmEngineErrorCode::NotYetSupported, "lr-tb"},
                            Report{fp::script, u"Qwxz", QmEngineErrorCode::UnknownScript, "Qwxz"},
                            Report{fp::language, u"qqqqqqqqq", QmEngineErrorCode::UnknownLanguage, ""}}) {
        // A new object for each row, so the errors hold nothing from earlier rows.
        TestObject reported;
        const ZuValue result = evaluate(reported, r.property, r.text);
        // Compares the whole list, so the row must report its code exactly once and nothing else.
        EXPECT_EQ(std::vector{code(r.code)}, reported.errors) << utf8(UnicodeString(r.text));
        if (*r.expected) {
            EXPECT_EQ(r.expected, result.isString() ? utf8(result.toString()) : textOf(result));
        }
    }
}

} // namespace
} // namespace GyrEngine::testing
