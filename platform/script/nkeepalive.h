#ifndef N_KEEPALIVE_H
#define N_KEEPALIVE_H
// Holds a reference for one scope, so that an object a script deletes while
// it is busy dies only once it is done.
#include "kernel/nreferenced.h"

class nKeepAlive
{
public:
    explicit nKeepAlive(nReferenced* o) : obj(o) { obj->AddRef(); }
    ~nKeepAlive() { obj->Release(); }
    nKeepAlive(const nKeepAlive&) = delete;
    nKeepAlive& operator=(const nKeepAlive&) = delete;

private:
    nReferenced* obj;
};

#endif
