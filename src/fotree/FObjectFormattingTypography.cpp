// Formatting objects: the typed questions that text areas, line building and page making ask instead of reading
// raw values. Which punctuation hangs or is trimmed, which spaces separate ideographs from Latin text, how a
// paragraph's last line is protected, the flush and hyphenation zones, page sizes and orientation changes.
//
// Every getter reads computed values with no area and the object itself as the requester. The five answers that
// are keyword sets are kept in a cache word of the object, bit 0 marking it computed: the text of every line asks
// them, and the second question is one 16-bit read.
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "font/QmFontManager.h"
#include "fotree/FObject.h"
#include "fotree/FObjectFormattingValues.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <cmath>
#include <limits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::QmLang;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuTokenizer;
using namespace formatting;

namespace {

constexpr std::uint16_t s_computed = 1;

// The lengths a zone may have: more than the one tolerance, and no more than 100 m.
ZuLength zoneLength(const ZuValue& value)
{
    if (!value.isNumber())
        return std::nanf("");
    const ZuLength length = value.isLength() ? value.getLengthValue() : ZuLength(float(value.getRealValue()));
    const ZuLength smallest(0.001f, ZuCommonNS::ZuUnitType::mm);
    const ZuLength largest(100000.0f, ZuCommonNS::ZuUnitType::mm);
    return length > smallest && length <= largest ? length : ZuLength(std::nanf(""));
}

} // namespace

ZuName FObject::getDirection() const
{
    return getComputedProperty(fp::direction).getNameValue();
}

int FObject::getTextIndentLines() const
{
    const ZuValue lines = getComputedProperty(fp::text_indent_lines);
    if (lines.getNameValue() == name::all)
        return std::numeric_limits<std::int32_t>::max();
    return lines.isNumber() ? lines.getIntegerValue() : 0;
}

namespace {

// Pages narrower than three points cannot be made.
float atLeastThreePoints(const ZuValue& value)
{
    const float length = value.isLength() ? float(value.getLengthValue()) : std::nanf("");
    return std::isnan(length) || length >= 3.0f ? length : 3.0f;
}

} // namespace

float FObject::getPageWidth() const
{
    return atLeastThreePoints(getComputedProperty(fp::page_width));
}

float FObject::getPageHeight() const
{
    return atLeastThreePoints(getComputedProperty(fp::page_height));
}

bool FObject::isReferenceOrientationChanged() const
{
    const ZuValue orientation = getComputedProperty(fp::reference_orientation);
    const std::int32_t degrees = orientation.isNumber() ? orientation.getIntegerValue() : 0;
    // To the nearest quarter turn, halves away from zero; any turn that is not a whole one changes it.
    const std::int32_t quarters = degrees >= 0 ? (degrees + 45) / 90 : (degrees - 45) / 90;
    return (quarters & 3) != 0;
}

bool FObject::isWritingModeChanged() const
{
    if (isCSS() && isRoot())
        return false;
    const FObject* parent = getParentFO();
    if (!parent)
        return false;
    const auto code = [](ZuWritingMode mode) {
        const int value = static_cast<int>(mode);
        return value >= 0 && value <= 7 ? value : 0;
    };
    return code(getWritingMode()) != code(parent->getWritingMode());
}

bool FObject::isMultiColumnElement() const
{
    const ZuValue count = getComputedProperty(fp::column_count);
    if (isCSS()) {
        if (count.isNumber() && count.getIntegerValue() == 1)
            return false;
        if (count.getNameValue() != name::auto_)
            return true;
        const ZuValue width = getComputedProperty(fp::column_width);
        return width.getNameValue() != name::auto_ && width.isLength() && width.getLengthValue() > 0.0f;
    }
    return getFOName() == name::block_container && count.isNumber() && count.getIntegerValue() >= 2;
}

float FObject::getFlushZone() const
{
    return zoneLength(getComputedProperty(fp::flush_zone));
}

float FObject::getHyphanationZone() const
{
    return zoneLength(getComputedProperty(fp::hyphenation_zone));
}

