#include "font/QmFont.h"

#include "FaceImpl.h"
#include "KeptWords.h"
#include "ShapedRun.h"
#include "common/ZuNames.h"
#include "font/QmFontManager.h"
#include "font/QmStringWithGlyphInfo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <mutex>
#include <optional>
#include <string>
#include <unicode/uchar.h>
#include <utility>
#include <vector>

namespace GyrFont {

using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuPtr;
using ZuFontService_NS::FS_FontInfo;

// A shaping request as the kept words are asked for it: it only points at its text and options.
struct ShapeProbe
{
    const char16_t* units;
    int32_t length;
    const ShapeOptions& options;
    std::size_t hash;
};

namespace {

// The stand-in font of a system without fonts: an em of 1000 units, every character half an em wide.
constexpr int s_standInUnitsPerEm = 1000;
constexpr int s_standInAdvance = 500;

// Shaped texts up to this length (words, mostly) are kept and shared by every string that asks a font for the same
// text with the same options. The cache keeps two generations of at most s_shortCacheSize words, counted over all
// the fonts of a manager: when the newer is full it becomes the older one and the oldest go, and a text found among
// the older ones moves to the newer. A book's vocabulary passes one generation long before its words stop coming
// back; starting afresh lost them all. A generation holds the word forms of a long book: with 4,096, prose of 200
// pages (16,000 forms) shaped 11,000 words a second time, about 1% of its instructions. The whole cache stays within
// some 25 MB, however many fonts share it.
constexpr int s_shortTextLength = 32;
constexpr std::size_t s_shortCacheSize = 16384;

// The cache key of a shaping request: its text and its options, with their hash. A kept key's options are those of
// the run it is kept with (the run is never changed once kept, and goes with its key); a request looks for its run
// with a probe that only points at its own text and options, so finding a kept run copies and allocates nothing.
// The hash is taken once a request: both generations are asked with it, and growing a generation reads it back. It
// comes first, beside the text's length and units, which a lookup compares next.
struct ShapeKey
{
    std::size_t hash = 0;
    const ShapeOptions* options = nullptr;
    UnicodeString text;
};

// FNV-1a over the options and the text: cheap for words, and every input that tells two requests apart goes in.
std::size_t shapeHash(const ShapeOptions& options, const char16_t* units, int32_t length)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 0x100000001B3ull;
    };
    mix(std::uint64_t(std::uint32_t(options.script.getCode())));
    mix((options.rightToLeft ? 1 : 0) | (options.kerning ? 2 : 0) | (options.ligatures ? 4 : 0));
    for (const char byte : options.language)
        mix(static_cast<unsigned char>(byte));
    for (const auto& [tag, value] : options.features.getFeatures())
        mix((std::uint64_t(tag) << 32) | std::uint32_t(value));
    for (int32_t i = 0; i < length; ++i)
        mix(units[i]);
    return std::size_t(hash);
}

// Whether a probe asks for the run kept under a key: the same hash, text and options.
bool matches(const ShapeProbe& probe, const ShapeKey& key)
{
    return probe.hash == key.hash && probe.length == key.text.length() &&
           std::equal(probe.units, probe.units + probe.length, key.text.getBuffer()) && probe.options == *key.options;
}

// One generation of kept runs, open-addressed: each slot holds its entry whole, its key's hash first, and a probe
// goes on to the next slot. Nearly every word of a page is found here, and the lookup's reads are what it costs: a
// node-based map read a bucket, a node and its key from three places in memory, and an index of entry numbers
// beside the entries still read a slot and then, only from what it held, its entry. Here the hash, the text and the
// run lie together in the slot the hash leads to.
class RunGeneration
{
public:
    std::size_t size() const noexcept { return m_count; }

    // The run kept for `probe`, or null.
    const ZuPtr<ShapedRun>* find(const ShapeProbe& probe) const
    {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t at = homeOf(probe.hash);; at = (at + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[at];
            if (!slot.run)
                return nullptr;
            if (matches(probe, slot.key))
                return &slot.run;
        }
    }

