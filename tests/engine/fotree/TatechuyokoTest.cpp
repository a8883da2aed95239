// Tate-chu-yoko: which runs of a vertical text move into a horizontal container of their own, and what the text
// around them keeps.
#include "FOFixtures.h"
#include "Utf8.h"
#include "common/ZuNames.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"
#include "text/BidiProcIF.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

constexpr const char* s_vertical = R"( writing-mode="tb-rl" xml:lang="ja")";

// Enters the object's text nodes in document order, as the main loop does (a rest that a cut inserts is entered in
// its turn), and answers its content: texts as they stand, a combined run in brackets.
std::string enterTexts(FObject& object)
{
    std::string shown;
    for (FObject* child = object.getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        if (auto* text = zu_cast<TextFO>(child)) {
            text->beforeFormatting();
            shown += utf8(text->getText());
        } else if (child->getLocalName() == name::inline_container) {
            shown += "[" + enterTexts(*child) + "]";
        } else {
            child->beforeFormatting();
            shown += enterTexts(*child);
        }
    }
    return shown;
}

struct Combined
{
    ParsedFO parsed;
    FObject* block = nullptr;
    std::string shown;
};

Combined combine(const std::string& block, const char* rootAttributes = s_vertical)
{
    Combined result{
        parseFO(std::string("<fo:root") + foNamespaces + rootAttributes + ">" + inFlow(block) + "</fo:root>"),
        nullptr,
        {}};
    result.block = firstInFlow(result.parsed);
    // The writing mode comes down from the root: the ancestors are refined first, as the main loop would.
    std::vector<FObject*> ancestors;
    for (FObject* ancestor = result.block->getParentFO(); ancestor; ancestor = ancestor->getParentFO())
        ancestors.insert(ancestors.begin(), ancestor);
    for (FObject* ancestor : ancestors)
        ancestor->refine();
    result.block->beforeFormatting();
    result.shown = enterTexts(*result.block);
    return result;
}

std::string digits2(const std::string& content, const std::string& more = "")
{
    return R"(<fo:block kzn:text-combine-horizontal="digits 2")" + more + ">" + content + "</fo:block>";
}

TEST(Tatechuyoko, ShortRunsOfDigitsOrLettersAreCombined)
{
    const std::pair<std::string, const char*> cases[] = {
        {digits2("12月"), "[12]月"},
        {digits2("123月"), "123月"},                   // three digits pass the limit
        {digits2("１２月"), "１２月"},                 // full-width digits never take part
        {digits2("\u0661\u0662月"), "\u0661\u0662月"}, // nor digits of another script
        {digits2("令和12年3月"), "令和[12]年[3]月"},
        {digits2("日 12 月"), "日\u200B[12]\u200B月"}, // the spaces around the run become zero-width spaces
        {digits2("日 12 月", R"( white-space-treatment="preserve")"), "日 [12] 月"},
        {R"(<fo:block kzn:text-combine-horizontal="alphanumeric 3">A1とABと12と</fo:block>)", "[A1]と[AB]と12と"},
        {R"(<fo:block kzn:text-combine-horizontal="latin 2">abとabcと</fo:block>)", "[ab]とabcと"},
        {R"(<fo:block kzn:text-combine-horizontal="none">12月</fo:block>)", "12月"},
        // A run cut across nodes is left alone.
        {digits2("1<fo:inline>2月</fo:inline>"), "12月"},
    };
    for (const auto& [block, expected] : cases)
        EXPECT_EQ(combine(block).shown, expected) << block;
}

TEST(Tatechuyoko, OnlyVerticalCjkTextThatStandsUprightIsCombined)
{
    EXPECT_EQ(combine(digits2("12月"), "").shown, "12月");
    EXPECT_EQ(combine(digits2("12月"), R"( writing-mode="tb-rl" xml:lang="en")").shown, "12月");
    EXPECT_EQ(combine(digits2("12月", R"( kzn:text-orientation="sideways")")).shown, "12月");
    EXPECT_EQ(combine(digits2("12月"), R"( writing-mode="tb-rl")").shown, "[12]月"); // no language
}

TEST(Tatechuyoko, DigitsAfterADecimalPointOfUprightTextStaySeparate)
{
    EXPECT_EQ(combine(digits2("1.5", R"( kzn:text-orientation="upright")")).shown, "[1]\uFF655");
}

