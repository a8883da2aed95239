// The version check of a run: the engine's version against the one a document requires.
#include "engine/FormatterRun.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace GyrEngine {

using icu::UnicodeString;

int getVersionsInfo(const char* text, int* version)
{
    for (int i = 0; i < 4; ++i)
        version[i] = 0;
    int count = 0;
    const char* p = text;
    for (;;) {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (!*p || !std::isdigit(static_cast<unsigned char>(*p)))
            break;
        unsigned long number = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            // A component too long for an int saturates rather than wrapping into a smaller version.
            number = std::min<unsigned long>(number * 10 + static_cast<unsigned long>(*p - '0'), 0x7FFFFFFF);
            ++p;
        }
        version[count++] = static_cast<int>(number);
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        char separator = *p;
        if (separator)
            ++p;
        if ((separator != ',' && separator != '.') || count >= 4)
            break;
    }
    return count > 0 ? count - 1 : 0;
}

UnicodeString refusedVersion(const char* engineVersion, const UnicodeString& required)
{
    std::string requiredText;
    required.toUTF8String(requiredText);
    int engine[4];
    int wanted[4];
    getVersionsInfo(engineVersion, engine);
    int last = getVersionsInfo(requiredText.c_str(), wanted);
    for (int i = 0; i < 4; ++i) {
        if (wanted[i] < engine[i])
            return UnicodeString();
        if (wanted[i] > engine[i]) {
            std::string text = std::to_string(wanted[0]);
            for (int j = 1; j <= last; ++j) {
                text += '.';
                text += std::to_string(wanted[j]);
            }
            return UnicodeString::fromUTF8(text);
        }
    }
    return UnicodeString();
}

} // namespace GyrEngine
