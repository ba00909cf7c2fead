#ifndef N_AUTOREF_H
#define N_AUTOREF_H
// A reference by path, resolved on first use and again whenever it is empty.
#include "kernel/nkernelserver.h"
#include "kernel/nstring.h"

template <class T> class nAutoRef : public nRef<T>
{
public:
    nAutoRef() = default;
    explicit nAutoRef(const char* p) : path(p) {}
    nAutoRef& operator=(const char* p) { set(p); return *this; }
    void set(const char* p)
    {
        path = p ? p : "";
        this->invalidate();
    }
    const char* getname() const { return path.Get(); }
    // Tries to resolve; never stops the program.
    bool isvalid()
    {
        Resolve();
        return nRef<T>::isvalid();
    }
    // Fatal when no object lives at the path.
    T* get()
    {
        if (!Resolve())
            n_error("nAutoRef: no target object '%s'!\n", path.Get());
        return nRef<T>::get();
    }
    T* operator->() { return get(); }

private:
    bool Resolve()
    {
        if (!nRef<T>::isvalid() && !path.IsEmpty()) {
            if (nRoot* obj = nKernelServer::Instance()->Lookup(path.Get()))
                nRef<T>::set(static_cast<T*>(obj));
        }
        return nRef<T>::isvalid();
    }

    nString path;
};

#endif
