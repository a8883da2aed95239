// Formatting objects as the bidi managers and the tree restructuring see them: what starts a paragraph, what bidi
// resolution does not cross, how an element is copied when resolution splits it, and how the two pieces share the
// element's edges.
#include "common/ZuNames.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

bool FObject::isInline3() const
{
    return isInline();
}

bool FObject::isBidiBlock() const
{
    return false;
}

bool FObject::isBidiBlockEtc() const
{
    return false;
}

bool FObject::isBidiWall() const
{
    // Content formatted at another place is resolved there.
    return (isCSS() && getLocalName() == name::marker) || FOMarker::isRetrievableFO(this);
}

bool FObject::isBidiOverride() const
{
    return getBidiOverrideImpl() != nullptr;
}

bool FObject::isBlockOrBdo(bool onlyBlocks) const
{
    return isBlock() || (!onlyBlocks && isBidiOverride());
}

ZuPtr<GyrText::BidiElement> FObject::makeBidiUncle()
{
    ZuPtr<ZuNode> made = cloneNode(false);
    if (auto* piece = zu_cast<FObject>(made.get()))
        piece->m_bidiPiece = true;
    return ZuPtr<GyrText::BidiElement>(zu_cast<GyrText::BidiElement>(made.get()));
}

void FObject::adjustBidiTextProperties(GyrText::BidiElement* other, bool whole)
{
    // The first piece keeps the start edge and the last the end edge; no piece draws an edge at a cut.
    const ZuValue zero{ZuLength(0.0f)};
    auto* continuation = zu_cast<FObject>(other);
    const auto markCut = [this, continuation] {
        if (continuation)
            continuation->setFlag(FOFlag::BidiContinuation);
        setFlag(FOFlag::BidiCutAtEnd);
    };
    if (!whole) {
        for (FPName property : {fp::end_indent, fp::space_end, fp::padding_end, fp::border_end_width})
            setComputedProperty(property, zero);
        if (continuation) {
            for (FPName property : {fp::start_indent, fp::space_start, fp::padding_start, fp::border_start_width}) {
                continuation->setExplicitProperty(property, zero);
                continuation->setComputedProperty(property, zero);
            }
        }
        markCut();
        return;
    }
    clearFlag(FOFlag::MarginSpecified);
    for (FPName property :
         {fp::start_indent, fp::end_indent, fp::space_start, fp::space_end, fp::space_before, fp::space_after,
          fp::padding_start, fp::padding_end, fp::padding_before, fp::padding_after, fp::border_start_width,
          fp::border_end_width, fp::border_before_width, fp::border_after_width})
        setComputedProperty(property, zero);
    if (isCSS() && continuation && continuation->isPseudoElement())
        markCut();
}

} // namespace GyrEngine
