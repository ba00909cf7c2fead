/*
 * Holds what scripts can call on a class and finds it by name or by four-character code. Commands
 * are gathered between BeginCmds() and EndCmds(), then flattened with the superclass's table into
 * one sorted array and a name map, so a command lookup does not climb the chain. Signals are not
 * merged; their lookups walk from the class up through its ancestors. The merge is a snapshot, so
 * a superclass must have its commands complete before a subclass rebuilds.
 */
#include "kernel/nclass.h"
#include "kernel/nroot.h"
#include "kernel/nlog.h"
#include <algorithm>

nClass::nClass(const char* moduleName, nClassNewFunc factory) :
    name(moduleName), properName(moduleName), newFunc(factory)
{
}

void nClass::SetSuperClass(nClass* super)
{
    superClass = super;
    Rebuild();
}

bool nClass::IsA(const char* moduleName) const
{
    for (const nClass* cl = this; cl; cl = cl->superClass)
        if (cl->name == moduleName)
            return true;
    return false;
}

bool nClass::IsA(const nClass* other) const
{
    for (const nClass* cl = this; cl; cl = cl->superClass)
        if (cl == other)
            return true;
    return false;
}

nRoot* nClass::NewObject() const
{
    if (!newFunc)
        return nullptr;
    // The factory returns void*, so this cast needs the nRoot part to start at that very address.
    return static_cast<nRoot*>(newFunc());
}

void nClass::BeginCmds()
{
    // The lookup tables still point at the freed prototypes until EndCmds() rebuilds them, so no
    // command may be looked up in between.
    ownCmds.clear();
}

void nClass::AddCmd(const char* proto, nFourCC code, nCmdHandler handler)
{
    ownCmds.push_back(std::make_unique<nCmdProto>(proto, code, handler));
}

void nClass::EndCmds()
{
    std::sort(ownCmds.begin(), ownCmds.end(),
              [](const auto& a, const auto& b) { return a->GetId() < b->GetId(); });
    // Sorting has put equal codes side by side, so comparing neighbours finds every duplicate.
    for (size_t i = 1; i < ownCmds.size(); i++) {
        if (ownCmds[i]->GetId() == ownCmds[i - 1]->GetId()) {
            char buf[5];
            n_error("nClass::EndCmds(): duplicate command code '%s' in class '%s'\n",
                    n_fourcc2str(ownCmds[i]->GetId(), buf), name.c_str());
        }
    }
    Rebuild();
}

// Own commands first; an inherited command with the code or the name of an
// own one is replaced by it.
void nClass::Rebuild()
{
    cmdTable.clear();
    cmdsByName.clear();
    for (const auto& cmd : ownCmds) {
        cmdTable.push_back(cmd.get());
        cmdsByName[cmd->GetName()] = cmd.get();
    }
    if (superClass) {
        for (const nCmdProto* inherited : superClass->cmdTable) {
            // Matching either key is enough: an own "x" with code B drops an inherited "x" with
            // code A, even though the codes differ.
            bool replaced = cmdsByName.count(inherited->GetName()) != 0 ||
                            std::any_of(ownCmds.begin(), ownCmds.end(),
                                        [&](const auto& own) { return own->GetId() == inherited->GetId(); });
            if (replaced)
                continue;
            cmdTable.push_back(inherited);
            cmdsByName[inherited->GetName()] = inherited;
        }
    }
    // FindCmdById() does a binary search, which needs this order.
    std::sort(cmdTable.begin(), cmdTable.end(),
              [](const nCmdProto* a, const nCmdProto* b) { return a->GetId() < b->GetId(); });
}

const nCmdProto* nClass::FindCmdByName(const char* cmdName) const
{
    auto it = cmdsByName.find(cmdName);
    return it == cmdsByName.end() ? nullptr : it->second;
}

const nCmdProto* nClass::FindCmdById(nFourCC code) const
{
    auto it = std::lower_bound(cmdTable.begin(), cmdTable.end(), code,
                               [](const nCmdProto* p, nFourCC c) { return p->GetId() < c; });
    return (it != cmdTable.end() && (*it)->GetId() == code) ? *it : nullptr;
}

void nClass::AddSignal(const char* signalName, nFourCC code, const char* inLetters)
{
    ownSignals.push_back(std::make_unique<nSignal>(signalName, code, inLetters));
}

const nSignal* nClass::FindSignalById(nFourCC code) const
{
    // Starting at the class itself lets its own signal hide an inherited one with the same code.
    for (const nClass* cl = this; cl; cl = cl->superClass)
        for (const auto& sig : cl->ownSignals)
            if (sig->GetId() == code)
                return sig.get();
    return nullptr;
}

const nSignal* nClass::FindSignalByName(const char* signalName) const
{
    for (const nClass* cl = this; cl; cl = cl->superClass)
        for (const auto& sig : cl->ownSignals)
            if (sig->GetName() == signalName)
                return sig.get();
    return nullptr;
}
