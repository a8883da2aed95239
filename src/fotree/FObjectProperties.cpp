// Property storage and resolution: explicit, computed, result and specified values, initial values, required
// properties and the tests built on them.
#include "common/ZuMutex.h"
#include "common/ZuNamedNodeMap.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FOMarker.h"
#include "fotree/FOTree.h"
#include "fotree/FObject.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "traits/QmSide.h"

#include <bit>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The FPName as an object stores it: the prefix of the form its attributes take.
FPName storedName(FPName property, const FObject& object)
{
    // Takes its argument by value, so the prefix is fixed on a copy and the caller's FPName keeps
    // the form it came with.
    property.fixPrefix(object.isCSS());
    return property;
}

// Properties of a CSS element's own box, which its descendants do not take. Its display-align is the vertical
// alignment of the box (a table cell's or a margin box's vertical-align): CSS does not inherit vertical-align, so
// the blocks inside an aligned cell are not aligned boxes themselves (each would become a viewport, which never
// splits). Its reference orientation turns the box's content once: the boxes inside stand upright in the turned
// box, and one that took the turn as its own would be turned once more against it.
bool isOwnBoxProperty(FPName property, const FObject& object)
{
    const ZuName key = property;
    return object.isCSS() && (key == name::display_align || key == name::reference_orientation);
}

// A list with items counts as an expression that still has to be summed against a reference. An
// empty list does not, so it passes as a settled value.
bool isPercentOrExpression(const ZuValue& value)
{
    return value.isPercent() || (value.isList() && value.getArrayCount() > 0);
}

// For these keys resolveCachedValue turns a percentage without a reference into auto and corrects
// the minimum, optimum and maximum of a range against each other. Any other property without a
// reference keeps its percentage.
bool isDimension(ZuName key)
{
    return key == name::inline_progression_dimension || key == name::block_progression_dimension ||
           key == name::width || key == name::height || key == name::min_width || key == name::max_width ||
           key == name::min_height || key == name::max_height;
}

bool isOffset(ZuName key)
{
    return key == name::top || key == name::right || key == name::bottom || key == name::left;
}

// A length read as a number of points; NaN for anything else.
float lengthOf(const ZuValue& value)
{
    // NaN rather than 0 keeps "no length" apart from a real 0pt. Callers rely on it: they test
    // with isnan, and a comparison with NaN is false.
    if (!value.isLength())
        return std::nanf("");
    ZuValue copy(value);
    return copy.normalizeUnit().getLengthValue();
}

// Whether a value read as a length range (a length, or a compound of minimum, optimum and maximum) has a known
// member.
bool hasKnownLength(const ZuValue& value)
{
    // In a compound the unnamed member counts as well as the three named ones, and one known
    // member is enough.
    auto known = [](const ZuValue& item) { return !std::isnan(lengthOf(item)); };
    if (value.isCompound())
        return known(value.getNamedItem(name::minimum)) || known(value.getNamedItem(name::optimum)) ||
               known(value.getNamedItem(name::maximum)) || known(value.getNamedItem(ZuName()));
    return known(value);
}

// The border widths and paddings of the eight sides, which are 0pt at once on an object that specified none.
bool isBorderWidthOrPadding(ZuName key)
{
    // Widths and paddings alone are listed. A border style or color of an object that specified no
    // border still goes through the ordinary lookup in resolveUncachedValue.
    switch (key) {
    case name::border_before_width:
    case name::border_after_width:
    case name::border_start_width:
    case name::border_end_width:
    case name::border_top_width:
    case name::border_bottom_width:
    case name::border_left_width:
    case name::border_right_width:
    case name::padding_before:
    case name::padding_after:
    case name::padding_start:
    case name::padding_end:
    case name::padding_top:
    case name::padding_bottom:
    case name::padding_left:
    case name::padding_right:
        return true;
    default:
        return false;
    }
}

// The absolute sides that a CSS element redirects to their relative names.
bool isAbsoluteBorderWidthOrPadding(ZuName key)
{
    // The relative sides are left out on purpose: resolveUncachedValue looks a redirected side up
    // again under its relative name, and that second lookup must not be redirected in its turn.
    switch (key) {
    case name::border_top_width:
    case name::border_bottom_width:
    case name::border_left_width:
    case name::border_right_width:
    case name::padding_top:
    case name::padding_bottom:
    case name::padding_left:
    case name::padding_right:
        return true;
    default:
        return false;
    }
}

bool isTrialFormatting(const FContext* context)
{
    // Without a context the answer is false, so resolveCachedValue then treats the call as real
    // formatting and stores what it resolves.
    return context && context->m_dummyMode;
}

} // namespace

// --- Explicit properties.

