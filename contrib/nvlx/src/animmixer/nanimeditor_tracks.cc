// The track layer of nAnimEditor: its active tracks, default track and
// suppressors, once per frame.
#include "animmixer/nanimeditor.h"
#include "kernel/nlog.h"

void nAnimEditor::updateTracks()
{
    for (int i = 0; i < m_arr_active_tracks.Size();) {
        nAnimTrack* track = m_arr_active_tracks[i];
        if (track->isFadingOut()) {
            // cross-fades: the followers start while this one fades out
            for (nAnimTrack* follower : track->getFollowed())
                follower->play();
        } else if (track->isPlaying()) {
            i++;
            continue;
        } else {
            track->playFollowersInstantly();
        }
        m_arr_active_tracks.Erase(i);
    }
    if (m_arr_active_tracks.Empty()) {
        n_assert(m_ptr_track_default);
        m_ptr_track_default->play();
    }
    for (nAnimEditor* child : childEditors())
        if (!child->isSuppressed())
            child->updateTracks();
}

bool nAnimEditor::isSuppressed()
{
    while (!m_arr_suppressors.Empty()) {
        nAnimTrack* track = m_arr_suppressors[0];
        if (track->isPlaying() && !track->isFadingOut())
            return true;
        m_arr_suppressors.Erase(0);
    }
    return false;
}

void nAnimEditor::addSuppressor(nAnimTrack* track)
{
    if (!m_arr_suppressors.Contains(track))
        m_arr_suppressors.Append(track);
}

void nAnimEditor::setDefaultTrack(nAnimTrack* track)
{
    if (track == m_ptr_track_default)
        return;
    if (m_ptr_track_default && m_ptr_track_default->isPlaying()) {
        m_ptr_track_default->stop();
        track->play();
    }
    m_ptr_track_default = track;
}

void nAnimEditor::stopAllActive()
{
    for (int i = 0; i < m_arr_active_tracks.Size(); i++)
        m_arr_active_tracks[i]->stop();
}

// Followers that the stops start join the list and are stopped by the same
// walk. Each track is stopped once per walk: a track met again was started
// again by a follower and is left as it is, or followed tracks that form a
// cycle would restart each other without end.
void nAnimEditor::stopAllInstantly()
{
    m_i_walk_depth++;
    for (int i = 0; i < m_arr_active_tracks.Size(); i++) {
        nAnimTrack* track = m_arr_active_tracks[i];
        if (m_arr_walk_stopped.Contains(track)) {
            if (track->isPlaying() && !m_b_walk_warned) {
                n_printf("nAnimEditor '%s': track '%s' was started again by the tracks it follows while all were "
                         "stopped; it is left playing.\n",
                         GetFullName().Get(), track->getName());
                m_b_walk_warned = true;
            }
            continue;
        }
        m_arr_walk_stopped.Append(track);
        track->stopInstantly();
    }
    if (--m_i_walk_depth == 0) {
        m_arr_walk_stopped.Reset();
        m_b_walk_warned = false;
    }
}
