/*
 * Each node stores its neighbours and its list, so it can unlink itself without a search, and does
 * so when destroyed.
 */
#ifndef N_NODE_H
#define N_NODE_H
// Node of an intrusive doubly linked list, with a user pointer.
class nList;

class nNode
{
public:
    nNode() = default;
    explicit nNode(void* ptr) : userPtr(ptr) {}
    ~nNode() { Remove(); }
    nNode(const nNode&) = delete;
    nNode& operator=(const nNode&) = delete;

    nNode* GetSucc() const;
    nNode* GetPred() const;
    bool IsLinked() const { return list != nullptr; }
    void Remove();
    void SetPtr(void* ptr) { userPtr = ptr; }
    void* GetPtr() const { return userPtr; }

private:
    friend class nList;
    nNode* succ = nullptr;
    nNode* pred = nullptr;
    // Null while unlinked; Remove needs it to move the list's head or tail.
    nList* list = nullptr;
    void* userPtr = nullptr;
};

#endif
