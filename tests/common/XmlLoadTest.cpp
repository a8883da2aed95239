// Loading XML into a document: what the factories see, loading on demand, bad input, external entities and
// catalogs through the file gate.
#include "DomFixtures.h"
#include "TestFolder.h"
#include "common/ZuCommonErrorCode.h"
#include "common/ZuError.h"
#include "common/ZuFileGate.h"
#include "common/ZuTreeIterator.h"
#include "common/ZuValue.h"
#include "common/ZuXmlCatalogs.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace domtest;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

// Every node of the subtree as "name" for elements and "'text'" for text, in document order.
std::vector<std::string> outline(ZuNode* root)
{
    std::vector<std::string> items;
    // Entering mode reports a node on the way in, so an element is not listed a second time when
    // its subtree ends. The walk starts with the root itself and makes a document still being read
    // load further.
    ZuTreeIterator it(root, ZuTreeIterator::MODE_ENTERING);
    while (ZuNode* node = it.nextNode()) {
        // Nodes other than text go by their name, which includes processing instructions such as
        // "pi".
        if (node->isText())
            items.push_back("'" + utf8(node->getText()) + "'");
        else
            items.push_back(utf8(node->getNodeName()));
    }
    return items;
}

// Reads the whole document and answers the error it threw, or an empty error.
ZuError loadError(const std::string& xml)
{
    try {
        ZuPtr<TestDocument> document = parse(xml);
        // The document element may be there before the rest has been read. Asking for the inner
        // text forces reading to the end, so that errors further down are thrown inside this
        // block.
        if (ZuElement* root = document->getDocumentElement())
            root->getInnerText();
    } catch (const ZuError& error) {
        // The document is already gone when this runs, since leaving the try block destroyed it;
        // the error is returned by value.
        return error;
    }
    return ZuError();
}

class TempFolder : public TestFolder
{
protected:
    void SetUp() override
    {
        // The base class goes first, as the folders below are made inside m_folder.
        TestFolder::SetUp();
        fs::create_directories(m_folder / "doc");
        fs::create_directories(m_folder / "other");
    }
    std::string write(const fs::path& relative, const std::string& bytes)
    {
        // The answer is the path of the written file, ready to be passed to load().
        return writeFile(relative.string(), bytes).string();
    }
};

} // namespace

TEST(XmlLoad, ElementsComeWithAttributesAndPlaceAndTextComesWhole)
{
    ZuPtr<TestDocument> document = parse("<?xml version='1.0'?>\n"
                                         "<!DOCTYPE r [<!ENTITY who 'world'>]>\n"
                                         "<r xmlns='urn:r' xmlns:x='urn:x' x:a='1' b='two'>\n"
                                         "  <p>Hello, &who;<!-- dropped --> and <![CDATA[<more>]]>!</p><?pi data?>\n"
                                         "</r>");
    ZuElement* root = document->getDocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getNamespaceUri(), name("urn:r"));
    EXPECT_EQ(root->getSourceLineNumber(), 3);
    EXPECT_EQ(root->getAttributeNS(name("urn:x"), name("a")), UnicodeString(u"1"));
    // The default namespace does not apply to attributes: b has no prefix and is found under the
    // empty namespace, not under urn:r.
    EXPECT_EQ(root->getAttributeNS(ZuName(), name("b")), UnicodeString(u"two"));
    EXPECT_EQ(root->getAttributeNS(name("http://www.w3.org/2000/xmlns/"), name("x")), UnicodeString(u"urn:x"))
        << "namespace declarations are attributes too";
    // The entity, the text around the dropped comment and the CDATA section arrive as one text
    // node. White space between elements is kept as nodes of its own.
    EXPECT_THAT(outline(root), ElementsAre("r", "'\n  '", "p", "'Hello, world and <more>!'", "pi", "'\n'"));
    EXPECT_EQ(root->getChildNodeByName(name("p"))->getSourceLineNumber(), 4);
    EXPECT_TRUE(document->getParser()->isXML());
    EXPECT_FALSE(document->getParser()->isHTMLSyntax());
}

