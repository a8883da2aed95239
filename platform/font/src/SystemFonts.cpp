/*
 * Answers font lookups through fontconfig and keeps the loaded faces for the whole process. A
 * lookup first makes sure that the configuration is read, then locks the shared service, builds a
 * fontconfig pattern and reduces the font found to a file and face index, or to a family name.
 * Nearest-match lookups go through substitution and can return a close font, while name lookups
 * list the installed fonts and accept only an equal name. The file and index then go to loadFace,
 * which opens the face once and shares it.
 */
#include "SystemFonts.h"

#include "common/ZuStringUtil.h"
#include "font/FontTypes.h"

#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <tuple>
#include <unicode/uchar.h>
#include <utility>

namespace GyrFont::SystemFonts {

using ZuCommonNS::ZuError;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuUtil::toUtf8;
using ZuFontService_NS::FS_FontInfo;

namespace {

constexpr const char* s_configVariable = "KLQ70_64_FONT_CONFIGFILE";
// Once this many choices are stored, none is added or dropped: stored ones are still found, and a
// further one is matched again on every call.
constexpr std::size_t s_keptGenericChoices = 1024;

struct Service
{
    std::mutex lock; // fontconfig's objects are shared; every query holds this
    std::once_flag once;
    // Null until initialise has run, so a lookup must call that before it uses this.
    FcConfig* config = nullptr;
    std::vector<ZuError> errors;
    std::map<std::pair<std::string, int>, ZuPtr<FS_FontInfo>> faces;
    // The configuration's choice for a generic family, by family, language, weight and style: it stays the same
    // while the configuration does, and every font manager (one a formatter) asks it again for the same few.
    std::map<std::tuple<std::string, std::string, int, FontStyle>, std::optional<Match>> genericChoices;
    // Every character some installed font has, gathered on first use: a character outside it needs no search.
    FcCharSet* coverage = nullptr;

    // The configuration is this library's own (never the process's current one), so it is released at exit.
    ~Service()
    {
        // Both pointers stay null in a process that never needed them.
        if (coverage)
            FcCharSetDestroy(coverage);
        if (config)
            FcConfigDestroy(config);
    }
};

Service& service()
{
    static Service instance;
    return instance;
}

int fcSlant(FontStyle style)
{
    switch (style) {
    case FontStyle::Italic:
        return FC_SLANT_ITALIC;
    // Fontconfig has no backward slant, so Backslant asks for the oblique one.
    case FontStyle::Oblique:
    case FontStyle::Backslant:
        return FC_SLANT_OBLIQUE;
    case FontStyle::Normal:
        break;
    }
    return FC_SLANT_ROMAN;
}

// The caller owns the pattern and adds what it searches for, a family or a character set, before
// matching.
FcPattern* requestPattern(int weight, FontStyle style, const std::string& language)
{
    FcPattern* pattern = FcPatternCreate();
    // Fontconfig has a weight scale of its own: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, fcSlant(style));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Without a language the pattern says nothing of one here, and the substitutions may fill it
    // in.
    if (!language.empty())
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    return pattern;
}

std::optional<Match> matchOf(FcPattern* font)
{
    FcChar8* file = nullptr;
    int index = 0;
    // The string still belongs to the pattern. Match copies it, so callers may destroy the font
    // right afterwards.
    if (!font || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    // A font without an index leaves 0, the first face. The mask below turns 0x00020001, instance
    // 2 of face 1, into 1.
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // Variable fonts give named instances in the upper half of the index; the default instance is the face itself.
    return Match{reinterpret_cast<const char*>(file), index & 0xFFFF};
}

// Runs the configuration's substitutions and its best match. Called with the service locked.
FcPattern* bestMatch(Service& s, FcPattern* pattern)
{
    // The order matters: the configuration's rules edit the request first, then the defaults fill
    // what is still unset, and only a pattern prepared so may be matched.
    FcConfigSubstitute(s.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The result is a new pattern that the caller must destroy, apart from the request.
    return FcFontMatch(s.config, pattern, &result);
}

bool sameName(const FcChar8* a, const UnicodeString& b)
{
    UnicodeString left = UnicodeString::fromUTF8(reinterpret_cast<const char*>(a));
    // Case folding makes "LIBERATION SERIF" equal "Liberation Serif", but spaces still count.
    return left.caseCompare(b, U_FOLD_CASE_DEFAULT) == 0;
}

bool hasName(FcPattern* font, const char* object, const UnicodeString& name)
{
    FcChar8* value = nullptr;
    // A font can carry several names, such as one per language. The loop tries each until
    // fontconfig has no value at that position.
    for (int i = 0; FcPatternGetString(font, object, i, &value) == FcResultMatch; ++i)
        if (sameName(value, name))
            return true;
    return false;
}

} // namespace

// Lookups call this before they take the lock. The mutex is not recursive and is taken again
// inside, so a first call made under the lock would deadlock.
void initialise()
{
    Service& s = service();
    std::call_once(s.once, [&s] {
        std::lock_guard<std::mutex> guard(s.lock);
        const char* file = std::getenv(s_configVariable);
        // A variable that is set but empty counts as unset.
        if (file && *file) {
            FcConfig* config = FcConfigCreate();
            if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file), FcTrue) &&
                FcConfigBuildFonts(config)) {
                s.config = config;
            } else {
                // A configuration that fails is dropped whole and the error is kept for
                // takeErrors. The system's configuration is then loaded below, so lookups can
                // still go on.
                FcConfigDestroy(config);
                UnicodeString path = UnicodeString::fromUTF8(file);
                s.errors.emplace_back(std::uint32_t(FontErrorCode::ConfigUnusable),
                                      UnicodeString(u"Cannot use font configuration: ") + path);
            }
        }
        if (!s.config)
            s.config = FcInitLoadConfigAndFonts();
    });
}

