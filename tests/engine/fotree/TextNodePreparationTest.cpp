// The text branch of the formatting hooks: what a text node's text is once the node has been entered.
#include "FOFixtures.h"
#include "Utf8.h"
#include "fotree/TextFO.h"

#include <gtest/gtest.h>
#include <string>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

// The text of the first text node of the first block, after the block and the node were entered.
UnicodeString treated(const std::string& block)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(block) + "</fo:root>");
    FObject* first = firstInFlow(parsed);
    first->beforeFormatting();
    auto* text = zu_cast<TextFO>(first->getFirstChildFO());
    if (!text)
        return u"(no text node)";
    text->beforeFormatting();
    return text->getText();
}

} // namespace

TEST(TextNodePreparation, WhiteSpaceAtTheEdgesOfABlockGoes)
{
    const std::pair<const char*, const char16_t*> cases[] = {
        {"<fo:block>\n   Hello\n   world  \n</fo:block>", u"Hello world"},
        // Before an inline the space separates words; it stays.
        {"<fo:block>Hello <fo:inline>x</fo:inline></fo:block>", u"Hello "},
        {R"(<fo:block white-space-treatment="preserve" white-space-collapse="false">  a</fo:block>)", u"  a"},
        {R"(<fo:block suppression-control="ignore">  a</fo:block>)", u" a"},
        // U+200B is suppressed like a space at the end of a block (zwsp-mode 6, the default).
        {"<fo:block>a&#x200B;</fo:block>", u"a"},
        {"<fo:block>   </fo:block>", u""},
        {R"(<fo:block linefeed-treatment="preserve" kzn:ignore-leading-linefeed="true">&#10;a</fo:block>)", u"a"},
        {R"(<fo:block linefeed-treatment="preserve">&#10;a</fo:block>)", u"\na"},
    };
    for (const auto& [block, expected] : cases)
        EXPECT_EQ(utf8(treated(block)), utf8(expected)) << block;
}

TEST(TextNodePreparation, TheUntreatedTextIsKeptWhenATransformChangesIt)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow(R"(<fo:block text-transform="uppercase">abc</fo:block><fo:block>def</fo:block>)") +
                              "</fo:root>");
    for (FObject* block = firstInFlow(parsed); block; block = block->getNextSiblingFO()) {
        block->beforeFormatting();
        block->getFirstChildFO()->beforeFormatting();
    }
    FObject* changed = firstInFlow(parsed)->getFirstChildFO();
    EXPECT_EQ(utf8(changed->getText()), "ABC");
    EXPECT_EQ(utf8(changed->getOrgText()), "abc");
    FObject* kept = firstInFlow(parsed)->getNextSiblingFO()->getFirstChildFO();
    EXPECT_EQ(utf8(kept->getOrgText()), "def");
}
