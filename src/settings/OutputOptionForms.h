// What the output and feature option groups share beyond OptionTable: the kind through which a group plugs into
// QmSettings, and the value forms that only these groups use (word choices and three-state switches).
//
// A word choice is a small table of words and codes; how a written word is compared with the table is the key's
// match rule, and what a word outside the table does is its miss rule. It is written back as the first word of
// the table with the stored code.
#pragma once

#include "common/ZuRCObject.h"
#include "common/ZuUnitType.h"
#include "settings/OptionGroups.h"
#include "settings/OptionTable.h"

#include <initializer_list>
#include <type_traits>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::ZuRCObject;

class QmSettings;

// The kind of a group class G: made with G(const QmSettings*) when it has that constructor, else G(); copied when G
// is copyable (it writes its copy constructor: the compiler makes none for a class with a type id); reset by
// `init`; loaded and saved by its `load` and `save`; restricted by `restrict`, if any.
template <class G>
constexpr OptionGroupKind makeOptionGroupKind(ZuName element,
                                              void (*restrictToParent)(ZuRCObject&, const ZuRCObject&) = nullptr)
{
    ZuRCObject* (*copy)(const ZuRCObject&) = nullptr;
    if constexpr (std::is_copy_constructible_v<G>)
        copy = [](const ZuRCObject& group) -> ZuRCObject* { return new G(static_cast<const G&>(group)); };
    return {
        G::s_optionGroup,
        element,
        [](const QmSettings* owner) -> ZuRCObject* {
            if constexpr (std::is_constructible_v<G, const QmSettings*>)
                return new G(owner);
            else
                return (void)owner, new G();
        },
        copy,
        [](ZuRCObject& group) { static_cast<G&>(group).init(); },
        [](ZuRCObject& group, ZuXmlParser& parser) { static_cast<G&>(group).load(&parser); },
        [](const ZuRCObject& group, ZuXmlSerializer& serializer) { static_cast<const G&>(group).save(&serializer); },
        restrictToParent,
        [](const ZuRCObject& group) { return static_cast<const G&>(group).describeOptions(); },
    };
}

// One word of a choice and the code it stands for.
struct OptionWord
{
    std::u16string_view word;
    std::int32_t code;
};

// The code of a length unit, for a word choice of units.
constexpr std::int32_t unitCode(ZuCommonNS::ZuUnitType unit)
{
    return static_cast<std::int32_t>(unit);
}

enum class WordMatch : std::uint8_t
{
    Exact,     // the text as written
    Lowercase, // the text lower-cased, compared with lower-case words: a keyword in any case
    FoldCase,  // both sides compared by full case folding
};

// What a word outside the table does: keep the old code, or store a fixed one.
struct WordMiss
{
    bool keep = true;
    std::int32_t code = 0;
    static WordMiss keepOld() { return {}; }
    static WordMiss store(std::int32_t code) { return {false, code}; }
};

namespace optionWords {
// The code of the first word that matches the text, if any.
std::optional<std::int32_t> find(std::initializer_list<OptionWord> words, const UnicodeString& text, WordMatch match);
std::optional<std::int32_t> find(const std::vector<OptionWord>& words, const UnicodeString& text, WordMatch match);
// The first word written for a code; nothing when no word has it.
std::optional<UnicodeString> wordOf(const std::vector<OptionWord>& words, std::int32_t code);
// The items of a list separated by `separator`, up to the first empty one.
std::vector<UnicodeString> splitItems(const UnicodeString& list, char16_t separator);
// The three-state reading: "true" or "yes" set the flag, "false" or "no" clear it, anything else leaves it unset.
OptionFlag threeState(const OptionValue& value);
} // namespace optionWords

template <class Group> struct OutputKeys
{
    using Key = OptionKey<Group>;

    // A code field read from a word of the table. Written as the word of the stored code (nothing when it has
    // none), under the save rule compared with `fallback`.
    template <class Record, class T>
    static Key choice(std::u16string_view name, T Record::*field, const std::vector<OptionWord>& words, WordMatch match,
                      WordMiss miss, T fallback, Save save = Save::Always)
    {
        return {name,
                [field, words, match, miss](Group& g, const OptionValue& v) {
                    if (auto code = optionWords::find(words, v.raw(), match))
                        optionField(g, field) = static_cast<T>(*code);
                    else if (!miss.keep)
                        optionField(g, field) = static_cast<T>(miss.code);
                },
                [field, words, fallback, save](const Group& g) -> std::optional<UnicodeString> {
                    T stored = optionField(g, field);
                    if (!OptionKeys<Group>::shouldWrite(save, false, stored == fallback))
                        return std::nullopt;
                    return optionWords::wordOf(words, static_cast<std::int32_t>(stored));
                },
                [field, fallback](Group& g) { optionField(g, field) = fallback; }};
    }

    // A text taken exactly as written, untrimmed and unparsed.
    template <class Record>
    static Key written(std::u16string_view name, UnicodeString Record::*field, std::u16string_view fallback = {},
                       Save save = Save::Always)
    {
        Key key = OptionKeys<Group>::rawText(name, field, fallback, save);
        key.read = [field](Group& g, const OptionValue& v) { optionField(g, field) = v.raw(); };
        return key;
    }

    // The `embed-font` children of an output group: each names one font in its `font` attribute. The names of one
    // element gather in `gathered` (which the group's load empties first) and replace the comma-separated list
    // once the element is read; an element that names no font leaves the list as it was. Written as one child per
    // name.
    template <class Record>
    static OptionChild<Group> fontChildren(UnicodeString Record::*list, UnicodeString Group::*gathered)
    {
        return {u"embed-font",
                [gathered](Group& g, OptionElement& e) {
                    UnicodeString font = e.attribute(u"font");
                    if (font.isEmpty())
                        return;
                    UnicodeString& names = g.*gathered;
                    if (!names.isEmpty())
                        names += u',';
                    names += font;
                },
                [list](const Group& g, OptionWriter& w) {
                    for (const UnicodeString& font : optionWords::splitItems(optionField(g, list), u','))
                        w.child(u"embed-font", {{u"font", font}});
                },
                [list](Group& g) { optionField(g, list).remove(); }};
    }

    // A switch that may stay unset; written only when set.
    template <class Record> static Key threeState(std::u16string_view name, OptionFlag Record::*field)
    {
        Key key = OptionKeys<Group>::flag(name, field);
        key.read = [field](Group& g, const OptionValue& v) { optionField(g, field) = optionWords::threeState(v); };
        return key;
    }
};

} // namespace GyrEngine
