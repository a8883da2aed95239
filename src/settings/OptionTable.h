// The one mechanism by which every option group reads and writes its element of the option-setting file.
//
// A group describes its options as data: an OptionTable of keys (attributes of the group element) and children
// (child elements), each naming how its text is read, how it is written back and what its default is. The table
// then loads the group element from the parser, saves it to the serializer, and resets the group to its defaults.
// Keys are written in table order; attributes are read in document order, all of them before the children, and a
// later occurrence of a key overrides an earlier one.
//
//     using Keys = OptionKeys<PSSettings>;
//     static const OptionTable<PSSettings> table({
//         Keys::boolean(u"embed-fonts", &PSSettings::m_embedFonts, true),
//         Keys::integer(u"level", &PSSettings::m_level, 3, Save::WhenNotDefault),
//     });
//     void PSSettings::load(ZuXmlParser* parser) { table.load(*this, *parser); }
//
// A field may be a member of the group itself or of its `members()` record (FormatterSettings::Members).
#pragma once

#include "common/QmLang.h"
#include "common/ZuColor.h"
#include "common/ZuName.h"
#include "common/ZuValue.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZuCommonNS {
class ZuXmlParser;
class ZuXmlSerializer;
} // namespace ZuCommonNS

namespace GyrEngine {

using icu::UnicodeString;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
using ZuCommonNS::ZuXmlParser;
using ZuCommonNS::ZuXmlSerializer;

// Unset sentinels: an integer option without a value holds the smallest integer, a float option a quiet NaN; the
// getter supplies the default.
namespace option {
inline constexpr std::int32_t unsetInt = std::numeric_limits<std::int32_t>::min();
inline constexpr float unsetFloat = std::numeric_limits<float>::quiet_NaN();
inline bool isUnset(std::int32_t value)
{
    return value == unsetInt;
}
inline bool isUnset(float value)
{
    return std::isnan(value);
}
inline std::int32_t valueOr(std::int32_t value, std::int32_t fallback)
{
    return isUnset(value) ? fallback : value;
}
inline float valueOr(float value, float fallback)
{
    return isUnset(value) ? fallback : value;
}
} // namespace option

// A boolean option that may also be not set at all; the getter decides what "not set" means.
struct OptionFlag
{
    bool value = false;
    bool unset = true;

    bool isSet() const { return !unset; }
    bool valueOr(bool fallback) const { return unset ? fallback : value; }
    void set(bool flag) { value = flag, unset = false; }
    friend bool operator==(const OptionFlag&, const OptionFlag&) = default;
};

// When a key is written on saving.
enum class Save : std::uint8_t
{
    Always,
    WhenSet,        // the field is not at its unset sentinel (an empty text, name or value counts as unset)
    WhenNotDefault, // the field differs from the key's default
    WhenTrue,       // booleans only
    WhenFalse,      // booleans only
    Never,          // read only: another key writes the field
};

// One attribute or child-element attribute as a key reads it. The parsed form is made once, on first use.
class OptionValue
{
public:
    OptionValue(const UnicodeString& raw, const UnicodeString& baseUri) : m_raw(raw), m_baseUri(baseUri) {}

    // As written in the file.
    const UnicodeString& raw() const { return m_raw; }
    // As written, without leading and trailing white space.
    UnicodeString trimmed() const;
    // Read by the common value parser (numbers, units, keywords, colours).
    const ZuValue& parsed() const;
    // The parsed value's text form.
    UnicodeString text() const { return parsed().toString(); }
    // True only for the keywords `true` and `yes`; a number, another word or an empty text is false.
    bool isTrue() const;
    // The base URI of the option file, against which relative references resolve.
    const UnicodeString& baseUri() const { return m_baseUri; }

private:
    UnicodeString m_raw;
    const UnicodeString& m_baseUri;
    mutable std::optional<ZuValue> m_parsed;
};

// The colour of a colour option's text: the colour of the word 0xFFFFFFFF for an empty text or one that names no
// colour.
ZuCommonNS::ZuColor optionColour(const UnicodeString& text);

// The text forms keys are written in.
namespace optionText {
UnicodeString boolean(bool value);
UnicodeString integer(std::int64_t value);
// The shortest text that reads back to the same float: 1.2 rather than 1.2000000476837158.
UnicodeString number(double value);
UnicodeString percent(double ratio);
UnicodeString points(double lengthInPoints);
UnicodeString fromView(std::u16string_view text);
// A copy without white space at either end.
UnicodeString trimmed(const UnicodeString& text);
// The three-letter code of the language, with "-" and the country when it has one ("eng-US", "jpn").
UnicodeString language(const ZuCommonNS::ZuLang& language);
} // namespace optionText

// A child element being read: its attributes and, for elements that hold elements, its own children.
class OptionElement
{
public:
    OptionElement(ZuXmlParser& parser, const UnicodeString& baseUri) : m_parser(parser), m_baseUri(baseUri) {}

