// Initial letters: how deployed letters are laid out (their size, sink, offset and rise), and the gap that the
// lines beside them keep from them, line by line.
#include "areas/Area.h"
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "common/ZuScript.h"
#include "common/ZuTokenizer.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "font/FS_FontInfo.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FObject.h"
#include "fotree/InitialLetters.h"
#include "properties/FPNames.h"
#include "text/QmText.h"
#include "text/QmTextSplitter.h"
#include "traits/QmSpace.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unicode/uchar.h>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::QmLang;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuScript;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuUnitType;
using ZuCommonNS::ZuValue;

namespace {

// Where the end indent of the letters is read: on a CSS element the first-letter box made for its letters (the
// first child of the letters' inline box), else the object itself.
const FObject& endIndentSource(const FObject& fo)
{
    if (!fo.isCSS())
        return fo;
    const FObject* container = fo.getInitialLetterContainer();
    if (!container)
        return fo;
    const FObject* box = container->getFirstChildFO();
    const FObject* letter = box ? box->getFirstChildFO() : nullptr;
    return letter ? *letter : *container;
}

// The lengths of a list of gaps, in order; other items do not count.
std::vector<float> gapsOf(const ZuValue& value)
{
    std::vector<float> gaps;
    ZuTokenizer tokens(value.toString());
    for (ZuValue item = tokens.nextTokenValueSigned(); tokens.getLastToken() != ZuTokenizer::tokenEnd;
         item = tokens.nextTokenValueSigned()) {
        if (item.isLength())
            gaps.push_back(float(item.getRealValue(ZuCommonNS::ZuUnitType::pt)));
        else if (item.isPlainNumber() && item.getRealValue() == 0.0)
            gaps.push_back(0.0f);
    }
    return gaps;
}

} // namespace

// With ref < 0 the gap of the line itself; otherwise how much more than line `ref` the line keeps, since that
// line's gap is already part of the paragraph's text indent.
ZuLength FObject::getInitialLettersEndIndent(int line, int ref) const
{
    if ((line == ref && ref >= 0) || line >= getInitialLetterSink(true))
        return 0.0f;
    const ZuValue value = endIndentSource(*this).getComputedProperty(fp::initial_letters_end_indent);
    if (!value.isList() && !value.isString() && (value.isLength() || value.isPlainNumber()))
        return ref < 0 ? ZuLength(float(value.getRealValue(ZuCommonNS::ZuUnitType::pt))) : ZuLength(0.0f);

    const std::vector<float> gaps = gapsOf(value);
    if (gaps.empty())
        return 0.0f;
    const auto gapOf = [&gaps](int index) { return gaps[std::min<std::size_t>(std::size_t(index), gaps.size() - 1)]; };
    float gap = gapOf(line);
    if (ref >= 0 && ref <= line && std::size_t(ref) < gaps.size())
        gap -= gaps[std::size_t(ref)];
    return gap;
}

// --- The layout record and what reads it.

const FObject::InitialLettersInfo* FObject::getInitialLettersInfo() const
{
    return m_initialLetters ? m_initialLetters->info.get() : nullptr;
}

FObject::InitialLettersInfo* FObject::getInitialLettersInfo()
{
    return m_initialLetters ? m_initialLetters->info.get() : nullptr;
}

FObject::InitialLettersInfo& FObject::holdInitialLettersInfo()
{
    if (!m_initialLetters)
        m_initialLetters = std::make_unique<InitialLettersState>();
    m_initialLetters->info = std::make_unique<InitialLettersInfo>();
    return *m_initialLetters->info;
}

std::int32_t FObject::getInitialLetterSink(bool withAddedLines) const
{
    const FObject* container = getInitialLetterContainer();
    const InitialLettersInfo* info = container ? container->getInitialLettersInfo() : nullptr;
    if (!info)
        return 0;
    return withAddedLines ? info->sinkLines + info->addedSinkLines : info->sinkLines;
}

// The "ilem" unit: an em of the letters of the paragraph the object belongs to.
ZuLength FObject::initialLettersFontSize() const
{
    const FObject* container = getInitialLetterContainer();
    const InitialLettersInfo* info = container ? container->getInitialLettersInfo() : nullptr;
    return info ? ZuLength(info->fontSize) : ZuLength(std::nanf(""));
}

