// CSS counters: list numbering, counter-reset and counter-increment, their scopes, counter() and counters().
#include "CssDisplayFixture.h"
#include "css/CSSCounter.h"
#include "css/CssNames.h"
#include "css/DisplayModels.h"

#include <gtest/gtest.h>
#include <limits>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The tests use bare element names, so this sheet itself supplies the display types: li becomes a
// list item, while list, p and box become blocks. The counter-reset on list is what starts the
// numbering over for each list.
constexpr const char* kListCss =
    "li { display: list-item; list-style-type: decimal } list { display: block; counter-reset: list-item } "
    "p, box { display: block }";

// A missing element or a null model yields the text "no model", so a failed lookup shows up as a
// readable mismatch instead of a null dereference. Callers run formatPages first.
std::string markerOf(const ParsedFO& parsed, const char16_t* id)
{
    XcssElement* element = cssById(parsed, id);
    auto* model = element ? zu_cast<ListItemModel>(element->getDisplayModel()) : nullptr;
    return model ? utf8(model->makeMarkerText()) : std::string("no model");
}

// Returns -1 when the element is not found, a value that no caller expects. The call is not a pure
// read: asking for a counter that is not in scope creates it on the element, which
// ScopesFollowTheTree relies on.
int valueOf(const ParsedFO& parsed, const char16_t* id, const char16_t* counter)
{
    XcssElement* element = cssById(parsed, id);
    return element ? element->getCounterValue(ZuValue(ZuName(counter)), nullptr) : -1;
}

TEST(CssCounters, ListItemsAreNumberedAndNestedListsRestart)
{
    ParsedFO parsed = parseCssInFlow(kListCss, R"(<list><li id="a">a</li><li id="b">b<list><li id="b1">x</li>)"
                                               R"(<li id="b2">y</li></list></li><li id="c">c</li></list>)"
                                               R"(<list><li id="d">d</li></list>)");
    formatPages(parsed);
    EXPECT_EQ(markerOf(parsed, u"a"), "1. ");
    EXPECT_EQ(markerOf(parsed, u"b"), "2. ");
    EXPECT_EQ(markerOf(parsed, u"b1"), "1. ");
    EXPECT_EQ(markerOf(parsed, u"b2"), "2. ");
    EXPECT_EQ(markerOf(parsed, u"c"), "3. ") << "the inner list's counter leaves the scope with it";
    EXPECT_EQ(markerOf(parsed, u"d"), "1. ");

    const XcssElement* inner = cssById(parsed, u"b2");
    // Item b2 is second in the inner list, which sits inside the second item of the outer list, so
    // counters() joins 2 and 2. A default ZuName as style gives decimal digits. counter() below
    // takes the innermost value alone, hence a single B.
    EXPECT_EQ(utf8(inner->counters(ZuValue(ZuName(name::list_item)), u".", ZuName())), "2.2");
    EXPECT_EQ(utf8(inner->counters(ZuValue(ZuName(name::list_item)), u".", ZuName(name::lower_roman))), "ii.ii");
    EXPECT_EQ(utf8(inner->counter(ZuValue(ZuName(name::list_item)), ZuName(name::upper_alpha))), "B");
}

// Item a takes the implied step to 1. The next two items declare counter-increment themselves, one
// for another counter and one with the number before the name, so list-item stays at 1 until d
// steps it to 2.
TEST(CssCounters, AnyIncrementSuppressesTheListItemStep)
{
    ParsedFO parsed = parseCssInFlow(std::string(kListCss) + " #other { counter-increment: other }"
                                                             " #bad { counter-increment: 2 list-item }",
                                     R"(<list><li id="a">a</li><li id="other">b</li><li id="bad">c</li>)"
                                     R"(<li id="d">d</li></list>)");
    formatPages(parsed);
    EXPECT_EQ(markerOf(parsed, u"a"), "1. ");
    EXPECT_EQ(markerOf(parsed, u"other"), "1. ");
    EXPECT_EQ(markerOf(parsed, u"bad"), "1. ") << "a value that cannot be parsed still suppresses the step";
    EXPECT_EQ(markerOf(parsed, u"d"), "2. ");
}

TEST(CssCounters, ParsingMergesNamesAndRefusesMisplacedNumbers)
{
    // The document exists just to supply an element on which parseCSSCounterValue can be called;
    // its own style has no counters.
    ParsedFO parsed = parseCssInFlow("", R"(<p id="p">x</p>)");
    formatPages(parsed);
    const XcssElement* element = cssById(parsed, u"p");
    ASSERT_NE(element, nullptr);
    struct Case
    {
        ZuName property;
        const char16_t* value;
        bool parses;
        int a; // the value of counter a, or -1 when the map has none
    };
    const int max = std::numeric_limits<std::int32_t>::max();
    const int min = std::numeric_limits<std::int32_t>::min();
    // A repeated name keeps its last number in a reset (1, then 2, gives 2) but is summed in an
    // increment (1 + 2 = 3). The sum is clamped to 32 bits: -2147483647 - 5 would be -2147483652
    // and becomes -2147483648. A bare name gets 0 in a reset and 1 in an increment. A refused
    // value leaves no entry for a.
    const Case cases[] = {
        {name::counter_reset, u"a 1 a 2", true, 2},
        {name::counter_increment, u"a 1 a 2", true, 3},
        {name::counter_increment, u"a 2147483647 a 1", true, max},
        {name::counter_increment, u"a -2147483647 a -5", true, min},
        {name::counter_reset, u"a", true, 0},
        {name::counter_increment, u"a", true, 1},
        {name::counter_increment, u"2 a", false, -1},
        {name::counter_reset, u"a 'x'", false, -1},
        {name::counter_reset, u"none", true, -1},
    };
    for (const Case& c : cases) {
        // Each row needs an empty map, because names merge into what is already there.
        auto map = ZuCommonNS::makeZu<CSSCounterMap>();
        // The second argument is the number given to a name that has none, so it has to match the
        // property: 0 for a reset, 1 for an increment.
        const bool parses = element->parseCSSCounterValue(
            ZuValue(UnicodeString(c.value), ZuCommonNS::ZuUnitType::rawString),
            c.property == name::counter_reset ? 0 : 1, map.get(), cssPropertyName(c.property));
        EXPECT_EQ(parses, c.parses) << utf8(UnicodeString(c.value));
        const CSSCounter* a = map->get(ZuName(u"a"));
        EXPECT_EQ(a ? a->value : -1, c.a) << utf8(UnicodeString(c.value));
    }
}

