#include "PatternSet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <hyphen.h>

namespace GyrHyphen {

namespace {

std::vector<UChar32> codePoints(const UnicodeString& text)
{
    std::vector<UChar32> result;
    for (int i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        result.push_back(text.char32At(i));
    return result;
}

UnicodeString textOf(std::vector<UChar32>::const_iterator begin, std::vector<UChar32>::const_iterator end)
{
    UnicodeString text;
    for (auto it = begin; it != end; ++it)
        text.append(*it);
    return text;
}

// Frees what the pattern library allocated for the respellings of one word of `size` bytes.
void freeRespellings(char** rep, int* pos, int* cut, size_t size)
{
    if (rep) {
        for (size_t i = 0; i < size; ++i)
            std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
}

} // namespace

PatternSet::PatternSet(PatternFile file)
    : m_patternText(file.takeCleanText()), m_charset(file.takeCharset()), m_leftHyphenMin(file.leftHyphenMin()),
      m_rightHyphenMin(file.rightHyphenMin()), m_alphabet(file.alphabet())
{
}

_HyphenDict* PatternSet::dictionary() const
{
    if (m_loaded)
        return m_dictionary;
    m_loaded = true;
    // The library reads a stream and fails on none: every line it reads was checked when the file was read.
    if (FILE* stream = fmemopen(m_patternText.data(), m_patternText.size(), "r")) {
        m_dictionary = hnj_hyphen_load_file(stream);
        std::fclose(stream);
    }
    m_patternText = std::string();
    // The library would apply the file's minimums itself; the caller's counts decide instead.
    for (HyphenDict* level = m_dictionary; level; level = level->nextlevel) {
        level->lhmin = 1;
        level->rhmin = 1;
    }
    return m_dictionary;
}

PatternSet::~PatternSet()
{
    if (m_dictionary)
        hnj_hyphen_free(m_dictionary);
}

bool PatternSet::spells(UChar32 folded) const
{
    return std::binary_search(m_alphabet.begin(), m_alphabet.end(), folded);
}

std::vector<WordPoint> PatternSet::points(const Word& word) const
{
    if (word.letterCount() < 2 || word.letterCount() > s_longestWord)
        return {};
    ZuCommonNS::ZuScopedLock lock(m_lock);
    if (auto known = m_remembered.find(word.key()); known != m_remembered.end())
        return known->second;
    std::vector<WordPoint> points = hyphenate(word);
    if (m_remembered.size() >= s_rememberedWords)
        m_remembered.clear();
    m_remembered.emplace(word.key(), points);
    return points;
}

std::vector<WordPoint> PatternSet::hyphenate(const Word& word) const
{
    std::string bytes;
    if (!m_charset->encode(word.folded(), bytes))
        return {};
    _HyphenDict* const patterns = dictionary();
    if (!patterns)
        return {};
    // The library marks a point after letter i with an odd digit at hyphens[i] (letters, not bytes, in UTF-8).
    std::vector<char> hyphens(bytes.size() + 5, 0);
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    hnj_hyphen_hyphenate2(patterns, bytes.data(), int(bytes.size()), hyphens.data(), nullptr, &rep, &pos, &cut);
    std::vector<WordPoint> points;
    int letters = word.letterCount();
    for (int i = 0; i + 1 < letters; ++i) {
        if (!(hyphens[i] & 1))
            continue;
        if (rep && rep[i]) {
            // The respelling replaces `cut` letters from i + 1 - pos[i] on.
            if (auto point = respelledPoint(word, i + 1 - pos[i], cut[i], rep[i]))
                points.push_back(*point);
        } else {
            points.push_back({i + 1, nullptr});
        }
    }
    freeRespellings(rep, pos, cut, bytes.size());
    std::sort(points.begin(), points.end(), [](const WordPoint& a, const WordPoint& b) { return a.letter < b.letter; });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const WordPoint& a, const WordPoint& b) { return a.letter == b.letter; }),
                 points.end());
    return points;
}

// The library gives a respelling as the letters it replaces and their replacement "before=after". Each side keeps
// what it shares with the original: the point goes where the replacement's end stops matching the original's end,
// and what the original and the first line share at their start is not respelled.
std::optional<WordPoint> PatternSet::respelledPoint(const Word& word, int start, int cut, const char* spelling) const
{
    const std::vector<UChar32>& letters = word.folded();
    if (start < 0 || cut < 1 || start + cut > int(letters.size()))
        return std::nullopt;
    UnicodeString decoded;
    if (!m_charset->decode(spelling, decoded))
        return std::nullopt;
    int equals = decoded.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    std::vector<UChar32> before = codePoints(UnicodeString(decoded, 0, equals));
    std::vector<UChar32> after = codePoints(UnicodeString(decoded, equals + 1));
    std::vector<UChar32> original(letters.begin() + start, letters.begin() + start + cut);

    size_t sharedEnd = 0;
    while (sharedEnd < original.size() && sharedEnd < after.size() &&
           original[original.size() - 1 - sharedEnd] == after[after.size() - 1 - sharedEnd])
        ++sharedEnd;
    size_t firstPart = original.size() - sharedEnd;
    size_t sharedStart = 0;
    while (sharedStart < firstPart && sharedStart < before.size() && original[sharedStart] == before[sharedStart])
        ++sharedStart;

    Respelling respelling;
    respelling.removed = int(firstPart - sharedStart);
    respelling.preBreak = textOf(before.begin() + sharedStart, before.end());
    respelling.postBreak = textOf(after.begin(), after.end() - sharedEnd);
    int point = start + int(firstPart);
    if (point < 1 || point >= int(letters.size()) || point - respelling.removed < 1)
        return std::nullopt;
    if (respelling.removed == 0 && respelling.preBreak.isEmpty() && respelling.postBreak.isEmpty())
        return WordPoint{point, nullptr};
    return WordPoint{point, keep(std::move(respelling))};
}

const Respelling* PatternSet::keep(Respelling respelling) const
{
    for (const Respelling& known : m_respellings) {
        if (known.removed == respelling.removed && known.preBreak == respelling.preBreak &&
            known.postBreak == respelling.postBreak)
            return &known;
    }
    return &m_respellings.emplace_back(std::move(respelling));
}

} // namespace GyrHyphen
