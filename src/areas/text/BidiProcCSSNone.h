// BidiProcCSSNone: bidi resolution's view of a CSS element that lays nothing out (display: none, or no display
// model): the walk passes over it and its subtree as if it were not there, and a level change meant for it is
// meant for what follows it.
#pragma once

#include "areas/text/BidiProcFO.h"

namespace GyrEngine {

class BidiProcCSSNone : public BidiProcFO
{
public:
    using BidiProcFO::BidiProcFO;

    icu::UnicodeString getBidiText(bool) override { return {}; }
    BidiProcIF* getNextBidiNode(bool asUnit) override;
    BidiProcIF* changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace) override;
    void setReadPos(int) override {}
    int getReadPos() const override { return 0; }
    bool isAllRead() const override { return false; }
    bool checkTextIsChange(const icu::UnicodeString&) override { return false; }
    int getChangedTextPos(int oldPos) const override { return oldPos; }
    int getOldTextLength() const override { return 0; }
    BidiProcIF* resetByLineBreak() override { return getNextBidiNode(false); }
};

} // namespace GyrEngine
