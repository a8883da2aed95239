// Whole documents with bidirectional text: the tree that resolution leaves (runs of another level in inserted
// overrides, [level:...]; the document's overrides as {...}; other elements as (...)) and the lines in visual order.
#include "BidiFixture.h"
#include "areas/text/TextArea.h"
#include "fotree/FOFlags.h"
#include "properties/FPNames.h"

#include <functional>
#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

struct BidiCase
{
    const char* what;
    const char* content;   // the content of one block
    const char* structure; // the block's content after resolution
    const char* visual;    // its line, left to right
};

const BidiCase bidiCases[] = {
    {"left-to-right text is left alone", "plain text only", "plain text only", "plain|text|only"},
    {"a right-to-left run inside left-to-right text", "English then שלום עולם then more.",
     "English then [1:שלום עולם] then more.", "English|then|עולם|שלום|then|more|."},
    {"a number inside a right-to-left run reads left to right", "שלום 123 עולם", "[1:שלום [2:123] עולם]",
     "עולם|123|שלום"},
    {"an override of the document",
     R"(Over <fo:bidi-override unicode-bidi="bidi-override" direction="rtl">abc def</fo:bidi-override> end.)",
     "Over [1:{abc def}] end.", "Over|def|abc|end|."},
    {"nested right-to-left embeddings",
     R"(x <fo:bidi-override unicode-bidi="embed" direction="rtl">a <fo:bidi-override unicode-bidi="embed" direction="rtl">b</fo:bidi-override></fo:bidi-override>)",
     "x [1:[2:{a}]{ }[4:{{b}}]]", "x|b|a"},
    {"right-to-left text in nested right-to-left embeddings",
     R"(x <fo:bidi-override unicode-bidi="embed" direction="rtl">א <fo:bidi-override unicode-bidi="embed" direction="rtl">ב</fo:bidi-override></fo:bidi-override>)",
     "x [1:{א }[3:{{ב}}]]", "x|ב|א"},
    {"an element cut after real content", R"(x <fo:inline>abc שלום</fo:inline>)", "x (abc )[1:(שלום)]", "x|abc|שלום"},
    {"a block inside a cut element goes into a copy of its own",
     R"(x <fo:inline>abc שלום<fo:block>y</fo:block>def</fo:inline>)", "x (abc )[1:(שלום)]((y)def)", "x|abc|שלום"},
    // An fo:character changes level whole: cut, it kept its character and the rest drew it once more.
    {"an fo:character right after a right-to-left run", R"(שלום<fo:character character="x"/> z)", "[1:שלום]x z",
     "שלום|x|z"},
    {"a right-to-left fo:character in left-to-right text", R"(ab <fo:character character="ש"/> cd)", "ab [1:ש] cd",
     "ab|ש|cd"},
    {"an fo:character inside a right-to-left run", R"(p שלום<fo:character character="ש"/>עולם q)", "p [1:שלוםשעולם] q",
     "p|עולם|ש|שלום|q"},
    // A footnote's body is no end of the paragraph its citation stands in: ended there, the words after the
    // citation made a run of their own, set to the right of the words before it.
    {"a footnote inside a right-to-left run",
     "p שלום <fo:footnote><fo:inline>9</fo:inline><fo:footnote-body><fo:block>n</fo:block></fo:footnote-body>"
     "</fo:footnote> עולם q",
     "p [1:שלום [2:((9)((n)))] עולם] q", "p|עולם|9|שלום|q"},
    // Nor is a float that floats, a side float or a before float: ended there, the words on either side of it made
    // two runs and stood in logical order. The float goes into the run's override with the words.
    {"a side float inside a right-to-left run",
     R"(p שלום <fo:float float="start"><fo:block>n</fo:block></fo:float>עולם q)", "p [1:שלום ((n))עולם] q",
     "p|עולם|שלום|q"},
    {"a before float inside a right-to-left run",
     R"(p שלום <fo:float float="before"><fo:block>n</fo:block></fo:float>עולם q)", "p [1:שלום ((n))עולם] q",
     "p|עולם|שלום|q"},
};

} // namespace

