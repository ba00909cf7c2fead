#ifndef ZRV_GO_LIGHT_H
#define ZRV_GO_LIGHT_H
// A light: an engine light node in the scene at the light's transform, with
// the colours of its light block. Frozen levels keep updating their lights.
#include "ZRV_GO_GameObject.h"
#include "scene/nrendercontext.h"
#include "math/vector4.h"

class nLightNode;

class ZRV_GO_Light : public ZRV_GO_GameObject
{
public:
    enum COLOUR { AMBIENT, DIFFUSE, SPECULAR };

    ZRV_GO_Light();

    void update(double time, double frame_time, int frame_number) override;
    void init(ZRV_PRM_Creator* creator) override;
    void pushTransformToAgents() override;
    ZRV_PRM_Creator* createCreator() override;
    int getType() const override { return LIGHT; }

    void setColour(COLOUR which, const vector4& colour);
    vector4 getColour(COLOUR which) const;

protected:
    ~ZRV_GO_Light() override;

private:
    nRenderContext m_render_context;
    nRef<nLightNode> m_ref_light_node;
};

bool zrvgolight_init(nClass* cl, nKernelServer* ks);

#endif