    // Keeps `run` under `key`, which the generation does not hold yet.
    void add(ShapeKey key, ZuPtr<ShapedRun> run)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        place(Slot{std::move(run), std::move(key)});
        ++m_count;
    }

private:
    // A slot without a run is empty. The run comes first, so that the test for it, the hash and a word's text
    // are read from one line of memory.
    struct Slot
    {
        ZuPtr<ShapedRun> run;
        ShapeKey key;
    };

    // The slot where a hash's probe starts: the top bits of the hash spread by a multiplication.
    std::size_t homeOf(std::size_t hash) const noexcept
    {
        return std::size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    void place(Slot slot)
    {
        std::size_t at = homeOf(slot.key.hash);
        while (m_slots[at].run)
            at = (at + 1) & (m_slots.size() - 1);
        m_slots[at] = std::move(slot);
    }

    // Twice the slots, at most half of them taken, and every entry placed again.
    void grow()
    {
        const std::size_t count = m_slots.empty() ? 64 : m_slots.size() * 2;
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(count));
        m_shift = 64 - std::countr_zero(count);
        for (Slot& slot : old)
            if (slot.run)
                place(std::move(slot));
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    int m_shift = 64;
};

// What a thread needs to shape and need not make again for every text: HarfBuzz's buffer, reset to its defaults
// before each text, and the list of features. A buffer that grew for a long text is let go after it, so a thread
// keeps no more than a paragraph's worth.
struct ShapingScratch
{
    static constexpr int s_keptUnits = 4096;

    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<hb_feature_t> features;

    ShapingScratch() = default;
    ShapingScratch(const ShapingScratch&) = delete;
    ShapingScratch& operator=(const ShapingScratch&) = delete;
    ~ShapingScratch() { hb_buffer_destroy(buffer); }

    // After shaping a text of `units` units: a buffer that grew for more than a paragraph is exchanged for a new one.
    void letGoIfGrown(int units)
    {
        if (units <= s_keptUnits)
            return;
        hb_buffer_destroy(buffer);
        buffer = hb_buffer_create();
    }
};

std::int16_t clamp16(std::int64_t value)
{
    return std::int16_t(std::clamp<std::int64_t>(value, -0x8000, 0x7FFF));
}

hb_script_t hbScript(ZuCommonNS::ZuScript zuScript)
{
    UScriptCode script = zuScript.toICU();
    if (script == USCRIPT_INVALID_CODE || script == USCRIPT_COMMON || script == USCRIPT_INHERITED ||
        script == USCRIPT_UNKNOWN)
        return HB_SCRIPT_INVALID;
    const char* code = uscript_getShortName(script);
    if (!code)
        return HB_SCRIPT_INVALID;
    hb_script_t result = hb_script_from_string(code, -1);
    return result == HB_SCRIPT_UNKNOWN ? HB_SCRIPT_INVALID : result;
}

// White-space controls have no glyph in most fonts and would be drawn as boxes: a tab is set as a space (tab stops
// give it its width), the line and paragraph separators as an invisible zero-width glyph.
void replaceWhiteSpaceControls(hb_buffer_t* buffer)
{
    unsigned int count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    for (unsigned int i = 0; i < count; ++i) {
        switch (info[i].codepoint) {
        case 0x0009:
            info[i].codepoint = 0x0020;
            break;
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0085:
        case 0x2028:
        case 0x2029:
            info[i].codepoint = 0x200B;
            break;
        default:
            break;
        }
    }
}

