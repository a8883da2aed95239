// Vertical text as the drawn PDF shows it: ideographs stand upright one below the other, Latin letters turn and go
// on down the same line.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <gtest/gtest.h>
#include <poppler.h>
#include <string>
#include <unicode/unistr.h>
#include <vector>

namespace {

using namespace GyrHostTest;

struct Glyph
{
    std::string character;
    PopplerRectangle box;
};

// The characters of the first page with the boxes poppler finds them in, in the order they were drawn.
std::vector<Glyph> glyphsOf(const std::string& path)
{
    std::vector<Glyph> glyphs;
    PopplerDocument* document = openPdf(path);
    if (!document)
        return glyphs;
    PopplerPage* page = poppler_document_get_page(document, 0);
    PopplerRectangle* boxes = nullptr;
    guint count = 0;
    if (page && poppler_page_get_text_layout(page, &boxes, &count)) {
        gchar* text = poppler_page_get_text(page);
        const icu::UnicodeString characters = icu::UnicodeString::fromUTF8(text ? text : "");
        guint index = 0;
        for (int32_t at = 0; at < characters.length() && index < count; at = characters.moveIndex32(at, 1), ++index) {
            std::string character;
            icu::UnicodeString(characters.char32At(at)).toUTF8String(character);
            if (character != "\n" && character != " ")
                glyphs.push_back({character, boxes[index]});
        }
        g_free(text);
        g_free(boxes);
    }
    if (page)
        g_object_unref(page);
    g_object_unref(document);
    return glyphs;
}

// Left-to-right words read down their line in a line that runs upwards too: the line starts at its foot, and a run
// that reads from left to right stands in it as in a line that runs down, its letters turned the same way.
TEST_F(GyrCommand, VerticalTextRunsDownItsLineWithLatinLettersTurned)
{
    for (const char* mode : {"tb-rl", "bt-rl"}) {
        SCOPED_TRACE(mode);
        const std::string xml = std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" writing-mode=")") +
                                mode + R"(" xml:lang="ja" font-family="IPAexMincho" font-size="20pt">
<fo:layout-master-set><fo:simple-page-master master-name="page" page-width="200pt" page-height="300pt" margin="20pt">
<fo:region-body/></fo:simple-page-master></fo:layout-master-set>
<fo:page-sequence master-reference="page"><fo:flow flow-name="xsl-region-body">
<fo:block>漢字Lit漢</fo:block></fo:flow></fo:page-sequence></fo:root>
)";
        fs::path input = write(std::string("vertical-") + mode + ".fo", xml);
        fs::path output = folder / (std::string("vertical-") + mode + ".pdf");
        Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        const std::vector<Glyph> glyphs = glyphsOf(output.string());
        ASSERT_EQ(glyphs.size(), 6u);
        const double column = 0.5 * (glyphs[0].box.x1 + glyphs[0].box.x2);
        EXPECT_GT(column, 140.0) << "the first line stands at the right of the page";
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const PopplerRectangle& box = glyphs[i].box;
            EXPECT_NEAR(0.5 * (box.x1 + box.x2), column, 6.0) << glyphs[i].character << " stays on the line";
            if (i > 0) {
                EXPECT_GT(box.y1, glyphs[i - 1].box.y1) << glyphs[i].character << " stands below the one before";
            }
        }
        // Turned, a narrow letter is wider than it is tall.
        for (std::size_t i : {2u, 3u, 4u})
            EXPECT_GT(glyphs[i].box.x2 - glyphs[i].box.x1, glyphs[i].box.y2 - glyphs[i].box.y1) << glyphs[i].character;
    }
}

} // namespace
