// A shared library loaded when a feature first needs it rather than with the program.
//
// For libraries that most runs never call: linked in, each of them and every library it needs would be loaded and
// have its symbols bound at every start-up. A user binds the few entry points it calls and keeps the instance for the
// life of the process, so that the library stays loaded as one linked in would.
#pragma once

#include <string>

namespace ZuCommonNS {

class ZuLoadedLibrary
{
public:
    // Loads the library of `soname`, its symbols bound at once and kept out of the global scope.
    explicit ZuLoadedLibrary(const char* soname);
    ZuLoadedLibrary(const ZuLoadedLibrary&) = delete;
    ZuLoadedLibrary& operator=(const ZuLoadedLibrary&) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    // The loader's reason why the library, or the last entry point asked for, could not be had.
    const std::string& failure() const { return m_failure; }

    // Sets `function` to the entry point `symbol`; false, with `function` null, where the library has none.
    template <class Function> bool bind(const char* symbol, Function& function)
    {
        function = reinterpret_cast<Function>(find(symbol));
        return function != nullptr;
    }
    // Lets the library go, for a user that found it unfit before calling any of it.
    void unload();

private:
    void* find(const char* symbol);

    void* m_handle = nullptr;
    std::string m_failure;
};

} // namespace ZuCommonNS
