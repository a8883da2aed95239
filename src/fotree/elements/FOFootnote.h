// FOFootnote, FOFootnoteBody: fo:footnote and fo:footnote-body. The footnote's inline stays in the line as the
// citation; its body is laid out out of line, into a footnote area of the region's (or the column's) footnote
// reference area, or, at a side position, into a side-note area beside the page. A body laid out again after a
// re-layout finds the footnote area it made and points it at the new citation instead of making another.
//
// The placement of a footnote (position, align, stacking, keep) falls back on the body region's values.
#pragma once

#include "fotree/elements/FOElement.h"

#include <memory>

namespace GyrEngine {

class Area;
class FContext;
class FContextSave;

class FOFootnote : public FOElement
{
    ZU_DECLARE_TYPE(FOFootnote, FOElement, 0xE680C5A8)
public:
    explicit FOFootnote(ZuDocument* document);

    void startFormatting() override;
    void endFormatting() override;

    // Keywords: where the body goes, how it aligns, stacks and keeps with its citation.
    ZuName getFootnotePosition() const;
    ZuName getFootnoteAlign() const;
    ZuName getFootnoteStacking() const;
    ZuName getFootnoteKeep() const;
    static bool isSidePosition(ZuName position);
    static bool isColumnPosition(ZuName position);

    // Raised by the page sequence when it moves the footnote's areas on to a later column or page.
    bool m_relocated = false;
    // Raised when a relocation next to a flow with floats asked for the flow to be laid out again, which happens
    // once per footnote.
    bool m_relocationReflowed = false;
    // Raised once the body, taller than its page and not to be cut, was reported as placed overflowing.
    bool m_overflowReported = false;

private:
    // The footnote changed the room left to the floats of its flow: the flow is laid out again.
    void reflowFlowWithFloats(FContext& context);
};

class FOFootnoteBody : public FOElement
{
    ZU_DECLARE_TYPE(FOFootnoteBody, FOElement, 0x553A254A)
public:
    explicit FOFootnoteBody(ZuDocument* document);
    ~FOFootnoteBody() override;

    void startFormatting() override;
    void endFormatting() override;

private:
    void startSideNote(FContext& context, ZuName position, ZuName align);
    // The footnote area this body made before for the same citation (or for one that is gone); null when none.
    Area* findOwnFootnoteArea(Area* notes, Area* anchor) const;
    Area* ownFootnoteIn(Area* notes, Area* anchor) const;
    Area* ownFootnoteOnPagesAfter(Area* page, Area* anchor) const;
    void placeAmongRepeatedFootnotes(FContext& context, Area* note, Area* notes) const;
    void finishOwnAreas(FContext& context);

    // The context while the body is laid out out of line.
    std::unique_ptr<FContextSave> m_savedContext;
    bool m_warnedRegion = false;
};

} // namespace GyrEngine
