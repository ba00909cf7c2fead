#ifndef ZRV_PHY_SERVER_H
#define ZRV_PHY_SERVER_H
// The physics server: steps the level's physics space.
#include "kernel/nroot.h"

class ZRV_PHY_Server : public nRoot
{
public:
    ZRV_PHY_Server();
    static ZRV_PHY_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void close();
    bool isOpen() const { return m_b_open; }

protected:
    ~ZRV_PHY_Server() override;

private:
    static ZRV_PHY_Server* m_ptr_singleton;
    bool m_b_open = false;
};

bool zrvphyserver_init(nClass* cl, nKernelServer* ks);

#endif
