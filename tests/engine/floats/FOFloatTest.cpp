// fo:float's own rules: where it may float, the side note of a change bar, and the block an empty float gets.
#include "FloatFixture.h"
#include "engine/Errors.h"
#include "pagination/Floater.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

std::string withHeader(const std::string& header, const std::string& body)
{
    std::string xml = floatDocument(body);
    const std::string region = "<fo:region-body/>";
    xml.replace(xml.find(region), region.size(),
                R"(<fo:region-body margin-top="30pt"/><fo:region-before extent="30pt"/>)");
    const std::string flow = "<fo:flow ";
    xml.insert(xml.find(flow),
               R"(<fo:static-content flow-name="xsl-region-before">)" + header + "</fo:static-content>");
    return xml;
}

// A float with a block side outside the body does not float: it is laid out where it stands, reported once.
TEST(FOFloat, AFloatOutsideTheBodyIsReportedOnceAndLaidOutInPlace)
{
    std::string body;
    for (int i = 0; i < 12; ++i)
        body += "<fo:block>line " + std::to_string(i) + "</fo:block>";
    auto formatted = formatFloats(withHeader(
        "<fo:block>Head<fo:float kzn:float-y=\"after\"><fo:block>Inplace</fo:block></fo:float></fo:block>", body));
    ASSERT_GE(formatted.pages.size(), 2u);
    const auto reports = std::count_if(formatted.errors.begin(), formatted.errors.end(), [](const ZuError& e) {
        return e.getCode() == std::uint32_t(QmEngineErrorCode::UnexpectedFloatY);
    });
    EXPECT_EQ(reports, 1);
    for (const Area* page : formatted.pages)
        EXPECT_TRUE(areasNamed(page, name::AbsoluteFloat).empty() && areasNamed(page, name::RelativeFloat).empty());
    const auto words = allWords(formatted);
    EXPECT_EQ(std::count(words.begin(), words.end(), "Inplace"), long(formatted.pages.size()));
}

// Inside a change bar a float stands beside the bar as a side note, level with its anchor's line.
TEST(FOFloat, AFloatInAChangeBarIsASideNoteAtTheBarsSide)
{
    auto formatted = formatFloats(floatDocument(
        "<fo:block>one</fo:block><fo:block><fo:change-bar-begin change-bar-class=\"c\" change-bar-style=\"solid\" "
        "change-bar-placement=\"end\"/>two<fo:float kzn:float-x=\"start\"><fo:block>Note</fo:block></fo:float> "
        "three<fo:change-bar-end change-bar-class=\"c\"/></fo:block>"));
    ASSERT_EQ(formatted.pages.size(), 1u);
    const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 1u);
    const Floater floater(floats[0]);
    EXPECT_EQ(floater.getFloatX(), ZuCommonNS::ZuName(name::end));
    EXPECT_EQ(floater.getFloatMove(), ZuCommonNS::ZuName(name::keep));
    const auto lines = flowLines(formatted.pages[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(floats[0]->getPosition(QmSide_before), lines[1].before);
}

TEST(FOFloat, AnEmptyFloatGetsABlock)
{
    ParsedFO parsed = parseFO(floatDocument("<fo:block><fo:float float=\"start\"/>text</fo:block>"));
    FObject* fo = findFO(parsed, name::float_);
    ASSERT_TRUE(fo);
    fo->beforeFormatting();
    auto* child = zu_cast<FObject>(fo->getFirstChild());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->getFOName(), ZuCommonNS::ZuName(name::block));
}

} // namespace
} // namespace GyrEngine::testing
