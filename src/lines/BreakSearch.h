// The two searches of the line-by-line breaker.
//
// LineBreakSearch walks the items of a full line backwards from its end and answers the area before which the line
// is to be cut: the last place where the content before the cut still fits, weighed against keep strengths, forced
// line breaks and overflow. Where the overflow lies inside a text it asks TextBreakSearch, which scans the break
// opportunities of that text from its start, keeps the last one that fits, and at the first that does not decides
// between it, the last fitting one, hanging punctuation and a hyphenation point. Both live for one call; neither
// keeps anything between searches but the two marks that the text search leaves on its line.
#pragma once

#include "areas/LineArea.h"
#include "common/QmLang.h"
#include "common/ZuScript.h"
#include "engine/ProgressItem.h"

#include <memory>
#include <optional>
#include <vector>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace GyrEngine {

class QmSettings;

// Whether a line may end at `offset` of a text that a break iterator was set to. Without an iterator (ICU could not
// make one for the language) a line may still end after white space, so that text keeps breaking between words.
bool isIteratorBoundary(icu::BreakIterator* iterator, const UnicodeString& prepared, int offset);

// Floats narrow the line: a side float reaches into it (marked by its begin), or the absolute floats of its flow
// took room beside it, which only its intrusions tell.
bool isIntrudedByFloats(const LineArea& line);

// A float intrudes into the line and its content, when it cannot fit beside it, moves below it as a whole.
bool isContentMovedBelowFloats(const LineArea& line);

class LineBreakSearch
{
public:
    struct Request
    {
        bool atEnd = false;        // the paragraph's content is complete
        int remaining = 0;         // characters of the current run still to be laid out
        bool* afterRuby = nullptr; // set when the chosen break directly follows a ruby area
        bool forceSearch = false;  // search even while the content before the last area fits
        bool totalFitFallback = false;
    };

    LineBreakSearch(LineArea& line, const Request& request);
    Area* run();

private:
    struct Candidate
    {
        Area* area = nullptr;
        ZuLength value = 0.0f;
        ZuLength optimum = 0.0f;
        std::int32_t keep = KeepStrength::Always;
        bool overflows = false;
    };
    struct EmergencyText
    {
        TextArea* text = nullptr;
        ZuLength optimum = 0.0f;
    };
    // What evaluating one item decided: go on walking, or end the search with an area (null: no break).
    struct Outcome
    {
        bool done = false;
        Area* area = nullptr;
    };
    static Outcome goOn() { return {}; }
    static Outcome answer(Area* area) { return {true, area}; }

    // The phases, in order.
    bool findStartItem();
    std::optional<Outcome> checkForcedBreakBeforeLastArea();
    void narrowForClosingBorders();
    void widenInRotatedTableCell();
    std::optional<Outcome> dropTrailingWhiteSpace();
    bool hasLeaderBefore(InlineProgressItem item) const;
    Outcome walk();
    Outcome evaluateOpenEdge(InlineProgressItem& item);
    Outcome weighCandidate(Area* area, const QmLengthRange& amount);
    Outcome searchInText(InlineProgressItem& item, TextArea* text, const QmLengthRange& amount);
    // A word set one letter an area and hyphenated: the area of the letter before the point, that letter and the
    // hyphen, and the area the break falls before.
    struct LetterBeforePoint
    {
        TextArea* letter = nullptr;
        UnicodeString before;
        Area* next = nullptr;
    };
    LetterBeforePoint findLetterBeforePoint(TextArea* text, UnicodeString before, const UnicodeString& after);
    void hyphenateLetter(const LetterBeforePoint& point);
    static Area* areaAfter(TextArea* text);
    // A break before `next`, after what the walk has passed: taken when acceptsBreakAfter allows it.
    std::optional<Outcome> takeBreakAfter(Area* next, bool minFits) const;
    Outcome afterWalk();
    Area* breakInsideWord();

    // Helpers.
    ZuLength hyphenAllowanceBefore(const InlineProgressItem& item);
    void settleSpaceAtLineEnd(TextArea* text, const InlineProgressItem& at);
    bool isBreakWord(const Area* area) const;
    int textFlags(const TextArea* text) const;
    bool acceptsBreakAfter(const Area* area) const;

