// FOFlow: fo:flow, the content of a page sequence that pages are made for.
//
// Entering it passes its layer to the area it is laid out in; leaving it hands the main loop on: to the next flow
// of its chain when a flow map gave it one, else out of the page sequence, whose further children are not entered.
#pragma once

#include "fotree/elements/FlowFO.h"

namespace GyrEngine {

class FOFlow : public FlowFO
{
    ZU_DECLARE_TYPE(FOFlow, FlowFO, 0x5F06FA5C)
public:
    explicit FOFlow(ZuDocument* document);
    void startFormatting() override;
    void endFormatting() override;

protected:
    FOFlow(ZuDocument* document, ZuName ns, ZuName name) : FlowFO(document, ns, name) {}
};

} // namespace GyrEngine
