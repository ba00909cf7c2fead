/*
 * Turns the parameters of a visual block into a scene model or an occluder box. init() settles the
 * type and builds an occluder's box at once, while a visible block gets its model later through
 * obtainModel(), called by load() or, earlier, by getLoadStepsNumber(). load() then loads the
 * model's resources, computes the box from the node tree and settles the transparency. clear()
 * gives the model back. The cursor methods walk the scene nodes directly under the model's root
 * and need a resetCursor() after the model is there.
 */
#include "ZRV_PRM_Visual.h"
#include "ZRV_Game.h"
#include "ZRV_PCK_Agent.h"
#include "ZRV_Resources.h"
#include "scene/nabstractshadernode.h"
#include <cstring>

static const char* const DEFAULT_MODEL = "models:system/coords.n2";

// Shaders that make a model transparent by themselves.
static const char* const ALPHA_SHADERS[] = {"shaders:zrv_default_alpha.fx", "shaders:zrv_skinned_alpha.fx",
                                            "shaders:zrv_ray_light.fx"};

static nSceneNode* firstSceneChild(nRoot* node)
{
    nRoot* child = node->GetHead();
    // Children of other classes are skipped, which also makes the cast below valid; the result is
    // null when none is left.
    while (child && !child->IsA("nscenenode"))
        child = child->GetSucc();
    return static_cast<nSceneNode*>(child);
}

static nSceneNode* nextSceneSibling(nRoot* node)
{
    nRoot* sibling = node->GetSucc();
    while (sibling && !sibling->IsA("nscenenode"))
        sibling = sibling->GetSucc();
    return static_cast<nSceneNode*>(sibling);
}

// The box of a node in its parent's space: a shape's own box, else the union
// of its children's boxes, which a node without geometry also keeps as its
// local box.
static bbox3 modelBox(nSceneNode* node)
{
    matrix44 m;
    if (node->HasTransform())
        m = static_cast<nTransformNode*>(node)->GetTransform();
    // A shape ends the recursion, so nodes below it do not count towards the box.
    if (node->HasGeometry()) {
        bbox3 box = node->GetLocalBox();
        box.transform(m);
        return box;
    }
    // A node with neither geometry nor scene children gives a zero-size box at its own origin,
    // which still enters its parent's union.
    bbox3 box{vector3(), vector3()};
    if (nSceneNode* child = firstSceneChild(node)) {
        // The first child replaces the zero box instead of extending it. Otherwise the origin
        // would always be included: children spanning 5 to 6 on an axis would give 0 to 6.
        box = modelBox(child);
        for (child = nextSceneSibling(child); child; child = nextSceneSibling(child))
            box.extend(modelBox(child));
    }
    box.transform(m);
    node->SetLocalBox(box);
    return box;
}

// Searches depth first and stops at the first match, so one such shader anywhere in the tree is
// enough. Only the colour pass is looked at.
static bool usesAlphaShader(nSceneNode* node)
{
    if (node->IsA("nabstractshadernode")) {
        const char* shader = static_cast<nAbstractShaderNode*>(node)->GetShader(nAbstractShaderNode::ColorPass);
        for (const char* alpha : ALPHA_SHADERS)
            if (strcmp(shader, alpha) == 0)
                return true;
    }
    for (nSceneNode* child = firstSceneChild(node); child; child = nextSceneSibling(child))
        if (usesAlphaShader(child))
            return true;
    return false;
}

ZRV_PRM_Visual::ZRV_PRM_Visual()
{
    m_box.set(vector3(), vector3());
}

ZRV_PRM_Visual::~ZRV_PRM_Visual()
{
    clear();
}

