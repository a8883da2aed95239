#include "text/QmText.h"

#include "common/ZuMemo.h"
#include "common/ZuThreadOwned.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <font/FS_FontFeatureSettings.h>
#include <font/QmFont.h>
#include <font/QmStringWithGlyphInfo.h>
#include <hb-ot.h>
#include <hb.h>
#include <optional>
#include <string>
#include <string_view>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace GyrText {

using namespace ZuCommonNS;
using GyrFont::QmStringWithGlyphInfo;
using ZuFontService_NS::FS_FontFeatureSettings;
using ZuFontService_NS::FS_MakeTag;
using ZuFontService_NS::FS_Tag;

namespace {

std::string shapingLanguageUncached(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::string language = locale.toLanguageTag<std::string>(status);
    return U_SUCCESS(status) && language != "und" ? language : std::string();
}

// The BCP 47 tag that shaping is given for a locale, empty for none. Every run is shaped with its language, and a
// document names few: each locale's tag is made once.
std::string shapingLanguage(const icu::Locale& locale)
{
    static ZuMemo<std::string, std::string> memo(1024);
    // Runs come in long stretches of one language: the last answer of the thread is looked at before the memo.
    struct Last
    {
        std::string name;
        std::string tag;
    };
    thread_local ZuCommonNS::ZuThreadOwned<std::optional<Last>> t_last;
    std::optional<Last>& last = *t_last;
    const char* name = locale.getName();
    if (last && last->name == name)
        return last->tag;
    std::string tag = memo.get(name, [&locale](const std::string&) { return shapingLanguageUncached(locale); });
    last = Last{name, tag};
    return tag;
}

// What each font-variant keyword asks of the font. `argument` features take the keyword's first argument as their
// value (1 without one); `numbered` ones make one feature per argument, its number in the tag's last two digits.
struct VariantFeature
{
    std::u16string_view keyword;
    std::array<FS_Tag, 2> tags;
    int value = 1;
    enum class Kind
    {
        Plain,
        Argument,
        Numbered
    } kind = Kind::Plain;
};

constexpr FS_Tag tag(const char (&t)[5])
{
    return FS_MakeTag(t[0], t[1], t[2], t[3]);
}

using K = VariantFeature::Kind;
const VariantFeature variantFeatures[] = {
    {u"small-caps", {tag("smcp")}},
    {u"all-small-caps", {tag("smcp"), tag("c2sc")}},
    {u"petite-caps", {tag("pcap")}},
    {u"all-petite-caps", {tag("pcap"), tag("c2pc")}},
    {u"titling-caps", {tag("titl")}},
    {u"unicase", {tag("unic")}},
    {u"lining-nums", {tag("lnum")}},
    {u"oldstyle-nums", {tag("onum")}},
    {u"proportional-nums", {tag("pnum")}},
    {u"tabular-nums", {tag("tnum")}},
    {u"diagonal-fractions", {tag("frac")}},
    {u"stacked-fractions", {tag("afrc")}},
    {u"ordinal", {tag("ordn")}},
    {u"slashed-zero", {tag("zero")}},
    {u"historical-forms", {tag("hist")}},
    {u"stylistic", {tag("salt")}, 1, K::Argument},
    {u"styleset", {tag("ss00")}, 1, K::Numbered},
    {u"character-variant", {tag("cv00")}, 1, K::Numbered},
    {u"swash", {tag("swsh")}, 1, K::Argument},
    {u"ornament", {tag("ornm")}, 1, K::Argument},
    {u"annotation", {tag("nalt")}, 1, K::Argument},
    {u"nalt", {tag("nalt")}, 1, K::Argument},
    {u"aalt", {tag("aalt")}, 1, K::Argument},
    {u"ruby", {tag("ruby")}},
    {u"hojo-kanji", {tag("hojo")}},
    {u"jis78", {tag("jp78")}},
    {u"jis83", {tag("jp83")}},
    {u"jis90", {tag("jp90")}},
    {u"jis04", {tag("jp04")}},
    {u"nlckanji", {tag("nlck")}},
    {u"simplified", {tag("smpl")}},
    {u"traditional", {tag("trad")}},
    {u"full-width", {tag("fwid")}},
    {u"proportional-width", {tag("pwid")}},
    {u"half-width", {tag("hwid")}},
    {u"third-width", {tag("twid")}},
    {u"quarter-width", {tag("qwid")}},
    {u"common-ligatures", {tag("liga"), tag("clig")}},
    {u"no-common-ligatures", {tag("liga"), tag("clig")}, 0},
    {u"discretionary-ligatures", {tag("dlig")}},
    {u"no-discretionary-ligatures", {tag("dlig")}, 0},
    {u"historical-ligatures", {tag("hlig")}},
    {u"no-historical-ligatures", {tag("hlig")}, 0},
    {u"contextual", {tag("calt")}},
    {u"no-contextual", {tag("calt")}, 0},
    {u"sub", {tag("subs")}},
    {u"super", {tag("sups")}},
};

const VariantFeature* findVariant(ZuName keyword)
{
    const UnicodeString& text = keyword.toString();
    const std::u16string_view view(text.getBuffer(), size_t(text.length()));
    for (const VariantFeature& feature : variantFeatures) {
        if (feature.keyword == view)
            return &feature;
    }
    return nullptr;
}

bool isKeyword(ZuName keyword, std::u16string_view text)
{
    const UnicodeString& name = keyword.toString();
    return std::u16string_view(name.getBuffer(), size_t(name.length())) == text;
}

FS_Tag numberedTag(FS_Tag base, int number)
{
    const int n = std::clamp(number, 0, 99);
    return (base & 0xFFFF0000u) | (FS_Tag('0' + n / 10) << 8) | FS_Tag('0' + n % 10);
}

bool isCombiningMark(UChar32 c)
{
    const int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

// A mark can sit on anything but the start of the run, white space and control characters.
int32_t findInvalidCombiningMark(const UnicodeString& text)
{
    UChar32 previous = -1;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (isCombiningMark(c) && (previous < 0 || u_isUWhiteSpace(previous) || u_charType(previous) == U_CONTROL_CHAR))
            return i;
        if (!isCombiningMark(c))
            previous = c;
        i += U16_LENGTH(c);
    }
    return -1;
}

// The first character of the Arabic block, below which no character is of the Arabic or Syriac script.
constexpr UChar32 s_firstKashidaScriptCharacter = 0x0600;

bool isKashidaScript(UChar32 c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return script == USCRIPT_ARABIC || script == USCRIPT_SYRIAC;
}

// The places after which a tatweel may go: a letter that joins to the letter after it (marks between them skipped).
// Answers the offsets just after the letter's marks.
std::vector<int32_t> kashidaPlaces(const UnicodeString& text)
{
    std::vector<int32_t> places;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        // Nothing before the Arabic block is of either script: most text is passed without a property lookup.
        if (c < s_firstKashidaScriptCharacter)
            continue;
        const auto joining = u_getIntPropertyValue(c, UCHAR_JOINING_TYPE);
        if ((joining != U_JT_DUAL_JOINING && joining != U_JT_JOIN_CAUSING) || !isKashidaScript(c) || c == 0x0640)
            continue;
        int32_t after = i;
        while (after < text.length() &&
               u_getIntPropertyValue(text.char32At(after), UCHAR_JOINING_TYPE) == U_JT_TRANSPARENT)
            after += U16_LENGTH(text.char32At(after));
        if (after >= text.length())
            break;
        const UChar32 next = text.char32At(after);
        const auto nextJoining = u_getIntPropertyValue(next, UCHAR_JOINING_TYPE);
        if ((nextJoining == U_JT_DUAL_JOINING || nextJoining == U_JT_RIGHT_JOINING) && isKashidaScript(next) &&
            next != 0x0640)
            places.push_back(after);
    }
    return places;
}

