/*
 * Default loader that fills nothing: it logs the request and fails, so a useful loader overrides
 * Load.
 */
#include "resource/nresourceloader.h"
#include "resource/nresource.h"
#include "kernel/nlog.h"

bool nResourceLoader::Load(const char* resourceName, nResource*)
{
    n_printf("nResourceLoader: '%s' has no way to load '%s'\n", GetFullName().Get(), resourceName);
    return false;
}
