#ifndef N_CONSERVER_H
#define N_CONSERVER_H
// The developer console at "/sys/servers/console". Open, it shows the last
// log lines and a command line run through "/sys/servers/script" on Enter,
// and it takes the keyboard (Escape closes it). Watched variables under
// "/sys/var" are drawn as "name = value" lines whether it is open or not.
#include "kernel/nroot.h"
#include "kernel/nstring.h"
#include "math/vector2.h"
#include <memory>
#include <vector>

class nConDrawer;

class nConServer : public nRoot
{
public:
    nConServer();
    static nConServer* Instance() { return instance; }

    void Open();
    void Close();
    void Toggle();
    bool IsOpen() const { return isOpen; }

    // Watches the variables under "/sys/var" whose names match the
    // shell-style pattern ("zrv*").
    void Watch(const char* pattern);
    void Unwatch();
    // The watched variables as "name = value", in child order.
    std::vector<nString> GetWatchedLines() const;
    // The last lines of the log file, oldest first.
    std::vector<nString> GetLogLines() const;
    const char* GetCommandLine() const { return commandLine.Get(); }

    // Once per frame after the GUI: takes this frame's typing while open,
    // then draws through the installed drawer.
    void Render();
    // Not owned; null draws nothing.
    void SetDrawer(nConDrawer* d) { drawer = d; }
    // Where the watched lines go while the console is closed, in screen fractions.
    void SetWatchPosition(const vector2& pos) { watchPos = pos; }

    static constexpr int NumLogLines = 16;

protected:
    ~nConServer() override;

private:
    void HandleKeyboard();
    void EraseLastChar();
    void RunCommandLine();

    static nConServer* instance;
    bool isOpen = false;
    bool openedThisFrame = false;
    bool watching = false;
    nString pattern;
    nString commandLine;
    vector2 watchPos{0.01f, 0.01f};
    std::unique_ptr<nConDrawer> ownDrawer;
    nConDrawer* drawer = nullptr;
};

#endif
