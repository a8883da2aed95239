// The typographic analyzer over whole documents: each check fires on a small document made to trip it, and a
// clean document gives no finding at all. Pages are 80pt wide inside their margins: thirteen characters of the
// fixed-pitch 10pt font to a line, three 20pt lines to a page unless a case asks for taller pages.
#include "FOFixtures.h"
#include "Utf8.h"
#include "analyzer/Analyzer.h"
#include "analyzer/AnalyzerTask.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "engine/Errors.h"
#include "settings/AnalyzerSettings.h"
#include "settings/QmSettings.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

using Options = AnalyzerSettings::Members;

struct Finding
{
    std::uint32_t code;
    std::string message;
};

std::string document(const std::string& sequences, int pageHeight = 80, const std::string& masterAttributes = "")
{
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="p" page-width="100pt" page-height=")" +
           std::to_string(pageHeight) + R"(pt" margin="10pt" )" + masterAttributes +
           ">"
           R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set>)" +
           sequences + "</fo:root>";
}

std::string sequence(const std::string& flow, const std::string& attributes = "")
{
    return R"(<fo:page-sequence master-reference="p" )" + attributes + R"(><fo:flow flow-name="xsl-region-body">)" +
           flow + "</fo:flow></fo:page-sequence>";
}

// Formats the document with the analyzer options that `adjust` sets, then hands every page to the analyzer in
// order, as the host does; answers the findings.
std::vector<Finding> analyze(const std::string& xml, const std::function<void(Options&)>& adjust = {})
{
    ZuPtr<QmSettings> settings = new QmSettings();
    if (adjust)
        adjust(settings->getGroup<AnalyzerSettings>()->members());
    auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, settings.get(), false));
    std::istringstream source(xml);
    formatter->getFODocument()->load(source, u"file:///test.fo");
    if (ZuCommonNS::ZuElement* element = formatter->getFODocument()->getDocumentElement())
        element->finishLoading();
    formatter->startFormatting();
    for (int guard = 0; guard < 200 && formatter->nextPage(); ++guard) {
    }
    while (formatter->hasError())
        formatter->popError();
    std::vector<Finding> findings;
    Area* root = formatter->getAreaTree()->getAreaRoot();
    for (Area* page = root->getFirstChildArea(); page; page = page->getNextSiblingArea())
        if (zu_cast<PageViewportArea>(page))
            formatter->analyzePage(page);
    while (formatter->hasError()) {
        const ZuError error = formatter->popError();
        findings.push_back({error.getCode(), utf8(error.getMessage())});
    }
    return findings;
}

std::vector<std::uint32_t> codesOf(const std::vector<Finding>& findings)
{
    std::vector<std::uint32_t> codes;
    codes.reserve(findings.size());
    for (const Finding& finding : findings)
        codes.push_back(finding.code);
    return codes;
}

using GyrAnalyzer::QmErrorCodeANALYSIS;
constexpr auto code = [](QmErrorCodeANALYSIS c) { return static_cast<std::uint32_t>(c); };

const std::string shortLastLine = "aaaaaaaaaaaa bbbbbbbbbbbb c";

// Four pages of one block container each; page 2 ends 50pt down its body, pages 3 and 4 30pt.
const std::string spreadFlow =
    sequence(R"(<fo:block-container height="20pt"><fo:block>x</fo:block></fo:block-container>)"
             R"(<fo:block-container break-before="page" height="50pt"><fo:block>x</fo:block>)"
             R"(</fo:block-container><fo:block-container break-before="page" height="30pt">)"
             R"(<fo:block>x</fo:block></fo:block-container>)"
             R"(<fo:block-container break-before="page" height="30pt"><fo:block>x</fo:block>)"
             R"(</fo:block-container>)");

struct Case
{
    const char* name;
    std::string xml;
    std::function<void(Options&)> adjust;
    std::vector<std::uint32_t> codes;
    std::string firstMessage; // how the first finding's message starts
};

