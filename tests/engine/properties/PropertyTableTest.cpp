// The property-definition table: what each record says, and that the data agrees with itself.
#include "Utf8.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "properties/FPDefManager.h"
#include "properties/FPNames.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace GyrEngine {
namespace {

using namespace FPNameHelper;
using ZuCommonNS::ZuUnitType;
namespace name = ZuCommonNS::name;

// Turns a UTF-16 literal into a ZuName at the point of use, so the tables below can hold plain
// character pointers for properties and keywords.
ZuName n(const char16_t* text)
{
    return ZuName(UnicodeString(text));
}

// One expected record. `property` and `cssFirst` choose the record; the remaining fields are
// compared with what that record reports. A null pointer doesn't mean the same in every field: in
// `initial` it is itself an expectation, while in `keyword` and `cssName` it leaves the comparison
// out.
struct Row // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
{
    const char16_t* property;
    // Handed to FPName as its second argument. It matters where one name has two records:
    // column-count gives the FP_FO record with initial "1" when false, and the FP_CSS record with
    // initial "auto" when true.
    bool cssFirst;
    FPType kind;
    // With nullptr the test demands a null initial value, so a record that gains an initial value
    // makes its row fail.
    const char16_t* initial; // the initial value's text, nullptr for none
    bool inherited;
    // Compared in every row, so an empty ZuName() states that the record belongs to no group. The
    // same holds for `traitMapping`.
    ZuName group;
    ZuName traitMapping;
    const char16_t* keyword; // one keyword it takes, nullptr for none tested
    const char16_t* cssName; // nullptr for a property CSS does not write
};

// Names listed twice, such as writing-mode and border-collapse, pin both records of a name that
// differs between XSL-FO and CSS. A false `cssFirst` is a preference and not a ban: break-inside
// with false still arrives at an FP_CSS record. The CSS name isn't always the property name
// either: padding-before, border-radius and the extension kinds are written with a -zu- prefix.
const Row s_rows[] = {
    {u"font-size", false, FP_COMMON, u"medium", true, name::common_font, name::formatting_and_rendering, u"xxx-large",
     u"font-size"},
    {u"font-weight", false, FP_COMMON, u"normal", true, name::common_font, name::font_selection, u"bolder",
     u"font-weight"},
    {u"writing-mode", false, FP_FO, u"lr-tb", true, name::writing_mode, name::see_prose, u"tb-lr-in-lr-pairs",
     u"writing-mode"},
    {u"writing-mode", true, FP_CSS, nullptr, true, name::writing_mode, name::see_prose, u"vertical-rl",
     u"writing-mode"},
    {u"column-count", false, FP_FO, u"1", false, name::pagination_and_layout, name::specification, u"auto",
     u"column-count"},
    {u"column-count", true, FP_CSS, u"auto", false, name::pagination_and_layout, name::specification, u"auto",
     u"column-count"},
    {u"border-collapse", false, FP_FO, u"collapse", true, name::table, name::formatting, u"collapse-with-precedence",
     u"border-collapse"},
    {u"border-collapse", true, FP_CSS, u"separate", true, name::table, name::formatting, u"separate",
     u"border-collapse"},
    {u"text-align-last", true, FP_CSS, u"auto", true, name::block_and_line, name::value_change, u"auto",
     u"text-align-last"},
    {u"padding-before", false, FP_FO_STANDARD, u"0pt", false, name::common_border_padding_and_background,
     name::formatting_and_rendering, nullptr, u"-zu-padding-before"},
    {u"keep-together", false, FP_FO, nullptr, true, name::keeps_and_breaks, name::formatting, u"always-unless-overflow",
     u"keep-together"},
    {u"margin-top", false, FP_COMMON, u"0pt", false, name::common_margin_block, name::disappears, u"auto",
     u"margin-top"},
    {u"color", false, FP_COMMON, nullptr, true, name::color, name::rendering, nullptr, u"color"},
    {u"line-stacking-strategy", false, FP_FO, u"max-height", true, name::block_and_line, name::formatting,
     u"grid-height", u"line-stacking-strategy"},
    {u"azimuth", false, FP_COMMON, u"center", true, name::common_aural, name::rendering, u"rightwards", u"azimuth"},
    {u"break-inside", false, FP_CSS, u"auto", false, name::keeps_and_breaks, name::formatting, u"avoid-column",
     u"break-inside"},
    {u"break-before", true, FP_CSS, u"auto", false, name::keeps_and_breaks, name::formatting, u"avoid",
     u"break-before"},
    {u"border-radius", false, FP_CSS_STANDARD, nullptr, false, ZuName(), name::rendering, nullptr,
     u"-zu-border-radius"},
    {u"line-number-font-size", false, FP_EXTENSION, u"medium", true, name::line_numbering,
     name::formatting_and_rendering, u"larger", u"-zu-line-number-font-size"},
    {u"tab-width", false, FP_FO_EXTENSION, u"4", true, ZuName(), name::formatting, u"preserve", u"-zu-tab-width"},
    {u"link", false, FP_CSS_EXTENSION, u"none", false, ZuName(), name::action, u"none", u"-zu-link"},
    {u"untreated-text", false, FP_INTERNAL, nullptr, false, ZuName(), ZuName(), nullptr, nullptr},
};

TEST(PropertyTable, RepresentativeRecords)
{
    for (const Row& row : s_rows) {
        // Adds the property to every failure message of this pass, with " (CSS)" telling apart two
        // rows of the same name.
        SCOPED_TRACE(utf8(row.property) + (row.cssFirst ? " (CSS)" : ""));
        const FPName property(n(row.property), row.cssFirst);
        // The getters below need a record behind the name, so an unresolved one stops here. ASSERT
        // leaves the whole test function, which means the rows after it go unchecked until this
        // one resolves.
        ASSERT_TRUE(property.isResolved());
        EXPECT_EQ(property.getType(), row.kind);
        EXPECT_EQ(property.getDef().isInherited(), row.inherited);
        EXPECT_EQ(property.getGroup(), row.group);
        EXPECT_EQ(property.getTraitMapping(), row.traitMapping);
        const ZuValue initial = property.getInitialValue();
        if (row.initial) {
            // Compares the text form, so one column can cover keywords, numbers and lengths:
            // "medium", "4" and "0pt" are all checked alike. The types behind the texts are the
            // business of InitialValuesAreTyped.
            EXPECT_EQ(utf8(initial.toString()), utf8(row.initial));
        } else {
            EXPECT_TRUE(initial.isNull());
        }
        if (row.keyword) {
            // Tests a single sample from the record's keyword list, not the whole list.
            EXPECT_TRUE(property.takesEnumToken(n(row.keyword)));
        }
        if (row.cssName) {
            // Left out for untreated-text, the FP_INTERNAL row, whose `cssName` is nullptr.
            EXPECT_EQ(utf8(property.getCssName().toString()), utf8(row.cssName));
        }
    }
}

// The properties a book uses most, as the XSL-FO vocabulary defines them: every keyword it lists is taken, and the
// record inherits exactly where the vocabulary says so.
struct Standard
{
    // Resolved without asking for CSS first, so a name with two records must yield the one valid
    // in XSL-FO.
    const char16_t* property;
    bool inherited;
    // An initializer_list only points at its elements. They live as long as the static table
    // because the braces are written directly in its initializer; a Standard built in a function
    // and returned from there would be left with dangling keywords.
    std::initializer_list<const char16_t*> keywords;
};

// The keyword lists are a lower bound. A record may take more than is listed, as keep-together
// does with always-unless-overflow in s_rows, and an empty list only means that no keyword is
// checked: column-count is empty here although it takes auto. Adding a keyword to a record
// therefore never breaks this table, while removing a listed one does.
const Standard s_standards[] = {
    {u"font-style", true, {u"normal", u"italic", u"oblique", u"backslant"}},
    {u"font-weight", true, {u"normal", u"bold", u"bolder", u"lighter"}},
    {u"font-variant", true, {u"normal", u"small-caps"}},
    {u"font-selection-strategy", true, {u"auto", u"character-by-character"}},
    {u"font-stretch",
     true,
     {u"normal", u"wider", u"narrower", u"ultra-condensed", u"extra-condensed", u"condensed", u"semi-condensed",
      u"semi-expanded", u"expanded", u"extra-expanded", u"ultra-expanded"}},
    {u"font-size",
     true,
     {u"xx-small", u"x-small", u"small", u"medium", u"large", u"x-large", u"xx-large", u"larger", u"smaller"}},
    {u"margin-top", false, {u"auto"}},
    {u"start-indent", true, {}},
    {u"end-indent", true, {}},
    {u"space-before", false, {}},
    {u"padding-before", false, {}},
    {u"border-before-style",
     false,
     {u"none", u"hidden", u"dotted", u"dashed", u"solid", u"double", u"groove", u"ridge", u"inset", u"outset"}},
    {u"border-start-width", false, {u"thin", u"medium", u"thick"}},
    {u"border-end-color", false, {}},
    {u"text-align", true, {u"start", u"center", u"end", u"justify", u"inside", u"outside", u"left", u"right"}},
    {u"text-align-last",
     true,
     {u"relative", u"start", u"center", u"end", u"justify", u"inside", u"outside", u"left", u"right"}},
    {u"text-indent", true, {}},
    {u"last-line-end-indent", true, {}},
    {u"line-height", true, {u"normal"}},
    {u"line-height-shift-adjustment", true, {u"consider-shifts", u"disregard-shifts"}},
    {u"line-stacking-strategy", true, {u"line-height", u"font-height", u"max-height"}},
    {u"keep-together", true, {u"auto", u"always"}},
    {u"keep-with-next", false, {u"auto", u"always"}},
    {u"keep-with-previous", false, {u"auto", u"always"}},
    {u"break-before", false, {u"auto", u"column", u"page", u"even-page", u"odd-page"}},
    {u"break-after", false, {u"auto", u"column", u"page", u"even-page", u"odd-page"}},
    {u"page-break-before", false, {u"auto", u"always", u"avoid", u"left", u"right"}},
    {u"orphans", true, {}},
    {u"widows", true, {}},
    {u"writing-mode",
     true,
     {u"lr-tb", u"rl-tb", u"tb-rl", u"tb-lr", u"bt-lr", u"bt-rl", u"lr-bt", u"rl-bt", u"lr-alternating-rl-bt",
      u"lr-alternating-rl-tb", u"lr-inverting-rl-bt", u"lr-inverting-rl-tb", u"tb-lr-in-lr-pairs", u"lr", u"rl",
      u"tb"}},
    {u"reference-orientation", true, {}},
    {u"direction", true, {u"ltr", u"rtl"}},
    {u"column-count", false, {}},
    {u"column-gap", false, {}},
    {u"hyphenate", true, {u"true", u"false"}},
    {u"hyphenation-character", true, {}},
    {u"hyphenation-push-character-count", true, {}},
    {u"hyphenation-remain-character-count", true, {}},
    {u"hyphenation-keep", true, {u"auto", u"column", u"page"}},
    {u"hyphenation-ladder-count", true, {u"no-limit"}},
    {u"display-align", true, {u"auto", u"before", u"center", u"after"}},
    {u"relative-align", true, {u"before", u"baseline"}},
    {u"white-space-collapse", true, {u"true", u"false"}},
    {u"white-space-treatment",
     true,
     {u"ignore", u"preserve", u"ignore-if-before-linefeed", u"ignore-if-after-linefeed",
      u"ignore-if-surrounding-linefeed"}},
    {u"linefeed-treatment", true, {u"ignore", u"preserve", u"treat-as-space", u"treat-as-zero-width-space"}},
    {u"wrap-option", true, {u"no-wrap", u"wrap"}},
    {u"color", true, {}},
    {u"background-color", false, {}},
    {u"background-image", false, {u"none"}},
    {u"background-repeat", false, {u"repeat", u"repeat-x", u"repeat-y", u"no-repeat"}},
    {u"background-attachment", false, {u"scroll", u"fixed"}},
    {u"background-position-horizontal", false, {u"left", u"center", u"right"}},
    {u"background-position-vertical", false, {u"top", u"center", u"bottom"}},
    {u"page-width", false, {u"auto", u"indefinite"}},
    {u"page-height", false, {u"auto", u"indefinite"}},
    {u"extent", false, {}},
    {u"precedence", false, {u"true", u"false"}},
    {u"span", false, {u"none", u"all"}},
    {u"leader-pattern", true, {u"space", u"rule", u"dots", u"use-content"}},
    {u"border-collapse", true, {u"collapse", u"collapse-with-precedence", u"separate"}},
    {u"empty-cells", true, {u"show", u"hide"}},
    {u"table-layout", false, {u"auto", u"fixed"}},
    {u"visibility", true, {u"visible", u"hidden", u"collapse"}},
};

TEST(PropertyTable, BookPropertiesAsTheVocabularyDefinesThem)
{
    for (const Standard& standard : s_standards) {
        SCOPED_TRACE(utf8(standard.property));
        // With the CSS argument omitted, column-count must come out as its XSL-FO record. The
        // FP_CSS record of the same name would fail the kind check below.
        const FPName property(n(standard.property));
        ASSERT_TRUE(property.isResolved());
        EXPECT_TRUE(isFOValidType(property.getType()));
        EXPECT_EQ(property.getDef().isInherited(), standard.inherited);
        // An EXPECT inside the loop, so one run reports every missing keyword of the property,
        // each by its text.
        for (const char16_t* keyword : standard.keywords)
            EXPECT_TRUE(property.takesEnumToken(n(keyword))) << utf8(keyword);
    }
}

TEST(PropertyTable, InitialValuesAreTyped)
{
    // Compared as a ZuValue rather than as text, so the expected side is built from a ZuLength.
    EXPECT_EQ(fp::rule_thickness.getInitialValue(), ZuValue(ZuCommonNS::ZuLength(1.0F)));
    // The type is checked before the number is read, since getIntegerValue is meant for a value
    // that holds an integer.
    EXPECT_TRUE(fp::orphans.getInitialValue().isInteger());
    EXPECT_EQ(fp::orphans.getInitialValue().getIntegerValue(), 2);
    // format takes only strings, so its initial "1" is text, not a number.
    EXPECT_TRUE(fp::format.getInitialValue().isString());
    // A value of two parts, checked through its text because that shows both percentages at once.
    EXPECT_EQ(utf8(fp::background_position.getInitialValue().toString()), "0% 0%");
}

// The refusals matter as much as the acceptances: a lookup that answered true for everything would
// pass the tests above. The trailing underscore in `auto_`, as in `true_`, is there because the
// bare word is reserved in C++.
TEST(PropertyTable, KeywordsOutsideTheListAreNotTaken)
{
    EXPECT_FALSE(fp::text_align_last.takesEnumToken(name::auto_)); // only its CSS record lists auto
    EXPECT_FALSE(fp::font_style.takesEnumToken(name::bold));
    // The CSS record of break-before does take avoid, as s_rows shows. The constant stands for the
    // XSL-FO record, so a true here would mean that the keyword lists of the two records had been
    // mixed.
    EXPECT_FALSE(fp::break_before.takesEnumToken(name::avoid));
    EXPECT_FALSE(fp::color.takesEnumToken(name::auto_)); // no list at all
}

// Being a shorthand belongs to the record and not to the name. The two properties run in opposite
// directions: page-break-before is a shorthand only in its XSL-FO record, text-decoration only in
// its CSS record. Code that expands shorthands must therefore hold the record of the right
// vocabulary.
TEST(PropertyTable, ShorthandsAndPageBreaksDifferByVocabulary)
{
    EXPECT_TRUE(fp::page_break_before.getDef().isShorthand());
    EXPECT_FALSE(FPName(name::page_break_before, true).getDef().isShorthand());
    EXPECT_FALSE(fp::text_decoration.getDef().isShorthand());
    EXPECT_TRUE(FPName(name::text_decoration, true).getDef().isShorthand());
}

// The generated constants are what resolution at run time gives.
TEST(PropertyTable, ConstantsMatchRunTimeResolution)
{
    // The braces build a list of FPName copies. The identity check below still works, because a
    // copy refers to the same record as the constant it came from.
    for (const FPName& constant : {fp::font_size, fp::writing_mode, fp::padding_before, fp::border_radius, fp::link,
                                   fp::tab_width, fp::untreated_text, fp::text_align_last, fp::line_number}) {
        // Resolves by local name alone, without asking for CSS first. That has to be enough for
        // link and border_radius too, although their records are of CSS kinds.
        const FPName resolved(constant.getLocalName());
        // Compares addresses, not contents: both must be the very same entry of the table. Two
        // records with equal fields would not do.
        EXPECT_EQ(&resolved.getDef(), &constant.getDef()) << utf8(constant.getLocalName().toString());
        EXPECT_EQ(resolved.getAskedName(), constant.getAskedName());
        EXPECT_EQ(resolved.getPrefix(), constant.getPrefix());
    }
    // xml:lang is identified by its namespace together with its local name, so it goes through
    // `construct`, which takes both and reports success, instead of through the loop above.
    FPName xmlLang;
    EXPECT_TRUE(xmlLang.construct(name::ns_xml, name::lang, false));
    EXPECT_EQ(&xmlLang.getDef(), &fp::xml_lang.getDef());
}

// Every record must agree with itself: its initial value fits its own definition, and a kind is one of the ten.
TEST(PropertyTable, EveryInitialValueFitsItsDefinition)
{
    // Starts at 1 because index 0 is no property: getIndexFromName returns 0 when it finds
    // nothing.
    for (std::uint32_t index = 1; index < s_fpdefCount; ++index) {
        // Built straight from the record, bypassing the lookup by name. A lookup would return one
        // record per name and mode, so the second record of a name such as column-count could be
        // missed.
        const FPName property(&s_fpdefs[index], ZuName(), s_fpdefs[index].name);
        SCOPED_TRACE(utf8(property.getLocalName().toString()));
        // The lower and upper bounds together keep the kind within 0 to FP_TYPE_COUNT - 1. They
        // are asserted, so a record with a bad kind ends the test before its value is looked at.
        ASSERT_GE(property.getType(), 0);
        ASSERT_LT(property.getType(), FP_TYPE_COUNT);
        // Not const, because checkPropertyValue takes the value by reference and may rewrite it. A
        // null is skipped below, since it means the record has no initial value and the check may
        // refuse null, as it does for font-size.
        ZuValue initial = property.getInitialValue();
        if (initial.isNull())
            continue;
        // Colour keywords and the keywords the evaluator computes (sizes, widths) become values before the check.
        if (initial.isName() && property.has(FPF_COLOR))
            continue;
        // Mode 0 sets no flags, so the initial value is judged as an evaluated one, and the null
        // pointer says that the name of a failing component isn't wanted.
        EXPECT_TRUE(property.checkPropertyValue(initial, nullptr, 0)) << utf8(initial.toString());
    }
}

TEST(PropertyTable, KeywordTextsSplitAtRunsOfSpaces)
{
    // The manager is shared by the whole process, so what this test does to the keywords of
    // hyphenate is visible to later tests until the last step puts the list back.
    FPDefManager& manager = FPDefManager::get();
    const std::uint32_t index = fp::hyphenate.getIndex();
    // Replaces the list of hyphenate. The text has spaces before, between and after the words, yet
    // it must give exactly three names: true, false, none. A split at each single space would
    // yield empty names and a larger count.
    manager.makeupEnumTokenList(index, "  true   false none  ");
    const FPDefManager::KeywordList* list = manager.getKeywordList(index);
    // Asserted, as is the count, because the lines after them dereference the list and read
    // names[2].
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 3U);
    EXPECT_EQ(list->names[0], name::true_);
    EXPECT_EQ(list->names[2], name::none);
    // A text without a word removes the list altogether: the result is nullptr, not a list with
    // count 0, so callers of getKeywordList must test the pointer first.
    manager.makeupEnumTokenList(index, "   ");
    EXPECT_EQ(manager.getKeywordList(index), nullptr);
    // Restores the list from the record's own text. The keyword manual proves it, since it doesn't
    // occur in the text used above.
    manager.makeupEnumTokenList(index, s_fpdefs[index].enumTokens);
    EXPECT_TRUE(fp::hyphenate.takesEnumToken(name::manual));
}

