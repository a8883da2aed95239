// The CSS formatters: what each type makes, the media of a run, the default and view-mode sheets, sheets that
// cannot be loaded or may not be read, and the start of a run on an HTML document.
#include "CssDocumentFixture.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "css/CSSRule.h"
#include "css/CSSStyleSheet.h"
#include "css/DisplayModel.h"
#include "css/MediaList.h"
#include "css/StyleSheetList.h"
#include "css/XhtmlDocument.h"
#include "css/XhtmlFormatter.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <cmath>
#include <cstdlib>

namespace GyrEngine::testing_css {
namespace {

using Code = QmEngineErrorCode;
using Type = Formatter::FormatterType;
namespace name = ZuCommonNS::name;

// Gives an enumerator the unsigned form that ZuError::getCode and the fixture's takeCodes are
// compared in, so expected and reported codes can stand in one EXPECT_EQ.
unsigned code(Code c)
{
    return static_cast<unsigned>(c);
}

// Each sheet of the document's list as "origin:file name" ("origin:-" for one without a file).
std::vector<std::string> sheetList(const XcssDocument* document)
{
    // The list order is kept, so a test that compares the result checks the cascade order as well
    // as which sheets are present.
    std::vector<std::string> sheets;
    for (const ZuPtr<StyleSheet>& entry : document->getStyleSheets()->items) {
        // Every entry has to be a CSSStyleSheet, since the cast pointer is used directly.
        const auto* sheet = zu_cast<CSSStyleSheet>(entry.get());
        const std::string href = utf8(sheet->href);
        const std::string file = href.empty() ? "-" : href.substr(href.rfind('/') + 1);
        // The origin appears as its number: in the lists expected below, 0 goes with html.css, 1
        // with author sheets and 2 with the user sheet.
        sheets.push_back(std::to_string(sheet->cascadingOrigin) + ":" + file);
    }
    return sheets;
}

TEST(CssFormatters, EveryCssTypeMakesTheHtmlFormatterWithItsDefaultSheet)
{
    // Four requested types lead to one formatter class. Each turn builds a new formatter, so an
    // error left by one type cannot show up under the next.
    for (const Type type : {Type::Auto, Type::Html, Type::Xhtml, Type::XmlCss}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(type, nullptr, false));
        auto* html = zu_cast<XhtmlFormatter>(formatter.get());
        ASSERT_NE(html, nullptr);
        // The formatter reports Html whatever was asked for, so the requested type, such as
        // XmlCss, cannot be read back from it.
        EXPECT_EQ(formatter->getFormatterType(), Type::Html);
        EXPECT_TRUE(formatter->getFODocument()->isA(XhtmlDocument::s_typeID));
        ASSERT_NE(html->getDefaultStyleSheet(), nullptr) << "html.css beside the library";
        // A loose lower bound: it shows that the rules of the sheet were really parsed, while
        // leaving room to edit html.css without touching this test.
        EXPECT_GT(html->getDefaultStyleSheet()->cssRules->getLength(), 20);
        EXPECT_FALSE(formatter->hasError())
            << "the default sheet reports nothing: " << utf8(formatter->getError().getMessage());
    }
    // The counterpart: an XSL-FO formatter is not even an XcssFormatter, so the cast gives null.
    auto fo = ZuPtr<Formatter>::adopt(Formatter::create(Type::XslFo, nullptr, false));
    EXPECT_EQ(zu_cast<XcssFormatter>(fo.get()), nullptr);
}

TEST(CssFormatters, ADefaultSheetThatCannotBeLoadedIsReported)
{
    ::setenv("KLQ70_64_DEFAULT_HTML_CSS", "/no/such/folder/html.css", 1);
    // The default sheet is loaded while the formatter is created, so the variable has to be set
    // before this call. It is cleared straight afterwards because the environment belongs to the
    // whole process and later tests need the real sheet.
    auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(Type::Html, nullptr, false));
    ::unsetenv("KLQ70_64_DEFAULT_HTML_CSS");
    // A failed load does not stop creation: the formatter exists, its default sheet is null and
    // the error waits to be collected.
    EXPECT_EQ(zu_cast<XhtmlFormatter>(formatter.get())->getDefaultStyleSheet(), nullptr);
    ASSERT_TRUE(formatter->hasError());
    const ZuCommonNS::ZuError error = formatter->popError();
    EXPECT_EQ(error.getCode(), code(Code::CssCannotLoadStyleSheet));
    EXPECT_NE(utf8(error.getMessage()).find("/no/such/folder/html.css"), std::string::npos);
}

