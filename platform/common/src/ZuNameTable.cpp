#include "common/ZuNameTable.h"

#include "common/ZuNames.h"
#include "common/ZuValue.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZuCommonNS {

namespace detail {
extern const char16_t* const s_builtinNameTexts[];
extern const std::uint32_t s_builtinNameTextCount;
} // namespace detail

namespace {

struct TextHash
{
    std::size_t operator()(const UnicodeString& s) const noexcept { return static_cast<std::size_t>(s.hashCode()); }
};

// The built-in names are kept as read-only UnicodeStrings aliasing the generated texts, so that
// getSharedNameString can answer a reference without copying.
class NameTable
{
public:
    static NameTable& instance()
    {
        static NameTable table;
        return table;
    }

    std::uint32_t builtinCount() const noexcept { return detail::s_builtinNameTextCount; }

    const UnicodeString& text(std::uint32_t id)
    {
        if (id <= builtinCount())
            return m_builtin[id];
        std::shared_lock lock(m_mutex);
        const std::uint32_t index = id - builtinCount() - 1;
        return index < m_interned.size() ? m_interned[index] : m_builtin[0];
    }

    std::uint32_t findBuiltin(const UnicodeString& text) const
    {
        const char16_t* units = text.getBuffer();
        if (!units)
            return 0;
        const std::size_t mask = m_builtinSlots.size() - 1;
        for (std::size_t slot = hashOf(units, text.length()) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t id = m_builtinSlots[slot];
            if (id == 0 || m_builtin[id] == text)
                return id;
        }
    }

    std::uint32_t find(const UnicodeString& text)
    {
        if (text.isEmpty())
            return 0;
        if (std::uint32_t id = findBuiltin(text))
            return id;
        return findInterned(text);
    }

    std::uint32_t intern(const UnicodeString& text)
    {
        if (std::uint32_t id = find(text); id || text.isEmpty())
            return id;
        std::unique_lock lock(m_mutex);
        auto it = m_index.find(text);
        if (it != m_index.end())
            return it->second;
        m_interned.push_back(text);
        const std::uint32_t id = builtinCount() + static_cast<std::uint32_t>(m_interned.size());
        m_index.emplace(text, id);
        return id;
    }

    std::uint32_t findInterned(const UnicodeString& text)
    {
        std::shared_lock lock(m_mutex);
        auto it = m_index.find(text);
        return it == m_index.end() ? 0 : it->second;
    }

    std::uint32_t size()
    {
        std::shared_lock lock(m_mutex);
        return builtinCount() + 1 + static_cast<std::uint32_t>(m_interned.size());
    }

private:
    NameTable()
    {
        static_assert(s_builtinNameCount > 0, "names.txt must not be empty");
        m_builtin.reserve(builtinCount() + 1);
        for (std::uint32_t i = 0; i <= builtinCount(); ++i)
            m_builtin.emplace_back(true, detail::s_builtinNameTexts[i], -1); // read-only alias, no copy
        // At most half the slots taken, so that a text is told in one or two comparisons.
        std::size_t slots = 1;
        while (slots < 2 * (std::size_t(builtinCount()) + 1))
            slots *= 2;
        m_builtinSlots.assign(slots, 0);
        for (std::uint32_t id = 1; id <= builtinCount(); ++id) {
            std::size_t slot = hashOf(m_builtin[id].getBuffer(), m_builtin[id].length()) & (slots - 1);
            while (m_builtinSlots[slot] != 0)
                slot = (slot + 1) & (slots - 1);
            m_builtinSlots[slot] = id;
        }
    }

    // FNV-1a over the code units. Every element name, attribute name and keyword that a document spells is looked
    // up here, and a binary search of the sorted built-in names compared a dozen strings for each.
    static std::size_t hashOf(const char16_t* units, std::int32_t length) noexcept
    {
        std::uint32_t hash = 2166136261u;
        for (std::int32_t i = 0; i < length; ++i)
            hash = (hash ^ units[i]) * 16777619u;
        return hash;
    }

    std::vector<UnicodeString> m_builtin;
    // The ids of the built-in names by the hash of their texts (open addressing; 0 is a free slot).
    std::vector<std::uint32_t> m_builtinSlots;
    std::shared_mutex m_mutex;
    std::deque<UnicodeString> m_interned; // a deque keeps references stable as it grows
    std::unordered_map<UnicodeString, std::uint32_t, TextHash> m_index;
};

} // namespace

const UnicodeString& ZuNameTable::getSharedNameString(ZuName name)
{
    return NameTable::instance().text(name.getID());
}

ZuName ZuNameTable::intern(const UnicodeString& text)
{
    return ZuName(NameTable::instance().intern(text));
}

ZuName ZuNameTable::find(const UnicodeString& text)
{
    return ZuName(NameTable::instance().find(text));
}

std::uint32_t ZuNameTable::getBuiltinCount() noexcept
{
    return detail::s_builtinNameTextCount;
}

std::uint32_t ZuNameTable::size()
{
    return NameTable::instance().size();
}

ZuName::ZuName(const UnicodeString& text) : m_id(ZuNameTable::intern(text).getID()) {}

ZuName::ZuName(const char16_t* text) : ZuName(UnicodeString(text)) {}

ZuName::ZuName(const ZuValue& value) : m_id(value.getNameValue().getID()) {}

const UnicodeString& ZuName::toString() const
{
    return ZuNameTable::getSharedNameString(*this);
}

ZuName ZuName::find(const UnicodeString& text)
{
    return ZuNameTable::find(text);
}

ZuName ZuName::generateID(const UnicodeString& prefix)
{
    static std::atomic<std::uint32_t> s_counter{0};
    for (;;) {
        UnicodeString text(prefix);
        text.append(u'-');
        const std::uint32_t n = s_counter.fetch_add(1, std::memory_order_relaxed) + 1;
        text.append(UnicodeString::fromUTF8(std::to_string(n)));
        // A document may already use the text as an id; skip it rather than share it.
        if (ZuNameTable::find(text).isEmpty())
            return ZuNameTable::intern(text);
    }
}

} // namespace ZuCommonNS
