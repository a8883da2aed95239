#pragma once
// The element base of documents whose inline content is laid out by bidi level (the formatting-object tree). The
// bidi managers and the tree rewriting read and change elements only through these operations; the formatting
// objects answer them. The library's own answers are those of an element that is no CSS element.

#include <common/ZuDocument.h>
#include <common/ZuElement.h>
#include <common/ZuValue.h>
#include <common/ZuWritingMode.h>

namespace GyrText {

class BidiElement : public ZuCommonNS::ZuElement
{
    ZU_DECLARE_TYPE(BidiElement, ZuCommonNS::ZuElement, 0xCBE835D6)
public:
    explicit BidiElement(ZuCommonNS::ZuDocument* document);
    ~BidiElement() override;

    // Inline as the element's display decides, even before its display model is set.
    virtual bool isInline3() const = 0;
    // Laid out as blocks inside, whatever it is outside.
    virtual bool isBlockInsideModel() const { return false; }
    virtual bool hasExplicitPropertyByName(ZuCommonNS::ZuName name) const = 0;
    virtual void setExplicitPropertyByName(ZuCommonNS::ZuName name, const ZuCommonNS::ZuValue& value) = 0;
    virtual ZuCommonNS::ZuValue getExplicitPropertyByName(ZuCommonNS::ZuName name) const = 0;
    virtual ZuCommonNS::ZuValue getComputedPropertyByName(ZuCommonNS::ZuName name) const = 0;
    // The document element.
    virtual bool isRoot() const;
    virtual ZuCommonNS::ZuWritingMode getWritingMode() const = 0;

    // Starts a paragraph of its own; starts one in some other way; is content formatted at another place, which
    // resolution does not cross.
    virtual bool isBidiBlock() const = 0;
    virtual bool isBidiBlockEtc() const = 0;
    virtual bool isBidiWall() const = 0;
    // The level and the inserted-by-resolution mark of an element that groups a run of one level.
    virtual void setBidiLevel(int level) = 0;
    virtual void setAutoIns() = 0;
    virtual bool isAutoIns() const = 0;
    virtual int getOverridePos() const = 0;
    virtual ZuCommonNS::ZuName getDirection() const = 0;
    // A shallow copy, attributes and no children, for the piece of an element that resolution splits off.
    virtual ZuCommonNS::ZuPtr<BidiElement> makeBidiUncle() = 0;
    // Leaves the edges of a split element to its first and last pieces.
    virtual void adjustBidiTextProperties(BidiElement* other, bool whole) = 0;

    // CSS generated content that stands in a text node: the text that takes over when `node` is cut off it, and
    // the element it belongs to after the move. Elements without such content have none.
    virtual BidiElement* prepareBidiCssPendingElement(ZuCommonNS::ZuNode* node, bool headEmpty, bool tailEmpty)
    {
        return nullptr;
    }
    virtual void finishBidiCssPendingElement(BidiElement* element) {}
    virtual bool hasPendingElement() const { return false; }
    // Gives a new element the style rules that bidi elements take; nothing outside CSS.
    virtual void applyBidiCssRules() {}
    // The name of the display model; the empty name outside CSS.
    virtual ZuCommonNS::ZuName getDisplayPropertyValue() const { return {}; }
};

} // namespace GyrText
