#ifndef N_CMD_H
#define N_CMD_H
// One call of a script command: its inputs and outputs, typed by the
// prototype. Handlers read In() and write Out() in prototype order.
#include "kernel/ncmdproto.h"
#include <vector>

class nCmd
{
public:
    explicit nCmd(const nCmdProto* proto);

    const nCmdProto* GetProto() const { return proto; }
    nFourCC GetId() const { return proto->GetId(); }
    int GetNumInArgs() const { return int(inArgs.size()); }
    int GetNumOutArgs() const { return int(outArgs.size()); }

    // Next input or output; fatal past the last one.
    nArg* In()
    {
        if (inPos >= inArgs.size())
            PastTheEnd();
        return &inArgs[inPos++];
    }
    nArg* Out()
    {
        if (outPos >= outArgs.size())
            PastTheEnd();
        return &outArgs[outPos++];
    }
    // Restarts both cursors.
    void Rewind() { inPos = outPos = 0; }
    nArg* GetInArg(int i) { return &inArgs[size_t(i)]; }
    nArg* GetOutArg(int i) { return &outArgs[size_t(i)]; }

private:
    [[noreturn]] static void PastTheEnd();

    const nCmdProto* proto;
    std::vector<nArg> inArgs;
    std::vector<nArg> outArgs;
    size_t inPos = 0;
    size_t outPos = 0;
};

#endif
