// QmHyphenation: the engine's handle on one hyphenator of the hyphenation library.
//
// A settings container owns two (the optional one and the TeX-pattern one; QmSettings::getHyphenator says which
// serves a language). Every hyphenation question of the line breakers goes through this class; it adds the
// language key of a QmLang and the error listener through which a damaged dictionary is reported while its engine
// loads. The hyphenation itself happens in the library.
#pragma once

#include "common/QmLang.h"
#include "common/ZuError.h"
#include "common/ZuMutex.h"
#include "common/ZuRCObject.h"
#include "hyphen/HyphenatePosition.h"
#include "hyphen/HyphenationDefs.h"
#include "hyphen/HyphenationLimits.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace GyrHyphen {
class HyphenationEngine;
class QmHyphenationDic;
class QmHyphenatorBase;
} // namespace GyrHyphen

namespace GyrEngine {

class Formatter;
using icu::UnicodeString;

class QmHyphenation : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(QmHyphenation, ZuCommonNS::ZuRCObject, 0x325422C6)
public:
    using Engine = GyrHyphen::HyphenationEngine;

    // With `optional` the TeX-pattern hyphenator (QmHyphenatorCH), else the default one (QmHyphenator); both read
    // the dictionaries of `dictionaryPath`.
    QmHyphenation(bool optional, const UnicodeString& dictionaryPath);
    ~QmHyphenation() override;
    QmHyphenation(const QmHyphenation&) = delete;
    QmHyphenation& operator=(const QmHyphenation&) = delete;

    // Queues a dictionary error with the formatter given as context; drops it without one. Goes on reading.
    static bool HyphenationDicErrorListener(const ZuCommonNS::ZuError& error, void* context);
    void setErrorListener(GyrHyphen::ErrorListener listener) { m_errorListener = listener; }
    GyrHyphen::ErrorListener getErrorListener() const { return m_errorListener; }

    // The library's key of a language: its language code, then "-" and its country when it has one.
    static UnicodeString languageKey(const ZuCommonNS::QmLang& language);

    // Whether a pattern file serves the language; the answer is kept, since the question is asked for every word.
    bool isHyphenatableLang(const ZuCommonNS::QmLang& language) const;
    // The engine of the language, loaded on first use and then kept by key; errors of its dictionary go to
    // `formatter` (a damaged dictionary is asked again, so that its error reaches a formatter that listens).
    Engine* getHyphenationEngine(const ZuCommonNS::QmLang& language, Formatter* formatter) const;

    // The rightmost point of `word` in [minPos, maxPos] that the limits allow; `pre` and `post` are the two parts
    // as spelled at a break (without the hyphen). False, with both empty, when there is none.
    bool breakWordByHyphenation(const Engine* engine, const UnicodeString& word, int maxPos, int minPos,
                                const GyrHyphen::HyphenationLimits& limits, UnicodeString& pre, UnicodeString& post,
                                const GyrHyphen::QmHyphenationDic* dictionary) const;
    // The same for a language: its engine is looked up first, with dictionary errors going to `formatter`.
    bool breakWordByHyphenation(const UnicodeString& word, const ZuCommonNS::QmLang& language, int maxPos, int minPos,
                                const GyrHyphen::HyphenationLimits& limits, UnicodeString& pre, UnicodeString& post,
                                const GyrHyphen::QmHyphenationDic* dictionary, Formatter* formatter) const;
    // Every allowed point of every word of `text` that reaches into its units [from, to); true when there is one.
    bool getHyphenatePosition(const Engine* engine, const UnicodeString& text, int from, int to,
                              const GyrHyphen::HyphenationLimits& limits,
                              std::vector<GyrHyphen::HyphenatePosition>& positions,
                              const GyrHyphen::QmHyphenationDic* dictionary) const;
    bool checkNonEolWord(const Engine* engine, const UnicodeString& word) const;
    bool checkNonEolWord(const UnicodeString& word, const ZuCommonNS::QmLang& language, Formatter* formatter) const;
    // The length of the exception word that begins at `position`, 0 for none, -1 when the engine lists none.
    int checkExceptionWord(const Engine* engine, const UnicodeString& text, int position) const;
    int checkExceptionWord(const UnicodeString& text, int position, const ZuCommonNS::QmLang& language,
                           Formatter* formatter) const;
    bool isWordChar(const Engine* engine, UChar32 c) const;
    bool isWordStr(const Engine* engine, const UnicodeString& text) const;
    // The least characters before and after a point that the engine's patterns were made for.
    std::pair<int, int> getHyphenMin(const Engine* engine) const;
    QmHyphenation& setOutHyphen(char16_t c);

private:
    std::unique_ptr<GyrHyphen::QmHyphenatorBase> m_hyphenator;
    GyrHyphen::ErrorListener m_errorListener = nullptr;
    mutable ZuCommonNS::ZuMutex m_hyphenatableLock;
    mutable std::map<UnicodeString, bool> m_hyphenatable;
    mutable std::map<UnicodeString, Engine*> m_engines;
};

} // namespace GyrEngine
