/*
 * Keeps a string together with the glyphs it was shaped into, one record per UTF-16 unit. The
 * glyph data sits in a counted ShapedRun that several strings can share, each seeing its own
 * window given by m_offset and m_length. setShapedRun opens the window over a whole run; truncate
 * narrows it where the cuts leave the shaping intact and otherwise drops the run. Code that
 * changes records goes through mutableRecords, which copies a shared run first, and then calls
 * invalidateSums, because getAdvanceSum reads stored sums. Without a run the window is empty.
 */
#include "font/QmStringWithGlyphInfo.h"

#include "ShapedRun.h"
#include "font/QmFont.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace GyrFont {

using ZuCommonNS::ZuPtr;

void GlyphIDPosition::setVertGlyph(std::int32_t height) noexcept
{
    kind = Vertical;
    // The clamp keeps the height within 16 bits: 40000 becomes 32767 instead of wrapping to a
    // negative advance, and -5 becomes 0.
    verticalAdvance = std::int16_t(std::clamp(height, 0, 0x7FFF));
}

QmStringWithGlyphInfo::QmStringWithGlyphInfo() = default;
QmStringWithGlyphInfo::QmStringWithGlyphInfo(const UnicodeString& text, int options) : m_text(text), m_options(options)
{
}
QmStringWithGlyphInfo::QmStringWithGlyphInfo(const QmStringWithGlyphInfo&) = default;
QmStringWithGlyphInfo& QmStringWithGlyphInfo::operator=(const QmStringWithGlyphInfo&) = default;
QmStringWithGlyphInfo::~QmStringWithGlyphInfo() = default;

void QmStringWithGlyphInfo::setText(const UnicodeString& text, int options)
{
    // Member by member rather than from a new string: the text is copied once, and the rest is emptied in place.
    m_text = text;
    m_replacedText.remove();
    m_finishedText.remove();
    m_glyphValues.clear();
    // The run belongs to the old text, so it goes together with its window; methods that loop up
    // to m_length rely on that being 0 when there is no run.
    m_run = nullptr;
    m_offset = 0;
    m_length = 0;
    m_options = options;
    m_lineEnd = false;
    m_finished = false;
}

bool QmStringWithGlyphInfo::includeZWNJZWJinReplacedText(ZuCommonNS::ZuScript script)
{
    // Joiners change glyphs only where letters join or form conjuncts.
    switch (script.toICU()) {
    case USCRIPT_ARABIC:
    case USCRIPT_SYRIAC:
    case USCRIPT_MONGOLIAN:
    case USCRIPT_NKO:
    case USCRIPT_MANDAIC:
    case USCRIPT_MANICHAEAN:
    case USCRIPT_PSALTER_PAHLAVI:
    case USCRIPT_ADLAM:
    case USCRIPT_HANIFI_ROHINGYA:
    case USCRIPT_SOGDIAN:
    case USCRIPT_PHAGS_PA:
    case USCRIPT_DEVANAGARI:
    case USCRIPT_BENGALI:
    case USCRIPT_GURMUKHI:
    case USCRIPT_GUJARATI:
    case USCRIPT_ORIYA:
    case USCRIPT_TAMIL:
    case USCRIPT_TELUGU:
    case USCRIPT_KANNADA:
    case USCRIPT_MALAYALAM:
    case USCRIPT_SINHALA:
        return true;
    default:
        return false;
    }
}

bool QmStringWithGlyphInfo::isScriptForKerningModePair(ZuCommonNS::ZuScript script)
{
    // Ideographic and syllabic East Asian text is set on a square grid; its spacing comes from other features.
    switch (script.toICU()) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
    case USCRIPT_JAPANESE:
    case USCRIPT_HANGUL:
    case USCRIPT_KOREAN:
    case USCRIPT_BOPOMOFO:
    case USCRIPT_SIMPLIFIED_HAN:
    case USCRIPT_TRADITIONAL_HAN:
    case USCRIPT_YI:
        return false;
    default:
        return true;
    }
}

