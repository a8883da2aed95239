// The items total fit makes of a paragraph's text: boxes of words, glues of spaces, penalties at hyphenation
// points and after hyphens, and the items that close the paragraph.
#include "TotalFitFixture.h"
#include "areas/AreaFlags.h"
#include "areas/BlockArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "font/QmFontManager.h"
#include "fotree/FOFlags.h"
#include "lines/FindBreakPosInParagraphText.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;
namespace ItemFlag = NewLineBreaking::ItemFlag;
using NewLineBreaking::ParagraphItem;
using NewLineBreaking::ParagraphItemType;
using ::testing::ElementsAre;

// An item as a short text: B[word], G[ ], P50, F100[-|], with the text of its area that it stands for.
std::string describe(const ParagraphItem& item)
{
    const std::string text = item.area && item.area->isTextArea()
                                 ? utf8(item.getText().tempSubString(item.textStart, item.textLength))
                                 : std::string();
    switch (item.type) {
    case ParagraphItemType::Box:
        return "B[" + text + "]";
    case ParagraphItemType::Glue:
        return "G[" + text + "]";
    case ParagraphItemType::GlueNoBreak:
        return "N[" + text + "]";
    case ParagraphItemType::Penalty:
        return "P" + std::to_string(item.penalty);
    case ParagraphItemType::FlaggedPenalty:
        return "F" + std::to_string(item.penalty) + "[" + utf8(item.getPreBreakText()) + "|" +
               utf8(item.getPostBreakText()) + "]";
    }
    return "?";
}

std::vector<std::string> describeAll(const NewLineBreaking::ParagraphItems* items)
{
    std::vector<std::string> out;
    for (const ParagraphItem& item : items ? items->items() : std::vector<ParagraphItem>())
        out.push_back(describe(item));
    return out;
}

GyrFont::QmFont* serifFont()
{
    static ZuPtr<GyrFont::QmFontManager> fonts = ZuCommonNS::makeZu<GyrFont::QmFontManager>();
    return fonts->createFont(u"DejaVu Serif", 400, 0, 0, ZuCommonNS::ZuValue(ZuCommonNS::ZuName(u"normal")), true);
}

// A line of a block of hyphenated English whose text areas the test makes, outside any formatting run.
template <class Line = LineArea> struct HandMadeLineOf
{
    ParsedFO parsed;
    ZuPtr<AreaTree> tree;
    ZuPtr<BlockArea> block;
    ZuPtr<Line> line;
    FObject* text = nullptr;

    explicit HandMadeLineOf(float width)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces +
                         " language=\"en\" hyphenate=\"true\" font-size=\"5pt\">" + inFlow("<fo:block>x</fo:block>") +
                         "</fo:root>"))
    {
        parsed.formatter->getSettings()->loadHyphenation();
        tree = ZuCommonNS::makeZu<AreaTree>(parsed.formatter.get());
        FObject* fo = firstInFlow(parsed);
        text = fo ? fo->getFirstChildFO() : nullptr;
        block = ZuCommonNS::makeZu<BlockArea>(tree.get(), fo);
        line = ZuCommonNS::makeZu<Line>(tree.get(), fo);
        block->appendChild(line.get());
        line->setIPDimRange(QmLengthRange::fixed(width));
        line->setBPDimRange(QmLengthRange::fixed(12.0f));
    }
    TextArea* add(const UnicodeString& content)
    {
        ZuPtr<TextArea> area = ZuCommonNS::makeZu<TextArea>(tree.get(), text);
        area->setTextFont(content, serifFont(), 10.0f, 0.0f, ZuCommonNS::ZuScript(USCRIPT_LATIN));
        area->setTextWidthRange();
        line->appendChild(area.get());
        return area.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the line holds the area
    }
    // The items of the text areas alone, as the walk over the paragraph would append them.
    NewLineBreaking::ParagraphItems* itemize()
    {
        ZuPtr<NewLineBreaking::ParagraphItems> items = ZuCommonNS::makeZu<NewLineBreaking::ParagraphItems>();
        line->setParagraphItems(items.get());
        items->piBoxNonChar(0.0f);
        for (Area* child = line->getFirstChildArea(); child; child = child->getNextSiblingArea())
            NewLineBreaking::FindBreakPosInParagraphText(line.get(), static_cast<TextArea*>(child));
        return items.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the line holds the items
    }
    std::vector<std::string> lineTexts() const
    {
        std::vector<std::string> out;
        for (Area* piece = block->getFirstChildArea(); piece; piece = piece->getNextSiblingArea()) {
            std::string text;
            for (Area* child = piece->getFirstChildArea(); child; child = child->getNextSiblingArea())
                text += utf8(child->getText());
            out.push_back(text);
        }
        return out;
    }
};
using HandMadeLine = HandMadeLineOf<>;

