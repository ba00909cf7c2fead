#ifndef N_OBJECTLOADER_H
#define N_OBJECTLOADER_H
// Builds an object from the statements of its object file. Only three
// statements exist: new(class, name) makes a child below the current
// object, sel(path) moves to another object of the tree being loaded, and
// call(command, args...) runs a script command on the current object. No
// statement reaches an object outside the tree or nests deeper than
// MaxDepth below its root.
#include "script/nscriptstatement.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nstring.h"

class nCmd;
class nCmdProto;

class nObjectLoader
{
public:
    static const int MaxDepth = 100;

    nObjectLoader(nRoot* root, const char* file);
    // False with "file:line: what went wrong" in reason.
    bool Run(const nScriptStatements& statements, nString& reason);

private:
    bool New(const nScriptStatement& statement);
    bool Sel(const nScriptStatement& statement);
    bool Call(const nScriptStatement& statement);
    bool Convert(const nScriptValue& value, const nCmdProto* proto, int index, nCmd& cmd);
    // The object at a path relative to `from`, never above the root; its
    // depth below the root in `depth`. Null with the error set.
    nRoot* Walk(nRoot* from, int fromDepth, const std::string& path, int& depth);
    // An object argument: a path relative to the current object, or the
    // absolute name of an object of the tree.
    nRoot* ObjectArgument(const std::string& path);
    bool Fail(const std::string& what);

    nRef<nRoot> root;
    nRef<nRoot> current;
    int depth = 0;
    const char* file;
    std::string error;
};

#endif
