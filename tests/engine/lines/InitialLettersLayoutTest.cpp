// Initial letters laid out: the letters leave the text for a box of their own that sinks beside the first lines,
// whose base stands on the baseline of the last line they sink into, and the lines beside them keep clear of them,
// also in the paragraphs after one that is shorter than its letters' sink.
#include "AreaText.h"
#include "FOFixtures.h"
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/text/InlineViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "fotree/InitialLetters.h"
#include "fotree/TextFO.h"
#include "fotree/elements/FOBlock.h"
#include "fotree/elements/FOInlineContainer.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// A page of 200pt by 400pt in 11pt text on lines 14pt apart, holding `blocks`.
std::string page(const std::string& blocks)
{
    return std::string("<fo:root") + foNamespaces + R"( font-family="serif" font-size="11pt" line-height="14pt">
  <fo:layout-master-set>
    <fo:simple-page-master master-name="p" page-width="200pt" page-height="400pt"><fo:region-body/>
    </fo:simple-page-master>
  </fo:layout-master-set>
  <fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body">)" +
           blocks + "</fo:flow></fo:page-sequence></fo:root>";
}

const std::string s_prose = "Once upon a time there was a little village by the river, where the people lived quietly "
                            "and grew their food in small gardens behind their houses and sheds.";

struct Laid
{
    std::vector<const LineArea*> lines; // the lines of the flow's paragraphs, not those inside the letters
    std::vector<const InlineViewportArea*> letters;
};

void collect(const Area* area, Laid& laid, bool inLetters)
{
    const auto* viewport = zu_cast<InlineViewportArea>(area);
    if (viewport && viewport->getFObject() && viewport->getFObject()->getInitialLettersInfo()) {
        laid.letters.push_back(viewport);
        inLetters = true;
    }
    if (const auto* line = zu_cast<LineArea>(area); line && !inLetters)
        laid.lines.push_back(line);
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        collect(child, laid, inLetters);
}

// Formats the document, taking the errors it reports on the way into `errors` when given; the formatter stops at
// each error and goes on once it is taken.
Laid format(ParsedFO& parsed, std::vector<ZuError>* errors = nullptr)
{
    parsed.formatter->startFormatting();
    for (int guard = 0; guard < 20; ++guard) {
        const bool more = parsed.formatter->nextPage();
        const std::vector<ZuError> reported = parsed.takeErrors();
        if (errors)
            errors->insert(errors->end(), reported.begin(), reported.end());
        if (!more && reported.empty())
            break;
    }
    Laid laid;
    collect(parsed.formatter->getAreaTree()->getAreaRoot(), laid, false);
    return laid;
}

const TextArea* firstText(const Area* area)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (const auto* text = zu_cast<TextArea>(child))
            return text;
        if (const TextArea* text = firstText(child))
            return text;
    }
    return nullptr;
}

// Where an area's rectangle lies on its page: its own rectangle stands in the frame of its reference area, and
// each reference area's content rectangle sets the frame of what it holds.
ZuAreaRect onPage(const Area* area, ZuAreaRect rect)
{
    for (const Area* up = area->getParentArea(); up; up = up->getParentArea()) {
        if (!up->isReferenceArea())
            continue;
        const ZuAreaRect content = up->getContentRect();
        rect.left = rect.left + content.left;
        rect.right = rect.right + content.left;
        rect.top = rect.top + content.top;
        rect.bottom = rect.bottom + content.top;
    }
    return rect;
}

float baselineOnPage(const TextArea* text)
{
    return float(onPage(text, text->getAllocationRect()).top) + float(text->getBaselineBefore());
}

float startOnPage(const Area* area)
{
    return float(onPage(area, area->getAllocationRect()).left);
}

float endOnPage(const Area* area)
{
    return float(onPage(area, area->getAllocationRect()).right);
}

// Where a line's own text starts across the page.
float textStart(const LineArea* line)
{
    for (const Area* child = line->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (const auto* text = zu_cast<TextArea>(child))
            return startOnPage(text);
    return startOnPage(line);
}

std::string textOf(const TextArea* text)
{
    std::string utf8;
    text->getText().toUTF8String(utf8);
    return utf8;
}

// The first text area of a line that is not inside the letters.
const TextArea* ownFirstText(const LineArea* line)
{
    for (const Area* child = line->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (zu_cast<InlineViewportArea>(child))
            continue;
        if (const auto* text = zu_cast<TextArea>(child))
            return text;
        if (const TextArea* text = firstText(child))
            return text;
    }
    return nullptr;
}

// The text of a line (or of an area in it) without the letters beside it.
std::string ownText(const Area* area)
{
    std::string text;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (const auto* textArea = zu_cast<TextArea>(child))
            text += textOf(textArea);
        else if (!zu_cast<InlineViewportArea>(child))
            text += ownText(child);
    return text;
}

} // namespace

