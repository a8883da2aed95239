// The last line of a paragraph: a page widow alone at the top of a page, or a short last line.
#include "analyzer/Checks.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "properties/FPNames.h"

#include <cmath>
#include <cstdio>

namespace GyrAnalyzer {

namespace name = ZuCommonNS::name;
namespace fp = GyrEngine::fp;
using GyrEngine::AreaFlag::HasNext;
using GyrEngine::AreaFlag::HasPrevious;

// Judges the closing line of a paragraph of several lines by how much room its text takes. The
// line handler measures from the first to the last normal child along the line, in ems of the last
// child's font size and in percent of the containing reference area. It tests for a page widow
// first and for a short last line after that, so a line gets at most one finding. A limit of zero
// or less turns its test off, and a measure equal to a limit is reported.
ParagraphWidowAnalyzer::ParagraphWidowAnalyzer(float paragraphEm, float paragraphPercent, float pageEm,
                                               float pagePercent)
    : m_paragraphEm(paragraphEm), m_paragraphPercent(paragraphPercent), m_pageEm(pageEm), m_pagePercent(pagePercent)
{
    before(name::Block, &AnalyzerTask::forceAnalyzeChildren);
    before(name::Line, &ParagraphWidowAnalyzer::analyzeLine_Before);
}

// Looks at direct children and no deeper, so text nested inside another kind of child does not
// count.
bool hasTextChild(const Area* area)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->isTextArea() || child->getAreaName() == name::BidiOverride)
            return true;
    return false;
}

namespace {

// Rounds for the message, while the tests use the unrounded measure: 1.96 against a limit of 2 is
// reported as 2.0em against 2.0em.
UnicodeString printed(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return UnicodeString::fromUTF8(buffer);
}

} // namespace

bool ParagraphWidowAnalyzer::analyzeLine_Before(const Area* line, Formatter* formatter)
{
    if (line->hasFlag(HasNext) || line->getFOTrait(fp::analyze_widow_exception).getNameValue() != name::none)
        return true;
    // A line without HasPrevious has no line before it in its paragraph, and such a paragraph is
    // not judged.
    if (!line->hasFlag(HasPrevious) || !hasTextChild(line))
        return false;
    const Area* first = line->getFirstChildNormalArea();
    const Area* last = line->getLastChildNormalArea();
    if (!first || !last || !(last->isTextArea() || last->getAreaName() == name::BidiOverride))
        return false;
    const Area* reference = line->getContainingReferenceArea();
    if (!reference)
        return false;

    ZuLength available = 0.0f, length = 0.0f;
    ZuAreaRect rect; // x, y, width, height
    if (!line->isVerticalWritingMode()) {
        available = horizontalExtent(reference);
        // From the left edge of the first child to the right edge of the last: lefts of 10 and 50
        // with a last width of 30 give 70.
        length = last->getPosition(GyrEngine::QmSide_left) + horizontalExtent(last) -
                 first->getPosition(GyrEngine::QmSide_left);
        const ZuAreaRect a = first->getPageRect();
        if (first == last) {
            rect = a;
        } else {
            const ZuAreaRect b = last->getPageRect();
            const ZuLength top = std::min(a.top, b.top);
            rect =
                ZuAreaRect(a.left, top, b.left + b.right - a.left, std::max(a.top + a.bottom, b.top + b.bottom) - top);
        }
    } else {
        available = verticalExtent(reference);
        const ZuLength startGap = first->getPosition(GyrEngine::QmSide_top) - line->getIndent(GyrEngine::QmSide_top);
        const ZuLength endGap = last->getPosition(GyrEngine::QmSide_bottom) - line->getIndent(GyrEngine::QmSide_bottom);
        // An auto gap is NaN and makes the length NaN too, so none of the limit tests below holds.
        length = available - startGap - endGap;
        // The line's rectangle cut to its text: the top edge moves down by the start gap, the bottom edge up by
        // the end gap (moving only the top would push the bottom past the line by the start gap).
        rect = line->getPageRect();
        // The bottom slot is a height here: top 100 and height 400 with a start gap of 20 and an
        // end gap of 300 become top 120 and height 80.
        if (!std::isnan(startGap)) {
            rect.top += startGap;
            rect.bottom -= startGap;
        }
        if (!std::isnan(endGap))
            rect.bottom -= endGap;
    }
    // A zero font size or room gives no finite measure, and no comparison holds for it.
    const float ems = length / last->getFontSize();
    // A length of 70 at font size 10 in a room of 350 measures 7em and 20 percent.
    const float percent = length / available * 100.0f;
    const int page = line->getAbsPageNumber();
    const ZuAreaRect corners = absoluteRect(rect);

    const Area* before = line->getPreviousSiblingArea();
    while (before && !before->isNormalArea())
        before = before->getPreviousSiblingArea();
    const Area* parent = line->getParentArea();
    // The line must open the final piece of a split block: no normal sibling stands before it, and
    // its parent continues an earlier piece and has no later one.
    if (!before && parent && parent->hasFlag(HasPrevious) && !parent->hasFlag(HasNext) &&
        ((m_pageEm > 0.0f && ems <= m_pageEm) || (m_pagePercent > 0.0f && percent <= m_pagePercent))) {
        issueError(formatter, QmErrorCodeANALYSIS::AnalyzerPageWidow, page, corners,
                   findingText(QmErrorCodeANALYSIS::AnalyzerPageWidow, {lengthText(length, false)}));
        return false;
    }
    UnicodeString measured, minimum;
    // Ems are tested first, so a line under both limits is reported in ems alone.
    if (m_paragraphEm > 0.0f && ems <= m_paragraphEm) {
        measured = printed("%0.1fem", ems);
        minimum = printed("%0.1fem", m_paragraphEm);
    } else if (m_paragraphPercent > 0.0f && percent <= m_paragraphPercent) {
        measured = printed("%0.1f%%", percent);
        minimum = printed("%0.1f%%", m_paragraphPercent);
    } else {
        return false;
    }
    issueError(formatter, QmErrorCodeANALYSIS::AnalyzerParagraphWidow, page, corners,
               findingText(QmErrorCodeANALYSIS::AnalyzerParagraphWidow, {measured, minimum}));
    return false;
}

} // namespace GyrAnalyzer
