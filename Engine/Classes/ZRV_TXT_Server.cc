/*
 * Keeps the dialogues by name and remembers the current one by its name alone, so each access
 * looks it up again. open() must come before texts are read or speech is heard, while dialogue
 * files can be loaded without it. playDialog() makes a dialogue current, update() runs down its
 * display time, and stopDialog() ends it together with its speech. The dialogue calls back into
 * playSpeech() for its spoken lines and into stopDialog() when it runs out of sentences.
 */
#include "ZRV_TXT_Server.h"
#include "audio/naudioserver3.h"
#include "audio/nsound3.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "locale/nlocaleserver.h"
#include "xml/nxmlspreadsheet.h"

static const char* const ZRV_STR_LOCALE_SERVER = "/sys/servers/locale";

ZRV_TXT_Server* ZRV_TXT_Server::m_ptr_instance = nullptr;

ZRV_TXT_Server::ZRV_TXT_Server()
{
    // One server at a time: getInstance() hands out this pointer, and the destructor clears it for
    // a successor.
    n_assert(!m_ptr_instance);
    m_ptr_instance = this;
}

ZRV_TXT_Server::~ZRV_TXT_Server()
{
    close();
    m_ptr_instance = nullptr;
}

bool ZRV_TXT_Server::open()
{
    n_printf("ZRV_TXT_Server: Opening TXT server!\n");
    createSpeechSound();
    createLocaleServer();
    m_b_open = true;
    return true;
}

void ZRV_TXT_Server::createSpeechSound()
{
    nAudioServer3* audio = nAudioServer3::Instance();
    n_assert(audio);
    nSound3* sound = audio->NewSound();
    sound->SetAmbient(true);
    sound->SetCategory(nAudioServer3::Speech);
    sound->SetStreaming(true);
    sound->SetLooping(false);
    sound->SetVolume(1.0f);
    m_ref_speech_sound = sound;
}

void ZRV_TXT_Server::createLocaleServer()
{
    nKernelServer* ks = nKernelServer::Instance();
    // The reference is borrowed for the test: the path must still be empty before the new locale
    // server is created there.
    m_ref_locale_server = static_cast<nLocaleServer*>(ks->Lookup(ZRV_STR_LOCALE_SERVER));
    n_assert2(!m_ref_locale_server.isvalid(), "ZRV_TXT_Server is only place where the texts could be managed!\n");
    m_ref_locale_server = static_cast<nLocaleServer*>(ks->NewNoFail("nlocaleserver", ZRV_STR_LOCALE_SERVER));
    m_ref_locale_server->Open();
}

void ZRV_TXT_Server::close()
{
    // Makes a second call harmless: the destructor closes again after an explicit close(), and the
    // sound must be released only once.
    if (!m_b_open)
        return;
    n_printf("ZRV_TXT_Server: Closing TXT server!\n");
    if (m_ref_speech_sound.isvalid())
        m_ref_speech_sound->Release();
    m_b_open = false;
}

void ZRV_TXT_Server::update(double frame_time)
{
    if (isDialogPlaying())
        getPlayingDialog()->update(frame_time);
}

// ---- texts ----

void ZRV_TXT_Server::addTextFile(const ZRV_DT_String& file_name)
{
    if (!m_ref_locale_server.isvalid()) {
        n_printf("ZRV_TXT_Server: not open, can't add text file '%s'\n", file_name.Get());
        return;
    }
    m_ref_locale_server->AddLocaleTable(file_name.Get());
}

ZRV_DT_String ZRV_TXT_Server::getText(const ZRV_DT_String& id) const
{
    return m_ref_locale_server->GetLocaleText(id.Get());
}

bool ZRV_TXT_Server::hasText(const ZRV_DT_String& id) const
{
    return m_ref_locale_server->HasLocaleText(id.Get());
}

// ---- dialogues ----

