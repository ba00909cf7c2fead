/*
 * Keeps the values of a block in a compact array, found through a table indexed by key number, and
 * walks the chain of originals when the block itself lacks a key. Children are parameter blocks
 * too, and init, load, the step count and the referenced mark run down through them. List values
 * are built and read through two static pointers shared by all blocks, so a list has to be closed
 * with endList before another is opened anywhere. SaveCmds turns the block's own values back into
 * the commands that set them.
 */
#include "ZRV_PRM_Parameters.h"
#include "ZRV_Agent.h"
#include "ZRV_Check.h"
#include "ZRV_Game.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_ResourceRef.h"
#include "ZRV_Resources.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"
#include <cstring>

static const char* const ZRV_STR_PARAM_LIST_ALREADY_OPEN = "Parameter list was already opened!";
static const char* const ZRV_STR_PARAM_LIST_NOT_OPEN =
    "Parameter list was not opened. List must be enclosed by beginList() and endList(). Set should be only inside list.";
static const char* const ZRV_STR_PARAM_SET_ALREADY_OPEN = "Parameter set was already opened!";
static const char* const ZRV_STR_PARAM_SET_NOT_OPEN = "Parameter set was not opened. Set must be enclosed by beginSet() and endSet().";

// The names as files and scripts write them; "lenghts" and "lenght" are the real keys.
static const char* const s_param_names[ZRV_PRM_Parameters::NUMBER_PARAMETERS] = {
    "type", "type2", "model", "model2", "position", "rotation", "rotationquaternion", "scale",
    "multiobject", "animmixer", "animeditor", "skeleton", "mesh", "radius", "lenghts", "lenght",
    "mass", "friction", "linearvelocity", "linearacceleration", "angularvelocity", "gameobject",
    "distance1", "distance2", "lookat1", "lookat2", "holder", "tensor", "prototype", "prototype2",
    "statemachine", "width", "reflex", "sight", "earshot", "fov", "sound", "start", "stream",
    "loop", "volume", "characteristic", "lifetime", "rate", "impulse", "transparency", "act",
    "state", "ambient", "diffuse", "specular", "clan", "clan2", "open", "lock", "animation",
    "animation2",
};

// Both pointers refer to storage inside a stored parameter and own nothing. The set pointer is
// non-null only while the list pointer is, because opening a set needs an open list and closing
// the list closes both.
ZRV_DT_Parameter::List* ZRV_PRM_Parameters::m_ptr_par_list = nullptr;
ZRV_DT_Parameter::List* ZRV_PRM_Parameters::m_ptr_par_set = nullptr;

// The cast to unsigned lets one comparison reject both ends: -1 turns into a huge number and fails
// just as 57, the number of keys, does.
static void checkKey(int key)
{
    const unsigned p = unsigned(key);
    constexpr unsigned NUMBER_PARAMETERS = ZRV_PRM_Parameters::NUMBER_PARAMETERS;
    n_assert(p < NUMBER_PARAMETERS);
}

ZRV_PRM_Parameters::ZRV_PRM_Parameters() : m_arr_params(0, 8)
{
    // memset writes bytes of 0xFF, which read as -1 in an int8_t, so each key starts out as not
    // held.
    memset(m_arr_param_index, -1, sizeof(m_arr_param_index));
}

ZRV_PRM_Parameters::~ZRV_PRM_Parameters()
{
    // A list of this block that is still open would leave the static pointers dangling once the
    // block is gone; clear resets them first.
    ZRV_PRM_Parameters::clear();
}

// The position in s_param_names is the key number, so that table and the PARAMETER enum must keep
// the same order: "model" is found at 2, which is P_MODEL.
int ZRV_PRM_Parameters::getParamKey(const ZRV_DT_String& name)
{
    for (int key = 0; key < NUMBER_PARAMETERS; key++)
        if (name == s_param_names[key])
            return key;
    nString msg = nString::Printf("Unknown parameter '%s'!", name.Get());
    n_assert_failed("index != -1", __FILE__, __LINE__, msg.Get());
}

const char* ZRV_PRM_Parameters::getParamName(int key)
{
    checkKey(key);
    return s_param_names[key];
}

