// Space-specifiers: defaults by kind, conversion to and from property values, and the spaces of text layout.
#include "traits/QmSpace.h"

#include "common/ZuNames.h"
#include "common/ZuValue.h"

#include <array>
#include <cmath>

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

// One row of defaults for a space kind. `init` copies the four fields into the space as they
// stand, and the constructor then lets the value's own items override them.
struct KindDefaults
{
    std::int32_t precedence;
    bool discard;
    bool keep;
    bool autoConditionality;
};

// One below `s_forcePrecedence`, so a near-force space still ranks under a forced one while
// standing above every other integer.
constexpr std::int32_t nearForce = QmSpace::s_nearForcePrecedence;

// By kind, in the order of SSType.
constexpr std::array<KindDefaults, 12> s_kindDefaults{{
    {0, true, false, false},                           // SSNormal
    {nearForce, false, false, false},                  // SSLineHeight
    {nearForce, true, false, false},                   // SSWordSpacing
    {nearForce, true, false, false},                   // SSLetterSpacing
    {0, true, false, false},                           // SSAutospace
    {nearForce, false, false, false},                  // SSPunctuationTrim
    {0, true, false, false},                           // SSPunctuationSpace
    {nearForce, false, false, false},                  // SSCharSpace
    {nearForce, false, false, false},                  // SSReserved
    {QmSpace::s_forcePrecedence, false, false, false}, // SSFixed
    {0, true, true, true},                             // SSCssMarginAuto
    {nearForce, true, true, false},                    // SSCssMarginKeep
}};

// An auto length is held as NaN, which compares unequal even to itself, so the test has to go
// through `isnan`.
bool isSet(float length)
{
    return !std::isnan(length);
}

// An auto component stays auto whatever is added to it.
void addWhereSet(ZuLength& component, ZuLength addend)
{
    if (isSet(component))
        component += addend;
}

} // namespace

QmSpace::QmSpace(const ZuValue& value, SSType spaceKind) : range(value)
{
    // `init` has to run before the items are read, because it stamps the kind's precedence and
    // flags over whatever is there. A value that is not a compound ends up with just those
    // defaults.
    init(spaceKind);
    if (!value.isCompound())
        return;
    if (const ZuValue& item = value.getNamedItem(name::precedence); !item.isNull()) {
        if (item == ZuValue(name::force)) {
            // `force` lifts a normal space from 0 to 2147483647, but a word space, already at
            // 2147483646, stays where it is.
            if (precedence != s_nearForcePrecedence)
                precedence = s_forcePrecedence;
        } else if (item == ZuValue(name::near_force)) {
            precedence = s_nearForcePrecedence;
        } else {
            // An integer replaces the kind's default even when it is lower: 5 on a line-height
            // space gives 5, not near-force.
            precedence = item.getIntegerValue();
        }
    }
    if (const ZuValue& item = value.getNamedItem(name::conditionality); !item.isNull()) {
        // Any name but `retain` sets `discard`. A name the switch doesn't know leaves `keep` and
        // `autoConditionality` as the kind set them.
        discard = item.getNameValue() != name::retain;
        switch (static_cast<std::uint32_t>(item.getNameValue())) {
        case name::retain:
        case name::discard:
            // The CSS margin kinds start with `keep` set. Without this reset an explicit `discard`
            // on such a margin would still read as keep or auto.
            keep = autoConditionality = false;
            break;
        case name::keep:
            keep = true;
            autoConditionality = false;
            break;
        case name::auto_:
            keep = autoConditionality = true;
            break;
        default:
            break;
        }
    }
}

QmSpace& QmSpace::operator=(const QmSpace& other)
{
    // Not just a shortcut: a space with optimum -3 and a maximum filled in as 0 would otherwise
    // add its own stretch of 3 to itself.
    if (this == &other)
        return *this;
    // Read before `range` is overwritten. With an old optimum of 10 and maximum of 14 the stretch
    // is 4, so a filled-in maximum of 6 in `other` arrives here as 10.
    const ZuLength oldStretch = range.maximum - range.optimum;
    range = other.range;
    initialOptimum = other.initialOptimum;
    takeSettingsOf(other);
    if (other.maximumWasAuto && isSet(other.range.maximum))
        range.maximum = other.range.maximum + oldStretch;
    return *this;
}

