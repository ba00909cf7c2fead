#ifndef N_SHADOWSERVER_H
#define N_SHADOWSERVER_H
// The shadow server at "/sys/servers/shadow": the switch for the skin
// shadows the renderer draws, on by default.
#include "kernel/nroot.h"

class nShadowServer : public nRoot
{
public:
    nShadowServer();
    static nShadowServer* Instance() { return instance; }
    void SetEnableShadows(bool enable) { enabled = enable; }
    bool GetEnableShadows() const { return enabled; }

protected:
    ~nShadowServer() override;

private:
    static nShadowServer* instance;
    bool enabled = true;
};

#endif
