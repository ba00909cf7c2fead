/*
 * Owns the OpenAL device and context, turns sound files into players and passes the listener on to
 * OpenAL. Open has to come first, since the AL calls act on the current context. Load hands a
 * short sound's filled buffer, or a streamed sound's open decoder, over to the new player.
 */
#include "audio/nopenalbackend.h"
#include "audio/naudiodecoder.h"
#include "audio/nlistener3.h"
#include "audio/nopenalsoundplayer.h"
#include "audio/nsound3.h"
#include "kernel/nlog.h"
#include <AL/al.h>
#include <vector>

bool nOpenALBackend::Open()
{
    device = alcOpenDevice(nullptr);
    if (!device) {
        n_printf("nAudioServer3: can't open an OpenAL device\n");
        return false;
    }
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        n_printf("nAudioServer3: can't create an OpenAL context\n");
        // Close accepts a missing context, so it can also give back the device after a
        // half-finished open.
        Close();
        return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

void nOpenALBackend::Close()
{
    // A context should not be current when it is destroyed, and a device can't be closed while it
    // still has contexts.
    alcMakeContextCurrent(nullptr);
    if (context)
        alcDestroyContext(context);
    if (device)
        alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

std::unique_ptr<nSoundPlayer> nOpenALBackend::Load(const nSound3& sound)
{
    std::unique_ptr<nAudioDecoder> decoder = nAudioDecoder::Open(sound.GetFilename());
    if (!decoder)
        return nullptr;
    if (sound.IsStreaming())
        return std::make_unique<nOpenALSoundPlayer>(*this, sound.GetFilename(), std::move(decoder));
    std::vector<int16_t> samples(size_t(decoder->GetNumFrames()) * size_t(decoder->GetChannels()));
    int frames = decoder->Read(samples.data(), int(decoder->GetNumFrames()));
    ALuint buffer = 0;
    // Clears any earlier error, so the check below reports only on this buffer.
    alGetError();
    alGenBuffers(1, &buffer);
    // Sized by the frames actually read, which may be fewer than the decoder announced.
    alBufferData(buffer, decoder->GetChannels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 ALsizei(size_t(frames) * size_t(decoder->GetChannels()) * sizeof(int16_t)), decoder->GetSampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    return std::make_unique<nOpenALSoundPlayer>(*this, buffer);
}

// The view looks along -z with +y up; OpenAL takes "at" and "up".
void nOpenALBackend::UpdateListener(const nListener3& listener)
{
    const matrix44& m = listener.GetTransform();
    vector3 pos = m.pos_component();
    vector3 at = -m.z_component();
    vector3 up = m.y_component();
    const vector3& vel = listener.GetVelocity();
    ALfloat orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, pos.x, pos.y, pos.z);
    alListener3f(AL_VELOCITY, vel.x, vel.y, vel.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alDopplerFactor(listener.GetDopplerFactor());
    // Roll-off is a source property in OpenAL, so it is kept here and reaches a positioned source
    // when its player next applies the settings.
    rollOff = listener.GetRollOffFactor();
}
