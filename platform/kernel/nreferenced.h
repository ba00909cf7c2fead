#ifndef N_REFERENCED_H
#define N_REFERENCED_H
// A reference count plus the engine references that point at the object.
// References hold no count: they read invalid once the object died.

class nRefBase;

class nReferenced
{
public:
    nReferenced() = default;
    nReferenced(const nReferenced&) = delete;
    nReferenced& operator=(const nReferenced&) = delete;

    int AddRef() { return ++refCount; }
    // Drops one reference; destroys the object at zero and answers true then.
    virtual bool Release();
    int GetRefCount() const { return refCount; }

protected:
    virtual ~nReferenced();
    // Clears every engine reference to this object.
    void InvalidateAllRefs();

private:
    friend class nRefBase;
    int refCount = 1;
    nRefBase* refHead = nullptr;
};

// Untyped part of nRef: an intrusive link in its target's reference list.
class nRefBase
{
public:
    nRefBase() = default;
    nRefBase(const nRefBase& other) { Attach(other.target); }
    nRefBase& operator=(const nRefBase& other)
    {
        if (this != &other)
            Attach(other.target);
        return *this;
    }
    ~nRefBase() { Detach(); }
    bool isvalid() const { return target != nullptr; }
    void invalidate() { Detach(); }

protected:
    void Attach(nReferenced* obj);
    void Detach();
    nReferenced* target = nullptr;

private:
    friend class nReferenced;
    nRefBase* next = nullptr;
    nRefBase* prev = nullptr;
};

#endif