// What shaping is asked for a run, and the options made of it. Runs come in long stretches of one object's text,
// whose runs ask alike: a thread keeps its last request, and makes the options again only when something they are
// made of differs. The language is kept (and so its locale, which is compared by address before its name).
struct ShapingRequest
{
    ZuScript script;
    QmLang lang;
    bool rightToLeft;
    bool emulatedSmallCaps;
    QmText::FontVariants variants;
    FS_FontFeatureSettings features;
    GyrFont::ShapeOptions options;

    ShapingRequest(ZuScript script, const QmLang& lang, bool rightToLeft, bool emulatedSmallCaps,
                   const QmText::FontVariants& variants, const FS_FontFeatureSettings& features)
        : script(script), lang(lang), rightToLeft(rightToLeft), emulatedSmallCaps(emulatedSmallCaps),
          variants(variants), features(features)
    {
        options.script = script;
        options.language = shapingLanguage(lang.getLocale());
        // The direction is the run's own, as bidi resolution set it, not its script's: Hebrew under a left-to-right
        // override reads left to right, and a bracket in a right-to-left run is mirrored.
        options.rightToLeft = rightToLeft;
        // Pair kerning is the caller's to add afterwards, where the script allows it.
        options.kerning = (variants.getKerning() & QmText::FontVariants::ContextualKerning) != 0;
        // Ligatures may be switched off only where they are a matter of taste; joining scripts need theirs.
        if (script.isLatinGroup())
            options.ligatures = (variants.getLigatures() & QmText::FontVariants::LatinLigatures) != 0;
        else if (script == ZuScript(USCRIPT_HIRAGANA) || script == ZuScript(USCRIPT_KATAKANA))
            options.ligatures = (variants.getLigatures() & QmText::FontVariants::KanaLigatures) != 0;
        else if (script == ZuScript(USCRIPT_HANGUL))
            options.ligatures = (variants.getLigatures() & QmText::FontVariants::JamoLigatures) != 0;
        variants.addFeatures(options.features, emulatedSmallCaps);
        for (const auto& [feature, value] : features.getFeatures())
            options.features.setValue(feature, value);
    }

