// Formatting objects: the font a text run is set in and the OpenType features it asks for. Selection is the font
// library's; this says what the engine hands it, and when a vertical face gives a character to its horizontal twin.
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "common/ZuStringUtil.h"
#include "common/ZuThreadOwned.h"
#include "common/ZuTokenizer.h"
#include "font/FS_FontFeatureSettings.h"
#include "font/FS_FontInfo.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "fotree/FObject.h"
#include "fotree/FObjectFormattingValues.h"
#include "fotree/ObjectFontSwitches.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "text/QmText.h"

#include <optional>
#include <utility>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using GyrFont::QmFont;
using GyrFont::QmFontManager;
using ZuCommonNS::ZuChar;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuScript;
using ZuCommonNS::ZuTokenizer;
using ZuFontService_NS::FS_MakeTag;
using ZuFontService_NS::FS_Tag;
using namespace formatting;

namespace {

constexpr int s_noCharacter = 0xFFFF;
constexpr std::uint16_t s_ligatureComputed = 1;
constexpr std::uint16_t s_kerningComputed = 0x400;

// Glyph-orientation flags of the object's text that decide between the faces.
constexpr int s_orientationSpecified = 2;
constexpr int s_orientationSideways = 8;
constexpr int s_textOrientationGoverns = 16;

// Whether a character asked of a vertical face is set with the horizontal one instead.
bool usesHorizontalFace(const FObject& object, const QmFont& font, UChar32 ch)
{
    const int orientation = object.checkGlyphOrientation();
    const QmSettings* settings = object.getSettings();
    const ZuChar::TR50VOMap* overrides = settings ? settings->getVOMap() : nullptr;
    if (orientation & s_textOrientationGoverns) {
        switch (textOrientationGroup(object.getComputedProperty(fp::text_orientation).getNameValue())) {
        case TextOrientationGroup::sideways:
            return true;
        case TextOrientationGroup::mixed:
            return ZuChar::getTR50MVO(ch, overrides) == 2;
        case TextOrientationGroup::upright: {
            const ZuFontService_NS::FS_FontInfo* info = font.getFontInfo();
            return ZuChar::getTR50SVO(ch, overrides) == 2 && !(info && info->hasVerticalGlyph(ch));
        }
        default:
            return false;
        }
    }
    if (!(orientation & s_orientationSpecified))
        return ZuChar::isNoVerticalChar(ch);
    return (orientation & s_orientationSideways) != 0;
}

// Whether a value holds only texts and names, items included: the values whose equality means the same text.
bool holdsTextsOnly(const ZuValue& value)
{
    const auto textual = [](const ZuValue& item) { return item.isString() || item.isName(); };
    if (!value.isList())
        return textual(value);
    for (int i = 0; i < value.getArrayCount(); ++i)
        if (!textual(value.getNthItem(i)))
            return false;
    return true;
}

// The font family as font selection takes it, each family quoted. Quoting costs more than the rest of a font's
// selection, and the objects asked one after the other nearly always share their family list, so the thread keeps
// the text of the list it quoted last.
UnicodeString quotedFamilies(const ZuValue& families)
{
    struct Last
    {
        ZuValue families;
        UnicodeString text;
    };
    thread_local ZuCommonNS::ZuThreadOwned<std::optional<Last>> t_last;
    std::optional<Last>& last = *t_last;
    if (last && holdsTextsOnly(families) && last->families == families)
        return last->text;
    UnicodeString text = families.toQuotedString(7);
    if (holdsTextsOnly(families))
        last = Last{families.clone(), text};
    return text;
}

// The script a computed script value names. Every line asks its object's font, and the objects asked one after the
// other nearly always name one script, so the thread keeps its last answer: the script is the name's alone.
ZuScript scriptNamed(ZuName scriptName)
{
    struct Last
    {
        ZuName name;
        ZuScript script;
    };
    thread_local ZuCommonNS::ZuThreadOwned<std::optional<Last>> t_last;
    std::optional<Last>& last = *t_last;
    if (!last || last->name != scriptName)
        last = Last{scriptName, ZuScript(scriptName.toString())};
    return last->script;
}

// The language of computed language and country values, kept as scriptNamed keeps its script for values that are
// names (none, or a code as written): the language is the two texts' alone.
ZuLang languageOf(const ZuValue& language, const ZuValue& country)
{
    struct Last
    {
        ZuName language;
        ZuName country;
        ZuLang answer;
    };
    thread_local ZuCommonNS::ZuThreadOwned<std::optional<Last>> t_last;
    std::optional<Last>& last = *t_last;
    const bool names = language.isName() && country.isName();
    if (names && last && last->language == language.getNameValue() && last->country == country.getNameValue())
        return last->answer;
    ZuLang answer(languageText(language), languageText(country));
    if (names)
        last = Last{language.getNameValue(), country.getNameValue(), answer};
    return answer;
}

} // namespace

