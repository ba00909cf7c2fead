/*
 * Runs a level's sounds from two lists: start requests wait in m_arr_to_start until an active
 * trigger starts them and moves them to m_arr_playing, where they stay until they end. open must
 * come before addGameObject, which puts its agents under the node that open creates. List entries
 * hold an agent reference and a sound index rather than the sound itself, so an entry whose agent
 * is gone can be recognised and dropped. pause puts the playing sounds back among the requests,
 * and the first trigger after resume starts them again. Music runs beside this, one playlist track
 * at a time.
 */
#include "ZRV_SND_Space.h"
#include "ZRV_Check.h"
#include "ZRV_Game.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Sound.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_SND_Agent.h"
#include "audio/naudioserver3.h"
#include "audio/nsound3.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "script/npersistserver.h"

ZRV_SND_Space::ZRV_SND_Space() = default;

ZRV_SND_Space::~ZRV_SND_Space()
{
    close();
}

bool ZRV_SND_Space::open()
{
    n_printf("ZRV_SND_Space: Opening sound space!\n");
    createAgentsNode("sound");
    return setOpened();
}

void ZRV_SND_Space::close()
{
    // The destructor calls close too, so a space that is already closed, or was never opened, must
    // leave here.
    if (!isOpened())
        return;
    n_printf("ZRV_SND_Space: Closing sound space!\n");
    m_arr_playing.Clear();
    m_arr_to_start.Clear();
    if (nRoot* agents = getAgentsNode())
        agents->Release();
    stopMusic(nAudioServer3::Instance());
    clearOpened();
}

// Null once the agent is gone, so callers test the result before they use the index.
ZRV_SND_Agent* ZRV_SND_Space::agentOf(const ZRV_AgentEntry& entry)
{
    return static_cast<ZRV_SND_Agent*>(entry.agent.get_unsafe());
}

void ZRV_SND_Space::addGameObject(ZRV_GO_GameObject* game_object, ZRV_PRM_Creator* creator)
{
    // A creator's sound parameters take the place of the prototype's; the two are not merged.
    ZRV_PRM_Parameters* params = creator ? creator->getSoundParams() : game_object->getPrototype()->getSoundParams();
    ZRV_CHECK(params, "ptr_params");
    if (params->isRemoved())
        return;
    // Makes the agents node the current directory, so the agent created below lands there under
    // the object's bare name.
    nCwdGuard guard(getAgentsNode());
    ZRV_SND_Agent* agent =
        static_cast<ZRV_SND_Agent*>(nKernelServer::Instance()->NewNoFail("zrvsndagent", game_object->GetName()));
    agent->setSpace(this);
    // A container holds one block per sound, and their order decides the sound indices; otherwise
    // the parameters are themselves the single sound block.
    if (params->isContainer()) {
        for (nRoot* child = params->GetHead(); child; child = child->GetSucc())
            addSound(agent, static_cast<ZRV_PRM_Sound*>(child), game_object);
    } else {
        addSound(agent, static_cast<ZRV_PRM_Sound*>(params), game_object);
    }
    game_object->setSoundAgent(agent);
    agent->setGameObject(game_object);
    incAgentsNumber();
}

void ZRV_SND_Space::removeGameObject(ZRV_GO_GameObject* game_object)
{
    ZRV_Agent* agent = game_object->getSoundAgent();
    if (!agent)
        return;
    // Balances the incAgentsNumber of addGameObject; objects without an agent were never counted
    // and have already left above. Entries of this agent still in the lists are dropped by the
    // next active trigger.
    decAgentsNumber();
    game_object->setSoundAgent(nullptr);
    agent->Release();
}

void ZRV_SND_Space::addSound(ZRV_SND_Agent* agent, ZRV_PRM_Sound* params, ZRV_GO_GameObject* game_object)
{
    nSound3* sound = params->createSound();
    agent->addSound(sound, params);
    // The place comes from the game object passed in, because addGameObject links the agent to its
    // object only after all sounds are added.
    sound->SetTransform(game_object->getTransformation());
    nAudioServer3::Instance()->UpdateSound(sound);
    // The sound just added is the agent's last, hence the index: with three sounds it is 2. The
    // start is only queued, so nothing is heard before the next active trigger.
    if (params->getStart() == ZRV_PRM_Sound::S_BEGINNING || params->getState())
        addStartRequest(agent, agent->getSoundsNumber() - 1);
}

void ZRV_SND_Space::addStartRequest(ZRV_SND_Agent* agent, int index)
{
    ZRV_CHECK(index >= 0 && index < agent->getSoundsNumber(), "i>=0 && i<m_arr_sounds.Size()");
    ZRV_AgentEntry entry;
    entry.agent = agent;
    entry.index = index;
    m_arr_to_start.Append(entry);
}

void ZRV_SND_Space::stopSound(ZRV_SND_Agent* agent, int index)
{
    // The entry in m_arr_playing is left alone; updatePlaying erases it when it finds the sound no
    // longer playing.
    nAudioServer3::Instance()->StopSound(agent->getSound(index));
    for (int i = 0; i < m_arr_to_start.Size(); i++) {
        if (m_arr_to_start[i].is(agent, index)) {
            m_arr_to_start.Erase(i);
            return;
        }
    }
}

void ZRV_SND_Space::trigger(double frame_time)
{
    if (!isActive())
        return;
    nAudioServer3* audio = nAudioServer3::Instance();
    audio->BeginScene(ZRV_Game::getInstance()->getTime());
    audio->UpdateListener(m_listener);
    // Requests go first so that a sound started now also gets its UpdateSound in the same scene.
    startRequested(audio);
    updatePlaying(audio);
    if (!m_arr_playlist.Empty())
        updateMusic(audio, frame_time);
    audio->EndScene();
}

