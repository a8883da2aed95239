// White-space treatment: tabs, spaces around line feeds, line feeds and collapsing, setting by setting.
#include "Utf8.h"
#include "common/ZuNames.h"
#include "traits/WhiteSpaceEtcTreatment.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

namespace name = ZuCommonNS::name;

// The treatment changes the string in place, so it works on a copy made from the literal.
std::string refined(const WhiteSpaceEtcTreatment& treatment, const char16_t* text)
{
    UnicodeString copy(text);
    treatment.refineTextWhiteSpace(copy);
    return utf8(copy);
}

// Wrapping and suppression are fixed because these tests do not vary them. The collapse flag is
// passed on as a name, as the constructor takes names for everything but the tab width.
WhiteSpaceEtcTreatment treatment(ZuName linefeed, ZuName whiteSpace, bool collapse = true, int tabWidth = 4)
{
    return {linefeed, whiteSpace, collapse ? name::true_ : name::false_, name::wrap, name::auto_, tabWidth};
}

TEST(WhiteSpace, Construction)
{
    // The table below uses a default-constructed treatment as one of its rows, and its expected
    // text depends on these values.
    const WhiteSpaceEtcTreatment defaults;
    EXPECT_EQ(name::treat_as_space, defaults.linefeedTreatment);
    EXPECT_EQ(name::ignore_if_surrounding_linefeed, defaults.whiteSpaceTreatment);
    EXPECT_TRUE(defaults.collapse);
    EXPECT_TRUE(defaults.wrap);
    EXPECT_EQ(name::auto_, defaults.suppression);
    EXPECT_EQ(4, defaults.tabWidth);

    const WhiteSpaceEtcTreatment given(name::preserve, name::preserve, name::yes, name::no_wrap, name::ignore, -1);
    EXPECT_TRUE(given.collapse) << "yes counts as true";
    EXPECT_FALSE(given.wrap);
    EXPECT_FALSE(
        WhiteSpaceEtcTreatment(name::preserve, name::preserve, name::false_, name::wrap, name::auto_, 4).collapse);
}

TEST(WhiteSpace, Refine)
{
    // Nothing is dropped or collapsed here, but a tab still turns into spaces, as the normal tab
    // width applies.
    const auto preserveAll = treatment(name::preserve, name::preserve, false);
    struct Case
    {
        WhiteSpaceEtcTreatment treatment;
        const char16_t* in;
        const char* out;
    };
    // A tab first becomes as many spaces as the tab width and only then collapses: `a\tb` gives
    // four spaces without collapsing and one with it. A width of 0 removes the tab. Collapsing
    // also drops spaces around a kept line feed inside the text, so `a  \n  b` becomes `a\nb`, but
    // `a  \n` at the end keeps one space.
    const Case cases[] = {
        {treatment(name::treat_as_space, name::ignore_if_surrounding_linefeed, false), u"a\tb", "a    b"},
        {WhiteSpaceEtcTreatment(), u"a\tb", "a b"},
        {treatment(name::treat_as_space, name::ignore), u"a b\nc", "abc"},
        {treatment(name::preserve, name::ignore_if_surrounding_linefeed), u"a \n b", "a\nb"},
        {treatment(name::treat_as_space, name::ignore_if_surrounding_linefeed), u"a \n b", "a b"},
        {treatment(name::preserve, name::ignore_if_before_linefeed, false), u" a \n b \n c ", " a\n b\n c "},
        {treatment(name::preserve, name::ignore_if_after_linefeed, false), u" a \n b \n c ", " a \nb \nc "},
        {treatment(name::preserve, name::preserve), u"a  \n  b", "a\nb"},
        {treatment(name::preserve, name::preserve), u"a  \n", "a \n"},
        {treatment(name::preserve, name::preserve), u"  a   b  ", " a b "},
        {treatment(name::preserve, name::preserve), u"a b  c d \n e f", "a b c d\ne f"},
        {treatment(name::preserve, name::preserve), u"a b c", "a b c"},
        {treatment(name::treat_as_zero_width_space, name::preserve), u"a\nb", "a\u200Bb"},
        {treatment(name::ignore, name::preserve), u"a\n\nb", "ab"},
        {preserveAll, u" a\t \n  b ", " a     \n  b "},
        {treatment(name::preserve, name::preserve, false, 0), u"a\tb", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, refined(c.treatment, c.in)) << utf8(UnicodeString(c.in));
}

TEST(WhiteSpace, TabsOfCssAndPreservedTabs)
{
    // A special value in place of the tab width leaves tabs unexpanded and counts them as white
    // space. They then stay in the text unless collapsing or `ignore` applies.
    const auto css = treatment(name::treat_as_space, name::ignore_if_surrounding_linefeed, false,
                               WhiteSpaceEtcTreatment::s_tabsAreWhiteSpace);
    EXPECT_EQ("a\tb", refined(css, u"a\tb")) << "kept without collapsing";
    const auto cssCollapsing = treatment(name::treat_as_space, name::ignore_if_surrounding_linefeed, true,
                                         WhiteSpaceEtcTreatment::s_tabsAreWhiteSpace);
    // The run of space, tab and space collapses to a single space, so the tab is lost as part of
    // the run.
    EXPECT_EQ("a b", refined(cssCollapsing, u"a \t b"));
    const auto cssIgnoring = treatment(name::preserve, name::ignore, true, WhiteSpaceEtcTreatment::s_tabsAreWhiteSpace);
    EXPECT_EQ("ab", refined(cssIgnoring, u"a\t b"));

    // Preserved tabs are no white space: they survive every step, beside line feeds too.
    const std::pair<ZuName, const char*> kept[] = {
        {name::ignore, "a\t\t\n\tb"},
        {name::ignore_if_surrounding_linefeed, "a\t \t\n\tb"},
        {name::preserve, "a\t \t\n\tb"},
    };
    // With `ignore` only the space between the two tabs goes. The other two settings keep it,
    // because it touches tabs on both sides and no line feed, and a lone space has nothing to
    // collapse with.
    for (const auto& [whiteSpace, out] : kept)
        EXPECT_EQ(out, refined(treatment(name::preserve, whiteSpace, true, WhiteSpaceEtcTreatment::s_tabsPreserved),
                               u"a\t \t\n\tb"))
            << utf8(whiteSpace.toString());
}

} // namespace
} // namespace GyrEngine
