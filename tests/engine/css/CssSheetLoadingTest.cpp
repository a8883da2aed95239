/*
 * Checks how a CSS style sheet is loaded from bytes, from a file and from text: which encoding it
 * is decoded with, how its imports are resolved and refused, and where the parser stops on hostile
 * sizes. A test gives a sheet its formatter, address or owner first, then loads it, and then
 * compares the resulting rules and the error codes a Reporter collected. The codes are handed over
 * in the order they were raised, and a later call to codes() yields just those raised since the
 * one before. A refused import leaves its rule in the importing sheet with no sheet behind it,
 * which the tests use to tell a refusal from a parse failure.
 */
#include "CssSheetFixture.h"
#include "TestFolder.h"
#include "common/ZuDocument.h"
#include "common/ZuElement.h"
#include "common/ZuFileGate.h"
#include "common/ZuNames.h"
#include "css/CSSImportRule.h"
#include "css/CSSParser.h"
#include "css/CSSRule.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace GyrEngine;
using namespace GyrEngine::testing_css;
using Code = QmEngineErrorCode;
using ZuCommonNS::makeZu;

namespace {

// Reporter::codes() yields plain unsigned numbers, so an expected enum value has to be converted
// before the two can be compared.
unsigned code(Code c)
{
    return static_cast<unsigned>(c);
}

// A sheet loaded from bytes with the charsets a link and a transport would give.
ZuPtr<CSSStyleSheet> loaded(const std::string& bytes, const UnicodeString& transport = {},
                            const UnicodeString& charset = {}, Formatter* formatter = nullptr)
{
    // The formatter is set before the stream is read, since the errors are raised during the
    // reading and would otherwise not reach the caller's Reporter.
    auto sheet = makeZu<CSSStyleSheet>();
    sheet->formatter = formatter;
    std::istringstream in(bytes);
    // Mind the order: this helper takes the transport charset first, loadStream takes the link's
    // charset first. Swapped, both would still compile. EXPECT is used because ASSERT needs a
    // function that returns void.
    EXPECT_TRUE(sheet->loadStream(&in, false, charset, transport));
    return sheet;
}

struct EncodingCase
{
    // Held as std::string, not as a C string, because the UTF-16 cases contain zero bytes.
    std::string bytes;
    const char16_t* transport;
    const char16_t* charset;
    const char* encoding;
    const char* text;
};

class Encodings : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(Encodings, FollowTransportMarkRuleLinkAndDefault)
{
    const EncodingCase& c = GetParam();
    auto sheet = loaded(c.bytes, c.transport, c.charset);
    EXPECT_EQ(utf8(sheet->encoding), c.encoding);
    // The text is compared as well as the encoding's name, so that a sheet which names the right
    // encoding but was decoded with another fails. getCssText() writes rules in its own form:
    // "a{b:c}" comes back as "a {b: c;}" and a line break.
    EXPECT_EQ(utf8(sheet->getCssText()), c.text);
}

const std::string bom = "\xEF\xBB\xBF";
// The length is given because the text has zero bytes: 2 for the mark and 6 characters of 2 bytes
// make 14. Without it the string would end at the first zero, after 3 bytes. The literal is split
// after the mark because "a" is a hex digit and would be read into the escape before it.
const std::string utf16le("\xFF\xFE"
                          "a\0{\0b\0:\0c\0}\0",
                          14);
const std::string charsetLatin1 = "@charset \"ISO-8859-1\"; a{b:\xE9}";
// Each character is followed by a zero byte, as UTF-16LE writes ASCII, and no byte order mark is
// put in front. The rule must therefore be recognised in its two-byte form before the encoding is
// known.
const std::string wideCharsetRule = [] {
    std::string text = "@charset \"UTF-16LE\"; a{b:c}", wide;
    for (char ch : text)
        wide += std::string{ch, '\0'};
    return wide;
}();

// In the first row the UTF-8 mark decides although the transport says utf-16, while the ISO-8859-1
// transport further down is kept over the same mark. A mark also outranks an @charset rule, which
// still stays in the sheet's text. The byte E9 must come out as C3 A9 wherever Latin-1 was chosen,
// and the label "latin1" is reported as ISO-8859-1.
INSTANTIATE_TEST_SUITE_P(
    Table, Encodings,
    testing::Values(EncodingCase{bom + "a{b:\xC3\xA9}", u"utf-16", u"", "UTF-8", "a {b: \xC3\xA9;}\n"},
                    EncodingCase{bom + "@charset \"ISO-8859-1\"; a{b:c}", u"", u"", "UTF-8",
                                 "@charset \"ISO-8859-1\";\na {b: c;}\n"},
                    // A transport charset wins over the mark; the mark is not part of the first rule.
                    EncodingCase{bom + "a{b:c}", u"UTF-8", u"", "UTF-8", "a {b: c;}\n"},
                    EncodingCase{bom + "a{b:c}", u"ISO-8859-1", u"", "ISO-8859-1", "a {b: c;}\n"},
                    EncodingCase{utf16le, u"", u"", "UTF-16LE", "a {b: c;}\n"},
                    EncodingCase{charsetLatin1, u"", u"", "ISO-8859-1", "@charset \"ISO-8859-1\";\na {b: \xC3\xA9;}\n"},
                    EncodingCase{wideCharsetRule, u"", u"", "UTF-16LE", "@charset \"UTF-16LE\";\na {b: c;}\n"},
                    EncodingCase{"a{b:\xE9}", u"", u"latin1", "ISO-8859-1", "a {b: \xC3\xA9;}\n"},
                    // Nothing names an encoding: UTF-8.
                    EncodingCase{"a{b:\xC3\xA9}", u"", u"", "UTF-8", "a {b: \xC3\xA9;}\n"}));

// The first group has single quotes, a space before the semicolon or two spaces after the keyword;
// the sheet still loads, and the charset error must come first. The second group lacks the space
// after "@charset", so it must not be taken for a charset rule at all. Other errors are allowed
// there.
TEST(Encodings, UnreadableCharsetRulesAreReported)
{
    for (const char* bytes : {"@charset 'x'; a{b:c}", "@charset \"x\" ; a{b:c}", "@charset  \"x\"; a{b:c}"}) {
        Reporter reporter;
        loaded(bytes, {}, {}, reporter.formatter.get());
        const auto codes = reporter.codes();
        ASSERT_FALSE(codes.empty()) << bytes;
        EXPECT_EQ(codes[0], code(Code::InvalidCharsetSyntax)) << bytes;
    }
    for (const char* bytes : {"@charsetx a{b:c}", "@charset;"}) {
        Reporter reporter;
        auto sheet = makeZu<CSSStyleSheet>();
        sheet->formatter = reporter.formatter.get();
        std::istringstream in(bytes);
        // The result is left unchecked, as this loop is about the reported codes alone; loaded()
        // would also demand success.
        sheet->loadStream(&in, false, {}, {});
        for (unsigned c : reporter.codes())
            EXPECT_NE(c, code(Code::InvalidCharsetSyntax)) << bytes;
    }
}

TEST(Encodings, UnknownEmptyEncodingFallsBackToUtf8)
{
    Reporter reporter;
    auto sheet = makeZu<CSSStyleSheet>();
    sheet->formatter = reporter.formatter.get();
    std::istringstream in("");
    // The unknown name is passed as the link's charset. The stream is empty, so nothing but the
    // charset can be reported, and the exact comparison below also rules out a second report.
    sheet->loadStream(&in, false, u"no-such-encoding", {});
    EXPECT_EQ(utf8(sheet->encoding), "UTF-8");
    EXPECT_EQ(reporter.codes(), (std::vector<unsigned>{code(Code::UnsupportedCharset)}));
}

// A folder of sheets for the import tests.
class SheetFolder : public TestFolder
{
protected:
    // The base class runs first because m_folder is used right after it. The subfolder is made
    // here so that tests can write to "inner/" directly.
    void SetUp() override
    {
        TestFolder::SetUp();
        std::filesystem::create_directories(m_folder / "inner");
    }

