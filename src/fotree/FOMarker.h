// FOMarker: fo:marker, whose content is formatted in the place of the retrieve point that retrieves it.
//
// When the main loop meets a marker in the flow, the marker registers itself in the run's marker list (by class)
// with the area it marks, and its children are passed over. As areas are finished and pages made,
// refinishMarkerPageInfo records on each marker the first and last page (and table fragment) of the areas of the
// object it belongs to; a retrieve point reads those to choose a marker. The element's content rule and placement
// come from its table entry (any content, text included; markers stand first and never in a float or a footnote).
//
// Beside it, the rule of every object whose content is formatted at another place (marker content, folio
// prefixes and suffixes, the prefixes, suffixes and separators of index citations): isRetrievableFO tells which
// they are, getRetrieverFO in whose place their content is formatted, so that inheritance follows that place.
#pragma once

#include "common/ZuPtr.h"
#include "fotree/elements/FOElement.h"

namespace GyrText {
class QmBidiManager;
}

namespace GyrEngine {

class Area;
class FObject;

class FOMarker : public FOElement
{
    ZU_DECLARE_TYPE(FOMarker, FOElement, 0xB9BE9A62)
public:
    explicit FOMarker(ZuDocument* document);
    ~FOMarker() override;

    void startFormatting() override;
    void endFormatting() override;
    void abortFormatting() override;

    // Whether the marker's page-position condition accepts a retrieval on `page` for an object from `firstPage` to
    // `lastPage`.
    bool checkConditionalMarker(int page, int firstPage, int lastPage) const;

    // After `area` was finished, refinished or moved to another page: the page and fragment fields of the markers
    // of the object it was generated for, and with `recurse` of its descendants too. A `page` other than 0 raises
    // a smaller absolute page number of the area to it (the page it moves to).
    static void refinishMarkerPageInfo(Area* area, bool recurse, int page);
    // The table area a marked area counts its fragments in, and that fragment's number (0 outside tables).
    static Area* getTableAreaOfMarkedArea(Area* area);
    static int getTableFragmentNumberOfMarkedArea(Area* area);
    // Whether the area is content that a table repeats in each of its pieces (a header or footer, or the repeated
    // content of a split cell) in a piece after the first: such an area does not move a marker's first page.
    static bool isRepeatedMarkedArea(const Area* area);

    // Whether the object's content is formatted at another place: marker content formatted for a retriever, or
    // the content of a folio prefix or suffix, an index page-number prefix or suffix, a citation-list or range
    // separator or a range suffix. False for CSS elements.
    static bool isRetrievableFO(const FObject* fo);
    // A text child holding nothing but white space (or nothing), which marker content passes over in places.
    static bool isWhiteSpaceText(const FObject* fo);
    // Whether `fo` or one of its ancestors is such an object.
    static bool isRetrievedDescendantFO(const FObject* fo);
    // The object in whose place the content holding `fo` is being formatted; null when there is none.
    static FObject* getRetrieverFO(const FObject* fo, const FObject* retriever, const Area* area);

    ZuName getClassName() const { return m_className; }
    void setClassName(ZuName name) { m_className = name; }
    // Absolute page numbers of the first and last areas of the marked object; 0 while not known (a last page of 0
    // counts as unbounded).
    int getFirstPage() const { return m_firstPage; }
    int getLastPage() const { return m_lastPage; }
    void setPages(int first, int last)
    {
        m_firstPage = first;
        m_lastPage = last;
    }
    int getFirstFragment() const { return m_firstFragment; }
    int getLastFragment() const { return m_lastFragment; }

    // The table the marker belongs to (null when none); freeing that table hands the marker to the next one out.
    FObject* getTable() const { return m_table; }
    void setTable(FObject* table) { m_table = table; }

    // Set while the marker's content is formatted for a retrieve point: a retrieval inside it never takes it again.
    bool isBeingRetrieved() const { return m_beingRetrieved; }
    void setBeingRetrieved(bool on) { m_beingRetrieved = on; }
    // Whether the run's marker list holds the marker (kept by the list).
    bool isMarkerRegistered() const { return m_registered; }
    void setMarkerRegistered(bool on) { m_registered = on; }

    // The bits of a page-position condition (0x3F: any page).
    enum Condition : int
    {
        Only = 0x1,
        First = 0x2,
        Rest = 0x4,
        Last = 0x8,
        FirstOfSeveral = 0x10,
        LastOfSeveral = 0x20,
        AnyPage = 0x3F,
    };

    // The first (last) area of the marked object or of its wrapper content lies on `page`, in `fragment`.
    void takeFirstOf(const Area* area, int page, int fragment);
    void takeLastOf(int page, int fragment);

private:
    void readCondition();

    ZuName m_className;
    int m_firstPage = 0;
    int m_lastPage = 0;
    int m_firstFragment = 0;
    int m_lastFragment = 0;
    FObject* m_table = nullptr;
    ZuPtr<GyrText::QmBidiManager> m_savedBidiManager;
    int m_condition = 0;
    bool m_beingRetrieved = false;
    bool m_registered = false;
};

} // namespace GyrEngine
