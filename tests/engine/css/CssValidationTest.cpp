// Declarations as a sheet with a formatter keeps them: validated values, expanded shorthands, the errors of refused
// values and of bad function arguments, and calc() outside properties.
#include "CssSheetFixture.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "css/CSSEvaluator.h"
#include "css/CSSParser.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSValidator.h"
#include "css/CalcFuncResolver.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing_css {
namespace {

using Code = QmEngineErrorCode;
using ZuCommonNS::makeZu;
using ZuCommonNS::ZuUnitType;
namespace name = ZuCommonNS::name;

// Reported errors carry their code as a plain number, so expected codes are brought to the same
// type before comparing.
unsigned code(Code c)
{
    return static_cast<unsigned>(c);
}

// What a formatter's parser keeps of one declaration, and what it reported.
struct Kept
{
    ZuPtr<CSSPropertyDeclaration> declaration; // null when dropped
    // Filled together with messages, one entry each per error, so the same index in both belongs
    // to the same error.
    std::vector<unsigned> codes;
    std::vector<std::string> messages;
};

// Parses the text as the body of a style block, with a formatter to collect errors and a sheet to
// belong to. Only the first declaration is returned, so a case should hold a single one; whatever
// was reported comes along even when nothing was kept.
Kept keep(const UnicodeString& text, const char* sheetUri = nullptr)
{
    // Declared before the parser, as the sheet is, so that both are still there when the parser is
    // destroyed: it is handed bare pointers to them.
    Reporter reporter;
    auto sheet = makeZu<CSSStyleSheet>();
    if (sheetUri)
        sheet->href = UnicodeString::fromUTF8(sheetUri);
    auto parser = makeZu<CSSParser>(text, reporter.formatter.get(), UnicodeString());
    // Attached before parsing, because url() values are resolved against the sheet's address while
    // the declaration is made.
    parser->styleSheet = sheet.get();
    auto block = parser->parseStyle(nullptr);
    Kept kept;
    if (!block->declarations.empty())
        kept.declaration = block->declarations.front();
    // popError takes the error off the formatter, so the loop ends once all have been moved into
    // kept, in the order popError gives them.
    while (reporter.formatter->hasError()) {
        const ZuCommonNS::ZuError error = reporter.formatter->popError();
        kept.codes.push_back(error.getCode());
        kept.messages.push_back(utf8(error.getMessage()));
    }
    return kept;
}

// A kept value as text: a map as "longhand: value; ...", anything else its CSS text.
std::string valueText(const ZuValue& value)
{
    // A colour can count as compound too, but it has a text of its own such as #0000ff, so it is
    // kept out of the map branch.
    if (!value.isCompound() || value.isColor())
        return utf8(value.toCssText());
    std::string text;
    // The text follows the map's own order, so the expected strings below also fix the order in
    // which longhands are stored.
    for (const auto& [longhand, item] : *value.getNamedValueMap()) {
        if (!text.empty())
            text += "; ";
        text += utf8(longhand.toString()) + ": " + utf8(item.toCssText());
    }
    return text;
}

TEST(CssValidation, ValuesAreKeptCheckedOrRefused)
{
    struct Case
    {
        const char16_t* css;
        const char* kept; // the value kept; empty when the declaration is dropped
        // Empty codes do not imply a kept value: display: -moz-box is dropped with no report.
        std::vector<unsigned> codes;
    };
    // Lengths come out in points: 10px is 10 * 0.75 = 7.5pt. In rgb(50%, 0%, 0%) half of 255
    // rounds to 128, hence #800000. A font weight must be a whole number, with 1000 accepted and 0
    // and 1001 refused. Functions are written back with blanks inside the parentheses and around
    // commas. The rect() result is a map whose first key is empty and names the function, followed
    // by the four sides.
    const Case cases[] = {
        {u"color: blue", "#0000ff", {}},
        {u"color: nosuchcolour", "", {code(Code::CssInvalidPropertyValue)}},
        {u"font-weight: 1000", "1000", {}},
        {u"font-weight: bold", "bold", {}},
        {u"font-family: monospace", "monospace", {}}, // one identifier is a family
        {u"font-family: Courier, monospace", "Courier, monospace", {}},
        {u"font-weight: 1001", "", {code(Code::CssInvalidPropertyValue)}},
        {u"font-weight: 0", "", {code(Code::CssInvalidPropertyValue)}},
        {u"font-weight: 400.5", "", {code(Code::CssInvalidPropertyValue)}},
        {u"-zu-kerning-mode: contextual", "", {code(Code::CssObsoletedPropertyValue)}},
        {u"-zu-kerning-mode: pair", "pair", {}},
        {u"display: -moz-box", "", {}}, // another vendor's keyword goes without a word
        {u"font-size: 10px", "7.5pt", {}},
        {u"margin-top: 10%", "10%", {}},
        {u"orphans: 10%", "", {code(Code::CssInvalidPropertyValue)}},
        {u"color: rgb(50%, 0%, 0%)", "#800000", {}},
        {u"content: element(header)", "element( header )", {}},
        {u"content: element(header) \"x\"", "", {code(Code::CssCannotCombineValues)}},
        {u"content: counter()", "", {code(Code::CssInsufficientFunctionParameter)}},
        {u"content: counter(a, decimal, x)", "", {code(Code::CssTooManyFunctionParameters)}},
        {u"content: counters(item)", "", {code(Code::CssInsufficientFunctionParameter)}},
        {u"content: counters(item, \".\")", "counters( item , \".\" )", {}},
        {u"content: string(title, middle)", "", {code(Code::CssInvalidFunctionParameterType)}},
        {u"content: leader(3)", "", {code(Code::CssInvalidFunctionParameterType)}},
        {u"content: leader(dotted)", "leader( dotted )", {}},
        {u"clip: rect(1pt, 2pt, 3pt)", "", {code(Code::CssInsufficientFunctionParameter)}},
        {u"clip: rect(1pt, auto, 3pt, 4pt)", ": rect; rect: 1pt auto 3pt 4pt", {}}, // the evaluated rectangle
        {u"content: content()", "content( )", {}},
        {u"content: content(before)", "content( before )", {}},
        {u"content: content(nothing)", "", {code(Code::CssInvalidFunctionParameterType)}},
        {u"content: attr(title)", "attr( title )", {}}, // attr() is not in the table
        // Several items: each is checked on its own, and a list is no shorthand to expand.
        {u"content: \"a\" counter(x) \"b\"", "\"a\" counter( x ) \"b\"", {}},
        {u"content: \"q\" attr(title)", "\"q\" attr( title )", {}},
        {u"content: \"a\" counter()", "", {code(Code::CssInsufficientFunctionParameter)}},
        {u"color: nosuch(1)", "", {code(Code::CssUnknownFunction)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.css));
        const Kept kept = keep(c.css);
        // Compared before the branch on a dropped value, so that a silent drop and a reported one
        // are told apart.
        EXPECT_EQ(kept.codes, c.codes);
        if (!*c.kept) {
            EXPECT_EQ(kept.declaration, nullptr);
            continue;
        }
        // Stops the test here on a null declaration, which the next line would dereference.
        ASSERT_NE(kept.declaration, nullptr);
        EXPECT_EQ(valueText(kept.declaration->value), c.kept);
    }
}

TEST(CssValidation, ShorthandsBecomeMapsOfLonghands)
{
    struct Case
    {
        const char16_t* css;
        const char* longhands; // empty when the value is refused
    };
    // With three margins the left side takes the right one's value: 1pt 2pt 3pt gives left 2pt.
    // Radii before the slash are horizontal and spread the same way, so 1pt 2pt / 3pt makes the
    // corners 1pt 3pt, 2pt 3pt, 1pt 3pt, 2pt 3pt. Parts left out get their initial values, except
    // that a border without a colour has no colour entry. font: caption leaves size and family
    // empty. inherit is accepted alone and refused beside another value.
    const Case cases[] = {
        {u"margin: 1pt 2pt 3pt", "margin-top: 1pt; margin-right: 2pt; margin-bottom: 3pt; margin-left: 2pt"},
        {u"margin: 1pt 2pt 3pt 4pt 5pt", ""},
        {u"border: solid",
         "border-top-width: medium; border-top-style: solid; border-right-width: medium; border-right-style: solid; "
         "border-bottom-width: medium; border-bottom-style: solid; border-left-width: medium; "
         "border-left-style: solid"},
        {u"border-top: 1pt dotted red", "border-top-width: 1pt; border-top-style: dotted; border-top-color: #ff0000"},
        {u"border: 1pt 2pt solid", ""},
        {u"border: red blue", ""},
        {u"border-radius: 1pt 2pt / 3pt",
         "border-top-left-radius: 1pt 3pt; border-top-right-radius: 2pt 3pt; border-bottom-right-radius: 1pt 3pt; "
         "border-bottom-left-radius: 2pt 3pt"},
        {u"border-radius: 1pt /", ""},
        {u"border-radius: -1pt", ""},
        {u"font: bold 12pt/1.5 Times New Roman, serif",
         "font-style: normal; font-variant: normal; font-weight: bold; font-size: 12pt; line-height: 1.5; "
         "font-family: Times New Roman, serif; font-size-adjust: none; font-stretch: normal"},
        {u"font: bold", ""},
        {u"font: caption",
         "font-style: normal; font-variant: normal; font-weight: normal; font-size: ; line-height: normal; "
         "font-family: ; font-size-adjust: none; font-stretch: normal"},
        {u"list-style: none", "list-style-type: none; list-style-position: outside; list-style-image: none"},
        {u"list-style: square inside", "list-style-type: square; list-style-position: inside; list-style-image: none"},
        {u"text-decoration: underline overline red",
         "text-decoration-line: underline overline; text-decoration-color: #ff0000; text-decoration-style: solid"},
        {u"text-decoration: red",
         "text-decoration-line: none; text-decoration-color: #ff0000; text-decoration-style: solid"},
        {u"columns: 12pt 3", "column-width: 12pt; column-count: 3"},
        {u"columns: auto", "column-width: auto; column-count: auto"},
        {u"columns: 10%", ""},
        {u"writing-mode: tb-rl", "direction: ltr; block-progression: rl"},
        {u"writing-mode: lr-bt", ""},
        {u"border-width: inherit 1pt", ""},
        {u"border-width: inherit",
         "border-top-width: inherit; border-right-width: inherit; border-bottom-width: inherit; "
         "border-left-width: inherit"},
        {u"cue: url(a.wav) url(b.wav) url(c.wav)", ""},
        {u"-zu-border-clip: 1pt 2pt", "border-clip-top: 1pt 2pt; border-clip-right: 1pt 2pt; border-clip-bottom: 1pt "
                                      "2pt; border-clip-left: 1pt 2pt"},
        {u"-zu-border-before: 1pt solid", "border-before-width: 1pt; border-before-style: solid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.css));
        const Kept kept = keep(c.css);
        if (!*c.longhands) {
            EXPECT_EQ(kept.declaration, nullptr);
            // A refused shorthand reports exactly one error for the whole value, however many of
            // its parts are wrong.
            EXPECT_EQ(kept.codes, (std::vector<unsigned>{code(Code::CssInvalidPropertyValue)}));
            continue;
        }
        ASSERT_NE(kept.declaration, nullptr);
        EXPECT_TRUE(kept.codes.empty());
        // The shorthand is stored as one declaration whose value is the map, not as one
        // declaration per longhand.
        EXPECT_EQ(valueText(kept.declaration->value), c.longhands);
    }
}

TEST(CssValidation, AnErrorInALonghandNamesTheShorthand)
{
    const Kept kept = keep(u"border: 1pt solid nosuchcolour");
    EXPECT_EQ(kept.declaration, nullptr);
    // An assertion rather than an expectation, since the next line reads the first message, which
    // exists only if an error was reported.
    ASSERT_EQ(kept.codes, (std::vector<unsigned>{code(Code::CssInvalidPropertyValue)}));
    // The part at fault is a colour, yet the message has to name border, the property the author
    // of the sheet wrote.
    EXPECT_NE(kept.messages[0].find("border:"), std::string::npos) << kept.messages[0];
}

TEST(CssValidation, UrlsResolveAgainstTheSheetButFragmentsStay)
{
    const Kept relative = keep(u"list-style-image: url(a.png)", "file:///styles/dir/sheet.css");
    ASSERT_NE(relative.declaration, nullptr);
    EXPECT_EQ(relative.declaration->value.getUnit(), ZuUnitType::uri);
    // The last step of the sheet's path gives way to the relative address: sheet.css is replaced
    // by a.png in the same folder.
    EXPECT_EQ(utf8(relative.declaration->value.getStringValue()), "file:///styles/dir/a.png");
    const Kept fragment = keep(u"list-style-image: url(#mark)", "file:///styles/dir/sheet.css");
    ASSERT_NE(fragment.declaration, nullptr);
    // A reference that is only a fragment is not joined to the sheet's address, even though the
    // sheet has one.
    EXPECT_EQ(utf8(fragment.declaration->value.getStringValue()), "#mark");
}

TEST(CssValidation, ValueFormNamesUnknownPropertiesAndFillsAnEmptyTextAlign)
{
    Reporter reporter;
    CSSValidator validator(reporter.formatter.get(), ZuCommonNS::ZuUri());
    ZuValue result;
    // The sixth argument is the name as written in the sheet. The message below quotes it,
    // -zu-frobnicate, and not the bare name that was looked up.
    EXPECT_FALSE(validator.validateProperty(name::ns_css, ZuName(u"frobnicate"), ZuValue(ZuName(u"x")), u"x", &result,
                                            ZuName(u"-zu-frobnicate"), nullptr));
    EXPECT_EQ(validator.getError().getCode(), code(Code::CssUnknownPropertyName));
    EXPECT_EQ(utf8(validator.getError().getMessage()), "Unknown property: '-zu-frobnicate'.");
    EXPECT_FALSE(validator.validateProperty(name::ns_css, name::area_id, ZuValue(1), u"1", &result, ZuName(), nullptr));

    // A new validator, because the first still holds the error of its unknown property and the
    // check at the end asks for none.
    CSSValidator fresh(reporter.formatter.get(), ZuCommonNS::ZuUri());
    // An empty text is a valid text-align here: the call succeeds and the result is filled in with
    // start.
    ASSERT_TRUE(fresh.validateProperty(name::ns_css, name::text_align, ZuValue(UnicodeString()), UnicodeString(),
                                       &result, ZuName(), nullptr));
    EXPECT_EQ(result.getNameValue(), ZuName(name::start));
    EXPECT_TRUE(fresh.getError().isEmpty());
}

TEST(CssValidation, KeywordArgumentsAreNormalisedToTheirList)
{
    Reporter reporter;
    // Upper case and the -zu- prefix are both removed, so code that reads the arguments later has
    // one spelling, last, to compare with.
    for (const char16_t* text : {u"string(title, LAST)", u"string(title, -zu-last)"}) {
        SCOPED_TRACE(utf8(text));
        // Made anew for each text, so that the function info counted below comes from this text
        // alone.
        CSSEvaluator evaluator(reporter.formatter.get());
        bool used = false;
        evaluator.evalProperty(ZuValue(UnicodeString(text)), fp::content, &used);
        EXPECT_TRUE(used);
        EXPECT_FALSE(evaluator.hasError());
        ASSERT_EQ(evaluator.getFunctionInfo().size(), 1u);
        // Index 1 is the keyword, as title is argument 0.
        EXPECT_EQ(evaluator.getFunctionInfo()[0].arguments[1].getNameValue(), ZuName(name::last));
    }
}

TEST(CssValidation, ShorthandPartsBindSignsAndEvaluateExpressions)
{
    Reporter reporter;
    CSSEvaluator evaluator(reporter.formatter.get());
    struct Case
    {
        const char16_t* text;
        bool signedNumbers;
        std::vector<std::string> parts;
    };
    // Blanks decide what a minus means. With one on each side it subtracts, and 10pt - 2pt is the
    // single part 8pt; directly before the number it is that number's sign, and 10pt -2pt gives
    // two parts.
    const Case cases[] = {
        {u"1pt solid red", true, {"1pt", "solid", "red"}},
        {u"10pt - 2pt", true, {"8pt"}},
        {u"10pt -2pt", true, {"10pt", "-2pt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        ZuValue value(UnicodeString(c.text));
        std::vector<ZuValue> parts;
        // Takes the value apart as the margin shorthand would, appending to parts, which is new
        // for each case.
        evaluator.decomposePropertyValue(fp::margin, value, &parts, c.signedNumbers);
        std::vector<std::string> texts;
        texts.reserve(parts.size());
        for (const ZuValue& part : parts)
            texts.push_back(utf8(part.toCssText()));
        EXPECT_EQ(texts, c.parts);
    }
}

TEST(CssValidation, CalcOutsidePropertiesResolvesAgainstItsBases)
{
    struct Case
    {
        const char16_t* text;
        const char* value; // empty for no value
        // Handed to resolve: the same calc(10% * 2) gives 20% with it set and no value without.
        bool percent = false;
    };
    // Units are checked as in arithmetic: a length may be multiplied by a plain number on either
    // side, but not by a length, and a number cannot be added to a length. Dividing by zero or by
    // a length gives no value, nor does an operator without its operand, text after the closing
    // parenthesis, or a function other than calc.
    const Case cases[] = {
        {u"calc(2 * 3pt)", "6pt"},
        {u"calc(3pt * 2)", "6pt"},
        {u"calc(2pt * 3pt)", ""},
        {u"calc(10% * 2)", "20%", true},
        {u"calc(10% * 2)", ""},
        {u"calc(1pt / 0)", ""},
        {u"calc(1pt / 2pt)", ""},
        {u"calc(1 + 1pt)", ""},
        {u"calc(1pt + 2pt)", "3pt"},
        {u"calc(1pt +)", ""},
        {u"calc(1pt + * 2)", ""},
        {u"calc(1pt) 2", ""},
        {u"calc((1pt + 2pt) * 2)", "6pt"},
        {u"calc(2em)", "24pt"},
        {u"calc(calc(1pt) + 1pt)", "2pt"},
        {u"calc(attr(x))", ""},
        {u"nocalc(1pt)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        CalcFuncResolver resolver;
        resolver.setCalcSentense(c.text);
        // The base for em is set for every case, though just one uses it: 2em is 2 * 12pt = 24pt.
        resolver.setBaseRelativeValue(ZuUnitType::em, ZuValue(ZuCommonNS::ZuLength(12.0f)));
        // A calculation without a result comes back as a null value, whose text is empty, so an
        // empty expected string stands for no value.
        EXPECT_EQ(utf8(resolver.resolve(c.percent).toCssText()), c.value);
    }
    // Nesting past the cap gives no value rather than exhausting the stack.
    UnicodeString deep(u"calc(");
    for (int i = 0; i < 100000; ++i)
        deep += u'(';
    CalcFuncResolver tooDeep;
    tooDeep.setCalcSentense(deep + u"1pt");
    EXPECT_TRUE(tooDeep.resolve(false).isNull());

    CalcFuncResolver share;
    share.setCalcSentense(u"calc(50pt)");
    // With percentages asked for, a length is expressed as a share of this base: 50pt of 200pt is
    // 25%.
    share.setBaseAbsoluteValue(ZuValue(ZuCommonNS::ZuLength(200.0f)));
    EXPECT_EQ(utf8(share.resolve(true).toCssText()), "25%");
}

} // namespace
} // namespace GyrEngine::testing_css
