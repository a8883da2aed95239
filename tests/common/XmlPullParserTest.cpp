// The pull parser as the option-file and style-sheet readers use it, and reading only the root element.
#include "DomFixtures.h"
#include "common/ZuCommonErrorCode.h"
#include "common/ZuError.h"
#include "common/ZuXmlUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using namespace domtest;
using ::testing::ElementsAre;

namespace {

// Shared by three tests. The caller owns the stream, and the tests declare it before the parser,
// so it is destroyed after the parser and stays valid while events are pulled.
ZuPtr<ZuXmlParser> optionParser(std::istream& in)
{
    ZuPtr<ZuXmlParser> parser = ZuXmlUtil::createXmlParser();
    for (int feature : {0, 1, 2, 4, 9})
        parser->setFeature(feature);
    // The name given here comes back in errors: the malformed-input test expects it from getUri().
    parser->parse(in, UnicodeString(u"mem:options.xml"));
    return parser;
}

// "depth:event:name" for each start and end event, "text" for text.
std::vector<std::string> events(ZuXmlParser& parser)
{
    std::vector<std::string> seen;
    // In a read without errors isEnd() turns true once next() has delivered EVENT_END_DOCUMENT, so
    // the loop receives that event too. No branch matches it, and it passes without an entry.
    while (!parser.isEnd()) {
        const int event = parser.next();
        // Depth is asked for after next(), as it belongs to the event just delivered. The start
        // and end of one element give the same number, as in 4<css and 4>css, and an instruction
        // before the root gives 0.
        const std::string depth = std::to_string(parser.getDepth());
        if (event == ZuXmlParser::EVENT_START_ELEMENT)
            seen.push_back(depth + "<" + utf8(parser.getLocalName().toString()));
        else if (event == ZuXmlParser::EVENT_END_ELEMENT)
            seen.push_back(depth + ">" + utf8(parser.getLocalName().toString()));
        else if (event == ZuXmlParser::EVENT_TEXT)
            seen.push_back("'" + utf8(parser.getText()) + "'");
        else if (event == ZuXmlParser::EVENT_PROCESSING_INSTRUCTION)
            seen.push_back(depth + "?" + utf8(parser.getTarget()) + " " + utf8(parser.getText()));
    }
    return seen;
}

} // namespace

TEST(XmlPullParser, StepsThroughEventsWithTheDepthOfEachElement)
{
    std::istringstream in("<?xml-stylesheet href='a.css'?>\n<formatter-config>\n"
                          "  <formatter-settings pair-kerning='yes' kzn:bpil='1' xmlns:kzn='urn:k'>\n"
                          "    <usercss><css path='x.css'/></usercss>\n"
                          "  </formatter-settings>\n</formatter-config>");
    ZuPtr<ZuXmlParser> parser = optionParser(in);
    EXPECT_THAT(events(*parser),
                ElementsAre("0?xml-stylesheet href='a.css'", "1<formatter-config", "2<formatter-settings", "3<usercss",
                            "4<css", "4>css", "3>usercss", "2>formatter-settings", "1>formatter-config"))
        << "white-space text is not reported with feature 2";
    EXPECT_TRUE(parser->isEnd());
    // Asking again after the end is allowed and repeats the end event.
    EXPECT_EQ(parser->next(), ZuXmlParser::EVENT_END_DOCUMENT);
}

