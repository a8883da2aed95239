// Consecutive hyphenated lines: a run of lines of one block whose last item ends with a hyphen.
#include "analyzer/Checks.h"
#include "common/ZuNames.h"

namespace GyrAnalyzer {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuWritingMode;

HyphenAnalyzer::HyphenAnalyzer(int limit) : m_limit(limit)
{
    before(name::Line, &HyphenAnalyzer::analyzeLine_Before);
    before(name::Block, &HyphenAnalyzer::dropRTL_Before);
    after(name::Block, &HyphenAnalyzer::analyzeBlock_After);
}

void HyphenAnalyzer::analyzePage(const Area*, Formatter*)
{
    m_run.clear();
}

bool HyphenAnalyzer::dropRTL_Before(const Area* block, Formatter*)
{
    return (static_cast<unsigned>(block->getWritingMode()) & 3u) != 1u;
}

bool HyphenAnalyzer::endsWithHyphen(const Area* line)
{
    const Area* last = line->getLastChildNormalArea();
    if (!last)
        return false;
    const UnicodeString text = getAllText(last);
    if (text.isEmpty())
        return false;
    const char16_t unit = text.charAt(text.length() - 1);
    return unit == u'-' || unit == u'\u2010';
}

namespace {

// A strip `h` wide along the edge of the last item (corners a, b) at which the line ends.
ZuAreaRect lineEndStrip(const ZuAreaRect& c, ZuLength h, int orientation, ZuWritingMode mode)
{
    const ZuLength ax = c.left, ay = c.top, bx = c.right, by = c.bottom;
    const ZuAreaRect atRight(bx - h, ay, bx, by), atLeft(ax, ay, ax + h, by);
    const ZuAreaRect atTop(ax, ay, bx, ay + h), atBottom(ax, by - h, bx, by);
    // The edges at which a left-to-right, a right-to-left and a vertical line end, for 0, 90, 180 and 270 degrees.
    const bool vertical = ZuCommonNS::isVertical(mode);
    const bool rightToLeft = !vertical && ZuCommonNS::isRightToLeft(mode);
    switch (orientation) {
    case 0:
        return vertical ? atBottom : rightToLeft ? atLeft : atRight;
    case 90:
        return vertical ? atRight : rightToLeft ? atBottom : atTop;
    case 180:
        return vertical ? atTop : rightToLeft ? atRight : atLeft;
    case 270:
        return vertical ? atLeft : rightToLeft ? atTop : atBottom;
    default:
        return ZuAreaRect();
    }
}

} // namespace

bool HyphenAnalyzer::analyzeLine_Before(const Area* line, Formatter* formatter)
{
    if (!endsWithHyphen(line)) {
        reportHyphens(line, formatter);
        return true;
    }
    const Area* last = line->getLastChildNormalArea();
    const ZuLength h = last->getFontSize() / 2.0f;
    const ZuAreaRect corners = absoluteRect(last->getPageRect());
    const Area* reference = line->getContainingReferenceArea();
    const int orientation = reference ? reference->getReferenceOrientation() : 0;
    m_run.push_back(lineEndStrip(corners, h, orientation, line->getWritingMode()));
    return true;
}

bool HyphenAnalyzer::analyzeBlock_After(const Area* block, Formatter* formatter)
{
    reportHyphens(block, formatter);
    return true;
}

void HyphenAnalyzer::reportHyphens(const Area* area, Formatter* formatter)
{
    if (static_cast<int>(m_run.size()) <= m_limit) {
        m_run.clear();
        return;
    }
    // A fatal rating throws from the first report and leaves the run as it stood.
    const std::vector<ZuAreaRect>& run = m_run;
    const int page = area->getAbsPageNumber();
    for (std::size_t i = 0; i < run.size(); ++i) {
        const UnicodeString message =
            i == 0 ? findingText(QmErrorCodeANALYSIS::AnalyzerHyphen, {integerText(static_cast<long long>(run.size()))})
                   : UnicodeString();
        issueError(formatter, QmErrorCodeANALYSIS::AnalyzerHyphen, page, run[i], message);
    }
    m_run.clear();
}

} // namespace GyrAnalyzer
