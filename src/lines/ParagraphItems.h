// ParagraphItems: the boxes, glues and penalties of one paragraph while total-fit breaking runs, with the active
// nodes of the search and the breaks it chose. A line holds it counted while the paragraph is broken.
//
// The calling order is fixed: make one, makeParagraphsIntoLines (the walk over the line's areas, then the
// search), and when that answers Broken, breakLineArea, which cuts the paragraph's line at the chosen breaks.
// Every line cut off shares the container, so that page breaking can find the item a line ended at.
#pragma once

#include "common/ZuLang.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuRCObject.h"
#include "lines/ParagraphItem.h"
#include "traits/QmSpace.h"

#include <deque>
#include <vector>

namespace GyrHyphen {
class HyphenationEngine;
class QmHyphenationDic;
} // namespace GyrHyphen
namespace GyrEngine {
class Area;
class FObject;
class LineArea;
class QmHyphenation;
enum class PIStatus : std::int32_t;
using ZuCommonNS::ZuName;
} // namespace GyrEngine

namespace GyrEngine::NewLineBreaking {

struct TextRunSettings;

enum class FitnessClass : std::int32_t
{
    Tight = 0,
    Decent = 1,
    Loose = 2,
    VeryLoose = 3,
};

// A feasible break of the search: the best way found to end a line at one item.
struct ParagraphItemNode
{
    int position = -1; // the break item; -1 for the start of the paragraph
    int line = 0;      // lines from the paragraph start up to this break
    // Sums from the paragraph start to just after the break (the glue after it, up to the next box, included).
    ZuLength totalWidth = 0.0f;
    ZuLength totalStretch = 0.0f;
    ZuLength totalShrink = 0.0f;
    FitnessClass fitness = FitnessClass::Decent;
    double totalDemerits = 0.0;
    ParagraphItemNode* previous = nullptr; // the break before this line
    ParagraphItemNode* link = nullptr;     // the next node in the active (or deactivated) list
    // Line width less the natural width of the line ending here.
    ZuLength freeSpace = 0.0f;
    // What the flush-zone step lets the line distribute.
    ZuLength lastLineSpacing = 0.0f;
};

class ParagraphItems : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(ParagraphItems, ZuCommonNS::ZuRCObject, 0xABA14333)
public:
    // Lines narrowed by intruding floats: every line up to `lineCount` is `width` narrower.
    struct IntrusionFloat1
    {
        int lineCount = 0;
        ZuLength width = 0.0f;
    };

    ParagraphItems();
    ~ParagraphItems() override;
    ParagraphItems(const ParagraphItems&) = delete;
    ParagraphItems& operator=(const ParagraphItems&) = delete;

    // --- The whole run.
    // Builds the items of `line`'s paragraph and chooses its breaks; may run again on the same container.
    PIStatus makeParagraphsIntoLines(LineArea* line);
    // Cuts the paragraph's line at the chosen breaks; `line` becomes the last line made. Done, or
    // FloatLinesChanged when the lines beside a float are not those the search assumed.
    PIStatus breakLineArea(LineArea*& line);
    // Makes a lone last word unattractive as a line of its own (raises the penalties before it).
    void avoidWidowWords(LineArea* line);

    // --- Items.
    const std::vector<ParagraphItem>& items() const { return m_items; }
    int itemCount() const { return static_cast<int>(m_items.size()); }
    const ParagraphItem& item(int index) const;
    ParagraphItem& item(int index);
    bool isLegalBreakPoint(int index) const;
    // Glues between `from` and `to` (the two ends excluded when they are glues) that can stretch, a run of
    // glues counting once when any of it stretches.
    int countGlues(int from, int to) const;

    // The append operations; each answers the item it appended, valid until the next append.
    void pushItem(const ParagraphItem& item);
    void pushBox(ZuLength width, Area* area, int textStart, int textLength);
    void pushGlue(ZuLength width, bool noBreak, ZuLength stretch, ZuLength shrink, Area* area, int textStart,
                  int textLength);
    void pushPenalty(ZuLength width, int penalty, bool flagged, Area* area, int textStart, int textLength);
    // Null when a zero-width box without text would follow a box.
    ParagraphItem* piBox(ZuLength width, Area* area, int textStart, int textLength, ZuLength stretch, ZuLength shrink);
    ParagraphItem* piBoxRatainSpace(const QmSpace& space);
    ParagraphItem* piBoxNonChar(ZuLength width);
    ParagraphItem* piGlue(ZuLength width, ZuLength stretch, ZuLength shrink, Area* area, int textStart, int textLength,
                          bool noBreak);
    ParagraphItem* piPenalty(ZuLength width, int penalty, Area* area, int textStart, int textLength);
    ParagraphItem* piFlaggedPenalty(ZuLength width, int penalty, Area* area, int textStart, int textLength,
                                    const icu::UnicodeString& preBreakText, const icu::UnicodeString& postBreakText);
    // Moves the last item to index `at` and advances `at`; nothing when `at` is negative.
    void piLastMoveTo(int& at);

    // --- Line widths.
    // The width of line `n` (1-based; below 1 the base width).
    ZuLength getLineWidth(int n, LineArea* line) const;
    static ZuLength getLineIntrusionAdjustment(LineArea* line);
    int getIntrudeLineCount(const LineArea* line, int k) const;

