#ifndef ZRV_PCK_SERVER_H
#define ZRV_PCK_SERVER_H
// The pick server: picks game objects along the mouse ray.
#include "kernel/nroot.h"

class ZRV_PCK_Server : public nRoot
{
public:
    ZRV_PCK_Server();
    static ZRV_PCK_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void close();
    bool isOpen() const { return m_b_open; }

protected:
    ~ZRV_PCK_Server() override;

private:
    static ZRV_PCK_Server* m_ptr_singleton;
    bool m_b_open = false;
};

bool zrvpckserver_init(nClass* cl, nKernelServer* ks);

#endif
