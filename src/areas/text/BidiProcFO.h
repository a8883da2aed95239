// BidiProcFO: what the adapter of every formatting object shares: the object it stands for (the object owns its
// adapter, which names it only), no embedding of its own to open unless it is an override, and the answers of a leaf,
// which is visited once, in neither state, unless it is an element visited before and after its content.
#pragma once

#include "text/BidiProcIF.h"

namespace GyrEngine {

class FObject;

class BidiProcFO : public GyrText::BidiProcIF
{
public:
    explicit BidiProcFO(FObject* fo) : m_fo(fo) {}

    ZuCommonNS::ZuNode* asNode() override;
    GyrText::BidiElement* asBidiElement() override;
    bool isPreVisit() const override { return false; }
    bool isPostVisit() const override { return false; }
    void setVisitState(bool) override {}
    ZuCommonNS::ZuName getUnicodeBidi() override { return {}; }
    ZuCommonNS::ZuName getDirectionInBidiProc() override { return {}; }

protected:
    FObject* m_fo;
};

} // namespace GyrEngine
