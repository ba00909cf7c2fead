#ifndef ZRV_AI_SERVER_H
#define ZRV_AI_SERVER_H
// The AI server: runs the active level's AI space every frame.
#include "kernel/nroot.h"
class ZRV_AI_Space;
class ZRV_AI_Server : public nRoot
{
public:
    ZRV_AI_Server();
    static ZRV_AI_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void close();
    bool isOpen() const { return m_b_open; }
    // The per-frame AI step of the space, only while it is active.
    void trigger(ZRV_AI_Space* space, double frameTime);
    // The AI pass: updates the game object of every active agent of an active space.
    void updateGameObjects(ZRV_AI_Space* space, double time, double frameTime, int frameNumber);
protected:
    ~ZRV_AI_Server() override;

private:
    static ZRV_AI_Server* m_ptr_singleton;
    bool m_b_open = false;
};

bool zrvaiserver_init(nClass* cl, nKernelServer* ks);

#endif
