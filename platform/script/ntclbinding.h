#ifndef N_TCLBINDING_H
#define N_TCLBINDING_H
// The object vocabulary as Tcl commands: `new class path`, `lookup path`,
// `exists path`, `sel path`, `psel`, `delete path`, `call cmd args...`,
// `puts ?-nonewline? text`. Objects travel as full paths; "" is null.
#include "script/nscriptserver.h"

struct Tcl_Interp;

class nTclBinding
{
public:
    static void Register(Tcl_Interp* interp);
};

#endif