void QmSpace::init(SSType spaceKind)
{
    range.normalizeZeroDefault();
    // The order matters: the optimum comes from the value, and the minimum and maximum below are
    // then derived from the optimum.
    if (!isSet(range.optimum))
        range.optimum = range.value;
    // The sign decides which end is zero. With minimum and maximum both auto, an optimum of 12
    // gives 0 to 12, and an optimum of -3 gives -3 to 0.
    const bool negative = range.optimum < 0.0f;
    if (!isSet(range.minimum))
        range.minimum = negative ? range.optimum : ZuLength(0.0f);
    // Noted before the maximum is filled, since afterwards a derived maximum looks like a given
    // one. `operator=` depends on this flag.
    maximumWasAuto = !isSet(range.maximum);
    if (maximumWasAuto)
        range.maximum = negative ? ZuLength(0.0f) : range.optimum;
    kind = spaceKind;
    suppressed = false;
    initialOptimum = range.optimum;
    // A kind past the table behaves as a normal space.
    const KindDefaults& defaults = s_kindDefaults[spaceKind < s_kindDefaults.size() ? spaceKind : SSNormal];
    precedence = defaults.precedence;
    discard = defaults.discard;
    keep = defaults.keep;
    autoConditionality = defaults.autoConditionality;
}

ZuValue QmSpace::toQmValue() const
{
    const QmLengthRange lengths = getLengthRange();
    ZuValue compound = ZuValue::makeCompound();
    compound.setNamedItem(name::minimum, ZuValue(lengths.minimum));
    compound.setNamedItem(name::optimum, ZuValue(lengths.optimum));
    compound.setNamedItem(name::maximum, ZuValue(lengths.maximum));
    // A suppressed space still holds its real `range.value`, so writing it here would contradict
    // the zero lengths above.
    if (!suppressed && !QmLengthRange::nearlyEqual(range.value, range.optimum))
        compound.setNamedItem(ZuName(), ZuValue(range.value));
    // The flags are tested from the strongest form down: auto also has `keep` and `discard` set,
    // and keep also has `discard` set.
    ZuName conditionality = discard ? name::discard : name::retain;
    if (autoConditionality)
        conditionality = name::auto_;
    else if (keep)
        conditionality = name::keep;
    compound.setNamedItem(name::conditionality, ZuValue(conditionality));
    // The two topmost integers go out as keywords, the form the constructor recognises.
    if (precedence == s_nearForcePrecedence)
        compound.setNamedItem(name::precedence, ZuValue(name::near_force));
    else if (precedence == s_forcePrecedence)
        compound.setNamedItem(name::precedence, ZuValue(name::force));
    else
        compound.setNamedItem(name::precedence, ZuValue(precedence));
    return compound;
}

// The sum takes the kind of `other`, which decides what may be added next. `initialOptimum` is not
// touched: 2 plus 3 gives an optimum of 5 with `initialOptimum` still 2.
void QmSpace::addSpace(const QmSpace& other)
{
    addWhereSet(range.minimum, other.range.minimum);
    addWhereSet(range.optimum, other.range.optimum);
    addWhereSet(range.maximum, other.range.maximum);
    addWhereSet(range.value, other.range.value);
    takeSettingsOf(other);
}

// `initialOptimum` is left out on purpose of the callers' differing needs: `operator=` copies it
// itself, while `addSpace` keeps the old one.
void QmSpace::takeSettingsOf(const QmSpace& other)
{
    precedence = other.precedence;
    kind = other.kind;
    discard = other.discard;
    suppressed = other.suppressed;
    maximumWasAuto = other.maximumWasAuto;
    keep = other.keep;
    autoConditionality = other.autoConditionality;
}

void QmSpace::setTrimmingSpace(ZuLength length, SSType trimKind)
{
    // A zero trim must leave at once, or the space would still change its kind and precedence
    // below.
    if (length == 0.0f)
        return;
    QmSpace trim;
    trim.range = QmLengthRange::fixed(length);
    trim.init(trimKind);
    if (kind == SSWordSpacing || kind == SSLetterSpacing) {
        addSpace(trim);
    } else if (kind == SSNormal) {
        // Saved first, because the assignment replaces the whole range. The trim has a fixed
        // length, so its maximum was not auto and the assignment adds no stretch of its own.
        const ZuLength oldMinimum = range.minimum;
        const ZuLength oldMaximum = range.maximum;
        *this = trim;
        // The old optimum is dropped but the flexibility survives. A normal space of 0 to 3
        // trimmed by 2 becomes 2 to 5. Trimmed by -4 it stays at -4, unless its old minimum was
        // lower still, such as -5, which is then kept.
        if (length > 0.0f)
            range.maximum = oldMaximum + range.maximum;
        else if (oldMinimum < range.minimum)
            range.minimum = oldMinimum;
    }
}

void QmSpace::addTextSpace(const ZuValue& value, SSType textKind)
{
    // After an addition the space has the kind `textKind`, so a normal space can take a word space
    // and then a letter space. Once it has become a trimming space, further text spaces are
    // ignored.
    if (kind != SSNormal && kind != SSWordSpacing && kind != SSLetterSpacing)
        return;
    // The constructor fills the auto components, so the addend has a full range, and its
    // precedence and conditionality replace those held here.
    addSpace(QmSpace(value, textKind));
}

} // namespace GyrEngine
