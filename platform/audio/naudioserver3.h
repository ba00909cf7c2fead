#ifndef N_AUDIOSERVER3_H
#define N_AUDIOSERVER3_H
// The audio server at "/sys/servers/audio". ZRV_AUDIO picks the backend at
// open: "openal" (the default) or "null", in which a sound plays for its
// real decoded length without making a sound. Each category has a master
// volume and a playback-rate factor; a sound plays at its volume times its
// category's volume and at its category's rate.
#include "audio/nlistener3.h"
#include "kernel/nroot.h"
#include <memory>
#include <vector>

class nAudioBackend;
class nSound3;
class nSoundPlayer;

class nAudioServer3 : public nRoot
{
public:
    enum Category { Effect = 0, Music = 1, Speech = 2, Ambient = 3, NumCategories = 4 };

    nAudioServer3();
    static nAudioServer3* Instance() { return instance; }

    bool Open();
    // Unloads every sound first.
    void Close();
    bool IsOpen() const { return backend != nullptr; }
    // "openal" or "null" while open.
    const char* GetBackendName() const { return backendName.Get(); }

    // "effect", "music", "speech", "ambient"; any other word is fatal.
    static int StringToCategory(const char* word);
    static const char* CategoryToString(int category);
    // Clamped to 0..1.
    void SetMasterVolume(int category, float volume);
    float GetMasterVolume(int category) const;
    // Applies to the category's playing sounds at once.
    void SetCategoryPlaybackRate(int category, float factor);
    float GetCategoryPlaybackRate(int category) const;

    // Once per sound-space trigger with the game's time.
    bool BeginScene(double time);
    void UpdateListener(const nListener3& l);
    const nListener3& GetListener() const { return listener; }
    // Streamed sounds decode ahead here.
    void EndScene();
    // The server's clock: the latest scene time, or the time server's frame
    // time when that is later, so sounds also run out while no sound space
    // triggers (a frozen level's dialogue).
    double GetTime() const;

    // A fresh sound with one reference.
    nSound3* NewSound();
    // Unloaded sounds are left alone.
    void StartSound(nSound3* sound);
    void UpdateSound(nSound3* sound);
    void StopSound(nSound3* sound);
    void HaltSound(nSound3* sound);
    // The volume and rate the sound plays at.
    float GetEffectiveVolume(const nSound3* sound) const;
    float GetEffectiveRate(const nSound3* sound) const;

    // Used by nSound3.
    std::unique_ptr<nSoundPlayer> LoadPlayer(nSound3& sound);
    void ForgetSound(nSound3* sound);

protected:
    ~nAudioServer3() override;

private:
    static void CheckCategory(int category);

    static nAudioServer3* instance;
    std::unique_ptr<nAudioBackend> backend;
    nString backendName;
    float volumes[NumCategories] = {1.0f, 1.0f, 1.0f, 1.0f};
    float rates[NumCategories] = {1.0f, 1.0f, 1.0f, 1.0f};
    double sceneTime = 0.0;
    nListener3 listener;
    std::vector<nSound3*> loadedSounds;
};

#endif
