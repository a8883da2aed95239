// The table of checkable CSS functions and the rules for their arguments.
#include "css/CSSFuncParamChecker.h"

#include "common/ZuNameTable.h"
#include "common/ZuNames.h"
#include "properties/FPName.h"

#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuNameTable;

namespace {

using ParamDef = CSSFuncParamChecker::ParamDef;

// A keyword.
class IdentParamDef : public ParamDef
{
public:
    bool check(ZuValue& argument) const override { return argument.isName(); }
};

// A keyword, or a list of keywords (the counter names that counter() and counters() accept side by side).
class IdentsParamDef : public ParamDef
{
public:
    // A list passes only if each of its items is a keyword, so a single string or number among
    // them refuses the whole argument.
    bool check(ZuValue& argument) const override
    {
        if (argument.isName())
            return true;
        if (!argument.isList())
            return false;
        for (int i = 0; i < argument.getArrayCount(); ++i)
            if (!argument.getNthItem(i).isName())
                return false;
        return true;
    }
};

// A counter style: its name, or a string.
class CounterListStyleTypeConstParamDef : public ParamDef
{
public:
    bool check(ZuValue& argument) const override { return argument.isName() || argument.isString(); }
};

// One of a list of keywords, matched as written, lower-cased, or lower-cased without the engine's vendor prefix;
// the argument becomes the keyword of the list.
class ConstParamDef : public ParamDef
{
public:
    explicit ConstParamDef(std::initializer_list<ZuName> keywords) : m_keywords(keywords) {}
    // The name test comes first because matchKeyword reads the argument as a name. A string
    // holding the same letters as a keyword is therefore refused.
    bool check(ZuValue& argument) const override { return argument.isName() && matchKeyword(argument); }

protected:
    // Three tries in order: the name as written, lower-cased, then lower-cased with the prefix
    // taken off. The first leaves the argument alone; the other two overwrite it with the listed
    // name, so "Dotted" passes for a leader and the caller then holds "dotted". On failure the
    // argument is unchanged.
    bool matchKeyword(ZuValue& argument) const
    {
        const ZuName keyword = argument.getNameValue();
        if (lists(keyword))
            return true;
        UnicodeString text = ZuNameTable::getSharedNameString(keyword);
        // The root locale keeps the result the same on every machine; under Turkish rules "I"
        // would not become "i".
        text.toLower(icu::Locale::getRoot());
        const ZuName lower = ZuName::find(text);
        if (lists(lower)) {
            argument = ZuValue(lower);
            return true;
        }
        if (FPName::removeZuprefix(text)) {
            const ZuName plain = ZuName::find(text);
            // A plain form equal to the original name was already refused by the first try, so it
            // is not looked up again.
            if (plain != keyword && lists(plain)) {
                argument = ZuValue(plain);
                return true;
            }
        }
        return false;
    }

private:
    bool lists(ZuName keyword) const
    {
        // The empty name never matches a list, so a lookup that ends with one counts as no match.
        if (keyword.isEmpty())
            return false;
        for (ZuName listed : m_keywords)
            if (listed == keyword)
                return true;
        return false;
    }

    // Held by copy, because an initializer_list does not own its elements and the rule must
    // outlive the call that made it.
    std::vector<ZuName> m_keywords;
};

// A number of any unit, or one of the keywords.
class ConstOrNumericParamDef : public ConstParamDef
{
public:
    using ConstParamDef::ConstParamDef;
    bool check(ZuValue& argument) const override
    {
        // Numbers pass unchanged; neither the unit nor the range is looked at.
        if (argument.isNumber())
            return true;
        return argument.isName() && matchKeyword(argument);
    }
};

// One of the keywords, or a string; nothing and the empty name pass too.
class ConstOrStrParamDef : public ConstParamDef
{
public:
    using ConstParamDef::ConstParamDef;
    bool check(ZuValue& argument) const override
    {
        // A non-empty name that is not in the list is refused here and never reaches the string
        // test.
        if (argument.isName())
            return matchKeyword(argument) || argument.getNameValue().isEmpty();
        return argument.isString() || argument.isNull();
    }
};

// A string of any kind; nothing and the empty name pass too.
class StrParamDef : public ParamDef
{
public:
    bool check(ZuValue& argument) const override
    {
        return argument.isString() || argument.isNull() || (argument.isName() && argument.getNameValue().isEmpty());
    }
};

// A URI: checked as a string.
class UriParamDef : public StrParamDef
{
};

} // namespace

