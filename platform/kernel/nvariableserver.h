#ifndef N_VARIABLESERVER_H
#define N_VARIABLESERVER_H
// Variable names to handles; the first use of a name declares it.
#include "kernel/nroot.h"
#include "kernel/nvariable.h"
#include <string>
#include <unordered_map>
#include <vector>

class nVariableServer : public nRoot
{
public:
    nVariableServer();
    // The server of the process; made on first use when no script made one.
    static nVariableServer* Instance();

    nVariable::Handle GetVariableHandleByName(const char* name);
    // Null for a handle never handed out.
    const char* GetVariableName(nVariable::Handle handle) const;
    // -1 when the name was never declared.
    nVariable::Handle FindVariableHandleByName(const char* name) const;

protected:
    ~nVariableServer() override;

private:
    static nVariableServer* instance;
    std::unordered_map<std::string, nVariable::Handle> handles;
    std::vector<std::string> names;
};

#endif