bool FObject::leavesStoreAsItWas(const ZuValue& stored, const ZuValue& written)
{
    using Kind = ZuValue::Kind;
    // Kind and unit are compared before the content: an integer 1 does not equal a real 1.0, and
    // the same number under another unit is another value.
    if (stored.getKind() != written.getKind() || stored.getUnit() != written.getUnit())
        return false;
    switch (stored.getKind()) {
    case Kind::null:
        return true;
    case Kind::integer:
        return stored.getIntegerValue() == written.getIntegerValue();
    case Kind::real:
        // Bits are compared, not numbers. A NaN written over the same NaN is then no change,
        // although NaN == NaN is false, while 0.0 over -0.0 is one.
        return std::bit_cast<std::uint64_t>(stored.getRealValue()) ==
               std::bit_cast<std::uint64_t>(written.getRealValue());
    case Kind::name:
        return stored.getNameValue() == written.getNameValue();
    case Kind::string:
        return stored.getStringValue() == written.getStringValue();
    default:
        // The remaining kinds, compounds and lists among them, count as changed without a look
        // inside. The price is a needless stamp, not a stale answer.
        return false;
    }
}

ZuValue FObject::getExplicitProperty(FPName property) const
{
    // Reads this object's own attribute and nothing else: no inheritance, no initial value. A null
    // answer is what getSpecifiedPropertyValue takes as "not given".
    const FPName::StoredAttribute stored = property.storedAttribute(isCSS());
    return getAttributeValueNS(stored.namespaceUri, stored.localName);
}

void FObject::setExplicitProperty(FPName property, const ZuValue& value)
{
    // The stored form includes the prefix, so the comparison below looks at it too: an equal value
    // held under another prefix is still written.
    const FPName stored = storedName(property, *this);
    const ZuCommonNS::ZuNamedNodeMap* attributes = getAttributes();
    const auto* held = attributes ? attributes->find(stored.getNamespaceUri(), stored.getLocalName()) : nullptr;
    // Writing what the store holds changes no answer: no stamp makes the answers kept of every object stale.
    if (held && held->getPrefix() == stored.getPrefix() && leavesStoreAsItWas(held->getValue(), value))
        return;
    setAttributeNS(stored.getNamespaceUri(), stored.getPrefix(), stored.getLocalName(), value);
    // The stamp follows the write, so that answers kept from before the change are recognised as
    // stale.
    propertiesChanged();
}

bool FObject::hasExplicitProperty(FPName property) const
{
    const FPName::StoredAttribute stored = property.storedAttribute(isCSS());
    return hasAttributeNS(stored.namespaceUri, stored.localName);
}

bool FObject::hasExplicitProperty(ZuName namespaceUri, ZuName localName) const
{
    return hasAttributeNS(namespaceUri, localName);
}

void FObject::removeExplicitProperty(FPName property)
{
    const FPName::StoredAttribute stored = property.storedAttribute(isCSS());
    // Removing what is not there changes no answer, so it returns before the stamp, just as
    // setExplicitProperty does for an equal value.
    if (!hasAttributeNS(stored.namespaceUri, stored.localName))
        return;
    removeAttributeNS(stored.namespaceUri, stored.localName);
    propertiesChanged();
}

bool FObject::hasExplicitPropertyByName(ZuName property) const
{
    return hasExplicitProperty(FPName(property));
}

void FObject::setExplicitPropertyByName(ZuName property, const ZuValue& value)
{
    setExplicitProperty(FPName(property), value);
}

ZuValue FObject::getExplicitPropertyByName(ZuName property) const
{
    return getExplicitProperty(FPName(property));
}

ZuValue FObject::getComputedPropertyByName(ZuName property) const
{
    // Asks without an area, for column 0 and with the object itself as requester. A line height
    // given as the number 1.5 therefore comes back scaled by this object's own font size: 15pt at
    // 10pt.
    return getComputedProperty(FPName(property), nullptr, this, 0);
}

// --- The computed-value cache.

ZuValue FObject::readComputedCache(ZuName key) const
{
    // The value is returned by copy, so the caller needs no lock once it has the answer. Null
    // stands for a map not yet made as well as for an empty entry.
    ZuCommonNS::ZuScopedLock hold(locks().computed);
    return m_computed ? m_computed->get(key) : ZuValue();
}

