// Spread page masters: the left and right masters they derive, the copies of their regions on each, the region
// bodies that give way to a spread region, the page of each parity, and a region whose text crosses the fold.
#include "AreaText.h"
#include "PaginationFixtures.h"
#include "Utf8.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionViewportArea.h"
#include "properties/FPNames.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Tests compare these with the whole vector from codes(), so an additional report, a missing one
// or another order fails as well.
constexpr std::uint32_t s_masterNotFound = 10243;
constexpr std::uint32_t s_missingProperty = 10764;
constexpr std::uint32_t s_duplicateRegion = 10789;

// Two 400pt by 300pt masters and a spread master over them with these attributes and regions.
std::string spreadMasters(const std::string& spreadAttributes, const std::string& regions,
                          const std::string& pageAttributes = R"(page-width="400pt" page-height="300pt")")
{
    // The page attributes go into both masters, so the two pages are the same size; by default the
    // spread is 800pt by 300pt with the fold at 400pt. The names L, R and spread are fixed here,
    // and the derived names the tests look up end in the last of them.
    return R"(<fo:simple-page-master master-name="L" )" + pageAttributes +
           "><fo:region-body/></fo:simple-page-master>" + R"(<fo:simple-page-master master-name="R" )" +
           pageAttributes + "><fo:region-body/></fo:simple-page-master>" +
           R"(<kzn:spread-page-master master-name="spread" kzn:left-page-master-reference="L" )"
           R"(kzn:right-page-master-reference="R" )" +
           spreadAttributes + ">" + regions + "</kzn:spread-page-master>";
}

// Keeps the parsed document together with the lookups made in it. Masters are searched for by name
// at each call and not stored, so a lookup shows the state after whatever has run before it.
struct Spread
{
    PagedFO parsed;

    // Relies on the document calling its spread master "spread"; documents written out by hand in
    // a test have to keep to that name.
    FObject* spread() const { return parsed.masters()->getMaster(ZuName(u"spread")); }
    // Takes the full derived name, such as __kzn_left__spread, and gives null when nothing was
    // derived.
    FObject* derived(const char16_t* name) const { return parsed.masters()->getMaster(ZuName(UnicodeString(name))); }
    // The copy of a spread region on a derived master; null when it has none.
    KZNOSpreadRegion* copyOn(const char16_t* master) const
    {
        // A master that was not derived leaves the loop without a start, so it gives the same null
        // as a master without a copy. With several spread regions the first copy is returned.
        FObject* derivedMaster = derived(master);
        for (FObject* fo = derivedMaster ? derivedMaster->getFirstChildFO() : nullptr; fo; fo = fo->getNextSiblingFO())
            if (auto* copy = zu_cast<KZNOSpreadRegion>(fo))
                return copy;
        return nullptr;
    }
    FObject* bodyOf(const char16_t* master) const
    {
        // Bodies are told by their formatting object name. Null is an expected answer here: a
        // spread region that covers a page takes its body away, and
        // RegionBodiesGiveWayToTheSpreadRegion checks for that.
        FObject* derivedMaster = derived(master);
        for (FObject* fo = derivedMaster ? derivedMaster->getFirstChildFO() : nullptr; fo; fo = fo->getNextSiblingFO())
            if (fo->getFOName() == name::region_body)
                return fo;
        return nullptr;
    }
    // The master chosen for each of `pages` pages from page 1 on.
    std::vector<std::string> chosen(int pages)
    {
        FContext& context = *parsed.context();
        // Selection goes by the parity of the page number, so the count has to start from a known
        // value. countPage then runs before each selection, which makes the first name in the
        // result the one for page 1.
        context.m_initialPageNumber = 1;
        std::vector<std::string> names;
        for (int page = 0; page < pages; ++page) {
            countPage(context);
            FObject* master = SpreadPageMasterImpl::getPageMaster(spread(), &context);
            // A failed selection becomes an entry of its own, so it shows up in the compared list
            // and the loop goes on to the next page.
            names.push_back(master ? utf8(master->getComputedProperty(fp::master_name).toString()) : "(none)");
        }
        return names;
    }
};

