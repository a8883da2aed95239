// Provisional: the parts of the area tree and the analyzer that the engine front calls, until their
// subsystems are written. Areas lie on no page, and the analyzer checks nothing.
#include "analyzer/Analyzer.h"
#include "areas/Area.h"
#include "areas/AreaTree.h"

namespace GyrEngine {

Area* Area::getContainingPage() const
{
    return nullptr;
}

bool Area::isFinished() const
{
    return false;
}

int Area::getAbsPageNumber() const
{
    return 0;
}

UnicodeString Area::getFormattedPageNumber(UnicodeString*, UnicodeString*, int*) const
{
    return UnicodeString();
}

AreaTree::AreaTree(Formatter* owner) : m_formatter(owner) {}

Area* AreaTree::getAreaRoot() const
{
    return nullptr;
}

} // namespace GyrEngine

namespace GyrAnalyzer {

Analyzer::Analyzer(GyrEngine::Formatter*) {}

void Analyzer::analyzePage(const GyrEngine::Area*, GyrEngine::Formatter*) {}

} // namespace GyrAnalyzer
