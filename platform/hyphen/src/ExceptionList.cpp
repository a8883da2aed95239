/*
 * Stores exception words and words that must not end a line, and reads both from the text format
 * described in the header. ListReader goes through the text line by line, follows the section
 * lines, and passes each accepted entry to addException() or addNonEolWord(). Both stores are
 * keyed by folded text, so a lookup has to fold its word in the same way. A bad entry or section
 * is reported and skipped, and the reporter decides whether reading goes on.
 */
#include "ExceptionList.h"

#include <algorithm>
#include <string>
#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace GyrHyphen {

namespace {

// Steps by code point, so that a letter made of two UTF-16 units is folded as a whole.
UnicodeString folded(const UnicodeString& text)
{
    UnicodeString result;
    for (int i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        result.append(foldLetter(text.char32At(i)));
    return result;
}

std::vector<UnicodeString> splitAtWhiteSpace(const UnicodeString& text)
{
    std::vector<UnicodeString> words;
    int start = -1;
    // The loop runs one step past the last character, where the end counts as white space and
    // closes a word still open. moveIndex32 does not go beyond the end, so the final step needs
    // the plain i + 1.
    for (int i = 0; i <= text.length(); i = i < text.length() ? text.moveIndex32(i, 1) : i + 1) {
        bool space = i == text.length() || u_isUWhiteSpace(text.char32At(i));
        if (space && start >= 0) {
            words.emplace_back(text, start, i - start);
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

UnicodeString number(int value)
{
    return UnicodeString::fromUTF8(std::to_string(value));
}

} // namespace

// An empty list differs from null: it belongs to a word that is listed as never hyphenated. The
// pointer leads into the map, so adding the same word again changes what it points to.
const std::vector<int>* ExceptionList::find(const Word& word) const
{
    auto entry = m_exceptions.find(word.key());
    return entry == m_exceptions.end() ? nullptr : &entry->second;
}

// Collects the folded letters from `position` up to the longest listed length or the next white
// space, then tries the listed lengths from the longest down. Joiners and soft hyphens stay out of
// the key but count in the result: with "table" listed, "ta", a soft hyphen and "ble" give 6. What
// follows the match is not looked at, so "tables" gives 5.
int ExceptionList::longestAt(const UnicodeString& text, int position) const
{
    if (m_exceptionLengths.empty() || position < 0 || position >= text.length())
        return 0;
    int longest = *m_exceptionLengths.begin();
    UnicodeString key;
    std::vector<int> keyEnds;  // the length of the key after each letter
    std::vector<int> textEnds; // the text offset after each letter
    for (int i = position; i < text.length() && int(keyEnds.size()) < longest;) {
        UChar32 c = text.char32At(i);
        int next = text.moveIndex32(i, 1);
        if (u_isUWhiteSpace(c))
            break;
        if (!isJoiner(c) && !isSoftHyphen(c)) {
            // The key must come out as Word::key() builds it, since the exceptions are stored
            // under that. A folded letter may take two units, hence the separate list of key ends.
            key.append(foldLetter(c));
            keyEnds.push_back(key.length());
            textEnds.push_back(next);
        }
        i = next;
    }
    for (int letters : m_exceptionLengths) {
        if (letters <= int(keyEnds.size()) && m_exceptions.count(UnicodeString(key, 0, keyEnds[letters - 1])))
            return textEnds[letters - 1] - position;
    }
    return 0;
}

bool ExceptionList::isNonEolWord(const UnicodeString& word) const
{
    return m_nonEolWords.count(folded(word)) != 0;
}

// The word needs at least one letter, because longestAt() uses the letter count minus one as an
// index.
void ExceptionList::addException(const Word& word, std::vector<int> points)
{
    m_exceptions[word.key()] = std::move(points);
    m_exceptionLengths.insert(word.letterCount());
}

void ExceptionList::addNonEolWord(const UnicodeString& word)
{
    m_nonEolWords.insert(folded(word));
}

namespace {

class ListReader
{
public:
    ListReader(ExceptionList& list, const ExceptionList::ReadOptions& options)
        : m_list(list), m_options(options), m_hyphenChars(options.hyphenChars.isEmpty() ? u"-" : options.hyphenChars)
    {
    }

    bool read(const UnicodeString& text)
    {
        // A byte order mark would otherwise become part of the first entry or hide a section line.
        int start = text.startsWith(u"\uFEFF") ? 1 : 0;
        while (start <= text.length()) {
            int end = start;
            while (end < text.length() && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            ++m_line;
            if (!readLine(UnicodeString(text, start, end - start)))
                return false;
            // A CR and LF pair ends one line; counted as two, it would put the line numbers in
            // messages wrong.
            if (end + 1 < text.length() && text[end] == u'\r' && text[end + 1] == u'\n')
                ++end;
            start = end + 1;
        }
        return true;
    }

private:
    enum class Section
    {
        Exceptions,
        NonEolWords,
        Ignored
    };

    bool readLine(UnicodeString line)
    {
        // The comment goes first, so that a section line followed by a comment still ends in "]".
        if (int comment = line.indexOf(u'#'); comment >= 0)
            line.truncate(comment);
        line.trim();
        // The root locale keeps the result independent of the user's language; by Turkish rules
        // the "I" in "EXCEPTIONS" would become a dotless one and the name would not match.
        if (line.startsWith(u"[") && line.endsWith(u"]"))
            return readSection(UnicodeString(line, 1, line.length() - 2).trim().toLower(icu::Locale::getRoot()));
        for (const UnicodeString& entry : splitAtWhiteSpace(line)) {
            bool stop = false;
            if (m_section == Section::Exceptions)
                stop = !readException(entry);
            else if (m_section == Section::NonEolWords)
                m_list.addNonEolWord(entry);
            if (stop)
                return false;
        }
        return true;
    }

    bool readSection(const UnicodeString& name)
    {
        if (name == u"exceptions") {
            m_section = Section::Exceptions;
            return true;
        }
        // Set before the report, so that when reading goes on, the entries of a refused section
        // are not taken for exceptions.
        m_section = Section::Ignored;
        if (name == u"non-end-of-line") {
            if (m_options.allowNonEolWords) {
                m_section = Section::NonEolWords;
                return true;
            }
            return !skip(u"words that must not end a line come from the dictionary folder only; this section is "
                         u"skipped");
        }
        return !skip(u"the section [" + name + u"] is unknown and skipped");
    }

    bool readException(const UnicodeString& entry)
    {
        UnicodeString spelling;
        std::vector<int> marks; // offsets in spelling before which a hyphen character stood
        for (int i = 0; i < entry.length(); i = entry.moveIndex32(i, 1)) {
            UChar32 c = entry.char32At(i);
            // Tested before the word characters, so a character that marks points does so even if
            // words may contain it.
            if (m_hyphenChars.indexOf(c) >= 0) {
                marks.push_back(spelling.length());
                continue;
            }
            if (!isJoiner(c) && !(m_options.isWordChar && m_options.isWordChar(c)))
                return !skip(u"'" + entry + u"' is not a word and is skipped");
            spelling.append(c);
        }
        Word word(spelling, 0, spelling.length());
        if (word.letterCount() == 0)
            return !skip(u"'" + entry + u"' has no letters and is skipped");
        if (word.letterCount() > s_longestWord)
            return !skip(u"'" + entry + u"' is too long for a word and is skipped");
        std::vector<int> points;
        // Marks were gathered in rising order, which lower_bound needs. "ta-ble" gives the
        // spelling "table" and the mark 2, which becomes the point before letter 2, the "b", if
        // the word allows a break there. A mark before the first letter or after the last gives no
        // point, and a doubled mark gives one.
        for (int letter = 1; letter < word.letterCount(); ++letter) {
            // A mark belongs to the point when it stood between the two letters (joiners may lie between them).
            auto mark = std::lower_bound(marks.begin(), marks.end(), word.pointOffset(letter));
            if (mark != marks.end() && *mark <= word.letterStart(letter) && word.canBreakBefore(letter))
                points.push_back(letter);
        }
        m_list.addException(word, std::move(points));
        return true;
    }

    // Reports one skipped entry or section; answers whether to stop.
    bool skip(const UnicodeString& what)
    {
        // Without a reporter, problems pass silently and reading goes on.
        if (!m_options.report)
            return false;
        UnicodeString message = u"Hyphenation exceptions";
        if (!m_options.source.isEmpty())
            message += u" of '" + m_options.source + u"'";
        message += u", line " + number(m_line) + u": " + what + u".";
        return m_options.report(ZuError(static_cast<std::uint32_t>(HyphenErrorCode::EntryIgnored), message,
                                        UnicodeString(), m_line, -1, m_options.source));
    }

    ExceptionList& m_list;
    // Held by reference, so the options must outlive the reader.
    const ExceptionList::ReadOptions& m_options;
    UnicodeString m_hyphenChars;
    Section m_section = Section::Exceptions;
    int m_line = 0;
};

} // namespace

// Adds to what the list already holds. When the reporter stops the reading, the entries taken up
// to then stay.
bool ExceptionList::read(const UnicodeString& text, const ReadOptions& options)
{
    return ListReader(*this, options).read(text);
}

} // namespace GyrHyphen
