#ifndef ZRV_PRM_INTELLIGENCE_H
#define ZRV_PRM_INTELLIGENCE_H
// The intelligence block: the kind of AI entity an object becomes, an
// actor's senses, distances, clans and enemy choice, and its state machine.
#include "ZRV_PRM_Parameters.h"
#include "ZRV_PRM_ResourceRef.h"

class ZRV_PRM_Intelligence : public ZRV_PRM_Parameters
{
public:
    enum TYPE { T_NONE = 0, T_OBSTACLE = 1, T_ACTOR = 2, T_BARRIER = 3 };
    enum ENEMY { E_HERO = 0, E_CLAN = 1, E_OTHERS = 2 };

    ZRV_PRM_Intelligence() = default;

    bool init() override;
    bool load() override;
    void clear() override;
    int getLoadStepsNumber() override;
    void setReferenced(bool referenced) override;

    int getType() const { return m_values.type; }
    int getEnemyKind() const { return m_values.enemy_kind; }
    float getWidth() const { return m_values.width; }
    double getReflex() const { return m_values.reflex; }
    float getSight() const { return m_values.sight; }
    float getEarshot() const { return m_values.earshot; }
    float getFov() const { return m_values.fov; }
    float getRangeDistance() const { return m_values.range_distance; }
    float getOptimumDistance() const { return m_values.optimum_distance; }
    float getPathLimit() const { return m_values.path_limit; }
    int getClan() const { return m_values.clan; }
    int getClan2() const { return m_values.clan2; }
    bool isLocked() const { return m_values.lock; }
    // The loaded state machine, null when none.
    nRoot* getStateMachine() const { return m_res_state_machine.get(); }

protected:
    ~ZRV_PRM_Intelligence() override;

private:
    // What init parses, with the values of a block that gives no keys.
    struct Values
    {
        int type = T_NONE;
        int enemy_kind = E_OTHERS;
        float width = 0.5f;
        double reflex = 0.2;
        float sight = 10.0f;
        float earshot = 5.0f;
        float fov = 0.785f;
        float range_distance = 5.0f;
        float optimum_distance = 10.0f;
        float path_limit = 75.0f;
        int clan = 0;
        int clan2 = 1;
        bool lock = false;
    };

    bool parseWords();

    Values m_values;
    ZRV_PRM_ResourceRef<nRoot> m_res_state_machine;
};

bool zrvprmintelligence_init(nClass* cl, nKernelServer* ks);

#endif