hb_feature_t feature(hb_tag_t tag, unsigned int value)
{
    return hb_feature_t{tag, value, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
}

// Whether a run of a right-to-left script that is to be set left to right holds a letter. Shaped left to right, such
// a run would be taken for text already in visual order and joined backwards; a run of digits, spaces and marks
// alone is set left to right as it stands.
bool joinsBackwardsLeftToRight(hb_buffer_t* buffer, hb_script_t script)
{
    if (script == HB_SCRIPT_INVALID || hb_script_get_horizontal_direction(script) != HB_DIRECTION_RTL)
        return false;
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    for (unsigned int i = 0; i < count; ++i)
        if (u_isalpha(UChar32(info[i].codepoint)))
            return true;
    return false;
}

// Unicode functions that mirror nothing: a run shaped right to left only to be joined in logical order keeps the
// glyphs of its brackets, as any text set left to right does.
hb_unicode_funcs_t* unicodeWithoutMirroring()
{
    static hb_unicode_funcs_t* const funcs = [] {
        hb_unicode_funcs_t* made = hb_unicode_funcs_create(hb_unicode_funcs_get_default());
        hb_unicode_funcs_set_mirroring_func(
            made, [](hb_unicode_funcs_t*, hb_codepoint_t c, void*) { return c; }, nullptr, nullptr);
        hb_unicode_funcs_make_immutable(made);
        return made;
    }();
    return funcs;
}

// Shaping's records for a text of `units` UTF-16 units: the record of each cluster's first unit describes the
// cluster, the others continue it.
ZuPtr<ShapedRun> buildRun(hb_buffer_t* buffer, hb_font_t* font, int units, bool vertical)
{
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    auto run = ZuCommonNS::makeZu<ShapedRun>(std::size_t(units), count);
    std::size_t glyphCount = 0;
    for (unsigned int i = 0; i < count;) {
        unsigned int cluster = info[i].cluster;
        unsigned int end = i;
        std::int64_t nominal = 0, shaped = 0, upright = 0;
        for (; end < count && info[end].cluster == cluster; ++end) {
            nominal += hb_font_get_glyph_h_advance(font, info[end].codepoint);
            shaped += position[end].x_advance;
            upright -= position[end].y_advance;
        }
        if (cluster < unsigned(units) && run->firstGlyph[cluster] < 0) {
            GlyphIDPosition& r = run->records[cluster];
            r.glyphID = info[i].codepoint < s_noGlyph ? std::uint16_t(info[i].codepoint) : 0;
            r.advance = clamp16(nominal);
            // A vertical run advances downwards; sideways it would advance by the glyphs' widths.
            r.shapedAdvance = clamp16(vertical ? nominal : shaped);
            r.xOffset = clamp16(position[i].x_offset);
            r.yOffset = clamp16(position[i].y_offset);
            r.extraGlyphs = clamp16(std::int64_t(end - i) - 1);
            if (vertical)
                r.setVertGlyph(std::int32_t(std::min<std::int64_t>(upright, 0x7FFF)));
            run->firstGlyph[cluster] = std::int32_t(glyphCount);
        }
        for (unsigned int g = i; g < end; ++g)
            run->glyphs[glyphCount++] = {info[g].codepoint,     std::int32_t(info[g].cluster), position[g].x_advance,
                                         position[g].y_advance, position[g].x_offset,          position[g].y_offset};
        i = end;
    }
    // Counts: a cluster reaches to the next unit that starts one.
    int start = -1;
    for (int unit = 0; unit <= units; ++unit) {
        if (unit < units && !run->records[std::size_t(unit)].startsCluster())
            continue;
        if (start >= 0)
            run->records[std::size_t(start)].count = std::uint16_t(std::min(unit - start, 0xFFFF));
        start = unit;
    }
    run->computeSums();
    return run;
}

ZuPtr<ShapedRun> standInRun(const UnicodeString& text)
{
    int units = text.length();
    auto run = ZuCommonNS::makeZu<ShapedRun>(std::size_t(units), std::size_t(units));
    std::size_t glyphCount = 0;
    for (int unit = 0; unit < units; unit = text.moveIndex32(unit, 1)) {
        GlyphIDPosition& r = run->records[std::size_t(unit)];
        r.glyphID = 0;
        r.count = std::uint16_t(text.moveIndex32(unit, 1) - unit);
        r.advance = r.shapedAdvance = s_standInAdvance;
        run->firstGlyph[std::size_t(unit)] = std::int32_t(glyphCount);
        run->glyphs[glyphCount++] = {0, unit, s_standInAdvance, 0, 0, 0};
    }
    run->keepGlyphs(glyphCount);
    run->computeSums();
    return run;
}

// The glyph and horizontal advance of the characters a font was asked for lately, by the character's low bits:
// layout asks for those of every character of every word (to choose the font of its run and to check that the font
// has it), and the face looks each one up afresh. An entry is one word, read and written whole, so that the threads
// that share a font need no lock for it: the character plus one (an empty entry, 0, matches none), the glyph and the
// advance. An advance too large for its bits is never kept, and is looked up each time.
class GlyphLookups
{
public:
    struct Found
    {
        std::uint16_t glyphID;
        std::int32_t advance;
    };

    std::optional<Found> find(UChar32 ch) const noexcept
    {
        const std::uint64_t entry = slotOf(ch).load(std::memory_order_relaxed);
        if (entry >> s_keyShift != keyOf(ch))
            return std::nullopt;
        const auto glyphID = std::uint16_t(entry >> s_advanceBits);
        // The advance's bits, sign and all, moved to the top of the word and back.
        const auto advance = std::int32_t(std::int64_t(entry << (64 - s_advanceBits)) >> (64 - s_advanceBits));
        return Found{glyphID, advance};
    }

    void keep(UChar32 ch, std::uint16_t glyphID, std::int32_t advance) noexcept
    {
        if (advance < -s_advanceLimit || advance >= s_advanceLimit)
            return;
        const std::uint64_t entry = (keyOf(ch) << s_keyShift) | (std::uint64_t(glyphID) << s_advanceBits) |
                                    (std::uint64_t(std::int64_t(advance)) & ((std::uint64_t(1) << s_advanceBits) - 1));
        slotOf(ch).store(entry, std::memory_order_relaxed);
    }

private:
    // 21 bits of character (every code point plus one fits), 16 of glyph, 27 of advance.
    static constexpr int s_advanceBits = 27;
    static constexpr int s_keyShift = s_advanceBits + 16;
    static constexpr std::int32_t s_advanceLimit = std::int32_t(1) << (s_advanceBits - 1);
    static constexpr std::size_t s_entries = 1024;

    static std::uint64_t keyOf(UChar32 ch) noexcept { return std::uint64_t(std::uint32_t(ch)) + 1; }
    std::atomic<std::uint64_t>& slotOf(UChar32 ch) const noexcept { return m_entries[std::uint32_t(ch) % s_entries]; }

    mutable std::array<std::atomic<std::uint64_t>, s_entries> m_entries{};
};

} // namespace

