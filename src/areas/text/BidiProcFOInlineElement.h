// BidiProcFOInlineElement: bidi resolution's view of an inline formatting object that opens no embedding of its
// own (fo:inline, fo:basic-link, fo:wrapper, ...): an element visited before and after its content, contributing no
// characters. A level change at its start re-levels the element as a whole; when restructuring splits it, the
// pieces keep the element's start and end edges only where the element really starts and ends.
#pragma once

#include "areas/text/BidiProcFO.h"

namespace GyrEngine {

class BidiProcFOInlineElement : public BidiProcFO
{
public:
    using BidiProcFO::BidiProcFO;

    bool isPreVisit() const override { return m_preVisit; }
    bool isPostVisit() const override { return !m_preVisit; }
    void setVisitState(bool preVisit) override { m_preVisit = preVisit; }
    icu::UnicodeString getBidiText(bool) override { return {}; }
    BidiProcIF* getNextBidiNode(bool asUnit) override;
    BidiProcIF* changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace) override;
    void setReadPos(int) override {}
    int getReadPos() const override { return 0; }
    bool isAllRead() const override { return false; }
    bool checkTextIsChange(const icu::UnicodeString&) override { return false; }
    int getChangedTextPos(int oldPos) const override { return oldPos; }
    int getOldTextLength() const override { return 0; }
    void cloneAdjustment(BidiProcIF* source, bool sourceEmpty, bool) override;
    BidiProcIF* resetByLineBreak() override;
    void setEmptyInlineElement() override { m_emptyInline = true; }
    bool isEmptyInlineElement() const override { return m_emptyInline; }

    // Whether the element is as parsed (no piece split off), and whether it still shows its start edge.
    bool isAsParsed() const { return m_asParsed; }
    bool hasStartEdge() const { return m_startEdge; }

protected:
    bool m_asParsed = true;
    bool m_startEdge = true;
    bool m_preVisit = true;
    bool m_emptyInline = false;
};

} // namespace GyrEngine
