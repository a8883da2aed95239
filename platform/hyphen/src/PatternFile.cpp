#include "PatternFile.h"

#include "Word.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <filesystem>
#include <fstream>
#include <unicode/utf16.h>
#include <unordered_map>

namespace GyrHyphen {

namespace {

// The pattern library reads lines into buffers of 100 bytes and keeps the character set in 20.
constexpr size_t s_longestLine = 90;
constexpr size_t s_longestCharsetName = 19;
constexpr std::streamsize s_largestFile = 32 << 20;
// Hyphen minimums are small counts of characters; the library stores them in a char.
constexpr int s_largestHyphenMin = 30;

// The spaces around a line's words: " \t\r\f\v".
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text)
{
    size_t first = 0;
    while (first < text.size() && isSpace(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The word that starts `text` after any spaces, taken off its front; empty when there is none.
std::string_view takeWord(std::string_view& text)
{
    size_t start = 0;
    while (start < text.size() && isSpace(text[start]))
        ++start;
    size_t end = start;
    while (end < text.size() && !isSpace(text[end]))
        ++end;
    std::string_view word = text.substr(start, end - start);
    text.remove_prefix(end);
    return word;
}

bool readNumber(std::string_view text, int& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

ZuError fileError(HyphenErrorCode code, const UnicodeString& message, const UnicodeString& source, int line = -1)
{
    return ZuError(static_cast<std::uint32_t>(code), message, UnicodeString(), line, -1, source);
}

} // namespace

class PatternFile::Checker
{
public:
    Checker(PatternFile& file, const UnicodeString& source) : m_file(file), m_source(source) {}

    void check(std::string_view bytes)
    {
        if (bytes.find('\0') != std::string_view::npos)
            fail(u"it holds a NUL byte, so it is no text file");
        constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
        if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark)
            bytes.remove_prefix(byteOrderMark.size());
        bool first = true;
        while (!bytes.empty()) {
            size_t end = bytes.find('\n');
            std::string_view line = bytes.substr(0, end);
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
            ++m_line;
            if (first)
                checkCharset(trim(line));
            else
                checkLine(trim(line));
            first = false;
        }
        if (first)
            fail(u"it is empty");
        if (m_patternCount == 0)
            fail(u"it holds no patterns");
        std::sort(m_alphabet.begin(), m_alphabet.end());
        m_alphabet.erase(std::unique(m_alphabet.begin(), m_alphabet.end()), m_alphabet.end());
        m_file.m_alphabet = std::move(m_alphabet);
        size_t size = 0;
        for (std::string_view kept : m_lines)
            size += kept.size() + 1;
        m_file.m_cleanText.reserve(size);
        for (std::string_view kept : m_lines) {
            if (kept.empty())
                continue;
            m_file.m_cleanText.append(kept);
            m_file.m_cleanText.push_back('\n');
        }
    }

private:
    [[noreturn]] void fail(const UnicodeString& reason) const
    {
        UnicodeString message = u"The hyphenation patterns of '" + m_source + u"' are damaged";
        if (m_line > 0)
            message += u" at line " + UnicodeString::fromUTF8(std::to_string(m_line));
        throw fileError(HyphenErrorCode::DictionaryCorrupt, message + u": " + reason + u".", m_source, m_line);
    }

    void checkCharset(std::string_view name)
    {
        bool plain =
            !name.empty() && name.size() <= s_longestCharsetName && std::all_of(name.begin(), name.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == ':';
            });
        if (!plain)
            fail(u"the first line does not name a character set");
        m_file.m_charset = Charset::open(std::string(name));
        if (!m_file.m_charset)
            fail(u"the character set " + UnicodeString::fromUTF8(name) + u" is not supported");
        // The library recognises UTF-8 by this exact spelling only.
        emit(m_file.m_charset->isUtf8() ? std::string_view("UTF-8") : name);
    }

    void checkLine(std::string_view line)
    {
        if (line.empty() || line.front() == '%' || line.front() == '#')
            return;
        // Only a line's first two words are read: the keyword or pattern, and a keyword's value.
        std::string_view rest = line;
        std::string_view keyword = takeWord(rest);
        std::string_view argument = takeWord(rest);
        if (keyword == "LEFTHYPHENMIN" || keyword == "RIGHTHYPHENMIN" || keyword == "COMPOUNDLEFTHYPHENMIN" ||
            keyword == "COMPOUNDRIGHTHYPHENMIN") {
            int value = 0;
            if (argument.empty() || !readNumber(argument, value) || value < 0 || value > s_largestHyphenMin)
                fail(UnicodeString::fromUTF8(keyword) + u" needs a count from 0 to 30");
            if (keyword == "LEFTHYPHENMIN")
                m_file.m_leftHyphenMin = value;
            else if (keyword == "RIGHTHYPHENMIN")
                m_file.m_rightHyphenMin = value;
            emitMade(std::string(keyword) + ' ' + std::to_string(value));
        } else if (keyword == "NEXTLEVEL") {
            emit(keyword);
            m_patternLines.clear();
        } else if (keyword == "NOHYPHEN") {
            if (argument.empty())
                return;
            decoded(argument);
            emitMade(std::string(keyword) + ' ' + std::string(argument));
        } else {
            checkPattern(keyword);
            // Of two patterns of the same letters in one level the later counts, as the pattern library reads them;
            // the earlier is left out, since the library would lose what it made of it (a German file has 134).
            if (auto [earlier, isNew] =
                    m_patternLines.try_emplace(keyword.substr(0, keyword.find('/')), m_lines.size());
                !isNew) {
                m_lines[earlier->second] = {};
                earlier->second = m_lines.size();
            }
            emit(keyword);
            ++m_patternCount;
        }
    }

    UnicodeString decoded(std::string_view bytes)
    {
        if (bytes.size() > s_longestLine)
            fail(u"the line is longer than any pattern");
        UnicodeString text;
        if (!m_file.m_charset->decode(bytes, text))
            fail(u"the line is not valid in the file's character set");
        return text;
    }

    // A pattern is letters with digits between them, a dot at either end for the word's edges, and, for a
    // respelling, "/before=after" with the optional start and length of the respelled letters. Where digits follow
    // each other the last one counts, as the pattern library reads them: published files have such patterns (the
    // German one has "blut11harn1stoff").
    void checkPattern(std::string_view bytes)
    {
        // A pattern of ASCII letters in a UTF-8 file, as nearly every pattern is, is its own text: it is read as
        // it stands, without decoding it.
        if (m_file.m_charset->isUtf8() && isAscii(bytes)) {
            if (bytes.size() > s_longestLine)
                fail(u"the line is longer than any pattern");
            const size_t slash = bytes.find('/');
            const int coreLength = int(slash == std::string_view::npos ? bytes.size() : slash);
            const int length = checkCore(coreLength, [&](int& i) { return UChar32(bytes[size_t(i++)]); });
            if (slash != std::string_view::npos)
                checkRespelling(bytes.substr(slash + 1), length);
            return;
        }
        UnicodeString pattern = decoded(bytes);
        int slash = pattern.indexOf(u'/');
        const int coreLength = slash < 0 ? pattern.length() : slash;
        const char16_t* units = pattern.getBuffer();
        const int length = checkCore(coreLength, [&](int& i) {
            UChar32 c;
            U16_NEXT(units, i, coreLength, c);
            return c;
        });
        if (slash >= 0) {
            std::string respelling;
            UnicodeString(pattern, slash + 1).toUTF8String(respelling);
            checkRespelling(respelling, length);
        }
    }

    static bool isAscii(std::string_view bytes)
    {
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    }

    // Checks the pattern's core, what stands before the slash of a respelling, whose characters `next` reads one at
    // a time from an index it moves on; answers how many characters other than digits it has.
    template <class Next> int checkCore(int coreLength, Next next)
    {
        int length = 0;
        int letters = 0;
        for (int i = 0; i < coreLength;) {
            const UChar32 c = next(i);
            if (c >= u'0' && c <= u'9')
                continue;
            if (c == u'.') {
                if (i != 1 && i != coreLength)
                    fail(u"a dot stands inside a pattern");
            } else if (c == u'/' || c == u'=' || c == u',') {
                fail(u"a pattern holds a respelling mark");
            } else {
                noteLetter(c < 0x80 ? foldAsciiLetter(c) : foldLetter(c));
                ++letters;
            }
            ++length;
        }
        if (letters == 0)
            fail(u"a pattern has no letters");
        return length;
    }

    void checkRespelling(std::string_view text, int patternLength)
    {
        std::vector<std::string_view> parts;
        for (std::string_view rest = text;;) {
            size_t comma = rest.find(',');
            parts.push_back(rest.substr(0, comma));
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
        std::string_view spelling = parts.front();
        if (std::count(spelling.begin(), spelling.end(), '=') != 1)
            fail(u"a respelling needs exactly one '='");
        if (parts.size() == 1)
            return;
        int start = 0;
        int cut = 0;
        if (parts.size() != 3 || !readNumber(parts[1], start) || !readNumber(parts[2], cut) || start < 1 || cut < 1 ||
            start - 1 + cut > patternLength)
            fail(u"a respelling's start and length do not fit its pattern");
    }

    // A letter of the basic plane is kept once, as first met: a pattern file spells its thousands of patterns
    // with a few dozen letters.
    void noteLetter(UChar32 folded)
    {
        if (folded >= 0 && folded < UChar32(m_basicLetters.size())) {
            if (m_basicLetters[size_t(folded)])
                return;
            m_basicLetters[size_t(folded)] = true;
        }
        m_alphabet.push_back(folded);
    }

    // A line of the file as it stands, or one made of its parts.
    void emit(std::string_view line) { m_lines.push_back(line); }
    void emitMade(std::string line) { emit(m_madeLines.emplace_back(std::move(line))); }

    PatternFile& m_file;
    const UnicodeString& m_source;
    int m_line = 0;
    int m_patternCount = 0;
    // The letters the patterns are spelled with, as met (those of the basic plane once each); sorted and made
    // unique at the end.
    std::vector<UChar32> m_alphabet;
    std::vector<bool> m_basicLetters = std::vector<bool>(0x10000);
    // A pattern's letters are what it spells without its digits: "a1b" and "a2b" are patterns of the same letters.
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    struct LettersHash
    {
        size_t operator()(std::string_view pattern) const
        {
            size_t hash = 14695981039346656037u;
            for (char c : pattern) {
                if (!isDigit(c))
                    hash = (hash ^ (unsigned char)c) * 1099511628211u;
            }
            return hash;
        }
    };
    struct LettersEqual
    {
        bool operator()(std::string_view a, std::string_view b) const
        {
            for (size_t i = 0, j = 0;; ++i, ++j) {
                while (i < a.size() && isDigit(a[i]))
                    ++i;
                while (j < b.size() && isDigit(b[j]))
                    ++j;
                if (i == a.size() || j == b.size())
                    return i == a.size() && j == b.size();
                if (a[i] != b[j])
                    return false;
            }
        }
    };

    // The lines the library will read, in order (one left out is empty): views of the file's bytes, or of the lines
    // made from their parts, which keep their places as more are made. And the line of each pattern's letters in
    // the current level, found by the pattern as the file spells it.
    std::vector<std::string_view> m_lines;
    std::deque<std::string> m_madeLines;
    std::unordered_map<std::string_view, size_t, LettersHash, LettersEqual> m_patternLines;
};

PatternFile PatternFile::parse(std::string_view bytes, const UnicodeString& source)
{
    PatternFile file;
    Checker(file, source).check(bytes);
    return file;
}

PatternFile PatternFile::read(const std::string& path, const UnicodeString& source)
{
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > std::uintmax_t(s_largestFile))
        throw fileError(HyphenErrorCode::DictionaryCorrupt,
                        u"The hyphenation patterns of '" + source + u"' are too large to be patterns.", source);
    std::string bytes(error ? 0 : size, '\0');
    std::ifstream stream(path, std::ios::binary);
    if (error || !stream || !stream.read(bytes.data(), std::streamsize(bytes.size())))
        throw fileError(HyphenErrorCode::DictionaryUnreadable,
                        u"Cannot read the hyphenation patterns '" + source + u"'.", source);
    return parse(bytes, source);
}

} // namespace GyrHyphen
