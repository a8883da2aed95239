#include "common/QmLang.h"

#include <cstring>
#include <unicode/uchar.h>

namespace ZuCommonNS {

namespace {

// How a language pairs its quotation marks.
enum class Quotes
{
    Unknown,    // no rules of its own: every initial and final mark counts as opening and as closing
    English,    // “…” ‘…’
    German,     // „…“ ‚…‘ and »…«
    Polish,     // „…” and «…»
    Guillemets, // «…» ‹…› (French, Italian, Spanish, Russian, ...), with “…” as inner marks
    Swedish,    // ”…” ’…’ and »…»
    CJK,        // 「…」『…』 and “…” ‘…’
};

Quotes quotesOf(const ZuLang& language)
{
    struct Entry
    {
        const char* language;
        Quotes quotes;
    };
    static const Entry table[] = {
        {"ar", Quotes::Guillemets}, {"bg", Quotes::German},     {"ca", Quotes::Guillemets}, {"cs", Quotes::German},
        {"da", Quotes::German},     {"de", Quotes::German},     {"el", Quotes::Guillemets}, {"en", Quotes::English},
        {"es", Quotes::Guillemets}, {"et", Quotes::German},     {"fi", Quotes::Swedish},    {"fr", Quotes::Guillemets},
        {"he", Quotes::Polish},     {"hr", Quotes::Polish},     {"hu", Quotes::Polish},     {"is", Quotes::German},
        {"it", Quotes::Guillemets}, {"ja", Quotes::CJK},        {"ko", Quotes::CJK},        {"lt", Quotes::German},
        {"lv", Quotes::Guillemets}, {"nb", Quotes::Guillemets}, {"nl", Quotes::Polish},     {"nn", Quotes::Guillemets},
        {"no", Quotes::Guillemets}, {"pl", Quotes::Polish},     {"pt", Quotes::Guillemets}, {"ro", Quotes::Polish},
        {"ru", Quotes::Guillemets}, {"sk", Quotes::German},     {"sl", Quotes::German},     {"sr", Quotes::Polish},
        {"sv", Quotes::Swedish},    {"tr", Quotes::English},    {"uk", Quotes::Guillemets}, {"zh", Quotes::CJK},
    };
    const char* code = language.getLocale().getLanguage();
    for (const Entry& e : table)
        if (std::strcmp(e.language, code) == 0)
            return e.quotes;
    return Quotes::Unknown;
}

bool isQuotationMark(UChar32 c)
{
    int8_t type = u_charType(c);
    return type == U_INITIAL_PUNCTUATION || type == U_FINAL_PUNCTUATION || c == u'"' || c == u'\'' || c == 0x201E ||
           c == 0x201A;
}

// Whether a quotation mark opens (true) or closes (false) in the language; both for the ambiguous ones.
bool quoteOpens(Quotes quotes, UChar32 c, bool askOpening)
{
    auto among = [c](std::u16string_view marks) { return marks.find(char16_t(c)) != std::u16string_view::npos; };
    switch (quotes) {
    case Quotes::English:
    case Quotes::CJK:
        return askOpening ? among(u"“‘«‹\"'") : among(u"”’»›\"'");
    case Quotes::German:
        return askOpening ? among(u"„‚»›\"'") : among(u"“‘«‹\"'");
    case Quotes::Polish:
        return askOpening ? among(u"„«‹\"'") : among(u"”»›\"'");
    case Quotes::Guillemets:
        return askOpening ? among(u"«‹“„\"'") : among(u"»›”“\"'");
    case Quotes::Swedish:
        return among(u"”’»\"'"); // the same marks open and close
    case Quotes::Unknown:
        break;
    }
    return true;
}

} // namespace

bool QmLang::isHangingStartChar(UChar32 c, ZuScript) const
{
    if (u_charType(c) == U_START_PUNCTUATION)
        return true;
    return isQuotationMark(c) && quoteOpens(quotesOf(*this), c, true);
}

bool QmLang::isHangingLastChar(UChar32 c, ZuScript) const
{
    if (u_charType(c) == U_END_PUNCTUATION)
        return true;
    return isQuotationMark(c) && quoteOpens(quotesOf(*this), c, false);
}

bool QmLang::isHangingEndChar(UChar32 c, ZuScript script) const
{
    switch (c) {
    case 0x3001: // 、
    case 0x3002: // 。
    case 0xFF0C: // ，
    case 0xFF0E: // ．
    case 0xFE50: // small comma
    case 0xFE51: // small ideographic comma
    case 0xFE52: // small full stop
    case 0xFF61: // halfwidth ideographic full stop
    case 0xFF64: // halfwidth ideographic comma
    case 0xFE10: // vertical comma
    case 0xFE11: // vertical ideographic comma
    case 0xFE12: // vertical ideographic full stop
    case 0x060C: // Arabic comma
    case 0x06D4: // Arabic full stop
        return true;
    case u',':
    case u'.':
        return !script.isCJK();
    default:
        return false;
    }
}

} // namespace ZuCommonNS
