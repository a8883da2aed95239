// LineArea: one line of a paragraph, and the place where lines are built and broken.
//
// Inline content goes into the open line through its item operations (addOpenItem, addContentItem,
// addCloseItem), which grow the running content amount. When the line is full the context asks it to split: the
// break search (findBreakPosArea, findBreakPosInText, tryHyphenation) chooses where, splitLineArea cuts there and
// opens the following line. Text with a language may instead be broken for the whole paragraph at once by total
// fit (breakingParagraphsIntoLines). finish measures the line's block-progression extent and aligns and
// justifies its content.
#pragma once

#include "areas/BlockArea.h"
#include "common/ZuColor.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <unicode/uversion.h>
#include <vector>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace GyrHyphen {
class HyphenationEngine;
}
namespace ZuCommonNS {
class QmLang;
}

namespace GyrEngine {

class FContext;
class FlowReferenceArea;
class InlineArea;
class InlineProgressItem;
class QmHyphenation;
class RelativeFloatArea;
class RubyArea;
class RubyContainerArea;
class TextArea;
namespace NewLineBreaking {
class ParagraphItems;
}

// The outcome of total-fit breaking of a paragraph; anything but Done and Broken makes the line fall back to
// breaking line by line (the reason is reported where the options ask for it).
enum class PIStatus : std::int32_t
{
    Done = 0,
    SingleLine = 1,
    Broken = 2,
    NoActiveNode = 3,
    Unbreakable = 4,
    Overflow = 5,
    NoExtent = 6,
    NarrowerWidth = 7,
    TooLarge = 8,
    Leader = 9,
    UnsupportedArea = 10,
    IntrudedFloat = 11,
    FloatRelayoutRefused = 12,
    Ruby = 14,
    Tab = 15,
    IndentHere = 16,
    FloatLinesChanged = 17,
};

// Where the break search cut a text area.
enum class TextCut : int
{
    KeepWithFollowing = -7, // no break here: an abbreviation must stay with what follows
    RetryMinimum = -5,      // no cut, and the scan ran past the text: search again comparing minimum widths
    BeforeText = -4,        // break before the text area
    AfterText = -3,         // break after the text area (hanging punctuation, or a case that allows it)
    AfterEnd = -2,          // the break lies at or after the end of the text, or no better than the best so far
    StepBack = -1,          // no cut here; step back to the previous content
    None = 0,               // no cut in this text
    Inside = 1,             // `before` and `after` hold the two halves
    InsideDroppedSpace = 2, // as Inside, with the space or zero-width space at the start of `after` removed
    Hyphenated = 3,         // hyphenated by the hyphenation attempt
    ThaiDictionary = 4,     // at a dictionary break of hyphenated Thai text
    NonJoiner = 7,          // at a zero-width non-joiner used as a hyphenation point
};

// The flag word handed to findBreakPosInText.
namespace TextBreakFlag {
inline constexpr int LastItemOfCompleteParagraph = 0x1;
inline constexpr int SuppressesSpaceAtBreak = 0x2;
inline constexpr int BreakAnywhere = 0x4;
inline constexpr int MinimumFits = 0x8;
inline constexpr int CompareMinimum = 0x10;
inline constexpr int AvoidWidowWords = 0x20;
inline constexpr int AvoidWidowWordsMinimumFits = 0x40;
inline constexpr int AvoidWidowWordsCJK = 0x80;
inline constexpr int Recursive = 0x100;
inline constexpr int EarlierCandidateEvaluated = 0x200;
inline constexpr int ParagraphComplete = 0x400;
} // namespace TextBreakFlag

// The marks a line keeps of what total fit reported or decided for it.
namespace LineBreakMark {
inline constexpr std::uint32_t FloatIntrusionReported = 0x1;
inline constexpr std::uint32_t IndentHereReported = 0x2;
inline constexpr std::uint32_t EndsInFlushZone = 0x4;
// Cut by total fit (set on every line of the paragraph), and shown in the highlight colour of total fit.
inline constexpr std::uint32_t TotalFit = 0x8;
inline constexpr std::uint32_t Highlighted = 0x10;
// The first line of the paragraph was formatted on its own (a first-line pseudo-element).
inline constexpr std::uint32_t FirstLineAlone = 0x20;
} // namespace LineBreakMark

class LineArea : public BlockArea
{
    ZU_DECLARE_TYPE(LineArea, BlockArea, 0xDB344598)
public:
    // One tab stop: its ordinal, its alignment (a keyword, or the string to align on) and its position. In the
    // line's list the position is the distance from the previous stop (-1 for an end-of-line stop); in a stop that
    // a search found, the position from the line's start edge.
    struct TabStop
    {
        static constexpr std::int32_t noStop = INT32_MIN;
        std::int32_t index = noStop;
        ZuValue value;
        ZuLength position = 0.0f;
    };
    // A float (or group of floats) that intrudes into the paragraph: how far below the line's before edge it
    // reaches, and the inline extent it takes from the lines beside it.
    struct LineIntrusionFloat1
    {
        ZuLength bottom = 0.0f;
        ZuLength width = 0.0f;
    };
    // What justification learns while it rebuilds the content amount: the text areas that can take kashida, in
    // line order, and the width of those not yet served.
    struct JustifySpaceInfo
    {
        ZuLength kashidaWidth = 0.0f;
        std::vector<TextArea*> kashidaCandidates;
        // With ruby justification: the rubies whose containers stretch with the line, each once.
        std::vector<RubyArea*> rubyAreas;
    };
    // The hyphenation traits of a text area on this line, read once per search.
    struct HyphenationTraitInfo
    {
        HyphenationTraitInfo(LineArea* line, TextArea* text, bool withAbbreviation, QmHyphenation* hyphenation,
                             GyrHyphen::HyphenationEngine* engine);
        QmHyphenation* hyphenation = nullptr;
        GyrHyphen::HyphenationEngine* engine = nullptr;
        bool hyphenate = false;
        int pushCount = 2;   // hyphenation-push-character-count
        int remainCount = 2; // hyphenation-remain-character-count
        int minimumWordLength = 0;
        int ladderCount = 0; // hyphenation-ladder-count of the line
        bool hyphenateHyphenatedWords = true;
        bool hyphenateCapitalWords = true;
        bool pushFromDictionary = false;
        bool remainFromDictionary = false;
        int abbreviationCount = 0;
        UnicodeString hyphenationCharacter;
    };

    LineArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~LineArea() override;

    ZuName getAreaName() const override;
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    ZuLength getBaselineAfter() const override { return m_baselineAfter; }
    void setBaselineAfter(ZuLength length) override { m_baselineAfter = length; }
    ZuLength getContentAlignOffset() const override { return m_contentAlignOffset; }
    void setContentAlignOffset(ZuLength offset) override { m_contentAlignOffset = offset; }
    QmLengthRange getContentAmount() const override { return m_contentAmount; }
    ZuLength getAllocContentOffset(QmSide side) const override;
    ZuName getResolvedTextAlign() const override;
    void begin() override;
    void finish() override;
    void refinish() override;
    // Puts the container of a turned line number of this line where the number was placed beside it.
    void placeRotatedLineNumber(TextArea* number);
    ZuPtr<Area> clone(bool deep) const override;

    // --- The line itself.
    bool isFirstLine() const;
    bool hasTextIndentIfFirstOnPage() const;
    ZuLength getTextIndent() const;
    bool endsWithHardBreak() const;
    static bool endsWithHardBreak(const LineArea* line) { return line && line->endsWithHardBreak(); }
    // The running content amount, which the item operations and justification rebuild.
    QmLengthRange& contentAmount() { return m_contentAmount; }
    ZuLength getIndentHerePosition() const { return m_indentHerePosition; }
    void setIndentHerePosition(ZuLength position) { m_indentHerePosition = position; }
    int getPieceIndex() const { return m_pieceIndex; }
    // How far the line's box reaches past its pitch on the after side: the half-leading after the line where its
    // line height is less than its font's height (text set solid), else 0. Its block stacks the next line, and the
    // breaking meets the foot, that far inside the box.
    ZuLength getLeadingInsideTheBox() const;
    // The least inline room the line needs beside floats: the width of its first unbreakable piece, known once its
    // content could not begin beside them (splitLineArea); NaN before.
    ZuLength getFirstPieceWidth() const { return m_firstPieceWidth; }
    // Gives the line's end indent back what label-end() took off it for the floats beside its list item, or takes
    // it off again (`fold` 0) while the line stands beside a start float.
    void setListEndFold(ZuLength fold);
    // A copy laid out only to try a break (the ruby trial): it takes no line number and no continuation mark.
    void markTrialCopy() { m_trialCopy = true; }
    std::uint32_t getBreakMarks() const { return m_breakMarks; }
    void setBreakMark(std::uint32_t mark) { m_breakMarks |= mark; }
    void clearBreakMark(std::uint32_t mark) { m_breakMarks &= ~mark; }
    const std::vector<LineIntrusionFloat1>& getIntrusionFloats() const { return m_intrusionFloats; }
    ZuLength getExtraWidth() const { return m_extraWidth; }
    void setExtraWidth(ZuLength width) { m_extraWidth = width; }
    // The background colour the line had before total fit highlighted it.
    ZuColor getSavedBackgroundColor() const { return m_savedBackgroundColor; }
    void setSavedBackgroundColor(ZuColor color) { m_savedBackgroundColor = color; }

