// FORetrieveMarker: fo:retrieve-marker, the place (mostly in static content) where the content of a marker is
// formatted. It chooses one marker of its class from the run's marker list by its position and boundary and the
// pages each marker's object covers, and formats the marker's children in its own place: for that time the marker
// stands under the retrieve point, so that its content inherits from there.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FOMarker;

class FORetrieveMarker : public FOElement
{
    ZU_DECLARE_TYPE(FORetrieveMarker, FOElement, 0x3E683B62)
public:
    explicit FORetrieveMarker(ZuDocument* document);
    void startFormatting() override;
    void endFormatting() override {}

    // Formats the marker's content in the retriever's place, from `first`, its first child to format. The marker
    // is back in its own place afterwards, also when formatting ends in an exception.
    static void formatMarkerContent(FObject* retriever, FOMarker* marker, FObject* first);
    // The marker's first child to format at the context's current area, or null when the retrieval is dropped:
    // outside a block and a line, a marker whose content begins inline is not formatted.
    static FObject* firstChildToFormat(const FOMarker* marker);
    // Retrieves the marker's content from `first` for `retriever`: in the retriever's direction, and not again
    // where duplicate suppression drops it.
    static void retrieve(FObject* retriever, FOMarker* marker, FObject* first);

protected:
    FORetrieveMarker(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}

private:
    FOMarker* chooseMarker() const;
};

// The guard of duplicate suppression around one retrieval. With the retriever's duplicate suppression set, a
// retrieval of the marker whose content the current area ends with already is dropped (and the areas after that
// content go); otherwise the areas made meanwhile record the marker. An empty guard means: do not retrieve.
class SuppressDuplicateMarkerContents
{
public:
    SuppressDuplicateMarkerContents(FObject* retriever, FObject* marker);
    ~SuppressDuplicateMarkerContents();
    SuppressDuplicateMarkerContents(const SuppressDuplicateMarkerContents&) = delete;
    SuppressDuplicateMarkerContents& operator=(const SuppressDuplicateMarkerContents&) = delete;

    explicit operator bool() const { return m_retriever != nullptr; }

private:
    FObject* m_retriever = nullptr;
    FObject* m_suppressing = nullptr;
};

} // namespace GyrEngine
