#ifndef ZRV_TXT_SERVER_H
#define ZRV_TXT_SERVER_H
// The text server: localized texts and the dialogue player.
#include "kernel/nroot.h"

class ZRV_TXT_Server : public nRoot
{
public:
    ZRV_TXT_Server();
    static ZRV_TXT_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void close();
    bool isOpen() const { return m_b_open; }
    // Advances a playing dialogue by the frame time.
    void update(double frameTime);

protected:
    ~ZRV_TXT_Server() override;

private:
    static ZRV_TXT_Server* m_ptr_singleton;
    bool m_b_open = false;
};

bool zrvtxtserver_init(nClass* cl, nKernelServer* ks);

#endif
