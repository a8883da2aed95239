// TextFO: the text node of the formatting-object tree.
#include "fotree/TextFO.h"

#include "common/ZuNames.h"

namespace GyrEngine {

TextFO::TextFO(ZuDocument* document, const UnicodeString& text) : FObject(document), m_text(text) {}

TextFO::~TextFO() = default;

ZuName TextFO::getFOName() const
{
    return ZuCommonNS::name::text_node_name;
}

ZuPtr<ZuNode> TextFO::cloneNode(bool deep) const
{
    auto copy = ZuCommonNS::makeZu<TextFO>(getOwnerDocument(), m_text);
    copyInto(copy.get(), deep);
    copyFormattingStateInto(*copy, deep);
    copy->m_bidiLevel = m_bidiLevel;
    return ZuPtr<ZuNode>(copy.get());
}

} // namespace GyrEngine
