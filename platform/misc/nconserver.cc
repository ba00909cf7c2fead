/*
 * Runs the console's frame: Render turns typed events into the command line, gathers the watched
 * variables and the log tail, and passes them to the drawer. Opening and closing also tell the
 * input server whether the keyboard is taken. Return hands the line to the script server; the log
 * is read after that, so the output can show in the same frame. The constructor installs a drawer
 * of its own, which SetDrawer can replace.
 */
#include "misc/nconserver.h"
#include "misc/ngfxcondrawer.h"
#include "misc/ncondrawer.h"
#include "input/ninputserver.h"
#include "kernel/napploghandler.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "script/nscriptserver.h"
#include <fnmatch.h>
#include <fstream>
#include <sstream>

nConServer* nConServer::instance = nullptr;

nConServer::nConServer() : ownDrawer(std::make_unique<nGfxConDrawer>())
{
    instance = this;
    drawer = ownDrawer.get();
}

nConServer::~nConServer()
{
    // Closing first gives the keyboard back to the input server; a console destroyed while open
    // would otherwise leave it taken.
    if (isOpen)
        Close();
    // A server created later has replaced the pointer and must keep its place.
    if (instance == this)
        instance = nullptr;
}

void nConServer::Open()
{
    isOpen = true;
    openedThisFrame = true;
    if (nInputServer* input = nInputServer::Instance())
        input->SetKeyboardTaken(true);
}

void nConServer::Close()
{
    isOpen = false;
    if (nInputServer* input = nInputServer::Instance())
        input->SetKeyboardTaken(false);
}

void nConServer::Toggle()
{
    if (isOpen)
        Close();
    else
        Open();
}

void nConServer::Watch(const char* p)
{
    pattern = p;
    watching = true;
}

void nConServer::Unwatch()
{
    watching = false;
}

std::vector<nString> nConServer::GetWatchedLines() const
{
    std::vector<nString> lines;
    nRoot* vars = watching ? nKernelServer::Instance()->Lookup("/sys/var") : nullptr;
    if (!vars)
        return lines;
    // IsA comes first because the cast to nEnv is unchecked; fnmatch returns 0 for a match.
    for (nRoot* var = vars->GetHead(); var; var = var->GetSucc())
        if (var->IsA("nenv") && fnmatch(pattern.Get(), var->GetName(), 0) == 0)
            lines.push_back(nString(var->GetName()) + " = " + static_cast<nEnv*>(var)->GetAsText());
    return lines;
}

// The application's log handler writes every line to its file at once, so
// the file's tail is the log's tail.
std::vector<nString> nConServer::GetLogLines() const
{
    std::vector<nString> lines;
    auto* log = dynamic_cast<nAppLogHandler*>(nKernelServer::Instance()->GetLogHandler());
    if (!log)
        return lines;
    std::ifstream file(log->GetLogPath(), std::ios::binary | std::ios::ate);
    if (!file)
        return lines;
    const std::streamoff tailBytes = 8192;
    std::streamoff size = file.tellg();
    // A 10000-byte log is read from offset 1808, so the cost per frame stays bounded however long
    // the log grows.
    file.seekg(size > tailBytes ? size - tailBytes : 0);
    std::stringstream tail;
    tail << file.rdbuf();
    std::string line;
    while (std::getline(tail, line))
        lines.push_back(nString(line));
    if (size > tailBytes && !lines.empty())
        lines.erase(lines.begin());  // cut in the middle
    // With 20 lines read, the first four go and the newest 16 stay.
    if (lines.size() > size_t(NumLogLines))
        lines.erase(lines.begin(), lines.end() - NumLogLines);
    return lines;
}

void nConServer::Render()
{
    if (isOpen && !openedThisFrame)
        HandleKeyboard();
    openedThisFrame = false;
    if (!drawer)
        return;
    std::vector<nString> log;
    if (isOpen)
        log = GetLogLines();
    drawer->Draw(GetWatchedLines(), watchPos, log, commandLine.Get(), isOpen);
}

// The key that opened the console belongs to the frame it opened in, which
// Render skips, so it doesn't end up on the command line.
void nConServer::HandleKeyboard()
{
    nInputServer* input = nInputServer::Instance();
    if (!input)
        return;
    std::vector<nInputEvent> events = input->GetEvents();
    for (const nInputEvent& event : events) {
        // Escape or a command run by an earlier event may have closed the console; the rest of the
        // frame's typing is then dropped.
        if (!isOpen)
            return;
        if (event.type == nInputEvent::Char) {
            commandLine += event.text;
            continue;
        }
        if (event.type != nInputEvent::KeyDown)
            continue;
        const char* key = nKeyNames::GetName(event.key);
        if (!key)
            continue;
        nString name(key);
        if (name == "backspace")
            EraseLastChar();
        else if (name == "return" || name == "kpenter")
            RunCommandLine();
        else if (name == "escape")
            Close();
    }
}

// Drops one whole UTF-8 character.
void nConServer::EraseLastChar()
{
    std::string& text = commandLine.Std();
    while (!text.empty()) {
        // Continuation bytes have the form 10xxxxxx, so popping goes on until a lead or ASCII byte
        // has gone: for C3 A9, A9 goes first and C3 ends the loop.
        unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0) != 0x80)
            break;
    }
}

void nConServer::RunCommandLine()
{
    // The copy lets the command line be emptied before the script runs, whether or not the command
    // succeeds.
    nString text = commandLine;
    commandLine.Clear();
    if (text.IsEmpty())
        return;
    n_printf("> %s\n", text.Get());
    auto* script = dynamic_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script"));
    if (!script) {
        n_printf("nConServer: no script server at '/sys/servers/script'\n");
        return;
    }
    nString result;
    if (script->Run(text.Get(), result) && !result.IsEmpty())
        n_printf("%s\n", result.Get());
}