std::uint16_t FObject::getHangingPunctuation() const
{
    if (m_hangingPunctuation & s_computed)
        return m_hangingPunctuation & ~s_computed;
    constexpr std::uint16_t first = 2, last = 4, start = 8, forcedEnd = 16, allowedEnd = 32;
    const ZuValue value = getComputedProperty(fp::hanging_punctuation);
    std::uint16_t set = 0;
    if (value.isName()) {
        switch (value.getNameValue()) {
        case name::first:
            set = first;
            break;
        case name::last:
            set = last;
            break;
        case name::start:
            set = start;
            break;
        case name::end:
        case name::force_end:
            set = forcedEnd;
            break;
        case name::end_auto:
        case name::allow_end:
            set = allowedEnd;
            break;
        case name::both:
            set = start | forcedEnd;
            break;
        default:
            break;
        }
    } else if (value.isString()) {
        // Of the end forms the last one given wins.
        forEachKeyword(value, [&](ZuName keyword) {
            switch (keyword) {
            case name::end:
            case name::force_end:
                set = (set & ~allowedEnd) | forcedEnd;
                break;
            case name::end_auto:
            case name::allow_end:
                set = (set & ~forcedEnd) | allowedEnd;
                break;
            case name::start:
                set |= start;
                break;
            case name::first:
                set |= first;
                break;
            case name::last:
                set |= last;
                break;
            default:
                break;
            }
        });
    }
    m_hangingPunctuation = set | s_computed;
    return set;
}

std::uint16_t FObject::getTextAutoSpace() const
{
    if (m_textAutoSpace & s_computed)
        return m_textAutoSpace & ~s_computed;
    constexpr std::uint16_t numeric = 2, alpha = 4;
    static constexpr KeywordBits s_keywords[] = {
        {name::ideograph_numeric, numeric}, {name::ideograph_alpha, alpha}, {name::ideograph_parenthesis, 8},
        {name::ideograph_punctuation, 16},  {name::ideograph_space, 32},
    };
    // The initial value, which the table leaves to the object, is auto.
    const ZuValue value = getComputedProperty(fp::text_autospace);
    std::uint16_t set = 0;
    if (value.isNull() || value.getNameValue() == name::auto_) {
        unspecifiedProperty(fp::text_autospace);
        const FormatterSettings::Members* options = formatterOptions(*this);
        if (!options || options->textAutospace)
            set = numeric | alpha;
    } else {
        set = keywordSet(s_keywords, value);
    }
    m_textAutoSpace = set | s_computed;
    return set;
}

int FObject::getAvoidWidowWords(ZuLength* minWidth) const
{
    constexpr std::int32_t on = 3;
    if (minWidth)
        *minWidth = std::nanf("");
    const ZuValue value = getComputedProperty(fp::avoid_widow_words);
    if (value.isName())
        return isTrueKeyword(value.getNameValue()) ? on : 0;
    ZuLength length = value.isLength() ? value.getLengthValue() : ZuLength(std::nanf(""));
    if (std::isnan(length)) {
        // Several lengths: the last line must reach the smallest.
        ZuTokenizer tokens(valueText(value));
        for (ZuValue token = tokens.nextTokenValueSigned(); !token.isNull(); token = tokens.nextTokenValueSigned())
            if (token.isLength() && (std::isnan(length) || token.getLengthValue() < length))
                length = token.getLengthValue();
        if (std::isnan(length))
            return 0;
    }
    if (length <= ZuLength(0.001f, ZuCommonNS::ZuUnitType::mm))
        return 0;
    if (minWidth)
        *minWidth = length;
    return on;
}

bool FObject::hasLetterWordSpacing() const
{
    const auto nonZero = [](const ZuValue& value) {
        return value.isLength() && !std::isnan(value.getLengthValue()) && value.getLengthValue() != 0.0f;
    };
    return nonZero(getComputedProperty(fp::letter_spacing)) || nonZero(getComputedProperty(fp::word_spacing));
}

namespace {

// The space of no spacing: zero lengths, discarded, with an open maximum.
QmSpace zeroSpace()
{
    QmSpace space;
    space.range = QmLengthRange::fixed(0.0f);
    space.precedence = 0;
    space.discard = true;
    space.maximumWasAuto = true;
    space.initialOptimum = 0.0f;
    return space;
}

void halve(QmLengthRange& range)
{
    for (ZuLength* length : {&range.value, &range.minimum, &range.optimum, &range.maximum})
        if (!std::isnan(*length))
            *length = *length / 2.0f;
}

void scale(QmLengthRange& range, float ratio)
{
    for (ZuLength* length : {&range.value, &range.minimum, &range.optimum, &range.maximum})
        if (!std::isnan(*length))
            *length = *length * ratio;
}

// An XSL space specifier names its components; its open maximum stays as written.
bool hasNamedComponents(const ZuValue& value)
{
    return value.isCompound();
}

} // namespace