void ZRV_PRM_Parameters::setParam(int key, const ZRV_DT_Parameter& value)
{
    checkKey(key);
    const int index = m_arr_param_index[key];
    if (index != -1) {
        // Has to run before the assignment, which destroys the old value and with it a list that
        // may still be open. The key keeps its slot.
        forgetOpenList(m_arr_params[index]);
        m_arr_params[index] = value;
        return;
    }
    // A new key takes the next slot, so slots follow the order of setting: on an empty block,
    // P_MODEL and then P_TYPE get slots 0 and 1. With 57 keys the highest slot is 56, which fits
    // an int8_t.
    m_arr_param_index[key] = int8_t(m_arr_params.Size());
    m_arr_params.Append(value);
}

// The nearest holder wins. If this block holds only the mass and its original holds mass and
// friction, the mass comes from here and the friction from the original. The chain must end in a
// block without an original, or the loop would not stop.
const ZRV_PRM_Parameters* ZRV_PRM_Parameters::findParamOwner(int key) const
{
    checkKey(key);
    for (const ZRV_PRM_Parameters* block = this; block; block = block->getOriginal())
        if (block->m_arr_param_index[key] != -1)
            return block;
    return nullptr;
}

const ZRV_DT_Parameter& ZRV_PRM_Parameters::getParam(int key) const
{
    const ZRV_PRM_Parameters* owner = findParamOwner(key);
    if (!owner) {
        n_printf("ZRV_PRM_Parameters: '%s' has no parameter '%s'.\n", GetFullName().Get(), s_param_names[key]);
        ZRV_CHECK(false, "index != -1");
    }
    // The slot number is valid only in the owner's array. The reference points into that array, so
    // do not keep it across a setParam or clear on the owner.
    return owner->m_arr_params[owner->m_arr_param_index[key]];
}

bool ZRV_PRM_Parameters::isParam(int key) const
{
    return findParamOwner(key) != nullptr;
}

bool ZRV_PRM_Parameters::hasOwnParam(int key) const
{
    checkKey(key);
    return m_arr_param_index[key] != -1;
}

void ZRV_PRM_Parameters::setOriginal(ZRV_PRM_Parameters* original)
{
    m_ref_original = original;
}

void ZRV_PRM_Parameters::setPickAgent(ZRV_Agent* ptr_pick_agent)
{
    // Null is accepted at any time and drops the link, after which another agent can be linked.
    n_assert(!m_ref_pick_agent.isvalid() || !ptr_pick_agent);
    m_ref_pick_agent = ptr_pick_agent;
}

ZRV_Agent* ZRV_PRM_Parameters::getPickAgent() const
{
    return m_ref_pick_agent.get_unsafe();
}

// Climbs a single level and compares the exact class, so a parent of a derived or base class does
// not count.
const ZRV_PRM_Parameters* ZRV_PRM_Parameters::getTopParams() const
{
    nRoot* parent = GetParent();
    if (parent && parent->GetClass() == GetClass())
        return static_cast<const ZRV_PRM_Parameters*>(parent);
    return this;
}

bool ZRV_PRM_Parameters::isRequired() const
{
    const char* module = GetClass()->GetName();
    // Any other block class keeps this mask, which testDescriptor accepts only when all sixteen
    // low bits are set; the DESCRIPTOR bits together make just 15.
    int mask = 65535;
    if (strcmp(module, "zrvprmvisual") == 0)
        mask = D_REQUIRES_VISUAL;
    else if (strcmp(module, "zrvprmcollision") == 0)
        mask = D_REQUIRES_COLLISION;
    else if (strcmp(module, "zrvprmbody") == 0)
        mask = D_REQUIRES_BODY;
    nRoot* composite = getTopParams()->GetParent();
    if (!composite)
        return false;
    // Children of other classes are skipped here, not fatal as in asBlock. For a collision block
    // the mask is 4: a sibling with descriptor 12 gives 12 & 4 = 4 and makes it required, while
    // one with 8 gives 0.
    for (nRoot* child = composite->GetHead(); child; child = child->GetSucc())
        if (child->IsA("zrvprmparameters") && static_cast<ZRV_PRM_Parameters*>(child)->testDescriptor(mask))
            return true;
    return false;
}

ZRV_PRM_Parameters* ZRV_PRM_Parameters::asBlock(nRoot* child)
{
    if (!child->IsA("zrvprmparameters")) {
        n_printf("ZRV_PRM_Parameters: '%s' is not a parameter block.\n", child->GetFullName().Get());
        n_error("Unknown parameter class: %s", child->GetClass()->GetName());
    }
    return static_cast<ZRV_PRM_Parameters*>(child);
}

// Looks at the children directly instead of asking the virtual isContainer, so an override of that
// cannot change the answer.
bool ZRV_PRM_Parameters::checkNotContainer() const
{
    if (!GetHead())
        return true;
    n_printf("Container is not allowed for class: %s", GetClass()->GetName());
    return false;
}

