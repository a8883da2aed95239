/*
 * Carries an error's code, message and position, and derives its severity from the code.
 * getErrorLevel is the one place that maps codes to levels. The UTF-8 text for what() is built on
 * first use and kept, so whatever changes the message must drop that copy.
 */
#include "common/ZuError.h"

#include <algorithm>
#include <array>

namespace ZuCommonNS {

namespace {

// Codes whose bits say fatal but that report a document fault formatting recovers from: a missing page master
// reference, an unusable flow map, a change bar without its end, an unsupported page number. They are queued as
// errors. The neighbouring 10242, 10244 and 10251 stay fatal: they end page making that would never finish.
constexpr std::array<std::uint32_t, 10> s_recoverableFatalCodes = {10241, 10243, 10246, 10247, 10248,
                                                                   10249, 10252, 10253, 10256, 14340};

} // namespace

ZuError::ZuError(std::uint32_t code, const UnicodeString& message, const UnicodeString& source, std::int32_t line,
                 std::int32_t column, const UnicodeString& uri)
    : m_code(code), m_line(line), m_column(column), m_message(message), m_source(source), m_uri(uri)
{
}

void ZuError::clear()
{
    m_code = 0;
    // -1 marks an unknown position; toString leaves out negative numbers.
    m_line = -1;
    m_column = -1;
    for (UnicodeString* text : {&m_message, &m_source, &m_uri})
        if (!text->isEmpty())
            *text = UnicodeString();
    m_what.clear();
}

ZuErrorLevel getErrorLevel(std::uint32_t code) noexcept
{
    // The list must be consulted before the level bits, which would call these codes fatal: 10241
    // returns error here, while 10242 goes on to the switch.
    if (std::find(s_recoverableFatalCodes.begin(), s_recoverableFatalCodes.end(), code) !=
        s_recoverableFatalCodes.end())
        return ZuErrorLevel::error;
    switch (code & ZuError::s_levelMask) {
    case 0x000:
        return ZuErrorLevel::fatal;
    case 0x200:
        return ZuErrorLevel::warning;
    case 0x380:
        return ZuErrorLevel::information;
    default:
        return ZuErrorLevel::error;
    }
}

void ZuError::setMessage(const UnicodeString& message)
{
    m_message = message;
    // Without this, what() would go on returning the former message.
    m_what.clear();
}

void ZuError::throwFatalError() const
{
    // Throws a copy whose type is ZuError, even when called on a derived object. Lesser levels
    // simply return.
    if (isFatal())
        throw *this;
}

const char16_t* ZuError::levelName(ZuErrorLevel level) noexcept
{
    switch (level) {
    case ZuErrorLevel::fatal:
        return u"fatal error";
    case ZuErrorLevel::warning:
        return u"warning";
    case ZuErrorLevel::information:
        return u"information";
    case ZuErrorLevel::error:
        break;
    }
    return u"error";
}

// Gives for example "a.fo:12:5: error 10241: text". A column is written only after a line, and
// unknown parts are left out with their colons.
UnicodeString ZuError::toString() const
{
    UnicodeString out;
    if (!m_uri.isEmpty())
        out.append(m_uri);
    if (m_line >= 0) {
        out.append(u':').append(UnicodeString::fromUTF8(std::to_string(m_line)));
        if (m_column >= 0)
            out.append(u':').append(UnicodeString::fromUTF8(std::to_string(m_column)));
    }
    if (!out.isEmpty())
        out.append(u": ");
    out.append(levelName(getLevel())).append(u' ').append(UnicodeString::fromUTF8(std::to_string(m_code)));
    out.append(u": ").append(m_message);
    return out;
}

const char* ZuError::what() const noexcept
{
    if (m_what.empty()) {
        try {
            std::string text;
            m_message.toUTF8String(text);
            // An empty message is replaced by the code, so the kept text is never empty and the
            // test above reliably means "not built yet".
            m_what = text.empty() ? std::string("error ") + std::to_string(m_code) : text;
        } catch (...) {
            // Building the text can run out of memory, and an exception leaving a noexcept
            // function would end the program.
            return "error";
        }
    }
    // The pointer is good only until the message is set, the error is cleared or the object is
    // gone.
    return m_what.c_str();
}

} // namespace ZuCommonNS
