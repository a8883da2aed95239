// QmSpace: a space-specifier, the flexible space before, after or beside an area.
//
// A length range with a precedence and a conditionality, as XSL's space-specifier, extended for CSS margins and for
// the spaces that text layout inserts between characters and words. The kind says what the space is for and gives
// it its default precedence and conditionality. Conditionality has four forms, kept in three flags:
//   retain   (discard false)               discard  (discard true)
//   keep     (discard and keep true)        auto     (discard, keep and autoConditionality true)
// A suppressed space keeps its lengths but counts as zero.
#pragma once

#include "traits/QmLengthRange.h"

#include <cstdint>

namespace GyrEngine {

struct QmSpace
{
    enum SSType : std::uint8_t
    {
        SSNormal = 0,           // XSL spaces of block and inline areas, spaces from indents and from traits
        SSLineHeight = 1,       // the half-leading from line-height
        SSWordSpacing = 2,      // word-spacing
        SSLetterSpacing = 3,    // letter-spacing and ruby spacing
        SSAutospace = 4,        // text-autospace between ideographs and alphanumerics
        SSPunctuationTrim = 5,  // punctuation trimming
        SSPunctuationSpace = 6, // space around punctuation and between punctuation and digits
        SSCharSpace = 7,        // the inter-character space of a text area
        SSReserved = 8,
        SSFixed = 9,          // spaces that must stay: inline viewports, list items, footnotes, CSS inline blocks
        SSCssMarginAuto = 10, // CSS block margins in general
        SSCssMarginKeep = 11, // CSS margins that breaks never truncate
    };

    static constexpr std::int32_t s_forcePrecedence = 2147483647;
    static constexpr std::int32_t s_nearForcePrecedence = 2147483646;

    QmLengthRange range;
    std::int32_t precedence = 0;
    SSType kind = SSNormal;
    bool discard = true;
    bool suppressed = false;
    // The maximum was auto when the space was last initialised and has been filled in since.
    bool maximumWasAuto = false;
    bool keep = false;
    bool autoConditionality = false;
    // The optimum as it stood when the space was last initialised.
    ZuLength initialOptimum = 0.0f;

    QmSpace() = default;
    // The range of the value, initialised for the kind, then the value's own `precedence` (`force`, `near-force`
    // or an integer; a near-force kind is not raised by `force`) and `conditionality`.
    QmSpace(const ZuCommonNS::ZuValue& value, SSType kind);
    QmSpace(const QmSpace&) = default;
    // Copies every field; but a space whose auto maximum was filled in keeps the stretch this one had (its old
    // maximum minus its old optimum) on top of that maximum.
    QmSpace& operator=(const QmSpace& other);
    ~QmSpace() = default;

    // Fills every auto component (value and optimum from the minimum, else a negative maximum, else 0; an auto
    // minimum and maximum from the optimum, or 0 beside a negative optimum) and stamps the kind's defaults.
    void init(SSType kind);

    // A compound of `minimum`, `optimum`, `maximum` (zero when suppressed), the value as the unnamed item where it
    // differs from the optimum, `conditionality` and `precedence`.
    ZuCommonNS::ZuValue toQmValue() const;
    // The range, or all zeros when suppressed.
    QmLengthRange getLengthRange() const noexcept { return suppressed ? QmLengthRange::fixed(0.0f) : range; }

    // Adds the space that punctuation trimming takes or gives (`length`, negative to take) to a word, letter or
    // normal space; a normal space keeps its own shrink or stretch beside it. Other kinds are left alone.
    void setTrimmingSpace(ZuLength length, SSType kind);
    // Adds a word or letter space made of `value` to a normal, word or letter space; other kinds are left alone.
    void addTextSpace(const ZuCommonNS::ZuValue& value, SSType kind);

private:
    // Adds the components of `other` to the set components here and takes its flags, kind and precedence.
    void addSpace(const QmSpace& other);
    // Takes every field of `other` but its lengths: precedence, kind and the flags.
    void takeSettingsOf(const QmSpace& other);
};

} // namespace GyrEngine
