// Ruby objects: the structure repair, the skeleton of areas a ruby makes, and what an annotation takes from the
// ruby properties (its size, its side, its shift, small kana, one line of text runs).
#include "RubyFixture.h"
#include "engine/Errors.h"
#include "fotree/FObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

// A null object gives an empty list, so an object that was not found fails the matcher with no
// names instead of crashing the test. The names keep their prefix, as in "kzn:ruby-base".
std::vector<std::string> childNames(const FObject* fo)
{
    std::vector<std::string> out;
    for (FObject* child = fo ? fo->getFirstChildFO() : nullptr; child; child = child->getNextSiblingFO())
        out.push_back(utf8(child->getNodeName()));
    return out;
}

// Looks only at direct children and returns the first one of that name. A null area gives null, so
// calls can be nested to walk down several levels: if a level is missing, the null passes through
// to the outermost call.
Area* child(const Area* area, ZuName areaName)
{
    for (Area* c = area ? area->getFirstChildArea() : nullptr; c; c = c->getNextSiblingArea())
        if (c->getAreaName() == areaName)
            return c;
    return nullptr;
}

// The source puts bases and texts side by side with no container. The repair has to pair them up,
// so two bases with two texts give two containers.
TEST(RubyStructure, EachBaseGoesIntoAContainerWithItsText)
{
    RubyDocument doc("あ<kzn:ruby><kzn:ruby-base>漢</kzn:ruby-base><kzn:ruby-text>かん</kzn:ruby-text>"
                     "<kzn:ruby-base>字</kzn:ruby-base><kzn:ruby-text>じ</kzn:ruby-text></kzn:ruby>い");
    EXPECT_TRUE(doc.errors.empty());
    FObject* rubyFO = findFO(doc.parsed, name::ruby);
    EXPECT_THAT(childNames(rubyFO), ::testing::ElementsAre("kzn:ruby-container", "kzn:ruby-container"));
    EXPECT_THAT(childNames(rubyFO->getFirstChildFO()), ::testing::ElementsAre("kzn:ruby-base", "kzn:ruby-text"));

    // ruby > container > flow > (base > line > text, annotation > line > text)
    RubyArea* ruby = doc.firstRuby();
    // The checks below go through this pointer, so the test has to stop here if no ruby area was
    // made.
    ASSERT_NE(ruby, nullptr);
    ASSERT_EQ(ruby->getContainerInfos().size(), 2u);
    // Each area is looked up under the one before it, so a wrong level in the skeleton ends as a
    // null annotation at the assertion below.
    Area* flow = child(child(ruby, name::RubyContainer), name::FlowRef);
    Area* base = child(flow, name::RubyBase);
    auto* annotation = zu_cast<RubyTextArea>(child(flow, name::RubyText));
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(utf8(child(child(base, name::Line), name::Text)->getText()), "漢");
    EXPECT_EQ(utf8(child(child(annotation, name::Line), name::Text)->getText()), "かん");
    EXPECT_TRUE(child(ruby, name::RubyContainer)->hasFlag(AreaFlag::Unbreakable));
    // The annotation takes no room of its own in the container's flow.
    EXPECT_EQ(widthOf(annotation), 0.0f);
    EXPECT_EQ(float(annotation->getBPDimRange().value), 0.0f);
    EXPECT_TRUE(annotation->hasFlag(AreaFlag::FixedIPDim) && annotation->hasFlag(AreaFlag::FixedBPDim));
    // The flag is read from the root of the area tree, not from the ruby itself.
    EXPECT_TRUE(ruby->getAreaRoot()->hasFlag2(AreaFlag2::RootHasRuby));
}

