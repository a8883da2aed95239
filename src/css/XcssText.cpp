// The text node of CSS documents: leader content, texts corrected after layout, and their bidi adapter.
#include "css/XcssText.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "css/FirstLinePseudoElement.h"
#include "css/XcssElement.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"
#include "text/QmBidiManagerRev41IF.h"

#include <algorithm>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

ZuPtr<ZuNode> XcssText::cloneNode(bool) const
{
    return ZuCommonNS::makeZu<XcssText>(getOwnerDocument(), getText());
}

GyrText::BidiProcIF* XcssText::asBidiProcIF(bool)
{
    std::unique_ptr<GyrText::BidiProcIF>& adapter = bidiAdapter();
    if (!adapter) {
        FContext* context = getFContext();
        auto* manager = context ? zu_cast<GyrText::QmBidiManagerRev41IF>(context->getBidiManager()) : nullptr;
        adapter = std::make_unique<BidiProcCSSText>(this, manager && manager->isCssPendingContent());
    }
    return adapter.get();
}

void XcssText::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    if (leader) {
        ZuPtr<Area> area = generateArea(name::Leader, context->m_currentArea.get());
        if (area) {
            area->setTrait(fp::leader_pattern, ZuValue(ZuName(name::use_content)));
            context->beginArea(area.get());
        }
    }
    const UnicodeString text = getText();
    if (text.isEmpty() || context->makeTextAreas(text, nullptr) == 0 || !pendingElement)
        return;

    // The text of a pending element is corrected through the first piece of the last area it made, when that
    // area belongs to the element itself or to the anonymous boxes around its text, or stands in the ::first-line
    // box of the block that the element is (or holds).
    Area* current = context->m_currentArea.get();
    Area* last = current ? zu_cast<Area>(current->getLastChild()) : nullptr;
    if (!last)
        return;
    FObject* owner = current->getFObject();
    if (owner && owner != pendingElement &&
        (owner->isA(AnonymousPseudoElement::s_typeID) || zu_cast<FirstLinePseudoElement>(owner)))
        owner = zu_cast<FObject>(owner->getParentNode());
    // Where bidi restructuring made an override it inserted the pending element, a copy in a ::first-line box
    // stands in overrides of its own: it reaches the element that holds that override, past the box.
    FObject* holder = pendingElement;
    while (pendingSource && holder && holder->isAutoIns())
        holder = zu_cast<FObject>(holder->getParentNode());
    while (owner && owner != pendingElement && owner != holder) {
        if (!owner->isAutoIns() && !zu_cast<FirstLinePseudoElement>(owner))
            return;
        owner = zu_cast<FObject>(owner->getParentNode());
    }
    if (!owner)
        return;
    pendingElement->addTextAreaToPending(*last);
}

void XcssText::handPendingTo(TextFO& copy, const CopyOf& copyOf) const
{
    auto* text = zu_cast<XcssText>(&copy);
    if (!text || !pendingElement)
        return;
    text->pendingElement = pendingElement;
    text->pendingValue = pendingValue;
    text->valueUnknown = valueUnknown;
    text->pendingSource = pendingSource ? pendingSource : ZuPtr<XcssText>(const_cast<XcssText*>(this));
    // A text levelled from its own text hands its copy the levels and the pieces it was cut into, which the
    // copies of those pieces show.
    if (!levelledFromText || !copy.isBidiDone())
        return;
    text->levelledFromText = true;
    text->bidiPieces.clear();
    for (const ZuPtr<XcssText>& piece : bidiPieces)
        if (auto* pieceCopy = piece->getParentNode() ? zu_cast<XcssText>(copyOf(*piece)) : nullptr)
            text->bidiPieces.emplace_back(pieceCopy);
}

ZuCommonNS::ZuNode* XcssText::paragraph()
{
    ZuCommonNS::ZuNode* paragraph = this;
    for (auto* fo = zu_cast<FObject>(getParentNode()); fo; fo = zu_cast<FObject>(fo->getParentNode())) {
        paragraph = fo;
        if (fo->isBlock())
            break;
    }
    return paragraph;
}

namespace {

// The text among those before `piece` in its paragraph that records it as a piece, or null.
XcssText* textCutInto(XcssText& piece)
{
    ZuCommonNS::ZuTreeIterator walk(piece.paragraph(), ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    for (ZuCommonNS::ZuNode* node = walk.nextNode(); node && node != &piece; node = walk.nextNode())
        if (auto* text = zu_cast<XcssText>(node))
            for (const ZuPtr<XcssText>& held : text->bidiPieces)
                if (held.get() == &piece)
                    return text;
    return nullptr;
}

} // namespace

void XcssText::restCutOff(TextFO& rest)
{
    auto* restText = zu_cast<XcssText>(&rest);
    if (!restText || !levelledFromText)
        return;
    XcssText* owner = bidiPieces.empty() ? textCutInto(*this) : this;
    if (!owner)
        return;
    // The rest of the text itself comes before its pieces, that of a piece right after the piece.
    std::vector<ZuPtr<XcssText>>& pieces = owner->bidiPieces;
    auto at = pieces.begin();
    if (owner != this)
        at = std::find_if(pieces.begin(), pieces.end(),
                          [this](const ZuPtr<XcssText>& piece) { return piece.get() == this; }) +
             1;
    pieces.emplace(at, restText);
    restText->levelledFromText = true;
}

void XcssText::endFormatting()
{
    if (leader)
        if (FContext* context = getFContext())
            context->finishArea();
}

GyrText::BidiElement* XcssText::prepareBidiCssPendingElement(ZuCommonNS::ZuNode* other, bool moving, bool keep)
{
    auto* receiver = zu_cast<XcssText>(other);
    if (!pendingElement) {
        if (!moving || !leader || !receiver)
            return nullptr;
        receiver->leader = true;
        leader = false;
        return receiver;
    }
    if (!keep && receiver) {
        receiver->pendingElement = pendingElement;
        receiver->pendingValue = pendingValue.clone();
        receiver->valueUnknown = valueUnknown;
    }
    if (moving) {
        pendingElement = nullptr;
        valueUnknown = false;
        if (leader && receiver) {
            receiver->leader = true;
            leader = false;
        }
    }
    return keep ? nullptr : receiver;
}

void XcssText::finishBidiCssPendingElement(GyrText::BidiElement* element)
{
    pendingElement = zu_cast<XcssElement>(element);
}

} // namespace GyrEngine
