// Printer marks, crop offsets and bleeds as a page gives them to renderers: always a number, the formatter's
// option where the page says auto.
#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <gtest/gtest.h>
#include <string>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

struct FormattedPage
{
    ParsedFO parsed;
    PageViewportArea* page = nullptr;
};

// The first page of a document whose master carries these attributes.
FormattedPage firstPage(const std::string& masterAttributes)
{
    FormattedPage result{parseFO(std::string("<fo:root") + foNamespaces +
                                 R"(><fo:layout-master-set><fo:simple-page-master master-name="p" )" +
                                 masterAttributes +
                                 R"(><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
                                 R"(<fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body">)"
                                 R"(<fo:block>x</fo:block></fo:flow></fo:page-sequence></fo:root>)")};
    result.parsed.formatter->startFormatting();
    result.page = zu_cast<PageViewportArea>(result.parsed.formatter->nextPage());
    return result;
}

const FormatterSettings::Members& options(const Area& page)
{
    return page.getSettings()->getFormatterSettings()->members();
}

} // namespace

TEST(PrinterMarks, LengthsTakeTheOptionOnlyWhereThePageSaysAuto)
{
    FormattedPage automatic = firstPage(R"(kzn:printer-marks="crop cross")");
    ASSERT_NE(automatic.page, nullptr);
    const Area& page = *automatic.page;
    EXPECT_FLOAT_EQ(page.getPrinterMarksLineWidth(), options(page).printerMarksLineWidth);
    EXPECT_FLOAT_EQ(page.getPrinterMarksLineLength(), options(page).printerMarksLineLength);
    EXPECT_FLOAT_EQ(page.getPrinterMarksZeroMargin(), options(page).printerMarksZeroMargin);
    // The options' own defaults: 0.24pt lines 10mm long, 3mm from the trim edge.
    EXPECT_NEAR(page.getPrinterMarksLineWidth(), 0.24f, 0.001f);
    EXPECT_NEAR(page.getPrinterMarksLineLength(), 28.3465f, 0.001f);
    EXPECT_NEAR(page.getPrinterMarksZeroMargin(), 8.5039f, 0.001f);
    EXPECT_FLOAT_EQ(page.getPrinterMarksSpineWidth(), 0.0f);
    EXPECT_EQ(page.getPrinterMarksLineColor(), ZuColor::fromRGB(0, 0, 0));
    std::string marks;
    EXPECT_EQ(page.getPrinterMarks().toString().toUTF8String(marks), "crop cross");

    FormattedPage given = firstPage(R"(kzn:printer-marks="crop" kzn:printer-marks-line-width="0.5pt" )"
                                    R"(kzn:printer-marks-line-length="20pt" kzn:printer-marks-zero-margin="4pt" )"
                                    R"(kzn:printer-marks-spine-width="12pt" kzn:printer-marks-line-color="red")");
    ASSERT_NE(given.page, nullptr);
    EXPECT_FLOAT_EQ(given.page->getPrinterMarksLineWidth(), 0.5f);
    EXPECT_FLOAT_EQ(given.page->getPrinterMarksLineLength(), 20.0f);
    EXPECT_FLOAT_EQ(given.page->getPrinterMarksZeroMargin(), 4.0f);
    EXPECT_FLOAT_EQ(given.page->getPrinterMarksSpineWidth(), 12.0f);
    EXPECT_EQ(given.page->getPrinterMarksLineColor(), ZuColor::fromRGB(255, 0, 0));
}

TEST(PrinterMarks, TheSheetReachesPastEachTrimEdgeByTheLargerOfCropOffsetAndBleed)
{
    FormattedPage f = firstPage(R"(kzn:crop-offset="5pt" kzn:crop-offset-top="10pt" kzn:bleed="3pt" )"
                                R"(kzn:bleed-left="8pt")");
    ASSERT_NE(f.page, nullptr);
    const Area& page = *f.page;
    EXPECT_FLOAT_EQ(page.getCropOffset(name::top), 10.0f);
    EXPECT_FLOAT_EQ(page.getCropOffset(name::bottom), 5.0f);
    EXPECT_FLOAT_EQ(page.getBleed(name::left), 8.0f);
    EXPECT_FLOAT_EQ(page.getBleed(name::right), 3.0f);
    EXPECT_FLOAT_EQ(page.getPaperOffset(name::top), 10.0f);
    EXPECT_FLOAT_EQ(page.getPaperOffset(name::right), 5.0f);
    EXPECT_FLOAT_EQ(page.getPaperOffset(name::left), 8.0f);

    FormattedPage plain = firstPage("");
    ASSERT_NE(plain.page, nullptr);
    for (ZuName side : {name::top, name::right, name::bottom, name::left})
        EXPECT_FLOAT_EQ(plain.page->getPaperOffset(side), 0.0f);
}

TEST(PrinterMarks, TheFirstRendererOfAnObjectIsToldItsMarksAreNotYetDrawn)
{
    FormattedPage f = firstPage("");
    ASSERT_NE(f.page, nullptr);
    // The page and its page reference area are both made by the page sequence.
    Area* reference = f.page->getFirstChildArea();
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(reference->getGeneratedByNode(), f.page->getGeneratedByNode());
    EXPECT_FALSE(f.page->setPrinterMarksRendered());
    EXPECT_TRUE(reference->setPrinterMarksRendered());
    EXPECT_TRUE(f.page->setPrinterMarksRendered());
    ZuPtr<Area> loose = f.parsed.formatter->getAreaTree()->createArea(name::Block, nullptr);
    EXPECT_FALSE(loose->setPrinterMarksRendered());
}
