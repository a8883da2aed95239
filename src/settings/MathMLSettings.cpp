// MathMLSettings: layout parameters, variant fonts and operator dictionaries.
#include "settings/MathMLSettings.h"

#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuUri.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlUtil.h"
#include "engine/Errors.h"
#include "settings/OutputOptionForms.h"

namespace GyrEngine {

using ZuMathMLNS::ZuMathMLFontSetting;
using ZuMathMLNS::ZuMathMLName;
using ZuMathMLNS::ZuMathMLUserOperatorDictionary;
using Library = ZuMathMLNS::ZuMathMLSettings;

namespace {

using optionText::trimmed;

using Keys = OptionKeys<MathMLSettings>;

// Compares the local name only. The namespace was already checked by the child walk, which passes
// on elements in no namespace or in the settings namespace.
bool named(const OptionElement& element, const char16_t* local)
{
    return element.getLocalName().toString() == local;
}

// A parameter's attribute: the parsed value kept as it is; written whenever it holds a value.
Keys::Key parameter(std::u16string_view key, int index)
{
    // Both lambdas outlive this call inside the static table, so they capture the index by value.
    // The index is not range-checked and has to be a position in the library's parameter list.
    return Keys::custom(
        key,
        [index](MathMLSettings& g, const OptionValue& v) {
            g.members().parameters[static_cast<std::size_t>(index)] = v.parsed();
        },
        [index](const MathMLSettings& g) -> std::optional<UnicodeString> {
            const ZuValue& value = g.members().parameters[static_cast<std::size_t>(index)];
            // A null parameter yields no text, which leaves its attribute out of the saved
            // element.
            if (value.isNull())
                return std::nullopt;
            return value.toString();
        });
}

// Older names of two gaps, read into their parameters and never written.
constexpr std::pair<std::u16string_view, std::u16string_view> s_oldNames[] = {
    {u"overLineOffset", u"fracLineOverGap"},
    {u"underLineOffset", u"fracLineUnderGap"},
};

// Narrows to float, the precision in which these settings are held. Callers test for an empty
// attribute first, so that a missing one leaves the field alone instead of storing a number.
float realOf(const UnicodeString& text)
{
    return static_cast<float>(ZuCommonNS::ZuParser::parse(text).getRealValue());
}

// The key identifies a font entry by its family and its optional adjustments. An absent or empty
// attribute leaves its field at the initial value, which writeKey recognises as not set, so
// reading and writing have to treat the same six fields.
ZuMathMLFontSetting::FontEntryKey entryKey(const OptionElement& entry, const UnicodeString& family)
{
    ZuMathMLFontSetting::FontEntryKey key;
    key.family = family;
    if (UnicodeString shift = entry.attribute(u"center-shift"); !shift.isEmpty())
        key.centerShift = realOf(shift);
    if (UnicodeString scale = entry.attribute(u"scale"); !scale.isEmpty())
        key.scale = realOf(scale);
    // These three fields share one type, so a list of attribute names and member pointers handles
    // them in a single loop.
    for (auto [attribute, field] : {std::pair{u"largeop", &ZuMathMLFontSetting::FontEntryKey::largeop},
                                    std::pair{u"fit-glyph-height", &ZuMathMLFontSetting::FontEntryKey::fitGlyphHeight},
                                    std::pair{u"mathvariant", &ZuMathMLFontSetting::FontEntryKey::mathvariant}})
        if (UnicodeString text = entry.attribute(attribute); !text.isEmpty())
            key.*field = ZuMathMLName(text);
    return key;
}

// Counterpart of entryKey. The family is written without a test because loadVariantFont drops an
// entry that has none.
void writeKey(OptionWriter& w, const ZuMathMLFontSetting::FontEntryKey& key)
{
    w.attribute(u"fontfamily", key.family);
    if (!key.mathvariant.isEmpty())
        w.attribute(u"mathvariant", key.mathvariant.toZuString());
    // NaN means that no value was given. Without this test optionText::number would write the word
    // NaN into the attribute.
    if (!std::isnan(key.centerShift))
        w.attribute(u"center-shift", optionText::number(key.centerShift));
    if (!std::isnan(key.scale))
        w.attribute(u"scale", optionText::number(key.scale));
    if (!key.largeop.isEmpty())
        w.attribute(u"largeop", key.largeop.toZuString());
    if (!key.fitGlyphHeight.isEmpty())
        w.attribute(u"fit-glyph-height", key.fitGlyphHeight.toZuString());
}

// The value fields of a dictionary record, by attribute name, in the order they are written.
using Record = ZuMathMLUserOperatorDictionary;
// Drives both loadOperatorDictionary and saveOperatorDictionary, so a field added here is read and
// written alike. The operator and form attributes are missing because they are stored as trimmed
// text and as a name, not as parsed values.
constexpr std::pair<std::u16string_view, ZuValue Record::*> s_recordValues[] = {
    {u"priority", &Record::priority},
    {u"lspace", &Record::lspace},
    {u"rspace", &Record::rspace},
    {u"minsize", &Record::minsize},
    {u"maxsize", &Record::maxsize},
    {u"accent", &Record::accent},
    {u"fence", &Record::fence},
    {u"separator", &Record::separator},
    {u"stretchy", &Record::stretchy},
    {u"symmetric", &Record::symmetric},
    {u"largeop", &Record::largeop},
    {u"movablelimits", &Record::movablelimits},
    {u"linebreakstyle", &Record::linebreakstyle},
};

// Joins the attribute keys and the two kinds of child element into one table, built once and used
// by load, save and describeOptions.
const OptionTable<MathMLSettings>& table()
{
    static const OptionTable<MathMLSettings> s_table = [] {
        std::vector<Keys::Key> keys;
        const auto& names = Library::parameterNames();
        // The position of a name in the library's list is also the index of its value in the
        // parameters array, so the two must keep the same order.
        for (std::size_t i = 0; i < names.size(); ++i)
            keys.push_back(parameter(names[i], static_cast<int>(i)));
        // The result of findParameter is dereferenced directly, so each current name in s_oldNames
        // has to be one the library knows. A file with overLineOffset fills fracLineOverGap and is
        // saved again under that newer name.
        for (const auto& [old, current] : s_oldNames)
            keys.push_back(Keys::alias(old, parameter(current, *Library::findParameter(current))));
        std::vector<OptionChild<MathMLSettings>> children = {
            {u"variant-font", [](MathMLSettings& g, OptionElement& e) { g.loadVariantFont(e); },
             [](const MathMLSettings& g, OptionWriter& w) {
                 const auto& variants = Library::fontSettingVariants();
                 // The variant list and fontSettings run in parallel. Slot 0 is the default
                 // setting, which loadVariantFont fills from an element without a mathvariant.
                 for (std::size_t i = 0; i < variants.size(); ++i)
                     g.saveVariantFont(w, g.members().fontSettings[i], variants[i]);
             },
             nullptr},
            {u"operator-dictionary", [](MathMLSettings& g, OptionElement& e) { g.readOperatorDictionary(e); },
             [](const MathMLSettings& g, OptionWriter& w) { g.saveOperatorDictionary(w); }, nullptr},
        };
        return OptionTable<MathMLSettings>(std::move(keys), std::move(children));
    }();
    return s_table;
}

} // namespace

void MathMLSettings::load(ZuCommonNS::ZuXmlParser* parser)
{
    // Has to come before the table reads anything, since clearing afterwards would drop the values
    // and children just loaded.
    m_settings.clearmmlsettings();
    table().load(*this, *parser, parser->getBaseUri());
}

void MathMLSettings::save(ZuCommonNS::ZuXmlSerializer* serializer) const
{
    table().save(*this, *serializer, u"mathml-settings");
}

std::vector<OptionDescription> MathMLSettings::describeOptions() const
{
    return table().describe(*this);
}

// --- Variant fonts.

void MathMLSettings::loadVariantFont(OptionElement& element)
{
    // The attributes of this element are read before forEachChild, because that walk moves the
    // parser on to the children and these values could no longer be fetched.
    UnicodeString variantText = element.attribute(u"mathvariant");
    UnicodeString family = element.attribute(u"fontfamily");
    ZuMathMLFontSetting* setting = nullptr;
    if (variantText.isEmpty()) {
        setting = &m_settings.fontSettings[0];
    } else {
        ZuMathMLName variant(variantText);
        const auto& variants = Library::fontSettingVariants();
        // Starts at 1 because slot 0 belongs to elements without a mathvariant. The test for an
        // empty name keeps such a name from matching any slot.
        for (std::size_t i = 1; i < variants.size() && !variant.isEmpty(); ++i)
            if (variants[i] == variant)
                setting = &m_settings.fontSettings[i];
    }
    if (!setting)
        return; // a variant the library does not know: the element is passed over whole

    // A later element for the same variant replaces the earlier one instead of adding to it. This
    // happens only after the variant is recognised, so an unknown one changes nothing.
    setting->clear();
    if (!family.isEmpty())
        setting->setFamily(family);
    if (UnicodeString shift = element.attribute(u"center-shift"); !shift.isEmpty())
        setting->setCenterShift(realOf(shift));

    element.forEachChild([setting](OptionElement& entry) {
        if (!named(entry, u"font-entry"))
            return;
        UnicodeString entryFamily = entry.attribute(u"fontfamily");
        // The family is the one required attribute of an entry. Without it the entry is skipped
        // and its siblings are still read.
        if (entryFamily.isEmpty())
            return;
        ZuMathMLFontSetting::FontEntryKey key = entryKey(entry, entryFamily);
        // Script and range are independent, so one entry may carry both under the same key. Saving
        // then writes it as two font-entry elements, one for the script and one for the range.
        if (UnicodeString script = entry.attribute(u"script"); !script.isEmpty())
            setting->setScriptFont(ZuCommonNS::ZuScript(script), key);
        if (UnicodeString text = entry.attribute(u"unicode-range"); !text.isEmpty()) {
            ZuCommonNS::ZuUnicodeRange range;
            // A range that does not parse is ignored, while a script given on the same entry has
            // already been stored.
            if (range.parseUnicodeRange(ZuValue(text)))
                setting->setUnicodeRange(range, key);
        }
    });
}

void MathMLSettings::saveVariantFont(OptionWriter& w, const ZuMathMLFontSetting& setting, ZuMathMLName variant) const
{
    const ZuMathMLFontSetting::FontEntries* entries = setting.getFontEntries();
    // A setting with neither a family nor entries produces no element at all, which keeps unused
    // variants out of the file.
    if (setting.getFamily().isEmpty() && !entries)
        return;
    w.startChild(u"variant-font");
    if (!variant.isEmpty())
        w.attribute(u"mathvariant", variant.toZuString());
    if (!setting.getFamily().isEmpty())
        w.attribute(u"fontfamily", setting.getFamily());
    if (!std::isnan(setting.getCenterShift()))
        w.attribute(u"center-shift", optionText::number(setting.getCenterShift()));
    // A null entries pointer stands for no entries, so an empty map takes its place. The
    // conditional yields a temporary that the loop keeps alive until it ends.
    for (const auto& [key, entry] : entries ? *entries : ZuMathMLFontSetting::FontEntries()) {
        // One line break for each entry, however many elements it takes.
        optionParsing::lineFeed(w.serializer());
        // The script attribute holds a single code, so every script gets an element of its own
        // with the full key repeated. A key with two scripts and a range comes out as three
        // font-entry elements on one line. This is why startElement is used here and not
        // startChild, which would break the line each time.
        for (const ZuCommonNS::ZuScript& script : entry.scripts) {
            w.startElement(u"font-entry");
            w.attribute(u"script", script.getScriptCode().toString());
            writeKey(w, key);
            w.endElement(u"font-entry");
        }
        if (!entry.range.isEmpty()) {
            w.startElement(u"font-entry");
            w.attribute(u"unicode-range", entry.range.toString());
            writeKey(w, key);
            w.endElement(u"font-entry");
        }
    }
    w.endElement(u"variant-font");
}

// --- Operator dictionaries.

void MathMLSettings::readOperatorDictionary(OptionElement& element)
{
    // A src that is missing or only blanks means that the entries are inline. They are then loaded
    // with an empty source, the mark by which saving knows to write them out in full.
    UnicodeString source = trimmed(element.attribute(u"src"));
    if (source.isEmpty()) {
        loadOperatorDictionary(element, source);
        return;
    }
    // A relative src is resolved against the base URI of the parser that is reading the option
    // file, not against the working directory.
    ZuCommonNS::ZuUri file(ZuCommonNS::ZuUri(element.parser().getBaseUri()), source);
    ZuCommonNS::ZuPtr<ZuCommonNS::ZuXmlParser> parser = ZuCommonNS::ZuXmlUtil::createXmlParser();
    // The root check below and the attribute lookups depend on namespace URIs, so this is set
    // before parsing starts.
    parser->setFeature(ZuCommonNS::ZuXmlParser::FEATURE_NAMESPACES, true);
    parser->parse(file.toString());
    // Moves past a declaration, comments and the like to the root element, or to the end of the
    // input.
    while (!parser->isEnd() && parser->next() != ZuCommonNS::ZuXmlParser::EVENT_START_ELEMENT) {
    }
    // A document without any element adds no records and raises no error.
    if (parser->isEnd())
        return;
    // The root is held to the same namespace rule as option elements elsewhere: none, or the
    // settings namespace.
    ZuName ns = parser->getNamespaceUri();
    bool isDictionary = parser->getLocalName() == ZuCommonNS::name::operator_dictionary &&
                        (ns.isEmpty() || ns == ZuCommonNS::name::ns_settings);
    // Thrown before any record of this file is added.
    if (!isDictionary)
        engineError(QmEngineErrorCode::InvalidOperatorDictionary, file.toString()).throwFatalError();
    UnicodeString base = parser->getBaseUri();
    OptionElement root(*parser, base);
    // The records receive src as it was written, apart from trimming, and not the resolved
    // address. A relative path therefore stays relative when the settings are saved.
    loadOperatorDictionary(root, source);
}

void MathMLSettings::loadOperatorDictionary(OptionElement& element, const UnicodeString& source)
{
    bool anyEntry = false;
    element.forEachChild([&](OptionElement& entry) {
        if (!named(entry, u"entry"))
            return;
        anyEntry = true;
        Record record;
        record.source = source;
        // An entry from a file is kept even if it has no usable attribute. An inline entry needs
        // at least one recognised attribute that is not blank, otherwise it is dropped.
        bool kept = !source.isEmpty();
        // Every attribute counts by its local name, in whatever namespace.
        ZuCommonNS::ZuXmlParser& parser = entry.parser();
        for (int i = 0; i < parser.getAttributeCount(); ++i) {
            UnicodeString local = parser.getAttributeLocalName(i).toString();
            UnicodeString written = parser.getAttributeValue(i);
            ZuValue parsed = ZuCommonNS::ZuParser::parse(written);
            UnicodeString text = trimmed(written);
            // A blank attribute counts as absent and does not cause an inline entry to be kept.
            if (text.isEmpty())
                continue;
            // The view borrows the buffer of local, so it is valid only within this pass of the
            // loop.
            std::u16string_view name(local.getBuffer(), static_cast<std::size_t>(local.length()));
            if (name == u"operator") {
                record.op = text;
                kept = true;
            } else if (name == u"form") {
                record.form = ZuMathMLName(text);
                kept = true;
            } else {
                // An attribute that is not in the table is ignored and leaves kept as it was.
                for (const auto& [attribute, field] : s_recordValues)
                    if (name == attribute) {
                        record.*field = parsed;
                        kept = true;
                    }
            }
        }
        if (kept)
            m_settings.addOpdic(record);
    });
    // A dictionary file without entries still leaves one record that carries only its source.
    // Without it the src would be lost on the next save, because elements are written from the
    // records alone.
    if (!anyEntry && !source.isEmpty()) {
        Record named;
        named.source = source;
        m_settings.addOpdic(named);
    }
}

void MathMLSettings::saveOperatorDictionary(OptionWriter& w) const
{
    const auto& records = m_settings.operatorDictionaries;
    // Each pass writes one element for a run of neighbouring records with equal source. Sources
    // empty, empty, a.xml, a.xml, empty give three elements, in that order. Two inline
    // dictionaries that follow each other are merged into one, and the order of the records is
    // preserved.
    for (std::size_t start = 0; start < records.size();) {
        const UnicodeString& source = records[start].source;
        std::size_t end = start;
        // The record at start always matches itself, so end moves at least one step and the outer
        // loop makes progress.
        while (end < records.size() && records[end].source == source)
            ++end;
        w.startChild(u"operator-dictionary");
        if (!source.isEmpty()) {
            // The file is read again on the next load; its entries are not copied here.
            w.attribute(u"src", source);
        } else {
            for (std::size_t i = start; i < end; ++i) {
                const Record& record = records[i];
                w.startChild(u"entry");
                if (!record.op.isEmpty())
                    w.attribute(u"operator", record.op);
                if (!record.form.isEmpty())
                    w.attribute(u"form", UnicodeString::fromUTF8(record.form.toString()));
                // Empty fields are left out, so the next load finds them absent again.
                for (const auto& [attribute, field] : s_recordValues)
                    if (!(record.*field).isEmpty())
                        w.attribute(attribute, (record.*field).toString());
                w.endElement(u"entry");
            }
        }
        w.endElement(u"operator-dictionary");
        start = end;
    }
}

const OptionGroupKind& mathmlGroupKind()
{
    static constexpr OptionGroupKind s_kind = makeOptionGroupKind<MathMLSettings>(ZuCommonNS::name::mathml_settings);
    return s_kind;
}

} // namespace GyrEngine
