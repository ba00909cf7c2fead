#ifndef ZRV_SND_AGENT_H
#define ZRV_SND_AGENT_H
// The sound side of a game object: one engine sound per sound block of its
// prototype, played on request through the level's sound space, moved with
// the object, the contact sound of its physics body, and at save time the
// record of which sounds were playing.
#include "ZRV_Agent.h"
#include "ZRV_DT_String.h"
#include "kernel/narray.h"

class nSound3;
class ZRV_PRM_Sound;
class ZRV_SND_Space;

class ZRV_SND_Agent : public ZRV_Agent
{
public:
    ZRV_SND_Agent();

    // Takes over the sound's reference.
    void addSound(nSound3* sound, ZRV_PRM_Sound* params);
    int getSoundsNumber() const { return m_arr_sounds.Size(); }
    nSound3* getSound(int index) const;
    // By the name of the sound's block in the prototype; -1 when none.
    int getSoundIndexByName(const ZRV_DT_String& name) const;
    // A negative index plays or stops every sound.
    void play(int index);
    void playSound(int index);
    void stop(int index);
    // A negative index asks whether any sound plays.
    bool isPlaying(int index) const;
    bool isLooping(int index) const;
    bool isAmbient(int index) const;
    void triggerContactSound(bool collided) override;
    void releaseSounds();

    void synchronize() override;
    bool storeState() override;

    void setSpace(ZRV_SND_Space* space);
    ZRV_SND_Space* getSpace() const;

protected:
    ~ZRV_SND_Agent() override;

private:
    struct Entry
    {
        nRef<ZRV_PRM_Sound> params;
        nRef<nSound3> sound;
    };

    void checkIndex(int index, const char* text) const;
    bool playingToStore() const;

    nArray<Entry> m_arr_sounds;
    int m_i_contact_sound = -1;
    // Damps repeated contact sounds: 0 to 6.
    int m_i_contact_counter = 0;
    nRef<ZRV_SND_Space> m_ref_space;
};

bool zrvsndagent_init(nClass* cl, nKernelServer* ks);

#endif
