#include "common/ZuValue.h"

#include "ZuValueBody.h"
#include "common/ZuNameTable.h"
#include "common/ZuParser.h"

#include <cmath>
#include <limits>

namespace ZuCommonNS {

namespace {

constexpr double s_nan = std::numeric_limits<double>::quiet_NaN();

// A plain RGB colour travels as its word; colours whose word would read back as something else (white reads as
// "no colour", a zero alpha as "not given") or that have more than a word need the compound form.
bool fitsInWord(const ZuColor& c)
{
    switch (c.getKind()) {
    case ZuColor::Kind::none:
    case ZuColor::Kind::current:
        return true;
    case ZuColor::Kind::rgb:
        return c.getAlphaByte() != 0 && ZuColor(c.getColorWord()) == c;
    default:
        return false;
    }
}

} // namespace

static_assert(sizeof(ZuValue) == 16, "a value is a kind, a unit and eight bytes");

const ZuValue ZuValue::NULL_VALUE{};

ZuValue::ZuValue(std::int32_t number, ZuUnitType unit) noexcept : m_kind(Kind::integer), m_unit(unit)
{
    m_integer = number;
}

ZuValue::ZuValue(double number, ZuUnitType unit) noexcept : m_kind(Kind::real), m_unit(unit)
{
    m_real = number;
}

ZuValue::ZuValue(ZuLength length) noexcept : m_kind(Kind::real), m_unit(ZuUnitType::pt)
{
    m_real = length.getValue();
}

ZuValue::ZuValue(ZuName keyword) noexcept : m_kind(Kind::name), m_unit(ZuUnitType::keyword)
{
    m_name = keyword.getID();
}

ZuValue::ZuValue(const UnicodeString& text, ZuUnitType unit) : m_kind(Kind::string), m_unit(unit)
{
    m_body = new StringBody(text);
    m_body->addRef();
}

ZuValue::ZuValue(const char16_t* text, ZuUnitType unit) : ZuValue(UnicodeString(text), unit) {}

ZuValue::ZuValue(const ZuColor& color) : m_unit(ZuUnitType::color)
{
    if (fitsInWord(color)) {
        m_kind = Kind::integer;
        m_integer = static_cast<std::int32_t>(color.getColorWord());
        return;
    }
    auto* body = new CompoundBody;
    body->color = color;
    body->addRef();
    m_kind = Kind::compound;
    m_body = body;
}

ZuValue::ZuValue(ZuRCObject* object)
{
    if (!object)
        return;
    m_kind = Kind::object;
    m_body = new ObjectBody(object);
    m_body->addRef();
}

ZuValue ZuValue::makeList()
{
    ZuValue v;
    v.m_kind = Kind::list;
    v.m_body = new ListBody;
    v.m_body->addRef();
    return v;
}

ZuValue ZuValue::makeCompound()
{
    ZuValue v;
    v.m_kind = Kind::compound;
    v.m_body = new CompoundBody;
    v.m_body->addRef();
    return v;
}

void ZuValue::retainBody() const noexcept
{
    // Called only for a kind that has a body, which every value of that kind holds.
    m_body->addRef(); // NOLINT(clang-analyzer-core.CallAndMessage)
}

ZuValue& ZuValue::operator=(const ZuValue& other) noexcept
{
    // A value assigned to itself stays as it is: the copy below clears the fields before it reads them.
    if (this == &other)
        return *this;
    // Most values assigned, and most they replace, carry no body: those are copied as the copy constructor copies
    // them, with no copy made on the way and nothing to release.
    if (!hasBody() && !other.hasBody()) {
        m_kind = other.m_kind;
        m_unit = other.m_unit;
        m_real = 0;
        if (m_kind == Kind::real)
            m_real = other.m_real;
        else
            m_integer = other.m_integer;
        return *this;
    }
    ZuValue copy(other);
    *this = std::move(copy);
    return *this;
}

ZuValue& ZuValue::operator=(ZuValue&& other) noexcept
{
    if (this != &other) {
        if (hasBody())
            releaseBody();
        m_kind = other.m_kind;
        m_unit = other.m_unit;
        m_real = other.m_real;
        if (other.hasBody())
            m_body = other.m_body;
        other.m_kind = Kind::null;
        other.m_unit = ZuUnitType::none;
        other.m_body = nullptr;
    }
    return *this;
}

namespace {

// While a list or compound is taken apart, the lists and compounds it held last are set aside here and taken apart
// after it, one by one: a long chain of nested values (an outline whose every entry holds the next) never makes
// the stack as deep as the chain.
thread_local std::vector<const ZuRCObject*>* t_setAside = nullptr;

} // namespace

void ZuValue::releaseBody() noexcept
{
    if (hasBody() && m_body) {
        const bool holdsValues = m_kind == Kind::list || m_kind == Kind::compound;
        if (!holdsValues || m_body->getRefCount() > 1) {
            m_body->release();
        } else if (t_setAside) {
            t_setAside->push_back(m_body);
        } else {
            std::vector<const ZuRCObject*> setAside;
            t_setAside = &setAside;
            m_body->release();
            while (!setAside.empty()) {
                const ZuRCObject* body = setAside.back();
                setAside.pop_back();
                body->release();
            }
            t_setAside = nullptr;
        }
    }
    m_kind = Kind::null;
    m_unit = ZuUnitType::none;
    m_body = nullptr;
}

ZuValue ZuValue::clone() const
{
    if (const ListBody* list = ZuValueAccess::list(*this)) {
        ZuValue copy = makeList();
        auto* items = ZuValueAccess::list(copy);
        items->items.reserve(list->items.size());
        for (const ZuValue& item : list->items)
            items->items.push_back(item.clone());
        return copy;
    }
    if (const CompoundBody* compound = ZuValueAccess::compound(*this)) {
        ZuValue copy = makeCompound();
        copy.m_unit = m_unit;
        auto* target = ZuValueAccess::compound(copy);
        target->color = compound->color;
        for (const auto& [name, item] : *compound->map)
            target->map->set(name, item.clone());
        return copy;
    }
    return *this; // texts and objects are not changed through a value
}

void ZuValue::setUnit(ZuUnitType unit) noexcept
{
    if (m_kind != Kind::null)
        m_unit = unit;
}

bool ZuValue::isEmpty() const noexcept
{
    switch (m_kind) {
    case Kind::null:
        return true;
    case Kind::name:
        return m_name == 0;
    case Kind::string:
        return ZuValueAccess::text(*this)->isEmpty();
    default:
        return false;
    }
}

bool ZuValue::isAbsoluteLength() const noexcept
{
    return isNumber() && getUnitKind(m_unit) == ZuUnitKind::absoluteLength;
}

bool ZuValue::isLength() const noexcept
{
    const ZuUnitKind kind = getUnitKind(m_unit);
    return isNumber() && (kind == ZuUnitKind::absoluteLength || kind == ZuUnitKind::relativeLength);
}

std::int32_t ZuValue::getIntegerValue() const
{
    switch (m_kind) {
    case Kind::integer:
        return m_integer;
    case Kind::real: {
        if (std::isnan(m_real))
            return 0;
        const double t = std::trunc(m_real);
        if (t >= double(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
        if (t <= double(std::numeric_limits<std::int32_t>::min()))
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(t);
    }
    case Kind::string: {
        const ZuValue parsed = ZuParser::parse(*ZuValueAccess::text(*this), ZuParser::numbersOnly);
        return parsed.isNumber() ? parsed.getIntegerValue() : 0;
    }
    case Kind::compound:
        return isColor() ? static_cast<std::int32_t>(getColorValue().getColorWord()) : 0;
    default:
        return 0;
    }
}

double ZuValue::getRealValue(ZuUnitType unit) const
{
    if (m_kind == Kind::string) {
        const ZuValue parsed = ZuParser::parse(*ZuValueAccess::text(*this), ZuParser::numbersOnly);
        return parsed.isNumber() ? parsed.getRealValue(unit) : s_nan;
    }
    if (!isNumber())
        return s_nan;
    const double n = ZuValueAccess::number(*this);
    const ZuUnitType from = m_unit;
    if (unit == ZuUnitType::none || unit == from || from == ZuUnitType::none)
        return n;
    if (from == ZuUnitType::number)
        return unit == ZuUnitType::percent ? n * 100 : n;
    if (from == ZuUnitType::percent)
        return unit == ZuUnitType::number ? n / 100 : s_nan;
    const ZuUnitKind kind = getUnitKind(from);
    if (kind != getUnitKind(unit))
        return s_nan;
    const double f = normalUnitFactor(from), t = normalUnitFactor(unit);
    return std::isnan(f) || std::isnan(t) ? s_nan : n * f / t;
}

ZuLength ZuValue::getLengthValue() const
{
    if (!isAbsoluteLength())
        return ZuLength::autoLength();
    return ZuLength(static_cast<float>(ZuValueAccess::number(*this) * pointsPerUnit(m_unit)));
}

UnicodeString ZuValue::getStringValue() const
{
    if (const UnicodeString* text = ZuValueAccess::text(*this))
        return *text;
    return toString();
}

ZuColor ZuValue::getColorValue() const
{
    if (m_unit == ZuUnitType::color) {
        if (m_kind == Kind::integer)
            return ZuColor(static_cast<std::uint32_t>(m_integer));
        if (const CompoundBody* compound = ZuValueAccess::compound(*this))
            return compound->color;
    }
    if (m_kind == Kind::name)
        return ZuColor(ZuName(m_name));
    return ZuColor();
}

UChar32 ZuValue::getCharacterValue() const
{
    if (isDelimiter())
        return m_integer;
    if (const UnicodeString* text = ZuValueAccess::text(*this)) {
        if (!text->isEmpty() && text->countChar32() == 1)
            return text->char32At(0);
    }
    return 0;
}

ZuRCObject* ZuValue::getRCObject() const noexcept
{
    return m_kind == Kind::object ? static_cast<ObjectBody*>(m_body)->object.get() : nullptr;
}

ZuValue& ZuValue::normalizeUnit()
{
    if (!isNumber())
        return *this;
    const ZuUnitType normal = getNormalUnit(m_unit);
    if (m_unit != normal)
        *this = ZuValue(ZuValueAccess::number(*this) * normalUnitFactor(m_unit), normal);
    return *this;
}

// Lists.

ZuValue& ZuValue::makeArray()
{
    if (m_kind == Kind::list)
        return *this;
    ZuValue list = makeList();
    if (m_kind != Kind::null)
        ZuValueAccess::list(list)->items.push_back(*this);
    *this = std::move(list);
    return *this;
}

void ZuValue::addItem(const ZuValue& item)
{
    makeArray();
    ZuValueAccess::list(*this)->items.push_back(item);
}

void ZuValue::invertItem()
{
    if (ListBody* list = ZuValueAccess::list(*this)) {
        for (ZuValue& item : list->items)
            item = -item;
        return;
    }
    *this = -*this;
}

void ZuValue::multipleEachItem(const ZuValue& factor)
{
    if (ListBody* list = ZuValueAccess::list(*this)) {
        for (ZuValue& item : list->items)
            item *= factor;
        return;
    }
    *this *= factor;
}

void ZuValue::devideEachItem(const ZuValue& divisor)
{
    if (ListBody* list = ZuValueAccess::list(*this)) {
        for (ZuValue& item : list->items)
            item /= divisor;
        return;
    }
    *this /= divisor;
}

int ZuValue::getArrayCount() const noexcept
{
    if (const ListBody* list = ZuValueAccess::list(*this))
        return static_cast<int>(list->items.size());
    return m_kind == Kind::null ? 0 : 1;
}

const ZuValue& ZuValue::getNthItem(int index) const noexcept
{
    if (const ListBody* list = ZuValueAccess::list(*this))
        return index >= 0 && static_cast<std::size_t>(index) < list->items.size() ? list->items[index] : NULL_VALUE;
    return index == 0 ? *this : NULL_VALUE;
}

ZuValue ZuValue::sumItem(ZuLength base) const
{
    if (m_kind == Kind::null)
        return ZuValue(base);
    if (const ListBody* list = ZuValueAccess::list(*this)) {
        double sum = 0;
        for (const ZuValue& item : list->items)
            sum += item.sumItem(base).m_real;
        return ZuValue(sum, ZuUnitType::pt);
    }
    if (isPercent())
        return ZuValue(double(base.getValue()) * ZuValueAccess::number(*this) / 100, ZuUnitType::pt);
    if (isAbsoluteLength())
        return ZuValue(ZuValueAccess::number(*this) * pointsPerUnit(m_unit), ZuUnitType::pt);
    if (isPlainNumber())
        return ZuValue(ZuValueAccess::number(*this), ZuUnitType::pt);
    return ZuValue(s_nan, ZuUnitType::pt);
}

// Compounds.

void ZuValue::setNamedItem(ZuName name, const ZuValue& item)
{
    if (m_kind != Kind::compound) {
        ZuValue compound = makeCompound();
        if (m_kind != Kind::null)
            ZuValueAccess::compound(compound)->map->set(ZuName(), *this);
        *this = std::move(compound);
    }
    ZuValueAccess::compound(*this)->map->set(name, item);
}

const ZuValue& ZuValue::getNamedItem(ZuName name) const noexcept
{
    if (const CompoundBody* compound = ZuValueAccess::compound(*this))
        return compound->map->get(name);
    return NULL_VALUE;
}

bool ZuValue::hasNamedItem(ZuName name) const noexcept
{
    const CompoundBody* compound = ZuValueAccess::compound(*this);
    return compound && compound->map->has(name);
}

ZuNamedValueMap* ZuValue::getNamedValueMap() const noexcept
{
    const CompoundBody* compound = ZuValueAccess::compound(*this);
    return compound ? compound->map.get() : nullptr;
}

} // namespace ZuCommonNS