// Without the key the type stays as it was. The word "portal" is only reported and leaves the type
// alone too, while an unknown word makes init() fail.
bool ZRV_PRM_Visual::parseType()
{
    if (!isParam(P_TYPE))
        return true;
    const ZRV_DT_String& word = getParam(P_TYPE).getString();
    if (word == "visible")
        m_i_type = VISIBLE;
    else if (word == "occluder")
        m_i_type = OCCLUDER;
    else if (word == "portal")
        n_printf("ZRV_PRM_Visual::init() Portals are not supported yet!");
    else {
        n_printf("Unknown visual parameters \"%s\"!\n", word.Get());
        return false;
    }
    return true;
}

void ZRV_PRM_Visual::parseVisibleKeys()
{
    if (isParam(P_MULTIOBJECT))
        m_b_multi_object = getParam(P_MULTIOBJECT).getBool();
    if (isParam(P_STATE)) {
        // Any other word leaves the clock setting unchanged.
        const ZRV_DT_String& word = getParam(P_STATE).getString();
        if (word == "global")
            m_b_global_time = true;
        else if (word == "local")
            m_b_global_time = false;
    }
    if (isParam(P_TRANSPARENCY))
        m_f_transparency = getParam(P_TRANSPARENCY).getFloat();
}

bool ZRV_PRM_Visual::init()
{
    if (!ZRV_PRM_Parameters::init())
        return false;
    if (!parseType())
        return false;
    if (m_i_type == OCCLUDER) {
        // Position is the centre and lengths are full edge lengths: position (0,1,0) with lengths
        // (2,2,4) gives the corners (-1,0,-2) and (1,2,2). With neither key it is a unit cube
        // around the origin.
        const vector3 centre = isParam(P_POSITION) ? getParam(P_POSITION).getVector3() : vector3(0.0f, 0.0f, 0.0f);
        const vector3 size = isParam(P_LENGHTS) ? getParam(P_LENGHTS).getVector3() : vector3(1.0f, 1.0f, 1.0f);
        m_box.set(centre - size * 0.5f, centre + size * 0.5f);
    } else {
        parseVisibleKeys();
    }
    m_b_inited = true;
    return true;
}

// May be called repeatedly: the first success keeps the model, and later calls return at once.
bool ZRV_PRM_Visual::obtainModel()
{
    if (m_ref_model.isvalid())
        return true;
    const ZRV_DT_String name = isParam(P_MODEL) ? getParam(P_MODEL).getString() : ZRV_DT_String(DEFAULT_MODEL);
    nRoot* model = ZRV_Resources::loadModel(name);
    if (!model)
        return false;
    if (!model->IsA("nscenenode")) {
        n_printf("Object '%s' is not of class '%s'.\n", model->GetFullName().Get(), "nscenenode");
        // The message reads the object's name, so it has to come before this release.
        model->Release();
        return false;
    }
    m_ref_model = static_cast<nSceneNode*>(model);
    return true;
}

// The root first, then sub-object by sub-object, so that the loading screen moves on.
void ZRV_PRM_Visual::loadModelResources()
{
    nSceneNode* root = m_ref_model.get();
    root->LoadResources();
    for (nSceneNode* child = firstSceneChild(root); child; child = nextSceneSibling(child)) {
        child->LoadResources();
        // One step for each scene child, the same number that getLoadStepsNumber() adds for this
        // model.
        if (m_b_steps_counted && ZRV_Game::getInstance())
            ZRV_Game::getInstance()->renderLoadingStep(1);
    }
}

bool ZRV_PRM_Visual::load()
{
    n_assert(isInited());
    // A second call does nothing. After a failure the flag is still false, so the next call tries
    // again.
    if (m_b_loaded)
        return true;
    if (m_i_type == VISIBLE) {
        if (!obtainModel())
            return false;
        loadModelResources();
        m_box = modelBox(m_ref_model.get());
        // A negative value means that no transparency was given. With an alpha shader in the model
        // -1 becomes 1, while a value of 0.5 from the block stays 0.5.
        if (m_f_transparency < 0.0f && usesAlphaShader(m_ref_model.get()))
            m_f_transparency = 1.0f;
    }
    m_b_loaded = true;
    return true;
}