TEST(RubyStructure, ABaseWithoutTextGetsAnEmptyOneAndIsReported)
{
    // The characters on both sides give the ruby neighbours, so the room it takes in the line can
    // be measured from where the second one starts.
    RubyDocument doc("東" + std::string("<kzn:ruby><kzn:ruby-base>漢字</kzn:ruby-base></kzn:ruby>") + "京");
    // An assertion, because the next lines read the first error.
    ASSERT_EQ(doc.errors.size(), 1u);
    EXPECT_EQ(doc.errors[0].getCode(), toCode(QmEngineErrorCode::ExpectedElement));
    EXPECT_EQ(utf8(doc.errors[0].getMessage()),
              "Expected FO element: 'kzn:ruby-text' after 'kzn:ruby-base' in 'kzn:ruby'.");
    EXPECT_THAT(childNames(findFO(doc.parsed, name::ruby)->getFirstChildFO()),
                ::testing::ElementsAre("kzn:ruby-base", "kzn:ruby-text"));

    // The empty annotation's line holds no text: it measures nothing, and the ruby is as wide as its base.
    RubyArea* ruby = doc.firstRuby();
    ASSERT_NE(ruby, nullptr);
    const RubyArea::RubyContainerInfo& info = ruby->getContainerInfos().at(0);
    // The repair adds the missing text object and an annotation area is made for it, but with no
    // characters there is no first run. Code that reads a container's info can therefore meet a
    // text area whose firstText is null.
    EXPECT_NE(info.text, nullptr);
    EXPECT_EQ(info.firstText, nullptr);
    EXPECT_EQ(info.textCount, 0);
    // Two characters at 10pt each.
    EXPECT_FLOAT_EQ(float(info.baseWidth), 20.0f);
    EXPECT_FLOAT_EQ(widthOf(info.container), 20.0f);
    // The following text starts exactly one base width after the ruby, so the empty annotation
    // adds no room.
    EXPECT_FLOAT_EQ(startOf(doc.plainText("京")) - startOf(ruby), 20.0f);
}

// Without a base there is nothing to put into a container. The error is reported, the ruby still
// gets its area, and its list of containers stays empty.
TEST(RubyStructure, AnEmptyRubyIsReportedAndLeftAlone)
{
    RubyDocument doc("東<kzn:ruby/>京");
    ASSERT_EQ(doc.errors.size(), 1u);
    EXPECT_EQ(utf8(doc.errors[0].getMessage()), "Expected FO element: 'kzn:ruby-base' as first child of 'kzn:ruby'.");
    ASSERT_NE(doc.firstRuby(), nullptr);
    EXPECT_TRUE(doc.firstRuby()->getContainerInfos().empty());
    // The first character takes 10pt and the empty ruby takes nothing, so the second one starts at
    // 10pt.
    EXPECT_FLOAT_EQ(startOf(doc.plainText("京")), 10.0f);
}

TEST(RubyStructure, ANestedRubyStacksItsAnnotationsAboveTheBase)
{
    // The nested ruby stands last in its base, with or without base text before it.
    for (const std::string before : {"", "東"}) {
        RubyDocument doc("<kzn:ruby><kzn:ruby-base>" + before + ruby("漢字", "かんじ") +
                         "</kzn:ruby-base><kzn:ruby-text>kanji</kzn:ruby-text></kzn:ruby>");
        // The outer ruby is expected first in this list and the nested one second; the indexes
        // below rely on that order.
        std::vector<RubyArea*> rubies = doc.rubies();
        ASSERT_EQ(rubies.size(), 2u) << before;
        const RubyTextArea* outer = rubies[0]->getContainerInfos().at(0).text;
        const RubyTextArea* inner = rubies[1]->getContainerInfos().at(0).text;
        ASSERT_TRUE(outer && inner) << before;
        // Both annotations are 5pt: the outer one's extent adds to the inner one's, and it stands higher.
        EXPECT_FLOAT_EQ(float(inner->firstEdge), 5.0f) << before;
        EXPECT_FLOAT_EQ(float(outer->firstEdge), 10.0f) << before;
        // Only the difference is compared, because each shift also includes a base height that
        // depends on the font. The inner annotation's 5pt is what lifts the outer one further.
        EXPECT_FLOAT_EQ(float(outer->annotationShift) - float(inner->annotationShift), 5.0f) << before;
    }
}

