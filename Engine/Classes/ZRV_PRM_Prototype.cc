/*
 * Chooses a game-object class from a prototype's component blocks, and treats a prototype that
 * groups others differently. init stores the module name that chooseClass finds, and load asserts
 * that init has been done. A group gets no class and passes createPickGeoms on to its members,
 * while a single prototype asks its own blocks. The member walk keeps its position in the
 * prototype itself, so two walks over one group at the same time disturb each other.
 */
#include "ZRV_PRM_Prototype.h"
#include "ZRV_Resources.h"
#include <cstring>

ZRV_PRM_Prototype::~ZRV_PRM_Prototype()
{
    ZRV_PRM_Prototype::clear();
}

bool ZRV_PRM_Prototype::isContainer() const
{
    nRoot* first = GetHead();
    return first && first->IsA("zrvprmprototype");
}

// The first rule that holds, in this order, picks the class.
const char* ZRV_PRM_Prototype::chooseClass() const
{
    // An actor block wins over the table below. Its type is read as a string only after the type
    // check, so a type of another kind gives zrvgoactor.
    if (ZRV_PRM_Parameters* actor = getActorParams()) {
        const bool hero = actor->isParam(P_TYPE) && actor->getParam(P_TYPE).getType() == ZRV_DT_Parameter::T_STRING &&
                          actor->getParam(P_TYPE).getString() == "hero";
        return hero ? "zrvgohero" : "zrvgoactor";
    }
    // Row order decides: a prototype with both a gun and a light block becomes zrvgogun, because
    // C_GUN is tested first.
    static const struct { int slot; const char* module; } rules[] = {
        {C_GUN, "zrvgogun"},       {C_PROJECTILE, "zrvgoprojectile"}, {C_EXPLOSION, "zrvgoexplosion"},
        {C_CAMERA, "zrvgocamera"}, {C_LIGHT, "zrvgolight"},           {C_GATE, "zrvgogate"},
        {C_TRIGGER, "zrvgotrigger"},
    };
    for (const auto& rule : rules)
        if (hasComponent(rule.slot))
            return rule.module;
    return "zrvgogameobject";
}

bool ZRV_PRM_Prototype::init()
{
    if (m_b_inited)
        return true;
    if (!ZRV_PRM_Composite::init())
        return false;
    if (!isContainer())
        m_str_class = chooseClass();
    m_b_inited = true;
    return true;
}

bool ZRV_PRM_Prototype::load()
{
    n_assert(isInited());
    if (m_b_loaded)
        return true;
    if (!ZRV_PRM_Parameters::load())
        return false;
    m_b_loaded = true;
    return true;
}

void ZRV_PRM_Prototype::clear()
{
    m_b_loaded = false;
    if (m_b_inited) {
        m_str_class.Clear();
        m_b_inited = false;
    }
    ZRV_PRM_Composite::clear();
}

bool ZRV_PRM_Prototype::createPickGeoms(ZRV_Agent* pick_agent, bool flag)
{
    if (isContainer()) {
        bool created = false;
        // The child's call stands left of the ||, so later members are still asked after one has
        // succeeded.
        for (nRoot* child = GetHead(); child; child = child->GetSucc())
            if (child->IsA("zrvprmprototype"))
                created = static_cast<ZRV_PRM_Prototype*>(child)->createPickGeoms(pick_agent, flag) || created;
        return created;
    }
    static const int slots[] = {C_VISUAL, C_COLLISION, C_CAMERA, C_LIGHT};
    // Stops at the first block that succeeds: when the visual block makes geometry, the collision
    // block is not asked.
    for (int slot : slots) {
        ZRV_PRM_Parameters* block = getComponent(slot);
        if (block && block->createPickGeoms(pick_agent, flag))
            return true;
    }
    return false;
}

bool ZRV_PRM_Prototype::isMultiObject() const
{
    return isContainer() || getMultiObjectVisual() != nullptr;
}

bool ZRV_PRM_Prototype::saveAsKnownObject()
{
    ZRV_DT_String path;
    ZRV_Resources::makeFPathFromName("prototypes:", ZRV_DT_String(GetName()), path);
    return SaveAs(path.Get());
}

// Members are the child prototypes; other children of a group are skipped.
static nRoot* prototypeFrom(nRoot* node)
{
    while (node && !node->IsA("zrvprmprototype"))
        node = node->GetSucc();
    return node;
}

void ZRV_PRM_Prototype::firstMember()
{
    m_ref_member = prototypeFrom(GetHead());
}

ZRV_PRM_Prototype* ZRV_PRM_Prototype::getMember() const
{
    return static_cast<ZRV_PRM_Prototype*>(m_ref_member.get_unsafe());
}

void ZRV_PRM_Prototype::nextMember()
{
    if (m_ref_member.isvalid())
        m_ref_member = prototypeFrom(m_ref_member->GetSucc());
}

void ZRV_PRM_Prototype::setKeepAlive(bool keep_alive)
{
    if (keep_alive == m_b_keep_alive)
        return;
    // The flag is set before Release, which may destroy this object if the extra reference was the
    // last one.
    m_b_keep_alive = keep_alive;
    if (keep_alive)
        AddRef();
    else
        Release();
}

ZRV_PRM_Prototype* ZRV_PRM_Prototype::getRootPrototype(ZRV_PRM_Prototype* prototype)
{
    // Looks one level up only: for a member of a group inside another group, the inner group is
    // returned.
    nRoot* parent = prototype->GetParent();
    if (parent && strcmp(parent->GetClass()->GetProperName(), "ZRV_PRM_Prototype") == 0)
        return static_cast<ZRV_PRM_Prototype*>(parent);
    return prototype;
}
