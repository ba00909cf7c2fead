#ifndef RPG_USEPOINT_H
#define RPG_USEPOINT_H
// A place the hero can use: a trigger, a use point or a plant.
#include "rpgcore/RPG_Agent.h"

class RPG_UsePoint : public RPG_Agent
{
public:
    enum
    {
        KIND_TRIGGER = 0,
        KIND_USEPOINT = 1,
        KIND_PLANT = 2,
    };

    RPG_UsePoint() : RPG_Agent(USEPOINT) {}

    int getKind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }

protected:
    ~RPG_UsePoint() override = default;

private:
    int m_kind = KIND_TRIGGER;
};

#endif
