// Formatter options that correct how text is classified before layout (the script of characters, the language of a
// script inside CJK text, the vertical orientation of characters) and the defaults of vertical and East Asian
// typesetting: text orientation, vertical block widths, underline side, a diagnostic colouring of vertical text,
// ruby alignment and justification, and the revision of the bidirectional algorithm.
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuStringUtil.h"
#include "common/ZuTokenizer.h"
#include "settings/FormatterOptionKeys.h"
#include "settings/QmSettings.h"

#include <cstdio>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::ZuChar;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuTokenizer;

namespace {

// The level of text orientation from which `auto` means `mixed` in XSL-FO documents.
constexpr std::int32_t s_mixedOrientationMode = 7;
// Highest code point an orientation range may hold. A first number above it voids the whole code,
// and a last number above it reduces the range to its first character.
constexpr UChar32 s_lastBmpCharacter = 0xFFFF;

// The vertical-orientation class a letter names: V, R or U in either case; 0 for anything else.
std::uint8_t orientationClass(const UnicodeString& text)
{
    if (text.isEmpty())
        return ZuChar::VONone;
    // Only the first character counts, so `upright` is read like `U`.
    switch (text[0]) {
    case u'V':
    case u'v':
        return ZuChar::VOTransformedUpright;
    case u'R':
    case u'r':
        return ZuChar::VORotated;
    case u'U':
    case u'u':
        return ZuChar::VOUpright;
    default:
        return ZuChar::VONone;
    }
}

// The inverse of orientationClass. The null answer for a character without a class tells the
// writer to leave the attribute out.
const char16_t* orientationLetter(std::uint8_t orientation)
{
    switch (orientation) {
    case ZuChar::VOTransformedUpright:
        return u"V";
    case ZuChar::VORotated:
        return u"R";
    case ZuChar::VOUpright:
        return u"U";
    default:
        return nullptr;
    }
}

bool isHexDigit(char16_t c)
{
    // Only ASCII digits and letters pass, which the arithmetic in readHex relies on.
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The hexadecimal number at `at`, which is left after it; 0 when there is none. Larger values saturate above the
// Basic Multilingual Plane, where they are refused anyway.
UChar32 readHex(const UnicodeString& text, int32_t& at)
{
    // Without a digit at the position the result is 0 and the position does not move, so a missing
    // number looks the same as a written 0.
    std::uint32_t value = 0;
    for (; at < text.length() && isHexDigit(text[at]); ++at) {
        char16_t c = text[at];
        // Setting bit 0x20 folds capitals to small letters: `B` (0x42) becomes `b` (0x62), and the
        // digit is 1 + 10 = 11. The comparison with `9` is enough to tell digits from letters, as
        // nothing but hexadecimal digits reaches this line.
        std::uint32_t digit = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
        // Capping at each step also prevents overflow: the largest intermediate value, 0x110000 *
        // 16 + 15, still fits in 32 bits however many digits follow.
        value = std::min<std::uint32_t>(value * 16 + digit, 0x110000);
    }
    return static_cast<UChar32>(value);
}

// The range a UAX50 element's code names: one character written as itself, else "first[-last]" in hexadecimal,
// with an optional "U+" before the first number. Nothing for a range beyond the Basic Multilingual Plane.
std::optional<std::pair<UChar32, UChar32>> orientationRange(const UnicodeString& code)
{
    if (code.isEmpty())
        return std::nullopt;
    // A lone character is taken literally before any number is tried, so `5` means the digit five,
    // U+0035, and not U+0005.
    if (code.length() == 1)
        return std::pair(UChar32(code[0]), UChar32(code[0]));
    // For `U+3041-3096` reading starts at index 2, gives 0x3041, steps over the hyphen and gives
    // 0x3096.
    int32_t at = code.startsWith(u"U+") ? 2 : 0;
    UChar32 first = readHex(code, at);
    // Any run of spaces, hyphens and full stops separates the numbers, so `3041..3096` and `3041 -
    // 3096` name the same range.
    while (at < code.length() && (code[at] == u' ' || code[at] == u'-' || code[at] == u'.'))
        ++at;
    UChar32 last = readHex(code, at);
    if (first > s_lastBmpCharacter)
        return std::nullopt;
    // 0 is the value readHex gives for a missing number, so a last number that is too large is
    // treated as if none had been written.
    if (last > s_lastBmpCharacter)
        last = 0;
    // Taking the larger one covers both a missing end and a reversed range: `3041` gives 3041 to
    // 3041, and `30FF-3000` gives 30FF alone. The first number is thus never above the last, as
    // the loop over the range expects.
    return std::pair(first, std::max(first, last));
}

UnicodeString hexCode(UChar32 c)
{
    // Eight digits are the most a 32-bit value can need, so the buffer has room for them and the
    // terminator.
    char buffer[16];
    // Padding to four digits matters for reading back: U+0035 is written as `0035`, whereas a
    // single `5` would be taken as a literal character.
    std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(c));
    return UnicodeString(buffer, -1, US_INV);
}

} // namespace

