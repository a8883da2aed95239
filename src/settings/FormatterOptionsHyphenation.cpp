// Formatter options of hyphenation: the languages of the TeX-pattern engine and whether the optional engine is used,
// the dictionary folder, the per-language rules around hyphens and one-letter words at line ends, how the
// dictionary's minimum fragment lengths apply, the hyphenation-keep treatment and its highlight; and the choice of
// the hyphenation engine that serves a language.
#include "settings/FormatterOptionsHyphenation.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "lines/QmHyphenation.h"
#include "settings/FormatterOptionsCommon.h"
#include "settings/QmSettings.h"

#include <cstdlib>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The member that the keywords `true` and `all` put into the orphan lists: every language.
const ZuLang& everyLanguage()
{
    // Readers and lookups both go through this one value, so a list that was given `all` is found
    // again by the same member.
    static const ZuLang s_all(UnicodeString(u"all"));
    return s_all;
}

// Built-in languages of the line-end rules: double hyphens in Portuguese; no single letter ending a line in Polish,
// Hungarian and Czech.
std::set<ZuLang> languagesOf(std::initializer_list<const char16_t*> tags)
{
    // Built from string tags at run time; the two callers keep the result in a function-local
    // static, so each set is made once.
    std::set<ZuLang> languages;
    for (const char16_t* tag : tags)
        languages.insert(ZuLang(UnicodeString(tag)));
    return languages;
}

const std::set<ZuLang>& defaultDoubleHyphenLanguages()
{
    static const std::set<ZuLang> s_languages = languagesOf({u"pt"});
    return s_languages;
}

const std::set<ZuLang>& defaultAvoidSingleWordLanguages()
{
    static const std::set<ZuLang> s_languages = languagesOf({u"pl", u"hu", u"cs"});
    return s_languages;
}

UnicodeString languageAndRegion(const ZuLang& language)
{
    // Only language and region are kept: "de" with region "CH" gives "de-CH", and without a region
    // just "de". Any other part of a tag is not written.
    UnicodeString text = language.getLanguage();
    UnicodeString region = language.getCountry();
    if (!region.isEmpty())
        text += u"-" + region;
    return text;
}

// The default hyphenation-keep mode; its callers tell only `line` apart.
constexpr ZuName s_defaultKeepMode = name::auto_;

} // namespace

// Replaces the whole list. A bogus text counts as an empty one and leaves no languages, and items
// in which ZuLang finds no language are passed over.
void FormatterSettings::setHyphenationTeX(const UnicodeString& text)
{
    auto& languages = m_members.hyphenationTeX;
    languages.clear();
    ZuCommonNS::ZuTokenizer items(text.isBogus() ? UnicodeString() : text);
    // The loop ends at the first empty item the tokenizer returns.
    for (UnicodeString item = items.nextSeparatedValue(u',', true); !item.isEmpty();
         item = items.nextSeparatedValue(u',', true)) {
        ZuLang language(item);
        if (language.hasLanguage())
            languages.insert(language);
    }
}

UnicodeString FormatterSettings::getHyphenationTeX() const
{
    UnicodeString text;
    // The text is made from the set, so languages come in the set's order and without duplicates,
    // not as they were typed.
    for (const ZuLang& language : m_members.hyphenationTeX) {
        if (!text.isEmpty())
            text += u",";
        text += languageAndRegion(language);
    }
    return text;
}

// The first source that gives a folder wins: the option, the environment variable, the
// `hyphenation` folder beside the library, then the current directory. Only the one beside the
// library is checked for existence.
UnicodeString QmSettings::getHyphenDicPath() const
{
    const FormatterSettings* formatter = getFormatterSettings();
    if (formatter && !formatter->members().hyphenDicPath.isEmpty())
        return formatter->members().hyphenDicPath;
    const char* variable = std::getenv("KLQ70_64_HYPDIC_PATH");
    // A variable that is set but empty counts as unset.
    if (variable && *variable)
        return UnicodeString::fromUTF8(variable);
    ZuUri besideLibrary = ZuUri::getModuleUri(u"libGyrEngine.so", u"hyphenation");
    if (!besideLibrary.isEmpty() && besideLibrary.isFileExists())
        return besideLibrary.getLocalPath();
    return UnicodeString(u"./");
}

