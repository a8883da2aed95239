// Choosing a font: the families of the request in order, then, for a character they lack and as far as the fallback
// level allows, the generic families of the script, the default family and any installed font that has it.
#include "FontManagerState.h"
#include "SystemFonts.h"
#include "common/ZuValue.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace GyrFont {

using ZuCommonNS::ZuError;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuScopedLock;
using ZuCommonNS::ZuValue;
using ZuFontService_NS::FS_FontInfo;

namespace {

// The language whose fonts suit a script when the text names none.
std::string languageFor(UScriptCode script, const icu::Locale& lang)
{
    std::string language = lang.getLanguage();
    if (!language.empty()) {
        // Chinese fonts differ by region.
        if (language == "zh" && *lang.getCountry())
            language += std::string("-") + lang.getCountry();
        return language;
    }
    switch (script) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
    case USCRIPT_JAPANESE:
        return "ja";
    case USCRIPT_HANGUL:
    case USCRIPT_KOREAN:
        return "ko";
    case USCRIPT_SIMPLIFIED_HAN:
        return "zh-cn";
    case USCRIPT_TRADITIONAL_HAN:
        return "zh-tw";
    case USCRIPT_ARABIC:
        return "ar";
    case USCRIPT_HEBREW:
        return "he";
    case USCRIPT_THAI:
        return "th";
    case USCRIPT_DEVANAGARI:
        return "hi";
    case USCRIPT_CYRILLIC:
        return "ru";
    case USCRIPT_GREEK:
        return "el";
    default:
        return std::string();
    }
}

// How near a registered face comes to a request: style first, then weight.
int distance(const AddedFace& face, int weight, FontStyle style)
{
    return (face.style == style ? 0 : 10000) + std::abs(face.weight - weight);
}

} // namespace

class QmFontManager::Selection
{
public:
    Selection(QmFontManager& manager, const SelectionRequest& request)
        : m_manager(manager), m_state(*manager.m_state), m_request(request),
          m_checkCharacter(request.ch != s_noCharacter && (request.level >= FallbackFamilies || request.strictCoverage))
    {
    }

    // Called with the manager locked.
    QmFont* run()
    {
        ZuPtr<FS_FontInfo> primary;
        if (ZuPtr<FS_FontInfo> face = fromFamilyList(m_request.family, &primary))
            return font(face);
        if (m_checkCharacter && m_request.level >= FallbackGeneric) {
            if (ZuPtr<FS_FontInfo> face = fromGenericFamilies())
                return font(face);
        }
        if (m_checkCharacter && m_request.level >= FallbackFull) {
            if (ZuPtr<FS_FontInfo> face = anyInstalledFace())
                return font(face);
        }
        if (primary)
            return font(primary);
        if (m_request.exactFamily)
            return nullptr;
        // The stand-in is the first face of the default list that exists, whether or not it covers the character.
        // The face that covers it is kept until the end too, as clang's analyzer cannot tell that it may be the
        // stand-in itself, held twice.
        ZuPtr<FS_FontInfo> stand;
        const ZuPtr<FS_FontInfo> covering = fromFamilyList(m_state.options.defaultFamily, &stand);
        if (!stand)
            stand = systemGeneric(0);
        return font(stand);
    }

private:
    bool covers(const ZuPtr<FS_FontInfo>& face) const
    {
        return face && (!m_checkCharacter || face->hasGlyph(m_request.ch));
    }

    QmFont* font(const ZuPtr<FS_FontInfo>& face) { return m_state.fontFor(&m_manager, face, m_request.spec); }

    // The first face of the list that covers the character (or, with no character to check, the first that exists);
    // `primary`, where given, receives the first face that exists.
    ZuPtr<FS_FontInfo> fromFamilyList(const UnicodeString& list, ZuPtr<FS_FontInfo>* primary = nullptr)
    {
        for (const FamilyName& name : splitFamilyList(list)) {
            int generic = name.quoted ? -1 : State::genericIndex(name.name);
            ZuPtr<FS_FontInfo> face = generic >= 0 ? fromGeneric(generic) : fromFamily(name.name);
            if (!face)
                continue;
            if (primary && !*primary)
                *primary = face;
            if (!m_checkCharacter || covers(face))
                return face;
        }
        return nullptr;
    }

    ZuPtr<FS_FontInfo> fromGeneric(int generic)
    {
        UnicodeString family = m_state.genericFamily(generic, m_request.script);
        if (!family.isEmpty()) {
            for (const FamilyName& name : splitFamilyList(family))
                if (ZuPtr<FS_FontInfo> face = fromFamily(name.name))
                    return face;
        }
        return systemGeneric(generic);
    }

    // The fonts documents added (this manager's, then its bases'), then the installed ones.
    ZuPtr<FS_FontInfo> fromFamily(const UnicodeString& family)
    {
        UnicodeString key = familyKey(family);
        for (QmFontManager* manager = &m_manager; manager; manager = manager->m_base.get()) {
            ZuScopedLock guard(manager->m_lock);
            const AddedFace* best = nullptr;
            for (const AddedFace& added : manager->m_state->added)
                if (added.familyKey == key &&
                    (!best || distance(added, m_request.spec.weight, m_request.spec.style) <
                                  distance(*best, m_request.spec.weight, m_request.spec.style)))
                    best = &added;
            if (best)
                return best->face;
        }
        // A family name, else the full or PostScript name of one face (as a font-face's local() gives it).
        return systemFace(UnicodeString(u"f:") + key, [&] {
            std::optional<SystemFonts::Match> match =
                SystemFonts::matchFamily(family, m_request.spec.weight, m_request.spec.style);
            return match ? match : SystemFonts::matchFaceName(family);
        });
    }

