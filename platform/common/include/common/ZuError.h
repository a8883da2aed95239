// An error or warning: a code, its message and where it happened.
//
// The level of a code is in its bits, `code & 0x380`: 0x380 information, 0x200 warning, 0x300 error, 0 fatal. A
// fatal error is thrown as a ZuError; the others are queued and reported. A few codes are queued as errors despite
// their bits: they report a document fault from which formatting recovers. Level bits that name no level (0x080,
// 0x100, 0x180, 0x280) are taken as errors. Code 0 means "no error": an empty ZuError.
#pragma once

#include "common/ZuDefs.h"

#include <exception>
#include <string>

namespace ZuCommonNS {

enum class ZuErrorLevel : std::uint16_t
{
    fatal = 0x000,
    warning = 0x200,
    error = 0x300,
    information = 0x380,
};

// The level of a code: its bits, save for the few codes queued as errors despite them. Level 0 is fatal: an
// issuer that finds it throws its error in place of queuing it.
ZuErrorLevel getErrorLevel(std::uint32_t code) noexcept;

class ZuError : public std::exception
{
public:
    static constexpr std::uint32_t s_levelMask = 0x380;

    ZuError() = default;
    ZuError(std::uint32_t code, const UnicodeString& message, const UnicodeString& source = UnicodeString(),
            std::int32_t line = -1, std::int32_t column = -1, const UnicodeString& uri = UnicodeString());

    static ZuErrorLevel levelOf(std::uint32_t code) noexcept { return getErrorLevel(code); }
    static bool isFatalCode(std::uint32_t code) noexcept { return code != 0 && levelOf(code) == ZuErrorLevel::fatal; }

    bool isEmpty() const noexcept { return m_code == 0; }
    std::uint32_t getCode() const noexcept { return m_code; }
    ZuErrorLevel getLevel() const noexcept { return levelOf(m_code); }
    bool isFatal() const noexcept { return isFatalCode(m_code); }
    bool isWarning() const noexcept { return getLevel() == ZuErrorLevel::warning; }
    bool isInformation() const noexcept { return getLevel() == ZuErrorLevel::information; }

    const UnicodeString& getMessage() const noexcept { return m_message; }
    const UnicodeString& getSource() const noexcept { return m_source; }
    std::int32_t getLineNumber() const noexcept { return m_line; }
    std::int32_t getColumnNumber() const noexcept { return m_column; }
    const UnicodeString& getUri() const noexcept { return m_uri; }

    // Makes this an empty error again, as a default one is, without making one: a call that reports through an
    // error it is handed clears it first, and some are made for every word.
    void clear();

    void setCode(std::uint32_t code) noexcept { m_code = code; }
    void setMessage(const UnicodeString& message);
    void setSource(const UnicodeString& source) { m_source = source; }
    void setPosition(std::int32_t line, std::int32_t column) noexcept { m_line = line, m_column = column; }
    void setUri(const UnicodeString& uri) { m_uri = uri; }

    // Throws this error when its code is fatal; returns otherwise.
    void throwFatalError() const;

    // "uri:line:column: warning 10754: message", leaving out the parts that are unknown.
    UnicodeString toString() const;
    // The level's word: "fatal error", "error", "warning", "information".
    static const char16_t* levelName(ZuErrorLevel level) noexcept;

    // The message as UTF-8, for std::exception.
    const char* what() const noexcept override;

private:
    std::uint32_t m_code = 0;
    std::int32_t m_line = -1;
    std::int32_t m_column = -1;
    UnicodeString m_message;
    UnicodeString m_source;
    UnicodeString m_uri;
    mutable std::string m_what; // what(), made on first use
};

} // namespace ZuCommonNS
