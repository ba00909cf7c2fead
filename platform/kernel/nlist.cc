/*
 * Rewrites the pointers held in the nodes themselves, so linking allocates nothing and a node sits
 * in at most one list. Adding and taking both go through the node's Remove, which keeps the repair
 * of neighbours and list ends in one place.
 */
#include "kernel/nlist.h"
#include "kernel/nlog.h"

nNode* nNode::GetSucc() const { return succ; }
nNode* nNode::GetPred() const { return pred; }

void nNode::Remove()
{
    // An unlinked node returns here, so the add methods and the node's destructor can call this
    // unconditionally.
    if (!list)
        return;
    if (pred) pred->succ = succ; else list->head = succ;
    if (succ) succ->pred = pred; else list->tail = pred;
    succ = pred = nullptr;
    list = nullptr;
}

nList::~nList()
{
    if (head)
        n_assert_failed("0 == this->head->succ", __FILE__, __LINE__, nullptr);
}

void nList::AddHead(nNode* node)
{
    node->Remove();
    node->list = this;
    node->succ = head;
    if (head) head->pred = node; else tail = node;
    head = node;
}

void nList::AddTail(nNode* node)
{
    node->Remove();
    node->list = this;
    node->pred = tail;
    if (tail) tail->succ = node; else head = node;
    tail = node;
}

nNode* nList::RemHead()
{
    nNode* node = head;
    if (node) node->Remove();
    return node;
}

nNode* nList::RemTail()
{
    nNode* node = tail;
    if (node) node->Remove();
    return node;
}
