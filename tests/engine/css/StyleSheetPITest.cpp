/*
 * Checks how style sheet records are read from xml-stylesheet instructions and HTML links, then
 * filtered, ordered and handed to a formatter. Most results are compared as one string of hrefs,
 * so a single check covers both which records were kept and their order. The folder tests write
 * real documents, since their calls take the document's path and relative sheets are looked up
 * from it. Two of them run under a file access scope with a formatter that only notes the sheets
 * it is given.
 */
#include "css/StyleSheetPI.h"

#include "CssSheetFixture.h"
#include "TestFolder.h"
#include "common/ZuFileGate.h"
#include "common/ZuNames.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace GyrEngine;
using namespace GyrEngine::testing_css;
using ZuCommonNS::makeZu;
using ZuCommonNS::ZuUri;
using Valid = StyleSheetPI::SortParam::ValidStyleSheetType;

namespace {

// Builds a record without the parser. Each one is typed text/css, which is why sorting with
// NOT_CSS later leaves nothing. No order number is set here; a test that depends on it calls
// setOrder itself.
ZuPtr<StyleSheetPI> record(const char16_t* title, bool alternate, const char16_t* href = u"a.css")
{
    auto r = makeZu<StyleSheetPI>();
    r->setHref(href);
    r->setType(u"text/css");
    r->setTitle(title);
    r->setAlternate(alternate);
    return r;
}

// Joins the hrefs with single spaces in list order, as in "a.css c.css"; an empty list gives an
// empty string.
std::string hrefs(const StyleSheetPI::List& list)
{
    std::string out;
    for (const auto& r : list)
        out += (out.empty() ? "" : " ") + utf8(r->href);
    return out;
}

TEST(StyleSheetInstructions, PseudoAttributesOfOneInstruction)
{
    // Both quote styles are accepted, and the unknown name "other" does not spoil the rest. Media
    // and charset come back in lower case and TEXT/CSS still counts as CSS, while the title keeps
    // its case.
    auto r = StyleSheetPI::parseStyleSheetPI(u"href=\"a.css\" type='TEXT/CSS' title=\"T\" media=\"Print\" "
                                             u"charset=\"UTF-8\" alternate=\"YES\" other=\"x\"");
    ASSERT_TRUE(r);
    EXPECT_EQ(utf8(r->href), "a.css");
    EXPECT_TRUE(r->isCSS());
    EXPECT_EQ(utf8(r->title), "T");
    EXPECT_EQ(utf8(r->media), "print");
    EXPECT_EQ(utf8(r->charset), "utf-8");
    EXPECT_TRUE(r->alternate);
    // An href is required: without one there is no record, so callers must test the result. The
    // value of alternate is read too, so 'no' is not taken as true just because the name is
    // present.
    EXPECT_FALSE(StyleSheetPI::parseStyleSheetPI(u"type=\"text/css\""));
    EXPECT_FALSE(StyleSheetPI::parseStyleSheetPI(u"href='a.css' alternate='no'")->alternate);
    EXPECT_FALSE(StyleSheetPI::parseStyleSheetPI(UnicodeString()));
}

TEST(StyleSheetInstructions, OnlyInstructionsBeforeTheRootAndLinksInTheHead)
{
    // Only a.css survives: alt.css is an alternate without a title, the third instruction has no
    // href, and late.css comes after the root element has opened.
    std::istringstream xml("<?xml-stylesheet href='a.css' type='text/css'?>"
                           "<?xml-stylesheet href='alt.css' alternate='yes'?>"
                           "<?xml-stylesheet type='text/css'?><doc><?xml-stylesheet href='late.css'?></doc>");
    StyleSheetPI::List all;
    ASSERT_TRUE(StyleSheetPI::getAllStyleSheetPI(xml, nullptr, u"xml", &all, Valid::ANY, {}, nullptr));
    EXPECT_EQ(hrefs(all), "a.css");

    // The same rules for links: b.css is an untitled alternate and is dropped, while c.css has a
    // title and stays. The words in rel may come in either order. A link without href or one in
    // the body makes no record.
    std::istringstream html("<html><head><link rel='stylesheet' href='a.css'>"
                            "<link rel='stylesheet'><link rel='stylesheet alternate' href='b.css'>"
                            "<link rel='alternate stylesheet' title='X' href='c.css'></head>"
                            "<body><link rel='stylesheet' href='late.css'></body></html>");
    // The list still holds a.css from the XML run. The result has a.css once, so the call replaces
    // the contents of the list and does not append.
    ASSERT_TRUE(StyleSheetPI::getAllStyleSheetPI(html, nullptr, u"html", &all, Valid::ANY, {}, nullptr));
    EXPECT_EQ(hrefs(all), "a.css c.css");
    EXPECT_TRUE(all[1]->alternate);
    EXPECT_TRUE(all[0]->isStyleSheetLink);
}

TEST(StyleSheetInstructions, PersistentPreferredAndAlternateSheets)
{
    // With no title asked for, the first titled sheet that is not an alternate sets the preferred
    // title: A, so a1 and a2 stay and b goes. The untitled sheet is kept whichever title is
    // chosen.
    StyleSheetPI::List all = {record(u"A", false, u"a1"), record(u"B", false, u"b"), record(u"A", false, u"a2"),
                              record(u"", false, u"persistent"), record(u"C", true, u"c")};
    StyleSheetPI::List out;
    StyleSheetPI::sortStyleSheetPIs(&all, &out, Valid::ANY, {}, {}, {});
    EXPECT_EQ(hrefs(out), "persistent a1 a2");
    // Asking for B replaces the preferred title, so both A sheets drop out. The input list is
    // reused from call to call, and b is still found in it after the first call left it out.
    StyleSheetPI::sortStyleSheetPIs(&all, &out, Valid::ANY, u"B", {}, {});
    EXPECT_EQ(hrefs(out), "b persistent");
    // An alternate sheet is used only when its title is asked for, and it then comes after the
    // untitled one.
    StyleSheetPI::sortStyleSheetPIs(&all, &out, Valid::ANY, u"C", {}, {});
    EXPECT_EQ(hrefs(out), "persistent c");
    StyleSheetPI::sortStyleSheetPIs(&all, &out, Valid::NOT_CSS, {}, {}, {});
    EXPECT_EQ(hrefs(out), "");
}

TEST(StyleSheetInstructions, OrderingWeighsTypeTitleAlternateAndOrder)
{
    // These are declared before the records that receive their addresses, so they outlive them.
    StyleSheetPI::SortParam cssOnly{Valid::CSS_ONLY, {}};
    StyleSheetPI::SortParam any{Valid::ANY, {}};
    auto first = record(u"", false);
    auto second = record(u"", false);
    first->setOrder(1);
    second->setOrder(2);
    // The same pair with the same order numbers gives opposite answers under the two parameters.
    // Only the left record needs one: second never gets any.
    first->setSortParam(&cssOnly);
    EXPECT_TRUE(first->less(second.get()));
    first->setSortParam(&any);
    EXPECT_FALSE(first->less(second.get()));
    auto alternate = record(u"T", true);
    alternate->setSortParam(&any);
    EXPECT_TRUE(alternate->less(first.get()));
}

// Gives each test a folder with a "doc" subfolder, so that a sheet can lie beside the document or
// outside its folder.
class StyleSheetFolder : public TestFolder
{
protected:
    void SetUp() override
    {
        // The base goes first because m_folder is used right after it.
        TestFolder::SetUp();
        std::filesystem::create_directories(m_folder / "doc");
    }
    std::string write(const std::string& name, const std::string& text) { return writeFile(name, text).string(); }
};

TEST_F(StyleSheetFolder, TypesComeFromTheTargets)
{
    // Neither instruction states a type, so the targets must exist before the document is read.
    // The file rules.txt counts as CSS although its name does not say so.
    write("doc/sheet.xsl", "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'/>");
    write("doc/rules.txt", "a { color: red }");
    const std::string doc =
        write("doc/d.xml", "<?xml-stylesheet href='rules.txt'?><?xml-stylesheet href='sheet.xsl'?><d/>");
    std::ifstream in(doc);
    StyleSheetPI::List all;
    ASSERT_TRUE(
        StyleSheetPI::getAllStyleSheetPI(in, nullptr, u"xml", &all, Valid::ANY, UnicodeString::fromUTF8(doc), nullptr));
    // Stops here on a wrong count, before the list is indexed.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0]->isCSS());
    EXPECT_EQ(all[1]->type, ZuCommonNS::name::text_xsl);
}

// A document may not have a sheet outside its folder attached, nor opened to learn its type.
TEST_F(StyleSheetFolder, SheetsOutsideTheDocumentFolderAreNotAttached)
{
    struct Attaching : Formatter
    {
        Attaching() : Formatter(nullptr, false) {}
        // Notes the URI and attaches nothing, so the vector shows which sheets got through.
        void attachAuthorCSS(const ZuUri& uri, int, const UnicodeString&) override
        {
            attached.push_back(utf8(uri.toString()));
        }
        std::vector<std::string> attached;
    };
    write("outside.css", "o{x:y}");
    write("doc/in.css", "i{x:y}");
    const std::string doc = write("doc/d.xml", "<?xml-stylesheet href='in.css' type='text/css'?>"
                                               "<?xml-stylesheet href='../outside.css' type='text/css'?><d/>");
    // The scope must be alive during the call below. It is given the document itself, yet in.css
    // beside it is allowed, so the reach is counted from the document's folder.
    ZuCommonNS::ZuFileGate::Scope scope(
        ZuCommonNS::ZuFileAccess(ZuCommonNS::ZuFileAccessMode::DescendantOrSelf, ZuUri(UnicodeString::fromUTF8(doc))));
    auto formatter = makeZu<Attaching>();
    StyleSheetPI::applyCSSStyleSheetPI(formatter.get(), UnicodeString::fromUTF8(doc), UnicodeString::fromUTF8(doc), {},
                                       {});
    ASSERT_EQ(formatter->attached.size(), 1u);
    EXPECT_NE(formatter->attached[0].find("in.css"), std::string::npos);
    // The refused sheet is reported as an error on the formatter, and the allowed one stays
    // attached. The assertion comes first because popError needs an error to take.
    ASSERT_TRUE(formatter->hasError());
    EXPECT_EQ(formatter->popError().getCode(), static_cast<unsigned>(QmEngineErrorCode::CannotAccessFile));
}

// Only the instructions of a document's prologue make records that attaching needs: one read as HTML holds none.
TEST_F(StyleSheetFolder, OnlyAPrologueReadAsXmlHoldsInstructions)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool holds;
    };
    const Case cases[] = {
        {"d.xml", "<?xml-stylesheet href='a.css'?><d/>", true},
        {"d.xhtml", "<?xml-stylesheet href='a.css'?><html xmlns='http://www.w3.org/1999/xhtml'/>", true},
        {"none.xml", "<d><?xml-stylesheet href='a.css'?></d>", false},
        {"nohref.xml", "<?xml-stylesheet type='text/css'?><d/>", false},
        {"d.html", "<?xml-stylesheet href='a.css'?><html><head><link rel=stylesheet href=a.css></head></html>", false},
    };
    for (const Case& c : cases) {
        const std::string doc = write(std::string("doc/") + c.name, c.text);
        std::ifstream in(doc);
        EXPECT_EQ(StyleSheetPI::holdsStyleSheetPI(in, nullptr, u"", UnicodeString::fromUTF8(doc)), c.holds) << c.name;
        // The stream stands at its start again.
        std::string first;
        // No case text contains a newline, so one getline reads the whole file. Had the stream
        // been left at its end, the string would stay empty and the comparison would fail.
        std::getline(in, first);
        EXPECT_EQ(first, c.text) << c.name;
    }
}