// Stops short of laying out pages: what it returns is the master set with the derived masters in
// it, ready to be inspected.
Spread deriveSpread(const std::string& masters)
{
    Spread result{parsePaged(pagedDocument(masters, R"(master-reference="spread")"))};
    // As the main loop leaves it: refined (its writing mode known), then ended.
    if (FObject* spread = result.spread()) {
        // The order counts, because which page comes first in the spread, and with it which copy
        // is the second one, depends on the writing mode that the first call settles.
        spread->beforeFormatting();
        spread->endFormatting();
    }
    return result;
}

// Formats the whole document; the lines of each page, in the order of the page's areas.
std::vector<std::vector<std::string>> linesByPage(ParsedFO& parsed)
{
    // Leaves the finished area tree in the formatter, which is what spreadRegionRects reads
    // afterwards.
    Formatter& formatter = *parsed.formatter;
    formatter.startFormatting();
    // nextPage does the work in the condition, so the body is empty. The limit of 100 pages lets a
    // formatter that never runs out of pages end in a failed comparison and not in an endless
    // loop.
    for (int guard = 0; guard < 100 && formatter.nextPage(); ++guard) {
    }
    std::vector<std::vector<std::string>> pages;
    // Held in a std::function because the lambda calls itself. A line area is taken whole through
    // lineText and not entered, so lines nested inside a line do not add entries of their own.
    std::function<void(const Area*, std::vector<std::string>&)> collect = [&](const Area* area, auto& lines) {
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (child->isLineArea())
                lines.push_back(lineText(child));
            else
                collect(child, lines);
    };
    Area* root = formatter.getAreaTree()->getAreaRoot();
    // Children of the root that are no pages are passed over, while a page without lines still
    // adds an empty entry, so that an index in the result stays the index of the page.
    for (Area* page = root->getFirstChildArea(); page; page = page->getNextSiblingArea())
        if (zu_cast<PageViewportArea>(page))
            collect(page, pages.emplace_back());
    return pages;
}

// Reads the computed value, so a margin that was not given explicitly can be compared too.
float length(const FObject* fo, FPName property)
{
    return fo->getComputedProperty(property).getLengthValue();
}

// The border rectangles of the spread regions' viewports, page by page.
std::vector<ZuAreaRect> spreadRegionRects(ParsedFO& parsed)
{
    // Looks at a fixed depth, page then reference area then viewport, and keeps the viewports
    // whose region is a spread region; those of ordinary region bodies are left out. The tree has
    // to be formatted first, since this only reads it.
    std::vector<ZuAreaRect> rects;
    Area* root = parsed.formatter->getAreaTree()->getAreaRoot();
    for (Area* page = root->getFirstChildArea(); page; page = page->getNextSiblingArea())
        for (Area* reference = page->getFirstChildArea(); reference; reference = reference->getNextSiblingArea())
            for (Area* viewport = reference->getFirstChildArea(); viewport; viewport = viewport->getNextSiblingArea())
                if (auto* region = zu_cast<RegionViewportArea>(viewport);
                    region && zu_cast<KZNOSpreadRegion>(region->getFORegion()))
                    rects.push_back(region->getBorderRect());
    return rects;
}

} // namespace

