#ifndef N_OBJECTPERSISTENCE_H
#define N_OBJECTPERSISTENCE_H
// What the kernel needs of the persistence server, which lives above it.
class nRoot;
class nString;

class nObjectPersistence
{
public:
    virtual ~nObjectPersistence() = default;
    virtual bool SaveObject(nRoot* obj, const char* path) = 0;
    // Loads an object file as the object at `name`; null on failure, with
    // the reason in `reason` when one is given.
    virtual nRoot* LoadObject(const char* path, const char* name, nString* reason = nullptr) = 0;
};

#endif