struct ItemsCase
{
    const char* name;
    std::string block;
    std::vector<std::string> items;
};

TEST(TotalFitItems, WordsSpacesHyphensAndTheEndOfTheParagraph)
{
    const std::vector<ItemsCase> cases = {
        {"a space is the break",
         "<fo:block>one two</fo:block>",
         {"B[]", "B[one]", "G[ ]", "B[two]", "G[]", "F-1000[|]"}},
        {"a no-break space is no break",
         "<fo:block>a\u00A0b</fo:block>",
         {"B[]", "B[a]", "N[\u00A0]", "B[b]", "G[]", "F-1000[|]"}},
        {"the break after a hyphen costs the hyphenation penalty",
         "<fo:block>well-known</fo:block>",
         {"B[]", "B[well]", "B[-]", "F100[|]", "B[known]", "G[]", "F-1000[|]"}},
        {"a soft hyphen shows the hyphenation character at a break",
         "<fo:block>soft\u00ADware</fo:block>",
         {"B[]", "B[soft\u00AD]", "F100[\u2010|]", "B[ware]", "G[]", "F-1000[|]"}},
        {"a solidus before an abbreviation is no break",
         "<fo:block>and/or</fo:block>",
         {"B[]", "B[and]", "B[/]", "P1050", "B[or]", "G[]", "F-1000[|]"}},
        {"hyphenation points cut the word",
         "<fo:block hyphenate=\"true\">information</fo:block>",
         {"B[]", "B[in]", "F100[\u2010|]", "B[for]", "F100[\u2010|]", "B[ma]", "F100[\u2010|]", "B[tion]", "G[]",
          "F-1000[|]"}},
        {"a number is never cut inside, but the line may break right after it",
         "<fo:block>in 1,990.5\u20142000 it</fo:block>",
         {"B[]", "B[in]", "G[ ]", "B[1,990.5]", "P50", "B[\u2014]", "P50", "B[2000]", "G[ ]", "B[it]", "G[]",
          "F-1000[|]"}},
        {"a word written in capitals is not hyphenated where capital words may not be",
         "<fo:block hyphenate=\"true\" kzn:hyphenate-capital-words=\"false\">INFORMATION</fo:block>",
         {"B[]", "B[INFORMATION]", "G[]", "F-1000[|]"}},
        {"but one that text-transform turned to capitals is",
         "<fo:block hyphenate=\"true\" kzn:hyphenate-capital-words=\"false\" text-transform=\"uppercase\">"
         "information</fo:block>",
         {"B[]", "B[IN]", "F100[\u2010|]", "B[FOR]", "F100[\u2010|]", "B[MA]", "F100[\u2010|]", "B[TION]", "G[]",
          "F-1000[|]"}},
        {"a line feed forces a break",
         "<fo:block linefeed-treatment=\"preserve\">a&#10;b</fo:block>",
         {"B[]", "B[a]", "P-1000", "B[b]", "G[]", "F-1000[|]"}},
        {"break-all text in an inline breaks between its letters, the text around it only at spaces",
         "<fo:block>ab <fo:inline kzn:word-break=\"break-all\">cd</fo:inline> ef</fo:block>",
         {"B[]", "B[ab]", "G[ ]", "B[c]", "G[]", "B[d]", "G[ ]", "B[ef]", "G[]", "F-1000[|]"}},
        {"and text of its own in a break-all block keeps its word-break after an inline that does not",
         "<fo:block kzn:word-break=\"break-all\">ab <fo:inline kzn:word-break=\"normal\">cd</fo:inline> ef</fo:block>",
         {"B[]", "B[a]", "G[]", "B[b]", "G[ ]", "B[cd]", "G[ ]", "B[e]", "G[]", "B[f]", "G[]", "F-1000[|]"}},
    };
    for (const ItemsCase& c : cases) {
        TotalFitDocument document(c.block, 300);
        EXPECT_EQ(describeAll(document.firstItems()), c.items) << c.name;
    }
}

