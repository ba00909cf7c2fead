/*
 * Builds the kernel on the first MakeKernel call and never deletes it, so later inputs reuse it.
 */
#include "nfuzzlog.h"
#include "file/nfilepackage.h"
#include "kernel/nkernelserver.h"
#include <cstdio>
#include <cstdlib>

void nFuzzLog::Error(const char* text)
{
    fputs(text, stderr);
    std::abort();
}

void nFuzzLog::MakeKernel()
{
    static nFuzzLog log;
    static nKernelServer* ks = nullptr;
    if (!ks) {
        ks = new nKernelServer;
        ks->SetLogHandler(&log);
        nfilepackage();
    }
}
