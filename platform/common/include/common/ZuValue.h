// A parsed value: a property value, an attribute, an option, a token.
//
// A value has a kind and a unit (ZuUnitType):
//   null      nothing: not set, or not computable (NULL_VALUE)
//   integer   a 32-bit number; also a colour word (unit color) and a punctuation character (unit delimiter)
//   real      a double with its unit: lengths, angles, percentages, plain numbers
//   name      a keyword, a ZuName (unit keyword)
//   string    text; unit rawString (unparsed text), quotedString (was quoted) or uri
//   list      items in order: a space-separated value, or the terms of a calc() sum (see sumItem)
//   object    a counted object (ZuRCObject) carried as an attribute
//   compound  named items in insertion order (ZuNamedValueMap); the unnamed item (name 0) holds a scalar that a
//             compound grew from; unit color marks a colour that needs more than a word
//
// The value is 16 bytes. Texts, lists and compounds live in a shared body: copies share their items, so a list or
// compound changed through one copy changes in all (the shorthand expansion completes a stored value that way).
// Use clone() for an independent copy.
//
// Arithmetic never throws: a combination that cannot be computed (a length plus a keyword, a length times a length,
// a division by zero) gives the null value. Text forms parse back: ZuParser::parse(v.toValueText()) == v for
// numbers, names, colours and quoted strings (no colour and the current colour read back as the keywords
// `transparent` and `currentcolor`, which is what a document writes). A URI reads back from its CSS text; in the XSL
// grammar url(...) is a function call, which the property evaluator turns into the URI.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuUnitType.h"

#include <vector>

namespace ZuCommonNS {

class ZuNamedValueMap;

class ZuValue
{
public:
    enum class Kind : std::uint8_t
    {
        null = 0,
        integer = 1,
        real = 2,
        name = 3,
        string = 4,
        list = 5,
        object = 6,
        compound = 7
    };

    static const ZuValue NULL_VALUE;

    ZuValue() noexcept = default;
    ZuValue(std::int32_t number, ZuUnitType unit = ZuUnitType::number) noexcept;
    ZuValue(double number, ZuUnitType unit = ZuUnitType::number) noexcept;
    ZuValue(ZuLength length) noexcept; // a real in points
    ZuValue(ZuName keyword) noexcept;
    ZuValue(const UnicodeString& text, ZuUnitType unit = ZuUnitType::rawString);
    ZuValue(const char16_t* text, ZuUnitType unit = ZuUnitType::rawString);
    explicit ZuValue(const ZuColor& color);
    explicit ZuValue(ZuRCObject* object);
    template <class T> explicit ZuValue(const ZuPtr<T>& object) : ZuValue(static_cast<ZuRCObject*>(object.get())) {}

    static ZuValue makeList();
    static ZuValue makeCompound();
    // A delimiter token: one punctuation character.
    static ZuValue delimiter(char16_t character) noexcept
    {
        return ZuValue(std::int32_t(character), ZuUnitType::delimiter);
    }

    // Copies, moves and ends are inline: most values carry no body, and those cost no call.
    ZuValue(const ZuValue& other) noexcept : m_kind(other.m_kind), m_unit(other.m_unit)
    {
        m_real = 0;
        if (other.hasBody()) {
            m_body = other.m_body;
            retainBody();
        } else if (m_kind == Kind::real) {
            m_real = other.m_real;
        } else {
            m_integer = other.m_integer;
        }
    }
    ZuValue(ZuValue&& other) noexcept : m_kind(other.m_kind), m_unit(other.m_unit)
    {
        m_real = other.m_real; // the widest member carries every representation
        if (other.hasBody())
            m_body = other.m_body;
        other.m_kind = Kind::null;
        other.m_unit = ZuUnitType::none;
        other.m_body = nullptr;
    }
    ZuValue& operator=(const ZuValue& other) noexcept;
    ZuValue& operator=(ZuValue&& other) noexcept;
    ~ZuValue()
    {
        if (hasBody())
            releaseBody();
    }

    // An independent copy: lists and compounds are copied item by item, recursively.
    ZuValue clone() const;

    Kind getKind() const noexcept { return m_kind; }
    ZuUnitType getUnit() const noexcept { return m_unit; }
    // Gives a number another unit without converting it (50 becomes 50%).
    void setUnit(ZuUnitType unit) noexcept;

    bool isNull() const noexcept { return m_kind == Kind::null; }
    // The null value, the empty name and the empty string (a bogus string too).
    bool isEmpty() const noexcept;
    bool isInteger() const noexcept { return m_kind == Kind::integer && !isColor() && m_unit != ZuUnitType::delimiter; }
    bool isReal() const noexcept { return m_kind == Kind::real; }
    // An integer or real number of any unit (colours and delimiters are not numbers).
    bool isNumber() const noexcept { return isInteger() || isReal(); }
    bool isPlainNumber() const noexcept { return isNumber() && m_unit == ZuUnitType::number; }
    bool isPercent() const noexcept { return isNumber() && m_unit == ZuUnitType::percent; }
    bool isName() const noexcept { return m_kind == Kind::name; }
    bool isString() const noexcept { return m_kind == Kind::string; }
    bool isList() const noexcept { return m_kind == Kind::list; }
    bool isCompound() const noexcept { return m_kind == Kind::compound; }
    bool isObject() const noexcept { return m_kind == Kind::object; }
    bool isColor() const noexcept
    {
        return m_unit == ZuUnitType::color && (m_kind == Kind::integer || m_kind == Kind::compound);
    }
    bool isDelimiter() const noexcept { return m_kind == Kind::integer && m_unit == ZuUnitType::delimiter; }
    bool isDelimiter(char16_t c) const noexcept { return isDelimiter() && m_integer == c; }
    // A number whose unit converts to points without context: mm, cm, in, pt, pc, q, dd, cc.
    bool isAbsoluteLength() const noexcept;
    // An absolute length or a context-relative one (em, px, vw, ...).
    bool isLength() const noexcept;

