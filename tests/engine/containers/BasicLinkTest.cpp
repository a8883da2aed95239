// Links: the inline area of fo:basic-link is marked as a link and carries its destination, and a block inside the
// link takes the link over.
#include "ContainerFixture.h"
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Holds the parsed document together with the raw page pointers laid out from it, so a test can go
// on reading areas and their objects after formatLink has returned.
struct FormattedLink
{
    ParsedFO parsed;
    std::vector<PageViewportArea*> pages;
};

// The inline areas on the first page whose object is the basic link.
Area* linkArea(const FormattedLink& link)
{
    // The first match wins. Areas without an object are passed over, and null comes back when
    // nothing matches, so the tests assert the result before reading it.
    for (Area* area : areasNamed(link.pages.empty() ? nullptr : link.pages[0], name::Inline))
        if (area->getFObject() && area->getFObject()->getFOName() == name::basic_link)
            return area;
    return nullptr;
}

FormattedLink formatLink(const std::string& content)
{
    FormattedLink link{parseFO(pageDocument(content)), {}};
    // Layout runs on the stored member, not on a local copy of the parse result.
    link.pages = formatPages(link.parsed);
    return link;
}

} // namespace

TEST(BasicLinks, TheLinkAreaIsMarkedAndCarriesItsDestination)
{
    FormattedLink internal =
        formatLink(R"(<fo:block>See <fo:basic-link internal-destination="there">here</fo:basic-link>)"
                   R"(</fo:block><fo:block id="there">Target</fo:block>)");
    Area* area = linkArea(internal);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->hasFlag(AreaFlag::Link));
    EXPECT_EQ(utf8(area->getTrait(fp::internal_destination).toString()), "there");

    // The raw string needs the x delimiter because the url ends in a parenthesis followed by a
    // quote, which would close a plain one.
    FormattedLink external =
        formatLink(R"x(<fo:block><fo:basic-link external-destination="url(https://example.org/)">out</fo:basic-link>)x"
                   R"(</fo:block>)");
    Area* outward = linkArea(external);
    ASSERT_NE(outward, nullptr);
    EXPECT_TRUE(outward->hasFlag(AreaFlag::Link));
    // Only the host is looked for, which leaves open how the trait writes the rest of the url.
    EXPECT_NE(utf8(outward->getTrait(fp::external_destination).toString()).find("example.org"), std::string::npos);
}

TEST(BasicLinks, ABlockInsideTheLinkTakesItOver)
{
    FormattedLink link = formatLink(R"(<fo:block><fo:basic-link internal-destination="t"><fo:inline>)"
                                    R"(<fo:block>inner</fo:block></fo:inline></fo:basic-link></fo:block>)"
                                    R"(<fo:block id="t">t</fo:block>)");
    ASSERT_FALSE(link.pages.empty());
    Area* inner = nullptr;
    // Of the blocks on the page only "inner" has an fo:inline as its parent object; the link
    // itself is one level further up.
    for (Area* block : areasNamed(link.pages[0], name::Block))
        if (block->getFObject() && block->getFObject()->getParentFO() &&
            block->getFObject()->getParentFO()->getFOName() == name::inline_)
            inner = block;
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->hasFlag(AreaFlag::Link));
    EXPECT_EQ(inner->getTrait(fp::internal_destination).getNameValue(), ZuName(u"t"));
}
