#ifndef ZRV_DT_STRING_H
#define ZRV_DT_STRING_H
// The game's string: the engine string with a virtual destructor, so arrays
// of strings and classes built on it destroy their text one by one.
#include "kernel/nstring.h"

class ZRV_DT_String : public nString
{
public:
    ZRV_DT_String() = default;
    ZRV_DT_String(const char* text) : nString(text) {}
    ZRV_DT_String(const nString& other) : nString(other) {}
    ZRV_DT_String(const ZRV_DT_String& other) = default;
    ZRV_DT_String& operator=(const ZRV_DT_String& other) = default;
    virtual ~ZRV_DT_String() = default;
};

#endif
