// The extents of a text run: its width along the line (fixed-width spaces measured from the em), its height and
// baseline, its baseline offset and the character it shows at a hyphenated line end.
#include "areas/AreaFlags.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace {

// When "fixed-width-space-treatment" measures a fixed-width space from the em rather than from the font.
enum FixedSpaceTreatment : int
{
    FontGlyph = 0,        // always the font's own glyph
    WhenGlyphMissing = 1, // from the em when the font has no glyph for it
    AlwaysFromEm = 2,
};

// The width of a fixed-width space as a fraction of the em; the figure and punctuation spaces and the thin and hair
// spaces are measured otherwise (see fixedSpaceWidth).
struct FixedSpace
{
    UChar32 character;
    float emFraction;
};
constexpr FixedSpace s_fixedSpaces[] = {
    {0x2000, 0.5f},  {0x2001, 1.0f},        {0x2002, 0.5f},        {0x2003, 1.0f}, {0x2004, 1.0f / 3.0f},
    {0x2005, 0.25f}, {0x2006, 1.0f / 6.0f}, {0x205F, 0.22222222f}, // four eighteenths: the medium mathematical space
};

} // namespace

std::pair<ZuLength, ZuLength> fontExtents(const GyrFont::QmFont& font, ZuLength size)
{
    const float unitsPerEm = float(font.getUnitsPerEm());
    if (unitsPerEm <= 0)
        return {size * 0.8f, size * 0.2f};
    const float ascent = float(font.getAscent() - font.getAscentCorrection());
    const float descent = float(font.getDescent() - font.getDescentCorrection());
    return {ascent * size / unitsPerEm, descent * size / unitsPerEm};
}

QmLengthRange TextArea::calcTextWidthRange(GyrFont::QmStringWithGlyphInfo* glyphs, int start, int end,
                                           int* stopPos) const
{
    return m_textFont.getTextFontWidthRange(this, glyphs, start, end, checkGlyphOrientationAndNeedEmPitch(0xFFFF),
                                            stopPos);
}

QmLengthRange TextArea::calcTextWidthRange2(const UnicodeString& text) const
{
    const GyrFont::QmStringWithGlyphInfo* own = m_textFont.getTextWithGlyphInfo();
    GyrFont::QmStringWithGlyphInfo glyphs(text, own ? own->getOptions() : 0);
    // The text stands for itself also where the run draws a substituted text.
    glyphs.setReplacedText(text);
    TextFont measuring(m_textFont);
    measuring.setFont(getFont(false));
    return measuring.getTextFontWidthRange(this, &glyphs, 0, -1, checkGlyphOrientationAndNeedEmPitch(0xFFFF), nullptr);
}

TextArea::MeasuringSetup TextArea::getMeasuringSetup(std::optional<ZuCommonNS::ZuLang>* objectLang) const
{
    const GyrFont::QmStringWithGlyphInfo* own = m_textFont.getTextWithGlyphInfo();
    return {getFObject(),
            getFont(false),
            m_textFont.getFontSize(),
            m_textFont.getScript(),
            m_textFont.getTextJustify(),
            own ? own->getOptions() : 0,
            m_textFlags & (TextFlag::GlyphOrientation | TextFlag::VerticalUprightAngle),
            hasFlag2(AreaFlag2::TextPairKerning),
            checkGlyphOrientationAndNeedEmPitch(0xFFFF),
            getRunLang(objectLang)};
}

ZuLength TextArea::fixedSpaceWidth(UChar32 space) const
{
    const GyrFont::QmFont* font = m_textFont.getFont();
    const float emRatio = font ? font->getEmRatio() : 1.0f;
    const ZuLength em = emRatio * getFontSize();
    for (const FixedSpace& entry : s_fixedSpaces)
        if (entry.character == space)
            return em * entry.emFraction;
    const QmSettings* settings = getSettings();
    switch (space) {
    case 0x2007: // figure space
        return calcTextWidthRange2(UnicodeString(u"0")).value;
    case 0x2008: // punctuation space
        return calcTextWidthRange2(UnicodeString(u".")).value;
    case 0x2009:
        return (settings ? settings->getFormatterSettings()->members().thinSpaceWidth : 0.2f) * getFontSize() * emRatio;
    case 0x200A:
        return (settings ? settings->getFormatterSettings()->members().hairSpaceWidth : 0.1f) * getFontSize() * emRatio;
    default:
        return 0.0f;
    }
}