    std::string write(const std::string& name, const std::string& text) { return writeFile(name, text).string(); }

    // load() gets no path: it reads the file that href names, so href must be set before it. The
    // user origin is set so that a test can see whether imported sheets take it over. Success is
    // expected even where an import inside the sheet is refused.
    ZuPtr<CSSStyleSheet> load(const std::string& path, Formatter* formatter)
    {
        auto sheet = makeZu<CSSStyleSheet>();
        sheet->formatter = formatter;
        sheet->cascadingOrigin = StyleSheet::ORIGIN_USER;
        sheet->href = UnicodeString::fromUTF8(path);
        EXPECT_TRUE(sheet->load(false, {}));
        return sheet;
    }
};

TEST_F(SheetFolder, ImportsLoadRelativeToTheImportingSheet)
{
    // b.css exists only in "inner", so the import in a.css succeeds only if it is resolved against
    // a.css and not against main.css.
    write("inner/b.css", "b{c:d}");
    write("inner/a.css", "@import 'b.css'; a{x:y}");
    const std::string main = write("main.css", "@import url(inner/a.css);");
    Reporter reporter;
    auto sheet = load(main, reporter.formatter.get());
    EXPECT_TRUE(reporter.codes().empty());
    auto* outer = static_cast<CSSImportRule*>(sheet->cssRules->item(0));
    ASSERT_TRUE(outer->styleSheet);
    EXPECT_EQ(outer->styleSheet->cascadingOrigin, StyleSheet::ORIGIN_USER);
    EXPECT_EQ(outer->styleSheet->getParentStyleSheet(), sheet.get());
    auto* inner = static_cast<CSSImportRule*>(outer->styleSheet->cssRules->item(0));
    ASSERT_TRUE(inner->styleSheet);
    EXPECT_EQ(utf8(inner->styleSheet->getCssText()), "b {c: d;}\n");
    EXPECT_TRUE(CSSStyleSheet::checkCSSStyleSheet(UnicodeString::fromUTF8(main)));
    // An empty file exists and can be read, yet it does not pass as a style sheet.
    EXPECT_FALSE(CSSStyleSheet::checkCSSStyleSheet(UnicodeString::fromUTF8(write("empty.css", ""))));
}

// A `style` element's sheet has no URI of its own: its imports resolve against the element's base URI, which
// xml:base (and HTML's base element) can move away from the document's.
TEST_F(SheetFolder, ImportsOfAnElementsSheetResolveAgainstItsBase)
{
    write("inner/b.css", "b{c:d}");
    auto document = makeZu<ZuCommonNS::ZuDocument>();
    document->setBaseUri(UnicodeString::fromUTF8("file://" + (m_folder / "doc.xml").string()));
    ZuPtr<ZuCommonNS::ZuElement> root = document->createElementNS(ZuCommonNS::ZuName(), ZuCommonNS::ZuName(u"doc"));
    document->appendChild(root.get());
    // With the document at doc.xml, 'b.css' alone would mean a file beside it, which does not
    // exist. The base "inner/" on the root must reach the style element below it for the import to
    // be found.
    root->setAttributeNS(ZuCommonNS::name::ns_xml, ZuCommonNS::ZuName(u"xml"), ZuCommonNS::name::base,
                         ZuCommonNS::ZuValue(UnicodeString(u"inner/")));
    ZuPtr<ZuCommonNS::ZuElement> style = document->createElementNS(ZuCommonNS::ZuName(), ZuCommonNS::ZuName(u"style"));
    root->appendChild(style.get());

    Reporter reporter;
    auto sheet = makeZu<CSSStyleSheet>();
    // The owner has to be set before the text, because setCssText loads the imports while it
    // parses; afterwards the base would come too late.
    sheet->ownerNode = style.get();
    sheet->formatter = reporter.formatter.get();
    sheet->setCssText(reporter.formatter.get(), u"@import 'b.css';");
    ASSERT_TRUE(sheet->cssRules);
    auto* import = static_cast<CSSImportRule*>(sheet->cssRules->item(0));
    ASSERT_TRUE(import->styleSheet);
    EXPECT_EQ(utf8(import->styleSheet->getCssText()), "b {c: d;}\n");
    EXPECT_TRUE(reporter.codes().empty());
}

TEST_F(SheetFolder, ImportCyclesAreRefused)
{
    write("a.css", "@import 'b.css'; a{x:y}");
    write("b.css", "@import 'a.css'; b{x:y}");
    Reporter reporter;
    auto sheet = load(write("main.css", "@import 'a.css';"), reporter.formatter.get());
    const auto codes = reporter.codes();
    // One refused import gives two codes: first the reason, for which a cycle shares the limit's
    // code, then the failed load of the import.
    EXPECT_EQ(codes, (std::vector<unsigned>{code(Code::CssLimitReached), code(Code::CssCannotLoadStyleSheet)}));
    // main imports a, a imports b, b's import of a is refused.
    auto* a = static_cast<CSSImportRule*>(sheet->cssRules->item(0))->styleSheet.get();
    auto* b = static_cast<CSSImportRule*>(a->cssRules->item(0))->styleSheet.get();
    ASSERT_TRUE(b);
    EXPECT_FALSE(static_cast<CSSImportRule*>(b->cssRules->item(0))->styleSheet);
}

TEST_F(SheetFolder, ImportDepthAndCountAreCapped)
{
    // The files are d0 to d29, and d29 imports a d30 that is never written. A chain followed to
    // its end would report a failed load first, so the limit as first code shows that the depth
    // cap stopped it earlier.
    for (int i = 0; i < 30; ++i)
        write("d" + std::to_string(i) + ".css", "@import 'd" + std::to_string(i + 1) + ".css'; a{x:y}");
    Reporter reporter;
    load(write("deep.css", "@import 'd0.css';"), reporter.formatter.get());
    auto codes = reporter.codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes[0], code(Code::CssLimitReached));

