/*
 * Works in two phases: init() turns the block's parameters into plain values, lists and maps, and
 * load() fetches the mixer, skeleton, editor, creators and model. load() depends on init(), since
 * the default editor follows the parsed type, and on its own order, since the skeleton is loaded
 * below the mixer. A failing step returns false, which ends the phase it belongs to. clear()
 * undoes both phases and also serves the destructor.
 */
#include "ZRV_PRM_Actor.h"
#include "ZRV_Resources.h"
#include "ik/nikskeleton.h"
#include "kernel/nkernelserver.h"

ZRV_PRM_Actor::~ZRV_PRM_Actor()
{
    ZRV_PRM_Actor::clear();
}

bool ZRV_PRM_Actor::readType()
{
    static const char* const types[] = {"hero", "basic"};
    if (!isParam(P_TYPE))
        return true;
    const ZRV_DT_String& word = getParam(P_TYPE).getString();
    const int type = findWord(word, types);
    if (type < 0) {
        n_printf("Unknown character type \"%s\".\n", word.Get());
        return false;
    }
    // The position in the word list is stored as the type, so the list must keep the order of
    // CHARACTER_TYPE. A block without the key stays BASIC.
    m_values.type = type;
    return true;
}

bool ZRV_PRM_Actor::readSets(int key, int size, const std::function<bool(const ZRV_DT_Parameter::List&)>& take)
{
    if (!isParam(key))
        return true;
    for (const ZRV_DT_Parameter& element : getParam(key).getList()) {
        const ZRV_DT_Parameter::List& set = element.getList();
        // The size is checked before take() runs, so the callbacks can index the set up to size -
        // 1 without a test of their own.
        if (set.Size() != size) {
            n_printf("Mismatched parameters!");
            return false;
        }
        if (!take(set))
            return false;
    }
    return true;
}

// The offset rotates about x, then y, then z, and moves to the position.
void ZRV_PRM_Actor::addHolder(const ZRV_DT_Parameter::List& set)
{
    Holder holder{set[0].getString(), set[1].getInt(), set[2].getVector3(), set[3].getVector3(), matrix44()};
    holder.offset.rotate_x(holder.rotation.x);
    holder.offset.rotate_y(holder.rotation.y);
    holder.offset.rotate_z(holder.rotation.z);
    // The translation goes in last, so the rotations do not turn the position.
    holder.offset.set_translation(holder.position);
    m_arr_holders.Append(holder);
}

bool ZRV_PRM_Actor::readLists()
{
    const auto time_scale = [this](const ZRV_DT_Parameter::List& set) {
        // A time scale has no third value, so the flag of the shared entry type is simply false.
        m_arr_time_scales.Append(AnimEntry{set[0].getString(), set[1].getFloat(), false});
        return true;
    };
    const auto holder = [this](const ZRV_DT_Parameter::List& set) {
        addHolder(set);
        return true;
    };
    const auto tensor = [this](const ZRV_DT_Parameter::List& set) {
        // emplace() leaves an existing entry alone and reports false in `second`, so a repeated
        // name is an error instead of a silent override.
        if (!m_map_tensors.emplace(set[0].getString().Get(), set[1].getInt()).second) {
            n_printf("ZRV_PRM_Actor: Duplicit name of tensor is not allowed!\n");
            return false;
        }
        return true;
    };
    const auto held = [this](const ZRV_DT_Parameter::List& set) {
        if (!m_map_holded_objects.emplace(set[0].getString().Get(), set[1].getString()).second) {
            n_printf("ZRV_PRM_Actor: Duplicit name of holded game object!\n");
            return false;
        }
        return true;
    };
    const auto state = [this](const ZRV_DT_Parameter::List& set) {
        m_arr_track_states.Append(AnimEntry{set[0].getString(), set[1].getFloat(), set[2].getBool()});
        return true;
    };
    return readSets(P_ANIMATION2, 2, time_scale) && readSets(P_HOLDER, 4, holder) && readSets(P_TENSOR, 2, tensor) &&
           readSets(P_GAMEOBJECT, 2, held) && readSets(P_STATE, 3, state);
}

bool ZRV_PRM_Actor::init()
{
    if (!ZRV_PRM_Parameters::init())
        return false;
    // The results of an earlier run go first. Otherwise a second init() would append to the old
    // lists, and the maps would refuse the same names as duplicates.
    m_values = Values();
    m_arr_holders.Clear();
    m_arr_track_states.Clear();
    m_arr_time_scales.Clear();
    m_map_tensors.clear();
    m_map_holded_objects.clear();
    if (!readType())
        return false;
    readParam(P_LINEARVELOCITY, m_values.walk_speed);
    readParam(P_ANGULARVELOCITY, m_values.turn_speed);
    readParam(P_ANIMATION, m_values.animation_speed);
    if (!readLists())
        return false;
    readParam(P_LIFETIME, m_values.lifetime);
    readParam(P_ACT, m_values.alive);
    readParam(P_POSITION, m_values.healthbar_offset);
    readParam(P_VOLUME, m_values.healthbar_frames);
    m_b_inited = true;
    return true;
}

