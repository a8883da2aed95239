// The checks of the typographic analyzer. Each hangs its hooks on the kinds of area it looks at (see AnalyzerTask)
// and reports through the location form of issueError.
#pragma once

#include "analyzer/AnalyzerTask.h"

#include <string>
#include <vector>

namespace GyrAnalyzer {

// Pages standing in a run of blank pages longer than the limit; a page is blank when none of its flow,
// normal-flow, absolute-float and page-region reference areas holds anything. Static content does not count.
class EndBlankPagesAnalyzer : public AnalyzerTask
{
public:
    explicit EndBlankPagesAnalyzer(int limit);
    void analyzePage(const Area* page, Formatter* formatter) override;

private:
    bool analyzeContentParent_Before(const Area* area, Formatter* formatter);
    bool analyzePageViewport_After(const Area* page, Formatter* formatter);

    int m_limit;
    bool m_blank = true;
    int m_count = 0;
};

// Runs of consecutive lines of one block that end with a hyphen, longer than the limit. Right-to-left blocks are
// left out; every block end closes the run.
class HyphenAnalyzer : public AnalyzerTask
{
public:
    explicit HyphenAnalyzer(int limit);
    void analyzePage(const Area* page, Formatter* formatter) override;
    // Whether the line's last normal item shows a text ending in U+002D or U+2010 (a soft hyphen does not count).
    static bool endsWithHyphen(const Area* line);

private:
    bool dropRTL_Before(const Area* block, Formatter* formatter);
    bool analyzeLine_Before(const Area* line, Formatter* formatter);
    bool analyzeBlock_After(const Area* block, Formatter* formatter);
    void reportHyphens(const Area* area, Formatter* formatter);

    int m_limit;
    std::vector<ZuAreaRect> m_run; // a strip at the end of each hyphenated line of the open run
};

// Runs of consecutive lines of one block that start (end) with the same word, longer than the repeat limits. A
// start word is compared in at most `startLimit` bytes of UTF-8; an end word whole after the last separator, or
// the last `endLimit` bytes of a line without one. A repeat limit of 0 switches its side off.
class LineStartEndAnalyzer : public AnalyzerTask
{
public:
    LineStartEndAnalyzer(int startLimit, int startRepeatLimit, int endLimit, int endRepeatLimit);
    void analyzePage(const Area*, Formatter*) override {}

    struct LineInfo
    {
        const Area* area = nullptr;
        ZuAreaRect rect; // x, y, width, height on the page
        ZuName kind;
        std::string startWord;
        std::string endWord;
    };
    void setStartEndWords(LineInfo* info) const;

private:
    bool analyzeBlock_Before(const Area* block, Formatter* formatter);

    int m_startLimit;
    int m_startRepeatLimit;
    int m_endLimit;
    int m_endRepeatLimit;
};

// The last line of a paragraph of two or more lines: a page widow when it stands alone at the top of a page and is
// short by the page limits, else a paragraph widow when it is short by the paragraph limits. Short: at most so many
// ems of its last item's font, or at most so many percent of the room of a line. A limit of 0 is off. Only lines
// whose object says analyze-widow-exception="none" (its initial value) are examined.
class ParagraphWidowAnalyzer : public AnalyzerTask
{
public:
    ParagraphWidowAnalyzer(float paragraphEm, float paragraphPercent, float pageEm, float pagePercent);
    void analyzePage(const Area*, Formatter*) override {}

private:
    bool analyzeLine_Before(const Area* line, Formatter* formatter);

    float m_paragraphEm;
    float m_paragraphPercent;
    float m_pageEm;
    float m_pagePercent;
};

// Whether the area's child list (up to the first node that is no area) holds a text or bidi-override area.
bool hasTextChild(const Area* area);

// A page of even number and the odd page after it: for each body region on both, the lowest bottom edge of the
// block viewports directly in its flow; the odd page reports when the two differ by more than the limit.
class UnbalancedSpreadAnalyzer : public AnalyzerTask
{
public:
    explicit UnbalancedSpreadAnalyzer(float limit);
    void analyzePage(const Area* page, Formatter* formatter) override;

private:
    bool analyzeRegionViewport_Before(const Area* region, Formatter* formatter);
    bool analyzeRegionViewport_After(const Area* region, Formatter* formatter);
    bool analyzeBlockViewport_Before(const Area* viewport, Formatter* formatter);
    bool analyzePageViewport_After(const Area* page, Formatter* formatter);

    float m_limit;
    bool m_started = false;
    bool m_evenPage = false;
    bool m_quietEven = false;
    bool m_quietOdd = false;
    ZuName m_currentRegion;
    std::map<ZuName, ZuLength> m_evenBottoms;
    std::map<ZuName, ZuAreaRect> m_oddExtents; // x, y, x + width, bottom
};

} // namespace GyrAnalyzer
