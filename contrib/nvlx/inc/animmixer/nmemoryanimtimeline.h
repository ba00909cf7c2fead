#ifndef N_MEMORYANIMTIMELINE_H
#define N_MEMORYANIMTIMELINE_H
// A timeline (module "nmemoryanimtimeline") that plays one group of an
// animation file held in memory by the animation server: the animation
// name is the file, the animation state the group. The timeline's bone
// count must match the group's (three curves per bone).
#include "animmixer/nanimtimeline.h"
#include "anim/nanimationserver.h"
#include "anim/nmemoryanimation.h"
#include "kernel/nautoref.h"

class nMemoryAnimTimeline : public nAnimTimeline
{
public:
    nMemoryAnimTimeline();

    void SetAnim(const char* name) { SetAnimName(name); }
    // The loaded animation, or null.
    nMemoryAnimation* GetAnimation() const { return refAnim.get_unsafe(); }

    void Sample(vector4* poseBuffer) override;
    bool Refresh() override;
    bool HasPose() override;
    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~nMemoryAnimTimeline() override;

private:
    bool LoadAnimation();
    void TakeGroup();
    void ReleaseAnimation();

    nAutoRef<nAnimationServer> animServer;
    nRef<nMemoryAnimation> refAnim;
};

bool nmemoryanimtimeline_init(nClass* cl, nKernelServer* ks);

#endif
