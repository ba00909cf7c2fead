/*
 * Formats text and routes it to the kernel server's log handler, or to stderr while there is no
 * server or no handler. Errors and failed assertions meet in stop, which throws while an
 * nErrorTrap lives and otherwise ends the process with exit code 1.
 */
#include "kernel/nlog.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "kernel/nstring.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// A count rather than a flag, so traps can nest: with two alive it is 2, and when the inner one
// ends the remaining 1 still makes errors throw.
int trapDepth = 0;

nLogHandler* currentHandler()
{
    nKernelServer* ks = nKernelServer::Instance();
    return ks ? ks->GetLogHandler() : nullptr;
}

nString formatArgs(const char* fmt, va_list args)
{
    nString text;
    text.FormatV(fmt, args);
    return text;
}

[[noreturn]] void stop(const char* text)
{
    if (trapDepth > 0) {
        // The text is already formatted; passing it through "%s" keeps a percent sign in it from
        // being read as a format. The exception takes its own copy, since unwinding destroys the
        // caller's nString.
        n_printf("%s", text);
        throw nFatalError(text);
    }
    if (nLogHandler* handler = currentHandler()) {
        handler->Error(text);
        handler->Flush();
    } else {
        fputs(text, stderr);
    }
    fflush(stderr);
    // Runs no destructors or atexit handlers and need not flush streams, hence the flushes before
    // it.
    std::_Exit(1);
}

}  // namespace

void n_printf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    nString text = formatArgs(fmt, args);
    va_end(args);
    if (nLogHandler* handler = currentHandler())
        handler->Print(text.Get());
    else
        fputs(text.Get(), stderr);
}

void n_message(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    nString text = formatArgs(fmt, args);
    va_end(args);
    if (nLogHandler* handler = currentHandler())
        handler->Message(text.Get());
    else
        fputs(text.Get(), stderr);
}

void n_error(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    nString text = formatArgs(fmt, args);
    va_end(args);
    stop(text.Get());
}

void n_warningbox(const char* title, const char* text)
{
    if (nLogHandler* handler = currentHandler())
        handler->WarningBox(title, text);
    else
        fprintf(stderr, "%s: %s\n", title, text);
}

void n_assert_failed(const char* expr, const char* file, int line, const char* msg)
{
    nString text = nString::Printf("*** NEBULA ASSERTION ***\nexpression: %s\nfile: %s\nline: %d\n", expr, file, line);
    if (msg)
        text += nString::Printf("message: %s\n", msg);
    stop(text.Get());
}

nErrorTrap::nErrorTrap()
{
    trapDepth++;
}

nErrorTrap::~nErrorTrap()
{
    trapDepth--;
}

bool nErrorTrap::IsActive()
{
    return trapDepth > 0;
}