void QmSettings::loadHyphenation(void*)
{
    // Existing engines are kept, so a change to the dictionary folder or to `HyphenationOption`
    // takes effect only after clearHyphenation and another load.
    if (m_hyphenation)
        return;
    // The unique_ptr frees a half-built pair if making an engine throws; m_hyphenation is set only
    // when everything is ready.
    auto engines = std::make_unique<Hyphenation>();
    UnicodeString folder = getHyphenDicPath();
    if (formatter().hyphenationOption) {
        engines->optional = ZuCommonNS::makeZu<QmHyphenation>(true, folder);
        engines->optional->setErrorListener(QmHyphenation::HyphenationDicErrorListener);
    }
    // This engine is made in every case, which is what lets getHyphenator fall back on it when
    // there is no optional one.
    engines->texPatterns = ZuCommonNS::makeZu<QmHyphenation>(false, folder);
    engines->texPatterns->setErrorListener(QmHyphenation::HyphenationDicErrorListener);
    // From here on the raw pointer owns the engines, and clearHyphenation is what deletes them.
    m_hyphenation = engines.release();
}

void QmSettings::clearHyphenation()
{
    delete m_hyphenation;
    // Resetting the pointer makes a second call harmless and lets loadHyphenation build again.
    m_hyphenation = nullptr;
}

QmHyphenation* QmSettings::getHyphenator(const QmLang& language) const
{
    const QmSettings* owner = this;
    // Settings without engines of their own use those of the nearest ancestor that has them. Null
    // comes back when nobody in the chain has loaded any.
    while (owner && !owner->m_hyphenation)
        owner = owner->m_parent;
    if (!owner)
        return nullptr;
    const Hyphenation& engines = *owner->m_hyphenation;
    if (!engines.optional)
        return engines.texPatterns.get();
    // The list is taken from the settings that own the engines, not from the ones asked, so a
    // `hyphenation-TeX` list set on a child without its own engines has no effect here.
    const auto& texLanguages = owner->formatter().hyphenationTeX;
    if (!texLanguages.empty() && texLanguages.count(language))
        return engines.texPatterns.get();
    // With the optional engine present, it serves every language outside the TeX list. An empty
    // list therefore sends all languages to it.
    return engines.optional.get();
}

bool QmSettings::isDoubleHyphenTranslineation(const ZuLang& language) const
{
    return formatter().doubleHyphenTranslineation.count(language) != 0;
}

bool QmSettings::isAvoidSingleWordsEndOfLine(const ZuLang& language) const
{
    const auto& languages = formatter().avoidOrphanSingleWord;
    // A list matches either by the language itself or by the every-language member that `true` and
    // `all` put in.
    return languages.count(language) || languages.count(everyLanguage());
}

bool QmSettings::isAvoidOrphansHyphen(const ZuLang& language) const
{
    const auto& languages = formatter().avoidOrphanHyphen;
    return languages.count(language) || languages.count(everyLanguage());
}

ZuName QmSettings::getHyphenationKeepMode(const Area* area) const
{
    // Inside a relatively positioned float a hyphenated line is kept with the next one.
    for (const ZuCommonNS::ZuNode* node = area ? area->getParentNode() : nullptr; node; node = node->getParentNode())
        if (node->getLocalName() == name::RelativeFloat)
            return name::line;
    // The walk above starts at the area's parent, so the area itself isn't tested. An option that
    // was never set is an empty name and reads as `auto`.
    ZuName mode = formatter().hyphenationKeepMode;
    return mode.isEmpty() ? s_defaultKeepMode : mode;
}