    ZuPtr<FS_FontInfo> systemGeneric(int generic)
    {
        // The sixth generic family names the families of last resort; the system has no such alias.
        if (generic >= 5)
            return nullptr;
        UnicodeString key =
            UnicodeString(u"g:") + State::s_genericNames[generic] + u":" + UnicodeString::fromUTF8(m_request.language);
        return systemFace(key, [&] {
            return SystemFonts::matchGeneric(State::s_genericNames[generic], m_request.language, m_request.spec.weight,
                                             m_request.spec.style);
        });
    }

    // The generic families set for the script, then the default family, then the system's own serif and sans-serif
    // faces for the language.
    ZuPtr<FS_FontInfo> fromGenericFamilies()
    {
        for (int generic = 0; generic < int(std::size(State::s_genericNames)); ++generic) {
            UnicodeString family = m_state.genericFamily(generic, m_request.script);
            if (!family.isEmpty())
                if (ZuPtr<FS_FontInfo> face = fromFamilyList(family))
                    return face;
        }
        if (ZuPtr<FS_FontInfo> face = fromFamilyList(m_state.options.defaultFamily))
            return face;
        for (int generic : {0, 1})
            if (ZuPtr<FS_FontInfo> face = systemGeneric(generic); covers(face))
                return face;
        return nullptr;
    }

    ZuPtr<FS_FontInfo> anyInstalledFace()
    {
        UnicodeString group = UnicodeString::fromUTF8(m_request.language) + u":" +
                              UnicodeString::fromUTF8(std::to_string(m_request.spec.weight)) + u":" +
                              char16_t(u'0' + int(m_request.spec.style));
        std::vector<ZuPtr<FS_FontInfo>>& found = m_state.fallbackFaces[group];
        for (const ZuPtr<FS_FontInfo>& face : found)
            if (face->hasGlyph(m_request.ch))
                return face;
        UnicodeString key = UnicodeString(u"c:") + UnicodeString::fromUTF8(m_request.language) + u":";
        key.append(m_request.ch);
        ZuPtr<FS_FontInfo> face = systemFace(key, [&] {
            return SystemFonts::matchCharacter(m_request.ch, m_request.language, m_request.spec.weight,
                                               m_request.spec.style);
        });
        if (face && std::find(found.begin(), found.end(), face) == found.end())
            found.push_back(face);
        return face;
    }

    // An installed face found by `query`, remembered under `key` with the weight and style, null included.
    template <class Query> ZuPtr<FS_FontInfo> systemFace(UnicodeString key, Query query)
    {
        key.append(u':').append(UnicodeString::fromUTF8(std::to_string(m_request.spec.weight)));
        key.append(u':').append(char16_t(u'0' + int(m_request.spec.style)));
        auto found = m_state.systemFaces.find(key);
        if (found != m_state.systemFaces.end())
            return found->second;
        ZuPtr<FS_FontInfo> face;
        if (std::optional<SystemFonts::Match> match = query()) {
            ZuError error;
            face = SystemFonts::loadFace(*match, error);
            if (!face)
                m_state.errors.push_back(error);
        }
        m_state.systemFaces.emplace(key, face);
        return face;
    }

    QmFontManager& m_manager;
    State& m_state;
    const SelectionRequest& m_request;
    bool m_checkCharacter;
};

QmFont* QmFontManager::selectFontEx(const UnicodeString& family, int writingMode, ZuCommonNS::ZuScript script,
                                    const icu::Locale& lang, UChar32 ch, FallbackLevel level, int weight, ZuName style,
                                    const ZuValue& stretch, ZuName variant, bool strictCoverage)
{
    SelectionRequest request;
    request.family = family;
    request.script = script.toICU();
    request.language = languageFor(request.script, lang);
    request.ch = ch < 0 || ch > 0x10FFFF ? s_noCharacter : ch;
    request.level = level;
    request.spec = {weight > 0 ? weight : 400, FontStyle(name2style(style)), getFontStretchRatio(stretch),
                    (writingMode & 2) != 0};
    request.strictCoverage = strictCoverage;
    // The variant selects no other faces. A character is part of the request only where coverage is checked.
    (void)variant;
    if (level < FallbackFamilies && !strictCoverage)
        request.ch = s_noCharacter;

    followBase();
    ZuScopedLock guard(m_lock);
    auto found = m_state->selections.find(request);
    if (found != m_state->selections.end())
        return found->second;
    QmFont* font = Selection(*this, request).run();
    if (m_state->selections.size() >= State::s_selectionCacheSize)
        m_state->forgetSelections();
    m_state->selections.emplace(std::move(request), font);
    return font;
}

QmFont* QmFontManager::createFont(const UnicodeString& family, int weight, int style, int writingMode,
                                  const ZuValue& stretch, bool exactFamily)
{
    UnicodeString name(family);
    name.trim();
    bool vertical = (writingMode & 2) != 0;
    // A vertical font's name may come back as a family.
    if (name.startsWith(u"@")) {
        name.remove(0, 1);
        vertical = true;
    }
    SelectionRequest request;
    request.family = name;
    request.spec = {weight > 0 ? weight : 400, styleOf(style), getFontStretchRatio(stretch), vertical};
    request.exactFamily = exactFamily;
    if (exactFamily && splitFamilyList(name).empty())
        return nullptr;
    ZuScopedLock guard(m_lock);
    return Selection(*this, request).run();
}

} // namespace GyrFont
