/*
 * Converts between Unicode text and the character set that a pattern file names. Charset::open
 * picks one of two ways: UTF-8 is handled with ICU's macros and has no converter, while other
 * names need an ICU converter that spends one byte on each character. encode and decode then
 * follow that choice, and both report unconvertible input by returning false instead of
 * substituting characters.
 */
#include "Charset.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace GyrHyphen {

namespace {

// Folds only the letters A to Z, so the result does not depend on the locale; other bytes must
// match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// Replaces the text. On malformed input it returns false, with the characters before the bad
// sequence left in the text.
bool decodeUtf8(std::string_view bytes, UnicodeString& text)
{
    text.remove();
    const int32_t size = int32_t(bytes.size());
    // A text has at most as many UTF-16 units as its UTF-8 bytes, so it is written in place at once: appending
    // one character at a time cost more than the rest of reading a pattern file.
    char16_t* units = text.getBuffer(size);
    if (!units)
        return false;
    int32_t length = 0;
    bool valid = true;
    for (int32_t i = 0; i < size;) {
        UChar32 c;
        U8_NEXT(bytes.data(), i, size, c);
        if (c < 0) {
            valid = false;
            break;
        }
        U16_APPEND_UNSAFE(units, length, c);
    }
    // Needed on both outcomes: the string is unusable between getBuffer and releaseBuffer, and
    // this call sets its real length.
    text.releaseBuffer(length);
    return valid;
}

// Returns null when ICU does not know the name or the set is not a single-byte one.
std::unique_ptr<Charset> Charset::open(const std::string& name)
{
    if (equalsIgnoringCase(name, "UTF-8") || equalsIgnoringCase(name, "UTF8"))
        return std::unique_ptr<Charset>(new Charset(nullptr));
    // Some files name their Windows code page with the vendor in front ("microsoft-cp1251").
    std::string icuName = name;
    constexpr std::string_view vendor = "microsoft-";
    if (icuName.size() > vendor.size() &&
        equalsIgnoringCase(std::string_view(icuName).substr(0, vendor.size()), vendor))
        icuName.erase(0, vendor.size());
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(icuName.c_str(), &status);
    if (U_FAILURE(status) || !converter)
        return nullptr;
    if (ucnv_getMaxCharSize(converter) != 1) {
        ucnv_close(converter);
        return nullptr;
    }
    // ICU substitutes a replacement character by default; the stop callbacks turn such a character
    // into a failure that encode and decode can see.
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        ucnv_close(converter);
        return nullptr;
    }
    return std::unique_ptr<Charset>(new Charset(converter));
}

Charset::~Charset()
{
    if (m_converter)
        ucnv_close(m_converter);
}

// Appends the bytes of each letter: U+0436 becomes D0 B6 in UTF-8 but the single byte E6 in
// windows-1251. On failure, the letters before the unconvertible one have already been appended.
bool Charset::encode(const std::vector<UChar32>& letters, std::string& out) const
{
    for (UChar32 c : letters) {
        if (isUtf8()) {
            char buffer[U8_MAX_LENGTH];
            int32_t length = 0;
            UBool error = false;
            U8_APPEND(buffer, length, U8_MAX_LENGTH, c, error);
            if (error)
                return false;
            out.append(buffer, length);
            continue;
        }
        UChar units[2];
        int32_t unitCount = 0;
        U16_APPEND_UNSAFE(units, unitCount, c);
        char byte[4];
        UErrorCode status = U_ZERO_ERROR;
        // Clears state that an earlier failed conversion may have left in the shared converter.
        ucnv_reset(m_converter);
        int32_t length = ucnv_fromUChars(m_converter, byte, sizeof byte, units, unitCount, &status);
        if (U_FAILURE(status) || length != 1)
            return false;
        out.push_back(byte[0]);
    }
    return true;
}

// Appends only after the whole input has been decoded, so a failure leaves `out` as it was.
bool Charset::decode(std::string_view bytes, UnicodeString& out) const
{
    if (isUtf8()) {
        UnicodeString decoded;
        if (!decodeUtf8(bytes, decoded))
            return false;
        out.append(decoded);
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(m_converter);
    UnicodeString decoded(bytes.data(), int32_t(bytes.size()), m_converter, status);
    if (U_FAILURE(status))
        return false;
    out.append(decoded);
    return true;
}

} // namespace GyrHyphen
