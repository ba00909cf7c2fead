// The mixer: blending weighted timelines against poses worked out by hand,
// the limits of its tables, cloning, its object file and bad files.
#include "mixer_fixture.h"
#include "animmixer/nposeanimtimeline.h"
#include "kernel/ncmd.h"
#include "kernel/nvariableserver.h"
#include <cmath>

namespace {

// Takes degrees so the expected poses read easily; set_rotate_z works in radians, hence the
// conversion. The result turns about z alone, so angles of nested or blended joints can be added
// and halved by hand in the tests below.
quaternion RotZ(float degrees)
{
    quaternion q;
    q.set_rotate_z(n_deg2rad(degrees));
    return q;
}

// Compares each axis on its own, so a failure names the component that is off. The default
// tolerance absorbs float rounding in weight shares and matrix products.
void ExpectNear(const vector3& a, const vector3& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A quaternion and its negation describe the same turn, so the sign of the dot product is dropped.
// The dot is the cosine of half the angle between the two, which makes the check coarse near 1: a
// tolerance of 1e-4 still accepts a difference of about 1.6 degrees.
void ExpectSameRotation(const quaternion& a, const quaternion& b, float tol = 1e-4f)
{
    EXPECT_NEAR(std::fabs(a.dot(b)), 1.0f, tol) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

class BlendTest : public MixerTest
{
protected:
    // Groups: 0 "a" and 1 "b" (two bones each), 2 "c" (three bones).
    BlendTest()
    {
        // Bone 1 of "a" and of "c" repeats the bind pose that NewMixer gives joint 1, (0, 1, 0)
        // without a turn. A test that must tell a driven joint 1 from an idle one therefore needs
        // "b", whose bone 1 is at (0, 2, 0), or a value written to the joint beforehand.
        WriteFile("poses.anim", "nanim 1\n" +
                                    Group("a", {{vector3(2, 0, 0), quaternion(), vector3(1, 1, 1)},
                                                {vector3(0, 1, 0), quaternion(), vector3(1, 1, 1)}}) +
                                    Group("b", {{vector3(0, 4, 0), RotZ(90), vector3(3, 3, 3)},
                                                {vector3(0, 2, 0), RotZ(90), vector3(1, 1, 1)}}) +
                                    Group("c", {{vector3(0, 0, 8), RotZ(-90), vector3(1, 1, 1)},
                                                {vector3(0, 1, 0), quaternion(), vector3(1, 1, 1)},
                                                {vector3(5, 5, 5), quaternion(), vector3(1, 1, 1)}}));
        mixer = NewMixer("/mixer", 2);
    }

    // The bone count has to equal that of the chosen group, so state 2 needs bones = 3; a mismatch
    // ends the process on the first AddTime, as WrongBoneCount shows. The weight set here is only
    // the ideal one, which the blend reaches through AddTime, so call Frame before looking at
    // joints.
    nMemoryAnimTimeline* Clip(const char* name, int state, float weight, int bones = 2)
    {
        nMemoryAnimTimeline* tl = NewClip(mixer, name, "tmp:poses.anim", state, bones);
        tl->SetIdealBlendWeight(weight);
        tl->Play();
        return tl;
    }

    // One frame: the weights settle on their ideal values, then the blend.
    void Frame()
    {
        // Time has to move first: AddTime brings weights and poses up to date and Process then
        // writes the mix into the joints. The step of 0.01 is short against the 0.1 between keys.
        mixer->AddTime(0.01f);
        mixer->Process();
    }

    const nCharJoint& Joint(int i) { return mixer->GetCharSkeleton().GetJointAt(i); }

    nAnimMixer* mixer = nullptr;
};

// Both shares are 0.5. Joint 0 gets (2, 0, 0) / 2 + (0, 4, 0) / 2 = (1, 2, 0), scale (1 + 3) / 2 =
// 2 and a turn halfway between 0 and 90 degrees.
TEST_F(BlendTest, TwoTimelinesOfEqualWeight)
{
    Clip("a", 0, 1.0f);
    Clip("b", 1, 1.0f);
    Frame();
    ExpectNear(Joint(0).GetTranslate(), vector3(1, 2, 0));
    ExpectNear(Joint(0).GetScale(), vector3(2, 2, 2));
    ExpectSameRotation(Joint(0).GetRotate(), RotZ(45));
    // joint 1 sits at its local (0, 1.5, 0) under its parent's scale 2 and turn of 45 degrees
    const vector3 world1 = Joint(1).GetMatrix().pos_component();
    // The local offset is (1 + 2) / 2 = 1.5 along y; the parent's scale of 2 stretches it to 3
    // before the parent's turn and translation apply. The turns add up: 45 from the parent and 45
    // of its own give 90.
    ExpectNear(world1, vector3(1, 2, 0) + RotZ(45).rotate(vector3(0, 3.0f, 0)));
    ExpectSameRotation(Joint(1).GetMatrix().get_quaternion(), RotZ(90));
}

TEST_F(BlendTest, WeightsShareTheBlend)
{
    Clip("a", 0, 1.0f);
    Clip("b", 1, 3.0f);
    Frame();
    ExpectNear(Joint(0).GetTranslate(), vector3(0.5f, 3.0f, 0));
    ExpectNear(Joint(0).GetScale(), vector3(2.5f, 2.5f, 2.5f));
    ExpectSameRotation(Joint(0).GetRotate(), RotZ(67.5f));

    // weights 1, 1, 2: shares 0.25, 0.25, 0.5, slerp factors 1, 0.5, 0.5
    Clip("c", 2, 2.0f, 3);
    // Index 1 is "b", the second clip added; its weight drops from 3 to 1 to reach the shares
    // named above.
    mixer->GetTimelineAt(1)->SetIdealBlendWeight(1.0f);
    Frame();
    ExpectNear(Joint(0).GetTranslate(), vector3(0.5f, 1.0f, 4.0f));
    // Rotations are folded in one after another, each with its weight over the sum so far: 1/1,
    // 1/2, 2/4. The turn goes from 0 to 45 degrees, then halfway to -90, ending at -22.5. Since
    // the folding is sequential, the order of the timelines matters for rotations, while
    // translations are a plain weighted sum.
    ExpectSameRotation(Joint(0).GetRotate(), slerp(slerp(quaternion(), RotZ(90), 0.5f), RotZ(-90), 0.5f));
}

TEST_F(BlendTest, UntouchedPausedAndSilentBones)
{
    nMemoryAnimTimeline* a = Clip("a", 0, 1.0f);
    nMemoryAnimTimeline* b = Clip("b", 1, 0.0f);
    // Leaves joint 1 to "b" alone, whose weight is zero. The share of such a joint cannot be
    // formed by dividing by the weight sum, so this covers the zero-sum case.
    a->SetBoneEnabled(1, false);
    Frame();
    // bone 0 is a's alone (b weighs nothing); bone 1 is b's alone, but b weighs 0: pose values
    ExpectNear(Joint(0).GetTranslate(), vector3(2, 0, 0));
    ExpectNear(Joint(1).GetTranslate(), vector3(0, 1, 0));
    ExpectSameRotation(Joint(1).GetRotate(), quaternion());

    // animated joints only: what nothing drives keeps its values
    b->Stop();
    // A value neither the bind pose nor any group holds, so the checks show whether Process wrote
    // the joint. With animated joints only it survives; with the setting off the next frame puts
    // (0, 1, 0) back.
    mixer->GetCharSkeleton().GetJointAt(1).SetTranslate(vector3(7, 7, 7));
    mixer->SetAnimatedJointsOnly(true);
    Frame();
    ExpectNear(Joint(1).GetTranslate(), vector3(7, 7, 7));
    mixer->SetAnimatedJointsOnly(false);
    Frame();
    ExpectNear(Joint(1).GetTranslate(), vector3(0, 1, 0));

    // a paused timeline still blends its frozen pose
    a->Pause();
    Frame();
    ExpectNear(Joint(0).GetTranslate(), vector3(2, 0, 0));
}

TEST_F(BlendTest, BonesPastTheJointsAreLeftOut)
{
    // three bones on a two-joint mixer: the third has no joint to drive
    Clip("c", 2, 1.0f, 3);
    // The timeline itself is valid, as its three bones match group "c"; the limit lies in the
    // mixer, which drives joints 0 and 1 and ignores the bone at (5, 5, 5).
    Frame();
    ExpectNear(Joint(0).GetTranslate(), vector3(0, 0, 8));
    ExpectNear(Joint(1).GetTranslate(), vector3(0, 1, 0));
    // EXPECT_EXIT runs its statement in a child process, so the mixers made here and the log
    // handler removed below leave this test's own kernel untouched. 101 is the first count over
    // the limit and 0 the last one under it.
    EXPECT_EXIT(NewMixer("/big", 101), ::testing::ExitedWithCode(1), "Animation mixer supports at most 100 joints!");
    EXPECT_EXIT(NewMixer("/none", 0), ::testing::ExitedWithCode(1), "num > 0");
    const auto badParent = [this] {
        // EXPECT_EXIT matches its pattern against stderr only; with MixerLog installed the message
        // would end up in log.text instead.
        ks.SetLogHandler(nullptr);  // the line before the stop goes to stderr
        mixer->SetJoint(1, 5, vector3(), quaternion(), vector3(1, 1, 1), "elbow");
    };
    EXPECT_EXIT(badParent(), ::testing::ExitedWithCode(1), "'/mixer': joint 1 \\('elbow'\\) with parent 5 does not fit its 2 joints");
}

TEST_F(BlendTest, EntriesAddRemoveAndSkipMissingTimelines)
{
    Clip("a", 0, 1.0f);
    // Clip has already entered "a", so this makes a second entry for the same object. Entries are
    // kept by name and need no object behind them: "ghost" counts as one, but looks up as null.
    mixer->AddTimeline("a");
    mixer->AddTimeline("ghost");
    EXPECT_EQ(mixer->GetNumTimelines(), 3);
    EXPECT_EQ(mixer->GetTimelineAt(2), nullptr);
    // Removes one of the two "a" entries, leaving "a" and "ghost"; removing a name that was not
    // entered changes nothing.
    mixer->RemTimeline("a");
    mixer->RemTimeline("nothing");
    ASSERT_EQ(mixer->GetNumTimelines(), 2);
    Frame();
    ExpectNear(Joint(0).GetTranslate(), vector3(2, 0, 0));
    // A frame is 0.01 long, so this value shows that the remaining entry advanced the timeline
    // exactly once and that the missing one did not stop the loop.
    EXPECT_NEAR(mixer->GetTimelineAt(0)->GetCurTime(), 0.01f, 1e-6f);
}

// Timelines whose file is missing or does not parse give no pose: the
// joints keep the bind pose, and each file is reported once.
TEST_F(BlendTest, AnimationThatDoesNotLoadLeavesTheBindPose)
{
    WriteFile("broken.anim", "nanim 1\ngroup idle keys zz\n");
    for (const char* file : {"tmp:nowhere.anim", "tmp:broken.anim"}) {
        nMemoryAnimTimeline* tl = nullptr;
        // Three timelines share one file, so a report per timeline instead of per file would show
        // up as repeated lines. The names are built from three letters of the file name, such as
        // "nowfirst" and "brofirst", to stay distinct under the one mixer.
        for (const char* name : {"first", "second", "third"}) {
            tl = NewClip(mixer, (std::string(file).substr(4, 3) + name).c_str(), file, 0, 2);
            tl->Play();
        }
        // Moves the joint off its bind pose first; otherwise a Process that wrote nothing would
        // pass the check as well.
        mixer->GetCharSkeleton().GetJointAt(1).SetTranslate(vector3(7, 7, 7));
        mixer->AddTime(0.1f);
        mixer->Process();
        ExpectNear(Joint(1).GetTranslate(), vector3(0, 1, 0));
        // a later refresh (another group) finds no animation either
        tl->SetAnimState(1);
        mixer->AddTime(0.1f);
        mixer->Process();
        // Empties the log too, so the second file is judged on its own messages.
        const std::string text = TakeLog();
        const std::string line = std::string("Error loading anim file '") + file + "'";
        const size_t first = text.find(line);
        EXPECT_NE(first, std::string::npos) << text;
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << text;
        // Allows at most one such line. If there is none, the inner find returns npos, adding 1
        // wraps to 0, and the outer search covers the whole text and again finds nothing.
        EXPECT_EQ(text.find("nMemoryAnimation:", text.find("nMemoryAnimation:") + 1), std::string::npos) << text;
    }
}

TEST_F(BlendTest, WrongBoneCount)
{

    nAnimMixer* other = NewMixer("/other", 2);
    nMemoryAnimTimeline* wrong = NewClip(other, "wrong", "tmp:poses.anim", 2, 2);
    // Neither SetAnim nor BeginBones compares the counts; the check comes when the first AddTime
    // needs the group. The pattern is a regular expression, hence the escaped parentheses.
    EXPECT_EXIT(wrong->AddTime(0.1f), ::testing::ExitedWithCode(1), "GetNumBones\\(\\) == .*has 2 bones, group 2");
    nMemoryAnimTimeline* far = NewClip(other, "far", "tmp:poses.anim", 7, 2);
    EXPECT_EXIT(far->AddTime(0.1f), ::testing::ExitedWithCode(1), "'tmp:poses.anim' has 3 groups, no group 7");
}

TEST_F(BlendTest, ObjectFileRoundTrip)
{
    Clip("a", 0, 0.5f);
    // Gives the save a command that depends on a timeline name, which the last check looks for in
    // the file.
    mixer->SetTimeVariable("a", "walktime");
    ASSERT_TRUE(mixer->SaveAs("tmp:mixer.n2"));
    nAnimMixer* loaded = static_cast<nAnimMixer*>(ks.LoadAs("tmp:mixer.n2", "/loaded"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetNumJoints(), 2);
    int parent;
    vector3 t, s;
    quaternion q;
    nVariable::Handle name;
    loaded->GetJoint(1, parent, t, q, s, name);
    EXPECT_EQ(parent, 0);
    ExpectNear(t, vector3(0, 1, 0));
    EXPECT_STREQ(nVariableServer::Instance()->GetVariableName(name), "j1");
    EXPECT_EQ(loaded->GetJointIndexByName(nVariableServer::Instance()->GetVariableHandleByName("j1")), 1);
    EXPECT_EQ(loaded->GetJointIndexByName(nVariableServer::Instance()->GetVariableHandleByName("nobody")),
              nAnimMixer::InvalidJoint);
    ASSERT_EQ(loaded->GetNumTimelines(), 1);
    nMemoryAnimTimeline* a = static_cast<nMemoryAnimTimeline*>(loaded->GetTimelineAt(0));
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetAnimName().Get(), "tmp:poses.anim");
    EXPECT_EQ(a->GetIdealBlendWeight(), 0.5f);
    EXPECT_EQ(a->GetNumBones(), 2);

    // a second save gives the same bytes
    ASSERT_TRUE(loaded->SaveAs("tmp:again.n2"));
    // The two mixers were saved from different paths, so equal text also shows that the file does
    // not depend on where the object lives. The empty braces stand for the end-of-stream iterator.
    std::ifstream first(folder + "/mixer.n2"), second(folder + "/again.n2");
    const std::string one((std::istreambuf_iterator<char>(first)), {}), two((std::istreambuf_iterator<char>(second)), {});
    EXPECT_EQ(one, two);
    EXPECT_NE(one.find("call('settimevariable', 'a', 'walktime')"), std::string::npos);
}

TEST_F(BlendTest, CloneCopiesJointsTimelinesAndIKConfiguration)
{
    Clip("a", 0, 0.5f)->SetFadeIn(3.0f);
    {
        // Makes the mixer the current directory so the relative names below become its children;
        // the braces end the guard before the clone is made.
        nCwdGuard guard(mixer);
        // A child that is never passed to AddTimeline. The clone follows the timeline entries, not
        // the list of children, so this one must not appear in it.
        ks.New("nanimtimeline", "plain");
        ks.New("nposeanimtimeline", "pose");
        nIKSkeleton* ik = static_cast<nIKSkeleton*>(ks.New("nikskeleton", "ikskeleton"));
        ik->setBoneConfiguration(1, true, 3, vector3(-1, -1, -1), vector3(1, 1, 1));
    }
    mixer->AddTimeline("pose");
    mixer->AttachIKSkeleton("ikskeleton");
    ASSERT_NE(mixer->GetIKSkeleton(), nullptr);

    nAnimMixer* clone = mixer->CloneMixer("/actor/anim_mixer");
    // Cloning has to leave the current directory as it was, or later relative names would resolve
    // elsewhere.
    EXPECT_EQ(ks.GetCwd(), ks.GetRoot());
    ASSERT_EQ(clone->GetNumJoints(), 2);
    EXPECT_EQ(clone->GetCharSkeleton().GetJointAt(1).GetParentJointIndex(), 0);
    EXPECT_EQ(clone->GetJointIndexByName(nVariableServer::Instance()->GetVariableHandleByName("j1")), 1);
    EXPECT_EQ(clone->Find("plain"), nullptr);
    ASSERT_EQ(clone->GetNumTimelines(), 2);
    EXPECT_STREQ(clone->GetTimelineAt(0)->GetName(), "a");
    EXPECT_TRUE(clone->GetTimelineAt(0)->IsA("nmemoryanimtimeline"));
    EXPECT_EQ(clone->GetTimelineAt(0)->GetFadeIn(), 3.0f);
    EXPECT_TRUE(clone->GetTimelineAt(1)->IsA("nposeanimtimeline"));
    nIKSkeleton* ik = clone->GetIKSkeleton();
    ASSERT_NE(ik, nullptr);
    // Compares addresses, not values: the cloned IK skeleton has to work on the clone's own
    // joints, or moving one actor would move the source mixer too.
    EXPECT_EQ(ik->getJoint(1), &clone->GetCharSkeleton().GetJointAt(1));
    EXPECT_TRUE(ik->getBone(1)->isEnabled());
    EXPECT_TRUE(ik->getBone(1)->isLimited());
    EXPECT_EQ(ik->getBone(1)->getFlags() & nIKBone::FIXED_Y, nIKBone::FIXED_Y);

    nAnimMixer* empty = static_cast<nAnimMixer*>(ks.New("nanimmixer", "/empty"));
    EXPECT_EXIT(empty->CloneMixer("/clone2"), ::testing::ExitedWithCode(1), "num > 0");
}

TEST_F(BlendTest, EventsBindOnTheTimelinesThatHaveThem)
{
    nMemoryAnimTimeline* quiet = Clip("a", 0, 1.0f);
    nMemoryAnimTimeline* loud = Clip("b", 1, 1.0f);
    // Events have to exist before bindEvents, which binds on timelines that have some and passes
    // over "quiet".
    loud->BeginEvents(1);
    loud->SetEvent(0, 0.05f, 0, "gun");
    std::vector<std::string> heard;
    nRoot* receiver = ks.New("nroot", "/receiver");
    mixer->bindEvents(receiver, [&heard](nCmd* args) {
        // The first two arguments are skipped; the third holds the event's name.
        args->In();
        args->In();
        heard.push_back(args->In()->GetS());
    });
    EXPECT_FALSE(quiet->HasSignalBindings(nAnimTimeline::EventSignal));
    EXPECT_TRUE(loud->HasSignalBindings(nAnimTimeline::EventSignal));
    // Time reaches 0.01, short of the event at 0.05. The next step ends at 0.11 and crosses it
    // once.
    Frame();
    mixer->AddTime(0.1f);
    EXPECT_EQ(heard, (std::vector<std::string>{"gun"}));
    receiver->Release();  // a dead receiver hears nothing more
    // A step of 1.0 takes the looping group, ten keys 0.1 apart, past 0.05 again, so the unchanged
    // count is due to the released receiver and not to the time chosen.
    mixer->AddTime(1.0f);
    EXPECT_EQ(heard.size(), 1u);
}

// The pose of an IK skeleton's joints enters the blend as a timeline.
TEST_F(BlendTest, PoseTimelineSamplesTheSkeletonsJoints)
{
    nIKSkeleton* ik = static_cast<nIKSkeleton*>(ks.New("nikskeleton", "/pre"));
    ik->beginJoints(2, true);
    ik->setJoint(0, -1, vector3(3, 0, 0), RotZ(30), vector3(1, 1, 1));
    ik->setJoint(1, 0, vector3(0, 2, 0), RotZ(60), vector3(2, 2, 2));
    ik->endJoints();
    nPoseAnimTimeline* pose;
    {
        nCwdGuard guard(mixer);
        pose = static_cast<nPoseAnimTimeline*>(ks.New("nposeanimtimeline", "ikfading_ru"));
    }
    pose->BeginBones(2);
    // Bone 0 is switched off, so joint 0 stays at the origin although the skeleton holds (3, 0, 0)
    // for it; only joint 1 takes over the sampled pose.
    pose->SetBoneEnabled(0, false);
    pose->SetIKSkeleton("/pre");
    mixer->AddTimeline("ikfading_ru");
    pose->Play();
    Frame();
    EXPECT_TRUE(pose->IsPlaying());  // loops for ever
    ExpectNear(Joint(0).GetTranslate(), vector3(0, 0, 0));
    ExpectNear(Joint(1).GetTranslate(), vector3(0, 2, 0));
    ExpectNear(Joint(1).GetScale(), vector3(2, 2, 2));
    ExpectSameRotation(Joint(1).GetRotate(), RotZ(60));

    // A relative path is put behind the timeline's own full name and kept unshortened. The first
    // ".." leaves the timeline, the second the mixer.
    pose->SetIKSkeleton("../../pre");
    EXPECT_STREQ(pose->GetIKSkeletonPath(), "/mixer/ikfading_ru/../../pre");
    EXPECT_EXIT(pose->SetIKSkeleton(""), ::testing::ExitedWithCode(1), "IKSkeleton");
}

}  // namespace
