// Generated text that waits for later layout: shown first with a placeholder, then corrected in place once the
// pages it depends on are finished.
#include "CssDocumentFixture.h"
#include "areas/PageViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "css/XcssText.h"
#include "engine/FContext.h"

#include <gmock/gmock.h>

namespace GyrEngine::testing_css {
namespace {

namespace name = ZuCommonNS::name;
using ::testing::HasSubstr;

class CssPendingText : public CssDocumentFolder
{
protected:
    // Formats a page 200pt by 100pt (two lines of text a page) with the rules and body given; the text of each
    // page, its text areas joined.
    std::vector<std::string> format(const std::string& css, const std::string& body)
    {
        load("doc/page.html", "<html><head><style>@page { size: 200pt 100pt; margin: 20pt }"
                              " body { margin: 0; font: 10pt/20pt serif } p { margin: 0 }" +
                                  css + "</style></head><body>" + body + "</body></html>");
        std::vector<std::string> texts;
        for (const ZuPtr<Area>& page : formatHeldPages())
            texts.push_back(textOf(page.get()));
        return texts;
    }

    static std::string textOf(const Area* area)
    {
        std::string text;
        if (const auto* run = zu_cast<TextArea>(area))
            return utf8(run->getText());
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            text += textOf(child);
        return text;
    }

    static std::string lines(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "<p>line" + std::to_string(i) + "</p>";
        return text;
    }
};

TEST_F(CssPendingText, PageCountsAndPageNumbersAreCorrectedOnceThePagesAreKnown)
{
    const std::vector<std::string> pages = format(
        ".total { content: \"Total \" counter(pages) } .here::after { content: \" on \" counter(page) }"
        " .count::before { content: counter(pages) \" in all \" }",
        "<p class=\"total\">x</p>" + lines(3) + "<p class=\"count\">A</p>" + lines(2) + "<p class=\"here\">Here</p>");
    ASSERT_GE(pages.size(), 3u) << "seven paragraphs of 20pt lines do not fit two pages 60pt high";
    const std::string total = std::to_string(pages.size());
    EXPECT_THAT(pages.front(), HasSubstr("Total " + total));
    std::string middle;
    for (std::size_t i = 1; i + 1 < pages.size(); ++i)
        middle += pages[i];
    EXPECT_THAT(middle, HasSubstr(total + " in all A"));
    EXPECT_THAT(pages.back(), HasSubstr("Here on " + total));
}

// Mended: a page count or page reference of one figure that a ::first-letter took whole, the text left empty, was
// written back whole by each re-layout, beside the letter that still showed it: each correction found "11" where
// "1" was meant, laid it out again and reserved a re-layout, until re-layout was given up and an overflow reported
// for a page that was right. In a ::first-line the letter's copy split a second letter off the text after it, and
// the figure was lost ("pages x y"). And where evaluating the content again made its texts anew, the letter kept
// what it was split off the text gone and stood beside the new one ("22 of z").
TEST_F(CssPendingText, AFigureThatItsFirstLetterTakesWholeIsCorrectedOnce)
{
    struct Case
    {
        const char* content;
        const char* body;
        const char* firstPage;
        bool firstLineToo = true;
    };
    const Case cases[] = {
        {"counter(pages) \" pages \"", "<p class=\"count\">x y</p>", "1 pages x y"},
        {"target-counter(attr(href url), page) \" see \"",
         "<p class=\"count\" href=\"#t\">x y</p><p>a</p><p>b</p><p id=\"t\">t</p>", "2 see x yab"},
        // An item that gives no text (a reference to no target) has the texts made anew at each evaluation. In a
        // ::first-line the copy's texts made anew wait for nothing of the source, which keeps its placeholder.
        {"counter(pages) \" of \" target-counter(attr(href url), page) \" \"",
         "<p class=\"count\">x y</p><p class=\"count\">z</p><p>a</p><p>b</p>", "2 of x y2 of za", false},
    };
    for (const Case& c : cases) {
        for (const char* firstLine : {"", " .count::first-line { color: blue }"}) {
            if (*firstLine && !c.firstLineToo)
                continue;
            SCOPED_TRACE(std::string(c.content) + firstLine);
            formatter = nullptr;
            const std::vector<std::string> pages = format(std::string(".count::before { content: ") + c.content +
                                                              " } .count::first-letter { color: red }" + firstLine,
                                                          c.body);
            ASSERT_FALSE(pages.empty());
            EXPECT_EQ(pages.front(), c.firstPage);
            EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
        }
    }
}

// Before the last page is known, a text that needs it keeps its placeholder and stays registered.
TEST_F(CssPendingText, ATextThatNeedsTheLastPageWaitsForIt)
{
    load("doc/page.html", "<html><head><style>@page { size: 200pt 100pt; margin: 20pt } body { margin: 0;"
                          " font: 10pt/20pt serif } p { margin: 0 } .total { content: \"Total \" counter(pages) }"
                          "</style></head><body><p class=\"total\">x</p>" +
                              lines(8) + "</body></html>");
    formatter->startFormatting();
    ZuPtr<Area> first(formatter->nextPage());
    ASSERT_NE(first, nullptr);
    FContext* context = formatter->getContext();
    ASSERT_EQ(context->m_lastPage, nullptr);
    ASSERT_EQ(context->m_pendingAreas.size(), 1u);
    Area* area = context->m_pendingAreas.front().get();
    auto* text = zu_cast<XcssText>(area->getFObject());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->pendingElement, nullptr);
    const std::string placeholder = textOf(first.get());
    EXPECT_FALSE(text->pendingElement->correctPendingText(area, text, true, true));
    EXPECT_EQ(textOf(first.get()), placeholder) << "left as it was";
    EXPECT_EQ(context->m_pendingAreas.size(), 1u);
}

// An area no longer shown in a line of a page: the element's correction drops it, the text's keeps it.
TEST_F(CssPendingText, AnAreaOnNoPageIsDroppedByTheElementAndKeptByTheText)
{
    format("", "<p id=\"p\">text</p>");
    XcssElement* element = find(u"p");
    ASSERT_NE(element, nullptr);
    ZuPtr<Area> loose = element->generateArea(name::Inline, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(element->correctPending(loose.get(), true));
    auto* text = zu_cast<XcssText>(element->getFirstChild());
    ASSERT_NE(text, nullptr);
    ZuPtr<Area> looseText = text->generateArea(name::Text, nullptr);
    ASSERT_NE(looseText, nullptr);
    EXPECT_FALSE(element->correctPendingText(looseText.get(), text, true, true));
}

} // namespace
} // namespace GyrEngine::testing_css
