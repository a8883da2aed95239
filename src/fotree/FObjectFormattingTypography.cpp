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

// Computed property values are turned into small typed answers: bit sets, lengths, counts and yes
// or no. A length that is absent or refused is answered as NaN, so callers have to test with isnan
// before comparing. The set getters hand cachedSet a member, the computed bit and a lambda that
// does the reading, and their own flags start at 2 to leave bit 0 free. Some answers build on
// others: the widow rule feeds the justification trim, and the Japanese test gates punctuation
// trim and intrusion. Where a property is auto, the formatter options usually decide, with
// built-in defaults when there are none.
constexpr std::uint16_t s_computed = 1;

// The lengths a zone may have: more than the one tolerance, and no more than 100 m.
ZuLength zoneLength(const ZuValue& value)
{
    // Keywords and null values end here as NaN, meaning no zone. Lengths have to pass this test
    // too, since isLength is asked only afterwards.
    if (!value.isNumber())
        return std::nanf("");
    const ZuLength length = value.isLength() ? value.getLengthValue() : ZuLength(float(value.getRealValue()));
    const ZuLength smallest(0.001f, ZuCommonNS::ZuUnitType::mm);
    const ZuLength largest(100000.0f, ZuCommonNS::ZuUnitType::mm);
    // The lower bound is exclusive and the upper one inclusive: 0.001 mm is refused, 100000 mm is
    // accepted. Zero and negative lengths also come out as NaN.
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
    // The keyword all becomes the largest 32-bit integer, so a caller may compare a line number
    // with it but must not add to it. Other keywords and null give 0.
    if (lines.getNameValue() == name::all)
        return std::numeric_limits<std::int32_t>::max();
    return lines.isNumber() ? lines.getIntegerValue() : 0;
}

namespace {

// Pages narrower than three points cannot be made.
float atLeastThreePoints(const ZuValue& value)
{
    const float length = value.isLength() ? float(value.getLengthValue()) : std::nanf("");
    // NaN has to be let through first: NaN >= 3 is false, so without the isnan test a page size
    // that is not a length would turn into 3 points. A length of 2 becomes 3, and 3 stays 3.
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
    // A value that is not a number counts as no rotation.
    const std::int32_t degrees = orientation.isNumber() ? orientation.getIntegerValue() : 0;
    // To the nearest quarter turn, halves away from zero; any turn that is not a whole one changes it.
    const std::int32_t quarters = degrees >= 0 ? (degrees + 45) / 90 : (degrees - 45) / 90;
    // The mask drops whole turns and works for negative counts too. 360 gives 405 / 90 = 4 and 4 &
    // 3 = 0, unchanged; -90 gives -135 / 90 = -1 and -1 & 3 = 3, changed; 44 gives 89 / 90 = 0,
    // unchanged.
    return (quarters & 3) != 0;
}

bool FObject::isWritingModeChanged() const
{
    // The root of a CSS document answers false before its parent is even looked at.
    if (isCSS() && isRoot())
        return false;
    const FObject* parent = getParentFO();
    if (!parent)
        return false;
    // Modes outside 0 to 7 are folded to 0, so two such modes compare as equal, and as equal to
    // mode 0.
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
        // A count of 1 must be ruled out before the next test, which takes whatever is not auto as
        // several columns. It wins even when column-width is set.
        if (count.isNumber() && count.getIntegerValue() == 1)
            return false;
        if (count.getNameValue() != name::auto_)
            return true;
        const ZuValue width = getComputedProperty(fp::column_width);
        // With an automatic count, only a column width above zero makes columns; a width of 0 does
        // not.
        return width.getNameValue() != name::auto_ && width.isLength() && width.getLengthValue() > 0.0f;
    }
    // Outside CSS the column width plays no part: the object must be a block-container with a
    // count of 2 or more.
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
    return cachedSet(m_hangingPunctuation, s_computed, [this] {
        constexpr std::uint16_t first = 2, last = 4, start = 8, forcedEnd = 16, allowedEnd = 32;
        constexpr std::uint16_t endForms = forcedEnd | allowedEnd;
        // Two spellings share each end bit: end and force-end give 16, end-auto and allow-end give
        // 32. The keyword both stands for 8 | 16 = 24.
        static constexpr KeywordBits s_keywords[] = {
            {name::first, first},
            {name::last, last},
            {name::start, start},
            {name::end, forcedEnd, endForms},
            {name::force_end, forcedEnd, endForms},
            {name::end_auto, allowedEnd, endForms},
            {name::allow_end, allowedEnd, endForms},
            {name::both, start | forcedEnd, 0, true},
        };
        return keywordSet(s_keywords, getComputedProperty(fp::hanging_punctuation));
    });
}

