// The copy of a text that break analysis reads. Characters whose breaking behaviour depends on the language or on
// their neighbours are replaced, one code unit for one, by characters of the wanted line-break class: quotation
// marks by parentheses following the language's conventions, and in CJK text the characters the Japanese
// line-breaking rules treat in their own way. Offsets in the copy are offsets in the source text.
#include "areas/LineArea.h"
#include "common/QmLang.h"
#include "common/ZuChar.h"
#include "common/ZuName.h"
#include "lines/QuotationMarks.h"
#include "settings/QmSettings.h"

#include <array>
#include <map>
#include <unicode/uchar.h>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

enum QuoteType : std::int32_t
{
    QuoteNone = 0,
    QuoteAmbiguous = 1,
    QuoteOpen = 2,
    QuoteClose = 3,
};

constexpr int quotationCount = 37;
using QuoteTable = std::array<std::uint8_t, quotationCount>;

constexpr char16_t s_quatations[quotationCount] = {
    0x0022, 0x0027, 0x00AB, 0x00BB, 0x2018, 0x2019, 0x201A, 0x201B, 0x201C, 0x201D, 0x201E, 0x201F, 0x2039,
    0x203A, 0x275B, 0x275C, 0x275D, 0x275E, 0x2E00, 0x2E01, 0x2E02, 0x2E03, 0x2E04, 0x2E05, 0x2E06, 0x2E07,
    0x2E08, 0x2E09, 0x2E0A, 0x2E0B, 0x2E0C, 0x2E0D, 0x2E1C, 0x2E1D, 0x301D, 0x301E, 0x301F,
};

// The conventions of each table differ in the first fourteen marks and the last three; the brackets between are
// the same everywhere.
constexpr QuoteTable quoteTable(std::array<std::uint8_t, 14> head, std::array<std::uint8_t, 3> tail)
{
    QuoteTable table{};
    for (int i = 0; i < 14; ++i)
        table[i] = head[i];
    constexpr std::uint8_t middle[20] = {1, 1, 1, 1, 1, 1, 2, 3, 2, 3, 1, 1, 1, 2, 3, 1, 2, 3, 2, 3};
    for (int i = 0; i < 20; ++i)
        table[14 + i] = middle[i];
    for (int i = 0; i < 3; ++i)
        table[34 + i] = tail[i];
    return table;
}

constexpr QuoteTable s_rusQuotes = quoteTable({1, 1, 2, 3, 3, 1, 2, 1, 3, 1, 2, 1, 2, 3}, {2, 3, 3});
constexpr QuoteTable s_polQuotes = quoteTable({1, 1, 1, 1, 2, 3, 2, 1, 2, 3, 2, 1, 1, 1}, {2, 3, 3});
constexpr QuoteTable s_hunQuotes = quoteTable({1, 1, 3, 2, 2, 3, 2, 1, 2, 3, 2, 1, 3, 2}, {2, 3, 3});
constexpr QuoteTable s_finQuotes = quoteTable({1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1}, {2, 3, 3});
constexpr QuoteTable s_deuQuotes = quoteTable({1, 1, 3, 2, 3, 1, 2, 1, 3, 1, 2, 1, 3, 2}, {2, 3, 3});
constexpr QuoteTable s_engQuotes = quoteTable({1, 1, 2, 3, 2, 3, 2, 1, 2, 3, 2, 1, 2, 3}, {2, 3, 3});
constexpr QuoteTable s_jpnQuotes = quoteTable({1, 1, 2, 3, 0, 0, 2, 1, 0, 0, 2, 1, 2, 3}, {0, 0, 0});

struct QuotationMarksInfo
{
    const char16_t* language;
    const QuoteTable* table;
};

// Region keys override the table of their language: Swiss and Liechtenstein German open with U+00AB and close
// with U+00BB, Austrian German quotes as German does, and the English regions keep English usage.
constexpr QuotationMarksInfo s_quatationMarksInfo[] = {
    {u"bel", &s_rusQuotes},    {u"bul", &s_rusQuotes},    {u"isl", &s_rusQuotes},    {u"lit", &s_rusQuotes},
    {u"rus", &s_rusQuotes},    {u"ukr", &s_rusQuotes},    {u"pol", &s_polQuotes},    {u"hun", &s_hunQuotes},
    {u"fin", &s_finQuotes},    {u"nor", &s_finQuotes},    {u"swe", &s_finQuotes},    {u"ces", &s_deuQuotes},
    {u"dan", &s_deuQuotes},    {u"deu", &s_deuQuotes},    {u"slk", &s_deuQuotes},    {u"slv", &s_deuQuotes},
    {u"srp", &s_deuQuotes},    {u"afr", &s_engQuotes},    {u"ell", &s_engQuotes},    {u"eng", &s_engQuotes},
    {u"ita", &s_engQuotes},    {u"por", &s_engQuotes},    {u"ron", &s_engQuotes},    {u"spa", &s_engQuotes},
    {u"sqi", &s_engQuotes},    {u"tur", &s_engQuotes},    {u"jpn", &s_jpnQuotes},    {u"deu-CH", &s_engQuotes},
    {u"deu-LI", &s_engQuotes}, {u"eng-US", &s_engQuotes}, {u"eng-GB", &s_engQuotes}, {u"eng-AU", &s_engQuotes},
    {u"eng-CA", &s_engQuotes}, {u"eng-IE", &s_engQuotes}, {u"deu-AT", &s_deuQuotes},
};

