#ifndef ZRV_PRM_RESOURCEREF_H
#define ZRV_PRM_RESOURCEREF_H
// A shared resource that a parameter block loaded: the block's own
// reference, handed out by the loader, and the extra reference the block
// holds while it is referenced.
#include "kernel/nref.h"

template <class T> class ZRV_PRM_ResourceRef
{
public:
    ZRV_PRM_ResourceRef() = default;
    ZRV_PRM_ResourceRef(const ZRV_PRM_ResourceRef&) = delete;
    ZRV_PRM_ResourceRef& operator=(const ZRV_PRM_ResourceRef&) = delete;
    // A block destroyed while referenced gives its extra reference back too.
    ~ZRV_PRM_ResourceRef() { setReferenced(false); }

    // Takes over the loader's reference in place of the one held; false when
    // the loader found nothing.
    bool take(T* resource)
    {
        release();
        m_ref = resource;
        return resource != nullptr;
    }
    bool isvalid() const { return m_ref.isvalid(); }
    // The resource, null when none is loaded.
    T* get() const { return m_ref.get_unsafe(); }

    // Gives the block's own reference back; the extra one stays until
    // setReferenced(false).
    void release() { drop(m_ref); }

    void setReferenced(bool referenced)
    {
        if (!referenced) {
            drop(m_ref_referenced);
        } else if (m_ref.isvalid() && !m_ref_referenced.isvalid()) {
            m_ref_referenced = m_ref.get();
            m_ref_referenced->AddRef();
        }
    }

private:
    static void drop(nRef<T>& ref)
    {
        T* resource = ref.get_unsafe();
        ref.invalidate();
        if (resource)
            resource->Release();
    }

    nRef<T> m_ref;
    nRef<T> m_ref_referenced;
};

#endif
