#include "common/ZuColor.h"

#include "ZuNamedColors.h"
#include "ZuNumberText.h"
#include "common/ZuMemo.h"
#include "common/ZuNameTable.h"
#include "common/ZuValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unicode/locid.h>

namespace ZuCommonNS {

namespace {

double clamp01(double v, double ifNaN = 0.0)
{
    // std::clamp passes a NaN through, because its comparisons are all false, and rounding a NaN
    // to an integer has no defined result. The caller picks the replacement: 0 for channels, 1 for
    // alpha and tint.
    if (std::isnan(v))
        return ifNaN;
    return std::clamp(v, 0.0, 1.0);
}

int clampByte(int v)
{
    return std::clamp(v, 0, 255);
}

// Rounds to the nearest byte instead of truncating: 0.5 * 255 is 127.5 and gives 128.
int toByte(double unit)
{
    return static_cast<int>(std::lround(clamp01(unit) * 255.0));
}

std::uint32_t makeWord(int alpha, int r, int g, int b)
{
    // Each part is clamped before it is shifted; a 256 or a negative number would otherwise spill
    // into the neighbouring channels.
    return (std::uint32_t(clampByte(alpha)) << 24) | (std::uint32_t(clampByte(r)) << 16) |
           (std::uint32_t(clampByte(g)) << 8) | std::uint32_t(clampByte(b));
}

// The simple conversion without a colour profile: black scales down what each ink leaves of its
// channel. For c=0, m=1, y=1, k=0 the result is 0xFFFF0000, and k=1 gives black whatever the other
// inks are. The result is opaque.
std::uint32_t cmykToWord(double c, double m, double y, double k)
{
    return makeWord(255, toByte((1 - c) * (1 - k)), toByte((1 - m) * (1 - k)), toByte((1 - y) * (1 - k)));
}

bool lookupNamedColor(const UnicodeString& text, std::uint32_t& rgb)
{
    UnicodeString lower(text);
    // The root locale keeps the result independent of the user's language; Turkish rules would
    // lower "I" to a dotless i and miss the table.
    lower.toLower(icu::Locale::getRoot());
    const auto* begin = std::begin(detail::s_namedColors);
    const auto* end = std::end(detail::s_namedColors);
    // A binary search, so the table must stay sorted by lower-case name in the order
    // UnicodeString::compare uses. An entry out of place makes some names unfindable.
    const auto* it = std::lower_bound(begin, end, lower, [](const detail::NamedColor& entry, const UnicodeString& key) {
        return key.compare(entry.name, -1) > 0;
    });
    // lower_bound gives the first entry not less than the key, which for an unknown name is merely
    // its neighbour or the end.
    if (it == end || lower.compare(it->name, -1) != 0)
        return false;
    rgb = it->rgb;
    return true;
}

void appendHex(UnicodeString& out, std::uint32_t rgb, bool lowerCase)
{
    const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    out.append(u'#');
    // Starts at bit 20, so exactly six digits are written and an alpha byte in `rgb` is ignored.
    for (int shift = 20; shift >= 0; shift -= 4)
        out.append(char16_t(digits[(rgb >> shift) & 0xF]));
}

void appendNumber(UnicodeString& out, double v)
{
    // Components are stored as floats: print them as floats, so that 0.1 stays "0.1".
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v));
    out.append(UnicodeString(buffer, static_cast<std::int32_t>(result.ptr - buffer), US_INV));
}

} // namespace

ZuColor::ZuColor(std::uint32_t word)
{
    // The special words have to be tested first, since the last branch accepts every remaining
    // word as RGB.
    if (word == s_noColorWord) {
        m_kind = Kind::none;
        m_word = word;
    } else if (word == s_currentColorWord || word == s_currentColorWord2) {
        m_kind = Kind::current;
        m_word = word;
    } else {
        m_kind = Kind::rgb;
        // A word without alpha bits is taken as opaque: 0x00FF0000 becomes 0xFFFF0000, while
        // 0x80FF0000 is kept. Fully transparent RGB therefore cannot be made through this
        // constructor; fromRGB with alpha 0 can do it.
        m_word = word <= 0xFFFFFF ? word | 0xFF000000 : word;
    }
}

