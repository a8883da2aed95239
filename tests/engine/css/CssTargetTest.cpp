// Cross references of generated content: target-text() and target-counter() of an earlier and of a later target.
#include "CssDisplayFixture.h"
#include "CssDocumentFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

class CssTargets : public testing_css::CssDocumentFolder
{
protected:
    // The lines of every page.
    std::vector<std::string> formatLines(const std::string& css, const std::string& body)
    {
        load("doc/page.html", "<html><head><style>" + css + "</style></head><body>" + body + "</body></html>");
        std::vector<std::string> lines;
        for (const ZuPtr<Area>& page : formatHeldPages())
            for (Area* line : areasNamed(page.get(), name::Line))
                lines.push_back(lineText(line));
        return lines;
    }
};

TEST_F(CssTargets, ACrossReferenceShowsTheTextAndThePageOfItsTarget)
{
    std::vector<std::string> lines = formatLines(
        "@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p, h1 { margin: 0 } "
        "h1 { font-size: 10pt } #omega { page-break-before: always } "
        "a.text::after { content: ' ' target-text(attr(href url)) } "
        "a.page::after { content: ' p. ' target-counter(attr(href url), page) }",
        "<h1 id='alpha'>Alpha</h1><p>forward <a class='text' href='#omega'>to</a></p>"
        "<p>see <a class='page' href='#omega'>it</a></p>"
        "<h1 id='omega'>Omega</h1><p>back <a class='text' href='#alpha'>to</a></p>"
        "<p>see <a class='page' href='#alpha'>it</a></p>");
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Alpha", "forward to Omega", "see it p. 2", "Omega", "back to Alpha",
                                        "see it p. 1"}));
}

} // namespace
} // namespace GyrEngine::testing
