// FirstLetterPseudoElement: ::first-letter. The cascade makes it a child of the element whose selector names it;
// it then moves down into the first block that holds text (stopping at tables, list items and other barriers),
// takes the first letter of that block's first text, with the punctuation that stays with it, and holds it as its
// own text. With initial letters it becomes an inline block that sinks beside the block's first lines.
//
// It goes from made, to placed (or settled without a place), to settled (letter split off); a corrected text is
// split again (redo), and a text still pending shows "#" meanwhile.
#pragma once

#include "css/XcssPseudoElement.h"

namespace GyrEngine {

class FirstLetterPseudoElement : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(FirstLetterPseudoElement, XcssPseudoElement, 0x9CB05E6E)
public:
    FirstLetterPseudoElement(ZuDocument* document, ZuName localName);

    // inline while the letter is an inline box.
    ZuName getFOName() const override;
    ZuPtr<ZuNode> cloneNode(bool deep) const override;
    // The letter is an inline box, or an inline block when it has initial letters.
    void applyDisplayModel(bool check) override;

    // Moves the element into place below `owner`; settled without a place when there is none.
    void redeployFirstLetterPseudoElement(XcssElement* owner);
    // Splits the first letter off the text of the block it was placed in. `placeholder`: the text is not known yet
    // ("#" stands in); `redo`: the text was corrected and is split again.
    void refine_firstLetter(bool placeholder, bool redo);

    // The first child of `element` that is non-blank CSS text; null when none.
    static FObject* searchFirstText(XcssElement* element);
    // Whether the letter may be taken from a box of that display.
    static bool isFirstLetterCapableBlock(XcssElement* element);
    // Whether the search for the letter stops at the element.
    static bool isFirstLetterBarrierBlock(XcssElement* element, FirstLetterPseudoElement* firstLetter);
    // The element the first letter was placed in, or the barrier that stopped the search; null when nothing was
    // found below `element`.
    static XcssElement* redeployFirstLetterPseudoElementSub(XcssElement* element, FirstLetterPseudoElement* firstLetter,
                                                            bool top);

    // The letter has been split off, or no place for it was found.
    bool settled = false;
    // The element stands where the letter is taken (or was stopped at an image or ruby).
    bool placed = false;
    // Its line-height was set by the option that adjusts first letters.
    bool lineHeightAdjusted = false;
    // The text the letter was last split off: null while it waits for its text ("#"), or when it holds no text.
    // Split off a text of punctuation alone, the letter leaves it blank, and the first non-blank text is another.
    ZuPtr<FObject> splitFrom;

private:
    // Inserts the element before the first child of `element` that is no first-line or first-letter box.
    void placeIn(XcssElement* element);
    // With initial letters: the holders that sink `letter` (text, image or ruby) beside the first lines of the
    // block around it; `lowerCaseFollows` tells whether the text after it begins with a lower-case letter.
    void buildSunkLetterBoxes(const ZuPtr<ZuNode>& letter, XcssElement* parent, bool lowerCaseFollows);
};

// Whether the node is CSS text that is not empty and not all white space.
bool hasXcssText(FObject* node);

} // namespace GyrEngine
