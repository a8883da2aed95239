// FindBreakPosInParagraphText: the total-fit items of one text area.
//
// Made for one text area while the paragraph walk meets it and dropped at once: the constructor reads the area's
// text with a little of the text around it, finds the break opportunities with the engine's break rules, the ICU
// break iterators and the hyphenation engine, cuts the text into segments there and appends each segment's
// boxes, glues and penalties, with the break items between segments, to the line's ParagraphItems.
#pragma once

#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/QmLang.h"
#include "common/ZuLength.h"
#include "common/ZuScript.h"
#include "hyphen/HyphenatePosition.h"
#include "lines/LineBreakingInfo.h"
#include "traits/QmLengthRange.h"

#include <array>
#include <memory>
#include <optional>
#include <unicode/brkiter.h>
#include <vector>

namespace GyrFont {
class QmFont;
}
namespace GyrHyphen {
class QmHyphenationDic;
}
namespace GyrEngine {
class QmSettings;
} // namespace GyrEngine

namespace GyrEngine::NewLineBreaking {

using ZuCommonNS::ZuLength;

// How far the spaces of an area may shrink (zero or below): its space-start; its space-end, with the space-start
// of a following text area when at the area's end, else with its own space-start. NaN stays NaN.
ZuLength getShrinkSpaceStart(TextArea* area);
ZuLength getShrinkSpaceEnd(TextArea* area, bool atAreaEnd);

// What the text areas of one object in one script and font share: read once for a run of them, since each
// reading asks the object's properties, the options and the hyphenation library again.
struct TextRunSettings
{
    const FObject* fo = nullptr;
    ZuCommonNS::ZuScript script;
    const GyrFont::QmFont* font = nullptr;
    float fontSize = 0.0f;

    ZuCommonNS::QmLang lang;
    bool softHyphenPreserve = false;
    bool whiteSpacePreserve = false;
    bool doubleHyphen = false;
    bool avoidSingleWords = false;
    bool avoidOrphanHyphen = false;
    bool hyphenateTrait = false;
    bool relaxNonStarters = true;
    ZuCommonNS::ZuName wordBreak;
    QmHyphenation* hyphenator = nullptr;
    GyrHyphen::HyphenationEngine* engine = nullptr;
    const GyrHyphen::QmHyphenationDic* dictionary = nullptr;
    std::unique_ptr<LineArea::HyphenationTraitInfo> traits; // with the engine, when there is one
    int abbreviationCount = 0;                              // the line's, for text that takes the word rules
    icu::BreakIterator* scriptIterator = nullptr;
    // The run's own character iterator, which tells a word of one character, where single words are avoided: the
    // settings' iterator may be iterating the text being itemised.
    std::unique_ptr<icu::BreakIterator> singleWordCharacters;
    icu::UnicodeString hyphenChar;
    QmLengthRange hyphenCharWidth;
    std::uint16_t hangingPunctuation = 0;
    // The widths of single characters that the run's areas measured (spaces, hanging punctuation, the characters
    // of CJK glue), each with the setup it was measured in: nearly every word asks for the width of its space.
    struct CharWidth
    {
        UChar32 c;
        TextArea::MeasuringSetup setup;
        QmLengthRange width;
    };
    std::vector<CharWidth> charWidths;
    // The language that the measuring setup of the run's areas reads, for those that hold none of their own.
    std::optional<ZuCommonNS::ZuLang> measuringLang;

    bool fits(const TextArea* area) const;
};

class FindBreakPosInParagraphText
{
public:
    FindBreakPosInParagraphText(LineArea* line, TextArea* area);
    ~FindBreakPosInParagraphText();
    FindBreakPosInParagraphText(const FindBreakPosInParagraphText&) = delete;
    FindBreakPosInParagraphText& operator=(const FindBreakPosInParagraphText&) = delete;

private:
    using Positions = std::vector<GyrHyphen::HyphenatePosition>;
    class SegmentItems;

    // The phases of construction.
    void readAreaSettings();
    std::shared_ptr<TextRunSettings> readRunSettings() const;
    // The contexts are gathered as the texts of the areas around, then the combined text is built from them: the
    // context before, the area's own text, the context after.
    void collectContextBefore();
    void collectContextAfter();
    // The context after gathered so far, in one text.
    const icu::UnicodeString& followingText();
    void buildCombinedText();
    void prepareText();
    void findHyphenationPoints();
    void itemsAtTextStart();
    void scan();
    void writeBreakBetweenSegments(int cur, int next);