void ZRV_PRM_Parameters::renderLoadingStep() const
{
    // A block whose steps were not counted reports none, which keeps the reported steps in line
    // with the total from getLoadStepsNumber.
    if (!m_b_steps_counted)
        return;
    if (ZRV_Game* game = ZRV_Game::getInstance())
        game->renderLoadingStep(1);
}

void ZRV_PRM_Parameters::readParam(int key, int& out) const
{
    if (isParam(key))
        out = getParam(key).getInt();
}

void ZRV_PRM_Parameters::readParam(int key, float& out) const
{
    if (isParam(key))
        out = getParam(key).getFloat();
}

void ZRV_PRM_Parameters::readParam(int key, double& out) const
{
    if (isParam(key))
        out = getParam(key).getFloat();
}

void ZRV_PRM_Parameters::readParam(int key, bool& out) const
{
    if (isParam(key))
        out = getParam(key).getBool();
}

void ZRV_PRM_Parameters::readParam(int key, vector3& out) const
{
    if (isParam(key))
        out = getParam(key).getVector3();
}

void ZRV_PRM_Parameters::readParam(int key, ZRV_DT_String& out) const
{
    if (isParam(key))
        out = getParam(key).getString();
}

// Stops at the first child that fails, and the children before it stay initialised. m_b_inited is
// not touched here; a derived class sets it after its own part, as ZRV_PRM_Projectile does.
bool ZRV_PRM_Parameters::init()
{
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (!asBlock(child)->init())
            return false;
    return true;
}

bool ZRV_PRM_Parameters::load()
{
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (!asBlock(child)->load())
            return false;
    return true;
}

// Drops the values of this block only: its children, its original and the removed flag stay as
// they are.
void ZRV_PRM_Parameters::clear()
{
    // The lists must still exist when their addresses are compared, so this comes before the array
    // is emptied.
    for (int i = 0; i < m_arr_params.Size(); i++)
        forgetOpenList(m_arr_params[i]);
    memset(m_arr_param_index, -1, sizeof(m_arr_param_index));
    m_arr_params.Clear();
    m_b_steps_counted = false;
}

// Counts a block once until it is cleared: children that report 1 and 2 give 3 on the first call
// and 0 on the next, so a block reached twice does not inflate the total. The base adds no step of
// its own.
int ZRV_PRM_Parameters::getLoadStepsNumber()
{
    if (m_b_steps_counted)
        return 0;
    int steps = 0;
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        steps += asBlock(child)->getLoadStepsNumber();
    m_b_steps_counted = true;
    return steps;
}

void ZRV_PRM_Parameters::setReferenced(bool referenced)
{
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        asBlock(child)->setReferenced(referenced);
    m_b_referenced = referenced;
}

bool ZRV_PRM_Parameters::createPickGeoms(ZRV_Agent* pick_agent, bool flag)
{
    if (!isContainer())
        return false;
    bool created = false;
    // The call stands left of the || on purpose: with created first, the children after the first
    // success would be skipped.
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        created = asBlock(child)->createPickGeoms(pick_agent, flag) || created;
    return created;
}

// ---- lists and sets ----

void ZRV_PRM_Parameters::forgetOpenList(const ZRV_DT_Parameter& value)
{
    // Compares addresses, not contents. The open set lives inside the open list, so both pointers
    // go together.
    if (value.getType() == ZRV_DT_Parameter::T_LIST && &value.getList() == m_ptr_par_list)
        m_ptr_par_list = m_ptr_par_set = nullptr;
}

void ZRV_PRM_Parameters::beginList(int key)
{
    // The message is a non-null pointer and does not alter the condition; it only puts its name
    // into the asserted expression.
    n_assert(!m_ptr_par_list && ZRV_STR_PARAM_LIST_ALREADY_OPEN);
    setParam(key, ZRV_DT_Parameter(ZRV_DT_Parameter::List()));
    // The pointer is taken from the stored value, since the temporary handed to setParam is
    // already gone. An earlier value under the key has been replaced by the empty list.
    m_ptr_par_list = &m_arr_params[m_arr_param_index[key]].getList();
}

void ZRV_PRM_Parameters::addParam(const ZRV_DT_Parameter& value)
{
    // The set is asked first because the list stays open around it. This also keeps the list from
    // growing while a set is open, which could move the set that m_ptr_par_set points into.
    if (m_ptr_par_set)
        m_ptr_par_set->Append(value);
    else if (m_ptr_par_list)
        m_ptr_par_list->Append(value);
    else
        n_error("Neither list or set was opened!");
}