void FObject::writeComputedCache(ZuName key, const ZuValue& value) const
{
    {
        // One lock spans the comparison and the store, so no other writer can slip in between
        // them. Its scope ends before propertiesChanged, which runs without it.
        ZuCommonNS::ZuScopedLock hold(locks().computed);
        // The map is made on the first write, so an object that had nothing computed for it
        // carries none.
        if (!m_computed) {
            m_computed = ZuCommonNS::makeZu<ZuNamedValueMap>();
            m_computedKeyed = 0;
        } else if (const ZuValue* held = m_computed->find(key)) {
            if (leavesStoreAsItWas(*held, value))
                return;
            // A value replaced in place may be one that computedKey folded before.
            m_computedKeyed = 0;
        }
        // A key new to an existing map arrives here with m_computedKeyed untouched; a replaced
        // value has reset it to 0.
        m_computed->set(key, value);
    }
    propertiesChanged();
}

std::vector<ZuName> FObject::getCachedRelativeKeys() const
{
    // Collects names under the lock and returns copies, so the caller can resolve each one
    // afterwards without holding it. A compound is not listed, even when its members are
    // percentages.
    std::vector<ZuName> keys;
    ZuCommonNS::ZuScopedLock hold(locks().computed);
    if (m_computed)
        for (const auto& [key, value] : *m_computed)
            if (value.isPercent() || (value.isList() && value.getArrayCount() > 0))
                keys.push_back(key);
    return keys;
}

void FObject::setComputedProperty(FPName property, const ZuValue& value)
{
    writeComputedCache(property, value);
}

bool FObject::hasComputedProperty(FPName property) const
{
    // A key stored with a null value reads as not computed.
    return !readComputedCache(property).isNull();
}

// --- Layout results.

ZuValue FObject::getResultProperty(FPName property) const
{
    return m_results ? m_results->get(property) : ZuValue();
}

void FObject::setResultProperty(FPName property, const ZuValue& value)
{
    // A null written to an object without results is dropped with neither a map nor a stamp. Once
    // the map exists a null is stored in it, and the readers below step over it to the computed
    // values. Unlike the explicit and computed stores, an equal value is not recognised here and
    // stamps again.
    if (!m_results) {
        if (value.isNull())
            return;
        m_results = ZuCommonNS::makeZu<ZuNamedValueMap>();
    }
    m_results->set(property, value);
    propertiesChanged();
}

bool FObject::hasResultProperty(FPName property) const
{
    return m_results && m_results->has(property);
}

void FObject::removeResultProperty(FPName property)
{
    if (m_results)
        m_results->remove(property);
    propertiesChanged();
}

void FObject::deleteResultProperties()
{
    // Dropping the whole map sends later lookups back to the computed cache and the specified
    // values.
    m_results = nullptr;
    propertiesChanged();
}

// --- Resolution.

// Read under the first lock, which getComputedProperty holds for it.
ZuValue FObject::storedFinalValue(FPName property) const
{
    // Returns a value that holds for any area, requester and column, or null when the full
    // resolution has to decide. Null is therefore no statement that the property has no value.
    if (m_results) {
        if (const ZuValue* result = m_results->find(property); result && !result->isNull())
            return *result;
    }
    // Line height scales by the asker; a CSS width or height may have been computed under its relative name.
    if (property == fp::line_height || isCSS() || !m_computed)
        return ZuValue();
    // The map is read directly instead of through readComputedCache.
    const ZuValue* cached = m_computed->find(property);
    // Percentages, expressions and ranges still need a reference or a correction in
    // resolveCachedValue. A color is a compound too, but it is final as it stands.
    if (!cached || isPercentOrExpression(*cached) || (cached->isCompound() && !cached->isColor()))
        return ZuValue();
    return *cached;
}

// Read under the first lock, which getComputedProperty holds for it. The steps that resolution takes before it
// inherits (resolveComputedProperty, resolveUncachedValue, getSpecifiedPropertyValue): none of them may decide.
bool FObject::leavesToInheritance(FPName property) const
{
    // A property that does not inherit ends at its initial value. The id is excluded because
    // getSpecifiedPropertyValue may generate one before it comes to inheritance.
    if (!property.getDef().isInherited() || property == fp::id)
        return false;
    const ZuName key = property;
    // Line height depends on the requester's font size and writing mode is answered by
    // getWritingMode, so neither is a plain handing down of the parent's value.
    if (key == name::line_height || key == name::writing_mode)
        return false;
    if (isOwnBoxProperty(property, *this))
        return false;
    // Both groups have branches of their own in resolveUncachedValue. A new special case there
    // needs a matching test here, or this function would promise an inheritance that does not take
    // place.
    const ZuName group = property.getGroup();
    if (group == name::common_border_padding_and_background || group == name::line_numbering)
        return false;
    if (m_results) {
        if (const ZuValue* result = m_results->find(property); result && !result->isNull())
            return false;
    }
    if (m_computed) {
        if (const ZuValue* cached = m_computed->find(key); cached && !cached->isNull())
            return false;
    }
    // Read in place: the answer needs no copy of the value.
    const FPName::StoredAttribute stored = property.storedAttribute(isCSS());
    return getAttributeValueNS(stored.namespaceUri, stored.localName).isNull();
}