struct QmFont::Caches
{
    GlyphLookups glyphs;
};

struct FontWords
{
    RunGeneration newer;
    RunGeneration older;
};

KeptWords::KeptWords() = default;
KeptWords::~KeptWords() = default;

FontWords* KeptWords::join()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_fonts.emplace_back(std::make_unique<FontWords>()).get();
}

void KeptWords::leave(FontWords* font)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = std::find_if(m_fonts.begin(), m_fonts.end(),
                                    [font](const std::unique_ptr<FontWords>& kept) { return kept.get() == font; });
    if (found == m_fonts.end())
        return;
    m_newerCount -= (*found)->newer.size();
    m_fonts.erase(found);
}

// One of the older generation is kept in the newer too, where it is looked for first, and stays in the older until
// that goes.
ZuPtr<ShapedRun> KeptWords::find(FontWords& font, const ShapeProbe& probe)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (const ZuPtr<ShapedRun>* found = font.newer.find(probe))
        return *found;
    const ZuPtr<ShapedRun>* older = font.older.find(probe);
    if (!older)
        return nullptr;
    ZuPtr<ShapedRun> run = *older;
    makeRoom();
    font.newer.add(ShapeKey{probe.hash, &run->options, UnicodeString(probe.units, probe.length)}, run);
    ++m_newerCount;
    return run;
}