// The base rule refuses everything, so a derived rule that does not override this makes any call
// that fills its position fail.
bool CSSFuncParamChecker::ParamDef::check(ZuValue&) const
{
    return false;
}

const CSSFuncParamChecker CSSFuncParamChecker::s_funcParamChcker;

CSSFuncParamChecker::CSSFuncParamChecker()
{
    // The two except-forms are names of this table only.
    static const std::initializer_list<ZuName> stringPositionConsts = {name::start, name::first, name::last,
                                                                       ZuName(u"first-except"), ZuName(u"last-except")};
    static const std::initializer_list<ZuName> leaderPatternConsts = {name::dotted, name::solid, name::space};
    static const std::initializer_list<ZuName> targetTextWhichConsts = {name::text, name::content, name::before,
                                                                        name::after, name::first_letter};
    static const std::initializer_list<ZuName> rectConsts = {name::auto_};

    // Fills one entry: the fewest arguments, then one rule per position, whose number becomes the
    // most allowed. The rules are moved in one by one because a unique_ptr cannot be copied.
    // Defining the same function twice would append to the first entry's rules instead of
    // replacing them.
    auto define = [this](ZuName function, int required, auto... params) {
        FuncDef& def = m_functions[function];
        def.function = function;
        def.requiredCount = required;
        (def.params.push_back(std::move(params)), ...);
    };
    auto ident = [] { return std::make_unique<IdentParamDef>(); };
    auto idents = [] { return std::make_unique<IdentsParamDef>(); };
    auto style = [] { return std::make_unique<CounterListStyleTypeConstParamDef>(); };
    auto str = [] { return std::make_unique<StrParamDef>(); };
    auto uri = [] { return std::make_unique<UriParamDef>(); };
    auto oneOf = [](const std::initializer_list<ZuName>& keywords) {
        return std::make_unique<ConstParamDef>(keywords);
    };
    auto oneOfOrNumber = [] { return std::make_unique<ConstOrNumericParamDef>(rectConsts); };

    // One argument is required and there are two rules, so counter() gives tooFew, one or two
    // arguments are checked, and three give tooMany.
    define(name::counter, 1, idents(), style());
    define(name::counters, 2, idents(), str(), style());
    define(name::string, 1, ident(), oneOf(stringPositionConsts));
    define(name::leader, 1, std::make_unique<ConstOrStrParamDef>(leaderPatternConsts));
    define(name::target_counter, 2, uri(), ident(), style());
    define(name::target_counters, 3, uri(), ident(), str(), style());
    define(name::target_text, 1, uri(), oneOf(targetTextWhichConsts));
    // Nothing is required here, so an empty content() passes, as does one listed keyword.
    define(name::content, 0, oneOf(targetTextWhichConsts));
    // Four required and four rules: exactly four arguments are accepted.
    define(name::rect, 4, oneOfOrNumber(), oneOfOrNumber(), oneOfOrNumber(), oneOfOrNumber());
    define(name::inset, 4, oneOfOrNumber(), oneOfOrNumber(), oneOfOrNumber(), oneOfOrNumber());
    define(name::element, 1, ident(), ident());
}

// The pointer leads into the map's own node and stays valid as long as the checker does; null
// means the function has no entry.
const CSSFuncParamChecker::FuncDef* CSSFuncParamChecker::find(ZuName function) const
{
    const auto found = m_functions.find(function);
    return found == m_functions.end() ? nullptr : &found->second;
}

CSSFuncParamChecker::Outcome CSSFuncParamChecker::check(ZuName function, int count, ZuValue* args,
                                                        int* failedIndex) const
{
    const FuncDef* def = find(function);
    if (!def)
        return Outcome::passed;
    // Both count tests come before any argument is looked at, so a call with a wrong count has
    // none of its arguments rewritten.
    if (count < def->requiredCount)
        return Outcome::tooFew;
    // This also bounds the loop below, which indexes the rules by argument position.
    if (count > static_cast<int>(def->params.size()))
        return Outcome::tooMany;
    for (int i = 0; i < count; ++i) {
        if (!def->params[static_cast<std::size_t>(i)]->check(args[i])) {
            // Written only for invalidType; with any other outcome the caller's variable keeps its
            // old value.
            if (failedIndex)
                *failedIndex = i;
            return Outcome::invalidType;
        }
    }
    return Outcome::passed;
}

} // namespace GyrEngine