std::pair<QmSpace, QmSpace> FObject::getTextSpacing(const Area* area) const
{
    std::pair<QmSpace, QmSpace> spacing{zeroSpace(), zeroSpace()};
    const Area* reference = area ? area->getContainingReferenceArea() : nullptr;
    if (!reference || !reference->isA(FlowReferenceArea::s_typeID))
        return spacing;
    const bool condensing = reference->getOverflow(false) == name::condense;
    const ZuValue condenseTrait = reference->getTrait(fp::condense_method);
    const ZuName condenseMode = condenseTrait.isName() ? condenseTrait.getNameValue() : ZuName(name::none);

    // Each space is half on either side of a character or word; a condensing container may set it where none is.
    const auto spaceOf = [&](FPName property, QmSpace::SSType kind, ZuName condensedBy) {
        ZuValue value = getComputedProperty(property);
        bool normal = value.getNameValue() == name::normal;
        if (!normal && QmLengthRange(value).isAllZeroOrAuto())
            normal = true;
        if (normal && condensing && condenseMode == condensedBy) {
            value = ZuValue(ZuLength(0.0f));
            normal = false;
        }
        if (normal)
            return zeroSpace();
        QmSpace space(value, kind);
        halve(space.range);
        if (isCSS() && !hasNamedComponents(value))
            space.maximumWasAuto = true;
        return space;
    };
    spacing.first = spaceOf(fp::letter_spacing, QmSpace::SSLetterSpacing, name::letter_spacing);
    spacing.second = spaceOf(fp::word_spacing, QmSpace::SSWordSpacing, name::word_spacing);

    const float ratio = GyrFont::QmFontManager::getFontStretchRatio(getComputedProperty(fp::font_stretch));
    for (QmSpace* space : {&spacing.first, &spacing.second}) {
        space->initialOptimum = space->range.optimum;
        scale(space->range, ratio);
    }
    return spacing;
}

bool FObject::isLangJA() const
{
    const ZuLang lang(languageText(getComputedProperty(fp::language)));
    return !lang.hasLanguage() || lang.getLanguage() == u"ja";
}

std::uint16_t FObject::getTextJustifyTrim() const
{
    if (m_textJustifyTrim & s_computed)
        return m_textJustifyTrim & ~s_computed;
    constexpr std::uint16_t automatic = 2, punctuation = 4, exceptFullStop = 8, exceptMiddleDot = 16, kana = 32,
                            ideograph = 64, interWord = 128;
    static constexpr KeywordBits s_keywords[] = {
        {name::punctuation, punctuation},
        {name::punctuation_except_fullstop, punctuation | exceptFullStop},
        {name::punctuation_except_middledot, punctuation | exceptMiddleDot},
        {name::kana, kana},
        {name::ideograph, ideograph},
        {name::inter_word, interWord},
    };
    const ZuValue value = getComputedProperty(fp::text_justify_trim);
    const FormatterSettings::Members* options = formatterOptions(*this);
    std::uint16_t set = 0;
    if (value.getNameValue() == name::auto_) {
        const std::int32_t mode = options ? options->textJustifyMode : 5;
        const bool autoDefaults = !options || options->autoDefaults;
        if (mode <= 4 || getAvoidWidowWords(nullptr) != 0)
            set = automatic | ideograph | interWord;
        else
            set = autoDefaults ? automatic | punctuation | exceptFullStop : automatic;
    } else {
        set = keywordSet(s_keywords, value);
    }
    // Punctuation is trimmed in Japanese text only.
    const ZuLang lang(languageText(getComputedProperty(fp::language)));
    if (lang.hasLanguage() && lang.getLanguage() != u"ja")
        set &= ~(punctuation | exceptFullStop | exceptMiddleDot);
    m_textJustifyTrim = set | s_computed;
    return set;
}

