#ifndef ZRV_TXT_DIALOG_H
#define ZRV_TXT_DIALOG_H
// One dialogue: the sentences of a workbook table in row order, the game
// objects that speak them and the player that walks through them. Each
// next() runs actions until a sentence that waits: a spoken line, an
// animation to wait for, a "sound" pause or a window action.
#include "ZRV_TXT_Sentence.h"
#include "ZRV_DT_String.h"
#include "kernel/narray.h"
#include "kernel/nhashmap.h"
#include "kernel/nref.h"

class nAnimEditor;
class nAnimTrack;
class nXmlTable;
class ZRV_GO_Actor;
class ZRV_GO_GameObject;

class ZRV_TXT_Dialog
{
public:
    explicit ZRV_TXT_Dialog(const ZRV_DT_String& name) : m_str_name(name) {}

    const ZRV_DT_String& getName() const { return m_str_name; }
    // Appends the table's rows 1 to the last as sentences.
    void readTable(const nXmlTable& table);

    void start();
    void stop();
    // Moves to the next sentence that waits; false when the dialogue ended.
    bool next();
    bool isPlaying() const { return m_b_playing; }
    // The display time left; while the speech sound is loaded, 1 while it
    // plays and -1 once it stopped. -1 while a window action waits.
    double getTimeLeft() const;
    // The display time counts down by the frame time.
    void update(double frame_time) { m_d_remaining -= frame_time; }

    int getSentencesNumber() const { return m_arr_sentences.Size(); }
    bool hasSentence(const ZRV_DT_String& str_id) const { return m_map_sentences.Exists(str_id.Get()); }
    const ZRV_TXT_Sentence& getSentence(const ZRV_DT_String& str_id) const;
    // Empty before the first sentence and after stop.
    const ZRV_DT_String& getCurrentSentenceId() const { return m_str_current; }

    // The distinct Actor names in order of first appearance, collected at the first start.
    int getActorsNumber() const { return m_arr_dialog_actors.Size(); }
    const ZRV_DT_String& getActor(int i) const;
    void setActorObject(const ZRV_DT_String& actor_name, ZRV_GO_GameObject* object);
    // The object registered for the name, null when none is.
    ZRV_GO_GameObject* getActorObject(const ZRV_DT_String& actor_name) const;

private:
    void readRow(const nXmlTable& table, int row, int action_column);
    void collectActors();
    // The steps of next: release what the last sentence started, move on a row.
    bool advance();
    bool executeSentence();
    bool executeSpeech(const ZRV_TXT_Sentence& sentence);
    bool executeAnimSync(const ZRV_TXT_Sentence& sentence);
    // A sentence that does not wait is done: count it against loops and go on.
    bool passOn();
    bool jumpTo(const ZRV_DT_String& str_id);
    bool isTrue(const ZRV_DT_String& name) const;
    // Logs the current sentence as invalid, stops the dialogue, answers false.
    bool reject();
    // Stops through the server when this is its playing dialogue.
    void finish();
    ZRV_GO_Actor* speaker() const;
    void releaseSpeaker();
    void releaseAnimation();

    ZRV_DT_String m_str_name;
    nHashMap<int> m_map_sentences;
    nArray<ZRV_TXT_Sentence> m_arr_sentences;
    nHashMap<int> m_map_actors;
    nArray<nRef<ZRV_GO_GameObject>> m_arr_actor_objects;
    nArray<ZRV_DT_String> m_arr_dialog_actors;
    nRef<ZRV_GO_GameObject> m_ref_speaker;
    ZRV_DT_String m_str_current;
    double m_d_remaining = -1.0;
    // The track of an "animsync" sentence; its editor's reference tells
    // whether the track still exists.
    nAnimTrack* m_ptr_animation = nullptr;
    nRef<nAnimEditor> m_ref_animation_editor;
    int m_i_passed = 0;
    bool m_b_playing = false;
    bool m_b_actors_collected = false;
};

#endif
