/*
 * Reads a file of hyphenation exceptions whole, decodes it as UTF-8 and hands the text to the
 * dictionary, with the URI as the source name for error messages.
 */
#include "hyphen/QmHyphenationDicReader.h"

#include "Charset.h"
#include "common/ZuFileGate.h"
#include "hyphen/QmHyphenationDic.h"

namespace GyrHyphen {

QmHyphenationDicReader::QmHyphenationDicReader(const ZuCommonNS::ZuUri& uri, QmHyphenationDic& dictionary)
    : m_uri(uri), m_dictionary(dictionary)
{
}

bool QmHyphenationDicReader::readExceptionDic()
{
    UnicodeString source = m_uri.toString();
    std::string bytes;
    ZuCommonNS::ZuUri::ContentInfo info;
    UnicodeString text;
    if (!ZuCommonNS::ZuFileGate::readAll(m_uri, bytes, &info) || !decodeUtf8(bytes, text)) {
        UnicodeString why = info.message.isEmpty() ? UnicodeString(u"it is not UTF-8 text") : info.message;
        // The listener's answer is not used: a file that cannot be read or decoded gives false
        // either way, and no exceptions are taken from it.
        m_dictionary.report(ZuError(static_cast<std::uint32_t>(HyphenErrorCode::DictionaryUnreadable),
                                    u"Cannot read the hyphenation exceptions '" + source + u"': " + why + u".",
                                    UnicodeString(), -1, -1, source));
        return false;
    }
    return m_dictionary.readExceptionText(text, source);
}

} // namespace GyrHyphen
