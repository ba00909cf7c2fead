/*
 * Parses an AI block into one set of values and loads the state machine it names. In init the
 * defaults come first, then the two word keys become enum numbers, then the plain keys replace
 * their defaults; an unknown word makes it fail. The state machine is taken in load into a
 * resource reference, which clear releases.
 */
#include "ZRV_PRM_Intelligence.h"
#include "ZRV_Resources.h"

ZRV_PRM_Intelligence::~ZRV_PRM_Intelligence()
{
    ZRV_PRM_Intelligence::clear();
}

bool ZRV_PRM_Intelligence::parseWords()
{
    static const char* const types[] = {"obstacle", "actor", "barrier"};
    static const char* const enemies[] = {"hero", "clan", "others"};
    if (isParam(P_TYPE)) {
        const ZRV_DT_String& word = getParam(P_TYPE).getString();
        const int index = findWord(word, types);
        if (index < 0) {
            n_printf("Unknown AI type \"%s\".\n", word.Get());
            return false;
        }
        // T_NONE has no word, so the index is shifted by T_OBSTACLE: "actor" has index 1 and gives
        // 2, T_ACTOR. Without the key the type stays T_NONE.
        m_values.type = T_OBSTACLE + index;
    }
    if (isParam(P_TYPE2)) {
        const ZRV_DT_String& word = getParam(P_TYPE2).getString();
        const int index = findWord(word, enemies);
        if (index < 0) {
            n_printf("Unknown enemy type \"%s\".\n", word.Get());
            return false;
        }
        // The enemy words start at 0 like their enum, so the index needs no shift: "clan" gives 1,
        // E_CLAN.
        m_values.enemy_kind = index;
    }
    return true;
}

bool ZRV_PRM_Intelligence::init()
{
    if (!ZRV_PRM_Parameters::init() || !checkNotContainer())
        return false;
    m_values = Values();
    if (!parseWords())
        return false;
    readParam(P_WIDTH, m_values.width);
    readParam(P_REFLEX, m_values.reflex);
    readParam(P_SIGHT, m_values.sight);
    readParam(P_EARSHOT, m_values.earshot);
    readParam(P_FOV, m_values.fov);
    readParam(P_DISTANCE1, m_values.range_distance);
    readParam(P_DISTANCE2, m_values.optimum_distance);
    readParam(P_LENGHT, m_values.path_limit);
    readParam(P_CLAN, m_values.clan);
    readParam(P_CLAN2, m_values.clan2);
    readParam(P_LOCK, m_values.lock);
    m_b_inited = true;
    return true;
}

bool ZRV_PRM_Intelligence::load()
{
    if (m_b_loaded)
        return true;
    if (isParam(P_STATEMACHINE)) {
        if (!m_res_state_machine.take(ZRV_Resources::loadStateMachine(getParam(P_STATEMACHINE).getString())))
            return false;
        renderLoadingStep();
    }
    m_b_loaded = true;
    return true;
}

int ZRV_PRM_Intelligence::getLoadStepsNumber()
{
    if (m_b_steps_counted)
        return 0;
    // The extra step matches the renderLoadingStep in load, which runs only with a state machine
    // key.
    return ZRV_PRM_Parameters::getLoadStepsNumber() + (isParam(P_STATEMACHINE) ? 1 : 0);
}

void ZRV_PRM_Intelligence::setReferenced(bool referenced)
{
    m_res_state_machine.setReferenced(referenced);
    ZRV_PRM_Parameters::setReferenced(referenced);
}

void ZRV_PRM_Intelligence::clear()
{
    m_res_state_machine.release();
    m_b_loaded = false;
    if (m_b_inited) {
        m_values = Values();
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}