std::uint16_t FObject::getTextAutoSpace() const
{
    return cachedSet(m_textAutoSpace, s_computed, [this]() -> std::uint16_t {
        constexpr std::uint16_t numeric = 2, alpha = 4;
        // The initial value, which the table leaves to the object, is auto.
        const ZuValue value = getComputedProperty(fp::text_autospace);
        // Anything other than null or auto is read from the table alone, and the option is not
        // consulted.
        if (!value.isNull() && value.getNameValue() != name::auto_) {
            static constexpr KeywordBits s_keywords[] = {
                {name::ideograph_numeric, numeric}, {name::ideograph_alpha, alpha}, {name::ideograph_parenthesis, 8},
                {name::ideograph_punctuation, 16},  {name::ideograph_space, 32},
            };
            return keywordSet(s_keywords, value);
        }
        unspecifiedProperty(fp::text_autospace);
        const FormatterSettings::Members* options = formatterOptions(*this);
        // Auto yields 2 | 4 = 6 when the option is on or there are no options, otherwise 0. The
        // parenthesis, punctuation and space bits come only from explicit keywords.
        return !options || options->textAutospace ? numeric | alpha : 0;
    });
}

int FObject::getAvoidWidowWords(ZuLength* minWidth) const
{
    constexpr std::int32_t on = 3;
    // Set to NaN up front, so that each early return leaves the caller with no minimum width
    // rather than an old value.
    if (minWidth)
        *minWidth = std::nanf("");
    const ZuValue value = getComputedProperty(fp::avoid_widow_words);
    // A keyword switches the protection on or off without a width: the answer may be 3 while
    // minWidth stays NaN.
    if (value.isName())
        return isTrueKeyword(value.getNameValue()) ? on : 0;
    ZuLength length = value.isLength() ? value.getLengthValue() : ZuLength(std::nanf(""));
    if (std::isnan(length)) {
        // Several lengths: the last line must reach the smallest.
        ZuTokenizer tokens(valueText(value));
        // Tokens that are not lengths are skipped. The isnan test admits the first length, because
        // comparing with NaN is false: "20mm 10mm" takes 20 mm first and then 10 mm.
        for (ZuValue token = tokens.nextTokenValueSigned(); !token.isNull(); token = tokens.nextTokenValueSigned())
            if (token.isLength() && (std::isnan(length) || token.getLengthValue() < length))
                length = token.getLengthValue();
        if (std::isnan(length))
            return 0;
    }
    // A width at or below the tolerance turns the protection off. As minWidth is written only
    // after this test, it still holds NaN here.
    if (length <= ZuLength(0.001f, ZuCommonNS::ZuUnitType::mm))
        return 0;
    if (minWidth)
        *minWidth = length;
    return on;
}

