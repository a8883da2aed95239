// The predefined counter styles of CSS Counter Styles, and the library's own `kansuji`.
#include "common/ZuCounterStyle.h"
#include "common/ZuNames.h"
#include "number/PredefinedStyles.h"

#include <map>

namespace ZuCommonNS::ZuUtil {

namespace {

using Symbol = CounterStyle::Symbol;

// One entry of an additive table; the text may hold several characters, such as CM.
struct Weighted
{
    std::int64_t weight;
    const char16_t* symbol;
};

// Each code point of the text a symbol.
CounterStyle withSymbols(ZuName system, const char16_t* letters)
{
    CounterStyle style(system);
    style.addSymbols(Symbol(letters));
    return style;
}

// Symbols separated by spaces, for symbols of more than one character.
CounterStyle withWords(ZuName system, const char16_t* words)
{
    // Splits at every single space, so two spaces in a row would add an empty symbol and shift all
    // the later ones. The last word ends at the end of the text.
    CounterStyle style(system);
    UnicodeString text(words);
    for (int32_t start = 0; start < text.length();) {
        int32_t end = text.indexOf(u' ', start);
        if (end < 0)
            end = text.length();
        style.addSymbol(Symbol(UnicodeString(text, start, end - start)));
        start = end + 1;
    }
    return style;
}

// Lists must run from the highest weight to the lowest, since the additive system takes weights in
// that order. The range starts at 1 because none of the tables has a symbol for zero; upper is the
// largest value the letters are meant to write.
CounterStyle additive(std::initializer_list<Weighted> symbols, std::int64_t upper)
{
    CounterStyle style(name::additive);
    for (const Weighted& w : symbols)
        style.addAdditiveSymbol({w.weight, Symbol(w.symbol)});
    style.addRange(1, upper);
    return style;
}

// Armenian numerals: the letters in order stand for 1 to 9, 10 to 90, 100 to 900 and 1000 to 9000.
CounterStyle armenian(char16_t first)
{
    CounterStyle style(name::additive);
    // Powers and digits both count down, so the weights are added from 9000 to 1.
    for (int power = 3; power >= 0; --power) {
        std::int64_t unit = power == 3 ? 1000 : power == 2 ? 100 : power == 1 ? 10 : 1;
        // Relies on the 36 letters being consecutive, nine to a power. For 500 the offset is 2 * 9
        // + 5 - 1 = 22, so 0x0531 leads to 0x0547. The same sum works for the small letters from
        // 0x0561.
        for (int digit = 9; digit >= 1; --digit)
            style.addAdditiveSymbol({digit * unit, Symbol(UnicodeString(char16_t(first + power * 9 + digit - 1)))});
    }
    style.addRange(1, 9999);
    return style;
}

// The subtractive forms are entries in their own right, so 1994 is built as M, CM, XC, IV. Above
// 3999 a fourth M would be needed, hence the limit.
CounterStyle roman(bool upper)
{
    if (upper)
        return additive({{1000, u"M"},
                         {900, u"CM"},
                         {500, u"D"},
                         {400, u"CD"},
                         {100, u"C"},
                         {90, u"XC"},
                         {50, u"L"},
                         {40, u"XL"},
                         {10, u"X"},
                         {9, u"IX"},
                         {5, u"V"},
                         {4, u"IV"},
                         {1, u"I"}},
                        3999);
    return additive({{1000, u"m"},
                     {900, u"cm"},
                     {500, u"d"},
                     {400, u"cd"},
                     {100, u"c"},
                     {90, u"xc"},
                     {50, u"l"},
                     {40, u"xl"},
                     {10, u"x"},
                     {9, u"ix"},
                     {5, u"v"},
                     {4, u"iv"},
                     {1, u"i"}},
                    3999);
}

// The 16 words must follow the order that numerals::writeLonghand expects: ten digits, three
// markers, three group markers. The system name decides the rules, the words only the letters.
// Values the system cannot write go to cjk_decimal, which has digits for any number.
CounterStyle longhand(ZuName system, const char16_t* symbols, const char16_t* negative, const char16_t* suffix)
{
    CounterStyle style = withWords(system, symbols);
    style.setNegative(Symbol(negative));
    style.setSuffix(Symbol(suffix));
    style.setFallback(name::cjk_decimal);
    return style;
}

// Works on its own copy and returns it, so temporaries can be wrapped directly in the calls below.
CounterStyle suffixed(CounterStyle style, const char16_t* suffix)
{
    style.setSuffix(Symbol(suffix));
    return style;
}

// Holds the styles under their canonical names and the aliases apart from them, so that a lookup
// can report the canonical name. Nothing is added once the constructor has finished.
struct Table
{
    std::map<ZuName, CounterStyle> styles;
    std::map<ZuName, ZuName> aliases;