// The region runs from 300pt to 800 - 300 = 500pt, so the fold at 400pt cuts it into two parts of
// 100pt. The four margins at the end of the test follow from that.
TEST(SpreadPageMasters, DeriveALeftAndARightMasterAndPagesTakeThemByParity)
{
    Spread s = deriveSpread(spreadMasters("", R"(<kzn:spread-region region-name="across" margin-left="300pt" )"
                                              R"(margin-right="300pt"/>)"));
    EXPECT_TRUE(s.parsed.codes().empty());
    // Asserted and not merely expected, because the copies and bodies on these masters are
    // dereferenced further down.
    ASSERT_TRUE(zu_cast<FOSimplePageMaster>(s.derived(u"__kzn_left__spread")));
    ASSERT_TRUE(zu_cast<FOSimplePageMaster>(s.derived(u"__kzn_right__spread")));
    // Page 1 is odd and takes the right master, page 2 the left one, page 3 the right one again.
    EXPECT_EQ(s.chosen(3),
              (std::vector<std::string>{"__kzn_right__spread", "__kzn_left__spread", "__kzn_right__spread"}));

    // Left to right the right page is the second of the spread: its copy says so and is no content of its own.
    KZNOSpreadRegion* left = s.copyOn(u"__kzn_left__spread");
    KZNOSpreadRegion* right = s.copyOn(u"__kzn_right__spread");
    ASSERT_TRUE(left && right);
    EXPECT_FALSE(SpreadPageMasterImpl::isOnSecondPage(left));
    EXPECT_TRUE(SpreadPageMasterImpl::isOnSecondPage(right));
    // The second copy carries a prefixed region name, as the next line shows, yet the name of the
    // region it came from can still be recovered from it. The first copy keeps the plain name.
    EXPECT_EQ(utf8(SpreadPageMasterImpl::getSourceRegionName(right)), "across");
    EXPECT_EQ(utf8(right->getComputedProperty(fp::region_name).toString()), "__kzn_second__across");
    EXPECT_EQ(utf8(right->getComputedProperty(fp::pdf_tag).toString()), "Artifact");
    EXPECT_EQ(utf8(left->getComputedProperty(fp::region_name).toString()), "across");
    // Both copies come out already marked as checked, which keeps their names from being reported
    // a second time when they are formatted.
    EXPECT_TRUE(left->checkedRegionName() && right->checkedRegionName());

    // Each copy reaches past its page's edge at the fold by the part of the region on the other page, and each
    // page's body gives way beside the region.
    EXPECT_FLOAT_EQ(length(left, fp::margin_right), -100.0f);
    EXPECT_FLOAT_EQ(length(right, fp::margin_left), -100.0f);
    // The part from 300pt to 400pt is taken from the left body, and the part from 400pt to 500pt
    // from the right body, 100pt on the side of the fold in both cases.
    EXPECT_FLOAT_EQ(length(s.bodyOf(u"__kzn_left__spread"), fp::margin_right), 100.0f);
    EXPECT_FLOAT_EQ(length(s.bodyOf(u"__kzn_right__spread"), fp::margin_left), 100.0f);
}

// In every row the two master names are the same one: page 1 falls on the second page of its
// spread, whichever side that is. Reading left to right that is the right page, otherwise the left
// page.
TEST(SpreadPageMasters, ARightToLeftSpreadStartsOnTheLeftPage)
{
    struct Case
    {
        const char* writingMode;
        const char* firstPage;
        // The same name in the character type copyOn takes; firstPage is compared with UTF-8 text
        // from chosen.
        const char16_t* secondPageMaster;
    };
    // The block direction makes no difference, as the bt rows show. The vertical mode tb-rl goes
    // with the right-to-left modes, since its lines follow one another from right to left.
    for (const Case& c : {Case{"lr-bt", "__kzn_right__spread", u"__kzn_right__spread"},
                          Case{"rl-tb", "__kzn_left__spread", u"__kzn_left__spread"},
                          Case{"rl-bt", "__kzn_left__spread", u"__kzn_left__spread"},
                          Case{"tb-rl", "__kzn_left__spread", u"__kzn_left__spread"}}) {
        SCOPED_TRACE(c.writingMode);
        Spread s = deriveSpread(spreadMasters(std::string("writing-mode=\"") + c.writingMode + "\"",
                                              R"(<kzn:spread-region region-name="across"/>)"));
        EXPECT_EQ(s.chosen(1).front(), c.firstPage);
        EXPECT_TRUE(SpreadPageMasterImpl::isOnSecondPage(s.copyOn(c.secondPageMaster)));
    }
}