void ZRV_SND_Space::startRequested(nAudioServer3* audio)
{
    for (const ZRV_AgentEntry& entry : m_arr_to_start) {
        ZRV_SND_Agent* agent = agentOf(entry);
        // The agent may have been released, or hold fewer sounds, since the request was made; such
        // a request is dropped with the Clear below.
        if (!agent || entry.index >= agent->getSoundsNumber())
            continue;
        audio->StartSound(agent->getSound(entry.index));
        m_arr_playing.Append(entry);
    }
    m_arr_to_start.Clear();
}

// Each sound keeps the volume of its block; only its place and the category
// volumes change while it plays.
void ZRV_SND_Space::updatePlaying(nAudioServer3* audio)
{
    // The index advances only when an entry stays, since Erase moves the next one into its slot:
    // after erasing entry 1 of 3, the old entry 2 is examined as entry 1.
    for (int i = 0; i < m_arr_playing.Size();) {
        ZRV_SND_Agent* agent = agentOf(m_arr_playing[i]);
        if (!agent || !agent->isPlaying(m_arr_playing[i].index)) {
            m_arr_playing.Erase(i);
            continue;
        }
        audio->UpdateSound(agent->getSound(m_arr_playing[i].index));
        i++;
    }
}

void ZRV_SND_Space::updateMusic(nAudioServer3* audio, double frame_time)
{
    if (m_ref_music.isvalid() && m_ref_music->IsPlaying())
        return;
    // The countdown runs only while no music plays. It starts at 0, so the first track begins on
    // the first active trigger that finds a playlist.
    m_d_pause -= frame_time;
    if (m_d_pause > 0.0)
        return;
    // Releases the finished track before startMusic overwrites the only reference to it.
    stopMusic(audio);
    // the playlist may have been refilled with fewer files
    if (m_i_next_track >= m_arr_playlist.Size())
        m_i_next_track = 0;
    startMusic(audio, m_arr_playlist[m_i_next_track]);
    // Sets the silence that will follow this track: a draw of 50 gives 50 * 0.01 * 60 = 30
    // seconds.
    m_d_pause = ZRV_RPG_Server::getInstance()->random(100) * 0.01 * m_d_max_pause;
    // Advances even when startMusic failed, so a missing file costs one pause and the next file
    // gets its turn. Three files play as 0, 1, 2, 0.
    m_i_next_track++;
    if (m_i_next_track >= m_arr_playlist.Size())
        m_i_next_track = 0;
}

void ZRV_SND_Space::stopMusic(nAudioServer3* audio)
{
    if (!m_ref_music.isvalid())
        return;
    if (audio)
        audio->StopSound(m_ref_music.get());
    m_ref_music->Release();
    m_ref_music.invalidate();
}

void ZRV_SND_Space::startMusic(nAudioServer3* audio, const ZRV_DT_String& file)
{
    if (!nFileServer2::Instance()->FileExists(file.Get())) {
        n_printf("ZRV_SND_Space: Can't find music file \"%s\"\n", file.Get());
        return;
    }
    nSound3* music = audio->NewSound();
    music->SetFilename(file.Get());
    music->SetAmbient(true);
    music->SetCategory(nAudioServer3::Music);
    music->SetStreaming(true);
    // Without looping the track comes to an end, which is what lets updateMusic move on to the
    // next.
    music->SetLooping(false);
    if (!music->Load()) {
        n_printf("ZRV_SND_Space: Can't load music \"%s\"\n", file.Get());
        music->Release();
        return;
    }
    audio->StartSound(music);
    // Stored only after a successful load; on the failure paths the reference stays invalid and
    // updateMusic counts down to the next track.
    m_ref_music = music;
}

void ZRV_SND_Space::pause()
{
    if (!isActive())
        return;
    nAudioServer3* audio = nAudioServer3::Instance();
    for (const ZRV_AgentEntry& entry : m_arr_playing) {
        ZRV_SND_Agent* agent = agentOf(entry);
        if (agent && agent->isPlaying(entry.index)) {
            // Queued again because startRequested is the one place that starts agent sounds;
            // deactivate keeps trigger from doing so until resume.
            m_arr_to_start.Append(entry);
            audio->HaltSound(agent->getSound(entry.index));
        }
    }
    m_arr_playing.Clear();
    if (m_ref_music.isvalid())
        audio->HaltSound(m_ref_music.get());
    deactivate();
}

void ZRV_SND_Space::resume()
{
    if (isActive())
        return;
    // Only music is started here; the halted agent sounds follow from the request list at the next
    // trigger.
    if (m_ref_music.isvalid())
        nAudioServer3::Instance()->StartSound(m_ref_music.get());
    activate();
}

ZRV_DT_String ZRV_SND_Space::getMusicFile(int index) const
{
    if (index < 0 || index >= m_arr_playlist.Size()) {
        n_printf("ZRV_SND_Space: no music file %d in a playlist of %d.\n", index, m_arr_playlist.Size());
        return ZRV_DT_String();
    }
    return m_arr_playlist[index];
}

nSound3* ZRV_SND_Space::getMusic() const
{
    return m_ref_music.get_unsafe();
}

bool ZRV_SND_Space::SaveCmds(nPersistServer* ps)
{
    if (!ZRV_Space::SaveCmds(ps))
        return false;
    // Writes one command per file in playlist order, so loading appends them in the same order.
    // The current track and the pause are not saved.
    for (const ZRV_DT_String& file : m_arr_playlist) {
        nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('A', 'D', 'M', 'F'));
        cmd->In()->SetS(file.Get());
        ps->PutCmd(cmd);
    }
    return true;
}