ZuValue FObject::resolveComputedProperty(FPName property, const Area* area, const FObject* requester,
                                         int columnNumber) const
{
    // Layout results come first, then the computed cache, then the specified value. A null result
    // does not count and lets the next source answer.
    if (m_results) {
        if (const ZuValue* result = m_results->find(property); result && !result->isNull())
            return *result;
    }

    const ZuName key = property;
    ZuValue cached = readComputedCache(key);
    bool dimension = isDimension(key);
    if (isCSS() && (key == name::width || key == name::height)) {
        // A CSS width or height may have been computed under its relative name.
        const bool vertical = ZuCommonNS::isVertical(getWritingMode());
        // Width is the inline axis in horizontal writing and the block axis in vertical writing;
        // height is the reverse. For width the test gives true != false, so inline, when
        // horizontal, and true != true, so block, when vertical.
        const bool inlineAxis = (key == name::width) != vertical;
        ZuValue relative = readComputedCache(inlineAxis ? ZuName(name::inline_progression_dimension)
                                                        : ZuName(name::block_progression_dimension));
        // The value under the relative name wins over one cached under width or height itself.
        if (!relative.isNull())
            cached = relative;
        dimension = true;
    }
    if (!cached.isNull())
        return resolveCachedValue(property, cached, dimension, area, requester);
    return resolveUncachedValue(property, area, requester, columnNumber);
}

ZuValue FObject::adjustLineHeight(ZuValue value, const FObject* requester) const
{
    // The setting comes back as a plain number, 1.2 without settings, and returns before the font
    // size scaling below.
    if (value.isName() && value.getNameValue() == name::normal) {
        const QmSettings* settings = getSettings();
        return ZuValue(double(settings ? settings->getNormalLineHeight() : 1.2f));
    }
    // A number scales by the font size of the object that asks, not of the one that holds it: 1.5
    // comes to 15pt for a requester at 10pt and to 30pt for one at 20pt. Without a requester it
    // stays a number.
    if (value.isPlainNumber() && requester)
        return ZuValue(ZuLength(float(value.getRealValue() * requester->getFontSize())));
    return value;
}

