// A processing instruction: a target and its data, as written.
#pragma once

#include "common/ZuNode.h"

namespace ZuCommonNS {

// Keeps an instruction as a leaf of the node tree: the target doubles as the node name, the data
// is read through its own accessor, and no child is accepted.
class ZuProcessingInstruction : public ZuNode
{
    ZU_DECLARE_TYPE(ZuProcessingInstruction, ZuNode, 0x50B4C7E3)
public:
    ZuProcessingInstruction(ZuDocument* document, const UnicodeString& target, const UnicodeString& data)
        : ZuNode(document), m_target(target), m_data(data)
    {
    }

    ZuNodeType getNodeType() const override { return ZuNodeType::processingInstruction; }
    UnicodeString getNodeName() const override { return m_target; }
    // The reference points into this node, so copy the string if it must outlive the node.
    const UnicodeString& getTarget() const { return m_target; }
    const UnicodeString& getData() const { return m_data; }
    // Empty even when there is data: target "break" with data "page" gives "break" as name and ""
    // here.
    UnicodeString getText() const override { return {}; }
    ZuValue getNodeValue() const override;
    void setNodeValue(const ZuValue& value) override;

    ZuPtr<ZuNode> cloneNode(bool deep) const override;

protected:
    bool canHoldChild(const ZuNode*) const override { return false; }

private:
    UnicodeString m_target;
    UnicodeString m_data;
};

} // namespace ZuCommonNS