void KeptWords::keep(FontWords& font, const UnicodeString& text, std::size_t hash, const ZuPtr<ShapedRun>& run)
{
    std::lock_guard<std::mutex> guard(m_lock);
    makeRoom();
    if (font.newer.find(ShapeProbe{text.getBuffer(), text.length(), run->options, hash}))
        return;
    font.newer.add(ShapeKey{hash, &run->options, text}, run);
    ++m_newerCount;
}

void KeptWords::makeRoom()
{
    if (m_newerCount < s_shortCacheSize)
        return;
    for (const std::unique_ptr<FontWords>& font : m_fonts) {
        font->older = std::move(font->newer);
        font->newer = RunGeneration();
    }
    m_newerCount = 0;
}

QmFont::QmFont(QmFontManager* manager, ZuPtr<FS_FontInfo> face, const Spec& spec, QmFont* horizontalTwin,
               std::shared_ptr<KeptWords> keptWords)
    : m_manager(manager), m_face(std::move(face)), m_spec(spec), m_horizontal(horizontalTwin),
      m_caches(std::make_unique<Caches>()),
      m_keptWords(keptWords ? std::move(keptWords) : std::make_shared<KeptWords>()), m_words(m_keptWords->join())
{
    m_name = m_face ? m_face->getFamilyName() : UnicodeString(u"Stand-in");
    if (m_spec.vertical)
        m_name.insert(0, u'@');
    if (m_face) {
        m_syntheticItalic = m_spec.style != FontStyle::Normal && !m_face->isItalic();
        m_syntheticBold = m_spec.weight >= 600 && m_face->getWeight() < 600;
    }
}

QmFont::~QmFont()
{
    m_keptWords->leave(m_words);
}

const UnicodeString& QmFont::getFamilyName() const noexcept
{
    static const UnicodeString standIn(u"Stand-in");
    return m_face ? m_face->getFamilyName() : standIn;
}

ZuName QmFont::getStyleName() const
{
    switch (m_spec.style) {
    case FontStyle::Italic:
        return ZuCommonNS::name::italic;
    case FontStyle::Oblique:
        return ZuCommonNS::name::oblique;
    case FontStyle::Backslant:
        return ZuCommonNS::name::backslant;
    case FontStyle::Normal:
        break;
    }
    return ZuCommonNS::name::normal;
}

int QmFont::getUnitsPerEm() const noexcept
{
    return m_face ? m_face->getUnitsPerEm() : s_standInUnitsPerEm;
}
int QmFont::getAscent() const noexcept
{
    return m_face ? m_face->getAscent() : s_standInUnitsPerEm * 4 / 5;
}
int QmFont::getDescent() const noexcept
{
    return m_face ? m_face->getDescent() : s_standInUnitsPerEm / 5;
}

float QmFont::getCapHeight() const noexcept
{
    return m_face ? float(m_face->getCapHeight()) / float(m_face->getUnitsPerEm()) : 0.0f;
}

float QmFont::getXHeight() const noexcept
{
    return m_face ? float(m_face->getXHeight()) / float(m_face->getUnitsPerEm()) : 0.0f;
}

GlyphIDCacheInfo QmFont::getGlyphIDCacheInfo(UChar32 ch) const
{
    GlyphIDCacheInfo info;
    if (!m_face) {
        info.advance = s_standInAdvance;
        return info;
    }
    const bool codePoint = ch >= 0 && ch <= UCHAR_MAX_VALUE;
    if (const std::optional<GlyphLookups::Found> found = codePoint ? m_caches->glyphs.find(ch) : std::nullopt) {
        info.glyphID = found->glyphID;
        info.advance = found->advance;
    } else {
        info.glyphID = m_face->getGlyphID(ch);
        if (info.glyphID != s_noGlyph)
            info.advance = m_face->getHorizontalAdvance(info.glyphID);
        if (codePoint)
            m_caches->glyphs.keep(ch, info.glyphID, info.advance);
    }
    if (info.glyphID != s_noGlyph && info.advance == m_face->getUnitsPerEm())
        info.flags |= GlyphIDCacheInfo::EmWide;
    return info;
}

