#ifndef N_ANIMTRACKCONFIGURATION_H
#define N_ANIMTRACKCONFIGURATION_H
// What an editor file says about one track, by name: the tracks it stops,
// allows, is followed by, makes the default of their editors, the child
// editors it silences and the track it synchronises with. Authored data,
// resolved into links when the editor is attached.
#include "kernel/narray.h"
#include "kernel/nstring.h"

class nAnimTrackConfiguration
{
public:
    struct DefaultChange
    {
        nString track;
        nString editor;
    };

    explicit nAnimTrackConfiguration(const char* name = "", bool allDenied = false) :
        m_str_name(name), m_b_all_denied(allDenied)
    {
    }

    nString m_str_name;
    nString m_str_synchronizer_track;
    nString m_str_synchronizer_editor;
    nArray<nString> m_arr_allowed;
    nArray<nString> m_arr_denied;
    nArray<nString> m_arr_followed;
    nArray<nString> m_arr_suppressed_editors;
    nArray<DefaultChange> m_arr_default_changes;
    bool m_b_all_denied : 1;
};

#endif