TEST(XmlPullParser, AttributesByIndexAndByName)
{
    std::istringstream in("<formatter-settings pair-kerning='yes' kzn:bpil='1' xmlns:kzn='urn:k'/>");
    ZuPtr<ZuXmlParser> parser = optionParser(in);
    // The attributes read below are those of the current event, so the test stops here if that is
    // not the start tag.
    ASSERT_EQ(parser->next(), ZuXmlParser::EVENT_START_ELEMENT);
    std::vector<std::string> attributes;
    attributes.reserve(parser->getAttributeCount());
    for (int i = 0; i < parser->getAttributeCount(); ++i) {
        attributes.push_back(utf8(parser->getAttributeNamespace(i).toString()) + "|" +
                             utf8(parser->getAttributeLocalName(i).toString()) + "=" +
                             utf8(parser->getAttributeValue(i)));
    }
    // Index order is not source order: the xmlns:kzn declaration is written last but comes first,
    // as an attribute in the xmlns namespace. kzn:bpil is resolved to urn:k although its
    // declaration follows it in the tag.
    EXPECT_THAT(attributes,
                ElementsAre("http://www.w3.org/2000/xmlns/|kzn=urn:k", "|pair-kerning=yes", "urn:k|bpil=1"));
    // Lookup takes namespace and local name together, and an empty ZuName stands for no namespace.
    // A name that is not found gives an empty string, not an error.
    EXPECT_EQ(parser->getAttributeValue(ZuName(), name("pair-kerning")), UnicodeString(u"yes"));
    EXPECT_TRUE(parser->getAttributeValue(ZuName(), name("bpil")).isEmpty()) << "bpil is in a namespace";
    EXPECT_EQ(parser->getLineNumber(), 1);
}

TEST(XmlPullParser, WithoutFeaturesNamesAreWrittenNamesAndEverythingIsReported)
{
    std::istringstream in("<a:r xmlns:a='urn:a'> <!--c--><?p d?></a:r>");
    ZuPtr<ZuXmlParser> parser = ZuXmlUtil::createXmlParser();
    // Comments and instructions are switched on by features of their own. No feature that drops
    // white space is set, so the single space after the root tag arrives as a text event.
    parser->setFeature(ZuXmlParser::FEATURE_COMMENTS);
    parser->setFeature(ZuXmlParser::FEATURE_PROCESSING_INSTRUCTIONS);
    parser->parse(in, UnicodeString());
    std::vector<int> kinds;
    while (!parser->isEnd()) {
        kinds.push_back(parser->next());
        if (kinds.back() == ZuXmlParser::EVENT_START_ELEMENT) {
            // With namespaces off the prefix is not split from the name: the local name is the
            // whole a:r, and the namespace stays empty despite the declaration.
            EXPECT_EQ(parser->getLocalName(), name("a:r"));
            EXPECT_TRUE(parser->getNamespaceUri().isEmpty());
        }
    }
    EXPECT_THAT(kinds, ElementsAre(ZuXmlParser::EVENT_START_ELEMENT, ZuXmlParser::EVENT_TEXT,
                                   ZuXmlParser::EVENT_COMMENT, ZuXmlParser::EVENT_PROCESSING_INSTRUCTION,
                                   ZuXmlParser::EVENT_END_ELEMENT, ZuXmlParser::EVENT_END_DOCUMENT));
}

TEST(XmlPullParser, WarningsAreListedAndFatalErrorsThrownOnce)
{
    std::istringstream in("<r><u:x/>\n<a></b></r>");
    ZuPtr<ZuXmlParser> parser = optionParser(in);
    int starts = 0;
    try {
        // Adds 1 for each start event. r, u:x and a are delivered before the mismatched </b> is
        // met, which makes 3.
        while (!parser->isEnd())
            starts += parser->next() == ZuXmlParser::EVENT_START_ELEMENT;
        // FAIL() returns from the test, so the checks after the try block run only when the catch
        // has been through.
        FAIL() << "no error";
    } catch (const ZuError& error) {
        EXPECT_EQ(error.getCode(), ZU_ERROR_XML_MALFORMED);
        EXPECT_EQ(error.getLineNumber(), 2);
        EXPECT_EQ(error.getUri(), UnicodeString(u"mem:options.xml"));
    }
    EXPECT_EQ(starts, 3);
    // A fatal error also ends the document, so a caller that goes on gets the end event and not
    // the same exception again. The error is not added to the messages, which hold just the
    // warning.
    EXPECT_TRUE(parser->isEnd());
    EXPECT_EQ(parser->next(), ZuXmlParser::EVENT_END_DOCUMENT);
    ASSERT_EQ(parser->getMessages().size(), 1u) << "the undeclared prefix";
    EXPECT_TRUE(parser->getMessages()[0].isWarning());
}