// The page sequence may let a letter start a line: a word then breaks before it, though no other two letters part.
TEST(TotalFitItems, ALetterThatMayStartALineBreaksTheWordBeforeIt)
{
    const TotalFitDocument letters("<fo:block>abc aqb</fo:block>", 300, "", 2000, "",
                                   " kzn:except-non-starter-characters=\"q\"");
    EXPECT_EQ(describeAll(letters.firstItems()),
              (std::vector<std::string>{"B[]", "B[abc]", "G[ ]", "B[a]", "P50", "B[qb]", "G[]", "F-1000[|]"}));
}

// Quotation marks are read by the conventions of the text's language, also where the mark stands in the text after
// the area: after a character of ambiguous width, a mark that opens allows a break before it, one that closes
// does not. English opens with U+00AB, German closes with it and opens with U+201E.
TEST(TotalFitItems, QuotationMarksFollowTheConventionsOfTheLanguage)
{
    const std::vector<ItemsCase> cases = {
        {"English opens with a left-pointing angle mark",
         "<fo:block>\u00A7\u00ABab\u00BB</fo:block>",
         {"B[]", "B[\u00A7]", "P50", "B[\u00AB]", "B[ab]", "B[\u00BB]", "G[]", "F-1000[|]"}},
        {"German closes with it",
         "<fo:block language=\"de\">\u00A7\u00ABab\u00BB</fo:block>",
         {"B[]", "B[\u00A7]", "B[\u00AB]", "B[ab]", "B[\u00BB]", "G[]", "F-1000[|]"}},
        {"and opens with a low mark",
         "<fo:block language=\"de\">\u00A7<fo:inline>\u201Eab\u201C</fo:inline></fo:block>",
         {"B[]", "B[\u00A7]", "P50", "B[\u201E]", "B[ab]", "B[\u201C]", "G[]", "F-1000[|]"}},
    };
    for (const ItemsCase& c : cases) {
        TotalFitDocument document(c.block, 300);
        EXPECT_EQ(describeAll(document.firstItems()), c.items) << c.name;
    }
}

TEST(TotalFitItems, TheBreakAfterAHyphenatedWordThatEndsInASolidusIsKept)
{
    // The hyphenation points inside the word are no break at its end.
    HandMadeLine fixture(300.0f);
    fixture.add(u"representation/");
    fixture.add(u"documentation");
    const std::vector<std::string> items = describeAll(fixture.itemize());
    const auto slash = std::find(items.begin(), items.end(), "B[tion/]");
    ASSERT_NE(slash, items.end());
    ASSERT_NE(slash + 1, items.end());
    EXPECT_EQ(*(slash + 1), "P50");
}

TEST(TotalFitItems, TheSpaceThatEndsTheTextOfAnUnbreakableWordIsABreak)
{
    // Text that may not wrap has no break at the space that ends it, unless it is an unbreakable word's own text.
    for (const bool wordText : {false, true}) {
        HandMadeLine fixture(300.0f);
        fixture.text->setFlag(FOFlag::UnbreakableWord, wordText);
        fixture.add(u"Alpha\u200B")->setFlag(AreaFlag::Unbreakable);
        const std::vector<std::string> items = describeAll(fixture.itemize());
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.back(), wordText ? "G[\u200B]" : "N[\u200B]");
    }
}

TEST(TotalFitItems, AfterARespelledHyphenationTheRestOfTheTextIsCutWhereItStands)
{
    // A respelling puts its post-break text at the start of the next piece, before the rest of the word: the
    // next cut in that piece must count it, or it falls two characters early ("YZtation i" / "s ok").
    HandMadeLine fixture(50.0f);
    fixture.add(u"representation is ok");
    ZuPtr<NewLineBreaking::ParagraphItems> items = ZuCommonNS::makeZu<NewLineBreaking::ParagraphItems>();
    fixture.line->setParagraphItems(items.get());
    ASSERT_EQ(items->makeParagraphsIntoLines(fixture.line.get()), PIStatus::Broken);
    ParagraphItem& hyphenation = items->item(items->breaks()[0]->position);
    ASSERT_EQ(hyphenation.type, ParagraphItemType::FlaggedPenalty);
    hyphenation.setPostBreakText(u"YZ");
    LineArea* last = fixture.line.get();
    EXPECT_EQ(items->breakLineArea(last), PIStatus::Done);
    EXPECT_THAT(fixture.lineTexts(), ElementsAre("represen\u2010", "YZtation is", "ok"));
    EXPECT_NE(last, fixture.line.get());
}

