#ifndef N_LOG_H
#define N_LOG_H
// The four failure channels: log line, message box, stop box, assertion.
#include <stdexcept>

// Writes the text exactly as formatted; no line end is added.
void n_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Message box: the program goes on.
void n_message(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Stop box: logs, shows the box, ends the process with exit code 1.
[[noreturn]] void n_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A warning box with its own title; never blocks a headless run.
void n_warningbox(const char* title, const char* text);

[[noreturn]] void n_assert_failed(const char* expr, const char* file, int line, const char* msg);

// Thrown by the fatal channels inside an nErrorTrap.
class nFatalError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// While one lives, n_error and failed assertions log and throw nFatalError
// instead of ending the process: a loader uses it where one broken file must
// not stop the game.
class nErrorTrap
{
public:
    nErrorTrap();
    ~nErrorTrap();
    nErrorTrap(const nErrorTrap&) = delete;
    nErrorTrap& operator=(const nErrorTrap&) = delete;
    static bool IsActive();
};

#define n_assert(exp) \
    do { if (!(exp)) n_assert_failed(#exp, __FILE__, __LINE__, nullptr); } while (0)
#define n_assert2(exp, msg) \
    do { if (!(exp)) n_assert_failed(#exp, __FILE__, __LINE__, (msg)); } while (0)

#endif
