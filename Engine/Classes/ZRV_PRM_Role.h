#ifndef ZRV_PRM_ROLE_H
#define ZRV_PRM_ROLE_H
// The role block: the object's role type, the name under which the
// role-playing tables describe it, and its property overrides. A container
// holds one child role block per role agent.
#include "ZRV_PRM_Parameters.h"
#include "ZRV_DT_StringPair.h"

class ZRV_PRM_Role : public ZRV_PRM_Parameters
{
public:
    ZRV_PRM_Role() = default;

    bool init() override;
    bool load() override;
    void clear() override;
    int getDescriptor() const override { return D_CONTAINER; }

    const ZRV_DT_String& getRoleType() const { return m_str_role_type; }
    const ZRV_DT_String& getPrototypeName() const { return m_str_prototype_name; }
    // The value of the first characteristic of that name, null when none.
    const ZRV_DT_String* findProperty(const ZRV_DT_String& name) const;
    int getCharacteristicsNumber() const { return m_arr_characteristics.Size(); }
    const ZRV_DT_StringPair& getCharacteristic(int i) const { return m_arr_characteristics[i]; }

protected:
    ~ZRV_PRM_Role() override;

private:
    void forgetValues();
    bool readCharacteristics();

    ZRV_DT_String m_str_role_type;
    ZRV_DT_String m_str_prototype_name;
    nArray<ZRV_DT_StringPair> m_arr_characteristics;
};

bool zrvprmrole_init(nClass* cl, nKernelServer* ks);

#endif
