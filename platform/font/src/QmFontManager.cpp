// The font manager's state, its families and its fonts. Selection itself is in FontSelection.cpp, the option
// element in FontSettings.cpp.
#include "FontManagerState.h"
#include "SystemFonts.h"
#include "common/ZuFileGate.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"

#include <cmath>
#include <unicode/uchar.h>

namespace GyrFont {

using ZuCommonNS::ZuError;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuScopedLock;
using ZuCommonNS::ZuValue;
using ZuFontService_NS::FS_FontFileType;
using ZuFontService_NS::FS_FontInfo;

namespace {

namespace name = ZuCommonNS::name;

struct StretchKeyword
{
    ZuName keyword;
    float ratio;
};

constexpr StretchKeyword s_stretchKeywords[] = {
    {name::ultra_condensed, 0.5f}, {name::extra_condensed, 0.625f},
    {name::condensed, 0.75f},      {name::semi_condensed, 0.875f},
    {name::normal, 1.0f},          {name::semi_expanded, 1.125f},
    {name::expanded, 1.25f},       {name::extra_expanded, 1.5f},
    {name::ultra_expanded, 2.0f},
};

struct StyleKeyword
{
    ZuName keyword;
    FontStyle style;
};

constexpr StyleKeyword s_styleKeywords[] = {
    {name::normal, FontStyle::Normal},
    {name::italic, FontStyle::Italic},
    {name::oblique, FontStyle::Oblique},
    {name::backslant, FontStyle::Backslant},
};

} // namespace

const char16_t* const QmFontManager::State::s_genericNames[6] = {u"serif",   u"sans-serif", u"monospace",
                                                                 u"cursive", u"fantasy",    u"fallback"};

// Comparison folds case but does not trim, so "Monospace" gives 2 while " serif" with a leading
// blank gives -1. The index is the position in s_genericNames and becomes part of the keys in the
// generics map, so reordering that table renumbers the families.
int QmFontManager::State::genericIndex(const UnicodeString& name)
{
    for (int i = 0; i < int(std::size(s_genericNames)); ++i)
        if (name.caseCompare(s_genericNames[i], U_FOLD_CASE_DEFAULT) == 0)
            return i;
    return -1;
}

// The options are a snapshot of the base's, taken under the base's lock. followBase does not copy
// them again: it only drops selections, so an option changed in the base later on does not arrive
// here that way.
QmFontManager::QmFontManager(QmFontManager* base) : m_base(base), m_state(std::make_unique<State>())
{
    if (base) {
        ZuScopedLock guard(base->m_lock);
        m_state->options = base->m_state->options;
    }
}

QmFontManager::~QmFontManager() = default;

// Drops this manager's selections once after the base's selection generation has changed. Without
// a base there is nothing to follow.
void QmFontManager::followBase() const
{
    if (!m_base)
        return;
    // This call makes the base follow its own base first, so a chain of managers is brought up to
    // date from the root downwards. It runs before m_lock is taken, so the base's lock is never
    // requested here while this one is held.
    const std::uint64_t base = m_base->getSelectionGeneration();
    // The usual case, an unchanged base, ends here without locking.
    if (m_state->baseGeneration.load(std::memory_order_acquire) == base)
        return;
    ZuScopedLock guard(m_lock);
    // The exchange tests again because two threads can both get past the check above. If the
    // stored number is 4 and both read 5, the first gets 4 back and forgets the selections, the
    // second gets 5 back and leaves the newer selections alone.
    if (m_state->baseGeneration.exchange(base, std::memory_order_acq_rel) != base)
        m_state->forgetSelections();
}

// The base is followed before the number is read, so the result already reflects a change further
// up the chain. A manager built on this one compares the result with its stored baseGeneration.
std::uint64_t QmFontManager::getSelectionGeneration() const
{
    followBase();
    return m_state->generation.load(std::memory_order_acquire);
}

void QmFontManager::initFont()
{
    SystemFonts::initialise();
}

// Turns a stretch value into a scale factor where 1.0 is normal width. Keywords go through the
// table; 75% becomes 0.75; a plain number is taken as the ratio itself, so 1.25 stays 1.25 and 75
// means 75 times, not 75 percent. An unknown keyword or another kind of value gives 1.0.
float QmFontManager::getFontStretchRatio(const ZuValue& stretch)
{
    if (stretch.isName()) {
        ZuName keyword = stretch.getNameValue();
        for (const StretchKeyword& entry : s_stretchKeywords)
            if (keyword == entry.keyword)
                return entry.ratio;
        return 1.0f;
    }
    double ratio = stretch.isPercent()       ? stretch.getRealValue() / 100.0
                   : stretch.isPlainNumber() ? stretch.getRealValue()
                                             : 1.0;
    // A ratio that cannot scale a glyph (zero, negative, NaN) leaves the font as it is.
    return std::isfinite(ratio) && ratio > 0 ? float(ratio) : 1.0f;
}

// An unknown keyword is not reported; it counts as normal.
int QmFontManager::name2style(ZuName style)
{
    for (const StyleKeyword& entry : s_styleKeywords)
        if (style == entry.keyword)
            return int(entry.style);
    return int(FontStyle::Normal);
}

// Families -------------------------------------------------------------------------------------------------------

bool QmFontManager::setDefaultFontFamily(const UnicodeString& family)
{
    // A list that yields no family is refused and the old default stays. An accepted list is
    // stored as given, not in its split form.
    if (splitFamilyList(family).empty())
        return false;
    ZuScopedLock guard(m_lock);
    m_state->options.defaultFamily = family;
    m_state->forgetSelections();
    return true;
}

UnicodeString QmFontManager::getDefaultFontFamily() const
{
    ZuScopedLock guard(m_lock);
    return m_state->options.defaultFamily;
}

// Sets the family used for no particular script, replacing an earlier one.
bool QmFontManager::setGenericFontFamily(ZuName generic, const UnicodeString& family)
{
    return setGenericFontFamilyEx(generic, family, USCRIPT_INVALID_CODE, icu::Locale::getRoot(), true);
}

// Stores one family per pair of generic family and script. False means an unknown generic name or
// a blank family. True does not prove a change: with replace off, an existing entry is kept and
// the selections stay valid.
bool QmFontManager::setGenericFontFamilyEx(ZuName generic, const UnicodeString& family, ZuCommonNS::ZuScript script,
                                           const icu::Locale& lang, bool replace)
{
    int index = State::genericIndex(generic.toString());
    UnicodeString trimmed(family);
    trimmed.trim();
    if (index < 0 || trimmed.isEmpty())
        return false;
    ZuScopedLock guard(m_lock);
    // Every script without an ICU code shares the single key USCRIPT_INVALID_CODE, so monospace
    // for no particular script is stored under (2, -1).
    auto key =
        std::make_pair(index, script.toICU() == USCRIPT_INVALID_CODE ? int(USCRIPT_INVALID_CODE) : script.getCode());
    auto& generics = m_state->options.generics;
    if (!replace && generics.count(key))
        return true;
    generics[key] = trimmed;
    m_state->forgetSelections();
    return true;
}

UnicodeString QmFontManager::getGenericFontFamily(ZuName generic, ZuCommonNS::ZuScript script) const
{
    int index = State::genericIndex(generic.toString());
    if (index < 0)
        return UnicodeString();
    ZuScopedLock guard(m_lock);
    return m_state->genericFamily(index, script.toICU());
}

// Removes every override instead of writing default values. Overrides copied from the base at
// construction go too and do not come back.
void QmFontManager::setGenericFontFamilyDefaults()
{
    ZuScopedLock guard(m_lock);
    m_state->options.generics.clear();
    m_state->forgetSelections();
}

// Looks for an override made for exactly this script. The validity test keeps an invalid script
// from matching the entries that were stored for no particular script.
bool QmFontManager::checkScript2Fonts(ZuCommonNS::ZuScript script) const
{
    ZuScopedLock guard(m_lock);
    for (const auto& [key, family] : m_state->options.generics)
        if (script.isValid() && key.second == script.getCode())
            return true;
    return false;
}

// Fonts of the document ------------------------------------------------------------------------------------------

int QmFontManager::appendFont(const UnicodeString& family, const UnicodeString& source, int weight, int style,
                              FS_FontFileType type)
{
    UnicodeString name(family);
    name.trim();
    // Each failure in this method queues an error and returns -1, leaving the list of added faces
    // untouched.
    if (name.isEmpty() || source.isEmpty()) {
        pushError(ZuError(std::uint32_t(FontErrorCode::FontNotFound), UnicodeString(u"Font not found: ") + source));
        return -1;
    }
    // The file's own signature tells its kind; the declared kind only documents the author's intent.
    (void)type;
    // Reading and opening the font happen before m_lock is taken, so other threads are not held up
    // by file access. pushError takes the lock by itself.
    ZuCommonNS::ZuUri uri(source);
    ZuCommonNS::ZuUri::ContentInfo info;
    std::string bytes;
    if (!ZuCommonNS::ZuFileGate::readAll(uri, bytes, &info)) {
        UnicodeString message = UnicodeString(u"Cannot read font file: ") + source;
        if (!info.message.isEmpty())
            message.append(u" (").append(info.message).append(u")");
        pushError(ZuError(std::uint32_t(FontErrorCode::FileUnreadable), message, UnicodeString(), -1, -1, source));
        return -1;
    }
    ZuError error;
    ZuPtr<FS_FontInfo> face = FS_FontInfo::openData(std::move(bytes), 0, source, error);
    if (!face) {
        pushError(error);
        return -1;
    }
    ZuScopedLock guard(m_lock);
    auto& added = m_state->added;
    // The face is filed under the family name the caller gave, not the one inside the font. A
    // weight of 0 or less means the font's own: 0 for a face of weight 700 stores 700.
    added.push_back({familyKey(name), weight > 0 ? weight : face->getWeight(), styleOf(style), face});
    m_state->forgetSelections();
    // The result is the position in the added list. deleteExtraFontManager empties that list,
    // after which numbering starts at 0 again.
    return int(added.size()) - 1;
}

// Registers the face of an already opened font under another family name. The list holds the face,
// not the QmFont. Unlike appendFont, a refused call returns -1 without queueing an error.
int QmFontManager::appendLocalFont(QmFont* font, const UnicodeString& family, int weight, int style)
{
    UnicodeString name(family);
    name.trim();
    if (!font || !font->getFontInfo() || name.isEmpty())
        return -1;
    ZuScopedLock guard(m_lock);
    auto& added = m_state->added;
    added.push_back({familyKey(name), weight > 0 ? weight : font->getWeight(), styleOf(style),
                     ZuPtr<FS_FontInfo>(font->getFontInfo())});
    m_state->forgetSelections();
    return int(added.size()) - 1;
}

// Searches the faces added here, then those of each base in turn, and last the system fonts. An
// added face matches by its registered family, its full name or its PostScript name. The name
// handed back is the face's own family, which can differ from the registered one; on failure
// familyName is left untouched.
bool QmFontManager::checkFontExists(const UnicodeString& name, UnicodeString* familyName) const
{
    UnicodeString key = familyKey(name);
    {
        ZuScopedLock guard(m_lock);
        for (const QmFontManager* manager = this; manager; manager = manager->m_base.get())
            for (const AddedFace& added : manager->m_state->added)
                if (added.familyKey == key || familyKey(added.face->getFullName()) == key ||
                    familyKey(added.face->getPostScriptName()) == key) {
                    if (familyName)
                        *familyName = added.face->getFamilyName();
                    return true;
                }
    }
    UnicodeString family = SystemFonts::findFamilyByName(name);
    if (family.isEmpty())
        return false;
    if (familyName)
        *familyName = family;
    return true;
}

// Only faces added to this manager go; those of a base can still be found through checkFontExists.
void QmFontManager::deleteExtraFontManager()
{
    ZuScopedLock guard(m_lock);
    m_state->added.clear();
    m_state->forgetSelections();
}

// Reports --------------------------------------------------------------------------------------------------------

// Each option is read and written under the manager's lock.
#define GYR_FONT_OPTION(type, parameter, getter, setter, field)                                                        \
    type QmFontManager::getter() const                                                                                 \
    {                                                                                                                  \
        ZuScopedLock guard(m_lock);                                                                                    \
        return m_state->options.field;                                                                                 \
    }                                                                                                                  \
    void QmFontManager::setter(parameter value)                                                                        \
    {                                                                                                                  \
        ZuScopedLock guard(m_lock);                                                                                    \
        m_state->options.field = value;                                                                                \
    }

// The string getters return copies made under the lock, so the result stays valid when another
// thread sets the option afterwards.
GYR_FONT_OPTION(int, int, getMissingGlyphLevel, setMissingGlyphLevel, missingGlyphLevel)
GYR_FONT_OPTION(int, int, getFallbackGlyphLevel, setFallbackGlyphLevel, fallbackGlyphLevel)
GYR_FONT_OPTION(int, int, getEmulatedSmallCapsLevel, setEmulatedSmallCapsLevel, emulatedSmallCapsLevel)
GYR_FONT_OPTION(int, int, getEmulatedItalicLevel, setEmulatedItalicLevel, emulatedItalicLevel)
GYR_FONT_OPTION(bool, bool, isReportEveryTime, setReportEveryTime, reportEveryTime)
GYR_FONT_OPTION(bool, bool, isGlyphFallback, setGlyphFallback, glyphFallback)
GYR_FONT_OPTION(int, int, getFallbackSetting, setFallbackSetting, fallbackSetting)
GYR_FONT_OPTION(UnicodeString, const UnicodeString&, getFontConfigPath, setFontConfigPath, fontConfigPath)
GYR_FONT_OPTION(UnicodeString, const UnicodeString&, getBarcodeTextFont, setBarcodeTextFont, barcodeTextFont)

#undef GYR_FONT_OPTION

bool QmFontManager::setMissingGlyph(const QmFont* font, UChar32 ch)
{
    // True only the first time a font and character pair is seen, so a caller can report each pair
    // once. Fonts are told apart by address, and the reportEveryTime option is not consulted here.
    ZuScopedLock guard(m_lock);
    return m_state->missingGlyphs.emplace(font, ch).second;
}

bool QmFontManager::setEmulatedGlyph(const QmFont* font, ReportGlyphType kind)
{
    ZuScopedLock guard(m_lock);
    return m_state->emulatedGlyphs.emplace(font, int(kind)).second;
}

// Errors ---------------------------------------------------------------------------------------------------------

void QmFontManager::pushError(ZuError error)
{
    ZuScopedLock guard(m_lock);
    // Errors join at the back and popError takes from the front, so they come out in the order
    // they occurred.
    m_state->errors.push_back(std::move(error));
}

// Errors still held by SystemFonts do not count until collectFontServiceError has fetched them.
bool QmFontManager::hasError() const
{
    ZuScopedLock guard(m_lock);
    return !m_state->errors.empty();
}

// An empty queue yields a default ZuError, not a failure; hasError tells the two cases apart.
ZuError QmFontManager::popError()
{
    ZuScopedLock guard(m_lock);
    if (m_state->errors.empty())
        return ZuError();
    ZuError error = std::move(m_state->errors.front());
    m_state->errors.pop_front();
    return error;
}

// With all set, the errors waiting in SystemFonts are taken and discarded as well. Otherwise they
// remain there, and a later collectFontServiceError still brings them in.
void QmFontManager::clearError(bool all)
{
    if (all)
        SystemFonts::takeErrors();
    ZuScopedLock guard(m_lock);
    m_state->errors.clear();
}

void QmFontManager::collectFontServiceError()
{
    // Taken before m_lock, so the manager is not locked during the call into SystemFonts. The
    // errors are then appended behind those already queued.
    std::vector<ZuError> errors = SystemFonts::takeErrors();
    ZuScopedLock guard(m_lock);
    for (ZuError& error : errors)
        m_state->errors.push_back(std::move(error));
}

} // namespace GyrFont
