// QmHyphenation: language keys, the error listener and the questions forwarded to the hyphenator.
#include "lines/QmHyphenation.h"

#include "engine/Formatter.h"
#include "hyphen/QmHyphenator.h"
#include "hyphen/QmHyphenatorCH.h"

namespace GyrEngine {

// The choice made here lasts for the object's life: both library classes are held through one base
// pointer, so every method below forwards without asking which of them it has.
QmHyphenation::QmHyphenation(bool optional, const UnicodeString& dictionaryPath)
{
    if (optional)
        m_hyphenator = std::make_unique<GyrHyphen::QmHyphenatorCH>(dictionaryPath);
    else
        m_hyphenator = std::make_unique<GyrHyphen::QmHyphenator>(dictionaryPath);
}

// Defined here because the header only forward-declares the hyphenator's base class, and the
// unique_ptr needs the complete type to delete it.
QmHyphenation::~QmHyphenation() = default;

// Static, so that it can be passed as a plain callback. The context arrives untyped and is cast
// unchecked: it must be the Formatter pointer that getHyphenationEngine hands to the library, or
// null.
bool QmHyphenation::HyphenationDicErrorListener(const ZuCommonNS::ZuError& error, void* context)
{
    if (context)
        static_cast<Formatter*>(context)->issueError(error);
    return false;
}

// Language "de" with country "CH" gives "de-CH"; with an empty country it gives just "de", with no
// trailing dash. Both caches below use this key, so the two spellings are separate entries.
UnicodeString QmHyphenation::languageKey(const ZuCommonNS::QmLang& language)
{
    UnicodeString key = language.getLanguage();
    UnicodeString country = language.getCountry();
    if (!country.isEmpty())
        key += u"-" + country;
    return key;
}

bool QmHyphenation::isHyphenatableLang(const ZuCommonNS::QmLang& language) const
{
    const UnicodeString key = languageKey(language);
    // The lock covers lookup, library call and insertion together, so threads asking about the
    // same new language put the question to the library once.
    ZuCommonNS::ZuScopedLock lock(m_hyphenatableLock);
    auto known = m_hyphenatable.find(key);
    // The search comes first because the argument of emplace is evaluated even when the key
    // already exists. A "no" is stored like a "yes".
    if (known == m_hyphenatable.end())
        known = m_hyphenatable.emplace(key, m_hyphenator->isHyphenatableLang(key)).first;
    return known->second;
}

QmHyphenation::Engine* QmHyphenation::getHyphenationEngine(const ZuCommonNS::QmLang& language,
                                                           Formatter* formatter) const
{
    const UnicodeString key = languageKey(language);
    ZuCommonNS::ZuScopedLock lock(m_hyphenatableLock);
    // A stored null is a hit too and is returned as the answer. On a hit `formatter` goes unused:
    // dictionary errors reach only the formatter of a call that gets as far as the library.
    if (auto known = m_engines.find(key); known != m_engines.end())
        return known->second;
    // Runs with the lock held, listener included. The check below asks the library directly, since
    // this class's own isHyphenatableLang would take the same lock again.
    Engine* engine = m_hyphenator->getEngine(key, m_errorListener, formatter);
    // A language without a pattern file has no engine for good; a damaged file is asked about again.
    if (engine || !m_hyphenator->isHyphenatableLang(key))
        m_engines.emplace(key, engine);
    return engine;
}

bool QmHyphenation::breakWordByHyphenation(const Engine* engine, const UnicodeString& word, int maxPos, int minPos,
                                           const GyrHyphen::HyphenationLimits& limits, UnicodeString& pre,
                                           UnicodeString& post, const GyrHyphen::QmHyphenationDic* dictionary) const
{
    return m_hyphenator->breakWordByHyphenation(engine, word, maxPos, minPos, limits, pre, post, dictionary);
}

// The engine may be null here, for a language without patterns; it is passed on as it is, and the
// library decides the result.
bool QmHyphenation::breakWordByHyphenation(const UnicodeString& word, const ZuCommonNS::QmLang& language, int maxPos,
                                           int minPos, const GyrHyphen::HyphenationLimits& limits, UnicodeString& pre,
                                           UnicodeString& post, const GyrHyphen::QmHyphenationDic* dictionary,
                                           Formatter* formatter) const
{
    return breakWordByHyphenation(getHyphenationEngine(language, formatter), word, maxPos, minPos, limits, pre, post,
                                  dictionary);
}

bool QmHyphenation::getHyphenatePosition(const Engine* engine, const UnicodeString& text, int from, int to,
                                         const GyrHyphen::HyphenationLimits& limits,
                                         std::vector<GyrHyphen::HyphenatePosition>& positions,
                                         const GyrHyphen::QmHyphenationDic* dictionary) const
{
    return m_hyphenator->getHyphenatePosition(engine, text, from, to, limits, positions, dictionary);
}

bool QmHyphenation::checkNonEolWord(const Engine* engine, const UnicodeString& word) const
{
    return m_hyphenator->checkNonEolWord(engine, word);
}

bool QmHyphenation::checkNonEolWord(const UnicodeString& word, const ZuCommonNS::QmLang& language,
                                    Formatter* formatter) const
{
    return checkNonEolWord(getHyphenationEngine(language, formatter), word);
}

int QmHyphenation::checkExceptionWord(const Engine* engine, const UnicodeString& text, int position) const
{
    return m_hyphenator->checkExceptionWord(engine, text, position);
}

// The result is not a yes or no: -1 also converts to true, so compare it with 0.
int QmHyphenation::checkExceptionWord(const UnicodeString& text, int position, const ZuCommonNS::QmLang& language,
                                      Formatter* formatter) const
{
    return checkExceptionWord(getHyphenationEngine(language, formatter), text, position);
}

bool QmHyphenation::isWordChar(const Engine* engine, UChar32 c) const
{
    return m_hyphenator->isWordChar(engine, c);
}

bool QmHyphenation::isWordStr(const Engine* engine, const UnicodeString& text) const
{
    return m_hyphenator->isWordStr(engine, text);
}

std::pair<int, int> QmHyphenation::getHyphenMin(const Engine* engine) const
{
    return m_hyphenator->getHyphenMin(engine);
}

// Takes no engine or language, since the setting is made on the hyphenator itself; returns the
// object so that calls can be chained.
QmHyphenation& QmHyphenation::setOutHyphen(char16_t c)
{
    m_hyphenator->setOutHyphen(c);
    return *this;
}

} // namespace GyrEngine
