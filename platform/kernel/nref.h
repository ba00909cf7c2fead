#ifndef N_REF_H
#define N_REF_H
// Typed engine reference: reads invalid once its target died, never dangles.
#include "kernel/nreferenced.h"
#include "kernel/nlog.h"

template <class T> class nRef : public nRefBase
{
public:
    nRef() = default;
    nRef(T* obj) { set(obj); }
    nRef& operator=(T* obj) { set(obj); return *this; }
    void set(T* obj) { Attach(static_cast<nReferenced*>(obj)); }
    T* get() const
    {
        if (!target)
            n_error("Null pointer access through nRef!");
        return static_cast<T*>(target);
    }
    // Null instead of fatal when invalid.
    T* get_unsafe() const { return static_cast<T*>(target); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const T* obj) const { return target == static_cast<const nReferenced*>(obj); }
    bool operator!=(const T* obj) const { return !(*this == obj); }
};

#endif