    // --- Items of the line.
    void addOpenItem(InlineArea* area);
    // addOpenItem for an area that the walk of the line's items comes to straight from the close edge of
    // `previous`, the unsuppressed text area before it in the line.
    void addOpenItemAfterText(InlineArea* area, TextArea* previous);
    void addContentItem(InlineArea* area);
    void addCloseItem(InlineArea* area);
    // addCloseItem for an unsuppressed text area that an item follows in the line. Both are given areas of this
    // line's own walk, which never enters a nested line: their spaces resolve against this line's amount.
    void addTextCloseItemBeforeItem(TextArea* text);
    // A walk of the line's items that passes the close edge of `area` adds it with addTextCloseItemBeforeItem
    // when this answers it: an unsuppressed text area right before another; null for any other area.
    static TextArea* textBeforeText(InlineArea* area);
    // A walk that comes to the open edge of `area` straight from the close edge of such a text, `previous`, adds it
    // with addOpenItemAfterText when `area` is the text area right after it.
    static bool isTextAfter(const InlineArea* area, const TextArea* previous);
    // The tab stops, built at the first tab character; null before.
    std::vector<TabStop>* getTabStops() const { return m_tabStops.get(); }
    // The first stop beyond `x` (measured from the line's start edge); the stop list must not be empty.
    TabStop getTabPosition(ZuLength x) const;
    // Moves `stop` on to the stop after it; false when there is none.
    bool nextTabPosition(TabStop& stop) const;
    // Settles the pending tab against the text that ends at `end` (NaN: the content so far).
    void treatPendingTab(ZuLength end);
    // Where the pending alignment string stands in the text of `area`, or NaN.
    ZuLength treatPendingTabAlignStr(TextArea* area, const UnicodeString& text);
    // Whether the stop aligns as the pending tab does.
    bool isSamePendingAlign(const TabStop& stop) const;
    // The relative alignment of a stop's keyword value (start, end, center); 0 for other values.
    ZuName getRelativeTabAlign(const ZuValue& value) const;
    UnicodeString getTabAlignmentCharacter() const;
    // A tab element stands on the line: the line is set from its start edge.
    void markContainsTab() { m_tabStartAlign = m_tabAlignChecked = true; }
    // The space before a line at `position` that moves it onto a grid of `lineHeight`; 0 on a grid of no height.
    static QmSpace gridSpace(ZuLength position, ZuLength lineHeight);
    // The line-grid snap of the line is baseline: lines carry no half-leading.
    bool isLineSnapBaseline() const;

    // --- Alignment and justification.
    ZuName getResolvedTextAlignSide(ZuName textAlign) const;
    // `backgrounds` false: no area of the line has a background, whose images would follow the new extents.
    void justifyTextAlign(bool backgrounds = true);
    void justifyTextAlign2();
    void setJustifySpaceInfo(JustifySpaceInfo& info);
    void stretchRubyContainer(RubyContainerArea* container, JustifySpaceInfo& info);