void FormatterSettings::setTextOrientation(const UnicodeString& text)
{
    // Both names return to auto before the text is read, so a shorter text keeps nothing of an
    // earlier one. `mixed upright` sets XSL to mixed and CSS to upright; `mixed` alone leaves CSS
    // at auto, and an empty text leaves both there.
    m_members.textOrientationXSL = name::auto_;
    m_members.textOrientationCSS = name::auto_;
    m_members.textOrientationText = text;
    ZuTokenizer words(text);
    UnicodeString forXSL = words.nextSeparatedValue(u' ');
    if (forXSL.isEmpty())
        return;
    // The words are taken as names without a check against a list of known orientations.
    m_members.textOrientationXSL = ZuName(forXSL);
    UnicodeString forCSS = words.nextSeparatedValue(u' ');
    if (!forCSS.isEmpty())
        m_members.textOrientationCSS = ZuName(forCSS);
}

void FormatterSettings::loadScriptChar(OptionElement& element)
{
    UnicodeString scriptCode = element.attribute(u"script");
    ZuScript script = scriptCode.isEmpty() ? ZuScript() : ZuScript(scriptCode);
    UnicodeString code = element.attribute(u"code");
    auto& chars = m_members.scriptChars;
    // Which attributes are present selects the action. With neither a valid script nor a code the
    // whole table is emptied; a code alone removes its characters, a script alone removes the
    // characters mapped to it, and both together add or replace entries.
    if (!script.isValid() && code.isEmpty()) {
        chars.clear();
    } else if (!script.isValid()) {
        // Stepping by code point and not by unit keeps a surrogate pair together as one key.
        for (int32_t i = 0; i < code.length(); i = code.moveIndex32(i, 1))
            chars.erase(code.char32At(i));
    } else if (code.isEmpty()) {
        std::erase_if(chars, [script](const auto& entry) { return entry.second == script; });
    } else {
        for (int32_t i = 0; i < code.length(); i = code.moveIndex32(i, 1))
            chars[code.char32At(i)] = script;
    }
}

// Without a valid script the element empties the table; with a script but no language it removes
// that script's entry; with both it sets or replaces the entry. Elements therefore act in the
// order they are read.
void FormatterSettings::loadScriptLanguage(OptionElement& element)
{
    UnicodeString scriptCode = element.attribute(u"script");
    ZuScript script = scriptCode.isEmpty() ? ZuScript() : ZuScript(scriptCode);
    ZuLang language(element.attribute(u"language"));
    auto& languages = m_members.scriptLanguages;
    if (!script.isValid())
        languages.clear();
    else if (language.hasLanguage())
        languages[script] = QmLang(language);
    else
        languages.erase(script);
}

