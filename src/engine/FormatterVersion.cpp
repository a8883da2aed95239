// The engine's version and the generator text it writes into the files it saves.
#include "engine/Formatter.h"

namespace GyrEngine {

namespace {

// Build settings of this engine.
constexpr const char* s_productName = "Gyr";
constexpr const char* s_versionText = "7.0";
constexpr const char* s_releaseText = "R0";
constexpr const char* s_versionComponents = "7,0,0,0";
constexpr const char* s_platformText = "Linux x86-64";
constexpr const char* s_noticeText = "layout engine";

} // namespace

const char* Formatter::getVersionText()
{
    return s_versionComponents;
}

UnicodeString Formatter::getGenerator()
{
    std::string text = std::string(s_productName) + " " + s_versionText + " " + s_releaseText + " (" +
                       s_versionComponents + ") for " + s_platformText + " " + s_noticeText;
    return UnicodeString::fromUTF8(text);
}

} // namespace GyrEngine