const ZuFontService_NS::FS_FontInfo* QmStringWithGlyphInfo::getShapedFace() const noexcept
{
    return m_run ? m_run->face.get() : nullptr;
}

const ShapeOptions* QmStringWithGlyphInfo::getShapeOptions() const noexcept
{
    return m_run ? &m_run->options : nullptr;
}

bool QmStringWithGlyphInfo::isKerned() const noexcept
{
    return m_run && m_run->options.kerning;
}

void QmStringWithGlyphInfo::clearGlyphPositions()
{
    m_run = nullptr;
    m_offset = m_length = 0;
}

void QmStringWithGlyphInfo::setShapedRun(ZuPtr<ShapedRun> run)
{
    m_run = std::move(run);
    m_offset = 0;
    // The window covers the whole run, one record per unit of text.
    m_length = m_run ? int(m_run->records.size()) : 0;
}

std::span<const GlyphIDPosition> QmStringWithGlyphInfo::getGlyphPositions() const noexcept
{
    if (!m_run)
        return {};
    return std::span<const GlyphIDPosition>(m_run->records).subspan(std::size_t(m_offset), std::size_t(m_length));
}

// Gives write access to this string's window. A run shared with other strings is copied first, so
// they keep their records. Sums are not updated here: after changing advances, call
// invalidateSums.
std::span<GlyphIDPosition> QmStringWithGlyphInfo::mutableRecords()
{
    if (!m_run)
        return {};
    if (m_run->getRefCount() > 1)
        m_run = ZuCommonNS::makeZu<ShapedRun>(*m_run);
    return std::span<GlyphIDPosition>(m_run->records).subspan(std::size_t(m_offset), std::size_t(m_length));
}

void QmStringWithGlyphInfo::invalidateSums()
{
    if (m_run)
        m_run->computeSums();
}

// Builds a run from bare records, for callers that have no separate glyph list. Each cluster gets
// one glyph, taken from its first record.
void QmStringWithGlyphInfo::setGlyphPositions(std::vector<GlyphIDPosition> records,
                                              const ZuFontService_NS::FS_FontInfo* face)
{
    auto run = ZuCommonNS::makeZu<ShapedRun>(records.size(), records.size());
    run->face = ZuPtr<ZuFontService_NS::FS_FontInfo>(const_cast<ZuFontService_NS::FS_FontInfo*>(face));
    std::copy(records.begin(), records.end(), run->records.begin());
    std::size_t glyphCount = 0;
    for (std::size_t i = 0; i < run->records.size(); ++i) {
        const GlyphIDPosition& r = run->records[i];
        if (!r.startsCluster())
            continue;
        // Links the unit to its glyph. With clusters starting at units 0 and 2, unit 0 gets glyph
        // 0, unit 2 gets glyph 1, and unit 1 gets no entry here.
        run->firstGlyph[i] = std::int32_t(glyphCount);
        run->glyphs[glyphCount++] = {r.glyphID, std::int32_t(i), r.shapedAdvance, 0, r.xOffset, r.yOffset};
        // Only the first glyph of a cluster is known here.
        run->records[i].extraGlyphs = 0;
    }
    // The run was created with room for one glyph per unit; this cuts the list to the glyphs
    // really written.
    run->keepGlyphs(glyphCount);
    run->computeSums();
    setShapedRun(std::move(run));
}

std::span<const ShapedGlyph> QmStringWithGlyphInfo::getClusterGlyphs(int offset) const noexcept
{
    if (!m_run || offset < 0 || offset >= m_length)
        return {};
    std::size_t unit = std::size_t(m_offset) + std::size_t(offset);
    std::int32_t first = m_run->firstGlyph[unit];
    // A unit inside a cluster owns no glyphs; they are listed at the unit that starts the cluster.
    if (first < 0)
        return {};
    std::size_t count = std::size_t(m_run->records[unit].extraGlyphs) + 1;
    return std::span<const ShapedGlyph>(m_run->glyphs).subspan(std::size_t(first), count);
}