namespace {

// What a name means as a colour.
struct NamedColorMeaning
{
    enum class Kind
    {
        notAColor,
        transparent,
        current,
        rgb
    } kind = Kind::notAColor;
    std::uint32_t rgb = 0;
};

// Runs when the memo in the ZuName constructor has no answer for the name. The result must depend
// on the name alone, because it is reused for later colours.
NamedColorMeaning meaningOfName(ZuName name)
{
    const UnicodeString& text = ZuNameTable::getSharedNameString(name);
    if (text.caseCompare(u"transparent", 0) == 0)
        return {NamedColorMeaning::Kind::transparent};
    if (text.caseCompare(u"currentcolor", 0) == 0)
        return {NamedColorMeaning::Kind::current};
    std::uint32_t rgb = 0;
    if (lookupNamedColor(text, rgb))
        return {NamedColorMeaning::Kind::rgb, rgb};
    return {};
}

} // namespace

ZuColor::ZuColor(ZuName name)
{
    if (name == ZuName())
        return;
    // Every keyword of a colour property is tried as a colour name, at every object that sets one: each name is
    // looked up once.
    static ZuMemo<std::uint32_t, NamedColorMeaning> memo(1024);
    const NamedColorMeaning meaning =
        memo.get(name.getID(), [](std::uint32_t id) { return meaningOfName(ZuName(id)); });
    switch (meaning.kind) {
    case NamedColorMeaning::Kind::transparent:
        *this = noColor();
        break;
    case NamedColorMeaning::Kind::current:
        *this = currentColor();
        break;
    case NamedColorMeaning::Kind::rgb:
        m_kind = Kind::rgb;
        // The table lookup yields red, green and blue only, so the opaque alpha byte is added
        // here.
        m_word = 0xFF000000 | meaning.rgb;
        break;
    case NamedColorMeaning::Kind::notAColor:
        break;
    }
}

ZuColor::ZuColor(const ZuValue& value) : ZuColor(value.getColorValue()) {}

namespace {

// A missing alpha means opaque. A given one is not clamped here; values such as 1.5 are cut to the
// range when the byte is made.
bool alphaArgument(const ZuValue& v, double& out)
{
    if (v.isNull()) {
        out = 1.0;
        return true;
    }
    return ZuColor::readComponent(v, out);
}

// Percentages are scaled to 0..255 and plain numbers taken as they are: 50% gives 127.5 and so
// 128, and 300 gives 255.
bool channelArgument(const ZuValue& v, int& out)
{
    double d;
    if (v.isPercent())
        d = v.getRealValue() * 255.0 / 100.0;
    else if (v.isPlainNumber())
        d = v.getRealValue();
    else
        return false;
    if (std::isnan(d))
        return false;
    // Clamping comes before rounding so that a huge number cannot overflow the integer.
    out = static_cast<int>(std::lround(std::clamp(d, 0.0, 255.0)));
    return true;
}

} // namespace

// Reads a fraction: 50% and 0.5 both give 0.5. The range is left to the setters, so 2 comes out as
// 2. `out` may hold a NaN when the answer is false, so use it only on success.
bool ZuColor::readComponent(const ZuValue& v, double& out)
{
    if (v.isPercent())
        out = v.getRealValue() / 100;
    else if (v.isPlainNumber())
        out = v.getRealValue();
    else
        return false;
    return !std::isnan(out);
}

bool ZuColor::setRGB(const ZuValue& r, const ZuValue& g, const ZuValue& b, const ZuValue& alpha)
{
    double a;
    if (!alphaArgument(alpha, a))
        return false;
    // With green and blue both missing, the first argument is a whole colour and the call only
    // gives it a new alpha. Special colours such as currentcolor have no channels to combine with
    // an alpha and are refused.
    if (g.isNull() && b.isNull()) {
        const ZuColor base = r.getColorValue();
        if (base.isInvalid() || base.isNone() || base.isCurrentColor())
            return false;
        *this = base;
        // The alpha replaces that of the base colour and is not multiplied with it; with no alpha
        // argument the result is opaque. The kind and components of the base stay as they were.
        m_word = (m_word & 0xFFFFFF) | (std::uint32_t(toByte(a)) << 24);
        return true;
    }
    int cr, cg, cb;
    if (!channelArgument(r, cr) || !channelArgument(g, cg) || !channelArgument(b, cb))
        return false;
    setRGB(cr, cg, cb, a);
    return true;
}

