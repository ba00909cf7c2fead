#ifndef N_OPENALBACKEND_H
#define N_OPENALBACKEND_H
// The OpenAL Soft backend. Short sounds are decoded whole into one buffer;
// streamed sounds decode while they play. Positioned sounds use the inverse
// distance model clamped between their minimum and maximum distance, with
// the listener's roll-off and Doppler factors; only mono files can be
// positioned.
#include "audio/naudiobackend.h"
#include <AL/alc.h>

class nOpenALBackend : public nAudioBackend
{
public:
    bool Open() override;
    void Close() override;
    std::unique_ptr<nSoundPlayer> Load(const nSound3& sound) override;
    void UpdateListener(const nListener3& listener) override;
    float GetRollOffFactor() const { return rollOff; }

private:
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    float rollOff = 1.0f;
};

#endif
