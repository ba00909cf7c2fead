/*
 * Holds a sound's attributes and owns the backend player that exists between a successful Load and
 * the next Unload. The server creates that player from the sound itself, and loading, unloading
 * and playing all hinge on whether the pointer is set.
 */
#include "audio/nsound3.h"
#include "audio/naudioserver3.h"
#include "audio/nsoundplayer.h"
#include "kernel/nlog.h"

nSound3::nSound3(nAudioServer3* s) : server(s)
{
}

nSound3::~nSound3()
{
    Unload();
}

void nSound3::SetCategory(int c)
{
    n_assert2(c >= 0 && c < nAudioServer3::NumCategories, "nSound3: category out of range");
    category = c;
}

bool nSound3::Load()
{
    // Dropping the old player first means a failed load leaves nothing loaded, rather than the
    // previous file.
    Unload();
    if (server.isvalid() && server->IsOpen())
        player = server->LoadPlayer(*this);
    if (!player) {
        n_printf("nSound3: can't load '%s'\n", filename.Get());
        return false;
    }
    return true;
}

void nSound3::Unload()
{
    if (!player)
        return;
    // The server is told while the player still exists; the reset below destroys it.
    if (server.isvalid())
        server->ForgetSound(this);
    player.reset();
}

bool nSound3::IsPlaying()
{
    return player && player->IsPlaying();
}

void nSound3::CopySoundAttrsFrom(const nSound3* other)
{
    numTracks = other->numTracks;
    ambient = other->ambient;
    streaming = other->streaming;
    looping = other->looping;
    priority = other->priority;
    volume = other->volume;
    transform = other->transform;
    velocity = other->velocity;
    minDist = other->minDist;
    maxDist = other->maxDist;
    insideConeAngle = other->insideConeAngle;
    outsideConeAngle = other->outsideConeAngle;
    coneOutsideVolume = other->coneOutsideVolume;
    category = other->category;
}