bool ZuColor::setHSL(const ZuValue& hue, const ZuValue& saturation, const ZuValue& lightness, const ZuValue& alpha)
{
    double h, s, l, a;
    // A plain number is taken as degrees; other angle units are converted to degrees.
    if (hue.isPlainNumber())
        h = hue.getRealValue();
    else if (hue.isNumber() && getUnitKind(hue.getUnit()) == ZuUnitKind::angle)
        h = hue.getRealValue(ZuUnitType::deg);
    else
        return false;
    // Saturation and lightness are percentages; a plain number counts as one.
    auto percentage = [](const ZuValue& v, double& out) {
        if (!v.isPercent() && !v.isPlainNumber())
            return false;
        // Unlike readComponent, this divides plain numbers too: 50 means 0.5 here, where
        // readComponent would return 50.
        out = v.getRealValue() / 100;
        return !std::isnan(out);
    };
    if (std::isnan(h) || !percentage(saturation, s) || !percentage(lightness, l) || !alphaArgument(alpha, a))
        return false;
    setHSL(h, s, l, a);
    return true;
}

bool ZuColor::setCMYK(const ZuValue& c, const ZuValue& m, const ZuValue& y, const ZuValue& k, const ZuValue& alpha)
{
    double v[4], a;
    if (!readComponent(c, v[0]) || !readComponent(m, v[1]) || !readComponent(y, v[2]) || !readComponent(k, v[3]) ||
        !alphaArgument(alpha, a))
        return false;
    setCMYK(v[0], v[1], v[2], v[3]);
    // Has to follow the call above, which assigns the whole word, alpha included.
    m_word = (m_word & 0xFFFFFF) | (std::uint32_t(toByte(a)) << 24);
    return true;
}

bool ZuColor::setGray(const ZuValue& level, const ZuValue& alpha)
{
    double l, a;
    if (!readComponent(level, l) || !alphaArgument(alpha, a))
        return false;
    setGray(l, a);
    return true;
}

ZuColor ZuColor::fromRGB(int r, int g, int b, double alpha)
{
    ZuColor color;
    color.setRGB(r, g, b, alpha);
    return color;
}

void ZuColor::setRGB(int r, int g, int b, double alpha)
{
    *this = ZuColor();
    m_kind = Kind::rgb;
    // The inner clamp makes a NaN alpha opaque; toByte alone would turn it into 0, which is fully
    // transparent.
    m_word = makeWord(toByte(clamp01(alpha, 1.0)), r, g, b);
}

void ZuColor::setHSL(double hue, double saturation, double lightness, double alpha)
{
    // fmod keeps the sign of the hue, so negative angles are moved up one turn: -120 becomes 240.
    double h = std::isnan(hue) ? 0.0 : std::fmod(hue, 360.0);
    if (h < 0)
        h += 360.0;
    h /= 360.0;
    const double s = clamp01(saturation), l = clamp01(lightness);
    // m2 and m1 are the highest and lowest channel values. Hue 120 with saturation 1 and lightness
    // 0.5 gives m2 = 1 and m1 = 0; green, at t = 1/3, takes m2, while red at 2/3 and blue at 0
    // take m1, which is pure green.
    const double m2 = l <= 0.5 ? l * (s + 1) : l + s - l * s;
    const double m1 = l * 2 - m2;
    // One channel's value at position t on the hue circle: rising over the first sixth, at m2 up
    // to one half, falling until two thirds, then at m1. The callers are at most a third of a turn
    // outside 0..1, so a single wrap is enough.
    auto channel = [m1, m2](double t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        if (t * 6 < 1)
            return m1 + (m2 - m1) * t * 6;
        if (t * 2 < 1)
            return m2;
        if (t * 3 < 2)
            return m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
        return m1;
    };
    setRGB(toByte(channel(h + 1.0 / 3)), toByte(channel(h)), toByte(channel(h - 1.0 / 3)), alpha);
}

