#ifndef N_ROOT_H
#define N_ROOT_H
// The named-object base of every script class: a node of the object tree
// with a class, children in insertion order and per-object signal bindings.
#include "kernel/nreferenced.h"
#include "kernel/nref.h"
#include "kernel/nstring.h"
#include "kernel/nclass.h"
#include "kernel/nsignal.h"
#include <string>
#include <unordered_map>
#include <vector>

class nCmd;
class nPersistServer;

class nRoot : public nReferenced
{
public:
    nRoot();

    // Called by the kernel once the object is named and linked into the tree.
    virtual void Initialize() {}
    bool Release() override;

    nClass* GetClass() const { return objClass; }
    bool IsA(const char* moduleName) const { return objClass && objClass->IsA(moduleName); }
    bool IsA(const nClass* cl) const { return objClass && objClass->IsA(cl); }
    bool IsInstanceOf(const char* moduleName) const;

    const char* GetName() const { return name.Get(); }
    // Renames in place; siblings may share a name.
    void SetName(const char* newName);
    nString GetFullName() const;
    nRoot* GetParent() const { return parent; }
    nRoot* GetHead() const { return head; }
    nRoot* GetTail() const { return tail; }
    nRoot* GetSucc() const { return succ; }
    nRoot* GetPred() const { return pred; }
    // First child of that name in child order, null when absent.
    nRoot* Find(const char* childName) const;
    void AddHead(nRoot* child);
    void AddTail(nRoot* child);
    // Unlinks from the parent; the object stays alive.
    void Remove();
    int GetNumChildren() const;

    // Runs a command by its prototype on this object.
    bool Dispatch(nCmd* cmd);

    // Writes the object's state as its own commands. The root writes nothing.
    virtual bool SaveCmds(nPersistServer* ps);
    // Writes the object file of this object and its children.
    virtual bool SaveAs(const char* path);

    // Binds a receiver to this object's signal; the binding is dropped once
    // the receiver dies. A null receiver binds a plain function.
    void BindSignal(nFourCC code, nReferenced* receiver, nSignalReceiver fn);
    void UnbindSignals(nReferenced* receiver);
    bool HasSignalBindings(nFourCC code) const;
    // Emits synchronously. Values follow the signal's input letters:
    // i int, f double, s const char*, b int, o pointer.
    bool EmitSignal(nFourCC code, ...);

protected:
    ~nRoot() override;

private:
    friend class nKernelServer;
    struct SignalBinding
    {
        nFourCC code;
        bool hasReceiver;
        nRef<nReferenced> receiver;
        nSignalReceiver fn;
    };

    nString name;
    nClass* objClass = nullptr;
    nRoot* parent = nullptr;
    nRoot* head = nullptr;
    nRoot* tail = nullptr;
    nRoot* succ = nullptr;
    nRoot* pred = nullptr;
    std::vector<SignalBinding> signalBindings;
    // How many children carry each name: a miss needs no walk, a unique
    // name is searched from the tail, where loading puts the newest child.
    std::unordered_map<std::string, int> childNameCounts;
};

#endif
