#ifndef N_LUASERVER_H
#define N_LUASERVER_H
// The Lua 5.1 script server at "/sys/servers/script". Scripts see the
// object tree through the vocabulary of nLuaBinding; object files run in an
// environment that holds nothing else. Re-entrant: a command run from Lua
// may run Lua again.
#include "script/nscriptserver.h"

struct lua_State;

class nLuaServer : public nScriptServer
{
public:
    nLuaServer();

    bool Run(const char* text, nString& result) override;
    bool RunScript(const char* file, nString& result) override;
    bool RunFunction(const char* name, nString& result) override;
    // True while the state is usable: false after running out of memory.
    bool Trigger() override;
    bool RunObjectFile(const std::string& text, const char* file,
                       nCreatedObjects& created, nString& result) override;

protected:
    ~nLuaServer() override;

private:
    // Runs the chunk on the top of the stack (or takes the error of loading
    // it) and leaves the first result or the error text in `result`.
    bool Execute(int loadStatus, nString& result);
    bool Fail(nString& result);

    lua_State* L = nullptr;
    bool usable = false;
};

#endif
