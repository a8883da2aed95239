// Loading the host's document: an XSL-FO source is read once first, so that its page sequences know which flow
// ends them without loading that flow to its end.
#include "engine/Formatter.h"
#include "fotree/FOTree.h"

#include <istream>

namespace GyrEngine {

namespace {

bool readsFlowEnds(const Formatter& formatter)
{
    const Formatter::FormatterType type = formatter.getParseFormatterType();
    return type == Formatter::FormatterType::XslFo || type == Formatter::FormatterType::XslFoUnnamed;
}

} // namespace

void Formatter::loadDocument(const UnicodeString& uri)
{
    if (readsFlowEnds(*this))
        m_foTree->readFlowEnds(uri);
    m_foTree->load(uri);
}

void Formatter::loadDocument(std::istream& in, const UnicodeString& baseUri)
{
    if (readsFlowEnds(*this)) {
        const std::istream::pos_type start = in.tellg();
        if (start != std::istream::pos_type(-1)) {
            m_foTree->readFlowEnds(in, baseUri);
            in.clear();
            in.seekg(start);
        }
    }
    m_foTree->load(in, baseUri);
}

} // namespace GyrEngine