TEST(SpreadPageMasters, AMissingMasterIsReportedAndNothingIsDerivedSoSelectionFindsNoMaster)
{
    // Written out by hand because the right reference has to fail: "seq" does exist, but as a page
    // sequence master, and a spread page can only be built on a simple page master. The left
    // reference is good, so the document has a single mistake.
    Spread s = deriveSpread(
        R"(<fo:simple-page-master master-name="L"><fo:region-body/></fo:simple-page-master>)"
        R"(<fo:page-sequence-master master-name="seq"><fo:single-page-master-reference master-reference="L"/>)"
        R"(</fo:page-sequence-master><kzn:spread-page-master master-name="spread" )"
        R"(kzn:left-page-master-reference="L" kzn:right-page-master-reference="seq">)"
        R"(<kzn:spread-region region-name="across"/></kzn:spread-page-master>)");
    EXPECT_EQ(s.parsed.codes(), (std::vector<std::uint32_t>{s_masterNotFound}));
    // The left master could have been derived on its own, but one bad reference stops both.
    EXPECT_EQ(s.derived(u"__kzn_left__spread"), nullptr);
    EXPECT_EQ(s.chosen(1), (std::vector<std::string>{"(none)"}));
    // codes() hands out a report once, so this entry is a new one: selecting a page from a spread
    // master without derived masters reports the missing master again.
    EXPECT_EQ(s.parsed.codes(), (std::vector<std::uint32_t>{s_masterNotFound}));
}

TEST(SpreadPageMasters, RegionNamesAreCheckedOnTheSpreadRegionsOnly)
{
    // One region without a name and two that share the name "a" give one report of each kind, in
    // document order.
    Spread s = deriveSpread(spreadMasters("", R"(<kzn:spread-region/><kzn:spread-region region-name="a"/>)"
                                              R"(<kzn:spread-region region-name="a"/>)"));
    EXPECT_EQ(s.parsed.codes(), (std::vector<std::uint32_t>{s_missingProperty, s_duplicateRegion}));
    auto* spread = zu_cast<PageMasterFO>(s.spread());
    // A duplicate does not take the name out of use: "a" still leads to a region.
    EXPECT_NE(spread->getRegisteredRegion(ZuName(u"a")), nullptr);
    // The copies on the derived masters are not checked again.
    for (FObject* fo = s.derived(u"__kzn_right__spread")->getFirstChildFO(); fo; fo = fo->getNextSiblingFO())
        if (auto* copy = zu_cast<KZNOSpreadRegion>(fo))
            copy->startFormatting();
    // The earlier call to codes() has already collected the two reports, so an empty list means
    // that starting the copies added none.
    EXPECT_TRUE(s.parsed.codes().empty());
}

// Whatever mix of offsets, sizes and margins a region is given, four margins measured from the
// edges of the whole spread have to come out, since the copies and the bodies are worked out from
// those.
TEST(SpreadRegionFitting, LengthsAreResolvedAgainstTheSpreadAndPositionsFoldIntoTheMargins)
{
    struct Case
    {
        const char* attributes;
        float marginLeft, marginRight, marginTop, marginBottom;
    };
    // The spread is 800pt by 300pt.
    for (const Case& c : {
             // 10% is taken of the spread's 800pt and not of one page, giving 80pt. A width sets
             // the right margin: 800 - 100 - 300 = 400pt. A height sets the bottom margin: 300 -
             // 20 - 100 = 180pt, or the top one when the bottom is given: 300 - 50 - 100 = 150pt.
             // With left, right and width all present, right gives way: 800 - 100 - 200 = 500pt,
             // while the 5pt margin is added to left, making 105pt. Auto margins count as zero.
             Case{R"(margin-left="10%")", 80.0f, 0.0f, 0.0f, 0.0f},
             Case{R"(margin-left="auto" margin-right="auto" margin-top="auto" margin-bottom="auto")", 0.0f, 0.0f, 0.0f,
                  0.0f},
             Case{R"(margin-left="100pt" width="300pt" margin-right="auto")", 100.0f, 400.0f, 0.0f, 0.0f},
             Case{R"(margin-top="20pt" height="100pt")", 0.0f, 0.0f, 20.0f, 180.0f},
             Case{R"(absolute-position="absolute" left="100pt" width="200pt")", 100.0f, 500.0f, 0.0f, 0.0f},
             Case{R"(absolute-position="absolute" left="100pt" right="10pt" width="200pt" margin-left="5pt")", 105.0f,
                  500.0f, 0.0f, 0.0f},
             Case{R"(absolute-position="absolute" bottom="50pt" height="100pt")", 0.0f, 0.0f, 150.0f, 50.0f},
             Case{R"(absolute-position="absolute" margin="auto" left="100pt" width="200pt" top="20pt")", 100.0f, 500.0f,
                  20.0f, 0.0f},
         }) {
        SCOPED_TRACE(c.attributes);
        Spread s = deriveSpread(
            spreadMasters("", std::string(R"(<kzn:spread-region region-name="a" )") + c.attributes + "/>"));
        // This is the region on the spread master itself, not one of its copies, so the margins
        // are still those before the fold is taken into account.
        FObject* region = s.spread()->getFirstChildFO();
        EXPECT_FLOAT_EQ(length(region, fp::margin_left), c.marginLeft);
        EXPECT_FLOAT_EQ(length(region, fp::margin_right), c.marginRight);
        EXPECT_FLOAT_EQ(length(region, fp::margin_top), c.marginTop);
        EXPECT_FLOAT_EQ(length(region, fp::margin_bottom), c.marginBottom);
    }
}

