#ifndef N_SCRIPTCALL_H
#define N_SCRIPTCALL_H
// Lua text that data carries (a script block's acts, asynchronous and test
// commands) is only a call of a global function by name with literal
// arguments: `spin()`, `openGate('gate1', 2)`. The script server runs it by
// looking the function up and calling it, never by compiling the text.
#include "script/nscriptstatement.h"

class nScriptCall
{
public:
    // One call of a name with literal arguments (strings, numbers, booleans,
    // nil); false with the reason otherwise.
    static bool Parse(const char* text, nScriptStatement& call, std::string& reason);
    // For a command that takes such a text: a std::runtime_error naming the
    // text when it is not one, so a file that holds it fails its load and a
    // script that passes it gets a script error.
    static void Require(const char* text);
};

#endif
