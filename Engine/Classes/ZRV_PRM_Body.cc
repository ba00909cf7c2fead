/*
 * Turns the body parameters of a block into typed members and builds the pick geom of the mass
 * shape. init() runs the base init, refuses child blocks, settles the shape and then reads the
 * numbers, marking the block inited last. A parameter that is absent leaves its member at the
 * value it already has. clear() takes the block back out of that state, and the destructor runs it
 * too.
 */
#include "ZRV_PRM_Body.h"
#include "ZRV_PCK_Agent.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

// The order follows the TYPE enum, which starts at SPHERE = 1: parseType() adds the index found
// here to SPHERE, so "capsule" at index 2 gives 3, CAPSULE.
static const char* const s_type_names[] = {"sphere", "box", "capsule", "cylinder"};

ZRV_PRM_Body::~ZRV_PRM_Body()
{
    clear();
}

bool ZRV_PRM_Body::parseType()
{
    if (!isParam(P_TYPE))
        return true;
    const ZRV_DT_String& word = getParam(P_TYPE).getString();
    const int index = findWord(word, s_type_names);
    if (index < 0) {
        n_printf("Unknown body type \"%s\".\n", word.Get());
        return false;
    }
    m_i_type = SPHERE + index;
    return true;
}

bool ZRV_PRM_Body::init()
{
    if (!ZRV_PRM_Parameters::init())
        return false;
    if (GetHead()) {
        n_printf("Container is not allowed for class: %s", GetClass()->GetName());
        return false;
    }
    if (!parseType())
        return false;
    if (isParam(P_MASS))
        m_f_mass = getParam(P_MASS).getFloat();
    if (isParam(P_FRICTION))
        m_f_friction = getParam(P_FRICTION).getFloat();
    if (isParam(P_RADIUS))
        m_f_radius = getParam(P_RADIUS).getFloat();
    if (isParam(P_LENGHT))
        m_v_lengths.x = getParam(P_LENGHT).getFloat();
    // Read after the single length, which fills only x: when both are given, this vector replaces
    // all three components.
    if (isParam(P_LENGHTS))
        m_v_lengths = getParam(P_LENGHTS).getVector3();
    if (isParam(P_SCALE))
        m_f_scale = getParam(P_SCALE).getFloat();
    if (isParam(P_LINEARVELOCITY))
        m_v_linear_velocity = getParam(P_LINEARVELOCITY).getVector3();
    if (isParam(P_ANGULARVELOCITY))
        m_v_angular_velocity = getParam(P_ANGULARVELOCITY).getVector3();
    m_b_inited = true;
    return true;
}

void ZRV_PRM_Body::clear()
{
    m_b_loaded = false;
    // Members are reset only after a completed init(); the base clear below runs in either case.
    if (m_b_inited) {
        m_i_type = 0;
        m_f_mass = 0.0f;
        m_f_friction = 0.75f;
        m_f_radius = 1.0f;
        m_v_lengths = vector3(1.0f, 1.0f, 1.0f);
        m_f_scale = 1.0f;
        m_b_removed = false;
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}

bool ZRV_PRM_Body::createPickGeoms(ZRV_Agent* pick_agent, bool flag)
{
    if (ZRV_PRM_Parameters::createPickGeoms(pick_agent, flag))
        return true;
    auto* agent = static_cast<ZRV_PCK_Agent*>(pick_agent);
    ZRV_PCK_GeomRecord* record = nullptr;
    switch (m_i_type) {
    case SPHERE: record = agent->addSphere(m_f_radius, true); break;
    case BOX: record = agent->addBox(m_v_lengths, true); break;
    case CAPSULE: record = agent->addCapsule(m_f_radius, m_v_lengths.x, true); break;
    // A cylinder ends here too: no geom is made for it and the caller gets false.
    default: return false;
    }
    if (!record)
        return false;
    ZRV_PCK_Agent::setDebugColor(record, vector4(0.0f, 1.0f, 0.0f, 0.2f));
    return true;
}

bool zrvprmbody_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Body");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Body));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
