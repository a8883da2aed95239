#include "common/ZuNameTable.h"

#include "common/ZuNames.h"
#include "common/ZuValue.h"

#include <atomic>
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
        // names.txt is sorted by byte value; for the ASCII spellings it holds, that is UTF-16 code unit order.
        std::uint32_t low = 1, high = builtinCount();
        while (low <= high) {
            const std::uint32_t mid = low + (high - low) / 2;
            const int8_t order = text.compare(m_builtin[mid]);
            if (order == 0)
                return mid;
            if (order < 0)
                high = mid - 1;
            else
                low = mid + 1;
        }
        return 0;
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
    }

    std::vector<UnicodeString> m_builtin;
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