void ZuColor::setGray(double level, double alpha)
{
    *this = ZuColor();
    m_kind = Kind::gray;
    const double v = clamp01(level);
    m_components[0] = static_cast<float>(v);
    m_componentCount = 1;
    m_word = makeWord(toByte(clamp01(alpha, 1.0)), toByte(v), toByte(v), toByte(v));
}

void ZuColor::setCMYK(double c, double m, double y, double k, bool keepRGB)
{
    // Saved before the reset below, which wipes the word, the kind and the flags.
    const std::uint32_t oldWord = m_word;
    const bool hadRGB = keepRGB && (m_kind == Kind::rgb || (m_flags & rgbAlternateGiven));
    *this = ZuColor();
    m_kind = Kind::cmyk;
    m_components[0] = static_cast<float>(clamp01(c));
    m_components[1] = static_cast<float>(clamp01(m));
    m_components[2] = static_cast<float>(clamp01(y));
    m_components[3] = static_cast<float>(clamp01(k));
    m_componentCount = 4;
    // The previous RGB stays as the alternate in place of a converted value, so a colour set as
    // RGB keeps its exact look when CMYK components are added. The flag is what lets toString
    // write it out.
    if (hadRGB) {
        m_word = oldWord;
        m_flags |= rgbAlternateGiven;
    } else {
        m_word = cmykToWord(m_components[0], m_components[1], m_components[2], m_components[3]);
    }
}

void ZuColor::setSeparation(ZuName colorant, double tint)
{
    *this = ZuColor();
    m_kind = Kind::separation;
    m_name = colorant;
    // A tint that is not a number counts as full strength.
    m_tint = static_cast<float>(clamp01(tint, 1.0));
    m_flags = tintGiven;
    m_word = cmykToWord(0, 0, 0, m_tint); // without an alternate, a tint of black
}

// Adds the CMYK alternate to an existing separation and does nothing for other kinds, so
// setSeparation has to come first.
void ZuColor::setSeparationCMYK(double c, double m, double y, double k)
{
    if (m_kind != Kind::separation)
        return;
    m_components[0] = static_cast<float>(clamp01(c));
    m_components[1] = static_cast<float>(clamp01(m));
    m_components[2] = static_cast<float>(clamp01(y));
    m_components[3] = static_cast<float>(clamp01(k));
    m_componentCount = 4;
    m_flags |= cmykAlternateGiven;
    // An RGB alternate has priority for the word. Without one, the inks are scaled by the tint:
    // m=1 and y=1 at tint 0.5 leave green and blue at 128, giving 0xFFFF8080.
    if (!(m_flags & rgbAlternateGiven))
        m_word = cmykToWord(m_components[0] * m_tint, m_components[1] * m_tint, m_components[2] * m_tint,
                            m_components[3] * m_tint);
}

// The given RGB is used as it is, forced opaque and not scaled by the tint, so it must already be
// the look of the tinted colour.
void ZuColor::setSeparationRGB(std::uint32_t rgbWord)
{
    if (m_kind != Kind::separation)
        return;
    m_word = rgbWord | 0xFF000000;
    m_flags |= rgbAlternateGiven;
}

void ZuColor::setICC(ZuName profile, const float* components, int count, std::uint32_t fallbackWord)
{
    *this = ZuColor();
    m_kind = Kind::icc;
    m_name = profile;
    // There is room for four components; further ones are dropped. `components` must point to at
    // least as many floats as remain after this clamp.
    m_componentCount = static_cast<std::uint8_t>(std::clamp(count, 0, 4));
    // Components are not limited to 0..1 here. Only NaN is replaced, as a colour holding one would
    // not equal itself and would upset the ordering.
    for (int i = 0; i < m_componentCount; ++i)
        m_components[i] = std::isnan(components[i]) ? 0.0f : components[i];
    // Passing through the constructor makes a word without alpha opaque and detects the special
    // words, for which black is used instead.
    m_word = ZuColor(fallbackWord).m_kind == Kind::rgb ? ZuColor(fallbackWord).m_word : 0xFF000000;
}