TEST(RubyStructure, AnAnnotationWithoutExplicitSizeTakesTheRubyRatioOrTheMinimum)
{
    // The size starts from a ratio of the parent's 10pt, one half unless ruby-font-size says
    // otherwise, or from a length taken as it is. A minimum then acts as a lower bound: 7pt
    // replaces the 5pt, 2pt does not.
    const struct
    {
        const char* attributes;
        float size;
    } cases[] = {
        {"", 5.0f},                                   // half the parent's 10pt
        {"kzn:ruby-font-size=\"0.4\"", 4.0f},         // a ratio of the parent's size
        {"kzn:ruby-font-size=\"3pt\"", 3.0f},         // a length
        {"kzn:ruby-minimum-font-size=\"7pt\"", 7.0f}, // larger than half
        {"kzn:ruby-minimum-font-size=\"2pt\"", 5.0f}, // smaller: half stays
    };
    for (const auto& c : cases) {
        RubyDocument doc(ruby("漢", "かん", c.attributes));
        RubyArea* area = doc.firstRuby();
        ASSERT_NE(area, nullptr) << c.attributes;
        const RubyArea::RubyContainerInfo& info = area->getContainerInfos().at(0);
        ASSERT_NE(info.firstText, nullptr) << c.attributes;
        EXPECT_FLOAT_EQ(float(info.firstText->getFontSize()), c.size) << c.attributes;
        // The em kept on the annotation has to agree with the font size of its run, since both are
        // expected to follow the same rule.
        EXPECT_FLOAT_EQ(float(info.text->rubyEm), c.size) << c.attributes;
    }
    // An explicit size on the ruby text is kept.
    RubyDocument doc("<kzn:ruby><kzn:ruby-base>漢</kzn:ruby-base><kzn:ruby-text font-size=\"8pt\">かん"
                     "</kzn:ruby-text></kzn:ruby>");
    EXPECT_FLOAT_EQ(float(doc.firstRuby()->getContainerInfos().at(0).firstText->getFontSize()), 8.0f);
}

TEST(RubyStructure, ThePositionChoosesTheSideAndTheShiftOfTheAnnotation)
{
    const struct
    {
        const char* position;
        ZuName side;
    } cases[] = {
        {"before", name::before},    {"over right", name::before}, {"under", name::after},
        {"under left", name::after}, {"after", name::after},
    };
    for (const auto& c : cases) {
        // The 1pt offset keeps its share apart from the annotation's 5pt in the sums below.
        RubyDocument doc(
            ruby("漢", "かん", std::string("kzn:ruby-offset=\"1pt\" kzn:ruby-position=\"") + c.position + "\""));
        const RubyArea::RubyContainerInfo& info = doc.firstRuby()->getContainerInfos().at(0);
        const RubyTextArea* annotation = info.text;
        EXPECT_EQ(annotation->rubySide, c.side) << c.position;
        // Read from the formatted base, not written as a number, because the height depends on the
        // font.
        const float baseHeight = float(info.base->getBPDimRange().value);
        if (c.side == name::before) {
            // Above the base: past the base's height, the annotation's size and the offset.
            EXPECT_FLOAT_EQ(float(annotation->annotationShift), 1.0f + 5.0f + baseHeight) << c.position;
            // The edge on the annotation's side holds its size and the offset, 5 + 1 = 6pt, and
            // the opposite edge holds nothing.
            EXPECT_FLOAT_EQ(float(annotation->firstEdge), 6.0f) << c.position;
            EXPECT_FLOAT_EQ(float(annotation->secondEdge), 0.0f) << c.position;
        } else {
            // Below the base only the offset counts, with its sign turned: the base height and the
            // annotation's size do not enter. The 6pt of extent moves to the second edge.
            EXPECT_FLOAT_EQ(float(annotation->annotationShift), -1.0f) << c.position;
            EXPECT_FLOAT_EQ(float(annotation->secondEdge), 6.0f) << c.position;
        }
        // The shift takes effect through the baseline offset of the text run, so the two have to
        // be equal on either side.
        EXPECT_FLOAT_EQ(float(info.firstText->getBaselineOffset()), float(annotation->annotationShift)) << c.position;
    }
}