    bool asks(ZuScript otherScript, const QmLang& otherLang, bool otherRightToLeft, bool otherEmulatedSmallCaps,
              const QmText::FontVariants& otherVariants, const FS_FontFeatureSettings& otherFeatures) const
    {
        const icu::Locale& locale = lang.getLocale();
        const icu::Locale& otherLocale = otherLang.getLocale();
        return script == otherScript && rightToLeft == otherRightToLeft &&
               emulatedSmallCaps == otherEmulatedSmallCaps &&
               (&locale == &otherLocale || std::strcmp(locale.getName(), otherLocale.getName()) == 0) &&
               variants == otherVariants && features == otherFeatures;
    }
};

// The thread's last request is found through a pointer at a fixed offset, without the call that finds a library's
// other thread-local variables: every run shaped asks for it. The holder frees the request when the thread ends.
thread_local ShapingRequest* t_lastShapingRequest [[gnu::tls_model("initial-exec")]] = nullptr;

struct LastShapingRequest
{
    ~LastShapingRequest() { t_lastShapingRequest = nullptr; }

    std::optional<ShapingRequest> request;
};

} // namespace

void QmText::FontVariants::setValue(ZuName name, const std::vector<int>& arguments)
{
    if (isKeyword(name, u"normal")) {
        m_values.clear();
        return;
    }
    for (auto& [key, values] : m_values) {
        if (key == name) {
            values = arguments;
            return;
        }
    }
    m_values.emplace_back(name, arguments);
}

bool QmText::FontVariants::hasValue(ZuName name) const
{
    return std::any_of(m_values.begin(), m_values.end(), [name](const auto& entry) { return entry.first == name; });
}

