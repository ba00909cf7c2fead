/*
 * Plays a sound on OpenAL sources, one per track, and asks OpenAL for each source's state instead
 * of keeping a flag. Start resumes paused tracks if there are any; otherwise it takes a free or
 * the oldest track, sets it up with Apply and plays it from the beginning. Streamed tracks need
 * regular Refill calls to stay fed, and Start and IsPlaying make one before they look at the
 * states.
 */
#include "audio/nopenalsoundplayer.h"
#include "audio/naudiodecoder.h"
#include "audio/nopenalbackend.h"
#include "audio/nsound3.h"
#include <algorithm>
#include <cmath>

nOpenALSoundPlayer::nOpenALSoundPlayer(nOpenALBackend& b, ALuint buf) : backend(b), buffer(buf)
{
}

nOpenALSoundPlayer::nOpenALSoundPlayer(nOpenALBackend& b, const char* name, std::unique_ptr<nAudioDecoder> decoder)
    : backend(b), filename(name), firstDecoder(std::move(decoder))
{
}

nOpenALSoundPlayer::~nOpenALSoundPlayer()
{
    for (Track& track : tracks) {
        // The stream's destructor stops the source and detaches its buffers, so it has to run
        // while the source exists.
        track.stream.reset();
        alSourceStop(track.source);
        alDeleteSources(1, &track.source);
    }
    // Comes after the sources, because OpenAL won't delete a buffer still attached to one.
    if (buffer)
        alDeleteBuffers(1, &buffer);
}

ALint nOpenALSoundPlayer::State(ALuint source)
{
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

bool nOpenALSoundPlayer::AddTrack()
{
    Track track;
    alGetError();
    alGenSources(1, &track.source);
    if (alGetError() != AL_NO_ERROR)
        return false;
    if (buffer) {
        alSourcei(track.source, AL_BUFFER, ALint(buffer));
    } else {
        // Moving firstDecoder out leaves it null, so later tracks open the file again and read at
        // their own position.
        std::unique_ptr<nAudioDecoder> decoder =
            firstDecoder ? std::move(firstDecoder) : nAudioDecoder::Open(filename.Get());
        if (!decoder) {
            // The source is not in tracks yet, so the destructor would not delete it.
            alDeleteSources(1, &track.source);
            return false;
        }
        track.stream = std::make_unique<nOpenALStream>(track.source, std::move(decoder));
    }
    tracks.push_back(std::move(track));
    return true;
}

// Tracks are made up to the sound's number as they are needed; when no more
// can be made, the oldest of those there is restarted.
nOpenALSoundPlayer::Track* nOpenALSoundPlayer::FreeOrOldestTrack(int numTracks)
{
    // Paused sources would count as free here too, but Start has resumed those and returned before
    // it gets this far.
    for (Track& track : tracks)
        if (State(track.source) != AL_PLAYING)
            return &track;
    if (int(tracks.size()) < numTracks && AddTrack())
        return &tracks.back();
    if (tracks.empty())
        return nullptr;
    return &*std::min_element(tracks.begin(), tracks.end(),
                              [](const Track& a, const Track& b) { return a.started < b.started; });
}

void nOpenALSoundPlayer::Start(const nSound3& sound, float gain, float rate)
{
    Refill();  // a stream that ran dry is still playing, not free
    bool resumed = false;
    for (Track& track : tracks) {
        if (State(track.source) == AL_PAUSED) {
            Apply(track.source, sound, gain, rate);
            alSourcePlay(track.source);
            resumed = true;
        }
    }
    if (resumed)
        return;
    Track* track = FreeOrOldestTrack(sound.GetNumTracks());
    if (!track)
        return;
    track->started = starts++;
    alSourceStop(track->source);
    Apply(track->source, sound, gain, rate);
    if (track->stream)
        track->stream->Restart(sound.IsLooping());
    else
        alSourceRewind(track->source);
    alSourcePlay(track->source);
}

void nOpenALSoundPlayer::Stop()
{
    for (Track& track : tracks) {
        // Without this, a later Refill would queue more data and play the stopped source again.
        if (track.stream)
            track.stream->Stop();
        alSourceStop(track.source);
        alSourceRewind(track.source);
    }
}

void nOpenALSoundPlayer::Halt()
{
    for (Track& track : tracks)
        if (State(track.source) == AL_PLAYING)
            alSourcePause(track.source);
}

void nOpenALSoundPlayer::Update(const nSound3& sound, float gain, float rate)
{
    for (Track& track : tracks)
        Apply(track.source, sound, gain, rate);
}

bool nOpenALSoundPlayer::IsPlaying()
{
    Refill();
    for (Track& track : tracks)
        if (State(track.source) == AL_PLAYING)
            return true;
    return false;
}

void nOpenALSoundPlayer::Refill()
{
    for (Track& track : tracks)
        if (track.stream)
            track.stream->Refill();
}

// Streams loop by rewinding their decoder, so only whole buffers loop in AL.
void nOpenALSoundPlayer::Apply(ALuint source, const nSound3& sound, float gain, float rate) const
{
    alSourcef(source, AL_GAIN, gain);
    // OpenAL needs a pitch above zero, so a rate of 0 plays at 0.01.
    alSourcef(source, AL_PITCH, std::max(rate, 0.01f));
    alSourcei(source, AL_LOOPING, sound.IsLooping() && buffer ? AL_TRUE : AL_FALSE);
    // Fixed at the listener without roll-off or direction, the sound stays the same wherever the
    // listener goes. The values also replace those an earlier positioned call left on the source.
    if (sound.IsAmbient()) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
        return;
    }
    const matrix44& m = sound.GetTransform();
    vector3 pos = m.pos_component();
    const vector3& vel = sound.GetVelocity();
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(source, AL_POSITION, pos.x, pos.y, pos.z);
    alSource3f(source, AL_VELOCITY, vel.x, vel.y, vel.z);
    // With minimum 2, maximum 10 and roll-off 1, distance 4 gives a gain of 2 / (2 + 1 × (4 - 2))
    // = 0.5; from 10 on it stays at 0.2.
    alSourcef(source, AL_REFERENCE_DISTANCE, sound.GetMinDist());
    alSourcef(source, AL_MAX_DISTANCE, sound.GetMaxDist());
    alSourcef(source, AL_ROLLOFF_FACTOR, backend.GetRollOffFactor());
    // A zero direction makes an OpenAL source sound equally in all directions. Only an angle below
    // 360 points it along the transform's x axis.
    bool cone = sound.GetInsideConeAngle() < 360.0f || sound.GetOutsideConeAngle() < 360.0f;
    vector3 dir = cone ? m.x_component().normalized() : vector3();
    alSource3f(source, AL_DIRECTION, dir.x, dir.y, dir.z);
    alSourcef(source, AL_CONE_INNER_ANGLE, sound.GetInsideConeAngle());
    alSourcef(source, AL_CONE_OUTER_ANGLE, sound.GetOutsideConeAngle());
    alSourcef(source, AL_CONE_OUTER_GAIN, sound.GetConeOutsideVolume());
}