    write("leaf.css", "a{x:y}");
    std::string many;
    // The same leaf is imported again and again, and each import counts. Exactly the 5 beyond the
    // maximum must be refused, so the imports of deep.css, loaded before, may not count towards
    // this sheet.
    for (int i = 0; i < CSSStyleSheet::s_maxImports + 5; ++i)
        many += "@import 'leaf.css';\n";
    load(write("many.css", many), reporter.formatter.get());
    codes = reporter.codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), code(Code::CssLimitReached)), 5);
}

TEST_F(SheetFolder, FileAccessLimitRefusesSheetsOutsideTheDocumentFolder)
{
    write("outside.css", "o{x:y}");
    write("inner/in.css", "i{x:y}");
    const std::string main = write("inner/main.css", "@import 'in.css'; @import '../outside.css';");
    const ZuCommonNS::ZuUri document(UnicodeString::fromUTF8((m_folder / "inner" / "doc.html").string()));
    // The limit holds as long as this object lives, here to the end of the test, so it covers both
    // loads below. doc.html is never written; its address just marks "inner" as the permitted
    // folder, with main.css and in.css inside it.
    ZuCommonNS::ZuFileGate::Scope scope(
        ZuCommonNS::ZuFileAccess(ZuCommonNS::ZuFileAccessMode::DescendantOrSelf, document));
    Reporter reporter;
    auto sheet = load(main, reporter.formatter.get());
    EXPECT_TRUE(static_cast<CSSImportRule*>(sheet->cssRules->item(0))->styleSheet);
    EXPECT_FALSE(static_cast<CSSImportRule*>(sheet->cssRules->item(1))->styleSheet);
    EXPECT_EQ(reporter.codes(),
              (std::vector<unsigned>{code(Code::CannotAccessFile), code(Code::CssCannotLoadStyleSheet)}));

    // Built by hand because the load() helper expects success. A sheet loaded directly reports
    // just the denied access; the second code above belongs to the import rule.
    auto refused = makeZu<CSSStyleSheet>();
    refused->formatter = reporter.formatter.get();
    refused->href = UnicodeString::fromUTF8((m_folder / "outside.css").string());
    EXPECT_FALSE(refused->load(false, {}));
    EXPECT_EQ(reporter.codes(), (std::vector<unsigned>{code(Code::CannotAccessFile)}));
}