bool QmText::FontVariants::hasSmallCaps() const
{
    return std::any_of(m_values.begin(), m_values.end(), [](const auto& entry) {
        return isKeyword(entry.first, u"small-caps") || isKeyword(entry.first, u"all-small-caps");
    });
}

bool QmText::FontVariants::hasAllSmallCaps() const
{
    return std::any_of(m_values.begin(), m_values.end(),
                       [](const auto& entry) { return isKeyword(entry.first, u"all-small-caps"); });
}

void QmText::FontVariants::addFeatures(FS_FontFeatureSettings& features, bool withoutSmallCaps) const
{
    for (const auto& [name, arguments] : m_values) {
        if (isKeyword(name, u"none")) {
            for (FS_Tag ligature : {tag("liga"), tag("clig"), tag("dlig"), tag("hlig"), tag("calt")})
                features.setValue(ligature, 0);
            continue;
        }
        const VariantFeature* feature = findVariant(name);
        if (!feature)
            continue;
        if (withoutSmallCaps && feature->tags[0] == tag("smcp"))
            continue;
        switch (feature->kind) {
        case K::Plain:
            for (FS_Tag t : feature->tags) {
                if (t != 0)
                    features.setValue(t, feature->value);
            }
            break;
        case K::Argument:
            features.setValue(feature->tags[0], arguments.empty() ? 1 : arguments.front());
            break;
        case K::Numbered:
            for (int number : arguments)
                features.setValue(numberedTag(feature->tags[0], number), 1);
            break;
        }
    }
}

QmText::QmText() = default;

QmText::QmText(const QmText& other)
    : m_font(other.m_font), m_fontSize(other.m_fontSize), m_script(other.m_script), m_glyphs(other.m_glyphs)
{
}

QmText& QmText::operator=(const QmText& other)
{
    if (this != &other)
        clone(other);
    return *this;
}

QmText::~QmText() = default;

void QmText::clone(const QmText& source)
{
    if (this == &source)
        return;
    m_font = source.m_font;
    m_fontSize = source.m_fontSize;
    m_script = source.m_script;
    m_glyphs = source.m_glyphs;
}

QmStringWithGlyphInfo* QmText::getTextWithGlyphInfo()
{
    if (!m_glyphs)
        m_glyphs.emplace();
    return &*m_glyphs;
}

UnicodeString QmText::getText() const
{
    return m_glyphs ? m_glyphs->getText() : UnicodeString();
}

void QmText::setText(const UnicodeString& text, int options)
{
    getTextWithGlyphInfo()->setText(text, options);
}

void QmText::truncateText(int start, int length, const QmStringWithGlyphInfo* source)
{
    getTextWithGlyphInfo()->truncate(start, length, source);
}

bool QmText::glyphSubstitution(QmStringWithGlyphInfo* glyphs, int flags, ZuError& error, const FontVariants& variants,
                               const FS_FontFeatureSettings& features, const QmLang& lang)
{
    error.clear();
    QmStringWithGlyphInfo* target = glyphs ? glyphs : getTextWithGlyphInfo();
    if (flags & ReportInvalidCombiningMarks) {
        const int32_t at = findInvalidCombiningMark(target->getText());
        if (at >= 0) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(target->getText().char32At(at)));
            error = ZuError(static_cast<uint32_t>(TextErrorCode::InvalidCombiningMark),
                            UnicodeString("Combining mark without a base character: ") + UnicodeString(code));
        }
    }
    if (!m_font || !(flags & Shape))
        return false;

    const bool rightToLeft = (target->getOptions() & QmStringWithGlyphInfo::RightToLeft) != 0;
    const bool emulatedSmallCaps = (flags & EmulatedSmallCaps) != 0;
    const ShapingRequest* last = t_lastShapingRequest;
    if (!last || !last->asks(m_script, lang, rightToLeft, emulatedSmallCaps, variants, features)) {
        thread_local ZuCommonNS::ZuThreadOwned<LastShapingRequest> t_holder;
        LastShapingRequest& holder = *t_holder;
        t_lastShapingRequest = nullptr; // until the new request stands
        holder.request.emplace(m_script, lang, rightToLeft, emulatedSmallCaps, variants, features);
        last = t_lastShapingRequest = &*holder.request;
    }
    m_font->shape(*target, last->options);
    return true;
}

