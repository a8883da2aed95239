// Provisional: starting a run, pulling pages and freeing them come with the formatting context. Until then a run
// makes no page: there is nothing to pull, count or free.
#include "engine/Formatter.h"

namespace GyrEngine {

void Formatter::startFormatting(bool) {}

Area* Formatter::nextPage()
{
    return nullptr;
}

Area* Formatter::getPage(int) const
{
    return nullptr;
}

bool Formatter::hasNextPage() const
{
    return false;
}

Area* Formatter::getPageForRender(int)
{
    return nullptr;
}

int Formatter::getTotalPages(bool) const
{
    return 0;
}

int Formatter::getTotalPagesForRenderer(bool) const
{
    return 0;
}

void Formatter::abortFormatting() {}

void Formatter::setDoneFormatting(bool) {}

bool Formatter::isDoneFormatting() const
{
    return false;
}

bool Formatter::isRenderingError() const
{
    return false;
}

void Formatter::setDoneOutput(Area*) {}

Area* Formatter::getAreaFromID(ZuName) const
{
    return nullptr;
}

void Formatter::setIdAreaMap(ZuName, Area*) {}

void Formatter::prepareTwoPassFormatting(int pass)
{
    m_passMode = pass;
    m_headerFooterIdIndex = 0;
}

void Formatter::freeAreaAndFO(Area*, bool) {}

void Formatter::freeDomTree(ZuCommonNS::ZuNode*) {}

void Formatter::freeDomTreeDoneOutput() {}

} // namespace GyrEngine