ZuValue FObject::InitialLettersInfo::getTextIndentLinesValue(std::int32_t lines) const
{
    if (extraLines == InitialLetters::AllLines)
        return ZuValue(ZuName(name::all));
    return ZuValue(lines);
}

ZuValue FObject::InitialLettersInfo::getTextIndentLinesValue() const
{
    // Beside every line the count is no sum: "all" stands for it.
    if (extraLines == InitialLetters::AllLines)
        return getTextIndentLinesValue(extraLines);
    return getTextIndentLinesValue(sinkLines + extraLines);
}

namespace {

constexpr UChar32 s_noCharacter = 0xFFFF;

// The glyph the letters' measure starts from: the last one that begins a cluster, or without shaped records the glyph
// of the text's last character.
std::uint16_t referenceGlyph(const GyrFont::QmFont& font, const UnicodeString& text,
                             std::span<const GyrFont::GlyphIDPosition> records)
{
    if (records.empty()) {
        const UChar32 last = text.isEmpty() ? s_noCharacter : text.char32At(text.moveIndex32(text.length(), -1));
        return font.getGlyphIDCacheInfo(last).glyphID;
    }
    for (auto r = records.rbegin(); r != records.rend(); ++r)
        if (r->count >= 1)
            return r->glyphID;
    return GyrFont::s_noGlyph;
}

float lengthOf(const ZuValue& value)
{
    return float(value.getRealValue(ZuUnitType::pt));
}

// The script that the splitter finds for the letters, with the script and language the object names.
ZuScript scriptOfLetters(const FObject& lettersFO, const UnicodeString& text)
{
    GyrText::QmTextSplitter splitter;
    const ZuValue value = lettersFO.getComputedProperty(fp::script);
    const ZuScript named = value.isNull()   ? ZuScript()
                           : value.isName() ? ZuScript(value.getNameValue().toString())
                                            : ZuScript(value.toString());
    QmLang specified;
    const QmLang effective(lettersFO.getSpecifiedLanguage(&specified));
    splitter.setScriptLang(named, specified, effective);
    splitter.setString(text);
    if (!splitter.splitText())
        return named;
    return splitter.getScript();
}

// Scripts set on the em box: Han, Hangul, Hiragana, Katakana, simplified and traditional Han, Korean.
bool isEmBoxScript(int code)
{
    switch (code) {
    case USCRIPT_HAN:
    case USCRIPT_HANGUL:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_SIMPLIFIED_HAN:
    case USCRIPT_TRADITIONAL_HAN:
    case USCRIPT_KOREAN:
    case -12:
        return true;
    default:
        return false;
    }
}

// Scripts whose letters join: a cut through a word must keep the joining forms.
bool isJoiningScript(int code)
{
    return code == USCRIPT_ARABIC || code == USCRIPT_SYRIAC || code == 145;
}

bool isIdeographic(UChar32 c)
{
    return u_hasBinaryProperty(c == 0x32FF ? 0x337B : c, UCHAR_IDEOGRAPHIC);
}

// The line pitch beside the letters: the block's line height, or on a baseline grid whole grid steps that hold F.
float linePitchOf(const FObject& block, float fontSize)
{
    const ZuValue value = block.getComputedProperty(fp::line_height);
    float pitch = value.isPlainNumber() ? float(value.getRealValue()) * fontSize
                                        : float(QmSpace(value, QmSpace::SSNormal).range.value);
    if (block.getComputedProperty(fp::line_snap).getNameValue() != name::baseline)
        return pitch;
    const FContext* context = block.getFContext();
    Area* current = context ? context->m_currentArea.get() : nullptr;
    const Area* flow = current ? FContext::getCurrentFlowReferenceArea(current) : nullptr;
    const Area* root = current ? current->getLineGridRoot() : nullptr;
    if (!flow || !flow->isGridAvailable() || !root)
        return pitch;
    const float grid = root->getGd();
    if (grid <= ZuLength::tolerance())
        return pitch;
    pitch = grid;
    if (fontSize > grid) {
        pitch = grid * std::trunc(fontSize / grid);
        if (fontSize > pitch)
            pitch += grid;
    }
    return pitch;
}

// Whether the letters ask for capitals, on them or, for a block, on its initial property set.
bool asksForCaps(const FObject& lettersFO)
{
    GyrText::QmText::FontVariants variants;
    lettersFO.getFontVariants(variants);
    if (variants.hasSmallCaps() || variants.hasAllSmallCaps())
        return true;
    if (lettersFO.isCSS() || lettersFO.getFOName() != name::block)
        return false;
    const FObject* first = lettersFO.getFirstChildFO();
    if (!first || first->getFOName() != name::initial_property_set)
        return false;
    first->getFontVariants(variants);
    return variants.hasSmallCaps() || variants.hasAllSmallCaps();
}

float descentPerPoint(const GyrFont::QmFont& font)
{
    return font.getUnitsPerEm() > 0 ? float(font.getDescent()) / float(font.getUnitsPerEm()) : 0.0f;
}

} // namespace

