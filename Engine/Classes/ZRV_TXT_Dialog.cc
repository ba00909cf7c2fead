/*
 * Walks a dialogue as a state machine whose position is the ID in m_str_current; an empty ID means
 * before the first sentence. start() only prepares, and next() goes through advance() to
 * executeSentence(). Actions that do not wait re-enter those steps through passOn() or jumpTo(),
 * until one returns true to wait or the dialogue ends with false. m_map_sentences turns an ID into
 * its index in m_arr_sentences, whose order is the order of play. A talking speaker or running
 * track is released by the following advance() or by stop().
 */
#include "ZRV_TXT_Dialog.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_TXT_Server.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimtrack.h"
#include "audio/nsound3.h"
#include "xml/nxmltable.h"

// Letters, not bytes: workbook texts are UTF-8.
static int letterCount(const ZRV_DT_String& text)
{
    int letters = 0;
    // UTF-8 continuation bytes look like 10xxxxxx, so counting the other bytes counts characters:
    // "é" is C3 A9 and only C3 is counted.
    for (const char* c = text.Get(); *c; c++)
        if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80)
            letters++;
    return letters;
}

// ---- loading ----

void ZRV_TXT_Dialog::readTable(const nXmlTable& table)
{
    // The only column a table may leave out: its rows are then speech.
    const int action_column = table.FindColumn("Action");
    for (int row = 1; row < table.NumRows(); row++)
        readRow(table, row, action_column);
}

void ZRV_TXT_Dialog::readRow(const nXmlTable& table, int row, int action_column)
{
    const ZRV_DT_String id = table.Cell(row, "ID").AsString();
    int index = m_arr_sentences.Size();
    // A repeated ID keeps the index of its first row, so the order of play stays as it was and
    // fill() works on the sentence already there.
    if (const int* found = m_map_sentences.Find(id.Get())) {
        n_printf("Sentence '%s' is not unique!\n", id.Get());
        index = *found;
    } else {
        m_map_sentences.Add(id.Get(), index);
        m_arr_sentences.Append(ZRV_TXT_Sentence(id));
    }
    const nXmlTableCell& action = table.Cell(row, action_column);
    m_arr_sentences[index].fill(table.Cell(row, "Actor").AsString(),
                                action.IsValid() ? action.AsString() : ZRV_DT_String(),
                                table.Cell(row, "Value").AsString(), table.Cell(row, "Text").AsString());
}

// ---- sentences and actors ----

const ZRV_TXT_Sentence& ZRV_TXT_Dialog::getSentence(const ZRV_DT_String& str_id) const
{
    n_assert2(m_map_sentences.Exists(str_id.Get()), "Can't find sentence!");
    return m_arr_sentences[*m_map_sentences.Find(str_id.Get())];
}

const ZRV_DT_String& ZRV_TXT_Dialog::getActor(int i) const
{
    n_assert(i<m_arr_dialog_actors.Size());
    return m_arr_dialog_actors[i];
}

void ZRV_TXT_Dialog::setActorObject(const ZRV_DT_String& actor_name, ZRV_GO_GameObject* object)
{
    // Names are never removed, so the map's size is the next free slot. A name registered again
    // keeps its slot and gets the new object.
    int slot = m_map_actors.Size();
    if (const int* found = m_map_actors.Find(actor_name.Get()))
        slot = *found;
    else
        m_map_actors.Add(actor_name.Get(), slot);
    while (m_arr_actor_objects.Size() <= slot)
        m_arr_actor_objects.Append(nRef<ZRV_GO_GameObject>());
    m_arr_actor_objects[slot] = object;
}

ZRV_GO_GameObject* ZRV_TXT_Dialog::getActorObject(const ZRV_DT_String& actor_name) const
{
    const int* slot = m_map_actors.Find(actor_name.Get());
    return slot ? m_arr_actor_objects[*slot].get_unsafe() : nullptr;
}

