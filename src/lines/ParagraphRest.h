// The rest of a paragraph that total fit gathered in one line and that is now broken line by line.
//
// Such a line may hold thousands of areas, and each cut would move, measure and register again everything after
// it. The break search of such a line looks only at its first lines' worth of content (it starts where the content
// runs far past the line's end), so the areas beyond that wait here, out of the line, and come back a few at a time
// as the cuts reach them: each line holds a bounded stretch of the paragraph and the cuts stay linear in its length.
// The stretch ends before an area where the line may break, so that no search that reads past the room of a line
// can tell it from the whole rest. Whatever still waits goes back to the line when breaking stops.
#pragma once

#include "common/ZuPtr.h"

#include <deque>

namespace GyrEngine {

class Area;
class LineArea;

class ParagraphRest
{
public:
    ParagraphRest() = default;
    // Plain return, without registering the areas: an exception ends breaking, and the line is laid out anew.
    ~ParagraphRest();
    ParagraphRest(const ParagraphRest&) = delete;
    ParagraphRest& operator=(const ParagraphRest&) = delete;

    // Before the break search of `line`, the open line that the rest follows: takes back what it needs and holds
    // out what lies far beyond it.
    void fit(LineArea& line);
    // The cut of the line made `next`, which now ends with the content that the waiting areas follow.
    void follow(LineArea& next);
    // Gives every waiting area back to the line, registered with it.
    void restore();
    // Gives every waiting area back to the line as it is: the line is no longer laid out.
    void restorePlainly();

private:
    // The first area after `from` that lies past `reach` and before which the line may break freely, if any.
    Area* findFreeBreakAfter(Area* from, float reach) const;
    void holdAfter(Area* end);
    bool takeBack(std::size_t count, bool registered);

    LineArea* m_line = nullptr;
    // The area whose last areas wait: the line, or an inline at its end that holds the paragraph's rest. Held, so
    // that the waiting areas can go back to it whatever ends the breaking.
    ZuCommonNS::ZuPtr<Area> m_container;
    // The line whose content amount still counts the waiting areas: the one they were taken from.
    LineArea* m_countedIn = nullptr;
    std::deque<ZuCommonNS::ZuPtr<Area>> m_waiting;
    bool m_refused = false;
};

} // namespace GyrEngine
