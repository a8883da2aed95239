// The break value in force before an object that is about to be formatted: the break-after of what ends just
// before it (down its chain of last descendants) merged with the break-before of the object and of each ancestor
// it starts.
#include "../../support/FOFixtures.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The break in force before the block with id "next" of a flow holding `content`.
std::string breakBefore(const std::string& content)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(content) + "</fo:root>");
    FObject* next = nullptr;
    for (const auto& element : parsed.tree()->getDocumentElement()->getElementsByTagName(name::block)) {
        auto* fo = ZuCommonNS::zu_cast<FObject>(element.get());
        fo->refine();
        if (fo->getAttributeNS(ZuName(), ZuName(u"id")) == u"next")
            next = fo;
    }
    if (!next)
        return "no next block";
    const BreakCondition condition =
        BlockProgressItem(nullptr, ProgressItem::ItemType::None).getBreakConditionWithNextFO(next);
    std::string text;
    return condition.value.toString().toUTF8String(text);
}

TEST(BreakInForce, PageTypesWinOverColumnAndTheLaterParityWins)
{
    const struct
    {
        const char* content;
        const char* expected;
    } cases[] = {
        {R"(<fo:block break-after="page"/><fo:block id="next" break-before="column"/>)", "page"},
        {R"(<fo:block break-after="column"/><fo:block id="next" break-before="page"/>)", "page"},
        {R"(<fo:block break-after="even-page"/><fo:block id="next" break-before="odd-page"/>)", "odd-page"},
        {R"(<fo:block break-after="odd-page"/><fo:block id="next" break-before="column"/>)", "odd-page"},
        {R"(<fo:block/><fo:block id="next"/>)", "auto"},
        // The last descendant of the block before ends there too, and so does its break-after.
        {R"(<fo:block><fo:block break-after="page"/></fo:block><fo:block id="next"/>)", "page"},
        // An ancestor that the next block starts brings its own break-before.
        {R"(<fo:block/><fo:block break-before="even-page"><fo:block id="next"/></fo:block>)", "even-page"},
        // An ancestor that the next block does not start is not consulted.
        {R"(<fo:block break-before="page"><fo:block/><fo:block id="next"/></fo:block>)", "auto"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(breakBefore(c.content), c.expected) << c.content;
}

} // namespace
} // namespace GyrEngine::testing