// Runs once per dialogue, so rows read after the first start add no names here. An empty Actor
// cell counts as a name too.
void ZRV_TXT_Dialog::collectActors()
{
    for (int i = 0; i < m_arr_sentences.Size(); i++) {
        const ZRV_DT_String& actor = m_arr_sentences[i].getActorName();
        if (m_arr_dialog_actors.FindIndex(actor) < 0)
            m_arr_dialog_actors.Append(actor);
    }
    m_b_actors_collected = true;
}

// ---- playing ----

void ZRV_TXT_Dialog::start()
{
    if (!m_b_actors_collected)
        collectActors();
    m_b_playing = true;
    // No sentence has run yet: the caller must call next() to reach the first one.
    m_d_remaining = -1.0;
}

void ZRV_TXT_Dialog::stop()
{
    releaseSpeaker();
    releaseAnimation();
    m_str_current.Clear();
    m_b_playing = false;
}

bool ZRV_TXT_Dialog::next()
{
    // The count covers one call of next(). With 3 sentences the fourth pass or jump is rejected,
    // which ends a ring of jumps and also bounds the recursion.
    m_i_passed = 0;
    return advance();
}

double ZRV_TXT_Dialog::getTimeLeft() const
{
    ZRV_TXT_Server* server = ZRV_TXT_Server::getInstance();
    nSound3* speech = server ? server->getSpeechSound() : nullptr;
    // A loaded recording decides by its playback alone. playSpeech() leaves the sound unloaded
    // when the file is missing, and then the countdown below applies.
    if (speech && speech->IsLoaded())
        return speech->IsPlaying() ? 1.0 : -1.0;
    return m_d_remaining;
}

bool ZRV_TXT_Dialog::advance()
{
    // Both releases must come before executeSentence() overwrites m_ref_speaker, or the last
    // speaker would be left talking.
    releaseAnimation();
    releaseSpeaker();
    // After the sentence at index 2 comes index 3; an empty ID gives 0. As finish() clears the ID,
    // calling next() again after it returned false would begin at the first sentence.
    const int index = m_str_current.IsEmpty() ? 0 : *m_map_sentences.Find(m_str_current.Get()) + 1;
    if (index >= m_arr_sentences.Size()) {
        finish();
        return false;
    }
    m_str_current = m_arr_sentences[index].getId();
    return executeSentence();
}

bool ZRV_TXT_Dialog::executeSentence()
{
    const ZRV_TXT_Sentence& sentence = getSentence(m_str_current);
    m_ref_speaker = getActorObject(sentence.getActorName());
    const int values = sentence.getValuesNumber();
    switch (sentence.getActionType()) {
    case ZRV_TXT_Sentence::A_SPEECH:
        return executeSpeech(sentence);
    case ZRV_TXT_Sentence::A_JUMP:
        return values < 1 ? reject() : jumpTo(sentence.getValue(0));
    case ZRV_TXT_Sentence::A_IFJUMP:
        if (values < 2)
            return reject();
        // With the values "met;d7" the dialogue jumps to d7 while "met" is true and otherwise goes
        // on with the following sentence.
        return isTrue(sentence.getValue(0)) ? jumpTo(sentence.getValue(1)) : passOn();
    case ZRV_TXT_Sentence::A_SET:
        if (values < 1)
            return reject();
        if (ZRV_RPG_Server* rpg = ZRV_RPG_Server::getInstance())
            rpg->setParam(sentence.getValue(0), ZRV_DT_Parameter(true));
        return passOn();
    case ZRV_TXT_Sentence::A_ANIM:
        if (values < 1)
            return reject();
        if (ZRV_GO_Actor* actor = speaker())
            actor->playAnimation(sentence.getValue(0).Get());
        return passOn();
    case ZRV_TXT_Sentence::A_ANIMSYNC:
        return values < 1 ? reject() : executeAnimSync(sentence);
    case ZRV_TXT_Sentence::A_SOUND:
        return true;
    default:
        m_d_remaining = -1.0;
        return true;
    }
}

