/*
 * Implements the object tree: linking, naming, lookup, destruction, and the delivery of commands
 * and signals. A parent takes over one reference to each child and releases it when it dies, while
 * Remove only unlinks and leaves that reference to the caller. The links and childNameCounts must
 * change together, because Find trusts the counts to rule out a name or to pick its search
 * direction. Commands and signals are both looked up through the object's class, so an object
 * without a class handles neither.
 */
#include "kernel/nroot.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"
#include "kernel/nlog.h"
#include <cstdarg>
#include <cstring>
#include <vector>

namespace {

// A tree released from its root dies one destructor inside the other, one
// per level. Below this depth the children wait, already taken out of the
// tree, until the outermost destructor lets them go, so that a very deep
// tree can't overflow the stack.
constexpr int MaxNestedDestructors = 256;
// Nesting depth on this thread. In a single chain of 1000 objects the destructor at depth 257
// queues object 258, and the outermost one later releases it at depth 2.
thread_local int nestedDestructors = 0;
thread_local std::vector<nRoot*> waitingChildren;

}  // namespace

nRoot::nRoot() = default;

nRoot::~nRoot()
{
    // children die with their parent unless someone else holds them
    nestedDestructors++;
    while (head) {
        nRoot* child = head;
        // Unlinking first keeps a child that someone else holds from pointing at a dead parent.
        child->Remove();
        if (nestedDestructors > MaxNestedDestructors)
            waitingChildren.push_back(child);
        else
            child->Release();
    }
    if (nestedDestructors == 1) {
        // Children released here may queue more of their own, so the loop runs until the queue is
        // empty. The depth is still 1, which keeps the nested destructors from draining it
        // themselves.
        while (!waitingChildren.empty()) {
            nRoot* child = waitingChildren.back();
            waitingChildren.pop_back();
            child->Release();
        }
    }
    nestedDestructors--;
    Remove();
}

bool nRoot::Release()
{
    // With other holders left the object survives, and the kernel is not told. On the last
    // reference the kernel is told before destruction starts, while the object is still whole and
    // linked.
    if (GetRefCount() > 1)
        return nReferenced::Release();
    if (nKernelServer* ks = nKernelServer::Instance())
        ks->OnObjectDying(this);
    return nReferenced::Release();
}

bool nRoot::IsInstanceOf(const char* moduleName) const
{
    return objClass && strcmp(objClass->GetName(), moduleName) == 0;
}

nString nRoot::GetFullName() const
{
    if (!parent)
        return nString("/");
    std::vector<const nRoot*> chain;
    // Collects names from this object upwards and leaves out the root, which has no parent. For
    // "cam" inside "usr" under the root the chain is cam, usr, and reading it backwards gives
    // "/usr/cam".
    for (const nRoot* node = this; node->parent; node = node->parent)
        chain.push_back(node);
    nString path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += "/";
        path += (*it)->name;
    }
    return path;
}

void nRoot::SetName(const char* newName)
{
    if (parent) {
        // Must run before the name changes, as the count is filed under the old name. Erasing at
        // zero keeps a missing entry equal to "no such child".
        if (--parent->childNameCounts[name.Std()] == 0)
            parent->childNameCounts.erase(name.Std());
        parent->childNameCounts[newName]++;
    }
    name = newName;
}

nRoot* nRoot::Find(const char* childName) const
{
    auto it = childNameCounts.find(childName);
    if (it == childNameCounts.end())
        return nullptr;
    // A unique name gives the same child from either end, so the search may start at the tail.
    // With children a, b, a the count for "a" is 2, and only the walk from the head returns the
    // first.
    if (it->second == 1) {
        for (nRoot* child = tail; child; child = child->pred)
            if (child->name == childName)
                return child;
    }
    for (nRoot* child = head; child; child = child->succ)
        if (child->name == childName)
            return child;
    return nullptr;
}

void nRoot::AddHead(nRoot* child)
{
    // Takes the child out of its old parent's links and counts, or moves it when it is already a
    // child here. No reference is added: the caller's passes to the tree.
    child->Remove();
    child->parent = this;
    childNameCounts[child->name.Std()]++;
    child->succ = head;
    if (head) head->pred = child; else tail = child;
    head = child;
}

