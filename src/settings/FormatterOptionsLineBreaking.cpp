// Formatter options of total-fit line breaking: which languages and scripts the total-fit breaker takes when a
// line leaves the choice to the options, its penalties, demerits, looseness, glue and shrink parameters, the sizes
// beyond which a paragraph is broken line by line, the level of support for intruding floats and the highlight of
// its lines; and two neighbouring options of the line breakers, the abbreviation character count and the widow-word
// treatment of CJK punctuation.
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterOptionsCommon.h"
#include "settings/QmSettings.h"

#include <limits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// Reset passes this list through setLineBreakingKnuthPlass(), so it has to follow the same syntax:
// script codes of four letters with a space between them.
constexpr char16_t s_defaultTotalFitScripts[] = u"Latn Grek Cyrl Armn Geor";
constexpr int s_scriptCodeLength = 4;

} // namespace

void FormatterSettings::setLineBreakingKnuthPlass(const UnicodeString& text)
{
    // Each call replaces the former list. The text is kept as given for saving, while the two sets
    // made from it answer the queries. A bogus ICU string counts as empty, which leaves both sets
    // empty and so selects no language at all.
    m_members.bpilText = text.isBogus() ? UnicodeString() : text;
    m_members.bpilLanguages.clear();
    m_members.bpilScripts.clear();
    ZuCommonNS::ZuTokenizer items(m_members.bpilText);
    for (UnicodeString item = items.nextSeparatedValue(u' '); !item.isEmpty(); item = items.nextSeparatedValue(u' ')) {
        // A four-letter item is a script code, even when it names no script.
        if (item.length() == s_scriptCodeLength) {
            // The item length alone decides the kind. In "Latn en de-CH" the first item goes to
            // the scripts and the other two to the languages. A four-letter item with an invalid
            // script code is dropped and not tried as a language.
            ZuScript script(item);
            if (script.isValid())
                m_members.bpilScripts.insert(script);
        } else {
            m_members.bpilLanguages.insert(ZuLang(item));
        }
    }
}

bool QmSettings::isLineBreakingKnuthPlass(const ZuLang& language) const
{
    // Without a language there is nothing to match, and this also keeps the script test below from
    // being asked about it.
    if (!language.hasLanguage())
        return false;
    const auto& m = formatter();
    if (!m.bpilLanguages.empty()) {
        // The match runs from narrow to wide: the language as given, then the language without its
        // country, then the scripts. A list entry "en" therefore takes en-US, but an entry "en-US"
        // does not take en-GB.
        if (m.bpilLanguages.count(language))
            return true;
        if (!language.getCountry().isEmpty() && m.bpilLanguages.count(ZuLang(language.getLanguage(), UnicodeString())))
            return true;
    }
    // Reached also when languages are listed but none matched, so a script in the list can still
    // take a language that the list does not name.
    for (const ZuScript& script : m.bpilScripts)
        if (ZuLang::isTypicalScript(language, script))
            return true;
    return false;
}

double QmSettings::getCJKGlueStretch(bool balanced) const
{
    const auto& m = formatter();
    float stretch = balanced ? m.bpilCJKGlueStretchBalanced : m.bpilCJKGlueStretch;
    // The unset test has to come before the sign test, because unset means the default while a
    // negative number means unlimited. Zero is an ordinary value and gives no stretch: a stored 0
    // returns 0, a stored -1 the largest double.
    if (option::isUnset(stretch))
        return balanced ? 0.2f : 0.01f;
    if (stretch < 0)
        return std::numeric_limits<double>::max(); // unlimited
    return stretch;
}

float QmSettings::getShirinkAdjustmentRatio(bool avoidWidowWords) const
{
    const auto& m = formatter();
    // Both ratios must lie in 0 to 1, ends included. A stored 1.5 is not clamped to 1 but replaced
    // by the default, 0.1 when avoiding widow words and 0.5 otherwise.
    float ratio = avoidWidowWords ? m.bpilShrinkAvoidWidowWordsRatio : m.bpilShrinkAdjustmentRatio;
    if (ratio >= 0 && ratio <= 1) // false for NaN
        return ratio;
    return avoidWidowWords ? 0.1f : 0.5f;
}

