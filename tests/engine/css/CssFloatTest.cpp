// Floated CSS boxes become side floats of their flow: they stand beside each other, text runs around them, and
// clear moves a block below the floats of the side it names.
#include "CssDisplayFixture.h"
#include "CssDocumentFixture.h"
#include "areas/kinds/RelativeFloatArea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// A line of the page outside the floats: its text and its top left corner on the page.
struct FlowLine
{
    std::string text;
    float top;
    float start;
    bool operator==(const FlowLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FlowLine& line)
{
    return out << '"' << line.text << "\" at " << line.top << ", " << line.start;
}

std::vector<FlowLine> flowLines(const Area* page)
{
    std::vector<FlowLine> lines;
    for (Area* line : areasNamed(page, name::Line)) {
        bool inFloat = false;
        for (const Area* a = line->getParentArea(); a && !inFloat; a = a->getParentArea())
            inFloat = a->isFloat();
        if (inFloat)
            continue;
        const ZuAreaRect rect = line->getPageRect();
        lines.push_back({lineText(line), float(rect.top), float(rect.left)});
    }
    return lines;
}

class CssFloats : public testing_css::CssDocumentFolder
{
protected:
    std::vector<PageViewportArea*> format(const std::string& css, const std::string& body)
    {
        return formatHtml("@page { size: 200pt 145pt; margin: 20pt } body { margin: 0; font: 10pt/20pt "
                          "'Liberation Mono' } p { margin: 0 } " +
                              css,
                          body);
    }
};

TEST_F(CssFloats, ALeftAndARightFloatStandSideBySideAndShortenTheLinesBesideThem)
{
    std::vector<PageViewportArea*> pages =
        format(".left { float: left; width: 40pt; height: 35pt } .right { float: right; width: 30pt; height: 15pt }",
               "<div class='left'>L</div><div class='right'>R</div>"
               "<p>aaaa bbbb cccc dddd eeee ffff gggg hhhh</p>");
    ASSERT_EQ(pages.size(), 1u);
    std::vector<Area*> floats = areasNamed(pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 2u);
    for (Area* box : floats)
        EXPECT_FLOAT_EQ(box->getPosition(QmSide_before), 0.0f) << "both floats stand at the top";
    EXPECT_FLOAT_EQ(floats[0]->getPosition(QmSide_start), 0.0f);
    EXPECT_FLOAT_EQ(floats[1]->getPosition(QmSide_end), 0.0f) << "the right float stands at the right edge";
    EXPECT_THAT(flowLines(pages[0]),
                ::testing::ElementsAre(FlowLine{"aaaa bbbb cccc", 20, 60}, FlowLine{"dddd eeee ffff gggg", 40, 60},
                                       FlowLine{"hhhh", 60, 20}));
}

TEST_F(CssFloats, ClearMovesABlockBelowTheFloatsOfTheSideItNames)
{
    std::vector<PageViewportArea*> pages =
        format(".left { float: left; width: 40pt; height: 40pt } .right { float: right; width: 40pt; height: 80pt }",
               "<div class='left'>L</div><div class='right'>R</div><p>Beside</p>"
               "<p style='clear: left'>PastLeft</p><p style='clear: both'>PastBoth</p>");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(flowLines(pages[0]), ::testing::ElementsAre(FlowLine{"Beside", 20, 60}, FlowLine{"PastLeft", 60, 20},
                                                            FlowLine{"PastBoth", 100, 20}));
}

TEST_F(CssFloats, FloatsNestedDeepInFloatsAreEachPlacedOnce)
{
    // Each level of floats once laid out the levels inside it again twice over: 24 levels did not finish.
    constexpr int depth = 24;
    std::string body;
    for (int level = 0; level < depth; ++level)
        body += level % 2 ? "<div class='right'>" : "<div class='left'>";
    body += "core";
    for (int level = 0; level < depth; ++level)
        body += "</div>";
    std::vector<PageViewportArea*> pages =
        format(".left { float: left } .right { float: right }", body + "<p>after</p>");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(areasNamed(pages[0], name::RelativeFloat).size(), std::size_t(depth));
    std::vector<std::string> texts;
    for (Area* line : areasNamed(pages[0], name::Line))
        texts.push_back(lineText(line));
    EXPECT_THAT(texts, ::testing::Contains("core"));
    EXPECT_THAT(texts, ::testing::Contains("after"));
}

// Mended: in balanced columns, a paragraph that avoids breaks inside, taller than a column, followed by a float, was
// kept whole in the first column and ran off the page: the balanced break before the float was taken although the
// paragraph before it had no room. The paragraph breaks where the column ends and goes on in the next column.
TEST_F(CssFloats, AKeptParagraphTallerThanItsColumnBreaksBeforeAFloatAfterIt)
{
    std::string words;
    for (int i = 1; i <= 20; ++i)
        words += "w" + std::to_string(i) + " ";
    for (const char* after : {"<div style='float: left; width: 30pt; height: 20pt'>F</div>", ""}) {
        SCOPED_TRACE(after);
        std::vector<PageViewportArea*> pages =
            format("", "<div style='columns: 2'><p style='break-inside: avoid'>" + words + "</p>" + after + "</div>");
        ASSERT_EQ(pages.size(), 1u);
        std::vector<FlowLine> lines = flowLines(pages[0]);
        ASSERT_GE(lines.size(), 6u);
        for (const FlowLine& line : lines)
            EXPECT_LE(line.top + 20.0f, 125.0f) << line << " stands past the foot of the page's body";
        EXPECT_GT(lines.back().start, lines.front().start) << "the paragraph goes on in the second column";
    }
}

} // namespace
} // namespace GyrEngine::testing
