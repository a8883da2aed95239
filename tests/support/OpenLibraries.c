// Opens each library named on the command line with dlopen, as a host that loads the engine only when it needs it (a
// plug-in, a binding of a script language) does: this program is linked with none of them, so the loader must find
// room for their thread-local blocks among what it keeps for libraries opened after the start. A host that opened
// other such libraries before has less of that room left, so each library's block must also stay within the limit
// given first. Exits 1, saying why, at the first library that cannot be opened or whose block is larger.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct Block
{
    const char* library; // the name the loader gave the library
    size_t size;
};

static int findBlock(struct dl_phdr_info* info, size_t infoSize, void* data)
{
    (void)infoSize;
    struct Block* block = data;
    if (strcmp(info->dlpi_name, block->library) != 0)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_TLS)
            block->size = info->dlpi_phdr[i].p_memsz;
    return 1;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s LIMIT LIBRARY...\n", argv[0]);
        return 2;
    }
    const size_t limit = strtoul(argv[1], NULL, 10);
    for (int i = 2; i < argc; ++i) {
        void* library = dlopen(argv[i], RTLD_NOW | RTLD_LOCAL);
        struct link_map* map = NULL;
        if (!library || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0) {
            fprintf(stderr, "%s\n", dlerror());
            return 1;
        }
        struct Block block = {map->l_name, 0};
        dl_iterate_phdr(findBlock, &block);
        if (block.size > limit) {
            fprintf(stderr, "%s: a thread-local block of %zu bytes, more than %zu\n", argv[i], block.size, limit);
            return 1;
        }
    }
    return 0;
}
