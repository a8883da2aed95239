// FOMarker: fo:marker, whose content is formatted in the place of the retriever that retrieves it.
//
// The element answers from its table entry (any content, text included; markers stand before other content and
// never in a float or a footnote). Declared so far beside it: the two questions that property resolution asks of
// retrieved content.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class Area;
class FObject;

class FOMarker : public FOElement
{
    ZU_DECLARE_TYPE(FOMarker, FOElement, 0xB9BE9A62)
public:
    explicit FOMarker(ZuDocument* document);

    // Whether the object's content is formatted at another place: marker content formatted for a retriever, or
    // the content of a folio prefix or suffix, an index page-number prefix or suffix, a citation-list or range
    // separator or a range suffix. False for CSS elements.
    static bool isRetrievableFO(const FObject* fo);
    // The retriever in whose place the content holding `fo` is being formatted; null when there is none.
    static FObject* getRetrieverFO(const FObject* fo, const FObject* retriever, const Area* area);

    // The table the marker belongs to (null when none); freeing that table hands the marker to the next one out.
    FObject* getTable() const { return m_table; }
    void setTable(FObject* table) { m_table = table; }

    // Refreshes the page information of the markers that concern `area` after it was laid out again.
    static void refinishMarkerPageInfo(Area* area, bool onNewPage, int column);

private:
    FObject* m_table = nullptr;
};

} // namespace GyrEngine