    Table()
    {
        auto numeric = [](const char16_t* digits) { return withSymbols(name::numeric, digits); };
        auto alphabetic = [](const char16_t* letters) { return withSymbols(name::alphabetic, letters); };
        // A cyclic style with one symbol repeats it for every value; the suffix is a space, as
        // bullets take no punctuation.
        auto cyclic = [](const char16_t* symbol) { return suffixed(withSymbols(name::cyclic, symbol), u" "); };

        add(name::decimal, numeric(u"0123456789"));
        CounterStyle leadingZero = numeric(u"0123456789");
        // Pads to two characters, so 7 is 07 while 123 stays as it is.
        leadingZero.setPad(2, Symbol(u"0"));
        add(name::decimal_leading_zero, leadingZero);
        add(name::arabic_indic, numeric(u"٠١٢٣٤٥٦٧٨٩"));
        add(name::upper_armenian, armenian(0x0531));
        add(name::lower_armenian, armenian(0x0561));
        add(name::bengali, numeric(u"০১২৩৪৫৬৭৮৯"));
        add(name::cambodian, numeric(u"០១២៣៤៥៦៧៨៩"));
        // Also the fallback of the longhand, branch and stem styles below, so its entry must stay
        // in the table.
        add(name::cjk_decimal, suffixed(numeric(u"〇一二三四五六七八九"), u"、"));
        add(name::devanagari, numeric(u"०१२३४५६७८९"));
        // Every decimal place has a letter for each of its digits, so no letter is repeated. The
        // limit is the sum of the highest letters: 10000 + 9000 + 900 + 90 + 9 = 19999.
        add(name::georgian,
            additive({{10000, u"ჵ"}, {9000, u"ჰ"}, {8000, u"ჯ"}, {7000, u"ჴ"}, {6000, u"ხ"}, {5000, u"ჭ"}, {4000, u"წ"},
                      {3000, u"ძ"},  {2000, u"ც"}, {1000, u"ჩ"}, {900, u"შ"},  {800, u"ყ"},  {700, u"ღ"},  {600, u"ქ"},
                      {500, u"ფ"},   {400, u"ჳ"},  {300, u"ტ"},  {200, u"ს"},  {100, u"რ"},  {90, u"ჟ"},   {80, u"პ"},
                      {70, u"ო"},    {60, u"ჲ"},   {50, u"ნ"},   {40, u"მ"},   {30, u"ლ"},   {20, u"კ"},   {10, u"ი"},
                      {9, u"თ"},     {8, u"ჱ"},    {7, u"ზ"},    {6, u"ვ"},    {5, u"ე"},    {4, u"დ"},    {3, u"გ"},
                      {2, u"ბ"},     {1, u"ა"}},
                     19999));
        add(name::gujarati, numeric(u"૦૧૨૩૪૫૬૭૮૯"));
        add(name::gurmukhi, numeric(u"੦੧੨੩੪੫੬੭੮੯"));
        // 15 and 16 have entries of their own because they are written as 9 + 6 and 9 + 7;
        // otherwise the weights would give 10 + 5 and 10 + 6. They apply inside larger numbers
        // too: 115 is קטו. There is no letter above 400 for the hundreds, so 900 is 400 + 400 +
        // 100.
        add(name::hebrew,
            additive({{10000, u"י׳"}, {9000, u"ט׳"}, {8000, u"ח׳"}, {7000, u"ז׳"}, {6000, u"ו׳"}, {5000, u"ה׳"},
                      {4000, u"ד׳"},  {3000, u"ג׳"}, {2000, u"ב׳"}, {1000, u"א׳"}, {400, u"ת"},   {300, u"ש"},
                      {200, u"ר"},    {100, u"ק"},   {90, u"צ"},    {80, u"פ"},    {70, u"ע"},    {60, u"ס"},
                      {50, u"נ"},     {40, u"מ"},    {30, u"ל"},    {20, u"כ"},    {19, u"יט"},   {18, u"יח"},
                      {17, u"יז"},    {16, u"טז"},   {15, u"טו"},   {10, u"י"},    {9, u"ט"},     {8, u"ח"},
                      {7, u"ז"},      {6, u"ו"},     {5, u"ה"},     {4, u"ד"},     {3, u"ג"},     {2, u"ב"},
                      {1, u"א"}},
                     10999));
        add(name::kannada, numeric(u"೦೧೨೩೪೫೬೭೮೯"));
        add(name::lao, numeric(u"໐໑໒໓໔໕໖໗໘໙"));
        add(name::malayalam, numeric(u"൦൧൨൩൪൫൬൭൮൯"));
        add(name::mongolian, numeric(u"᠐᠑᠒᠓᠔᠕᠖᠗᠘᠙"));
        add(name::myanmar, numeric(u"၀၁၂၃၄၅၆၇၈၉"));
        add(name::oriya, numeric(u"୦୧୨୩୪୫୬୭୮୯"));
        add(name::persian, numeric(u"۰۱۲۳۴۵۶۷۸۹"));
        add(name::lower_roman, roman(false));
        add(name::upper_roman, roman(true));
        add(name::tamil, numeric(u"௦௧௨௩௪௫௬௭௮௯"));
        add(name::telugu, numeric(u"౦౧౨౩౪౫౬౭౮౯"));
        add(name::thai, numeric(u"๐๑๒๓๔๕๖๗๘๙"));
        add(name::tibetan, numeric(u"༠༡༢༣༤༥༦༧༨༩"));

        add(name::lower_alpha, alphabetic(u"abcdefghijklmnopqrstuvwxyz"));
        add(name::upper_alpha, alphabetic(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        // The 24 letters leave out the final sigma ς, which would otherwise shift every letter
        // after ρ.
        add(name::lower_greek, alphabetic(u"αβγδεζηθικλμνξοπρστυφχψω"));
        // Adjacent literals join into one text, so the line break adds no symbol.
        add(name::hiragana, suffixed(alphabetic(u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめ"
                                                u"もやゆよらりるれろわゐゑをん"),
                                     u"、"));
        // The 47 letters of the iroha order, without ん; the alphabetic system goes on with two
        // letters, so 48 is いい.
        add(name::hiragana_iroha,
            suffixed(
                alphabetic(
                    u"いろはにほへとちりぬるをわかよたれそつねならむうゐのおくやまけふこえてあさきゆめみしゑひもせす"),
                u"、"));
        add(name::katakana, suffixed(alphabetic(u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメ"
                                                u"モヤユヨラリルレロワヰヱヲン"),
                                     u"、"));
        add(name::katakana_iroha,
            suffixed(
                alphabetic(
                    u"イロハニホヘトチリヌルヲワカヨタレソツネナラムウヰノオクヤマケフコエテアサキユメミシヱヒモセス"),
                u"、"));

        add(name::disc, cyclic(u"•"));
        add(name::circle, cyclic(u"◦"));
        add(name::square, cyclic(u"▪"));
        add(name::disclosure_open, cyclic(u"▾"));
        add(name::disclosure_closed, cyclic(u"▸"));

        // Twelve symbols for 1 to 12. A fixed system does not start again after its last symbol,
        // so 13 is written by the fallback as 一三.
        CounterStyle branch = suffixed(withSymbols(name::fixed, u"子丑寅卯辰巳午未申酉戌亥"), u"、");
        branch.setFallback(name::cjk_decimal);
        add(name::cjk_earthly_branch, branch);
        // Ten symbols only, so the fallback already takes over at 11.
        CounterStyle stem = suffixed(withSymbols(name::fixed, u"甲乙丙丁戊己庚辛壬癸"), u"、");
        stem.setFallback(name::cjk_decimal);
        add(name::cjk_heavenly_stem, stem);

        add(name::japanese_informal,
            longhand(name::japanese, u"〇 一 二 三 四 五 六 七 八 九 十 百 千 万 億 兆", u"マイナス", u"、"));
        add(name::japanese_formal,
            longhand(name::japanese_formal, u"零 壱 弐 参 四 伍 六 七 八 九 拾 百 阡 萬 億 兆", u"マイナス", u"、"));
        // The negative text ends in a space because the Korean word stands apart from the number;
        // the Japanese and Chinese signs join it directly.
        add(name::korean_hangul_formal,
            longhand(name::korean_formal, u"영 일 이 삼 사 오 육 칠 팔 구 십 백 천 만 억 조", u"마이너스 ", u", "));
        add(name::korean_hanja_informal,
            longhand(name::korean, u"零 一 二 三 四 五 六 七 八 九 十 百 千 萬 億 兆", u"마이너스 ", u", "));
        // Shares the system, and so the rules, of the hangul style above; only the letters differ.
        add(name::korean_hanja_formal,
            longhand(name::korean_formal, u"零 壹 貳 參 四 五 六 七 八 九 拾 百 仟 萬 億 兆", u"마이너스 ", u", "));
        // The third group marker 万亿 has two characters, which is why these lists are split at
        // spaces and not by code point. The traditional lists use 兆 for the same rank.
        add(name::simp_chinese_informal,
            longhand(name::chinese, u"零 一 二 三 四 五 六 七 八 九 十 百 千 万 亿 万亿", u"负", u"、"));
        add(name::simp_chinese_formal,
            longhand(name::chinese_formal, u"零 壹 贰 叁 肆 伍 陆 柒 捌 玖 拾 佰 仟 万 亿 万亿", u"负", u"、"));
        add(name::trad_chinese_informal,
            longhand(name::chinese, u"零 一 二 三 四 五 六 七 八 九 十 百 千 萬 億 兆", u"負", u"、"));
        add(name::trad_chinese_formal,
            longhand(name::chinese_formal, u"零 壹 貳 參 肆 伍 陸 柒 捌 玖 拾 佰 仟 萬 億 兆", u"負", u"、"));
        // Carries no symbols, as Ethiopic numerals cannot be expressed as a list and are computed
        // from the value.
        add(name::ethiopic_numeric, suffixed(CounterStyle(name::ethiopic), u"/ "));

        // The library's Japanese numerals, in the readable form until a document's kansuji properties adapt it.
        add(name::kansuji,
            suffixed(withSymbols(name::kansuji, u"〇一二三四五六七八九十百千万億兆京垓秭穣溝澗正載極"), u"、"));

        // Each alias leads straight to a style registered above. The lookup follows one step only,
        // so an alias must not name another alias.
        aliases = {{name::lower_latin, name::lower_alpha},
                   {name::upper_latin, name::upper_alpha},
                   {name::armenian, name::upper_armenian},
                   {name::khmer, name::cambodian},
                   {name::cjk_ideographic, name::trad_chinese_informal}};
    }

    // Every table entry passes through here and gets the predefined mark before it is stored.
    // emplace keeps an existing entry, so a second add under the same name would have no effect.
    void add(ZuName styleName, CounterStyle style)
    {
        style.setPredefined(true);
        styles.emplace(styleName, std::move(style));
    }
};

const Table& table()
{
    // Built on the first call, which the language makes safe between threads, and constant from
    // then on.
    static const Table t;
    return t;
}

} // namespace

// Finds a style by name or alias; an unknown name gives null. The pointer refers to the shared
// table, so callers neither own nor free it, and it stays valid as long as the table.
const CounterStyle* getPredefinedCounterStyle(ZuName styleName, ZuName* canonicalName)
{
    const Table& t = table();
    // The alias is resolved first, so the search below and the reported name both use the
    // canonical one: armenian is reported as upper_armenian.
    if (auto alias = t.aliases.find(styleName); alias != t.aliases.end())
        styleName = alias->second;
    auto it = t.styles.find(styleName);
    if (it == t.styles.end())
        return nullptr;
    // Written only on success; after a null result the caller's variable still holds its old
    // value.
    if (canonicalName)
        *canonicalName = styleName;
    return &it->second;
}

namespace predefined {

// Gives other sources a new style with one symbol per code point. Unlike the table entries it is a
// separate object and does not get the mark set by add.
CounterStyle makeStyle(ZuName system, const char16_t* symbols)
{
    return withSymbols(system, symbols);
}

// Builds a fresh copy that the caller may change without touching the shared Roman styles in the
// table.
CounterStyle makeRoman(bool upper)
{
    return roman(upper);
}

} // namespace predefined

} // namespace ZuCommonNS::ZuUtil
