// How an object's text stands in its writing mode: the glyph-orientation angles of XSL, the text orientation of CSS
// (with the extension's keywords), and what they come to for the text areas of the object.
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "fotree/FObjectFormattingValues.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuUnitType;
using namespace formatting;

namespace {

// The cache word of checkGlyphOrientation marks its answer computed with a bit above the answer's eight.
constexpr std::uint16_t s_orientationComputed = 0x100;

// The compatibility level from which text orientation follows the vertical orientations of Unicode.
constexpr int s_unicodeOrientationLevel = 6;

// An object without settings counts as being at level 6, so it takes the same branch as one whose
// settings ask for the Unicode orientations.
int compatibilityLevel(const FObject& fo)
{
    const QmSettings* settings = fo.getSettings();
    return settings ? settings->getTextOrientationMode() : s_unicodeOrientationLevel;
}

} // namespace

// Sorts the keywords by what decides the angle. The glyphOrientation group leaves it to the
// glyph-orientation property, and a keyword not listed falls into other, which
// checkGlyphOrientation still reports as a text orientation outside CSS.
TextOrientationGroup textOrientationGroup(ZuName orientation)
{
    switch (orientation) {
    case name::upright:
        return TextOrientationGroup::upright;
    case name::mixed:
    case name::mixed_right:
    case name::upright_right:
    case name::vertical_right:
        return TextOrientationGroup::mixed;
    case name::sideways:
    case name::sideways_left:
    case name::sideways_right:
    case name::sideways_lr:
    case name::sideways_rl:
    case name::rotate_left:
    case name::rotate_normal:
    case name::rotate_right:
        return TextOrientationGroup::sideways;
    case name::auto_:
    case name::none:
    case name::use_glyph_orientation:
        return TextOrientationGroup::glyphOrientation;
    default:
        return TextOrientationGroup::other;
    }
}

// Rounds to the nearest quarter turn and returns 0, 90, 180 or 270, whatever the sign or number of
// turns given.
int snapGlyphOrientation(int degrees)
{
    // Integer division truncates toward zero, so negative angles are shifted by -45 instead of +45
    // and halves round away from zero: 45 gives 90 / 90 = 1, and -45 gives -90 / 90 = -1.
    const int shifted = degrees + 45 + (degrees < 0 ? -90 : 0);
    // The mask wraps negative quarters as well: -90 becomes -135 / 90 = -1, and -1 & 3 = 3, hence
    // 270; 360 becomes 405 / 90 = 4, hence 0.
    return 90 * ((shifted / 90) & 3);
}

bool isGlyphOrientationAngle(const ZuValue& value)
{
    if (!value.isNumber())
        return false;
    const ZuUnitType unit = value.getUnit();
    return unit == ZuUnitType::deg || unit == ZuUnitType::rad || unit == ZuUnitType::grad;
}

// Angles are converted to degrees, and other numbers are read as they stand. Keywords count as 0,
// so callers that must tell auto or none from a real 0 have to test for them first.
int glyphOrientationDegrees(const ZuValue& value)
{
    if (!value.isNumber())
        return 0;
    const double degrees = value.getRealValue(isGlyphOrientationAngle(value) ? ZuUnitType::deg : ZuUnitType::none);
    // The result of lround is unspecified for NaN and infinity, so these are caught first and
    // become 0.
    return std::isfinite(degrees) ? static_cast<int>(std::lround(degrees)) : 0;
}

ZuValue FObject::textOrientation2GlyphOrientation(ZuName textOrientation) const
{
    auto degrees = [](int angle) { return ZuValue(double(angle), ZuUnitType::deg); };
    switch (textOrientation) {
    case name::upright:
        return degrees(0);
    case name::mixed:
    case name::mixed_right:
    case name::upright_right:
    case name::vertical_right:
        // Below level 6 the answer is auto, for which checkGlyphOrientation sets no angle bits;
        // from level 6 on it is an upright 0 degrees.
        return compatibilityLevel(*this) < s_unicodeOrientationLevel ? ZuValue(ZuName(name::auto_)) : degrees(0);
    case name::rotate_right:
    case name::sideways_right:
    case name::sideways_rl:
    case name::rotate_normal:
    case name::sideways:
        return degrees(90);
    case name::rotate_left:
    case name::sideways_left:
    case name::sideways_lr:
        return degrees(-90);
    default:
        return {};
    }
}

// Returns the text orientation keyword and writes the matching angle to out, so that the caller
// gets both from one reading of the property.
ZuName FObject::getTextGlyphOrientationVertical(ZuValue& out) const
{
    const ZuName orientation = getComputedProperty(fp::text_orientation).getNameValue();
    if (textOrientationGroup(orientation) == TextOrientationGroup::glyphOrientation)
        out = isCSS() ? ZuValue(ZuName(name::none)) : getComputedProperty(fp::glyph_orientation_vertical);
    else
        out = textOrientation2GlyphOrientation(orientation);
    return orientation;
}

// The answer is a set of bits, computed on the first call and kept in m_glyphOrientation. Later
// calls do not read the properties or the writing mode again.
int FObject::checkGlyphOrientation() const
{
    // The return type is spelled out because the branches yield both int and uint16_t, from which
    // a lambda cannot deduce one type.
    return cachedSet(m_glyphOrientation, s_orientationComputed, [this]() -> std::uint16_t {
        using namespace GlyphOrientationResult;
        // In horizontal text an angle counts as soon as it rounds to a non-zero degree; it is not
        // snapped, so 10 degrees sets the bit too.
        if (!ZuCommonNS::isVertical(getWritingMode()))
            return glyphOrientationDegrees(getComputedProperty(fp::glyph_orientation_horizontal)) != 0 ? HorizontalAngle
                                                                                                       : 0;
        ZuValue angle;
        const ZuName orientation = getTextGlyphOrientationVertical(angle);
        std::uint16_t result = 0;
        const bool none = angle.isName() && angle.getNameValue() == name::none;
        // Both keywords would read as 0 degrees and pass for an upright angle, so they are kept
        // from the snapping.
        if (!none && !(angle.isName() && angle.getNameValue() == name::auto_)) {
            switch (snapGlyphOrientation(glyphOrientationDegrees(angle))) {
            case 0:
                result = VerticalAngle | SnapsUpright;
                break;
            case 180:
                result = VerticalAngle;
                break;
            // 90 and 270 share this case, so the result does not tell a turn to the right from one
            // to the left.
            default:
                result = VerticalAngle | SnapsQuarter;
                break;
            }
        }
        if (isCSS()) {
            // No angle applies to a CSS element's text: text orientation alone governs it.
            if (!none)
                result |= TextOrientation;
            switch (textOrientationGroup(orientation)) {
            case TextOrientationGroup::upright:
                return result | Upright;
            case TextOrientationGroup::mixed:
                return result | Mixed;
            case TextOrientationGroup::sideways:
                return result | Sideways;
            default:
                return result;
            }
        }
        switch (textOrientationGroup(orientation)) {
        case TextOrientationGroup::upright:
            return result | TextOrientation | Upright;
        case TextOrientationGroup::mixed:
            return result | TextOrientation | Mixed;
        case TextOrientationGroup::sideways:
            return result | TextOrientation | Sideways;
        // Here the angle came from the glyph-orientation property, so the angle bits stand alone,
        // without TextOrientation.
        case TextOrientationGroup::glyphOrientation:
            return result;
        default:
            return result | TextOrientation;
        }
    });
}

} // namespace GyrEngine
