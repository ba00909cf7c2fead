/*
 * Places game objects in a level from a prototype. init() reads the placement, loads the
 * prototype, pairs the creator's own blocks with those of the prototype and maps them to slots;
 * load() then loads the prototype's data. createGameObjects() needs a level set and a finished
 * init(), and makes one object for each prototype member and each scene node of a multi-object
 * visual. The results are walked with getGameObject(), getInstancePrototype() and
 * nextGameObject(), which share the cursor m_i_instance.
 */
#include "ZRV_PRM_Creator.h"
#include "ZRV_Check.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_LevelBase.h"
#include "ZRV_PRM_MultiObject.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_Resources.h"
#include "ZRV_Rotation.h"
#include "kernel/nkernelserver.h"

ZRV_PRM_Creator::ZRV_PRM_Creator() : m_v_scale(1.0f, 1.0f, 1.0f)
{
}

ZRV_PRM_Creator::~ZRV_PRM_Creator()
{
    ZRV_PRM_Creator::clear();
}

void ZRV_PRM_Creator::setLevel(ZRV_LevelBase* level)
{
    m_ptr_level = level;
}

ZRV_LevelBase* ZRV_PRM_Creator::getLevel() const
{
    return m_ptr_level.get_unsafe();
}

ZRV_PRM_Prototype* ZRV_PRM_Creator::getPrototype() const
{
    return m_ref_prototype.get_unsafe();
}

void ZRV_PRM_Creator::readPlacement()
{
    if (isParam(P_POSITION))
        m_v_position = getParam(P_POSITION).getVector3();
    if (isParam(P_ROTATION))
        m_v_rotation = getParam(P_ROTATION).getVector3();
    if (isParam(P_SCALE))
        m_v_scale = getParam(P_SCALE).getVector3();
    if (isParam(P_ROTATIONQUATERNION)) {
        const vector4& q = getParam(P_ROTATIONQUATERNION).getVector4();
        m_q_rotation.set(q.x, q.y, q.z, q.w);
        m_b_has_quaternion = true;
        // The Euler angles are derived only when none were given; with both parameters present
        // each is kept as written.
        if (!isParam(P_ROTATION))
            m_v_rotation = ZRV_Rotation::quaternionToEuler(m_q_rotation);
    }
}

// Walks both trees together and links each block to the one of the same name, so lookups can fall
// back to the prototype. For example, a creator's block "body" is linked to the prototype's
// "body", and their children are compared in turn.
void ZRV_PRM_Creator::pair(ZRV_PRM_Parameters* block, ZRV_PRM_Parameters* counterpart, const char* creator_name)
{
    block->setOriginal(counterpart);
    nRoot* next = nullptr;
    for (nRoot* child = block->GetHead(); child; child = next) {
        // Fetched before the child can be removed and released below.
        next = child->GetSucc();
        ZRV_PRM_Parameters* own = asBlock(child);
        nRoot* found = counterpart->Find(own->GetName());
        ZRV_PRM_Parameters* other = found && found->IsA("zrvprmparameters") ? static_cast<ZRV_PRM_Parameters*>(found) : nullptr;
        // A removed block stays a child without its own children being paired. It still takes its
        // slot in mapChildren(), so the prototype's block does not answer in its place.
        if (other && own->isRemoved()) {
            own->setOriginal(other);
            continue;
        }
        // Dropped when no block of that name exists or when only one of the two is a container, as
        // their children could not be matched.
        if (!other || own->isContainer() != other->isContainer()) {
            // saved group instances and hand-written data can hold such blocks
            n_printf("Creator '%s': block '%s' has no counterpart in its prototype.\n", creator_name, own->GetName());
            own->Remove();
            own->Release();
            continue;
        }
        pair(own, other, creator_name);
    }
}

bool ZRV_PRM_Creator::init()
{
    if (m_b_inited)
        return true;
    readPlacement();
    if (!isParam(P_PROTOTYPE)) {
        n_printf("No prototype defined in creator \"%s\".\n", GetName());
        return false;
    }
    ZRV_PRM_Prototype* prototype = ZRV_Resources::loadPrototype(getParam(P_PROTOTYPE).getString());
    if (!prototype)
        return false;
    m_ref_prototype = prototype;
    bool ok = prototype->isInited() || prototype->init();
    if (ok) {
        // Pairing comes before the base init, so blocks without a counterpart are gone when
        // mapChildren() hands out the slots.
        pair(this, prototype, GetName());
        ok = ZRV_PRM_Composite::init();
    }
    if (!ok) {
        // The creator gives its prototype back once: here when init() fails, otherwise in clear(),
        // which does so only for an inited creator.
        m_ref_prototype.invalidate();
        prototype->Release();
        return false;
    }
    m_b_inited = true;
    return true;
}

bool ZRV_PRM_Creator::load()
{
    if (!m_b_inited)
        return false;
    if (m_b_loaded)
        return true;
    if (!ZRV_PRM_Parameters::load() || !m_ref_prototype->load())
        return false;
    m_b_loaded = true;
    return true;
}