TEST(XmlLoad, ATextMadeOfPiecesKeepsNoSpareRoom)
{
    // A text read in pieces (around a comment, which is not kept, and an entity) keeps only the room it needs: an
    // HTML document read whole holds every text of it at once.
    const std::string words(300, 'w');
    const std::string text = "<p>" + words + "<!-- c -->" + words + "&amp;" + words + "</p>";
    for (const ZuPtr<TestDocument>& document : {parse(text), parseHtml(text)}) {
        const auto paragraphs = document->getElementsByTagName(name("p"));
        ASSERT_EQ(paragraphs.size(), 1u);
        const UnicodeString kept = paragraphs[0]->getFirstChild()->getText();
        // Three runs of 300 letters and one ampersand make 901.
        EXPECT_EQ(kept.length(), 901);
        // The buffer is rounded up to 16 bytes, its count included.
        EXPECT_LT(kept.getCapacity() - kept.length(), 8);
    }
}

TEST(XmlLoad, DroppedAndRefusedElementsTakeTheirSubtreeAlong)
{
    ZuPtr<TestDocument> document(new TestDocument());
    // The names are set before loading, because elements are built while the text is being read.
    document->dropped = {"gone"};
    document->refused = {"refused"};
    document->loadText("<r><a/><gone><a/>x</gone><refused><b/></refused><c/></r>");
    // Had the inside of the dropped element leaked out, a second "a" would show up before "c".
    EXPECT_THAT(outline(document->getDocumentElement()), ElementsAre("r", "a", "c"));
}

TEST(XmlLoad, AFactoryThatThrowsLeavesTheLoaderGoingWithoutThatSubtree)
{
    ZuPtr<TestDocument> document(new TestDocument());
    document->thrown = {"bad"};
    document->loadText("<r><a/><bad><a/></bad><c/></r>");
    ZuElement* root = document->getDocumentElement();
    // Loading the text did not throw; the error comes out here, where asking for the last child
    // makes the parser read as far as <bad>.
    EXPECT_THROW(root->getLastChild(), ZuError);
    // After the throw the same tree can be walked on, and reading resumes behind the failed
    // element, as "c" shows.
    EXPECT_THAT(outline(root), ElementsAre("r", "a", "c"));
}

TEST(XmlLoad, WarningsReachTheDocumentOnce)
{
    // Neither prefix is declared, which gives one warning for each of the two elements.
    ZuPtr<TestDocument> document = parse("<r><u:x/><v:y/></r>");
    // The result is not used; the call reads to the end so that both warnings have been raised.
    document->getDocumentElement()->getLastChild();
    EXPECT_EQ(document->messages.size(), 2u);
    EXPECT_EQ(document->getParser()->getMessages().size(), 2u);
}

TEST(XmlLoad, TheDocumentElementComesFirstAndTheRestOnDemand)
{
    std::string xml = "<book>";
    for (int i = 0; i < 20000; ++i)
        xml += "<p n='" + std::to_string(i) + "'>Some words of paragraph " + std::to_string(i) + ".</p>";
    xml += "</book>";
    ZuPtr<TestDocument> document = parse(xml);
    ZuElement* book = document->getDocumentElement();
    ASSERT_TRUE(book);
    // The start tag of book has been read but not its end tag, so more children may follow.
    EXPECT_TRUE(book->isLoading());
    EXPECT_LT(document->liveElements, 100) << "only the start has been built";

    // Walking forward and dropping what was passed keeps the tree small all the way through.
    int seen = 0;
    int mostAlive = 0;
    for (ZuNode* p = book->getFirstChild(); p;) {
        // The next sibling must be fetched before p is removed, because p then loses its place in
        // the tree and may be freed. Fetching it is also what makes the parser read on.
        ZuNode* next = p->getNextSibling();
        ++seen;
        // Taken after reading ahead and before removing, when the tree is at its fullest in this
        // round.
        mostAlive = std::max(mostAlive, document->liveElements);
        book->removeChild(p);
        p = next;
    }
    EXPECT_EQ(seen, 20000);
    EXPECT_LT(mostAlive, 1000);
    // The last search for a sibling had to read up to the end tag to answer null, which completes
    // the element.
    EXPECT_FALSE(book->isLoading());
    EXPECT_TRUE(book->hasFlag(ZuNode::FLAG_LOADED));
}

