#ifndef N_OBJECTPERSISTENCE_H
#define N_OBJECTPERSISTENCE_H
// What the kernel needs of the persistence server, which lives above it.
class nRoot;

class nObjectPersistence
{
public:
    virtual ~nObjectPersistence() = default;
    virtual bool SaveObject(nRoot* obj, const char* path) = 0;
    // Loads an object file as the object at `name`; null on failure.
    virtual nRoot* LoadObject(const char* path, const char* name) = 0;
};

#endif
