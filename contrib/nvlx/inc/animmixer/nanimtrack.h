#ifndef N_ANIMTRACK_H
#define N_ANIMTRACK_H
// What game code plays and stops: one timeline of the mixer and the links
// that make the tracks of an editor stop, follow, silence and synchronise
// each other. Created and owned by its editor's attach; whether it plays,
// fades out or ended is read from its timeline. A track whose configuration
// named no timeline does nothing.
#include "animmixer/nanimtimeline.h"
#include "kernel/narray.h"
#include "kernel/nref.h"

class nAnimEditor;

class nAnimTrack
{
public:
    nAnimTrack(nAnimEditor* ptr_editor, nAnimTimeline* timeline, const char* name);

    // Starts with the timeline's fade-in; nothing while it plays and is not
    // fading out; a fading-out track turns back to playing.
    void play();
    // Starts the fade-out; nothing while it fades out already.
    void stop();
    // Full weight at once, stopping the tracks it denies at once; nothing while it plays.
    void playInstantly();
    // Ends at once and starts the followers at once.
    void stopInstantly();
    void playFollowersInstantly();

    bool isPlaying() const;
    bool isFadingOut() const;
    bool isFadingIn() const;
    bool hasTimeline() const { return m_ref_timeline.isvalid(); }
    nAnimTimeline* getTimeline() const { return m_ref_timeline.get(); }
    const char* getName() const;
    float getCurTime() const;
    void setCurTime(float time);
    // Takes the synchronizer's current time while it plays.
    void synchronize();
    nAnimEditor* getEditor() const { return ptr_editor; }

    // The links, set by the editor's attach.
    void setAllDenied(bool b) { m_b_all_denied = b; }
    bool isAllDenied() const { return m_b_all_denied; }
    void addDenied(nAnimTrack* track) { m_arr_denied.Append(track); }
    void addFollowed(nAnimTrack* track) { m_arr_followed.Append(track); }
    void addDefaultChange(nAnimTrack* track) { m_arr_default_changes.Append(track); }
    void addSuppressedEditor(nAnimEditor* editor) { m_arr_suppressed_editors.Append(editor); }
    void setSynchronizer(nAnimTrack* track) { m_ptr_synchronizer = track; }
    const nArray<nAnimTrack*>& getDenied() const { return m_arr_denied; }
    const nArray<nAnimTrack*>& getFollowed() const { return m_arr_followed; }
    const nArray<nAnimTrack*>& getDefaultChanges() const { return m_arr_default_changes; }
    const nArray<nAnimEditor*>& getSuppressedEditors() const { return m_arr_suppressed_editors; }
    nAnimTrack* getSynchronizer() const { return m_ptr_synchronizer; }

private:
    // The rules applied when the track starts: exclusion, default changes,
    // suppression, then the track joins its editor's active list.
    void activate();
    void activateInstantly();
    void changeDefaults();

    nString m_str_name;
    nRef<nAnimTimeline> m_ref_timeline;
    nAnimEditor* ptr_editor;
    nArray<nAnimTrack*> m_arr_denied;
    nArray<nAnimTrack*> m_arr_followed;
    nArray<nAnimTrack*> m_arr_default_changes;
    nArray<nAnimEditor*> m_arr_suppressed_editors;
    nAnimTrack* m_ptr_synchronizer = nullptr;
    bool m_b_all_denied = false;
};

#endif