void ZRV_TXT_Server::addDialogFile(const ZRV_DT_String& file_name)
{
    nXmlSpreadSheet workbook;
    workbook.SetFilename(file_name.Get());
    if (!workbook.Open()) {
        n_message("Can't open dialog file '%s'!\n", file_name.Get());
        return;
    }
    if (workbook.NumTables() == 0)
        n_printf("Dialog file '%s' doesn't contain tables with any dialog.\n", file_name.Get());
    for (int i = 0; i < workbook.NumTables(); i++)
        addDialog(*workbook.TableAt(i));
    workbook.Close();
}

void ZRV_TXT_Server::addDialog(const nXmlTable& table)
{
    const ZRV_DT_String name = table.Name();
    // Only a warning: the empty dialogue is still added, and its first next() ends it at once.
    if (table.NumRows() == 0)
        n_printf("Dialog '%s' don't contain sentences!\n", name.Get());
    // The first table of a name wins; a later one is logged and dropped, even when it comes from
    // another workbook.
    if (isDialog(name)) {
        n_printf("Name of dialog table '%s' is not unique!\n", name.Get());
        return;
    }
    auto dialog = std::make_unique<ZRV_TXT_Dialog>(name);
    dialog->readTable(table);
    // The map owns the dialogues through pointers, so those handed out by getDialog() stay good
    // while more are added.
    m_map_dialogs[name.Get()] = std::move(dialog);
}

bool ZRV_TXT_Server::isDialog(const ZRV_DT_String& name) const
{
    return m_map_dialogs.count(name.Get()) != 0;
}

ZRV_TXT_Dialog* ZRV_TXT_Server::getDialog(const ZRV_DT_String& str_dialog) const
{
    n_assert(isDialog(str_dialog.Get()));
    return m_map_dialogs.at(str_dialog.Get()).get();
}

bool ZRV_TXT_Server::playDialog(const ZRV_DT_String& name)
{
    if (!isDialog(name))
        return false;
    m_str_current_dialog = name;
    // Runs no sentence yet; the caller goes on with next() on the playing dialogue.
    getDialog(name)->start();
    return true;
}

bool ZRV_TXT_Server::isDialogPlaying() const
{
    // The empty name must be ruled out first, because getDialog() asserts that the dialogue
    // exists.
    return !m_str_current_dialog.IsEmpty() && getDialog(m_str_current_dialog)->isPlaying();
}

ZRV_TXT_Dialog* ZRV_TXT_Server::getPlayingDialog() const
{
    // Needs a current dialogue, so ask isDialogPlaying() first.
    return getDialog(m_str_current_dialog);
}

void ZRV_TXT_Server::stopDialog()
{
    // Stopped before the name is cleared, since the name is the only way to find the dialogue.
    getPlayingDialog()->stop();
    m_str_current_dialog.Clear();
    stopSpeech();
}

// ---- speech ----

nSound3* ZRV_TXT_Server::getSpeechSound() const
{
    return m_ref_speech_sound.get_unsafe();
}

void ZRV_TXT_Server::playSpeech(const ZRV_DT_String& sentence_id)
{
    nSound3* sound = getSpeechSound();
    if (!sound)
        return;
    // Unloading the last line's recording keeps getTimeLeft() from judging a line without a file
    // by the old sound.
    if (sound->IsLoaded()) {
        stopSpeech();
        sound->Unload();
    }
    // The ID "d1_03" with the extension "wav" gives "dubbing:d1_03.wav".
    const ZRV_DT_String file = "dubbing:" + sentence_id + "." + m_str_sound_extension;
    if (!nFileServer2::Instance()->FileExists(file.Get()))
        return;
    sound->SetFilename(file.Get());
    if (sound->Load())
        nAudioServer3::Instance()->StartSound(sound);
}

void ZRV_TXT_Server::stopSpeech()
{
    nSound3* sound = getSpeechSound();
    if (sound && sound->IsLoaded() && sound->IsPlaying())
        nAudioServer3::Instance()->StopSound(sound);
}
