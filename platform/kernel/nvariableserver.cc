/*
 * Hands out variable handles as indices into a list of names, with a hash map for the way from
 * name to index. Both containers grow together and nothing is removed, so a handle keeps its
 * meaning for the server's lifetime.
 */
#include "kernel/nvariableserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nrootcmds.h"
#include "kernel/ncmd.h"

nVariableServer* nVariableServer::instance = nullptr;

nVariableServer::nVariableServer()
{
    if (!instance)
        instance = this;
}

nVariableServer::~nVariableServer()
{
    if (instance == this)
        instance = nullptr;
}

nVariableServer* nVariableServer::Instance()
{
    // The constructor sets instance, so the result of New isn't needed here.
    if (!instance)
        nKernelServer::Instance()->New("nvariableserver", "/sys/servers/variable");
    return instance;
}

nVariable::Handle nVariableServer::GetVariableHandleByName(const char* name)
{
    auto it = handles.find(name);
    if (it != handles.end())
        return it->second;
    // The size before the append is the new name's index: 0 for the first name, 1 for the second.
    nVariable::Handle handle = nVariable::Handle(names.size());
    names.emplace_back(name);
    handles[name] = handle;
    return handle;
}

const char* nVariableServer::GetVariableName(nVariable::Handle handle) const
{
    if (handle < 0 || size_t(handle) >= names.size())
        return nullptr;
    return names[size_t(handle)].c_str();
}

nVariable::Handle nVariableServer::FindVariableHandleByName(const char* name) const
{
    auto it = handles.find(name);
    return it == handles.end() ? nVariable::InvalidHandle : it->second;
}

bool nvariableserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nVariableServer");
    cl->SetInstanceSize(sizeof(nVariableServer));
    ks->AddClass("nroot", cl);
    return true;
}
