#ifndef ZRV_PRM_VISUAL_H
#define ZRV_PRM_VISUAL_H
// The visual block: how an object is seen. A visible object has a model
// (whose root's children are the sub-objects of a multi-object), a box
// computed from it, a transparency and a choice of clock for its shaders; an
// occluder is an invisible box that hides what lies behind it.
#include "ZRV_PRM_Parameters.h"
#include "ZRV_PRM_MultiObject.h"
#include "math/bbox.h"

class nSceneNode;

class ZRV_PRM_Visual : public ZRV_PRM_Parameters, public ZRV_PRM_MultiObject
{
public:
    enum TYPE { VISIBLE = 0, OCCLUDER = 1, PORTAL = 2 };

    ZRV_PRM_Visual();

    bool init() override;
    bool load() override;
    void clear() override;
    int getLoadStepsNumber() override;
    void setReferenced(bool referenced) override;
    // A visible model gives a tri-mesh per shape node, an occluder its box.
    bool createPickGeoms(ZRV_Agent* pick_agent, bool flag) override;

    int getType() const { return m_i_type; }
    // The model's root node; fatal before load and for occluders.
    nSceneNode* getRootSceneNode() const;
    // Multi-object: the sub-object under the cursor; else the model's root
    // (null without a model).
    nSceneNode* getCurrentSceneNode() const;
    const bbox3& getBox() const { return m_box; }
    float getTransparency() const { return m_f_transparency; }
    bool isLocalTime() const { return m_b_local_time; }
    bool isGlobalTime() const { return m_b_global_time; }

    // ZRV_PRM_MultiObject
    bool isMultiObject() const override { return m_b_multi_object; }
    void resetCursor() override;
    ZRV_DT_String getCurrentName() const override;
    bool nextSceneNode() override;

protected:
    ~ZRV_PRM_Visual() override;

private:
    bool parseType();
    void parseVisibleKeys();
    // Loads the model file when the block has no model yet; false without one.
    bool obtainModel();
    void loadModelResources();

    int m_i_type = VISIBLE;
    nRef<nSceneNode> m_ref_model;
    nRef<nSceneNode> m_ref_referenced_model;
    nRef<nSceneNode> m_ref_cursor;
    bbox3 m_box;
    float m_f_transparency = -1.0f;
    bool m_b_multi_object = false;
    bool m_b_local_time = false;
    bool m_b_global_time = true;
};

bool zrvprmvisual_init(nClass* cl, nKernelServer* ks);

#endif