    // --- Break search.
    // The area before which the line breaks; null when it is not to be broken.
    Area* findBreakPosArea(bool atEnd, int remaining, bool* afterRuby, bool forceSearch, bool totalFitFallback);
    bool checkKeepBreakable(std::int32_t keep, InlineProgressItem item, const FContext* context);
    bool isContentsOverflow();
    // Cuts `text` so that its first part fits `width`; `flags` are TextBreakFlag bits.
    TextCut findBreakPosInText(TextArea* text, ZuLength width, UnicodeString& before, UnicodeString& after, int flags);
    UnicodeString preprocessText(const UnicodeString& text, const ZuCommonNS::QmLang& lang, int start, int end) const;
    UnicodeString preprocessCJKText(const UnicodeString& text, bool relaxNonStarters) const;
    static char16_t preprocessCJKChar(char16_t c);
    static UnicodeString preprocessCJKLastChar(const UnicodeString& text);
    // Whether a line may break between code points `before` and `after` (`pre...` as prepared for break analysis).
    enum class BoundaryVerdict
    {
        NoBreak,
        Break,
        IteratorDecides, // the line-break iterator of the text's script tells
    };
    static BoundaryVerdict isBoundary(int before, int after, int preBefore, int preAfter, const FContext* context);
    // What a line-break iterator answers at offset `at` of a prepared text where the basic Latin characters
    // around it settle that whatever else the text holds: letters and digits hold together, nothing breaks before
    // a space that follows a visible character, and a letter or digit after spaces that follow one starts a new
    // break opportunity. IteratorDecides where only the iterator can tell.
    static BoundaryVerdict settledLineBoundary(const UnicodeString& prepared, int at);
    static bool isBoundaryKeepWord(int before, int after);
    static bool isBoundaryKeepNonSpaces(int before, int after);
    // The offset of the last character of the number that begins at `start`, or -1.
    static int checkNumericText(const UnicodeString& text, int start, int end);
    static int checkAvoidSingleWordsEndOfLine(const UnicodeString& text, int start, int end,
                                              icu::BreakIterator* characters);
    bool isAvoidWidowWordPunctCJK() const;
    bool isAvoidPunctuationCJK(int c) const;
    static bool checkAbbreviation(const UnicodeString& text, int maxCount, int start, int end);
    int getAbbreviationCharacterCount() const;
    // The length of the exception word that begins at `position` (2 or more), 0 for none here, below 0 when the
    // language's dictionary lists none: asked of the hyphenator that the line's settings choose for `lang`.
    int checkExceptionWord(const UnicodeString& text, int position, const ZuCommonNS::QmLang& lang) const;
    bool checkNonEndWord(const TextArea* text, int start, int end) const;
    static bool doesHyphenate(const ZuValue& hyphenate);

    // --- Hyphenation.
    bool tryHyphenation(const TextArea* area, ZuLength room, const QmLengthRange& before, int start, int end,
                        UnicodeString& pre, UnicodeString& post, QmLengthRange& width,
                        const HyphenationTraitInfo& info) const;
    bool endsWithHyphen() const;
    int countHyphenLadder() const;
    // -1 when the ladder is full, else the number of hyphenated lines before this one.
    int checkHyphenLadder(int limit) const;
    bool checkHyphenationKeep(bool skipProperty) const;
    bool checkHyphenationKeepAndLadder() const;

    // --- Splitting.
    // The new following line; null when the line is not to be broken.
    LineArea* splitLineArea(bool atEnd, int remaining, bool totalFitFallback);
    // Cuts the line before `at`. The new line registers its items up to the open edge of `registerUntil`, when
    // that stands in it: what follows moves on at a later cut before anything reads it here.
    LineArea* splitLineArea2(Area* at, const Area* registerUntil = nullptr);
    void finishSplitLineArea();
    void beginSplitLineArea(const Area* registerUntil = nullptr);
    // Registers the items of the areas from `first`, appended to the line's end or to the end of an inline there,
    // as beginSplitLineArea registers those of a new line: after the content the line holds, with the spacing
    // paired to the text before.
    void registerAppendedItems(Area* first);

    // --- Total fit.
    PIStatus breakingParagraphsIntoLines();
    // The paragraph's character count in the high 32 bits and its area count in the low 32 bits.
    std::int64_t increaseLbChars(FObject* fo);
    void breakingParagraphsIntoLinesIssueError(PIStatus status, const Area* area) const;
    NewLineBreaking::ParagraphItems* getParagraphItems() const { return m_paragraphItems.get(); }
    void setParagraphItems(NewLineBreaking::ParagraphItems* items);
    int getTotalFitBreakRef() const { return m_totalFitBreakRef; }
    void setTotalFitBreakRef(int index) { m_totalFitBreakRef = index; }
    // Marks the word at a hyphenated page end unbreakable; true when it did (the caller then reserves re-layout).
    bool markUnbreakableWordAtBreakPos();

    // --- Overflow of the line.
    ZuLength getLineContentTextWidth(ZuLength* fixedWidth, ZuLength* maxIPDim, ZuLength* maxBPDim) const;
    int getSpaceCount(QmSpace::SSType kind) const;
    // Replaces the line's overflowing text by the text-overflow replacement; false when it cannot.
    bool replaceOverflow();
    bool condenseOverflow();

protected:
    class Justifier;
    struct LineHeight
    {
        ZuLength length = 0.0f; // the value of line-height, 0 when suppressed
        ZuName strategy;        // line-stacking-strategy
    };

