// FOBlock: fo:block, the paragraph. Its start opens a block area, which its text and inline children fill with
// lines, and its end closes it.
//
// It also carries initial letters: before it is formatted it takes over the sinking of a preceding block's letter
// (or stops it), and moves letters of its own into an object of their own.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class Area;
class FContext;
class LineArea;

// The sinking of an initial letter into the lines of the blocks after its own, as the formatting context holds it:
// the lines still to place beside the letter, its object, its area and the last line beside it.
struct InitialLetterSinking
{
    std::int32_t linesLeft = 0;
    FObject* letter = nullptr;
    Area* area = nullptr;
    LineArea* line = nullptr;

    static InitialLetterSinking of(const FContext& context);
    void applyTo(FContext& context) const;
};

class FOBlock : public FOElement
{
    ZU_DECLARE_TYPE(FOBlock, FOElement, 0x669EAFD6)
public:
    explicit FOBlock(ZuDocument* document);

    ZuPtr<ZuNode> cloneNode(bool deep) const override;
    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;

    // --- Initial letters.
    const FObject* getInitialLetterContainer() const override;
    bool isChangeInitialLetterTextIndent() const override { return m_initialLetterIndentChanged; }
    void setInitialLetterIndentChanged(bool changed) { m_initialLetterIndentChanged = changed; }
    // Set by the redeployment of initial letters on the block it makes for the remaining text.
    void setInitialLetterContainer(FObject* container) { m_initialLetterContainer = container; }
    void setLetterContainerFromParent(bool fromParent) { m_letterContainerFromParent = fromParent; }
    // Moves the letters into an object of their own (an inline container holding a block container and a block)
    // beside the paragraph's first lines; `again` lays out anew the letters the first formatting moved. False when
    // nothing was built: the paragraph is not start-aligned or justified, it has no letters, or they have no layout.
    bool redeployInitialLettersFO(const InitialLetters& letters, bool again);
    // Whether this block ends the sinking of a preceding block's letter; without a sinking, as if none went on.
    bool isInitialLettersBarrier(const InitialLetterSinking& sinking) const;
    bool isInitialLettersBarrier() const override;
    // The object that carries the block's initial letters: a text node (then `text` is its first-letter part and
    // `length` the length reported with it), a graphic or a ruby; null when a barrier or the end comes first.
    FObject* getInitialLettersFO(UnicodeString& text, std::int32_t& length) const;
    // Refines the objects from the block down to `fo`, outermost first.
    void prerefineForInitialLetters(FObject* fo);

protected:
    FOBlock(ZuDocument* document, ZuName ns, ZuName name);

private:
    class LettersDeployment;

    // The properties of the letters' structure and of the paragraph beside them, from the layout record;
    // `positionAmount` is what hanging or intruding leading punctuation takes off the indent (NaN: none).
    void finishInitialLettersFO(FObject& container, InitialLettersInfo& info, float positionAmount);

    // The first formatting did the initial letters; later ones redo them only while an overflow is condensed.
    bool m_initialLettersDone = false;
    bool m_letterContainerFromParent = false;
    bool m_initialLetterIndentChanged = false;
    // Not owned: the object that holds the letters, an ancestor or sibling in the tree.
    FObject* m_initialLetterContainer = nullptr;
};

} // namespace GyrEngine