    // The integer of a number (a real is truncated toward zero, NaN gives 0), of a colour (its word), of a
    // delimiter (its character), of a string that holds a number; 0 otherwise.
    std::int32_t getIntegerValue() const;
    // The number read in a unit: converted between absolute lengths, between angles, times, frequencies and
    // resolutions, and between plain numbers and percent by a factor of 100; unit none reads the number as it is.
    // NaN for a value that is no number or a unit it cannot convert to.
    double getRealValue(ZuUnitType unit = ZuUnitType::none) const;
    // An absolute length in points; NaN for anything else (auto, percentages, em).
    ZuLength getLengthValue() const;
    ZuName getNameValue() const noexcept { return m_kind == Kind::name ? ZuName(m_name) : ZuName(); }
    // The text of a string value; the text form (toString) of any other.
    UnicodeString getStringValue() const;
    // The colour of a colour value or of a colour keyword; an invalid colour otherwise.
    ZuColor getColorValue() const;
    // The character of a delimiter, or of a one-character string; 0 otherwise.
    UChar32 getCharacterValue() const;
    ZuRCObject* getRCObject() const noexcept;

    // Converts lengths to points and the other quantities to their normal unit (deg, s, Hz, dppx); others stay.
    ZuValue& normalizeUnit();

    // Arithmetic. See the header comment for what gives the null value.
    ZuValue& operator+=(const ZuValue& right);
    ZuValue& operator-=(const ZuValue& right);
    ZuValue& operator*=(const ZuValue& right);
    ZuValue& operator/=(const ZuValue& right);
    ZuValue& operator%=(const ZuValue& right);
    ZuValue operator-() const;
    friend ZuValue operator+(ZuValue l, const ZuValue& r) { return l += r; }
    friend ZuValue operator-(ZuValue l, const ZuValue& r) { return l -= r; }
    friend ZuValue operator*(ZuValue l, const ZuValue& r) { return l *= r; }
    friend ZuValue operator/(ZuValue l, const ZuValue& r) { return l /= r; }
    friend ZuValue operator%(ZuValue l, const ZuValue& r) { return l %= r; }
    ZuValue abs() const;
    ZuValue floor() const;
    ZuValue ceiling() const;
    ZuValue round() const;

    // Same kind, unit and content (lists and compounds item by item). Numbers of convertible units compare by
    // their converted value (1in == 72pt); an integer equals the real of the same number.
    friend bool operator==(const ZuValue& a, const ZuValue& b);
    friend bool operator!=(const ZuValue& a, const ZuValue& b) { return !(a == b); }
    // Numbers of comparable units by value; false for anything else.
    friend bool operator<(const ZuValue& a, const ZuValue& b);

    // Lists.
    ZuValue& makeArray();              // a scalar becomes a list holding it; null becomes an empty list
    void addItem(const ZuValue& item); // makes the value a list first
    void invertItem();                 // negates every item, or the scalar
    void multipleEachItem(const ZuValue& factor);
    void devideEachItem(const ZuValue& divisor);
    int getArrayCount() const noexcept;                  // items of a list; 1 for another non-null value, 0 for null
    const ZuValue& getNthItem(int index) const noexcept; // of a list; the value itself at 0 for a scalar
    // Resolves a percentage, a length or a list of calc() terms against a base length: percentages are taken of
    // the base, lengths converted to points, plain numbers taken as points, and terms summed. A real in points;
    // NaN when a term cannot be resolved (auto, em); the base itself for the null value.
    ZuValue sumItem(ZuLength base) const;

    // Compounds. setNamedItem on a scalar turns it into a compound that keeps the scalar as its unnamed item.
    void setNamedItem(ZuName name, const ZuValue& item);
    const ZuValue& getNamedItem(ZuName name) const noexcept;
    bool hasNamedItem(ZuName name) const noexcept;
    ZuNamedValueMap* getNamedValueMap() const noexcept;

    // Text forms.
    // Plain text: "12pt", "50%", "auto", the text of a string, list items joined by a space.
    UnicodeString toString() const;
    // Property-value text that ZuParser::parse reads back to this value: quoted strings quoted, URIs as url(...).
    UnicodeString toValueText() const;
    // CSS text: as toValueText with CSS spellings (double quotes, "#rrggbb" colours).
    UnicodeString toCssText() const;
    // A comma-separated list (a font family list) with each item quoted by ZuUtil::quoteString in the mode, except
    // generic families and items already quoted: "Times New Roman, serif" gives "'Times New Roman',serif".
    UnicodeString toQuotedString(int quoteMode = 7) const;
    // url(...) of the text; a mode with ZuUtil::quoteAlways quotes the address ("url('a.png')"), escaping quotes.
    UnicodeString toUrlString(int quoteMode = 1) const;
    // The spelling of the unit ("mm", "%"); empty for units without one.
    UnicodeString getUnitString() const;

private:
    struct Body;
    struct StringBody;
    struct ListBody;
    struct CompoundBody;
    struct ObjectBody;

    bool hasBody() const noexcept
    {
        return m_kind == Kind::string || m_kind == Kind::list || m_kind == Kind::compound || m_kind == Kind::object;
    }
    void retainBody() const noexcept;
    void releaseBody() noexcept;
    friend struct ZuValueAccess;

    Kind m_kind = Kind::null;
    ZuUnitType m_unit = ZuUnitType::none;
    union {
        std::int32_t m_integer;
        double m_real;
        std::uint32_t m_name;
        Body* m_body = nullptr;
    };
};

} // namespace ZuCommonNS
