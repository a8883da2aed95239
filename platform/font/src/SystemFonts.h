// The installed fonts, as the system's font configuration knows them, and the process-wide cache of loaded faces.
#pragma once

#include "common/ZuError.h"
#include "common/ZuPtr.h"
#include "font/FS_FontInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace GyrFont::SystemFonts {

struct Match
{
    std::string file;
    int index = 0;
};

// Reads the font configuration once (the file named by the environment variable when set).
void initialise();
// The errors met while reading the configuration, taken out of the service.
std::vector<ZuCommonNS::ZuError> takeErrors();

// The installed face of `family` closest to the weight and style; none when no installed family has that name.
std::optional<Match> matchFamily(const UnicodeString& family, int weight, FontStyle style);
// The face the configuration chooses for a generic family name in a language.
std::optional<Match> matchGeneric(const UnicodeString& generic, const std::string& language, int weight,
                                  FontStyle style);
// The best installed face that has the character.
std::optional<Match> matchCharacter(UChar32 ch, const std::string& language, int weight, FontStyle style);
// The installed face of a full or PostScript name ("Liberation Serif Bold", "LiberationSerif-Bold").
std::optional<Match> matchFaceName(const UnicodeString& name);
// The family of an installed face named by its family, full or PostScript name; empty when there is none.
UnicodeString findFamilyByName(const UnicodeString& name);

// The loaded face of a file, shared by every manager; null with `error` filled when the file does not load.
ZuCommonNS::ZuPtr<ZuFontService_NS::FS_FontInfo> loadFace(const Match& match, ZuCommonNS::ZuError& error);

} // namespace GyrFont::SystemFonts
