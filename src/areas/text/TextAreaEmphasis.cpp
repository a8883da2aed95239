// Emphasis marks: a small mark beside every emphasised character of East Asian text, before or after the line in
// the block direction. A run that gets marks holds them as its last child, an EmphasisArea in the mark's own font
// and colour, centred on the run and shifted off it; finishing the line then aligns the marks of the line. Marks on
// the base of a ruby move clear of its annotation once the annotation's text is finished.
#include "areas/LineArea.h"
#include "areas/kinds/EmphasisArea.h"
#include "areas/ruby/RubyArea.h"
#include "areas/ruby/RubyBaseArea.h"
#include "areas/ruby/RubyContainerArea.h"
#include "areas/ruby/RubyTextArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "engine/FContext.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "text/QmTextSplitter.h"

#include <cmath>
#include <unicode/uchar.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::QmLang;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuScript;

namespace {

// The mark characters by shape, filled and open.
struct MarkShape
{
    ZuName shape;
    char16_t filled;
    char16_t open;
};
constexpr MarkShape s_markShapes[] = {
    {name::dot, 0x2022, 0x25E6},      {name::circle, 0x25CF, 0x25CB}, {name::double_circle, 0x25C9, 0x25CE},
    {name::triangle, 0x25B2, 0x25B3}, {name::sesame, 0xFE45, 0xFE46},
};

const MarkShape* findShape(ZuName keyword)
{
    for (const MarkShape& shape : s_markShapes)
        if (shape.shape == keyword)
            return &shape;
    return nullptr;
}

bool isUnset(const ZuValue& value)
{
    return value.isNull() || (value.isName() && value.getNameValue() == ZuName()) ||
           (value.isString() && value.getStringValue().isEmpty());
}

// A mark property of the object, or the property it falls back on when it is unset.
ZuValue markProperty(const FObject& fo, FPName property, FPName fallback)
{
    const ZuValue value = fo.getComputedProperty(property);
    return isUnset(value) ? fo.getComputedProperty(fallback) : value;
}

// A token list with no shape but some other word or text: the whole value is the mark.
UnicodeString markText(const ZuValue& style, bool vertical)
{
    const bool quoted = style.isString() && style.getUnit() == ZuCommonNS::ZuUnitType::quotedString;
    if (quoted)
        return style.getStringValue();
    if (!style.isName() && !style.isString())
        return {};
    UnicodeString text = style.isName() ? style.getNameValue().toString() : style.getStringValue();
    ZuCommonNS::ZuTokenizer tokens(text);
    bool filled = true;
    const MarkShape* shape = nullptr;
    for (;;) {
        const ZuValue token = tokens.nextTokenValue();
        if (isUnset(token))
            break;
        const ZuName keyword = token.getNameValue();
        if (keyword == name::filled || keyword == name::open) {
            filled = keyword == name::filled;
        } else if (const MarkShape* found = findShape(keyword)) {
            shape = found;
        } else {
            return text;
        }
    }
    if (!shape)
        shape = findShape(vertical ? ZuName(name::sesame) : ZuName(name::circle));
    return UnicodeString(filled ? shape->filled : shape->open);
}

// What the skip switches leave unmarked.
struct MarkSkip
{
    bool spaces = false, punctuation = false, symbols = false, narrow = false;

    explicit MarkSkip(const ZuValue& value)
    {
        if (value.isName() && value.getNameValue() == name::none)
            return;
        const UnicodeString text = value.isName() ? value.getNameValue().toString() : value.getStringValue();
        ZuCommonNS::ZuTokenizer tokens(text);
        for (;;) {
            const ZuValue token = tokens.nextTokenValue();
            if (!token.isName() || token.getNameValue() == ZuName())
                break;
            switch (token.getNameValue()) {
            case name::spaces:
                spaces = true;
                break;
            case name::punctuation:
                punctuation = true;
                break;
            case name::symbols:
                symbols = true;
                break;
            case name::narrow:
                narrow = true;
                break;
            default:
                break;
            }
        }
    }

