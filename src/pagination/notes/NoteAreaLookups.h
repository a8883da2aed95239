// The lookups by area name that the footnote, side-note and before-float code shares: reference areas are found
// among their holder's children by name, never kept as pointers. Also the walk over the footnotes a page holds.
#pragma once

#include "areas/Area.h"
#include "areas/AreaChildren.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"

#include <vector>

namespace GyrEngine::notes {

using GyrEngine::ancestorNamed;
using GyrEngine::childNamed;

inline Area* nextNormalSibling(const Area* area)
{
    for (Area* a = area ? area->getNextSiblingArea() : nullptr; a; a = a->getNextSiblingArea())
        if (a->isNormalArea())
            return a;
    return nullptr;
}

// The separator that the page sequence puts before the footnotes of a page.
inline bool isFootnoteSeparator(const Area* area)
{
    const FObject* fo = area ? area->getFObject() : nullptr;
    return fo && fo->getFOName() == ZuCommonNS::name::page_sequence;
}

// The citation of a footnote and of every piece it goes on in is that of its first piece.
inline Area* citationOf(const Area* note)
{
    const Area* first = note->getFirstContinued();
    return first ? first->getAnchorArea() : nullptr;
}

// Visits the footnotes that stand in a page's footnote areas: under its regions and under their columns. The text
// of its flows holds none and is not walked.
template <class Visit> void forEachFootnoteOf(Area* page, Visit visit)
{
    std::vector<Area*> open{page};
    while (!open.empty()) {
        Area* area = open.back();
        open.pop_back();
        for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            const ZuCommonNS::ZuName kind = child->getAreaName();
            if (kind == ZuCommonNS::name::FootnoteRef) {
                for (Area* note = child->getFirstChildArea(); note; note = note->getNextSiblingArea())
                    if (ZuCommonNS::zu_cast<FootnoteArea>(note) && !isFootnoteSeparator(note))
                        visit(note);
            } else if (kind != ZuCommonNS::name::NormalFlowRef && !child->isLineArea()) {
                open.push_back(child);
            }
        }
    }
}

} // namespace GyrEngine::notes
