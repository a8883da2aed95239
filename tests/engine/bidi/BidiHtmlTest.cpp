// Bidi resolution of HTML inline boxes: a box that embeds or overrides a direction opens its embedding to the
// resolution, so its text takes the levels of that embedding and the line reads in visual order with no text over
// another.
#include "../css/CssDocumentFixture.h"
#include "BidiFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing_css {
namespace {

using GyrEngine::testing::collectLines;
using GyrEngine::testing::collectTexts;
using GyrEngine::testing::visualTextsOf;

struct BoxCase
{
    const char* name;
    const char* body;
    const char* visual; // the first line's words from left to right
    const char* word;   // a word of the box and whether it reads right to left
    bool rightToLeft;
};

// Mended: an inline box's embedding never reached the resolution, so the text of a right-to-left span took only the
// levels its letters imply: its Latin word stood at the paragraph's level, outside the span's run, and was drawn
// over the words before the span.
TEST_F(CssDocumentFolder, AnInlineBoxOpensItsEmbeddingToTheResolution)
{
    const BoxCase cases[] = {
        {"an embedding", R"(<p>A <span dir="rtl">עברית span</span> B</p>)", "A|span|עברית|B", "span", false},
        {"an override", R"(<p>A <bdo dir="rtl">עברית span</bdo> B</p>)", "A|span|עברית|B", "span", true},
        {"an override by style", R"(<p>A <span style="unicode-bidi: bidi-override; direction: rtl">abc</span> B</p>)",
         "A|abc|B", "abc", true},
        {"a left-to-right box in a right-to-left paragraph",
         R"(<p dir="rtl">עברית <span dir="ltr">one two</span> סוף</p>)", "סוף|one|two|עברית", "one", false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml("p { font: 10pt 'DejaVu Sans' }", c.body);
        ASSERT_FALSE(pages.empty());
        std::vector<const Area*> lines;
        collectLines(pages.front(), lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(visualTextsOf(lines.front()), c.visual);
        std::vector<const Area*> texts;
        collectTexts(lines.front(), texts);
        std::sort(texts.begin(), texts.end(), [](const Area* a, const Area* b) {
            return float(a->getPosition(QmSide(QmSide_left))) < float(b->getPosition(QmSide(QmSide_left)));
        });
        for (size_t i = 1; i < texts.size(); ++i)
            EXPECT_GE(float(texts[i]->getPosition(QmSide(QmSide_left))) + 0.01f,
                      float(texts[i - 1]->getPosition(QmSide(QmSide_left))) + texts[i - 1]->getWidth())
                << utf8(texts[i]->getText()) << " stands over " << utf8(texts[i - 1]->getText());
        const auto word =
            std::find_if(texts.begin(), texts.end(), [&](const Area* text) { return utf8(text->getText()) == c.word; });
        ASSERT_NE(word, texts.end());
        EXPECT_EQ(((*word)->getBidiLevel() & 1) != 0, c.rightToLeft);
    }
}

} // namespace
} // namespace GyrEngine::testing_css
