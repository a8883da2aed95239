// CSS texts and generated boxes in layout: leader text inside a leader area, a text corrected after layout
// registered with its element once, line heights, small capitals, and an empty ::after that leaves no area.
#include "CssDisplayFixture.h"
#include "CssDocumentFixture.h"
#include "css/XcssDocument.h"
#include "css/XcssPseudoElement.h"
#include "css/XcssText.h"
#include "engine/Errors.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

XcssText* firstTextOf(XcssElement* element)
{
    for (ZuCommonNS::ZuNode* child = element->getFirstChild(); child; child = child->getNextSibling())
        if (auto* text = zu_cast<XcssText>(child))
            return text;
    return nullptr;
}

TEST(CssTexts, LeaderTextIsLaidOutInALeaderAreaOfItsOwnPattern)
{
    ParsedFO parsed = parseCssInFlow("p { display: block } span { display: inline }",
                                     R"(<p id="p">Chapter <span id="dots">...</span> 7</p>)");
    XcssText* dots = firstTextOf(cssById(parsed, u"dots"));
    ASSERT_NE(dots, nullptr);
    dots->leader = true;
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<Area*> leaders = areasNamed(pages[0], name::Leader);
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0]->getTrait(fp::leader_pattern).getNameValue(), name::use_content);
    EXPECT_EQ(lineText(leaders[0]), "...");
    EXPECT_EQ(lineText(firstAreaNamed(pages[0], name::Line)), "Chapter ... 7");
}

TEST(CssTexts, ATextCorrectedAfterLayoutIsRegisteredWithItsElementOnce)
{
    ParsedFO parsed = parseCssInFlow("p { display: block } span { display: inline }",
                                     R"(<p id="p">Page <span id="number">1</span> <span id="other">x</span></p>)");
    XcssElement* number = cssById(parsed, u"number");
    XcssText* text = firstTextOf(number);
    ASSERT_NE(text, nullptr);
    text->pendingElement = number;
    // A text whose area belongs to another element registers nothing.
    XcssText* stray = firstTextOf(cssById(parsed, u"other"));
    stray->pendingElement = number;
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(number->rare().pendingAreaIds.size(), 1u);
}

// CSS leads from the font's ascent and descent: a line of one font is as high as its line-height, above or below
// the font's own extent.
class CssLineHeights : public testing_css::CssDocumentFolder
{
};

TEST_F(CssLineHeights, ALineOfOneFontIsExactlyItsLineHeightHigh)
{
    for (const char* height : {"20pt", "30pt", "11pt"}) {
        SCOPED_TRACE(height);
        formatter = nullptr;
        std::vector<PageViewportArea*> pages =
            formatHtml(std::string("body { margin: 0; font: 10pt/") + height + " serif }", "<p>Some text</p>");
        ASSERT_EQ(pages.size(), 1u);
        Area* line = firstAreaNamed(pages[0], name::Line);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->getBPDimRange().value, std::stof(height), 0.01);
    }
}

// Preserved spaces where a pre-wrap line wraps hang at its end, so the next line starts at its edge; collapsed
// spaces vanish at the break.
TEST_F(CssLineHeights, PreservedSpacesAtAWrapHangAtTheEndOfTheLine)
{
    struct Case
    {
        const char* whiteSpace;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"pre-wrap", {"r1   r2 ", "r3"}},
        {"normal", {"r1 r2", "r3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whiteSpace);
        formatter = nullptr;
        std::vector<PageViewportArea*> pages =
            formatHtml("body { margin: 0; font: 10pt 'Liberation Mono' } p { width: 45pt; white-space: " +
                           std::string(c.whiteSpace) + " }",
                       "<p>r1   r2 r3</p>");
        ASSERT_EQ(pages.size(), 1u);
        std::vector<std::string> lines;
        for (Area* line : areasNamed(pages[0], name::Line))
            lines.push_back(lineText(line));
        EXPECT_EQ(lines, c.lines);
    }
}

// Small capitals as CSS asks for them, with font-variant-caps, its prefixed form or font-variant: the test font has
// none of its own, so lower-case letters are set as capitals of a smaller size. Mended: the plain name was no
// property of CSS, so the declaration was kept as an unknown one and did nothing.
class CssFontVariants : public testing_css::CssDocumentFolder
{
protected:
    // The texts of a one-page document with their font sizes, "A10" for an A at 10pt, and the codes it reported.
    std::vector<std::string> sizedTexts(const std::string& css, const std::string& body)
    {
        formatter = nullptr;
        load("doc/page.html", "<html><head><style>p { font: 10pt 'DejaVu Serif' } " + css + "</style></head><body>" +
                                  body + "</body></html>");
        formatter->startFormatting();
        ZuPtr<Area> page;
        // Emulating small capitals is reported, and a report waiting holds the page back.
        for (int guard = 0; guard < 10 && !page; ++guard) {
            page = formatter->nextPage();
            for (const unsigned code : takeCodes())
                codes.push_back(code);
        }
        std::vector<std::string> texts;
        for (Area* text : page ? areasNamed(page.get(), name::Text) : std::vector<Area*>()) {
            std::string shown;
            text->getText().toUTF8String(shown);
            texts.push_back(shown + std::to_string(std::lround(float(text->getFontSize()))));
        }
        return texts;
    }
    std::vector<unsigned> codes;
};

TEST_F(CssFontVariants, FontVariantCapsSetsSmallCapitals)
{
    struct Case
    {
        const char* css;
        const char* body;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"p { font-variant-caps: small-caps }", "<p>Ab</p>", {"A10", "B7"}},
        {"p { -zu-font-variant-caps: small-caps }", "<p>Ab</p>", {"A10", "B7"}},
        {"p { font-variant: small-caps }", "<p>Ab</p>", {"A10", "B7"}},
        {"p { font-variant-caps: all-small-caps }", "<p>Ab</p>", {"A7", "B7"}},
        {"p { font-variant-caps: small-caps }", "<p><span>Ab</span></p>", {"A10", "B7"}},
        {"", "<p>Ab</p>", {"Ab10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.css) + " " + c.body);
        EXPECT_EQ(sizedTexts(c.css, c.body), c.texts);
    }
    // A value the property does not take is refused as any other.
    EXPECT_EQ(sizedTexts("p { font-variant-caps: bogus }", "<p>Ab</p>"), (std::vector<std::string>{"Ab10"}));
    EXPECT_NE(std::find(codes.begin(), codes.end(), unsigned(QmEngineErrorCode::CssInvalidPropertyValue)), codes.end());
}

TEST(CssPseudoElements, AnEmptyAfterBoxLeavesNoArea)
{
    // A box without content is dropped before formatting; the kept one has content.
    ParsedFO parsed =
        parseCssInFlow("p { display: block } #q::after { content: 'end' }", R"(<p id="p">text</p><p id="q">more</p>)");
    auto* document = zu_cast<XcssDocument>(parsed.tree());
    ZuPtr<XcssElement> empty = document->createPseudoElement(name::after, name::block);
    cssById(parsed, u"p")->appendChild(empty.get());
    ZuPtr<XcssElement> kept = document->createPseudoElement(name::after, name::block);
    cssById(parsed, u"q")->appendChild(kept.get());
    kept->appendChild(document->createTextNodeElement(u"end", kept.get()).get());
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(areaNamesOf(pages[0], empty.get()).empty());
    EXPECT_FALSE(areaNamesOf(pages[0], kept.get()).empty());
}

} // namespace
} // namespace GyrEngine::testing