// The links of an HTML document are attached and checked as its head is formatted, not by the instructions'
// step, which finds no instruction there and attaches nothing.
TEST_F(StyleSheetFolder, TheLinksOfAnHtmlDocumentAreLeftToItsHead)
{
    struct Attaching : Formatter
    {
        Attaching() : Formatter(nullptr, false) {}
        void attachAuthorCSS(const ZuUri& uri, int, const UnicodeString&) override
        {
            attached.push_back(utf8(uri.toString()));
        }
        std::vector<std::string> attached;
    };
    write("outside.css", "o{x:y}");
    // The link points outside the folder on purpose. If this step tried it, the scope would refuse
    // it and leave an error, so the lack of one shows that the link was not even looked at.
    const std::string doc =
        write("doc/d.html", "<html><head><link rel=stylesheet href=../outside.css></head><body>x</body></html>");
    ZuCommonNS::ZuFileGate::Scope scope(
        ZuCommonNS::ZuFileAccess(ZuCommonNS::ZuFileAccessMode::DescendantOrSelf, ZuUri(UnicodeString::fromUTF8(doc))));
    auto formatter = makeZu<Attaching>();
    StyleSheetPI::applyCSSStyleSheetPI(formatter.get(), UnicodeString::fromUTF8(doc), UnicodeString::fromUTF8(doc),
                                       u"T", u"night");
    EXPECT_TRUE(formatter->attached.empty());
    EXPECT_FALSE(formatter->hasError());
    // The title and view mode are stored on the formatter even when no sheet is attached.
    EXPECT_EQ(formatter->m_preferredStyleSheetTitle, u"T");
    EXPECT_EQ(formatter->m_viewMode, u"night");
}

} // namespace