class QuotationMarks
{
public:
    QuotationMarks() : m_marks(new std::map<char16_t, int>), m_languages(new std::map<ZuName, const QuoteTable*>)
    {
        for (int i = 0; i < quotationCount; ++i)
            m_marks->emplace(s_quatations[i], i);
        for (const QuotationMarksInfo& info : s_quatationMarksInfo)
            m_languages->emplace(ZuName(info.language), info.table); // a key met twice keeps its first table
    }
    ~QuotationMarks()
    {
        delete m_marks;
        delete m_languages;
    }
    QuotationMarks(const QuotationMarks&) = delete;
    QuotationMarks& operator=(const QuotationMarks&) = delete;

    // The index of an ASCII character in the quotation table, -1 for one that is no mark: of ASCII only the two
    // straight quotes are, and they need no look into the map.
    static int asciiMarkIndex(char16_t c)
    {
        static_assert(s_quatations[0] == u'"' && s_quatations[1] == u'\'' && s_quatations[2] >= 0x80);
        return c == u'"' ? 0 : c == u'\'' ? 1 : -1;
    }
    // The index of a mark in the quotation table, -1 for a character that is none. Nearly every character of a
    // text is asked for.
    int markIndex(char16_t c) const
    {
        if (c < 0x80)
            return asciiMarkIndex(c);
        auto found = m_marks->find(c);
        return found == m_marks->end() ? -1 : found->second;
    }
    const QuoteTable& tableFor(const QmLang& language) const
    {
        const UnicodeString code = language.getISO3Language();
        const UnicodeString region = language.getCountry();
        if (!region.isEmpty()) {
            ZuName key = ZuName::find(code + u"-" + region);
            if (auto found = m_languages->find(key); !key.isEmpty() && found != m_languages->end())
                return *found->second;
        }
        ZuName key = ZuName::find(code);
        if (auto found = m_languages->find(key); !key.isEmpty() && found != m_languages->end())
            return *found->second;
        return s_engQuotes;
    }

private:
    std::map<char16_t, int>* m_marks;
    std::map<ZuName, const QuoteTable*>* m_languages;
};

// Built on first use, which the names table it interns into must precede; never changed afterwards.
const QuotationMarks& quotationMarks()
{
    static const QuotationMarks s_quotationMarks;
    return s_quotationMarks;
}

bool isWhiteSpace(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || c == 0x20;
}

} // namespace

bool holdsQuotationMark(const UnicodeString& text)
{
    // Read from the buffer: every text that total fit itemises is asked, nearly always of ASCII letters alone.
    const char16_t* units = text.getBuffer();
    const int length = text.length();
    if (!units)
        return false;
    const QuotationMarks* marks = nullptr;
    for (int i = 0; i < length; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            if (QuotationMarks::asciiMarkIndex(c) >= 0)
                return true;
            continue;
        }
        if (!marks)
            marks = &quotationMarks();
        if (marks->markIndex(c) >= 0)
            return true;
    }
    return false;
}

UnicodeString LineArea::preprocessText(const UnicodeString& text, const QmLang& lang, int start, int end) const
{
    UnicodeString copy(text);
    const int length = text.length();
    if (end < 0 || end > length)
        end = length;
    const QuoteTable* table = nullptr;
    const QmSettings* settings = getSettings();
    const QuotationMarks& marks = quotationMarks();
    for (int i = std::max(0, start); i < end; ++i) {
        const char16_t c = copy[i];
        const int index = marks.markIndex(c);
        if (index < 0)
            continue;
        int type = settings ? settings->getQuoteType(lang, c) : -1;
        if (type < 0) {
            if (!table)
                table = &marks.tableFor(lang);
            type = (*table)[index];
        }
        if (type == QuoteOpen)
            copy.setCharAt(i, u'(');
        else if (type == QuoteClose)
            copy.setCharAt(i, u')');
        else if (type == QuoteAmbiguous && length >= 2) {
            const bool spaceBefore = i > 0 && isWhiteSpace(copy[i - 1]);
            const bool spaceAfter = i + 1 < length && isWhiteSpace(copy[i + 1]);
            if (i == 0) {
                if (!spaceAfter)
                    copy.setCharAt(i, u'(');
            } else if (i == length - 1) {
                if (!spaceBefore)
                    copy.setCharAt(i, u')');
            } else if (spaceBefore) {
                if (!spaceAfter)
                    copy.setCharAt(i, u'(');
            } else if (spaceAfter)
                copy.setCharAt(i, u')');
        }
    }
    return copy;
}

UnicodeString LineArea::preprocessCJKText(const UnicodeString& text, bool relaxNonStarters) const
{
    UnicodeString copy = preprocessText(text, QmLang(UnicodeString(u"ja")), 0, -1);
    for (int i = 0; i < copy.length(); ++i) {
        const char16_t c = copy[i];
        copy.setCharAt(i, relaxNonStarters && ZuChar::isNonStarterJIS(c) ? char16_t(0x3042) : preprocessCJKChar(c));
    }
    return copy;
}

char16_t LineArea::preprocessCJKChar(char16_t c)
{
    if (c >= 0xFF61 && c <= 0xFF9F)
        return char16_t(ZuChar::toZenkakuKana(c));
    switch (c) {
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
        return 0x309B;
    case 0x2015:
        return 0x2014;
    case 0x2018:
    case 0x201C:
    case 0x301D:
        return 0xFF08;
    case 0x2019:
    case 0x201D:
    case 0x301F:
        return 0xFF09;
    default:
        break;
    }
    if (u_getIntPropertyValue(c, UCHAR_LINE_BREAK) == U_LB_AMBIGUOUS)
        return 0x3042;
    return c;
}

UnicodeString LineArea::preprocessCJKLastChar(const UnicodeString& text)
{
    if (text.isEmpty())
        return text;
    UnicodeString copy(text);
    const int last = copy.length() - 1;
    copy.setCharAt(last, preprocessCJKChar(copy[last]));
    return copy;
}

} // namespace GyrEngine
