// What a link area answers about its link.
#include "FOFixtures.h"
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// An inline area of a link object with the given attributes.
struct LinkArea
{
    ParsedFO parsed;
    ZuPtr<Area> area;
};

LinkArea linkWith(const std::string& attributes)
{
    LinkArea link{parseFO(std::string("<fo:root") + foNamespaces + ">" +
                          inFlow("<fo:block><fo:basic-link " + attributes + ">x</fo:basic-link></fo:block>") +
                          "</fo:root>"),
                  {}};
    FObject* fo = findFO(link.parsed, name::basic_link);
    link.area = link.parsed.formatter->getAreaTree()->createArea(name::Inline, fo);
    return link;
}

TEST(LinkDestination, ShowDestinationDecidesTheNewWindowBeforeTheExtensionProperty)
{
    const struct
    {
        const char* attributes;
        ZuName answer;
    } cases[] = {
        {R"(show-destination="new" kzn:new-window="false")", name::true_},
        {R"(show-destination="replace" kzn:new-window="true")", name::false_},
        {R"(kzn:new-window="true")", name::true_},
        {"", name::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linkWith(c.attributes).area->getNewWindow(), c.answer) << c.attributes;
}

TEST(LinkDestination, DestinationsAndTheAction)
{
    LinkArea link = linkWith(R"(internal-destination="chapter-2" kzn:action-type="goto")");
    EXPECT_EQ(link.area->getInternalDestination(), ZuName(u"chapter-2"));
    EXPECT_EQ(link.area->getActionType(), name::goto_);
    EXPECT_EQ(linkWith("").area->getActionType(), name::auto_);

    // Without a scheme the text comes back unescaped; with one, as the URI's local path.
    EXPECT_EQ(QmLink::getExternalDestination(u"my%20file.pdf", nullptr), UnicodeString(u"my file.pdf"));
    EXPECT_EQ(QmLink::getExternalDestination(u"file:///tmp/a%20b.pdf", nullptr), UnicodeString(u"/tmp/a b.pdf"));
    EXPECT_EQ(QmLink::getExternalDestination(u"https://example.org/x", nullptr),
              UnicodeString(u"https://example.org/x"));
}

} // namespace
} // namespace GyrEngine::testing
