/*
 * Sorts the child blocks of a composite into fixed slots by their class name and answers queries
 * by slot. m_components maps a slot to an index in m_arr_components, with -1 for an empty slot.
 * init() fills both through mapChildren(), unless the block is a container, and clear() empties
 * both together. A slot without a live block of its own is answered by the original composite.
 */
#include "ZRV_PRM_Composite.h"
#include "ZRV_PRM_MultiObject.h"
#include <cstring>

// Listed in the order of the COMPONENT enum; the position of a name is its slot number.
static const char* const s_component_classes[ZRV_PRM_Composite::NUMBER_COMPONENTS] = {
    "zrvprmvisual", "zrvprmcollision", "zrvprmbody", "zrvprmsound", "zrvprmactor",
    "zrvprmrole", "zrvprmintelligence", "zrvprmscript", "zrvprmcamera", "zrvprmgun",
    "zrvprmprojectile", "zrvprmexplosion", "zrvprmlight", "zrvprmgate", "zrvprmtrigger",
};

ZRV_PRM_Composite::ZRV_PRM_Composite()
{
    // Filling each byte with 0xFF makes every int8_t entry -1, the mark of an empty slot.
    memset(m_components, -1, sizeof(m_components));
}

const char* ZRV_PRM_Composite::getComponentClass(int slot)
{
    n_assert(slot >= 0 && slot < NUMBER_COMPONENTS);
    return s_component_classes[slot];
}

void ZRV_PRM_Composite::setComponent(int slot, ZRV_PRM_Parameters* block)
{
    n_assert(slot >= 0 && slot < NUMBER_COMPONENTS);
    const int index = m_components[slot];
    if (index == -1) {
        m_components[slot] = int8_t(m_arr_components.Size());
        m_arr_components.Append(nRef<ZRV_PRM_Parameters>(block));
        return;
    }
    // A filled slot keeps its index and only the reference changes, so of two children with the
    // same class the later one wins.
    m_arr_components[index] = block;
}

const ZRV_PRM_Composite* ZRV_PRM_Composite::getOriginalComposite() const
{
    const ZRV_PRM_Parameters* original = getOriginal();
    if (original && original->IsA("zrvprmcomposite"))
        return static_cast<const ZRV_PRM_Composite*>(original);
    return nullptr;
}

ZRV_PRM_Parameters* ZRV_PRM_Composite::getComponent(int slot) const
{
    n_assert(slot >= 0 && slot < NUMBER_COMPONENTS);
    const int index = m_components[slot];
    // A reference whose block is gone counts as empty, and the search moves on along the chain of
    // originals until one answers or none is left.
    if (index != -1 && m_arr_components[index].isvalid())
        return m_arr_components[index].get();
    const ZRV_PRM_Composite* original = getOriginalComposite();
    return original ? original->getComponent(slot) : nullptr;
}

bool ZRV_PRM_Composite::hasComponent(int slot) const
{
    return getComponent(slot) != nullptr;
}

ZRV_PRM_MultiObject* ZRV_PRM_Composite::getMultiObjectVisual() const
{
    ZRV_PRM_MultiObject* visual = dynamic_cast<ZRV_PRM_MultiObject*>(getVisualParams());
    return visual && visual->isMultiObject() ? visual : nullptr;
}

void ZRV_PRM_Composite::mapChildren()
{
    for (nRoot* child = GetHead(); child; child = child->GetSucc()) {
        const char* module = child->GetClass()->GetName();
        int slot = 0;
        while (slot < NUMBER_COMPONENTS && strcmp(module, s_component_classes[slot]) != 0)
            slot++;
        if (slot == NUMBER_COMPONENTS) {
            // Printed first because the error below names only the class, not where the block
            // sits.
            n_printf("ZRV_PRM_Composite: '%s' holds the block '%s'.\n", GetFullName().Get(), child->GetName());
            n_error("Unknown parameter class: %s", module);
        }
        setComponent(slot, static_cast<ZRV_PRM_Parameters*>(child));
    }
}

bool ZRV_PRM_Composite::init()
{
    if (!ZRV_PRM_Parameters::init())
        return false;
    if (isContainer()) {
        m_b_inited = true;
        return true;
    }
    mapChildren();
    return true;
}

void ZRV_PRM_Composite::clear()
{
    memset(m_components, -1, sizeof(m_components));
    m_arr_components.Clear();
    ZRV_PRM_Parameters::clear();
}
