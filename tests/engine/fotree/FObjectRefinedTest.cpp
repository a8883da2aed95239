// A parsed document refined as the main loop refines it, read back through getComputedProperty.
#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

ParsedFO parseRefined(const std::string& rootAttributes, const std::string& flowContent)
{
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces + rootAttributes + ">" + inFlow(flowContent) + "</fo:root>");
    // Refinement runs as each object is entered, ancestors first.
    for (ZuNode* node = parsed.root(); node;) {
        if (auto* object = zu_cast<FObject>(node))
            object->refine();
        if (ZuNode* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        while (node && !node->getNextSibling())
            node = node->getParentNode();
        node = node ? node->getNextSibling() : nullptr;
    }
    return parsed;
}

float points(ZuValue value)
{
    return value.normalizeUnit().getLengthValue();
}

} // namespace

TEST(FObjectRefined, RelativeFontSizesAndShorthandsCompute)
{
    ParsedFO parsed = parseRefined(R"( font-size="10pt")", R"(<fo:block font-size="150%"/>)"
                                                           R"(<fo:block margin="5pt" margin-top="1pt"/>)"
                                                           R"(<fo:block margin-top="1pt" margin="5pt"/>)");
    FObject* relative = firstInFlow(parsed);
    EXPECT_FLOAT_EQ(points(relative->getComputedProperty(fp::font_size)), 15.0f);
    for (FObject* block = relative->getNextSiblingFO(); block; block = block->getNextSiblingFO()) {
        EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::margin_top)), 1.0f);
        EXPECT_FLOAT_EQ(points(block->getComputedProperty(fp::margin_bottom)), 5.0f);
    }
    EXPECT_TRUE(parsed.takeErrors().empty());
}

TEST(FObjectRefined, EachKindOfMistakeIsReportedAtItsLine)
{
    ParsedFO parsed = parseRefined("", "\n<fo:block font=\"12pt\"/>\n<fo:bogus/>\n<fo:block foo=\"1\"/>");
    auto errors = parsed.takeErrors();
    std::vector<std::pair<std::uint32_t, int>> seen;
    for (const ZuError& error : errors)
        seen.emplace_back(error.getCode(), error.getLineNumber());
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, int>>{
                        {toCode(QmEngineErrorCode::UnknownElement), 3},
                        {toCode(QmEngineErrorCode::UnknownProperty), 4},
                        {toCode(QmEngineErrorCode::InvalidPropertyValue), 2},
                    }));
}