TEST(XmlLoad, TheLastChildAndTheInnerTextFinishLoading)
{
    ZuPtr<TestDocument> document = parse("<r><a>1</a><b>2</b><c>3</c></r>");
    ZuElement* root = document->getDocumentElement();
    // Whether c is the last child cannot be known before the end tag of r, so this call reads
    // everything up to there.
    EXPECT_EQ(utf8(root->getLastChild()->getNodeName()), "c");
    EXPECT_FALSE(root->isLoading());
    EXPECT_EQ(utf8(root->getInnerText()), "123");
}

TEST(XmlLoad, TheSourceCanBeReadAgainForASecondPass)
{
    ZuPtr<TestDocument> document = parse("<r><a/><b/></r>");
    document->getDocumentElement()->getLastChild();
    // The first pass is over and its tree is thrown away; the parser keeps its source, which
    // load() without an argument reads again.
    document->removeAllChildNodes();
    // Asking for the element of an emptied document does not start a new reading by itself.
    EXPECT_EQ(document->getDocumentElement(), nullptr);
    document->load();
    EXPECT_THAT(outline(document->getDocumentElement()), ElementsAre("r", "a", "b"));

    // Loading into a document that still holds a tree, even one half read, replaces that tree.
    document->getDocumentElement()->getFirstChild();
    document->load();
    EXPECT_THAT(outline(document->getDocumentElement()), ElementsAre("r", "a", "b"));
    document->loadText("<other/>");
    EXPECT_THAT(outline(document->getDocumentElement()), ElementsAre("other"));
    // The new tree took the place of the old one and was not added beside it.
    EXPECT_EQ(document->getChildCount(), 1);
}

TEST(XmlLoad, BadInputGivesAnErrorWithItsPlace)
{
    struct Case
    {
        const char* what;
        std::string xml;
        std::uint32_t code;
        int line;
    } cases[] = {
        {"malformed", "<r>\n<a></b>\n</r>", ZU_ERROR_XML_MALFORMED, 2},
        {"unknown encoding", "<?xml version='1.0' encoding='x-no-such'?>\n<r/>", ZU_ERROR_XML_ENCODING, 1},
        {"empty", "", ZU_ERROR_XML_MALFORMED, 1},
        {"nesting a million deep", deepDocument(1'000'000), ZU_ERROR_XML_TOO_DEEP, 1},
        {"entity bomb",
         "<!DOCTYPE r [<!ENTITY a '0123456789'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
         "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
         "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>"
         "<!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'><!ENTITY h '&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;'>"
         "<!ENTITY i '&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;'>]>\n<r>&i;</r>",
         ZU_ERROR_XML_ENTITY_EXPANSION, 2},
        {"wide entity expansion", wideExpansion(), ZU_ERROR_XML_ENTITY_EXPANSION, 2},
    };
    for (const Case& c : cases) {
        // The whole document has to be read, since most of these errors lie behind the start tag
        // of the root.
        const ZuError error = loadError(c.xml);
        EXPECT_EQ(error.getCode(), c.code) << c.what << ": " << utf8(error.getMessage());
        EXPECT_TRUE(error.isFatal()) << c.what;
        EXPECT_EQ(error.getLineNumber(), c.line) << c.what << ": " << utf8(error.getMessage());
        EXPECT_EQ(error.getUri(), UnicodeString(u"mem:test.xml")) << c.what;
    }
}

TEST(XmlLoad, AnErrorIsThrownOnceAndTheTreeKeepsWhatCameBefore)
{
    // The end tag of r arrives while c is still open. The start of c was fine, so c stays in the
    // tree.
    ZuPtr<TestDocument> document = parse("<r><a/><b>text</b><c></r>");
    ZuElement* root = document->getDocumentElement();
    EXPECT_THROW(root->getLastChild(), ZuError);
    // The failure also ends loading; otherwise the next access would try to read on from a broken
    // place.
    EXPECT_FALSE(root->isLoading());
    EXPECT_THAT(outline(root), ElementsAre("r", "a", "b", "'text'", "c"));
    // Once reported, the error is not raised again, so what was read remains usable.
    EXPECT_NO_THROW(root->getInnerText());
}