    // --- Nodes of the search.
    ParagraphItemNode* createParagraphItemNode();
    ParagraphItemNode* createParagraphItemNode(int position, int line, ZuLength totalWidth, ZuLength totalStretch,
                                               ZuLength totalShrink, FitnessClass fitness, double totalDemerits,
                                               ParagraphItemNode* previous, ParagraphItemNode* link, double freeSpace);
    void clearParagraphItemNode();
    void deletePiNodes() { clearParagraphItemNode(); }
    const std::deque<ParagraphItemNode>& nodes() const { return m_nodes; }
    // The chosen breaks, one per line, in line order.
    const std::vector<ParagraphItemNode*>& breaks() const { return m_breaks; }

    // --- The floats beside the paragraph, which the caller saves before laying the paragraph out again.
    int getIntrusionFloat1LinesCount() const;
    int getIntrusionFloat1Lines(int index) const;
    const std::vector<IntrusionFloat1>& intrusions() const { return m_intrusions; }

    // How many lines the last search weighed (a break against an active node): the cost of the search.
    long long getTriedLineCount() const { return m_triedLines; }

    // The area that made the walk refuse the paragraph.
    Area* getUnsupportedArea() const { return m_unsupportedArea; }

    // --- What the text items of a paragraph share with the walk.
    std::vector<QmSpace>& spaceStartStack() { return m_spaceStartStack; }
    std::vector<QmSpace>& spaceEndStack() { return m_spaceEndStack; }
    ZuLength getFontSize() const { return m_fontSize; }
    ZuLength getLastLineEndIndent() const { return m_lastLineEndIndent; }
    // The first hyphenation that widens its word gives the lines a little room, once a paragraph.
    void widenLineForHyphenation();
    // The hyphenation of one language, looked up once a paragraph (a lookup asks the file system).
    struct HyphenationChoice
    {
        ZuCommonNS::ZuLang language;
        QmHyphenation* hyphenator = nullptr;
        GyrHyphen::HyphenationEngine* engine = nullptr;
        const GyrHyphen::QmHyphenationDic* dictionary = nullptr;
    };
    const HyphenationChoice* findHyphenation(const ZuCommonNS::ZuLang& language) const
    {
        for (const HyphenationChoice& choice : m_hyphenations)
            if (choice.language == language)
                return &choice;
        return nullptr;
    }
    void rememberHyphenation(const HyphenationChoice& choice) { m_hyphenations.push_back(choice); }
    // What the last text areas itemised shared (see FindBreakPosInParagraphText).
    std::shared_ptr<TextRunSettings>& lastTextRun() { return m_lastTextRun; }
    // Room for the texts around the area that FindBreakPosInParagraphText reads, kept from one area to the next.
    std::vector<const icu::UnicodeString*>& contextTexts() { return m_contextTexts; }
    // Whether the glue between CJK characters takes the balanced stretch.
    bool usesBalancedCJKGlue() const { return m_balancedCJKGlue; }

private:
    // The steps of makeParagraphsIntoLines before and after the walk.
    void forgetTheLastParagraph();
    bool takeLineExtent(const LineArea* line);
    ZuLength takeLineWidth(LineArea* line);
    void takeIntrusions(LineArea* line);
    void takeSearchRules(const FObject* fo);
    void takeLastLineRules(FObject* fo);
    void closeTheLastLine();

    class BreakApplier;
    friend class TotalFitPass;
    // The area of the first box after break `breakIndex + 1`, with which the line after the next one begins; null
    // when that line is the last one.
    const Area* firstAreaAfterNextBreak(int breakIndex) const;

    friend class ParagraphWalk;

    std::vector<ParagraphItem> m_items;
    ZuLength m_fontSize = 0.0f;
    ZuLength m_lineWidth = 0.0f;
    ZuLength m_lineHeight = 0.0f;
    ZuLength m_firstLineReduction = 0.0f;
    std::vector<IntrusionFloat1> m_intrusions;
    ZuName m_intrusionDisplace;
    ZuLength m_hyphenationZone = ZuLength::autoLength();
    ZuLength m_lastLineEndIndent = 0.0f;
    ZuLength m_flushZone = ZuLength::autoLength();
    ZuLength m_textIndent = 0.0f;
    int m_textIndentLines = 0;
    bool m_lineWidthWidened = false;
    bool m_lastLineAsOthers = false;
    bool m_matchLastLineSpacing = false;
    bool m_avoidWidowWords = false;
    bool m_balancedCJKGlue = false;
    ZuLength m_avoidWidowWordsWidth = ZuLength::autoLength();
    int m_afterLastBox = 0;
    std::vector<QmSpace> m_spaceStartStack;
    std::vector<QmSpace> m_spaceEndStack;
    // A search makes a node at nearly every legal break, and the nodes point at one another: a deque keeps each
    // where it was made without an allocation of its own.
    std::deque<ParagraphItemNode> m_nodes;
    std::vector<ParagraphItemNode*> m_breaks;
    Area* m_unsupportedArea = nullptr;
    long long m_triedLines = 0;
    std::vector<HyphenationChoice> m_hyphenations;
    std::shared_ptr<TextRunSettings> m_lastTextRun;
    std::vector<const icu::UnicodeString*> m_contextTexts;
    // The hanging marks and width of the last glue that closing the items removed, for the final break.
    std::uint32_t m_closingHangBits = 0;
    ZuLength m_closingHangWidth = 0.0f;
};

} // namespace GyrEngine::NewLineBreaking
