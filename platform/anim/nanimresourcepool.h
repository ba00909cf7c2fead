#ifndef N_ANIMRESOURCEPOOL_H
#define N_ANIMRESOURCEPOOL_H
// Resources of one kind shared by name. The pool holds no count of its own:
// a resource lives while someone holds it, and the next request after the
// last Release makes a fresh one.
#include "kernel/nref.h"
#include <map>
#include <string>

template <class T> class nAnimResourcePool
{
public:
    // The resource of that name with one more reference, made when missing.
    T* NewResource(const char* name)
    {
        if (T* found = FindResource(name)) {
            found->AddRef();
            return found;
        }
        T* res = new T;
        res->SetName(name);
        entries[name] = res;
        return res;
    }

    // Null when none of that name is alive; adds no reference.
    T* FindResource(const char* name) const
    {
        auto it = entries.find(name);
        return it == entries.end() ? nullptr : it->second.get_unsafe();
    }

private:
    std::map<std::string, nRef<T>> entries;
};

#endif
