#ifndef N_SOUND3_H
#define N_SOUND3_H
// A sound: a file and how it plays. The audio server makes sounds, loads
// them into its backend and starts, updates, halts and stops them. A sound
// has tracks (1 by default): each start plays on a free track, or restarts
// the oldest when all play.
#include "kernel/nref.h"
#include "kernel/nreferenced.h"
#include "kernel/nstring.h"
#include "math/matrix44.h"
#include "math/vector3.h"
#include <memory>

class nAudioServer3;
class nSoundPlayer;

class nSound3 : public nReferenced
{
public:
    explicit nSound3(nAudioServer3* server);

    void SetFilename(const char* name) { filename = name; }
    const char* GetFilename() const { return filename.Get(); }
    // False, with the log line "nSound3: can't load '<file>'", for a file
    // that is missing or does not decode, and while the server is closed.
    bool Load();
    void Unload();
    bool IsLoaded() const { return player != nullptr; }
    // True while a track plays; false once a sound that does not loop has
    // played its length, and while halted.
    bool IsPlaying();

    // Ambient sounds are not positioned: they play at the listener.
    void SetAmbient(bool b) { ambient = b; }
    bool IsAmbient() const { return ambient; }
    // 0 effect, 1 music, 2 speech, 3 ambient.
    void SetCategory(int c);
    int GetCategory() const { return category; }
    // Streamed sounds are decoded while they play.
    void SetStreaming(bool b) { streaming = b; }
    bool IsStreaming() const { return streaming; }
    void SetLooping(bool b) { looping = b; }
    bool IsLooping() const { return looping; }
    void SetVolume(float v) { volume = v; }
    float GetVolume() const { return volume; }
    void SetMinDist(float d) { minDist = d; }
    float GetMinDist() const { return minDist; }
    void SetMaxDist(float d) { maxDist = d; }
    float GetMaxDist() const { return maxDist; }
    void SetTransform(const matrix44& m) { transform = m; }
    const matrix44& GetTransform() const { return transform; }
    void SetVelocity(const vector3& v) { velocity = v; }
    const vector3& GetVelocity() const { return velocity; }
    void SetPriority(int p) { priority = p; }
    int GetPriority() const { return priority; }
    void SetNumTracks(int n) { numTracks = n < 1 ? 1 : n; }
    int GetNumTracks() const { return numTracks; }
    // Cone angles in degrees; 360 is no cone. The cone opens along local +x,
    // the way objects face.
    void SetInsideConeAngle(float a) { insideConeAngle = a; }
    float GetInsideConeAngle() const { return insideConeAngle; }
    void SetOutsideConeAngle(float a) { outsideConeAngle = a; }
    float GetOutsideConeAngle() const { return outsideConeAngle; }
    void SetConeOutsideVolume(float v) { coneOutsideVolume = v; }
    float GetConeOutsideVolume() const { return coneOutsideVolume; }

    // Every attribute but the file.
    void CopySoundAttrsFrom(const nSound3* other);

    // The backend's side of the loaded sound; null when not loaded.
    nSoundPlayer* GetPlayer() const { return player.get(); }

protected:
    ~nSound3() override;

private:
    nRef<nAudioServer3> server;
    std::unique_ptr<nSoundPlayer> player;
    nString filename;
    bool ambient = false;
    int category = 0;
    bool streaming = false;
    bool looping = false;
    float volume = 1.0f;
    float minDist = 1.0f;
    float maxDist = 100.0f;
    matrix44 transform;
    vector3 velocity;
    int priority = 0;
    int numTracks = 1;
    float insideConeAngle = 360.0f;
    float outsideConeAngle = 360.0f;
    float coneOutsideVolume = 1.0f;
};

#endif