TEST(SpreadRegionFitting, AZeroPercentIsZeroAndWritesNothing)
{
    Spread s = deriveSpread(spreadMasters("", R"(<kzn:spread-region region-name="a" margin-left="0%"/>)"));
    FObject* region = s.spread()->getFirstChildFO();
    // The property keeps its original text, which shows that no resolved length was stored over
    // it.
    EXPECT_EQ(utf8(region->getExplicitProperty(fp::margin_left).toString()), "0%");
    // The last argument is the length a percentage is taken of, here the width of the spread.
    EXPECT_FLOAT_EQ(toLength(region, fp::margin_left, ZuLength{800.0f}), 0.0f);
}

// A body shrinks on one side only, the side where the spread region lies, and it is removed once
// nothing of it would be left.
TEST(SpreadRegionFitting, RegionBodiesGiveWayToTheSpreadRegion)
{
    struct Case
    {
        // Attributes of the one spread region; the expected values below are seen from each page
        // and not from the spread.
        const char* region;
        // The margin of each page's body that changed, and its value; "removed" when the body is gone.
        const char* leftProperty;
        float leftValue;
        const char* rightProperty;
        float rightValue;
    };
    // The numbers come from the 800pt by 300pt spread. The top band is 300 - 200 = 100pt high and
    // so is the foot band. The column runs from 350pt to 800 - 350 = 450pt, which takes 50pt from
    // each page at the fold. In the last row the right edge lies at 800 - 810 = -10pt, left of the
    // left page, so it meets neither body.
    for (const Case& c : {
             // A band across the top of both pages: the bodies start below it.
             Case{R"(margin-top="0pt" margin-bottom="200pt" margin-left="0pt" margin-right="0pt")", "margin-top",
                  100.0f, "margin-top", 100.0f},
             // A band across the foot: the bodies end above it.
             Case{R"(margin-top="200pt" margin-bottom="0pt")", "margin-bottom", 100.0f, "margin-bottom", 100.0f},
             // A column 100pt wide on the fold, as high as the pages.
             Case{R"(margin-left="350pt" margin-right="350pt")", "margin-right", 50.0f, "margin-left", 50.0f},
             // The whole spread: no page keeps a body.
             Case{R"(margin-left="0pt" margin-right="0pt")", "removed", 0.0f, "removed", 0.0f},
             // Beside the bodies, on the left page's outer margin: nothing changes.
             Case{R"(margin-right="810pt")", "", 0.0f, "", 0.0f},
         }) {
        SCOPED_TRACE(c.region);
        Spread s =
            deriveSpread(spreadMasters("", std::string(R"(<kzn:spread-region region-name="a" )") + c.region + "/>",
                                       R"(page-width="400pt" page-height="300pt")"));
        // An assertion that fails in here leaves the lambda and not the test, so the other page is
        // still checked.
        auto check = [&](const char16_t* master, const std::string& property, float value) {
            FObject* body = s.bodyOf(master);
            if (property == "removed") {
                EXPECT_EQ(body, nullptr);
                return;
            }
            ASSERT_NE(body, nullptr);
            for (FPName margin : {fp::margin_top, fp::margin_bottom, fp::margin_left, fp::margin_right}) {
                // The three margins that are not named have to stay zero, so a body that gives way
                // on the wrong side, or on two sides, fails too.
                const bool changed = utf8(margin.getLocalName().toString()) == property;
                EXPECT_FLOAT_EQ(length(body, margin), changed ? value : 0.0f) << utf8(margin.getLocalName().toString());
            }
        };
        check(u"__kzn_left__spread", c.leftProperty, c.leftValue);
        check(u"__kzn_right__spread", c.rightProperty, c.rightValue);
    }
}