bool FObject::makeInitialLettersInfo(InitialLettersInfo& info, InitialLetters& letters, FObject* lettersFO)
{
    if (!lettersFO)
        return false;

    // The letters without their white space and, unless it is split off, their leading punctuation.
    UnicodeString text = info.lettersText;
    text.trim();
    if (info.leadingPunctText.isEmpty()) {
        std::int32_t start = 0;
        while (start < text.length() && isFirstLetterPunct(text.char32At(start)))
            start = text.moveIndex32(start, 1);
        if (start < text.length())
            text.remove(0, start);
    }
    const UChar32 c = text.isEmpty() ? s_noCharacter : text.char32At(0);
    const ZuScript script = scriptOfLetters(*lettersFO, text);

    const float F = getFontSize();
    if (!(F > 0.0f))
        return false;
    const GyrFont::QmFont* blockFont = getFont(ZuScript(-1), QmLang(ZuCommonNS::ZuLang(icu::Locale::getRoot())),
                                               s_noCharacter, GyrFont::QmFontManager::FallbackNone);
    if (!blockFont || blockFont->getUnitsPerEm() <= 0)
        return false;
    const float A = F * float(blockFont->getAscent()) / float(blockFont->getUnitsPerEm());
    float K = blockFont->getCapHeight() * F;
    if (!(K > 0.0f))
        K = A;
    if (!(K > 0.0f))
        return false;

    QmLang lettersLang(lettersFO->getSpecifiedLanguage(nullptr));
    const GyrFont::QmFont* font = lettersFO->getFont(script, lettersLang, c, GyrFont::QmFontManager::FallbackFamilies);
    if (!font || font->getUnitsPerEm() <= 0)
        return false;
    const float a = float(font->getAscent()) / float(font->getUnitsPerEm());
    float cL = font->getCapHeight();
    if (!(cL > 0.0f))
        cL = a;
    if (!(cL > 0.0f))
        return false;

    float W = F;
    info.vertical = info.measureByAdvance = false;
    if (isVertical(getWritingMode())) {
        info.vertical = info.measureByAdvance = true;
        if (c != s_noCharacter) {
            if (ZuCommonNS::ZuChar::isNoVerticalChar(c)) {
                info.measureByAdvance = false;
            } else {
                W = float(font->getCharWidth(F, c));
                if (!(W > 0.0f))
                    return false;
            }
        }
    }

    const float L = linePitchOf(*this, F);
    if (!(L > 0.0f))
        return false;
    info.lineHeight = L;

    const int code = script.getCode();
    info.emBox = info.joiningScript = false;
    if (isEmBoxScript(code) || (code == USCRIPT_JAPANESE && c == s_noCharacter))
        info.emBox = true;
    else if (isJoiningScript(code))
        info.joiningScript = true;
    else if (c != s_noCharacter && isIdeographic(c))
        info.emBox = true;
    if (info.emBox)
        K = A;

    // The reference height that the letters span from the first line's top.
    const bool inLines = letters.isSizeInLines();
    float H = K;
    const float X = blockFont->getXHeight() * F;
    switch (getComputedProperty(fp::initial_letters_height_basis).getNameValue()) {
    case name::x_height:
        H = X > 0.0f ? X : K;
        break;
    case name::auto_:
    case name::small_caps:
        if (inLines && letters.size == letters.sink && info.lowercase && asksForCaps(*lettersFO) && X > 0.0f)
            H = X;
        break;
    default:
        break;
    }

    const float s = letters.size;
    float N = s;
    if (!inLines) {
        if (!info.vertical)
            N = info.emBox ? (s - F) / L + 1.0f : (cL * s - H) / L + 1.0f;
        else
            N = info.measureByAdvance ? (W * s / F - F) / L + 1.0f : (cL * s - F) / L + 1.0f;
        if (!(N >= 1.0f)) {
            const ZuValue value = getComputedProperty(fp::initial_letters);
            const FPName property(fp::initial_letters);
            if (isCSS())
                issueError(QmEngineErrorCode::CssInvalidPropertyValue, UnicodeString(),
                           property.getCssName().toString(), value.toValueText(), nullptr);
            else
                issueError(QmEngineErrorCode::InvalidPropertyValue, property.getQName().toString(), value.toString(),
                           UnicodeString(), nullptr);
            return false;
        }
    }
    const float S = std::isnan(letters.sink) ? std::trunc(N) : letters.sink;

    const float P = (N - 1.0f) * L;
    const float B = (S - 1.0f) * L;
    float z = 0.0f;
    if (!info.vertical) {
        if (info.emBox) {
            z = P + F;
            info.letterHeight = info.graphic ? z : A * z / F;
            info.offset = -((N - S) * L + A);
        } else {
            z = (P + H) / cL;
            info.letterHeight = cL * z;
            if (!std::isnan(P))
                info.offset = P - ((N - S) * L + A * z / F);
        }
        info.fontSize = z;
        recalcLeadingPunctFontSize(info, letters, font);
        info.width = info.leadingPunctWidth + float(font->getTextWidth1(z, info.lettersText));
        info.rise = K * z / F - B - K;
        info.descentGap = F - A;
    } else {
        const float T = P + F;
        const float half = T / 2.0f;
        const float halfB = B / 2.0f;
        if (info.measureByAdvance) {
            z = F * T / W;
            info.fontSize = z;
            info.width = z;
            recalcLeadingPunctFontSize(info, letters, font);
            info.letterHeight = z;
            info.offset = halfB - half;
        } else {
            z = T / cL;
            info.fontSize = z;
            recalcLeadingPunctFontSize(info, letters, font);
            info.width = info.leadingPunctWidth + float(font->getTextWidth1(z, info.lettersText));
            info.letterHeight = a * z;
            info.offset = (halfB - info.letterHeight) + half;
        }
        const float h = half - halfB;
        if (N > S) {
            info.rise = (N - S) * L / 2.0f;
            info.descentGap = std::isnan(h) ? h : h - (A - F / 2.0f);
        }
    }

    if (!isCSS()) {
        const ZuValue width = getComputedProperty(fp::initial_letters_width);
        if (width.isLength() || width.isPlainNumber()) {
            info.widthGiven = true;
            info.width = lengthOf(width);
        }
    }

    info.fontHeight = z * float(font->getAscent() + font->getDescent()) / float(font->getUnitsPerEm());
    info.sizeLines = N;
    info.sinkLines = std::int32_t(S);
    info.extraLines = letters.extraLines;
    info.baseFontSize = F;
    info.baseAscent = A;

    // Letters set in another font than the paragraph's sit on its baseline by the difference of their descents.
    if (!info.vertical) {
        const GyrFont::QmFont* lettersDefault =
            lettersFO->getFont(ZuScript(-1), QmLang(ZuCommonNS::ZuLang(icu::Locale::getRoot())), s_noCharacter,
                               GyrFont::QmFontManager::FallbackNone);
        if (lettersDefault && lettersDefault != blockFont) {
            const float delta = descentPerPoint(*blockFont) - descentPerPoint(*lettersDefault);
            if (!std::isnan(info.offset))
                info.offset -= delta * z;
            if (delta < 0.0f && !std::isnan(info.offset))
                info.offset -= delta * F;
        }
    }
    return true;
}

