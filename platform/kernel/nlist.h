#ifndef N_LIST_H
#define N_LIST_H
// Intrusive doubly linked list of nNode. Destroying a non-empty list is fatal.
#include "kernel/nnode.h"

class nList
{
public:
    nList() = default;
    ~nList();
    nList(const nList&) = delete;
    nList& operator=(const nList&) = delete;

    bool IsEmpty() const { return head == nullptr; }
    nNode* GetHead() const { return head; }
    nNode* GetTail() const { return tail; }
    void AddHead(nNode* node);
    void AddTail(nNode* node);
    nNode* RemHead();
    nNode* RemTail();

private:
    friend class nNode;
    nNode* head = nullptr;
    nNode* tail = nullptr;
};

#endif