TEST(TotalFitItems, ABreakAtTheEndOfATextAreaCutTwiceBeforeStartsTheNextLineAfterIt)
{
    // The space that ends the first area is a break in the third line, after the area was cut twice: the next
    // line begins after the piece that holds the space now, not after the area as it was.
    HandMadeLine fixture(45.0f);
    fixture.add(u"11111 22222 33333 ");
    fixture.add(u"44444 55555");
    ZuPtr<NewLineBreaking::ParagraphItems> items = ZuCommonNS::makeZu<NewLineBreaking::ParagraphItems>();
    fixture.line->setParagraphItems(items.get());
    ASSERT_EQ(items->makeParagraphsIntoLines(fixture.line.get()), PIStatus::Broken);
    LineArea* last = fixture.line.get();
    EXPECT_EQ(items->breakLineArea(last), PIStatus::Done);
    std::vector<std::string> words = fixture.lineTexts();
    for (std::string& text : words)
        text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_THAT(words, ElementsAre("11111", "22222", "33333", "44444", "55555"));
}

// A line that a float beside it narrows, as the line's begin would record it.
struct LineBesideFloat : LineArea
{
    using LineArea::LineArea;
    void narrowBy(ZuLength width, ZuLength depth)
    {
        m_intrusionFloats = {{depth, width}};
        getIntrusionAdjustmentPair()->end = width;
        setFlag3(AreaFlag3::LineIntrusionRecorded);
    }
};

TEST(TotalFitItems, LinesBesideAFloatThatDifferFromTheEstimateRestartTheParagraphAFewTimesOnly)
{
    // The float is estimated to narrow three lines, but the lines cut off do not lie beside it: the paragraph
    // asks to be laid out again with one line beside the float, until it has asked four times.
    for (const int restartsBefore : {0, 3, 4}) {
        HandMadeLineOf<LineBesideFloat> fixture(100.0f);
        fixture.add(u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn");
        fixture.line->narrowBy(20.0f, 36.0f);
        FObject* paragraph = fixture.line->getFObject();
        paragraph->m_totalFitRestarts = restartsBefore;
        ZuPtr<NewLineBreaking::ParagraphItems> items = ZuCommonNS::makeZu<NewLineBreaking::ParagraphItems>();
        fixture.line->setParagraphItems(items.get());
        ASSERT_EQ(items->makeParagraphsIntoLines(fixture.line.get()), PIStatus::Broken);
        ASSERT_EQ(items->getIntrusionFloat1LinesCount(), 1);
        EXPECT_EQ(items->getIntrusionFloat1Lines(0), 3);
        LineArea* last = fixture.line.get();
        const PIStatus status = items->breakLineArea(last);
        if (restartsBefore < 4) {
            EXPECT_EQ(status, PIStatus::FloatLinesChanged) << restartsBefore;
            EXPECT_EQ(items->getIntrusionFloat1Lines(0), 1) << restartsBefore;
            EXPECT_EQ(paragraph->m_totalFitRestarts, restartsBefore + 1);
        } else {
            EXPECT_EQ(status, PIStatus::Done);
            EXPECT_EQ(paragraph->m_totalFitRestarts, 4);
        }
    }
}

// The line after the break that falls in `text`'s word, by its text.
LineArea* lineStarting(const TotalFitDocument& document, const std::string& start)
{
    for (const FormattedLine& line : document.lines)
        if (line.text.rfind(start, 0) == 0)
            return line.area;
    return nullptr;
}

TEST(TotalFitItems, AHyphenatedWordAtAPageEndIsKeptWholeWhenItFillsItsText)
{
    // "representa-" / "tion and after": the word is the whole text of its inline, which stops hyphenating.
    TotalFitDocument document("<fo:block hyphenate=\"true\">Some words before <fo:inline>representation</fo:inline>"
                              " and after</fo:block>",
                              90);
    LineArea* after = lineStarting(document, "tion");
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->markUnbreakableWordAtBreakPos());
    FObject* inlineFO = findFO(document.parsed, ZuCommonNS::name::inline_);
    ASSERT_NE(inlineFO, nullptr);
    EXPECT_EQ(inlineFO->getExplicitProperty(fp::hyphenate).getNameValue(), ZuCommonNS::name::false_);
    EXPECT_TRUE(inlineFO->getExplicitProperty(fp::wrap_option).isNull());
    EXPECT_EQ(utf8(inlineFO->getFirstChildFO()->getText()), "representation");
}

