/*
 * Checks which content and which attributes a formatting object takes, and what errors it leaves
 * for those it refuses. Each test parses a small document with parseFO and reads the reports back
 * through takeErrors, whose order follows the order of the refused items. The attribute tests then
 * ask the block itself which explicit properties it kept.
 */
#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// A formatting object whose content model takes nothing, as fo:root takes no text.
class Closed : public FObject
{
    ZU_DECLARE_TYPE(Closed, FObject, 0x436C6F73)
public:
    using FObject::FObject;
    // Messages name the container by this name, 'fo:root', while the source of an error names the
    // class, GyrEngine::Closed.
    ZuName getFOName() const override { return name::root; }
};

struct ClosedFixture : ::testing::Test
{
    // Must stay declared before closed: members are initialised in declaration order, and closed
    // is made from the parsed tree.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + "/>");
    ZuPtr<Closed> closed = ZuCommonNS::makeZu<Closed>(parsed.tree());
};

} // namespace

TEST_F(ClosedFixture, RefusedContentIsReportedOnlyWhenItMatters)
{
    EXPECT_FALSE(closed->appendChildText(u"     "));
    // Stands before the block on purpose, because the message about the block names the node that
    // precedes it: "after 'pi'".
    closed->appendChild(parsed.tree()->createProcessingInstruction(u"pi", u"").get());
    ZuPtr<ZuElement> svg = parsed.tree()->createElementNS(ZuName(name::ns_svg), ZuName(name::svg));
    EXPECT_FALSE(closed->appendChildEx(svg.get()));
    // Read before the block is tried, so that a report from blank text, the processing instruction
    // or the foreign svg element can't pass as one of the three expected below.
    EXPECT_TRUE(parsed.takeErrors().empty());

    ZuPtr<ZuElement> block = parsed.tree()->createElementNS(ZuName(name::ns_fo), ZuName(name::fo), ZuName(name::block));
    EXPECT_FALSE(closed->appendChildEx(block.get()));
    EXPECT_FALSE(closed->appendChildText(u"x"));
    // The quoted text loses its leading spaces and is cut: of the 40 digits the first 32 are
    // shown, then three dots.
    EXPECT_FALSE(closed->appendChildText(u"  0123456789012345678901234567890123456789  "));
    auto errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].getCode(), toCode(QmEngineErrorCode::UnexpectedElement));
    EXPECT_EQ(errors[0].getMessage(), UnicodeString(u"Unexpected FO element: 'fo:block' after 'pi' in 'fo:root'."));
    EXPECT_EQ(errors[1].getCode(), toCode(QmEngineErrorCode::UnexpectedText));
    EXPECT_NE(errors[1].getMessage().indexOf(u"'x'"), -1);
    EXPECT_NE(errors[2].getMessage().indexOf(u"'01234567890123456789012345678901...'"), -1);
    EXPECT_EQ(errors[1].getSource(), UnicodeString(u"GyrEngine::Closed")); // text is reported by its container
}

TEST(FObjectAttributes, UnknownAndMisspelledPropertiesAreReportedWithTheirLine)
{
    ParsedFO parsed = parseFO(
        std::string("<fo:root") + foNamespaces + ">\n" +
        inFlow("<fo:block foo=\"1\" space-before.bogus=\"1pt\" kzn:nothing=\"2\" xml:lang=\"en\"/>") + "</fo:root>");
    auto errors = parsed.takeErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].getCode(), toCode(QmEngineErrorCode::UnknownProperty));
    EXPECT_EQ(errors[0].getMessage(), UnicodeString(u"Unknown property: 'foo'."));
    EXPECT_EQ(errors[0].getLineNumber(), 2);
    EXPECT_EQ(errors[0].getSource().startsWith(u"GyrEngine::"), true);
    EXPECT_EQ(errors[1].getCode(), toCode(QmEngineErrorCode::InvalidCompoundProperty));
    EXPECT_EQ(errors[2].getCode(), toCode(QmEngineErrorCode::UnknownExtensionProperty));
    EXPECT_NE(errors[2].getMessage().indexOf(u"kzn:nothing"), -1);
    FObject* block = findFO(parsed, name::block);
    EXPECT_TRUE(block->hasExplicitProperty(ZuName(name::ns_xml), ZuName(name::lang)));
}

TEST(FObjectAttributes, ComponentsAndWholeValuesOfCompoundsCombine)
{
    // Both orders of writing must give the same compound.
    for (const char* attributes :
         {R"(space-before="2pt" space-before.optimum="5pt")", R"(space-before.optimum="5pt" space-before="2pt")"}) {
        ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                                  inFlow(std::string("<fo:block ") + attributes + "/>") + "</fo:root>");
        ZuValue value = firstInFlow(parsed)->getExplicitProperty(fp::space_before);
        ASSERT_TRUE(value.isCompound()) << attributes;
        EXPECT_EQ(value.getNamedItem(ZuName(name::optimum)).getLengthValue(), 5.0f);
        // The whole value is kept under the empty name, so 2pt stands beside the 5pt of the
        // component and neither overwrites the other.
        EXPECT_EQ(ZuValue(value.getNamedItem(ZuName())).normalizeUnit().getLengthValue(), 2.0f);
    }
}

TEST(FObjectAttributes, BlankValuesLeaveNothingUnlessACharacterIsWanted)
{
    // Three spaces give font-size no value at all, yet a single space is a valid hyphenation
    // character.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow(R"(<fo:block font-size="   " hyphenation-character=" "/>)") + "</fo:root>");
    FObject* block = firstInFlow(parsed);
    EXPECT_FALSE(block->hasExplicitProperty(fp::font_size));
    EXPECT_TRUE(block->hasExplicitProperty(fp::hyphenation_character));
    EXPECT_TRUE(parsed.takeErrors().empty());
}
