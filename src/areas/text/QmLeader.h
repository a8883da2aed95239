// QmLeader: what a renderer asks of a leader: its pattern (space, rule, dots or use-content) and, for a rule, its
// style. A leader area answers it through Area::getLeader.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {

class QmLeader
{
public:
    virtual ZuCommonNS::ZuName getPattern() const = 0;
    virtual ZuCommonNS::ZuName getRuleStyle() const = 0;

protected:
    QmLeader() = default;
    QmLeader(const QmLeader&) = default;
    QmLeader& operator=(const QmLeader&) = default;
    virtual ~QmLeader() = default;
};

} // namespace GyrEngine
