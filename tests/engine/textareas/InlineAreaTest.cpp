// Inline geometry: spaces that keep the stretch justification gave them, baseline shifts against the parent's font,
// and the edges of an area on its line, and its origin read through what the areas of its line share.
#include "../containers/ContainerFixture.h"
#include "TextRunFixture.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

TEST(InlineArea, AReplacedSpaceWhoseMaximumWasAutoKeepsTheStretchAlreadyGranted)
{
    ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(nullptr);
    ZuPtr<InlineArea> area = ZuCommonNS::makeZu<InlineArea>(tree.get(), nullptr);
    QmSpace granted;
    granted.range = {2.0f, 2.0f, 2.0f, 5.0f};
    area->setInlineSpace(QmSide(QmSide_end), granted);

    QmSpace open;
    open.range = QmLengthRange::fixed(4.0f);
    open.maximumWasAuto = true;
    area->setInlineSpace(QmSide(QmSide_end), open);
    EXPECT_FLOAT_EQ(area->getSpace(QmSide(QmSide_end)).range.maximum, 7.0f);

    QmSpace closed = open;
    closed.maximumWasAuto = false;
    area->setInlineSpace(QmSide(QmSide_end), closed);
    EXPECT_FLOAT_EQ(area->getSpace(QmSide(QmSide_end)).range.maximum, 4.0f);

    // A new area's spaces are zero, discarded, and free to take stretch.
    const QmSpace start = area->getSpace(QmSide(QmSide_start));
    EXPECT_TRUE(start.range.isAllZero());
    EXPECT_TRUE(start.discard);
    EXPECT_TRUE(start.maximumWasAuto);
}

TEST(InlineArea, SubscriptsAndSuperscriptsShiftByTheParentsFontSize)
{
    struct Case
    {
        const char* shift;
        float offset;
    };
    const Case cases[] = {{"sub", -2.0f}, {"super", 10.0f / 3.0f}, {"baseline", 0.0f}, {"1.5pt", 1.5f}};
    for (const Case& c : cases) {
        testing::ParsedFO parsed =
            testing::parseFO(std::string("<fo:root") + testing::foNamespaces + ">" +
                             testing::inFlow(std::string("<fo:block font-size=\"10pt\">a<fo:inline baseline-shift=\"") +
                                             c.shift + "\">x</fo:inline></fo:block>") +
                             "</fo:root>");
        ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(parsed.formatter.get());
        ZuPtr<InlineArea> parent = ZuCommonNS::makeZu<InlineArea>(tree.get(), testing::firstInFlow(parsed));
        ZuPtr<InlineArea> shifted =
            ZuCommonNS::makeZu<InlineArea>(tree.get(), testing::findFO(parsed, ZuName(u"inline")));
        parent->appendChild(shifted.get());
        EXPECT_NEAR(shifted->getBaselineShift(), c.offset, 1e-4f) << c.shift;
    }
    // Without a parent area there is no font to shift by.
    ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(nullptr);
    EXPECT_FLOAT_EQ(ZuCommonNS::makeZu<InlineArea>(tree.get(), nullptr)->getBaselineShift(), 0.0f);
}

TEST(InlineArea, TheTotalBaselineOffsetOfAChainWithAnUnknownOffsetIsUnknown)
{
    ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(nullptr);
    ZuPtr<InlineArea> outer = ZuCommonNS::makeZu<InlineArea>(tree.get(), nullptr);
    ZuPtr<InlineArea> inner = ZuCommonNS::makeZu<InlineArea>(tree.get(), nullptr);
    outer->appendChild(inner.get());
    outer->setBaselineOffset(2.0f);
    inner->setBaselineOffset(1.0f);
    EXPECT_FLOAT_EQ(inner->getBaselineOffsetTotal(), 3.0f);
    // An unset offset is computed on demand; one that stays unknown makes the sum unknown.
    inner->setBaselineOffset(ZuLength(std::nanf("")));
    outer->setBaselineOffset(ZuLength(std::nanf("")));
    EXPECT_TRUE(std::isnan(float(inner->getBaselineOffsetTotal())));
}