// Checks both overloads of isMediaEnableForFormatter, the one for a single medium name and the one
// for a MediaList, against the formatter's cssMediaType setting.
TEST(CssFormatters, TheMediaOfARunComeFromTheOption)
{
    struct Case
    {
        const char16_t* option; // null: no formatter
        ZuName medium;
        bool applies;
    };
    // Without a formatter, print applies and screen does not. An empty option matches neither
    // print nor screen by default: print is refused, while "all" and the empty medium still apply.
    // Names in the option may be parted by a comma, a comma and a space, or a space alone.
    const Case cases[] = {
        {nullptr, name::print, true},
        {nullptr, name::screen, false},
        {nullptr, name::all, true},
        {u"", name::print, false},
        {u"", name::all, true},
        {u"", ZuName(), true},
        {u"print", name::print, true},
        {u"screen", name::print, false},
        {u"screen", name::screen, true},
        {u"print, screen", name::screen, true},
        {u"print screen", name::print, true},
        {u"print,screen", name::screen, true},
    };
    auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(Type::Html, nullptr, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option ? utf8(c.option) : std::string("no formatter"));
        // The setting stays on the shared formatter from one case to the next, so each case with
        // an option overwrites it; the cases without one never look at the formatter.
        if (c.option)
            formatter->getEffectiveSettings()->getFormatterSettings()->members().cssMediaType = c.option;
        const Formatter* asked = c.option ? formatter.get() : nullptr;
        EXPECT_EQ(XcssFormatter::isMediaEnableForFormatter(asked, c.medium), c.applies) << utf8(c.medium.toString());
    }
    // Set again so that the list checks do not depend on which case came last in the table.
    formatter->getEffectiveSettings()->getFormatterSettings()->members().cssMediaType = u"screen";
    // The cast picks the MediaList overload. A null list puts no limit on the medium, so it
    // applies.
    EXPECT_TRUE(XcssFormatter::isMediaEnableForFormatter(formatter.get(), static_cast<const MediaList*>(nullptr)));
    // One matching entry is enough: "print, screen" applies to a screen run, while a list with
    // print alone does not.
    EXPECT_TRUE(XcssFormatter::isMediaEnableForFormatter(formatter.get(), MediaList::create(u"print, screen").get()));
    EXPECT_FALSE(XcssFormatter::isMediaEnableForFormatter(formatter.get(), MediaList::create(u"print").get()));
}

TEST(CssFormatters, ViewModesAskForTheirRulesInAFixedOrder)
{
    // The option names night first, yet the vertical rule comes out first: the order is that of
    // viewModeCss and not that of the words.
    EXPECT_EQ(utf8(XhtmlFormatter::viewModeCss(u"night vertical")),
              ":root{writing-mode:vertical-rl}@page{background-color:black} :root{color:white}");
    EXPECT_EQ(utf8(XhtmlFormatter::viewModeCss(u"night")), "@page{background-color:black} :root{color:white}");
    // Matching is case-sensitive, so "Vertical" yields no rule, just as the unknown words in the
    // next check yield none.
    EXPECT_EQ(utf8(XhtmlFormatter::viewModeCss(u"Vertical")), "");
    EXPECT_EQ(utf8(XhtmlFormatter::viewModeCss(u"horizontal day")), "");
}

