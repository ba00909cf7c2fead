#ifndef ZRV_PRM_COLLISION_H
#define ZRV_PRM_COLLISION_H
// The collision block: the envelope of a game object (sphere, box, capsule,
// cylinder, polygon soup or plane) with an optional offset from its origin.
// A block with child blocks is a container: its children are the envelope.
// A polygon soup registers its mesh in the ODE server's tri-mesh registry.
#include "ZRV_PRM_Parameters.h"
#include "math/quaternion.h"
#include "math/vector3.h"
#include "math/vector4.h"

class ZRV_PRM_Collision : public ZRV_PRM_Parameters
{
public:
    enum TYPE
    {
        SPHERE = 1,
        BOX = 2,
        CAPSULE = 3,
        CYLINDER = 4,
        POLYGONSOUP = 5,
        PLANE = 6,
    };

    ZRV_PRM_Collision() = default;

    bool init() override;
    bool load() override;
    void clear() override;
    int getLoadStepsNumber() override;
    void setReferenced(bool referenced) override;
    int getDescriptor() const override { return D_CONTAINER; }
    // Pick geoms without debug shapes; with place, at the envelope's offset.
    bool createPickGeoms(ZRV_Agent* pick_agent, bool place) override;

    // The tri-mesh id of a mesh file name: "meshes:levels/hall.n3d2" gives "levels_hall".
    static ZRV_DT_String makeMeshId(const ZRV_DT_String& mesh);

    int getType() const { return m_i_type; }
    float getRadius() const { return m_f_radius; }
    float getLength() const { return m_v_lengths.x; }
    const vector3& getLengths() const { return m_v_lengths; }
    const vector3& getOffsetPosition() const { return m_v_position; }
    const quaternion& getOffsetRotation() const { return m_q_rotation; }
    const vector4& getPlane() const { return m_v_plane; }
    bool hasOffset() const { return m_b_has_offset; }
    const ZRV_DT_String& getMesh() const { return m_str_mesh; }
    // With recursive: also true when any child block carries the flag.
    bool testFlag(bool recursive) const;

    void setRadius(float radius) { m_f_radius = radius; }
    void setLength(float length) { m_v_lengths.x = length; }
    void setLengths(const vector3& lengths) { m_v_lengths = lengths; }
    // The offset setters recompute hasOffset.
    void setOffsetPosition(const vector3& position);
    void setOffsetRotation(const quaternion& rotation);

protected:
    ~ZRV_PRM_Collision() override;

private:
    bool parseType();
    // A polygon soup with its mesh file: the one block that loads a tri-mesh.
    bool holdsMesh() const;
    void readOffset();
    void updateOffsetFlag();
    void resetMembers();
    // Gives one reference on the tri-mesh of the id back; deletes it at zero.
    static void releaseTriMesh(const ZRV_DT_String& id);

    int m_i_type = SPHERE;
    vector3 m_v_position;
    vector3 m_v_angles;
    quaternion m_q_rotation;
    ZRV_DT_String m_str_mesh;
    float m_f_radius = 1.0f;
    vector3 m_v_lengths{1.0f, 1.0f, 1.0f};
    vector4 m_v_plane{0.0f, 1.0f, 0.0f, 0.0f};
    ZRV_DT_String m_str_referenced_mesh;
    bool m_b_has_offset = false;
    bool m_b_transparent = false;
};

bool zrvprmcollision_init(nClass* cl, nKernelServer* ks);

#endif