TEST(InlineArea, AnEdgeSetOnALineReadsBackAndANearZeroEndReadsZero)
{
    ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(nullptr);
    ZuPtr<LineArea> line = ZuCommonNS::makeZu<LineArea>(tree.get(), nullptr);
    line->setIPDimRange(QmLengthRange::fixed(100.0f));
    ZuPtr<InlineArea> area = ZuCommonNS::makeZu<InlineArea>(tree.get(), nullptr);
    line->appendChild(area.get());
    area->setIPDimRange(QmLengthRange::fixed(20.0f));

    area->setPosition(QmSide(QmSide_end), 10.0f);
    EXPECT_FLOAT_EQ(area->getPosition(QmSide(QmSide_end)), 10.0f);
    EXPECT_FLOAT_EQ(area->getPosition(QmSide(QmSide_start)), 70.0f);
    area->setPosition(QmSide(QmSide_start), 7.0f);
    EXPECT_FLOAT_EQ(area->getPosition(QmSide(QmSide_start)), 7.0f);
    EXPECT_TRUE(area->getPositionRange().isFixed());

    area->setPosition(QmSide(QmSide_end), ZuLength(0.001f, ZuCommonNS::ZuUnitType::mm) * 0.5f);
    EXPECT_EQ(float(area->getPosition(QmSide(QmSide_end))), 0.0f);

    // An unknown position changes nothing; an area on no line stands at 0.
    area->setPosition(QmSide(QmSide_start), ZuLength::autoLength());
    EXPECT_NEAR(area->getPosition(QmSide(QmSide_start)), 80.0f, 0.01f);
    ZuPtr<InlineArea> loose = ZuCommonNS::makeZu<InlineArea>(tree.get(), nullptr);
    EXPECT_FLOAT_EQ(loose->getPosition(QmSide(QmSide_end)), 0.0f);
    EXPECT_FALSE(loose->setIndentHere());
}

// The origin read through a line frame is the origin read afresh, bit for bit, whether the areas come line after
// line or jump between lines, and for areas whose left and top are no start and before.
TEST(InlineArea, TheOriginOnALineFrameIsTheOriginReadAfresh)
{
    const std::string content =
        R"(<fo:block start-indent="12pt" text-align="center">Centred words that run over lines, with )"
        R"(<fo:inline padding="3pt" baseline-shift="super" font-size="7pt">a raised part</fo:inline> and )"
        R"(<fo:inline relative-position="relative" left="4pt" top="2pt">a moved part</fo:inline> after it.</fo:block>)"
        R"(<fo:block writing-mode="rl-tb">Words that read from the right over two lines or more.</fo:block>)"
        R"(<fo:block break-before="page">More words, on the next page, in lines of their own as well.</fo:block>)";
    testing::ParsedFO parsed = testing::parseFO(testing::pageDocument(content, 160, 120));
    const std::vector<PageViewportArea*> pages = testing::formatPages(parsed);
    ASSERT_GE(pages.size(), 2u);
    int compared = 0;
    for (const PageViewportArea* page : pages) {
        std::vector<Area*> texts = testing::areasNamed(page, ZuCommonNS::name::Text);
        std::vector<Area*> jumping;
        // Every other area from the front, then the rest from the back: the frame changes line at almost every read.
        for (std::size_t i = 0; i < texts.size(); i += 2)
            jumping.push_back(texts[i]);
        for (std::size_t i = texts.size(); i-- > 0;)
            if (i % 2 == 1)
                jumping.push_back(texts[i]);
        for (const std::vector<Area*>* order : {&texts, &jumping}) {
            InlineArea::LineFrame frame;
            for (const Area* area : *order) {
                const auto* text = ZuCommonNS::zu_cast<InlineArea>(area);
                ASSERT_NE(text, nullptr);
                const auto [left, top] = text->getAllocationOriginOnLine(page, frame);
                const auto [freshLeft, freshTop] = text->getAllocationOrigin(page);
                EXPECT_EQ(float(left), float(freshLeft)) << utf8(text->getText());
                EXPECT_EQ(float(top), float(freshTop)) << utf8(text->getText());
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 40);
}

} // namespace
} // namespace GyrEngine
