// PDFSettings: the keys of the `pdf-settings` element, loading, saving and what a document may not change.
#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "properties/TrueKeyword.h"
#include "settings/PDFSettings.h"
#include "settings/PDFWords.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace GyrEngine {

namespace {

using G = PDFSettings;
using M = G::Members;
using Keys = OptionKeys<G>;
using Output = OutputKeys<G>;
using Key = Keys::Key;
using P = G::CompressionProfileType;

// Copies the words into a vector, the form the shared lookup takes. Where words share a code the
// first one wins; a code without a word gives nothing, so the caller has no text to write.
std::optional<UnicodeString> wordOf(std::initializer_list<OptionWord> words, std::int32_t code)
{
    return optionWords::wordOf(std::vector<OptionWord>(words), code);
}

// toUpper changes the local copy in place, so the caller's text stays as it was. The root locale
// keeps the result independent of the user's language; encryptionLevel relies on this to accept
// its words in any case.
UnicodeString upper(const UnicodeString& text)
{
    UnicodeString copy(text);
    return copy.toUpper(icu::Locale::getRoot());
}

// A key read through the group itself and written from it.
Key key(std::u16string_view name, std::function<void(G&, const OptionValue&)> read,
        std::function<std::optional<UnicodeString>(const G&)> write)
{
    return Keys::custom(name, std::move(read), std::move(write));
}

// A boolean that goes through a setter and is written from a getter.
Key booleanThrough(std::u16string_view name, void (G::*setter)(bool), bool (G::*getter)(bool) const)
{
    // The getter is called with false here. A key that must be written from the getter's other
    // answer replaces the writer afterwards, as `tagged-pdf` does.
    return key(
        name, [setter](G& g, const OptionValue& v) { (g.*setter)(v.isTrue()); },
        [getter](const G& g) { return optionText::boolean((g.*getter)(false)); });
}

// A permission flag: read only where the version in force allows security settings, written as the version
// imposes it.
Key permission(std::u16string_view name, bool M::*field, bool (G::*getter)(bool) const)
{
    return key(
        name,
        [field](G& g, const OptionValue& v) {
            // The version is asked for at the moment the key is read, so a version set later does
            // not bring back a flag that was skipped here. The flag goes straight into the field,
            // while writing goes through the getter; the text written can therefore differ from
            // the stored flag.
            if (G::isControlPermission(g.getPDFVersion()))
                g.members().*field = v.isTrue();
        },
        [getter](const G& g) { return optionText::boolean((g.*getter)(false)); });
}

// An integer taken only from a plain number, then handed to the setter.
Key plainInteger(std::u16string_view name, const std::function<void(G&, std::int32_t)>& store,
                 const std::function<std::int32_t(const G&)>& stored)
{
    return key(
        name,
        [store](G& g, const OptionValue& v) {
            // Text that is not a plain number leaves the old value in place instead of storing 0.
            // No range is checked here: whatever number was read is handed to `store`.
            if (v.parsed().isPlainNumber())
                store(g, v.parsed().getIntegerValue());
        },
        [stored](const G& g) { return optionText::integer(stored(g)); });
}

// The parsed text handed to a setter, written when not empty.
Key textThrough(std::u16string_view name, void (G::*setter)(const UnicodeString&), UnicodeString M::*field)
{
    // Reading goes through the setter, but writing looks at the field itself, so `field` must be
    // the one that the setter fills.
    return key(
        name, [setter](G& g, const OptionValue& v) { (g.*setter)(v.text()); },
        [field](const G& g) -> std::optional<UnicodeString> {
            const UnicodeString& text = g.members().*field;
            if (text.isEmpty())
                return std::nullopt;
            return text;
        });
}

// A page scale: a percentage or an absolute length above 0.
Key scale(std::u16string_view name, ZuValue M::*field)
{
    // Keys::value supplies the whole key, including how it is written; only its reader is replaced
    // below, to add the test on the value.
    Key scaled = Keys::value(name, field, nullptr, Save::WhenSet);
    scaled.read = [field](G& g, const OptionValue& v) {
        const ZuValue& value = v.parsed();
        // A refused value leaves the earlier scale untouched. `50%` is taken, while `0%`, a
        // negative length or a bare word is ignored.
        if ((value.isPercent() || value.isAbsoluteLength()) && value.getRealValue() > 0)
            g.members().*field = value;
    };
    return scaled;
}

// --- The image profile keys.

// The accessors of one family of a profile (colour, grayscale, monochrome).
struct ImageFamily
{
    // First part of each key name of the family; addFamilyKeys puts a hyphen after it, as in
    // `color-compression`.
    const char16_t* prefix;
    std::function<std::int32_t(const G&, P)> compression;
    std::function<void(G&, const UnicodeString&, P)> setCompression;
    // Held by reference, so the table has to be constructed before the keys are built and must
    // outlive the family. wordKey takes its own copy for the writer.
    const std::vector<OptionWord>& compressionWords;
    // Must be filled or left empty together with setJpegQuality: addFamilyKeys tests only this
    // one, and calling an empty std::function throws.
    std::function<std::int32_t(const G&, P)> jpegQuality; // none for monochrome
    std::function<void(G&, int, P)> setJpegQuality;
    std::function<std::int32_t(const G&, P)> downsampling;
    std::function<void(G&, const UnicodeString&, P)> setDownsampling;
    // The resolution images are reduced to, under the key `downsampling-target-dpi`. The threshold
    // below is the resolution above which that happens, under `downsampling-above-dpi`.
    std::function<std::int32_t(const G&, P)> target;
    std::function<void(G&, int, P)> setTarget;
    std::function<std::int32_t(const G&, P)> threshold;
    std::function<void(G&, int, P)> setThreshold;
};

// Built on the first call and shared by the three profiles, since the profile is an argument of
// each accessor. The initialisers follow the order of the fields. Target and threshold have the
// same types, so swapping them would compile and silently exchange the two keys.
const ImageFamily& colourFamily()
{
    static const ImageFamily s_family{
        u"color",
        [](const G& g, P p) { return g.getImageCompression(p); },
        [](G& g, const UnicodeString& w, P p) { g.setImageCompression(w, p); },
        pdfWords::compression,
        [](const G& g, P p) { return g.getJPEGQuality(p); },
        [](G& g, int n, P p) { g.setJPEGQuality(n, p); },
        [](const G& g, P p) { return g.getImageDownSampling(p); },
        [](G& g, const UnicodeString& w, P p) { g.setImageDownSampling(w, p); },
        [](const G& g, P p) { return g.getImageDownSamplingTarget(p); },
        [](G& g, int n, P p) { g.setImageDownSamplingTarget(n, p); },
        [](const G& g, P p) { return g.getImageDownSamplingDPI(p); },
        [](G& g, int n, P p) { g.setImageDownSamplingDPI(n, p); },
    };
    return s_family;
}

// Uses the same compression words as the colour family, but its own accessors, so the two families
// can be set independently.
const ImageFamily& grayscaleFamily()
{
    static const ImageFamily s_family{
        u"grayscale",
        [](const G& g, P p) { return g.getGrayscaleImageCompression(p); },
        [](G& g, const UnicodeString& w, P p) { g.setGrayscaleImageCompression(w, p); },
        pdfWords::compression,
        [](const G& g, P p) { return g.getGrayscaleJPEGQuality(p); },
        [](G& g, int n, P p) { g.setGrayscaleJPEGQuality(n, p); },
        [](const G& g, P p) { return g.getGrayscaleImageDownSampling(p); },
        [](G& g, const UnicodeString& w, P p) { g.setGrayscaleImageDownSampling(w, p); },
        [](const G& g, P p) { return g.getGrayscaleImageDownSamplingTarget(p); },
        [](G& g, int n, P p) { g.setGrayscaleImageDownSamplingTarget(n, p); },
        [](const G& g, P p) { return g.getGrayscaleImageDownSamplingDPI(p); },
        [](G& g, int n, P p) { g.setGrayscaleImageDownSamplingDPI(n, p); },
    };
    return s_family;
}

// Has its own compression words and no JPEG accessors; the two null entries keep the later
// initialisers in their places and make addFamilyKeys leave out the quality key.
const ImageFamily& monochromeFamily()
{
    static const ImageFamily s_family{
        u"monochrome",
        [](const G& g, P p) { return g.getMonochromeImageCompression(p); },
        [](G& g, const UnicodeString& w, P p) { g.setMonochromeImageCompression(w, p); },
        pdfWords::monochrome,
        nullptr,
        nullptr,
        [](const G& g, P p) { return g.getMonochromeImageDownSampling(p); },
        [](G& g, const UnicodeString& w, P p) { g.setMonochromeImageDownSampling(w, p); },
        [](const G& g, P p) { return g.getMonochromeImageDownSamplingTarget(p); },
        [](G& g, int n, P p) { g.setMonochromeImageDownSamplingTarget(n, p); },
        [](const G& g, P p) { return g.getMonochromeImageDownSamplingDPI(p); },
        [](G& g, int n, P p) { g.setMonochromeImageDownSamplingDPI(n, p); },
    };
    return s_family;
}

// Key names live as long as the table: the generated ones are kept here.
std::u16string_view keep(std::u16string name)
{
    // The strings are held by pointer because the views point into them. When the vector grows it
    // moves only the pointers; strings stored directly would move too, and a short one, kept
    // inside its own object, would leave its view dangling. Nothing is ever removed, so each key
    // built adds a name for the rest of the run.
    static std::vector<std::unique_ptr<std::u16string>> s_names;
    s_names.push_back(std::make_unique<std::u16string>(std::move(name)));
    return *s_names.back();
}

// The text is passed to the setter without a look at the table, so which words are accepted is the
// setter's decision. The table serves writing only and must not be empty, because its first word
// is the fallback. It is captured by copy, as are the accessors and the profile, since the key
// outlives this call.
Key wordKey(std::u16string_view name, P p, const std::function<void(G&, const UnicodeString&, P)>& set,
            const std::function<std::int32_t(const G&, P)>& get, const std::vector<OptionWord>& table)
{
    return key(
        name, [set, p](G& g, const OptionValue& v) { set(g, v.text(), p); },
        [get, p, table](const G& g) -> std::optional<UnicodeString> {
            // A code without a word is written as the first word, the family's default.
            return optionWords::wordOf(table, get(g, p)).value_or(optionText::fromView(table.front().word));
        });
}

Key integerKey(std::u16string_view name, P p, const std::function<void(G&, int, P)>& set,
               const std::function<std::int32_t(const G&, P)>& get)
{
    // Unlike plainInteger this makes no test for a plain number: the setter gets the integer that
    // the parsed value yields, together with the profile.
    return key(
        name, [set, p](G& g, const OptionValue& v) { set(g, v.parsed().getIntegerValue(), p); },
        [get, p](const G& g) { return optionText::integer(get(g, p)); });
}

// Adds four keys, or five when the family has a JPEG quality. A name is prefix, hyphen, key part
// and suffix: `color`, `jpeg-quality` and `-default` give `color-jpeg-quality-default`, and an
// empty suffix gives `color-jpeg-quality`.
void addFamilyKeys(std::vector<Key>& keys, const ImageFamily& family, P p, std::u16string_view suffix)
{
    std::u16string prefix(family.prefix);
    // Each composed name goes through keep, because a key holds only a view and the temporary
    // string is gone at the end of the statement.
    auto named = [&](std::u16string_view what) {
        return keep(prefix + u"-" + std::u16string(what) + std::u16string(suffix));
    };
    keys.push_back(
        wordKey(named(u"compression"), p, family.setCompression, family.compression, family.compressionWords));
    if (family.jpegQuality)
        keys.push_back(integerKey(named(u"jpeg-quality"), p, family.setJpegQuality, family.jpegQuality));
    keys.push_back(
        wordKey(named(u"downsampling"), p, family.setDownsampling, family.downsampling, pdfWords::downsampling));
    keys.push_back(integerKey(named(u"downsampling-target-dpi"), p, family.setTarget, family.target));
    keys.push_back(integerKey(named(u"downsampling-above-dpi"), p, family.setThreshold, family.threshold));
}

// One profile gets 16 keys: five for colour, five for grayscale, four for monochrome and the two
// stream compression switches. With three profiles that makes 48.
void addProfileKeys(std::vector<Key>& keys, P p, std::u16string_view suffix)
{
    addFamilyKeys(keys, colourFamily(), p, suffix);
    addFamilyKeys(keys, grayscaleFamily(), p, suffix);
    addFamilyKeys(keys, monochromeFamily(), p, suffix);
    keys.push_back(key(
        keep(u"text-and-lineart-compression" + std::u16string(suffix)),
        [p](G& g, const OptionValue& v) { g.setCompressContentStream(v.isTrue(), p); },
        [p](const G& g) { return optionText::boolean(g.isCompressContentStream(p)); }));
    keys.push_back(key(
        keep(u"object-compression" + std::u16string(suffix)),
        [p](G& g, const OptionValue& v) { g.setCompressObjectStream(v.isTrue(), p); },
        [p](const G& g) { return optionText::boolean(g.isCompressObjectStream(p)); }));
}

// Drives each loop that makes one key per profile. The current profile has to keep the empty
// suffix, since the older spellings at the end of pdfKeys look up names such as
// `color-compression`.
constexpr struct
{
    P profile;
    std::u16string_view suffix;
} s_profiles[] = {{G::PROFILE_CURRENT, u""}, {G::PROFILE_DEFAULT, u"-default"}, {G::PROFILE_MINIMUM, u"-minimum"}};

// --- The general keys.

const std::initializer_list<OptionWord> s_printingWords = {{u"none", G::PRINT_NONE},
                                                           {u"low-resolution", G::PRINT_LOW_RESOLUTION},
                                                           {u"high-resolution", G::PRINT_HIGH_RESOLUTION}};
// These words must stay in upper case: the text is upper-cased and then compared exactly, so a
// word with a small letter would never match.
const std::initializer_list<OptionWord> s_encryptionWords = {{u"40RC4", G::ENCRYPT_40RC4},
                                                             {u"128RC4", G::ENCRYPT_128RC4},
                                                             {u"128AES", G::ENCRYPT_128AES},
                                                             {u"256AES", G::ENCRYPT_256AES}};
// Used for writing only; embedAllFonts does its own reading because it also accepts other
// spellings of true and false. A new mode needs a change in both places.
const std::initializer_list<OptionWord> s_embedWords = {
    {u"false", G::EMBED_NONE}, {u"true", G::EMBED_ALL}, {u"base14", G::EMBED_BASE14}};
// Kept in lower case, because epsProcessor lowers the text before it compares.
const std::initializer_list<OptionWord> s_epsWords = {
    {u"none", G::EPS_NONE}, {u"distiller", G::EPS_DISTILLER}, {u"ghostscript", G::EPS_GHOSTSCRIPT}};
// Read in lower case; the first word of a code is the one written.
const std::initializer_list<OptionWord> s_conversionWords = {{u"none", G::RGB_NONE},
                                                             {u"black-to-cmyk", G::RGB_BLACK_TO_CMYK},
                                                             {u"gray-to-cmyk", G::RGB_GRAY_TO_CMYK},
                                                             {u"all-gray", G::RGB_ALL_GRAY},
                                                             {u"all", G::RGB_ALL_GRAY},
                                                             {u"all-cmyk", G::RGB_ALL_CMYK},
                                                             {u"cmyk", G::RGB_ALL_CMYK}};

Key colourConversion()
{
    return key(
        u"color-conversion",
        [](G& g, const OptionValue& v) {
            // A word outside the table leaves the mode as it was. `ALL` is read as RGB_ALL_GRAY
            // and later written as `all-gray`, and `cmyk` comes back as `all-cmyk`, because those
            // spellings stand first for their codes.
            if (auto mode = optionWords::find(s_conversionWords, v.raw(), WordMatch::Lowercase))
                g.setRGBConversion(static_cast<G::RGBCONVERSION>(*mode));
        },
        [](const G& g) { return wordOf(s_conversionWords, g.getRGBConversion(true)); });
}

Key encryptionLevel()
{
    return key(
        u"encryption-level",
        [](G& g, const OptionValue& v) {
            // A bit count alone names the RC4 level of that size. Only a plain number counts: "128AES" is a
            // word, not the number 128 with something after it.
            const ZuValue& parsed = v.parsed();
            // Stays empty when nothing fits, and the old level is then kept. `128` gives the RC4
            // level and is written back as `128RC4`; `128aes` is no plain number, becomes `128AES`
            // and is found in the table; `256` is a plain number but names no level, so it changes
            // nothing.
            std::optional<std::int32_t> level;
            if (parsed.isPlainNumber() && parsed.getIntegerValue() == 40)
                level = G::ENCRYPT_40RC4;
            else if (parsed.isPlainNumber() && parsed.getIntegerValue() == 128)
                level = G::ENCRYPT_128RC4;
            else
                level = optionWords::find(s_encryptionWords, upper(v.raw()), WordMatch::Exact);
            if (level)
                g.members().encryptionLevel = static_cast<G::EncryptionLevel>(*level);
        },
        [](const G& g) { return wordOf(s_encryptionWords, g.getEncryptionLevel()); });
}

Key embedAllFonts()
{
    return key(
        u"embed-all-fonts",
        [](G& g, const OptionValue& v) {
            // The boolean spellings are tried first and `base14` last, in any case; other text
            // leaves the mode alone. Since writing uses the table, `no` comes back as `false`.
            ZuName word = v.parsed().getNameValue();
            if (word == ZuCommonNS::name::false_ || word == ZuCommonNS::name::no)
                g.setEmbedAllFonts(G::EMBED_NONE);
            else if (isTrueKeyword(word))
                g.setEmbedAllFonts(G::EMBED_ALL);
            else if (v.text().caseCompare(u"base14", U_FOLD_CASE_DEFAULT) == 0)
                g.setEmbedAllFonts(G::EMBED_BASE14);
        },
        [](const G& g) { return wordOf(s_embedWords, g.getEmbedAllFonts(true)); });
}

Key epsProcessor()
{
    return key(
        u"EPS-processor",
        [](G& g, const OptionValue& v) {
            M& m = g.members();
            // Here an unknown word is not ignored: it stores EPS_NONE and so replaces an earlier
            // choice.
            m.epsProcessor = static_cast<G::EPSProcessor>(
                optionWords::find(s_epsWords, v.raw(), WordMatch::Lowercase).value_or(G::EPS_NONE));
            // Set for any text, known or not. It tells a processor that was explicitly set to
            // `none` from one never mentioned; only the former is written.
            m.epsProcessorGiven = true;
        },
        [](const G& g) -> std::optional<UnicodeString> {
            if (!g.members().epsProcessorGiven)
                return std::nullopt;
            // The getter may answer with a code that has no word; the key was given, so it is then
            // written as `none` and not dropped.
            return wordOf(s_epsWords, g.getEPSProcessor()).value_or(u"none");
        });
}

Key printingAllowed()
{
    return key(
        u"printing-allowed",
        [](G& g, const OptionValue& v) {
            // Compared exactly, so `None` does not match and the earlier permission stays. The
            // older key `no-printing` goes through the same setter.
            if (auto printing = optionWords::find(s_printingWords, v.text(), WordMatch::Exact))
                g.setPrintingAllowed(static_cast<G::PRINTALLOW>(*printing));
        },
        [](const G& g) { return wordOf(s_printingWords, g.getPrintingAllowed(false)); });
}

Key multimediaTreatment()
{
    return key(
        u"multimedia-treatment",
        [](G& g, const OptionValue& v) { g.members().multimediaTreatment = v.parsed().getNameValue(); },
        [](const G& g) -> std::optional<UnicodeString> {
            ZuName treatment = g.members().multimediaTreatment;
            // An empty name means that no treatment was set, and the key is then left out of the
            // saved element. The name is stored as read, without comparing it with a list of known
            // words.
            if (treatment.isEmpty())
                return std::nullopt;
            return treatment.toString();
        });
}

// Read only where security settings apply; never written.
Key password(std::u16string_view name, void (G::*setter)(const UnicodeString&))
{
    // The raw text is passed because trimming or parsing could change the password. The null
    // writer keeps it out of a saved configuration.
    return key(
        name, [setter](G& g, const OptionValue& v) { (g.*setter)(v.raw()); }, nullptr);
}

// Builds the full key list in stages, as the generated profile keys stand between the fixed ones.
// The read-only keys have to come last, because the aliases are made from keys already in the
// list. Called once, when the option table is first needed.
std::vector<Key> pdfKeys()
{
    std::vector<Key> keys = {
        key(
            u"pdf-version",
            [](G& g, const OptionValue& v) {
                // Text that yields no version leaves the current one in force. The permission keys
                // depend on that version when they are read.
                if (auto version = G::readPDFVersion(v.raw()))
                    g.setPDFVersion(*version);
            },
            [](const G& g) { return UnicodeString(G::getPDFVersionStr(g.getPDFVersion()), -1, US_INV); }),
        booleanThrough(u"tagged-pdf", &G::setTaggedPDF, &G::isTaggedPDF).withWriter([](const G& g) {
            // Replaces the writer from booleanThrough, which would call the getter with false, by
            // one that calls it with true.
            return optionText::boolean(g.isTaggedPDF(true));
        }),
        Keys::boolean(u"error-on-tagged-pdf-fault", &M::errorOnTaggedPdfFault, false, Save::WhenTrue),
        Keys::boolean(u"import-tagged-pdf", &M::importTaggedPdf, false),
        Keys::boolean(u"new-tagging-mode", &M::newTaggingMode, false),
        Keys::text(u"default-output-intent", &M::defaultOutputIntent),
        Keys::boolean(u"accept-all-output-intent", &M::acceptAllOutputIntent, true, Save::WhenFalse),
        Keys::boolean(u"error-on-pdfx-fault", &M::errorOnPdfxFault, true),
        epsProcessor(),
        textThrough(u"ghostscript", &G::setGhostscript, &M::ghostscript),
        textThrough(u"gs-add-options", &G::setGsAddOptions, &M::gsAddOptions),
        textThrough(u"joboptions", &G::setJoboptions, &M::joboptions),
        embedAllFonts(),
        booleanThrough(u"error-on-embed-fault", &G::setErrorOnEmbedFault, &G::isErrorOnEmbedFault),
        Keys::boolean(u"error-on-missing-glyph", &M::errorOnMissingGlyph, false),
        Keys::text(u"embed-font-encoding", &M::embedFontEncoding),
        Keys::integer(u"embed-subset-font-percentage", &M::embedSubsetFontPercentage, 100, Save::Always,
                      [](std::int32_t n) -> std::optional<std::int32_t> {
                          // The cast lets one comparison cover both ends of the range: -1 becomes
                          // 4294967295 and is refused like 101, while 0 and 100 pass.
                          if (static_cast<std::uint32_t>(n) > 100)
                              return std::nullopt;
                          return n;
                      }),
        encryptionLevel(),
        Keys::boolean(u"encrypt-metadata", &M::encryptMetadata, true),
        printingAllowed(),
        permission(u"no-changing", &M::noChanging, &G::isNoChanging),
        permission(u"no-content-copying", &M::noContentCopying, &G::isNoContentCopying),
        permission(u"no-adding-or-changing-comments", &M::noAddingOrChangingComments, &G::isNoAddingOrChangingComments),
        permission(u"no-fill-form", &M::noFillForm, &G::isNoFillForm),
        permission(u"no-accessibility", &M::noAccessibility, &G::isNoAccessibility),
        permission(u"no-assemble-doc", &M::noAssembleDoc, &G::isNoAssembleDoc),
        Keys::boolean(u"image-color-profile", &M::imageColorProfile, true),
        Keys::boolean(u"transparency", &M::transparency, true),
    };

    for (const auto& [profile, suffix] : s_profiles)
        addProfileKeys(keys, profile, suffix);

    // The init-capture gives each lambda its own copy of the profile. Before C++20 a structured
    // binding cannot be captured by its plain name.
    for (const auto& [profile, suffix] : s_profiles)
        keys.push_back(key(
            keep(u"pass-through" + std::u16string(suffix)),
            [p = profile](G& g, const OptionValue& v) { g.setPassThrough(v.text(), p); },
            [p = profile](const G& g) { return g.getPassThrough(p); }));

    std::vector<Key> further = {
        Keys::boolean(u"use-launch-for-local-file", &M::useLaunchForLocalFile, true),
        colourConversion(),
        multimediaTreatment(),
        Keys::boolean(u"page-labels", &M::pageLabels, true),
        scale(u"scale-page-width", &M::scalePageWidth),
        scale(u"scale-page-height", &M::scalePageHeight),
        Keys::boolean(u"linearized", &M::linearized, false),
        textThrough(u"overprint", &G::setOverprint, &M::overprint),
        Keys::integer(u"real-value-limit", &M::realValueLimit, 2),
        Keys::boolean(u"real-value-limit-modify", &M::realValueLimitModify, false),
        Keys::boolean(u"reverse-page", &M::reversePage, false),
        Keys::text(u"import-annotation-types", &M::importAnnotationTypes),
        Keys::boolean(u"embed-std-output-intent", &M::embedStdOutputIntent, false),
        Output::written(u"transparency-color-space", &M::transparencyColorSpace, u"DeviceRGB"),
    };
    keys.insert(keys.end(), further.begin(), further.end());
    // These names also end in the profile's suffix, as in `decimal-part-digits-minimum`. Text that
    // is not a plain number never reaches the setter.
    for (const auto& [profile, suffix] : s_profiles)
        keys.push_back(plainInteger(
            keep(u"decimal-part-digits" + std::u16string(suffix)),
            [p = profile](G& g, std::int32_t n) { g.setDecimalPartDigits(n, p); },
            [p = profile](const G& g) { return g.getDecimalPartDigits(p); }));

    std::vector<Key> last = {
        Keys::boolean(u"remove-IVS-from-bookmark", &M::removeIVSFromBookmark, false, Save::WhenTrue),
        plainInteger(
            u"pages-max-kids", [](G& g, std::int32_t n) { g.members().pagesMaxKids = n; },
            [](const G& g) { return g.members().pagesMaxKids; }),
        plainInteger(
            u"xmp-padding", [](G& g, std::int32_t n) { g.members().xmpPadding = n; },
            [](const G& g) { return g.members().xmpPadding; }),
        Keys::text(u"creator", &M::creator, {}, Save::WhenSet),
        Keys::text(u"producer", &M::producer, {}, Save::WhenSet),
        Keys::boolean(u"draw-test-border", &M::drawTestBorder, false, Save::WhenTrue),
        Keys::boolean(u"allow-javascript", &M::allowJavascript, true),
        Keys::flag(u"embed-lower-pdf-in-upper-majaor-version", &M::embedLowerPdfInUpperMajorVersion),
        Keys::flag(u"allow-deprecated-annotation", &M::allowDeprecatedAnnotation),
        Keys::flag(u"check-tag-relationship", &M::checkTagRelationship),
    };
    keys.insert(keys.end(), last.begin(), last.end());

    // Older spellings and keys that are read and never written.
    auto find = [&keys](std::u16string_view name) -> const Key& {
        // The name must already be in `keys`, because the result of the search is dereferenced
        // unchecked; renaming a key means renaming it in the aliases too. The returned reference
        // points into `keys` and would be invalid once the vector grows.
        return *std::find_if(keys.begin(), keys.end(), [name](const Key& k) { return k.name == name; });
    };
    // Collected in a vector of its own, so that `keys` does not grow while the aliases are being
    // made from references into it.
    std::vector<Key> readOnly = {
        Keys::alias(u"image-compression", find(u"color-compression")),
        Keys::alias(u"jpeg-quality", find(u"color-jpeg-quality")),
        Keys::alias(u"image-downsampling", find(u"color-downsampling")),
        Keys::alias(u"image-downsampling-target-dpi", find(u"color-downsampling-target-dpi")),
        Keys::alias(u"image-downsampling-above-dpi", find(u"color-downsampling-above-dpi")),
        Keys::alias(u"transparent-image", find(u"transparency")),
        Keys::alias(u"use-launch-for-relative-uri", find(u"use-launch-for-local-file")),
        Keys::alias(u"rgb-conversion", find(u"color-conversion")),
        key(
            u"gif-pass-through",
            [](G& g, const OptionValue& v) { g.setPassThrough(v.isTrue() ? u"gif" : u"none", G::PROFILE_CURRENT); },
            nullptr),
        key(
            u"no-printing",
            [](G& g, const OptionValue& v) {
                // Both answers set a permission: `true` forbids printing and anything else asks
                // for high resolution, so `no-printing` given as false replaces a `low-resolution`
                // read before it.
                g.setPrintingAllowed(v.isTrue() ? G::PRINT_NONE : G::PRINT_HIGH_RESOLUTION);
            },
            nullptr),
        password(u"user-password", &G::setUserPassword),
        password(u"owner-password", &G::setOwnerPassword),
    };
    keys.insert(keys.end(), readOnly.begin(), readOnly.end());
    return keys;
}

} // namespace

