#ifndef N_SCRIPTSTATEMENT_H
#define N_SCRIPTSTATEMENT_H
// One statement of an object file or of a call text read as data: a name
// and its literal arguments, with the line it starts on.
#include <string>
#include <vector>

struct nScriptValue
{
    enum Kind
    {
        Nil,
        Bool,
        Number,
        String,
        Word,  // a Tcl word: its type comes from the command it is given to
        Path,  // lookup('path'): an object of the file's own tree
    };
    Kind kind = Nil;
    bool b = false;
    double number = 0.0;
    std::string text;
};

struct nScriptStatement
{
    std::string name;
    std::vector<nScriptValue> args;
    int line = 0;
};

typedef std::vector<nScriptStatement> nScriptStatements;

#endif