// Overwrites all the flags at once without touching the word or the components, so the caller must
// pass flags that match what the colour holds.
void ZuColor::adjustSeparationFlags(bool rgbGiven, bool tint, bool cmykGiven, bool registration)
{
    m_flags = std::uint8_t((rgbGiven ? rgbAlternateGiven : 0) | (tint ? tintGiven : 0) |
                           (cmykGiven ? cmykAlternateGiven : 0));
    m_registration = registration;
}

void ZuColor::deleteSeparationRGB()
{
    if (m_kind != Kind::separation)
        return;
    m_flags &= std::uint8_t(~rgbAlternateGiven);
    // The word came from the deleted alternate and is derived again: from the tinted CMYK
    // alternate if there is one, else from a tint of black.
    if (m_componentCount == 4)
        m_word = cmykToWord(m_components[0] * m_tint, m_components[1] * m_tint, m_components[2] * m_tint,
                            m_components[3] * m_tint);
    else
        m_word = cmykToWord(0, 0, 0, m_tint);
}

void ZuColor::deleteSeparationCMYK()
{
    if (m_kind != Kind::separation)
        return;
    m_flags &= std::uint8_t(~cmykAlternateGiven);
    // Equality compares all four components whatever the count, so leftovers would make otherwise
    // equal separations differ.
    std::fill(std::begin(m_components), std::end(m_components), 0.0f);
    m_componentCount = 0;
    if (!(m_flags & rgbAlternateGiven))
        m_word = cmykToWord(0, 0, 0, m_tint);
}

bool ZuColor::hasAlpha() const
{
    switch (m_kind) {
    case Kind::rgb:
    case Kind::gray:
        return getAlphaByte() != 0xFF;
    default:
        return false;
    }
}

// Whether the colour is pure black: black ink alone, opaque gray 0 or opaque RGB black. The
// comparison is exact, so k = 0.99 does not count, nor does a separation whose word happens to be
// black.
bool ZuColor::isK100() const
{
    switch (m_kind) {
    case Kind::cmyk:
        return m_components[0] == 0 && m_components[1] == 0 && m_components[2] == 0 && m_components[3] == 1;
    case Kind::gray:
        return m_components[0] == 0 && getAlphaByte() == 0xFF;
    case Kind::rgb:
        return m_word == 0xFF000000;
    default:
        return false;
    }
}

bool ZuColor::isRegistrationName() const
{
    if (m_kind != Kind::separation)
        return false;
    return m_registration || ZuNameTable::getSharedNameString(m_name).caseCompare(u"All", 0) == 0;
}

