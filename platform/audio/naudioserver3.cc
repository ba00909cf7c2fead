/*
 * Holds the category volumes and rates, the listener and the scene time, and passes play calls on
 * to each sound's player with the volume and rate worked out here. A sound gets a player only
 * while a backend is open; LoadPlayer then lists the sound and ForgetSound takes it off. Changes
 * to a category walk that list at once, while a sound loaded later picks up the stored values when
 * it starts.
 */
#include "audio/naudioserver3.h"
#include "audio/nnullaudiobackend.h"
#include "audio/nopenalbackend.h"
#include "audio/nsound3.h"
#include "audio/nsoundplayer.h"
#include "kernel/nlog.h"
#include "kernel/ntimeserver.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

nAudioServer3* nAudioServer3::instance = nullptr;

namespace {

const char* const categoryWords[nAudioServer3::NumCategories] = {"effect", "music", "speech", "ambient"};

}  // namespace

nAudioServer3::nAudioServer3()
{
    instance = this;
}

nAudioServer3::~nAudioServer3()
{
    Close();
    // A server constructed later takes over the instance, and destroying the older one must not
    // clear it.
    if (instance == this)
        instance = nullptr;
}

bool nAudioServer3::Open()
{
    if (backend)
        return true;
    const char* choice = std::getenv("ZRV_AUDIO");
    nString name = (choice && *choice) ? choice : "openal";
    std::unique_ptr<nAudioBackend> opened;
    // The null backend reads its time through this server's GetTime; the server owns the backend
    // and so outlives it.
    if (name == "openal")
        opened = std::make_unique<nOpenALBackend>();
    else if (name == "null")
        opened = std::make_unique<nNullAudioBackend>([this] { return GetTime(); });
    else {
        n_printf("nAudioServer3: unknown ZRV_AUDIO '%s' (openal or null)\n", name.Get());
        return false;
    }
    if (!opened->Open())
        return false;
    backend = std::move(opened);
    backendName = name;
    // The listener may have been set while no backend was open.
    backend->UpdateListener(listener);
    return true;
}

void nAudioServer3::Close()
{
    if (!backend)
        return;
    // Walks a copy, because ForgetSound erases from loadedSounds and would invalidate a loop over
    // the list itself.
    std::vector<nSound3*> sounds = loadedSounds;
    for (nSound3* sound : sounds)
        sound->Unload();
    backend->Close();
    backend.reset();
    backendName.Clear();
}

int nAudioServer3::StringToCategory(const char* word)
{
    for (int i = 0; i < NumCategories; i++)
        if (strcmp(categoryWords[i], word) == 0)
            return i;
    n_error("nAudioServer3: Invalid category string '%s'.\n", word);
}

const char* nAudioServer3::CategoryToString(int category)
{
    CheckCategory(category);
    return categoryWords[category];
}

void nAudioServer3::CheckCategory(int category)
{
    n_assert2(category >= 0 && category < NumCategories, "nAudioServer3: category out of range");
}

void nAudioServer3::SetMasterVolume(int category, float volume)
{
    CheckCategory(category);
    volumes[category] = std::clamp(volume, 0.0f, 1.0f);
    for (nSound3* sound : loadedSounds)
        if (sound->GetCategory() == category)
            UpdateSound(sound);
}

float nAudioServer3::GetMasterVolume(int category) const
{
    CheckCategory(category);
    return volumes[category];
}

void nAudioServer3::SetCategoryPlaybackRate(int category, float factor)
{
    CheckCategory(category);
    // Stored as given, unlike the volume; the OpenAL player applies its own lower limit.
    rates[category] = factor;
    for (nSound3* sound : loadedSounds)
        if (sound->GetCategory() == category)
            UpdateSound(sound);
}

float nAudioServer3::GetCategoryPlaybackRate(int category) const
{
    CheckCategory(category);
    return rates[category];
}

bool nAudioServer3::BeginScene(double time)
{
    // Scene time never runs backwards: after 10.0, a call with 9.5 leaves 10.0.
    sceneTime = std::max(sceneTime, time);
    return IsOpen();
}

void nAudioServer3::UpdateListener(const nListener3& l)
{
    listener = l;
    if (backend)
        backend->UpdateListener(listener);
}

void nAudioServer3::EndScene()
{
    for (nSound3* sound : loadedSounds)
        sound->GetPlayer()->Refill();
}

double nAudioServer3::GetTime() const
{
    nTimeServer* timeServer = nTimeServer::Instance();
    // With a scene time of 5.0 and a frame time of 7.5 this gives 7.5.
    return timeServer ? std::max(sceneTime, timeServer->GetFrameTime()) : sceneTime;
}

nSound3* nAudioServer3::NewSound()
{
    return new nSound3(this);
}

void nAudioServer3::StartSound(nSound3* sound)
{
    if (sound->IsLoaded())
        sound->GetPlayer()->Start(*sound, GetEffectiveVolume(sound), GetEffectiveRate(sound));
}

void nAudioServer3::UpdateSound(nSound3* sound)
{
    if (sound->IsLoaded())
        sound->GetPlayer()->Update(*sound, GetEffectiveVolume(sound), GetEffectiveRate(sound));
}

void nAudioServer3::StopSound(nSound3* sound)
{
    if (sound->IsLoaded())
        sound->GetPlayer()->Stop();
}

void nAudioServer3::HaltSound(nSound3* sound)
{
    if (sound->IsLoaded())
        sound->GetPlayer()->Halt();
}

float nAudioServer3::GetEffectiveVolume(const nSound3* sound) const
{
    // A sound at 0.8 in a category at 0.5 plays at 0.4; a sound volume of 2 counts as 1.
    return std::clamp(sound->GetVolume(), 0.0f, 1.0f) * volumes[sound->GetCategory()];
}

float nAudioServer3::GetEffectiveRate(const nSound3* sound) const
{
    return rates[sound->GetCategory()];
}

// The list keeps a bare pointer, so ForgetSound has to be called before the sound dies. A failed
// load leaves no entry.
std::unique_ptr<nSoundPlayer> nAudioServer3::LoadPlayer(nSound3& sound)
{
    if (!backend)
        return nullptr;
    std::unique_ptr<nSoundPlayer> player = backend->Load(sound);
    if (player)
        loadedSounds.push_back(&sound);
    return player;
}

void nAudioServer3::ForgetSound(nSound3* sound)
{
    std::erase(loadedSounds, sound);
}
