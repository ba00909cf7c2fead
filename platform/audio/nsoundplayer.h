#ifndef N_SOUNDPLAYER_H
#define N_SOUNDPLAYER_H
// One loaded sound in an audio backend, with its tracks. The server hands
// over the sound's attributes with the volume and rate that its category
// makes of them.
class nSound3;

class nSoundPlayer
{
public:
    virtual ~nSoundPlayer() = default;
    // Resumes the halted tracks when there are any; otherwise plays a free
    // track from the beginning, or restarts the oldest when all play.
    virtual void Start(const nSound3& sound, float gain, float rate) = 0;
    // Ends every track and rewinds it.
    virtual void Stop() = 0;
    // Pauses the playing tracks where they are.
    virtual void Halt() = 0;
    virtual void Update(const nSound3& sound, float gain, float rate) = 0;
    virtual bool IsPlaying() = 0;
    // Decodes ahead for streamed tracks.
    virtual void Refill() {}
};

#endif