float QmSettings::getBpilMinimumLineWidth() const
{
    // A width below 1 is replaced, not raised to 1: 0.5 gives 8, while 1 is kept.
    float width = formatter().bpilMinimumLineWidth;
    return width >= 1.0f ? width : 8.0f; // false for NaN
}

int QmSettings::getBpilLimitChars() const
{
    // The smallest limit accepted is 1000. A stored 999, like an unset or negative one that fails
    // the test, gives 50000.
    std::int32_t limit = formatter().bpilLimitChars;
    return limit > 999 ? limit : 50000;
}

int QmSettings::getBpilLimitAreas() const
{
    // Works like the character limit with a lower bar: 100 is kept, 99 gives 10000.
    std::int32_t limit = formatter().bpilLimitAreas;
    return limit > 99 ? limit : 10000;
}

int QmSettings::getAbbreviationCharacterCount() const
{
    // Zero and negative counts fall back to 3, which is also the default of the option.
    std::int32_t count = formatter().abbreviationCharacterCount;
    return count > 0 ? count : 3;
}

namespace formatterOptions {

using S = FormatterSettings;

namespace {

OptionKey<S> unsetInteger(std::u16string_view name, std::int32_t M::*field)
{
    // The unset marker as default, together with Save::WhenSet, keeps "not given" distinct from
    // any number a user may choose, zero included.
    return Keys::integer(name, field, option::unsetInt, Save::WhenSet);
}

// A limit takes only an integer value; anything else leaves it as it was.
OptionKey<S> limit(std::u16string_view name, std::int32_t M::*field)
{
    // Only the reader is replaced; writing and reset stay those of unsetInteger(). The reader does
    // no range check, since getBpilLimitChars() and getBpilLimitAreas() apply their bounds when
    // the value is used.
    OptionKey<S> key = unsetInteger(name, field);
    key.read = [field](S& s, const OptionValue& v) {
        if (v.parsed().isInteger())
            s.members().*field = v.parsed().getIntegerValue();
    };
    return key;
}

OptionKey<S> glue(std::u16string_view name, float M::*field)
{
    return Keys::real(name, field, option::unsetFloat, Save::WhenSet)
        .withWriter([field](const S& s) -> std::optional<UnicodeString> {
            // The stored number is written, not the result of getCJKGlueStretch(), so a negative
            // value keeps its meaning of unlimited when it is loaded again.
            float stretch = s.members().*field;
            if (option::isUnset(stretch))
                return std::nullopt;
            return optionText::points(stretch);
        });
}

void readAvoidWidowWordsCJKPunctuation(S& s, const OptionValue& v)
{
    auto& m = s.members();
    // Starting from off covers false, no and an empty value. A true word switches the treatment
    // on, and any other non-empty text both switches it on and is kept as the characters to treat.
    m.avoidWidowWordsCJKPunctuation = false;
    ZuName word = v.parsed().getNameValue();
    if (isTrueKeyword(word)) {
        m.avoidWidowWordsCJKPunctuation = true;
    } else if (word != name::false_ && word != name::no) {
        // A list of the punctuation characters to treat.
        UnicodeString characters = v.trimmed();
        if (!characters.isEmpty()) {
            m.avoidWidowWordsCJKPunctuation = true;
            m.avoidWidowWordsCJKPunctuationText = characters;
        }
    }
}

std::optional<UnicodeString> writeAvoidWidowWordsCJKPunctuation(const S& s)
{
    const auto& m = s.members();
    // The flag is tested before the characters because only the flag tells whether the treatment
    // is on. When it is on, a list of characters is written in preference to a plain true.
    if (!m.avoidWidowWordsCJKPunctuation)
        return optionText::boolean(false);
    if (!m.avoidWidowWordsCJKPunctuationText.isEmpty())
        return m.avoidWidowWordsCJKPunctuationText;
    return optionText::boolean(true);
}

} // namespace

OptionKey<S> highlightColour(std::u16string_view name, UnicodeString M::*text, ZuColor M::*colour)
{
    // The option text and the colour made from it are two members that must change together, so
    // the reset clears both.
    OptionKey<S> key = Keys::colour(name, text, colour, {}, Save::WhenSet);
    key.reset = [text, colour](S& s) {
        (s.members().*text).remove();
        s.members().*colour = ZuColor();
    };
    return key;
}

Topic totalFitLineBreaking()
{
    Topic topic;
    // The bpil key reads, resets and writes through one text: reading and reset both go through
    // the parser, which keeps the language and script sets in step with it. Its writer gives the
    // text even when it is empty, so that a list emptied on purpose does not return as the default
    // scripts.
    topic.keys = {
        Keys::integer(u"abbreviation-character-count", &M::abbreviationCharacterCount, 3),
        Keys::custom(u"avoid-widow-words-CJK-punctuation", readAvoidWidowWordsCJKPunctuation,
                     writeAvoidWidowWordsCJKPunctuation,
                     [](S& s) {
                         // Both members go back together, so that the writer gives false and no
                         // old characters remain for a later true.
                         s.members().avoidWidowWordsCJKPunctuation = false;
                         s.members().avoidWidowWordsCJKPunctuationText.remove();
                     }),
        Keys::custom(
            u"bpil", [](S& s, const OptionValue& v) { s.setLineBreakingKnuthPlass(v.raw()); },
            [](const S& s) -> std::optional<UnicodeString> { return s.members().bpilText; },
            [](S& s) { s.setLineBreakingKnuthPlass(UnicodeString(s_defaultTotalFitScripts)); }),
        highlightColour(u"bpil-highlight", &M::bpilHighlightText, &M::bpilHighlightColor),
        unsetInteger(u"bpil-penalty-non-text", &M::bpilPenaltyNonText),
        unsetInteger(u"bpil-penalty-interword", &M::bpilPenaltyInterword),
        unsetInteger(u"bpil-penalty-hyphenation", &M::bpilPenaltyHyphenation),
        unsetInteger(u"bpil-penalty-avoid-widow-words", &M::bpilPenaltyAvoidWidowWords),
        unsetInteger(u"bpil-penalty-avoid-widow-words-width", &M::bpilPenaltyAvoidWidowWordsWidth),
        unsetInteger(u"bpil-penalty-abbreviation-character-count", &M::bpilPenaltyAbbreviationCharacterCount),
        unsetInteger(u"bpil-demerit-consecutive-hyphenation", &M::bpilDemeritConsecutiveHyphenation),
        unsetInteger(u"bpil-demerit-incompatible-fitness", &M::bpilDemeritIncompatibleFitness),
        unsetInteger(u"bpil-looseness-lines", &M::bpilLoosenessLines),
        glue(u"bpil-word-break-all-glue-stretch", &M::bpilWordBreakAllGlueStretch),
        glue(u"bpil-cjk-glue-stretch", &M::bpilCJKGlueStretch),
        glue(u"bpil-cjk-glue-stretch-balanced", &M::bpilCJKGlueStretchBalanced),
        Keys::real(u"bpil-shrink-adjustment-ratio", &M::bpilShrinkAdjustmentRatio, option::unsetFloat, Save::WhenSet),
        Keys::real(u"bpil-shrink-avoid-widow-words-ratio", &M::bpilShrinkAvoidWidowWordsRatio, option::unsetFloat,
                   Save::WhenSet),
        Keys::real(u"bpil-minimum-line-width", &M::bpilMinimumLineWidth, option::unsetFloat, Save::WhenSet),
        limit(u"bpil-limit-chars", &M::bpilLimitChars),
        limit(u"bpil-limit-areas", &M::bpilLimitAreas),
        limit(u"bpil-float-level", &M::bpilFloatLevel),
    };
    return topic;
}

} // namespace formatterOptions

} // namespace GyrEngine