TEST(InitialLettersLayout, ThreeLinesBesideTheLetterAndItsBaseOnTheThird)
{
    ParsedFO parsed =
        parseFO(page(R"(<fo:block kzn:initial-letters="3" text-align="justify">)" + s_prose + "</fo:block>"));
    const Laid laid = format(parsed);
    ASSERT_EQ(laid.letters.size(), 1u);
    ASSERT_GE(laid.lines.size(), 5u);
    const TextArea* letter = firstText(laid.letters[0]);
    ASSERT_TRUE(letter);
    EXPECT_EQ(textOf(letter), "O");
    EXPECT_EQ(ownText(laid.lines[0]).rfind("nce upon", 0), 0u) << "[" << ownText(laid.lines[0]) << "]";

    // The first three lines start past the letter, the fourth at the block's edge again.
    const float indent = textStart(laid.lines[0]) - textStart(laid.lines[3]);
    EXPECT_GT(indent, 20.0f);
    EXPECT_NEAR(textStart(laid.lines[1]), textStart(laid.lines[0]), 0.01f);
    EXPECT_NEAR(textStart(laid.lines[2]), textStart(laid.lines[0]), 0.01f);
    EXPECT_NEAR(textStart(laid.lines[4]), textStart(laid.lines[3]), 0.01f);
    // The letter stands at the block's start edge, clear of the lines beside it.
    EXPECT_NEAR(startOnPage(letter), textStart(laid.lines[3]), 3.0f);
    EXPECT_LE(endOnPage(letter), textStart(laid.lines[0]) + 0.01f);
    EXPECT_GT(endOnPage(letter), textStart(laid.lines[0]) - 5.0f);

    // The letter stands on the third line's baseline; the lines keep their pitch.
    const TextArea* third = ownFirstText(laid.lines[2]);
    ASSERT_TRUE(third);
    EXPECT_NEAR(baselineOnPage(letter), baselineOnPage(third), 0.5f);
    EXPECT_NEAR(baselineOnPage(ownFirstText(laid.lines[1])) - baselineOnPage(ownFirstText(laid.lines[0])), 14.0f,
                0.01f);
}

TEST(InitialLettersLayout, ALetterDeeperThanItsParagraphGoesOnBesideTheNext)
{
    ParsedFO parsed =
        parseFO(page(R"(<fo:block kzn:initial-letters="3">Short one.</fo:block><fo:block>)" + s_prose + "</fo:block>"));
    const Laid laid = format(parsed);
    ASSERT_EQ(laid.letters.size(), 1u);
    ASSERT_GE(laid.lines.size(), 5u);
    const float edge = textStart(laid.lines[4]);
    // The short paragraph's line and the next paragraph's first two lines stand beside the letter; the third
    // line below it starts at the edge again, and no room is left between the paragraphs.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(textStart(laid.lines[std::size_t(i)]), textStart(laid.lines[0]), 0.01f) << i;
    EXPECT_GT(textStart(laid.lines[0]), edge + 20.0f);
    EXPECT_NEAR(textStart(laid.lines[3]), edge, 0.01f);
    EXPECT_NEAR(baselineOnPage(ownFirstText(laid.lines[1])) - baselineOnPage(ownFirstText(laid.lines[0])), 14.0f,
                0.01f);
}

TEST(InitialLettersLayout, ALetterWhoseGlyphReachesBelowItsSinkTakesTheNextLineToo)
{
    // A Q's tail runs below the second baseline into the third line, an O's does not; the letters' font metrics
    // are the same for both, only their outlines differ.
    for (const auto& [first, added] : {std::pair{"Q", 1}, std::pair{"O", 0}}) {
        SCOPED_TRACE(first);
        ParsedFO parsed =
            parseFO(page(std::string(R"(<fo:block kzn:initial-letters="2" font-family="Liberation Serif">)") + first +
                         s_prose.substr(1) + "</fo:block>"));
        const Laid laid = format(parsed);
        ASSERT_EQ(laid.letters.size(), 1u);
        ASSERT_GE(laid.lines.size(), 4u);
        const auto* block = zu_cast<FOBlock>(findFO(parsed, name::block));
        ASSERT_TRUE(block);
        EXPECT_EQ(block->getInitialLetterSink(true), 2 + added);
        const float beside = textStart(laid.lines[0]);
        const float edge = textStart(laid.lines[3]);
        EXPECT_LT(edge, beside - 10.0f);
        EXPECT_NEAR(textStart(laid.lines[1]), beside, 0.01f);
        EXPECT_NEAR(textStart(laid.lines[2]), added ? beside : edge, 0.01f);
    }
}

