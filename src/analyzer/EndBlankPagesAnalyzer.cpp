// Blank pages in a row: a page is blank when no content parent that the walk reaches holds anything.
#include "analyzer/Checks.h"
#include "common/ZuNames.h"

namespace GyrAnalyzer {

namespace name = ZuCommonNS::name;

// The four content kinds share one hook. The verdict hangs on the page viewport's after-hook,
// since only then have all of them been seen.
EndBlankPagesAnalyzer::EndBlankPagesAnalyzer(int limit) : m_limit(limit)
{
    for (ZuName kind : {name::FlowRef, name::NormalFlowRef, name::AbsoluteFloat, name::PageRegionRef})
        before(kind, &EndBlankPagesAnalyzer::analyzeContentParent_Before);
    after(name::PageViewport, &EndBlankPagesAnalyzer::analyzePageViewport_After);
}

void EndBlankPagesAnalyzer::analyzePage(const Area*, Formatter*)
{
    // m_count is left alone, because the run continues across pages.
    m_blank = true;
}

bool EndBlankPagesAnalyzer::analyzeContentParent_Before(const Area* area, Formatter*)
{
    if (area->getFirstChildArea())
        m_blank = false;
    // One child settles the question, so nothing deeper needs a look.
    return false;
}

bool EndBlankPagesAnalyzer::analyzePageViewport_After(const Area* page, Formatter* formatter)
{
    // With a limit of 2, the third blank page in a row makes 3 and reports, as does each one after
    // it; a page with content starts again from 0.
    m_count = m_blank ? m_count + 1 : 0;
    if (m_count <= m_limit)
        return true;
    // Already in corner form, drawn in by half a unit on each side of the page.
    const ZuAreaRect rect(0.5f, 0.5f, horizontalExtent(page) - 0.5f, verticalExtent(page) - 0.5f);
    UnicodeString message;
    if (!page->hasFlag(GyrEngine::AreaFlag::HasNext))
        message = findingText(QmErrorCodeANALYSIS::AnalyzerEndBlankPages, {integerText(m_count)});
    issueError(formatter, QmErrorCodeANALYSIS::AnalyzerEndBlankPages, page->getAbsPageNumber(), rect, message);
    return true;
}

} // namespace GyrAnalyzer