    LineArea& m_line;
    Request m_request;
    FContext* m_context = nullptr;
    ZuLength m_epsilon;
    ZuLength m_width;
    bool m_noWrap = false;
    bool m_skipForced = false;
    bool m_minFits = false;
    bool m_minFitsBeforeWalk = false;
    bool m_dummy = false;
    bool m_retry = false;
    bool m_measuring = false;
    bool m_justifyMinimum = false;
    bool m_first = true;
    bool m_seen = false;
    int m_widowWords = 0;
    bool m_widowWordsMinimumFits = false;
    InlineProgressItem m_cursor;
    InlineProgressItem m_startItem;
    InlineProgressItem m_lastOpenEdge; // the open edge visited last: the area after the item at hand
    InlineProgressItem m_revisit;      // an item to evaluate again before the walk steps on
    std::optional<Candidate> m_forced;
    Candidate m_best;
    EmergencyText m_emergency;
};

// The state of one break search in a text. One stands on the stack for each search, and its fields stand by the
// step that uses them rather than in the order that packs them tightest.
class TextBreakSearch // NOLINT(clang-analyzer-optin.performance.Padding)
{
public:
    // `windowed`: a long text may be searched in a window of its start first.
    TextBreakSearch(LineArea& line, TextArea& text, ZuLength width, UnicodeString& before, UnicodeString& after,
                    int flags, bool windowed);
    ~TextBreakSearch();
    TextCut run();

private:
    // A break position that the scan accepted, in offsets of the joined text.
    struct Break
    {
        int position = 0;
        QmLengthRange amount;
        UChar32 charBefore = 0;
        int segmentStart = 0; // in the text
        int segmentEnd = 0;   // in the text
        bool atContentEnd = false;
    };
    // The first candidate that does not fit.
    struct Overflow
    {
        int position = 0; // in the joined text
        int end = 0;      // in the text, trailing spaces moved back
        QmLengthRange amount;
        int segmentStart = 0;
        UChar32 before = 0;
        bool finalCandidate = false;
        bool lastBeforeLimit = false;
    };
    // A preceding text whose characters stand in the lead text.
    struct LeadPiece
    {
        const TextArea* text = nullptr;
        int length = 0;
    };
    enum class ScanEnd
    {
        Complete,       // no candidate left
        PastLimit,      // the scan ran past the end of the text, or the width check stopped it
        LeaderFits,     // a fitting candidate past the content (a leader follows)
        Overflow,       // the first candidate that does not fit
        WindowExceeded, // the scan reached the end of the window: search the whole text
    };
    enum class Step
    {
        Resolve,
        Assemble,
        Return,
    };

    // Preparation, in order.
    void prepareLanguage();
    void chooseWindow();
    void gatherLeadText();
    void settleWordBreak();
    void gatherTailText();
    void prepareIterators();
    void settleScanStart();
    void prepareHyphenation();

    // The gap between two characters of the joined text that the scan weighs as a break, with the characters on
    // either side as joined and as prepared for the break rules.
    struct Gap
    {
        int i = 0; // the character before
        int j = 0; // the character after: the break position
        UChar32 before = 0;
        UChar32 after = 0;
        UChar32 preBefore = 0;
        UChar32 preAfter = 0;
    };
    // The single-word rules follow the text word by word: the word being read, whether the space run after it has
    // begun, and the size of the last word.
    struct WordWatch
    {
        int wordStart = 0;
        bool inSpaceRun = false;
        int wordSize = 0;
    };
    // A break after a soft hyphen or a hyphenation point: none there, one that shows the hyphen, or one forbidden.
    enum class HyphenAt
    {
        None,
        Shown,
        Forbidden,
    };

    // The scan and its rules for one candidate.
    ScanEnd scan();
    // The gap after the character at `i`; a word of the exception dictionary and a number are passed over whole.
    // Where the scan ends instead, how it ends.
    std::optional<ScanEnd> nextGap(int i, int& sinceCheck, Gap& gap);
    // Follows the words up to the gap; true where a single-letter word or an orphaned hyphen keeps it from
    // breaking.
    bool followWord(WordWatch& words, const Gap& gap) const;
    // A break opportunity: taken as the last candidate that fits, or the end of the scan.
    std::optional<ScanEnd> weighBreak(const Gap& gap, int& sinceCheck);
    void keepShortWordBetweenSlashes(const Gap& gap);
    bool leavesThaiPartTooShort(int j);
    HyphenAt hyphenAt(UChar32 preBefore);
    std::optional<ScanEnd> measureBreak(const Gap& gap, int end, int segmentStart, bool withHyphen, int& sinceCheck);
    bool isBreakOpportunity(int i, int j, UChar32 before, UChar32 after, UChar32 preBefore, UChar32 preAfter);
    QmLengthRange widthUpTo(int end, bool withHyphen) const;
    bool hyphenForbiddenHere();
    int visibleThaiUpTo(int offset);
    QmLengthRange leadWidthAfter(int position) const;