TEST(AnalyzerChecks, EachCheckFiresOnTheDocumentMadeToTripItAndNoOtherDoes)
{
    using E = QmErrorCodeANALYSIS;
    const std::vector<Case> cases = {
        {"clean",
         document(sequence(R"(<fo:block linefeed-treatment="preserve">alpha beta&#10;gamma delta&#10;)"
                           R"(epsilon zeta</fo:block>)")),
         {},
         {},
         ""},
        // The forced even page count adds a blank page 2; with the limit 0 every blank page counts.
        {"blank pages",
         document(sequence("<fo:block>a</fo:block>", R"(force-page-count="even")")),
         [](Options& o) { o.endBlankPagesLimit = 0; },
         {code(E::AnalyzerEndBlankPages)},
         "Too many blank pages: 1"},
        {"hyphens",
         document(sequence("<fo:block>aaaaaaaa-bbbbbbbb-cccccccc-dddddddd-eeeeeeeeee</fo:block>"), 160),
         {},
         std::vector<std::uint32_t>(4, code(E::AnalyzerHyphen)),
         "Consecutive hyphens: 4\nlocation:: page: 1;"},
        {"line starts",
         document(sequence(R"(<fo:block linefeed-treatment="preserve">Same one&#10;Same two&#10;)"
                           R"(Same three</fo:block>)")),
         {},
         {code(E::AnalyzerLineStart)},
         "Lines starting with same text: 3"},
        {"line ends",
         document(sequence(R"(<fo:block linefeed-treatment="preserve">one the end&#10;)"
                           R"(two the end&#10;six the end</fo:block>)")),
         {},
         {code(E::AnalyzerLineEnd)},
         "Lines ending with same text: 3"},
        {"paragraph widow",
         document(sequence("<fo:block>" + shortLastLine + "</fo:block>")),
         {},
         {code(E::AnalyzerParagraphWidow)},
         "Paragraph widow:: length: 0.6em; minimum: 2.5em\n"},
        // Two lines of filler and the paragraph's first line fill page 1; its last line stands alone on page 2.
        {"page widow",
         document(sequence(R"(<fo:block>aaaaaaaaaaaa bbbbbbbbbbbb</fo:block>)"
                           R"(<fo:block widows="1" orphans="1">aaaaaaaaaaaa c</fo:block>)")),
         {},
         {code(E::AnalyzerPageWidow)},
         "Page widow: 6."},
        // Page 3 reports; page 4 has no facing page. Odd pages are right pages.
        {"unbalanced spread",
         document(spreadFlow),
         {},
         {code(E::AnalyzerUnbalancedSpread)},
         "Unbalanced spread:: longer-page: left; region-name: xsl-region-body; left: 60pt; right: 40pt; "
         "difference: 20pt\nlocation:: page: 3;"},
        // Pages progressing right to left: the odd page 3 is the left page of the spread.
        {"unbalanced spread, right to left",
         document(spreadFlow, 80, R"(writing-mode="rl-tb")"),
         {},
         {code(E::AnalyzerUnbalancedSpread)},
         "Unbalanced spread:: longer-page: right; region-name: xsl-region-body; left: 40pt; right: 60pt; "},
        // Switched off for the block, and a line whose object says it is an exception: nothing is examined.
        {"analysis off",
         document(sequence(R"(<fo:block kzn:analyze="false">)" + shortLastLine + "</fo:block>")),
         {},
         {},
         ""},
        {"widow exception",
         document(sequence(R"(<fo:block kzn:analyze-widow-exception="title">)" + shortLastLine + "</fo:block>")),
         {},
         {},
         ""},
        {"checks switched off",
         document(sequence("<fo:block>" + shortLastLine + "</fo:block>")),
         [](Options& o) { o.paragraphWidow = false; },
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Finding> findings = analyze(c.xml, c.adjust);
        EXPECT_EQ(codesOf(findings), c.codes);
        if (!findings.empty()) {
            EXPECT_EQ(findings.front().message.substr(0, c.firstMessage.size()), c.firstMessage)
                << findings.front().message;
        }
    }
}

TEST(AnalyzerChecks, EveryFurtherBlankPageOfARunIsReportedWithTheGrownCount)
{
    // Three one-page sequences forced to even counts: pages 2, 4 and 6 are blank, each run one page long.
    const std::string xml = document(sequence("<fo:block>a</fo:block>", R"(force-page-count="even")") +
                                     sequence("<fo:block>b</fo:block>", R"(force-page-count="even")"));
    EXPECT_TRUE(analyze(xml).empty()); // the default limit is 2
    const std::vector<Finding> all = analyze(xml, [](Options& o) { o.endBlankPagesLimit = 0; });
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0].message.find("location:: page: 2;"), std::string::npos);
    EXPECT_NE(all[1].message.find("location:: page: 4;"), std::string::npos);
}

// The corners that a finding's location line gives: ax, ay, bx, by.
std::vector<double> cornersOf(const std::string& message)
{
    std::vector<double> corners;
    for (const char* key : {"ax: ", "ay: ", "bx: ", "by: "}) {
        const std::size_t at = message.find(key);
        corners.push_back(at == std::string::npos ? -1.0 : std::stod(message.substr(at + 4)));
    }
    return corners;
}

TEST(AnalyzerChecks, AVerticalWidowIsMarkedOverItsTextAlone)
{
    // Vertical lines 80pt long from the top of the body at 10pt; the last line's one character (6pt) stands at its
    // end, so the marker runs from 84pt to 90pt down the page and not beyond the line.
    const std::string xml =
        document(sequence(R"(<fo:block writing-mode="tb-rl" text-align-last="end">)" + shortLastLine + "</fo:block>",
                          R"(writing-mode="tb-rl")"),
                 100);
    const std::vector<Finding> findings = analyze(xml);
    ASSERT_EQ(codesOf(findings), std::vector<std::uint32_t>{code(QmErrorCodeANALYSIS::AnalyzerParagraphWidow)});
    const std::vector<double> c = cornersOf(findings.front().message);
    EXPECT_NEAR(c[1], 84.0, 0.01) << findings.front().message;
    EXPECT_NEAR(c[3], 90.0, 0.01) << findings.front().message;
}

