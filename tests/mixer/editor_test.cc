// Editor files and the track rules: exclusion, following, suppression,
// synchronisation, default changes, and editor files that name what is not there.
#include "mixer_fixture.h"

namespace {

const char* const kHeader = "-- $parser:nluaserver$ $class:nanimeditor$\n";

// Builds editors from short script texts and runs them on a mixer with one joint. A test first
// makes the timelines with Timeline(), then calls Attach() with a body put together from Track()
// pieces, and steps the result with animate(). The order matters, since attaching looks up the
// timelines by track name.
class EditorTest : public MixerTest
{
protected:
    EditorTest()
    {
        // Two groups of clips: 10 keys of 0.1 s make 1 s, and 5 keys make 0.5 s.
        WriteFile("clips.anim", "nanim 1\n" + Group("long", {{vector3(), quaternion()}}, 10, 0.1f) +
                                    Group("short", {{vector3(), quaternion()}}, 5, 0.1f));
        mixer = NewMixer("/mixer", 1);
    }

    // A timeline of the mixer: looping over 1 s, or once over 0.5 s.
    nMemoryAnimTimeline* Timeline(const char* name, bool looping, float fadeIn = 0.0f, float fadeOut = 0.0f)
    {
        // Group 0 is the long clip for looping timelines, group 1 the short one for those that
        // play once.
        nMemoryAnimTimeline* tl = NewClip(mixer, name, "tmp:clips.anim", looping ? 0 : 1, 1);
        tl->SetLoop(looping, 0);
        // The fade values are rates per second, not durations: 4.0 fades in 0.25 s and 10.0 in 0.1
        // s, while 0 means no fade.
        tl->SetFadeIn(fadeIn);
        tl->SetFadeOut(fadeOut);
        return tl;
    }

    // Loads the editor file as the template and attaches a copy to the mixer.
    nAnimEditor* Attach(const std::string& body)
    {
        // The template stays at its path, so a test can look it up again and attach a second copy.
        nRoot* loaded = Load(kHeader + body, "/templates/editor");
        EXPECT_NE(loaded, nullptr);
        return static_cast<nAnimEditor*>(loaded)->copyAndAttach("/actor/anim_editor", "/mixer");
    }

    // Script text for one track. The given lines land between begintrack and endtrack, where calls
    // such as adddenied apply to the track that is open.
    static std::string Track(const char* name, const std::string& lines = "", bool allDenied = false)
    {
        return nString::Printf("call('begintrack', '%s', %s)\n", name, allDenied ? "true" : "false").Std() + lines +
               "call('endtrack')\n";
    }