ZuValue FObject::resolveCachedValue(FPName property, ZuValue value, bool dimension, const Area* area,
                                    const FObject* requester) const
{
    const ZuName key = property;
    const bool lineHeight = key == name::line_height;
    bool changed = false;

    // A single relative value, a compound and a settled value take different ways from here. Those
    // that set changed may be written back to the cache at the end; a settled value passes through
    // to the last line.
    if (isPercentOrExpression(value)) {
        // What a percentage comes to depends on the area asked for and on trial formatting.
        dependsOnContext();
        ZuValue reference = getPercentageReference(property, area);
        if (reference.isNull()) {
            // Without a reference a property that is no dimension keeps its percentage and is not
            // cached, so a later call can try again. A dimension becomes auto.
            if (!dimension)
                return lineHeight ? adjustLineHeight(value, requester) : value;
            value = ZuValue(ZuName(name::auto_));
            changed = true;
        } else if (isOffset(key)) {
            // An offset's reference depends on the area asked for: resolved each time, never stored. Without an
            // area only the object the context stands at knows which one that is.
            const FContext* context = getFContext();
            // The offset is resolved when the caller names an area, when there is no context, or
            // when the context stands at this very object. In other cases the percentage itself is
            // returned.
            if (area || !context || context->m_currentFO == this)
                return value.sumItem(lengthOf(reference));
            return value;
        } else {
            // The resolved length replaces the percentage in the cache unless this is a trial, so
            // later calls no longer need the reference.
            value = value.sumItem(lengthOf(reference));
            changed = true;
        }
    } else if (value.isCompound() && !value.isColor()) {
        if (isCSS() && (key == name::block_progression_dimension || key == name::inline_progression_dimension))
            dimension = true;
        // The range is rebuilt in a fresh compound, so the cached value being walked is not
        // altered on the way.
        ZuValue copy = ZuValue::makeCompound();
        ZuValue reference;
        bool referenceAsked = false;
        bool resolvedMinimum = false;
        bool resolvedMaximum = false;
        bool resolvedOptimum = false;
        bool resolvedBase = false;
        for (const auto& [component, item] : *value.getNamedValueMap()) {
            ZuValue resolved = item;
            if (isPercentOrExpression(item)) {
                dependsOnContext();
                // One reference serves all members. It is asked for at the first relative one, and
                // not at all when every member is settled.
                if (!referenceAsked) {
                    reference = getPercentageReference(property, area);
                    referenceAsked = true;
                }
                if (!reference.isNull()) {
                    resolved = item.sumItem(lengthOf(reference));
                    resolvedMinimum |= component == name::minimum;
                    resolvedMaximum |= component == name::maximum;
                    resolvedOptimum |= component == name::optimum;
                    // The member without a name, whose id is 0, is the plain value that stands
                    // beside minimum, optimum and maximum.
                    resolvedBase |= component.getID() == 0;
                } else if (dimension) {
                    // A member of a dimension that cannot be resolved becomes null. It then reads
                    // as NaN below and takes no part in the corrections.
                    resolved = ZuValue();
                }
                changed = true;
            } else if (lineHeight) {
                // Scaling does not set changed: on its own it must not put one requester's font
                // size into the cache that others read.
                resolved = adjustLineHeight(item, requester);
            }
            copy.setNamedItem(component, resolved);
        }
        if (dimension) {
            // The minimum wins over the maximum, and both bound the optimum. A range of minimum
            // 100pt, optimum 50pt and maximum 80pt first raises the maximum to 100pt, then the
            // optimum to 100pt. The order matters, since the optimum has to be held to the
            // corrected maximum.
            float minimum = lengthOf(copy.getNamedItem(name::minimum));
            float optimum = lengthOf(copy.getNamedItem(name::optimum));
            float maximum = lengthOf(copy.getNamedItem(name::maximum));
            float base = lengthOf(copy.getNamedItem(ZuName()));
            // NaN compares false, so a missing member takes part in no correction.
            if (maximum < minimum)
                maximum = minimum;
            if (optimum < minimum)
                optimum = minimum;
            if (optimum > maximum)
                optimum = maximum;
            // The unnamed member is held to a bound when it came from a percentage and that bound
            // did not. With a fixed minimum of 80pt, a base that resolved to 50pt becomes 80pt.
            if (!resolvedMinimum) {
                if (resolvedBase && base < minimum)
                    base = minimum;
                if (resolvedOptimum && optimum < minimum)
                    optimum = minimum;
            }
            if (!resolvedMaximum) {
                if (resolvedBase && base > maximum)
                    base = maximum;
                if (resolvedOptimum && optimum > maximum)
                    optimum = maximum;
            }
            auto put = [&copy](ZuName component, float length) {
                // A NaN is not written back, so a missing member does not turn into a length of
                // NaN.
                if (!std::isnan(length))
                    copy.setNamedItem(component, ZuValue(ZuLength(length)));
            };
            put(name::minimum, minimum);
            put(name::maximum, maximum);
            put(name::optimum, optimum);
            put(ZuName(), base);
            // A known optimum decides the dimension, and the range collapses to that one length.
            // Without it the corrected range is passed on whole.
            value = std::isnan(optimum) ? copy : ZuValue(ZuLength(optimum));
        } else {
            value = copy;
        }
    }

    if (changed) {
        // During a trial nothing reaches the cache, so the percentage is still there for the real
        // formatting. A NaN length stands for an unknown extent: lengthOf reads it as missing.
        if (isTrialFormatting(getFContext())) {
            // A trial must leave no trace: what a percentage resolves to there is not what it will be.
            if (key == name::block_progression_dimension || key == name::inline_progression_dimension)
                return ZuValue(ZuLength(std::nanf("")));
            // Margins, paddings and borders count as 0pt in a trial. Another property's value
            // falls through and is returned without being stored.
            const ZuName shorthand = property.getShorthandName();
            if (shorthand == name::margin || shorthand == name::padding || shorthand == name::border)
                return ZuValue(ZuLength(0.0f));
        } else {
            writeComputedCache(key, value);
        }
    }
    // Line height is scaled after the cache was written, so the cache keeps the form that serves
    // every requester.
    return lineHeight ? adjustLineHeight(value, requester) : value;
}

