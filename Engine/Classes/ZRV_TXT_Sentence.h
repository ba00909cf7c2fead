#ifndef ZRV_TXT_SENTENCE_H
#define ZRV_TXT_SENTENCE_H
// One row of a dialogue table: a spoken line or an action.
#include "ZRV_DT_String.h"
#include "kernel/narray.h"

class ZRV_TXT_Sentence
{
public:
    enum ACTION
    {
        A_SPEECH = 0,
        A_JUMP = 1,
        A_IFJUMP = 2,
        A_SET = 3,
        A_ANIM = 4,
        A_ANIMSYNC = 5,
        A_SOUND = 6,
        // Carried out by the dialogue and briefing windows.
        A_WINDOW = 7,
    };

    ZRV_TXT_Sentence() = default;
    explicit ZRV_TXT_Sentence(const ZRV_DT_String& id) : m_str_id(id) {}

    // Exact words; "" is speech and any unknown word a window action.
    static int stringToAction(const char* word);

    // Takes one row's cells. A later row of the same ID replaces the cells
    // and appends its ";"-separated values to the earlier ones.
    void fill(const ZRV_DT_String& actor, const ZRV_DT_String& action, const ZRV_DT_String& values,
              const ZRV_DT_String& text);

    const ZRV_DT_String& getId() const { return m_str_id; }
    const ZRV_DT_String& getActorName() const { return m_str_actor; }
    const ZRV_DT_String& getText() const { return m_str_text; }
    int getActionType() const { return m_i_action; }
    // The action word of a window action; empty for the others.
    const ZRV_DT_String& getActionName() const { return m_str_action; }
    int getValuesNumber() const { return m_arr_values.Size(); }
    const ZRV_DT_String& getValue(int i_index) const;
    // Seconds a spoken line shows before its letters are counted.
    double getDisplayTime() const { return m_d_display_time; }

private:
    ZRV_DT_String m_str_id;
    ZRV_DT_String m_str_actor;
    ZRV_DT_String m_str_text;
    ZRV_DT_String m_str_action;
    nArray<ZRV_DT_String> m_arr_values;
    int m_i_action = A_SPEECH;
    double m_d_display_time = 0.0;
};

#endif