bool TextArea::measuresFixedSpaceFromEm(UChar32 space) const
{
    const QmSettings* settings = getSettings();
    const int treatment =
        settings ? settings->getFormatterSettings()->members().fixedWidthSpaceTreatment : WhenGlyphMissing;
    if (treatment == AlwaysFromEm)
        return true;
    const GyrFont::QmFont* font = m_textFont.getFont();
    return treatment == WhenGlyphMissing && font && !font->hasGlyph(space);
}

void TextArea::setTextWidthRange(int* stopPos)
{
    if (stopPos)
        *stopPos = -1;
    if (hasTextFlag(TextFlag::FixedSpaceWidth))
        return;
    const UnicodeString& text = getTextRef();
    if (!text.isEmpty() && text.countChar32() == 1) {
        const UChar32 c = text.char32At(0);
        if (ZuCommonNS::ZuChar::isFixedWidthSpaceChar(c) && measuresFixedSpaceFromEm(c)) {
            setIPDimRange(QmLengthRange::fixed(fixedSpaceWidth(c)));
            setText(UnicodeString(u' '));
            setTextFlag(TextFlag::FixedSpaceWidth);
            return;
        }
    }
    setIPDimRange(m_textFont.getTextFontWidthRange(this, m_textFont.getTextWithGlyphInfo(), 0, -1,
                                                   checkGlyphOrientationAndNeedEmPitch(0xFFFF), stopPos));
    setJustifySpace(QmSide(QmSide_start));
    setJustifySpace(QmSide(QmSide_end));
}

bool TextArea::standsOutsideItsParentObjectsArea() const
{
    const FObject* fo = getFObject();
    if (isCSS() || !fo)
        return false;
    const Area* parent = getParentArea();
    return !parent || fo->getParentFO() != parent->getFObject();
}

void TextArea::setTextBaseline()
{
    const QmSettings* settings = getSettings();
    const int baselineMode = settings ? settings->getFormatterSettings()->members().baselineMode : 6;
    const ZuLength size = getFontSize();
    std::pair<ZuLength, ZuLength> extents;
    if (baselineMode < 5) {
        // Older documents: a run's height comes from its own font alone.
        const GyrFont::QmFont* font = m_textFont.getFont();
        extents = font ? fontExtents(*font, size) : std::pair<ZuLength, ZuLength>(size * 0.8f, size * 0.2f);
    } else {
        const Area* parent = getParentArea();
        if (standsOutsideItsParentObjectsArea()) {
            // Its height is that of the parent object's first font at the run's size.
            const FObject* parentFO = getFObject()->getParentFO();
            const GyrFont::QmFont* font =
                parentFO ? parentFO->getFont(ZuScript(), QmLang(), 0xFFFF, GyrFont::QmFontManager::FallbackNone)
                         : nullptr;
            extents = font ? fontExtents(*font, size) : std::pair<ZuLength, ZuLength>(size * 0.8f, size * 0.2f);
        } else if (parent) {
            extents = {parent->getTextAltitude(), parent->getTextDepth()};
        } else {
            extents = {size * 0.8f, size * 0.2f};
        }
    }
    setBPDimRange(QmLengthRange::fixed(extents.first + extents.second));
    setBaselineAfter(extents.second);
}

ZuLength TextArea::getBaselineOffset() const
{
    const ZuLength offset = InlineArea::getBaselineOffset();
    const GyrFont::QmFont* font = m_textFont.getFont();
    const float adjustment = font && font->getFontInfo() ? font->getFontInfo()->getBaselindAdjust() : 0.0f;
    if (adjustment != 0.0f && !offset.isAuto())
        return offset + adjustment * getFontSize();
    return offset;
}

UnicodeString TextArea::getHyphenationCharacter() const
{
    UnicodeString character = getTrait(fp::hyphenation_character).getStringValue();
    if (character.isEmpty())
        return UnicodeString(u'\u2010');
    return character.findAndReplace(UnicodeString(u'\u00AD'), UnicodeString(u'\u2010'));
}

} // namespace GyrEngine
