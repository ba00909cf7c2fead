/*
 * Reads the camera parameters of a block and settles which cameraman class is to drive the camera.
 * init() first lets parseType() choose the kind, because both the class name and the need for a
 * game object name depend on it, and then reads speeds, offsets and look-at points. Absent
 * parameters leave their members as they were. clear() puts defaults back, but only after an
 * init() that ran to its end.
 */
#include "ZRV_PRM_Camera.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

// Indexed by KIND, so the order must stay fly, thirdperson, zorvan.
static const char* const CAMERAMAN_CLASSES[] = {"zrvaicameraman", "zrvaicameramanthirdperson",
                                                "zrvaicameramanzorvan"};

ZRV_PRM_Camera::ZRV_PRM_Camera()
{
    // Gives a block that was never inited the class that matches its default kind.
    m_str_cameraman_class = CAMERAMAN_CLASSES[FLY];
}

ZRV_PRM_Camera::~ZRV_PRM_Camera()
{
    clear();
}

bool ZRV_PRM_Camera::parseType()
{
    if (!isParam(P_TYPE))
        return true;
    const ZRV_DT_String& word = getParam(P_TYPE).getString();
    if (word == "thirdperson")
        m_i_type = THIRDPERSON;
    else if (word == "zorvan")
        m_i_type = ZORVAN;
    else if (word == "fly")
        m_i_type = FLY;
    else {
        n_printf("Unknown cameraman type: '%s'!", word.Get());
        return false;
    }
    return true;
}

bool ZRV_PRM_Camera::init()
{
    if (!ZRV_PRM_Parameters::init())
        return false;
    if (GetHead()) {
        n_printf("Container is not allowed for class: %s", GetClass()->GetName());
        return false;
    }
    if (!parseType())
        return false;
    // Set even when no type was given, since clear() empties the name while putting the kind back
    // to FLY.
    m_str_cameraman_class = CAMERAMAN_CLASSES[m_i_type];
    if (isParam(P_LINEARVELOCITY))
        m_f_linear_velocity = getParam(P_LINEARVELOCITY).getFloat();
    if (isParam(P_LINEARACCELERATION)) {
        float acceleration = getParam(P_LINEARACCELERATION).getFloat();
        // Keeps the acceleration above zero: 0 or -2 becomes 0.00001, while 5 stays 5.
        m_f_linear_acceleration = acceleration > 0.00001f ? acceleration : 0.00001f;
    }
    if (isParam(P_ANGULARVELOCITY))
        m_f_angular_velocity = getParam(P_ANGULARVELOCITY).getFloat();
    if (isParam(P_DISTANCE1))
        m_v_distance1 = getParam(P_DISTANCE1).getVector3();
    if (isParam(P_DISTANCE2))
        m_v_distance2 = getParam(P_DISTANCE2).getVector3();
    if (isParam(P_LOOKAT1))
        m_v_lookat1 = getParam(P_LOOKAT1).getVector3();
    if (isParam(P_LOOKAT2))
        m_v_lookat2 = getParam(P_LOOKAT2).getVector3();
    if (isParam(P_STATE))
        m_f_state = getParam(P_STATE).getFloat();
    // Read with no isParam() test, unlike the rest: a thirdperson or zorvan block is expected to
    // name its game object, and a fly camera skips it.
    if (m_i_type != FLY)
        m_str_game_object = getParam(P_GAMEOBJECT).getString();
    m_b_inited = true;
    return true;
}

void ZRV_PRM_Camera::resetMembers()
{
    m_i_type = FLY;
    m_str_cameraman_class.Clear();
    m_f_linear_velocity = 5.0f;
    m_f_linear_acceleration = 5.0f;
    m_f_angular_velocity = 3.14159274f;
    m_v_distance1 = vector3(-5.0f, 3.0f, 0.0f);
    m_v_distance2 = vector3(-3.0f, 10.0f, 0.0f);
    m_v_lookat1 = vector3(0.0f, 1.0f, 0.0f);
    m_v_lookat2 = vector3(0.5f, 1.0f, 0.0f);
    m_str_game_object.Clear();
}

void ZRV_PRM_Camera::clear()
{
    m_b_loaded = false;
    if (m_b_inited) {
        resetMembers();
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}

bool zrvprmcamera_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Camera");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Camera));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