int QmFont::getGlyphHeightRaw(std::uint16_t glyph) const noexcept
{
    return m_face ? m_face->getVerticalAdvance(glyph) : s_standInUnitsPerEm;
}

bool QmFont::hasGSUBFeature(FS_Tag feature, FS_Tag script, FS_Tag language) const noexcept
{
    return m_face && m_face->hasGSUBFeature(feature, script, language);
}

UnicodeString QmFont::getAvailableString(const UnicodeString& text) const
{
    UnicodeString available;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UChar32 c = text.char32At(i);
        if (hasGlyph(c))
            available.append(c);
    }
    return available;
}

UnicodeString QmFont::getAvailableString(const UnicodeString& text, bool keepControls, bool keepSpaces)
{
    UnicodeString available;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UChar32 c = text.char32At(i);
        bool keep = u_charType(c) == U_CONTROL_CHAR                              ? keepControls
                    : u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ? false
                    : u_isUWhiteSpace(c)                                         ? keepSpaces
                                                                                 : u_isdefined(c) != 0;
        if (keep)
            available.append(c);
    }
    return available;
}

void QmFont::shape(QmStringWithGlyphInfo& glyphs, const ShapeOptions& options) const
{
    // A substituted text of the same length is what is drawn, so it is what is shaped.
    const UnicodeString& text =
        glyphs.getReplacedText().length() == glyphs.length() && !glyphs.getReplacedText().isEmpty()
            ? glyphs.getReplacedText()
            : glyphs.getText();
    if (!m_face) {
        ZuPtr<ShapedRun> run = standInRun(text);
        run->options = options;
        glyphs.setShapedRun(std::move(run));
        return;
    }
    const bool kept = text.length() <= s_shortTextLength && text.getBuffer() != nullptr;
    const std::size_t hash = kept ? shapeHash(options, text.getBuffer(), text.length()) : 0;
    if (kept) {
        if (ZuPtr<ShapedRun> found =
                m_keptWords->find(*m_words, ShapeProbe{text.getBuffer(), text.length(), options, hash})) {
            glyphs.setShapedRun(std::move(found));
            return;
        }
    }

    thread_local ShapingScratch scratch;
    hb_font_t* font = m_face->impl().font;
    hb_buffer_t* buffer = scratch.buffer;
    hb_buffer_reset(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.getBuffer()), text.length(), 0, text.length());
    replaceWhiteSpaceControls(buffer);
    const hb_script_t script = hbScript(options.script);
    hb_buffer_set_script(buffer, script);
    if (!options.language.empty())
        hb_buffer_set_language(buffer, hb_language_from_string(options.language.c_str(), -1));
    // A run whose script the caller names is set in the caller's direction, never in the one its script implies: a
    // Hebrew or Arabic run at an even level reads left to right, and its brackets keep their own glyphs. A text
    // measured with no script takes both script and direction from its letters.
    // Letters of a right-to-left script set left to right (under a left-to-right override) keep the forms they
    // join with in logical order, shaping coming before reordering: the run is shaped right to left, unmirrored,
    // and its clusters are then put left to right.
    const bool joinLogically = !m_spec.vertical && !options.rightToLeft && joinsBackwardsLeftToRight(buffer, script);
    if (joinLogically)
        hb_buffer_set_unicode_funcs(buffer, unicodeWithoutMirroring());
    hb_buffer_set_direction(buffer, m_spec.vertical               ? HB_DIRECTION_TTB
                                    : options.rightToLeft         ? HB_DIRECTION_RTL
                                    : joinLogically               ? HB_DIRECTION_RTL
                                    : script != HB_SCRIPT_INVALID ? HB_DIRECTION_LTR
                                                                  : HB_DIRECTION_INVALID);
    hb_buffer_guess_segment_properties(buffer);

    std::vector<hb_feature_t>& features = scratch.features;
    features.clear();
    features.push_back(
        feature(m_spec.vertical ? HB_TAG('v', 'k', 'r', 'n') : HB_TAG('k', 'e', 'r', 'n'), options.kerning ? 1 : 0));
    features.push_back(feature(HB_TAG('l', 'i', 'g', 'a'), options.ligatures ? 1 : 0));
    features.push_back(feature(HB_TAG('c', 'l', 'i', 'g'), options.ligatures ? 1 : 0));
    for (const auto& [tag, value] : options.features.getFeatures())
        features.push_back(feature(tag, unsigned(std::max(value, 0))));
    if (joinLogically)
        features.push_back(feature(HB_TAG('r', 't', 'l', 'm'), 0));
    hb_shape(font, buffer, features.data(), unsigned(features.size()));
    if (joinLogically)
        hb_buffer_reverse_clusters(buffer);

    ZuPtr<ShapedRun> run = buildRun(buffer, font, text.length(), m_spec.vertical);
    scratch.letGoIfGrown(text.length());
    run->face = m_face;
    run->options = options;
    if (kept)
        m_keptWords->keep(*m_words, text, hash, run);
    glyphs.setShapedRun(std::move(run));
}

