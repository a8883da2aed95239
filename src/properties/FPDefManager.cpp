#include "properties/FPDefManager.h"

#include "common/ZuNameTable.h"
#include "common/ZuParser.h"
#include "properties/FPName.h"

#include <algorithm>

namespace GyrEngine {

using namespace FPNameHelper;
using ZuCommonNS::ZuNameTable;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuTokenizer;

namespace {

// The kinds a lookup falls back on when its own kind has no record of the name: a plain XSL-FO name finds the
// common and the kind-7 records, a plain CSS name every kind that CSS writes plainly, an extension name the
// records that the extension prefix reaches in its vocabulary.
struct FallbackChain
{
    std::int32_t kinds[4];
    int count;
};

constexpr FallbackChain s_fallbacks[FP_TYPE_COUNT] = {
    {{}, 0},                                                             // common
    {{FP_COMMON, FP_FO_STANDARD}, 2},                                    // fo
    {{FP_COMMON, FP_CSS_STANDARD, FP_FO_STANDARD, FP_CSS_EXTENSION}, 4}, // css
    {{}, 0},                                                             // extension
    {{FP_EXTENSION, FP_CSS_STANDARD}, 2},                                // fo extension
    {{FP_EXTENSION, FP_FO_STANDARD}, 2},                                 // css extension
    {{}, 0},
    {{}, 0},
    {{}, 0},
    {{}, 0},
};

// The parse mode of an initial value: colours only where the property takes them, numbers only where it takes
// some typed value, otherwise names and strings ("1" for format stays text).
int initialValueParseMode(const FPDef& def)
{
    if (!def.has(FPF_TYPED_MASK))
        return ZuParser::textOnly;
    return def.has(FPF_COLOR) ? ZuParser::numbersAndColors : ZuParser::numbersOnly;
}

// Built at library load, so that the first formatter finds the table ready.
[[maybe_unused]] const FPDefManager& s_builtAtLoad = FPDefManager::get();

} // namespace

bool FPDefManager::KeywordList::contains(ZuName keyword) const noexcept
{
    const ZuName* begin = names.get();
    const ZuName* end = begin + count;
    return std::find(begin, end, keyword) != end;
}

FPDefManager& FPDefManager::get()
{
    static FPDefManager s_fpdefManager;
    return s_fpdefManager;
}

FPDefManager::FPDefManager()
    : m_denseBound(ZuNameTable::getBuiltinCount() + 1),
      m_dense(static_cast<std::size_t>(FP_TYPE_COUNT) * m_denseBound, 0), m_initialValues(s_fpdefCount),
      m_enumTokenLists(s_fpdefCount)
{
    // Record 0 is the empty definition: it is never found by name.
    for (std::uint32_t index = 1; index < s_fpdefCount; ++index) {
        const FPDef& def = s_fpdefs[index];
        const std::uint32_t id = def.name.getID();
        if (id < m_denseBound) {
            std::uint32_t& entry = m_dense[static_cast<std::size_t>(def.type) * m_denseBound + id];
            if (entry == 0)
                entry = index;
        } else {
            m_nameIndexMap.emplace(std::make_pair(id, def.type), index);
        }
        if (def.initialValue && *def.initialValue)
            m_initialValues[index] = parseInitialValue(def);
        makeupEnumTokenList(index, def.enumTokens);
    }
}

ZuValue FPDefManager::parseInitialValue(const FPDef& def) const
{
    const UnicodeString text(def.initialValue, -1, US_INV);
    return ZuParser::parse(text, initialValueParseMode(def), ZuTokenizer::xsl);
}

void FPDefManager::makeupEnumTokenList(std::uint32_t index, const char* text)
{
    KeywordList& list = m_enumTokenLists[index];
    list = KeywordList();
    if (!text)
        return;
    std::uint32_t count = 0;
    for (const char* p = text; *p;) {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        ++count;
        while (*p && *p != ' ')
            ++p;
    }
    if (count == 0)
        return;
    list.names = std::make_unique<ZuName[]>(count);
    list.count = count;
    std::uint32_t filled = 0;
    for (const char* p = text; *p;) {
        while (*p == ' ')
            ++p;
        const char* start = p;
        while (*p && *p != ' ')
            ++p;
        if (p != start)
            list.names[filled++] = ZuName(UnicodeString(start, static_cast<std::int32_t>(p - start), US_INV));
    }
}

std::uint32_t FPDefManager::lookup(ZuName name, std::int32_t type) const noexcept
{
    const std::uint32_t id = name.getID();
    if (id < m_denseBound)
        return m_dense[static_cast<std::size_t>(type) * m_denseBound + id];
    if (m_nameIndexMap.empty())
        return 0;
    auto found = m_nameIndexMap.find(std::make_pair(id, type));
    return found == m_nameIndexMap.end() ? 0 : found->second;
}

std::uint32_t FPDefManager::getIndexFromName(ZuName name, FPType type) const noexcept
{
    if (type < 0 || type >= FP_TYPE_COUNT)
        return 0;
    if (std::uint32_t index = lookup(name, type))
        return index;
    const FallbackChain& chain = s_fallbacks[type];
    for (int i = 0; i < chain.count; ++i) {
        if (std::uint32_t index = lookup(name, chain.kinds[i]))
            return index;
    }
    return 0;
}

const ZuValue& FPDefManager::getInitialValue(std::uint32_t index) const noexcept
{
    return index < m_initialValues.size() ? m_initialValues[index] : ZuValue::NULL_VALUE;
}

const FPDefManager::KeywordList* FPDefManager::getKeywordList(std::uint32_t index) const noexcept
{
    if (index >= m_enumTokenLists.size() || m_enumTokenLists[index].count == 0)
        return nullptr;
    return &m_enumTokenLists[index];
}

void FPDefManager::cleanup()
{
    for (ZuValue& value : m_initialValues)
        value = ZuValue::NULL_VALUE;
    for (KeywordList& list : m_enumTokenLists)
        list = KeywordList();
}

void FPName::cleanup()
{
    FPDefManager::get().cleanup();
}

} // namespace GyrEngine