bool FObject::hasLetterWordSpacing() const
{
    const auto nonZero = [](const ZuValue& value) {
        // The isnan test is needed because NaN != 0 is true and would count as spacing. A keyword
        // such as normal is not a length and so counts as none.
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

// The first of the pair is the letter space, the second the word space. The area serves only to
// find its containing reference area; without one of the flow kind both are zero spaces.
std::pair<QmSpace, QmSpace> FObject::getTextSpacing(const Area* area) const
{
    std::pair<QmSpace, QmSpace> spacing{zeroSpace(), zeroSpace()};
    const Area* reference = area ? area->getContainingReferenceArea() : nullptr;
    if (!reference || !reference->isA(FlowReferenceArea::s_typeID))
        return spacing;
    const bool condensing = reference->getOverflow(false) == name::condense;
    // Normal letter and word spacing outside a condensing container is no space, whatever else would be read.
    constexpr std::uint16_t plain = 2;
    // Only what depends on the object's own properties is cached. Whether the container condenses
    // varies with the area passed in, so it must stay outside the lambda, or the first area asked
    // about would decide for later ones.
    const std::uint16_t spacingKind = cachedSet(m_textSpacingKind, s_computed, [this]() -> std::uint16_t {
        for (FPName property : {fp::letter_spacing, fp::word_spacing}) {
            const ZuValue value = getComputedProperty(property);
            if (value.getNameValue() != name::normal && !QmLengthRange(value).isAllZeroOrAuto())
                return 0;
        }
        return plain;
    });
    if (!condensing && (spacingKind & plain))
        return spacing;
    const ZuValue condenseTrait = reference->getTrait(fp::condense_method);
    const ZuName condenseMode = condenseTrait.isName() ? condenseTrait.getNameValue() : ZuName(name::none);

    // Each space is half on either side of a character or word; a condensing container may set it where none is.
    const auto spaceOf = [&](FPName property, QmSpace::SSType kind, ZuName condensedBy) {
        ZuValue value = getComputedProperty(property);
        bool normal = value.getNameValue() == name::normal;
        // A spacing whose components are all zero or auto is treated like the keyword normal, so a
        // condensing container may take it over as well.
        if (!normal && QmLengthRange(value).isAllZeroOrAuto())
            normal = true;
        if (normal && condensing && condenseMode == condensedBy) {
            // A zero length in place of normal leads to a real space of the given kind being built
            // below, instead of the early return of a zero space.
            value = ZuValue(ZuLength(0.0f));
            normal = false;
        }
        if (normal)
            return zeroSpace();
        QmSpace space(value, kind);
        // A letter spacing of 6 puts 3 on either side, so two neighbouring characters are again 6
        // apart.
        halve(space.range);
        if (isCSS() && !hasNamedComponents(value))
            space.maximumWasAuto = true;
        return space;
    };
    spacing.first = spaceOf(fp::letter_spacing, QmSpace::SSLetterSpacing, name::letter_spacing);
    spacing.second = spaceOf(fp::word_spacing, QmSpace::SSWordSpacing, name::word_spacing);

    const float ratio = GyrFont::QmFontManager::getFontStretchRatio(getComputedProperty(fp::font_stretch));
    for (QmSpace* space : {&spacing.first, &spacing.second}) {
        // The optimum must be saved before scaling, so that it keeps the unstretched size. A
        // spacing of 4 is halved to 2; with a ratio of 0.5 initialOptimum stays 2 while the
        // optimum in the range becomes 1.
        space->initialOptimum = space->range.optimum;
        scale(space->range, ratio);
    }
    return spacing;
}

bool FObject::isLangJA() const
{
    const ZuLang lang(languageText(getComputedProperty(fp::language)));
    // Text without a language counts as Japanese.
    return !lang.hasLanguage() || lang.getLanguage() == u"ja";
}

std::uint16_t FObject::getTextJustifyTrim() const
{
    // The cached set draws on avoid-widow-words and the language as well as on text-justify-trim,
    // so a change to any of these matters to it.
    return cachedSet(m_textJustifyTrim, s_computed, [this] {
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
        std::uint16_t set = 0;
        if (value.getNameValue() == name::auto_) {
            const FormatterSettings::Members* options = formatterOptions(*this);
            // Without options the mode is 5 and the automatic defaults apply, which leads to 2 | 4
            // | 8 = 14 unless widow words are avoided.
            const std::int32_t mode = options ? options->textJustifyMode : 5;
            const bool autoDefaults = !options || options->autoDefaults;
            // A mode up to 4, or protection of the last line, selects 2 | 64 | 128 = 194, which
            // trims ideographs and word gaps but no punctuation.
            if (mode <= 4 || getAvoidWidowWords(nullptr) != 0)
                set = automatic | ideograph | interWord;
            else
                set = autoDefaults ? automatic | punctuation | exceptFullStop : automatic;
        } else {
            set = keywordSet(s_keywords, value);
        }
        // Punctuation is trimmed in Japanese text only.
        const ZuLang lang(languageText(getComputedProperty(fp::language)));
        // The exception bits go together with the punctuation bit they qualify: 14 becomes 2 for
        // English text, while 194 is unaffected. A missing language keeps them, as in isLangJA.
        if (lang.hasLanguage() && lang.getLanguage() != u"ja")
            set &= ~(punctuation | exceptFullStop | exceptMiddleDot);
        return set;
    });
}

std::uint16_t FObject::getPunctuationTrim(UnicodeString* chars) const
{
    const std::uint16_t set = cachedSet(m_punctuationTrim, s_computed, [this]() -> std::uint16_t {
        constexpr std::uint16_t start = 2, startExceptFirst = 4, end = 8, endIfNeeded = 16, endExceptFullStop = 32,
                                adjacent = 64, all = 128;
        constexpr std::uint16_t endForms = end | endIfNeeded | endExceptFullStop;
        static constexpr KeywordBits s_keywords[] = {
            {name::start, start},
            {name::start_except_first, startExceptFirst},
            {name::adjacent, adjacent},
            {name::all, all},
            {name::auto_, 0},
            {name::none, 0},
            {name::both, start | end, endForms},
            {name::end, end, endForms},
            {name::end_auto, endIfNeeded, endForms},
            {name::allow_end, endIfNeeded, endForms},
            {name::end_except_fullstop, endExceptFullStop, endForms},
        };
        // The character list is a by-product of computing the set. Later calls take both from the
        // object, so the cached word and this string have to be invalidated together. Clearing it
        // first keeps an earlier list from outliving a value that no longer has one.
        m_punctuationTrimChars.reset();
        if (!isLangJA())
            return 0;
        ZuValue value = getComputedProperty(fp::punctuation_trim);
        if (value.isNull() || value.getNameValue() == name::auto_) { // auto is the initial value
            const FormatterSettings::Members* options = formatterOptions(*this);
            // The default is written as a keyword list so that it takes the same path through the
            // table as a specified value: start, end and adjacent give 2 | 8 | 64 = 74.
            value = !options || options->autoDefaults ? ZuValue(u"start end adjacent") : ZuValue(name::none);
        }
        // One keyword reads as a list of one. A word that is no keyword of the set makes the whole value a list
        // of the characters to trim.
        const KeywordList list = readKeywordList(s_keywords, value);
        if (!list.allKnown) {
            m_punctuationTrimChars = std::make_unique<UnicodeString>(valueText(value));
            return all;
        }
        // The keyword all absorbs whatever stands beside it: start with all would be 130 and is
        // answered as 128.
        return list.set & all ? all : list.set;
    });
    // This has to follow the cachedSet call, which may fill the string only now. With no list the
    // caller's string is emptied, so a reused one carries nothing over.
    if (chars && m_punctuationTrimChars)
        *chars = *m_punctuationTrimChars;
    else if (chars)
        chars->remove();
    return set;
}

std::uint16_t FObject::getIntrudeIntoPunctuation() const
{
    return cachedSet(m_intrudeIntoPunctuation, s_computed, [this]() -> std::uint16_t {
        // Text in another language answers 0 whatever the property says.
        if (!isLangJA())
            return 0;
        static constexpr KeywordBits s_keywords[] = {{name::start, 2}, {name::end, 4}};
        return keywordSet(s_keywords, getComputedProperty(fp::intrude_into_punctuation));
    });
}

UnicodeString FObject::getOrgText() const
{
    // The current text stands in only when the property is absent. A property that is present but
    // neither a name nor a string gives an empty text instead.
    if (!hasComputedProperty(fp::untreated_text))
        return getText();
    const ZuValue untreated = getComputedProperty(fp::untreated_text);
    // An untreated text that was read as a name is given back by its spelling.
    if (untreated.isName())
        return untreated.getNameValue().toString();
    return untreated.isString() ? untreated.getStringValue() : UnicodeString();
}

ZuLang FObject::getSpecifiedLanguage(QmLang* specified) const
{
    const ZuLang lang(languageText(getComputedProperty(fp::language)), languageText(getComputedProperty(fp::country)));
    // Filled before the fallback below, so the caller can tell what the properties said even when
    // the returned language is the default from the options.
    if (specified)
        *specified = QmLang(lang);
    if (lang.hasLanguage())
        return lang;
    const FormatterSettings::Members* options = formatterOptions(*this);
    // With neither a language nor options the result is an empty ZuLang, which callers have to
    // expect.
    return options ? ZuLang(options->defaultLang2) : ZuLang();
}

} // namespace GyrEngine
