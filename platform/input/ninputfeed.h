#ifndef N_INPUTFEED_H
#define N_INPUTFEED_H
// A scripted feed of input events by frame number, read from a text file
// (its form is in docs/formats.md, "Input feed"). Frame n is the n-th
// Collect, counting from 0, which is the input server's n-th trigger.
#include "input/ninputevent.h"
#include <string>
#include <vector>

class nInputFeed
{
public:
    static constexpr size_t MaxFeedBytes = 4 * 1024 * 1024;

    // Reads a feed file from a host path; false when it can't be read or
    // is larger than MaxFeedBytes.
    bool Load(const char* path);
    // Reads feed text; bad lines are logged with the source name and skipped.
    void Parse(const std::string& text, const char* sourceName);
    // Appends the events of the current frame and moves to the next frame.
    void Collect(std::vector<nInputEvent>& out);
    int GetNumEvents() const { return int(entries.size()); }

private:
    struct Entry
    {
        int frame;
        nInputEvent event;
    };

    bool ParseLine(const std::string& line, Entry& entry);
    bool ParseEvent(const std::string& word, const std::string& args, nInputEvent& event);

    std::vector<Entry> entries;  // sorted by frame, file order within a frame
    size_t next = 0;
    int frame = 0;
    vector2 mousePos;
};

#endif