TEST(BidiDocument, RunsOfAnotherLevelStandInInsertedOverridesAndLinesReadInVisualOrder)
{
    for (const BidiCase& test : bidiCases) {
        SCOPED_TRACE(test.what);
        FormattedFlow doc(std::string("<fo:block>") + test.content + "</fo:block>");
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(structureOf(doc.block(0)), test.structure);
        std::vector<const Area*> lines;
        collectLines(doc.pages[0], lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(visualTextsOf(lines[0]), test.visual);
    }
}

TEST(BidiDocument, ARunUnderARightToLeftBlockStandsInAnEmbeddingOfItsOwn)
{
    FormattedFlow doc(
        R"(<fo:block-container writing-mode="rl-tb"><fo:block>שלום world עולם</fo:block></fo:block-container>)");
    FObject* block = doc.block(0)->getFirstChildFO();
    ASSERT_NE(block, nullptr);
    // A right-to-left block is never the level of its text: even text at level 1 has an override.
    EXPECT_EQ(structureOf(block), "[1:שלום [2:world] עולם]");
    // The text that was cut at its first character keeps an empty text.
    ASSERT_TRUE(block->getFirstChildFO()->isText());
    EXPECT_TRUE(block->getFirstChildFO()->getText().isEmpty());
}

TEST(BidiDocument, AnInsertedOverrideEmbedsInTheDirectionOfItsLevel)
{
    FormattedFlow doc("<fo:block>abc שלום</fo:block>");
    FObject* inserted = doc.block(0)->getLastChildFO();
    ASSERT_TRUE(inserted && inserted->isAutoIns());
    EXPECT_EQ(inserted->getExplicitProperty(fp::unicode_bidi).getNameValue(), name::embed);
    EXPECT_EQ(inserted->getExplicitProperty(fp::direction).getNameValue(), name::rtl);
    // Its text is set right to left, and its area carries its level.
    std::vector<const Area*> texts;
    collectTexts(doc.pages[0], texts);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back()->getBidiLevel(), 1);
    EXPECT_EQ(texts.back()->getParentArea()->getAreaName(), name::BidiOverride);
}

TEST(BidiDocument, AnOverrideOfTheDocumentFixesItsDirectionAndDropsItsUnicodeBidi)
{
    FormattedFlow doc(
        R"(<fo:block>a <fo:bidi-override unicode-bidi="bidi-override" direction="rtl">bc</fo:bidi-override></fo:block>)");
    FObject* inserted = doc.block(0)->getLastChildFO();
    ASSERT_TRUE(inserted && inserted->isAutoIns());
    FObject* override = inserted->getFirstChildFO();
    ASSERT_NE(override, nullptr);
    ASSERT_FALSE(override->isAutoIns());
    EXPECT_FALSE(override->hasExplicitProperty(fp::unicode_bidi));
    EXPECT_EQ(override->getExplicitProperty(fp::direction).getNameValue(), name::rtl);
}

TEST(BidiDocument, CutPiecesOfAnElementShowItsEdgesOnlyWhereItStartsAndEnds)
{
    // Cut after real content: the first piece loses its end edge, the second its start edge.
    {
        FormattedFlow doc(
            R"(<fo:block>x <fo:inline padding-start="3pt" padding-end="3pt">abc שלום</fo:inline></fo:block>)");
        FObject* first = doc.block(0)->getFirstChildFO()->getNextSiblingFO();
        FObject* second = doc.block(0)->getLastChildFO()->getFirstChildFO();
        ASSERT_EQ(structureOf(doc.block(0)), "x (abc )[1:(שלום)]");
        EXPECT_TRUE(first->hasFlag(FOFlag::BidiCutAtEnd));
        EXPECT_FALSE(first->hasFlag(FOFlag::BidiContinuation));
        EXPECT_EQ(first->getComputedProperty(fp::padding_end).getLengthValue(), 0.0f);
        EXPECT_EQ(first->getComputedProperty(fp::padding_start).getLengthValue(), 3.0f);
        EXPECT_TRUE(second->hasFlag(FOFlag::BidiContinuation));
        EXPECT_EQ(second->getComputedProperty(fp::padding_start).getLengthValue(), 0.0f);
        EXPECT_EQ(second->getComputedProperty(fp::padding_end).getLengthValue(), 3.0f);
    }
    // Cut where nothing came before: the empty first piece loses every edge, the second keeps the start.
    {
        FormattedFlow doc(
            R"(<fo:block>x <fo:inline padding-start="3pt" padding-end="3pt"><fo:inline/>שלום</fo:inline></fo:block>)");
        ASSERT_EQ(structureOf(doc.block(0)), "x (())[1:(שלום)]");
        FObject* first = doc.block(0)->getFirstChildFO()->getNextSiblingFO();
        FObject* second = doc.block(0)->getLastChildFO()->getFirstChildFO();
        EXPECT_EQ(first->getComputedProperty(fp::padding_start).getLengthValue(), 0.0f);
        EXPECT_EQ(first->getComputedProperty(fp::padding_end).getLengthValue(), 0.0f);
        EXPECT_FALSE(second->hasFlag(FOFlag::BidiContinuation));
        EXPECT_EQ(second->getComputedProperty(fp::padding_start).getLengthValue(), 3.0f);
        EXPECT_EQ(second->getComputedProperty(fp::padding_end).getLengthValue(), 3.0f);
    }
}