void ZRV_PRM_Parameters::beginSet()
{
    n_assert(m_ptr_par_list && ZRV_STR_PARAM_LIST_NOT_OPEN);
    n_assert(!m_ptr_par_set && ZRV_STR_PARAM_SET_ALREADY_OPEN);
    m_ptr_par_set = &m_ptr_par_list->Append(ZRV_DT_Parameter(ZRV_DT_Parameter::List())).getList();
}

void ZRV_PRM_Parameters::endSet()
{
    n_assert(m_ptr_par_set && ZRV_STR_PARAM_SET_NOT_OPEN);
    m_ptr_par_set = nullptr;
    // The next retrieveParam raises this to 0 and so starts at the first item of the next set.
    // m_set_iter stays, so that retrieveSet moves on.
    m_param_iter = -1;
}

void ZRV_PRM_Parameters::endList()
{
    n_assert2(m_ptr_par_list, ZRV_STR_PARAM_LIST_NOT_OPEN);
    m_ptr_par_list = m_ptr_par_set = nullptr;
    // The pointers are shared but the positions belong to the block, so endList must be called on
    // the same block that did the reading.
    m_set_iter = -1;
    m_param_iter = -1;
}

int ZRV_PRM_Parameters::retrieveList(int key)
{
    n_assert2(!m_ptr_par_list, ZRV_STR_PARAM_LIST_ALREADY_OPEN);
    // This may be the list of an original. The pointer then leads into that block, while the
    // reading positions are still those of this one.
    const ZRV_DT_Parameter& value = getParam(key);
    n_assert2(value.getType() == ZRV_DT_Parameter::T_LIST, "Parameter is not list!");
    // reading never writes; the pointer is shared with the writers
    m_ptr_par_list = const_cast<ZRV_DT_Parameter::List*>(&value.getList());
    return m_ptr_par_list->Size();
}

// For a list of the sets (1, 2) and (3), retrieveList gives 2 and retrieveSet gives 2; two
// retrieveParam calls return 1 and 2. After endSet, retrieveSet gives 1 and retrieveParam returns
// 3. Without endSet the second retrieveSet would hit the assertion.
int ZRV_PRM_Parameters::retrieveSet()
{
    n_assert2(m_ptr_par_list, ZRV_STR_PARAM_LIST_NOT_OPEN);
    n_assert2(!m_ptr_par_set, ZRV_STR_PARAM_SET_ALREADY_OPEN);
    m_set_iter++;
    ZRV_CHECK(m_set_iter < m_ptr_par_list->Size(), "m_set_iter != m_ptr_par_list->End()");
    m_ptr_par_set = &(*m_ptr_par_list)[m_set_iter].getList();
    return m_ptr_par_set->Size();
}

const ZRV_DT_Parameter& ZRV_PRM_Parameters::retrieveParam()
{
    n_assert2(m_ptr_par_list, "Neither list or set was opened!");
    const ZRV_DT_Parameter::List* ptr_param_vect = m_ptr_par_set ? m_ptr_par_set : m_ptr_par_list;
    m_param_iter++;
    ZRV_CHECK(m_param_iter < ptr_param_vect->Size(), "m_param_iter != ptr_param_vect->End()");
    return (*ptr_param_vect)[m_param_iter];
}

// ---- object file ----

// Set and add command codes of a value kind; false for kinds that write nothing
// (empty values, lists inside sets).
static bool valueCommands(int type, nFourCC& set_code, nFourCC& add_code)
{
    // These codes must equal the ones zrvprmparameters_init registers, because saveValue looks its
    // commands up by them.
    switch (type) {
    case ZRV_DT_Parameter::T_INT: set_code = MAKE_FOURCC('S', 'P', 'I', '_'); add_code = MAKE_FOURCC('A', 'P', 'I', '_'); return true;
    case ZRV_DT_Parameter::T_FLOAT: set_code = MAKE_FOURCC('S', 'P', 'F', '_'); add_code = MAKE_FOURCC('A', 'P', 'F', '_'); return true;
    case ZRV_DT_Parameter::T_BOOL: set_code = MAKE_FOURCC('S', 'P', 'B', '_'); add_code = MAKE_FOURCC('A', 'P', 'B', '_'); return true;
    case ZRV_DT_Parameter::T_STRING: set_code = MAKE_FOURCC('S', 'P', 'S', '_'); add_code = MAKE_FOURCC('A', 'P', 'S', '_'); return true;
    case ZRV_DT_Parameter::T_VECTOR3: set_code = MAKE_FOURCC('S', 'P', 'V', '3'); add_code = MAKE_FOURCC('A', 'P', 'V', '3'); return true;
    case ZRV_DT_Parameter::T_VECTOR4: set_code = MAKE_FOURCC('S', 'P', 'V', '4'); add_code = MAKE_FOURCC('A', 'P', 'V', '4'); return true;
    default: return false;
    }
}

