/*
 * Turns the text cells of one row into a typed action, its list of values and a display time.
 */
#include "ZRV_TXT_Sentence.h"
#include <cstdlib>
#include <cstring>

// In the order of ACTION, since the index found becomes the type; A_WINDOW (7) doubles as the
// number of words.
static const char* const s_action_words[] = {"speech", "jump", "ifjump", "set", "anim", "animsync", "sound"};

int ZRV_TXT_Sentence::stringToAction(const char* word)
{
    if (word[0] == '\0')
        return A_SPEECH;
    for (int i = 0; i < A_WINDOW; i++)
        if (strcmp(word, s_action_words[i]) == 0)
            return i;
    return A_WINDOW;
}

void ZRV_TXT_Sentence::fill(const ZRV_DT_String& actor, const ZRV_DT_String& action, const ZRV_DT_String& values,
                            const ZRV_DT_String& text)
{
    m_str_actor = actor;
    m_i_action = stringToAction(action.Get());
    m_str_action = m_i_action == A_WINDOW ? action : ZRV_DT_String();
    for (const nString& value : values.Tokenize(";"))
        m_arr_values.Append(value);
    m_str_text = text;
    const bool timed = m_i_action == A_SPEECH && !m_arr_values.Empty();
    // The first value counts even after a repeated ID: "2" followed by "3" stays at 2 seconds.
    m_d_display_time = timed ? atof(m_arr_values[0].Get()) : 0.0;
}

const ZRV_DT_String& ZRV_TXT_Sentence::getValue(int i_index) const
{
    n_assert(i_index<m_arr_values.Size());
    return m_arr_values[i_index];
}
