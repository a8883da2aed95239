#include "text/QmTextSplitter.h"

#include "common/ZuCodePoint.h"

#include <algorithm>
#include <cstring>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace GyrText {

using ZuCommonNS::QmLang;
using ZuCommonNS::ZuChar;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuScript;

namespace {

// Deeper nesting than this is not tracked; the brackets beyond it are then plain neutral characters.
constexpr size_t maxOpenBrackets = 64;

bool isNeutral(UScriptCode script)
{
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN;
}

// Chinese, Japanese and Korean text passes freely between its scripts.
bool isCJKFamily(UScriptCode script)
{
    return ZuScript(script).isCJK();
}

bool sameRunScript(UScriptCode a, UScriptCode b)
{
    return a == b || (isCJKFamily(a) && isCJKFamily(b));
}

// ASCII, which most text is written in, is Latin in its letters and of no script of its own elsewhere; its only
// paired brackets are the round, square and curly ones. Every character of a run is asked for both.
bool isAsciiLetter(UChar32 c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isAsciiBracket(UChar32 c)
{
    return c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'{' || c == u'}';
}

bool isLineBreak(UChar32 c)
{
    return c == 0x0A || c == 0x0C || c == 0x2028 || c == 0x2029;
}

bool isPunctuationCategory(UChar32 c)
{
    switch (u_charType(c)) {
    case U_OTHER_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

bool isCJKPunctuation(UChar32 c)
{
    if (!isPunctuationCategory(c))
        return false;
    const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH || width == U_EA_HALFWIDTH;
}

enum class LetterCase
{
    None,
    Lower,
    Upper
};

LetterCase letterCase(UChar32 c)
{
    if (u_hasBinaryProperty(c, UCHAR_LOWERCASE))
        return LetterCase::Lower;
    if (u_hasBinaryProperty(c, UCHAR_UPPERCASE) || u_istitle(c))
        return LetterCase::Upper;
    return LetterCase::None;
}

bool isCJKLanguage(const QmLang& lang)
{
    const char* language = lang.getLocale().getLanguage();
    return std::strcmp(language, "ja") == 0 || std::strcmp(language, "zh") == 0 || std::strcmp(language, "ko") == 0;
}

} // namespace

QmTextSplitter::QmTextSplitter(const QmLang& defaultCJK) : m_defaultCJK(defaultCJK) {}

QmTextSplitter::LazyBreaks::LazyBreaks() = default;
QmTextSplitter::LazyBreaks::LazyBreaks(const LazyBreaks&) {}
QmTextSplitter::LazyBreaks& QmTextSplitter::LazyBreaks::operator=(const LazyBreaks& other)
{
    if (this != &other)
        iterator.reset();
    return *this;
}
QmTextSplitter::LazyBreaks::LazyBreaks(LazyBreaks&&) noexcept = default;
QmTextSplitter::LazyBreaks& QmTextSplitter::LazyBreaks::operator=(LazyBreaks&&) noexcept = default;
QmTextSplitter::LazyBreaks::~LazyBreaks() = default;

QmLang QmTextSplitter::getDefaultCJKLang(const QmLang& lang)
{
    if (isCJKLanguage(lang))
        return lang;
    return ZuLang(icu::Locale::getJapanese());
}

bool QmTextSplitter::isEmphasisScript(ZuScript script)
{
    return script.isCJK() || script == ZuScript(USCRIPT_YI);
}

void QmTextSplitter::setString(const icu::UnicodeString& text)
{
    m_text = text;
    m_start = 0;
    m_end = 0;
    // The iterators read the string in place: they are pointed at it again, which costs far less than making them.
    for (LazyBreaks* breaks : {&m_wordBreaks, &m_clusterBreaks}) {
        if (breaks->iterator)
            breaks->iterator->setText(m_text);
    }
}

QmLang QmTextSplitter::setScriptLang(ZuScript script, const QmLang& specified, const QmLang& effective)
{
    m_documentScript = script.isValid() ? script.toICU() : USCRIPT_INVALID_CODE;
    m_specifiedLang = specified;
    m_runLangScript = USCRIPT_INVALID_CODE;
    QmLang inEffect = effective;
    if (specified.hasLanguage())
        inEffect = specified;
    else if (!effective.hasLanguage() && m_documentScript != USCRIPT_INVALID_CODE && !isNeutral(m_documentScript))
        inEffect = ZuLang(script);
    // Word boundaries depend on the language: a new one needs its own iterator.
    if (inEffect != m_inEffect)
        m_wordBreaks.iterator.reset();
    m_inEffect = inEffect;
    return m_inEffect;
}

void QmTextSplitter::resetSplitter()
{
    m_script = USCRIPT_LATIN;
    m_brackets.clear();
    m_bracketsAtStart.clear();
}

UScriptCode QmTextSplitter::scriptOf(UChar32 c) const
{
    if (m_scriptChars) {
        if (auto it = m_scriptChars->find(c); it != m_scriptChars->end())
            return it->second.isValid() ? it->second.toICU() : USCRIPT_UNKNOWN;
    }
    if (c >= 0 && c < 0x80)
        return isAsciiLetter(c) ? USCRIPT_LATIN : USCRIPT_COMMON;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return U_SUCCESS(status) ? script : USCRIPT_UNKNOWN;
}

bool QmTextSplitter::isPunctuationOutsideWord(int32_t pos, UChar32 c) const
{
    if (!isPunctuationCategory(c))
        return false;
    // An apostrophe, a decimal point or a thousands separator belongs to the word or number around it.
    if (c == 0x27 || c == 0x2019 || c == 0x2E || c == 0x2C) {
        const int32_t after = pos + U16_LENGTH(c);
        if (pos > 0 && after < m_text.length() && u_isalnum(m_text.char32At(pos - 1)) &&
            u_isalnum(m_text.char32At(after)))
            return false;
    }
    return true;
}

QmTextSplitter::Alone QmTextSplitter::standsAlone(int32_t pos, UChar32 c) const
{
    const SplitOptions options = m_options;
    if ((options & SplitOption::LineBreakRuns) && isLineBreak(c))
        return Alone::Character;
    if ((options & SplitOption::TabRuns) && c == 0x09)
        return Alone::Character;
    if ((options & SplitOption::FixedWidthSpaceRuns) && ZuChar::isFixedWidthSpaceChar(c))
        return Alone::Character;
    if ((options & SplitOption::SpaceRuns) && u_charType(c) == U_SPACE_SEPARATOR)
        return Alone::Character;
    if ((options & SplitOption::CJKPunctuationRuns) && isCJKPunctuation(c))
        return Alone::Character;
    if ((options & SplitOption::PunctuationRuns) && isPunctuationOutsideWord(pos, c))
        return Alone::Character;
    if (options & SplitOption::ClusterRuns)
        return Alone::Cluster;
    if (options & SplitOption::EmphasisRuns) {
        const UScriptCode script = m_documentScript != USCRIPT_INVALID_CODE ? m_documentScript : scriptOf(c);
        if (isEmphasisScript(script))
            return Alone::Cluster;
    }
    return Alone::No;
}

int32_t QmTextSplitter::settledWordBoundary(const icu::UnicodeString& text, int32_t pos)
{
    const int32_t length = text.length();
    if (pos < 0 || pos >= length)
        return -1;
    const auto isLetter = [](char16_t unit) {
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
    };
    // Letters hold together and spaces hold together; a letter and a space part.
    const bool letters = isLetter(text.charAt(pos));
    if (!letters && text.charAt(pos) != u' ')
        return -1;
    for (int32_t at = pos + 1; at < length; ++at) {
        const char16_t unit = text.charAt(at);
        if (letters ? isLetter(unit) : unit == u' ')
            continue;
        return (letters ? unit == u' ' : isLetter(unit)) ? at : -1;
    }
    return length;
}

int32_t QmTextSplitter::nextBoundary(LazyBreaks& breaks, bool words, int32_t pos)
{
    // Prose splits into words nearly always between basic Latin letters and spaces, which settle the boundary
    // without the iterator.
    if (words)
        if (const int32_t settled = settledWordBoundary(m_text, pos); settled >= 0)
            return settled;
    std::unique_ptr<icu::BreakIterator>& iterator = breaks.iterator;
    if (!iterator) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale& lang = m_inEffect.getLocale();
        iterator.reset(words ? icu::BreakIterator::createWordInstance(lang, status)
                             : icu::BreakIterator::createCharacterInstance(lang, status));
        if (U_FAILURE(status) || !iterator) {
            iterator.reset();
            return pos + U16_LENGTH(ZuCommonNS::codePointAt(m_text, pos));
        }
        iterator->setText(m_text);
    }
    const int32_t next = iterator->following(pos);
    return next == icu::BreakIterator::DONE ? m_text.length() : next;
}

const QmTextSplitter::OpenBracket* QmTextSplitter::matchingOpen(UChar32 c) const
{
    if (m_brackets.empty() || (c >= 0 && c < 0x80 && !isAsciiBracket(c)) ||
        u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE) != U_BPT_CLOSE)
        return nullptr;
    for (auto it = m_brackets.rbegin(); it != m_brackets.rend(); ++it) {
        if (it->closing == c)
            return &*it;
    }
    return nullptr;
}

void QmTextSplitter::trackBracket(UChar32 c, UScriptCode runScript)
{
    if (c >= 0 && c < 0x80 && !isAsciiBracket(c))
        return;
    switch (u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE)) {
    case U_BPT_OPEN:
        if (m_brackets.size() < maxOpenBrackets)
            m_brackets.push_back({u_getBidiPairedBracket(c), runScript});
        break;
    case U_BPT_CLOSE:
        for (size_t i = m_brackets.size(); i-- > 0;) {
            if (m_brackets[i].closing == c) {
                m_brackets.resize(i); // brackets opened inside and never closed end here too
                break;
            }
        }
        break;
    default:
        break;
    }
}

