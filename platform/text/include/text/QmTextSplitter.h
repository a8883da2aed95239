#pragma once
// Cuts a text into runs that one font, size and language can set: runs of one script and one language, and, when
// the caller asks, finer runs for the characters that typography treats one at a time (tabs, line breaks, spaces,
// punctuation, emphasised or letter-spaced characters). Whatever is not asked for keeps runs as long as possible.
//
// The splitter is cheap to make: it holds no ICU service until a run needs one. It carries the script of the last
// run from one string to the next, so that a string of digits or punctuation that continues Arabic text is set as
// Arabic; `resetSplitter` forgets that at a paragraph boundary. Positions count UTF-16 code units.

#include <common/QmLang.h>
#include <common/ZuChar.h>
#include <common/ZuScript.h>
#include <cstdint>
#include <map>
#include <memory>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <vector>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace GyrText {

// Switches of `QmTextSplitter::setOptions`. Each asks for runs of their own for one kind of character.
namespace SplitOption {
enum : uint32_t
{
    None = 0,
    CaseRuns = 0x4,                     // lower-case letters apart from upper-case ones (small-capital emulation)
    WordRuns = 0x10,                    // one run per word, the spaces between words apart
    LineBreakRuns = 0x40,               // U+000A, U+000C, U+2028 and U+2029 one run each
    PunctuationRuns = 0x80,             // punctuation outside words (language punctuation spacing, hanging ends)
    CJKPunctuationRuns = 0x100,         // wide brackets, quotation marks and stops (trimming, hanging punctuation)
    ClusterRuns = 0x1000,               // every grapheme cluster alone (letter spacing, inter-character justification)
    SpaceRuns = 0x2000,                 // every space alone (word spacing, kerning that must not reach over a space)
    FixedWidthSpaceRuns = 0x8000,       // every fixed-width space alone (measured from the em)
    TabRuns = 0x10000,                  // every tab alone
    EmphasisRuns = 0x40000,             // every grapheme cluster of an emphasis script alone (one mark per area)
    VerticalOrientationRuns = 0x200000, // upright and rotated characters of vertical text apart (UAX #50)
};
}
using SplitOptions = uint32_t;

// Overrides of the script of single characters, as the settings' script-character table gives them.
using ScriptCharMap = std::map<int32_t, ZuCommonNS::ZuScript>;

class QmTextSplitter
{
public:
    // `defaultCJK` is the language assumed for ideographs when the text's own language is not a CJK language.
    explicit QmTextSplitter(const ZuCommonNS::QmLang& defaultCJK = ZuCommonNS::ZuLang(icu::Locale::getJapanese()));

    // The CJK language associated with a language: Japanese, Chinese and Korean keep their own (Chinese with its
    // region or script), every other language gives Japanese.
    static ZuCommonNS::QmLang getDefaultCJKLang(const ZuCommonNS::QmLang& lang);
    // Scripts whose characters may carry emphasis marks: the ideographic scripts and the scripts written with them.
    static bool isEmphasisScript(ZuCommonNS::ZuScript script);
    // The first word boundary after `pos` where basic Latin letters and spaces settle it, as a word break iterator
    // would give it: a run of letters from `pos` ends before a space, and a run of spaces (which hold together)
    // before a letter; the end of the text ends either. -1 where anything else comes first, which is the iterator's
    // to answer.
    static int32_t settledWordBoundary(const icu::UnicodeString& text, int32_t pos);

    void setString(const icu::UnicodeString& text);
    const icu::UnicodeString& getString() const { return m_text; }

    // The script of the text when the document names one (an invalid one: found from the characters), the
    // language specified on the text and the language in effect there (empty for none). Answers the language that
    // runs take unless their script asks for another.
    ZuCommonNS::QmLang setScriptLang(ZuCommonNS::ZuScript script, const ZuCommonNS::QmLang& specified,
                                     const ZuCommonNS::QmLang& effective);
    void setScriptChars(const ScriptCharMap* map) { m_scriptChars = map; }
    // The settings' overrides of UAX #50 orientation, for VerticalOrientationRuns.
    void setVerticalOrientations(const ZuCommonNS::ZuChar::TR50VOMap* map) { m_orientations = map; }
    void setOptions(SplitOptions options) { m_options = options; }
    SplitOptions getOptions() const { return m_options; }

