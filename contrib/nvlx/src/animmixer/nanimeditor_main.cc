/*
 * Turns track descriptions authored by name into live tracks that point at each other, and moves
 * them on frame by frame. The begin, add and set calls fill a list of configurations; attach then
 * makes one track per configuration over the mixer's timelines and resolves the names to pointers.
 * The editor that holds the configurations and the target that receives the tracks may differ,
 * which is how copyAndAttach fills a new editor from this one. Names of tracks and editors that
 * cannot be resolved are fatal, while a missing timeline is only logged. An editor has to be
 * attached before it animates.
 */
#include "animmixer/nanimeditor.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include <cstring>

nAnimEditor::nAnimEditor() :
    m_arr_active_tracks(0, 8),
    m_arr_suppressors(0, 4)
{
}

nAnimEditor::~nAnimEditor() = default;

// ---- editor files ----

nAnimTrackConfiguration& nAnimEditor::lastConfiguration()
{
    // The add calls and setSynchronizerForeign change the newest configuration, so one made before
    // any beginTrack stops here.
    n_assert(m_arr_configurations.Size() > 0);
    return m_arr_configurations.Back();
}

void nAnimEditor::beginTrack(const char* name, bool allDenied)
{
    m_arr_configurations.Append(nAnimTrackConfiguration(name, allDenied));
}

void nAnimEditor::addAllowed(const char* name)
{
    nAnimTrackConfiguration& track = lastConfiguration();
    // A track that denies all takes no lists: linkTrack would skip its denied names, and an
    // allowed list would contradict the flag.
    n_assert(!track.m_b_all_denied);
    track.m_arr_allowed.Append(name);
}

void nAnimEditor::addDenied(const char* name)
{
    nAnimTrackConfiguration& track = lastConfiguration();
    n_assert(!track.m_b_all_denied);
    track.m_arr_denied.Append(name);
}

void nAnimEditor::addFollowed(const char* name)
{
    lastConfiguration().m_arr_followed.Append(name);
}

void nAnimEditor::addDefaultChangeForeign(const char* track, const char* editor)
{
    lastConfiguration().m_arr_default_changes.Append(nAnimTrackConfiguration::DefaultChange{track, editor});
}

void nAnimEditor::addSuppressedEditor(const char* editor)
{
    lastConfiguration().m_arr_suppressed_editors.Append(editor);
}

void nAnimEditor::setSynchronizerForeign(const char* track, const char* editor)
{
    nAnimTrackConfiguration& config = lastConfiguration();
    config.m_str_synchronizer_track = track;
    config.m_str_synchronizer_editor = editor;
}

// ---- attach ----

nAnimTrack* nAnimEditor::requireTrack(nAnimEditor* target, const char* name) const
{
    // Searches here before findTrack does, so that a miss can log which editor asked for the name;
    // the findTrack call at the end then repeats the failed search and raises the fatal error.
    for (const auto& track : target->m_arr_tracks)
        if (std::strcmp(track->getName(), name) == 0)
            return track.get();
    n_printf("nAnimEditor '%s' names the track '%s', which editor '%s' does not have.\n", GetFullName().Get(), name,
             target->GetFullName().Get());
    return target->findTrack(name);
}

nAnimEditor* nAnimEditor::requireChildEditor(nAnimEditor* target, const char* name) const
{
    nRoot* child = target->Find(name);
    nAnimEditor* ptr_editor_cont = child && child->IsA("nanimeditor") ? static_cast<nAnimEditor*>(child) : nullptr;
    if (!ptr_editor_cont)
        n_printf("nAnimEditor '%s' silences the child editor '%s', which '%s' does not have.\n", GetFullName().Get(),
                 name, target->GetFullName().Get());
    n_assert(ptr_editor_cont);
    return ptr_editor_cont;
}

