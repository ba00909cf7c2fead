/*
 * Keeps the pose, links and agents of a live object and converts it from and back into a creator.
 * The setters store pose values and mark the matrix stale, and getTransformation rebuilds it on
 * demand. The pose travels both ways: pushTransformToAgents has the agents synchronize with the
 * object, while takeTransformFromAgent copies one agent's pose and then synchronizes the others.
 * init must run before the methods that need a prototype or level. createCreator writes the pose,
 * the agents' states and a marker for each component whose agent is gone.
 */
#include "ZRV_GO_GameObject.h"
#include "ZRV_Agent.h"
#include "ZRV_LevelBase.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Visual.h"
#include "ZRV_PCK_Agent.h"
#include "ZRV_VIS_Agent.h"
#include "ZRV_Resources.h"
#include "ZRV_Rotation.h"
#include "kernel/nkernelserver.h"
#include <cmath>
#include <cstring>

// Component slot of each agent kind below PICK.
static const int s_agent_components[ZRV_GO_GameObject::PICK] = {
    ZRV_PRM_Composite::C_VISUAL, ZRV_PRM_Composite::C_COLLISION, ZRV_PRM_Composite::C_SOUND,
    ZRV_PRM_Composite::C_INTELLIGENCE, ZRV_PRM_Composite::C_ROLE, ZRV_PRM_Composite::C_SCRIPT,
};

ZRV_GO_GameObject::ZRV_GO_GameObject() : m_v_scale(1.0f, 1.0f, 1.0f)
{
    m_m_matrix.ident();
    // Filling bytes with -1 works because the indices are int8_t; -1 marks a kind without an
    // agent.
    memset(m_agent_index, -1, sizeof(m_agent_index));
}

ZRV_GO_GameObject::~ZRV_GO_GameObject()
{
    // Gives back the reference held on the root prototype.
    setPrototype(nullptr);
}

// ---- pose ----

void ZRV_GO_GameObject::setTranslation(const vector3& translation)
{
    m_v_translation = translation;
    m_b_dirty = true;
}

void ZRV_GO_GameObject::setRotation(const vector3& rotation)
{
    m_v_rotation = rotation;
    m_b_euler = true;
    m_b_dirty = true;
}

void ZRV_GO_GameObject::setQuaternionRotation(const quaternion& rotation)
{
    m_q_rotation = rotation;
    m_b_euler = false;
    m_b_dirty = true;
}

void ZRV_GO_GameObject::setScale(const vector3& scale)
{
    m_v_scale = scale;
    m_b_dirty = true;
}

const matrix44& ZRV_GO_GameObject::getTransformation() const
{
    // Several setter calls between two reads cost a single rebuild.
    if (m_b_dirty) {
        matrix33 rotation;
        if (m_b_euler)
            rotation.set_euler(m_v_rotation);
        else
            rotation.set(m_q_rotation);
        // Scale, then rotation, then translation: with scale 2, no rotation and translation (10,
        // 0, 0), the point (1, 0, 0) lands at 12, not at 22.
        m_m_matrix.ident();
        m_m_matrix.scale(m_v_scale);
        m_m_matrix = m_m_matrix * matrix44(rotation);
        m_m_matrix.translate(m_v_translation);
        m_b_dirty = false;
    }
    return m_m_matrix;
}

void ZRV_GO_GameObject::setTransformation(const matrix44& matrix)
{
    // The rotation is stored in whichever mode the object is in. The scale is not read from the
    // matrix: one scaled by 3, given to an object of scale 1, counts as given until a setter
    // forces a rebuild with scale 1.
    m_v_translation = matrix.pos_component();
    if (m_b_euler)
        m_v_rotation = ZRV_Rotation::matrixToEuler(matrix.get_matrix33());
    else
        m_q_rotation = ZRV_Rotation::matrixToQuaternion(matrix.get_matrix33());
    m_m_matrix = matrix;
    m_b_dirty = false;
}

// ---- links ----

void ZRV_GO_GameObject::setPrototype(ZRV_PRM_Prototype* prototype)
{
    if (m_ref_prototype.isvalid()) {
        // The count is held on the root, not on the linked prototype. The root has to be fetched
        // before the link is cleared, since it is found through that link.
        ZRV_PRM_Prototype* root = getRootPrototype();
        m_ref_prototype.invalidate();
        root->Release();
    }
    if (prototype) {
        m_ref_prototype = prototype;
        getRootPrototype()->AddRef();
    }
}

ZRV_PRM_Prototype* ZRV_GO_GameObject::getPrototype() const
{
    return m_ref_prototype.get_unsafe();
}

ZRV_PRM_Prototype* ZRV_GO_GameObject::getRootPrototype() const
{
    ZRV_PRM_Prototype* prototype = getPrototype();
    return prototype ? ZRV_PRM_Prototype::getRootPrototype(prototype) : nullptr;
}

ZRV_LevelBase* ZRV_GO_GameObject::getLevel() const
{
    return m_ref_level.get_unsafe();
}