// In vertical writing a list of positions takes its vertical keyword, or, with none, its horizontal one.
TEST(RubyStructure, VerticalWritingTakesTheVerticalKeywordOfAList)
{
    // Lines run from right to left here, so "right" is the before side and "left" the after side,
    // wherever the word stands in the list. With two horizontal keywords and no vertical one, the
    // last decides: "under over" gives before, "over under" gives after.
    const struct
    {
        const char* position;
        ZuName side;
    } cases[] = {{"over left", name::after},
                 {"under right", name::before},
                 {"right under", name::before},
                 {"under over", name::before},
                 {"over under", name::after}};
    for (const auto& c : cases) {
        // The block container sets the vertical writing mode, so the page is built by hand here
        // instead of through RubyDocument.
        ParsedFO parsed =
            parseFO(pageDocument(R"(<fo:block-container writing-mode="tb-rl" width="200pt" height="200pt">)"
                                 R"(<fo:block font-family="IPAexMincho" font-size="10pt">)" +
                                 ruby("漢", "かん", std::string("kzn:ruby-position=\"") + c.position + "\"") +
                                 "</fo:block></fo:block-container>"));
        std::vector<PageViewportArea*> pages = formatPages(parsed);
        ASSERT_FALSE(pages.empty()) << c.position;
        std::vector<Area*> annotations = areasNamed(pages[0], name::RubyText);
        // Exactly one annotation must be found before the first is cast to its type and read.
        ASSERT_EQ(annotations.size(), 1u) << c.position;
        EXPECT_EQ(static_cast<RubyTextArea*>(annotations[0])->rubySide, c.side) << c.position;
    }
}

// The annotation's text, over all its runs.
std::string annotationText(const RubyDocument& doc)
{
    std::string text;
    // Starts at the first run and follows its siblings up to the first area that is not text. An
    // annotation without a run gives an empty string.
    for (Area* run = doc.firstRuby()->getContainerInfos().at(0).firstText; run && run->isTextArea();
         run = run->getNextSiblingArea())
        text += utf8(run->getText());
    return text;
}

TEST(RubyStructure, SmallKanaShowInFullSizeOnlyWhenConverted)
{
    // The small ょ becomes a full よ, one character for one, so "きょう" turns into "きよう". The document
    // is a temporary that lives until the call has returned its own string.
    EXPECT_EQ(annotationText(RubyDocument(ruby("今日", "きょう", "kzn:ruby-small-kana=\"convert\""))), "きよう");
    EXPECT_EQ(annotationText(RubyDocument(ruby("今日", "きょう"))), "きょう");
}

TEST(RubyStructure, AnAnnotationEndsAsOneLineOfTextRuns)
{
    // The inline splits the annotation into a plain part and a coloured part, which must not leave
    // an inline area between the line and its runs.
    RubyDocument doc(ruby("漢字", "かん<fo:inline color=\"red\">じ</fo:inline>"));
    const RubyArea::RubyContainerInfo& info = doc.firstRuby()->getContainerInfos().at(0);
    Area* line = info.text->getFirstChildArea();
    std::vector<std::string> runs;
    for (Area* run = line->getFirstChildArea(); run; run = run->getNextSiblingArea()) {
        EXPECT_TRUE(run->isTextArea());
        runs.push_back(utf8(run->getText()));
    }
    EXPECT_THAT(runs, ::testing::ElementsAre("かん", "じ"));
    // Counts characters, not runs: two in the first run and one in the second make 3.
    EXPECT_EQ(info.textCount, 3);
    // There is no second line beside the first.
    EXPECT_EQ(line->getNextSiblingArea(), nullptr);
}

} // namespace
} // namespace GyrEngine
