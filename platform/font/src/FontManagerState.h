// What a font manager keeps: its options, the fonts documents added, the fonts it made and its caches.
#pragma once

#include "FontText.h"
#include "KeptWords.h"
#include "font/QmFontManager.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace GyrFont {

// A font registered by a document under a family name of its choosing.
struct AddedFace
{
    UnicodeString familyKey;
    int weight = 400;
    FontStyle style = FontStyle::Normal;
    ZuCommonNS::ZuPtr<ZuFontService_NS::FS_FontInfo> face;
};

// The options a manager copies from its base and writes to its option element.
struct FontOptions
{
    UnicodeString defaultFamily = u"serif";
    // (generic index, script code) to family list; USCRIPT_INVALID_CODE holds the families for any script.
    std::map<std::pair<int, int>, UnicodeString> generics;
    int missingGlyphLevel = 2;
    int fallbackGlyphLevel = 0;
    int emulatedSmallCapsLevel = 1;
    int emulatedItalicLevel = 1;
    bool reportEveryTime = false;
    bool glyphFallback = true;
    int fallbackSetting = 0;
    UnicodeString fontConfigPath;
    UnicodeString barcodeTextFont;
};

inline constexpr UChar32 s_noCharacter = 0xFFFF;

// A style given as an integer by a caller; a number that names no style is normal.
inline FontStyle styleOf(int style)
{
    return style >= int(FontStyle::Normal) && style <= int(FontStyle::Backslant) ? FontStyle(style) : FontStyle::Normal;
}

// A request for a font, and the key under which its answer is cached: `ch` is s_noCharacter unless the selection
// checks coverage, so requests that differ only in a character that is not checked share one answer.
struct SelectionRequest
{
    UnicodeString family;
    UScriptCode script = USCRIPT_INVALID_CODE;
    std::string language;
    UChar32 ch = s_noCharacter;
    QmFontManager::FallbackLevel level = QmFontManager::FallbackNone;
    QmFont::Spec spec;
    bool strictCoverage = false;
    bool exactFamily = false; // no stand-in for a family that does not exist

    friend bool operator==(const SelectionRequest&, const SelectionRequest&) = default;
};

struct SelectionRequestHash
{
    std::size_t operator()(const SelectionRequest& r) const noexcept
    {
        std::size_t h = std::size_t(r.family.hashCode());
        for (std::size_t part :
             {std::size_t(r.script), std::hash<std::string>()(r.language), std::size_t(r.ch), std::size_t(r.level),
              std::size_t(r.spec.weight), std::size_t(r.spec.style), std::hash<float>()(r.spec.stretch),
              std::size_t(r.spec.vertical), std::size_t(r.strictCoverage), std::size_t(r.exactFamily)})
            h = h * 1000003u ^ part;
        return h;
    }
};

struct PairHash
{
    template <class A, class B> std::size_t operator()(const std::pair<A, B>& p) const noexcept
    {
        return std::hash<A>()(p.first) * 31 + std::hash<B>()(p.second);
    }
};

struct QmFontManager::State
{
    // The generic family names, in the order script-font declarations list them.
    static const char16_t* const s_genericNames[6];
    static int genericIndex(const UnicodeString& name);

    struct FontKey
    {
        const ZuFontService_NS::FS_FontInfo* face;
        int weight;
        int style;
        float stretch;
        bool vertical;
        friend bool operator==(const FontKey&, const FontKey&) = default;
    };
    struct FontKeyHash
    {
        std::size_t operator()(const FontKey& k) const noexcept
        {
            return std::hash<const void*>()(k.face) ^ (std::size_t(k.weight) << 8) ^ (std::size_t(k.style) << 20) ^
                   std::hash<float>()(k.stretch) ^ (k.vertical ? 0x9E3779B9u : 0u);
        }
    };
    struct TextHash
    {
        std::size_t operator()(const UnicodeString& text) const noexcept { return std::size_t(text.hashCode()); }
    };

    // Selections are cached by the whole request written as one text; the cache starts afresh when full.
    static constexpr std::size_t s_selectionCacheSize = 20000;

    FontOptions options;
    std::vector<AddedFace> added;
    std::unordered_map<FontKey, ZuCommonNS::ZuPtr<QmFont>, FontKeyHash> fonts;
    // The words the fonts above shaped, kept under one bound for all of them.
    std::shared_ptr<KeptWords> keptWords = std::make_shared<KeptWords>();
    std::unordered_map<SelectionRequest, QmFont*, SelectionRequestHash> selections;
    // Installed faces by request (family or generic, weight, style, language); null when there is none.
    std::unordered_map<UnicodeString, ZuCommonNS::ZuPtr<ZuFontService_NS::FS_FontInfo>, TextHash> systemFaces;
    // The installed faces that full fallback found so far, by language, weight and style: the next character is
    // looked for in them before the system is asked again, so that one fallback face serves a whole script.
    std::unordered_map<UnicodeString, std::vector<ZuCommonNS::ZuPtr<ZuFontService_NS::FS_FontInfo>>, TextHash>
        fallbackFaces;
    std::unordered_set<std::pair<const QmFont*, UChar32>, PairHash> missingGlyphs;
    std::unordered_set<std::pair<const QmFont*, int>, PairHash> emulatedGlyphs;
    std::deque<ZuCommonNS::ZuError> errors;

    // The number of the selections this manager holds now: a new one, drawn from one count of the process, each time
    // they are forgotten, so that no two managers and no two states of one manager ever share one.
    static std::uint64_t newGeneration()
    {
        static std::atomic<std::uint64_t> s_generations{0};
        return s_generations.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    std::atomic<std::uint64_t> generation{newGeneration()};
    // The base's generation the cached answers were made under; 0 for a manager without a base.
    std::atomic<std::uint64_t> baseGeneration{0};

    // Forgets every answer of selection, under the manager's lock. It is the one way the cache loses an answer: an
    // answer once cached is never replaced, so while the generation stands each request answers what it answered.
    void forgetSelections()
    {
        selections.clear();
        generation.store(newGeneration(), std::memory_order_release);
    }
    // The family list set for a generic name and script, else for any script; empty when none.
    UnicodeString genericFamily(int generic, UScriptCode script) const
    {
        auto found = options.generics.find({generic, int(script)});
        if (found == options.generics.end())
            found = options.generics.find({generic, int(USCRIPT_INVALID_CODE)});
        return found == options.generics.end() ? UnicodeString() : found->second;
    }
    // The font of a face (null: the stand-in) at a spec, made once.
    QmFont* fontFor(QmFontManager* manager, const ZuCommonNS::ZuPtr<ZuFontService_NS::FS_FontInfo>& face,
                    const QmFont::Spec& spec)
    {
        FontKey key{face.get(), spec.weight, int(spec.style), spec.stretch, spec.vertical};
        auto found = fonts.find(key);
        if (found != fonts.end())
            return found->second.get();
        QmFont* twin = nullptr;
        if (spec.vertical) {
            QmFont::Spec horizontal = spec;
            horizontal.vertical = false;
            twin = fontFor(manager, face, horizontal);
        }
        auto font = ZuCommonNS::ZuPtr<QmFont>(new QmFont(manager, face, spec, twin, keptWords));
        return fonts.emplace(key, font).first->second.get();
    }
};

} // namespace GyrFont
