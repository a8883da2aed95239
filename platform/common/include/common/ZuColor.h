// A colour: an ARGB word, and for the colour spaces beyond RGB their own components.
//
// The colour word comes first and orders colours (an ordered map of colours is ordered by it). Its top byte is the
// alpha, 0xFF opaque: opaque black is 0xFF000000. Some words are markers rather than colours:
//   - 0xFFFFFFFF, `noColor()`: no colour (an absent border, a transparent background). Opaque white has the same
//     word, so test `isNone()`, which also looks at the kind, never the word alone.
//   - 0xFE000000 and 0xFFFFFFFE: the current colour, replaced by the computed `color` when stored.
// A default-constructed colour is invalid: nothing was given. Every other kind keeps an RGB word that renders it
// (the fallback or a conversion), so a renderer that knows only RGB can always draw it.
//
// Kinds: RGB (with alpha), gray, CMYK, separation (a colourant name, a tint, and optionally CMYK and RGB alternates)
// and ICC (a profile name, up to four components and an RGB fallback).
#pragma once

#include "common/ZuName.h"

namespace ZuCommonNS {

class ZuValue;

class ZuColor
{
public:
    enum class Kind : std::uint8_t
    {
        invalid,
        none,
        current,
        rgb,
        gray,
        cmyk,
        separation,
        icc
    };

    static constexpr std::uint32_t s_noColorWord = 0xFFFFFFFF;
    static constexpr std::uint32_t s_currentColorWord = 0xFE000000;
    static constexpr std::uint32_t s_currentColorWord2 = 0xFFFFFFFE;

    // Which parts of a separation colour the document gave.
    enum SeparationFlag : std::uint8_t
    {
        rgbAlternateGiven = 0x1,
        tintGiven = 0x2,
        cmykAlternateGiven = 0x4,
    };

    ZuColor() = default;
    // The colour of a word. A word up to 0xFFFFFF is an opaque RGB colour (the alpha byte 0 counts as "not given");
    // 0xFFFFFFFF is no colour, the two current-colour words the current colour.
    explicit ZuColor(std::uint32_t word);
    // A named colour: the CSS colour keywords, `transparent`, `currentcolor` and the CSS system colours; invalid
    // for any other name.
    explicit ZuColor(ZuName name);
    // The colour of a value: a colour value, or a colour keyword; invalid for anything else.
    explicit ZuColor(const ZuValue& value);

    static ZuColor noColor() { return ZuColor(s_noColorWord); }
    static ZuColor currentColor() { return ZuColor(s_currentColorWord); }
    static ZuColor fromRGB(int r, int g, int b, double alpha = 1.0);

    // Components are clamped: r, g, b to 0..255, alpha and the CMYK, gray and tint values to 0..1; NaN counts as 0
    // (alpha NaN as 1).
    void setRGB(int r, int g, int b, double alpha = 1.0);
    // Hue in degrees (any value, taken modulo 360), saturation and lightness 0..1.
    void setHSL(double hue, double saturation, double lightness, double alpha = 1.0);
    void setGray(double level, double alpha = 1.0);
    // The RGB word follows from the components unless `keepRGB` (an explicit fallback was set before).
    void setCMYK(double c, double m, double y, double k, bool keepRGB = false);
    // The same from evaluated arguments, as colour functions pass them; each answers false, leaving the colour
    // unchanged, when an argument is not of a kind it takes. RGB channels are numbers 0..255 or percentages; hue a
    // plain number of degrees or an angle; saturation, lightness, CMYK components and alpha numbers 0..1 or
    // percentages; a null alpha is opaque. setRGB(colour, null, null, alpha) gives a colour value a new alpha.
    bool setRGB(const ZuValue& r, const ZuValue& g, const ZuValue& b, const ZuValue& alpha);
    bool setHSL(const ZuValue& hue, const ZuValue& saturation, const ZuValue& lightness, const ZuValue& alpha);
    bool setCMYK(const ZuValue& c, const ZuValue& m, const ZuValue& y, const ZuValue& k, const ZuValue& alpha);
    bool setGray(const ZuValue& level, const ZuValue& alpha);
    // A component argument: a plain number as it is, a percentage divided by 100; false for anything else.
    static bool readComponent(const ZuValue& value, double& component);
    void setSeparation(ZuName colorant, double tint);
    void setSeparationCMYK(double c, double m, double y, double k);
    void setSeparationRGB(std::uint32_t rgbWord);
    void setICC(ZuName profile, const float* components, int count, std::uint32_t fallbackWord);
    // Sets the three given-flags of a separation colour, and marks it as registration when asked.
    void adjustSeparationFlags(bool rgbGiven, bool tintGiven, bool cmykGiven, bool registration);
    // Forget the alternates of a separation colour, so that only its colourant and tint count.
    void deleteSeparationRGB();
    void deleteSeparationCMYK();

    Kind getKind() const { return m_kind; }
    std::uint32_t getColorWord() const { return m_word; }
    int getRed() const { return (m_word >> 16) & 0xFF; }
    int getGreen() const { return (m_word >> 8) & 0xFF; }
    int getBlue() const { return m_word & 0xFF; }
    int getAlphaByte() const { return (m_word >> 24) & 0xFF; }
    double getAlpha() const { return getAlphaByte() / 255.0; }
    const float* getComponents() const { return m_components; } // CMYK, gray (one) or ICC components
    int getComponentCount() const { return m_componentCount; }
    double getTint() const { return m_tint; }
    ZuName getColorName() const { return m_name; } // colourant of a separation, profile of an ICC colour
    std::uint8_t getSeparationFlags() const { return m_flags; }

    bool isInvalid() const { return m_kind == Kind::invalid; }
    bool isNone() const { return m_kind == Kind::none; }
    bool isCurrentColor() const { return m_kind == Kind::current; }
    // Less than fully opaque; no colour and invalid colours have no alpha.
    bool hasAlpha() const;
    // 100% black and nothing else: CMYK 0 0 0 1, or gray 0, or an opaque RGB black.
    bool isK100() const;
    bool isSeparation() const { return m_kind == Kind::separation; }
    // A separation whose colourant is the registration colour ("All").
    bool isRegistrationName() const;

    // The text, which ZuParser reads back: "#RRGGBB", "#RRGGBBAA", "device-cmyk(...)", "device-gray(...)",
    // "separation(...)", "icc-color(...)", "transparent", "currentcolor"; the empty text for an invalid colour.
    // `withAlternates` writes the alternates of separation and CMYK colours, `lowerCase` lower-cases hexadecimal
    // digits, `forSvg` writes only what SVG accepts: "#RRGGBB", or rgba() for a colour with alpha.
    UnicodeString toString(bool withAlternates = true, bool lowerCase = false, bool forSvg = false) const;

    friend bool operator==(const ZuColor& a, const ZuColor& b);
    friend bool operator!=(const ZuColor& a, const ZuColor& b) { return !(a == b); }
    // Orders by the colour word, then by kind and components, so that distinct colours stay distinct.
    friend bool operator<(const ZuColor& a, const ZuColor& b);

private:
    std::uint32_t m_word = 0;
    Kind m_kind = Kind::invalid;
    std::uint8_t m_flags = 0;
    std::uint8_t m_componentCount = 0;
    bool m_registration = false;
    float m_tint = 1.0f;
    float m_components[4] = {0, 0, 0, 0};
    ZuName m_name;
};

} // namespace ZuCommonNS
