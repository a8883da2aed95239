// A text together with its bytes in a code page: for the libraries that take byte strings, and for bytes that
// arrive in a named encoding.
//
// Made from a text, it encodes; made from bytes, it decodes (malformed input becomes U+FFFD). Without a code page
// the bytes are UTF-8. An unknown code page leaves both sides empty and isValid false.
#pragma once

#include "common/ZuDefs.h"

#include <string>
#include <string_view>

namespace ZuCommonNS {

class ZuCStr
{
public:
    ZuCStr() = default;
    explicit ZuCStr(const UnicodeString& text, const char* codepage = nullptr);
    ZuCStr(std::string_view bytes, const char* codepage);

    const char* c_str() const { return m_bytes.c_str(); }
    std::size_t length() const { return m_bytes.size(); }
    const std::string& getBytes() const { return m_bytes; }
    const UnicodeString& getText() const { return m_text; }
    bool isValid() const { return m_valid; }

private:
    std::string m_bytes;
    UnicodeString m_text;
    bool m_valid = true;
};

namespace ZuUtil {

// The standard name of an encoding name or alias ("utf8" gives "UTF-8", "latin1" "ISO-8859-1", "sjis"
// "Shift_JIS"); empty for a name that is no encoding known here.
UnicodeString getStandardEncoding(const UnicodeString& name);

} // namespace ZuUtil

} // namespace ZuCommonNS
