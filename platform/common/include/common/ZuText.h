// A run of character data. A parsed document gives each run whole: text split by the source into chunks, entity
// references, CDATA sections or comments arrives as one node.
#pragma once

#include "common/ZuNode.h"

namespace ZuCommonNS {

class ZuText : public ZuNode
{
    ZU_DECLARE_TYPE(ZuText, ZuNode, 0x3E0B7A21)
public:
    ZuText(ZuDocument* document, const UnicodeString& text) : ZuNode(document), m_text(text) {}

    ZuNodeType getNodeType() const override { return ZuNodeType::text; }
    UnicodeString getNodeName() const override { return UnicodeString(u"#text"); }
    ZuValue getNodeValue() const override;
    void setNodeValue(const ZuValue& value) override;
    UnicodeString getText() const override { return m_text; }
    virtual void setText(const UnicodeString& text) { m_text = text; }
    // The text without a copy.
    const UnicodeString& text() const { return m_text; }

    // A copy made by the owner document's text factory, so a subclass of text node copies as its own class.
    ZuPtr<ZuNode> cloneNode(bool deep) const override;

protected:
    bool canHoldChild(const ZuNode*) const override { return false; }

private:
    UnicodeString m_text;
};

} // namespace ZuCommonNS
