#ifndef ZRV_SND_SPACE_H
#define ZRV_SND_SPACE_H
// The sound space of a level: a sound agent for every object whose prototype
// has a sound block; it starts the sounds agents ask for, keeps the playing
// ones up to date, halts them while the level is frozen, plays the level's
// music playlist with random pauses and hands the listener to the audio
// server.
#include "ZRV_Space.h"
#include "ZRV_AgentEntry.h"
#include "ZRV_DT_String.h"
#include "audio/nlistener3.h"
#include "kernel/narray.h"

class nAudioServer3;
class nSound3;
class ZRV_GO_GameObject;
class ZRV_PRM_Creator;
class ZRV_PRM_Sound;
class ZRV_SND_Agent;

class ZRV_SND_Space : public ZRV_Space
{
public:
    ZRV_SND_Space();

    bool open();
    void close();
    void addGameObject(ZRV_GO_GameObject* game_object, ZRV_PRM_Creator* creator);
    void removeGameObject(ZRV_GO_GameObject* game_object);
    void addSound(ZRV_SND_Agent* agent, ZRV_PRM_Sound* params, ZRV_GO_GameObject* game_object);
    void addStartRequest(ZRV_SND_Agent* agent, int index);
    // Stops the sound and drops its first queued start.
    void stopSound(ZRV_SND_Agent* agent, int index);
    void trigger(double frame_time);
    // Freezing: the playing sounds halt and wait to start again.
    void pause();
    void resume();
    void setListener(const nListener3& listener) { m_listener = listener; }
    const nListener3& getListener() const { return m_listener; }

    void addMusicFile(const ZRV_DT_String& file) { m_arr_playlist.Append(file); }
    int getMusicFilesNumber() const { return m_arr_playlist.Size(); }
    // Empty, with a log line, for an index outside the playlist.
    ZRV_DT_String getMusicFile(int index) const;
    // The music that plays goes on.
    void clearMusicFiles() { m_arr_playlist.Clear(); }
    // The track started last, or null.
    nSound3* getMusic() const;
    // Seconds left before the next track, counted while no music plays.
    double getPauseCountdown() const { return m_d_pause; }

    bool SaveCmds(nPersistServer* ps) override;

protected:
    ~ZRV_SND_Space() override;

private:
    static ZRV_SND_Agent* agentOf(const ZRV_AgentEntry& entry);
    void startRequested(nAudioServer3* audio);
    void updatePlaying(nAudioServer3* audio);
    void updateMusic(nAudioServer3* audio, double frame_time);
    void stopMusic(nAudioServer3* audio);
    void startMusic(nAudioServer3* audio, const ZRV_DT_String& file);

    nRef<nSound3> m_ref_music;
    nArray<ZRV_DT_String> m_arr_playlist;
    double m_d_pause = 0.0;
    double m_d_max_pause = 60.0;
    int m_i_next_track = 0;
    nArray<ZRV_AgentEntry> m_arr_playing;
    nArray<ZRV_AgentEntry> m_arr_to_start;
    nListener3 m_listener;
};

bool zrvsndspace_init(nClass* cl, nKernelServer* ks);

#endif