TEST(Tatechuyoko, AllCombinesTheWholeTextOfAnInlineThatHoldsNothingElse)
{
    EXPECT_EQ(combine(R"(<fo:block>年<fo:inline kzn:text-combine-horizontal="all">ab</fo:inline></fo:block>)").shown,
              "年[ab]");
    EXPECT_EQ(
        combine(R"(<fo:block>年<fo:inline kzn:text-combine-horizontal="all">ab<fo:inline>c</fo:inline></fo:inline>)"
                "</fo:block>")
            .shown,
        "年abc");
}

TEST(Tatechuyoko, TheContainerSetsItsRunHorizontallyAndNeverWidensIt)
{
    Combined plain = combine(digits2("12月"));
    FObject* container = plain.block->getFirstChildFO()->getNextSiblingFO();
    ASSERT_TRUE(container && container->getLocalName() == name::inline_container) << plain.shown;
    EXPECT_EQ(container->getComputedProperty(fp::writing_mode).getNameValue(), ZuName(name::lr_tb));
    EXPECT_EQ(container->getComputedProperty(fp::wrap_option).getNameValue(), ZuName(name::no_wrap));
    EXPECT_EQ(container->getComputedProperty(fp::text_align).getNameValue(), ZuName(name::center));
    EXPECT_EQ(container->getComputedProperty(fp::text_emphasis_style).getNameValue(), ZuName(name::none));
    EXPECT_FALSE(container->hasExplicitProperty(fp::text_transform));

    // Under a width transform a single character is set full width, a longer run never.
    auto transformOf = [](const char16_t* run) {
        Combined held = combine(R"(<fo:block text-transform="fullwidth-if-vertical"><fo:inline/></fo:block>)");
        FObject* inner = held.block->getFirstChildFO();
        ZuPtr<ZuCommonNS::ZuNode> made = held.parsed.tree()->createTextNodeElement(u"x", inner);
        inner->appendChild(made.get());
        auto* text = zu_cast<FObject>(made.get());
        text->refine();
        text->makeTatechuyoko(u"", run, u"");
        FObject* box = text->getNextSiblingFO();
        return box && box->hasExplicitProperty(fp::text_transform)
                   ? utf8(box->getComputedProperty(fp::text_transform).getStringValue())
                   : std::string("(none)");
    };
    EXPECT_EQ(transformOf(u"3"), "fullwidth");
    EXPECT_EQ(transformOf(u"12").find("full"), std::string::npos) << transformOf(u"12");
}

// Mended: a text node formatted again (after a page break moves its line, say) cut its text from the untreated text
// once more and inserted the combined run a second time.
TEST(Tatechuyoko, ATextFormattedAgainIsNotCombinedTwice)
{
    Combined first = combine(digits2("令和12年3月"));
    ASSERT_EQ(first.shown, "令和[12]年[3]月");
    EXPECT_EQ(enterTexts(*first.block), "令和[12]年[3]月");
    int containers = 0;
    for (FObject* child = first.block->getFirstChildFO(); child; child = child->getNextSiblingFO())
        containers += child->getLocalName() == name::inline_container;
    EXPECT_EQ(containers, 2);
}

// A rest cut off a text that bidi resolution has read whole was read with it: it stands at the text's level and
// no walk reads it again, so a long text with many runs is walked once and not once a run. A text not yet
// resolved leaves its rest to the walk that comes.
TEST(Tatechuyoko, TheRestOfAResolvedTextIsReadAlready)
{
    for (const bool resolved : {true, false}) {
        ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + s_vertical + ">" +
                                  inFlow(digits2("令和12年3月")) + "</fo:root>");
        FObject* block = firstInFlow(parsed);
        std::vector<FObject*> ancestors;
        for (FObject* ancestor = block; ancestor; ancestor = ancestor->getParentFO())
            ancestors.insert(ancestors.begin(), ancestor);
        for (FObject* ancestor : ancestors)
            ancestor->refine();
        auto* text = zu_cast<TextFO>(block->getFirstChildFO());
        ASSERT_NE(text, nullptr);
        if (resolved) {
            GyrText::BidiProcIF* adapter = text->asBidiProcIF(false);
            adapter->setBidiLevel(2);
            adapter->setReadPos(text->getText().countChar32());
        }
        text->beforeFormatting();
        auto* rest = zu_cast<TextFO>(text->getNextSiblingFO()->getNextSiblingFO());
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(utf8(rest->getText()), "年3月");
        EXPECT_EQ(rest->isBidiDone(), resolved);
        GyrText::BidiProcIF* restAdapter = rest->asBidiProcIF(false);
        EXPECT_EQ(restAdapter->isAllRead(), resolved);
        EXPECT_EQ(restAdapter->getBidiText(false).isEmpty(), resolved);
        EXPECT_EQ(rest->getBidiLevel(), resolved ? 2 : -1);
    }
}

} // namespace