    bool skips(UChar32 c, ZuScript script, const ZuLang& lang) const
    {
        if (c == 0x32FF)
            c = 0x337B;
        const std::uint32_t category = U_GET_GC_MASK(c);
        if (spaces && (category & (U_GC_ZS_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)))
            return true;
        if (punctuation && (category & (U_GC_PD_MASK | U_GC_PS_MASK | U_GC_PE_MASK | U_GC_PC_MASK | U_GC_PO_MASK |
                                        U_GC_PI_MASK | U_GC_PF_MASK)))
            return true;
        if (symbols && (category & (U_GC_SM_MASK | U_GC_SC_MASK | U_GC_SK_MASK | U_GC_SO_MASK)))
            return true;
        if (narrow) {
            const int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
            if (width == U_EA_AMBIGUOUS)
                return !(script.isCJK() || lang.toScript().isCJK());
            return width != U_EA_WIDE && width != U_EA_FULLWIDTH;
        }
        return false;
    }
};

// Whether a mark position puts the marks after the text in the block direction; any other keyword puts them before.
bool marksStandAfter(const Area& base)
{
    const FObject* fo = base.getFObject();
    const ZuName position = fo ? fo->getComputedProperty(fp::text_emphasis_position).getNameValue() : ZuName();
    return position == name::after || position == name::below;
}

// The line of a ruby base that carries emphasis marks: the base's own line, or, where the base is itself a ruby,
// the line of that ruby's first base, and so on inwards. Null when no line on the way carries marks.
Area* markedBaseLine(Area*& base)
{
    Area* line = base->getFirstChildArea();
    while (line && !line->hasFlag2(AreaFlag2::EmphasisMarks)) {
        const auto* ruby = zu_cast<RubyArea>(line->getFirstChildArea());
        const auto* container = ruby ? zu_cast<RubyContainerArea>(ruby->getFirstChildArea()) : nullptr;
        base = container ? container->getFirstRubyBaseArea() : nullptr;
        line = base ? base->getFirstChildArea() : nullptr;
    }
    return line;
}

GyrFont::QmFontManager* fontManagerOf(const TextArea& text)
{
    for (const QmSettings* settings = text.getSettings(); settings; settings = settings->getParent())
        if (GyrFont::QmFontManager* fonts = settings->getFontManager())
            return fonts;
    return nullptr;
}

} // namespace

