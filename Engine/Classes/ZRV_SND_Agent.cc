/*
 * Holds the sounds of one game object, each paired with its parameter block, and passes start and
 * stop requests for them to the sound space. A sound is placed at the object when it is started,
 * and synchronize moves it along while it plays. One sound at most may be the contact sound, which
 * triggerContactSound starts on collisions with a counter against rapid repeats. For a save,
 * storeState records which sounds are playing.
 */
#include "ZRV_SND_Agent.h"
#include "ZRV_Check.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Sound.h"
#include "ZRV_SND_Space.h"
#include "audio/naudioserver3.h"
#include "audio/nsound3.h"
#include "kernel/nkernelserver.h"

ZRV_SND_Agent::ZRV_SND_Agent() : m_arr_sounds(4, 4)
{
}

ZRV_SND_Agent::~ZRV_SND_Agent()
{
    releaseSounds();
}

// The agent takes over the reference to the sound and releases it in releaseSounds. The entry
// keeps the original block where there is one, so that names and start modes are those storeState
// needs; the contact test uses the block passed in.
void ZRV_SND_Agent::addSound(nSound3* sound, ZRV_PRM_Sound* params)
{
    ZRV_PRM_Parameters* original = params->getOriginal();
    Entry entry;
    entry.params = original ? static_cast<ZRV_PRM_Sound*>(original) : params;
    entry.sound = sound;
    m_arr_sounds.Append(entry);
    if (params->getStart() == ZRV_PRM_Sound::S_CONTACT) {
        ZRV_CHECK(m_i_contact_sound < 0, "m_i_contact_sound < 0");
        // The sound was just appended, so its index is the last one: 2 for the third sound.
        m_i_contact_sound = m_arr_sounds.Size() - 1;
    }
}

void ZRV_SND_Agent::checkIndex(int index, const char* text) const
{
    ZRV_CHECK(index >= 0 && index < m_arr_sounds.Size(), text);
}

nSound3* ZRV_SND_Agent::getSound(int index) const
{
    checkIndex(index, "i>=0 && i<m_arr_sounds.Size()");
    return m_arr_sounds[index].sound.get();
}

// Gives -1 for an unknown name. Check for it before calling play, stop or isPlaying, where a
// negative index means all the sounds.
int ZRV_SND_Agent::getSoundIndexByName(const ZRV_DT_String& name) const
{
    for (int i = 0; i < m_arr_sounds.Size(); i++)
        if (name == m_arr_sounds[i].params->GetName())
            return i;
    return -1;
}

void ZRV_SND_Agent::play(int index)
{
    if (index >= 0) {
        checkIndex(index, "i_index<m_arr_sounds.Size()");
        playSound(index);
        return;
    }
    for (int i = 0; i < m_arr_sounds.Size(); i++)
        playSound(i);
}

void ZRV_SND_Agent::playSound(int index)
{
    // The position is set before the request, so the sound does not start where the object was at
    // an earlier play.
    getSound(index)->SetTransform(gameObject()->getTransformation());
    getSpace()->addStartRequest(this, index);
}

void ZRV_SND_Agent::stop(int index)
{
    if (index >= 0) {
        checkIndex(index, "i_index<m_arr_sounds.Size()");
        getSpace()->stopSound(this, index);
        return;
    }
    for (int i = 0; i < m_arr_sounds.Size(); i++)
        getSpace()->stopSound(this, i);
}

// A negative index asks whether at least one of the sounds is playing.
bool ZRV_SND_Agent::isPlaying(int index) const
{
    if (index >= 0) {
        checkIndex(index, "i_index<m_arr_sounds.Size()");
        return m_arr_sounds[index].sound->IsPlaying();
    }
    for (const Entry& entry : m_arr_sounds)
        if (entry.sound->IsPlaying())
            return true;
    return false;
}

bool ZRV_SND_Agent::isLooping(int index) const
{
    checkIndex(index, "i_index>=0 && i_index<m_arr_sounds.Size()");
    return m_arr_sounds[index].sound->IsLooping();
}

bool ZRV_SND_Agent::isAmbient(int index) const
{
    checkIndex(index, "i_index>=0 && i_index<m_arr_sounds.Size()");
    return m_arr_sounds[index].sound->IsAmbient();
}

// The contact sound plays at the first colliding update and again only
// after as many collision-free updates as the counter has reached.
void ZRV_SND_Agent::triggerContactSound(bool collided)
{
    if (m_i_contact_sound < 0)
        return;
    if (!collided) {
        // Stops at zero, the value at which the next collision plays the sound.
        if (m_i_contact_counter > 0)
            m_i_contact_counter--;
        return;
    }
    if (m_i_contact_counter == 0)
        play(m_i_contact_sound);
    // The counter goes no higher than 6, since 5 still passes the test. Ten colliding updates in a
    // row therefore need six free ones before the sound plays again, while a single colliding
    // update needs just one.
    if (m_i_contact_counter <= 5)
        m_i_contact_counter++;
}

void ZRV_SND_Agent::releaseSounds()
{
    nAudioServer3* audio = nAudioServer3::Instance();
    for (Entry& entry : m_arr_sounds) {
        // Each sound is stopped before its reference is given up; the audio server may already be
        // gone, hence the test.
        if (audio)
            audio->StopSound(entry.sound.get());
        entry.sound->Release();
    }
    m_arr_sounds.Clear();
    // The old index would point into the emptied array, and addSound requires it to be negative
    // before it takes a new contact sound.
    m_i_contact_sound = -1;
}

// Silent sounds are left out, as playSound places them when they start.
void ZRV_SND_Agent::synchronize()
{
    for (Entry& entry : m_arr_sounds)
        if (entry.sound->IsPlaying())
            entry.sound->SetTransform(gameObject()->getTransformation());
}

void ZRV_SND_Agent::setSpace(ZRV_SND_Space* space)
{
    m_ref_space = space;
}

ZRV_SND_Space* ZRV_SND_Agent::getSpace() const
{
    return m_ref_space.get();
}

// ---- saving ----

// Sounds that start by themselves need no record.
bool ZRV_SND_Agent::playingToStore() const
{
    for (const Entry& entry : m_arr_sounds)
        if (entry.sound->IsPlaying() && entry.params->getStart() != ZRV_PRM_Sound::S_BEGINNING)
            return true;
    return false;
}

// The blocks are named like the prototype's, so that the next load pairs
// them. A container is written whenever the prototype's block is one, also
// for a single sound: its block alone would name no block of the prototype.
bool ZRV_SND_Agent::storeState()
{
    if (!playingToStore())
        return true;
    nKernelServer* ks = nKernelServer::Instance();
    ZRV_PRM_Parameters* prototype_block = gameObject()->getPrototype()->getSoundParams();
    nRoot* parent = ks->GetCwd();
    if (prototype_block->isContainer())
        parent = ks->NewNoFail("zrvprmsound", prototype_block->GetName());
    // With a container the blocks below are created inside it; otherwise the current directory
    // stays as it is.
    nCwdGuard guard(parent);
    // Every sound gets a block, but only those playing get the state: with three sounds and the
    // second playing, three blocks are written and one is marked.
    for (const Entry& entry : m_arr_sounds) {
        nRoot* object = ks->NewNoFail("zrvprmsound", entry.params->GetName());
        if (entry.sound->IsPlaying())
            static_cast<ZRV_PRM_Parameters*>(object)->setParam(ZRV_PRM_Parameters::P_STATE, ZRV_DT_Parameter(true));
    }
    return true;
}
