// BidiProcCSSInlineOrBdoElement: bidi resolution's view of a CSS inline box (a span, a bdo, an inserted override of
// a CSS document). Its edges are those of an inline element; like fo:bidi-override it opens the unicode-bidi it was
// made with, in its direction, before its content and closes it after, each reported once however often the
// manager asks and once overall when the box is split. An inserted override opens nothing. A line break element
// ends the run.
#pragma once

#include "areas/text/BidiProcFOInlineElement.h"
#include "common/ZuName.h"

namespace GyrEngine {

class BidiProcCSSInlineOrBdoElement : public BidiProcFOInlineElement
{
public:
    BidiProcCSSInlineOrBdoElement(FObject* fo, ZuCommonNS::ZuName unicodeBidi, ZuCommonNS::ZuName direction)
        : BidiProcFOInlineElement(fo), m_unicodeBidi(unicodeBidi), m_direction(direction)
    {
    }

    ZuCommonNS::ZuName getUnicodeBidi() override;
    ZuCommonNS::ZuName getDirectionInBidiProc() override { return m_direction; }
    // The unicode-bidi the box was made with, whether or not it has been reported.
    ZuCommonNS::ZuName getWrittenUnicodeBidi() const { return m_unicodeBidi; }
    BidiProcIF* getNextBidiNode(bool asUnit) override;
    BidiProcIF* changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace) override;
    void cloneAdjustment(BidiProcIF* source, bool sourceEmpty, bool) override;
    // A copy holding the box's content from a block inside it on: it opens and closes the box's embedding itself,
    // when it is entered and left.
    void continueEmbeddingOf(const BidiProcCSSInlineOrBdoElement* element);
    BidiProcIF* resetByLineBreak() override;

private:
    ZuCommonNS::ZuName m_unicodeBidi;
    ZuCommonNS::ZuName m_direction;
    bool m_pushReported = false;
    bool m_popReported = false;
};

} // namespace GyrEngine
