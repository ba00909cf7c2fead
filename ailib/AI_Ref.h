#ifndef AI_REF_H
#define AI_REF_H
// Weak reference to an AI_RefObject: never keeps its target alive and turns
// empty when the target dies.
#include "kernel/nnode.h"

class AI_RefObject;

class AI_Ref
{
public:
    AI_Ref() : m_node(this) {}
    ~AI_Ref() { invalidate(); }
    AI_Ref(const AI_Ref&) = delete;
    AI_Ref& operator=(const AI_Ref&) = delete;

    void set(AI_RefObject* target);
    void invalidate();

    AI_RefObject* get() const { return m_ptr_target; }
    template <class T> T* getAs() const { return static_cast<T*>(m_ptr_target); }
    bool isValid() const { return m_ptr_target != nullptr; }

private:
    nNode m_node;
    AI_RefObject* m_ptr_target = nullptr;
};

#endif