bool ZRV_TXT_Dialog::executeSpeech(const ZRV_TXT_Sentence& sentence)
{
    ZRV_TXT_Server* server = ZRV_TXT_Server::getInstance();
    server->playSpeech(sentence.getId());
    // With a letter delay of 0.1, a Value of 2 and 15 letters the line shows for 2 + 1.5 = 3.5
    // seconds.
    m_d_remaining = sentence.getDisplayTime() + server->getLetterDelay() * letterCount(sentence.getText());
    if (ZRV_GO_Actor* actor = speaker())
        actor->setTalking(true);
    return true;
}

bool ZRV_TXT_Dialog::executeAnimSync(const ZRV_TXT_Sentence& sentence)
{
    ZRV_GO_Actor* actor = speaker();
    nAnimTrack* track = actor ? actor->getAnimEditor()->findTrack(sentence.getValue(0).Get()) : nullptr;
    // Without an actor, a track of that name or a timeline there is no duration to wait for, so
    // the sentence is passed over instead of rejected.
    if (!track || !track->hasTimeline())
        return passOn();
    track->play();
    m_d_remaining = track->getTimeline()->GetDuration();
    m_ptr_animation = track;
    m_ref_animation_editor = actor->getAnimEditor();
    return true;
}

bool ZRV_TXT_Dialog::passOn()
{
    if (++m_i_passed > m_arr_sentences.Size())
        return reject();
    return advance();
}

bool ZRV_TXT_Dialog::jumpTo(const ZRV_DT_String& str_id)
{
    if (++m_i_passed > m_arr_sentences.Size() || !hasSentence(str_id))
        return reject();
    // No release is needed on this path: the sentence that jumped has neither set its speaker
    // talking nor stored a track.
    m_str_current = str_id;
    return executeSentence();
}

bool ZRV_TXT_Dialog::isTrue(const ZRV_DT_String& name) const
{
    // A parameter that was never set reads as false, as does every name while there is no RPG
    // server.
    ZRV_RPG_Server* rpg = ZRV_RPG_Server::getInstance();
    return rpg && rpg->isParam(name) && rpg->getParam(name).getBool();
}

bool ZRV_TXT_Dialog::reject()
{
    // Logged first because finish() clears m_str_current.
    n_printf("Dialog '%s': invalid sentence '%s'.\n", m_str_name.Get(), m_str_current.Get());
    finish();
    return false;
}

void ZRV_TXT_Dialog::finish()
{
    ZRV_TXT_Server* server = ZRV_TXT_Server::getInstance();
    // stopDialog() calls stop() on this object, then forgets the dialogue's name and silences the
    // speech. stop() itself never calls the server, so the two cannot loop.
    if (server && server->isDialogPlaying() && server->getPlayingDialog() == this)
        server->stopDialog();
    else
        stop();
}

ZRV_GO_Actor* ZRV_TXT_Dialog::speaker() const
{
    ZRV_GO_GameObject* object = m_ref_speaker.get_unsafe();
    // The type test is what makes the cast below valid; other objects can be registered as
    // speakers but neither talk nor animate.
    if (!object || (object->getType() != ZRV_GO_GameObject::ACTOR && object->getType() != ZRV_GO_GameObject::HERO))
        return nullptr;
    return static_cast<ZRV_GO_Actor*>(object);
}

void ZRV_TXT_Dialog::releaseSpeaker()
{
    if (ZRV_GO_Actor* actor = speaker())
        actor->setTalking(false);
    m_ref_speaker.invalidate();
}

void ZRV_TXT_Dialog::releaseAnimation()
{
    // The track is held by a plain pointer, so it may be touched only while its editor's reference
    // is valid.
    if (m_ptr_animation && m_ref_animation_editor.isvalid())
        m_ptr_animation->stop();
    m_ptr_animation = nullptr;
    m_ref_animation_editor.invalidate();
}
