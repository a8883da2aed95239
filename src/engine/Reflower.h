// Reflower: a re-layout request from a start area (a flow reference area, or an area inside one).
//
// `rewind` takes back the areas laid out in the start area's flow from the first place that must change, repairs
// what they had registered (ids, pending areas, footnotes, side notes, later pages), and queues the formatting
// cursor on the object at which formatting resumes. `reflow` then formats forward again until the cursor is back
// where it stood when the request was made (or, for a whole-flow request, until the flow is finished).
// `prepareReflow` throws a copy of a rewound request to the main loop, which catches it and calls `reflow`.
//
// A request is used once: construct, `rewind`, then `reflow` after a true answer, or `reflowFloat` after a false
// one. Copies share the bidi state saved at construction. The start area, the cursor's object and the object at
// which formatting resumes are counted, so that nothing a request names goes away while the request lives.
#pragma once

#include "common/ZuPtr.h"

#include <cstdint>

namespace GyrText {
class QmBidiManager;
}

namespace GyrEngine {

class Area;
class FContext;
class FlowReferenceArea;
class FObject;
class FormattingAgain;

class Reflower
{
public:
    Reflower();
    Reflower(Area* start, bool wholeFlow);
    Reflower(const Reflower& other);
    Reflower(Reflower&& other) noexcept;
    Reflower& operator=(const Reflower& other);
    Reflower& operator=(Reflower&& other) noexcept;
    ~Reflower();

    Area* getStartArea() const { return m_start.get(); }
    // Redo the whole flow: formatting goes on until the flow is finished and drops the layout results of the
    // objects it passes.
    bool isWholeFlow() const { return m_wholeFlow; }
    // The object at which formatting resumes; null until `rewind` found it.
    FObject* getRestartFO() const { return m_restartFO.get(); }
    // Where the cursor stood when the request was made: the object (null when it stood on none) and whether at
    // its end.
    FObject* getCursorFO() const { return m_cursorFO.get(); }
    bool isCursorAtEnd() const { return m_cursorAtEnd; }
    // Whether `rewind` removed whole pages after the page of the flow.
    bool werePagesRemoved() const { return m_pagesRemoved; }
    // Whether `rewind` took nothing back because formatting has not reached the place it would resume from: the
    // request stands until it has.
    bool isPostponed() const { return m_postponed; }
    // The pages made in the run when the request was made.
    std::int32_t getPageCount() const { return m_pageCount; }
    // Whether the request before this one was made at another place (see FContext::m_runningReflows).
    bool followsAnother() const { return m_followsAnother; }
    void setFollowsAnother(bool follows) { m_followsAnother = follows; }

    // Takes back the layout from the first place that must change and queues the cursor there; false when
    // nothing was taken back.
    bool rewind();
    // Formats again up to where the request was made; always true.
    bool reflow();
    // The main loop's answer to a request thrown to it: formats again up to where the request was made and answers
    // the object the cursor then stands on. `running` is the re-layout whose formatting forward made the step that
    // threw, or null: a request that stops where that one stops goes on in it, after the part it formats now, as it
    // would have returned to it, rather than within it.
    static FObject* formatAgainCaught(FContext& context, const Reflower& request, FormattingAgain* running);
    // Places anew the floats of the start area and of its enclosing columns; true when one was placed anew.
    bool reflowFloat();
    // For the CSS page maker: whether a flow must be laid out again because side floats or sizes depend on the
    // layout across a break. A flow is reported once.
    static bool isNeededReflowColumn(FlowReferenceArea* flow);

private:
    friend class Rewinder;
    friend class FormattingAgain;

    // Before and after formatting again: the objects, markers and floats told of it, and the state put back.
    void beginFormattingAgain(FContext& context);
    void endFormattingAgain(FContext& context) const;
    void dropResultsUpToCursor(FContext& context) const;

    ZuCommonNS::ZuPtr<Area> m_start;
    bool m_wholeFlow = false;
    ZuCommonNS::ZuPtr<FObject> m_restartFO;
    ZuCommonNS::ZuPtr<FObject> m_cursorFO;
    bool m_cursorAtEnd = false;
    unsigned m_bidiStatus = 0;
    ZuCommonNS::ZuPtr<GyrText::QmBidiManager> m_bidiManager;
    bool m_pagesRemoved = false;
    bool m_postponed = false;
    std::int32_t m_pageCount = 0;
    // Whether the request before this one was made at another place.
    bool m_followsAnother = false;
};

} // namespace GyrEngine
