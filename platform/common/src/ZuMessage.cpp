/*
 * Fills the {N} placeholders of m_pattern: both format overloads gather their arguments into one
 * array, and formatArgs copies the pattern in a single pass, replacing as it goes.
 */
#include "common/ZuMessage.h"

#include <vector>

namespace ZuCommonNS {

UnicodeString ZuMessage::format(const UnicodeString& arg0, const UnicodeString& arg1, const UnicodeString& arg2) const
{
    const UnicodeString args[3] = {arg0, arg1, arg2};
    return formatArgs(args, 3);
}

UnicodeString ZuMessage::format(std::initializer_list<UnicodeString> args) const
{
    const std::vector<UnicodeString> list(args);
    return formatArgs(list.data(), static_cast<int>(list.size()));
}

UnicodeString ZuMessage::formatArgs(const UnicodeString* args, int count) const
{
    UnicodeString out;
    const std::int32_t n = m_pattern.length();
    bool quoted = false;
    for (std::int32_t i = 0; i < n; ++i) {
        const char16_t c = m_pattern.charAt(i);
        // Two apostrophes give one, inside quoted text too. A single one is dropped and switches
        // quoting, so '{0}' comes out as {0}.
        if (c == u'\'') {
            if (i + 1 < n && m_pattern.charAt(i + 1) == u'\'') {
                out.append(u'\'');
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        if (c == u'{' && !quoted) {
            // {N} with N a decimal index.
            std::int32_t j = i + 1;
            int index = 0;
            // Stopping at 1000 keeps index from overflowing: {12345} stops before the 5, finds no
            // brace there and stays as text.
            while (j < n && m_pattern.charAt(j) >= u'0' && m_pattern.charAt(j) <= u'9' && index < 1000)
                index = index * 10 + (m_pattern.charAt(j++) - u'0');
            if (j > i + 1 && j < n && m_pattern.charAt(j) == u'}') {
                if (index < count) {
                    out.append(args[index]);
                    i = j;
                    continue;
                }
                // With one argument {1} and {2} vanish, while {3} is copied as it stands.
                if (index < 3) { // a known placeholder without its argument
                    i = j;
                    continue;
                }
            }
        }
        out.append(c);
    }
    return out;
}

} // namespace ZuCommonNS
