/*
 * Declares a parameter block that keeps two handles to a light's model, one for load and one for
 * setReferenced, beside the colours that load fills and the getters return.
 */
#ifndef ZRV_PRM_LIGHT_H
#define ZRV_PRM_LIGHT_H
// The light block: the light's model and its five colours, taken from the
// model's shader parameters and overridden by keys.
#include "ZRV_PRM_Parameters.h"
#include "math/vector4.h"

class ZRV_PRM_Light : public ZRV_PRM_Parameters
{
public:
    bool init() override;
    bool load() override;
    void clear() override;
    void setReferenced(bool referenced) override;

    nRoot* getModel() const { return m_ref_model.get_unsafe(); }
    const vector4& getAmbient() const { return m_v_ambient; }
    const vector4& getDiffuse() const { return m_v_diffuse; }
    const vector4& getSpecular() const { return m_v_specular; }
    const vector4& getDiffuse1() const { return m_v_diffuse1; }
    const vector4& getSpecular1() const { return m_v_specular1; }

protected:
    ~ZRV_PRM_Light() override;

private:
    void readModelColours();

    nRef<nRoot> m_ref_model;
    // Kept apart from m_ref_model, so that the Release in setReferenced reaches the model that got
    // the AddRef, even after clear or a new load.
    nRef<nRoot> m_ref_referenced_model;
    vector4 m_v_ambient;
    vector4 m_v_diffuse;
    vector4 m_v_specular;
    // This colour and m_v_specular1 come from the model only; load reads no key for them.
    vector4 m_v_diffuse1;
    vector4 m_v_specular1;
};

bool zrvprmlight_init(nClass* cl, nKernelServer* ks);

#endif