ZuValue FObject::resolveUncachedValue(FPName property, const Area* area, const FObject* requester,
                                      int columnNumber) const
{
    const ZuName key = property;
    if (key == name::line_height) {
        // Numbers and the keyword normal go to adjustLineHeight, because they depend on the
        // requester or the settings. Other values, such as a length, just have their unit
        // normalised.
        ZuValue specified = getSpecifiedPropertyValue(property, area, requester, columnNumber);
        if (specified.isName() && specified.getNameValue() == name::normal)
            return adjustLineHeight(specified, requester);
        if (specified.isPlainNumber())
            return adjustLineHeight(specified, requester);
        return specified.normalizeUnit();
    }
    // Answered from getWritingMode and turned back into a keyword, so this agrees with the mode
    // the rest of the object works with.
    if (key == name::writing_mode)
        return ZuValue(FPEvaluator::toWritingModeName(getWritingMode()));
    const ZuName group = property.getGroup();
    if (group == name::common_border_padding_and_background) {
        const bool border = hasFlag(FOFlag::BorderSpecified);
        const bool padding = hasFlag(FOFlag::PaddingSpecified);
        // With neither flag set the widths and paddings are 0pt without any lookup. One flag is
        // enough to send both kinds through the full resolution, so whoever specifies a border or
        // padding has to set its flag.
        if (!border && !padding) {
            if (isBorderWidthOrPadding(key))
                return ZuValue(ZuLength(0.0f));
        } else if (isCSS() && isAbsoluteBorderWidthOrPadding(key)) {
            // In left-to-right, top-to-bottom writing padding-top, for instance, is looked up as
            // padding-before. The test for an unchanged name keeps the lookup from calling itself
            // for the same property.
            const ZuName relative = QmSide::toRelativeName(key, getWritingMode());
            if (relative != key)
                return getComputedProperty(FPName(relative, true), area, requester, columnNumber);
        }
    } else if (group == name::line_numbering) {
        // A cell's line numbering inherits from its column; a column asked for by number is context.
        if (columnNumber != 0)
            dependsOnContext();
        return lineNumberingValue(property, area, requester, columnNumber);
    }
    return getSpecifiedPropertyValue(property, area, requester, columnNumber).normalizeUnit();
}

ZuValue FObject::getSpecifiedPropertyValue(FPName property, const Area* area, const FObject* requester,
                                           int columnNumber) const
{
    // The order is the object's own attribute, a generated id, inheritance, then the initial
    // value. The first that applies answers.
    ZuValue explicitValue = getExplicitProperty(property);
    if (!explicitValue.isNull())
        return explicitValue;
    if (property == fp::id && !isCSS()) {
        // An object asked for an id it was not given keeps a generated one. It goes into the computed values, not
        // the attributes: an id among the attributes is one the document wrote, and only those are registered.
        ZuValue generated(ZuName::generateID(getTypeName()));
        // Stored at once, since a second call would generate again: the next request finds this id
        // in the computed cache.
        writeComputedCache(property, generated);
        return generated;
    }
    // The properties of a CSS element's own box pass over inheritance here and take their initial
    // value, even though their definition inherits.
    if (property.getDef().isInherited() && !isOwnBoxProperty(property, *this))
        return inheritedPropertyValue(property, area, requester, columnNumber);
    return getInitialPropertyValue(property);
}

ZuValue FObject::getRequiredProperty(FPName property) const
{
    ZuValue value = getComputedProperty(property, nullptr, this, 0);
    // The empty keyword is the mark left by an earlier report, and it is handed out as null.
    // Callers therefore see "missing" both times, but the error is issued once.
    if (!value.isNull())
        return value.isName() && value.getNameValue().getID() == 0 ? ZuValue() : value;
    issueError(QmEngineErrorCode::MissingRequiredProperty, property.getQName().toString(), getNodeName());
    // A missing master-reference is still reported, then replaced by the object's master-name.
    // Storing the substitute makes later requests find it without a second report.
    if (property == fp::master_reference) {
        ZuValue masterName = getComputedProperty(fp::master_name, nullptr, this, 0);
        if (!masterName.isNull()) {
            const_cast<FObject*>(this)->setComputedProperty(property, masterName);
            return masterName;
        }
    }
    // The empty keyword marks the property as reported, so the report is not repeated.
    const_cast<FObject*>(this)->setComputedProperty(property, ZuValue(ZuName()));
    return ZuValue();
}

void FObject::unspecifiedProperty(FPName property) const
{
    // Issues the warning that a default from the settings was used, when the settings ask for it.
    // Without settings or formatter it does nothing.
    const QmSettings* settings = getSettings();
    Formatter* formatter = getFormatter();
    if (!settings || !formatter || !settings->isWarnUnspecifiedProperty())
        return;
    const FContext* context = getFContext();
    const FObject* current = context ? context->m_currentFO : nullptr;
    if (!current) {
        // Not reported now, so a later reading of the same value must come here again.
        dependsOnContext();
        return;
    }
    // The set belongs to the formatter, so a property is reported once for all objects it formats.
    // It is asked after the test for a current object, as an entry made without a report would
    // silence the later one.
    if (!formatter->getReportedUnspecified().insert(property).second)
        return;
    // The warning is raised on the object being formatted, which need not be the one whose value
    // was asked for.
    current->issueError(QmEngineErrorCode::UnspecifiedProperty, property.getQName().toString());
}

