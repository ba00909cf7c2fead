#ifndef N_SIGNAL_H
#define N_SIGNAL_H
// A signal declared on a class: a name, a code and a prototype built like a
// command's ("v_event_iis").
#include "kernel/ncmdproto.h"
#include <functional>
#include <string>

class nCmd;

class nSignal
{
public:
    nSignal(const char* name, nFourCC code, const char* inLetters);
    const std::string& GetName() const { return name; }
    nFourCC GetId() const { return proto.GetId(); }
    const nCmdProto& GetProto() const { return proto; }

private:
    static std::string BuildProto(const char* name, const char* inLetters);

    std::string name;
    nCmdProto proto;
};

// Receivers get the emitted values as the inputs of a command.
typedef std::function<void(nCmd* args)> nSignalReceiver;

#endif