// The pieces of a cut element carry its id, which only the element registers: a citation finds its page, and no
// piece reports the id as a duplicate.
TEST(BidiDocument, ThePiecesOfACutElementShareItsIdWithoutReportingIt)
{
    ParsedFO parsed = parseFO(
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="A" page-width="400pt" page-height="300pt">)"
        R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="A">)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:block writing-mode="rl-tb">שלום <fo:inline id="t">English )"
        R"(<fo:inline>עברית אחת</fo:inline> more words</fo:inline> סוף</fo:block>)"
        R"(<fo:block>see <fo:page-number-citation ref-id="t"/></fo:block></fo:flow></fo:page-sequence></fo:root>)");
    parsed.formatter->startFormatting();
    std::vector<ZuError> errors;
    parsed.pullEveryPage(&errors);
    for (const ZuError& error : errors)
        ADD_FAILURE() << utf8(error.toString());
    std::function<int(const FObject*)> piecesIn = [&piecesIn](const FObject* fo) {
        int count = 0;
        for (const FObject* child = fo->getFirstChildFO(); child; child = child->getNextSiblingFO())
            count += (child->getAttributeValueNS({}, name::id).toString() == UnicodeString(u"t")) + piecesIn(child);
        return count;
    };
    EXPECT_GT(piecesIn(firstInFlow(parsed)), 1) << "the inline is cut into pieces";
    const FObject* registered = parsed.tree()->getIdObject(ZuName(u"t"));
    ASSERT_NE(registered, nullptr);
    EXPECT_FALSE(registered->isBidiPiece());
}

