#ifndef ZRV_PRM_PROTOTYPE_H
#define ZRV_PRM_PROTOTYPE_H
// One kind of game object: its component blocks and the game-object class
// made for it. A prototype whose first child is a prototype is a group; its
// members are its child prototypes.
#include "ZRV_PRM_Composite.h"

class ZRV_PRM_Prototype : public ZRV_PRM_Composite
{
public:
    ZRV_PRM_Prototype() = default;

    bool init() override;
    bool load() override;
    void clear() override;
    bool isContainer() const override;
    int getDescriptor() const override { return D_CONTAINER; }
    bool createPickGeoms(ZRV_Agent* pick_agent, bool flag) override;

    // A group, or a prototype whose visual block is a multi-object.
    bool isMultiObject() const;
    // Saves the prototype to the file its object name stands for.
    bool saveAsKnownObject();

    // Walk over the members of a group.
    void firstMember();
    ZRV_PRM_Prototype* getMember() const;
    void nextMember();

    // Module name of the game-object class chosen by init.
    const ZRV_DT_String& getClassName() const { return m_str_class; }

    // While set, the prototype holds one extra reference on itself.
    void setKeepAlive(bool keep_alive);
    bool isKeepAlive() const { return m_b_keep_alive; }

    // The group a member belongs to, else the prototype itself.
    static ZRV_PRM_Prototype* getRootPrototype(ZRV_PRM_Prototype* prototype);

protected:
    ~ZRV_PRM_Prototype() override;

private:
    const char* chooseClass() const;

    ZRV_DT_String m_str_class;
    nRef<nRoot> m_ref_member;
    bool m_b_keep_alive = false;
};

bool zrvprmprototype_init(nClass* cl, nKernelServer* ks);

#endif
