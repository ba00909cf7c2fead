#ifndef ZRV_PRM_COMPOSITE_H
#define ZRV_PRM_COMPOSITE_H
// A parameter block whose children are component blocks, found by slot. The
// original (a creator's prototype) answers for the slots a composite lacks.
#include "ZRV_PRM_Parameters.h"

class ZRV_PRM_MultiObject;

class ZRV_PRM_Composite : public ZRV_PRM_Parameters
{
public:
    // Component slots; the numbering is shared by the whole game.
    enum COMPONENT
    {
        C_VISUAL, C_COLLISION, C_BODY, C_SOUND, C_ACTOR, C_ROLE, C_INTELLIGENCE, C_SCRIPT,
        C_CAMERA, C_GUN, C_PROJECTILE, C_EXPLOSION, C_LIGHT, C_GATE, C_TRIGGER,
        NUMBER_COMPONENTS
    };

    ZRV_PRM_Composite();

    // Module name of a slot's block class ("zrvprmvisual" ...).
    static const char* getComponentClass(int slot);

    void setComponent(int slot, ZRV_PRM_Parameters* block);
    bool hasComponent(int slot) const;
    ZRV_PRM_Parameters* getComponent(int slot) const;

    ZRV_PRM_Parameters* getVisualParams() const { return getComponent(C_VISUAL); }
    ZRV_PRM_Parameters* getCollisionParams() const { return getComponent(C_COLLISION); }
    ZRV_PRM_Parameters* getBodyParams() const { return getComponent(C_BODY); }
    ZRV_PRM_Parameters* getSoundParams() const { return getComponent(C_SOUND); }
    ZRV_PRM_Parameters* getActorParams() const { return getComponent(C_ACTOR); }
    ZRV_PRM_Parameters* getRoleParams() const { return getComponent(C_ROLE); }
    ZRV_PRM_Parameters* getAIParams() const { return getComponent(C_INTELLIGENCE); }
    ZRV_PRM_Parameters* getScriptParams() const { return getComponent(C_SCRIPT); }
    ZRV_PRM_Parameters* getCameraParams() const { return getComponent(C_CAMERA); }
    ZRV_PRM_Parameters* getGunParams() const { return getComponent(C_GUN); }
    ZRV_PRM_Parameters* getProjectileParams() const { return getComponent(C_PROJECTILE); }
    ZRV_PRM_Parameters* getExplosionParams() const { return getComponent(C_EXPLOSION); }
    ZRV_PRM_Parameters* getLightParams() const { return getComponent(C_LIGHT); }
    ZRV_PRM_Parameters* getGateParams() const { return getComponent(C_GATE); }
    ZRV_PRM_Parameters* getTriggerParams() const { return getComponent(C_TRIGGER); }
    bool hasVisualParams() const { return hasComponent(C_VISUAL); }
    bool hasCollisionParams() const { return hasComponent(C_COLLISION); }
    bool hasSoundParams() const { return hasComponent(C_SOUND); }
    bool hasRoleParams() const { return hasComponent(C_ROLE); }
    bool hasAIParams() const { return hasComponent(C_INTELLIGENCE); }
    bool hasScriptParams() const { return hasComponent(C_SCRIPT); }

    // The visual block as a multi-object, or null when it is none.
    ZRV_PRM_MultiObject* getMultiObjectVisual() const;

    bool init() override;
    void clear() override;

protected:
    ~ZRV_PRM_Composite() override = default;

private:
    // The original when it is a composite too.
    const ZRV_PRM_Composite* getOriginalComposite() const;
    void mapChildren();

    nArray<nRef<ZRV_PRM_Parameters>> m_arr_components;
    int8_t m_components[NUMBER_COMPONENTS];
};

bool zrvprmcomposite_init(nClass* cl, nKernelServer* ks);

#endif