namespace formatterOptions {

namespace {

using S = FormatterSettings;

enum HyphenMin : std::int32_t
{
    // Stored as plain numbers in hyphenMin; the reader and writer of `hyphen-min` below translate
    // them.
    HyphenMinOff = 0,
    HyphenMinFromDictionary = 1,
    HyphenMinWithoutExceptions = 2,
};

const UnicodeString& withoutExceptions()
{
    static const UnicodeString s_text(u"without-exceptions");
    return s_text;
}

// A comma-separated list of languages whose text is kept as given. `false` empties the list so far; for the orphan
// rules, `true` and `all` stand for every language.
OptionKey<S> languageList(std::u16string_view name, UnicodeString M::*text, std::set<ZuLang> M::*languages,
                          const std::set<ZuLang>& (*defaults)(), bool allowsEveryLanguage)
{
    // Each list is held twice: as a set for lookups and as text for writing, so that it goes back
    // out as it was given. Both functions that change it must keep the two together.
    return Keys::custom(
        name,
        [text, languages, allowsEveryLanguage](S& s, const OptionValue& v) {
            auto& m = s.members();
            auto& set = m.*languages;
            set.clear();
            m.*text = v.text().trim();
            ZuCommonNS::ZuTokenizer items(m.*text);
            for (ZuName item(items.nextSeparatedValue(u',', true)); !item.isEmpty();
                 item = ZuName(items.nextSeparatedValue(u',', true))) {
                // Items are taken from left to right, so `false` cancels only what stands before
                // it: "de,false,pl" leaves just pl. "false" alone switches the rule off, including
                // its built-in languages.
                if (item == name::false_)
                    set.clear();
                else if (allowsEveryLanguage && (item == name::true_ || item == name::all))
                    set.insert(everyLanguage());
                else
                    set.insert(ZuLang(item.toString()));
            }
        },
        [text](const S& s) -> std::optional<UnicodeString> {
            const UnicodeString& given = s.members().*text;
            // Bogus means never given and writes nothing. An empty text is different: it was
            // given, emptied the set, and has to be written so that the defaults don't return on
            // the next read.
            return given.isBogus() ? std::nullopt : std::optional(given);
        },
        [text, languages, defaults](S& s) {
            (s.members().*text).setToBogus();
            // The built-in languages apply only until the attribute is given; the reader clears
            // them instead of adding to them.
            s.members().*languages = defaults ? defaults() : std::set<ZuLang>();
        });
}

} // namespace

Topic hyphenation()
{
    Topic topic;
    topic.keys = {
        Keys::custom(
            u"hyphen-min",
            [](S& s, const OptionValue& v) {
                // The special word is tested first because it isn't a true keyword and would
                // otherwise end up as off, as any unknown word does.
                if (v.trimmed() == withoutExceptions())
                    s.members().hyphenMin = HyphenMinWithoutExceptions;
                else
                    s.members().hyphenMin = v.isTrue() ? HyphenMinFromDictionary : HyphenMinOff;
            },
            [](const S& s) -> std::optional<UnicodeString> {
                switch (s.members().hyphenMin) {
                case HyphenMinWithoutExceptions:
                    return withoutExceptions();
                case HyphenMinFromDictionary:
                    return optionText::boolean(true);
                default:
                    return optionText::boolean(false);
                }
            },
            [](S& s) { s.members().hyphenMin = HyphenMinOff; }),
        Keys::boolean(u"HyphenationOption", &M::hyphenationOption, true),
        Keys::custom(
            u"hyphenation-TeX", [](S& s, const OptionValue& v) { s.setHyphenationTeX(v.text()); },
            [](const S& s) -> std::optional<UnicodeString> {
                // An empty list is left out, so an attribute that named no valid language isn't
                // written back.
                if (s.members().hyphenationTeX.empty())
                    return std::nullopt;
                return s.getHyphenationTeX();
            },
            [](S& s) { s.members().hyphenationTeX.clear(); }),
        languageList(u"double-hyphen-translineation", &M::doubleHyphenTranslineationText,
                     &M::doubleHyphenTranslineation, defaultDoubleHyphenLanguages, false),
        languageList(u"avoid-orphan-single-word", &M::avoidOrphanSingleWordText, &M::avoidOrphanSingleWord,
                     defaultAvoidSingleWordLanguages, true),
        languageList(u"avoid-orphan-hyphen", &M::avoidOrphanHyphenText, &M::avoidOrphanHyphen, nullptr, true),
        Keys::keyword(u"hyphenation-keep-mode", &M::hyphenationKeepMode, ZuName(), Save::WhenSet),
        highlightColour(u"hyphenation-keep-highlight", &M::hyphenationKeepHighlightText,
                        &M::hyphenationKeepHighlightColor),
    };
    return topic;
}

} // namespace formatterOptions

} // namespace GyrEngine
