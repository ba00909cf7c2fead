/*
 * Builds a signal's prototype text from its name and input letters.
 */
#include "kernel/nsignal.h"
#include <cctype>

std::string nSignal::BuildProto(const char* name, const char* inLetters)
{
    std::string lower(name);
    for (char& c : lower)
        c = char(tolower(static_cast<unsigned char>(c)));
    // "OnHit" with "iis" gives "v_onhit_iis"; null or empty letters give "v_onhit_v".
    return "v_" + lower + "_" + (inLetters && *inLetters ? inLetters : "v");
}

nSignal::nSignal(const char* n, nFourCC code, const char* inLetters) :
    name(n), proto(BuildProto(n, inLetters).c_str(), code, nullptr)
{
}
