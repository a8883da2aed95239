// CSS elements laid out on the pages of XSL-FO page making, for the tests of the display models. A CSS document
// whose root is fo:root is built of XSL-FO objects, and every element of another namespace in it is a CSS element;
// the page sequence's flow then holds CSS boxes whose models make the areas the tests look at.
#pragma once

#include "../containers/ContainerFixture.h"
#include "AreaText.h"
#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlUtil.h"
#include "css/CSSStyleSheet.h"
#include "css/DisplayModel.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"

#include <string>

namespace GyrEngine::testing {

// Builds `content` (elements and text, no namespace) under `parent` as CSS elements, with plain DOM appends: the
// flow's content rule would refuse elements that have no display model yet.
inline void buildCssContent(XcssDocument& document, ZuCommonNS::ZuNode* parent, const std::string& content)
{
    ZuPtr<ZuCommonNS::ZuXmlParser> parser = ZuCommonNS::ZuXmlUtil::createXmlParser();
    std::istringstream source("<content>" + content + "</content>");
    parser->setFeature(ZuCommonNS::ZuXmlParser::FEATURE_NAMESPACES);
    parser->setFeature(ZuCommonNS::ZuXmlParser::FEATURE_ENTITIES);
    parser->parse(source, u"file:///content.xml");
    std::vector<ZuCommonNS::ZuNode*> open{parent};
    for (int event = parser->next(); event != ZuCommonNS::ZuXmlParser::EVENT_END_DOCUMENT; event = parser->next()) {
        if (parser->getDepth() == 1 && event != ZuCommonNS::ZuXmlParser::EVENT_TEXT)
            continue; // the wrapper
        if (event == ZuCommonNS::ZuXmlParser::EVENT_START_ELEMENT) {
            ZuPtr<ZuCommonNS::ZuElement> element =
                document.createElementNS(parser->getNamespaceUri(), ZuName(), parser->getLocalName());
            for (int i = 0; i < parser->getAttributeCount(); ++i)
                element->setAttributeEx(parser->getAttributeNamespace(i), ZuName(), parser->getAttributeLocalName(i),
                                        parser->getAttributeValue(i));
            element->finishAttributes();
            open.back()->appendChild(element.get());
            open.push_back(element.get());
        } else if (event == ZuCommonNS::ZuXmlParser::EVENT_END_ELEMENT) {
            open.pop_back();
        } else if (event == ZuCommonNS::ZuXmlParser::EVENT_TEXT && open.size() > 1) {
            open.back()->appendChild(document.createTextNodeElement(parser->getText(), open.back()).get());
        }
    }
}

// `content` in the flow of one page `width` by `height` points, styled by `css` as an author sheet. The content
// stands in a block `doc`, which plays the document's root element (whose overflow would go to the page).
inline ParsedFO parseCssInFlow(const std::string& css, const std::string& content, int width = 300, int height = 400)
{
    ParsedFO parsed;
    parsed.formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    auto document = ZuCommonNS::makeZu<XcssDocument>(parsed.formatter.get());
    parsed.formatter->setFOTree(document.get());
    auto sheet = ZuCommonNS::makeZu<CSSStyleSheet>();
    sheet->setCssText(parsed.formatter.get(), UnicodeString::fromUTF8("doc { display: block } " + css));
    sheet->cascadingOrigin = StyleSheet::ORIGIN_AUTHOR;
    document->getStyleSheets()->insertItem(sheet.get(), -1);
    parsed.source = std::make_unique<std::istringstream>(pageDocument("", width, height));
    parsed.tree()->load(*parsed.source, u"file:///test.fo");
    if (ZuCommonNS::ZuElement* element = parsed.tree()->getDocumentElement())
        element->finishLoading();
    if (FObject* flow = findFO(parsed, ZuName(u"flow")))
        buildCssContent(*document, flow, "<doc>" + content + "</doc>");
    return parsed;
}

// The first node of the document of that class that `accept` takes.
template <typename Node, typename Accept> Node* findInDocument(const ParsedFO& parsed, Accept accept)
{
    for (ZuCommonNS::ZuNode* node = parsed.tree()->getDocumentElement(); node; node = nextInDocument(node))
        if (auto* found = ZuCommonNS::zu_cast<Node>(node); found && accept(*found))
            return found;
    return nullptr;
}

// The CSS element of that id.
inline XcssElement* cssById(const ParsedFO& parsed, const char16_t* id)
{
    return findInDocument<XcssElement>(parsed, [&](const XcssElement& element) {
        return element.getAttributeNS(ZuCommonNS::ZuName(), ZuCommonNS::name::id) == UnicodeString(id);
    });
}

// The names of the areas below `area` made for `fo`, outermost first, in document order.
inline std::vector<std::string> areaNamesOf(const Area* area, const FObject* fo)
{
    std::vector<std::string> names;
    for (Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
        if (child->getFObject() == fo)
            names.push_back(utf8(ZuCommonNS::ZuName(child->getAreaName()).toString()));
        for (std::string& inner : areaNamesOf(child, fo))
            names.push_back(inner);
    }
    return names;
}

} // namespace GyrEngine::testing
