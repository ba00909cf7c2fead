/*
 * Reads a sound block's settings, loads one engine sound from them and makes further copies on
 * request. init must come before load, because load uses the file name that init stores. load
 * settles the file, applies the type and settings, and keeps the sound only if each step succeeds.
 * The block holds up to two references to that sound: its own, which clear gives back, and an
 * extra one managed by setReferenced.
 */
#include "ZRV_PRM_Sound.h"
#include "ZRV_Game.h"
#include "audio/naudioserver3.h"
#include "audio/nsound3.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "gameClassPackage.h"

static const char* const ZRV_STR_DEFAULT_SOUND = "sounds:system/default.wav";

// The position of a word is its START value, so the order must follow the enum: "contact" is at 2,
// which is S_CONTACT.
static const char* const s_start_words[] = {"demand", "beginning", "contact", "specific"};

ZRV_PRM_Sound::~ZRV_PRM_Sound()
{
    clear();
}

bool ZRV_PRM_Sound::init()
{
    if (m_b_inited)
        return true;
    if (!ZRV_PRM_Parameters::init())
        return false;
    if (isContainer())
        return true;
    if (isParam(P_SOUND))
        m_str_file = getParam(P_SOUND).getString();
    else
        n_printf("ZRV_PRM_Sound: Sound file was not set!");
    if (isParam(P_START)) {
        const ZRV_DT_String& word = getParam(P_START).getString();
        int start = -1;
        for (int i = 0; i < 4; i++)
            if (word == s_start_words[i])
                start = i;
        if (start < 0) {
            n_printf("Unknown sound start parameter \"%s\"!\n", word.Get());
            return false;
        }
        m_i_start = start;
    }
    if (isParam(P_STATE))
        m_b_state = getParam(P_STATE).getBool();
    m_b_inited = true;
    return true;
}

bool ZRV_PRM_Sound::findFile()
{
    nFileServer2* files = nFileServer2::Instance();
    if (files->FileExists(m_str_file.Get()))
        return true;
    n_printf("ZRV_PRM_Sound: Sound file \"%s\" does not exists!\n", m_str_file.Get());
    // The default replaces the stored name, so getFile and createSound use it from then on as
    // well.
    m_str_file = ZRV_STR_DEFAULT_SOUND;
    if (files->FileExists(m_str_file.Get()))
        return true;
    n_message("Can't load default sound \"%s\"!\n", m_str_file.Get());
    return false;
}

bool ZRV_PRM_Sound::applyType(nSound3* sound) const
{
    // A block without a type counts as "effect"; an unknown word makes load fail.
    const ZRV_DT_String type = isParam(P_TYPE) ? getParam(P_TYPE).getString() : ZRV_DT_String("effect");
    if (type == "effect") {
        sound->SetAmbient(false);
        sound->SetCategory(nAudioServer3::Effect);
    } else if (type == "ambienteffect") {
        sound->SetAmbient(true);
        sound->SetCategory(nAudioServer3::Effect);
    } else if (type == "music") {
        sound->SetAmbient(true);
        sound->SetCategory(nAudioServer3::Music);
    } else {
        n_printf("Unknown sound type: \"%s\"!", type.Get());
        return false;
    }
    return true;
}

// Parameters that are not set leave the engine sound's own values alone. load calls this before
// sound->Load, so streaming and the rest are in place when the file is loaded.
void ZRV_PRM_Sound::applySettings(nSound3* sound) const
{
    if (isParam(P_DISTANCE1))
        sound->SetMinDist(getParam(P_DISTANCE1).getFloat());
    if (isParam(P_DISTANCE2))
        sound->SetMaxDist(getParam(P_DISTANCE2).getFloat());
    if (isParam(P_STREAM))
        sound->SetStreaming(getParam(P_STREAM).getBool());
    if (isParam(P_LOOP))
        sound->SetLooping(getParam(P_LOOP).getBool());
    if (isParam(P_VOLUME))
        sound->SetVolume(getParam(P_VOLUME).getFloat());
}

bool ZRV_PRM_Sound::load()
{
    if (m_b_loaded)
        return true;
    if (!ZRV_PRM_Parameters::load())
        return false;
    // A container makes no sound and leaves m_b_loaded unset here. clear relies on that flag
    // before it uses m_ref_sound.
    if (isContainer())
        return true;
    if (!findFile())
        return false;
    nSound3* sound = nAudioServer3::Instance()->NewSound();
    sound->SetFilename(m_str_file.Get());
    // a sound that failed is given back, so a failed load holds nothing
    bool ok = applyType(sound);
    if (ok) {
        applySettings(sound);
        ok = sound->Load();
    }
    if (!ok) {
        sound->Release();
        return false;
    }
    m_ref_sound = sound;
    if (m_b_steps_counted && ZRV_Game::getInstance())
        ZRV_Game::getInstance()->renderLoadingStep(1);
    m_b_loaded = true;
    return true;
}

int ZRV_PRM_Sound::getLoadStepsNumber()
{
    // Gives 0 once the steps are counted, so the block does not add to the total twice. The extra
    // step stands for the one load reports after the sound is in.
    if (m_b_steps_counted)
        return 0;
    const int steps = ZRV_PRM_Parameters::getLoadStepsNumber();
    return isParam(P_SOUND) ? steps + 1 : steps;
}

nSound3* ZRV_PRM_Sound::getSound() const
{
    return m_ref_sound.get_unsafe();
}

nSound3* ZRV_PRM_Sound::createSound() const
{
    nSound3* sound = nAudioServer3::Instance()->NewSound();
    // Needs a block that has loaded its sound, since the settings come from that sound and not
    // from the parameters.
    sound->CopySoundAttrsFrom(m_ref_sound.get());
    sound->SetFilename(m_str_file.Get());
    sound->Load();
    return sound;
}

void ZRV_PRM_Sound::setReferenced(bool referenced)
{
    if (referenced && !m_b_referenced && m_ref_sound.isvalid()) {
        // Kept in a separate reference, so the sound outlives clear while the block is referenced.
        m_ref_referenced_sound = m_ref_sound.get();
        m_ref_referenced_sound->AddRef();
    } else if (!referenced && m_b_referenced && m_ref_referenced_sound.isvalid()) {
        m_ref_referenced_sound->Release();
        m_ref_referenced_sound.invalidate();
    }
    // The base call comes last because the tests above need m_b_referenced as it was before this
    // call.
    ZRV_PRM_Parameters::setReferenced(referenced);
}

void ZRV_PRM_Sound::clear()
{
    if (m_b_loaded) {
        m_ref_sound->Release();
        m_ref_sound.invalidate();
        m_b_loaded = false;
    }
    if (m_b_inited) {
        m_b_state = false;
        m_i_start = S_DEMAND;
        m_b_inited = false;
    }
    ZRV_PRM_Parameters::clear();
}

bool zrvprmsound_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Sound");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Sound));
    ks->AddClass("zrvprmparameters", cl);
    initEmptyCommands(cl);
    return true;
}
