// Lines of one block that start, or end, with the same word, more often in a row than the repeat limits allow.
#include "analyzer/Checks.h"
#include "common/ZuNames.h"

namespace GyrAnalyzer {

namespace name = ZuCommonNS::name;

// Reports runs of neighbouring lines in a block that begin or end with the same word, once a run
// is longer than its repeat limit. The block handler walks the children once and reduces each line
// to a start word and an end word. Start words are compared with the next child and end words with
// the previous one, so the two runs are counted apart and close at different moments. The state of
// a walk lives in locals, so no run carries over into another block. A repeat limit of zero or
// less turns its check off.
LineStartEndAnalyzer::LineStartEndAnalyzer(int startLimit, int startRepeatLimit, int endLimit, int endRepeatLimit)
    : m_startLimit(startLimit), m_startRepeatLimit(startRepeatLimit), m_endLimit(endLimit),
      m_endRepeatLimit(endRepeatLimit)
{
    before(name::Block, &LineStartEndAnalyzer::analyzeBlock_Before);
}

// Works on the UTF-8 text of the line, so positions and limits count bytes. With a start limit of
// 4, "under the hill" gives "unde" and "hill". A word left empty matches nothing in the block
// handler.
void LineStartEndAnalyzer::setStartEndWords(LineInfo* info) const
{
    info->startWord.clear();
    info->endWord.clear();
    std::string text;
    getAllText(info->area).toUTF8String(text);
    if (text.empty())
        return;
    // Space, tab and no-break space (two bytes in UTF-8).
    auto separatorAt = [&text](std::size_t i) -> std::size_t {
        if (text[i] == ' ' || text[i] == '\t')
            return 1;
        // The size is checked first because the pair needs a second byte. Returning 2 makes the
        // scan step over both, so lastEnd cannot land inside the pair.
        if (i + 1 < text.size() && text[i] == '\xC2' && text[i + 1] == '\xA0')
            return 2;
        return 0;
    };
    // Start of the first separator and the position just past the last one: 2 and 6 for "to be
    // so".
    std::size_t first = std::string::npos, lastEnd = std::string::npos;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = separatorAt(i)) {
            if (first == std::string::npos)
                first = i;
            lastEnd = i + n;
            i += n;
        } else {
            ++i;
        }
    }
    // A negative limit would become a huge size in the cast and cut nothing, so it is raised to 0,
    // which leaves the start word empty.
    const std::size_t startLimit = static_cast<std::size_t>(std::max(m_startLimit, 0));
    const std::size_t endLimit = static_cast<std::size_t>(std::max(m_endLimit, 0));
    if (first != std::string::npos) {
        // Text that opens with a separator has first at 0 and gets an empty start word. Text that
        // closes with one has lastEnd equal to its size, for which substr returns an empty string
        // instead of throwing.
        info->startWord = text.substr(0, std::min(first, startLimit));
        info->endWord = text.substr(lastEnd);
    } else {
        info->startWord = text.substr(0, std::min(text.size(), startLimit));
        info->endWord = text.size() > endLimit ? text.substr(text.size() - endLimit) : text;
    }
}

