#ifndef N_CLASS_H
#define N_CLASS_H
// A registered script class: module name, proper name, superclass, factory
// and the final command table (own commands plus the inherited ones).
#include "kernel/ncmdproto.h"
#include "kernel/nsignal.h"
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class nRoot;
class nKernelServer;
class nClass;

typedef bool (*nClassInitFunc)(nClass* cl, nKernelServer* ks);
typedef void* (*nClassNewFunc)();

class nClass
{
public:
    nClass(const char* moduleName, nClassNewFunc factory);

    const char* GetName() const { return name.c_str(); }
    const char* GetProperName() const { return properName.c_str(); }
    void SetProperName(const char* n) { properName = n; }
    int GetInstanceSize() const { return instanceSize; }
    void SetInstanceSize(int size) { instanceSize = size; }
    nClass* GetSuperClass() const { return superClass; }
    void SetSuperClass(nClass* super);
    // Is-a along the registered superclass chain.
    bool IsA(const char* moduleName) const;
    bool IsA(const nClass* cl) const;

    // Builds an instance through the factory; null when it fails.
    nRoot* NewObject() const;

    void BeginCmds();
    void AddCmd(const char* proto, nFourCC code, nCmdHandler handler);
    // Sorts by code, merges the superclass's commands; a duplicate own code is fatal.
    void EndCmds();
    const nCmdProto* FindCmdByName(const char* cmdName) const;
    const nCmdProto* FindCmdById(nFourCC code) const;
    const std::vector<const nCmdProto*>& GetCmds() const { return cmdTable; }

    void AddSignal(const char* signalName, nFourCC code, const char* inLetters);
    const nSignal* FindSignalById(nFourCC code) const;
    const nSignal* FindSignalByName(const char* signalName) const;

private:
    void Rebuild();

    std::string name;
    std::string properName;
    int instanceSize = 0;
    nClassNewFunc newFunc;
    nClass* superClass = nullptr;

    std::vector<std::unique_ptr<nCmdProto>> ownCmds;
    std::vector<const nCmdProto*> cmdTable;  // sorted by code
    std::unordered_map<std::string, const nCmdProto*> cmdsByName;
    std::vector<std::unique_ptr<nSignal>> ownSignals;
};

#endif