// Subtracts two running totals, so the cost does not grow with the length. In a window starting at
// 10, start 2 and length 3 give sums[15] - sums[12]. A negative length means up to the end, and
// ranges outside the window are clamped.
std::int64_t QmStringWithGlyphInfo::getAdvanceSum(int start, int length, bool sideways) const
{
    if (!m_run)
        return 0;
    start = std::clamp(start, 0, m_length);
    int end = length < 0 ? m_length : std::clamp(start + length, start, m_length);
    const std::span<const std::int64_t> sums = sideways ? m_run->sidewaysSums : m_run->lineSums;
    return sums[std::size_t(m_offset) + std::size_t(end)] - sums[std::size_t(m_offset) + std::size_t(start)];
}

void QmStringWithGlyphInfo::setPairKerningIntoGlyphInfo(const QmFont* font, bool vertical)
{
    if (!m_run || !font || m_run->options.kerning)
        return;
    // A copy, since the run and its options can be shared with other strings. Kerning changes
    // advances, so the text is shaped again instead of being patched.
    ShapeOptions options = m_run->options;
    options.kerning = true;
    if (vertical)
        options.features.setValue(ZuFontService_NS::FS_MakeTag('v', 'k', 'r', 'n'), 1);
    font->shape(*this, options);
}

namespace {

// Whether the cluster starting at `unit` holds more than one code point.
bool isMultiCharacter(const UnicodeString& text, std::span<const GlyphIDPosition> records, int unit)
{
    const GlyphIDPosition& r = records[std::size_t(unit)];
    // Counts code points, not units: a single character stored as a surrogate pair has a count of
    // 2 but is not a multi-character cluster.
    return r.startsCluster() && text.countChar32(unit, r.count) > 1;
}

} // namespace

int QmStringWithGlyphInfo::getClusterStatus() const
{
    if (!m_run)
        return ClusterUnshaped;
    auto records = getGlyphPositions();
    // One cluster spans the whole text, as when "fi" becomes a single ligature: count 2, length 2,
    // two code points.
    if (!records.empty() && records[0].count >= m_length && m_text.countChar32() > 1)
        return ClusterWhole;
    for (int unit = 0; unit < m_length; ++unit)
        if (isMultiCharacter(m_text, records, unit))
            return ClusterMultiCharacter;
    return 0;
}

// Returns the unit where the first multi-character cluster starts. Zero also means there is none;
// getClusterStatus distinguishes the two.
int QmStringWithGlyphInfo::getClusterPosition() const
{
    auto records = getGlyphPositions();
    for (int unit = 0; unit < m_length; ++unit)
        if (isMultiCharacter(m_text, records, unit))
            return unit;
    return 0;
}

int QmStringWithGlyphInfo::countChar32(int start, int length) const
{
    return m_text.countChar32(start, length < 0 ? INT32_MAX : length);
}

int QmStringWithGlyphInfo::forwardGlyphPosition(int offset) const
{
    int size = m_text.length();
    if (offset >= size)
        return size;
    if (offset < 0)
        offset = 0;
    // Without records for the full text, the step is one code point, so a surrogate pair is still
    // never split.
    if (!m_run || m_length != size)
        return m_text.moveIndex32(offset, 1);
    auto records = getGlyphPositions();
    int next = offset + 1;
    while (next < size && !records[std::size_t(next)].startsCluster())
        ++next;
    return next;
}