namespace {

// Whether a value is plain data: a number, name or text, or a list of them.
bool plainData(const ZuValue& value)
{
    const auto plain = [](const ZuValue& item) {
        return item.isNull() || item.isNumber() || item.isName() || item.isString();
    };
    if (!value.isList())
        return plain(value);
    for (int i = 0; i < value.getArrayCount(); ++i)
        if (!plain(value.getNthItem(i)))
            return false;
    return true;
}

// Reads an object's computed properties, noting whether each value read is plain data: only a font or font switches
// read from such values are given to other objects (FObject::sharedFont, FObject::getSharedFontSwitches).
class PlainReads
{
public:
    explicit PlainReads(const FObject& object) : m_object(object) {}
    ZuValue operator()(FPName property)
    {
        ZuValue value = m_object.getComputedProperty(property);
        m_plain = m_plain && plainData(value);
        return value;
    }
    const FObject& object() const { return m_object; }
    bool plain() const { return m_plain; }

private:
    const FObject& m_object;
    bool m_plain = true;
};

// The font that selection gives the object for a request. `plainValues` is cleared where a property value read is
// not plain data, and where a vertical face gives the character to its horizontal twin, which the settings' orientation
// overrides may decide.
QmFont* selectObjectFont(const FObject& object, QmFontManager& fonts, const FObject::FontRequest& request,
                         bool& plainValues)
{
    PlainReads read(object);
    ZuScript script = request.script;
    if (script.getCode() == -1) {
        const ZuValue value = read(fp::script);
        const ZuName scriptName = value.isName() ? value.getNameValue() : ZuName(valueText(value));
        script = scriptNamed(scriptName);
    }
    ZuCommonNS::QmLang lang = request.lang;
    if (!lang.hasLanguage())
        lang = languageOf(read(fp::language), read(fp::country));

    const ZuWritingMode mode = object.getWritingMode();
    const UnicodeString family = quotedFamilies(read(fp::font_family));
    const ZuValue weight = read(fp::font_weight);
    const ZuName style = read(fp::font_style).getNameValue();
    const ZuValue stretch = read(fp::font_stretch);
    const int ch = request.ch;
    QmFont* font = fonts.selectFontEx(family, static_cast<int>(mode), script, lang, static_cast<UChar32>(ch),
                                      static_cast<QmFontManager::FallbackLevel>(request.level),
                                      weight.isNumber() ? weight.getIntegerValue() : 400, style, stretch, name::none,
                                      request.strictCoverage);
    plainValues = plainValues && read.plain();
    if (font && ch != s_noCharacter && font->getName().startsWith(u"@")) {
        plainValues = false;
        if (usesHorizontalFace(object, *font, ch))
            return font->getHorizontalFont();
    }
    return font;
}

} // namespace

QmFont* FObject::getFont(ZuScript script, ZuCommonNS::QmLang lang, int ch, int level) const
{
    const QmSettings* settings = getSettings();
    QmFontManager* fonts = settings ? settings->getFontManager() : nullptr;
    if (!fonts)
        return nullptr;
    // Every line asks its block's own font and every text its own for its script and language: the same for every
    // object whose properties are.
    const FontRequest request{script, std::move(lang), ch, level,
                              ch != s_noCharacter && fonts->getFallbackSetting() > 5};
    return sharedFont(*fonts, request, selectObjectFont);
}

float FObject::getFontSizeAdjust() const
{
    const ZuValue adjust = getComputedProperty(fp::font_size_adjust);
    if (adjust.isNumber())
        return float(adjust.getRealValue());
    if (adjust.isString()) {
        const QmSettings* settings = getSettings();
        QmFontManager* fonts = settings ? settings->getFontManager() : nullptr;
        QmFont* font =
            fonts ? fonts->createFont(adjust.getStringValue(), 400, 0, 0, ZuValue(name::normal), false) : nullptr;
        return font ? font->getXHeight() : 0.0f;
    }
    return 0.0f;
}

