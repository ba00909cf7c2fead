/*
 * Maps value types to prototype letters and back, and resets a value to a given type; CharType()
 * leaves its output untouched on an unknown letter.
 */
#include "kernel/narg.h"
#include "kernel/nlog.h"

char nArg::TypeChar(Type t)
{
    switch (t) {
    case Int: return 'i';
    case Float: return 'f';
    case String: return 's';
    case Bool: return 'b';
    case Object: return 'o';
    default: return 'v';
    }
}

bool nArg::CharType(char c, Type& out)
{
    switch (c) {
    case 'v': out = Void; return true;
    case 'i': out = Int; return true;
    case 'f': out = Float; return true;
    case 's': out = String; return true;
    case 'b': out = Bool; return true;
    case 'o': out = Object; return true;
    default: return false;
    }
}

// Clears every field, not just the one the type uses, so nothing from an earlier value stays
// behind.
void nArg::Reset(Type t)
{
    type = t;
    i = 0;
    f = 0.0f;
    b = false;
    o = nullptr;
    s.clear();
}

void nArg::WrongType()
{
    n_assert_failed("argument of the expected type", __FILE__, __LINE__, "wrong argument type");
}
