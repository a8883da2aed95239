// The typographic analyzer: checks of finished pages, reported as errors of the formatter.
//
// The formatter makes one analyzer when it is made; the analyzer reads the analyzer options of the formatter's
// settings then, once, and builds the checks that they switch on. The host hands it each finished page, in page
// order, through Formatter::analyzePage: checks keep state from page to page (blank pages in a row, the bottoms of
// the even page of a spread). Analysis reads the area tree and changes nothing in it.
#pragma once

#include "common/ZuRCObject.h"

#include <memory>
#include <vector>

namespace GyrEngine {
class Area;
class Formatter;
} // namespace GyrEngine

namespace GyrAnalyzer {

class AnalyzerTask;

class Analyzer : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(Analyzer, ZuCommonNS::ZuRCObject, 0x9109851C)
public:
    explicit Analyzer(GyrEngine::Formatter* formatter);
    ~Analyzer() override;

    // Runs the enabled checks over one page-viewport area; findings go to the formatter's queue, or are thrown
    // when their code is rated fatal.
    void analyzePage(const GyrEngine::Area* page, GyrEngine::Formatter* formatter);

    // The checks in the order they run (for tests and the host's listing).
    std::size_t getTaskCount() const { return m_tasks.size(); }

private:
    // The two halves of the walk. The list is taken by value: leaving a check out below one area leaves its
    // siblings untouched.
    void analyzeArea(const GyrEngine::Area* area, const std::vector<AnalyzerTask*>& tasks,
                     GyrEngine::Formatter* formatter);
    void analyzeChildAreas(const GyrEngine::Area* area, const std::vector<AnalyzerTask*>& tasks,
                           GyrEngine::Formatter* formatter);

    GyrEngine::Formatter* m_formatter;
    std::vector<std::unique_ptr<AnalyzerTask>> m_owned;
    std::vector<AnalyzerTask*> m_tasks;
};

} // namespace GyrAnalyzer