namespace {

bool fontFeatureSettingsOf(PlainReads& read, ZuFontService_NS::FS_FontFeatureSettings& out)
{
    const bool accepted = out.setValue(read(fp::font_feature_settings));
    const ZuValue kerning = read(fp::font_kerning);
    if (kerning.isName() && kerning.getNameValue() != name::auto_) {
        const FS_Tag tag = isVertical(read.object().getWritingMode()) ? FS_MakeTag('v', 'k', 'r', 'n')
                                                                      : FS_MakeTag('k', 'e', 'r', 'n');
        if (kerning.getNameValue() == name::none)
            out.setValue(tag, 0);
        else if (kerning.getNameValue() == name::normal)
            out.setValue(tag, 1);
    }
    return accepted;
}

std::uint16_t kerningModeOf(PlainReads& read)
{
    constexpr std::uint16_t pair = 0x800, contextual = 0x1000;
    // Kerning that the feature settings name is theirs to give.
    ZuFontService_NS::FS_FontFeatureSettings features;
    if (fontFeatureSettingsOf(read, features) && !features.isEmpty() &&
        (features.getValue(FS_MakeTag('k', 'e', 'r', 'n')) >= 0 ||
         features.getValue(FS_MakeTag('v', 'k', 'r', 'n')) >= 0))
        return 0;
    const ZuValue value = read(fp::kerning_mode);
    if (value.getNameValue() != name::auto_) {
        static constexpr KeywordBits s_keywords[] = {{name::pair, pair}, {name::contextual, contextual}};
        return keywordSet(s_keywords, value);
    }
    read.object().unspecifiedProperty(fp::kerning_mode);
    const FormatterSettings::Members* options = formatterOptions(read.object());
    std::uint16_t set = 0;
    if (!options || options->autoDefaults)
        set |= contextual;
    if (!options || options->pairKerning)
        set |= pair;
    return set;
}

std::uint32_t japaneseGlyphTagOf(PlainReads& read)
{
    const UnicodeString text = valueText(read(fp::japanese_glyph_variant));
    for (const char* variant : {"jp78", "jp83", "jp90", "jp04"})
        if (text == UnicodeString(variant, -1, US_INV))
            return FS_MakeTag(variant[0], variant[1], variant[2], variant[3]);
    return 0;
}

std::pair<std::uint32_t, int> alternateGlyphOf(PlainReads& read)
{
    ZuTokenizer tokens(valueText(read(fp::alternate_glyph)));
    const ZuValue first = tokens.nextTokenValue();
    const ZuValue second = tokens.nextTokenValue();
    if (first.isPlainNumber()) {
        const std::int32_t index = first.getIntegerValue();
        return index >= 1 ? std::pair<std::uint32_t, int>{FS_MakeTag('a', 'a', 'l', 't'), index}
                          : std::pair<std::uint32_t, int>{0, 0};
    }
    const std::int32_t index = second.isPlainNumber() ? second.getIntegerValue() : 1;
    const UnicodeString tag = valueText(first);
    for (const char* feature : {"aalt", "nalt", "lnum", "onum", "tnum", "pnum"})
        if (tag == UnicodeString(feature, -1, US_INV))
            return {FS_MakeTag(feature[0], feature[1], feature[2], feature[3]), index};
    return {0, 0};
}

void fontVariantsOf(PlainReads& read, GyrText::QmText::FontVariants& out);

// Every switch, each read as its getter reads it. The options of the warning on unspecified properties are off
// here (see getSharedFontSwitches), so reading them in another order than the getters' is seen nowhere.
void readObjectFontSwitches(const FObject& fo, ObjectFontSwitches& switches, bool& plainValues)
{
    PlainReads read(fo);
    fontVariantsOf(read, switches.variants);
    switches.featuresAccepted = fontFeatureSettingsOf(read, switches.features);
    switches.kerningMode = kerningModeOf(read);
    switches.japaneseGlyphTag = japaneseGlyphTagOf(read);
    switches.alternateGlyph = alternateGlyphOf(read);
    plainValues = read.plain();
}

} // namespace

bool FObject::getFontFeatureSettings(ZuFontService_NS::FS_FontFeatureSettings& out) const
{
    PlainReads read(*this);
    return fontFeatureSettingsOf(read, out);
}

std::uint16_t FObject::getKerningMode() const
{
    return cachedSet(m_kerningMode, s_kerningComputed, [this] {
        PlainReads read(*this);
        return kerningModeOf(read);
    });
}

std::uint16_t FObject::getLigatureMode() const
{
    return cachedSet(m_ligatureMode, s_ligatureComputed, [this]() -> std::uint16_t {
        constexpr std::uint16_t latin = 2, kana = 4, jamo = 8;
        const ZuValue value = getComputedProperty(fp::ligature_mode);
        if (value.getNameValue() != name::auto_) {
            // In a list only the three scripts count; all stands alone.
            static constexpr KeywordBits s_keywords[] = {{name::all, latin | kana | jamo, 0, true},
                                                         {name::latin, latin},
                                                         {name::kana, kana},
                                                         {name::jamo, jamo}};
            return keywordSet(s_keywords, value);
        }
        unspecifiedProperty(fp::ligature_mode);
        const QmSettings* settings = getSettings();
        const FormatterSettings::Members* options = formatterOptions(*this);
        std::uint16_t set = 0;
        if (!options || options->latinLigature)
            set |= latin;
        if (!options || options->kanaLigature)
            set |= kana;
        if (!settings || !settings->getFormatterSettings() || settings->isJamoLigature())
            set |= jamo;
        return set;
    });
}

