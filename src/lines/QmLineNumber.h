// QmLineNumber: the state of one line numbering. The counter hands out a number to every numbered line; which of
// the numbers show is decided by start, interval and the show list (a hidden number is answered negative, so the
// line still counts). The settings are read from an object's line-number properties at the start of each page
// sequence and when a line-number column is built; resets only ever lower the counter.
//
// QmLineNumberAreaInfo: a chain of number areas (text areas, and nested flows whose own chains hang from them),
// linked first to last through their next links. A flow holds one for the lines it numbers, a line-number column
// one for the lines of its cells. The links own their areas, so that a chain never names a freed one; a member
// whose page was freed has no parent left and is dropped from the front of the chain.
#pragma once

#include "common/ZuNames.h"
#include "common/ZuPtr.h"
#include "common/ZuValue.h"

#include <set>
#include <unicode/unistr.h>

namespace GyrEngine {

class Area;
class FObject;

class QmLineNumber
{
public:
    QmLineNumber() = default;
    QmLineNumber(const QmLineNumber&) = default;
    QmLineNumber& operator=(const QmLineNumber&) = default;
    virtual ~QmLineNumber() = default;

    // The element name of what the numbering belongs to: the root for a document's numbering.
    virtual ZuCommonNS::ZuName getLineNumberType() const { return ZuCommonNS::name::root; }

    // n when line n shows its number, -n when it is counted but hidden.
    int getLineNumber(int n) const;
    // The number of the next numbered line, as getLineNumber answers it.
    int takeLineNumber()
    {
        m_counted = true;
        return getLineNumber(counter++);
    }
    // Lowers the counter to `n` (never raises it).
    void lowerCounter(int n)
    {
        if (n < counter)
            counter = n;
    }
    // Reads the settings from the line-number properties of `fo`; answers the column id that a table column's
    // "#id" initial value continues, or the empty name.
    ZuCommonNS::ZuName initLineNumber(const FObject* fo);
    // Whether the reset is one of the page and column resets that re-making the number areas applies.
    bool resetsAtBreaks() const;

    int counter = 1;
    int initial = 1;
    int start = 1;
    int interval = 1;
    ZuCommonNS::ZuName reset = ZuCommonNS::name::none;
    icu::UnicodeString format;
    icu::UnicodeString prefix;
    int orientation = 0;
    std::set<int> forcedLines;

private:
    // Whether a line has been numbered since the settings were first read: until then the counter stands at the
    // initial number.
    bool m_counted = false;
};

struct QmLineNumberAreaInfo
{
    // The member after the flow that holds this chain, when that flow is itself a member of an enclosing chain.
    ZuCommonNS::ZuPtr<Area> next;
    ZuCommonNS::ZuPtr<Area> first;
    ZuCommonNS::ZuPtr<Area> last;

    // Appends a member; a table header repeated after body lines were numbered goes before the first body line of
    // its row group instead.
    void setNumberArea(Area* area);
    // Drops the leading members whose page has been freed.
    void dropFreedMembers();
};

} // namespace GyrEngine
