// The area root: the document element of the area tree and the registries that belong to the document as a
// whole. Every registry keeps the first registration of a name and ignores later ones.
#include "areas/AreaRoot.h"

#include "areas/AreaTree.h"
#include "areas/treefile/AreaFileValues.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuTokenizer.h"
#include "css/RootManager.h"
#include "engine/Formatter.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "fotree/FObject.h"
#include "graphics/FormFields.h"
#include "hyphen/QmHyphenationDic.h"
#include "lines/QmHyphenation.h"
#include "lines/QmLineNumberColumn.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

using Spaces = std::map<char16_t, ZuValue> Qm_EUPunctuationSpaces::*;

// The root's own settings come first; without them the object that generated the root is asked.
// Both can be missing, so the result may be null and callers have to test it.
QmSettings* settingsOf(const AreaRoot& root)
{
    if (QmSettings* settings = root.getSettings())
        return settings;
    FObject* fo = root.getGeneratedByNode();
    return fo ? fo->getSettings() : nullptr;
}

// How a text area measures a punctuation space: in its font and size.
QmSettings::SpaceMetrics metricsOf(const Area* text)
{
    QmSettings::SpaceMetrics metrics;
    if (!text)
        return metrics;
    metrics.fontSize = text->getFontSize();
    metrics.font = text->getFont(false);
    const GyrFont::QmFont* font = metrics.font;
    float size = metrics.fontSize;
    // Font and size are captured by value because the lambda leaves this function inside the
    // returned metrics. The font is held by plain pointer, so it must stay alive as long as the
    // metrics are used; a missing font measures as 0.
    metrics.textWidth = [font, size](const UnicodeString& s) {
        return font ? static_cast<float>(font->getTextWidth1(size, s)) : 0.0f;
    };
    return metrics;
}

bool isWhiteSpace(char16_t ch)
{
    return ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u' ';
}

} // namespace

AreaRoot::AreaRoot(ZuCommonNS::ZuDocument* document, FObject* generatedBy) : Area(document, generatedBy)
{
    // The page maker is made for CSS documents alone, so getRootManager() gives null for others.
    // It receives a root whose constructor is still running, though the members are already
    // initialised.
    if (generatedBy && generatedBy->isCSS())
        m_rootManager = ZuPtr<RootManager>(new RootManager(this));
    if (!generatedBy) {
        // Read from an area-tree file: the pages the formatter pulled belong to another tree.
        AreaTree* tree = getAreaTree();
        if (Formatter* formatter = tree ? tree->getFormatter() : nullptr)
            formatter->dropCurrentPage();
    }
    QmSettings* settings = settingsOf(*this);
    if (GyrFont::QmFontManager* manager = settings ? settings->getFontManager() : nullptr)
        m_hasKanaScriptFonts = manager->checkScript2Fonts(ZuScript(USCRIPT_KATAKANA_OR_HIRAGANA));
}

// Defined here because the header merely forward-declares the classes behind the smart pointers,
// and std::unique_ptr needs the complete type to delete its object.
AreaRoot::~AreaRoot() = default;

QmLineNumber& AreaRoot::lineNumbering()
{
    if (!m_lineNumbering)
        m_lineNumbering = std::make_unique<QmLineNumber>();
    return *m_lineNumbering;
}

void AreaRoot::addLineNumberColumn(ZuName id, QmLineNumberColumn* column)
{
    // A later column takes the place of an earlier one with the same id, unlike the colour
    // profiles, where the first one stays.
    m_lineNumberColumns[id] = column;
}

QmLineNumberColumn* AreaRoot::getLineNumberColumn(ZuName id) const
{
    const auto found = m_lineNumberColumns.find(id);
    return found == m_lineNumberColumns.end() ? nullptr : found->second.get();
}

void Formatter::dropCurrentPage()
{
    m_currentPage = nullptr;
}

ZuName AreaRoot::getAreaName() const
{
    return name::AreaRoot;
}

RootManager* AreaRoot::getRootManager() const
{
    return m_rootManager.get();
}