// Works on m_members and m_gatheredFonts directly, where the free functions above go through
// members(), and owns the one option table that loading, saving and describing share.
struct PdfOptionAccess
{
    static OptionChild<G> tagRoleMap()
    {
        return {u"tag-role-map",
                [](G& g, OptionElement& element) {
                    // Entries are added to the map already there. When a derived name occurs twice
                    // the later base replaces the earlier one, and an entry that lacks either name
                    // is skipped.
                    element.forEachChild([&g](OptionElement& child) {
                        if (child.getLocalName() != ZuCommonNS::name::tag_element)
                            return;
                        UnicodeString derived = child.attribute(u"tag-derived-name");
                        UnicodeString base = child.attribute(u"tag-base-name");
                        if (!derived.isEmpty() && !base.isEmpty())
                            g.m_members.tagRoleMap[derived] = base;
                    });
                },
                [](const G& g, OptionWriter& w) {
                    // Without this test an empty `tag-role-map` element would be written for
                    // settings that have no mapping.
                    if (g.m_members.tagRoleMap.empty())
                        return;
                    w.startChild(u"tag-role-map");
                    for (const auto& [derived, base] : g.m_members.tagRoleMap) {
                        w.startElement(u"tag-element");
                        w.attribute(u"tag-derived-name", derived);
                        w.attribute(u"tag-base-name", base);
                        w.endElement(u"tag-element");
                    }
                    w.endElement(u"tag-role-map");
                },
                [](G& g) { g.m_members.tagRoleMap.clear(); }};
    }