std::uint32_t FObject::getJapaneseGlyphTag() const
{
    PlainReads read(*this);
    return japaneseGlyphTagOf(read);
}

std::pair<std::uint32_t, int> FObject::getAlternateGlyph() const
{
    PlainReads read(*this);
    return alternateGlyphOf(read);
}

std::shared_ptr<const ObjectFontSwitches> FObject::getSharedFontSwitches() const
{
    // The warning on a property left unspecified is given for the first object that reads it, in the order of reading.
    const QmSettings* settings = getSettings();
    if (!settings || settings->isWarnUnspecifiedProperty())
        return nullptr;
    std::shared_ptr<const ObjectFontSwitches> switches = sharedFontSwitches(readObjectFontSwitches);
    if (!switches)
        return nullptr;
    // The object's own kerning answer, once given, stands, as getKerningMode keeps it; else this one is its answer.
    const std::uint16_t kerning =
        cachedSet(m_kerningMode, s_kerningComputed, [&switches] { return switches->kerningMode; });
    if (kerning != switches->kerningMode) {
        auto own = std::make_shared<ObjectFontSwitches>(*switches);
        own->kerningMode = kerning;
        return own;
    }
    return switches;
}

namespace {

using VariantKeywords = std::vector<std::pair<ZuName, std::vector<int>>>;

// The keywords of a font-variant text, each with its integer arguments: a parenthesised list or a single number
// right after it.
VariantKeywords variantKeywords(const UnicodeString& text)
{
    VariantKeywords keywords;
    ZuTokenizer tokens(text);
    ZuValue token = tokens.nextTokenValue();
    while (!token.isNull()) {
        if ((token.isString() && token.getStringValue().isEmpty()) ||
            (token.isName() && token.getNameValue().isEmpty()))
            break;
        if (!token.isName()) {
            token = tokens.nextTokenValue();
            continue;
        }
        auto& [keyword, arguments] = keywords.emplace_back(token.getNameValue(), std::vector<int>());
        token = tokens.nextTokenValue();
        if (token.isDelimiter(u'(')) {
            for (token = tokens.nextTokenValue(); !token.isNull() && !token.isDelimiter(u')');
                 token = tokens.nextTokenValue())
                if (token.isPlainNumber())
                    arguments.push_back(token.getIntegerValue());
            token = tokens.nextTokenValue();
        } else if (token.isPlainNumber()) {
            arguments.push_back(token.getIntegerValue());
            token = tokens.nextTokenValue();
        }
    }
    return keywords;
}

} // namespace

namespace {

void fontVariantsOf(PlainReads& read, GyrText::QmText::FontVariants& out)
{
    const bool alreadySet = out.isSet();
    // Nearly every text is set in font-variant normal, whose keywords are that one keyword alone.
    const ZuValue variant = read(fp::font_variant);
    VariantKeywords keywords = variant.isName() && variant.getNameValue() == name::normal
                                   ? VariantKeywords{{ZuName(name::normal), {}}}
                                   : variantKeywords(valueText(variant));
    // Each longhand speaks for its own family of keywords: what it gives replaces what font-variant gave of that
    // family, and its `normal` (the initial value) leaves font-variant in charge.
    static constexpr FPName s_longhands[] = {fp::font_variant_caps,       fp::font_variant_numeric,
                                             fp::font_variant_ligatures,  fp::font_variant_east_asian,
                                             fp::font_variant_alternates, fp::font_variant_position};
    for (const FPName& longhand : s_longhands) {
        const ZuValue value = read(longhand);
        if (value.isNull() || (value.isName() && value.getNameValue() == name::normal))
            continue;
        std::erase_if(keywords, [&longhand](const auto& entry) {
            return entry.first != name::normal && longhand.takesEnumToken(entry.first);
        });
        for (auto& entry : variantKeywords(valueText(value)))
            if (entry.first != name::normal)
                keywords.push_back(std::move(entry));
    }
    for (const auto& [keyword, arguments] : keywords)
        if (!(keyword == name::normal && alreadySet))
            out.setValue(keyword, arguments);
}

} // namespace

void FObject::getFontVariants(GyrText::QmText::FontVariants& out) const
{
    PlainReads read(*this);
    fontVariantsOf(read, out);
}

// The object's own font: the first of its family list, for no particular character.
const GyrFont::QmFont* FObject::objectFont() const
{
    return getFont(ZuScript(-1), ZuCommonNS::QmLang(), s_noCharacter, QmFontManager::FallbackNone);
}

} // namespace GyrEngine