void nAnimEditor::attach(nAnimEditor* ptr_editor, const char* mixerPath)
{
    // Existing tracks mark an attached target. Building again would append a second set, and the
    // linkers, which index from 0, would link the first set twice.
    if (!ptr_editor->m_arr_tracks.empty()) {
        n_printf("nAnimEditor '%s' is attached already; '%s' is not attached again.\n",
                 ptr_editor->GetFullName().Get(), mixerPath);
        return;
    }
    nRoot* mixer = nKernelServer::Instance()->Lookup(mixerPath);
    if (mixer && mixer->IsA("nanimmixer"))
        ptr_editor->m_ref_anim_mixer = static_cast<nAnimMixer*>(mixer);
    if (!ptr_editor->m_ref_anim_mixer.isvalid())
        n_printf("nAnimEditor '%s': no animation mixer at '%s'.\n", GetFullName().Get(), mixerPath);
    n_assert2(ptr_editor->m_ref_anim_mixer.isvalid(), "Can't find anim mixer!");
    // All tracks must exist before the first is linked, since a track may name one that comes
    // later in the list.
    buildTracks(ptr_editor);
    for (int i = 0; i < m_arr_configurations.Size(); i++)
        linkTrack(ptr_editor, i);
    // Fatal when the name matches no track, so an editor without configurations cannot be
    // attached.
    ptr_editor->m_ptr_track_default = requireTrack(ptr_editor, m_str_default_track.Get());
    // Children come before the links across editors because those may name a child's tracks, which
    // its own attach creates. A child can in turn link to ".." here, as this target's tracks are
    // already built.
    attachChildren(ptr_editor, mixerPath);
    for (int i = 0; i < m_arr_configurations.Size(); i++)
        linkAcrossEditors(ptr_editor, i);
}

// Configuration i always yields track i, with a timeline or without.
void nAnimEditor::buildTracks(nAnimEditor* target) const
{
    nAnimMixer* mixer = target->m_ref_anim_mixer.get();
    for (const nAnimTrackConfiguration& config : m_arr_configurations) {
        nRoot* child = mixer->Find(config.m_str_name.Get());
        nAnimTimeline* timeline = child && child->IsA("nanimtimeline") ? static_cast<nAnimTimeline*>(child) : nullptr;
        if (!timeline)
            n_printf("nAnimEditor: Can't find animation timeline \"%s\".\n", config.m_str_name.Get());
        // Appended even with a null timeline: skipping it would shift later tracks away from the
        // configuration index that linkTrack and linkAcrossEditors use.
        target->m_arr_tracks.push_back(std::make_unique<nAnimTrack>(target, timeline, config.m_str_name.Get()));
    }
}

void nAnimEditor::linkTrack(nAnimEditor* target, int i) const
{
    const nAnimTrackConfiguration& config = m_arr_configurations[i];
    nAnimTrack* track = target->m_arr_tracks[size_t(i)].get();
    // Without a timeline the track takes no links and its configured names go unchecked, though
    // other tracks may still link to it.
    if (!track->hasTimeline())
        return;
    if (config.m_b_all_denied)
        track->setAllDenied(true);
    else
        for (const nString& name : config.m_arr_denied)
            track->addDenied(requireTrack(target, name.Get()));
    for (const nString& name : config.m_arr_followed)
        track->addFollowed(requireTrack(target, name.Get()));
    // An empty list means no restriction, not that nothing is allowed. Denials add up: with tracks
    // walk, run and wave, a run that denies walk and allows run gets walk, then walk and wave, so
    // walk is listed twice. A name both denied and allowed stays denied.
    if (!config.m_arr_allowed.Empty())
        denyAllBut(target, track, config.m_arr_allowed);
    for (const nString& name : config.m_arr_suppressed_editors)
        track->addSuppressedEditor(requireChildEditor(target, name.Get()));
}

// Every track of the target that is not allowed is denied, the track itself
// included when it is not allowed (it then stops nothing by it).
void nAnimEditor::denyAllBut(nAnimEditor* target, nAnimTrack* track, const nArray<nString>& allowed) const
{
    nArray<nAnimTrack*> allowedTracks;
    for (const nString& name : allowed)
        allowedTracks.Append(requireTrack(target, name.Get()));
    for (const auto& other : target->m_arr_tracks)
        if (!allowedTracks.Contains(other.get()))
            track->addDenied(other.get());
}

