// The character set of a pattern file: UTF-8, or one of the single-byte sets that older files use. The pattern
// library works on bytes, so a word is handed to it in the file's own set.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unicode/unistr.h>
#include <vector>

struct UConverter;

namespace GyrHyphen {

using icu::UnicodeString;

// Decodes UTF-8 bytes into `text`; false when they are not UTF-8.
bool decodeUtf8(std::string_view bytes, UnicodeString& text);

class Charset
{
public:
    // Null when the set is unknown or has characters of more than one byte (other than UTF-8).
    static std::unique_ptr<Charset> open(const std::string& name);
    ~Charset();

    bool isUtf8() const { return m_converter == nullptr; }
    // Appends the encoded letters; false when one of them has no code in the set.
    bool encode(const std::vector<UChar32>& letters, std::string& out) const;
    // False when the bytes are not valid in the set.
    bool decode(std::string_view bytes, UnicodeString& out) const;

private:
    explicit Charset(UConverter* converter) : m_converter(converter) {}

    // Converters keep state between calls; the engine serialises its calls, so one converter suffices.
    UConverter* m_converter;
};

} // namespace GyrHyphen
