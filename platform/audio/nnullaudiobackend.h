#ifndef N_NULLAUDIOBACKEND_H
#define N_NULLAUDIOBACKEND_H
// The headless backend: it decodes each file's header for its length and
// keeps the sound playing for that long on the server's clock.
#include "audio/naudiobackend.h"
#include <functional>

class nNullAudioBackend : public nAudioBackend
{
public:
    explicit nNullAudioBackend(std::function<double()> clock) : clock(std::move(clock)) {}
    bool Open() override { return true; }
    void Close() override {}
    std::unique_ptr<nSoundPlayer> Load(const nSound3& sound) override;
    void UpdateListener(const nListener3&) override {}

private:
    std::function<double()> clock;
};

#endif