// Feeds sheets in through every route, in an order that differs from the cascade, and checks the
// list that startFormatting leaves behind.
TEST_F(CssDocumentFolder, SheetsJoinTheListInCascadeOrder)
{
    write("doc/user.css", "p{color:blue}");
    write("doc/author.css", "p{color:green}");
    write("doc/linked.css", "p{color:red}");
    make();
    // The view mode has to be in place before startFormatting, which adds its rules as a sheet of
    // their own.
    formatter->m_viewMode = u"night";
    XcssDocument* document = load("doc/page.html", "<html><head><link rel=stylesheet href='linked.css'>"
                                                   "<style>p{margin:0}</style></head><body><p>x</p></body></html>");
    // The user and author sheets are attached after the document has been loaded, yet they end up
    // before the document's own linked sheet in the list.
    formatter->attachUserCSS(ZuUri(UnicodeString::fromUTF8((m_folder / "doc/user.css").string())), false);
    formatter->attachAuthorCSS(ZuUri(UnicodeString::fromUTF8((m_folder / "doc/author.css").string())), 3, u"");
    formatter->startFormatting();
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    // In order: the default sheet, the user sheet, the attached author sheet, the view-mode rules,
    // the linked sheet and the style element. The view-mode sheet has no file and carries origin 0
    // like html.css, which tells it from the style element's "1:-".
    EXPECT_EQ(sheetList(document),
              (std::vector<std::string>{"0:html.css", "2:user.css", "1:author.css", "0:-", "1:linked.css", "1:-"}));
    // The sheet was attached by a plain path, but its address is kept as a file URL.
    EXPECT_EQ(utf8(formatter->m_userStyleSheetUri.toString()).substr(0, 7), "file://");
    const std::vector<ZuUri> external = formatter->getExternalCSSs();
    // Six sheets are listed and four have a file; the view-mode rules and the style element have
    // no address to report.
    ASSERT_EQ(external.size(), 4u);
    EXPECT_NE(utf8(external[0].toString()).find("html.css"), std::string::npos);
    EXPECT_NE(utf8(formatter->getExternalAuthorCSS().toString()).find("author.css"), std::string::npos);
}

TEST_F(CssDocumentFolder, AMissingLinkedSheetIsReportedAtTheLinkInTheDocument)
{
    load("doc/page.html", "<html><head>\n<title>t</title>\n<link rel=stylesheet href='gone.css'></head>"
                          "<body><p>x</p></body></html>");
    formatter->startFormatting();
    const std::vector<ZuCommonNS::ZuError> errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), code(Code::CssCannotLoadStyleSheet));
    EXPECT_EQ(errors[0].getLineNumber(), 3);
    // The error's address is the page holding the link, while the missing sheet is named in the
    // message.
    EXPECT_NE(utf8(errors[0].getUri()).find("page.html"), std::string::npos);
    EXPECT_NE(utf8(errors[0].getMessage()).find("gone.css"), std::string::npos);
}

TEST_F(CssDocumentFolder, AMissingImageIsReportedAtTheElementItIsShownFor)
{
    // A marker's list-style-image, a ::before's or a ::marker's image is generated: the report names the element
    // it is made for, as an <img> names its own tag.
    struct Case
    {
        const char* css;
        const char* body;
        int column;
    };
    // The column is where the tag of the reported element starts. In "<ul><li>item" the ul tag
    // fills columns 1 to 4, so the li stands at 5; img and p open their line and stand at 1.
    const Case cases[] = {
        {"", "<img src=gone.png>", 1},
        {"ul{list-style-image:url(gone.png)}", "<ul><li>item</li></ul>", 5},
        {"ul{list-style-image:url(gone.png);list-style-position:inside}", "<ul><li>item</li></ul>", 5},
        {"li::marker{content:url(gone.png)}", "<ul><li>item</li></ul>", 5},
        {"p::before{content:url(gone.png)}", "<p>text</p>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.css) + " " + c.body);
        // A new formatter for each case, so that sheets and errors of the previous case do not
        // carry over.
        make();
        load("doc/page.html",
             std::string("<html><head><style>") + c.css + "</style></head><body>\n\n" + c.body + "</body></html>");
        formatHeldPages();
        const std::vector<ZuCommonNS::ZuError> errors = takeErrors();
        // Exactly one error: a generated image must not be reported a second time when its marker
        // is laid out.
        ASSERT_EQ(errors.size(), 1u);
        // A position of 0 means that the message starts with these words, not merely that it
        // contains them.
        EXPECT_EQ(utf8(errors[0].getMessage()).find("Cannot read image"), 0u);
        EXPECT_EQ(errors[0].getLineNumber(), 3);
        EXPECT_EQ(errors[0].getColumnNumber(), c.column);
    }
}

TEST_F(CssDocumentFolder, SheetsADocumentNamesPassTheFileAccessLimit)
{
    write("outside.css", "p{color:red}");
    write("doc/inside.css", "p{color:green}");
    // The formatter is made by hand here because the access limit has to be set on it before load
    // reads the document.
    make();
    formatter->getEffectiveSettings()->getFormatterSettings()->members().descendantOrSelfFiles =
        FormatterSettings::FILE_ACCESS_BELOW_DOCUMENT;
    // The same outside sheet is named twice, by a link and by an import, so both routes are put to
    // the limit; inside.css lies in the document's folder and must still load.
    XcssDocument* document =
        load("doc/page.html", "<html><head><link rel=stylesheet href='../outside.css'>"
                              "<link rel=stylesheet href='inside.css'><style>@import '../outside.css';</style>"
                              "</head><body><p>x</p></body></html>");
    formatter->startFormatting();
    // The link and the import are refused once each, as outside the document's folder; neither is reported as a
    // sheet that cannot be loaded.
    const std::vector<unsigned> codes = takeCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), code(Code::CannotAccessFile)), 2) << codes.size();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), code(Code::CssCannotLoadStyleSheet)), 1)
        << "only the import, whose rule stays without its sheet";
    // The refused link leaves no entry at all. The style element keeps its entry although the
    // import inside it was refused.
    EXPECT_EQ(sheetList(document), (std::vector<std::string>{"0:html.css", "1:inside.css", "1:-"}));
}

