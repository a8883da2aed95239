// BidiProcFOBidiOverride: bidi resolution's view of fo:bidi-override. An override the document wrote opens its
// unicode-bidi in its direction before its content and closes it after, each reported once however often the
// manager asks, and once overall when the element is split; an override that resolution inserted opens nothing, its
// level being the run's it holds.
#pragma once

#include "areas/text/BidiProcFO.h"
#include "common/ZuName.h"

namespace GyrEngine {

class BidiProcFOBidiOverride : public BidiProcFO
{
public:
    // For an override the document wrote, takes its computed unicode-bidi (and drops the attribute) and fixes its
    // computed direction as the explicit one.
    explicit BidiProcFOBidiOverride(FObject* fo);

    bool isPreVisit() const override { return m_preVisit; }
    bool isPostVisit() const override { return !m_preVisit; }
    void setVisitState(bool preVisit) override { m_preVisit = preVisit; }
    ZuCommonNS::ZuName getUnicodeBidi() override;
    ZuCommonNS::ZuName getDirectionInBidiProc() override { return m_direction; }
    // The unicode-bidi the document wrote, which the constructor took off the element.
    ZuCommonNS::ZuName getWrittenUnicodeBidi() const { return m_unicodeBidi; }
    icu::UnicodeString getBidiText(bool) override { return {}; }
    BidiProcIF* getNextBidiNode(bool asUnit) override;
    BidiProcIF* changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace) override;
    void setReadPos(int) override {}
    int getReadPos() const override { return 0; }
    bool isAllRead() const override { return isPostVisit(); }
    bool checkTextIsChange(const icu::UnicodeString&) override { return false; }
    int getChangedTextPos(int oldPos) const override { return oldPos; }
    int getOldTextLength() const override { return 0; }
    void cloneAdjustment(BidiProcIF* source, bool sourceEmpty, bool) override;
    // A copy holding the element's content from a block inside it on: it opens and closes the element's embedding
    // itself, when it is entered and left.
    void continueEmbeddingOf(const BidiProcFOBidiOverride* element);
    BidiProcIF* resetByLineBreak() override;

private:
    bool m_preVisit = true;
    bool m_pushReported = false;
    bool m_popReported = false;
    ZuCommonNS::ZuName m_unicodeBidi;
    ZuCommonNS::ZuName m_direction;
    bool m_asParsed = true;
};

} // namespace GyrEngine
