// Loading a face: FreeType checks the file and unpacks WOFF and WOFF2; HarfBuzz then serves metrics, coverage and
// shaping from the plain OpenType bytes.
#include "font/FS_FontInfo.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include "FaceImpl.h"

#include <iterator>
#include <string_view>

namespace ZuFontService_NS {

using GyrFont::FontErrorCode;
using ZuCommonNS::ZuError;
using ZuCommonNS::ZuPtr;

namespace {

// One FreeType library for the process; FreeType wants face creation serialised on it.
struct FreeType
{
    FT_Library library = nullptr;
    std::mutex lock;

    // The result is not checked here: if initialisation fails, library stays null, and openBlob
    // tests for that before it uses it.
    FreeType() { FT_Init_FreeType(&library); }
    ~FreeType() { FT_Done_FreeType(library); }
};

FreeType& freeType()
{
    static FreeType instance;
    return instance;
}

ZuError fontError(FontErrorCode code, const UnicodeString& name)
{
    const char16_t* text = code == FontErrorCode::FileUnreadable ? u"Cannot read font file: " : u"Invalid font file: ";
    return ZuError(std::uint32_t(code), UnicodeString(text) + name, UnicodeString(), -1, -1, name);
}

UnicodeString nameEntry(hb_face_t* face, hb_ot_name_id_t id)
{
    // Called without a buffer, HarfBuzz only returns the length, not counting the terminator. The
    // second call needs room for that terminator and sets size to the units written: a name of 5
    // units gets a buffer of 6 and comes back with size 5.
    unsigned int length = hb_ot_name_get_utf16(face, id, HB_LANGUAGE_INVALID, nullptr, nullptr);
    if (length == 0)
        return UnicodeString();
    std::u16string text(length + 1, u'\0');
    unsigned int size = length + 1;
    hb_ot_name_get_utf16(face, id, HB_LANGUAGE_INVALID, &size, reinterpret_cast<uint16_t*>(text.data()));
    return UnicodeString(text.data(), int32_t(size));
}

// The height of a glyph's outline above the baseline, for fonts that do not state their cap height or x-height.
int outlineTop(hb_font_t* font, hb_codepoint_t ch)
{
    // The top of the glyph's bounding box serves as the height. A font without the character, or
    // without extents for it, gives 0.
    hb_codepoint_t glyph = 0;
    hb_glyph_extents_t extents{};
    if (!hb_font_get_nominal_glyph(font, ch, &glyph) || !hb_font_get_glyph_extents(font, glyph, &extents))
        return 0;
    return extents.y_bearing;
}

void readMetrics(FS_FontInfo::Impl& impl)
{
    // Must come first, as the fallback for ascent and descent below divides the em. The font keeps
    // HarfBuzz's default scale, so the values read here are in font units.
    impl.unitsPerEm = int(hb_face_get_upem(impl.face));
    hb_position_t value = 0;
    if (hb_ot_metrics_get_position(impl.font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &value))
        impl.ascent = value;
    // HarfBuzz reports the descender as a negative position; descent is kept as a positive
    // distance below the baseline.
    if (hb_ot_metrics_get_position(impl.font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &value))
        impl.descent = -value;
    if (hb_ot_metrics_get_position(impl.font, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, &value))
        impl.lineGap = value;
    // When neither value is positive, the em is split four to one. Taking descent as the remainder
    // makes the two add up to the em despite integer division: 2048 gives 1638 and 410.
    if (impl.ascent <= 0 && impl.descent <= 0) {
        impl.ascent = impl.unitsPerEm * 4 / 5;
        impl.descent = impl.unitsPerEm - impl.ascent;
    }
    // A stated height of 0 counts as not stated, so the letter is measured instead.
    impl.capHeight = hb_ot_metrics_get_position(impl.font, HB_OT_METRICS_TAG_CAP_HEIGHT, &value) && value > 0
                         ? value
                         : outlineTop(impl.font, 'H');
    impl.xHeight = hb_ot_metrics_get_position(impl.font, HB_OT_METRICS_TAG_X_HEIGHT, &value) && value > 0
                       ? value
                       : outlineTop(impl.font, 'x');
}

hb_blob_t* blobOf(std::string bytes)
{
    // The blob points into this heap string and its callback deletes it with the last reference.
    // The pointer is taken after the move because a short string's characters may live inside the
    // string object itself.
    auto* owned = new std::string(std::move(bytes));
    return hb_blob_create(owned->data(), unsigned(owned->size()), HB_MEMORY_MODE_READONLY, owned,
                          [](void* data) { delete static_cast<std::string*>(data); });
}

// Checks a font file with FreeType, which also unpacks WOFF and WOFF2, and opens its face for HarfBuzz. Null, with
// `error` filled, for anything that is not a usable OpenType face.
std::unique_ptr<FS_FontInfo::Impl> openBlob(hb_blob_t* blob, int faceIndex, const UnicodeString& name, ZuError& error)
{
    auto impl = std::make_unique<FS_FontInfo::Impl>();
    impl->faceIndex = faceIndex;
    unsigned int size = 0;
    const char* data = hb_blob_get_data(blob, &size);
    // A reference of its own, besides the caller's, so that plainBlob is released the same way
    // whether it stays the original or is replaced by unpacked bytes.
    hb_blob_t* plainBlob = hb_blob_reference(blob);
    {
        FreeType& ft = freeType();
        std::lock_guard<std::mutex> guard(ft.lock);
        FT_Face face = nullptr;
        // A negative index has to be stopped here, because FreeType takes it as a request to probe
        // the format rather than to open a face. The face reads straight from data without copying
        // it, so the caller's blob must live until FT_Done_Face.
        if (!ft.library || faceIndex < 0 || !data ||
            FT_New_Memory_Face(ft.library, reinterpret_cast<const FT_Byte*>(data), FT_Long(size), faceIndex, &face) !=
                0) {
            hb_blob_destroy(plainBlob);
            error = fontError(FontErrorCode::FileCorrupt, name);
            return nullptr;
        }
        bool usable = FT_IS_SFNT(face) && face->num_glyphs > 0;
        // A WOFF or WOFF2 file is unpacked by FreeType; the whole table directory read back is the plain font.
        std::string_view signature(data, std::min(size, 4u));
        if (usable && (signature == "wOFF" || signature == "wOF2")) {
            std::string plain;
            FT_ULong length = 0;
            // Tag 0 means the whole font rather than one table. The first call, with no buffer,
            // only reports the length, and the second fills the buffer. If either fails, plain
            // stays or becomes empty and the face is refused.
            if (FT_Load_Sfnt_Table(face, 0, 0, nullptr, &length) == 0 && length > 0) {
                plain.resize(length);
                if (FT_Load_Sfnt_Table(face, 0, 0, reinterpret_cast<FT_Byte*>(plain.data()), &length) != 0)
                    plain.clear();
            }
            usable = !plain.empty();
            // This drops only the reference taken above; the caller's keeps the packed bytes alive
            // for the FreeType face, which is still open.
            hb_blob_destroy(plainBlob);
            plainBlob = blobOf(std::move(plain));
            // The unpacked bytes are opened as a single font, so HarfBuzz gets index 0, while
            // impl->faceIndex keeps the number the caller asked for.
            faceIndex = 0;
        }
        if (usable) {
            // These strings belong to the FreeType face, so they are copied before it is closed.
            // Null names become empty ones.
            impl->familyName = UnicodeString::fromUTF8(face->family_name ? face->family_name : "");
            impl->styleName = UnicodeString::fromUTF8(face->style_name ? face->style_name : "");
            const char* postScript = FT_Get_Postscript_Name(face);
            impl->postScriptName = UnicodeString::fromUTF8(postScript ? postScript : "");
            impl->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
            auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            // A weight class outside 1 to 1000, or a missing OS/2 table, falls back on the style
            // flag: a class of 0 on a bold face gives 700, otherwise 400.
            impl->weight = os2 && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000
                               ? int(os2->usWeightClass)
                               : ((face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400);
        }
        FT_Done_Face(face);
        if (!usable) {
            hb_blob_destroy(plainBlob);
            error = fontError(FontErrorCode::FileCorrupt, name);
            return nullptr;
        }
    }

    // The HarfBuzz face takes its own reference to the blob, so the local one can be dropped at
    // once.
    impl->face = hb_face_create(plainBlob, unsigned(faceIndex));
    hb_blob_destroy(plainBlob);
    // HarfBuzz returns an empty face rather than null for data it cannot use, hence the test on
    // the glyph count. On this return the destructor of impl releases the face.
    if (hb_face_get_glyph_count(impl->face) == 0 || hb_face_get_upem(impl->face) < 16) {
        error = fontError(FontErrorCode::FileCorrupt, name);
        return nullptr;
    }
    impl->font = hb_font_create(impl->face);
    hb_font_make_immutable(impl->font);
    readMetrics(*impl);
    // The typographic family groups the weights and widths of one design under one name.
    UnicodeString typographic = nameEntry(impl->face, HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY);
    // Replaces the family name FreeType gave, but only when the font has this entry. If both are
    // empty, the caller's name is used below, so a face never has an empty family unless that name
    // is empty too.
    if (!typographic.isEmpty())
        impl->familyName = typographic;
    impl->fullName = nameEntry(impl->face, HB_OT_NAME_ID_FULL_NAME);
    if (impl->familyName.isEmpty())
        impl->familyName = name;
    return impl;
}

} // namespace

FS_FontInfo::FS_FontInfo(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and FaceImpl.h supplies
// it.
FS_FontInfo::~FS_FontInfo() = default;

ZuPtr<FS_FontInfo> FS_FontInfo::open(const UnicodeString& path, int faceIndex, ZuError& error)
{
    // Mapped, not read: a large face costs only the pages that shaping touches.
    std::string localPath;
    path.toUTF8String(localPath);
    // The _or_fail variant returns null for a file that cannot be opened, which keeps
    // FileUnreadable apart from the FileCorrupt that openBlob reports.
    hb_blob_t* blob = localPath.empty() ? nullptr : hb_blob_create_from_file_or_fail(localPath.c_str());
    if (!blob) {
        error = fontError(FontErrorCode::FileUnreadable, path);
        return nullptr;
    }
    std::unique_ptr<Impl> impl = openBlob(blob, faceIndex, path, error);
    // Released on success and failure alike: a face that still needs these bytes holds its own
    // reference.
    hb_blob_destroy(blob);
    if (!impl)
        return nullptr;
    impl->filePath = UnicodeString::fromUTF8(localPath);
    return ZuPtr<FS_FontInfo>(new FS_FontInfo(std::move(impl)));
}

ZuPtr<FS_FontInfo> FS_FontInfo::openData(std::string bytes, int faceIndex, const UnicodeString& name, ZuError& error)
{
    // The blob takes over the bytes. The name serves for error messages and as the last-resort
    // family; filePath stays empty, since only open sets it.
    hb_blob_t* blob = blobOf(std::move(bytes));
    std::unique_ptr<Impl> impl = openBlob(blob, faceIndex, name, error);
    hb_blob_destroy(blob);
    return impl ? ZuPtr<FS_FontInfo>(new FS_FontInfo(std::move(impl))) : nullptr;
}

const UnicodeString& FS_FontInfo::getFamilyName() const noexcept
{
    return m_impl->familyName;
}
const UnicodeString& FS_FontInfo::getStyleName() const noexcept
{
    return m_impl->styleName;
}
const UnicodeString& FS_FontInfo::getFullName() const noexcept
{
    return m_impl->fullName;
}
const UnicodeString& FS_FontInfo::getPostScriptName() const noexcept
{
    return m_impl->postScriptName;
}
const UnicodeString& FS_FontInfo::getFilePath() const noexcept
{
    return m_impl->filePath;
}
int FS_FontInfo::getFaceIndex() const noexcept
{
    return m_impl->faceIndex;
}
// The view is valid only while this object lives. For a WOFF or WOFF2 source it shows the unpacked
// font, and for a collection the whole file, not just the chosen face.
std::string_view FS_FontInfo::getFontData() const noexcept
{
    // The face holds its blob, so the bytes outlive the reference taken here.
    hb_blob_t* blob = hb_face_reference_blob(m_impl->face);
    unsigned int size = 0;
    const char* data = hb_blob_get_data(blob, &size);
    hb_blob_destroy(blob);
    return data ? std::string_view(data, size) : std::string_view();
}
int FS_FontInfo::getWeight() const noexcept
{
    return m_impl->weight;
}
bool FS_FontInfo::isItalic() const noexcept
{
    return m_impl->italic;
}
int FS_FontInfo::getUnitsPerEm() const noexcept
{
    return m_impl->unitsPerEm;
}
int FS_FontInfo::getAscent() const noexcept
{
    return m_impl->ascent;
}
int FS_FontInfo::getDescent() const noexcept
{
    return m_impl->descent;
}
int FS_FontInfo::getLineGap() const noexcept
{
    return m_impl->lineGap;
}
int FS_FontInfo::getCapHeight() const noexcept
{
    return m_impl->capHeight;
}
int FS_FontInfo::getXHeight() const noexcept
{
    return m_impl->xHeight;
}

std::uint16_t FS_FontInfo::getGlyphID(UChar32 ch) const noexcept
{
    hb_codepoint_t glyph = 0;
    // A negative character would turn into a huge unsigned code point. Glyph numbers from
    // s_noGlyph upwards count as missing, since the result could not be told from the marker or
    // would not fit it.
    if (ch < 0 || !hb_font_get_nominal_glyph(m_impl->font, hb_codepoint_t(ch), &glyph) || glyph >= GyrFont::s_noGlyph)
        return GyrFont::s_noGlyph;
    return std::uint16_t(glyph);
}

std::int32_t FS_FontInfo::getHorizontalAdvance(std::uint16_t glyph) const noexcept
{
    return hb_font_get_glyph_h_advance(m_impl->font, glyph);
}

std::int32_t FS_FontInfo::getVerticalAdvance(std::uint16_t glyph) const noexcept
{
    // HarfBuzz measures vertical advances downwards as negative numbers.
    std::int32_t advance = -hb_font_get_glyph_v_advance(m_impl->font, glyph);
    // An advance that is zero or points upwards is replaced by the line's height: ascent 800 and
    // descent 200 give 1000.
    return advance > 0 ? advance : m_impl->ascent + m_impl->descent;
}

bool FS_FontInfo::hasVerticalGlyph(UChar32 ch) const
{
    // Several threads may share the face, so the set is built exactly once, even from this const
    // method, and is only read afterwards. The null script and language lists collect the lookups
    // of all scripts and languages.
    std::call_once(m_impl->verticalLookupsOnce, [this] {
        m_impl->verticalLookups = hb_set_create();
        const hb_tag_t features[] = {HB_TAG('v', 'e', 'r', 't'), HB_TAG('v', 'r', 't', '2'), HB_TAG_NONE};
        hb_ot_layout_collect_lookups(m_impl->face, HB_OT_TAG_GSUB, nullptr, nullptr, features, m_impl->verticalLookups);
    });
    hb_codepoint_t glyph = getGlyphID(ch);
    if (glyph == GyrFont::s_noGlyph)
        return false;
    // HB_SET_VALUE_INVALID starts the walk before the first lookup, and hb_set_next returns false
    // after the last. The glyph is tried as a sequence of one, with rules that depend on context
    // allowed.
    for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(m_impl->verticalLookups, &lookup);)
        if (hb_ot_layout_lookup_would_substitute(m_impl->face, lookup, &glyph, 1, false))
            return true;
    return false;
}

bool FS_FontInfo::getGlyphDrawInfo(std::uint16_t glyph, FS_GlyphDrawInfo& info) const noexcept
{
    hb_glyph_extents_t extents{};
    if (glyph >= hb_face_get_glyph_count(m_impl->face) || !hb_font_get_glyph_extents(m_impl->font, glyph, &extents))
        return false;
    info.top = extents.y_bearing;
    // HarfBuzz measures height downwards from the top, so it is negative: y_bearing 700 with
    // height -710 becomes top 700 and height 710, reaching 10 units below the baseline. When the
    // method returns false, info is left unchanged.
    info.height = -extents.height;
    info.width = extents.width;
    info.left = extents.x_bearing;
    info.advance = hb_font_get_glyph_h_advance(m_impl->font, glyph);
    return true;
}

bool FS_FontInfo::hasGSUBFeature(FS_Tag feature, FS_Tag script, FS_Tag language) const noexcept
{
    unsigned int scriptIndex = 0;
    hb_tag_t chosen = 0;
    hb_tag_t scripts[] = {script ? script : HB_OT_TAG_DEFAULT_SCRIPT};
    // If the font lacks the wanted script, HarfBuzz tries its default scripts, so the answer may
    // come from a script other than the one asked for.
    hb_ot_layout_table_select_script(m_impl->face, HB_OT_TAG_GSUB, 1, scripts, &scriptIndex, &chosen);
    if (chosen == 0 && hb_ot_layout_table_get_script_tags(m_impl->face, HB_OT_TAG_GSUB, 0, nullptr, nullptr) == 0)
        return false;
    // Language 0, or one the script does not list, leaves the script's default language system in
    // use. The feature is then looked for in that one system, not in the whole table.
    unsigned int languageIndex = HB_OT_LAYOUT_DEFAULT_LANGUAGE_INDEX;
    if (language != 0)
        hb_ot_layout_script_select_language(m_impl->face, HB_OT_TAG_GSUB, scriptIndex, 1, &language, &languageIndex);
    unsigned int featureIndex = 0;
    return hb_ot_layout_language_find_feature(m_impl->face, HB_OT_TAG_GSUB, scriptIndex, languageIndex, feature,
                                              &featureIndex);
}

} // namespace ZuFontService_NS
