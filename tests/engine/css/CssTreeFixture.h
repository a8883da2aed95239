// A small element tree for the selector and rule-index tests.
#pragma once

#include "common/ZuDocument.h"
#include "css/XcssElement.h"

#include <vector>

namespace GyrEngine::testing_css {

using ZuCommonNS::makeZu;

// An element of a test tree: its name, namespace and pseudo-element status are set by the test, and attributes are
// kept as written.
class Element : public XcssElement
{
public:
    Element(ZuCommonNS::ZuDocument* document, const char16_t* name, bool pseudo = false)
        : XcssElement(document, ZuName(), ZuName(), ZuName(name)), m_name(name), m_pseudo(pseudo)
    {
    }
    ZuName getFOName() const override { return m_name; }
    ZuName getNamespaceUri() const override { return m_namespace; }
    bool isPseudoElement() const override { return m_pseudo; }
    void setAttributeEx(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value) override
    {
        ZuCommonNS::ZuElement::setAttributeEx(namespaceUri, prefix, localName, value);
    }
    using XcssElement::attr;
    Element* attr(const char16_t* name, const char16_t* value)
    {
        setAttributeEx(ZuName(), ZuName(), ZuName(name), value);
        return this;
    }
    Element* add(Element* child)
    {
        appendChild(child);
        return child;
    }

    ZuName m_namespace;

private:
    ZuName m_name;
    bool m_pseudo;
};

// A document: html > (head, body > (div#main.a.b > (p.note lang=en-US, p, span), ul > li > ul > li)).
struct Tree
{
    Tree()
    {
        html = make(u"html");
        document->appendChild(html);
        html->add(make(u"head"));
        body = html->add(make(u"body"));
        div = body->add(make(u"div"))->attr(u"id", u"main")->attr(u"class", u"a b");
        div->attr(u"lang", u"en");
        p1 = div->add(make(u"p"))->attr(u"class", u"note")->attr(u"title", u"en-US")->attr(u"href", u"x.html");
        p1->setAttributeEx(ZuName(u"http://www.w3.org/XML/1998/namespace"), ZuName(u"xml"), ZuName(u"lang"), u"en-US");
        div->appendChild(document->createTextNode(u" ").get());
        p2 = div->add(make(u"p"));
        span = div->add(make(u"span"));
        ul = body->add(make(u"ul"));
        li = ul->add(make(u"li"));
        innerLi = li->add(make(u"ul"))->add(make(u"li"));
    }
    Element* make(const char16_t* name, bool pseudo = false)
    {
        auto element = makeZu<Element>(document.get(), name, pseudo);
        keep.push_back(element);
        return element.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): keep holds the element
    }

    ZuPtr<ZuCommonNS::ZuDocument> document = makeZu<ZuCommonNS::ZuDocument>();
    std::vector<ZuPtr<Element>> keep;
    Element* html;
    Element* body;
    Element* div;
    Element* p1;
    Element* p2;
    Element* span;
    Element* ul;
    Element* li;
    Element* innerLi;
};

} // namespace GyrEngine::testing_css