std::uint16_t FObject::getPunctuationTrim(UnicodeString* chars) const
{
    if (m_punctuationTrim & s_computed) {
        if (chars)
            *chars = m_punctuationTrimChars;
        return m_punctuationTrim & ~s_computed;
    }
    constexpr std::uint16_t start = 2, startExceptFirst = 4, end = 8, endIfNeeded = 16, endExceptFullStop = 32,
                            adjacent = 64, all = 128;
    constexpr std::uint16_t endForms = end | endIfNeeded | endExceptFullStop;
    std::uint16_t set = 0;
    UnicodeString list;
    if (isLangJA()) {
        ZuValue value = getComputedProperty(fp::punctuation_trim);
        if (value.isNull() || value.getNameValue() == name::auto_) { // auto is the initial value
            const FormatterSettings::Members* options = formatterOptions(*this);
            value = !options || options->autoDefaults ? ZuValue(u"start end adjacent") : ZuValue(name::none);
        }
        const ZuName keyword = value.getNameValue();
        switch (value.isName() ? keyword : ZuName()) {
        case name::none:
            break;
        case name::start:
            set = start;
            break;
        case name::start_except_first:
            set = startExceptFirst;
            break;
        case name::end:
            set = end;
            break;
        case name::both:
            set = start | end;
            break;
        case name::end_auto:
        case name::allow_end:
            set = endIfNeeded;
            break;
        case name::end_except_fullstop:
            set = endExceptFullStop;
            break;
        case name::adjacent:
            set = adjacent;
            break;
        case name::all:
            set = all;
            break;
        default: {
            if (value.isNull() || value.isEmpty() || (value.isName() && keyword.isEmpty()))
                break;
            // A list of keywords, unless a word that is none makes the whole value a list of characters.
            bool characterList = false;
            ZuTokenizer tokens(valueText(value));
            for (;;) {
                const ZuValue token = tokens.nextTokenValue();
                if (token.isNull() || (token.isName() && token.getNameValue().isEmpty()) ||
                    (token.isString() && token.getStringValue().isEmpty()))
                    break;
                switch (token.isName() ? token.getNameValue() : ZuName()) {
                case name::adjacent:
                    set |= adjacent;
                    break;
                case name::all:
                    set |= all;
                    break;
                case name::start:
                    set |= start;
                    break;
                case name::start_except_first:
                    set |= startExceptFirst;
                    break;
                case name::auto_:
                case name::none:
                    break;
                case name::both:
                    set = (set & ~endForms) | start | end;
                    break;
                case name::end:
                    set = (set & ~endForms) | end;
                    break;
                case name::end_auto:
                case name::allow_end:
                    set = (set & ~endForms) | endIfNeeded;
                    break;
                case name::end_except_fullstop:
                    set = (set & ~endForms) | endExceptFullStop;
                    break;
                default:
                    characterList = true;
                    break;
                }
                if (characterList)
                    break;
            }
            if (characterList) {
                list = valueText(value);
                set = all;
            } else if (set & all) {
                set = all;
            }
            break;
        }
        }
    }
    m_punctuationTrim = set | s_computed;
    m_punctuationTrimChars = list;
    if (chars)
        *chars = list;
    return set;
}

std::uint16_t FObject::getIntrudeIntoPunctuation() const
{
    if (m_intrudeIntoPunctuation & s_computed)
        return m_intrudeIntoPunctuation & ~s_computed;
    constexpr std::uint16_t start = 2, end = 4;
    std::uint16_t set = 0;
    if (isLangJA()) {
        const ZuValue value = getComputedProperty(fp::intrude_into_punctuation);
        const bool empty = value.isNull() || value.isEmpty() || (value.isName() && value.getNameValue().isEmpty());
        if (!empty) {
            forEachKeyword(value, [&](ZuName keyword) {
                if (keyword == name::start)
                    set |= start;
                else if (keyword == name::end)
                    set |= end;
            });
        }
    }
    m_intrudeIntoPunctuation = set | s_computed;
    return set;
}

UnicodeString FObject::getOrgText() const
{
    if (!hasComputedProperty(fp::untreated_text))
        return getText();
    const ZuValue untreated = getComputedProperty(fp::untreated_text);
    if (untreated.isName())
        return untreated.getNameValue().toString();
    return untreated.isString() ? untreated.getStringValue() : UnicodeString();
}

ZuLang FObject::getSpecifiedLanguage(QmLang* specified) const
{
    const ZuLang lang(languageText(getComputedProperty(fp::language)), languageText(getComputedProperty(fp::country)));
    if (specified)
        *specified = QmLang(lang);
    if (lang.hasLanguage())
        return lang;
    const FormatterSettings::Members* options = formatterOptions(*this);
    return options ? ZuLang(options->defaultLang2) : ZuLang();
}

} // namespace GyrEngine