void FObject::recalcLeadingPunctFontSize(InitialLettersInfo& info, InitialLetters& letters, const GyrFont::QmFont* font)
{
    if (info.leadingPunctText.isEmpty())
        return;
    if (std::isnan(letters.leadingPunctSize)) {
        letters.readLeadingPunctuation(*this, true);
        letters.leadingPunctSize = info.fontSize;
    } else if (letters.leadingPunctSize != 0.0f) {
        const float size = letters.leadingPunctSize;
        letters.readLeadingPunctuation(*this, true);
        letters.leadingPunctSize = size;
    }
    info.leadingPunctWidth = font ? float(font->getTextWidth1(letters.leadingPunctSize, info.leadingPunctText)) : 0.0f;
}

void FObject::setupInitialLettersGraphicProperties(const InitialLettersInfo& info)
{
    const ZuValue autoValue{ZuName(name::auto_)};
    const ZuValue noneValue{ZuName(name::none)};
    const ZuValue anyValue{ZuName(name::any)};
    if (info.measureByAdvance) {
        setExplicitProperty(fp::content_width, ZuValue(ZuLength(info.letterHeight)));
        setExplicitProperty(fp::content_height, autoValue);
    } else {
        setExplicitProperty(fp::content_height, ZuValue(ZuLength(info.letterHeight)));
        setExplicitProperty(fp::content_width, autoValue);
    }
    setExplicitProperty(fp::scaling, ZuValue(ZuName(name::uniform)));
    setExplicitProperty(fp::height, autoValue);
    setExplicitProperty(fp::width, autoValue);
    setExplicitProperty(fp::max_height, noneValue);
    setExplicitProperty(fp::max_width, noneValue);
    setExplicitProperty(fp::min_height, ZuValue(ZuLength(0.0f)));
    setExplicitProperty(fp::min_width, ZuValue(ZuLength(0.0f)));
    setExplicitProperty(fp::allowed_height_scale, anyValue);
    setExplicitProperty(fp::allowed_width_scale, anyValue);
}

