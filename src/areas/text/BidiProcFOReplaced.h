// BidiProcFOReplaced: bidi resolution's view of an object that stands in its line as one unit (a graphic, an inline
// container, a leader, and their CSS kinds): a leaf that contributes one U+FFFC until its level is known, and nothing
// after, so that it is never counted twice. The subclasses say how a level change at the object restructures the tree.
#pragma once

#include "areas/text/BidiProcFO.h"

namespace GyrEngine {

class BidiProcFOReplaced : public BidiProcFO
{
public:
    using BidiProcFO::BidiProcFO;

    icu::UnicodeString getBidiText(bool whole) override;
    void setBidiLevel(int) override { m_levelSet = true; }
    BidiProcIF* getNextBidiNode(bool asUnit) override;
    void setReadPos(int pos) override;
    int getReadPos() const override { return m_readPos; }
    bool isAllRead() const override { return m_allRead; }
    bool checkTextIsChange(const icu::UnicodeString&) override { return false; }
    int getChangedTextPos(int oldPos) const override { return oldPos; }
    int getOldTextLength() const override { return 1; }
    BidiProcIF* resetByLineBreak() override;

    bool isLevelSet() const { return m_levelSet; }

private:
    int m_readPos = 0;
    bool m_allRead = false;
    bool m_levelSet = false;
};

// fo:external-graphic and fo:instream-foreign-object.
class BidiProcFOGraphicElement : public BidiProcFOReplaced
{
public:
    using BidiProcFOReplaced::BidiProcFOReplaced;
    BidiProcIF* changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace) override;
};

// fo:inline-container and fo:leader, whose content is resolved apart (Bidi::preBidiProcessForContainer).
class BidiProcFOInlineContainer : public BidiProcFOReplaced
{
public:
    using BidiProcFOReplaced::BidiProcFOReplaced;
    BidiProcIF* changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace) override;
};

// A CSS replaced element in a line (img, embed, object): a graphic.
class BidiProcCSSGraphicElement : public BidiProcFOGraphicElement
{
public:
    using BidiProcFOGraphicElement::BidiProcFOGraphicElement;
};

// A CSS inline block or inline table: an inline container, whose content has a paragraph of its own.
class BidiProcCSSInlineBlock : public BidiProcFOInlineContainer
{
public:
    using BidiProcFOInlineContainer::BidiProcFOInlineContainer;
};

} // namespace GyrEngine
