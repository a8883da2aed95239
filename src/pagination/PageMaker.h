// PageMaker: one call of FOPageSequence::makePage, the making of the next page of an XSL-FO page sequence.
//
// A page is made in phases: the moved column loses a leading space that vanishes at the top of a page, the flow
// may continue in another region of the same page instead, the previous page is finished, the new page is counted
// and given its master, its page, region and body areas are built, and the context is left where formatting goes
// on. A column that finds no place on the new page is carried to the page after it: makePage repeats the phases
// for it (no recursion), and a whole cycle of masters that places nothing ends with an overflow report.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"

namespace GyrEngine {

using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuPtr;

class Area;
class ColumnReferenceArea;
class FContext;
class FOFlow;
class FObject;
class FOPageSequence;
class MultiColumnReferenceArea;
class NormalFlowReferenceArea;
class PageViewportArea;
class RegionFO;
class RegionReferenceArea;

class PageMaker
{
public:
    PageMaker(FOPageSequence& sequence, FContext& context) : m_sequence(sequence), m_context(context) {}

    // Makes one page for `column` (may be null). Answers the column when it found no place on the page and must go
    // on to the page after it; null when formatting can continue.
    ColumnReferenceArea* makeOnePage(ColumnReferenceArea* column, bool blank, bool last);
    // The page made by the last call.
    PageViewportArea* getPage() const { return m_page.get(); }

private:
    // What building the regions reports back.
    struct Regions
    {
        bool bodyMet = false;
        FOFlow* flow = nullptr;
        NormalFlowReferenceArea* flowArea = nullptr;
        RegionFO* bodyRegion = nullptr;
        bool widthChanged = false;
    };

    // The masters of the page before the one being made.
    struct MastersBefore
    {
        FObject* master = nullptr;
        FObject* conditional = nullptr;
    };

    void notePreviousFlow();
    FObject* chooseMaster(bool blank, bool last, FObject* previousMaster);
    void buildRegions(FObject* master, ColumnReferenceArea* column);
    void reportNoPlaceForTheFlow(FObject* master, const ColumnReferenceArea* column, bool blank, bool last,
                                 const MastersBefore& before);
    ColumnReferenceArea* enterPage(ColumnReferenceArea* column, bool blank, Area* root);
    void suppressLeadingSpace(ColumnReferenceArea* column);
    bool continueInNextRegion(ColumnReferenceArea* column);
    void finishPreviousPage(ColumnReferenceArea* column, bool last);
    void closeEmptyFlowOfABlankPage(PageViewportArea* page, const ColumnReferenceArea* column);
    void countPage(ColumnReferenceArea* column);
    void setUpPage(FObject* master, bool blank);
    void buildPageReferenceArea(FObject* master);
    void buildRegion(FObject* master, RegionFO* region, ColumnReferenceArea* column);
    void buildBody(RegionFO* region, ColumnReferenceArea* column);
    // The steps of buildBody.
    struct BodyColumn
    {
        ColumnReferenceArea* column = nullptr;
        NormalFlowReferenceArea* flowArea = nullptr;
        bool resumed = false; // a suspended flow goes on in the columns it carried
        // The inline extent a column carried on from the page before had there (NaN for a column of this page):
        // one of automatic width takes this page's as soon as it stands here.
        float carriedWidth = NAN;
    };
    void placeBodyRegion(RegionFO* region);
    void showSpreadSource(RegionFO* region, const ColumnReferenceArea* column);
    BodyColumn openBodyColumn(MultiColumnReferenceArea* main, FOFlow* flow, ColumnReferenceArea* column);
    void bringWaitingOutOfLineAreas(MultiColumnReferenceArea* main, FOFlow* flow, ColumnReferenceArea* column,
                                    BodyColumn& body);
    void setColumnWidth(RegionFO* region, MultiColumnReferenceArea* main, const BodyColumn& body);
    void moveFloatsOfPreviousPage(MultiColumnReferenceArea* main, ColumnReferenceArea* column,
                                  NormalFlowReferenceArea* flowArea);
    void buildBeforeAfter(FObject* master, RegionFO* region);
    void buildStartEnd(FObject* master, RegionFO* region);
    void reportNoRoom(RegionFO* region, const ColumnReferenceArea* column);
    bool mastersCannotMoveOn(FObject* previousConditional) const;
    bool mayRunOn() const;
    bool needsRelayout(ColumnReferenceArea* column, NormalFlowReferenceArea* flow) const;

    FOPageSequence& m_sequence;
    FContext& m_context;

    // The state of one page.
    ZuPtr<PageViewportArea> m_page;
    ZuPtr<Area> m_pageReference;
    ZuPtr<Area> m_previousFlowArea; // the normal flow that was current when the page was asked for
    ZuPtr<MultiColumnReferenceArea> m_previousMain;
    ZuPtr<RegionReferenceArea> m_previousRegion;
    bool m_previousPageOpen = false;
    int m_pageNumber = 0;
    ZuLength m_pageWidth = 0.0f; // the page reference area's width and height in its own frame
    ZuLength m_pageHeight = 0.0f;
    bool m_vertical = false; // the master's writing mode is vertical
    Regions m_regions;

    // The region being built.
    ZuPtr<Area> m_regionViewport;
    ZuPtr<RegionReferenceArea> m_regionReference;
    FObject* m_regionFlow = nullptr;
    int m_regionOrientation = 0;
    ZuLength m_bpBefore = 0.0f, m_bpAfter = 0.0f, m_bpStart = 0.0f, m_bpEnd = 0.0f;
    NormalFlowReferenceArea* m_regionFlowArea = nullptr;
};

} // namespace GyrEngine
