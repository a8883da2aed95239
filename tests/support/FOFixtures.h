// Parsing a small XSL-FO text into a formatter's FO document, and reading the errors it reported.
#pragma once

#include "common/ZuError.h"
#include "engine/Formatter.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace GyrEngine::testing {

// The namespace declarations that FO test documents put on their root.
inline constexpr const char* foNamespaces =
    R"( xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions")";

struct ParsedFO
{
    ZuPtr<Formatter> formatter;
    std::unique_ptr<std::istringstream> source; // read on demand, so it lives as long as the document

    FOTree* tree() const { return formatter->getFODocument(); }
    FObject* root() const { return tree()->getFORoot(); }
    // Every error queued so far, in order; the queue is emptied.
    std::vector<ZuError> takeErrors()
    {
        std::vector<ZuError> errors;
        while (formatter->hasError())
            errors.push_back(formatter->popError());
        return errors;
    }
    // Pulls the pages of the started document to its end, at most `asks` of them: pulling pauses whenever an error is
    // ready, and the errors taken on the way go to `errors` when given.
    void pullEveryPage(std::vector<ZuError>* errors = nullptr, int asks = 200)
    {
        for (int ask = 0; ask < asks; ++ask) {
            if (formatter->nextPage())
                continue;
            if (!formatter->hasError())
                break;
            for (ZuError& error : takeErrors())
                if (errors)
                    errors->push_back(error);
        }
        for (ZuError& error : takeErrors())
            if (errors)
                errors->push_back(error);
    }
};

// An XSL-FO formatter whose document has read `xml` to its end; with `settings`, the formatter reads its options
// there.
inline ParsedFO parseFO(const std::string& xml, QmSettings* settings = nullptr)
{
    ParsedFO parsed;
    parsed.formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, settings, false));
    parsed.source = std::make_unique<std::istringstream>(xml);
    parsed.tree()->load(*parsed.source, u"file:///test.fo");
    if (ZuCommonNS::ZuElement* element = parsed.tree()->getDocumentElement())
        element->finishLoading();
    return parsed;
}

// `content` in the flow of a page sequence after an empty layout master set: where blocks may stand in fo:root.
inline std::string inFlow(const std::string& content)
{
    return "<fo:layout-master-set/><fo:page-sequence><fo:flow>" + content + "</fo:flow></fo:page-sequence>";
}

// The first formatting object in the document's first flow.
inline FObject* firstInFlow(const ParsedFO& parsed);

// The node after `node` in document order; null at the end.
inline ZuCommonNS::ZuNode* nextInDocument(ZuCommonNS::ZuNode* node)
{
    if (ZuCommonNS::ZuNode* child = node->getFirstChild())
        return child;
    while (node && !node->getNextSibling())
        node = node->getParentNode();
    return node ? node->getNextSibling() : nullptr;
}

// The first element of that local name in document order, as a formatting object.
inline FObject* findFO(const ParsedFO& parsed, ZuCommonNS::ZuName localName)
{
    FObject* root = parsed.root();
    if (root && root->getLocalName() == localName)
        return root;
    auto all = parsed.tree()->getDocumentElement()->getElementsByTagName(localName);
    return all.empty() ? nullptr : ZuCommonNS::zu_cast<FObject>(all.front().get());
}

inline FObject* firstInFlow(const ParsedFO& parsed)
{
    FObject* flow = findFO(parsed, ZuCommonNS::ZuName(u"flow"));
    return flow ? flow->getFirstChildFO() : nullptr;
}

} // namespace GyrEngine::testing