    ZuName getLocalName() const;
    // The attribute in no namespace; empty when absent.
    UnicodeString attribute(std::u16string_view name) const;
    OptionValue value(std::u16string_view name) const { return OptionValue(attribute(name), m_baseUri); }
    // Calls `visit` for each direct child element in no namespace or the option-setting namespace, in document
    // order, and returns once this element has ended. Deeper elements and other namespaces are passed over.
    void forEachChild(const std::function<void(OptionElement&)>& visit);
    const UnicodeString& baseUri() const { return m_baseUri; }
    ZuXmlParser& parser() { return m_parser; }

private:
    ZuXmlParser& m_parser;
    const UnicodeString& m_baseUri;
};

// Writes child elements of a group element: each child is preceded by a line feed.
class OptionWriter
{
public:
    explicit OptionWriter(ZuXmlSerializer& serializer) : m_serializer(serializer) {}

    // A line feed, then the start of a child element of the group.
    void startChild(std::u16string_view name);
    // The start of an element inside a child (no line feed).
    void startElement(std::u16string_view name);
    void attribute(std::u16string_view name, const UnicodeString& value);
    void endElement(std::u16string_view name);
    // A whole child with its attributes, in the order given.
    void child(std::u16string_view name,
               std::initializer_list<std::pair<std::u16string_view, UnicodeString>> attributes);
    ZuXmlSerializer& serializer() { return m_serializer; }

private:
    ZuXmlSerializer& m_serializer;
};

template <class Group> struct OptionKey
{
    std::u16string_view name;
    std::function<void(Group&, const OptionValue&)> read;
    // The attribute text, or nothing when the key is not written this time. Empty: never written.
    std::function<std::optional<UnicodeString>(const Group&)> write;
    // Puts the default back. Empty: the key has no field of its own (an older spelling of another key).
    std::function<void(Group&)> reset;
    // The field's text as `write` gives it, whatever the save rule; nothing while the field is unset. Empty: only
    // `write` tells (the key's own rules).
    std::function<std::optional<UnicodeString>(const Group&)> show = nullptr;

    // The same key written by other rules.
    OptionKey withWriter(std::function<std::optional<UnicodeString>(const Group&)> writer) const
    {
        OptionKey changed(*this);
        changed.write = std::move(writer);
        return changed;
    }
};

template <class Group> struct OptionChild
{
    std::u16string_view name;
    std::function<void(Group&, OptionElement&)> read;
    // Writes every element of this kind. Empty: read only (an older element name).
    std::function<void(const Group&, OptionWriter&)> write;
    std::function<void(Group&)> reset;
};

// The field a member pointer names, on the group itself or on its members() record.
template <class Group, class Record, class T> decltype(auto) optionField(Group& group, T Record::*field)
{
    if constexpr (std::is_base_of_v<Record, std::remove_const_t<Group>>)
        return (group.*field);
    else
        return (group.members().*field);
}

// Builders for the value conventions of the option-setting file, bound to one group.
template <class Group> struct OptionKeys
{
    using Key = OptionKey<Group>;

    // True for the keywords `true` and `yes`, false for any other value; written as `true` or `false`.
    template <class Record>
    static Key boolean(std::u16string_view name, bool Record::*field, bool fallback, Save save = Save::Always)
    {
        auto format = [](bool b) { return optionText::boolean(b); };
        return {name, [field](Group& g, const OptionValue& v) { optionField(g, field) = v.isTrue(); },
                writer(field, fallback, save, format),
                [field, fallback](Group& g) { optionField(g, field) = fallback; }, shower(field, format)};
    }

    // A boolean that may stay unset; reading it sets it. Written only when set, unless `save` says otherwise.
    template <class Record>
    static Key flag(std::u16string_view name, OptionFlag Record::*field, Save save = Save::WhenSet)
    {
        return {name, [field](Group& g, const OptionValue& v) { optionField(g, field).set(v.isTrue()); },
                [field, save](const Group& g) -> std::optional<UnicodeString> {
                    const OptionFlag& f = optionField(g, field);
                    if (save == Save::Never || (save != Save::Always && f.unset))
                        return std::nullopt;
                    return optionText::boolean(f.value);
                },
                [field](Group& g) { optionField(g, field) = OptionFlag(); }};
    }

    // The parsed value's integer; `accept` may refuse a value (the field keeps its old one) or change it.
    template <class Record>
    static Key integer(std::u16string_view name, std::int32_t Record::*field, std::int32_t fallback,
                       Save save = Save::Always,
                       std::function<std::optional<std::int32_t>(std::int32_t)> accept = nullptr)
    {
        auto format = [](std::int32_t n) { return optionText::integer(n); };
        return {name,
                [field, accept = std::move(accept)](Group& g, const OptionValue& v) {
                    std::int32_t n = v.parsed().getIntegerValue();
                    if (!accept) {
                        optionField(g, field) = n;
                    } else if (auto kept = accept(n)) {
                        optionField(g, field) = *kept;
                    }
                },
                writer(field, fallback, save, format),
                [field, fallback](Group& g) { optionField(g, field) = fallback; }, shower(field, format)};
    }

    // The parsed value's real number, written as a plain number.
    template <class Record>
    static Key real(std::u16string_view name, float Record::*field, float fallback, Save save = Save::Always,
                    std::function<bool(double)> accept = nullptr)
    {
        auto format = [](float n) { return optionText::number(n); };
        return {name,
                [field, accept = std::move(accept)](Group& g, const OptionValue& v) {
                    double n = v.parsed().getRealValue();
                    if (!accept || accept(n))
                        optionField(g, field) = static_cast<float>(n);
                },
                writer(field, fallback, save, format),
                [field, fallback](Group& g) { optionField(g, field) = fallback; }, shower(field, format)};
    }

    // A real in which a percentage counts a hundredth (`50%` and `0.5` are the same); written as a percentage.
    template <class Record>
    static Key ratio(std::u16string_view name, float Record::*field, float fallback, Save save = Save::Always)
    {
        auto format = [](float n) { return optionText::percent(n); };
        return {name,
                [field](Group& g, const OptionValue& v) {
                    const ZuValue& p = v.parsed();
                    double n = p.getRealValue();
                    optionField(g, field) = static_cast<float>(p.isPercent() ? n / 100 : n);
                },
                writer(field, fallback, save, format),
                [field, fallback](Group& g) { optionField(g, field) = fallback; }, shower(field, format)};
    }

    // An absolute length that is neither NaN nor negative, kept in points; anything else keeps the old value.
    template <class Record>
    static Key lengthPt(std::u16string_view name, float Record::*field, float fallback, Save save = Save::Always)
    {
        auto format = [](float n) { return optionText::points(n); };
        return {name,
                [field](Group& g, const OptionValue& v) {
                    const ZuValue& p = v.parsed();
                    if (!p.isAbsoluteLength())
                        return;
                    float points = p.getLengthValue();
                    if (!std::isnan(points) && points >= 0)
                        optionField(g, field) = points;
                },
                writer(field, fallback, save, format),
                [field, fallback](Group& g) { optionField(g, field) = fallback; }, shower(field, format)};
    }

    // The keyword's name; any other value stores the empty name ("not given"). Written as the keyword.
    template <class Record>
    static Key keyword(std::u16string_view name, ZuName Record::*field, ZuName fallback, Save save = Save::Always)
    {
        auto format = [](ZuName n) { return n.toString(); };
        return {name, [field](Group& g, const OptionValue& v) { optionField(g, field) = v.parsed().getNameValue(); },
                writer(field, fallback, save, format),
                [field, fallback](Group& g) { optionField(g, field) = fallback; }, shower(field, format)};
    }

    // The parsed value's text form.
    template <class Record>
    static Key text(std::u16string_view name, UnicodeString Record::*field, std::u16string_view fallback = {},
                    Save save = Save::Always)
    {
        return textRead(name, field, &OptionValue::text, fallback, save);
    }

    // The attribute's own text, trimmed, not parsed.
    template <class Record>
    static Key rawText(std::u16string_view name, UnicodeString Record::*field, std::u16string_view fallback = {},
                       Save save = Save::Always)
    {
        return textRead(name, field, &OptionValue::trimmed, fallback, save);
    }

    // The parsed value kept whole, written in its text form.
    template <class Record>
    static Key value(std::u16string_view name, ZuValue Record::*field, const std::function<ZuValue()>& fallback,
                     Save save = Save::Always)
    {
        return {name, [field](Group& g, const OptionValue& v) { optionField(g, field) = v.parsed(); },
                [field, fallback, save](const Group& g) -> std::optional<UnicodeString> {
                    const ZuValue& stored = optionField(g, field);
                    if (!shouldWrite(save, stored.isEmpty(), fallback ? stored == fallback() : false))
                        return std::nullopt;
                    return stored.toString();
                },
                [field, fallback](Group& g) { optionField(g, field) = fallback ? fallback() : ZuValue(); },
                [field](const Group& g) -> std::optional<UnicodeString> {
                    const ZuValue& stored = optionField(g, field);
                    if (stored.isEmpty())
                        return std::nullopt;
                    return stored.toString();
                }};
    }

    // The parsed value handed to the group's setter, which keeps it only when valid; written in its text form.
    template <class Record>
    static Key valueSetter(std::u16string_view name, ZuValue Record::*field, void (Group::*setter)(const ZuValue&),
                           const std::function<ZuValue()>& fallback, Save save = Save::Always)
    {
        Key key = value(name, field, fallback, save);
        key.read = [setter](Group& g, const OptionValue& v) { (g.*setter)(v.parsed()); };
        return key;
    }

    // The trimmed text kept as written (it is what is saved), and the colour it names: the colour of the word
    // 0xFFFFFFFF when the text is empty or names no colour. The analyzer loses the writer's function in the key's
    // aggregate and reports it leaked.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    template <class Record>
    static Key colour(std::u16string_view name, UnicodeString Record::*text, ZuCommonNS::ZuColor Record::*colour,
                      std::u16string_view fallback, Save save = Save::Always)
    {
        auto assign = [text, colour](Group& g, const UnicodeString& written) {
            optionField(g, text) = written;
            optionField(g, colour) = optionColour(written);
        };
        auto format = [](const UnicodeString& t) { return t; };
        return {name, [assign](Group& g, const OptionValue& v) { assign(g, v.trimmed()); },
                writer(text, optionText::fromView(fallback), save, format),
                [assign, fallback](Group& g) { assign(g, optionText::fromView(fallback)); }, shower(text, format)};
    }
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

    // A language tag; written as its three-letter code, with "-" and the country when it has one.
    template <class Record>
    static Key language(std::u16string_view name, ZuCommonNS::QmLang Record::*field, const ZuCommonNS::QmLang& fallback,
                        Save save = Save::Always)
    {
        return {name,
                [field](Group& g, const OptionValue& v) {
                    optionField(g, field) = ZuCommonNS::QmLang(ZuCommonNS::ZuLang(v.text()));
                },
                [field, save](const Group& g) -> std::optional<UnicodeString> {
                    if (save == Save::Never)
                        return std::nullopt;
                    return optionText::language(optionField(g, field));
                },
                [field, fallback](Group& g) { optionField(g, field) = fallback; },
                [field](const Group& g) -> std::optional<UnicodeString> {
                    return optionText::language(optionField(g, field));
                }};
    }

    // A key with rules of its own.
    static Key custom(std::u16string_view name, std::function<void(Group&, const OptionValue&)> read,
                      std::function<std::optional<UnicodeString>(const Group&)> write,
                      std::function<void(Group&)> reset = nullptr)
    {
        return {name, std::move(read), std::move(write), std::move(reset)};
    }

    // An older spelling that reads into another key's field and is never written.
    static Key alias(std::u16string_view name, const Key& of) { return {name, of.read, nullptr, nullptr}; }

    static bool shouldWrite(Save save, bool isUnset, bool isDefault, std::optional<bool> flag = std::nullopt)
    {
        switch (save) {
        case Save::Always:
            return true;
        case Save::WhenSet:
            return !isUnset;
        case Save::WhenNotDefault:
            return !isDefault;
        case Save::WhenTrue:
            return flag.value_or(false);
        case Save::WhenFalse:
            return !flag.value_or(true);
        case Save::Never:
            return false;
        }
        return false;
    }

private:
    static bool unsetOf(bool) { return false; }
    static bool unsetOf(std::int32_t n) { return option::isUnset(n); }
    static bool unsetOf(float n) { return option::isUnset(n); }
    static bool unsetOf(ZuName n) { return n.isEmpty(); }
    static bool unsetOf(const UnicodeString& t) { return t.isEmpty(); }

    template <class Record, class T, class Format>
    static std::function<std::optional<UnicodeString>(const Group&)> shower(T Record::*field, Format format)
    {
        return [field, format](const Group& g) -> std::optional<UnicodeString> {
            const T& stored = optionField(g, field);
            if (unsetOf(stored))
                return std::nullopt;
            return format(stored);
        };
    }

    // A text key whose value `read` takes from the attribute. The analyzer loses the writer's function in the
    // key's aggregate and reports it leaked.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    template <class Record>
    static Key textRead(std::u16string_view name, UnicodeString Record::*field,
                        UnicodeString (OptionValue::*read)() const, std::u16string_view fallback, Save save)
    {
        auto format = [](const UnicodeString& t) { return t; };
        return {name, [field, read](Group& g, const OptionValue& v) { optionField(g, field) = (v.*read)(); },
                writer(field, optionText::fromView(fallback), save, format),
                [field, fallback](Group& g) { optionField(g, field) = optionText::fromView(fallback); },
                shower(field, format)};
    }
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

    template <class Record, class T, class Format>
    static std::function<std::optional<UnicodeString>(const Group&)> writer(T Record::*field, T fallback, Save save,
                                                                            Format format)
    {
        return [field, fallback, save, format](const Group& g) -> std::optional<UnicodeString> {
            const T& stored = optionField(g, field);
            std::optional<bool> flag;
            if constexpr (std::is_same_v<T, bool>)
                flag = stored;
            bool isDefault;
            if constexpr (std::is_same_v<T, float>)
                isDefault = stored == fallback || (std::isnan(stored) && std::isnan(fallback));
            else
                isDefault = stored == fallback;
            if (!shouldWrite(save, unsetOf(stored), isDefault, flag))
                return std::nullopt;
            return format(stored);
        };
    }
};

// A key or child element of a group as its documentation lists it.
struct OptionDescription
{
    enum class Kind : std::uint8_t
    {
        Key,
        Alias,  // an older spelling, read into another key's field and never written
        Element // a child element
    };
    std::u16string_view name;
    Kind kind = Kind::Key;
    // The text the key has in a group at its defaults; nothing when it is not set (the engine then decides).
    std::optional<UnicodeString> defaultText;
};

// The keys and children of one group element, looked up by name once.
template <class Group> class OptionTable
{
public:
    OptionTable(std::vector<OptionKey<Group>> keys, std::vector<OptionChild<Group>> children = {})
        : m_keys(std::move(keys)), m_children(std::move(children))
    {
        for (std::size_t i = 0; i < m_keys.size(); ++i)
            m_keyIndex.try_emplace(m_keys[i].name, i);
        for (std::size_t i = 0; i < m_children.size(); ++i)
            m_childIndex.try_emplace(m_children[i].name, i);
    }

    // Reads the group element on which the parser stands: its attributes, then (when the table has children) its
    // child elements, returning once the element has ended. Unknown names and names in a namespace are passed over.
    void load(Group& group, ZuXmlParser& parser, const UnicodeString& baseUri) const;

    // Writes the group element, its keys in table order, then its children in table order, then a line feed.
    void save(const Group& group, ZuXmlSerializer& serializer, std::u16string_view element) const;

    // Puts every key and child back to its default.
    void reset(Group& group) const
    {
        for (const auto& key : m_keys)
            if (key.reset)
                key.reset(group);
        for (const auto& child : m_children)
            if (child.reset)
                child.reset(group);
    }

    const OptionKey<Group>* findKey(std::u16string_view name) const
    {
        auto it = m_keyIndex.find(name);
        return it == m_keyIndex.end() ? nullptr : &m_keys[it->second];
    }
    const OptionChild<Group>* findChild(std::u16string_view name) const
    {
        auto it = m_childIndex.find(name);
        return it == m_childIndex.end() ? nullptr : &m_children[it->second];
    }
    // Every key, then every child element, in table order, with the defaults read off `defaults`.
    std::vector<OptionDescription> describe(const Group& defaults) const
    {
        using Kind = OptionDescription::Kind;
        std::vector<OptionDescription> described;
        for (const auto& key : m_keys) {
            if (!key.write && !key.reset) {
                described.push_back({key.name, Kind::Alias, std::nullopt});
                continue;
            }
            const auto& text = key.show ? key.show : key.write;
            described.push_back({key.name, Kind::Key, text ? text(defaults) : std::nullopt});
        }
        for (const auto& child : m_children)
            described.push_back({child.name, Kind::Element, std::nullopt});
        return described;
    }

    const std::vector<OptionKey<Group>>& keys() const { return m_keys; }
    const std::vector<OptionChild<Group>>& children() const { return m_children; }

private:
    std::vector<OptionKey<Group>> m_keys;
    std::vector<OptionChild<Group>> m_children;
    std::unordered_map<std::u16string_view, std::size_t> m_keyIndex;
    std::unordered_map<std::u16string_view, std::size_t> m_childIndex;
};

// The parser steps the table needs, outside the template so that this header stays light.
namespace optionParsing {
// The attributes of the current element in no namespace, in document order.
void forEachAttribute(ZuXmlParser& parser, const std::function<void(std::u16string_view, const UnicodeString&)>& visit);
// Calls `visit` for each direct child element (no namespace or the option-setting namespace) of the element on which
// the parser stands, and returns once that element has ended.
void forEachChild(ZuXmlParser& parser, const std::function<void(ZuName)>& visit);
void startElement(ZuXmlSerializer& serializer, std::u16string_view name);
void attribute(ZuXmlSerializer& serializer, std::u16string_view name, const UnicodeString& value);
void endElement(ZuXmlSerializer& serializer, std::u16string_view name);
void lineFeed(ZuXmlSerializer& serializer);
} // namespace optionParsing

template <class Group>
void OptionTable<Group>::load(Group& group, ZuXmlParser& parser, const UnicodeString& baseUri) const
{
    optionParsing::forEachAttribute(parser, [&](std::u16string_view name, const UnicodeString& text) {
        if (const OptionKey<Group>* key = findKey(name))
            key->read(group, OptionValue(text, baseUri));
    });
    if (m_children.empty())
        return;
    optionParsing::forEachChild(parser, [&](ZuName name) {
        const UnicodeString& text = name.toString();
        std::u16string_view view(text.getBuffer(), static_cast<std::size_t>(text.length()));
        if (const OptionChild<Group>* child = findChild(view)) {
            OptionElement element(parser, baseUri);
            child->read(group, element);
        }
    });
}

template <class Group>
void OptionTable<Group>::save(const Group& group, ZuXmlSerializer& serializer, std::u16string_view element) const
{
    optionParsing::startElement(serializer, element);
    for (const auto& key : m_keys) {
        if (!key.write)
            continue;
        if (std::optional<UnicodeString> text = key.write(group))
            optionParsing::attribute(serializer, key.name, *text);
    }
    OptionWriter writer(serializer);
    for (const auto& child : m_children)
        if (child.write)
            child.write(group, writer);
    optionParsing::endElement(serializer, element);
    optionParsing::lineFeed(serializer);
}

} // namespace GyrEngine
