// Reports of what the document holds (a child, text or attribute that its element refuses) are made once, as the
// document is read. Reading happens on demand, also inside a trial layout (a table's cells are first read while the
// table counts and measures them), whose own reports are dropped as the real layout repeats them; a report made
// while a SourceReport stands is not dropped for that.
#pragma once

#include "common/ZuScopedValue.h"

namespace GyrEngine {

class SourceReport
{
public:
    SourceReport();

    // Whether a report being issued now is one of what the document holds.
    static bool isActive();

private:
    ZuCommonNS::ZuScopedValue<bool> m_reporting;
};

} // namespace GyrEngine
