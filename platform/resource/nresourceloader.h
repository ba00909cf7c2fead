#ifndef N_RESOURCELOADER_H
#define N_RESOURCELOADER_H
// An object that fills resources that name it (by path) in place of a file.
#include "kernel/nroot.h"

class nResource;

class nResourceLoader : public nRoot
{
public:
    // Fills the calling resource for the given name; true on success.
    virtual bool Load(const char* resourceName, nResource* callingResource);
};

#endif
