// Reports made once for each page, kept with the areas they were made for until their pages finish.
#include "areas/PageReports.h"

#include "areas/Area.h"

#include <algorithm>

namespace GyrEngine {

namespace {

enum class Fate
{
    Read,
    Open,
    Dropped
};

// What becomes of a report made for `piece`: read (its page is finished), still to be read (its page is in the
// area tree and will finish), or never read (the piece left its page, or its page left the tree unfinished).
Fate fateOf(const Area& piece)
{
    const Area* page = piece.getContainingPage();
    if (!page)
        return Fate::Dropped;
    if (page->isFinished())
        return Fate::Read;
    return page->getParentNode() ? Fate::Open : Fate::Dropped;
}

} // namespace

bool PageReports::take(int absPage, Area* piece)
{
    const auto settled = std::remove_if(m_open.begin(), m_open.end(), [this](const auto& open) {
        const Fate fate = fateOf(*open);
        if (fate == Fate::Read)
            m_reported.insert(open->getAbsPageNumber());
        return fate != Fate::Open;
    });
    m_open.erase(settled, m_open.end());
    const bool reported =
        m_reported.count(absPage) || std::any_of(m_open.begin(), m_open.end(), [absPage, piece](const auto& open) {
            return open.get() == piece || open->getAbsPageNumber() == absPage;
        });
    if (reported)
        return false;
    m_open.emplace_back(piece);
    return true;
}

} // namespace GyrEngine
