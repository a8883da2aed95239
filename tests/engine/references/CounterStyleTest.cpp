// Counter styles that a document declares: what registers, and which definitions are refused with which report.
#include "PagedDocumentFixture.h"
#include "common/ZuCounterStyle.h"
#include "engine/Errors.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

// A document whose declarations hold one counter-style element with these attributes.
FormattedPages declaring(const std::string& attributes)
{
    // The attributes go into the element as they stand, so a caller writes them in XML form with
    // their own quotes. The sequence with one block gives the formatter a page to make; the tests
    // look at the declaration and not at that page.
    return formatPages(std::string("<fo:root") + foNamespaces +
                       "><fo:layout-master-set><fo:simple-page-master master-name=\"p\"><fo:region-body/>"
                       "</fo:simple-page-master></fo:layout-master-set><fo:declarations><kzn:counter-style " +
                       attributes +
                       "/></fo:declarations><fo:page-sequence master-reference=\"p\"><fo:flow "
                       "flow-name=\"xsl-region-body\"><fo:block>a</fo:block></fo:flow></fo:page-sequence></fo:root>");
}

std::vector<std::uint32_t> codesOf(FormattedPages& formatted)
{
    std::vector<std::uint32_t> codes;
    // Codes stay in the order of the reports and repeats are kept, so a comparison with a whole
    // vector also checks how many errors there were.
    for (const ZuError& error : formatted.parsed.takeErrors())
        codes.push_back(error.getCode());
    return codes;
}

const ZuCommonNS::ZuUtil::CounterStyle* styleOf(const FormattedPages& formatted, const char16_t* name)
{
    // Null means that no style is registered under this name. Callers keep `formatted` in a named
    // variable while they use the pointer, since it comes from the formatter held there.
    return formatted.parsed.formatter->getCounterStyle(ZuName(UnicodeString(name)));
}

} // namespace

TEST(CounterStyles, AFixedStyleRegistersWithItsFirstValue)
{
    // The number after "fixed" is the value of the first symbol, so A stands for 3, B for 4 and C
    // for 5. The range attribute splits at the comma into two ranges, 1 to 5 and 10 upwards.
    FormattedPages formatted =
        declaring("name=\"letters\" system=\"fixed 3\" symbols=\"A B C\" range=\"1 5, 10 infinite\"");
    const auto* style = styleOf(formatted, u"letters");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->getFirst(), 3);
    ASSERT_NE(style->getSymbols(), nullptr);
    EXPECT_EQ(style->getSymbols()->size(), 3u);
    EXPECT_EQ(style->getRanges().size(), 2u);
    EXPECT_TRUE(codesOf(formatted).empty());
}

TEST(CounterStyles, ASymbolsTextKeepsAPictureBetweenTexts)
{
    // The spaces inside the parentheses must neither split the picture into several symbols nor
    // stay in its address: the text gives a, pic.png and b, three symbols and not five.
    FormattedPages formatted = declaring("name=\"pics\" system=\"cyclic\" symbols=\"a url( pic.png ) b\"");
    const auto* style = styleOf(formatted, u"pics");
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->getSymbols()->size(), 3u);
    EXPECT_TRUE(style->getSymbols()->at(1).image);
    EXPECT_EQ(style->getSymbols()->at(1).text, UnicodeString(u"pic.png"));
}

struct RefusedCase
{
    // Everything but the name, which the test puts in front.
    const char* attributes;
    QmEngineErrorCode code;
};

class RefusedCounterStyle : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedCounterStyle, IsReportedAndNotRegistered)
{
    FormattedPages formatted = declaring(std::string("name=\"s\" ") + GetParam().attributes);
    EXPECT_EQ(styleOf(formatted, u"s"), nullptr) << GetParam().attributes;
    // Comparing the whole vector demands exactly one report: a second error for the same
    // definition fails the case just as a missing one does.
    EXPECT_EQ(codesOf(formatted), std::vector<std::uint32_t>{toCode(GetParam().code)}) << GetParam().attributes;
}

// Each row breaks one rule. In order: a first value that is no number, a numeric system with one
// symbol where two are the least, no symbols at all, symbols next to "extends", "extends" without
// a name, a range whose lower bound 5 exceeds its upper bound 1, a weight 5 given twice where
// weights must fall, and a negative pad length.
INSTANTIATE_TEST_SUITE_P(
    Definitions, RefusedCounterStyle,
    ::testing::Values(
        RefusedCase{"system=\"fixed x\" symbols=\"A\"", QmEngineErrorCode::InvalidPropertyValue},
        RefusedCase{"system=\"numeric\" symbols=\"0\"", QmEngineErrorCode::InsufficientPropertyValue},
        RefusedCase{"system=\"numeric\"", QmEngineErrorCode::MissingRequiredProperty},
        RefusedCase{"system=\"extends foo\" symbols=\"A\"", QmEngineErrorCode::InsufficientProperty},
        RefusedCase{"system=\"extends\"", QmEngineErrorCode::InsufficientPropertyValue},
        RefusedCase{"system=\"cyclic\" symbols=\"A\" range=\"5 1\"", QmEngineErrorCode::InvalidPropertyValue},
        RefusedCase{"system=\"additive\" additive-symbols=\"10 X, 5 V, 5 I\"", QmEngineErrorCode::InvalidPropertyValue},
        RefusedCase{"system=\"cyclic\" symbols=\"A\" pad=\"-1 x\"", QmEngineErrorCode::InvalidPropertyValue}));

TEST(CounterStyles, AnExtendedStyleThatDoesNotExistExtendsDecimalAndAReservedNameIsRefused)
{
    // The suffix carries two layers of quotes: the double ones delimit the XML attribute, the
    // single ones the string inside it, which leaves a lone parenthesis as the text.
    FormattedPages extended = declaring("name=\"mine\" system=\"extends foo\" suffix=\"')'\"");
    const auto* style = styleOf(extended, u"mine");
    ASSERT_NE(style, nullptr);
    // The unknown "foo" is replaced by decimal, whose system is numeric, and this happens without
    // a report.
    EXPECT_EQ(style->getSystem(), ZuName(UnicodeString(u"numeric")));
    EXPECT_EQ(style->getSuffix().text, UnicodeString(u")"));
    EXPECT_TRUE(codesOf(extended).empty());

    // System and symbols are valid here, so the one error comes from the name.
    FormattedPages reserved = declaring("name=\"decimal\" system=\"cyclic\" symbols=\"A\"");
    EXPECT_EQ(codesOf(reserved), std::vector<std::uint32_t>{toCode(QmEngineErrorCode::InvalidPropertyValue)});
}
