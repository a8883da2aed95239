// The ICU break iterators that line building and text analysis share: one per language, kept by the root.
#include "common/QmLang.h"
#include "common/ZuScript.h"
#include "settings/QmSettings.h"

#include <unicode/brkiter.h>

namespace GyrEngine {

namespace {

using Cache = std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::BreakIterator>>;

// The key takes only language and region, so en-US and en-GB get an entry each, while a locale's
// other subtags make no difference. The map keeps ownership: callers must not delete the pointer.
// An ICU iterator carries its text and position with it, so a caller has to set its own text
// before use and cannot count on it staying set once others ask for the same language.
template <class Create> icu::BreakIterator* cachedIterator(Cache& cache, const icu::Locale& locale, Create create)
{
    auto key = std::make_pair(std::string(locale.getLanguage()), std::string(locale.getCountry()));
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second.get();
    // A failure gives a null iterator, which is cached too: callers accept none.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(create(locale, status));
    return cache.emplace(key, std::move(iterator)).first->second.get();
}

} // namespace

// A child passes the request up until the root answers, so its own cache stays empty.
icu::BreakIterator* QmSettings::getBreakIterator(const ZuCommonNS::QmLang& language)
{
    if (m_parent)
        return m_parent->getBreakIterator(language);
    const icu::Locale& locale = language.hasLanguage() ? language.getLocale() : icu::Locale::getEnglish();
    return cachedIterator(m_lineBreakIterators, locale, [](const icu::Locale& l, UErrorCode& status) {
        return icu::BreakIterator::createLineInstance(l, status);
    });
}

// A script that maps to no language is treated as English before the language overload does the
// lookup.
icu::BreakIterator* QmSettings::getBreakIterator(const ZuCommonNS::ZuScript& script)
{
    ZuCommonNS::QmLang language{ZuCommonNS::ZuLang(script)};
    if (!language.hasLanguage())
        language = ZuCommonNS::QmLang(ZuCommonNS::ZuLang(UnicodeString(u"en")));
    return getBreakIterator(language);
}

// Unlike the line iterator, this has no switch to English: the language's locale is used as it
// comes.
icu::BreakIterator* QmSettings::getCharBreakIterator(const ZuCommonNS::QmLang& language)
{
    if (m_parent)
        return m_parent->getCharBreakIterator(language);
    return cachedIterator(m_charBreakIterators, language.getLocale(), [](const icu::Locale& l, UErrorCode& status) {
        return icu::BreakIterator::createCharacterInstance(l, status);
    });
}

} // namespace GyrEngine