// A check is made only when its switch is on and some limit of it is not 0; with all off the list is empty.
TEST(AnalyzerChecks, TheOptionsDecideWhichChecksAreMade)
{
    const std::vector<std::pair<std::function<void(Options&)>, std::size_t>> cases = {
        {[](Options&) {}, 5},
        {[](Options& o) { o.hyphenLimit = 0; }, 4},
        {[](Options& o) { o.lineStartRepeatLimit = o.lineEndRepeatLimit = 0; }, 4},
        {[](Options& o) { o.lineStartRepeatLimit = 0; }, 5},
        {[](Options& o) {
             o.paragraphWidowLimitEm = o.paragraphWidowLimitPercent = 0;
             o.pageWidowLimitEm = o.pageWidowLimitPercent = 0;
         },
         4},
        {[](Options& o) { o.pageWidow = false; }, 5},
        {[](Options& o) {
             o.endBlankPages = o.hyphen = o.lineStartEnd = o.paragraphWidow = o.unbalancedSpread = false;
         },
         0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        ZuPtr<QmSettings> settings = new QmSettings();
        cases[i].first(settings->getGroup<AnalyzerSettings>()->members());
        auto formatter =
            ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, settings.get(), false));
        ZuPtr<GyrAnalyzer::Analyzer> analyzer = new GyrAnalyzer::Analyzer(formatter.get());
        EXPECT_EQ(analyzer->getTaskCount(), cases[i].second);
    }
}

TEST(AnalyzerReports, MessagesAndCorners)
{
    using GyrAnalyzer::makeErrorMessage;
    using E = QmErrorCodeANALYSIS;
    EXPECT_EQ(utf8(makeErrorMessage(E::AnalyzerHyphen, u"", 0)), "Hyphen.");
    EXPECT_EQ(utf8(makeErrorMessage(E::AnalyzerHyphen, u"", 2)), "Hyphen (2).");
    EXPECT_EQ(utf8(makeErrorMessage(E::AnalyzerLineEnd, u"own text", 2)), "own text");
    EXPECT_EQ(utf8(makeErrorMessage(E::AnalysisCanceled, u"why", 0)), "Analysis was canceled.\nwhy");
    EXPECT_EQ(utf8(makeErrorMessage(static_cast<E>(toCode(QmEngineErrorCode::FallbackGlyphError)), u"dropped", 0)),
              "Unknown Error on Analysis.");
    const ZuAreaRect corners = GyrAnalyzer::AnalyzerTask::absoluteRect(ZuAreaRect(10, 20, -5, 4));
    EXPECT_EQ(corners, ZuAreaRect(5, 20, 10, 24));
}

// A finding is thrown when the common library rates its code fatal, as that of a canceled analysis is, and queued
// otherwise, as every check's is.
TEST(AnalyzerReports, AFindingOfAFatalCodeIsThrownAndAnyOtherQueued)
{
    using E = QmErrorCodeANALYSIS;
    ZuPtr<QmSettings> settings = new QmSettings();
    auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, settings.get(), false));
    while (formatter->hasError())
        formatter->popError();
    ASSERT_EQ(ZuCommonNS::getErrorLevel(code(E::AnalysisCanceled)), ZuCommonNS::ZuErrorLevel::fatal);
    try {
        GyrAnalyzer::issueError(formatter.get(), E::AnalysisCanceled, u"why", 3);
        ADD_FAILURE() << "a canceled analysis is not queued";
    } catch (const ZuError& error) {
        EXPECT_EQ(error.getCode(), 45057u);
        EXPECT_EQ(utf8(error.getMessage()), "Analysis was canceled (3).\nwhy");
        EXPECT_EQ(error.getLineNumber(), -1);
    }
    EXPECT_FALSE(formatter->hasError());
    for (E queued : {E::AnalyzerFinding, E::AnalyzerHyphen, E::AnalyzerUnbalancedSpread}) {
        GyrAnalyzer::issueError(formatter.get(), queued, u"", 0);
        ASSERT_TRUE(formatter->hasError());
        const ZuError error = formatter->popError();
        EXPECT_EQ(error.getCode(), code(queued));
        EXPECT_FALSE(error.isFatal());
    }
    EXPECT_EQ(utf8(GyrAnalyzer::makeErrorMessage(E::AnalyzerFinding, u"", 0)), "Analyzer.");
}

} // namespace
} // namespace GyrEngine::testing
