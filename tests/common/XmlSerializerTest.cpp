// Saving: what is written reads back as it was, namespaces are declared where needed, and saving elements may
// add what they keep only for the file.
#include "DomFixtures.h"
#include "common/ZuCommonErrorCode.h"
#include "common/ZuValue.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace domtest;

namespace {

// Returns the bytes as written, in the target encoding, so the result is not always UTF-8. With no
// encoding given the declaration says UTF-8.
std::string save(ZuDocument* document, const UnicodeString& encoding = {})
{
    std::ostringstream out;
    document->save(out, nullptr, encoding);
    return out.str();
}

// Writes its state into an attribute only when asked for its attributes.
class Saving : public ZuElement
{
public:
    using ZuElement::ZuElement;
    // Runs during the save, before the start tag is complete, so the attribute still reaches the
    // output.
    void finishAttributes() override { setAttributeNS(ZuName(), name("state"), ZuValue(UnicodeString(u"saved"))); }
};

} // namespace

TEST(XmlSerializer, TextAndAttributesReadBackAsTheyWere)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    ZuPtr<ZuElement> root = document->createElementNS(ZuName(), name("r"));
    document->appendChild(root);
    // Beside the markup characters this holds a tab, a line feed and a carriage return. An XML
    // reader turns these into spaces in an attribute value, and a bare carriage return in text
    // into a line feed, so they survive only as character references.
    const UnicodeString awkward(u"a<b>&\"c\"\td\ne\r f");
    root->setAttributeNS(ZuName(), name("v"), ZuValue(awkward));
    root->appendChildText(awkward);
    // U+0001 is not allowed in XML 1.0, and 0xD800 is half of a surrogate pair with no partner.
    // Each becomes one U+FFFD, while the complete pair of U+1F600 must come through unchanged.
    const UnicodeString unwritable = UnicodeString(u"x") + UnicodeString(char16_t(0x1)) +
                                     UnicodeString(char16_t(0xD800)) + UnicodeString(u"y\U0001F600");
    root->appendChild(document->createElementNS(ZuName(), name("bad")))->appendChildText(unwritable);

    const std::string xml = save(document);
    // rfind() with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << xml;
    ZuPtr<TestDocument> back = parse(xml);
    ZuElement* again = back->getDocumentElement();
    EXPECT_EQ(again->getAttributeNS(ZuName(), name("v")), awkward);
    EXPECT_EQ(again->getFirstChild()->getText(), awkward);
    EXPECT_EQ(again->getLastChild()->getInnerText(), UnicodeString(u"x\uFFFD\uFFFDy\U0001F600"))
        << "what XML cannot hold becomes U+FFFD";
}

TEST(XmlSerializer, NamespacesAreDeclaredWhereNeeded)
{
    // Declarations that were parsed are written back once, where they stood, and the children do
    // not repeat them.
    ZuPtr<TestDocument> parsed = parse("<a:r xmlns:a='urn:a' xmlns='urn:d'><x/><a:y a:k='1'/></a:r>");
    EXPECT_EQ(toXml(parsed->getDocumentElement()), "<a:r xmlns:a=\"urn:a\" xmlns=\"urn:d\"><x/><a:y a:k=\"1\"/></a:r>");

    // This tree is built without any declaration, so the serializer has to supply them all.
    ZuPtr<ZuDocument> built(new ZuDocument());
    ZuPtr<ZuElement> root = built->createElementNS(name("urn:d"), name("r"));
    built->appendChild(root);
    // An element in no namespace below a default of urn:d needs xmlns="" or it would read back as
    // urn:d.
    ZuElement* plain = static_cast<ZuElement*>(root->appendChild(built->createElementNS(ZuName(), name("plain"))));
    // An attribute without a prefix is in no namespace, so urn:t cannot use a default declaration
    // and gets the made-up prefix ns1.
    plain->setAttributeNS(name("urn:t"), name("trait"), ZuValue(2));
    // The xml prefix is bound by the standard itself and needs no declaration.
    plain->setAttributeNS(name("http://www.w3.org/XML/1998/namespace"), name("lang"), ZuValue(UnicodeString(u"en")));
    EXPECT_EQ(toXml(root), "<r xmlns=\"urn:d\"><plain xmlns=\"\" xmlns:ns1=\"urn:t\" ns1:trait=\"2\" "
                           "xml:lang=\"en\"/></r>");
    ZuPtr<TestDocument> back = parse(save(built));
    ZuElement* plainAgain = back->getDocumentElement()->getChildNodeByName(name("plain"));
    EXPECT_TRUE(plainAgain->getNamespaceUri().isEmpty());
    EXPECT_EQ(plainAgain->getAttributeNS(name("urn:t"), name("trait")), UnicodeString(u"2"));
}

