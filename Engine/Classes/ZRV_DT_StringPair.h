#ifndef ZRV_DT_STRINGPAIR_H
#define ZRV_DT_STRINGPAIR_H
// Two game strings kept together: (action, binding), (save file, description),
// (test command name, command).
#include "ZRV_DT_String.h"

class ZRV_DT_StringPair
{
public:
    ZRV_DT_StringPair() = default;
    ZRV_DT_StringPair(const ZRV_DT_String& first_, const ZRV_DT_String& second_) : first(first_), second(second_) {}

    ZRV_DT_String first;
    ZRV_DT_String second;
};

#endif
