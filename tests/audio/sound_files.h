#ifndef SOUND_FILES_H
#define SOUND_FILES_H
// Writes small sound files of known length for the audio tests.
#include <cstdint>
#include <string>
#include <vector>

// A temporary folder removed with the object.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    std::string Path(const char* name) const { return dir + "/" + name; }

private:
    std::string dir;
};

// A PCM WAV file of a sine tone.
void WriteWav(const std::string& path, int rate, int channels, int bits, int frames);
// An Ogg Vorbis file of a sine tone.
void WriteOgg(const std::string& path, int rate, int channels, int frames);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

#endif
