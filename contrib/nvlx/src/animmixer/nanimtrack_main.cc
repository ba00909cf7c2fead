/*
 * Starts and stops a track's timeline and carries the consequences to other tracks and editors.
 * Both start paths first activate the track: denied tracks stop, default tracks change, suppressed
 * editors are stopped and given this track as suppressor, and the track joins its own editor's
 * active list. Only then does the timeline play and take over the synchronizer's time. Without a
 * timeline, the queries give fallback values and the start and stop calls do nothing.
 */
#include "animmixer/nanimtrack.h"
#include "animmixer/nanimeditor.h"

nAnimTrack::nAnimTrack(nAnimEditor* editor, nAnimTimeline* timeline, const char* name) :
    m_str_name(name),
    m_ref_timeline(timeline),
    ptr_editor(editor)
{
    n_assert(ptr_editor);
}

bool nAnimTrack::isPlaying() const
{
    return hasTimeline() && getTimeline()->IsPlaying();
}

bool nAnimTrack::isFadingOut() const
{
    return hasTimeline() && getTimeline()->IsFadingOut();
}

bool nAnimTrack::isFadingIn() const
{
    return isPlaying() && getTimeline()->IsFadingIn();
}

const char* nAnimTrack::getName() const
{
    return hasTimeline() ? getTimeline()->GetName() : m_str_name.Get();
}

float nAnimTrack::getCurTime() const
{
    return hasTimeline() ? getTimeline()->GetCurTime() : 0.0f;
}

void nAnimTrack::setCurTime(float time)
{
    if (hasTimeline())
        getTimeline()->SetCurTime(time);
}

void nAnimTrack::play()
{
    // A fading-out track passes this check even though it is still playing, so it can be started
    // again before its fade ends.
    if (!hasTimeline() || (isPlaying() && !isFadingOut()))
        return;
    activate();
    getTimeline()->Play();
    synchronize();
}

void nAnimTrack::stop()
{
    if (hasTimeline() && !isFadingOut())
        getTimeline()->Stop();
}

void nAnimTrack::playInstantly()
{
    if (!hasTimeline() || isPlaying())
        return;
    activateInstantly();
    // the second Play ends the fade-in at once
    getTimeline()->Play();
    getTimeline()->Play();
    synchronize();
}

void nAnimTrack::stopInstantly()
{
    if (!isPlaying())
        return;
    // the second Stop ends the fade-out at once
    getTimeline()->Stop();
    getTimeline()->Stop();
    // Followers start only after both stops. One that denies this track calls stopInstantly on it
    // again, and that call must find it no longer playing to return at once.
    playFollowersInstantly();
}

void nAnimTrack::playFollowersInstantly()
{
    for (int i = 0; i < m_arr_followed.Size(); i++)
        m_arr_followed[i]->playInstantly();
}

// Jumps to the synchronizer's time: if that track is at 1.5, this one continues from 1.5. A
// synchronizer that is not playing leaves the time alone. The timeline is not checked here, so
// callers must have done it.
void nAnimTrack::synchronize()
{
    if (m_ptr_synchronizer && m_ptr_synchronizer->isPlaying())
        getTimeline()->SetCurTime(m_ptr_synchronizer->getCurTime());
}

void nAnimTrack::changeDefaults()
{
    for (int i = 0; i < m_arr_default_changes.Size(); i++) {
        nAnimTrack* track = m_arr_default_changes[i];
        // The default is set in the listed track's own editor, which may differ from this track's
        // editor.
        track->getEditor()->setDefaultTrack(track);
    }
}

void nAnimTrack::activate()
{
    if (m_b_all_denied) {
        ptr_editor->stopAllActive();
    } else {
        for (int i = 0; i < m_arr_denied.Size(); i++)
            m_arr_denied[i]->stop();
    }
    changeDefaults();
    for (int i = 0; i < m_arr_suppressed_editors.Size(); i++) {
        nAnimEditor* editor = m_arr_suppressed_editors[i];
        editor->stopAllActive();
        editor->addSuppressor(this);
    }
    // Registration follows the stops, so this call does not add the track to the list that
    // stopAllActive is about to work on.
    ptr_editor->addActiveTrack(this);
}

void nAnimTrack::activateInstantly()
{
    if (m_b_all_denied) {
        ptr_editor->stopAllInstantly();
    } else {
        for (int i = 0; i < m_arr_denied.Size(); i++)
            m_arr_denied[i]->stopInstantly();
    }
    changeDefaults();
    for (int i = 0; i < m_arr_suppressed_editors.Size(); i++) {
        nAnimEditor* editor = m_arr_suppressed_editors[i];
        editor->stopAllInstantly();
        editor->addSuppressor(this);
    }
    ptr_editor->addActiveTrack(this);
}
