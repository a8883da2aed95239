// Helpers of the hyphenation tests: a folder of pattern files of its own for each test, a listener that keeps what
// it hears, and a way to show points as hyphens.
#pragma once

#include "TestFolder.h"
#include "Utf8.h"
#include "hyphen/QmHyphenatorBase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrHyphen::testing {

namespace fs = std::filesystem;

inline UnicodeString u(const std::string& text)
{
    return UnicodeString::fromUTF8(text);
}

// Collects the errors of the listener; give `&heard` as the context.
struct Heard
{
    std::vector<ZuError> errors;
    bool stop = false;

    static bool listen(const ZuError& error, void* context)
    {
        auto* heard = static_cast<Heard*>(context);
        heard->errors.push_back(error);
        return heard->stop;
    }
    std::vector<std::uint32_t> codes() const
    {
        std::vector<std::uint32_t> result;
        for (const ZuError& error : errors)
            result.push_back(error.getCode());
        return result;
    }
};

inline constexpr std::uint32_t code(HyphenErrorCode c)
{
    return static_cast<std::uint32_t>(c);
}

class DictionaryFolder : public TestFolder
{
protected:
    fs::path write(const std::string& name, const std::string& bytes) const { return writeFile(name, bytes); }
    UnicodeString folderPath() const { return u(m_folder.string()); }
};

// The text with a hyphen at each point that getHyphenatePosition finds.
inline std::string hyphenated(const QmHyphenatorBase& hyphenator, const HyphenationEngine* engine,
                              const std::string& text, const HyphenationLimits& limits = {},
                              const QmHyphenationDic* dictionary = nullptr)
{
    UnicodeString source = u(text);
    std::vector<HyphenatePosition> positions;
    hyphenator.getHyphenatePosition(engine, source, limits, positions, dictionary);
    UnicodeString result;
    int last = 0;
    for (const HyphenatePosition& position : positions) {
        result += UnicodeString(source, last, position.point() - last) + u"-";
        last = position.point();
    }
    result += UnicodeString(source, last);
    return utf8(result);
}

} // namespace GyrHyphen::testing