bool FObject::isPropertyApplicable(FPName property) const
{
    // A property applies when its group is among the object's common groups or when it is listed
    // by name. A group id of 0 means that it belongs to no group, so just the name list can admit
    // it.
    const ZuName group = property.getGroup();
    if (group.getID() != 0) {
        for (ZuName listed : getCommonPropertyGroupNameList())
            if (listed == group)
                return true;
    }
    const ZuName key = property;
    for (ZuName listed : getNonCommonPropertyNameList())
        if (listed == key)
            return true;
    return false;
}

namespace {

bool isSpecifiedDimension(const ZuValue& value)
{
    // A keyword such as auto is neither a length nor a percentage and so counts as not specified.
    // A percentage counts although its length is not known yet.
    if (value.isNull())
        return false;
    if (hasKnownLength(value))
        return true;
    if (value.isCompound())
        return isPercentOrExpression(value.getNamedItem(name::optimum)) ||
               isPercentOrExpression(value.getNamedItem(name::maximum)) ||
               isPercentOrExpression(value.getNamedItem(name::minimum));
    return isPercentOrExpression(value);
}

} // namespace

bool FObject::isBPDimSpecified() const
{
    // Looks at the cache alone and resolves nothing. The answer can thus change over time: a
    // percentage there counts as specified, but no longer once resolveCachedValue has replaced it
    // with auto.
    return isSpecifiedDimension(readComputedCache(name::block_progression_dimension));
}

bool FObject::isIPDimSpecified() const
{
    return isSpecifiedDimension(readComputedCache(name::inline_progression_dimension));
}

float FObject::getFontSize() const
{
    // Walks up to the nearest object that carries the font size flag and asks that one, instead of
    // following inheritance step by step.
    const FObject* source = nullptr;
    for (const FObject* object = this; object; object = object->getParentFO()) {
        if (FOMarker::isRetrievableFO(object)) {
            dependsOnContext();
            // From a retrievable object the walk goes on at its retriever, not at its parent in
            // the tree. The retriever's own flag is tested next. If there is none, the walk ends
            // and the root decides.
            object = FOMarker::getRetrieverFO(object, nullptr, nullptr);
            if (!object)
                break;
        }
        if (object->hasFlag(FOFlag::FontSizeSpecified)) {
            source = object;
            break;
        }
    }
    // When no object on the way specified a size, the root answers with its own value, and without
    // a root the object itself does.
    if (!source)
        source = getFORoot();
    if (!source)
        source = this;
    return lengthOf(source->getComputedProperty(fp::font_size, nullptr, source, 0));
}

} // namespace GyrEngine