// Shows how far startFormatting goes: the title is recorded, the head's sheets are attached and
// the body can be cascaded, all before nextPage is called.
TEST_F(CssDocumentFolder, TheStartFormatsTheHeadAndStandsAtTheBody)
{
    XcssDocument* document = load("doc/page.html", "<html><head><title> A \n  title </title>"
                                                   "<style>body{color:red}</style></head>"
                                                   "<body><p>text</p></body></html>");
    formatter->startFormatting();
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    Area* root = formatter->getAreaTree()->getAreaRoot();
    ASSERT_NE(root, nullptr);
    // Leading and trailing white space is dropped and each inner run, line break included, becomes
    // one space: " A \n  title " gives "A title".
    EXPECT_EQ(utf8(root->getDocumentInfo(name::title).toString()), "A title");
    XcssElement* body = document->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(utf8(body->getComputedProperty(FPName(name::color), nullptr).toCssText()), "#ff0000")
        << "the style element of the head is attached before the body is cascaded";
    EXPECT_EQ(find(u"html")->getDisplayModel()->getName(), name::root);
    EXPECT_TRUE(find(u"html")->isSupplementedBase());
    // The markup has no xml:base of its own; the start adds one that names the page, and
    // isSupplementedBase tells it from an attribute written in the source.
    EXPECT_NE(utf8(find(u"html")->getAttributeNS(name::ns_xml, name::base)).find("page.html"), std::string::npos);
}

TEST_F(CssDocumentFolder, AnHtmlDocumentInsideATopElementGivesItsTitleAndBody)
{
    // The document element is book, so title and body have to be found through the nested html
    // element, which is recognised here with the XHTML namespace on it.
    XcssDocument* document =
        load("doc/book.xml",
             "<book><html xmlns='http://www.w3.org/1999/xhtml'><head><title>The  wrapped\ntitle</title></head>"
             "<body><p>text</p></body></html></book>",
             Type::XmlCss);
    formatter->startFormatting();
    Area* root = formatter->getAreaTree()->getAreaRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(utf8(root->getDocumentInfo(name::title).toString()), "The wrapped title");
    ASSERT_NE(document->getBody(), nullptr);
    // Compares pointers: getBody returns the very element of the document, not a copy of it.
    EXPECT_EQ(document->getBody(), find(u"body"));
}

TEST_F(CssDocumentFolder, AnXslFoDocumentUnderTheHtmlFormatterIsFormattedAsXslFo)
{
    XcssDocument* document =
        load("doc/page.fo",
             "<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'><fo:layout-master-set>"
             "<fo:simple-page-master master-name='p'><fo:region-body/></fo:simple-page-master>"
             "</fo:layout-master-set><fo:page-sequence master-reference='p'><fo:flow flow-name='xsl-region-body'>"
             "<fo:block>x</fo:block></fo:flow></fo:page-sequence></fo:root>",
             Type::XmlCss);
    // The elements of such a document are FObjects that deny being CSS, even though the formatter
    // holding them is the HTML one.
    auto* root = zu_cast<FObject>(document->getDocumentElement());
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->isCSS());
    formatter->startFormatting();
    // The default sheet is still listed, but nothing is added for a document that brings no
    // sheets.
    EXPECT_EQ(sheetList(document), std::vector<std::string>{"0:html.css"});
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    // Getting a page shows that the page masters and the flow were really processed, not only
    // accepted without an error.
    EXPECT_NE(formatter->nextPage(), nullptr);
}

