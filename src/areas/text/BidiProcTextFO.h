// BidiProcTextFO: bidi resolution's view of a text node: a leaf that contributes its characters. Where the level
// changes inside it, the node is cut in two and the rest goes into a new text node of its own level, so that no text
// node spans a level boundary. A text that is a single line feed (a forced break) ends the run.
#pragma once

#include "areas/text/BidiProcFO.h"

#include <unicode/unistr.h>
#include <vector>

namespace GyrEngine {

class BidiProcTextFO : public BidiProcFO
{
public:
    using BidiProcFO::BidiProcFO;

    icu::UnicodeString getBidiText(bool whole) override;
    void setBidiLevel(int level) override;
    BidiProcIF* getNextBidiNode(bool asUnit) override;
    BidiProcIF* changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace) override;
    void setReadPos(int pos) override;
    // The whole text, of `length` code points, counts as read: a piece cut off a text that a walk read whole.
    void takeAsRead(int length);
    int getReadPos() const override { return m_readPos; }
    bool isAllRead() const override { return m_allRead; }
    // Maps each character of the text read last to its place in `text` (-1: gone; the new text's length: taken
    // by a character the old text did not have); true when the text changed in the part already read.
    bool checkTextIsChange(const icu::UnicodeString& text) override;
    int getChangedTextPos(int oldPos) const override;
    int getOldTextLength() const override { return static_cast<int>(m_changedPos.size()); }
    BidiProcIF* resetByLineBreak() override;

private:
    int m_readPos = 0; // characters (code points) read
    bool m_allRead = false;
    std::vector<int> m_changedPos;
    icu::UnicodeString m_readText;
};

} // namespace GyrEngine
