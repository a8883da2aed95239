// HTML replayed into a document: implied elements, names, namespaces, places and character sets.
#include "DomFixtures.h"
#include "common/ZuCommonErrorCode.h"
#include "common/ZuError.h"
#include "common/ZuTreeIterator.h"
#include "common/ZuXmlUtil.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace domtest;
using ::testing::ElementsAre;

namespace {

// Gathers local names in the order the iterator enters the nodes, so a parent comes before its
// children. The root itself is in the list, text and comments are skipped, and repeated names
// stay, which lets callers check both order and number.
std::vector<std::string> elementNames(ZuNode* root)
{
    std::vector<std::string> names;
    ZuTreeIterator it(root, ZuTreeIterator::MODE_ENTERING);
    while (ZuNode* node = it.nextNode()) {
        if (node->isElement())
            names.push_back(utf8(node->getLocalName().toString()));
    }
    return names;
}

const ZuName& xhtml()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const ZuName space = name("http://www.w3.org/1999/xhtml");
    return space;
}

} // namespace

TEST(HtmlParse, ImpliedElementsLowerCaseNamesAndTheXhtmlNamespace)
{
    // The source writes no html, head or body tag, so those three come from the HTML parser. Tag
    // names are lower-cased (My-Box becomes my-box), but inside svg the HTML rules restore the
    // mixed case of foreignObject.
    ZuPtr<TestDocument> document = parseHtml("<TITLE>T</TITLE>\n<P CLASS=Intro>one<p>two\n<svg viewBox='0 0 1 1'>"
                                             "<foreignObject/></svg><My-Box><B>x</B></My-Box><b>y</b>");
    ZuElement* root = document->getDocumentElement();
    // Stops the test here on a null root, before it is dereferenced below.
    ASSERT_TRUE(root);
    EXPECT_THAT(elementNames(root),
                ElementsAre("html", "head", "title", "body", "p", "p", "svg", "foreignObject", "my-box", "b", "b"));
    EXPECT_EQ(root->getNamespaceUri(), xhtml());
    ZuElement* body = root->getChildNodeByName(name("body"));
    ZuElement* first = body->getChildNodeByName(name("p"));
    // The attribute name is lower-cased while its value keeps its capital letter.
    EXPECT_EQ(first->getAttributeNS(ZuName(), name("class")), UnicodeString(u"Intro"));
    // Lines count from 1, and the one newline before this paragraph follows the title.
    EXPECT_EQ(first->getSourceLineNumber(), 2);
    // The second p tag closes the first paragraph, so "two" is no part of its text.
    EXPECT_EQ(utf8(first->getInnerText()), "one");
    ZuElement* svg = body->getElementsByTagName(name("svg"))[0];
    EXPECT_EQ(svg->getNamespaceUri(), name("http://www.w3.org/2000/svg"));
    EXPECT_EQ(svg->getAttributeNS(ZuName(), name("viewBox")), UnicodeString(u"0 0 1 1"));
    EXPECT_TRUE(document->getParser()->isHTMLSyntax());
    EXPECT_FALSE(document->getParser()->isXHTMLSyntax());
}

TEST(HtmlParse, XhtmlReadAsXmlReportsXhtmlSyntax)
{
    // The same vocabulary read by the XML route: the two syntax flags swap their values compared
    // with the test above.
    ZuPtr<TestDocument> document = parse("<html xmlns='http://www.w3.org/1999/xhtml'><body/></html>");
    EXPECT_TRUE(document->getParser()->isXHTMLSyntax());
    EXPECT_FALSE(document->getParser()->isHTMLSyntax());
}

TEST(HtmlParse, TheCharacterSetComesFromTheMetaElementOrTheDefault)
{
    // The byte E9 is é in both ISO-8859-1 and windows-1252 but is not valid UTF-8 here. Getting C3
    // A9 back therefore shows that the named character set was used for decoding.
    const std::string latin1Text = "<p>caf\xE9</p>";
    ZuPtr<TestDocument> declared = parseHtml("<meta charset='ISO-8859-1'>" + latin1Text);
    EXPECT_EQ(utf8(declared->getDocumentElement()->getInnerText()), "caf\xC3\xA9");
    EXPECT_EQ(utf8(declared->getParser()->getEncoding()), "ISO-8859-1");

    // Without a meta element the default decides. Kind and default are set before loadText, since
    // that call does the parsing.
    ZuPtr<TestDocument> byDefault(new TestDocument());
    byDefault->getParser()->setDocumentKind(ZuXmlParser::DocumentKind::html);
    byDefault->getParser()->setDefaultHtmlCharset(UnicodeString(u"windows-1252"));
    byDefault->loadText(latin1Text, "mem:x.html");
    EXPECT_EQ(utf8(byDefault->getDocumentElement()->getInnerText()), "caf\xC3\xA9");

    ZuPtr<TestDocument> unknown = parseHtml("<meta charset='no-such-set'><p>x</p>");
    EXPECT_EQ(utf8(unknown->getDocumentElement()->getInnerText()), "x");
    // A fatal check, because the next line indexes the first message and needs it to exist.
    ASSERT_EQ(unknown->getParser()->getMessages().size(), 1u);
    EXPECT_TRUE(unknown->getParser()->getMessages()[0].isWarning());
}