TEST(CssFormatters, AStartWithoutADocumentFails)
{
    auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(Type::Html, nullptr, false));
    // This failure is thrown, unlike a missing sheet, which is queued on the formatter and lets
    // the run go on. FAIL is reached only if startFormatting returns normally.
    try {
        formatter->startFormatting();
        FAIL() << "a start without a document element throws";
    } catch (const ZuCommonNS::ZuError& error) {
        EXPECT_EQ(error.getCode(), code(Code::StartFormattingFailure));
        EXPECT_NE(utf8(error.getMessage()).find("Document is not loaded."), std::string::npos);
    }
}

} // namespace
} // namespace GyrEngine::testing_css

namespace GyrEngine::testing_css {
namespace {

TEST_F(CssDocumentFolder, TheDefaultSheetStylesHtmlElementsOnly)
{
    load("doc/page.html", "<html><body><h1>Head</h1><p>x</p><pre>code</pre><li>item</li></body></html>");
    formatter->startFormatting();
    // startFormatting stops at the body, so the elements below it are cascaded by hand here; the
    // display model is read only after applyCssRules has run.
    const auto displayOf = [this](const char16_t* local) {
        XcssElement* element = find(local);
        element->applyCssRules(false, true);
        return utf8(element->getDisplayModel()->getName().toString());
    };
    EXPECT_EQ(displayOf(u"h1"), "block");
    EXPECT_EQ(displayOf(u"li"), "list-item");
    // Reads what the displayOf call for h1 has already cascaded, so it has to stay after that
    // call.
    EXPECT_EQ(utf8(find(u"h1")->getExplicitProperty(FPName(ZuCommonNS::name::font_weight)).toString()), "bold");
    // The pre element has not been through displayOf and needs its own cascade before its font
    // family can be read.
    find(u"pre")->applyCssRules(false, true);
    EXPECT_EQ(utf8(find(u"pre")->getExplicitProperty(FPName(ZuCommonNS::name::font_family)).toString()), "monospace");
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});

    // Dropping the formatter makes load create a new one for the type it is given; otherwise the
    // HTML formatter and its state would be used again.
    formatter = nullptr;
    load("doc/page.xml", "<?xml-stylesheet href='mine.css'?><doc><h1>Head</h1><p>x</p></doc>", Type::XmlCss);
    formatter->startFormatting();
    XcssElement* heading = find(u"h1");
    heading->applyCssRules(false, true);
    // The name h1 is the same, but without the XHTML namespace the default sheet's rule does not
    // match and display keeps its initial value, inline.
    EXPECT_EQ(utf8(heading->getDisplayModel()->getName().toString()), "inline")
        << "an XML document's elements are not HTML's";
}

} // namespace
} // namespace GyrEngine::testing_css

