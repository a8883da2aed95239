/*
 * Opens a shared library, finds symbols in it and keeps the loader's message when either step
 * fails.
 */
#include "common/ZuLoadedLibrary.h"

#include <dlfcn.h>

namespace ZuCommonNS {

namespace {

// dlerror hands a message out once and may reuse its memory, so the text is copied at once.
std::string loaderReason()
{
    const char* reason = dlerror();
    return reason ? reason : "";
}

} // namespace

ZuLoadedLibrary::ZuLoadedLibrary(const char* soname) : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        m_failure = loaderReason();
}

void* ZuLoadedLibrary::find(const char* symbol)
{
    if (!m_handle)
        return nullptr;
    void* entry = dlsym(m_handle, symbol);
    if (!entry)
        m_failure = loaderReason();
    return entry;
}

// Pointers obtained from find must not be used after this.
void ZuLoadedLibrary::unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace ZuCommonNS
