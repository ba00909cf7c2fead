#ifndef N_FUZZLOG_H
#define N_FUZZLOG_H
// The log of a fuzz target: log lines and boxes are dropped (bad input is
// the normal case and logging it would slow every run down); a fatal error
// aborts, so libFuzzer reports it as a crash and keeps the input.
#include "kernel/nloghandler.h"

class nFuzzLog : public nLogHandler
{
public:
    void Print(const char*) override {}
    void Message(const char*) override {}
    void WarningBox(const char*, const char*) override {}
    [[noreturn]] void Error(const char* text) override;

    // A kernel for the whole process that logs here, with the file server,
    // for the targets that need no more of it.
    static void MakeKernel();
};

#endif
