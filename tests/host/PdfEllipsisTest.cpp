// Clipped lines on the drawn page: where a line passes a clip that asks for an ellipsis, the words that would run
// under the marker are dropped and the marker follows the last one kept; lines that fit are drawn whole.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace GyrHostTest;

const char* const s_long = "One line far too wide to fit in here at all";

bool endsInEllipsis(const std::string& word)
{
    const std::string ellipsis = "\u2026";
    return word.size() >= ellipsis.size() &&
           word.compare(word.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
}

std::vector<std::string> wordsOf(const std::string& path)
{
    const auto pages = pageWords(path);
    return pages.empty() ? std::vector<std::string>() : pages[0];
}

TEST_F(GyrCommand, AClippedLineEndsInAnEllipsisFromXslFoAndFromCss)
{
    const std::string fo = document(std::string("<fo:block-container xmlns:kzn=\"urn:gyr:extensions\" width=\"100pt\" "
                                                "height=\"40pt\" overflow=\"hidden\"><fo:block wrap-option=\"no-wrap\" "
                                                "kzn:text-overflow=\"ellipsis\">") +
                                    s_long + "</fo:block><fo:block>Short</fo:block></fo:block-container>");
    const std::string html = std::string("<html><head><style>div { width: 100pt; overflow: hidden; "
                                         "text-overflow: ellipsis; white-space: nowrap }</style></head><body><div>") +
                             s_long + "</div><div>Short</div></body></html>";
    for (const auto& [name, text] : {std::pair{"clipped.fo", fo}, std::pair{"clipped.html", html}}) {
        fs::path input = write(name, text);
        fs::path output = folder / (std::string(name) + ".pdf");
        Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << name << outcome.errors;
        const std::vector<std::string> words = wordsOf(output.string());
        // The letters that stay come first, in order, and the ellipsis right after them ends the line; the line
        // that fits is whole.
        ASSERT_GE(words.size(), 4u) << name;
        EXPECT_EQ(words[0], "One") << name;
        const auto marker = std::find_if(words.begin(), words.end(), endsInEllipsis);
        ASSERT_NE(marker, words.end()) << name;
        EXPECT_EQ(marker + 1, words.end() - 1) << name;
        EXPECT_EQ(std::find(words.begin(), words.end(), "all"), words.end()) << name;
        EXPECT_EQ(words.back(), "Short") << name;
    }
}

TEST_F(GyrCommand, AClipMarkerOnlyClips)
{
    fs::path input =
        write("clip.fo", document(std::string("<fo:block-container xmlns:kzn=\"urn:gyr:extensions\" "
                                              "width=\"100pt\" overflow=\"hidden\"><fo:block "
                                              "wrap-option=\"no-wrap\" kzn:text-overflow=\"ellipsis clip\">") +
                                  s_long + "</fo:block></fo:block-container>"));
    fs::path output = folder / "clip.pdf";
    Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::vector<std::string> words = wordsOf(output.string());
    EXPECT_EQ(std::find_if(words.begin(), words.end(), endsInEllipsis), words.end());
    EXPECT_EQ(words.back(), "all"); // drawn whole, and hidden by the clip alone
}

} // namespace