    // begin, in its steps.
    static bool isUnbreakableLine(const FObject* fo, const Area* parent);
    LineHeight beginLineHeight(const FObject* fo);
    void beginIndents(FObject* fo, const Area* parent);
    void addToStartIndent(ZuLength amount);
    bool hasPendingInitialLetterLines() const;
    void indentBesideInitialLetters();
    void offsetInlineFootnote(const Area* parent);
    static const Area* firstChildAreaWithChildren(const Area* area);
    void recordFlowShape(FlowReferenceArea* flow);
    void recordIntrusions(FlowReferenceArea* flow);
    void markIntruded();
    static RelativeFloatArea* firstRelativeFloat(const FlowReferenceArea* flow);
    static RelativeFloatArea* nextRelativeFloat(const RelativeFloatArea* area);
    void moveSideFloatsAnchoredHere(FlowReferenceArea* flow);
    // The parts of the item steps around the resolution of the edge's space: an open edge's space, border and
    // position; a close edge's extent (its content's width, or what an inline container holds) and what follows it.
    void placeOpenEdge(InlineArea* area);
    void measureCloseEdge(InlineArea* area);
    void addCloseEdgeExtent(InlineArea* area);
    // The tab item takes its width from the line's stops.
    void setTabItemWidth(TextArea* tab);
    void buildTabStops(TextArea* tab);
    void clampTabStop(TabStop& stop) const;
    // finish, in its steps.
    // What the steps of finishing look for among the line's items, found in one walk in place of one walk each: a
    // text that is a tab, a text that holds a zero-width space, an area with a background.
    struct ContentSurvey
    {
        bool tab = false;
        bool zeroWidthSpace = false;
        bool background = false;
    };
    ContentSurvey surveyContents() const;
    // Answers whether it changed the line's content (condensed or replaced it).
    bool handleInlineOverflow(FlowReferenceArea* flow);
    void trimLineEnd();
    void removeZeroWidthSpaces();
    void removeTextArea(TextArea* text);
    InlineProgressItem removeEmptiedText(TextArea* text);
    void recalcContentAmountFromStart();
    void finishTexts();
    void addLineMarks();
    bool isExcludedFromLineMarks() const;
    void addLineNumber(ZuName status);
    void wrapRotatedLineNumber(TextArea* number);
    void addLineContinuedMark(const UnicodeString& mark);
    // Splitting, in its steps.
    class ItemRegistration;
    LineArea* splitAtRuby(Area* brk);
    void carryLeaderOver(LineArea* next);
    // The width of the content up to the first place where the line may break, or of all of it.
    ZuLength measureFirstPiece() const;
    // Removes the leading spaces of the first text of a continuation line; true when it did.
    static bool removeLeadingSpaces(TextArea* text);

    ZuLength m_contentAlignOffset = 0.0f;
    QmLengthRange m_contentAmount;
    ZuLength m_baselineAfter = 0.0f;
    ZuLength m_indentHerePosition = ZuLength::autoLength();
    std::unique_ptr<std::vector<TabStop>> m_tabStops;
    ZuPtr<TextArea> m_pendingTab;
    ZuName m_pendingTabAlign;
    UnicodeString m_pendingTabAlignString;
    bool m_pendingTabFromStop = false;
    ZuName m_tabOverlapTreatment;
    mutable bool m_tabStartAlign = false;
    mutable bool m_tabAlignChecked = false;
    // While finishing handles inline overflow: the survey of the line as it stands, which answers the walk for a tab.
    const ContentSurvey* m_survey = nullptr;
    ZuPtr<NewLineBreaking::ParagraphItems> m_paragraphItems;
    int m_totalFitBreakRef = 0;
    std::uint32_t m_breakMarks = 0;
    int m_paragraphCharCount = 0;
    int m_paragraphAreaCount = 0;
    ZuColor m_savedBackgroundColor;
    ZuLength m_extraWidth = 0.0f;
    std::vector<LineIntrusionFloat1> m_intrusionFloats;
    int m_pieceIndex = 0;
    ZuLength m_firstPieceWidth = ZuLength::autoLength();
    ZuLength m_listEndFold = 0.0f; // what setListEndFold gave the end indent
    bool m_trialCopy = false;
};

// The number of visible characters of `text` in [start, end): Thai combining vowels and tone marks do not count.
int countThaiConsonantsVowels(const UnicodeString& text, int start, int end);

static_assert(ZuCommonNS::zuTypeAt<LineArea>() == Area::s_lineAreaType);

} // namespace GyrEngine
