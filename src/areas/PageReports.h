// Reports that an object makes once for each page it stands on, however often a page is laid out again.
#pragma once

#include "common/ZuPtr.h"

#include <unordered_set>
#include <vector>

namespace GyrEngine {

class Area;

// A report tied to an area is read once the area's page is finished, and names the page the area stands on then. A
// page laid out again drops the areas it had, and a report made for one of them is never read: the page then has no
// report, and the next piece laid out there reports it again. A piece moved whole to another page takes its report
// with it. The reported pieces of pages not yet finished are kept until their pages finish or drop them; of a
// finished page only the number is kept.
class PageReports
{
public:
    // True when the page `absPage` (the page's absolute number) has no report that will be read and `piece` has
    // none either: the caller then reports `piece`, which stands for its page from now on.
    bool take(int absPage, Area* piece);

private:
    std::unordered_set<int> m_reported;
    std::vector<ZuCommonNS::ZuPtr<Area>> m_open;
};

} // namespace GyrEngine
