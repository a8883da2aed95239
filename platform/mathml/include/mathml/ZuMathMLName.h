// A name of the MathML vocabulary that the MathML settings use (mathvariant values, operator forms, switches), as
// a number; 0 is no name.
#pragma once

#include <cstdint>
#include <string>
#include <unicode/unistr.h>

namespace ZuMathMLNS {

using icu::UnicodeString;

class ZuMathMLName
{
public:
    constexpr ZuMathMLName() = default;
    constexpr explicit ZuMathMLName(std::uint32_t number) : m_number(number) {}
    // The name of a text, compared exactly; 0 when the text names nothing of the vocabulary.
    explicit ZuMathMLName(const UnicodeString& text);

    constexpr std::uint32_t getNumber() const { return m_number; }
    constexpr bool isEmpty() const { return m_number == 0; }
    // The text of the name; empty for 0.
    UnicodeString toZuString() const;
    std::string toString() const;

    friend constexpr bool operator==(ZuMathMLName a, ZuMathMLName b) { return a.m_number == b.m_number; }
    friend constexpr auto operator<=>(ZuMathMLName a, ZuMathMLName b) { return a.m_number <=> b.m_number; }

private:
    std::uint32_t m_number = 0;
};

// The numbers of the mathvariant values.
namespace mathvariant {
inline constexpr ZuMathMLName normal{389}, bold{65}, italic{249}, boldItalic{67}, doubleStruck{153}, boldFraktur{66},
    script{482}, boldScript{69}, fraktur{190}, sansSerif{476}, boldSansSerif{68}, sansSerifItalic{478},
    sansSerifBoldItalic{477}, monospace{343}, initial{230}, tailed{530}, looped{288}, stretched{520};
} // namespace mathvariant

} // namespace ZuMathMLNS