bool FObject::InitialLettersInfo::getMaxGlyphAscentDescent(const TextArea& text, float& ascent, float& descent,
                                                           float* size, float* overhang, float offset) const
{
    ascent = descent = 0.0f;
    const GyrFont::QmFont* font = text.getFont(false);
    const ZuFontService_NS::FS_FontInfo* face = font ? font->getFontInfo() : nullptr;
    if (!face || font->getUnitsPerEm() <= 0)
        return false;
    const GyrFont::QmStringWithGlyphInfo* glyphs = text.getTextWithGlyphInfo();
    const std::span<const GyrFont::GlyphIDPosition> records =
        glyphs && glyphs->hasGlyphs() ? glyphs->getGlyphPositions() : std::span<const GyrFont::GlyphIDPosition>();
    // Shaped glyph ids belong to the face the run was shaped with, which may be a fallback of the font's own.
    if (!records.empty() && glyphs->getShapedFace())
        face = glyphs->getShapedFace();
    const UnicodeString characters = text.getText();
    const std::uint16_t reference = referenceGlyph(*font, characters, records);
    ZuFontService_NS::FS_GlyphDrawInfo outline;
    if (reference == GyrFont::s_noGlyph || !face->getGlyphDrawInfo(reference, outline))
        return false;
    const float scale = float(text.getFontSize()) / float(font->getUnitsPerEm());

    // The bearing on the end side: the right one unless the text runs right to left.
    std::int32_t endBearing = outline.left;
    if (text.getWritingMode() != ZuCommonNS::ZuWritingMode::rl_tb)
        endBearing = outline.advance - outline.width - outline.left;
    if (endBearing < 0 && size && overhang) {
        const float reach = std::min(float(endBearing) * scale + offset, 0.0f);
        *overhang = reach;
        *size -= reach;
    }

    auto widen = [&](const ZuFontService_NS::FS_GlyphDrawInfo& glyph, float raised) {
        ascent = std::max(ascent, float(glyph.top) * scale + raised);
        descent = std::max(descent, float(glyph.height - glyph.top) * scale - raised);
    };
    if (records.empty()) {
        widen(outline, 0.0f);
        for (std::int32_t i = 0; i < characters.length(); i = characters.moveIndex32(i, 1)) {
            const std::uint16_t glyph = font->getGlyphIDCacheInfo(characters.char32At(i)).glyphID;
            ZuFontService_NS::FS_GlyphDrawInfo other;
            if (glyph != reference && glyph != GyrFont::s_noGlyph && face->getGlyphDrawInfo(glyph, other))
                widen(other, 0.0f);
        }
        return true;
    }
    // A glyph that shaping raises (a mark above its base) reaches higher and less deep by as much.
    for (const GyrFont::GlyphIDPosition& record : records) {
        ZuFontService_NS::FS_GlyphDrawInfo glyph;
        if (record.startsCluster() && face->getGlyphDrawInfo(record.glyphID, glyph))
            widen(glyph, float(record.yOffset) * scale);
    }
    return true;
}

} // namespace GyrEngine
