// TextFO: a run of character data in the formatting-object tree.
//
// The FO tree's text factory makes one for each run of character data under a formatting object. It is a
// formatting object like the elements around it (the main loop enters it, and it inherits its properties from its
// parent), and a text node to the DOM: it answers the text node type and name and holds no children.
#pragma once

#include "fotree/FObject.h"

#include <functional>

namespace GyrEngine {

class TextFO : public FObject
{
    ZU_DECLARE_TYPE(TextFO, FObject, 0xBB228E52)
public:
    TextFO(ZuDocument* document, const UnicodeString& text);
    ~TextFO() override;

    ZuCommonNS::ZuNodeType getNodeType() const override { return ZuCommonNS::ZuNodeType::text; }
    UnicodeString getNodeName() const override { return UnicodeString(u"#text"); }
    ZuName getFOName() const override;
    ZuName getNamespaceUri() const override { return {}; }
    ZuName getPrefix() const override { return {}; }
    ZuPtr<ZuNode> cloneNode(bool deep) const override;

    UnicodeString getText() const override { return m_text; }
    virtual void setText(const UnicodeString& text) { m_text = text; }
    bool isInline() const override { return true; }
    // The resolved embedding level of the text; -1 until bidi processing reports it.
    int getBidiLevel() const { return m_bidiLevel; }
    bool isBidiDone() const override { return m_bidiLevel >= 0; }
    void bidiDone(int level) override { m_bidiLevel = level; }
    GyrText::BidiProcIF* asBidiProcIF(bool forText) override;
    // The text has been through the white-space treatment, normalisation and transforms already: it is what a
    // tate-chu-yoko cut left, before or after the combined run. Formatting it (again) only looks for its next run.
    bool isTreatedBeforeCombining() const { return m_treatedBeforeCombining; }
    void setTreatedBeforeCombining() { m_treatedBeforeCombining = true; }
    // Hands a text cut off the end of this one, after its first `kept` code points, what bidi resolution gave this
    // text when it has read it whole: the piece was read with it and stands at its level, so no walk reads the
    // piece, and the rest of the paragraph after it, once more.
    void passResolvedBidiTo(TextFO& rest, std::int32_t kept);
    // Cuts the text in two: this node takes `head`, and a copy inserted after it takes `tail`. A text that bidi
    // resolution has been through hands the copy its level, and the copy counts as read with it: resolved again on
    // its own, its end would be taken for the paragraph's and re-levelled, and what follows it lifted out of the
    // embedding it stands in. Null, and nothing cut, without a parent.
    TextFO* cutInTwo(const UnicodeString& head, const UnicodeString& tail);
    // Told by cutInTwo of the node of the rest, which now follows the text.
    virtual void restCutOff(TextFO& rest) {}

    // A copy that is formatted in the text's place (the first line of a block) takes over what the text waits
    // for, so that it is corrected once that is known; nothing for a text that waits for nothing. `copyOf`
    // answers the copy made beside it of another text of the content, or null.
    using CopyOf = std::function<TextFO*(const TextFO&)>;
    virtual void handPendingTo(TextFO& copy, const CopyOf& copyOf) const {}

    // Splits a long text into nodes of at most some two thousand code units before the common hook treats it.
    void beforeFormatting() override;
    // The text's areas on the current line.
    void startFormatting() override;
    void endFormatting() override {}

    // Texts longer than this are split, at the last good place in the window before it.
    static constexpr std::int32_t s_splitLength = 2000;
    static constexpr std::int32_t s_splitWindowStart = 1000;

protected:
    bool canHoldChild(const ZuNode*) const override { return false; }
    // Every record of an object's answers is keyed by its store stamp too: a new stamp makes this text's records
    // stale, and those of every other object stand (a cell's content wrapped in an anonymous block moved each
    // record of the process out of date).
    void movedStraightWithoutChildren() const override { propertiesChanged(); }
    int m_bidiLevel = -1;
    bool m_treatedBeforeCombining = false;

private:
    UnicodeString m_text;
};

} // namespace GyrEngine
