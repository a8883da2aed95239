// XcssText: a run of character data in a CSS document, and the text that generated content makes.
//
// It formats like any text node, with two additions. Text that stands for a CSS leader is laid out inside a leader
// area whose pattern is the text itself. Text whose value depends on later layout (page counters, targets, named
// strings) has a pending element, the CSS element that computes it; the first area the text makes on a line is
// registered with that element once, so that its text can be corrected when the page is laid out.
#pragma once

#include "areas/text/BidiProcTextFO.h"
#include "fotree/TextFO.h"

#include <vector>

namespace GyrEngine {

class XcssElement;

class XcssText : public TextFO
{
    ZU_DECLARE_TYPE(XcssText, TextFO, 0xA3DBCDDC)
public:
    XcssText(ZuDocument* document, const UnicodeString& text) : TextFO(document, text) {}

    // A plain text of the same text: neither the leader mark nor the pending element is copied.
    ZuPtr<ZuNode> cloneNode(bool deep) const override;
    bool isCSS() const override { return true; }
    bool hasPendingElement() const override { return pendingElement != nullptr; }
    GyrText::BidiProcIF* asBidiProcIF(bool forText) override;

    void startFormatting() override;
    void endFormatting() override;
    void handPendingTo(TextFO& copy, const CopyOf& copyOf) const override;
    // The rest cut off a text levelled from its own text, or off one of the pieces the bidi manager cut it into
    // (a line break of its ::first-line, a restart inside it), shows that text too: it is recorded among its
    // pieces, after the part it was cut off, so that a correction that gives the text a new one takes it out with
    // them.
    void restCutOff(TextFO& rest) override;
    // The block whose line content holds the text: the nearest ancestor that is a block, else the farthest
    // formatting object.
    ZuCommonNS::ZuNode* paragraph();

    // When bidi resolution cuts `other` off this text: with `moving` the text goes there whole, so the pending
    // element and the leader mark move with it; unless `keep` (nothing goes there), `other` shows the pending
    // element too. Answers the text that takes the pending element or the mark over, or null.
    GyrText::BidiElement* prepareBidiCssPendingElement(ZuCommonNS::ZuNode* other, bool moving, bool keep) override;
    void finishBidiCssPendingElement(GyrText::BidiElement* element) override;

    // The text is the content of a leader.
    bool leader = false;
    // The CSS element whose generated text this is, which corrects it after layout; not owned.
    XcssElement* pendingElement = nullptr;
    // A value that travels with the pending element when the text is split.
    ZuValue pendingValue;
    // The value of the item is not known yet: the text shows a placeholder, the empty text of a reference that never
    // resolved, or the part of a target's text that `target-text()` could read. A `target-text()` that reads the
    // text leaves it out and waits.
    bool valueUnknown = false;
    // The text that this copy is formatted in place of (in the first line of a block), which takes each text that
    // a correction gives the copy: the line laid out again formats a new copy of it.
    ZuPtr<XcssText> pendingSource;
    // The texts that the bidi manager cut off this text when a correction laid it out again, in order: after it,
    // they show the rest of its text.
    std::vector<ZuPtr<XcssText>> bidiPieces;
    // Bidi resolution gave this text the levels of its own text, not those of the one object it stands for while
    // it waits: a correction had the bidi manager resolve it again, or it is the copy of such a text, or one of
    // its pieces.
    bool levelledFromText = false;
};

// Bidi resolution's view of a CSS text: a text node that knows whether the context's bidi manager treats CSS
// pending content as one object.
class BidiProcCSSText : public BidiProcTextFO
{
public:
    BidiProcCSSText(FObject* text, bool cssPendingContent)
        : BidiProcTextFO(text), m_cssPendingContent(cssPendingContent)
    {
    }
    bool isCssPendingContent() const { return m_cssPendingContent; }

private:
    bool m_cssPendingContent;
};

} // namespace GyrEngine
