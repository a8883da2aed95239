// The process-wide table of names.
//
// The built-in names come from platform/common/names/names.txt, one spelling a line, sorted; their ids are their
// line numbers, so finding one is a binary search without a lock. Every other text is interned on first use, under
// a lock, and keeps its id and its text until the process ends. All functions are thread-safe.
#pragma once

#include "common/ZuName.h"

namespace ZuCommonNS {

class ZuNameTable
{
public:
    ZuNameTable() = delete;

    // The text of a name; the empty text for id 0 and for an id that was never given out.
    static const UnicodeString& getSharedNameString(ZuName name);
    static const UnicodeString& getSharedNameString(std::uint32_t id) { return getSharedNameString(ZuName(id)); }

    // The id of a text, interned when new.
    static ZuName intern(const UnicodeString& text);
    // The id of a text already present; the empty name when absent.
    static ZuName find(const UnicodeString& text);

    // Built-in ids are 1 to getBuiltinCount(); interned ones follow.
    static std::uint32_t getBuiltinCount() noexcept;
    static bool isBuiltin(ZuName name) noexcept { return name.getID() >= 1 && name.getID() <= getBuiltinCount(); }
    // Number of ids given out so far, the empty name included.
    static std::uint32_t size();
};

} // namespace ZuCommonNS
