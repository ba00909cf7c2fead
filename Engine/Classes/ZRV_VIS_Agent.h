#ifndef ZRV_VIS_AGENT_H
#define ZRV_VIS_AGENT_H
// The visual side of one game object: the render context through which its
// model is drawn, the spatial element through which the visibility server
// finds it, its world box and a local clock for its shaders' "time".
#include "ZRV_Agent.h"
#include "ZRV_VIS_Clock.h"
#include "scene/nrendercontext.h"
#include "math/bbox.h"

class nSpatialElement;
class ZRV_PRM_Visual;
class ZRV_VIS_Space;

class ZRV_VIS_Agent : public ZRV_Agent
{
public:
    ZRV_VIS_Agent();

    // Sets the agent up from the visual block; called once by the space.
    void init();
    // Takes the object's transform, recomputes the world box, moves the element.
    void synchronize() override;
    const bbox3& updateBoundingBox();
    const bbox3& getBoundingBox() const { return m_bbox; }

    // Draws the agent and runs its object's update; nothing while the object is held.
    void render(double time, double frame_time, int frame_id);
    // Draws the agent in its last state while the level is frozen.
    void renderInactive();
    void attach();
    void setRendering(bool rendering) { setFlag(F_RENDERING, rendering); }
    bool isRendering() const { return (m_u_flags & F_RENDERING) != 0; }

    // Starts the local clock, or with start false stops it where it is.
    void startTime(bool start, float duration, bool forward);
    // Advances the local clock and shows it in "time".
    void updateTime();
    bool isTimeRunning() const { return m_clock.isRunning(); }

    // The override of the model's "MatTransparency".
    void setTransparency(float alpha);
    // The override read back, else the model's own value, else 1.0.
    float getTransparency() const;
    // The texture frame ("texindex") that the model's shader shows.
    void setTextureIndex(int index);

    void setSpace(ZRV_VIS_Space* space);
    void setSpatialElement(nSpatialElement* element) { m_ptr_spatial_element = element; }
    nSpatialElement* getSpatialElement() const { return m_ptr_spatial_element; }
    nRenderContext& getRenderContext() { return m_render_context; }
    const nRenderContext& getRenderContext() const { return m_render_context; }

protected:
    ~ZRV_VIS_Agent() override;

private:
    enum FLAG : uint8_t { F_RENDERING = 1, F_GLOBAL_TIME = 2 };
    void setFlag(uint8_t flag, bool on) { m_u_flags = on ? uint8_t(m_u_flags | flag) : uint8_t(m_u_flags & ~flag); }
    ZRV_PRM_Visual* visualParams() const;
    void initVisible(ZRV_PRM_Visual* params);
    void setTimeVariable(float time);

    nRef<ZRV_VIS_Space> m_ref_space;
    nSpatialElement* m_ptr_spatial_element = nullptr;
    nRenderContext m_render_context;
    bbox3 m_bbox;
    ZRV_VIS_Clock m_clock;
    uint8_t m_u_flags = F_GLOBAL_TIME;
};

bool zrvvisagent_init(nClass* cl, nKernelServer* ks);

#endif
