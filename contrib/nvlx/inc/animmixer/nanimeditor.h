#ifndef N_ANIMEDITOR_H
#define N_ANIMEDITOR_H
// The logic layer above an animation mixer (module "nanimeditor"): named
// track configurations from an authored editor file, bound by attach to the
// mixer's timelines as tracks. The editor keeps the active tracks and falls
// back to its default track when none is active. Child editors (one per
// hand, say) have their own tracks and default and drive the same mixer.
//
// An editor file is loaded once as a template; each game object makes its
// own copy attached to its own mixer (copyAndAttach) and advances it once
// per frame (animate). Track numbers are the order of the tracks in the file.
#include "animmixer/nanimmixer.h"
#include "animmixer/nanimtrack.h"
#include "animmixer/nanimtrackconfiguration.h"
#include "kernel/narray.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include <memory>
#include <vector>

class nAnimEditor : public nRoot
{
public:
    nAnimEditor();

    // The commands of editor files: each begins or edits the last configuration.
    void beginTrack(const char* name, bool allDenied);
    void addAllowed(const char* track);
    void addDenied(const char* track);
    void addFollowed(const char* track);
    void addDefaultChangeForeign(const char* track, const char* editor);
    void addSuppressedEditor(const char* editor);
    void setSynchronizerForeign(const char* track, const char* editor);
    void setDefaultTrackName(const char* track) { m_str_default_track = track; }
    int getConfigurationsNumber() const { return m_arr_configurations.Size(); }
    const nAnimTrackConfiguration& getConfiguration(int i) const { return m_arr_configurations[i]; }
    const char* getDefaultTrackName() const { return m_str_default_track.Get(); }

    // Builds the target's tracks from this editor's configurations over the
    // timelines of the mixer at the path, and those of the child editors.
    void attach(nAnimEditor* ptr_editor, const char* mixerPath);
    // A copy of this editor and its direct child editors at the path, attached.
    nAnimEditor* copyAndAttach(const char* path, const char* mixerPath);
    // Updates the tracks, then advances and blends the mixer.
    void animate(double frameTime);

    nAnimTrack* findTrack(const char* name) const;
    nAnimTrack* getTrack(int i_index) const;
    int getTrackNumber() const { return int(m_arr_tracks.size()); }
    // "" this editor, ".." the parent editor, else a child; none is fatal.
    nAnimEditor* findEditor(const char* name);
    nAnimMixer* getAnimMixer() const { return m_ref_anim_mixer.get_unsafe(); }

    // The track layer.
    void updateTracks();
    bool isSuppressed();
    void addSuppressor(nAnimTrack* track);
    void setDefaultTrack(nAnimTrack* track);
    nAnimTrack* getDefaultTrack() const { return m_ptr_track_default; }
    void stopAllActive();
    void stopAllInstantly();
    void addActiveTrack(nAnimTrack* track) { m_arr_active_tracks.Append(track); }
    int getActiveTracksNumber() const { return m_arr_active_tracks.Size(); }
    nAnimTrack* getActiveTrack(int i) const { return m_arr_active_tracks[i]; }

protected:
    ~nAnimEditor() override;

private:
    nAnimTrackConfiguration& lastConfiguration();
    // findTrack on the target, with a log line naming this editor first.
    nAnimTrack* requireTrack(nAnimEditor* target, const char* name) const;
    nAnimEditor* requireChildEditor(nAnimEditor* target, const char* name) const;
    void buildTracks(nAnimEditor* target) const;
    void linkTrack(nAnimEditor* target, int i) const;
    void denyAllBut(nAnimEditor* target, nAnimTrack* track, const nArray<nString>& allowed) const;
    void attachChildren(nAnimEditor* target, const char* mixerPath);
    void linkAcrossEditors(nAnimEditor* target, int i) const;
    // The child editors in child order.
    std::vector<nAnimEditor*> childEditors() const;

    nArray<nAnimTrackConfiguration> m_arr_configurations;
    nString m_str_default_track;
    std::vector<std::unique_ptr<nAnimTrack>> m_arr_tracks;
    nArray<nAnimTrack*> m_arr_active_tracks;
    nArray<nAnimTrack*> m_arr_suppressors;
    nAnimTrack* m_ptr_track_default = nullptr;
    nRef<nAnimMixer> m_ref_anim_mixer;
    // stopAllInstantly stops each track once per walk, also when followed
    // tracks form a cycle; nested walks share the record.
    nArray<nAnimTrack*> m_arr_walk_stopped;
    int m_i_walk_depth = 0;
    bool m_b_walk_warned = false;
};

bool nanimeditor_init(nClass* cl, nKernelServer* ks);

#endif
