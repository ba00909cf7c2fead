/*
 * Reads a gate's locks and times from its keys and loads what the gate uses when it opens and
 * closes. In init the plain values come first, then equal locks are built from them, and saved
 * states overwrite those locks one by one. In load the animation pair and the two creators go into
 * resource references, which clear releases. Both raise their flag as the last step, so a first
 * call that fails is not taken for a finished one.
 */
#include "ZRV_PRM_Gate.h"
#include "ZRV_Resources.h"

ZRV_PRM_Gate::~ZRV_PRM_Gate()
{
    ZRV_PRM_Gate::clear();
}

// "volume" locks (one without it), all alike.
void ZRV_PRM_Gate::createLocks()
{
    // The pattern's time is m_values.open_time, so init must read P_LIFETIME before it calls this.
    Lock lock{true, false, m_values.open_time};
    readParam(P_LOCK, lock.locked);
    readParam(P_OPEN, lock.open);
    int count = 1;
    readParam(P_VOLUME, count);
    m_arr_locks.Clear();
    // A count of 0 or less leaves the gate without locks.
    for (int i = 0; i < count; i++)
        m_arr_locks.Append(lock);
}

// A saved state per lock, in lock order: {locked, open, time}. The states
// come from level files and save games, so their count and size are checked.
bool ZRV_PRM_Gate::readLockStates()
{
    if (!isParam(P_STATE))
        return true;
    const ZRV_DT_Parameter::List& states = getParam(P_STATE).getList();
    for (int i = 0; i < states.Size(); i++) {
        if (i == m_arr_locks.Size()) {
            n_printf("ZRV_PRM_Gate: '%s' holds %d lock states for %d locks; the rest is ignored.\n",
                     GetFullName().Get(), states.Size(), m_arr_locks.Size());
            break;
        }
        const ZRV_DT_Parameter::List& set = states[i].getList();
        if (set.Size() != 3) {
            n_printf("Mismatched parameters!");
            return false;
        }
        // With two locks and one saved state, lock 0 takes the state and lock 1 keeps what
        // createLocks gave it.
        m_arr_locks[i] = Lock{set[0].getBool(), set[1].getBool(), set[2].getFloat()};
    }
    return true;
}

bool ZRV_PRM_Gate::init()
{
    if (!ZRV_PRM_Parameters::init() || !checkNotContainer())
        return false;
    m_values = Values();
    readParam(P_LENGHT, m_values.fade_time);
    readParam(P_RADIUS, m_values.radius);
    readParam(P_LIFETIME, m_values.open_time);
    createLocks();
    if (!readLockStates())
        return false;
    m_b_inited = true;
    return true;
}

// A gate that opens by animation needs both its mixer and its editor.
bool ZRV_PRM_Gate::loadAnimation()
{
    if (!isParam(P_ANIMMIXER))
        return true;
    if (!m_res_mixer.take(ZRV_Resources::loadAnimMixer(getParam(P_ANIMMIXER).getString())))
        return false;
    // The mixer is already held at this point; after a failure it stays held until clear releases
    // it.
    if (!isParam(P_ANIMEDITOR)) {
        n_printf("When animation mixer is present in the gate params then the animation editor is mandatory.");
        return false;
    }
    return m_res_editor.take(ZRV_Resources::loadAnimEditor(getParam(P_ANIMEDITOR).getString()));
}

bool ZRV_PRM_Gate::load()
{
    if (m_b_loaded)
        return true;
    if (!ZRV_PRM_Parameters::load() || !loadAnimation() || !loadCreator(P_PROTOTYPE, m_res_open_creator) ||
        !loadCreator(P_PROTOTYPE2, m_res_close_creator))
        return false;
    renderLoadingStep();
    m_b_loaded = true;
    return true;
}

int ZRV_PRM_Gate::getLoadStepsNumber()
{
    if (m_b_steps_counted)
        return 0;
    // One step stands for the renderLoadingStep in load and one for each creator key: with
    // P_PROTOTYPE alone the result is the base count plus 2.
    return ZRV_PRM_Parameters::getLoadStepsNumber() + 1 + (isParam(P_PROTOTYPE) ? 1 : 0) + (isParam(P_PROTOTYPE2) ? 1 : 0);
}

void ZRV_PRM_Gate::setReferenced(bool referenced)
{
    m_res_mixer.setReferenced(referenced);
    m_res_editor.setReferenced(referenced);
    m_res_open_creator.setReferenced(referenced);
    m_res_close_creator.setReferenced(referenced);
    ZRV_PRM_Parameters::setReferenced(referenced);
}

void ZRV_PRM_Gate::clear()
{
    // a load that failed half-way holds resources too
    m_res_mixer.release();
    m_res_editor.release();
    m_res_open_creator.release();
    m_res_close_creator.release();
    m_b_loaded = false;
    if (m_b_inited) {
        m_arr_locks.Clear();
        m_values = Values();
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}
