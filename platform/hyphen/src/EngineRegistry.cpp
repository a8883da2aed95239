/*
 * Finds the pattern file that serves a language key and keeps one engine for each such file,
 * loaded on the first request for it. A request runs from engine() through findFile(), which lists
 * the folders once, parses the key and lets resolve() rank the files; the answer is kept even when
 * no file was found. Engines and load failures stay in slots that are not removed, so a returned
 * engine pointer lasts as long as the registry. Listing, lookup and loading all happen under
 * m_lock.
 */
#include "EngineRegistry.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace GyrHyphen {

namespace fs = std::filesystem;

namespace {

// Only `text` is folded, and only its ASCII letters, so `end` must be given in lower case.
bool endsWithIgnoringCase(std::string_view text, std::string_view end)
{
    if (text.size() < end.size())
        return false;
    text.remove_prefix(text.size() - end.size());
    for (size_t i = 0; i < end.size(); ++i) {
        char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != end[i])
            return false;
    }
    return true;
}

// "hyph_de_CH.dic" and "hyph-de-CH.dic" both name the patterns of German in Switzerland.
std::optional<LanguageKey> keyOfFileName(std::string_view name)
{
    constexpr std::string_view prefix = "hyph";
    constexpr std::string_view suffix = ".dic";
    // The length check leaves at least one character for the key. "hyph_de_CH.dic" has 14
    // characters, so 14 - 4 - 1 - 4 = 5 of them, from offset 5, are the key "de_CH". The prefix
    // must match in case; the suffix need not.
    if (name.size() <= prefix.size() + 1 + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        (name[prefix.size()] != '_' && name[prefix.size()] != '-') || !endsWithIgnoringCase(name, suffix))
        return std::nullopt;
    LanguageKey key =
        LanguageKey::parse(name.substr(prefix.size() + 1, name.size() - prefix.size() - 1 - suffix.size()));
    if (key.empty())
        return std::nullopt;
    return key;
}

// Gives paths that differ only by links or ".." one spelling, so that they compare equal. A path
// that cannot be resolved stands for itself.
std::string canonical(const std::string& path)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

} // namespace

EngineRegistry::EngineRegistry(std::vector<std::string> folders) : m_folders(std::move(folders)) {}

void EngineRegistry::listFolders()
{
    // Set before the listing, so a folder that cannot be read counts as having no files and is not
    // tried again.
    m_listed = true;
    std::vector<std::string> seen;
    for (const std::string& folder : m_folders) {
        std::string resolved = canonical(folder);
        if (folder.empty() || std::find(seen.begin(), seen.end(), resolved) != seen.end())
            continue;
        seen.push_back(resolved);
        std::vector<std::pair<std::string, PatternFileName>> named;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            std::string name = entry->path().filename().string();
            std::optional<LanguageKey> key = keyOfFileName(name);
            std::error_code typeError;
            if (key && fs::is_regular_file(entry->path(), typeError))
                named.push_back({name, {*key, entry->path().string()}});
        }
        // A directory is listed in no fixed order. Sorting by name makes the last tie-break in
        // resolve() come out the same on each run.
        std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<PatternFileName> files;
        files.reserve(named.size());
        for (auto& [name, file] : named)
            files.push_back(std::move(file));
        m_files.push_back(std::move(files));
    }
}

// Within the first folder that has the language: a file of another script is the last resort; then the country
// asked for beats no country, which beats the language's usual country, which beats any other; then a file that
// names the script beats one that names none; then the first name.
std::optional<std::string> EngineRegistry::resolve(const LanguageKey& key) const
{
    LanguageKey likely = key.likely();
    const std::string& script = key.script.empty() ? likely.script : key.script;
    for (const std::vector<PatternFileName>& files : m_files) {
        const PatternFileName* best = nullptr;
        std::tuple<int, int, int> bestRank;
        for (const PatternFileName& file : files) {
            if (file.key.language != key.language)
                continue;
            const LanguageKey& candidate = file.key;
            int otherScript = !candidate.script.empty() && candidate.script != script ? 1 : 0;
            int country = !key.country.empty() && candidate.country == key.country ? 0
                          : candidate.country.empty()                              ? 1
                          : candidate.country == likely.country                    ? 2
                                                                                   : 3;
            int unnamedScript = candidate.script == script ? 0 : 1;
            // Tuples compare from left to right and the smaller wins; on a tie the earlier name
            // stays. For the key "de", hyph_de_AT.dic ranks (0, 3, 1) and hyph_de_DE.dic (0, 2,
            // 1), so the second is taken although it sorts later.
            std::tuple<int, int, int> rank{otherScript, country, unnamedScript};
            if (!best || rank < bestRank)
                best = &file, bestRank = rank;
        }
        if (best)
            return best->path;
    }
    return std::nullopt;
}

std::optional<std::string> EngineRegistry::findFile(const UnicodeString& key)
{
    ZuCommonNS::ZuScopedLock lock(m_lock);
    if (!m_listed)
        listFolders();
    std::string text;
    key.toUTF8String(text);
    LanguageKey parsed = LanguageKey::parse(text);
    if (parsed.empty())
        return std::nullopt;
    // The normalised text is the map key, so "eng_us" and "en-US" share one entry.
    auto [entry, added] = m_fileOfKey.try_emplace(parsed.text());
    if (added)
        entry->second = resolve(parsed);
    return entry->second;
}

HyphenationEngine* EngineRegistry::engine(const UnicodeString& key, ErrorListener listener, void* context)
{
    ZuCommonNS::ZuScopedLock lock(m_lock);
    // findFile() takes m_lock again, so this call relies on a mutex that its owner may lock twice.
    std::optional<std::string> file = findFile(key);
    if (!file)
        return nullptr;
    // Two paths that lead to one file share its engine.
    Slot*& known = m_slotOfPath[*file];
    bool added = false;
    // std::map does not move its entries, so the slot pointers kept by path stay valid as more
    // files are added.
    if (!known) {
        auto entry = m_slotOfFile.try_emplace(canonical(*file));
        known = &entry.first->second;
        added = entry.second;
    }
    Slot& slot = *known;
    // Only the request that creates the slot loads the file; later ones find the engine or the
    // stored failure.
    if (added) {
        try {
            slot.engine = HyphenationEngine::load(UnicodeString::fromUTF8(*file), listener, context);
        } catch (const ZuError& error) {
            slot.failure = error;
        }
    }
    // A damaged file is reported until a caller with a context (a formatter that queues it) has heard of it.
    if (!slot.engine && !slot.reported && listener) {
        listener(slot.failure, context);
        slot.reported = context != nullptr;
    }
    return slot.engine.get();
}

} // namespace GyrHyphen
