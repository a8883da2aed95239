/*
 * Converts between UTF-16 text and bytes in a named codepage through ICU, and finds the standard
 * name of an encoding. Both ZuCStr constructors keep the input and its converted form side by
 * side. A codepage that cannot be opened empties both and clears m_valid, while a failed
 * conversion empties just the converted side.
 */
#include "common/ZuCStr.h"

#include <memory>
#include <unicode/ucnv.h>

namespace ZuCommonNS {

namespace {

struct ConverterCloser
{
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A null or empty codepage means UTF-8. The result is null when ICU does not know the name.
Converter openConverter(const char* codepage)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(codepage && *codepage ? codepage : "UTF-8", &status));
    return U_SUCCESS(status) ? std::move(converter) : Converter();
}

} // namespace

ZuCStr::ZuCStr(const UnicodeString& text, const char* codepage) : m_text(text)
{
    Converter converter = openConverter(codepage);
    if (!converter) {
        m_text.remove();
        m_valid = false;
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    // First pass, with no room, to learn the size. ICU reports that as U_BUFFER_OVERFLOW_ERROR, a
    // failure code, so it must be let through below.
    int32_t needed = ucnv_fromUChars(converter.get(), nullptr, 0, text.getBuffer(), text.length(), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return;
    // The size leaves no place for a terminator, which ICU answers with a warning and not an
    // error.
    m_bytes.resize(std::size_t(needed));
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter.get(), m_bytes.data(), needed, text.getBuffer(), text.length(), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        m_bytes.clear();
}

ZuCStr::ZuCStr(std::string_view bytes, const char* codepage) : m_bytes(bytes)
{
    Converter converter = openConverter(codepage);
    if (!converter) {
        m_bytes.clear();
        m_valid = false;
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    m_text = UnicodeString(m_bytes.data(), int32_t(m_bytes.size()), converter.get(), status);
    if (U_FAILURE(status))
        m_text.remove();
}

UnicodeString ZuUtil::getStandardEncoding(const UnicodeString& name)
{
    std::string bytes;
    UnicodeString(name).trim().toUTF8String(bytes);
    if (bytes.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const char* canonical = ucnv_getCanonicalName(bytes.c_str(), "", &status);
    // When the first lookup finds nothing, the converter's first alias is taken instead. If that
    // fails too, the name is unknown and the result is empty.
    if (U_FAILURE(status) || !canonical) {
        status = U_ZERO_ERROR;
        canonical = ucnv_getAlias(bytes.c_str(), 0, &status);
        if (U_FAILURE(status) || !canonical)
            return {};
    }
    // The MIME name wins over the IANA one, and the converter's own name is the last resort:
    // "utf8" gives "UTF-8".
    for (const char* standard : {"MIME", "IANA"}) {
        status = U_ZERO_ERROR;
        const char* standardName = ucnv_getStandardName(canonical, standard, &status);
        if (U_SUCCESS(status) && standardName)
            return UnicodeString(standardName, -1, US_INV);
    }
    return UnicodeString(canonical, -1, US_INV);
}

} // namespace ZuCommonNS