QmFieldManager* AreaRoot::getFieldManager()
{
    if (!m_fieldManager)
        m_fieldManager = std::make_unique<QmFieldManager>();
    return m_fieldManager.get();
}

// --- Colour profiles.

bool AreaRoot::addColorProfile(ZuName name, const ZuValue& value)
{
    // emplace() leaves an existing entry alone. A repeated name returns here, before the trait is
    // touched, so that map and trait both keep the first value.
    if (!m_colorProfiles.emplace(name, value).second)
        return false;
    // The trait is what the area-tree file carries, one item per profile under its name as an attribute name.
    ZuValue profiles = getTrait(fp::color_profile);
    if (!profiles.isCompound())
        profiles = ZuValue::makeCompound();
    // The map is keyed by the plain name, the trait by the encoded one; setAttributeEx() decodes
    // it again when the attribute is read back.
    profiles.setNamedItem(ZuName(encodeProfileName(name.toString())), value);
    setTrait(fp::color_profile, profiles);
    return true;
}

ZuValue AreaRoot::getColorProfileRoot(ZuName name) const
{
    auto found = m_colorProfiles.find(name);
    return found == m_colorProfiles.end() ? ZuValue() : found->second;
}

// With null the call just counts; with an array it also fills it in key order. The array needs
// room for the whole count, so ask with null first.
int AreaRoot::getColorProfileNamesRoot(ZuName* names) const
{
    if (names) {
        for (const auto& [name, value] : m_colorProfiles)
            *names++ = name;
    }
    return static_cast<int>(m_colorProfiles.size());
}

void AreaRoot::setAttributeEx(ZuName namespaceUri, ZuName prefix, ZuName localName, const UnicodeString& value)
{
    const UnicodeString& text = localName.toString();
    int dot = text.indexOf(u'.');
    // The name is split at its first dot: what precedes must be the property's local name, and all
    // that follows, further dots included, is the encoded profile name. Without a dot the
    // attribute goes to Area.
    if (dot >= 0 && text.tempSubString(0, dot) == fp::color_profile.getLocalName().toString()) {
        // This fills the map as well as the trait, so lookups work on a loaded root too. A
        // repeated name is dropped silently, since the result is not used.
        addColorProfile(ZuName(decodeProfileName(text.tempSubString(dot + 1))), parseFileValue(value));
        return;
    }
    Area::setAttributeEx(namespaceUri, prefix, localName, value);
}

// --- Hyphenation dictionaries.

GyrHyphen::QmHyphenationDic* AreaRoot::insertHyphenationDic(const ZuCommonNS::QmLang& lang)
{
    if (GyrHyphen::QmHyphenationDic* cached = getHyphenationDic(lang))
        return cached;
    QmSettings* settings = settingsOf(*this);
    QmHyphenation* hyphenator = settings ? settings->getHyphenator(lang) : nullptr;
    // Nothing is stored for a language without a hyphenator, so the next call for it asks the
    // settings again.
    if (!hyphenator)
        return nullptr;
    Formatter* formatter = getFormatter();
    QmHyphenation::Engine* engine = hyphenator->getHyphenationEngine(lang, formatter);
    auto dictionary = std::make_unique<GyrHyphen::QmHyphenationDic>(engine);
    dictionary->setErrorListener(hyphenator->getErrorListener(), formatter);
    // Taken before the move empties `dictionary`. The root owns the object, so callers must
    // neither delete it nor keep it longer than the root.
    GyrHyphen::QmHyphenationDic* result = dictionary.get();
    m_hyphenationDics[lang] = std::move(dictionary);
    return result;
}

GyrHyphen::QmHyphenationDic* AreaRoot::getHyphenationDic(const ZuCommonNS::QmLang& lang) const
{
    // The same language and the same country: "en" and "en-US" are two dictionaries.
    for (const auto& [language, dictionary] : m_hyphenationDics) {
        if (language.getLanguage() == lang.getLanguage() && language.getCountry() == lang.getCountry())
            return dictionary.get();
    }
    return nullptr;
}

// --- Punctuation spacing.

