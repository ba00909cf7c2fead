#ifndef ZRV_TXT_SERVER_H
#define ZRV_TXT_SERVER_H
// The text server at "/sys/servers/text": the one place where the game's
// texts live. It owns the locale server, through which the windows look up
// their localized strings, and the dialogues loaded from workbooks (every
// table one dialogue, every row one sentence), of which one plays at a
// time with one speech sound for its spoken lines.
#include "ZRV_DT_String.h"
#include "ZRV_TXT_Dialog.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include <memory>
#include <string>
#include <unordered_map>

class nLocaleServer;
class nSound3;
class nXmlTable;

class ZRV_TXT_Server : public nRoot
{
public:
    ZRV_TXT_Server();
    static ZRV_TXT_Server* getInstance() { return m_ptr_instance; }

    // Creates the speech sound and the locale server, which must not exist yet.
    bool open();
    void close();
    bool isOpen() const { return m_b_open; }
    // Counts the playing dialogue's display time down.
    void update(double frame_time);

    // Texts of the locale server; an unknown ID reads as its placeholder.
    void addTextFile(const ZRV_DT_String& file_name);
    ZRV_DT_String getText(const ZRV_DT_String& id) const;
    bool hasText(const ZRV_DT_String& id) const;

    // Every table of the workbook becomes a dialogue of the table's name.
    void addDialogFile(const ZRV_DT_String& file_name);
    bool isDialog(const ZRV_DT_String& name) const;
    ZRV_TXT_Dialog* getDialog(const ZRV_DT_String& str_dialog) const;
    // False when there is no such dialogue.
    bool playDialog(const ZRV_DT_String& name);
    bool isDialogPlaying() const;
    ZRV_TXT_Dialog* getPlayingDialog() const;
    void stopDialog();

    void setLetterDelay(double delay) { m_d_letter_delay = delay; }
    double getLetterDelay() const { return m_d_letter_delay; }
    // Without the dot.
    void setSoundExtension(const ZRV_DT_String& extension) { m_str_sound_extension = extension; }
    const ZRV_DT_String& getSoundExtension() const { return m_str_sound_extension; }
    // Null once the server closed.
    nSound3* getSpeechSound() const;
    // Plays "dubbing:" + ID + "." + extension when that file exists; the
    // sound stays unloaded when it does not.
    void playSpeech(const ZRV_DT_String& sentence_id);

protected:
    ~ZRV_TXT_Server() override;

private:
    void createSpeechSound();
    void createLocaleServer();
    void addDialog(const nXmlTable& table);
    void stopSpeech();

    static ZRV_TXT_Server* m_ptr_instance;
    double m_d_letter_delay = 0.1;
    nRef<nLocaleServer> m_ref_locale_server;
    std::unordered_map<std::string, std::unique_ptr<ZRV_TXT_Dialog>> m_map_dialogs;
    ZRV_DT_String m_str_current_dialog;
    ZRV_DT_String m_str_sound_extension = "wav";
    nRef<nSound3> m_ref_speech_sound;
    bool m_b_open = false;
};

bool zrvtxtserver_init(nClass* cl, nKernelServer* ks);

#endif