namespace {

// Page rectangles carry width and height in their right and bottom slots, unlike the corner
// rectangles that the markers return.
struct Corners
{
    ZuLength x, y, w, h;
};

Corners of(const ZuAreaRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// Along the lines' start edge, from the run's first line F to its last line L.
ZuAreaRect startMarker(const ZuAreaRect& first, const ZuAreaRect& last)
{
    const Corners F = of(first), L = of(last);
    // Equal x means stacked lines, marked by a strip without width: x 72, tops 100 and 124 and
    // height 12 give the corners 72, 100, 72, 136.
    if (F.x == L.x)
        return L.y >= F.y ? ZuAreaRect(F.x, F.y, L.x, L.y + L.h) : ZuAreaRect(L.x, L.y + L.h, F.x, F.y);
    return L.x > F.x ? ZuAreaRect(F.x, F.y, L.x + L.w, L.y) : ZuAreaRect(L.x + L.w, L.y, F.x, F.y);
}

// Along the lines' end edge.
ZuAreaRect endMarker(const ZuAreaRect& first, const ZuAreaRect& last)
{
    const Corners F = of(first), L = of(last);
    const bool notBelow = L.y >= F.y;
    if (F.x == L.x)
        return notBelow ? ZuAreaRect(F.x + F.w, F.y, L.x + L.w, L.y + L.h)
                        : ZuAreaRect(L.x + L.w, L.y + L.h, F.x + F.w, F.y);
    if (L.x > F.x)
        return notBelow ? ZuAreaRect(F.x, F.y + F.h, L.x + L.w, L.y + L.h) : ZuAreaRect(L.x, L.y, F.x + F.w, F.y);
    return notBelow ? ZuAreaRect(L.x + L.w, L.y + L.h, F.x, F.y + F.h)
                    : ZuAreaRect(F.x, F.y + F.h, L.x + L.w, L.y + L.h);
}

UnicodeString countText(QmErrorCodeANALYSIS code, int count)
{
    return findingText(code, {integerText(count)});
}

} // namespace

bool LineStartEndAnalyzer::analyzeBlock_Before(const Area* block, Formatter* formatter)
{
    const Area* firstChild = block->getFirstChildArea();
    if (!firstChild)
        return true;
    const int page = firstChild->getAbsPageNumber();
    // A null area gives an entry that ends the loop and matches nothing. A child that is not a
    // line breaks a run.
    auto infoOf = [this](const Area* area) {
        LineInfo info;
        if (!area)
            return info;
        info.area = area;
        info.rect = area->getPageRect();
        info.kind = area->getAreaName();
        if (info.kind == name::Line)
            setStartEndWords(&info);
        return info;
    };
    auto isLine = [](const LineInfo& info) { return info.area && info.kind == name::Line; };
    auto sameStart = [&isLine](const LineInfo& a, const LineInfo& b) {
        return isLine(a) && isLine(b) && !a.startWord.empty() && !b.startWord.empty() && a.startWord == b.startWord;
    };
    auto sameEnd = [&isLine](const LineInfo& a, const LineInfo& b) {
        return isLine(a) && isLine(b) && !a.endWord.empty() && !b.endWord.empty() && a.endWord == b.endWord;
    };
    LineInfo previous;
    LineInfo current = infoOf(firstChild);
    int startRun = 1, endRun = 1;
    ZuAreaRect startFirst, startLast, endFirst, endLast;
    auto reportEnd = [&] {
        issueError(formatter, QmErrorCodeANALYSIS::AnalyzerLineEnd, page, endMarker(endFirst, endLast),
                   countText(QmErrorCodeANALYSIS::AnalyzerLineEnd, endRun));
    };
    while (current.area) {
        LineInfo next = infoOf(current.area->getNextSiblingArea());
        if (m_startRepeatLimit > 0) {
            if (sameStart(current, next)) {
                if (startRun == 1)
                    startFirst = current.rect;
                ++startRun;
                startLast = next.rect;
            } else {
                // At the last child next has no area, so the comparison fails and an open run is
                // closed here. With a repeat limit of 2, three equal starts give one finding and
                // two give none.
                if (startRun > m_startRepeatLimit)
                    issueError(formatter, QmErrorCodeANALYSIS::AnalyzerLineStart, page,
                               startMarker(startFirst, startLast),
                               countText(QmErrorCodeANALYSIS::AnalyzerLineStart, startRun));
                startRun = 1;
            }
        }
        if (m_endRepeatLimit > 0) {
            if (sameEnd(previous, current)) {
                if (endRun == 1)
                    endFirst = previous.rect;
                ++endRun;
                endLast = current.rect;
                // End runs look backwards, so no later child would close a run that reaches the
                // last one.
                if (endRun > m_endRepeatLimit && !next.area) {
                    reportEnd();
                    endRun = 1;
                }
            } else {
                if (endRun > m_endRepeatLimit)
                    reportEnd();
                endRun = 1;
            }
        }
        // current must move to previous before next overwrites it. Passing the entries along means
        // that the text of each line is read once.
        previous = std::move(current);
        current = std::move(next);
    }
    return true;
}

} // namespace GyrAnalyzer