namespace GyrEngine::testing_css {
namespace {

TEST_F(CssDocumentFolder, PresentationalAttributesOfOrdinaryHtmlReportNothing)
{
    // Mixes quoted, unquoted and valueless attributes, as in everyday pages, so that the mapping
    // to properties is tried on each form.
    load("doc/page.html", "<html><body text=black bgcolor=white><table border=1 cellpadding=2><tr>"
                          "<td colspan=2 rowspan=3 nowrap align=right valign=top>a</td></tr></table>"
                          "<ol start=3 type=a><li value=5>x</li></ol><font color=red size=+2 face=monospace>r</font>"
                          "<p dir=rtl align=center>p</p><img width=40 height=20 alt=\"\">"
                          "<table width=80 cellspacing=3><tr><th>h</th></tr></table></body></html>");
    formatter->startFormatting();
    // Walks the whole tree in document order, so a parent is cascaded and refined before its
    // children inherit from it. Nodes that are not elements, such as text, fail the cast and are
    // skipped.
    for (ZuCommonNS::ZuNode* node = formatter->getFODocument()->getDocumentElement(); node;
         node = testing::nextInDocument(node)) {
        if (auto* element = zu_cast<XcssElement>(node)) {
            element->applyCssRules(false, true);
            element->refine();
        }
    }
    // The codes are taken after the walk, because an attribute value is turned into a property,
    // and could be reported, only when its element is cascaded and refined.
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    EXPECT_EQ(find(u"td")->getComputedProperty(fp::number_columns_spanned, nullptr).getIntegerValue(), 2);
    EXPECT_EQ(find(u"td")->getComputedProperty(fp::number_rows_spanned, nullptr).getIntegerValue(), 3);
    EXPECT_EQ(utf8(find(u"font")->getComputedProperty(FPName(ZuCommonNS::name::color), nullptr).toCssText()),
              "#ff0000");
    // The p stands in the body without a size of its own, so it serves as the measure; only the
    // direction is checked, not the exact step.
    EXPECT_GT(float(ZuLength(find(u"font")->getComputedProperty(fp::font_size, nullptr))),
              float(ZuLength(find(u"p")->getComputedProperty(fp::font_size, nullptr))))
        << "size +2 is two steps above the body's";
    EXPECT_NE(utf8(find(u"font")->getComputedProperty(fp::font_family, nullptr).toString()).find("monospace"),
              std::string::npos);
    // Sizes are pixels; a table's cell padding reaches its cells.
    EXPECT_FLOAT_EQ(float(ZuLength(find(u"img")->getComputedProperty(fp::width, nullptr))), 30.0f);
    // A pixel is three quarters of a point: 20 pixels make 15 points, as 40 make the 30 above.
    EXPECT_FLOAT_EQ(float(ZuLength(find(u"img")->getComputedProperty(fp::height, nullptr))), 15.0f);
    // The padding comes from the table's cellpadding=2, which makes 2 × 0.75 = 1.5 points; the th
    // below is in a table without the attribute and gets one pixel, 0.75.
    EXPECT_FLOAT_EQ(float(ZuLength(find(u"td")->getComputedProperty(fp::padding_left, nullptr))), 1.5f);
    EXPECT_FLOAT_EQ(float(ZuLength(find(u"th")->getComputedProperty(fp::padding_left, nullptr))), 0.75f)
        << "a table without cellpadding keeps the default";
}

} // namespace
} // namespace GyrEngine::testing_css

namespace GyrEngine::testing_css {
namespace {

TEST_F(CssDocumentFolder, ASheetNamedWithoutALineIsReportedAsTheSheet)
{
    // The document is still being read, as it is when the host attaches the sheets its instructions name.
    make(Type::XmlCss);
    // The 20000 spaces before the end tag keep the parser from finishing in one go, so that the
    // document is still loading when the sheet is attached.
    const std::string path = write("doc/page.xml", "<doc>\n<p>x</p>\n" + std::string(20000, ' ') + "</doc>");
    formatter->loadDocument(UnicodeString::fromUTF8("file://" + path));
    // Guards the premise: once the document were read to its end, the checks below would no longer
    // cover the case they are meant for.
    ASSERT_TRUE(formatter->getFODocument()->isLoading());
    // The line given is -1, meaning that no place in the document names this sheet; it must reach
    // the error unchanged.
    formatter->attachAuthorCSS(ZuUri(UnicodeString::fromUTF8((m_folder / "doc/gone.css").string())), -1, u"");
    const std::vector<ZuCommonNS::ZuError> errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getCode(), code(Code::CssCannotLoadStyleSheet));
    EXPECT_EQ(errors[0].getLineNumber(), -1) << "not the place where the parser stands";
    EXPECT_EQ(errors[0].getColumnNumber(), -1);
    // With no line to point at, the address is that of the sheet itself, whereas an error for a
    // link element carries the page's address.
    EXPECT_NE(utf8(errors[0].getUri()).find("gone.css"), std::string::npos);
}

} // namespace
} // namespace GyrEngine::testing_css

