// A document's own hyphenation dictionary for one language: exception words that override the patterns of the
// engine it is made for.
//
// The document declares it (the hyphenation-information element): an exception file it names, then the texts of
// the elements inside that define hyphen characters and list exceptions. Exception lists have one format whether
// they come from a file or an element (see ExceptionList.h in the sources for the details):
//
//     # a comment runs to the end of the line
//     ta-ble hy-phen-ation      words separated by white space, a hyphen character at each allowed point
//     present                   a word without hyphen characters is never hyphenated
//
// The hyphen character is "-" until readHyphenChar names others. Later entries for a word replace earlier ones.
#pragma once

#include "common/ZuPtr.h"
#include "hyphen/HyphenationDefs.h"
#include "hyphen/HyphenationEngine.h"

#include <memory>
#include <vector>

namespace GyrHyphen {

class ExceptionList;

class QmHyphenationDic
{
public:
    // The engine may be null: the dictionary then holds exceptions with no patterns behind them.
    explicit QmHyphenationDic(HyphenationEngine* engine);
    ~QmHyphenationDic();
    QmHyphenationDic(const QmHyphenationDic&) = delete;
    QmHyphenationDic& operator=(const QmHyphenationDic&) = delete;

    HyphenationEngine* getEngine() const { return m_engine.get(); }
    void setErrorListener(ErrorListener listener, void* context);

    // Each text is the content of one hyphen-character definition; every character in it that is not white space
    // marks points in the exception lists read afterwards, in place of the ones marked so far.
    void readHyphenChar(const std::vector<UnicodeString>& definitions);
    // Each text is the content of one exception list. Problems with single entries go to the listener.
    void readExceptionDic(const std::vector<UnicodeString>& lists);
    // Reads one exception list; `source` names it in error messages. False when the listener stopped the reading.
    bool readExceptionText(const UnicodeString& text, const UnicodeString& source);

    const ExceptionList& exceptions() const { return *m_exceptions; }
    // Reports a problem of this dictionary to its listener; answers whether the listener wants the reading stopped.
    bool report(const ZuError& error) const;

private:
    ZuCommonNS::ZuPtr<HyphenationEngine> m_engine;
    std::unique_ptr<ExceptionList> m_exceptions;
    UnicodeString m_hyphenChars;
    ErrorListener m_listener = nullptr;
    void* m_context = nullptr;
};

} // namespace GyrHyphen