TEST(CssCounters, IncrementsSaturateInsteadOfOverflowing)
{
    // The first paragraph in each box already passes the limit: 2147483647 + 1000 on one side,
    // -2147483647 - 9 on the other. The second, which is the one read, shows that a counter
    // already at its limit stays there rather than wrapping.
    ParsedFO parsed = parseCssInFlow("#up { counter-reset: n 2147483647 } #up p { counter-increment: n 1000 }"
                                     "#down { counter-reset: m -2147483647 } #down p { counter-increment: m -9 }",
                                     R"(<box id="up"><p>a</p><p id="top">b</p></box>)"
                                     R"(<box id="down"><p>a</p><p id="bottom">b</p></box>)");
    formatPages(parsed);
    EXPECT_EQ(valueOf(parsed, u"top", u"n"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(valueOf(parsed, u"bottom", u"m"), std::numeric_limits<std::int32_t>::min());
}

TEST(CssCounters, ScopesFollowTheTree)
{
    // A sibling's reset replaces the counter at its level; a child's reset leaves the scope with its parent.
    ParsedFO parsed = parseCssInFlow("#s { counter-reset: x 5 } #inner { counter-reset: x 1 }"
                                     "#again { counter-reset: x 10 } .inc { counter-increment: x }",
                                     R"(<p id="s">s</p><box><p id="inner">i</p><p id="in" class="inc">j</p></box>)"
                                     R"(<p id="after" class="inc">a</p><p id="again">r</p>)"
                                     R"(<p id="last" class="inc">l</p><p id="fresh">f</p>)");
    formatPages(parsed);
    // Inside the box, x is reset to 1 and stepped to 2. That scope ends with the box, so the next
    // paragraph steps the outer counter from 5 to 6. The later reset to 10 replaces it, and one
    // more step gives 11.
    EXPECT_EQ(valueOf(parsed, u"in", u"x"), 2);
    EXPECT_EQ(valueOf(parsed, u"after", u"x"), 6);
    EXPECT_EQ(valueOf(parsed, u"last", u"x"), 11);
    const XcssElement* in = cssById(parsed, u"in");
    // Outer scopes come first: 5 from the paragraph before the box, then 2 from inside it.
    EXPECT_EQ(utf8(in->counters(ZuValue(ZuName(u"x")), u"-", ZuName())), "5-2");
    // A counter read where none is in scope reads 0 and is instantiated on the reader.
    EXPECT_EQ(valueOf(parsed, u"fresh", u"y"), 0);
    // No rule names y, so the counter found here comes from the read just above; the two checks
    // must stay in this order.
    EXPECT_NE(cssById(parsed, u"fresh")->getCSSCounter(ZuName(u"y")), nullptr);
}

TEST(CssCounters, SnapshotsKeepTheValueAtTheElement)
{
    ParsedFO parsed = parseCssInFlow(".inc { counter-increment: k 3 }",
                                     R"(<p id="one" class="inc">a</p><p id="plain">b</p><p class="inc">c</p>)");
    formatPages(parsed);
    // Both reads happen after the whole flow is formatted, when the third paragraph has already
    // taken k to 6. Getting 3 shows that the elements do not share one live counter.
    EXPECT_EQ(valueOf(parsed, u"one", u"k"), 3);
    EXPECT_EQ(valueOf(parsed, u"plain", u"k"), 3) << "a later increment does not change an earlier element's value";
}

// No counter called item is declared and formatPages is not called, so the 1 does not come from a
// counted value. Only the style changes how it is written: 1, i or A.
TEST(CssCounters, APlainFormattingObjectCountsOneInTheStyle)
{
    ParsedFO parsed = parseCssInFlow("", "<p>x</p>");
    const FObject* flow = findFO(parsed, ZuName(u"flow"));
    ASSERT_NE(flow, nullptr);
    const ZuValue item(ZuName(u"item"));
    EXPECT_EQ(utf8(flow->counter(item, ZuName(name::decimal))), "1");
    EXPECT_EQ(utf8(flow->counter(item, ZuName(name::lower_roman))), "i");
    EXPECT_EQ(utf8(flow->counters(item, u".", ZuName(name::decimal))), "1");
    EXPECT_EQ(utf8(flow->target_counter(ZuValue(), ZuName(u"item"), ZuName(name::upper_alpha))), "A");
}

} // namespace
} // namespace GyrEngine::testing