bool QmText::isKashidaPossible(const UnicodeString& text)
{
    // Justification asks for every text of a justified line: one with no unit from the Arabic block on (surrogates
    // included) has no place, and is told so without decoding it.
    const char16_t* const units = text.getBuffer();
    const int32_t length = units ? text.length() : 0;
    if (std::none_of(units, units + length, [](char16_t unit) { return unit >= s_firstKashidaScriptCharacter; }))
        return false;
    return !kashidaPlaces(text).empty();
}

bool QmText::isKashidaPossible() const
{
    return m_glyphs && isKashidaPossible(m_glyphs->getText());
}

bool QmText::insertKashida(int count, QmStringWithGlyphInfo* glyphs, const QmLang& lang)
{
    QmStringWithGlyphInfo* target = glyphs ? glyphs : getTextWithGlyphInfo();
    const UnicodeString& text = target->getText();
    const std::vector<int32_t> places = kashidaPlaces(text);
    if (count <= 0 || places.empty())
        return false;
    // Spread evenly, the later places of the run first: a word is stretched towards its end.
    std::vector<int> perPlace(places.size(), count / int(places.size()));
    for (int extra = count % int(places.size()), i = int(places.size()) - 1; extra > 0; --extra, --i)
        ++perPlace[size_t(i)];
    UnicodeString stretched;
    int32_t from = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        stretched.append(text, from, places[i] - from);
        for (int k = 0; k < perPlace[i]; ++k)
            stretched.append(UChar(0x0640));
        from = places[i];
    }
    stretched.append(text, from, text.length() - from);
    target->setText(stretched, target->getOptions());
    return true;
}

// The scripts where joiners change glyphs: their letters join or form conjuncts. One list serves both libraries.
bool QmText::isIndependentScript(ZuScript script)
{
    return QmStringWithGlyphInfo::includeZWNJZWJinReplacedText(script);
}

bool QmText::isJAutoSpaceScript(ZuScript script)
{
    const UScriptCode code = script.toICU();
    return script.isValid() && !script.isCJK() && code != USCRIPT_COMMON && code != USCRIPT_INHERITED &&
           code != USCRIPT_UNKNOWN;
}

bool QmText::isGlyphOrientationPossible(ZuScript script)
{
    return !isIndependentScript(script);
}

std::pair<uint32_t, uint32_t> QmText::getLanguageSystemTag(const QmLang& lang, ZuScript script)
{
    const hb_script_t hbScript =
        script.isValid() ? hb_script_from_string(uscript_getShortName(script.toICU()), -1) : HB_SCRIPT_INVALID;
    UErrorCode status = U_ZERO_ERROR;
    const std::string tagText = lang.getLocale().toLanguageTag<std::string>(status);
    const hb_language_t hbLanguage =
        U_SUCCESS(status) && tagText != "und" ? hb_language_from_string(tagText.c_str(), -1) : HB_LANGUAGE_INVALID;
    hb_tag_t scriptTags[2];
    hb_tag_t languageTags[2];
    unsigned int scriptCount = 2;
    unsigned int languageCount = 2;
    hb_ot_tags_from_script_and_language(hbScript, hbLanguage, &scriptCount, scriptTags, &languageCount, languageTags);
    return {scriptCount > 0 ? scriptTags[0] : 0, languageCount > 0 ? languageTags[0] : 0};
}

} // namespace GyrText