TEST(XmlLoad, AMissingFileGivesAnErrorNamingIt)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    try {
        document->load(UnicodeString(u"/no/such/folder/book.fo"));
        // Reached if load() returns normally; without it a missing exception would let the test
        // pass unnoticed.
        FAIL() << "no error";
    } catch (const ZuError& error) {
        EXPECT_EQ(error.getCode(), ZU_ERROR_CANNOT_OPEN);
        // The error repeats the name as the caller gave it, not turned into a file URI.
        EXPECT_EQ(error.getUri(), UnicodeString(u"/no/such/folder/book.fo"));
    }
}

TEST_F(TempFolder, ExternalEntitiesAndCatalogsGoThroughTheFileGate)
{
    write("doc/chapter.xml", "<chapter>inside</chapter>");
    // The document refers to this file by a URN alone, so it can be reached through the catalog
    // but not by resolving a path.
    write("other/secret.xml", "<secret>outside</secret>");
    const std::string book = write("doc/book.xml", "<!DOCTYPE book [<!ENTITY ch SYSTEM 'chapter.xml'>"
                                                   "<!ENTITY sec SYSTEM 'urn:example:secret'>]><book>&ch;&sec;</book>");
    write("doc/catalog.xml", "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>"
                             "<system systemId='urn:example:secret' uri='../other/secret.xml'/></catalog>");
    ZuPtr<ZuXmlCatalogs> catalogs(new ZuXmlCatalogs());
    catalogs->load(UnicodeString::fromUTF8((m_folder / "doc" / "catalog.xml").string()));
    // The relative target is resolved against the catalog's own file: from doc/,
    // ../other/secret.xml leads to other/secret.xml.
    EXPECT_EQ(catalogs->resolve(UnicodeString(), UnicodeString(u"urn:example:secret")),
              ZuUri::fromLocalPath((m_folder / "other" / "secret.xml").string()).toString());

    std::vector<ZuError> messages;
    // A new document for each call, because the features and the catalogs have to be in place
    // before loading starts.
    auto load = [&]() {
        ZuPtr<ZuDocument> document(new ZuDocument());
        document->getParser()->setFeature(ZuXmlParser::FEATURE_EXTERNAL_ENTITIES);
        document->getParser()->setCatalogs(catalogs);
        document->load(UnicodeString::fromUTF8(book));
        std::string text = utf8(document->getDocumentElement()->getInnerText());
        // Copied after the inner text has been read, since entities met on the way can still add
        // messages, and before the document goes away.
        messages = document->getParser()->getMessages();
        return text;
    };
    EXPECT_EQ(load(), "insideoutside");
    EXPECT_TRUE(messages.empty());

    // Limited to the document's folder, the catalog's target outside it cannot be read, and the document says so.
    ZuFileGate::Scope limit(ZuFileAccess(ZuFileAccessMode::DescendantOrSelf, ZuUri::fromLocalPath(book)));
    EXPECT_EQ(load(), "inside");
    // A refused entity is a message and not an exception: the chapter from the document's folder
    // still comes through.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(utf8(messages[0].getMessage()).find("secret.xml"), std::string::npos) << utf8(messages[0].getMessage());
    EXPECT_EQ(messages[0].getLineNumber(), 1);
}

TEST_F(TempFolder, AnErrorInAnExternalEntityIsPlacedInTheEntitysFile)
{
    write("doc/chapter.xml", "<chapter>\n<a></b>\n</chapter>");
    const std::string book =
        write("doc/book.xml", "<!DOCTYPE book [<!ENTITY ch SYSTEM 'chapter.xml'>]>\n<book>\n\n\n&ch;</book>");
    ZuPtr<ZuDocument> document(new ZuDocument());
    document->getParser()->setFeature(ZuXmlParser::FEATURE_EXTERNAL_ENTITIES);
    try {
        document->load(UnicodeString::fromUTF8(book));
        // Needed in case load() returns before the entity has been reached.
        document->getDocumentElement()->getInnerText();
        FAIL() << "no error";
    } catch (const ZuError& error) {
        EXPECT_EQ(error.getCode(), ZU_ERROR_XML_MALFORMED);
        EXPECT_EQ(error.getLineNumber(), 2);
        EXPECT_EQ(error.getUri(), ZuUri::fromLocalPath((m_folder / "doc" / "chapter.xml").string()).toString());
    }
}