UnicodeString ZuColor::toString(bool withAlternates, bool lowerCase, bool forSvg) const
{
    UnicodeString out;
    switch (m_kind) {
    case Kind::invalid:
        return out;
    case Kind::none:
        return UnicodeString(u"transparent");
    case Kind::current:
        return UnicodeString(u"currentcolor");
    default:
        break;
    }
    // Opaque colours get six hex digits in either mode. With alpha byte 128, red is "#FF000080",
    // or "rgba(255,0,0,0.5019608)" for SVG.
    auto rgbForm = [&] {
        if (getAlphaByte() == 0xFF) {
            appendHex(out, m_word & 0xFFFFFF, lowerCase);
            return;
        }
        if (!forSvg) { // "#RRGGBBAA" reads back as one token
            appendHex(out, m_word & 0xFFFFFF, lowerCase);
            const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
            out.append(char16_t(digits[getAlphaByte() >> 4])).append(char16_t(digits[getAlphaByte() & 0xF]));
            return;
        }
        out.append(u"rgba(");
        for (int v : {getRed(), getGreen(), getBlue()}) {
            out.append(detail::formatInteger(v));
            out.append(u',');
        }
        appendNumber(out, getAlphaByte() / 255.0);
        out.append(u')');
    };
    // For SVG every kind that has a word is reduced to it, so components and colorant names are
    // lost in that form.
    if (forSvg || m_kind == Kind::rgb) {
        rgbForm();
        return out;
    }
    // The components from `first` up to `count`, each after a comma.
    auto components = [&](int count, int first = 0) {
        for (int i = first; i < count; ++i) {
            out.append(u',');
            appendNumber(out, m_components[i]);
        }
    };
    switch (m_kind) {
    case Kind::gray:
        out.append(u"device-gray(");
        appendNumber(out, m_components[0]);
        if (getAlphaByte() != 0xFF) {
            out.append(u',');
            appendNumber(out, getAlphaByte() / 255.0);
        }
        out.append(u')');
        break;
    case Kind::cmyk:
        out.append(u"device-cmyk(");
        appendNumber(out, m_components[0]);
        components(4, 1);
        // The alternate follows the four inks, as in "device-cmyk(0,1,1,0,#FF0000)".
        if (withAlternates && (m_flags & rgbAlternateGiven)) {
            out.append(u',');
            appendHex(out, m_word & 0xFFFFFF, lowerCase);
        }
        out.append(u')');
        break;
    case Kind::separation:
        out.append(u"separation(");
        out.append(u'\'').append(ZuNameTable::getSharedNameString(m_name)).append(u'\'');
        out.append(u',');
        appendNumber(out, m_tint);
        // The alternates are optional separately, CMYK before RGB: after the tint come four
        // numbers, a hex colour, both or neither.
        if (withAlternates) {
            if (m_flags & cmykAlternateGiven)
                components(4);
            if (m_flags & rgbAlternateGiven) {
                out.append(u',');
                appendHex(out, m_word & 0xFFFFFF, lowerCase);
            }
        }
        out.append(u')');
        break;
    case Kind::icc:
        out.append(u"icc-color(");
        // The fallback colour is part of the notation and is written even when alternates are not
        // asked for.
        appendHex(out, m_word & 0xFFFFFF, lowerCase);
        out.append(u",'").append(ZuNameTable::getSharedNameString(m_name)).append(u'\'');
        components(m_componentCount);
        out.append(u')');
        break;
    default:
        break;
    }
    return out;
}

// Compares how the colour was specified as well as how it looks: RGB black and gray 0 share a word
// but are different colours.
bool operator==(const ZuColor& a, const ZuColor& b)
{
    return a.m_word == b.m_word && a.m_kind == b.m_kind && a.m_flags == b.m_flags &&
           a.m_componentCount == b.m_componentCount && a.m_registration == b.m_registration && a.m_tint == b.m_tint &&
           a.m_name == b.m_name &&
           std::equal(std::begin(a.m_components), std::end(a.m_components), std::begin(b.m_components));
}

// Compares the same fields as operator==, so that two colours neither of which is less are also
// equal. A new field has to be added to both, or ordered containers would merge colours that
// differ.
bool operator<(const ZuColor& a, const ZuColor& b)
{
    if (a.m_word != b.m_word)
        return a.m_word < b.m_word;
    if (a.m_kind != b.m_kind)
        return a.m_kind < b.m_kind;
    if (a.m_name != b.m_name) // by text, so that the order does not depend on when a name was interned
        return ZuNameTable::getSharedNameString(a.m_name) < ZuNameTable::getSharedNameString(b.m_name);
    if (a.m_tint != b.m_tint)
        return a.m_tint < b.m_tint;
    if (a.m_componentCount != b.m_componentCount)
        return a.m_componentCount < b.m_componentCount;
    for (int i = 0; i < 4; ++i)
        if (a.m_components[i] != b.m_components[i])
            return a.m_components[i] < b.m_components[i];
    if (a.m_flags != b.m_flags)
        return a.m_flags < b.m_flags;
    return a.m_registration < b.m_registration;
}

} // namespace ZuCommonNS