void FormatterSettings::loadVerticalOrientation(OptionElement& element)
{
    auto range = orientationRange(element.attribute(u"code"));
    if (!range)
        return;
    auto& orientations = m_members.verticalOrientations;
    // The two attributes are handled independently through a member pointer. An element with only
    // SVO leaves the MVO class of its characters alone, and a later element can supply it.
    for (auto [attribute, part] : {std::pair{u"SVO", &ZuChar::TR50VO::svo}, std::pair{u"MVO", &ZuChar::TR50VO::mvo}}) {
        std::uint8_t orientation = orientationClass(element.attribute(attribute));
        if (orientation == ZuChar::VONone)
            continue;
        // Both ends are included. Code points that fail the character test are passed over one by
        // one, so they leave gaps in the table without voiding the rest of the range.
        for (UChar32 c = range->first; c <= range->second; ++c)
            if (ZuChar::isValidChar11(c))
                orientations[c].*part = orientation;
    }
}

void FormatterSettings::setVerticalColoringText(const UnicodeString& text)
{
    if (text.isEmpty())
        return;
    // The text is stored before the colours are parsed, so it is kept for writing even when no
    // colour can be read from it.
    m_members.verticalColoringText = text;
    ZuTokenizer colours(text);
    ZuValue vertical = ZuParser::parseColor(colours);
    if (vertical.isNull())
        return;
    // The first colour takes effect before the second is tried. A text with a single colour
    // therefore changes the vertical one and leaves the other at its earlier value.
    m_members.verticalColoringVertical = vertical.getColorValue();
    ZuValue noVertical = ZuParser::parseColor(colours);
    if (!noVertical.isNull())
        m_members.verticalColoringNoVertical = noVertical.getColorValue();
}

ZuName QmSettings::getTextOrientation(bool isCSS) const
{
    const auto& m = formatter();
    // For CSS, auto means mixed whatever the orientation mode is; the mode matters only on the XSL
    // path below.
    if (isCSS)
        return m.textOrientationCSS == name::auto_ ? ZuName(name::mixed) : m.textOrientationCSS;
    if (m.textOrientationXSL != name::auto_)
        return m.textOrientationXSL;
    // Reached for XSL with auto: mode 6 gives none, while 7, the default, gives mixed.
    return m.textOrientationMode < s_mixedOrientationMode ? name::none : name::mixed;
}