    static const OptionTable<G>& table()
    {
        // Built on the first call and kept for the rest of the run, so pdfKeys and its stored
        // names are made only once. The initialisation of a local static is also guarded against
        // two threads arriving together.
        static const OptionTable<G> s_table(pdfKeys(),
                                            {Output::fontChildren(&M::embedFonts, &G::m_gatheredFonts), tagRoleMap()});
        return s_table;
    }
};

void PDFSettings::load(ZuXmlParser* parser)
{
    // Drops names left from an earlier load that did not reach its end; otherwise they would be
    // joined to the ones read now.
    m_gatheredFonts.remove();
    PdfOptionAccess::table().load(*this, *parser, parser->getBaseUri());
    // The `embed-font` children have gathered their names by now. With an old list `A,B`, children
    // naming C and D make it `C,D`, while an element without such children keeps `A,B`. Storing
    // each name directly would mix old and new fonts.
    if (!m_gatheredFonts.isEmpty())
        m_members.embedFonts = m_gatheredFonts;
    m_gatheredFonts.remove();
}

void PDFSettings::save(ZuXmlSerializer* serializer) const
{
    PdfOptionAccess::table().save(*this, *serializer, u"pdf-settings");
}

std::vector<OptionDescription> PDFSettings::describeOptions() const
{
    return PdfOptionAccess::table().describe(*this);
}

const OptionGroupKind& pdfGroupKind()
{
    // Can be constexpr because the lambdas capture nothing and so convert to plain function
    // pointers. The casts are unchecked: both objects handed to the restriction must really be
    // PDFSettings.
    static constexpr OptionGroupKind s_kind = makeOptionGroupKind<PDFSettings>(
        ZuCommonNS::name::pdf_settings, [](ZuRCObject& child, const ZuRCObject& parent) {
            // A document's own configuration names no program to run and no job options for it.
            auto& own = static_cast<PDFSettings&>(child).members();
            const auto& host = static_cast<const PDFSettings&>(parent).members();
            // The host's three values replace the document's own even when they are empty, so a
            // document cannot bring in a program path by naming one the host left out. They are
            // copied field to field, without the setters. A new option that names a program or its
            // arguments needs a line here as well.
            own.ghostscript = host.ghostscript;
            own.gsAddOptions = host.gsAddOptions;
            own.joboptions = host.joboptions;
        });
    return s_kind;
}

} // namespace GyrEngine
