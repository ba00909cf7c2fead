#ifndef RPG_ITEM_H
#define RPG_ITEM_H
// A named item; picking it up puts its name into the receiver's inventory.
#include "rpgcore/RPG_Ownable.h"
#include "kernel/nstring.h"

class RPG_Item : public RPG_Ownable
{
public:
    RPG_Item() : RPG_Ownable(ITEM) {}

    const nString& getName() const { return m_str_name; }
    void setName(const nString& name) { m_str_name = name; }

protected:
    ~RPG_Item() override = default;

private:
    nString m_str_name;
};

#endif