std::vector<ZuError> takeErrors()
{
    Service& s = service();
    std::lock_guard<std::mutex> guard(s.lock);
    // The exchange leaves an empty list, so each error is handed out once.
    return std::exchange(s.errors, {});
}

std::optional<Match> matchFamily(const UnicodeString& family, int weight, FontStyle style)
{
    initialise();
    Service& s = service();
    std::lock_guard<std::mutex> guard(s.lock);
    FcPattern* pattern = requestPattern(weight, style, std::string());
    std::string name = toUtf8(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPattern* font = bestMatch(s, pattern);
    FcPatternDestroy(pattern);
    // The configuration always answers something; only a face of the asked family counts.
    std::optional<Match> match;
    // This also turns down a substitute that the configuration names for the family: if it maps
    // Arial to Liberation Sans, asking for Arial gives none unless the font found bears that name
    // too.
    if (font && hasName(font, FC_FAMILY, family))
        match = matchOf(font);
    FcPatternDestroy(font);
    return match;
}

std::optional<Match> matchGeneric(const UnicodeString& generic, const std::string& language, int weight,
                                  FontStyle style)
{
    initialise();
    Service& s = service();
    std::lock_guard<std::mutex> guard(s.lock);
    std::string name = toUtf8(generic);
    auto key = std::make_tuple(name, language, weight, style);
    // A stored empty choice is an answer as well and is returned without a new search.
    if (const auto known = s.genericChoices.find(key); known != s.genericChoices.end())
        return known->second;
    FcPattern* pattern = requestPattern(weight, style, language);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPattern* font = bestMatch(s, pattern);
    FcPatternDestroy(pattern);
    // The name is not compared here, because a generic such as "serif" is meant to resolve to a
    // font of another name.
    std::optional<Match> match = matchOf(font);
    FcPatternDestroy(font);
    // A document may name any number of families; past the bound the choices are made afresh.
    if (s.genericChoices.size() < s_keptGenericChoices)
        s.genericChoices.emplace(std::move(key), match);
    return match;
}

// The union of the installed fonts' characters. Called with the service locked.
const FcCharSet* installedCoverage(Service& s)
{
    if (s.coverage)
        return s.coverage;
    s.coverage = FcCharSetCreate();
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
    // The empty pattern selects every font, and the object set limits what is listed to the
    // character sets.
    FcFontSet* fonts = FcFontList(s.config, all, objects);
    // This points into a listed font, so it must be merged before the font set is destroyed.
    FcCharSet* coverage = nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i)
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &coverage) == FcResultMatch)
            FcCharSetMerge(s.coverage, coverage, nullptr);
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    return s.coverage;
}

