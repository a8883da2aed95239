// FOPageNumberCitation and FOPageNumberCitationLast: fo:page-number-citation shows the number of the page on which
// the area of its ref-id stands, fo:page-number-citation-last the page on which that id's areas end. A citation
// whose page is not known yet (a forward reference, a last page, a number counted backwards) is laid out with a
// placeholder that reserves its room and corrected once the page is known (TextArea::correctPageNumberAndReformat).
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class Area;

class FOPageNumberCitation : public FOElement
{
    ZU_DECLARE_TYPE(FOPageNumberCitation, FOElement, 0xCCE42472)
public:
    explicit FOPageNumberCitation(ZuDocument* document);
    void startFormatting() override;

    // What a citation numbers: bit 1 the page, bit 2 the column.
    enum Kind : int
    {
        Page = 1,
        Column = 2,
    };
    static int kindOf(const FObject* citation);
    // The provisional texts of a citation of `kind` on the page of `area`: the prefix and suffix, the provisional
    // number shown until the citation is corrected and the placeholder that reserves its room.
    void makePendingPage(int kind, Area* area, UnicodeString& prefix, UnicodeString& suffix, UnicodeString& provisional,
                         UnicodeString& placeholder);

protected:
    FOPageNumberCitation(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}
};

class FOPageNumberCitationLast : public FOPageNumberCitation
{
    ZU_DECLARE_TYPE(FOPageNumberCitationLast, FOPageNumberCitation, 0xEC20E5EE)
public:
    explicit FOPageNumberCitationLast(ZuDocument* document);
    void startFormatting() override;
};

} // namespace GyrEngine