// ---- virtual operations ----

void ZRV_GO_GameObject::update(double, double, int)
{
}

bool ZRV_GO_GameObject::enterFrame(int frame_number)
{
    // Only the last frame number is remembered. It starts at -1, so frame 0 passes once and a
    // second call with 0 is refused.
    if (frame_number == m_i_last_frame)
        return false;
    m_i_last_frame = frame_number;
    return true;
}

void ZRV_GO_GameObject::init(ZRV_PRM_Creator* creator)
{
    setPrototype(creator->getInstancePrototype());
    m_ref_level = creator->getLevel();
    setTranslation(creator->getPosition());
    if (creator->hasQuaternionRotation())
        setQuaternionRotation(creator->getQuaternionRotation());
    else
        setRotation(creator->getRotation());
    setScale(creator->getScale());
    // Pushed once at the end, so no agent synchronizes with a half-set pose.
    pushTransformToAgents();
}

void ZRV_GO_GameObject::pushTransformToAgents()
{
    for (int i = 0; i < m_arr_agents.Size(); i++)
        if (m_arr_agents[i].isvalid())
            m_arr_agents[i]->synchronize();
}

void ZRV_GO_GameObject::takeTransformFromAgent(int kind)
{
    ZRV_Agent* source = getAgent(kind);
    if (!source) {
        // With no agent of that kind, the object's own pose is handed out instead.
        pushTransformToAgents();
    } else {
        setTranslation(source->getTranslation());
        if (source->isQuaternionRotation())
            setQuaternionRotation(source->getQuaternionRotation());
        else
            setRotation(source->getRotation());
        // The source is left out because the pose just came from it.
        for (int i = 0; i < m_arr_agents.Size(); i++)
            if (m_arr_agents[i].isvalid() && m_arr_agents[i].get() != source)
                m_arr_agents[i]->synchronize();
    }
    // Only a pose from the physics reports contact, and the sound agent is told of it whether or
    // not there was a collision.
    if (kind == PHYSICAL && getSoundAgent() && getPhysicalAgent())
        getSoundAgent()->triggerContactSound(getPhysicalAgent()->hasCollided());
}

void ZRV_GO_GameObject::updatePhysics(float)
{
}

bool ZRV_GO_GameObject::createPickGeoms(ZRV_Agent* pick_agent)
{
    // There are three sources for the pick shapes: the prototype when there is no visual block,
    // the block's model when it is not of the visible type or nothing is drawn, and otherwise the
    // nodes actually drawn.
    ZRV_PRM_Prototype* prototype = getPrototype();
    ZRV_PRM_Visual* visual = static_cast<ZRV_PRM_Visual*>(prototype->getVisualParams());
    if (!visual)
        return prototype->createPickGeoms(pick_agent, true);
    ZRV_VIS_Agent* visual_agent = static_cast<ZRV_VIS_Agent*>(getVisualAgent());
    nSceneNode* root = visual_agent ? visual_agent->getRenderContext().GetRootNode() : nullptr;
    if (visual->getType() != ZRV_PRM_Visual::VISIBLE || !root) {
        // without a visual agent the block's whole model stands in for the drawn one
        visual->createPickGeoms(pick_agent, true);
        return true;
    }
    ZRV_PCK_Agent* agent = static_cast<ZRV_PCK_Agent*>(pick_agent);
    agent->addShapeNodes(root, true);
    agent->setDebugColor(vector4(1.0f, 1.0f, 1.0f, 0.2f));
    return true;
}

// ---- creators ----

ZRV_PRM_Creator* ZRV_GO_GameObject::newCreator() const
{
    const nString name = GetName();
    // An instance suffix is cut off, so "crate[3]" gives a creator named "crate".
    const int bracket = name.FindChar('[');
    const nString creator_name = bracket >= 0 ? name.SubString(0, bracket) : name;
    nRoot* object = nKernelServer::Instance()->New("zrvprmcreator", creator_name.Get());
    if (!object)
        return nullptr;
    ZRV_PRM_Creator* creator = static_cast<ZRV_PRM_Creator*>(object);
    ZRV_DT_String path;
    // The path is built from the root prototype's name, even if the object is linked to a
    // prototype below it.
    ZRV_Resources::makeFPathFromName("prototypes:", ZRV_DT_String(getRootPrototype()->GetName()), path);
    creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter(path.Get()));
    return creator;
}

void ZRV_GO_GameObject::createRemovedComponent(int kind) const
{
    // The prototype must have this component, which createCreator checks first. The new block
    // repeats its class and name and lands in the current object, which is the creator at that
    // point.
    ZRV_PRM_Parameters* block = getPrototype()->getComponent(getComponentOfAgent(kind));
    nRoot* removed = nKernelServer::Instance()->NewNoFail(block->GetClass()->GetName(), block->GetName());
    static_cast<ZRV_PRM_Parameters*>(removed)->setRemoved(true);
}

