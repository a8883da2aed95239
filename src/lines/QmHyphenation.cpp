// QmHyphenation: language keys, the error listener and the questions forwarded to the hyphenator.
#include "lines/QmHyphenation.h"

#include "engine/Formatter.h"
#include "hyphen/QmHyphenator.h"
#include "hyphen/QmHyphenatorCH.h"

namespace GyrEngine {

QmHyphenation::QmHyphenation(bool optional, const UnicodeString& dictionaryPath)
{
    if (optional)
        m_hyphenator = std::make_unique<GyrHyphen::QmHyphenatorCH>(dictionaryPath);
    else
        m_hyphenator = std::make_unique<GyrHyphen::QmHyphenator>(dictionaryPath);
}

QmHyphenation::~QmHyphenation() = default;

bool QmHyphenation::HyphenationDicErrorListener(const ZuCommonNS::ZuError& error, void* context)
{
    if (context)
        static_cast<Formatter*>(context)->issueError(error);
    return false;
}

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
    return m_hyphenator->isHyphenatableLang(languageKey(language));
}

QmHyphenation::Engine* QmHyphenation::getHyphenationEngine(const ZuCommonNS::QmLang& language,
                                                           Formatter* formatter) const
{
    return m_hyphenator->getEngine(languageKey(language), m_errorListener, formatter);
}

bool QmHyphenation::breakWordByHyphenation(const Engine* engine, const UnicodeString& word, int maxPos, int minPos,
                                           const GyrHyphen::HyphenationLimits& limits, UnicodeString& pre,
                                           UnicodeString& post, const GyrHyphen::QmHyphenationDic* dictionary) const
{
    return m_hyphenator->breakWordByHyphenation(engine, word, maxPos, minPos, limits, pre, post, dictionary);
}

bool QmHyphenation::getHyphenatePosition(const Engine* engine, const UnicodeString& text,
                                         const GyrHyphen::HyphenationLimits& limits,
                                         std::vector<GyrHyphen::HyphenatePosition>& positions,
                                         const GyrHyphen::QmHyphenationDic* dictionary) const
{
    return m_hyphenator->getHyphenatePosition(engine, text, limits, positions, dictionary);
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

QmHyphenation& QmHyphenation::setOutHyphen(char16_t c)
{
    m_hyphenator->setOutHyphen(c);
    return *this;
}

} // namespace GyrEngine