void QmTextSplitter::settleBrackets(UScriptCode runScript)
{
    for (auto& bracket : m_brackets) {
        if (bracket.script == USCRIPT_INVALID_CODE)
            bracket.script = runScript;
    }
}

// Scans one run of characters that agree in script, letter case and orientation, from m_start up to bound at most.
// With `whole`, the characters up to bound are one run already (a character or cluster standing alone) and are only
// read for their script. Answers where the run ends and leaves its script in m_script.
int32_t QmTextSplitter::scanRun(int32_t bound, bool whole)
{
    const bool fixedScript = m_documentScript != USCRIPT_INVALID_CODE;
    const bool byCase = !whole && (m_options & SplitOption::CaseRuns) != 0;
    const bool byOrientation = !whole && (m_options & SplitOption::VerticalOrientationRuns) != 0;
    UScriptCode runScript = fixedScript ? m_documentScript : USCRIPT_INVALID_CODE;
    LetterCase runCase = LetterCase::None;
    int runUpright = -1;

    int32_t pos = m_start;
    while (pos < bound) {
        const UChar32 c = ZuCommonNS::codePointAt(m_text, pos);
        const bool first = pos == m_start;
        if (!first && !whole && standsAlone(pos, c) != Alone::No)
            break;
        const UScriptCode script = scriptOf(c);
        if (!fixedScript) {
            UScriptCode decided = USCRIPT_INVALID_CODE;
            if (const OpenBracket* open = matchingOpen(c); open && open->script != USCRIPT_INVALID_CODE)
                decided = open->script;
            else if (!isNeutral(script))
                decided = script;
            if (decided != USCRIPT_INVALID_CODE) {
                if (runScript == USCRIPT_INVALID_CODE) {
                    runScript = decided;
                    settleBrackets(runScript);
                } else if (!whole && !sameRunScript(runScript, decided)) {
                    break;
                }
            }
        }
        if (byCase) {
            const LetterCase letter = letterCase(c);
            if (letter != LetterCase::None) {
                if (runCase == LetterCase::None)
                    runCase = letter;
                else if (letter != runCase)
                    break;
            }
        }
        if (byOrientation && script != USCRIPT_INHERITED) {
            const auto orientation = ZuChar::getTR50MVO(c, m_orientations);
            const int upright = orientation == ZuChar::VOUpright || orientation == ZuChar::VOTransformedUpright ? 1 : 0;
            if (runUpright < 0)
                runUpright = upright;
            else if (upright != runUpright)
                break;
        }
        trackBracket(c, runScript);
        pos += U16_LENGTH(c);
    }
    // A run of neutral characters only continues the script before it.
    if (runScript != USCRIPT_INVALID_CODE)
        m_script = runScript;
    return pos;
}

