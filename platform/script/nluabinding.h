#ifndef N_LUABINDING_H
#define N_LUABINDING_H
// The object vocabulary of Lua scripts: new, lookup, exists, sel, psel,
// delete, call, puts, and in the full environment the file server's
// setassign and getassign.
#include "script/nscriptserver.h"

struct lua_State;

class nLuaBinding
{
public:
    // Sets the vocabulary as globals of the state.
    static void Register(lua_State* L);
    // Pushes a fresh environment that holds only the object vocabulary; its
    // `new` appends to `created`. Push it, run the chunk in it, then call
    // EndRestricted with the answer, since the chunk may keep `new` alive.
    static nCreatedObjects** PushRestrictedEnv(lua_State* L, nCreatedObjects* created);
    static void EndRestricted(nCreatedObjects** tracker) { *tracker = nullptr; }
};

#endif
