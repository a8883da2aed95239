// The typographic analyzer: checks of finished pages, reported as errors of the formatter.
//
// Only what the formatter calls is declared so far; the checks come with the analyzer.
#pragma once

#include "common/ZuRCObject.h"

namespace GyrEngine {
class Area;
class Formatter;
} // namespace GyrEngine

namespace GyrAnalyzer {

class Analyzer : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(Analyzer, ZuCommonNS::ZuRCObject, 0x9109851C)
public:
    explicit Analyzer(GyrEngine::Formatter* formatter);
    // Runs the enabled checks over one finished page; findings go to the formatter's queue.
    void analyzePage(const GyrEngine::Area* page, GyrEngine::Formatter* formatter);
};

} // namespace GyrAnalyzer
