// The words the settings list as unbreakable: each moves into an inline object of its own that forbids wrapping.
#include "FOFixtures.h"
#include "Utf8.h"
#include "common/ZuNames.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"
#include "text/BidiProcIF.h"

#include <gtest/gtest.h>
#include <string>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// A document whose embedded configuration lists `words`, with `flow` in its flow.
ParsedFO parsedWithWords(const std::string& flow, const std::string& words)
{
    return parseFO(
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="p" page-width="400pt" page-height="200pt">)"
        R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set><fo:declarations><kzn:formatter-config>)"
        R"(<formatter-settings xmlns="urn:gyr:settings"><unbreakable-words>)" +
        words +
        R"(</unbreakable-words></formatter-settings></kzn:formatter-config></fo:declarations>)"
        R"(<fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body">)" +
        flow + "</fo:flow></fo:page-sequence></fo:root>");
}

// Formats `flow` with the listed words of an embedded configuration and answers the first block's content: texts
// as they stand, an object that keeps its word whole in braces.
std::string formatted(const std::string& flow, const std::string& words = "Alpha&#10;Beta Gamma")
{
    ParsedFO parsed = parsedWithWords(flow, words);
    parsed.formatter->startFormatting();
    for (int guard = 0; guard < 20 && parsed.formatter->nextPage(); ++guard) {
    }
    std::string shown;
    FObject* block = firstInFlow(parsed);
    for (FObject* child = block ? block->getFirstChildFO() : nullptr; child; child = child->getNextSiblingFO()) {
        if (child->isText()) {
            shown += utf8(child->getText());
        } else {
            const bool whole = child->getComputedProperty(fp::wrap_option).getNameValue() == name::no_wrap;
            shown += whole ? "{" : "<";
            for (FObject* inner = child->getFirstChildFO(); inner; inner = inner->getNextSiblingFO())
                shown += utf8(inner->getText());
            shown += whole ? "}" : ">";
        }
    }
    return shown;
}

TEST(UnbreakableWords, EachListedWordOfATextGetsAnObjectOfItsOwn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<fo:block>see Alpha now</fo:block>", "see {Alpha} now"},
        {"<fo:block>Alpha first</fo:block>", "{Alpha} first"},
        {"<fo:block>at the end Alpha</fo:block>", "at the end {Alpha}"},
        {"<fo:block>Alpha and Beta Gamma</fo:block>", "{Alpha} and {Beta Gamma}"},
        // A match followed by a combining mark is no whole word.
        {"<fo:block>Alpha\u20DD x</fo:block>", "Alpha\u20DD x"},
        // A parent that forbids wrapping keeps its text as it is.
        {R"(<fo:block wrap-option="no-wrap">see Alpha</fo:block>)", "see Alpha"},
    };
    for (const auto& [flow, expected] : cases)
        EXPECT_EQ(formatted(flow), expected) << flow;
}

TEST(UnbreakableWords, WithoutAListTheTextStaysWhole)
{
    EXPECT_EQ(formatted("<fo:block>see Alpha now</fo:block>", ""), "see Alpha now");
}

// A rest cut off a text that bidi resolution has read whole was read with it: it stands at the text's level, so a
// long text with many listed words is walked once and not once a word.
TEST(UnbreakableWords, TheRestOfAResolvedTextIsReadAlready)
{
    ParsedFO parsed = parsedWithWords("<fo:block>see Alpha now</fo:block>", "Alpha");
    parsed.formatter->startFormatting();
    FObject* block = firstInFlow(parsed);
    auto* text = zu_cast<TextFO>(block->getFirstChildFO());
    ASSERT_NE(text, nullptr);
    GyrText::BidiProcIF* adapter = text->asBidiProcIF(false);
    adapter->setBidiLevel(0);
    adapter->setReadPos(text->getText().countChar32());
    EXPECT_EQ(text->treatUnbreakableWords(text->getText()), UnicodeString(u"see "));
    auto* rest = zu_cast<TextFO>(text->getNextSiblingFO()->getNextSiblingFO());
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(utf8(rest->getText()), " now");
    EXPECT_TRUE(rest->isBidiDone());
    EXPECT_TRUE(rest->asBidiProcIF(false)->isAllRead());
    EXPECT_TRUE(rest->asBidiProcIF(false)->getBidiText(false).isEmpty());
}

} // namespace