TEST(BidiDocument, RaisingToLevelTwoRightUnderABlockNestsItInALevelOneEmbedding)
{
    FormattedFlow doc(
        R"(<fo:block>x <fo:bidi-override unicode-bidi="embed" direction="rtl"><fo:bidi-override unicode-bidi="embed" direction="ltr">abc</fo:bidi-override> שלום</fo:bidi-override></fo:block>)");
    EXPECT_EQ(structureOf(doc.block(0)), "x [1:[2:{{abc}}]{ שלום}]");
    std::vector<const Area*> lines;
    collectLines(doc.pages[0], lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(visualTextsOf(lines[0]), "x|שלום|abc");
}

// A block inside an override keeps the override, and the override ends with its element. Mended: the walk that met
// the block ended inside the override without leaving it, so the text after the element was resolved inside the
// override, at its level: "z w" read "w z". Mended too: the copy of the override that takes a block inside it, with
// all after it, lost the override, so that the text after a second block read "k l"; and where the walk from the
// text before the override took its unicode-bidi off it before its turn, a block right inside it lost the override.
TEST(BidiDocument, ABlockInsideARightToLeftOverrideKeepsTheOverride)
{
    struct Case
    {
        const char* what;
        const char* before;  // before the override, in the same block
        const char* content; // inside a right-to-left bidi-override in a block
        const char* after;   // after the override, in the same block
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"text, then a block", "", "ab cd<fo:block>ef gh</fo:block>", "", {"cd|ab", "gh|ef"}},
        {"a block alone", "", "<fo:block>ef gh</fo:block>", "", {"gh|ef"}},
        {"a block in a block", "", "<fo:block><fo:block>ef gh</fo:block></fo:block>", "", {"gh|ef"}},
        {"text after the override that holds text and a block",
         "",
         "ab cd<fo:block>ef gh</fo:block>",
         " z w",
         {"cd|ab", "gh|ef", "z|w"}},
        {"text after the override that holds a block alone",
         "",
         "<fo:block>ef gh</fo:block>",
         " z w",
         {"gh|ef", "z|w"}},
        {"text after the override that goes on after its block",
         "",
         "ab<fo:block>ef gh</fo:block>cd xy",
         " z w",
         {"ab", "gh|ef", "xy|cd|z|w"}},
        {"a block first, then text, a block and text",
         "",
         "<fo:block>ef gh</fo:block>c d<fo:block>ij mn</fo:block>k l",
         " z w",
         {"gh|ef", "d|c", "mn|ij", "l|k|z|w"}},
        {"text before an override that begins with a block",
         "x ",
         "<fo:block>ef gh</fo:block>c d",
         "",
         {"x", "gh|ef", "d|c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormattedFlow doc(std::string("<fo:block>") + c.before +
                          R"(<fo:bidi-override unicode-bidi="bidi-override" direction="rtl">)" + c.content +
                          "</fo:bidi-override>" + c.after + "</fo:block>");
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(visualLinesOf(doc.pages[0]), c.lines);
    }
}

// A float that does not float sets its blocks between the lines around it, so it ends the run as a block does.
TEST(BidiDocument, AFloatLaidOutInPlaceEndsTheRunAsABlockDoes)
{
    FormattedFlow doc("<fo:block>p שלום <fo:float><fo:block>n</fo:block></fo:float>עולם q</fo:block>");
    EXPECT_EQ(structureOf(doc.block(0)), "p [1:שלום] ((n))[1:עולם] q");
    EXPECT_EQ(visualLinesOf(doc.pages[0]), (std::vector<std::string>{"p|שלום", "n", "עולם|q"}));
}

// The text after a block inside an inline goes on in the inline's areas, and in those of the run's override around
// it. Mended: the line after the block looked for them inside the block, found none and began outside them, so the
// inline's background stopped at the block and a right-to-left word after it stood at the paragraph's level, its
// letters drawn in reverse.
TEST(BidiDocument, TextAfterABlockInsideAnInlineGoesOnInTheAreasAroundIt)
{
    FormattedFlow doc(
        R"(<fo:block>x <fo:inline background-color="yellow">שלום<fo:block>y</fo:block>עולם def</fo:inline>)"
        R"( z</fo:block>)");
    ASSERT_EQ(visualLinesOf(doc.pages[0]), (std::vector<std::string>{"x|שלום", "y", "עולם|def|z"}));
    std::vector<const Area*> lines;
    collectLines(doc.pages[0], lines);
    std::vector<const Area*> texts;
    collectTexts(lines[2], texts);
    for (const Area* text : texts) {
        const std::string word = utf8(text->getText());
        if (word != "עולם" && word != "def")
            continue;
        SCOPED_TRACE(word);
        EXPECT_EQ(text->getBidiLevel(), word == "def" ? 0 : 1);
        const Area* inlineArea = text->getParentArea();
        ASSERT_NE(inlineArea, nullptr);
        EXPECT_EQ(inlineArea->getAreaName(), name::Inline);
        EXPECT_EQ(inlineArea->getTrait(fp::background_color).toString(), UnicodeString(u"#FFFF00"));
    }
}

// A float that goes on to the next column makes the paragraph's lines again from the word after it, in a piece cut
// from a text already resolved. The piece keeps the level it was given: resolved again alone, its last space was
// taken for the paragraph's end and the inline after it lifted out of its left-to-right embedding, drawn backwards.
TEST(BidiDocument, TextLaidOutAgainAfterAFloatKeepsEveryWordAtItsLevel)
{
    std::string words;
    for (int n = 642; n < 683; ++n)
        words += "w0" + std::to_string(n) + " ";
    FormattedFlow doc(
        R"(<fo:block-container writing-mode="rl-tb" font-family="Liberation Mono" font-size="12pt" line-height="1.2">)"
        R"(<fo:block> w0633 w0634 w0635 w0636 w0637 <fo:float>)"
        R"(<fo:block-container><fo:block-container height="38pt"><fo:block/></fo:block-container>)"
        R"(<fo:block>w0638 w0639 w0640 w0641</fo:block></fo:block-container></fo:float> )" +
            words + R"(<fo:inline>w0683 w0684</fo:inline></fo:block></fo:block-container>)",
        R"(page-width="260pt" page-height="360pt" margin="18pt">)"
        R"(<fo:region-body column-count="2" column-gap="12pt"/>)");
    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<const Area*> lines;
    collectLines(doc.pages[0], lines);
    ASSERT_FALSE(lines.empty());
    int wordsSeen = 0;
    for (const Area* line : lines) {
        std::vector<const Area*> texts;
        collectTexts(line, texts);
        for (const Area* text : texts) {
            const std::string word = utf8(zu_cast<TextArea>(text)->getTextRef());
            if (word.find('w') == std::string::npos)
                continue;
            ++wordsSeen;
            SCOPED_TRACE(word);
            EXPECT_EQ(text->getBidiLevel(), 2);
        }
    }
    EXPECT_EQ(wordsSeen, 52); // each word once, the float's among them
}
