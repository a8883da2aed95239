// Provisional: tab stops, until they are written. A line has no stops, so every tab is 0 wide and none waits.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"

namespace GyrEngine {

void LineArea::buildTabStops(TextArea*)
{
    m_tabStops = std::make_unique<std::vector<TabStop>>();
}

LineArea::TabStop LineArea::getTabPosition(ZuLength) const
{
    return {};
}

void LineArea::treatPendingTab(ZuLength)
{
    m_pendingTab = nullptr;
    m_pendingTabAlignString.remove();
}

ZuLength LineArea::treatPendingTabAlignStr(TextArea*, const UnicodeString&)
{
    return ZuLength::autoLength();
}

ZuName LineArea::getRelativeTabAlign(const ZuValue&) const
{
    return {};
}

UnicodeString LineArea::getTabAlignmentCharacter() const
{
    return u".";
}

} // namespace GyrEngine
