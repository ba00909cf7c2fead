#ifndef N_APPLOGHANDLER_H
#define N_APPLOGHANDLER_H
// The application's log handler: a log file rewritten at every start, every
// line mirrored to stderr, and real message boxes when a display is there.
#include "kernel/nloghandler.h"
#include <cstdio>
#include <string>

class nAppLogHandler : public nLogHandler
{
public:
    nAppLogHandler(const char* appName, const char* vendorName);
    ~nAppLogHandler() override;
    bool Open() override;
    void Close() override;
    void Print(const char* text) override;
    void Message(const char* text) override;
    void Error(const char* text) override;
    void WarningBox(const char* title, const char* text) override;
    void Flush() override;

    const std::string& GetLogPath() const { return logPath; }
    // "$XDG_DATA_HOME/<vendor>/", by default "~/.local/share/<vendor>/".
    static std::string UserFolder(const char* vendorName);

private:
    void Write(const char* text);
    void ShowBox(const char* title, const char* text, unsigned int sdlFlags);

    std::string appName;
    std::string vendorName;
    std::string logPath;
    FILE* file = nullptr;
};

// True when boxes may be shown: a display is there and ZRV_DIALOGS is not "0".
bool n_dialogsallowed();

#endif
