#ifndef ZRV_RPG_SERVER_H
#define ZRV_RPG_SERVER_H
// The role-playing server: the random source of the role-playing rules.
#include "kernel/nroot.h"
#include "ZRV_DT_Parameter.h"

class ZRV_RPG_Space;

class ZRV_RPG_Server : public nRoot
{
public:
    ZRV_RPG_Server();
    static ZRV_RPG_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void close();
    bool isOpen() const { return m_b_open; }
    // An integer from 1 to n.
    int random(int n) const;
    // The named booleans of the active level's role-playing space.
    void setParam(const ZRV_DT_String& name, const ZRV_DT_Parameter& value);
    const ZRV_DT_Parameter& getParam(const ZRV_DT_String& name) const;
    bool isParam(const ZRV_DT_String& name) const;

protected:
    ~ZRV_RPG_Server() override;

private:
    static ZRV_RPG_Space* activeSpace();

    static ZRV_RPG_Server* m_ptr_singleton;
    bool m_b_open = false;
};

bool zrvrpgserver_init(nClass* cl, nKernelServer* ks);

#endif