namespace {

void recordSpace(std::map<ZuCommonNS::QmLang, Qm_EUPunctuationSpaces>& records, const ZuCommonNS::QmLang& lang,
                 char16_t ch, const ZuValue& value, Spaces table)
{
    // This creates the language's record even when the character is then rejected as white space.
    // The record alone makes the document's tables replace those of the settings, and
    // hasEUSpaceInfo() answers true.
    Qm_EUPunctuationSpaces& record = records[lang];
    if (isWhiteSpace(ch))
        return;
    (record.*table).emplace(ch, value);
}

} // namespace

void AreaRoot::setSpaceStartPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const ZuValue& value)
{
    recordSpace(m_punctuationSpaces, lang, ch, value, &Qm_EUPunctuationSpaces::start);
}

void AreaRoot::setSpaceEndPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const ZuValue& value)
{
    recordSpace(m_punctuationSpaces, lang, ch, value, &Qm_EUPunctuationSpaces::end);
}

void AreaRoot::setSpaceBetweenPunctuationAndDigit(const ZuCommonNS::QmLang& lang, char16_t ch, const ZuValue& value)
{
    recordSpace(m_punctuationSpaces, lang, ch, value, &Qm_EUPunctuationSpaces::punctuationDigit);
}

void AreaRoot::setSpaceBetweenDigitAndPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const ZuValue& value)
{
    recordSpace(m_punctuationSpaces, lang, ch, value, &Qm_EUPunctuationSpaces::digitPunctuation);
}

// A language the document declares replaces the settings' table for it entirely, missing characters included.
float AreaRoot::punctuationSpace(const ZuCommonNS::QmLang& lang, char16_t ch, const Area* text, SpaceTable table) const
{
    QmSettings* settings = settingsOf(*this);
    if (!settings)
        return 0.0f;
    QmSettings::SpaceMetrics metrics = metricsOf(text);
    auto record = m_punctuationSpaces.find(lang);
    if (record == m_punctuationSpaces.end())
        return settings->getEUSpace(lang, ch, metrics, table);
    const auto& spaces = record->second.*table;
    auto found = spaces.find(ch);
    // A character absent from the document's table passes on a null value instead of falling back
    // to the settings' table. If a document declares just a start space for French, a French end
    // space finds an empty table here.
    return settings->getEUSpace(found == spaces.end() ? ZuValue() : found->second, metrics);
}

float AreaRoot::getSpaceStartPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const Area* text) const
{
    return punctuationSpace(lang, ch, text, &Qm_EUPunctuationSpaces::start);
}

float AreaRoot::getSpaceEndPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const Area* text) const
{
    return punctuationSpace(lang, ch, text, &Qm_EUPunctuationSpaces::end);
}

float AreaRoot::getSpaceBetweenPunctuationAndDigit(const ZuCommonNS::QmLang& lang, char16_t ch, const Area* text) const
{
    return punctuationSpace(lang, ch, text, &Qm_EUPunctuationSpaces::punctuationDigit);
}

float AreaRoot::getSpaceBetweenDigitAndPunctuation(const ZuCommonNS::QmLang& lang, char16_t ch, const Area* text) const
{
    return punctuationSpace(lang, ch, text, &Qm_EUPunctuationSpaces::digitPunctuation);
}

bool AreaRoot::hasEUSpaceInfo(const ZuCommonNS::QmLang& lang) const
{
    if (m_punctuationSpaces.count(lang))
        return true;
    QmSettings* settings = settingsOf(*this);
    FormatterSettings* group = settings ? settings->getFormatterSettings() : nullptr;
    return group && group->members().punctuationSpaces.count(lang) != 0;
}

// --- Layers.

bool AreaRoot::getLayerSetting(int index, LayerSetting& setting) const
{
    // The index counts from zero in the order parseLayerSetting() registered the layers. Outside
    // the range `setting` stays untouched; inside it the caller gets a copy.
    if (index < 0 || index >= static_cast<int>(m_layerSettings.size()))
        return false;
    setting = m_layerSettings[static_cast<std::size_t>(index)];
    return true;
}

} // namespace GyrEngine
