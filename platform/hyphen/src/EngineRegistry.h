// The pattern files of a hyphenator's folders and the engines loaded from them.
//
// The folders are listed once, on first use. A key is resolved to a file in the first folder that has any file
// for its language; the engines are kept by file, so that every key that finds one file shares its engine, and
// a file that failed to load is not read again.
#pragma once

#include "LanguageKey.h"
#include "common/ZuMutex.h"
#include "common/ZuPtr.h"
#include "hyphen/HyphenationDefs.h"
#include "hyphen/HyphenationEngine.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace GyrHyphen {

class EngineRegistry
{
public:
    explicit EngineRegistry(std::vector<std::string> folders);

    // The pattern file that serves the key.
    std::optional<std::string> findFile(const UnicodeString& key);
    HyphenationEngine* engine(const UnicodeString& key, ErrorListener listener, void* context);

private:
    struct PatternFileName
    {
        LanguageKey key;
        std::string path;
    };
    struct Slot
    {
        ZuCommonNS::ZuPtr<HyphenationEngine> engine;
        ZuError failure;
        bool reported = false;
    };

    void listFolders();
    std::optional<std::string> resolve(const LanguageKey& key) const;

    ZuCommonNS::ZuMutex m_lock;
    std::vector<std::string> m_folders;
    bool m_listed = false;
    // Per folder, in search order, its pattern files sorted by name.
    std::vector<std::vector<PatternFileName>> m_files;
    std::map<std::string, std::optional<std::string>> m_fileOfKey;
    std::map<std::string, Slot> m_slotOfFile;
    // The slot of each path as found, so that resolving a path's links, which asks the file system, happens once.
    std::map<std::string, Slot*> m_slotOfPath;
};

} // namespace GyrHyphen