ZRV_DT_String ZRV_PRM_Actor::getHoldedObject(const Holder& holder) const
{
    const auto it = m_map_holded_objects.find(holder.name.Get());
    return it == m_map_holded_objects.end() ? ZRV_DT_String() : it->second;
}

int ZRV_PRM_Actor::getTensor(const ZRV_DT_String& name) const
{
    const auto it = m_map_tensors.find(name.Get());
    return it == m_map_tensors.end() ? -1 : it->second;
}

// The IK skeleton file is loaded once per mixer, as the mixer's child
// "ikskeleton"; a second block on the same mixer finds it there.
bool ZRV_PRM_Actor::loadSkeleton()
{
    nAnimMixer* mixer = m_res_mixer.get();
    // A mixer that already has a skeleton keeps it, even when this block names another file.
    if (!isParam(P_SKELETON) || mixer->GetIKSkeleton())
        return true;
    const ZRV_DT_String& file = getParam(P_SKELETON).getString();
    if (!ZRV_Resources::fileExists(file, false)) {
        n_printf("Skeleton file \"%s\" does not exists!\n", file.Get());
        return false;
    }
    nRoot* skeleton = nullptr;
    {
        // LoadAs() creates the object below the kernel's current directory. The guard makes that
        // the mixer for this scope only, so the later code runs with the previous directory again.
        nCwdGuard guard(mixer);
        skeleton = nKernelServer::Instance()->LoadAs(file.Get(), "ikskeleton");
    }
    // An object of another class is released again, so that no wrong child named "ikskeleton"
    // stays behind, and the load then fails as it does when nothing was loaded.
    if (skeleton && !skeleton->IsA("nikskeleton")) {
        n_printf("Object '%s' is not of class '%s'.\n", skeleton->GetFullName().Get(), "nikskeleton");
        skeleton->Release();
        skeleton = nullptr;
    }
    if (!skeleton)
        return false;
    mixer->AttachIKSkeleton("ikskeleton");
    return true;
}

bool ZRV_PRM_Actor::loadEditor()
{
    // Without a file of its own the block gets the editor of its type, so readType() must have run
    // before.
    const ZRV_DT_String file = isParam(P_ANIMEDITOR) ? getParam(P_ANIMEDITOR).getString()
                               : ZRV_DT_String(m_values.type == HERO ? HERO_EDITOR : BASIC_EDITOR);
    return m_res_editor.take(static_cast<nAnimEditor*>(ZRV_Resources::loadAnimEditor(file)));
}

bool ZRV_PRM_Actor::loadModel()
{
    if (!isParam(P_MODEL))
        return true;
    // the marker model is drawn as it is, outside any visual agent
    if (!m_res_model.take(ZRV_Resources::preloadModel(getParam(P_MODEL).getString())))
        return false;
    renderLoadingStep();
    return true;
}

bool ZRV_PRM_Actor::load()
{
    if (m_b_loaded)
        return true;
    if (!ZRV_PRM_Parameters::load())
        return false;
    if (!isParam(P_ANIMMIXER)) {
        n_printf("Animation mixer file was not set!\n");
        return false;
    }
    if (!m_res_mixer.take(static_cast<nAnimMixer*>(ZRV_Resources::loadAnimMixer(getParam(P_ANIMMIXER).getString()))))
        return false;
    if (!loadSkeleton() || !loadEditor() || !loadCreator(P_PROTOTYPE, m_res_death_creator) ||
        !loadCreator(P_PROTOTYPE2, m_res_healthbar_creator) || !loadModel())
        return false;
    renderLoadingStep();
    m_b_loaded = true;
    return true;
}

int ZRV_PRM_Actor::getLoadStepsNumber()
{
    if (m_b_steps_counted)
        return 0;
    // The count has to agree with the progress steps rendered while loading: the fixed 1 is the
    // call at the end of load(), and the one for the model is in loadModel(). A block with a death
    // creator and a model but no health bar adds 3 to the base count.
    return ZRV_PRM_Parameters::getLoadStepsNumber() + 1 + (isParam(P_PROTOTYPE) ? 1 : 0) +
           (isParam(P_PROTOTYPE2) ? 1 : 0) + (isParam(P_MODEL) ? 1 : 0);
}

void ZRV_PRM_Actor::setReferenced(bool referenced)
{
    m_res_mixer.setReferenced(referenced);
    m_res_editor.setReferenced(referenced);
    m_res_death_creator.setReferenced(referenced);
    m_res_healthbar_creator.setReferenced(referenced);
    m_res_model.setReferenced(referenced);
    ZRV_PRM_Parameters::setReferenced(referenced);
}

void ZRV_PRM_Actor::clear()
{
    // a load that failed half-way holds resources too
    m_res_mixer.release();
    m_res_editor.release();
    m_res_death_creator.release();
    m_res_healthbar_creator.release();
    m_res_model.release();
    m_b_loaded = false;
    // The two phases are undone separately, since a block can be initialised without ever being
    // loaded.
    if (m_b_inited) {
        m_values = Values();
        m_arr_holders.Clear();
        m_arr_track_states.Clear();
        m_arr_time_scales.Clear();
        m_map_tensors.clear();
        m_map_holded_objects.clear();
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}