TEST_F(TempFolder, CatalogsRewriteDelegateAndChain)
{
    // Two blanks stand inside this public identifier, while the lookup below uses one.
    write("doc/next.xml", "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>"
                          "<public publicId='-//Example//DTD  Book//EN' uri='book.dtd'/></catalog>");
    // Each entry covers one way of mapping, and their relative targets are resolved against the
    // catalog's folder. In the group, xml:base adds sub/ in front. The last chained catalog does
    // not exist on purpose; loading must cope with that.
    write("doc/catalog.xml", "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog' prefer='public'>"
                             "<rewriteSystem systemIdStartString='http://example.com/' rewritePrefix='local/'/>"
                             "<group xml:base='sub/'><uri name='urn:a' uri='a.css'/></group>"
                             "<uriSuffix uriSuffix='/x.css' uri='x.css'/>"
                             "<nextCatalog catalog='next.xml'/><nextCatalog catalog='missing.xml'/></catalog>");
    ZuPtr<ZuXmlCatalogs> catalogs(new ZuXmlCatalogs());
    catalogs->load(UnicodeString::fromUTF8((m_folder / "doc" / "catalog.xml").string()));
    const std::string folder = utf8(ZuUri::fromLocalPath((m_folder / "doc").string() + "/").toString());
    EXPECT_EQ(utf8(catalogs->resolve({}, UnicodeString(u"http://example.com/dtd/b.dtd"))), folder + "local/dtd/b.dtd");
    EXPECT_EQ(utf8(catalogs->resolveUri(UnicodeString(u"urn:a"))), folder + "sub/a.css");
    EXPECT_EQ(utf8(catalogs->resolveUri(UnicodeString(u"http://h/y/x.css"))), folder + "x.css");
    EXPECT_EQ(utf8(catalogs->resolve(UnicodeString(u"-//Example//DTD Book//EN"), {})), folder + "book.dtd")
        << "found in the chained catalog, white space normalised";
    // An unknown name answers an empty text and no error, even with a missing catalog in the
    // chain.
    EXPECT_TRUE(catalogs->resolveUri(UnicodeString(u"urn:unknown")).isEmpty());

    try {
        // Here the catalog asked for is itself missing, which is an error, unlike a missing one
        // that is merely chained.
        catalogs->load(UnicodeString::fromUTF8((m_folder / "doc" / "none.xml").string()));
        FAIL() << "no error";
    } catch (const ZuError& error) {
        EXPECT_EQ(error.getCode(), ZU_ERROR_CANNOT_OPEN);
    }
}

TEST_F(TempFolder, TheExternalDtdIsReadOnRequestThroughTheCatalog)
{
    fs::create_directories(m_folder / "doc" / "dtd");
    // The entity is declared nowhere else, so the text of the document depends on this file being
    // read.
    write("doc/dtd/book.dtd", "<!ENTITY product 'Gyr'>");
    // The public identifier leads to the local copy, so the http address in the document need not
    // be fetched.
    write("doc/catalog.xml", "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>"
                             "<public publicId='-//Example//DTD Book//EN' uri='dtd/book.dtd'/></catalog>");
    const std::string book = write("doc/book.xml", "<!DOCTYPE book PUBLIC '-//Example//DTD Book//EN' "
                                                   "'http://example.com/book.dtd'><book>&product;</book>");
    ZuPtr<ZuXmlCatalogs> catalogs(new ZuXmlCatalogs());
    catalogs->load(UnicodeString::fromUTF8((m_folder / "doc" / "catalog.xml").string()));
    for (bool loadDtd : {true, false}) {
        ZuPtr<ZuDocument> document(new ZuDocument());
        document->getParser()->setFeature(ZuXmlParser::FEATURE_LOAD_DTD, loadDtd);
        document->getParser()->setCatalogs(catalogs);
        document->load(UnicodeString::fromUTF8(book));
        // With the DTD left out the reference yields nothing, yet the document still loads.
        EXPECT_EQ(utf8(document->getDocumentElement()->getInnerText()), loadDtd ? "Gyr" : "") << loadDtd;
        EXPECT_EQ(document->getParser()->getMessages().size(), loadDtd ? 0u : 1u) << "an undeclared entity warns";
    }
}