TEST(XmlPullParser, RootNameReadsOnlyTheStart)
{
    struct Case
    {
        std::string text;
        const char* extension;
        const char* space;
        const char* local;
    } cases[] = {
        {"<?xml version='1.0'?><fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format'><fo:layout-master-set/></fo:root>",
         ".fo", "http://www.w3.org/1999/XSL/Format", "root"},
        {"<!DOCTYPE html><title>x</title><p>unclosed", ".html", "http://www.w3.org/1999/xhtml", "html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        // The extension picks the way of reading. With .fo the name comes from the root tag, its
        // prefix resolved; with .html the answer is html in the XHTML namespace, though that text
        // has no html tag at all.
        const ZuXmlUtil::RootName root = ZuXmlUtil::getRootName(in, nullptr, UnicodeString::fromUTF8(c.extension));
        EXPECT_EQ(utf8(root.namespaceUri.toString()), c.space) << c.text;
        EXPECT_EQ(utf8(root.localName.toString()), c.local) << c.text;
    }
    // HTML has an html root whatever it holds, so nothing of a large page is parsed to say so.
    std::istringstream page("<!DOCTYPE html><p>" + std::string(1 << 20, 'x'));
    // The extension is accepted without its dot as well.
    const ZuXmlUtil::RootName htmlRoot = ZuXmlUtil::getRootName(page, nullptr, UnicodeString(u"html"));
    EXPECT_EQ(htmlRoot.localName, name("html"));
    // The position would be above 0 after a partial read, and -1 if a read had failed at the end
    // of the stream.
    EXPECT_EQ(page.tellg(), 0) << "the source was not read";

    std::istringstream comment("<!-- no element -->");
    // With no element there is no root to name, which is reported by an exception and not by an
    // empty name.
    EXPECT_THROW(ZuXmlUtil::getRootName(comment, nullptr, UnicodeString(u".xml")), ZuError);
    std::istringstream html("<html><body><p>not XML");
    EXPECT_THROW(ZuXmlUtil::getRootName(html, nullptr, UnicodeString(u".xml")), ZuError)
        << "read as XML, HTML is not well-formed";
    EXPECT_EQ(ZuXmlUtil::makeQName(name("fo"), name("block")), UnicodeString(u"fo:block"));
    // An empty prefix leaves out the colon too.
    EXPECT_EQ(ZuXmlUtil::makeQName(ZuName(), name("block")), UnicodeString(u"block"));
}

namespace {

// Both kinds of read get the same set-up but for one flag, so a difference between their results
// comes from that flag.
ZuPtr<ZuXmlParser> namespacedParser(std::istream& in, bool markupOnly)
{
    ZuPtr<ZuXmlParser> parser = ZuXmlUtil::createXmlParser();
    parser->setFeature(ZuXmlParser::FEATURE_NAMESPACES);
    parser->setFeature(ZuXmlParser::FEATURE_ENTITIES);
    parser->setFeature(ZuXmlParser::FEATURE_MARKUP_ONLY, markupOnly);
    parser->parse(in, UnicodeString(u"mem:doc.fo"));
    return parser;
}

// Each event with its names, depth and place, and the attributes and text it carries; or the error that ended the
// read, with its code and line.
std::vector<std::string> everything(const std::string& xml, bool markupOnly)
{
    std::istringstream in(xml);
    ZuPtr<ZuXmlParser> parser = namespacedParser(in, markupOnly);
    std::vector<std::string> seen;
    try {
        while (!parser->isEnd()) {
            const int event = parser->next();
            // An item reads "event depth namespace|local @line:column", then attributes or text
            // after a space. elementsOnly() cuts items by this layout, so the two must change
            // together. It looks for the first @, so no namespace in the test text may contain
            // one.
            std::string item =
                std::to_string(event) + " " + std::to_string(parser->getDepth()) + " " +
                utf8(parser->getNamespaceUri().toString()) + "|" + utf8(parser->getLocalName().toString()) + " @" +
                std::to_string(parser->getLineNumber()) + ":" + std::to_string(parser->getColumnNumber());
            if (event == ZuXmlParser::EVENT_START_ELEMENT)
                for (int i = 0; i < parser->getAttributeCount(); ++i)
                    item += " " + utf8(parser->getAttributeLocalName(i).toString()) + "=" +
                            utf8(parser->getAttributeValue(i));
            if (event == ZuXmlParser::EVENT_TEXT)
                item += " '" + utf8(parser->getText()) + "'";
            seen.push_back(item);
        }
    } catch (const ZuError& error) {
        // The error goes in last, after the events delivered before it, so back() gives the
        // verdict. It carries no column: two reads have to agree on code and line only.
        seen.push_back("error " + std::to_string(error.getCode()) + " line " + std::to_string(error.getLineNumber()));
    }
    return seen;
}

// Reduces a full read to what a markup-only read should give. The list is taken by value, so the
// caller's own list stays whole for the comparison that follows.
std::vector<std::string> elementsOnly(std::vector<std::string> events)
{
    // The space after the number keeps it from matching a longer number that begins with the same
    // digits.
    std::erase_if(events, [](const std::string& event) {
        return event.starts_with(std::to_string(ZuXmlParser::EVENT_TEXT) + " ");
    });
    // A start item is cut at the first space after its @, so "@1:5 a=b" becomes "@1:5". Without
    // attributes find() returns npos and substr() keeps the whole item.
    for (std::string& event : events)
        if (event.starts_with(std::to_string(ZuXmlParser::EVENT_START_ELEMENT) + " "))
            event = event.substr(0, event.find(' ', event.find('@')));
    return events;
}

} // namespace

TEST(XmlPullParser, MarkupOnlyGivesTheElementsAtTheirPlacesAndTheSameVerdictAsAFullRead)
{
    const std::string good = "<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' font-size='10pt'>\n"
                             "  <fo:page-sequence master-reference='a'><fo:flow flow-name='b'>\n"
                             "    <fo:block>text &amp; more<![CDATA[<x>]]></fo:block><?pi data?><!--c-->\n"
                             "  </fo:flow></fo:page-sequence>\n</fo:root>";
    const std::vector<std::string> full = everything(good, false);
    const std::vector<std::string> markup = everything(good, true);
    EXPECT_EQ(markup, elementsOnly(full)) << "the same elements at the same places, without attributes or text";
    EXPECT_NE(markup, full);
    // Four elements give four starts and four ends, and the end of the document is the ninth item.
    // The instruction and the comment add nothing, as their features are not set.
    EXPECT_EQ(markup.size(), 9u);

    // Several of these errors sit in attributes or text, which a markup-only read does not report
    // but must still check: repeated attributes, an undeclared entity, a control character that
    // XML 1.0 forbids. The last document is one level deeper than the default maximum.
    const std::string bad[] = {
        "<r>\n<a></b>\n</r>",
        "<r>\n<a b='1' b='2'/></r>",
        "<r xmlns:p='urn:p'>\n<a p:b='1' p:b='2'/></r>",
        "<r>\n<a>&undeclared;</a></r>",
        "<r>\n<a>\x01</a></r>",
        wideExpansion(),
        wideExpansion("<a v='", "'/>"),
        // Values each short enough for libxml2's own limit on one value: only the expansion count stops these.
        wideExpansion("<a v='", "'/>", 4),
        deepDocument(ZuXmlParser::DEFAULT_MAX_DEPTH + 1),
    };
    for (const std::string& xml : bad) {
        SCOPED_TRACE(xml.substr(0, 60));
        const std::vector<std::string> fullRead = everything(xml, false);
        const std::vector<std::string> markupRead = everything(xml, true);
        // back() needs a list that is not empty, so the test stops here otherwise.
        ASSERT_FALSE(markupRead.empty());
        EXPECT_TRUE(markupRead.back().starts_with("error ")) << markupRead.back() << " / " << fullRead.back();
        EXPECT_EQ(markupRead.back(), fullRead.back()) << "the same error at the same line";
    }
}
