#ifndef N_SHADOWSKINSHAPENODE2_H
#define N_SHADOWSKINSHAPENODE2_H
// A transform node (module "nshadowskinshapenode2") that casts the stencil
// shadow of a skinned mesh posed by the entity's animation mixer. No shadow
// is cast while the render context's int "allowShadow" is 0, nor from 40
// units or more away from the viewer. The shadow mesh's joint indices are
// skeleton joints; it always casts mesh group 0.
#include "anim/nskinshadowcaster.h"
#include "kernel/nref.h"
#include "kernel/nvariable.h"
#include "scene/ntransformnode.h"

class nShadowSkinShapeNode2 : public nTransformNode
{
public:
    // Shadows are cast within this distance of the viewer.
    static constexpr float MaxShadowDistance = 40.0f;

    nShadowSkinShapeNode2();

    // A new mesh gives back the caster held; the next LoadResources takes the new one.
    void SetMesh(const char* name);
    const char* GetMesh() const { return meshName.Get(); }
    void SetAnimMixerVar(const char* varName);
    const char* GetAnimMixerVar() const;
    nSkinShadowCaster* GetShadowCaster() const { return shadowCaster.get_unsafe(); }

    bool LoadResources() override;
    void UnloadResources() override;
    bool HasShadow() const override { return true; }
    bool ApplyShadow(nSceneServer*) override { return true; }
    bool RenderShadow(nSceneServer* sceneServer, nRenderContext* renderContext, const matrix44& modelMatrix) override;
    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~nShadowSkinShapeNode2() override;

private:
    void ReleaseCaster();
    bool IsShadowAllowed(const nRenderContext* renderContext) const;

    nString meshName;
    int groupIndex = 0;
    nRef<nSkinShadowCaster> shadowCaster;
    nVariable::Handle animMixerVar = nVariable::InvalidHandle;
    nVariable::Handle allowShadowVar;
};

bool nshadowskinshapenode2_init(nClass* cl, nKernelServer* ks);

#endif