// A paragraph that opens with a square graphic as its initial letters, sunk two lines.
std::string graphicLetter(const std::string& blockAttributes)
{
    return R"(<fo:block kzn:initial-letters="2" )" + blockAttributes +
           R"(><fo:external-graphic src="url('data:image/svg+xml;utf8,&lt;svg )"
           R"(xmlns=&quot;http://www.w3.org/2000/svg&quot; width=&quot;30pt&quot; )"
           R"x(height=&quot;30pt&quot;/&gt;')"/>)x" +
           s_prose + "</fo:block>";
}

const Area* graphicOf(const Laid& laid)
{
    const Area* graphic = laid.letters.empty() ? nullptr : laid.letters[0];
    while (graphic && graphic->getAreaName() != name::GraphicViewport)
        graphic = graphic->getFirstChildArea();
    return graphic;
}

TEST(InitialLettersLayout, AGraphicLetterStandsOnTheBaselineOfItsLastSunkLine)
{
    // The width of a graphic may be given.
    ParsedFO parsed = parseFO(page(graphicLetter(R"(kzn:initial-letters-width="24pt")")));
    const Laid laid = format(parsed);
    ASSERT_EQ(laid.letters.size(), 1u);
    ASSERT_GE(laid.lines.size(), 3u);
    const Area* graphic = graphicOf(laid);
    ASSERT_TRUE(graphic);
    // Scaled to span from the first line's cap height to the second baseline, it ends on that baseline.
    EXPECT_NEAR(float(onPage(graphic, graphic->getAllocationRect()).bottom),
                baselineOnPage(ownFirstText(laid.lines[1])), 0.5f);
    EXPECT_GT(float(graphic->getBPDimRange().value), 14.0f);
    EXPECT_NEAR(textStart(laid.lines[0]) - textStart(laid.lines[2]), 24.0f, 0.01f);
}

TEST(InitialLettersLayout, AGraphicLetterWithoutAWidthTakesItsOwn)
{
    // Nothing reserves room for a graphic before it is laid out: its box takes the graphic's width, which the lines
    // beside it keep clear of, and the paragraph's own edge comes back below it.
    ParsedFO parsed = parseFO(page(graphicLetter("")));
    const Laid laid = format(parsed);
    ASSERT_GE(laid.lines.size(), 3u);
    const Area* graphic = graphicOf(laid);
    ASSERT_TRUE(graphic);
    const float width = float(graphic->getIPDimRange().value);
    EXPECT_GT(width, 10.0f);
    EXPECT_NEAR(startOnPage(graphic), textStart(laid.lines[2]), 0.01f);
    EXPECT_NEAR(textStart(laid.lines[0]), endOnPage(graphic), 0.01f);
    EXPECT_NEAR(textStart(laid.lines[1]), endOnPage(graphic), 0.01f);
    EXPECT_LE(endOnPage(laid.lines[0]), endOnPage(laid.lines[2]) + 0.01f);
}

