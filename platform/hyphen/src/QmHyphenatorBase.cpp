/*
 * Finds where the words of a text may be hyphenated and gives those places as offsets into the
 * text. forEachWord cuts out the words, mayHyphenate screens them, allowedPoints gets their points
 * and positionOf turns a point into a text position. breakWordByHyphenation picks one point, while
 * getHyphenatePosition collects them and can let the engine remember the answers. The engine may
 * be null: words are then runs of letters and marks, and only the document's dictionary can supply
 * points. Offsets count UTF-16 units, while the limits count characters.
 */
#include "hyphen/QmHyphenatorBase.h"

#include "EngineRegistry.h"
#include "ExceptionList.h"
#include "PatternSet.h"
#include "Word.h"
#include "WordPointsCache.h"
#include "hyphen/HyphenationEngine.h"
#include "hyphen/QmHyphenationDic.h"

#include <algorithm>
#include <optional>
#include <unicode/locid.h>
#include <unicode/utf16.h>

namespace GyrHyphen {

const char* const QmHyphenatorBase::s_systemFolder = "/usr/share/hyphen";

namespace {

bool isWordCharOf(const HyphenationEngine* engine, UChar32 c)
{
    return engine ? engine->isWordChar(c) : isLetterOrMark(c);
}

// Calls `visit` with the start and end of each word of the text that reaches into the units [from, to): a run of
// word characters, with the joiners and soft hyphens inside it.
template <class Visit>
void forEachWord(const HyphenationEngine* engine, const UnicodeString& text, int from, int to, Visit visit)
{
    // The pointer borrows the text's buffer, so `visit` must not change the text.
    const char16_t* units = text.getBuffer();
    const int length = text.length();
    // The character at i and the offset after it; a lone surrogate is a character of its own.
    auto at = [&](int i, int& next) {
        UChar32 c;
        next = i;
        U16_NEXT(units, next, length, c);
        return c;
    };
    // The words are those a walk from the text's start finds: it stands between words where the character before
    // is neither a word character nor one a word holds inside it, so the walk starts at the first such place
    // before `from`.
    int begin = std::clamp(from, 0, length);
    if (begin < length) // the text's end is a character boundary, and no unit stands there to read
        U16_SET_CP_START(units, 0, begin);
    while (begin > 0) {
        int before = begin;
        UChar32 c;
        U16_PREV(units, 0, before, c);
        if (!isWordCharOf(engine, c) && !isJoiner(c) && !isSoftHyphen(c))
            break;
        begin = before;
    }
    // A word that begins before `to` is read to its end, even past `to`, so its points are those
    // of the whole word. In "one two" with from 1 and to 5, both words are visited whole, as 0 to
    // 3 and 4 to 7.
    for (int i = begin, next = 0; i < length && i < to;) {
        if (!isWordCharOf(engine, at(i, next))) {
            i = next;
            continue;
        }
        int start = i;
        int end = i;
        while (i < length) {
            UChar32 c = at(i, next);
            // `end` moves only over word characters, while `i` also passes joiners and soft
            // hyphens, so those at the tail stay outside the word: "ab", a soft hyphen and a space
            // give end 2 with `i` at 3.
            if (isWordCharOf(engine, c))
                end = i = next;
            else if (isJoiner(c) || isSoftHyphen(c))
                i = next;
            else
                break;
        }
        // The walk back can pick up a word that ended at or before `from`, with only joiners or
        // soft hyphens in between; such a word does not reach into the range.
        if (end > from)
            visit(start, end);
    }
}

template <class Visit> void forEachWord(const HyphenationEngine* engine, const UnicodeString& text, Visit visit)
{
    forEachWord(engine, text, 0, text.length(), visit);
}

// char32At gives the whole character even when start - 1 falls on its second surrogate.
bool hardHyphenBefore(const UnicodeString& text, int start)
{
    return start > 0 && isHardHyphen(text.char32At(start - 1));
}

bool hardHyphenAfter(const UnicodeString& text, int end)
{
    return end < text.length() && isHardHyphen(text.char32At(end));
}

// Whether the limits let the word be hyphenated at all.
bool mayHyphenate(const Word& word, const UnicodeString& text, const HyphenationLimits& limits)
{
    // A minimum of 0 or less counts as 1, so a word without characters is refused.
    if (word.characterCount() < std::max(1, limits.minimumWordLength))
        return false;
    if (word.isCapitalWord() && !limits.hyphenateCapitalWords)
        return false;
    if (!limits.hyphenateHyphenatedWords && (hardHyphenBefore(text, word.start()) || hardHyphenAfter(text, word.end())))
        return false;
    return true;
}

// The points of a word that the limits allow: the document's exceptions first, then the engine's, then the
// patterns. A word with soft hyphens keeps the points its author gave it and gets none here.
std::vector<WordPoint> allowedPoints(const HyphenationEngine* engine, const QmHyphenationDic* dictionary,
                                     const Word& word, const HyphenationLimits& limits)
{
    if (word.hasSoftHyphen() || word.letterCount() < 2)
        return {};
    // A word listed without points gives an empty vector, not null, so neither the engine's list
    // nor the patterns are asked and the word stays whole.
    const std::vector<int>* listed = dictionary ? dictionary->exceptions().find(word) : nullptr;
    if (!listed && engine)
        listed = engine->exceptions().find(word);
    std::vector<WordPoint> points;
    if (listed) {
        for (int letter : *listed)
            points.push_back({letter, nullptr});
    } else if (engine) {
        points = engine->patterns().points(word);
    }
    bool exception = listed != nullptr;
    // With remainCount 2 and pushCount 3, a six-character word keeps only points with 2 or 3
    // characters before them. If the word is listed and both FromDictionary flags are set, one
    // character on either side is enough.
    int remain = exception && limits.remainFromDictionary ? 1 : std::max(1, limits.remainCount);
    int push = exception && limits.pushFromDictionary ? 1 : std::max(1, limits.pushCount);
    std::erase_if(points, [&](const WordPoint& point) {
        return !word.canBreakBefore(point.letter) || word.charactersBefore(point.letter) < remain ||
               word.charactersFrom(point.letter) < push;
    });
    return points;
}

// A respelling is folded, like the patterns; in a word written in capitals it is written in capitals too.
UnicodeString spelled(const UnicodeString& folded, const Word& word)
{
    // The root locale keeps the result independent of the user's language: "i" becomes "I", also
    // on a Turkish system.
    UnicodeString text = folded;
    return word.isCapitalWord() ? text.toUpper(icu::Locale::getRoot()) : text;
}

// The position is the unit before the point, so offset 5 gives 4. The respelling counts folded
// letters; letterStart maps that count back to the text, and the removed part is copied from there
// as it was written.
HyphenatePosition positionOf(const UnicodeString& text, const Word& word, const WordPoint& point)
{
    HyphenatePosition position;
    int offset = word.pointOffset(point.letter);
    position.position = offset - 1;
    if (const Respelling* respelling = point.respelling) {
        if (respelling->removed > 0) {
            int removedStart = word.letterStart(point.letter - respelling->removed);
            position.removed = UnicodeString(text, removedStart, offset - removedStart);
        }
        position.preBreak = spelled(respelling->preBreak, word);
        position.postBreak = spelled(respelling->postBreak, word);
    }
    return position;
}

// Every point of the word that the limits allow, as positions of the text.
std::vector<HyphenatePosition> positionsOf(const HyphenationEngine* engine, const QmHyphenationDic* dictionary,
                                           const UnicodeString& text, const Word& word, const HyphenationLimits& limits)
{
    std::vector<HyphenatePosition> positions;
    if (!mayHyphenate(word, text, limits))
        return positions;
    for (const WordPoint& point : allowedPoints(engine, dictionary, word, limits))
        positions.push_back(positionOf(text, word, point));
    return positions;
}

} // namespace

QmHyphenatorBase::QmHyphenatorBase(const UnicodeString& dictionaryPath) : m_dictionaryPath(dictionaryPath)
{
    std::string folder;
    dictionaryPath.toUTF8String(folder);
    m_registry = std::make_unique<EngineRegistry>(std::vector<std::string>{folder, s_systemFolder});
}

QmHyphenatorBase::~QmHyphenatorBase() = default;

bool QmHyphenatorBase::isHyphenatableLang(const UnicodeString& key) const
{
    return m_registry->findFile(key).has_value();
}

HyphenationEngine* QmHyphenatorBase::getEngine(const UnicodeString& key, ErrorListener listener, void* context)
{
    return m_registry->engine(key, listener, context);
}

// Picks the last allowed point whose offset in `word` lies from minPos to maxPos, both included.
// The bounds do not cover the respelling, so `pre` can be longer than maxPos. Both outputs are
// cleared first and stay empty on false, so neither may be the same string as `word`.
bool QmHyphenatorBase::breakWordByHyphenation(const HyphenationEngine* engine, const UnicodeString& word, int maxPos,
                                              int minPos, const HyphenationLimits& limits, UnicodeString& pre,
                                              UnicodeString& post, const QmHyphenationDic* dictionary) const
{
    pre.remove();
    post.remove();
    std::optional<HyphenatePosition> best;
    forEachWord(engine, word, [&](int start, int end) {
        const Word part(word, start, end);
        if (!mayHyphenate(part, word, limits))
            return;
        for (const WordPoint& point : allowedPoints(engine, dictionary, part, limits)) {
            int offset = part.pointOffset(point.letter);
            if (offset >= minPos && offset <= maxPos && (!best || offset > best->point()))
                best = positionOf(word, part, point);
        }
    });
    if (!best)
        return false;
    // If "Schiffahrt" breaks at 5 with preBreak "f" and nothing removed, `pre` is "Schiff" and
    // `post` is "fahrt".
    int point = best->point();
    pre = UnicodeString(word, 0, point - best->removed.length()) + best->preBreak;
    post = best->postBreak + UnicodeString(word, point);
    return true;
}

bool QmHyphenatorBase::getHyphenatePosition(const HyphenationEngine* engine, const UnicodeString& text,
                                            const HyphenationLimits& limits, std::vector<HyphenatePosition>& positions,
                                            const QmHyphenationDic* dictionary) const
{
    return getHyphenatePosition(engine, text, 0, text.length(), limits, positions, dictionary);
}

// Replaces what `positions` held. A word that straddles `from` or `to` gives its points on both
// sides of that bound, so a caller that wants only the range must filter them.
bool QmHyphenatorBase::getHyphenatePosition(const HyphenationEngine* engine, const UnicodeString& text, int from,
                                            int to, const HyphenationLimits& limits,
                                            std::vector<HyphenatePosition>& positions,
                                            const QmHyphenationDic* dictionary) const
{
    positions.clear();
    forEachWord(engine, text, from, to, [&](int start, int end) {
        // The engine's memory is keyed by word and question, and the question says nothing of a
        // document's dictionary, so answers that depend on one must not go into it.
        if (dictionary || !engine) {
            std::vector<HyphenatePosition> found =
                positionsOf(engine, dictionary, text, Word(text, start, end), limits);
            positions.insert(positions.end(), found.begin(), found.end());
            return;
        }
        WordPointsCache::Question question;
        question.limits = limits;
        // The neighbours matter only under this limit. Otherwise the flags keep their defaults,
        // and the same word shares one answer with or without a hyphen beside it.
        if (!limits.hyphenateHyphenatedWords) {
            question.hyphenBefore = hardHyphenBefore(text, start);
            question.hyphenAfter = hardHyphenAfter(text, end);
        }
        const std::u16string_view units(text.getBuffer() + start, size_t(end - start));
        engine->wordPoints().append(units, question, start, positions, [&] {
            std::vector<HyphenatePosition> found = positionsOf(engine, nullptr, text, Word(text, start, end), limits);
            // Remembered positions count from the word's start, so they fit the word wherever it
            // occurs: in a word at 10, position 12 becomes 2.
            for (HyphenatePosition& position : found)
                position.position -= start;
            return found;
        });
    });
    return !positions.empty();
}

// An empty word asks whether the engine has such words at all. The document's dictionary is not
// consulted.
bool QmHyphenatorBase::checkNonEolWord(const HyphenationEngine* engine, const UnicodeString& word) const
{
    if (!engine)
        return false;
    const ExceptionList& lists = engine->exceptions();
    return word.isEmpty() ? lists.hasNonEolWords() : lists.isNonEolWord(word);
}

int QmHyphenatorBase::checkExceptionWord(const HyphenationEngine* engine, const UnicodeString& text, int position) const
{
    // -1 also stands for a missing engine or one without exceptions, which spares the search.
    if (!engine || !engine->exceptions().hasExceptions())
        return -1;
    return engine->exceptions().longestAt(text, position);
}

bool QmHyphenatorBase::isWordChar(const HyphenationEngine* engine, UChar32 c) const
{
    return isWordCharOf(engine, c);
}

// An empty string is no word. Unlike in forEachWord, joiners and soft hyphens get no special pass
// here.
bool QmHyphenatorBase::isWordStr(const HyphenationEngine* engine, const UnicodeString& text) const
{
    if (text.isEmpty())
        return false;
    for (int i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        if (!isWordCharOf(engine, text.char32At(i)))
            return false;
    }
    return true;
}

std::pair<int, int> QmHyphenatorBase::getHyphenMin(const HyphenationEngine* engine) const
{
    return engine ? engine->getHyphenMin() : std::pair<int, int>{0, 0};
}

// The character is only stored here; breakWordByHyphenation does not add it to `pre`.
QmHyphenatorBase& QmHyphenatorBase::setOutHyphen(char16_t c)
{
    m_outHyphen = c;
    return *this;
}

} // namespace GyrHyphen
