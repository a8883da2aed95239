// Ruby placement: the ruby-align and ruby-overhang values, spreading an annotation over its base, containers grown
// for wide annotations, the overhang onto the text before and after a ruby by the characters there, condensing an
// annotation, the gap of letter spacing, and HTML ruby through the default style sheet.
#include "../css/CssDocumentFixture.h"
#include "RubyFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;
using namespace RubyAlignBits;

TEST(RubyOffsetSpace, ExtraRoomIsSpreadByEdgeOrDistribution)
{
    const ZuLength none = ZuLength::autoLength();
    const struct
    {
        RubyAlign align;
        int count;
        float extra, maximumEdge;
        float start, end, between;
    } cases[] = {
        {DistributeSpace, 4, 12.0f, 2.0f, 1.5f, 1.5f, 3.0f},
        {DistributeSpace, 4, 40.0f, 2.0f, 2.0f, 2.0f, 12.0f}, // the edges stop at their limit
        {LineEdge, 2, 10.0f, none, 2.5f, 2.5f, 5.0f},
        {DistributeLetter, 3, 10.0f, none, 0.0f, 0.0f, 5.0f},
        {DistributeLetter, 1, 10.0f, none, 5.0f, 5.0f, 0.0f}, // one unit: centred
        {Center, 2, 10.0f, none, 5.0f, 5.0f, 0.0f},
        {Start, 2, 10.0f, none, 0.0f, 10.0f, 0.0f},
        {End, 2, 10.0f, none, 10.0f, 0.0f, 0.0f},
        {Start, 2, -10.0f, none, 0.0f, -10.0f, 0.0f}, // wider than the base: sticks out at the end
        {DistributeSpace | Start, 2, -10.0f, none, -5.0f, -5.0f, 0.0f},
        {End, 0, 10.0f, none, 10.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        RubyArea::RubyOffsetSpace space;
        space.getRubyOffsetSpace(c.align, c.count, c.extra, c.maximumEdge);
        EXPECT_FLOAT_EQ(float(space.start), c.start) << c.align << " " << c.count << " " << c.extra;
        EXPECT_FLOAT_EQ(float(space.end), c.end) << c.align << " " << c.count << " " << c.extra;
        EXPECT_FLOAT_EQ(float(space.between), c.between) << c.align << " " << c.count << " " << c.extra;
    }
}

TEST(RubyValues, RubyAlignReadsKeywordsAndTheOptionString)
{
    RubyDocument doc("");
    ZuPtr<Area> made = doc.parsed.formatter->getAreaTree()->createArea(name::Ruby, nullptr);
    auto* ruby = zu_cast<RubyArea>(made.get());
    ASSERT_NE(ruby, nullptr);
    const auto keyword = [](ZuName n) { return ZuValue(n); };
    EXPECT_EQ(ruby->getRubyAlign(keyword(name::center), End, -1), Center);
    EXPECT_EQ(ruby->getRubyAlign(keyword(name::end), Center, -1), End);
    EXPECT_EQ(ruby->getRubyAlign(keyword(name::start_if_vertical), End, -1), Center); // horizontal here
    EXPECT_EQ(ruby->getRubyAlign(keyword(name::space_between), Center, 3), DistributeLetter);
    EXPECT_EQ(ruby->getRubyAlign(keyword(name::space_between), Center, 1), Center); // one character
    EXPECT_EQ(ruby->getRubyAlign(keyword(name::space_around), Center, -1), DistributeSpace);
    EXPECT_EQ(ruby->getRubyAlign(keyword(name::line_edge), Center, 2), LineEdge);
    EXPECT_EQ(ruby->getRubyAlign(keyword(name::auto_), End | DistributeLetter, -1), End | DistributeLetter);
    EXPECT_EQ(ruby->getRubyAlign(ZuValue(u"end line-edge"), Center, -1), End | LineEdge);
    EXPECT_EQ(ruby->getRubyAlign(ZuValue(u"start 2pt end"), Center, -1), Start);
    EXPECT_EQ(ruby->getRubyAlign(ZuValue(u""), End, -1), Center);
}

TEST(RubyValues, RubyOverhangReadsKeywordsAndLists)
{
    using namespace RubyOverhangBits;
    EXPECT_EQ(RubyArea::getRubyOverhang(ZuValue(name::auto_)), 0x13u);
    EXPECT_EQ(RubyArea::getRubyOverhang(ZuValue(name::none)), 0u);
    EXPECT_EQ(RubyArea::getRubyOverhang(ZuValue(name::start)), StartSide);
    EXPECT_EQ(RubyArea::getRubyOverhang(ZuValue(name::except_kana)), 0x63u);
    EXPECT_EQ(RubyArea::getRubyOverhang(ZuValue(name::except_end_close_parenthesis)), 0x103u);
    EXPECT_EQ(RubyArea::getRubyOverhang(ZuValue(u"start except-hiragana")), StartSide | ExceptHiragana);
    EXPECT_EQ(RubyArea::getRubyOverhang(ZuValue(u"except-katakana")), BothSides | ExceptKatakana);
    EXPECT_EQ(RubyArea::getRubyOverhang(ZuValue(u"sideways")), Auto);
}

// Ten-point kanji for bases, five-point kana for annotations: "漢字" is 20pt wide, "かんじかんじ" 30pt.
TEST(RubyLayout, AWideAnnotationBetweenKanjiGrowsItsContainerAndCentresTheBase)
{
    RubyDocument doc("東" + ruby("漢字", "かんじかんじ") + "京");
    RubyArea* area = doc.firstRuby();
    ASSERT_NE(area, nullptr);
    const RubyArea::RubyContainerInfo& info = area->getContainerInfos().at(0);
    EXPECT_FLOAT_EQ(float(info.baseWidth), 20.0f);
    EXPECT_FLOAT_EQ(float(info.textWidth), 30.0f);
    EXPECT_FLOAT_EQ(float(area->getStartOverhang().applied), 0.0f);
    EXPECT_FLOAT_EQ(float(area->getEndOverhang().applied), 0.0f);
    EXPECT_EQ(area->getStartOverhang().neighbourKind, RubyNeighbour::Kanji);
    EXPECT_FLOAT_EQ(widthOf(info.container), 30.0f);
    EXPECT_FLOAT_EQ(widthOf(area), 30.0f);
    // The base is centred in the container, the annotation fills it.
    EXPECT_FLOAT_EQ(startOf(info.containerReference), 5.0f);
    EXPECT_FLOAT_EQ(startOf(info.firstText) + startOf(info.containerReference), 0.0f);
    EXPECT_FLOAT_EQ(startOf(doc.plainText("京")) - startOf(area), 30.0f);
}

TEST(RubyLayout, AWideAnnotationOverhangsKanaButNotKanji)
{
    const struct
    {
        const char* before;
        const char* after;
        const char* attributes;
        float startApplied, endApplied, width;
    } cases[] = {
        {"東", "京", "", 0.0f, 0.0f, 30.0f},
        {"あ", "京", "", -5.0f, 0.0f, 25.0f},  // one annotation em over the hiragana before
        {"東", "あ", "", 0.0f, -5.0f, 25.0f},  // and over the hiragana after
        {"ア", "ン", "", -5.0f, -5.0f, 20.0f}, // katakana on both sides
        {"あ", "い", "kzn:ruby-overhang=\"except-hiragana\"", 0.0f, 0.0f, 30.0f},
        {"あ", "い", "kzn:ruby-overhang=\"none\"", 0.0f, 0.0f, 30.0f},
        {"あ", "い", "kzn:ruby-overhang=\"start\"", -5.0f, 0.0f, 25.0f},
        {"あ", "い", "kzn:ruby-overhang=\"start except-hiragana\"", 0.0f, 0.0f, 30.0f},
        // Only the brackets are kept out: over kanji after the ruby the annotation may reach.
        {"（", "京", "kzn:ruby-overhang=\"except-start-open-parenthesis\"", 0.0f, -5.0f, 25.0f},
        {"あ", "京", "kzn:ruby-overhang=\"except-start-open-parenthesis\"", -5.0f, -5.0f, 20.0f},
        {"あ", "）", "kzn:ruby-overhang=\"except-end-close-parenthesis\"", -5.0f, 0.0f, 25.0f},
        {"あ", "京", "kzn:ruby-overhang-amount=\"2pt\"", -2.0f, 0.0f, 28.0f},
    };
    for (const auto& c : cases) {
        const std::string trace = std::string(c.before) + " " + c.after + " " + c.attributes;
        RubyDocument doc(std::string(c.before) + ruby("漢字", "かんじかんじ", c.attributes) + c.after);
        RubyArea* area = doc.firstRuby();
        ASSERT_NE(area, nullptr) << trace;
        EXPECT_FLOAT_EQ(float(area->getStartOverhang().applied), c.startApplied) << trace;
        EXPECT_FLOAT_EQ(float(area->getEndOverhang().applied), c.endApplied) << trace;
        const RubyArea::RubyContainerInfo& info = area->getContainerInfos().at(0);
        EXPECT_FLOAT_EQ(widthOf(info.container), c.width) << trace;
        // The text after the ruby starts where the container ends.
        EXPECT_FLOAT_EQ(startOf(doc.plainText(c.after)) - startOf(area), c.width) << trace;
        // The annotation reaches back over the text before by what it overhangs.
        const float annotationStart =
            startOf(info.container) + startOf(info.containerReference) + startOf(info.firstText) - startOf(area);
        EXPECT_FLOAT_EQ(annotationStart, c.startApplied) << trace;
    }
}

// The text after a ruby is its end-side neighbour only when nothing but white space stands between them: the end of
// an inline that holds the ruby keeps the annotation off the hiragana after it.
TEST(RubyLayout, TheEndOfAnInlineKeepsTheAnnotationOffTheTextAfterIt)
{
    RubyDocument doc("東<fo:inline>" + ruby("漢字", "かんじかんじ") + "</fo:inline>あ");
    RubyArea* area = doc.firstRuby();
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(float(area->getEndOverhang().applied), 0.0f);
    EXPECT_FLOAT_EQ(widthOf(area), 30.0f);
    EXPECT_FLOAT_EQ(startOf(doc.plainText("あ")) - startOf(doc.plainText("東")), 40.0f);
}

// One kana between two rubies is overhung by one of them only: the second leaves it to the first.
TEST(RubyLayout, TwoRubiesDoNotOverhangTheSameKana)
{
    const struct
    {
        const char* between;
        float secondStart;
    } cases[] = {{"あ", 0.0f}, {"あい", -5.0f}};
    for (const auto& c : cases) {
        RubyDocument doc("東" + ruby("漢字", "かんじかんじ") + c.between + ruby("漢字", "かんじかんじ") + "京");
        const std::vector<RubyArea*> rubies = doc.rubies();
        ASSERT_EQ(rubies.size(), 2u) << c.between;
        EXPECT_FLOAT_EQ(float(rubies[0]->getEndOverhang().applied), -5.0f) << c.between;
        EXPECT_FLOAT_EQ(float(rubies[1]->getStartOverhang().applied), c.secondStart) << c.between;
        EXPECT_EQ(rubies[1]->getStartOverhang().neighbourKind, RubyNeighbour::Hiragana) << c.between;
    }
}

TEST(RubyLayout, ANarrowAnnotationIsSpreadOverItsBase)
{
    const struct
    {
        const char* align;
        float start, between;
    } cases[] = {
        {"center", 5.0f, 0.0f}, // two five-point kana over 20pt: 10pt to spread
        {"start", 0.0f, 0.0f},  {"end", 10.0f, 0.0f}, {"space-between", 0.0f, 10.0f}, {"space-around", 2.5f, 5.0f},
    };
    for (const auto& c : cases) {
        RubyDocument doc("東" + ruby("漢字", "かな", std::string("kzn:ruby-align=\"") + c.align + "\"") + "京");
        const RubyArea::RubyContainerInfo& info = doc.firstRuby()->getContainerInfos().at(0);
        const float start = c.start;
        EXPECT_FLOAT_EQ(float(info.offsetSpace.start), start) << c.align;
        EXPECT_FLOAT_EQ(float(info.offsetSpace.between), c.between) << c.align;
        EXPECT_FLOAT_EQ(startOf(info.firstText), start) << c.align;
        EXPECT_FLOAT_EQ(widthOf(info.firstText), 10.0f + c.between) << c.align;
        EXPECT_FLOAT_EQ(widthOf(info.container), 20.0f) << c.align;
    }
}

// Where an annotation stands on the line.
float annotationStart(const RubyArea::RubyContainerInfo& info)
{
    return startOf(info.container) + startOf(info.containerReference) + startOf(info.firstText);
}

TEST(RubyLayout, AWideAnnotationTakesTheRoomOverTheNextBaseBeforeContainersGrow)
{
    // 漢 (10pt) under four kana (20pt), then 漢字 (20pt) under three (15pt): the second annotation moves towards
    // its end to make room, so the first container grows by the start half only.
    RubyDocument doc("東<kzn:ruby><kzn:ruby-base>漢</kzn:ruby-base><kzn:ruby-text>かんじか</kzn:ruby-text>"
                     "<kzn:ruby-base>漢字</kzn:ruby-base><kzn:ruby-text>かんじ</kzn:ruby-text></kzn:ruby>京");
    RubyArea* area = doc.firstRuby();
    ASSERT_NE(area, nullptr);
    const auto& infos = area->getContainerInfos();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_FLOAT_EQ(float(infos[1].offsetSpace.start), 5.0f);
    EXPECT_FLOAT_EQ(float(infos[1].offsetSpace.end), 0.0f);
    EXPECT_FLOAT_EQ(annotationStart(infos[0]) + 20.0f, annotationStart(infos[1]));
    EXPECT_FLOAT_EQ(annotationStart(infos[0]), startOf(area));
    EXPECT_FLOAT_EQ(annotationStart(infos[1]) + 15.0f, startOf(infos[1].container) + widthOf(infos[1].container));
    EXPECT_FLOAT_EQ(widthOf(area), 35.0f);
    EXPECT_FLOAT_EQ(startOf(doc.plainText("京")) - startOf(area), 35.0f);
}

TEST(RubyLayout, AnAnnotationTooWideIsCondensedOnceDownToItsLimit)
{
    const struct
    {
        const char* limit;
        float ratio;
    } cases[] = {{"50%", 0.5f}, {"80%", 0.8f}};
    // Eight five-point kana (40pt) over a 20pt base: condensing wants half.
    for (const auto& c : cases) {
        RubyDocument doc(
            "東" + ruby("漢字", "かんじかんじかん", std::string("kzn:ruby-stretch-limit=\"") + c.limit + "\"") + "京");
        const RubyArea::RubyContainerInfo& info = doc.firstRuby()->getContainerInfos().at(0);
        EXPECT_FLOAT_EQ(info.text->stretchRatio, c.ratio) << c.limit;
        EXPECT_FLOAT_EQ(float(info.textWidth), 40.0f * c.ratio) << c.limit;
        EXPECT_TRUE(std::isnan(info.text->minimumStretchRatio)) << c.limit;
    }
    // Without a limit nothing is condensed.
    RubyDocument plain("東" + ruby("漢字", "かんじかんじかん") + "京");
    EXPECT_FLOAT_EQ(plain.firstRuby()->getContainerInfos().at(0).text->stretchRatio, 1.0f);
    EXPECT_FLOAT_EQ(float(plain.firstRuby()->getContainerInfos().at(0).textWidth), 40.0f);
}

TEST(RubyLayout, ALineCondensedToFitCondensesItsRubyBasesAndLaysTheRubyOutAgain)
{
    // 60pt of kanji in a 40pt container that may not wrap: every text, the bases too, takes two thirds.
    ParsedFO parsed =
        parseFO(pageDocument(R"(<fo:block-container width="40pt" overflow="condense" kzn:condense-method="font-size">)"
                             R"(<fo:block font-family="IPAexMincho" font-size="10pt" wrap-option="no-wrap">東東)" +
                             ruby("漢字", "かん") + "京京</fo:block></fo:block-container>"));
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_FALSE(pages.empty());
    std::vector<Area*> rubies = areasNamed(pages[0], name::Ruby);
    ASSERT_EQ(rubies.size(), 1u);
    const auto* area = static_cast<RubyArea*>(rubies[0]);
    const RubyArea::RubyContainerInfo& info = area->getContainerInfos().at(0);
    ASSERT_NE(zu_cast<TextArea>(info.firstBaseItem), nullptr);
    EXPECT_LT(float(info.firstBaseItem->getFontSize()), 9.0f);
    EXPECT_NEAR(float(info.baseWidth), 2.0f * float(info.firstBaseItem->getFontSize()), 0.01f);
    EXPECT_NEAR(widthOf(info.container), float(info.baseWidth), 0.01f);
    EXPECT_LE(float(info.container->getContainingLineArea()->getContentAmount().value), 40.0f + 0.01f);
}

TEST(RubyLayout, LetterSpacingPutsTheGapBetweenContainers)
{
    RubyDocument doc(
        "東<kzn:ruby letter-spacing=\"2pt\"><kzn:ruby-base>漢</kzn:ruby-base><kzn:ruby-text>か</kzn:ruby-text>"
        "<kzn:ruby-base>字</kzn:ruby-base><kzn:ruby-text>じ</kzn:ruby-text></kzn:ruby>京");
    RubyArea* area = doc.firstRuby();
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(float(area->getGap()), 2.0f);
    const auto& infos = area->getContainerInfos();
    ASSERT_EQ(infos.size(), 2u);
    // A base's width holds the letter spacing of its own text too.
    EXPECT_FLOAT_EQ(startOf(infos[1].container) - startOf(infos[0].container), float(infos[0].baseWidth) + 2.0f);
    EXPECT_FLOAT_EQ(float(area->getTotalInfo().baseWidth),
                    float(infos[0].baseWidth) + 2.0f + float(infos[1].baseWidth));
}

// A justified line that a ruby stands on: its container stretches with the line only under ruby justification.
TEST(RubyJustification, ContainersStretchWithTheLineOnlyWhenAsked)
{
    const std::string paragraph =
        "東" + ruby("漢字", "かん", "kzn:ruby-align=\"start\"") + "東京 hello world 東京東京東京東京東京東京東京東京";
    for (bool rubyJustify : {false, true}) {
        RubyDocument doc(paragraph, "text-align=\"justify\"", 160, rubyJustify);
        const RubyArea::RubyContainerInfo& info = doc.firstRuby()->getContainerInfos().at(0);
        const float width = widthOf(info.container);
        if (!rubyJustify) {
            EXPECT_FLOAT_EQ(width, 20.0f);
            EXPECT_EQ(info.container->getSpace(QmSide(QmSide_start)).kind, QmSpace::SSNormal);
            continue;
        }
        EXPECT_GT(width, 20.0f);
        // The base is spread over the wider container, the ruby follows its container (and its spaces), the annotation
        // stays at the start.
        ASSERT_NE(zu_cast<TextArea>(info.firstBaseItem), nullptr);
        EXPECT_FLOAT_EQ(widthOf(info.firstBaseItem), width);
        EXPECT_GE(widthOf(doc.firstRuby()), width);
        EXPECT_FLOAT_EQ(startOf(info.firstText), 0.0f);
    }
}

class HtmlRuby : public testing_css::CssDocumentFolder
{
};

TEST_F(HtmlRuby, RtIsHalfSizeAndRpIsHidden)
{
    std::vector<PageViewportArea*> pages =
        formatHtml("p { font-family: IPAexMincho; font-size: 20pt }",
                   "<p>あ<ruby>漢<rp>(</rp><rt>かん</rt><rp>)</rp>字<rp>(</rp><rt>じ</rt><rp>)</rp></ruby>い</p>");
    ASSERT_FALSE(pages.empty());
    std::vector<Area*> rubies = areasNamed(pages[0], name::Ruby);
    ASSERT_EQ(rubies.size(), 1u);
    const auto* ruby = static_cast<RubyArea*>(rubies[0]);
    ASSERT_EQ(ruby->getContainerInfos().size(), 2u);
    std::vector<std::string> texts;
    for (const RubyArea::RubyContainerInfo& info : ruby->getContainerInfos()) {
        ASSERT_NE(info.firstText, nullptr);
        EXPECT_FLOAT_EQ(float(info.firstText->getFontSize()), 10.0f);
        // A container is as high as its base, not the room left below its line as a CSS inline block's open height.
        EXPECT_FLOAT_EQ(float(info.container->getBPDimRange().value), float(info.base->getBPDimRange().value));
        texts.push_back(utf8(info.firstText->getText()));
    }
    EXPECT_THAT(texts, ::testing::ElementsAre("かん", "じ"));
    for (Area* text : areasNamed(pages[0], name::Text))
        EXPECT_EQ(utf8(text->getText()).find('('), std::string::npos);
}

} // namespace
} // namespace GyrEngine
