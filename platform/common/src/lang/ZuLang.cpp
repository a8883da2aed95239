#include "common/ZuLang.h"

#include "common/ZuMemo.h"
#include "common/ZuScript.h"

#include <cstring>
#include <string>

namespace ZuCommonNS {

namespace {

using SharedLocale = std::shared_ptr<const icu::Locale>;

SharedLocale share(const icu::Locale& locale)
{
    return std::make_shared<const icu::Locale>(locale);
}

icu::Locale canonicalUncached(const std::string& tag)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == 0)
        locale = icu::Locale::createCanonical(tag.c_str());
    if (locale.isBogus())
        return icu::Locale::getRoot();
    status = U_ZERO_ERROR;
    locale.canonicalize(status);
    return locale.isBogus() ? icu::Locale::getRoot() : locale;
}

// Documents name few languages, many times over: each tag is canonicalised once. Null for the root locale.
SharedLocale canonical(const std::string& tag)
{
    if (tag.empty())
        return nullptr;
    static ZuMemo<std::string, SharedLocale> memo(1024);
    return memo.get(tag, [](const std::string& key) { return share(canonicalUncached(key)); });
}

std::string utf8Trimmed(const UnicodeString& text)
{
    std::string out;
    UnicodeString(text).trim().toUTF8String(out);
    return out;
}

// The likely script of a language, with the corrections where the likely one is not what text is set in.
ZuScript likelyScriptUncached(const icu::Locale& locale)
{
    if (std::strcmp(locale.getLanguage(), "grc") == 0)
        return ZuScript(USCRIPT_GREEK);
    icu::Locale likely(locale);
    UErrorCode status = U_ZERO_ERROR;
    likely.addLikelySubtags(status);
    if (U_FAILURE(status) || *likely.getScript() == 0)
        return ZuScript();
    return ZuScript(UnicodeString(likely.getScript(), -1, US_INV));
}

// Line breaking asks for the script of a paragraph's language at every line: each locale is looked up once.
ZuScript likelyScript(const icu::Locale& locale)
{
    if (*locale.getLanguage() == 0)
        return ZuScript();
    static ZuMemo<std::string, ZuScript> memo(1024);
    return memo.get(locale.getName(), [&locale](const std::string&) { return likelyScriptUncached(locale); });
}

} // namespace

const ZuLang::SharedLocale& ZuLang::rootLocale()
{
    static const SharedLocale root = share(icu::Locale::getRoot());
    return root;
}

ZuLang::ZuLang() : m_locale(rootLocale()) {}

ZuLang::ZuLang(const UnicodeString& tag) : ZuLang()
{
    if (SharedLocale locale = canonical(utf8Trimmed(tag)))
        m_locale = std::move(locale);
}

ZuLang::ZuLang(const UnicodeString& language, const UnicodeString& country) : ZuLang()
{
    std::string lang = utf8Trimmed(language), region = utf8Trimmed(country);
    if (lang.empty())
        return;
    if (SharedLocale locale = canonical(region.empty() ? lang : lang + "-" + region))
        m_locale = std::move(locale);
}

ZuLang::ZuLang(const icu::Locale& locale) : m_locale(share(locale)) {}

namespace {

// The language usually written in a script, the root locale for none.
icu::Locale languageOfScriptUncached(UScriptCode script)
{
    const char* code = uscript_getShortName(script);
    if (!code)
        return icu::Locale::getRoot();
    icu::Locale probe((std::string("und_") + code).c_str());
    UErrorCode status = U_ZERO_ERROR;
    probe.addLikelySubtags(status);
    // Scripts that belong to no language (Common, Inherited) come back as "und" or with the default language
    // guessed without the script: neither is a language of the script.
    if (U_FAILURE(status) || *probe.getLanguage() == 0 || std::strcmp(probe.getLanguage(), "und") == 0 ||
        std::strcmp(probe.getScript(), code) != 0)
        return icu::Locale::getRoot();
    return icu::Locale(probe.getLanguage());
}

// Text without a language asks for its script's language at every run: each script is looked up once.
SharedLocale languageOfScript(UScriptCode script)
{
    static ZuMemo<int, SharedLocale> memo(512); // more than there are script codes
    return memo.get(script, [](int code) { return share(languageOfScriptUncached(static_cast<UScriptCode>(code))); });
}

} // namespace

ZuLang::ZuLang(const ZuScript& script) : ZuLang()
{
    if (!script.isValid() || script.toICU() == USCRIPT_COMMON || script.toICU() == USCRIPT_INHERITED ||
        script.toICU() == USCRIPT_UNKNOWN)
        return;
    m_locale = languageOfScript(script.toICU());
}

UnicodeString ZuLang::getLanguage() const
{
    return UnicodeString(m_locale->getLanguage(), -1, US_INV);
}

UnicodeString ZuLang::getISO3Language() const
{
    return UnicodeString(m_locale->getISO3Language(), -1, US_INV);
}

UnicodeString ZuLang::getCountry() const
{
    return UnicodeString(m_locale->getCountry(), -1, US_INV);
}

ZuScript ZuLang::getScript() const
{
    if (*m_locale->getScript() == 0)
        return ZuScript();
    return ZuScript(UnicodeString(m_locale->getScript(), -1, US_INV));
}

ZuScript ZuLang::toScript() const
{
    ZuScript own = getScript();
    return own.isValid() ? own : likelyScript(*m_locale);
}

UnicodeString ZuLang::toString() const
{
    if (!hasLanguage())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    std::string tag = m_locale->toLanguageTag<std::string>(status);
    return U_SUCCESS(status) ? UnicodeString::fromUTF8(tag) : UnicodeString(m_locale->getName(), -1, US_INV);
}

bool ZuLang::isTypicalScript(const ZuLang& language, const ZuScript& script)
{
    ZuScript typical = language.toScript();
    if (!typical.isValid() || !script.isValid())
        return false;
    if (typical == script)
        return true;
    // The unions stand for the scripts they are made of.
    switch (typical.getCode()) {
    case USCRIPT_JAPANESE:
        return script.isJapanese();
    case USCRIPT_KOREAN:
        return script == ZuScript(USCRIPT_HANGUL) || script == ZuScript(USCRIPT_HAN);
    case USCRIPT_SIMPLIFIED_HAN:
    case USCRIPT_TRADITIONAL_HAN:
    case USCRIPT_HAN_WITH_BOPOMOFO:
        return script == ZuScript(USCRIPT_HAN) || script == ZuScript(USCRIPT_BOPOMOFO);
    default:
        return false;
    }
}

int ZuLang::compare(const ZuLang& a, const ZuLang& b)
{
    // Copies share their locale: a run's language compared with the one it was copied from, as each text area's
    // is, is the same without reading the codes.
    if (a.m_locale == b.m_locale)
        return 0;
    if (int c = std::strcmp(a.m_locale->getLanguage(), b.m_locale->getLanguage()))
        return c;
    return std::strcmp(a.m_locale->getCountry(), b.m_locale->getCountry());
}

} // namespace ZuCommonNS
