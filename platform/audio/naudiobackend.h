#ifndef N_AUDIOBACKEND_H
#define N_AUDIOBACKEND_H
// What plays the sounds: OpenAL, or the null backend that only keeps time.
#include <memory>

class nListener3;
class nSound3;
class nSoundPlayer;

class nAudioBackend
{
public:
    virtual ~nAudioBackend() = default;
    virtual bool Open() = 0;
    // Every player of the backend is gone by then.
    virtual void Close() = 0;
    // Null when the sound's file is missing or does not decode.
    virtual std::unique_ptr<nSoundPlayer> Load(const nSound3& sound) = 0;
    virtual void UpdateListener(const nListener3& listener) = 0;
};

#endif
