// Where a CSS element inherits from when its parent in the tree is not the box it stands in: page-master sets are
// passed over, a ::marker inherits from its list item, table cells, initial letters and notes called from a
// ::first-line take what the line does not set, and from-parent() passes over pseudo-elements that do not set the
// property.
#include "common/ZuNames.h"
#include "css/CssNames.h"
#include "css/XcssElement.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

const ZuName s_firstLine(u"first-line");

const FObject* passPageMasterSet(const FObject* p)
{
    return p && p->isA(CssTypeId::pageMasterSet) ? p->getParentFO() : p;
}

const FObject* enclosingFirstLine(const FObject* p)
{
    for (; p; p = p->getParentFO())
        if (p->getLocalName() == s_firstLine && p->isA(CssTypeId::firstLinePseudoElement))
            return p;
    return nullptr;
}

// A footnote or side note stands outside the line that calls it, so the first line's styling does not reach it.
bool isNote(const FObject* fo)
{
    const auto* element = zu_cast<XcssElement>(fo);
    if (!element)
        return false;
    const ZuName placement = element->getFloatProperty();
    return placement == name::footnote || placement == name::sidenote;
}

} // namespace

const FObject* FObject::cssInheritanceSource(const FObject* parent, FPName property) const
{
    if (isRoot())
        return nullptr;
    const FObject* p = passPageMasterSet(parent);
    if (isA(CssTypeId::markerPseudoElement)) {
        for (const FObject* up = p; up; up = up->getParentFO())
            if (up->getFOName() == name::list_item)
                return up;
        return p;
    }
    if (needDisplayModel())
        return p;
    const FObject* line = enclosingFirstLine(p);
    if (!line)
        return p;
    const bool cellOrLetters = getFOName() == name::table_cell ||
                               (getFOName() == name::inline_block && getLocalName() == name::initial_letters);
    if (!cellOrLetters && !isNote(this))
        return p;
    // What the first line does not set comes from the element the line belongs to.
    for (; p; p = p->getParentFO()) {
        if (p == line)
            return line->getParentFO();
        if (p->hasExplicitProperty(property))
            return p;
    }
    return nullptr;
}

const FObject* FObject::cssParentSource(const FObject* parent, FPName property) const
{
    if (isRoot())
        return nullptr;
    const FObject* p = passPageMasterSet(parent);
    while (p && p->isPseudoElement() && !p->hasExplicitProperty(property))
        p = p->getParentFO();
    return p;
}

} // namespace GyrEngine
