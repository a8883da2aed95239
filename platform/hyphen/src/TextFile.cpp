/*
 * Loads a whole file as text in four steps: find its size, refuse more than 16 MiB, read exactly
 * that many bytes, decode them as UTF-8. The first step that fails ends the call with an error of
 * its own wording, and an empty optional means success.
 */
#include "TextFile.h"

#include "Charset.h"

#include <filesystem>
#include <fstream>

namespace GyrHyphen {

namespace {

// An exception list is a few thousand words; anything far larger is no exception list.
constexpr std::uintmax_t s_largestFile = 16 << 20;

ZuError unreadable(const UnicodeString& source, const UnicodeString& why)
{
    return ZuError(static_cast<std::uint32_t>(HyphenErrorCode::DictionaryUnreadable),
                   u"Cannot read the hyphenation exceptions '" + source + u"': " + why + u".", UnicodeString(), -1, -1,
                   source);
}

} // namespace

std::optional<ZuError> readTextFile(const std::string& path, const UnicodeString& source, UnicodeString& text)
{
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return unreadable(source, u"the file does not exist or is no file");
    if (size > s_largestFile)
        return unreadable(source, u"the file is too large");
    // The size found above is also the number of bytes demanded below, so a file that shrinks in
    // between fails the read instead of leaving zero bytes at the end of the text. An empty file
    // passes, as a read of no bytes succeeds.
    std::string bytes(size, '\0');
    std::ifstream stream(path, std::ios::binary);
    if (!stream || !stream.read(bytes.data(), std::streamsize(size)))
        return unreadable(source, u"the file cannot be read");
    if (!decodeUtf8(bytes, text))
        return unreadable(source, u"the file is not UTF-8 text");
    return std::nullopt;
}

} // namespace GyrHyphen
