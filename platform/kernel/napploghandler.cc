/*
 * Writes the program's log to stderr and to a file, and shows messages, errors and warnings in an
 * SDL box when dialogs are allowed. Open picks the path from ZRV_LOG or the user's data folder and
 * creates the folders. Output goes through Write, which works without a file too, so a failed Open
 * costs just the file copy.
 */
#include "kernel/napploghandler.h"
#include <SDL2/SDL.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

void makeFolders(const std::string& dir)
{
    // Makes each parent in turn: "/a/b" creates "/a", then "/a/b". Starting at 1 skips the leading
    // slash. The result of mkdir is ignored, since a folder may exist already; a real failure
    // shows up when the file is opened.
    for (size_t pos = 1; pos <= dir.size(); pos++) {
        if (pos == dir.size() || dir[pos] == '/')
            mkdir(dir.substr(0, pos).c_str(), 0755);
    }
}

std::string withLineEnd(const char* text)
{
    std::string s(text);
    if (s.empty() || s.back() != '\n')
        s += '\n';
    return s;
}

}  // namespace

bool n_dialogsallowed()
{
    const char* dialogs = getenv("ZRV_DIALOGS");
    // Other values don't force dialogs on; a display is still needed.
    if (dialogs && strcmp(dialogs, "0") == 0)
        return false;
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

nAppLogHandler::nAppLogHandler(const char* app, const char* vendor) : appName(app), vendorName(vendor)
{
}

nAppLogHandler::~nAppLogHandler()
{
    Close();
}

std::string nAppLogHandler::UserFolder(const char* vendor)
{
    std::string base;
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = getenv("HOME");
        // Without HOME the folder is "/tmp/.local/share/" plus the vendor.
        base = std::string(home ? home : "/tmp") + "/.local/share";
    }
    return base + "/" + vendor + "/";
}

bool nAppLogHandler::Open()
{
    const char* custom = getenv("ZRV_LOG");
    if (custom && *custom) {
        logPath = custom;
    } else {
        std::string folder = UserFolder(vendorName.c_str());
        makeFolders(folder.substr(0, folder.size() - 1));
        logPath = folder + appName + ".log";
    }
    size_t slash = logPath.rfind('/');
    // A bare file name or a file directly under "/" has no folder to create.
    if (slash != std::string::npos && slash > 0)
        makeFolders(logPath.substr(0, slash));
    // Mode "w" empties the log of the previous run.
    file = fopen(logPath.c_str(), "w");
    if (!file) {
        fprintf(stderr, "nAppLogHandler: can't open log file '%s': %s; logging to stderr only\n",
                logPath.c_str(), strerror(errno));
        return false;
    }
    return true;
}

void nAppLogHandler::Close()
{
    if (file) {
        fclose(file);
        // Lets Close run again, as the destructor does, and makes Write skip the file.
        file = nullptr;
    }
}

void nAppLogHandler::Write(const char* text)
{
    fputs(text, stderr);
    if (file) {
        fputs(text, file);
        // Flushed at each write so the last lines are in the file if the program crashes.
        fflush(file);
    }
}

void nAppLogHandler::Print(const char* text)
{
    Write(text);
}

void nAppLogHandler::Message(const char* text)
{
    // Logged before the box, which blocks until the user closes it.
    Write(withLineEnd(text).c_str());
    ShowBox(appName.c_str(), text, SDL_MESSAGEBOX_INFORMATION);
}

void nAppLogHandler::Error(const char* text)
{
    Write(withLineEnd(text).c_str());
    ShowBox(appName.c_str(), text, SDL_MESSAGEBOX_ERROR);
}

void nAppLogHandler::WarningBox(const char* title, const char* text)
{
    Write((std::string(title) + ": " + text + "\n").c_str());
    ShowBox(title, text, SDL_MESSAGEBOX_WARNING);
}

void nAppLogHandler::Flush()
{
    if (file)
        fflush(file);
}

void nAppLogHandler::ShowBox(const char* title, const char* text, unsigned int sdlFlags)
{
    if (n_dialogsallowed())
        SDL_ShowSimpleMessageBox(sdlFlags, title, text, nullptr);
}
