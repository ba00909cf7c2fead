#ifndef ZRV_VIS_SERVER_H
#define ZRV_VIS_SERVER_H
// The visibility server: renders the level's visual space.
#include "kernel/nroot.h"

class ZRV_VIS_Server : public nRoot
{
public:
    ZRV_VIS_Server();
    static ZRV_VIS_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void close();
    bool isOpen() const { return m_b_open; }

protected:
    ~ZRV_VIS_Server() override;

private:
    static ZRV_VIS_Server* m_ptr_singleton;
    bool m_b_open = false;
};

bool zrvvisserver_init(nClass* cl, nKernelServer* ks);

#endif
