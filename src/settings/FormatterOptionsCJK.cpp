// Formatter options of CJK and script typography: spaces around punctuation per language, quotation-mark classes,
// automatic spacing, hanging punctuation, kashida, fixed-width spaces, the characters that may not start or end a
// line, the default line break, compatibility levels of justification and zero-width spaces, and the default CJK
// language.
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "font/QmFont.h"
#include "settings/FormatterOptionKeys.h"
#include "settings/QmSettings.h"
#include "text/QmTextSplitter.h"

#include <cmath>
#include <limits>
#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::ZuUnitType;

namespace {

using SpaceMap = std::map<char16_t, ZuValue> Qm_EUPunctuationSpaces::*;

// Characters in a `code` list may be set apart with these four for legibility. They are therefore
// never recorded as characters themselves, while other spaces, such as a no-break space between
// two characters, are.
bool isSpaceInCodeList(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

// The class keywords of a quote-type element, lower-cased, and the texts they are written as.
struct QuoteClass
{
    const char16_t* keyword;
    const char16_t* written;
    QuoteType type;
};

// The keywords must stay in lower case, because loadQuoteType lowers the attribute before
// comparing. The order of the rows is also the order in which writeQuoteTypes puts out the classes
// of a language.
constexpr QuoteClass s_quoteClasses[] = {
    {u"no", u"NO", QuoteType::None},
    {u"qu", u"QU", QuoteType::Ambiguous},
    {u"op", u"OP", QuoteType::Opening},
    {u"cl", u"CL", QuoteType::Closing},
};

// Cap height as a fraction of the em, from the ascent-to-descent extent when the face gives none.
float capHeightRatio(const GyrFont::QmFont* font)
{
    // NaN stands for "not known". It survives the multiplication in getEUSpace and comes out as
    // NaN there, whereas 0 would pass for a real width of zero.
    if (!font)
        return std::numeric_limits<float>::quiet_NaN();
    float ratio = font->getCapHeight();
    if (ratio > 0)
        return ratio;
    int unitsPerEm = font->getUnitsPerEm();
    // Keeps the division below from a zero or negative em size.
    if (unitsPerEm <= 0)
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(font->getAscent() + font->getDescent()) / static_cast<float>(unitsPerEm);
}

float xHeightRatio(const GyrFont::QmFont* font)
{
    // Without a font, or with one that gives no positive x-height, half an em is used, so 1ex at a
    // font size of 12 becomes 6.
    float ratio = font ? font->getXHeight() : 0.0f;
    return ratio > 0 ? ratio : 0.5f;
}

} // namespace

void FormatterSettings::setDefaultCJK(const QmLang& language)
{
    // What is kept is the language the splitter settles on, not the one passed in, and that is
    // also what `default-CJK` is written back as.
    m_members.defaultCJK = GyrText::QmTextSplitter::getDefaultCJKLang(language);
}

// Adds the characters of one element to one of the four maps in the language's record. The caller
// picks the map, which lets two element names, such as `space-start-punctuation` and
// `space-before-punctuation`, fill the same one.
void FormatterSettings::loadPunctuationSpace(OptionElement& element, SpaceMap map)
{
    UnicodeString language = element.attribute(u"language");
    language.trim();
    if (language.isEmpty())
        return;
    QmLang lang(ZuLang{language});
    UnicodeString code = element.attribute(u"code");
    ZuValue space = ZuCommonNS::ZuParser::parse(element.attribute(u"space"), ZuCommonNS::ZuParser::numbersAndColors);
    auto& spaces = m_members.punctuationSpaces;
    // An existing record is kept, so several elements for a language add up. The record holds all
    // four kinds, which means that the erase below also drops those that other elements had
    // filled.
    auto record = spaces.try_emplace(lang).first;
    code.trim();
    // An element without characters takes the language's whole record back.
    if (code.isEmpty()) {
        spaces.erase(record);
        return;
    }
    auto& entries = record->second.*map;
    for (int32_t i = 0; i < code.length(); ++i) {
        char16_t c = code[i];
        // If one element gives "," 0.25em and a later one of the same kind gives ", ." 0.5em, the
        // comma stays at 0.25em and only the full stop gets 0.5em.
        if (!isSpaceInCodeList(c))
            entries.try_emplace(c, space); // the first value given for a character wins
    }
}

// Records the class of each character for a language. An element that lacks a language or
// characters, or has an unknown type, changes nothing.
void FormatterSettings::loadQuoteType(OptionElement& element)
{
    UnicodeString language = element.attribute(u"language");
    UnicodeString code = element.attribute(u"code");
    language.trim();
    code.trim();
    if (language.isEmpty() || code.isEmpty())
        return;
    UnicodeString keyword = element.attribute(u"type");
    // The root locale makes the result independent of the language the process runs under.
    keyword.toLower(icu::Locale::getRoot());
    const QuoteClass* found = nullptr;
    for (const auto& quoteClass : s_quoteClasses)
        if (keyword == UnicodeString(quoteClass.keyword))
            found = &quoteClass;
    if (!found)
        return;
    auto& table = m_members.quoteTypes[QmLang(ZuLang{language})];
    // Steps by whole code points, so a character outside the BMP is one entry. Unlike the
    // punctuation spaces, a later element overwrites the class an earlier one gave.
    for (int32_t i = 0; i < code.length(); i = code.moveIndex32(i, 1))
        table[code.char32At(i)] = found->type;
}

// Turns a space value into a width at the area's font size. NaN is returned when no usable width
// comes out, so callers must test with isnan; comparisons with NaN are false.
float QmSettings::getEUSpace(const ZuValue& value, const SpaceMetrics& area) const
{
    const auto& m = formatter();
    float fontSize = area.fontSize;
    // The starting point for values that no branch below handles: absolute units, unknown
    // keywords, and `figure` or `punctuation` when the area has no textWidth function.
    double space = value.getLengthValue();
    if (value.isNumber()) {
        double n = value.getRealValue();
        switch (value.getUnit()) {
        case ZuUnitType::em:
            // 0.25em at a font size of 12 gives 3.
            space = n * fontSize;
            break;
        case ZuUnitType::ex:
            space = xHeightRatio(area.font) * n * fontSize;
            break;
        case ZuUnitType::cap:
            // With a cap height of 0.7, 1cap at a font size of 10 gives 7; with an unknown cap
            // height the product is NaN.
            space = capHeightRatio(area.font) * n * fontSize;
            break;
        case ZuUnitType::number:
        case ZuUnitType::percent:
            // Plain numbers and percentages are both read as a multiple of the font size, so 0.5
            // at a font size of 12 gives 6.
            space = value.getRealValue(ZuUnitType::number) * fontSize;
            break;
        default:
            break;
        }
    } else if (value.isName()) {
        ZuName keyword = value.getNameValue();
        // These two are measured in the area's own text, by the width of "0" and of a full stop;
        // `thin` and `hair` are fractions of the font size taken from the options, by default 0.2
        // and 0.1.
        if (keyword == name::figure && area.textWidth)
            space = area.textWidth(UnicodeString(u'0'));
        else if (keyword == name::punctuation && area.textWidth)
            space = area.textWidth(UnicodeString(u'.'));
        else if (keyword == name::thin)
            space = fontSize * m.thinSpaceWidth;
        else if (keyword == name::hair)
            space = fontSize * m.hairSpaceWidth;
    }
    // Negative widths are refused here as well, which leaves callers with either NaN or a width of
    // at least zero.
    if (std::isnan(space) || space < 0)
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(space);
}

// Looks up the space for a character in one of the four maps. A language without a record gives 0
// at once; a language with a record but no entry for the character goes on with an empty value, so
// its result is whatever the other overload makes of that.
float QmSettings::getEUSpace(const QmLang& language, char16_t c, const SpaceMetrics& area, SpaceMap table) const
{
    const auto& spaces = formatter().punctuationSpaces;
    auto record = spaces.find(language);
    if (record == spaces.end())
        return 0;
    const auto& entries = record->second.*table;
    auto entry = entries.find(c);
    return getEUSpace(entry == entries.end() ? ZuValue() : entry->second, area);
}

int QmSettings::getQuoteType(const QmLang& language, int codePoint) const
{
    const auto& quoteTypes = formatter().quoteTypes;
    auto table = quoteTypes.find(language);
    // Both a language without a table and a character without an entry give -1. The lookup uses
    // find, so asking never adds a table.
    if (table == quoteTypes.end())
        return -1;
    auto entry = table->second.find(codePoint);
    return entry == table->second.end() ? -1 : static_cast<int>(entry->second);
}

double QmSettings::getTextKashidaSpace() const
{
    return formatter().kashidaSpace;
}

namespace formatterOptions {

namespace {

using S = FormatterSettings;

// The four punctuation-space elements in the order their entries are written for each language.
struct SpaceElement
{
    std::u16string_view name;
    SpaceMap map;
};

// Each kind appears once, under the name it is written with. The older names that fill the same
// maps are left out, as they would write the entries twice.
constexpr SpaceElement s_spaceElements[] = {
    {u"space-start-punctuation", &Qm_EUPunctuationSpaces::start},
    {u"space-end-punctuation", &Qm_EUPunctuationSpaces::end},
    {u"space-between-punctuation-and-digit", &Qm_EUPunctuationSpaces::punctuationDigit},
    {u"space-between-digit-and-punctuation", &Qm_EUPunctuationSpaces::digitPunctuation},
};

// Every punctuation space, language by language and one element per character.
void writePunctuationSpaces(const S& s, OptionWriter& out)
{
    for (const auto& [language, spaces] : s.members().punctuationSpaces) {
        UnicodeString languageText = optionText::language(language);
        for (const auto& element : s_spaceElements)
            for (const auto& [c, space] : spaces.*element.map)
                out.child(element.name,
                          {{u"language", languageText}, {u"code", UnicodeString(c)}, {u"space", space.toString()}});
    }
}

// Builds the entry of one punctuation-space element. Its reader carries the map along by value,
// since the entry outlives this call.
OptionChild<S> spaceChild(std::u16string_view name, SpaceMap map, bool writesAll)
{
    OptionChild<S> child{name, [map](S& s, OptionElement& e) { s.loadPunctuationSpace(e, map); }, nullptr, nullptr};
    // Just one element may write and reset, because both functions cover the whole of
    // punctuationSpaces; a second writer would repeat every entry.
    if (writesAll) {
        child.write = writePunctuationSpaces;
        child.reset = [](S& s) { s.members().punctuationSpaces.clear(); };
    }
    return child;
}

// Regroups the per-character table by class: a language with two opening marks and one closing
// mark gets one OP element with both and one CL element. Classes without characters are left out,
// since loadQuoteType would ignore such an element.
void writeQuoteTypes(const S& s, OptionWriter& out)
{
    for (const auto& [language, table] : s.members().quoteTypes) {
        UnicodeString languageText = optionText::language(language);
        for (const auto& quoteClass : s_quoteClasses) {
            UnicodeString code;
            for (const auto& [codePoint, type] : table)
                if (type == quoteClass.type)
                    code.append(static_cast<UChar32>(codePoint));
            if (!code.isEmpty())
                out.child(u"quote-type",
                          {{u"language", languageText}, {u"type", UnicodeString(quoteClass.written)}, {u"code", code}});
        }
    }
}

enum FixedWidthSpaceTreatment : std::int32_t
{
    // The numbers are what fixedWidthSpaceTreatment holds, so they must agree with the code that
    // reads that member.
    FixedWidthNever = 0,
    FixedWidthWhenMissing = 1,
    FixedWidthAlways = 2,
};

} // namespace

Topic cjkTypography()
{
    Topic topic;
    topic.keys = {
        Keys::custom(
            u"default-CJK", [](S& s, const OptionValue& v) { s.setDefaultCJK(QmLang(ZuLang(v.text()))); },
            [](const S& s) -> std::optional<UnicodeString> { return optionText::language(s.members().defaultCJK); },
            [](S& s) { s.setDefaultCJK(QmLang()); }),
        Keys::boolean(u"jamo-ligature", &M::jamoLigature, true),
        Keys::boolean(u"convert-double-prime-quatation-mark", &M::convertDoublePrimeQuotationMark, false,
                      Save::WhenTrue),
        Keys::boolean(u"hanging-punctuation-with-trim", &M::hangingPunctuationWithTrim, false, Save::WhenTrue),
        Keys::boolean(u"text-autospace", &M::textAutospace, true),
        Keys::ratio(u"punctuation-spacing", &M::punctuationSpacing, 0.5f),
        Keys::ratio(u"text-autospace-width", &M::textAutospaceWidth, 0.25f),
        Keys::ratio(u"text-kashida-space", &M::kashidaSpace, 1.0f),
        Keys::text(u"append-non-starter-characters", &M::appendNonStarterCharacters, {}, Save::WhenSet),
        Keys::text(u"append-non-end-of-line-characters", &M::appendNonEndOfLineCharacters, {}, Save::WhenSet),
        Keys::text(u"except-non-starter-characters", &M::exceptNonStarterCharacters, {}, Save::WhenSet),
        Keys::text(u"except-non-end-of-line-characters", &M::exceptNonEndOfLineCharacters, {}, Save::WhenSet),
        Keys::boolean(u"non-starter-ideographic-space", &M::nonStarterIdeographicSpace, true),
        Keys::custom(
            u"fixed-width-space-treatment",
            [](S& s, const OptionValue& v) {
                // `always` gives 2, a true keyword 1 and anything else 0. An unknown word thus
                // turns the treatment off, which differs from the reset value 1 below.
                std::int32_t treatment = FixedWidthNever;
                if (v.parsed().getNameValue() == name::always)
                    treatment = FixedWidthAlways;
                else if (v.isTrue())
                    treatment = FixedWidthWhenMissing;
                s.members().fixedWidthSpaceTreatment = treatment;
            },
            [](const S& s) -> std::optional<UnicodeString> {
                switch (s.members().fixedWidthSpaceTreatment) {
                case FixedWidthAlways:
                    return name::always.toString();
                case FixedWidthWhenMissing:
                    return optionText::boolean(true);
                default:
                    return optionText::boolean(false);
                }
            },
            [](S& s) { s.members().fixedWidthSpaceTreatment = FixedWidthWhenMissing; }),
        Keys::real(u"thin-space-width", &M::thinSpaceWidth, 0.2f),
        Keys::real(u"hair-space-width", &M::hairSpaceWidth, 0.1f),
        Keys::integer(u"text-justify-mode", &M::textJustifyMode, 5),
        Keys::integer(u"zwsp-mode", &M::zwspMode, 6),
        Keys::value(u"line-break", &M::defaultLineBreak, nullptr, Save::WhenSet),
    };
    // The two names that are read only, `space-before-punctuation` and `space-after-punctuation`,
    // share the maps of the start and end elements, so what was read under them is written under
    // the newer names.
    topic.children = {
        // The start element writes every punctuation space, so that a language's four kinds stay together.
        spaceChild(u"space-start-punctuation", &Qm_EUPunctuationSpaces::start, true),
        spaceChild(u"space-before-punctuation", &Qm_EUPunctuationSpaces::start, false),
        spaceChild(u"space-end-punctuation", &Qm_EUPunctuationSpaces::end, false),
        spaceChild(u"space-after-punctuation", &Qm_EUPunctuationSpaces::end, false),
        spaceChild(u"space-between-punctuation-and-digit", &Qm_EUPunctuationSpaces::punctuationDigit, false),
        spaceChild(u"space-between-digit-and-punctuation", &Qm_EUPunctuationSpaces::digitPunctuation, false),
        {u"quote-type", [](S& s, OptionElement& e) { s.loadQuoteType(e); }, writeQuoteTypes,
         [](S& s) { s.members().quoteTypes.clear(); }},
    };
    return topic;
}

} // namespace formatterOptions

} // namespace GyrEngine