TEST(HtmlParse, DeepNestingIsRefusedBeforeTheHtmlParserSeesIt)
{
    std::string html;
    for (int i = 0; i < 1'000'000; ++i)
        html += "<div>";
    try {
        parseHtml(html);
        // Reached when parseHtml returns normally; FAIL records the failure and leaves the test.
        FAIL() << "no error";
    } catch (const ZuError& error) {
        EXPECT_EQ(error.getCode(), ZU_ERROR_XML_TOO_DEEP);
        EXPECT_EQ(error.getLineNumber(), 1);
    }
    // Many paragraphs and list items that HTML closes by itself are no nesting at all; their events, handed over
    // in many batches, each reach the document once and in order.
    std::string flat;
    std::string words;
    for (int i = 0; i < 5000; ++i) {
        // Each li tag closes the li before it together with the paragraph opened inside that one,
        // so the depth stays small however long the input grows.
        flat += "<p>p" + std::to_string(i) + "<li>i" + std::to_string(i);
        words += "p" + std::to_string(i) + "i" + std::to_string(i);
    }
    ZuPtr<TestDocument> document = parseHtml(flat);
    ZuElement* body = document->getDocumentElement()->getChildNodeByName(name("body"));
    ASSERT_TRUE(body);
    // The expected text starts p0i0p1i1, so a lost, repeated or swapped event changes the
    // comparison.
    EXPECT_EQ(utf8(body->getInnerText()), words);
    EXPECT_EQ(body->getElementsByTagName(name("li")).size(), 5000u);
}

TEST(HtmlParse, ThePullParserFindsTheLinksOfTheHead)
{
    std::istringstream in("<!DOCTYPE html><html><head><meta http-equiv='Content-Language' content='ja'>"
                          "<link rel=stylesheet href=a.css><link rel=icon href=i.png></head><body><link href=b.css>");
    ZuPtr<ZuXmlParser> parser = ZuXmlUtil::createXmlParser();
    for (int feature : {0, 1, 2, 4, 9})
        parser->setFeature(feature);
    // The address has no .html ending, so the content type is stated here, before parse is called.
    parser->setContentInfo(UnicodeString(u"text/html"), UnicodeString(), UnicodeString());
    parser->parse(in, UnicodeString(u"mem:page"));
    std::vector<std::string> links;
    while (parser->next() != ZuXmlParser::EVENT_END_DOCUMENT) {
        // Leaving at the end of head keeps b.css, a link in the body, out of the list.
        if (parser->getEvent() == ZuXmlParser::EVENT_END_ELEMENT && parser->getLocalName() == name("head"))
            break;
        if (parser->getEvent() == ZuXmlParser::EVENT_START_ELEMENT && parser->getLocalName() == name("link"))
            links.push_back(utf8(parser->getAttributeValue(ZuName(), name("href"))));
    }
    EXPECT_THAT(links, ElementsAre("a.css", "i.png"));
    // The value comes from the Content-Language meta element, which the loop passed before it
    // stopped.
    EXPECT_EQ(utf8(parser->getDefaultLanguage()), "ja");
}

TEST(HtmlParse, AFileNamedHtmlIsReadAsHtml)
{
    // The process id keeps test processes running at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("gyr-page-" + std::to_string(::getpid()) + ".html");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load opens the file.
    std::ofstream(path) << "<p>one<p>two";
    ZuPtr<ZuDocument> document(new ZuDocument());
    // Neither a document kind nor a content type is given to this plain document.
    document->load(UnicodeString::fromUTF8(path.string()));
    std::filesystem::remove(path);
    EXPECT_TRUE(document->getParser()->isHTMLSyntax());
    EXPECT_THAT(elementNames(document->getDocumentElement()), ElementsAre("html", "head", "body", "p", "p"));
}

TEST(HtmlParse, TheTreeIsWholeWhereTheParserRebuiltOrMovedElements)
{
    // The parser's own tree is freed element by element as the document is built from it, and the source once
    // parsed: elements it cloned (misnested formatting), moved out of a table, or holds as a template's content keep
    // what they had, and those named by the source text their names.
    ZuPtr<TestDocument> document = parseHtml("<p id=a><b class=x>one<i lang=fr>two</b>three</i><!-- note -->four"
                                             "<X-Note>n</X-Note><svg><clipPath/></svg>"
                                             "<table><tr><td title=cell>in</td>out</table>"
                                             "<template><em dir=rtl>kept</em></template>");
    ZuElement* body = document->getDocumentElement()->getChildNodeByName(name("body"));
    ASSERT_TRUE(body);
    // The b ends while i is still open, so HTML closes i and opens a copy after the b: hence two i
    // entries. The tbody is implied, and the template's em is reached like an ordinary descendant.
    EXPECT_THAT(elementNames(body), ElementsAre("body", "p", "b", "i", "i", "x-note", "svg", "clipPath", "table",
                                                "tbody", "tr", "td", "template", "em"));
    // "out" stands before "in" because text placed directly in a table row is moved in front of
    // the table. The comment's "note" adds nothing.
    EXPECT_EQ(utf8(body->getInnerText()), "onetwothreefournoutinkept");
    const auto italics = body->getElementsByTagName(name("i"));
    ASSERT_EQ(italics.size(), 2u);
    // Both the original i and its copy must carry the attribute.
    for (const ZuPtr<ZuElement>& italic : italics)
        EXPECT_EQ(italic->getAttributeNS(ZuName(), name("lang")), UnicodeString(u"fr"));
    EXPECT_EQ(body->getElementsByTagName(name("td"))[0]->getAttributeNS(ZuName(), name("title")),
              UnicodeString(u"cell"));
    EXPECT_EQ(body->getElementsByTagName(name("em"))[0]->getAttributeNS(ZuName(), name("dir")), UnicodeString(u"rtl"));
}