bool TextArea::makeEmphasisArea()
{
    FObject* fo = getFObject();
    if (!fo || !GyrText::QmTextSplitter::isEmphasisScript(getScript()))
        return false;
    const ZuValue style = fo->getComputedProperty(fp::text_emphasis_style);
    if (style.isName() && style.getNameValue() == name::none)
        return false;
    const bool vertical = ZuCommonNS::isVertical(fo->getWritingMode());
    const UnicodeString mark = markText(style, vertical);
    if (mark.isEmpty())
        return false;

    // The mark font follows the line's script and language. Late corrections of number texts reformat a run when
    // no line is current: the run's own line, else the run itself, stands in.
    const FContext* context = fo->getFContext();
    const Area* line = context && context->m_currentLineArea
                           ? static_cast<const Area*>(context->m_currentLineArea.get())
                           : getContainingLineArea();
    const Area& scriptSource = line ? *line : *this;
    const ZuScript script = scriptSource.getScript();
    const ZuLang lang = scriptSource.getLang();

    const UnicodeString text = getText();
    if (!text.isEmpty() &&
        MarkSkip(fo->getComputedProperty(fp::text_emphasis_skip)).skips(text.char32At(0), script, lang))
        return false;

    const UnicodeString family = markProperty(*fo, fp::text_emphasis_font_family, fp::font_family).toQuotedString(7);
    const ZuName fontStyle = markProperty(*fo, fp::text_emphasis_font_style, fp::font_style).getNameValue();
    const int weight = markProperty(*fo, fp::text_emphasis_font_weight, fp::font_weight).getIntegerValue();
    const ZuValue sizeValue = markProperty(*fo, fp::text_emphasis_font_size, fp::font_size);
    const FObject* parent = fo->getParentFO();
    const ZuLength markSize =
        sizeValue.isPlainNumber()
            ? ZuLength(float(sizeValue.getRealValue() * (parent ? parent->getFontSize() : fo->getFontSize())))
            : sizeValue.getLengthValue();
    GyrFont::QmFontManager* fonts = fontManagerOf(*this);
    if (!fonts)
        return false;
    const ZuValue stretch(
        double(GyrFont::QmFontManager::getFontStretchRatio(fo->getComputedProperty(fp::text_emphasis_font_stretch))));
    const float sizeAdjust = fo->getFontSizeAdjust();

    ZuPtr<EmphasisArea> marks(fo->generateArea(name::Emphasis, this).get());
    if (!marks)
        return false;
    const UChar32 first = mark.char32At(0);
    const int mode = static_cast<int>(fo->getWritingMode());
    GyrFont::QmFont* font = fonts->selectFontEx(family, mode, script, lang, first, GyrFont::QmFontManager::FallbackNone,
                                                weight, fontStyle, stretch, name::none, false);
    if (!font || font->getGlyphIDCacheInfo(first).glyphID == GyrFont::s_noGlyph)
        font = fonts->selectFontEx(fo->getComputedProperty(fp::font_family).toQuotedString(7), mode, script, lang,
                                   first, GyrFont::QmFontManager::FallbackFull, weight, fontStyle,
                                   ZuValue(ZuName(name::normal)), name::none, false);

    marks->setTextFont(mark, font, markSize, sizeAdjust, script);
    marks->setWritingMode(static_cast<ZuCommonNS::ZuWritingMode>(mode & 7));
    marks->setColorTrait(markProperty(*fo, fp::text_emphasis_color, fp::color).getColorValue());
    marks->setTextWidthRange(nullptr);

    const auto [ascent, descent] =
        font ? fontExtents(*font, markSize) : std::pair<ZuLength, ZuLength>(markSize * 0.8f, markSize * 0.2f);
    marks->setBPDimRange(QmLengthRange::fixed(ascent + descent));
    marks->setBaselineAfter(vertical ? getBaselineAfter() : descent);

    const ZuValue offsetValue = fo->getComputedProperty(fp::text_emphasis_offset);
    const ZuLength offset = offsetValue.isPlainNumber() ? ZuLength(float(offsetValue.getRealValue() * markSize))
                                                        : offsetValue.getLengthValue();
    marks->setMarkOffset(offset);
    const QmSide before(QmSide_before);
    const ZuLength between = marks->getPosition(before) - getPosition(before);
    const ZuName position = fo->getComputedProperty(fp::text_emphasis_position).getNameValue();
    ZuLength shift;
    if (position == name::after || position == name::below)
        shift = between - getBPDimRange().value - offset;
    else
        shift = std::isnan(float(offset)) ? ZuLength(NAN) : ZuLength(marks->getBPDimRange().value + between + offset);
    marks->setMarkShift(shift);
    marks->setBaselineOffset(shift);
    marks->setStartPosition(this);
    marks->finishText();
    setFlag2(AreaFlag2::EmphasisMarks);
    return true;
}

// A run of annotation text moves the marks of its base beyond the room that the annotations take on the marks'
// side: their own offset from the text gives way to that room. Marks of the base itself move only when they stand
// on the annotation's side; marks of an inner ruby's base, which the outer annotation's room includes, always move.
void TextArea::adjustEmphasisMarksUnderRuby()
{
    const LineArea* line = getContainingLineArea();
    const auto* annotation = line ? zu_cast<RubyTextArea>(line->getParentArea()) : nullptr;
    Area* base = annotation ? zu_cast<RubyBaseArea>(annotation->getPreviousSiblingArea()) : nullptr;
    Area* baseLine = base ? base->getFirstChildArea() : nullptr;
    if (!baseLine)
        return;
    bool after;
    if (baseLine->hasFlag2(AreaFlag2::EmphasisMarks)) {
        // Marks below the text stand on the after side as much as marks after it: both are placed alike.
        after = marksStandAfter(*base);
        if (after != (annotation->rubySide == name::after))
            return;
    } else {
        baseLine = markedBaseLine(base);
        if (!baseLine)
            return;
        after = marksStandAfter(*base);
    }
    for (Area* child = baseLine->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!zu_cast<TextArea>(child))
            break;
        for (Area* inner = child->getFirstChildArea(); inner; inner = inner->getNextSiblingArea()) {
            auto* mark = zu_cast<EmphasisArea>(inner);
            if (!mark)
                continue;
            const float move = after ? float(mark->getMarkOffset()) - float(annotation->secondEdge)
                                     : float(annotation->firstEdge) - float(mark->getMarkOffset());
            if (std::fabs(move) > float(ZuLength::tolerance()))
                mark->setBaselineOffset(mark->getMarkShift() + move);
        }
    }
}

} // namespace GyrEngine
