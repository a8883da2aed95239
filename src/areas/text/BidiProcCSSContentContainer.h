// BidiProcCSSContentContainer: bidi resolution's view of a CSS box whose generated content is resolved as one unit:
// a ::before, ::after or ::marker that opens an embedding of its own, or stands in one of its ancestor's. Seen from
// the paragraph it is one object (U+FFFC) inside the control characters of its unicode-bidi and direction; its
// content is not walked with the paragraph, but resolved apart at the box's level when the box is formatted
// (Bidi::preBidiProcessForContainer). The closing character is the one it reports after its content.
#pragma once

#include "areas/text/BidiProcFO.h"
#include "common/ZuName.h"

#include <memory>
#include <unicode/unistr.h>

namespace GyrEngine {

class XcssElement;

class BidiProcCSSContentContainer : public BidiProcFO
{
public:
    // `inOverride`: the box opens no override of its own but stands in the override of the box it lies in.
    BidiProcCSSContentContainer(FObject* fo, ZuCommonNS::ZuName unicodeBidi, ZuCommonNS::ZuName direction,
                                bool inOverride = false)
        : BidiProcFO(fo), m_unicodeBidi(unicodeBidi), m_direction(direction), m_inOverride(inOverride)
    {
    }

    // A fresh adapter, with the same embedding, for a copy of the element.
    std::unique_ptr<BidiProcCSSContentContainer> makeClone(XcssElement* element) const;

    bool isPreVisit() const override { return m_preVisit; }
    bool isPostVisit() const override { return !m_preVisit; }
    void setVisitState(bool preVisit) override { m_preVisit = preVisit; }
    ZuCommonNS::ZuName getUnicodeBidi() override;
    bool isPopOnly() const override { return true; }
    ZuCommonNS::ZuName getDirectionInBidiProc() override { return m_direction; }
    icu::UnicodeString getBidiText(bool whole) override;
    void setBidiLevel(int level) override
    {
        m_levelSet = true;
        m_level = level;
    }
    BidiProcIF* getNextBidiNode(bool asUnit) override;
    BidiProcIF* changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace) override;
    void setReadPos(int pos) override { m_readPos = pos; }
    int getReadPos() const override { return m_readPos; }
    bool isAllRead() const override { return m_readPos >= m_text.length(); }
    bool checkTextIsChange(const icu::UnicodeString&) override { return false; }
    int getChangedTextPos(int oldPos) const override { return oldPos; }
    int getOldTextLength() const override { return m_text.length(); }
    void cloneAdjustment(BidiProcIF* source, bool sourceEmpty, bool) override;
    BidiProcIF* resetByLineBreak() override;

    // Whether the paragraph's resolution has given the unit its level, and that level (-1 before).
    bool isLevelSet() const { return m_levelSet; }
    int getLevel() const { return m_level; }
    // The embedding the box opens (normal when it stands in an ancestor's), and its direction.
    ZuCommonNS::ZuName getWrittenUnicodeBidi() const { return m_unicodeBidi; }
    ZuCommonNS::ZuName getDirection() const { return m_direction; }
    // Whether the content is ordered by the direction alone: the box overrides, or stands in an override.
    bool overridesContent() const;

private:
    icu::UnicodeString m_text; // the opening controls and the object, as the manager reads them
    ZuCommonNS::ZuName m_unicodeBidi;
    ZuCommonNS::ZuName m_direction;
    bool m_inOverride = false;
    int m_readPos = 0; // UTF-16 units of m_text read
    bool m_asParsed = true;
    bool m_startEdge = true;
    bool m_preVisit = true;
    bool m_popReported = false;
    bool m_levelSet = false;
    int m_level = -1;
};

} // namespace GyrEngine
