// FPDefManager: the process-wide index of the property-definition table.
//
// Built once, before first use: a dense array addressed by kind and name id for the built-in names, an ordered map
// for any other id, the parsed initial value of every record and its keyword list as name ids. After construction it
// is only read, so any number of threads may resolve names at once. FPName::cleanup releases the parsed values and
// keyword lists; the index stays.
#pragma once

#include "common/ZuValue.h"
#include "properties/FPDef.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuValue;

class FPDefManager
{
public:
    // The keywords of one record, as name ids in the order written.
    struct KeywordList
    {
        std::unique_ptr<ZuName[]> names;
        std::uint32_t count = 0;

        bool contains(ZuName keyword) const noexcept;
    };

    // The one manager, built on first use (and at library load).
    static FPDefManager& get();

    // The record index of (name, kind) with the kind's fall-back chain; 0 when none.
    std::uint32_t getIndexFromName(ZuName name, FPNameHelper::FPType type) const noexcept;

    const ZuValue& getInitialValue(std::uint32_t index) const noexcept;
    const KeywordList* getKeywordList(std::uint32_t index) const noexcept;

    // Splits a keyword text at runs of spaces into the list of that index; no list when it holds no keyword.
    void makeupEnumTokenList(std::uint32_t index, const char* text);
    void cleanup();

    FPDefManager(const FPDefManager&) = delete;
    FPDefManager& operator=(const FPDefManager&) = delete;

private:
    FPDefManager();

    std::uint32_t lookup(ZuName name, std::int32_t type) const noexcept;
    ZuValue parseInitialValue(const FPNameHelper::FPDef& def) const;

    // Name ids below this bound are indexed densely: m_dense[type * m_denseBound + id].
    std::uint32_t m_denseBound = 0;
    std::vector<std::uint32_t> m_dense;
    std::map<std::pair<std::uint32_t, std::int32_t>, std::uint32_t> m_nameIndexMap;

    std::vector<ZuValue> m_initialValues;
    std::vector<KeywordList> m_enumTokenLists;
};

} // namespace GyrEngine