// One picture is meant to run across both pages, so its position on the right page is the one on
// the left page moved back by the width of the left page, 400pt.
TEST(SpreadPageMasters, TheRightPageContinuesTheBackgroundOfTheLeftPage)
{
    struct Case
    {
        const char* background;
        const char* leftPosition;
        const char* rightPosition;
    };
    // 0% is the same as no offset and becomes 0 - 400 = -400pt on the right page; 30pt becomes 30
    // - 400 = -370pt. 50% is kept as it stands on both pages.
    for (const Case& c : {Case{R"(background-position-horizontal="0%")", "0%", "-400pt"},
                          Case{R"(background-position-horizontal="30pt")", "30pt", "-370pt"},
                          Case{R"(background-position-horizontal="50%")", "50%", "50%"}}) {
        SCOPED_TRACE(c.background);
        Spread s =
            deriveSpread(spreadMasters(std::string(R"x(background-color="yellow" background-image="url(a.png)" )x"
                                                   R"(background-repeat="no-repeat" )") +
                                           c.background,
                                       R"(<kzn:spread-region region-name="a"/>)"));
        FObject* left = s.derived(u"__kzn_left__spread");
        FObject* right = s.derived(u"__kzn_right__spread");
        // Colour and repeat do not depend on the page and have to be equal on both masters.
        for (FObject* master : {left, right}) {
            EXPECT_EQ(master->getComputedProperty(fp::background_color).getColorValue(), ZuColor::fromRGB(255, 255, 0));
            EXPECT_EQ(master->getComputedProperty(fp::background_repeat).getNameValue(), name::no_repeat);
        }
        // Compares the explicit text, because the left page has to keep the position exactly as
        // written, percent sign included, and not as a resolved length.
        EXPECT_EQ(utf8(left->getExplicitProperty(fp::background_position_horizontal).toString()), c.leftPosition);
        EXPECT_EQ(utf8(right->getExplicitProperty(fp::background_position_horizontal).toString()), c.rightPosition);
    }

    // Without an image only the colour is carried over.
    Spread plain = deriveSpread(spreadMasters(R"(background-color="yellow" background-repeat="no-repeat")",
                                              R"(<kzn:spread-region region-name="a"/>)"));
    FObject* right = plain.derived(u"__kzn_right__spread");
    EXPECT_EQ(right->getComputedProperty(fp::background_color).getColorValue(), ZuColor::fromRGB(255, 255, 0));
    // The explicit value is asked for because a computed one would fall back on the property's
    // initial value and hide whether the repeat was carried over.
    EXPECT_TRUE(right->getExplicitProperty(fp::background_repeat).isNull());
}