std::vector<nAnimEditor*> nAnimEditor::childEditors() const
{
    // Direct children only; attach reaches deeper levels by recursing through each child.
    std::vector<nAnimEditor*> children;
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("nanimeditor"))
            children.push_back(static_cast<nAnimEditor*>(child));
    return children;
}

void nAnimEditor::attachChildren(nAnimEditor* target, const char* mixerPath)
{
    for (nAnimEditor* child : childEditors()) {
        // When an editor attaches itself, the counterpart is found among its own children; for a
        // copy it is the child of the same name. A child without a counterpart is passed over
        // silently.
        nRoot* counterpart = target->Find(child->GetName());
        if (counterpart && counterpart->IsA("nanimeditor"))
            child->attach(static_cast<nAnimEditor*>(counterpart), mixerPath);
    }
}

void nAnimEditor::linkAcrossEditors(nAnimEditor* target, int i) const
{
    const nAnimTrackConfiguration& config = m_arr_configurations[i];
    nAnimTrack* track = target->m_arr_tracks[size_t(i)].get();
    if (!track->hasTimeline())
        return;
    for (const nAnimTrackConfiguration::DefaultChange& change : config.m_arr_default_changes)
        track->addDefaultChange(requireTrack(target->findEditor(change.editor.Get()), change.track.Get()));
    // Both names are needed, so a synchronizer in the same editor has to give "." as its editor. A
    // default change may leave the editor empty, because findEditor takes that as this editor.
    if (!config.m_str_synchronizer_editor.IsEmpty() && !config.m_str_synchronizer_track.IsEmpty())
        track->setSynchronizer(requireTrack(target->findEditor(config.m_str_synchronizer_editor.Get()),
                                            config.m_str_synchronizer_track.Get()));
}

nAnimEditor* nAnimEditor::copyAndAttach(const char* path, const char* mixerPath)
{
    nKernelServer* ks = nKernelServer::Instance();
    nAnimEditor* copy = static_cast<nAnimEditor*>(ks->NewNoFail("nanimeditor", path));
    {
        // The children are created by bare name, so the copy must be the current directory
        // meanwhile. The block ends the guard before attach looks up mixerPath.
        nCwdGuard guard(copy);
        for (nAnimEditor* child : childEditors())
            n_assert((nAnimEditor*)ks->New("nanimeditor", child->GetName()));
    }
    // The copy receives tracks but no configurations, so further copies have to be made from this
    // editor.
    attach(copy, mixerPath);
    return copy;
}

// ---- lookups ----

nAnimTrack* nAnimEditor::findTrack(const char* name) const
{
    for (const auto& track : m_arr_tracks)
        if (std::strcmp(track->getName(), name) == 0)
            return track.get();
    n_error("Can't find track \"%s\" by name!", name);
}

nAnimTrack* nAnimEditor::getTrack(int i_index) const
{
    // Checked before the cast to size_t, which would turn -1 into a huge index.
    if (i_index < 0 || i_index >= getTrackNumber())
        n_assert_failed("i_index>=0 && i_index<getTrackNumber()", __FILE__, __LINE__, nullptr);
    return m_arr_tracks[size_t(i_index)].get();
}

nAnimEditor* nAnimEditor::findEditor(const char* name)
{
    nRoot* found = nullptr;
    // An empty name or "." is this editor and ".." its parent; other names go to Find.
    if (!*name || std::strcmp(name, ".") == 0)
        found = this;
    else if (std::strcmp(name, "..") == 0)
        found = GetParent();
    else
        found = Find(name);
    // Compares the exact class name, so a subclass is refused here although the IsA test in
    // requireChildEditor would accept it. A null parent also ends in this error.
    if (!found || std::strcmp(found->GetClass()->GetProperName(), "nAnimEditor") != 0)
        n_error("Can't find editor \"%s\" by name!", name);
    return static_cast<nAnimEditor*>(found);
}

void nAnimEditor::animate(double frameTime)
{
    // Tracks are updated before the mixer's clock moves, and the mixer processes only after its
    // time has advanced, so the result belongs to this frame's time.
    updateTracks();
    m_ref_anim_mixer->AddTime(float(frameTime));
    m_ref_anim_mixer->Process();
}
