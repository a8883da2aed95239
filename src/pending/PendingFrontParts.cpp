// Provisional: the analyzer that the engine front calls, until it is written: it checks nothing.
#include "analyzer/Analyzer.h"

namespace GyrAnalyzer {

Analyzer::Analyzer(GyrEngine::Formatter*) {}

void Analyzer::analyzePage(const GyrEngine::Area*, GyrEngine::Formatter*) {}

} // namespace GyrAnalyzer