TEST(SpreadPageMasters, ASpreadRegionsTextCrossesTheFoldOntoTheSecondPage)
{
    // Starting at page number 2 makes the first page a left one, so the two pages that the forced
    // break produces belong to the same spread. The text of the "across" flow is given once,
    // though it is expected on both pages.
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="Liberation Mono" font-size="10pt"><fo:layout-master-set>)" +
        spreadMasters("", R"(<kzn:spread-region region-name="across" margin-left="20pt" margin-right="20pt" )"
                          R"(margin-top="20pt" height="40pt"/>)") +
        R"(</fo:layout-master-set><fo:page-sequence master-reference="spread" initial-page-number="2">)"
        R"(<fo:flow flow-name="across"><fo:block>Across the fold</fo:block></fo:flow>)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block>Left body</fo:block>)"
        R"(<fo:block break-before="page">Right body</fo:block></fo:flow></fo:page-sequence></fo:root>)";
    ParsedFO parsed = parseFO(xml);
    // Has to run before the rectangles are collected, since this call is what formats the document
    // and fills the area tree.
    const std::vector<std::vector<std::string>> pages = linesByPage(parsed);
    EXPECT_TRUE(parsed.takeErrors().empty());
    // The body's line comes before the region's line although the "across" flow is written first:
    // the order is that of the areas on the page, not that of the flows.
    EXPECT_EQ(pages, (std::vector<std::vector<std::string>>{{"Left body", "Across the fold"},
                                                            {"Right body", "Across the fold"}}));

    // The region of the left page reaches onto the right page; the right page shows it from the fold on.
    const std::vector<ZuAreaRect> rects = spreadRegionRects(parsed);
    // There is one viewport on each page; the assertion guards the indexing below.
    ASSERT_EQ(rects.size(), 2U);
    // The region is 800 - 20 - 20 = 760pt wide, wider than a page, and neither page cuts its
    // rectangle down. On the right page it starts at 20 - 400 = -380pt and ends at 380pt, which is
    // 20pt before the outer edge, as asked for.
    EXPECT_FLOAT_EQ(rects[0].left, 20.0f);
    EXPECT_FLOAT_EQ(rects[0].getWidth(), 760.0f);
    EXPECT_FLOAT_EQ(rects[1].left, -380.0f);
    EXPECT_FLOAT_EQ(rects[1].getWidth(), 760.0f);
}

// Describes the same box as the test before it, this time by offsets with auto margins, so the
// text on the pages and the rectangles have to come out alike. Auto margins that took up room or
// centred the region would move it.
TEST(SpreadPageMasters, APositionedRegionWithAutoMarginsIsPlacedByItsOffsets)
{
    const std::string xml =
        std::string("<fo:root") + foNamespaces +
        R"( font-family="Liberation Mono" font-size="10pt"><fo:layout-master-set>)" +
        spreadMasters("", R"(<kzn:spread-region region-name="across" absolute-position="absolute" margin="auto" )"
                          R"(left="20pt" right="20pt" top="20pt" height="40pt" background-color="navy"/>)") +
        R"(</fo:layout-master-set><fo:page-sequence master-reference="spread" initial-page-number="2">)"
        R"(<fo:flow flow-name="across"><fo:block>Across the fold</fo:block></fo:flow>)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block>Left body</fo:block>)"
        R"(<fo:block break-before="page">Right body</fo:block></fo:flow></fo:page-sequence></fo:root>)";
    ParsedFO parsed = parseFO(xml);
    const std::vector<std::vector<std::string>> pages = linesByPage(parsed);
    EXPECT_TRUE(parsed.takeErrors().empty());
    EXPECT_EQ(pages, (std::vector<std::vector<std::string>>{{"Left body", "Across the fold"},
                                                            {"Right body", "Across the fold"}}));

    const std::vector<ZuAreaRect> rects = spreadRegionRects(parsed);
    ASSERT_EQ(rects.size(), 2U);
    // The fold shifts a region sideways only, so top, height and width are equal on both pages,
    // and the left edge alone differs.
    for (const ZuAreaRect& rect : rects) {
        EXPECT_FLOAT_EQ(rect.top, 20.0f);
        EXPECT_FLOAT_EQ(rect.getHeight(), 40.0f);
        EXPECT_FLOAT_EQ(rect.getWidth(), 760.0f);
    }
    EXPECT_FLOAT_EQ(rects[0].left, 20.0f);
    // The left offset of 20pt, less the 400pt of the left page.
    EXPECT_FLOAT_EQ(rects[1].left, -380.0f);
}