void ZRV_PRM_Creator::clear()
{
    m_arr_instances.Clear();
    m_i_instance = 0;
    m_b_loaded = false;
    if (m_b_inited) {
        m_v_position = vector3();
        m_v_rotation = vector3();
        m_v_scale = vector3(1.0f, 1.0f, 1.0f);
        m_q_rotation.ident();
        m_b_has_quaternion = false;
        // The pointer is saved before the reference is dropped, and it may be null if the
        // prototype is already gone.
        ZRV_PRM_Prototype* prototype = m_ref_prototype.get_unsafe();
        m_ref_prototype.invalidate();
        if (prototype)
            prototype->Release();
        m_b_inited = false;
    }
    ZRV_PRM_Composite::clear();
}

int ZRV_PRM_Creator::getLoadStepsNumber()
{
    // The prototype is reached only through init(), and the steps counted are the prototype's
    // alone.
    n_assert(isInited());
    return m_ref_prototype->getLoadStepsNumber();
}

bool ZRV_PRM_Creator::createInstance(ZRV_PRM_Prototype* prototype, const nString& name)
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* scene = m_ptr_level->getSceneNode();
    nString free_name = name;
    // a live object keeps its name; the new one takes the level's next safe name
    if (scene->Find(name.Get())) {
        free_name = m_ptr_level->getSafeName(ZRV_DT_String(name.Get())).Get();
        n_printf("Creator '%s': the name '%s' is taken, the new object is '%s'.\n", GetName(), name.Get(),
                 free_name.Get());
    }
    nRoot* object = nullptr;
    {
        // Makes the scene node current so that the new object lands beneath it; the guard ends
        // with this block.
        nCwdGuard guard(scene);
        object = ks->New(prototype->getClassName().Get(), free_name.Get());
    }
    if (!object) {
        n_printf("Creator '%s': can't create the game object '%s'.\n", GetName(), name.Get());
        return false;
    }
    if (!object->IsA("zrvgogameobject")) {
        n_printf("Object '%s' is not of class '%s'.\n", object->GetFullName().Get(), "zrvgogameobject");
        // An object of the wrong class is released and never enters the instance list.
        object->Release();
        return false;
    }
    // The reference is used at once, since a later Append() may move the array.
    Instance& instance = m_arr_instances.Append(Instance());
    instance.object = static_cast<ZRV_GO_GameObject*>(object);
    instance.prototype = prototype;
    return true;
}

// Names tell the objects of one creator apart. Creator "crate" alone gives "crate", and with
// member "left" "crate[left]"; a multi-object node "lid" gives "crate[lid]" or "crate[left-lid]".
bool ZRV_PRM_Creator::createInstances(ZRV_PRM_Prototype* prototype, const nString& member)
{
    const nString base = GetName();
    ZRV_PRM_MultiObject* visual = prototype->getMultiObjectVisual();
    if (!visual)
        return createInstance(prototype, member.IsEmpty() ? base : base + "[" + member + "]");
    const nString prefix = member.IsEmpty() ? base + "[" : base + "[" + member + "-";
    bool created = true;
    // The cursor belongs to the visual block and not to this creator, so it is rewound before use
    // and again afterwards, also on failure.
    visual->resetCursor();
    do {
        created = createInstance(prototype, prefix + visual->getCurrentName() + "]");
    } while (created && visual->nextSceneNode());
    visual->resetCursor();
    return created;
}

bool ZRV_PRM_Creator::createGameObjects()
{
    ZRV_CHECK(m_ptr_level.isvalid(), "m_ptr_level");
    m_arr_instances.Clear();
    m_i_instance = 0;
    ZRV_PRM_Prototype* prototype = m_ref_prototype.get();
    if (!prototype->isContainer())
        return createInstances(prototype, nString());
    // Stops at the first failure, with the objects made so far still in the list. A container
    // without members succeeds and creates nothing.
    for (prototype->firstMember(); prototype->getMember(); prototype->nextMember())
        if (!createInstances(prototype->getMember(), prototype->getMember()->GetName()))
            return false;
    return true;
}

ZRV_GO_GameObject* ZRV_PRM_Creator::getGameObject() const
{
    // Also covers the empty list, where the cursor is 0 and the size is 0.
    if (m_i_instance >= m_arr_instances.Size())
        return nullptr;
    return m_arr_instances[m_i_instance].object.get_unsafe();
}

ZRV_PRM_Prototype* ZRV_PRM_Creator::getInstancePrototype() const
{
    if (m_i_instance >= m_arr_instances.Size())
        return nullptr;
    return m_arr_instances[m_i_instance].prototype.get_unsafe();
}

bool ZRV_PRM_Creator::nextGameObject()
{
    // The cursor never passes the last entry: with three instances it goes 0, 1, 2, then stays at
    // 2 and returns false. The first object is current from the start, so read it before calling
    // this.
    if (m_i_instance + 1 >= m_arr_instances.Size())
        return false;
    m_i_instance++;
    return true;
}
