// FOLeader: fo:leader. It makes a leader area on its line; for the dots pattern one text area of "." inside it,
// for use-content its own children, and nothing for space and rule. Its content is resolved for bidi apart from
// the line around it and split as Latin text; both are put back when it ends.
#pragma once

#include "common/ZuScript.h"
#include "fotree/elements/FOElement.h"

namespace GyrText {
class QmBidiManager;
}

namespace GyrEngine {

class FOLeader : public FOElement
{
    ZU_DECLARE_TYPE(FOLeader, FOElement, 0x92BE9498)
public:
    explicit FOLeader(ZuDocument* document);

    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;

private:
    // The bidi manager before the leader, which its end puts back; null when none was taken.
    ZuPtr<GyrText::QmBidiManager> m_savedBidiManager;
    // The text splitter's script before the leader.
    ZuCommonNS::ZuScript m_savedScript;
};

} // namespace GyrEngine