TEST(XmlSerializer, ElementsWriteWhatTheyKeepForTheFileAndCommentsComeFirst)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    // Constructed directly, so that the tree holds a Saving element whose override the serializer
    // can call.
    ZuPtr<ZuElement> root(new Saving(document, ZuName(), ZuName(), name("root")));
    document->appendChild(root);
    // Two hyphens in a row may not occur inside an XML comment, so they are written apart as "-
    // -".
    document->getSerializer()->setComment(UnicodeString(u"made -- by a test"));
    EXPECT_EQ(save(document), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--made - - by a test-->\n"
                              "<root state=\"saved\"/>");
}

TEST(XmlSerializer, AnotherEncodingWritesReferencesForWhatItCannotHold)
{
    ZuPtr<TestDocument> document = parse("<r>caf\xC3\xA9 \xE2\x82\xAC</r>");
    const std::string latin1 = save(document, UnicodeString(u"ISO-8859-1"));
    // ISO-8859-1 holds the e with acute as the single byte E9 but has no euro sign, so U+20AC is
    // written as its decimal reference, 8364.
    EXPECT_NE(latin1.find("caf\xE9 &#8364;"), std::string::npos) << latin1;
    // E9 followed by a space is not valid UTF-8, so reading this back depends on the encoding
    // named in the declaration.
    EXPECT_EQ(parse(latin1)->getDocumentElement()->getInnerText(), UnicodeString(u"caf\u00E9 \u20AC"));
}

TEST(XmlSerializer, APartOfTheTreeInsideTheDocumentElement)
{
    ZuPtr<TestDocument> document = parse("<root version='700'><page n='1'><b/></page><page n='2'/></root>");
    ZuElement* second = document->getDocumentElement()->getLastChild()->isElement()
                            ? static_cast<ZuElement*>(document->getDocumentElement()->getLastChild())
                            : nullptr;
    // The process id keeps test runs that go on at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("gyr-partial-" + std::to_string(::getpid()));
    // The three calls go in this order: the first writes the start of the document element with
    // its attributes, the next a chosen child, the last the end tag. The page with n='1' is never
    // passed on, so it is missing from the file.
    document->saveDocumentElement(UnicodeString::fromUTF8(path.string()), {}, UnicodeString(u"  "));
    document->saveChildElement(second);
    document->closeDocumentElement();
    std::ifstream in(path);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(written, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root version=\"700\">\n  <page n=\"2\"/>\n"
                       "</root>");
}

TEST(XmlSerializer, AWriteThatDoesNotArriveIsAnErrorNotASuccess)
{
    ZuPtr<TestDocument> document = parse("<r>" + std::string(100000, 'x') + "</r>");
    // Turns the outcome into a number, 0 for no error. Both returns must deduce the same type,
    // hence 0u to match getCode(). Inside the lambda, save is the callable passed in and not the
    // helper above.
    auto codeOfSaving = [&](auto&& save) {
        try {
            save();
        } catch (const ZuError& error) {
            return error.getCode();
        }
        return 0u;
    };
    std::ostringstream failed;
    // The stream is bad before the first write. Standard streams do not throw by default, so the
    // failure shows only in the stream's state.
    failed.setstate(std::ios::badbit);
    EXPECT_EQ(codeOfSaving([&] { document->save(failed); }), ZU_ERROR_CANNOT_WRITE);
    if (std::filesystem::exists("/dev/full")) { // a device that is always out of space
        // Buffered data can seem written until it is flushed, so the lack of space may show only
        // at the end of the save.
        EXPECT_EQ(codeOfSaving([&] { document->save(UnicodeString(u"/dev/full")); }), ZU_ERROR_CANNOT_WRITE);
    }

    std::ostringstream good;
    EXPECT_EQ(codeOfSaving([&] { document->save(good); }), 0u);
    // A serializer let go of without close() reports nothing, and the next output starts clean.
    ZuPtr<ZuXmlSerializer> serializer(new ZuXmlSerializer());
    serializer->open(failed);
    serializer->startDocument();
    EXPECT_NO_THROW(serializer->open(good));
}
