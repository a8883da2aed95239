// Reports that the pieces of one object make once for each page they stand on, however often a page is laid out again.
#pragma once

namespace GyrEngine {

class Area;

// A report tied to a piece is read once the piece's page is finished, and names the page the piece stands on then.
// The piece itself says that it carries one, and nothing else keeps a record of it: a page laid out again drops the
// pieces it had, and their reports are never read, so the piece laid out there next finds none and reports the page
// again; a piece moved whole to another page takes its report along. Whether a page has a report is read from the
// areas standing on it, never from a list of the pieces reported, which would hold or name areas a re-layout frees.
class PageReport
{
public:
    // True when neither `piece` (whose report this is) nor another area on its page carries a report of the same
    // set: `reportOf` gives the report of an area of the set and null for any other area. The piece then carries
    // one from now on, and the caller reports it.
    template <class ReportOf> bool take(const Area& piece, ReportOf reportOf)
    {
        if (m_taken)
            return false;
        const Area* page = pageOf(piece);
        for (const Area* area = page ? firstChildOf(*page) : nullptr; area; area = nextWithin(area, *page))
            if (const PageReport* report = area != &piece ? reportOf(*area) : nullptr; report && report->m_taken)
                return false;
        m_taken = true;
        return true;
    }

private:
    // The page `piece` stands on, or null; the areas below it are walked in tree order from its first child.
    static const Area* pageOf(const Area& piece);
    static const Area* firstChildOf(const Area& page);
    // The area after `area` in tree order below `page`; null after the last.
    static const Area* nextWithin(const Area* area, const Area& page);

    bool m_taken = false;
};

} // namespace GyrEngine
