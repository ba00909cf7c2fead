#ifndef AI_REFOBJECT_H
#define AI_REFOBJECT_H
// Base of the library's objects: a reference count and the list of weak
// references (AI_Ref) that point at the object.
#include "kernel/nlist.h"

class AI_RefObject
{
public:
    AI_RefObject() = default;
    AI_RefObject(const AI_RefObject&) = delete;
    AI_RefObject& operator=(const AI_RefObject&) = delete;

    // Drops one reference; the last one destroys the object (returns true then).
    virtual bool release();
    // Clears every weak reference that still points here.
    virtual ~AI_RefObject();

    int addRef() { return ++m_i_refCount; }
    int getRefCount() const { return m_i_refCount; }

private:
    friend class AI_Ref;
    nList m_refs;
    int m_i_refCount = 0;
};

#endif