// The children of `fo` as short texts: a text node as its text, an object as its name and text in brackets.
std::vector<std::string> childrenOf(const FObject* fo)
{
    std::vector<std::string> out;
    for (ZuCommonNS::ZuNode* child = fo->getFirstChild(); child; child = child->getNextSibling()) {
        const auto* object = ZuCommonNS::zu_cast<FObject>(child);
        if (!object)
            continue;
        if (object->getNodeType() == ZuCommonNS::ZuNodeType::text)
            out.push_back(utf8(object->getText()));
        else
            out.push_back(utf8(object->getLocalName().toString()) + "[" + utf8(object->getInnerText()) + "]");
    }
    return out;
}

TEST(TotalFitItems, AHyphenatedWordInsideALongerTextIsCutOutIntoAnObjectOfItsOwn)
{
    struct Case
    {
        const char* text;
        const char* lineStart; // the line after the hyphenated one
        std::vector<std::string> children;
        bool noWrap; // the word holds a hyphen of its own
    };
    const std::vector<Case> cases = {
        {"Some words before representation and after",
         "tion",
         {"Some words before ", "inline[representation]", " and after"},
         false},
        {"Words here well-known and after", "known", {"Words here ", "inline[well-known]", " and after"}, true},
    };
    for (const Case& c : cases) {
        TotalFitDocument document(std::string("<fo:block hyphenate=\"true\">") + c.text + "</fo:block>", 90);
        LineArea* after = lineStarting(document, c.lineStart);
        ASSERT_NE(after, nullptr) << ::testing::PrintToString(document.texts());
        EXPECT_TRUE(after->markUnbreakableWordAtBreakPos());
        FObject* block = firstInFlow(document.parsed);
        EXPECT_EQ(childrenOf(block), c.children) << c.text;
        FObject* word = findFO(document.parsed, ZuCommonNS::name::inline_);
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->getExplicitProperty(fp::wrap_option).isNull(), !c.noWrap) << c.text;
        EXPECT_EQ(word->getExplicitProperty(fp::hyphenate).isNull(), c.noWrap) << c.text;
    }
}

TEST(TotalFitItems, AHyphenatedWordThatWouldEndAPageIsKeptWholeOnTheNextPage)
{
    // Pages of two lines: "af-" would end the first page, which hyphenation-keep forbids. The word is cut out of
    // its text into an object that does not hyphenate, and the page is laid out again.
    const std::string block = "hyphenate=\"true\" orphans=\"1\" widows=\"1\">"
                              "Some words before representation and after that</fo:block>";
    TotalFitDocument free("<fo:block " + block, 120, " line-height=\"12pt\"", 24);
    EXPECT_THAT(free.texts(), ElementsAre("Some words before", "representation and af\u2010", "ter that"));
    TotalFitDocument kept("<fo:block hyphenation-keep=\"page\" " + block, 120, " line-height=\"12pt\"", 24);
    EXPECT_THAT(kept.texts(), ElementsAre("Some words before", "representation and", "after that"));
    FObject* word = findFO(kept.parsed, ZuCommonNS::name::inline_);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(utf8(word->getInnerText()), "after");
}

TEST(TotalFitItems, NoWordIsMarkedAtTheEndOfItsTextOrAtTheStartOfTheParagraph)
{
    // The break after "before " falls at the end of its text node.
    TotalFitDocument atEnd("<fo:block hyphenate=\"true\">Some words before <fo:inline>representation</fo:inline>"
                           " and after</fo:block>",
                           100);
    LineArea* after = lineStarting(atEnd, "representation");
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->markUnbreakableWordAtBreakPos());

    // The word opens the paragraph: there is no earlier place to break at instead.
    TotalFitDocument atStart(
        "<fo:block hyphenate=\"true\"><fo:inline>representationalism</fo:inline> and after</fo:block>", 90);
    ASSERT_GE(atStart.lines.size(), 2u);
    const NewLineBreaking::ParagraphItems* items = atStart.lines[1].area->getParagraphItems();
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->item(atStart.lines[1].area->getTotalFitBreakRef()).isFlagged()) << atStart.lines[0].text;
    EXPECT_FALSE(atStart.lines[1].area->markUnbreakableWordAtBreakPos());
    EXPECT_TRUE(findFO(atStart.parsed, ZuCommonNS::name::inline_)->getExplicitProperty(fp::hyphenate).isNull());
}

} // namespace
} // namespace GyrEngine