    // The decision at the first candidate that does not fit.
    Step resolve();
    bool weighFollowing(const InlineProgressItem& following);
    Step withdrawFromTheTextEnd();
    std::optional<Step> breakAtTheNearestCandidate();
    std::optional<Step> keepAbbreviationWhole();
    void settleTheLastCandidate();
    Step finishResolution();
    bool tryHanging();
    // Whether the first candidate that does not fit may end the line all the same, marked as overflowing, or
    // once it took the one character that would be left alone on a CJK paragraph's last line.
    enum class NearestBreak
    {
        None,
        Overflowing,
        OneMoreCharacter,
    };
    NearestBreak nearestBreak();
    bool takesOverflowingCandidate() const;
    std::optional<TextCut> tryHyphenation();
    void takeCandidate();
    void popCandidate();

    // The result.
    TextCut assemble();
    TextCut cutAt(int cut);
    TextCut resultAtCutZero();
    TextCut finish(TextCut result);
    void writeLineMarks();

    bool isLatinBreakAll() const { return (m_breakAll || m_upright) && m_script.isLatinGroup(); }
    UChar32 joinedAt(int offset) const;
    UChar32 preparedAt(int offset) const;

    LineArea& m_line;
    TextArea& m_text;
    ZuLength m_width;
    UnicodeString& m_before;
    UnicodeString& m_after;
    int m_flags;
    bool m_windowed;
    int m_window = -1; // the units of the text that the joined text holds, -1 for all
    std::vector<int> m_visibleThai;
    FContext* m_context = nullptr;
    QmSettings* m_settings = nullptr;

    UnicodeString m_source; // the text of the text area
    int m_n = 0;
    int m_contentLength = 0;
    ZuCommonNS::QmLang m_lang;
    ZuCommonNS::ZuScript m_script;
    bool m_hyphenate = false;
    bool m_softHyphensOff = false;
    bool m_thaiHyphenation = false;
    ZuLength m_hyphenWidth = 0.0f;
    QmLengthRange m_hyphenRange; // the hyphenation character shown after a soft hyphen, measured once
    bool m_hyphenMeasured = false;
    bool m_emergency = false;
    bool m_characterMode = false;
    bool m_breakAll = false;
    bool m_upright = false;
    bool m_keepAll = false;
    bool m_keepNonSpaces = false;
    bool m_cjkMode = false;
    bool m_trailingSpacesRemoved = false;
    std::uint16_t m_hanging = 0;
    ZuLength m_zoneLimit;

    InlineProgressItem m_previousItem;
    InlineProgressItem m_nextItem;
    const TextArea* m_previousText = nullptr;
    const TextArea* m_nextText = nullptr;
    const Area* m_leader = nullptr;
    ZuLength m_leaderWidth = 0.0f;
    UnicodeString m_lead;
    std::vector<LeadPiece> m_leadPieces; // nearest first
    UChar32 m_initialCharBefore = 0;
    UnicodeString m_tail;
    bool m_tailAbbreviation = false;
    bool m_tailMustStay = false;
    UnicodeString m_joined;
    UnicodeString m_prepared;
    int m_p = 0;

    icu::BreakIterator* m_primary = nullptr;
    icu::BreakIterator* m_boundary = nullptr;
    bool m_primaryIsCharacter = false;
    bool m_previousUpright = false;
    int m_scanStart = 0;
    int m_scanLimit = 0;

    QmHyphenation* m_hyphenator = nullptr;
    GyrHyphen::HyphenationEngine* m_engine = nullptr;
    std::optional<LineArea::HyphenationTraitInfo> m_info;
    int m_abbreviationCount = 0;
    bool m_avoidSingleWords = false;
    bool m_avoidOrphanHyphen = false;
    std::unique_ptr<icu::BreakIterator> m_characters;
    bool m_lookForExceptions = false;
    QmHyphenation* m_exceptionDictionary = nullptr;
    GyrHyphen::HyphenationEngine* m_exceptionEngine = nullptr;
    std::optional<bool> m_hyphenForbidden;

    QmLengthRange m_startAmount;
    std::vector<Break> m_candidates; // the breaks accepted before m_last
    Break m_last;
    Overflow m_k;
    int m_lastExamined = 0;
    int m_slashFallback = -1;
    int m_slashPosition = -1;
    int m_spacesOnlyBreak = -1;
    bool m_nextStartsWithSpace = false;
    bool m_keepNext = false;
    bool m_takeK = false;
    bool m_overflowed = false;
    bool m_hangingEnd = false;
    bool m_minOverflow = false;
    TextCut m_result = TextCut::None;
};

} // namespace GyrEngine