ZRV_PRM_Creator* ZRV_GO_GameObject::createCreator()
{
    if (!getRootPrototype()) {
        n_printf("Game object '%s' has no prototype to make a creator of.\n", GetName());
        return nullptr;
    }
    ZRV_PRM_Creator* creator = newCreator();
    if (!creator)
        return nullptr;
    // Set only after newCreator, so the creator itself is made in the caller's current object and
    // the blocks that follow are made inside the creator.
    nCwdGuard guard(creator);
    storeTransform(creator);
    // The loop ends at SCRIPT because PICK has no component slot.
    for (int kind = VISUAL; kind <= SCRIPT; kind++) {
        if (ZRV_Agent* agent = getAgent(kind)) {
            if (!agent->storeState()) {
                // a partial creator would be saved without this agent's state
                creator->Release();
                return nullptr;
            }
        } else if (getPrototype()->hasComponent(getComponentOfAgent(kind))) {
            // Records that the live object lost an agent which its prototype provides for.
            createRemovedComponent(kind);
        }
    }
    return creator;
}

static bool differs(const float* a, const float* b, int n)
{
    // Values within 0.00001 count as equal: an offset of 0.000005 is not stored, one of 0.001 is.
    // Callers pass the address of x, so x, y and z must lie next to each other.
    for (int i = 0; i < n; i++)
        if (std::fabs(a[i] - b[i]) > 0.00001f)
            return true;
    return false;
}

void ZRV_GO_GameObject::storeTransform(ZRV_PRM_Creator* creator) const
{
    static const vector3 zero(0.0f, 0.0f, 0.0f);
    static const vector3 one(1.0f, 1.0f, 1.0f);
    if (differs(&m_v_translation.x, &zero.x, 3))
        creator->setParam(ZRV_PRM_Parameters::P_POSITION, ZRV_DT_Parameter(m_v_translation));
    // Only the rotation of the current mode is written. The quaternion test is exact against (0,
    // 0, 0, 1), so (0, 0, 0, -1), though the same rotation, is stored.
    if (!m_b_euler) {
        const quaternion& q = m_q_rotation;
        if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || q.w != 1.0f)
            creator->setParam(ZRV_PRM_Parameters::P_ROTATIONQUATERNION, ZRV_DT_Parameter(vector4(q.x, q.y, q.z, q.w)));
    } else if (differs(&m_v_rotation.x, &zero.x, 3)) {
        creator->setParam(ZRV_PRM_Parameters::P_ROTATION, ZRV_DT_Parameter(m_v_rotation));
    }
    if (differs(&m_v_scale.x, &one.x, 3))
        creator->setParam(ZRV_PRM_Parameters::P_SCALE, ZRV_DT_Parameter(m_v_scale));
}

// ---- agents ----

void ZRV_GO_GameObject::setAgent(int kind, ZRV_Agent* agent)
{
    n_assert(kind >= 0 && kind < NUMBER_AGENTS);
    // The table maps a kind to a place in the dense agent array, in order of registration. Setting
    // an agent for a kind that already has one replaces it in place, and the other indices stay
    // valid.
    const int index = m_agent_index[kind];
    if (agent) {
        if (index == -1) {
            m_agent_index[kind] = int8_t(m_arr_agents.Size());
            m_arr_agents.Append(nRef<ZRV_Agent>(agent));
        } else {
            m_arr_agents[index] = agent;
        }
        return;
    }
    if (index == -1)
        return;
    // Later agents move down by one. With visual 0, physical 1 and sound 2, removing the physical
    // agent makes sound 1, so an index kept from getAgentIndex is stale after a removal.
    for (int k = 0; k < NUMBER_AGENTS; k++)
        if (m_agent_index[k] > index)
            m_agent_index[k]--;
    m_arr_agents.Erase(index);
    m_agent_index[kind] = -1;
}

ZRV_Agent* ZRV_GO_GameObject::getAgent(int kind) const
{
    const int index = getAgentIndex(kind);
    // An entry whose agent no longer exists also gives null, while its index remains.
    return index == -1 ? nullptr : m_arr_agents[index].get_unsafe();
}

int ZRV_GO_GameObject::getAgentIndex(int kind) const
{
    n_assert(kind >= 0 && kind < NUMBER_AGENTS);
    return m_agent_index[kind];
}

int ZRV_GO_GameObject::getComponentOfAgent(int agent)
{
    n_assert(agent >= 0);
    n_assert(agent<PICK);
    return s_agent_components[agent];
}

// ---- flags ----

void ZRV_GO_GameObject::setAuxiliary(bool auxiliary)
{
    if (auxiliary)
        m_u_flags |= F_AUXILIARY;
    else
        m_u_flags &= uint8_t(~F_AUXILIARY);
}

void ZRV_GO_GameObject::enableLevelUpdate()
{
    // Without a level the flag stays clear, so the call can be repeated once a level is set.
    if (isLevelUpdated() || !m_ref_level.isvalid())
        return;
    m_ref_level->addUpdatedObject(this);
    m_u_flags |= F_LEVEL_UPDATE;
}