TEST(InitialLettersLayout, WhatStaysInTheText)
{
    struct Case
    {
        const char* block;
        const char* firstLine; // the start of the first line's own text
        bool deployed;
    };
    const Case cases[] = {
        // Only start-aligned and justified paragraphs take letters.
        {R"(<fo:block kzn:initial-letters="3" text-align="center">Centred text.</fo:block>)", "Centred", false},
        {R"(<fo:block kzn:initial-letters="3">Word and more.</fo:block>)", "ord", true},
        // A size that gives less than a line lays nothing out.
        {R"(<fo:block kzn:initial-letters="2pt">Tiny letters.</fo:block>)", "Tiny", false},
        // The letter alone is the whole paragraph.
        {R"(<fo:block kzn:initial-letters="3">A</fo:block>)", "", true},
        // The letter sits in an inline, whose rest stays with it.
        {R"(<fo:block kzn:initial-letters="2"><fo:inline font-weight="bold">Bold</fo:inline> start.</fo:block>)", "old",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        ParsedFO parsed = parseFO(page(c.block));
        const Laid laid = format(parsed);
        EXPECT_EQ(laid.letters.size(), c.deployed ? 1u : 0u);
        ASSERT_FALSE(laid.lines.empty());
        EXPECT_EQ(ownText(laid.lines[0]).rfind(c.firstLine, 0), 0u) << "[" << ownText(laid.lines[0]) << "]";
    }
}

TEST(InitialLettersLayout, ASizeOfLessThanALineIsReported)
{
    ParsedFO parsed = parseFO(page(R"(<fo:block kzn:initial-letters="2pt">Tiny letters.</fo:block>)"));
    std::vector<ZuError> errors;
    format(parsed, &errors);
    bool reported = false;
    for (const ZuError& error : errors)
        reported = reported || error.getCode() == int(QmEngineErrorCode::InvalidPropertyValue);
    EXPECT_TRUE(reported);
}

TEST(InitialLettersLayout, TheLayoutRecordOfThreeLines)
{
    ParsedFO parsed = parseFO(page(R"(<fo:block kzn:initial-letters="3" orphans="2">)" + s_prose + "</fo:block>"));
    format(parsed);
    auto* block = zu_cast<FOBlock>(findFO(parsed, name::block));
    ASSERT_TRUE(block);
    const FObject* container = block->getInitialLetterContainer();
    ASSERT_TRUE(container);
    const FObject::InitialLettersInfo* info = container->getInitialLettersInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sinkLines, 3);
    EXPECT_FLOAT_EQ(info->sizeLines, 3.0f);
    EXPECT_FLOAT_EQ(float(info->lineHeight), 14.0f);
    EXPECT_FLOAT_EQ(info->baseFontSize, 11.0f);
    EXPECT_EQ(block->getInitialLetterSink(true), 3);
    EXPECT_EQ(info->lettersText, UnicodeString(u"O"));
    EXPECT_EQ(info->restText.tempSubString(0, 4), UnicodeString(u"nce "));
    // The letter spans from the first line's cap height to the third baseline, and reaches as far above it as the
    // letters' cap height exceeds that span.
    const float capHeight = info->letterHeight - 2.0f * 14.0f;
    EXPECT_GT(capHeight, 5.0f);
    EXPECT_LT(capHeight, 11.0f);
    EXPECT_NEAR(info->rise, capHeight * info->fontSize / 11.0f - 2.0f * 14.0f - capHeight, 0.01f);
    // The paragraph keeps at least as many lines together as the letter sinks.
    ASSERT_TRUE(info->paragraphBlock);
    EXPECT_EQ(info->paragraphBlock->getComputedProperty(fp::orphans).getIntegerValue(), 3);
    EXPECT_EQ(container->getFirstChildFO()->getFOName(), ZuName(name::block_container));
}

TEST(InitialLettersLayout, AdjacentLettersIndentEveryLineOfTheParagraph)
{
    ParsedFO parsed = parseFO(page(R"(<fo:block kzn:initial-letters="2 adjacent">)" + s_prose + "</fo:block>"));
    const Laid laid = format(parsed);
    ASSERT_EQ(laid.letters.size(), 1u);
    ASSERT_GE(laid.lines.size(), 4u);
    const auto* block = zu_cast<FOBlock>(findFO(parsed, name::block));
    ASSERT_TRUE(block);
    const FObject::InitialLettersInfo* info = block->getInitialLetterContainer()->getInitialLettersInfo();
    EXPECT_EQ(info->getTextIndentLinesValue().getNameValue(), ZuName(name::all));
    for (const LineArea* line : laid.lines)
        EXPECT_NEAR(textStart(line), textStart(laid.lines[0]), 0.01f);
}

TEST(InitialLettersLayout, LayingOutAgainNeedsTheStructureOfTheFirstTime)
{
    // A block that never built its letters' structure has nothing to lay out anew.
    ParsedFO parsed = parseFO(page(R"(<fo:block kzn:initial-letters="3">Text.</fo:block>)"));
    auto* block = zu_cast<FOBlock>(findFO(parsed, name::block));
    ASSERT_TRUE(block);
    const FObject::InitialLetters* letters = block->getInitialLetters();
    ASSERT_TRUE(letters);
    EXPECT_FALSE(block->redeployInitialLettersFO(*letters, true));
    EXPECT_EQ(block->getInitialLetterContainer(), nullptr);
    // Built once, it is laid out again in place.
    EXPECT_TRUE(block->redeployInitialLettersFO(*letters, false));
    const FObject* container = block->getInitialLetterContainer();
    ASSERT_TRUE(container);
    EXPECT_TRUE(block->redeployInitialLettersFO(*letters, true));
    EXPECT_EQ(block->getInitialLetterContainer(), container);
}

} // namespace GyrEngine::testing
