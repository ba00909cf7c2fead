/*
 * Splits a prototype into name and argument types, stopping the program when it is malformed.
 */
#include "kernel/ncmdproto.h"
#include "kernel/nlog.h"

nCmdProto::nCmdProto(const char* proto, nFourCC code, nCmdHandler h) :
    protoDef(proto), id(code), handler(h)
{
    // Only the outer underscores separate, so "v_set_pos_ff" gives no outputs, the name "set_pos"
    // and two floats; "v__i" has an empty name and is refused.
    size_t first = protoDef.find('_');
    size_t last = protoDef.rfind('_');
    if (first == std::string::npos || first == last || last == first + 1)
        n_error("nCmdProto: malformed prototype '%s'\n", proto);
    name = protoDef.substr(first + 1, last - first - 1);
    outTypes = ParseTypes(protoDef.substr(0, first), proto);
    inTypes = ParseTypes(protoDef.substr(last + 1), proto);
}

std::vector<nArg::Type> nCmdProto::ParseTypes(const std::string& letters, const char* proto)
{
    std::vector<nArg::Type> types;
    for (char c : letters) {
        nArg::Type t;
        if (!nArg::CharType(c, t))
            n_error("nCmdProto: unknown type letter '%c' in '%s'\n", c, proto);
        // The letter v stands for no argument and takes no slot.
        if (t != nArg::Void)
            types.push_back(t);
    }
    return types;
}

std::string nCmdProto::GetInLetters() const
{
    std::string s;
    for (nArg::Type t : inTypes)
        s += nArg::TypeChar(t);
    return s.empty() ? "v" : s;
}
