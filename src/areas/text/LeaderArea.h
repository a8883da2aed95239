// LeaderArea: the inline area of a leader, which fills the length that line justification chose within its
// leader-length range with copies of its pattern: blank space, a rule, dots, or the leader's own content. A dots
// or text pattern is one text area whose text repeats the pattern; other content is repeated as clones of its
// areas. Each change of the length by justification lays the copies out again (refinish), adding or removing only
// the difference.
#pragma once

#include "areas/text/InlineArea.h"
#include "areas/text/QmLeader.h"

namespace GyrEngine {

class LeaderArea : public InlineArea, public QmLeader
{
    ZU_DECLARE_TYPE(LeaderArea, InlineArea, 0x96CE844C)
public:
    LeaderArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool isSpecialNonReferenceNormalArea() const override { return true; }
    bool isLeader() const override { return true; }
    const QmLeader* getLeader() const override { return this; }
    void finish() override;
    void refinish() override;
    ZuPtr<Area> clone(bool deep) const override;
    ZuName getPattern() const override;
    ZuName getRuleStyle() const override;

    // Lays the copies out again for the current inline dimension.
    void finishLeader();

    int getRepeatCount() const { return m_repeatCount; }
    ZuLength getLeadIn() const { return m_leadIn; }

private:
    void layOutText(int previousCount, ZuLength unit, ZuLength gap, ZuName alignment);
    void layOutContent(int previousCount);
    void shiftContent();

    // The text of one copy when the content is a single text area; empty otherwise.
    UnicodeString m_patternText;
    // The child nodes that make up one copy, and the copies laid out.
    int m_contentCount = 0;
    int m_repeatCount = 0;
    // The width of one copy without the pattern-width gap, and the space before the first copy.
    ZuLength m_patternWidth = 0.0f;
    ZuLength m_leadIn = 0.0f;
};

} // namespace GyrEngine
