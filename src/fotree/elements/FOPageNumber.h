// FOPageNumber: fo:page-number, the number of the page (or column) it stands on, laid out in an inline area of its
// own.
//
// Beside it, the layout that every number-producing object shares (page-number citations, footnote numbers, index
// citations): makeFormattedNumberArea sets a number text with its prefix and suffix in the right direction and
// puts the page sequence's folio prefix and suffix around it. A number that may still change is registered as
// pending and corrected once its page is known.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class Area;

class FOPageNumber : public FOElement
{
    ZU_DECLARE_TYPE(FOPageNumber, FOElement, 0xE3AE255C)
public:
    explicit FOPageNumber(ZuDocument* document);
    void startFormatting() override;

    // Lays prefix, number and suffix out in the context's current area (which the caller opened) and answers the
    // number's text area; null when the current area's last child is no area. The page of `area` (may be null)
    // decides the folio prefix and suffix.
    static Area* makeFormattedNumberArea(FObject* owner, const UnicodeString& prefix, const UnicodeString& suffix,
                                         const UnicodeString& number, Area* area);
    // The provisional number of `owner` on the page of `area` (zero in the page's format), the placeholder that
    // reserves its room, and the page's prefix and suffix, a zero-width dummy where they are empty.
    static void makePendingPageNumber(FObject* owner, Area* area, UnicodeString& prefix, UnicodeString& suffix,
                                      UnicodeString& provisional, UnicodeString& placeholder);
    // After a provisional number was laid out: its dummy prefix (suffix) becomes a joiner when the text beyond it
    // begins (ends) with a no-break space or a joiner, else a non-joiner.
    static void removeDummyPrefix(Area* numberArea);
    static void removeDummySuffix(Area* numberArea);

protected:
    FOPageNumber(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}
};

} // namespace GyrEngine