TEST(Limits, DeepNestingIsRefusedWithAnError)
{
    for (const char* open : {"(", "[", "{", "f(", "@media print {"}) {
        std::string css = "a{b:c} x{y:";
        // None of the 5000 openings is closed. The complete rule "a{b:c}" stands before them, so
        // it must survive the refusal, which is why at least one rule is expected at the end.
        for (int i = 0; i < 5000; ++i)
            css += open;
        Reporter reporter;
        auto sheet = sheetOf(UnicodeString::fromUTF8(css), reporter.formatter.get());
        const auto codes = reporter.codes();
        EXPECT_NE(std::find(codes.begin(), codes.end(), code(Code::CssLimitReached)), codes.end()) << open;
        ASSERT_TRUE(sheet->cssRules) << open;
        EXPECT_GE(sheet->cssRules->getLength(), 1) << open;
    }
}

TEST(Limits, ThousandFailedRulesEndTheSheetWithAReport)
{
    std::string css = "a{b:c}";
    // Each stray "}" is a rule that fails, and 1100 of them go past the limit of a thousand. The
    // limit must be reported once, not again for the remaining ones, and the valid rule z after
    // them must be missing, since parsing has ended.
    for (int i = 0; i < 1100; ++i)
        css += " }";
    css += " z{y:x}";
    Reporter reporter;
    auto sheet = sheetOf(UnicodeString::fromUTF8(css), reporter.formatter.get());
    const auto codes = reporter.codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), code(Code::CssLimitReached)), 1);
    EXPECT_EQ(utf8(sheet->getCssText()), "a {b: c;}\n");
}

} // namespace

namespace {

// A long sheet of nested rules is read whole, every rule kept. How its parsing time grows is measured by the
// rule-index benchmark.
TEST(Limits, ALongSheetOfNestedRulesIsReadWhole)
{
    std::string css;
    const int rules = 10000;
    for (int i = 0; i < rules; ++i)
        css += "@media print { p.c" + std::to_string(i) + " > a[href] { margin: 1pt 2pt; color: rgb(1,2,3) } }\n";
    auto sheet = sheetOf(UnicodeString::fromUTF8(css));
    // The length counts the @media rules at the top level, not the style rule inside each. 10000
    // is far beyond the count of failed rules that ends a sheet, so good rules must not count
    // towards that limit.
    EXPECT_EQ(sheet->cssRules->getLength(), rules);
}

} // namespace
