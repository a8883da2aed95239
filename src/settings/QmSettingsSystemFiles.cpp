// The report of the installation and configuration files in use.
#include "font/FontTypes.h"
#include "font/QmFontManager.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace {

const UnicodeString s_engineLibrary(u"libGyrEngine.so");

// Angle brackets mark a file or folder that was not found: a missing `/a/html.css` is reported as
// `</a/html.css>`.
UnicodeString bracketedUnless(bool exists, const UnicodeString& path)
{
    return exists ? path : UnicodeString(u"<") + path + u">";
}

} // namespace

// The option-setting line is left out when no file was given, and the font-config line when no
// path is known. The hyphenation and CSS lines are always written.
UnicodeString QmSettings::getSystemFiles(const ZuUri& optionFile) const
{
    UnicodeString report;
    auto line = [&](const char16_t* label, const UnicodeString& path) { report += label + path + u"\n"; };

    if (!optionFile.isEmpty())
        line(u"option setting: ", bracketedUnless(optionFile.isFileExists(), optionFile.getLocalPath()));

    const GyrFont::QmFontManager* fonts = getFontManager();
    UnicodeString fontConfig = fonts ? fonts->getFontConfigPath() : UnicodeString();
    // The font manager's own path is reported as it stands, with no look at the disk. Without a
    // manager, or when its path is empty, the font service is asked instead, and that answer is
    // always bracketed.
    if (!fontConfig.isEmpty()) {
        line(u"font-config: ", fontConfig);
    } else {
        fontConfig = ZuFontService_NS::FS_GetFontConfigPath("KLQ70_64_FONT_CONFIGFILE", true);
        if (!fontConfig.isEmpty())
            line(u"font-config: ", bracketedUnless(false, fontConfig));
    }

    UnicodeString dictionaries = getHyphenDicPath();
    ZuUri dictionaryFolder =
        dictionaries.isEmpty() ? ZuUri::getModuleUri(s_engineLibrary, u"hyphenation") : ZuUri(dictionaries);
    UnicodeString folder = ZuUri::toDirectory(dictionaryFolder.getLocalPath(), u'/');
    line(u"hyphenation dict: ", bracketedUnless(ZuUri(folder).isFileExists(), folder));

    const FormatterSettings* formatter = getFormatterSettings();
    ZuUri css = formatter ? formatter->getDefaultHtmlCss() : ZuUri();
    // Missing formatter settings and an unset style sheet both arrive here as an empty URI, so
    // both fall back to the engine's `html.css`.
    if (css.isEmpty())
        css = ZuUri::getModuleUri(s_engineLibrary, u"html.css");
    line(u"default html css: ", bracketedUnless(css.isFileExists(), css.getLocalPath()));
    return report;
}

} // namespace GyrEngine
