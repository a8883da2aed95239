// FOMarker: fo:marker, whose content is formatted in the place of the retriever that retrieves it.
//
// Declared so far: the two questions that property resolution asks of retrieved content.
#pragma once

namespace GyrEngine {

class Area;
class FObject;

class FOMarker
{
public:
    // Whether the object's content is formatted at another place: marker content formatted for a retriever, or
    // the content of a folio prefix or suffix, an index page-number prefix or suffix, a citation-list or range
    // separator or a range suffix. False for CSS elements.
    static bool isRetrievableFO(const FObject* fo);
    // The retriever in whose place the content holding `fo` is being formatted; null when there is none.
    static FObject* getRetrieverFO(const FObject* fo, const FObject* retriever, const Area* area);
};

} // namespace GyrEngine