void QmTextSplitter::finishRun(UScriptCode script)
{
    m_script = script;
    settleBrackets(script);
    if (m_runLangScript != script) {
        m_runLang = languageOf(script);
        m_runLangScript = script;
    }
}

bool QmTextSplitter::splitText(int32_t limit)
{
    const int32_t length = m_text.length();
    m_start = m_end;
    if (m_start >= length) {
        m_end = m_start;
        return false;
    }
    m_bracketsAtStart = m_brackets;

    int32_t bound = length;
    if (limit > m_start && limit < length)
        bound = limit;
    if (m_options & SplitOption::WordRuns)
        bound = std::min(bound, nextBoundary(m_wordBreaks, true, m_start));

    const UChar32 c = ZuCommonNS::codePointAt(m_text, m_start);
    switch (standsAlone(m_start, c)) {
    case Alone::Character:
        m_end = scanRun(m_start + U16_LENGTH(c), true);
        break;
    case Alone::Cluster:
        m_end = scanRun(std::min(bound, nextBoundary(m_clusterBreaks, false, m_start)), true);
        break;
    case Alone::No:
        m_end = scanRun(bound, false);
        break;
    }
    finishRun(m_script);
    return true;
}

void QmTextSplitter::splitBack(int32_t count)
{
    if (count <= 0)
        return;
    m_end = std::max(m_start, m_end - count);
    // The brackets of what was given back are seen again with the next run.
    m_brackets = m_bracketsAtStart;
    for (int32_t pos = m_start; pos < m_end;) {
        const UChar32 c = ZuCommonNS::codePointAt(m_text, pos);
        trackBracket(c, m_script);
        pos += U16_LENGTH(c);
    }
}

QmLang QmTextSplitter::languageOf(UScriptCode script) const
{
    if (isCJKFamily(script)) {
        if (isCJKLanguage(m_inEffect))
            return m_inEffect;
        switch (script) {
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_KATAKANA_OR_HIRAGANA:
            return ZuLang(icu::Locale::getJapanese());
        case USCRIPT_HANGUL:
            return ZuLang(icu::Locale::getKorean());
        case USCRIPT_BOPOMOFO:
            return ZuLang(icu::Locale::getTraditionalChinese());
        default:
            return m_defaultCJK;
        }
    }
    // The author's language holds; text without one stays without one.
    if (m_specifiedLang.hasLanguage() || !m_inEffect.hasLanguage() || isNeutral(script) ||
        ZuLang::isTypicalScript(m_inEffect, script))
        return m_inEffect;
    // Text in a script that the language is not written in gets the language that script usually writes.
    const ZuLang usual{ZuScript(script)};
    return usual.hasLanguage() ? QmLang(usual) : m_inEffect;
}

} // namespace GyrText