int ZRV_PRM_Visual::getLoadStepsNumber()
{
    n_assert(isInited());
    int steps = ZRV_PRM_Parameters::getLoadStepsNumber();
    // Children can only be counted on a real model, so it is fetched here and kept for load().
    // Once loaded, the block adds no steps.
    if (!m_b_loaded && m_i_type == VISIBLE && obtainModel())
        for (nSceneNode* child = firstSceneChild(m_ref_model.get()); child; child = nextSceneSibling(child))
            steps++;
    return steps;
}

void ZRV_PRM_Visual::clear()
{
    // a model obtained only to count loading steps is released as well
    if (m_ref_model.isvalid()) {
        m_ref_model->Release();
        m_ref_model.invalidate();
    }
    m_b_loaded = false;
    if (m_b_inited) {
        m_i_type = VISIBLE;
        m_b_multi_object = false;
        // Back to "not given", so that the next load() can decide from the new model's shaders.
        m_f_transparency = -1.0f;
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}

// Takes an extra reference when the block becomes referenced and drops it when that ends. The
// model is remembered separately, so the release reaches the same object even if clear() has
// dropped m_ref_model in between. The base call comes last because the tests need the old
// m_b_referenced.
void ZRV_PRM_Visual::setReferenced(bool referenced)
{
    if (referenced && !m_b_referenced && m_ref_model.isvalid()) {
        m_ref_referenced_model = m_ref_model.get();
        m_ref_referenced_model->AddRef();
    } else if (!referenced && m_b_referenced && m_ref_referenced_model.isvalid()) {
        m_ref_referenced_model->Release();
        m_ref_referenced_model.invalidate();
    }
    ZRV_PRM_Parameters::setReferenced(referenced);
}

bool ZRV_PRM_Visual::createPickGeoms(ZRV_Agent* pick_agent, bool flag)
{
    if (ZRV_PRM_Parameters::createPickGeoms(pick_agent, flag))
        return true;
    ZRV_PCK_Agent* agent = static_cast<ZRV_PCK_Agent*>(pick_agent);
    if (m_i_type == VISIBLE) {
        agent->addShapeNodes(getRootSceneNode(), false);
        agent->setDebugColor(vector4(1.0f, 1.0f, 1.0f, 0.1f));
        return true;
    }
    if (m_i_type == OCCLUDER) {
        // The box is added by size alone, so its geometry must then be moved to the centre.
        if (ZRV_PCK_GeomRecord* record = agent->addBox(m_box.size(), false))
            record->m_ref_geom->SetPosition(m_box.center());
        agent->setDebugColor(vector4(1.0f, 0.0f, 0.0f, 0.2f));
        return true;
    }
    return false;
}

nSceneNode* ZRV_PRM_Visual::getRootSceneNode() const
{
    return m_ref_model.get();
}

nSceneNode* ZRV_PRM_Visual::getCurrentSceneNode() const
{
    return m_b_multi_object ? m_ref_cursor.get_unsafe() : m_ref_model.get_unsafe();
}

void ZRV_PRM_Visual::resetCursor()
{
    nSceneNode* root = m_ref_model.get_unsafe();
    m_ref_cursor = root ? firstSceneChild(root) : nullptr;
}

ZRV_DT_String ZRV_PRM_Visual::getCurrentName() const
{
    return ZRV_DT_String(m_ref_cursor.isvalid() ? m_ref_cursor->GetName() : "");
}

// At the last sub-object this returns false and the cursor stays there, so a loop should handle
// the current node before it asks for the next.
bool ZRV_PRM_Visual::nextSceneNode()
{
    nSceneNode* next = m_ref_cursor.isvalid() ? nextSceneSibling(m_ref_cursor.get()) : nullptr;
    if (!next)
        return false;
    m_ref_cursor = next;
    return true;
}