    nAnimMixer* mixer = nullptr;
};

TEST_F(EditorTest, FileTracksChildrenAndDefault)
{
    Timeline("idle", true);
    Timeline("walk", true);
    Timeline("idle_lu", true);
    // The nested editors are made with new and entered with sel, and each sel('..') goes back up
    // one level. Each editor names a default track of its own.
    nAnimEditor* editor = Attach(Track("idle") + Track("ghost") + Track("walk") + "call('setdefaulttrack', 'idle')\n" +
                                 "new('nanimeditor', 'lu')\nsel('lu')\n" + Track("idle_lu") +
                                 "call('setdefaulttrack', 'idle_lu')\n" + "new('nanimeditor', 'deep')\nsel('deep')\n" +
                                 Track("idle_lu") + "call('setdefaulttrack', 'idle_lu')\nsel('..')\nsel('..')\n");
    EXPECT_NE(TakeLog().find("nAnimEditor: Can't find animation timeline \"ghost\".\n"), std::string::npos);
    // "ghost" has no timeline but keeps its place in the list, so the index of "walk" is still 2.
    ASSERT_EQ(editor->getTrackNumber(), 3);
    EXPECT_STREQ(editor->getTrack(1)->getName(), "ghost");
    EXPECT_FALSE(editor->getTrack(1)->hasTimeline());
    EXPECT_EQ(editor->getTrack(2)->getTimeline(), mixer->Find("walk"));
    EXPECT_EQ(editor->findTrack("walk"), editor->getTrack(2));
    nAnimEditor* lu = editor->findEditor("lu");
    EXPECT_EQ(lu->getAnimMixer(), mixer);
    // The name ".." leads to the parent editor, which is how a track in a child editor can refer
    // to one in its parent.
    EXPECT_EQ(lu->findEditor(".."), editor);
    EXPECT_EQ(lu->Find("deep"), nullptr);  // one level is copied
    EXPECT_EQ(editor->getConfigurationsNumber(), 0);

    // the default plays at the first update, in the hand editor too
    editor->animate(0.1);
    EXPECT_TRUE(editor->findTrack("idle")->isPlaying());
    EXPECT_TRUE(lu->findTrack("idle_lu")->isPlaying());
    EXPECT_EQ(editor->getActiveTracksNumber(), 1);

    // a track without timeline does nothing and is dropped at the next update
    editor->getTrack(1)->play();
    editor->getTrack(1)->playInstantly();
    EXPECT_EQ(editor->getActiveTracksNumber(), 1);
    EXPECT_EQ(editor->getTrack(1)->getCurTime(), 0.0f);

    // Index 3 is one past the last of the three tracks. EXPECT_EXIT runs the call in a child
    // process, so the exit does not end the test run and changes made there are not seen here.
    EXPECT_EXIT(editor->getTrack(3), ::testing::ExitedWithCode(1), "expression: i_index>=0 && i_index<getTrackNumber\\(\\)");
}

TEST_F(EditorTest, ExclusionDeniedAllowedAndAllDenied)
{
    for (const char* name : {"a", "b", "c", "d"})
        Timeline(name, true, 4.0f, 4.0f);
    Timeline("death", false);
    // The denied list of "c" is the hard case: "b" is both denied and allowed, "a" is just
    // allowed, and "d", "death" and "c" itself are not mentioned.
    nAnimEditor* editor =
        Attach(Track("a") + Track("b", "call('adddenied', 'a')\n") +
               Track("c", "call('adddenied', 'b')\ncall('addallowed', 'a')\ncall('addallowed', 'b')\n") + Track("d") +
               Track("death", "", true) + "call('setdefaulttrack', 'a')\n");
    nAnimTrack* a = editor->findTrack("a");
    nAnimTrack* b = editor->findTrack("b");
    nAnimTrack* c = editor->findTrack("c");
    nAnimTrack* d = editor->findTrack("d");
    // explicitly denied first, then every track not allowed, c itself included
    ASSERT_EQ(c->getDenied().Size(), 4);
    // The explicit denial of "b" wins over its being allowed.
    EXPECT_EQ(c->getDenied()[0], b);
    EXPECT_EQ(c->getDenied()[1], c);
    EXPECT_EQ(c->getDenied()[2], d);
    EXPECT_EQ(c->getDenied()[3], editor->findTrack("death"));

    // The first update starts the default "a", and 0.5 s is twice the 0.25 s its fade-in takes.
    editor->animate(0.5);
    a->play();
    // "b" denies "a", so starting it sends "a" into its fade-out.
    b->play();
    EXPECT_TRUE(a->isFadingOut());
    EXPECT_TRUE(b->isPlaying());
    b->play();  // playing: no second entry
    EXPECT_EQ(editor->getActiveTracksNumber(), 2);

    // "d" denies nothing and runs beside the others until "c", which does not allow it, starts.
    d->playInstantly();
    c->play();
    EXPECT_TRUE(d->isFadingOut());
    // A track that is fading out still counts as playing.
    EXPECT_FALSE(a->isFadingOut() && !a->isPlaying());

    editor->findTrack("death")->play();
    // No update has run since "death" started, and the fades last 0.25 s, so the denied tracks may
    // be fading out instead of stopped.
    for (nAnimTrack* t : {b, c, d})
        EXPECT_TRUE(!t->isPlaying() || t->isFadingOut()) << t->getName();
}

TEST_F(EditorTest, FollowersStartWhenATrackEnds)
{
    Timeline("idle", true);
    Timeline("attack", false);       // fade-out 0: ends at its end
    Timeline("hit", false, 0, 4.0f);  // fades out before its end
    // Both one-shot tracks lead back to "idle". They differ in their fade-out, which decides
    // whether the follower waits for the end of the track or overlaps with it.
    nAnimEditor* editor = Attach(Track("idle") + Track("attack", "call('addfollowed', 'idle')\n") +
                                 Track("hit", "call('addfollowed', 'idle')\n") + "call('setdefaulttrack', 'hit')\n");
    nAnimTrack* idle = editor->findTrack("idle");
    nAnimTrack* attack = editor->findTrack("attack");
    attack->play();
    // The clip lasts 0.5 s: 0.3 s is inside it, and the second 0.3 s passes its end.
    editor->animate(0.3);
    EXPECT_TRUE(attack->isPlaying());
    editor->animate(0.3);  // ends in the mixer's step
    EXPECT_FALSE(attack->isPlaying());
    EXPECT_FALSE(idle->isPlaying());
    editor->animate(0.1);  // the update sees it idle: the follower starts at once
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_FALSE(idle->isFadingIn());

    // Clears the follower, so that its next start can be put down to "hit".
    idle->stopInstantly();
    nAnimTrack* hit = editor->findTrack("hit");
    hit->play();
    // At a rate of 4.0 the fade takes 0.25 s, and just 0.2 s of the clip is left after this step,
    // so the fade-out has begun.
    editor->animate(0.3);  // 0.2 left: fading out
    EXPECT_TRUE(hit->isFadingOut());
    // The step is kept far shorter than the fade, so "hit" cannot have finished when its follower
    // starts.
    editor->animate(0.01);
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_TRUE(hit->isPlaying());  // the two cross-fade
}

TEST_F(EditorTest, SuppressedChildEditorWaitsForItsSuppressor)
{
    Timeline("idle", true);
    // A rate of 10.0 makes each fade-out last 0.1 s, so a single step of 0.2 s completes it.
    Timeline("talk", true, 0, 10.0f);
    Timeline("idle_lu", true, 0, 10.0f);
    Timeline("aim_lu", true, 0, 10.0f);
    nAnimEditor* editor =
        Attach(Track("idle") + Track("talk", "call('addsupressededitor', 'lu')\n") + "call('setdefaulttrack', 'idle')\n" +
               "new('nanimeditor', 'lu')\nsel('lu')\n" + Track("idle_lu") + Track("aim_lu") +
               "call('setdefaulttrack', 'idle_lu')\nsel('..')\n");
    nAnimEditor* lu = editor->findEditor("lu");
    nAnimTrack* aim = lu->findTrack("aim_lu");
    nAnimTrack* talk = editor->findTrack("talk");
    editor->animate(0.1);
    aim->play();
    // Starting "talk" acts on the child editor at once: its running track fades out before another
    // update has come.
    talk->play();
    EXPECT_TRUE(aim->isFadingOut());
    EXPECT_TRUE(lu->isSuppressed());
    editor->animate(0.2);  // aim_lu has faded out, but "lu" is not updated
    EXPECT_FALSE(aim->isPlaying());
    EXPECT_FALSE(lu->findTrack("idle_lu")->isPlaying());
    // Both tracks have stopped, but their entries remain, because stopped tracks are dropped by an
    // update and the suppressed editor gets none.
    EXPECT_EQ(lu->getActiveTracksNumber(), 2);

    talk->stop();
    // One update after the stop is enough for the child editor to run again: it drops the two
    // stale entries and starts its default.
    editor->animate(0.2);
    EXPECT_FALSE(lu->isSuppressed());
    EXPECT_TRUE(lu->findTrack("idle_lu")->isPlaying());
    EXPECT_EQ(lu->getActiveTracksNumber(), 1);
}

TEST_F(EditorTest, SynchronisationAndDefaultChanges)
{
    Timeline("walk", true);
    Timeline("crouch", true);
    // The fade-out lasts 0.2 s, so the test can catch "stand" fading when the default changes.
    Timeline("stand", true, 0, 5.0f);
    Timeline("walk_lu", true);
    Timeline("walk_ru", true);
    nAnimEditor* editor = Attach(
        Track("walk") + Track("stand") + Track("crouch", "call('adddefaultchangeforeign', 'walk', '')\n") +
        "call('setdefaulttrack', 'stand')\n" + "new('nanimeditor', 'lu')\nsel('lu')\n" +
        Track("walk_lu", "call('setsynchronizerforeign', 'walk', '..')\n") + "call('setdefaulttrack', 'walk_lu')\nsel('..')\n" +
        "new('nanimeditor', 'ru')\nsel('ru')\n" + Track("walk_ru", "call('setsynchronizerforeign', 'walk', '')\n") +
        "call('setdefaulttrack', 'walk_ru')\nsel('..')\n");
    nAnimEditor* lu = editor->findEditor("lu");
    nAnimEditor* ru = editor->findEditor("ru");
    EXPECT_EQ(ru->findTrack("walk_ru")->getSynchronizer(), nullptr);  // no editor name: ignored

    editor->animate(0.1);
    nAnimTrack* stand = editor->findTrack("stand");
    EXPECT_TRUE(stand->isPlaying());
    EXPECT_TRUE(lu->findTrack("walk_lu")->isPlaying());
    // Stopped here so that it can start again later, when "walk" is already under way and the
    // synchronisation has a time to copy.
    lu->findTrack("walk_lu")->stopInstantly();

    // the crouch makes "walk" the default: the playing default fades out, the new one starts
    editor->findTrack("crouch")->play();
    EXPECT_EQ(editor->getDefaultTrack(), editor->findTrack("walk"));
    EXPECT_TRUE(stand->isFadingOut());
    nAnimTrack* walk = editor->findTrack("walk");
    EXPECT_TRUE(walk->isPlaying());
    // 0.35 s stays inside the 1 s loop, so the time of "walk" has not wrapped round.
    editor->animate(0.35);
    lu->findTrack("walk_lu")->play();
    // Without the synchroniser the track would start at 0 and not at 0.35 s.
    EXPECT_NEAR(lu->findTrack("walk_lu")->getCurTime(), walk->getCurTime(), 1e-6f);
    EXPECT_NEAR(walk->getCurTime(), 0.35f, 1e-5f);
}

TEST_F(EditorTest, StoppingACycleOfFollowersEnds)
{
    for (const char* name : {"a", "b", "x", "y", "idle"})
        Timeline(name, true);
    // "a" and "b" form the cycle. "y" leads to "x", which has no follower, so that chain comes to
    // an end.
    nAnimEditor* editor = Attach(Track("a", "call('addfollowed', 'b')\n") + Track("b", "call('addfollowed', 'a')\n") +
                                 Track("x") + Track("y", "call('addfollowed', 'x')\n") + Track("idle") +
                                 "call('setdefaulttrack', 'idle')\n");
    // a and b restart each other: each is stopped once, the one met again stays
    editor->findTrack("a")->playInstantly();
    // Stopping "a" starts "b", and stopping "b" starts "a" again. Since "a" has had its turn, it
    // is left playing and the log says so.
    editor->stopAllInstantly();
    EXPECT_NE(TakeLog().find("nAnimEditor '/actor/anim_editor': track 'a' was started again"), std::string::npos);
    EXPECT_TRUE(editor->findTrack("a")->isPlaying());
    EXPECT_FALSE(editor->findTrack("b")->isPlaying());

    // a follower started by the walk is stopped by it too
    nAnimEditor* other = static_cast<nAnimEditor*>(ks.Lookup("/templates/editor"))->copyAndAttach("/other", "/mixer");
    other->findTrack("y")->playInstantly();
    // Stopping "y" starts "x", which is then stopped in turn. No track is met twice, so nothing is
    // logged.
    other->stopAllInstantly();
    EXPECT_FALSE(other->findTrack("y")->isPlaying());
    EXPECT_FALSE(other->findTrack("x")->isPlaying());
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(EditorTest, NamesThatAreNotThere)
{
    Timeline("idle", true);
    // Each case pairs an editor body with a pattern for the output before the exit. They cover an
    // unknown denied track, a missing default, an unknown suppressed editor and an unknown editor
    // for the synchroniser.
    const struct { std::string body; const char* message; } cases[] = {
        {Track("idle", "call('adddenied', 'nope')\n") + "call('setdefaulttrack', 'idle')\n",
         "'/templates/editor' names the track 'nope'.*Can't find track \"nope\" by name!"},
        {Track("idle"), "Can't find track \"\" by name!"},
        {Track("idle", "call('addsupressededitor', 'lu')\n") + "call('setdefaulttrack', 'idle')\n",
         "silences the child editor 'lu'.*ptr_editor_cont"},
        {Track("idle", "call('setsynchronizerforeign', 'idle', 'rb')\n") + "call('setdefaulttrack', 'idle')\n",
         "Can't find editor \"rb\" by name!"},
    };
    for (const auto& c : cases) {
        const auto attach = [&] {
            // EXPECT_EXIT matches against stderr, so the fixture's log handler has to go. This
            // happens in the child process, and the handler of the test itself stays in place.
            ks.SetLogHandler(nullptr);  // the lines before the stop go to stderr
            Attach(c.body);
        };
        EXPECT_EXIT(attach(), ::testing::ExitedWithCode(1), c.message);
    }

    nAnimEditor* editor = static_cast<nAnimEditor*>(ks.New("nanimeditor", "/e"));
    // Denied and allowed names belong to the track begun last, and no track has been begun yet.
    EXPECT_EXIT(editor->addDenied("x"), ::testing::ExitedWithCode(1), "m_arr_configurations.Size\\(\\) > 0");
    editor->beginTrack("all", true);
    // A track that denies all others cannot take a list of allowed ones.
    EXPECT_EXIT(editor->addAllowed("x"), ::testing::ExitedWithCode(1), "!track.m_b_all_denied");
    EXPECT_EXIT(editor->attach(editor, "/nomixer"), ::testing::ExitedWithCode(1), "Can't find anim mixer!");
    EXPECT_EXIT(editor->findTrack("x"), ::testing::ExitedWithCode(1), "Can't find track \"x\" by name!");
}

}  // namespace
