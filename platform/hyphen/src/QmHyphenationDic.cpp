/*
 * Keeps a document's hyphen characters, its exception words and the listener for errors. Exception
 * text goes through readExceptionText, which passes on the hyphen characters held at that moment.
 * So readHyphenChar must run before the exceptions are read for its characters to count.
 */
#include "hyphen/QmHyphenationDic.h"

#include "ExceptionList.h"
#include "Word.h"

#include <unicode/uchar.h>

namespace GyrHyphen {

QmHyphenationDic::QmHyphenationDic(HyphenationEngine* engine)
    : m_engine(engine), m_exceptions(std::make_unique<ExceptionList>())
{
}

QmHyphenationDic::~QmHyphenationDic() = default;

void QmHyphenationDic::setErrorListener(ErrorListener listener, void* context)
{
    m_listener = listener;
    m_context = context;
}

bool QmHyphenationDic::report(const ZuError& error) const
{
    return m_listener && m_listener(error, m_context);
}

void QmHyphenationDic::readHyphenChar(const std::vector<UnicodeString>& definitions)
{
    UnicodeString chars;
    for (const UnicodeString& definition : definitions) {
        for (int i = 0; i < definition.length(); i = definition.moveIndex32(i, 1)) {
            UChar32 c = definition.char32At(i);
            if (!u_isUWhiteSpace(c) && chars.indexOf(c) < 0)
                chars.append(c);
        }
    }
    // Definitions with nothing but white space leave the earlier characters in place; otherwise
    // the new set replaces them.
    if (!chars.isEmpty())
        m_hyphenChars = chars;
}

void QmHyphenationDic::readExceptionDic(const std::vector<UnicodeString>& lists)
{
    for (const UnicodeString& list : lists) {
        // False skips the lists that remain.
        if (!readExceptionText(list, UnicodeString()))
            return;
    }
}

bool QmHyphenationDic::readExceptionText(const UnicodeString& text, const UnicodeString& source)
{
    ExceptionList::ReadOptions options;
    options.source = source;
    options.hyphenChars = m_hyphenChars;
    // With no engine to say what a word character is, letters and marks count as such.
    options.isWordChar = [this](UChar32 c) { return m_engine ? m_engine->isWordChar(c) : isLetterOrMark(c); };
    options.report = [this](const ZuError& error) { return report(error); };
    return m_exceptions->read(text, options);
}

} // namespace GyrHyphen