namespace formatterOptions {

namespace {

using S = FormatterSettings;

void writeScriptChars(const S& s, OptionWriter& out)
{
    // The table is keyed by character, so it is first turned round to gather the characters of
    // each script into one string. Each script then needs a single element, which loadScriptChar
    // takes apart again by code point.
    std::map<ZuScript, UnicodeString> byScript;
    for (const auto& [c, script] : s.members().scriptChars)
        byScript[script].append(static_cast<UChar32>(c));
    for (const auto& [script, code] : byScript)
        out.child(u"script-chars", {{u"script", script.getScriptCode().toString()}, {u"code", code}});
}

void writeScriptLanguages(const S& s, OptionWriter& out)
{
    for (const auto& [script, language] : s.members().scriptLanguages)
        out.child(u"script-language-in-CJK",
                  {{u"script", script.getScriptCode().toString()}, {u"language", optionText::language(language)}});
}

// Runs of consecutive code points with the same classes, one element each.
void writeVerticalOrientations(const S& s, OptionWriter& out)
{
    const auto& orientations = s.members().verticalOrientations;
    for (auto it = orientations.begin(); it != orientations.end();) {
        auto last = it;
        // A run grows while the next code point follows directly and both classes agree, which
        // relies on the table being in ascending order. Equal entries for 3041, 3042 and 3044 give
        // `3041-3042` and `3044`.
        for (auto next = std::next(it);
             next != orientations.end() && next->first == last->first + 1 && next->second == it->second; ++next)
            last = next;
        UnicodeString code = hexCode(it->first);
        if (last != it)
            code += u"-" + hexCode(last->first);
        out.startChild(u"UAX50");
        out.attribute(u"code", code);
        // A class that is not set gets no attribute, and on reading an absent attribute leaves
        // that class untouched.
        if (const char16_t* letter = orientationLetter(it->second.svo))
            out.attribute(u"SVO", UnicodeString(letter));
        if (const char16_t* letter = orientationLetter(it->second.mvo))
            out.attribute(u"MVO", UnicodeString(letter));
        out.endElement(u"UAX50");
        // Continues behind the whole run, so none of its characters is written twice.
        it = std::next(last);
    }
}

} // namespace

Topic scriptCharacters()
{
    Topic topic;
    topic.keys = {
        Keys::integer(u"text-orientation-mode", &M::textOrientationMode, s_mixedOrientationMode),
        Keys::custom(
            u"text-orientation", [](S& s, const OptionValue& v) { s.setTextOrientation(v.text().trim()); },
            [](const S& s) -> std::optional<UnicodeString> {
                // The text is written back as it was given and not rebuilt from the two names, and
                // an empty one is not written at all.
                const UnicodeString& text = s.members().textOrientationText;
                return text.isEmpty() ? std::nullopt : std::optional(text);
            },
            [](S& s) { s.setTextOrientation(UnicodeString()); }),
        Keys::integer(u"vertical-block-width-mode", &M::verticalBlockWidthMode, 6),
        Keys::custom(
            u"vertical-underline-side",
            [](S& s, const OptionValue& v) {
                ZuName side = v.parsed().getNameValue();
                // Any other name is ignored and leaves the earlier side in force.
                if (side == name::left || side == name::right || side == name::auto_)
                    s.members().verticalUnderlineSide = side;
            },
            [](const S& s) -> std::optional<UnicodeString> { return s.members().verticalUnderlineSide.toString(); },
            [](S& s) { s.members().verticalUnderlineSide = name::auto_; }),
        Keys::custom(
            u"vertical-coloring-text", [](S& s, const OptionValue& v) { s.setVerticalColoringText(v.trimmed()); },
            [](const S& s) -> std::optional<UnicodeString> { return s.members().verticalColoringText; },
            [](S& s) {
                // The members are cleared directly because setVerticalColoringText returns at once
                // on an empty text and would reset nothing.
                s.members().verticalColoringText.remove();
                s.members().verticalColoringVertical = ZuColor::noColor();
                s.members().verticalColoringNoVertical = ZuColor::noColor();
            }),
        Keys::text(u"ruby-align", &M::rubyAlign),
        Keys::boolean(u"ruby-justify", &M::rubyJustify, false, Save::WhenTrue),
        Keys::custom(
            u"unicode-bidi-rev",
            [](S& s, const OptionValue& v) {
                UnicodeString text = v.trimmed();
                // -1 stands for no revision chosen. An empty value brings it back, and the writer
                // below leaves the option out for it.
                s.members().bidiRevision = text.isEmpty() ? -1 : ZuCommonNS::ZuUtil::parseDigits(text);
            },
            [](const S& s) -> std::optional<UnicodeString> {
                std::int32_t revision = s.members().bidiRevision;
                return revision == -1 ? std::nullopt : std::optional(optionText::integer(revision));
            },
            [](S& s) { s.members().bidiRevision = -1; }),
    };
    // Both UAX50 and UTR50 elements are read by one loader into one table. UTR50 has no writer or
    // reset of its own: its entries are written out as UAX50 elements and cleared with them.
    topic.children = {
        {u"script-chars", [](S& s, OptionElement& e) { s.loadScriptChar(e); }, writeScriptChars,
         [](S& s) { s.members().scriptChars.clear(); }},
        {u"script-language-in-CJK", [](S& s, OptionElement& e) { s.loadScriptLanguage(e); }, writeScriptLanguages,
         [](S& s) { s.members().scriptLanguages.clear(); }},
        {u"UAX50", [](S& s, OptionElement& e) { s.loadVerticalOrientation(e); }, writeVerticalOrientations,
         [](S& s) { s.members().verticalOrientations.clear(); }},
        {u"UTR50", [](S& s, OptionElement& e) { s.loadVerticalOrientation(e); }, nullptr, nullptr},
    };
    return topic;
}

} // namespace formatterOptions

} // namespace GyrEngine
