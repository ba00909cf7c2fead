/*
 * Turns the keys of a gun block into values, loads the models and the creator a gun uses, and
 * builds the gun object of the chosen kind. The kind steers the flow: parseKind sets it,
 * readKindValues fills value1 to value3 with a meaning that depends on it, and createGun picks the
 * class by it. A gun should be created after init and load, since the model handed to it is null
 * until load has taken one. A container block leaves init early and reads no values of its own.
 */
#include "ZRV_PRM_Gun.h"
#include "ZRV_GUN_Close.h"
#include "ZRV_GUN_Fire.h"
#include "ZRV_GUN_Flame.h"
#include "ZRV_GUN_Hammer.h"
#include "ZRV_Level.h"
#include "ZRV_Resources.h"
#include "scene/nscenenode.h"

ZRV_PRM_Gun::~ZRV_PRM_Gun()
{
    ZRV_PRM_Gun::clear();
}

nSceneNode* ZRV_PRM_Gun::sceneNode(nRoot* model)
{
    // The type check comes before the cast, so a missing model or one that is no scene node gives
    // null.
    return model && model->IsA("nscenenode") ? static_cast<nSceneNode*>(model) : nullptr;
}

bool ZRV_PRM_Gun::parseKind()
{
    static const char* const kinds[] = {"fire", "close", "flame", "beam", "hammer"};
    if (!isParam(P_TYPE))
        return true;
    const ZRV_DT_String& word = getParam(P_TYPE).getString();
    const int index = findWord(word, kinds);
    if (index < 0) {
        n_printf("Unknown gun type \"%s\".\n", word.Get());
        return false;
    }
    // The words stand in the order of KIND, which starts at 1: "hammer" has index 4 and gives 5,
    // K_HAMMER. A new word must keep that order.
    m_values.kind = index + 1;
    return true;
}

// Each kind reads its own keys; the values it does not read stay 0.
void ZRV_PRM_Gun::readKindValues()
{
    Values& v = m_values;
    // Only a fire gun sets value3, so getAimAngle gives 0 for the other kinds.
    switch (v.kind) {
    case K_FIRE:
        v.value1 = 1.0f;
        v.value2 = 35000.0f;
        v.value3 = 0.261f;
        readParam(P_LINEARVELOCITY, v.value1);
        readParam(P_DISTANCE1, v.value2);
        readParam(P_FOV, v.value3);
        break;
    case K_CLOSE:
        v.value1 = 1.0f;
        readParam(P_DISTANCE1, v.value1);
        break;
    case K_FLAME:
        v.value1 = 0.5f;
        v.value2 = 3.0f;
        readParam(P_RADIUS, v.value1);
        readParam(P_LENGHT, v.value2);
        break;
    case K_HAMMER:
        v.value1 = 10.0f;
        v.value2 = 0.785f;
        readParam(P_DISTANCE1, v.value1);
        readParam(P_FOV, v.value2);
        break;
    default: break;
    }
}

bool ZRV_PRM_Gun::init()
{
    if (!ZRV_PRM_Parameters::init())
        return false;
    // Returns before m_b_inited is set, so clear has no values to reset for a container.
    if (isContainer())
        return true;
    m_values = Values();
    if (!parseKind())
        return false;
    readParam(P_POSITION, m_values.muzzle);
    if (isParam(P_RATE)) {
        float rate = 1.0f;
        readParam(P_RATE, rate);
        // The key holds a rate and the block keeps its inverse: a rate of 4 gives a period of
        // 0.25. Without the key the period stays 1.
        m_values.period = 1.0 / rate;
    }
    readParam(P_IMPULSE, m_values.impulse);
    readParam(P_START, m_values.shot_sound_delay);
    readParam(P_LOCK, m_values.lock);
    readParam(P_LOOKAT1, m_values.look_at);
    readParam(P_VOLUME, m_values.frames);
    readParam(P_TRANSPARENCY, m_values.transparent);
    readKindValues();
    m_b_inited = true;
    return true;
}

bool ZRV_PRM_Gun::loadModel(int key, ZRV_PRM_ResourceRef<nRoot>& model)
{
    // True also when the key is absent or the model is already held, so a load repeated after a
    // failure does not take the same model twice.
    return !isParam(key) || model.isvalid() || model.take(ZRV_Resources::preloadModel(getParam(key).getString()));
}

// The trail is drawn stretched along x: its first child's length along x.
void ZRV_PRM_Gun::measureTrail()
{
    // This width stays when there is no trail, no child scene node, or a box with no extent along
    // x.
    m_f_trail_width = 0.1f;
    nSceneNode* trail = getTrailModel();
    nRoot* first = trail ? trail->GetHead() : nullptr;
    if (!first || !first->IsA("nscenenode"))
        return;
    const bbox3& box = static_cast<nSceneNode*>(first)->GetLocalBox();
    // A box from -0.2 to 0.3 along x gives a width of 0.5.
    const float extent = box.vmax.x - box.vmin.x;
    if (extent != 0.0f)
        m_f_trail_width = extent;
}

bool ZRV_PRM_Gun::load()
{
    if (m_b_loaded)
        return true;
    if (!ZRV_PRM_Parameters::load())
        return false;
    if (!loadModel(P_MODEL, m_res_model) || !loadModel(P_MODEL2, m_res_trail_model))
        return false;
    // Needs the trail model, so it must follow the loadModel calls.
    measureTrail();
    if (isParam(P_PROTOTYPE) && !m_res_creator.take(ZRV_Resources::getCreator(getParam(P_PROTOTYPE).getString())))
        return false;
    m_b_loaded = true;
    return true;
}

ZRV_GUN_Gun* ZRV_PRM_Gun::createGun(ZRV_Level* level)
{
    n_assert2(isInited(), "isInited()");
    ZRV_GUN_Gun* gun = nullptr;
    switch (m_values.kind) {
    case K_FIRE: gun = new ZRV_GUN_Fire(getModel()); break;
    case K_CLOSE: gun = new ZRV_GUN_Close(); break;
    case K_FLAME: gun = new ZRV_GUN_Flame(getModel()); break;
    case K_HAMMER: gun = new ZRV_GUN_Hammer(getModel()); break;
    default: n_error("Unknown gun object!");
    }
    gun->setPhysicalSpace(level ? level->getPhysicalSpace() : nullptr);
    gun->setLevel(level);
    gun->setParams(this);
    return gun;
}

void ZRV_PRM_Gun::setReferenced(bool referenced)
{
    m_res_model.setReferenced(referenced);
    m_res_trail_model.setReferenced(referenced);
    m_res_creator.setReferenced(referenced);
    ZRV_PRM_Parameters::setReferenced(referenced);
}

void ZRV_PRM_Gun::clear()
{
    // a load that failed half-way holds resources too
    m_res_trail_model.release();
    m_res_model.release();
    m_res_creator.release();
    m_b_loaded = false;
    if (m_b_inited) {
        m_values = Values();
        m_f_trail_width = 0.1f;
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}