namespace GyrEngine {

namespace {

// The border precedence that XSL gives the table parts when nothing specifies one.
std::int32_t defaultBorderPrecedence(ZuName foName)
{
    switch (foName) {
    case name::table:
        return 6;
    case name::table_cell:
        return 5;
    case name::table_column:
        return 4;
    case name::table_row:
        return 3;
    case name::table_body:
        return 2;
    case name::table_header:
        return 1;
    default:
        return 0;
    }
}

ZuName defaultRegionName(ZuName foName)
{
    // Other objects get the empty name, which getInitialPropertyValue turns into null.
    switch (foName) {
    case name::region_body:
        return name::xsl_region_body;
    case name::region_before:
        return name::xsl_region_before;
    case name::region_after:
        return name::xsl_region_after;
    case name::region_start:
        return name::xsl_region_start;
    case name::region_end:
        return name::xsl_region_end;
    default:
        return {};
    }
}

} // namespace

ZuValue FObject::getInitialPropertyValue(FPName property) const
{
    if (!property.isResolved())
        return ZuValue();
    const ZuName key = property;
    const QmSettings* settings = getSettings();

    // The fixed initial value is sought first. Properties without one go on to the switch below,
    // where the value depends on the object, the settings or another property.
    ZuValue start;
    if (key == name::table_layout) {
        start = settings ? ZuValue(settings->getTableLayout()) : ZuValue();
    } else if (isCSS()) {
        if (key == name::outline_color) {
            // The CSS outline color is asked for in its own namespace form instead of the form
            // storedName would give.
            FPName cssForm;
            cssForm.construct(name::ns_css, name::outline_color, true);
            start = cssForm.getInitialValue();
        } else if (key == name::line_stacking_strategy) {
            start = ZuValue(ZuName(name::line_height));
        } else {
            start = storedName(property, *this).getInitialValue();
        }
    } else if (key == name::background_clip) {
        start = ZuValue(ZuName(name::padding_box));
    } else {
        start = property.getInitialValue();
    }
    // An empty keyword means that the definition names no initial value. It becomes null here, so
    // that the switch below gets its turn.
    if (start.isName() && start.getNameValue().getID() == 0)
        start = ZuValue();

    // The keyword auto gives way to the configured orientation, which may differ for CSS. Without
    // settings auto stays.
    if (key == name::text_orientation && start.isName() && start.getNameValue() == name::auto_ && settings)
        start = ZuValue(settings->getTextOrientation(isCSS()));
    if (!start.isNull()) {
        // Keywords evaluate for the object (a font size named medium is a length here).
        return start.isName() ? evaluateInitialKeyword(start.getNameValue(), property) : start;
    }

    switch (key) {
    case name::font_family:
    case name::annotation_font_family:
    case name::line_number_font_family:
        unspecifiedProperty(property);
        return settings ? ZuValue(settings->getDefaultFontFamily()) : ZuValue();
    case name::color:
        unspecifiedProperty(property);
        return settings ? settings->getDefaultColor() : ZuValue();
    case name::border_before_color:
    case name::border_after_color:
    case name::border_start_color:
    case name::border_end_color:
    case name::border_top_color:
    case name::border_bottom_color:
    case name::border_left_color:
    case name::border_right_color:
    case name::change_bar_color:
    case name::column_rule_color:
    case name::diagonal_border_color:
    case name::reverse_diagonal_border_color:
    case name::revision_bar_color:
    case name::line_number_color:
        // These colors follow the object's own color, resolved in full: with color red and no
        // border color given, the border is red.
        return getComputedProperty(fp::color, nullptr, this, 0);
    case name::border_before_precedence:
    case name::border_after_precedence:
    case name::border_start_precedence:
    case name::border_end_precedence:
        return ZuValue(defaultBorderPrecedence(getFOName()));
    case name::border_separation:
    case name::space_before:
    case name::space_after:
    case name::space_start:
    case name::space_end:
        return ZuValue(ZuLength(0.0f));
    case name::leader_length: {
        // The range is 0pt, 12pt and the whole reference width. The reference is asked for without
        // an area, and when it is unknown the maximum stays 100%.
        ZuValue range = ZuValue::makeCompound();
        range.setNamedItem(name::minimum, ZuValue(ZuLength(0.0f)));
        range.setNamedItem(name::optimum, ZuValue(ZuLength(12.0f)));
        ZuValue reference = getPercentageReference(property, nullptr);
        range.setNamedItem(name::maximum,
                           reference.isNull() ? ZuValue(100, ZuCommonNS::ZuUnitType::percent) : reference);
        return range;
    }
    case name::hyphenation_character:
        return ZuValue(UnicodeString(u"\u2010"), ZuCommonNS::ZuUnitType::quotedString);
    case name::keep_together:
    case name::keep_with_next:
    case name::keep_with_previous:
        return ZuValue(ZuName(name::auto_));
    case name::region_name: {
        const ZuName region = defaultRegionName(getFOName());
        return region.getID() ? ZuValue(region) : ZuValue();
    }
    case name::voice_family:
        return ZuValue(UnicodeString(), ZuCommonNS::ZuUnitType::quotedString);
    case name::punctuation_trim:
    case name::text_autospace:
        unspecifiedProperty(property);
        // The use of a default is reported, yet null is returned: the caller has to deal with the
        // missing value.
        return ZuValue();
    case name::base_uri: {
        const FOTree* tree = getFOTree();
        return tree ? ZuValue(tree->getBaseUri(), ZuCommonNS::ZuUnitType::quotedString) : ZuValue();
    }
    case name::outline_title: {
        // The title is put together from the object's inner text and trimmed. It is marked as
        // depending on context before the text is read.
        dependsOnContext();
        UnicodeString title = getInnerTextEx(true);
        return ZuValue(title.trim(), ZuCommonNS::ZuUnitType::quotedString);
    }
    case name::destination_type:
        return ZuValue(ZuName(name::xyz));
    case name::text_kashida_space:
        unspecifiedProperty(property);
        return settings ? ZuValue(settings->getTextKashidaSpace()) : ZuValue();
    case name::overflow_limit_block:
        return settings ? settings->getOverflowLimitBlock() : ZuValue();
    case name::overflow_limit_inline:
        return settings ? settings->getOverflowLimitInline() : ZuValue();
    case name::outline_color:
    case name::annotation_color:
    case name::outline_item_color:
        // A CSS outline color that found no initial value above stays null, so it can be told
        // apart from a real color.
        if (key == name::outline_color && isCSS())
            return ZuValue();
        return ZuValue(ZuCommonNS::ZuColor(0xFFFFFFFFu));
    default:
        return ZuValue();
    }
}

} // namespace GyrEngine
