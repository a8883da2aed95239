// Small documents for the DOM, XML and HTML tests: a document that owns the text it loads, counts its live
// elements and can be told to drop or refuse elements by name.
#pragma once

#include "Utf8.h"
#include "common/ZuDocument.h"
#include "common/ZuError.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlSerializer.h"

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace domtest {

using namespace ZuCommonNS;

inline ZuName name(const char* text)
{
    return ZuName(UnicodeString::fromUTF8(text));
}

class CountedElement : public ZuElement
{
public:
    CountedElement(ZuDocument* document, ZuName ns, ZuName prefix, ZuName local, int* live, bool refuse)
        : ZuElement(document, ns, prefix, local), m_live(live), m_refuse(refuse)
    {
        ++*m_live;
    }
    ~CountedElement() override { --*m_live; }

    bool appendChildEx(ZuNode* child) override
    {
        if (child->isElement() && static_cast<CountedElement*>(child)->m_refuse)
            return false;
        return ZuElement::appendChildEx(child);
    }

private:
    int* m_live;
    bool m_refuse;
};

// Elements named in `dropped` are not made (the factory answers null); those named in `refused` are made but
// their parent refuses them.
class TestDocument : public ZuDocument
{
public:
    using ZuDocument::createElementNS;
    ZuPtr<ZuElement> createElementNS(ZuName ns, ZuName prefix, ZuName local) override
    {
        const std::string text = utf8(local.toString());
        if (dropped.count(text))
            return nullptr;
        if (thrown.count(text))
            throw ZuError(0x99, UnicodeString(u"refused by the factory"));
        return ZuPtr<ZuElement>(new CountedElement(this, ns, prefix, local, &liveElements, refused.count(text) > 0));
    }

    void loadText(const std::string& xml, const char* baseUri = "mem:test.xml")
    {
        source = std::make_unique<std::istringstream>(xml);
        load(*source, UnicodeString::fromUTF8(baseUri));
    }

    std::set<std::string> dropped;
    std::set<std::string> refused;
    std::set<std::string> thrown;
    std::vector<std::string> messages;

    void parseMessage(const ZuError& message) override { messages.push_back(utf8(message.getMessage())); }
    int liveElements = 0;
    std::unique_ptr<std::istringstream> source;
};

inline ZuPtr<TestDocument> parse(const std::string& xml)
{
    ZuPtr<TestDocument> document(new TestDocument());
    document->loadText(xml);
    return document;
}

inline ZuPtr<TestDocument> parseHtml(const std::string& html)
{
    ZuPtr<TestDocument> document(new TestDocument());
    document->getParser()->setDocumentKind(ZuXmlParser::DocumentKind::html);
    document->loadText(html, "mem:test.html");
    return document;
}

// The subtree as XML without declaration.
inline std::string toXml(ZuNode* node)
{
    std::ostringstream out;
    ZuPtr<ZuXmlSerializer> serializer(new ZuXmlSerializer());
    serializer->setFeature(ZuXmlSerializer::FEATURE_OMIT_DECLARATION);
    serializer->open(out);
    serializer->writeNode(node);
    serializer->close();
    return out.str();
}

// One big entity referenced 3,000 times: no loop for the parser to see, but far more text than the input holds,
// past the expansion limit wherever the references stand. They stand in the root in `runs` equal runs, each
// between `before` and `after`; in one attribute value they pass libxml2's own limit on the length of one value
// first, in four they pass only the expansion limit.
inline std::string wideExpansion(const std::string& before = "", const std::string& after = "", int runs = 1)
{
    constexpr int references = 3000;
    std::string xml = "<!DOCTYPE r [<!ENTITY big '" + std::string(10000, 'x') + "'>]>\n<r>";
    for (int run = 0; run < runs; ++run) {
        xml += before;
        for (int i = 0; i < references / runs; ++i)
            xml += "&big;";
        xml += after;
    }
    return xml + "</r>";
}

// Elements nested `depth` deep.
inline std::string deepDocument(int depth)
{
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<d>";
    for (int i = 0; i < depth; ++i)
        xml += "</d>";
    return xml;
}

} // namespace domtest
