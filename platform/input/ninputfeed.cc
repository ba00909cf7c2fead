/*
 * Turns a text script into input events and plays them back one frame per call. Load reads the
 * file under a size limit and hands the text to Parse, which makes one entry of each usable line
 * and sorts them by frame. Collect then walks the sorted entries with the cursor next, so the sort
 * has to come before it. The mouse position is carried from call to call, because lines give
 * positions and the events also need movements.
 */
#include "input/ninputfeed.h"
#include "input/nkeynames.h"
#include "kernel/nlog.h"
#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

bool parseUpDown(std::istringstream& in, nInputEvent::Type down, nInputEvent::Type up, nInputEvent::Type& out)
{
    std::string word;
    if (!(in >> word))
        return false;
    if (word == "down")
        out = down;
    else if (word == "up")
        out = up;
    else
        return false;
    return true;
}

// Lets the callers refuse a line with words left over instead of quietly ignoring them.
bool atEnd(std::istringstream& in)
{
    std::string extra;
    return !(in >> extra);
}

int buttonIndex(const std::string& word)
{
    if (word == "btn0") return nInputEvent::Left;
    if (word == "btn1") return nInputEvent::Right;
    if (word == "btn2") return nInputEvent::Middle;
    return -1;
}

}  // namespace

// A feed is written by hand or by a test; anything larger (a device, a
// runaway generator) is refused before it fills the memory.
bool nInputFeed::Load(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // One byte more than the limit is requested: a file of exactly MaxFeedBytes still passes,
    // while a longer one fills the extra byte and is refused, without asking for its size first.
    std::string text(MaxFeedBytes + 1, '\0');
    file.read(text.data(), std::streamsize(text.size()));
    if (size_t(file.gcount()) > MaxFeedBytes) {
        n_printf("nInputFeed: '%s' is larger than %d bytes and is not read\n", path, int(MaxFeedBytes));
        return false;
    }
    text.resize(size_t(file.gcount()));
    Parse(text, path);
    return true;
}

void nInputFeed::Parse(const std::string& text, const char* sourceName)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        lineNumber++;
        size_t hash = line.find('#');
        // Without a '#', hash is npos and substr keeps the whole line. The cut comes before the
        // words are read, so typed text in a feed can't contain a '#'.
        std::string content = line.substr(0, hash);
        if (content.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        Entry entry;
        if (ParseLine(content, entry))
            entries.push_back(entry);
        else
            n_printf("nInputFeed: bad line %d in '%s': %.80s\n", lineNumber, sourceName, line.c_str());
    }
    // Must be stable: a down and an up written for the same frame have to play in file order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    next = 0;
}

bool nInputFeed::ParseLine(const std::string& line, Entry& entry)
{
    std::istringstream in(line);
    std::string word;
    // "12 move 0.5 0.25" gives frame 12, word "move" and, from getline below, args " 0.5 0.25"
    // with the leading space.
    if (!(in >> entry.frame >> word) || entry.frame < 0)
        return false;
    std::string args;
    std::getline(in, args);
    return ParseEvent(word, args, entry.event);
}

bool nInputFeed::ParseEvent(const std::string& word, const std::string& args, nInputEvent& event)
{
    std::istringstream in(args);
    if (word == "key") {
        std::string name;
        if (!(in >> name) || !parseUpDown(in, nInputEvent::KeyDown, nInputEvent::KeyUp, event.type))
            return false;
        event.key = nKeyNames::GetKey(name.c_str());
        return event.key >= 0 && atEnd(in);
    }
    if (word == "button") {
        std::string name;
        if (!(in >> name) || !parseUpDown(in, nInputEvent::ButtonDown, nInputEvent::ButtonUp, event.type))
            return false;
        event.button = buttonIndex(name);
        return event.button >= 0 && atEnd(in);
    }
    if (word == "move") {
        event.type = nInputEvent::MouseMove;
        return bool(in >> event.pos.x >> event.pos.y) && atEnd(in);
    }
    if (word == "wheel") {
        event.type = nInputEvent::Wheel;
        return bool(in >> event.wheel) && atEnd(in);
    }
    if (word == "text") {
        event.type = nInputEvent::Char;
        // Takes the rest of the line rather than one word, so inner spaces stay: " a b \r" becomes
        // "a b".
        size_t start = args.find_first_not_of(" \t");
        size_t end = args.find_last_not_of(" \t\r");
        if (start == std::string::npos)
            return false;
        event.text = args.substr(start, end - start + 1);
        return true;
    }
    return false;
}

// Mouse events take the position of the last move, and a move its movement
// from there, so the mouse axes read the feed like a real mouse.
void nInputFeed::Collect(std::vector<nInputEvent>& out)
{
    for (; next < entries.size() && entries[next].frame <= frame; next++) {
        // A copy, because position and movement are filled in here and the stored entry stays as
        // parsed.
        nInputEvent event = entries[next].event;
        if (event.type == nInputEvent::MouseMove) {
            // The movement must be taken before mousePos is overwritten. From (0, 0), moves to
            // (0.5, 0.5) and then (0.75, 0.5) give movements (0.5, 0.5) and (0.25, 0).
            event.move = vector2(event.pos.x - mousePos.x, event.pos.y - mousePos.y);
            mousePos = event.pos;
        } else {
            event.pos = mousePos;
        }
        out.push_back(event);
    }
    // Counts calls, not time, and advances in frames without events too.
    frame++;
}