// Writes one value as its set command (with the key name) or add command (without).
void ZRV_PRM_Parameters::saveValue(nPersistServer* ps, const ZRV_DT_Parameter& value, const char* key_name)
{
    nFourCC set_code, add_code;
    if (!valueCommands(value.getType(), set_code, add_code))
        return;
    nCmd* cmd = ps->GetCmd(this, key_name ? set_code : add_code);
    // The set commands expect the key name before the value, so it has to fill the first argument.
    if (key_name)
        cmd->In()->SetS(key_name);
    switch (value.getType()) {
    case ZRV_DT_Parameter::T_INT: cmd->In()->SetI(value.getInt()); break;
    case ZRV_DT_Parameter::T_FLOAT: cmd->In()->SetF(value.getFloat()); break;
    case ZRV_DT_Parameter::T_BOOL: cmd->In()->SetB(value.getBool()); break;
    case ZRV_DT_Parameter::T_STRING: cmd->In()->SetS(value.getString().Get()); break;
    case ZRV_DT_Parameter::T_VECTOR3: {
        const vector3& v = value.getVector3();
        cmd->In()->SetF(v.x);
        cmd->In()->SetF(v.y);
        cmd->In()->SetF(v.z);
        break;
    }
    // Only T_VECTOR4 arrives here, as valueCommands has already turned away the kinds without a
    // command.
    default: {
        const vector4& v = value.getVector4();
        cmd->In()->SetF(v.x);
        cmd->In()->SetF(v.y);
        cmd->In()->SetF(v.z);
        cmd->In()->SetF(v.w);
        break;
    }
    }
    ps->PutCmd(cmd);
}

bool ZRV_PRM_Parameters::SaveCmds(nPersistServer* ps)
{
    if (!nRoot::SaveCmds(ps))
        return false;
    // A removed block is saved as this one command, and none of its values are written.
    if (m_b_removed) {
        nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'R', 'E', 'M'));
        cmd->In()->SetB(true);
        ps->PutCmd(cmd);
        return true;
    }
    // Only values held by the block itself are written; those found through an original are left
    // to that original. Going by key makes the output independent of the order in which values
    // were set.
    for (int key = 0; key < NUMBER_PARAMETERS; key++) {
        const int index = m_arr_param_index[key];
        if (index == -1)
            continue;
        const ZRV_DT_Parameter& value = m_arr_params[index];
        if (value.getType() != ZRV_DT_Parameter::T_LIST) {
            saveValue(ps, value, s_param_names[key]);
            continue;
        }
        nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('B', 'L', 'S', 'T'));
        cmd->In()->SetS(s_param_names[key]);
        ps->PutCmd(cmd);
        // A list under "lenghts" with the integer 1 and the set (2, 3) becomes BLST, API_ 1, BSET,
        // API_ 2, API_ 3, ESET, ELST. Run again, these commands rebuild it through beginList,
        // addParam, beginSet, endSet and endList.
        for (const ZRV_DT_Parameter& element : value.getList()) {
            if (element.getType() != ZRV_DT_Parameter::T_LIST) {
                saveValue(ps, element, nullptr);
                continue;
            }
            ps->PutCmd(ps->GetCmd(this, MAKE_FOURCC('B', 'S', 'E', 'T')));
            for (const ZRV_DT_Parameter& item : element.getList())
                saveValue(ps, item, nullptr);
            ps->PutCmd(ps->GetCmd(this, MAKE_FOURCC('E', 'S', 'E', 'T')));
        }
        ps->PutCmd(ps->GetCmd(this, MAKE_FOURCC('E', 'L', 'S', 'T')));
    }
    return true;
}

bool ZRV_PRM_Parameters::loadCreator(int key, ZRV_PRM_ResourceRef<ZRV_PRM_Creator>& creator)
{
    // A missing key counts as success, so false always means that a named creator could not be
    // taken.
    if (!isParam(key))
        return true;
    if (!creator.take(ZRV_Resources::getCreator(getParam(key).getString())))
        return false;
    renderLoadingStep();
    return true;
}