    // The steps of the scan.
    struct ScanState;
    enum class Candidate
    {
        Break,   // a break may fall between the two code points
        NoBreak, // none may
        Passed,  // the candidate is passed over: it closes no segment
    };
    void stepScan(ScanState& scan) const;
    // Jumps over an exception word or a number, in which no break falls; false when that ends the scan.
    bool skipUnbreakableRun(ScanState& scan, int ownEnd);
    // Follows the words for avoiding single words and orphan hyphens; true for a hyphen that starts a word.
    bool followWords(ScanState& scan, UChar32 tCur, UChar32 tNext);
    Candidate judgeCandidate(const ScanState& scan, UChar32 tCur, UChar32 tNext, const FContext* context);
    // The shrink a candidate without a break leaves pending, and whether it still ends a segment.
    bool endsSegmentWithoutBreak(const ScanState& scan, UChar32 tCur, int ownEnd);
    // The items of the segment that the candidate closes.
    void writeSegment(ScanState& scan, int ownEnd);

    // The items of the segment [start, end) of the combined text; true when they already end with the break.
    bool piBreakText(int start, int end, int abbreviationCount, int& hyphenIndex, const Positions& positions,
                     bool unbreakableBreak) const;
    // The width range of one code point in the area's font.
    QmLengthRange getCharWidth(int c) const;
    // The natural width of [start, end) of the area's own text.
    ZuLength widthOfRange(int start, int end) const;
    ZuLength widthOfText(const icu::UnicodeString& text) const;
    icu::BreakIterator* iteratorFor(int next) const;
    // Whether the iterator for the candidate at `next` reports a boundary there; it is given the prepared text
    // when this text first asks it.
    bool isBoundaryByIterator(int next);
    bool isLastItemBox() const;
    const icu::UnicodeString& ownText() const { return *m_ownText; }
    const icu::UnicodeString& prepared() const { return *m_prepared; }
    const icu::UnicodeString& hyphenChar() const { return m_run->hyphenChar; }

    QmSettings* m_settings = nullptr;
    LineArea* m_line = nullptr;
    TextArea* m_area = nullptr;
    ZuCommonNS::QmLang m_lang;
    ZuCommonNS::ZuScript m_script;
    ZuCommonNS::ZuScript m_prevScript;
    ZuCommonNS::ZuScript m_nextScript;
    const icu::UnicodeString* m_ownText = nullptr; // the area's own, read in place
    // The context before the area, its own text and the context after it, in one text.
    icu::UnicodeString m_combinedText;
    // The combined text as break analysis reads it, after preprocessing (the same length): a copy where
    // preprocessing may change it, else the combined text itself.
    const icu::UnicodeString* m_prepared = &m_combinedText;
    icu::UnicodeString m_preparedCopy;
    icu::UnicodeString m_followingJoined; // the context after, where it is more than one text
    int m_ownLength = 0;
    int m_prefixLength = 0;
    int m_followingLength = 0;
    std::size_t m_prefixTextCount = 0; // how many of the context texts lie before the area
    LineBreakingInfo m_breakingInfo;
    bool m_softHyphenPreserve = false;
    bool m_whiteSpacePreserve = false;
    bool m_isCJK = false;
    bool m_isCJKJustify = false;
    bool m_doubleHyphen = false;
    bool m_avoidSingleWords = false;
    bool m_singleWord = false;
    bool m_avoidOrphanHyphen = false;
    ZuLength m_pendingShrink = 0.0f;
    std::uint16_t m_hangingPunctuation = 0;
    QmLengthRange m_hyphenCharWidth;
    QmLengthRange m_letterSpacing;

    // State of the scan.
    bool m_hyphenate = false;
    // The area, or the text it joins before or after it, was turned to capitals by text-transform.
    bool m_capitals = false;
    bool m_thai = false;
    bool m_exceptionWords = false;
    bool m_followsNonText = false;
    int m_keepWithPrevious = 0;
    bool m_cjkContext = false;
    // Two basic Latin letters or digits, as the text stands, hold together without asking the rules.
    bool m_basicPairsHold = false;
    int m_abbreviationCount = 0;
    const TextArea* m_followingArea = nullptr;
    icu::BreakIterator* m_ownIterator = nullptr;
    icu::BreakIterator* m_prefixIterator = nullptr;
    icu::BreakIterator* m_followingIterator = nullptr;
    std::array<icu::BreakIterator*, 3> m_iteratorsWithText{};
    std::size_t m_iteratorsWithTextCount = 0;
    std::shared_ptr<TextRunSettings> m_run;
    const LineArea::HyphenationTraitInfo* m_traits = nullptr;
    const GyrHyphen::QmHyphenationDic* m_dictionary = nullptr;
    Positions m_positions;
    int m_hyphenIndex = 0;
};

} // namespace GyrEngine::NewLineBreaking
