// Facing pages whose body regions end at different heights: an even page and the odd page after it.
#include "analyzer/Checks.h"
#include "common/ZuNameTable.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrAnalyzer {

namespace name = ZuCommonNS::name;
namespace fp = GyrEngine::fp;
using ZuCommonNS::ZuWritingMode;

// Compares, region by region, how far down the content of an even page and of the odd page after
// it reaches, and reports a difference above the limit. analyzePage notes the parity, the region
// handlers track the current region's name, and the block viewport handler records the lowest
// bottom under that name. The figures of the even page outlive its end and are read when the odd
// page ends, which then empties both maps. An even page must therefore be analyzed before its odd
// partner.
UnbalancedSpreadAnalyzer::UnbalancedSpreadAnalyzer(float limit) : m_limit(limit)
{
    before(name::RegionViewport, &UnbalancedSpreadAnalyzer::analyzeRegionViewport_Before);
    before(name::BlockViewport, &UnbalancedSpreadAnalyzer::analyzeBlockViewport_Before);
    after(name::PageViewport, &UnbalancedSpreadAnalyzer::analyzePageViewport_After);
    after(name::RegionViewport, &UnbalancedSpreadAnalyzer::analyzeRegionViewport_After);
}

void UnbalancedSpreadAnalyzer::analyzePage(const Area* page, Formatter*)
{
    m_evenPage = page->getAbsPageNumber() % 2 == 0;
    const bool last = !page->hasFlag(GyrEngine::AreaFlag::HasNext);
    if (m_evenPage) {
        // Stays set from the first even page on. Odd pages before it have no partner, so their
        // blocks are not recorded.
        m_started = true;
        m_quietEven = last;
        m_quietOdd = false;
    } else {
        m_quietEven = false;
        // An odd page with no page after it is not compared with its even partner.
        m_quietOdd = last;
    }
}

bool UnbalancedSpreadAnalyzer::analyzeRegionViewport_Before(const Area* region, Formatter*)
{
    const ZuName kind = region->getTrait(fp::region).getNameValue();
    m_currentRegion = region->getTrait(fp::region_name).getNameValue();
    if (kind != name::region_body)
        return false;
    // The zero entry stands for a region without measured content, which the comparison skips.
    // try_emplace leaves figures that are already there.
    if (m_evenPage)
        m_evenBottoms.try_emplace(m_currentRegion, 0.0f);
    else
        m_oddExtents.try_emplace(m_currentRegion, ZuAreaRect());
    return true;
}

bool UnbalancedSpreadAnalyzer::analyzeRegionViewport_After(const Area*, Formatter*)
{
    m_currentRegion = ZuName();
    return true;
}

bool UnbalancedSpreadAnalyzer::analyzeBlockViewport_Before(const Area* viewport, Formatter*)
{
    if (!m_started)
        return true;
    const Area* parent = viewport->getParentArea();
    const ZuName parentKind = parent ? parent->getAreaName() : ZuName();
    // Only viewports directly inside a region or flow reference area count, not those nested in
    // other areas.
    if (parentKind != name::RegionRef && parentKind != name::NormalFlowRef && parentKind != name::FlowRef)
        return true;
    const auto [x, y] = viewport->getPagePosition();
    const ZuLength bottom = y + verticalExtent(viewport);
    if (m_evenPage) {
        ZuLength& even = m_evenBottoms[m_currentRegion];
        even = std::max(even, bottom);
    } else {
        ZuAreaRect& odd = m_oddExtents[m_currentRegion];
        // Keeps the whole rectangle, because its left and right edges later bound the reported
        // area. On a tie the first viewport stays.
        if (bottom > odd.bottom)
            odd = ZuAreaRect(x, y, x + horizontalExtent(viewport), bottom);
    }
    return true;
}

bool UnbalancedSpreadAnalyzer::analyzePageViewport_After(const Area* page, Formatter* formatter)
{
    // Where pages progress right to left, the odd page of a spread is its left page.
    const bool oddIsLeft = ZuCommonNS::pagesProgressRightToLeft(page->getWritingMode());
    // Does nothing at the end of an even page, as the odd map is filled on odd pages and emptied
    // when they end.
    for (const auto& [region, odd] : m_oddExtents) {
        const auto even = m_evenBottoms.find(region);
        if (even == m_evenBottoms.end() || m_quietOdd || m_quietEven)
            continue;
        const ZuLength oddBottom = odd.bottom, evenBottom = even->second;
        if (oddBottom == 0.0f || evenBottom == 0.0f || oddBottom == evenBottom)
            continue;
        // The fraction is dropped: bottoms of 712.9 and 700 differ by 12, which a limit of 12 lets
        // pass, while 713 is reported.
        const float difference = std::fabs(std::trunc(oddBottom - evenBottom));
        if (!(difference > m_limit))
            continue;
        const bool oddLonger = oddBottom > evenBottom;
        const UnicodeString oddText = lengthText(oddBottom, false);
        const UnicodeString evenText = lengthText(evenBottom, false);
        // Names the side of the longer page. If the odd page is shorter and stands right, both
        // flags are false and equal, so the text is "left", the even page. The heights follow in
        // left, right order.
        const UnicodeString message =
            findingText(QmErrorCodeANALYSIS::AnalyzerUnbalancedSpread,
                        {UnicodeString((oddLonger == oddIsLeft) ? u"left" : u"right"),
                         ZuCommonNS::ZuNameTable::getSharedNameString(region), oddIsLeft ? oddText : evenText,
                         oddIsLeft ? evenText : oddText, integerText(static_cast<long long>(difference))});
        // Spans the gap between the two bottoms, placed on the odd page even when the even page is
        // the longer one.
        const ZuAreaRect rect(odd.left, std::min(oddBottom, evenBottom), odd.right, std::max(oddBottom, evenBottom));
        issueError(formatter, QmErrorCodeANALYSIS::AnalyzerUnbalancedSpread, page->getAbsPageNumber(), rect, message);
    }
    if (!m_evenPage) {
        m_evenBottoms.clear();
        m_oddExtents.clear();
        m_quietEven = false;
        m_quietOdd = false;
    }
    return true;
}

} // namespace GyrAnalyzer