void nRoot::AddTail(nRoot* child)
{
    child->Remove();
    child->parent = this;
    childNameCounts[child->name.Std()]++;
    child->pred = tail;
    if (tail) tail->succ = child; else head = child;
    tail = child;
}

void nRoot::Remove()
{
    if (!parent)
        return;
    if (--parent->childNameCounts[name.Std()] == 0)
        parent->childNameCounts.erase(name.Std());
    if (pred) pred->succ = succ; else parent->head = succ;
    if (succ) succ->pred = pred; else parent->tail = pred;
    succ = pred = nullptr;
    parent = nullptr;
}

int nRoot::GetNumChildren() const
{
    int n = 0;
    for (nRoot* child = head; child; child = child->succ)
        n++;
    return n;
}

bool nRoot::Dispatch(nCmd* cmd)
{
    const nCmdProto* proto = objClass ? objClass->FindCmdById(cmd->GetId()) : nullptr;
    if (!proto || !proto->GetHandler())
        return false;
    // The handler starts at the first argument whatever was read before, and the second rewind
    // does the same for the caller.
    cmd->Rewind();
    proto->GetHandler()(this, cmd);
    cmd->Rewind();
    return true;
}

bool nRoot::SaveCmds(nPersistServer*)
{
    return true;
}

bool nRoot::SaveAs(const char* path)
{
    nObjectPersistence* persistence = nKernelServer::Instance()->GetPersistence();
    return persistence && persistence->SaveObject(this, path);
}

void nRoot::BindSignal(nFourCC code, nReferenced* receiver, nSignalReceiver fn)
{
    // A dead receiver and a plain function both read as a null reference; hasReceiver tells them
    // apart.
    SignalBinding binding{code, receiver != nullptr, nRef<nReferenced>(receiver), std::move(fn)};
    signalBindings.push_back(std::move(binding));
}

void nRoot::UnbindSignals(nReferenced* receiver)
{
    for (size_t i = 0; i < signalBindings.size();) {
        // After an erase the next binding moves into slot i, so i stays. Plain functions never
        // match, even for a null receiver.
        if (signalBindings[i].hasReceiver && signalBindings[i].receiver == receiver)
            signalBindings.erase(signalBindings.begin() + long(i));
        else
            i++;
    }
}

bool nRoot::HasSignalBindings(nFourCC code) const
{
    for (const SignalBinding& b : signalBindings)
        if (b.code == code)
            return true;
    return false;
}

bool nRoot::EmitSignal(nFourCC code, ...)
{
    // False means the class declares no such signal; a declared one without bindings still answers
    // true.
    const nSignal* signal = objClass ? objClass->FindSignalById(code) : nullptr;
    if (!signal)
        return false;
    nCmd args(&signal->GetProto());
    va_list ap;
    va_start(ap, code);
    for (int i = 0; i < args.GetNumInArgs(); i++) {
        nArg* arg = args.In();
        switch (signal->GetProto().GetInType(i)) {
        case nArg::Int: arg->SetI(va_arg(ap, int)); break;
        // Variadic calls promote float to double and bool to int, so the values must be read back
        // as those types.
        case nArg::Float: arg->SetF(float(va_arg(ap, double))); break;
        case nArg::String: arg->SetS(va_arg(ap, const char*)); break;
        case nArg::Bool: arg->SetB(va_arg(ap, int) != 0); break;
        case nArg::Object: arg->SetO(va_arg(ap, void*)); break;
        default: break;
        }
    }
    va_end(ap);

    // receivers may bind or unbind while we deliver, or even kill the emitter
    nRef<nRoot> self(this);
    // Delivery walks this copy: a binding added meanwhile waits for the next emit, and one unbound
    // meanwhile is still called unless its receiver has died.
    std::vector<SignalBinding> current = signalBindings;
    for (SignalBinding& b : current) {
        if (b.code != code || (b.hasReceiver && !b.receiver.isvalid()))
            continue;
        args.Rewind();
        b.fn(&args);
        // The emitter is gone, so no member may be touched from here on.
        if (!self.isvalid())
            return true;
    }
    // drop the bindings whose receiver died
    for (size_t i = 0; i < signalBindings.size();) {
        if (signalBindings[i].hasReceiver && !signalBindings[i].receiver.isvalid())
            signalBindings.erase(signalBindings.begin() + long(i));
        else
            i++;
    }
    return true;
}