// Cleanup releases what the table parsed, for good; it runs in a child process so that the other tests keep it.
TEST(PropertyTableDeathTest, CleanupReleasesInitialValuesAndKeywords)
{
    // In this style GoogleTest starts the test program afresh for the child and runs only this
    // test in it, instead of continuing from a fork of the current process. The child therefore
    // parses the table itself before cleaning it up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if three things hold: the initial value and keyword were there
    // before the cleanup, both are gone after it, and the name still resolves. Without `before`, a
    // table that had never been parsed would pass as cleaned. The last part shows that cleanup
    // releases parsed values but leaves the name lookup working.
    EXPECT_EXIT(
        {
            const bool before = !fp::font_size.getInitialValue().isNull() && fp::font_size.takesEnumToken(name::medium);
            FPName::cleanup();
            const bool after = fp::font_size.getInitialValue().isNull() && !fp::font_size.takesEnumToken(name::medium);
            std::exit(before && after && FPName(name::font_size).isResolved() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The kind passed in is where the search starts, not the kind the result must have: padding-before
// is an FP_FO_STANDARD record and is found when FP_FO is asked for.
TEST(PropertyTable, IndexFallsBackAlongEachKindsChain)
{
    const FPDefManager& manager = FPDefManager::get();
    // A plain XSL-FO name finds common and kind-7 records, never a CSS-only one.
    EXPECT_EQ(manager.getIndexFromName(name::padding_before, FP_FO), fp::padding_before.getIndex());
    // 0 is the answer for "not found". The same name given to FPName does resolve, as s_rows
    // shows, so reaching a CSS-only record from a plain name takes more than this one FP_FO
    // search.
    EXPECT_EQ(manager.getIndexFromName(name::break_inside, FP_FO), 0U);
    // A plain CSS name reaches the CSS-only, common, kind-6, kind-7 and kind-5 records.
    EXPECT_EQ(manager.getIndexFromName(name::link, FP_CSS), fp::link.getIndex());
    EXPECT_EQ(manager.getIndexFromName(name::border_radius, FP_CSS), fp::border_radius.getIndex());
    // An extension name in XSL-FO finds kinds 4, 3 and 6; the common kind has no chain.
    EXPECT_EQ(manager.getIndexFromName(name::border_radius, FP_FO_EXTENSION), fp::border_radius.getIndex());
    // font-size exists as a common record, yet a search for an extension must not end there;
    // otherwise an ordinary property could be taken for an extension of the same name.
    EXPECT_EQ(manager.getIndexFromName(name::font_size, FP_FO_EXTENSION), 0U);
    // An empty name is valid input and simply finds nothing.
    EXPECT_EQ(manager.getIndexFromName(ZuName(), FP_FO), 0U);
}

} // namespace
} // namespace GyrEngine
