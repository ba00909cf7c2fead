#ifndef ZRV_PHY_SERVER_H
#define ZRV_PHY_SERVER_H
// The physics server: steps a level's physics space in fixed steps with
// the contacts of each step, hands every moving body's interpolated pose to
// its game object, repairs or removes broken poses, and answers the ray,
// shape and explosion queries of the game.
#include "kernel/nroot.h"
#include "kernel/narray.h"
#include "math/line.h"
#include "math/matrix44.h"
#include "math/vector2.h"
#include <ode/ode.h>

class nOpendeWorld;
class ZRV_GO_GameObject;
class ZRV_PHY_Agent;
class ZRV_PHY_Space;
class ZRV_PRM_Collision;

class ZRV_PHY_Server : public nRoot
{
public:
    // Query modes.
    enum MODE
    {
        INCLUDE_TRANSPARENT = 1,
        COLLECT_ALL = 2,
    };
    // A game object met by a query: the distance from the ray's start, or
    // from the centre of a shape query to its nearest contact point.
    struct Hit
    {
        ZRV_GO_GameObject* object;
        float distance;
    };
    typedef nArray<Hit> HitArray;

    static constexpr float STEP = 0.016f;
    static constexpr int MAX_CONTACTS = 10;

    ZRV_PHY_Server();
    static ZRV_PHY_Server* getInstance() { return m_ptr_singleton; }

    bool open();
    void close();
    bool isOpen() const { return m_b_open; }

    // The per-frame entry: steps the space, then hands the poses on.
    void trigger(ZRV_PHY_Space* space, double frameTime);
    static void nearCallback(void* data, dGeomID o1, dGeomID o2);
    // Drops the contact joints of the last step, before their world goes.
    void emptyContacts();
    ZRV_PRM_Collision* getCapsuleParams() const;
    ZRV_PRM_Collision* getBoxParams() const;
    // Simulated time not shown yet lies in [-STEP, 0) after a frame.
    float getStepAccumulator() const { return m_f_step_accumulator; }

    // ---- queries ----
    void setRay(const line3& line, bool firstContact, bool backfaceCull, bool closestHit);
    ZRV_GO_GameObject* getLineCollision(ZRV_PHY_Space* space, const line3& line, vector3& position, vector3* normal, int mode);
    ZRV_GO_GameObject* getRayCollision(ZRV_PHY_Space* space, const vector3& origin, const vector3& direction,
                                       vector3& position, vector3* normal, int mode);
    ZRV_GO_GameObject* getMouseRayCollision(ZRV_PHY_Space* space, const vector2& mouse, vector3& position, int mode);
    // Appends every hit along the segment; the array is not emptied first.
    int getLineCollisions(ZRV_PHY_Space* space, const line3& line, HitArray& hits, int mode);
    int getSphereCollisions(ZRV_PHY_Space* space, const vector3& centre, float radius, HitArray& hits);
    int getBoxCollisions(ZRV_PHY_Space* space, const matrix44& transform, const vector3& lengths, HitArray& hits);
    // The capsule's axis is its local z; the length is without the caps.
    int getCapsuleCollisions(ZRV_PHY_Space* space, const matrix44& transform, float radius, float length, HitArray& hits);
    void applyExplosion(ZRV_PHY_Space* space, const vector3& centre, float radius, float impulse, HitArray& hits);
    // The line through the mouse position from the near to the far plane of
    // the current camera; untouched without a perspective camera.
    void getMouseRay(float x, float y, line3& line);

    // The agent a geom belongs to: its body's data, else its own.
    static ZRV_PHY_Agent* getGeomAgent(dGeomID geom);

protected:
    ~ZRV_PHY_Server() override;

private:
    struct ShapeQuery;

    void step(ZRV_PHY_Space* space, double frameTime);
    void showPoses(ZRV_PHY_Space* space);
    void showPose(ZRV_PHY_Agent* agent, float t);
    bool collideContacts(dGeomID o1, dGeomID o2);
    void createContacts(int n, dBodyID b1, dBodyID b2);
    void castRay(ZRV_PHY_Space* space, const line3& line);
    int collideShape(ZRV_PHY_Space* space, dGeomID geom, const vector3& centre, HitArray& hits);
    static void rayCallback(void* data, dGeomID o1, dGeomID o2);
    static void shapeCallback(void* data, dGeomID o1, dGeomID o2);
    static ZRV_GO_GameObject* getGeomObject(dGeomID geom);

    static ZRV_PHY_Server* m_ptr_singleton;
    bool m_b_open = false;
    dJointGroupID m_contact_group = nullptr;
    dContact m_arr_contacts[MAX_CONTACTS];
    nOpendeWorld* m_ptr_world = nullptr;
    float m_f_step_accumulator = 0.0f;
    int m_i_query_mode = 0;
    HitArray* m_ptr_query_result = nullptr;
    dGeomID m_query_ray = nullptr;
    nRef<ZRV_PRM_Collision> m_ref_capsule_params;
    nRef<ZRV_PRM_Collision> m_ref_box_params;
};

bool zrvphyserver_init(nClass* cl, nKernelServer* ks);

#endif
