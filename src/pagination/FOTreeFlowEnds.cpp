// The first read of a source: which flows end their parent's elements. A page sequence asks for the sibling after
// its flows; asking a flow that is still loading would read the whole flow, and with it most of the document.
#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlUtil.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"

#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

void FOTree::readFlowEnds(std::istream& in, const UnicodeString& baseUri)
{
    ZuPtr<ZuCommonNS::ZuXmlParser> parser = ZuCommonNS::ZuXmlUtil::createXmlParser();
    parser->setFeature(ZuCommonNS::ZuXmlParser::FEATURE_NAMESPACES, true);
    parser->setFeature(ZuCommonNS::ZuXmlParser::FEATURE_MARKUP_ONLY, true);
    parser->parse(in, baseUri);
    readFlowEnds(*parser);
}

void FOTree::readFlowEnds(const UnicodeString& uri)
{
    ZuPtr<ZuCommonNS::ZuXmlParser> parser = ZuCommonNS::ZuXmlUtil::createXmlParser();
    parser->setFeature(ZuCommonNS::ZuXmlParser::FEATURE_NAMESPACES, true);
    parser->setFeature(ZuCommonNS::ZuXmlParser::FEATURE_MARKUP_ONLY, true);
    parser->parse(uri);
    readFlowEnds(*parser);
}

void FOTree::readFlowEnds(ZuCommonNS::ZuXmlParser& parser)
{
    m_lastFlows.clear();
    // Per open element: the position of its last element child when that child is a flow.
    struct Open
    {
        bool lastIsFlow = false;
        std::pair<int, int> lastFlow;
    };
    std::vector<Open> open;
    for (int event = parser.next(); event != ZuCommonNS::ZuXmlParser::EVENT_END_DOCUMENT; event = parser.next()) {
        if (event == ZuCommonNS::ZuXmlParser::EVENT_START_ELEMENT) {
            const bool flow = parser.getNamespaceUri() == name::ns_fo && parser.getLocalName() == name::flow;
            if (!open.empty()) {
                open.back().lastIsFlow = flow;
                open.back().lastFlow = {parser.getLineNumber(), parser.getColumnNumber()};
            }
            open.emplace_back();
        } else if (event == ZuCommonNS::ZuXmlParser::EVENT_END_ELEMENT && !open.empty()) {
            if (open.back().lastIsFlow)
                m_lastFlows.insert(open.back().lastFlow);
            open.pop_back();
        }
    }
}

bool FOTree::isLastFlowOfParent(const FObject* flow) const
{
    return flow && !m_lastFlows.empty() &&
           m_lastFlows.count({flow->getSourceLineNumber(), flow->getSourceColumnNumber()}) != 0;
}

} // namespace GyrEngine
