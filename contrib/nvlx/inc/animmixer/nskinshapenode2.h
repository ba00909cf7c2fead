#ifndef N_SKINSHAPENODE2_H
#define N_SKINSHAPENODE2_H
// A shape node (module "nskinshapenode2") that draws a skinned mesh with the
// joints of the animation mixer its entity carries in the render context,
// under the variable the model names (setanimmixervar, "animmixer" in the
// game). The mesh is drawn fragment by fragment: each fragment is a mesh
// group with the joint palette its vertices' joint indices refer to. Every
// node draws through one shared skin renderer.
#include "animmixer/nanimmixer.h"
#include "anim/ncharfragment.h"
#include "anim/ncharskinrenderer.h"
#include "anim/ncharskintarget.h"
#include "kernel/narray.h"
#include "kernel/nvariable.h"
#include "scene/nshapenode.h"

class nRenderContext;

class nSkinShapeNode2 : public nShapeNode, public nCharSkinTarget
{
public:
    nSkinShapeNode2();

    void SetAnimMixerVar(const char* varName);
    // Empty until set.
    const char* GetAnimMixerVar() const;
    nVariable::Handle GetAnimMixerVarHandle() const { return animMixerVar; }

    void BeginFragments(int num);
    void SetFragGroupIndex(int fragment, int group) { fragments[fragment].SetMeshGroupIndex(group); }
    int GetFragGroupIndex(int fragment) const { return fragments[fragment].GetMeshGroupIndex(); }
    void BeginJointPalette(int fragment, int num) { fragments[fragment].GetJointPalette().SetNumJoints(num); }
    // Slots first .. first + 7 take the eight joints while they lie inside the palette.
    void SetJointIndices(int fragment, int firstSlot, const int joints[8]);
    void EndJointPalette(int fragment) { n_assert(fragment >= 0 && fragment < GetNumFragments()); }
    int GetNumFragments() const { return fragments.Size(); }
    int GetJointPaletteSize(int fragment) const { return fragments[fragment].GetJointPalette().GetNumJoints(); }
    int GetJointIndex(int fragment, int slot) const;

    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext) override;
    bool DrawSkinGroup(int meshGroupIndex, const matrix44* matrices, int numMatrices) override;
    bool SaveCmds(nPersistServer* ps) override;

    // The renderer all skin nodes share.
    static nCharSkinRenderer& GetSkinRenderer();
    // The mixer the render context carries under the variable; null when it
    // carries none. A variable that holds no object, or a null one, is fatal.
    static nAnimMixer* FindAnimMixer(nRenderContext* renderContext, nVariable::Handle var);

protected:
    ~nSkinShapeNode2() override = default;

private:
    nVariable::Handle animMixerVar = nVariable::InvalidHandle;
    nArray<nCharFragment> fragments;
    nRenderContext* drawingContext = nullptr;
};

bool nskinshapenode2_init(nClass* cl, nKernelServer* ks);

#endif