namespace GyrEngine::testing_css {
namespace {

// The gap between an outside marker and its item's text, in points: the start of the first text area of the
// item's line after the marker's box ends.
float markerGap(const Area* area)
{
    // Searches depth first and returns the first match in tree order.
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        // An inline viewport followed by a sibling is taken for the marker's box, and that sibling
        // for the text; a viewport that comes last is searched like any other area.
        if (child->getAreaName() == ZuCommonNS::name::InlineViewport && child->getNextSiblingArea()) {
            const Area* text = child->getNextSiblingArea();
            // Both positions are start edges, so the marker's extent is added to find its end. A
            // marker at -15 that is 10 wide ends at -5, and text at 0 gives a gap of 5.
            return float(text->getPosition(QmSide(QmSide_start))) -
                   (float(child->getPosition(QmSide(QmSide_start))) + child->getIPDimValue());
        }
        // NaN stands for "nothing found here". Zero would not do, since a marker that touches its
        // text has a gap of exactly 0.
        if (const float gap = markerGap(child); !std::isnan(gap))
            return gap;
    }
    // This value has to be NaN for the isnan test in the calling level to go on to the next
    // sibling.
    return ZuLength::autoLength();
}

TEST_F(CssDocumentFolder, AnOutsideMarkerStandsHalfAnEmBeforeItsItemsText)
{
    // The font size is 10 points, so half an em is the 5 points expected below. The first gap
    // found is the bullet's; the numbered list is formatted too, but its gap is not measured.
    const std::vector<PageViewportArea*> pages =
        formatHtml("body { font: 10pt/20pt serif }", "<ul><li>Bullet</li></ul><ol><li>First</li></ol>");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(markerGap(pages[0]), 5.0f, 0.01f) << "a marker glued to the text read as one word";
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
}

} // namespace
} // namespace GyrEngine::testing_css

namespace GyrEngine::testing_css {
namespace {

// A second pass starts knowing where the first put every id, so that references to later pages are right at once.
TEST_F(CssDocumentFolder, TheSecondPassStartsWithTheFirstPassesIds)
{
    // The rule for p + p puts the second paragraph on a second page, so its id becomes known only
    // after the first page has been made.
    load("doc/page.html", "<html><head><style>@page { size: 200pt 200pt } p + p { page-break-before: always }"
                          "</style></head><body><p>one</p><p id=far>far</p></body></html>");
    formatter->prepareTwoPassFormatting(1);
    formatter->startFormatting();
    // Draws pages until none is left; the guard ends the loop after ten, so a formatter that never
    // runs out of pages cannot hang the test.
    for (int guard = 0; guard < 10 && formatter->nextPage(); ++guard) {
    }
    // The first pass must have recorded the id, or there would be nothing for the second one to
    // start with.
    ASSERT_NE(formatter->getAreaFromID(ZuName(u"far")), nullptr);
    // The pass number is given before startFormatting, and no page is drawn afterwards, so an id
    // found now can only come from the first pass.
    formatter->prepareTwoPassFormatting(2);
    formatter->startFormatting();
    EXPECT_NE(formatter->getAreaFromID(ZuName(u"far")), nullptr) << "before any page of the second pass";
}

} // namespace
} // namespace GyrEngine::testing_css

namespace GyrEngine::testing_css {
namespace {

// A table's border attribute borders it and its cells, unless it is 0.
TEST_F(CssDocumentFolder, ATableWithBorderZeroHasNoBorders)
{
    struct Case
    {
        const char* attribute;
        bool bordered;
    };
    // The attribute without a value counts as a border, the same as border=1; only an explicit 0
    // removes it.
    for (const Case& c : {Case{"border=0", false}, Case{"border=1", true}, Case{"border", true}}) {
        formatter = nullptr;
        load("doc/page.html",
             std::string("<html><body><table ") + c.attribute + "><tr><td>x</td></tr></table></body></html>");
        formatter->startFormatting();
        // Cascaded from the outside in, because the border of the cell depends on its table.
        for (const char16_t* local : {u"table", u"tr", u"td"})
            find(local)->applyCssRules(false, true);
        const auto style = [this](const char16_t* local) {
            return find(local)->getComputedProperty(fp::border_top_style, nullptr).getNameValue();
        };
        // Compares two booleans, so one line covers both outcomes: some border style where one is
        // expected, and none where it is not.
        EXPECT_EQ(style(u"table") != name::none, c.bordered) << c.attribute;
        EXPECT_EQ(style(u"td") != name::none, c.bordered) << c.attribute;
    }
}

} // namespace
} // namespace GyrEngine::testing_css
