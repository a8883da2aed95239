// Page-sequence documents for the pagination tests: a formatter with a context, the layout master set entered,
// and the page counters moved on as page making moves them.
#pragma once

#include "FOFixtures.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"

#include <string>
#include <vector>

namespace GyrEngine::testing {

// A document with these masters and one page sequence (its attributes and content as given).
inline std::string pagedDocument(const std::string& masters, const std::string& sequenceAttributes = "",
                                 const std::string& sequenceContent = "<fo:flow flow-name=\"xsl-region-body\"/>")
{
    return std::string("<fo:root") + foNamespaces + "><fo:layout-master-set>" + masters +
           "</fo:layout-master-set><fo:page-sequence " + sequenceAttributes + ">" + sequenceContent +
           "</fo:page-sequence></fo:root>";
}

inline std::string simpleMaster(const std::string& name, const std::string& regions = "<fo:region-body/>")
{
    return "<fo:simple-page-master master-name=\"" + name + "\">" + regions + "</fo:simple-page-master>";
}

struct PagedFO : ParsedFO
{
    FContext* context() const { return formatter->getContext(); }
    FOPageSequence* sequence() const { return zu_cast<FOPageSequence>(findFO(*this, ZuCommonNS::name::page_sequence)); }
    FOLayoutMasterSet* masters() const
    {
        return zu_cast<FOLayoutMasterSet>(findFO(*this, ZuCommonNS::name::layout_master_set));
    }
    std::vector<std::uint32_t> codes()
    {
        std::vector<std::uint32_t> seen;
        for (const ZuError& error : takeErrors())
            seen.push_back(error.getCode());
        return seen;
    }
};

// Parses the document, gives the formatter a context and enters the layout master set and its masters.
inline PagedFO parsePaged(const std::string& xml)
{
    PagedFO parsed{parseFO(xml)};
    parsed.formatter->setContext(new FContext());
    FOLayoutMasterSet* masters = parsed.masters();
    for (FObject* master = masters->getFirstChildFO(); master; master = master->getNextSiblingFO())
        for (FObject* child = master->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
            child->startFormatting();
            for (FObject* grandChild = child->getFirstChildFO(); grandChild;
                 grandChild = grandChild->getNextSiblingFO())
                grandChild->startFormatting();
        }
    masters->startFormatting();
    return parsed;
}

// Counts one more page of the sequence as page making does before it asks for the page's master.
inline void countPage(FContext& context)
{
    context.m_pageNumber = context.m_initialPageNumber + context.m_sequencePageCount;
    ++context.m_absolutePageNumber;
    ++context.m_sequencePageCount;
    ++context.m_subSequencePageCount;
}

} // namespace GyrEngine::testing