    // Takes the next run. A `limit` beyond the current position ends the run there at the latest. False at the end.
    bool splitText(int32_t limit = 0);
    // Gives the last `count` code units of the current run back; the next run starts with them.
    void splitBack(int32_t count);

    ZuCommonNS::ZuScript getScript() const { return m_script; }
    // Sets the script of the current run, which neutral text that follows continues.
    void setScript(ZuCommonNS::ZuScript script) { m_script = script.isValid() ? script.toICU() : USCRIPT_LATIN; }
    const ZuCommonNS::QmLang& getLang() const { return m_runLang; }
    icu::UnicodeString getSplitString() const { return icu::UnicodeString(m_text, m_start, m_end - m_start); }
    // Whether getSplitString would be empty, without making it.
    bool isSplitEmpty() const { return m_end <= m_start || m_start >= m_text.length(); }
    int32_t getSplitPoint() const { return m_start; }
    int32_t getSplitEnd() const { return m_end; }
    int32_t getRemainLength() const { return m_text.length() - m_end; }
    bool isWordSplitting() const { return (m_options & SplitOption::WordRuns) != 0; }

    // Joiners just outside the current run, which the shaper of the run cannot see.
    bool isPrevZeroWidthJoiner() const { return charBefore() == 0x200D; }
    bool isNextZeroWidthJoiner() const { return charAfter() == 0x200D; }
    bool isPrevZeroWidthNonJoiner() const { return charBefore() == 0x200C; }
    bool isNextZeroWidthNonJoiner() const { return charAfter() == 0x200C; }

    // Forgets what the previous paragraph left: its script and its open brackets.
    void resetSplitter();

private:
    struct OpenBracket
    {
        UChar32 closing;
        UScriptCode script; // USCRIPT_INVALID_CODE while the run that holds it has no script yet
    };
    enum class Alone
    {
        No,
        Character,
        Cluster
    };
    // A break iterator over the current string, made on first use. A copy starts without one and makes its own.
    struct LazyBreaks
    {
        std::unique_ptr<icu::BreakIterator> iterator;
        LazyBreaks();
        LazyBreaks(const LazyBreaks&);
        LazyBreaks& operator=(const LazyBreaks&);
        LazyBreaks(LazyBreaks&&) noexcept;
        LazyBreaks& operator=(LazyBreaks&&) noexcept;
        ~LazyBreaks();
    };

    UChar32 charBefore() const { return m_start > 0 ? m_text.char32At(m_start - 1) : 0; }
    UChar32 charAfter() const { return m_end < m_text.length() ? m_text.char32At(m_end) : 0; }
    UScriptCode scriptOf(UChar32 c) const;
    Alone standsAlone(int32_t pos, UChar32 c) const;
    bool isPunctuationOutsideWord(int32_t pos, UChar32 c) const;
    int32_t nextBoundary(LazyBreaks& breaks, bool words, int32_t pos);
    int32_t scanRun(int32_t bound, bool whole);
    // Brackets take the script of the run that opened them, so "(...)" around foreign text keeps one script.
    const OpenBracket* matchingOpen(UChar32 c) const;
    void trackBracket(UChar32 c, UScriptCode runScript);
    void settleBrackets(UScriptCode runScript);
    void finishRun(UScriptCode script);
    ZuCommonNS::QmLang languageOf(UScriptCode script) const;

    icu::UnicodeString m_text;
    ZuCommonNS::QmLang m_defaultCJK;
    ZuCommonNS::QmLang m_specifiedLang;
    ZuCommonNS::QmLang m_inEffect;
    ZuCommonNS::QmLang m_runLang;
    UScriptCode m_runLangScript = USCRIPT_INVALID_CODE; // the script m_runLang was found for
    UScriptCode m_documentScript = USCRIPT_INVALID_CODE;
    UScriptCode m_script = USCRIPT_LATIN;
    const ScriptCharMap* m_scriptChars = nullptr;
    const ZuCommonNS::ZuChar::TR50VOMap* m_orientations = nullptr;
    SplitOptions m_options = SplitOption::None;
    int32_t m_start = 0;
    int32_t m_end = 0;
    std::vector<OpenBracket> m_brackets;
    std::vector<OpenBracket> m_bracketsAtStart; // as they were when the current run began, for splitBack
    LazyBreaks m_wordBreaks;                    // for the language in effect
    LazyBreaks m_clusterBreaks;
};

} // namespace GyrText