std::optional<Match> matchCharacter(UChar32 ch, const std::string& language, int weight, FontStyle style)
{
    initialise();
    Service& s = service();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!FcCharSetHasChar(installedCoverage(s), FcChar32(ch)))
        return std::nullopt;
    FcPattern* pattern = requestPattern(weight, style, language);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, FcChar32(ch));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    // The pattern holds its own reference, so only ours is given up.
    FcCharSetDestroy(wanted);
    FcConfigSubstitute(s.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse keeps the whole list, closest font first, without trimming fonts that add no new
    // characters.
    FcFontSet* sorted = FcFontSort(s.config, pattern, FcFalse, nullptr, &result);
    std::optional<Match> match;
    for (int i = 0; sorted && i < sorted->nfont && !match; ++i) {
        FcCharSet* coverage = nullptr;
        // The character set in the request only influences the order, so each font is checked, and
        // the first that has the character wins.
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &coverage) == FcResultMatch &&
            FcCharSetHasChar(coverage, FcChar32(ch)))
            match = matchOf(sorted->fonts[i]);
    }
    if (sorted)
        FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return match;
}

std::optional<Match> matchFaceName(const UnicodeString& name)
{
    initialise();
    Service& s = service();
    std::lock_guard<std::mutex> guard(s.lock);
    std::string text = toUtf8(name);
    std::optional<Match> match;
    // The full name is tried first. "LiberationSerif-Bold" typically finds nothing there and is
    // found as a PostScript name in the second round.
    for (const char* object : {FC_FULLNAME, FC_POSTSCRIPT_NAME}) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8*>(text.c_str()));
        // A listed font carries only the objects asked for, so the name must be among them for
        // hasName to read it.
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, object, nullptr);
        FcFontSet* fonts = FcFontList(s.config, pattern, objects);
        for (int i = 0; fonts && i < fonts->nfont && !match; ++i)
            if (hasName(fonts->fonts[i], object, name))
                match = matchOf(fonts->fonts[i]);
        if (fonts)
            FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        if (match)
            break;
    }
    return match;
}

UnicodeString findFamilyByName(const UnicodeString& name)
{
    initialise();
    Service& s = service();
    std::lock_guard<std::mutex> guard(s.lock);
    std::string text = toUtf8(name);
    // Empty also means not found yet, which keeps both loops going.
    UnicodeString family;
    for (const char* object : {FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME}) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8*>(text.c_str()));
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, object, nullptr);
        FcFontSet* fonts = FcFontList(s.config, pattern, objects);
        FcChar8* value = nullptr;
        // The first family name of the font is returned in its own spelling, so "liberation serif"
        // gives "Liberation Serif".
        for (int i = 0; fonts && i < fonts->nfont && family.isEmpty(); ++i)
            if (hasName(fonts->fonts[i], object, name) &&
                FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &value) == FcResultMatch)
                family = UnicodeString::fromUTF8(reinterpret_cast<const char*>(value));
        if (fonts)
            FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        if (!family.isEmpty())
            break;
    }
    return family;
}

ZuPtr<FS_FontInfo> loadFace(const Match& match, ZuError& error)
{
    Service& s = service();
    auto key = std::make_pair(match.file, match.index);
    {
        // The lock is held only for the search, so other threads can go on while the file is
        // opened.
        std::lock_guard<std::mutex> guard(s.lock);
        auto found = s.faces.find(key);
        if (found != s.faces.end())
            return found->second;
    }
    ZuPtr<FS_FontInfo> face = FS_FontInfo::open(UnicodeString::fromUTF8(match.file), match.index, error);
    // A failure is not stored, so the next call tries the file again.
    if (!face)
        return nullptr;
    std::lock_guard<std::mutex> guard(s.lock);
    // If two threads opened the same face, emplace keeps the first one stored and both callers get
    // that one.
    return s.faces.emplace(key, face).first->second;
}

} // namespace GyrFont::SystemFonts

namespace ZuFontService_NS {

// Works without the service or its lock. A path from the variable is returned as it stands,
// without a check that the file exists.
UnicodeString FS_GetFontConfigPath(const char* environmentVariable, bool systemDefault)
{
    const char* file = environmentVariable ? std::getenv(environmentVariable) : nullptr;
    if (file && *file)
        return UnicodeString::fromUTF8(file);
    if (!systemDefault)
        return UnicodeString();
    // A null name asks fontconfig for its default configuration file. The path is copied into the
    // result before it is freed.
    FcChar8* path = FcConfigFilename(nullptr);
    UnicodeString result = path ? UnicodeString::fromUTF8(reinterpret_cast<const char*>(path)) : UnicodeString();
    FcStrFree(path);
    return result;
}

} // namespace ZuFontService_NS
