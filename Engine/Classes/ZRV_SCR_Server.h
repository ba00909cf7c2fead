#ifndef ZRV_SCR_SERVER_H
#define ZRV_SCR_SERVER_H
// The framework script server: runs the per-object script acts.
#include "kernel/nroot.h"

class ZRV_SCR_Server : public nRoot
{
public:
    ZRV_SCR_Server();
    static ZRV_SCR_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void close();
    bool isOpen() const { return m_b_open; }

protected:
    ~ZRV_SCR_Server() override;

private:
    static ZRV_SCR_Server* m_ptr_singleton;
    bool m_b_open = false;
};

bool zrvscrserver_init(nClass* cl, nKernelServer* ks);

#endif