ZuLength QmFont::getTextWidth1(ZuLength size, const UnicodeString& text, int flags) const
{
    QmStringWithGlyphInfo glyphs(text);
    ShapeOptions options;
    options.kerning = (flags & TextWidthPairKerning) != 0;
    shape(glyphs, options);
    std::int64_t units = glyphs.getAdvanceSum(0, -1, (flags & TextWidthSideways) != 0);
    return ZuLength(float(double(units) * size / getUnitsPerEm() * m_spec.stretch));
}

ZuLength QmFont::getTextWidth2(ZuLength size, QmStringWithGlyphInfo* glyphs, int start, int length, int* stopPos,
                               int flags) const
{
    if (stopPos)
        *stopPos = -1;
    if (!glyphs)
        return ZuLength(0.0f);
    int units = glyphs->length();
    start = std::clamp(start, 0, units);
    if (length < 0 || length > units - start)
        length = units - start;
    if (length <= 0)
        return ZuLength(0.0f);

    bool kerning = (flags & TextWidthPairKerning) != 0;
    const FS_FontInfo* shapedFace = glyphs->getShapedFace();
    if (!glyphs->isSubstitutionDone() || (shapedFace && shapedFace != m_face.get())) {
        // A run shaped for another face keeps what it asked for; a new one asks for what this call needs.
        const ShapeOptions* earlier = glyphs->getShapeOptions();
        ShapeOptions options = earlier ? *earlier : ShapeOptions();
        options.kerning = (earlier && earlier->kerning) || kerning;
        shape(*glyphs, options);
    } else if (kerning && !glyphs->isKerned()) {
        glyphs->setPairKerningIntoGlyphInfo(this, m_spec.vertical);
    }

    if (glyphs->isLimited() && start + length > QmStringWithGlyphInfo::s_glyphLimit) {
        length = std::max(0, QmStringWithGlyphInfo::s_glyphLimit - start);
        if (stopPos)
            *stopPos = QmStringWithGlyphInfo::s_glyphLimit;
    }
    std::int64_t sum = glyphs->getAdvanceSum(start, length, (flags & TextWidthSideways) != 0);
    return ZuLength(float(double(sum) * size / getUnitsPerEm() * m_spec.stretch));
}

ZuLength QmFont::getCharWidth(ZuLength size, UChar32 ch) const
{
    return ZuLength(float(double(getGlyphIDCacheInfo(ch).advance) * size / getUnitsPerEm() * m_spec.stretch));
}

} // namespace GyrFont