namespace {

// Whether a character joins the letter after it, and the letter before it. Transparent marks are looked through by
// the callers.
bool joinsForward(UChar32 c)
{
    int type = u_getIntPropertyValue(c, UCHAR_JOINING_TYPE);
    return type == U_JT_DUAL_JOINING || type == U_JT_LEFT_JOINING || type == U_JT_JOIN_CAUSING;
}

bool joinsBackward(UChar32 c)
{
    int type = u_getIntPropertyValue(c, UCHAR_JOINING_TYPE);
    return type == U_JT_DUAL_JOINING || type == U_JT_RIGHT_JOINING || type == U_JT_JOIN_CAUSING;
}

bool isTransparent(UChar32 c)
{
    return u_getIntPropertyValue(c, UCHAR_JOINING_TYPE) == U_JT_TRANSPARENT;
}

} // namespace

// Tells whether the run can be divided at this position without shaping again. Three things forbid
// it: a cluster crossing the cut, an adjusted advance just before it, and letters that join across
// it.
bool QmStringWithGlyphInfo::isCleanCut(int position) const
{
    if (position <= 0 || position >= m_length)
        return true;
    auto records = getGlyphPositions();
    if (!records[std::size_t(position)].startsCluster())
        return false;
    // Kerning against the first glyph after the cut sits in the advance of the cluster before it.
    int cluster = position - 1;
    // Walks back to the start of the cluster before the cut, since the advance is kept there. For
    // a cut at 5 with unit 4 continuing a cluster from 3, record 3 is examined.
    while (cluster > 0 && !records[std::size_t(cluster)].startsCluster())
        --cluster;
    const GlyphIDPosition& last = records[std::size_t(cluster)];
    if (last.startsCluster() && last.shapedAdvance != last.advance)
        return false;
    int before = position;
    UChar32 previous = 0;
    // Marks that are transparent to joining are skipped on both sides. For beh, fatha, cut, beh,
    // the letters compared are the two behs; they join, so the cut is refused. After alef, which
    // does not join forward, it would be allowed.
    do {
        before = m_text.moveIndex32(before, -1);
        previous = m_text.char32At(before);
    } while (before > 0 && isTransparent(previous));
    int after = position;
    UChar32 next = m_text.char32At(after);
    while (isTransparent(next) && (after = m_text.moveIndex32(after, 1)) < m_text.length())
        next = m_text.char32At(after);
    return !(joinsForward(previous) && joinsBackward(next));
}

// Cuts this string down to a part of the source, or of itself when none is given. A negative
// length means up to the end.
void QmStringWithGlyphInfo::truncate(int start, int length, const QmStringWithGlyphInfo* source)
{
    const QmStringWithGlyphInfo& from = source ? *source : *this;
    int size = from.m_text.length();
    start = std::clamp(start, 0, size);
    length = length < 0 ? size - start : std::clamp(length, 0, size - start);

    // The run is kept only if it covers the full source text and both ends are clean cuts.
    // Otherwise the string ends up unshaped.
    bool sliced = from.m_run && from.m_length == size && from.isCleanCut(start) && from.isCleanCut(start + length);
    ZuPtr<ShapedRun> run = sliced ? from.m_run : nullptr;
    // Relative to the run, not to the source text: a source window starting at 10 cut at 3 gives
    // 13.
    int offset = from.m_offset + start;
    // Real copies, not aliases: `from` may be this string, whose texts are overwritten below.
    UnicodeString replaced;
    // Equal length is what lets the same indices serve both texts. Otherwise the replaced text
    // stays empty and finishText falls back to the plain text.
    if (from.m_replacedText.length() == size)
        replaced = UnicodeString(from.m_replacedText, start, length);
    UnicodeString text(from.m_text, start, length);

    m_text = text;
    m_replacedText = replaced;
    m_finishedText.remove();
    m_finished = false;
    m_lineEnd = false;
    m_glyphValues.clear();
    m_run = run;
    m_offset = run ? offset : 0;
    m_length = run ? length : 0;
}

void QmStringWithGlyphInfo::finishText()
{
    // The finished text is built once; setText and truncate reset the flag so that it is built
    // anew.
    if (m_finished)
        return;
    m_finished = true;
    m_finishedText = m_replacedText.isEmpty() ? m_text : m_replacedText;
}

} // namespace GyrFont
