/* A network library with the entry points the fetch binds, whose initialisation fails: a fetch must then report the
 * library's reason, and never begin a transfer. */
#include <stddef.h>

int curl_global_init(long flags)
{
    (void)flags;
    return 2; /* the library's code for a failed initialisation */
}
void* curl_easy_init(void)
{
    return NULL;
}
void curl_easy_cleanup(void* handle)
{
    (void)handle;
}
int curl_easy_setopt(void* handle, int option, ...)
{
    (void)handle, (void)option;
    return 2;
}
int curl_easy_perform(void* handle)
{
    (void)handle;
    return 2;
}
int curl_easy_getinfo(void* handle, int info, ...)
{
    (void)handle, (void)info;
    return 2;
}
const char* curl_easy_strerror(int code)
{
    return code == 2 ? "initialisation refused by this library" : "no transfer";
}
