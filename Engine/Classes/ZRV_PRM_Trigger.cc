/*
 * Reads a trigger's shape, timing and actions from its parameters. init runs parseShape first,
 * because the shape decides which sizes readShapeSizes looks for, and then reads the common values
 * and the action list. Action kinds are positions in one word table, used for both directions of
 * the conversion.
 */
#include "ZRV_PRM_Trigger.h"

// The order must match the action constants from A_SCRIPT to A_CHANGELEVEL, because actionToString
// uses the kind directly as an index.
static const char* const s_action_words[] = {"script", "playanim", "opengate", "closegate", "changelevel"};

ZRV_PRM_Trigger::~ZRV_PRM_Trigger()
{
    ZRV_PRM_Trigger::clear();
}

int ZRV_PRM_Trigger::findAction(const ZRV_DT_String& word)
{
    const int kind = findWord(word, s_action_words);
    if (kind < 0)
        n_printf("Unknown trigger action type '%s'.\n", word.Get());
    return kind;
}

// Goes on to n_error for an unknown word, where findAction only prints a message and returns a
// negative number.
int ZRV_PRM_Trigger::stringToAction(const ZRV_DT_String& word)
{
    const int kind = findAction(word);
    if (kind < 0)
        n_error("Unknown trigger action type.\n");
    return kind;
}

const char* ZRV_PRM_Trigger::actionToString(int kind)
{
    if (kind < A_SCRIPT || kind > A_CHANGELEVEL) {
        n_printf("Unknown trigger action type.\n");
        return "unknown";
    }
    return s_action_words[kind];
}

bool ZRV_PRM_Trigger::parseShape()
{
    static const char* const shapes[] = {"sphere", "box", "ray"};
    if (!isParam(P_TYPE)) {
        n_printf("Trigger type was not set!\n");
        return false;
    }
    const ZRV_DT_String& word = getParam(P_TYPE).getString();
    const int index = findWord(word, shapes);
    if (index < 0) {
        n_printf("Unknown trigger type '%s'.\n", word.Get());
        return false;
    }
    // The words must stand in the order of the shape constants: "ray" has index 2 and becomes
    // S_SPHERE + 2.
    m_values.shape = S_SPHERE + index;
    return true;
}

void ZRV_PRM_Trigger::readShapeSizes()
{
    if (m_values.shape == S_SPHERE) {
        readParam(P_RADIUS, m_values.radius);
    } else if (m_values.shape == S_BOX) {
        readParam(P_LENGHTS, m_values.box_size);
    } else {
        // The ray takes both points in one call, so they are read into copies of its current ends
        // first.
        vector3 start = m_values.ray.start(), end = m_values.ray.end();
        readParam(P_POSITION, start);
        readParam(P_TENSOR, end);
        m_values.ray.set(start, end);
    }
}

// Each set is {action word, target object, argument}; target and argument may be left out.
bool ZRV_PRM_Trigger::readActions()
{
    if (!isParam(P_ACT))
        return true;
    for (const ZRV_DT_Parameter& element : getParam(P_ACT).getList()) {
        const ZRV_DT_Parameter::List& set = element.getList();
        if (set.Size() < 1 || set.Size() > 3) {
            n_printf("Mismatched parameters!");
            return false;
        }
        Action action{stringToAction(set[0].getString()), ZRV_DT_String(), ZRV_DT_String()};
        // A set such as {"opengate", "door"} has size 2: "door" becomes the target and the
        // argument stays empty.
        if (set.Size() > 1)
            action.target = set[1].getString();
        if (set.Size() > 2)
            action.argument = set[2].getString();
        m_arr_actions.Append(action);
    }
    return true;
}

bool ZRV_PRM_Trigger::init()
{
    if (!ZRV_PRM_Parameters::init())
        return false;
    if (isContainer())
        return true;
    // Starts from defaults on each init; otherwise a repeated one would append its actions to the
    // earlier ones.
    m_values = Values();
    m_arr_actions.Clear();
    if (!parseShape())
        return false;
    readShapeSizes();
    readParam(P_RATE, m_values.rate);
    readParam(P_LENGHT, m_values.fade_time);
    readParam(P_LIFETIME, m_values.hold_time);
    readParam(P_STATE, m_values.triggered);
    readParam(P_GAMEOBJECT, m_values.filter_name);
    if (!readActions())
        return false;
    m_b_inited = true;
    return true;
}

void ZRV_PRM_Trigger::clear()
{
    if (m_b_inited) {
        m_values = Values();
        m_arr_actions.Clear();
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}
