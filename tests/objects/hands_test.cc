// The hero's four hands in the demo's Yard: the per-hand timelines and the
// pose skeleton the hero makes, the bone masks, the role keys that activate
// and block hands, the hand keys, aiming by IK and the decision graph.
#include "level_fixture.h"
#include "ZRV_GO_Gun.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Role.h"
#include "ZRV_ZorvanHand.h"
#include "animmixer/nanimeditor.h"
#include "ik/nikskeleton.h"
#include "mesh/nmesh2.h"
#include "scene/nshapenode.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

std::string demoFile(const std::string& name)
{
    std::ifstream in(std::string(ZRV_DEMO_TREE) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int countChildren(nRoot* node)
{
    int n = 0;
    for (nRoot* child = node->GetHead(); child; child = child->GetSucc())
        n++;
    return n;
}

class HandTest : public LevelTest
{
protected:
    ZRV_GO_Hero* hero()
    {
        return static_cast<ZRV_GO_Hero*>(level->getHero());
    }
    // A hero of the demo's prototype whose role block has these characteristic pairs.
    ZRV_GO_Hero* heroWith(const char* name, const std::vector<std::pair<std::string, std::string>>& keys)
    {
        std::string body = demoFile("prototypes/zorvan.n2");
        std::string sets;
        for (const auto& key : keys)
            sets += "call('beginset')\ncall('addparamstring', '" + key.first + "')\ncall('addparamstring', '" +
                    key.second + "')\ncall('endset')\n";
        // into the prototype's own list when it has one
        const std::string role = "call('setparamstring', 'prototype', 'zorvan')\n";
        const std::string open = "call('beginlist', 'characteristic')\n";
        size_t at = body.find(role) + role.size();
        if (body.compare(at, open.size(), open) == 0)
            body.insert(at + open.size(), sets);
        else
            body.insert(at, open + sets + "call('endlist')\n");
        writePrototype(name, body);
        return static_cast<ZRV_GO_Hero*>(place(name, name));
    }
    static bool boneEnabled(ZRV_GO_Hero* h, int track, int bone)
    {
        return h->getAnimEditor()->getTrack(track)->getTimeline()->IsBoneEnabled(bone);
    }
};

TEST_F(HandTest, TheHeroMakesEachHandsTimelinesOnceAndItsPoseSkeleton)
{
    ZRV_GO_Hero* h = hero();
    nAnimMixer* mixer = h->getActorParams()->getAnimMixer();
    for (const char* name : {"idle_lu", "walk_fl_lb", "run_br_rb", "reload_lu", "reload_rb", "reload_lb", "reload_ru",
                             "ikfading_ru"})
        EXPECT_NE(mixer->Find(name), nullptr) << name;
    EXPECT_TRUE(mixer->Find("ikfading_ru")->IsA("nposeanimtimeline"));

    // every call after the first finds its copy; a missing source makes none
    const int children = countChildren(mixer);
    ZRV_GO_Hero::createMemoryTimeline(mixer, "walk", "walk", "lu");
    ZRV_GO_Hero::createMemoryTimeline(mixer, "no_such_clip", "spin", "lu");
    EXPECT_EQ(countChildren(mixer), children);
    EXPECT_EQ(mixer->Find("spin_lu"), nullptr);

    nIKSkeleton* pose = h->getIKSkeletonPre();
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->GetParent(), h);
    EXPECT_EQ(pose->getBonesNumber(), h->getIKSkeleton()->getBonesNumber());
    EXPECT_EQ(pose->getIterationsNumber(), 3);
    EXPECT_EQ(h->getIKSkeleton()->getIterationsNumber(), 3);

    // each hand drives its forearm and hand joints
    const int bones[4][2] = {{8, 9}, {12, 13}, {24, 25}, {28, 29}};
    for (int i = 0; i < 4; i++) {
        const nArray<int>& indices = h->getHand(i).getBoneIndices();
        ASSERT_EQ(indices.Size(), 2) << i;
        EXPECT_EQ(indices[0], bones[i][0]);
        EXPECT_EQ(indices[1], bones[i][1]);
    }
}

TEST_F(HandTest, AnAimingHandIsMaskedOnTheHerosHandTracksOnly)
{
    ZRV_GO_Hero* h = hero();
    h->enableHandBones(ZRV_ZorvanHand::LB, true);
    for (int track : {19, 23, 26, 33, 36})
        EXPECT_FALSE(boneEnabled(h, track, 24)) << track;
    for (int track : {0, 9, 18})
        EXPECT_TRUE(boneEnabled(h, track, 24)) << track;
    EXPECT_TRUE(boneEnabled(h, 23, 12));  // another hand's bone
    h->enableHandBones(ZRV_ZorvanHand::LB, false);
    EXPECT_TRUE(boneEnabled(h, 23, 24));
}

// "active" and "block" are bit masks over the hands; without "active" only
// the right upper hand is active.
TEST_F(HandTest, RoleKeysActivateAndBlockHands)
{
    EXPECT_EQ(hero()->getHandMask(false), 2);
    EXPECT_EQ(hero()->getHandMask(true), 0);
    struct Case { const char* name; std::vector<std::pair<std::string, std::string>> keys; int active; int blocked; };
    const Case cases[] = {
        {"h5", {{"active", "5"}}, 5, 0},
        {"h0", {{"active", "0"}, {"block", "10"}}, 0, 10},
        {"hx", {{"active", "x"}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZRV_GO_Hero* h = heroWith(c.name, c.keys);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->getHandMask(false), c.active);
        EXPECT_EQ(h->getHandMask(true), c.blocked);
    }
}

// The saved role block keeps the hand masks, and a hero made from it takes them back.
TEST_F(HandTest, ASavedHeroKeepsItsActiveAndBlockedHands)
{
    ZRV_GO_Hero* h = hero();
    h->getHand(ZRV_ZorvanHand::LU).activate();
    h->getHand(ZRV_ZorvanHand::RB).setBlocked(true);
    nCwdGuard guard(nKernelServer::Instance()->New("nroot", "/test_saved"));
    ZRV_PRM_Creator* creator = h->createCreator();
    ASSERT_NE(creator, nullptr);
    auto* role = static_cast<ZRV_PRM_Role*>(creator->Find("role"));
    ASSERT_NE(role, nullptr);
    ASSERT_TRUE(role->init());
    ASSERT_NE(role->findProperty(ZRV_DT_String("active")), nullptr);
    EXPECT_STREQ(role->findProperty(ZRV_DT_String("active"))->Get(), "3");
    EXPECT_STREQ(role->findProperty(ZRV_DT_String("block"))->Get(), "8");

    ZRV_GO_Hero* again = heroWith("again", {{"active", "3"}, {"block", "8"}});
    EXPECT_EQ(again->getHandMask(false), 3);
    EXPECT_EQ(again->getHandMask(true), 8);
}

class HandKeysTest : public HandTest
{
protected:
    void SetUp() override
    {
        // the feed counts the Yard's 25 load screen frames too
        std::string feed;
        for (const char* line : {"2 key 3 down", "3 key 3 up", "5 key m down", "6 key 2 down", "7 key 2 up",
                                 "8 key m up", "10 key h down", "11 key h up", "13 key 4 down", "14 key 4 up",
                                 "16 key h down", "17 key h up"})
            feed += std::to_string(25 + std::atoi(line)) + std::strchr(line, ' ') + "\n";
        home.write("feed.txt", feed);
        setenv("ZRV_INPUT", (home.path() + "/feed.txt").c_str(), 1);
        HandTest::SetUp();
        ASSERT_TRUE(lua("local input = lookup('/sys/servers/input') input:beginmap() "
                        "input:map('keyb0:2.pressed', 'hand2') input:map('keyb0:3.pressed', 'hand3') "
                        "input:map('keyb0:4.pressed', 'hand4') input:map('keyb0:m.down', 'hmulti') "
                        "input:map('keyb0:h.pressed', 'hnext') input:endmap()"));
    }
    void TearDown() override
    {
        HandTest::TearDown();
        unsetenv("ZRV_INPUT");
    }
};

TEST_F(HandKeysTest, HandKeysChooseOneHandOrAddHands)
{
    ZRV_GO_Hero* h = hero();
    const int frame_of_key[] = {4, 9, 12, 15, 18};
    const int mask_after[] = {
        1 << 2,               // "hand3": the third hand alone
        (1 << 2) | (1 << 1),  // "hmulti" with "hand2" adds the second
        (1 << 2) | (1 << 1),  // "hnext" with two hands active does nothing
        1 << 3,               // "hand4"
        1 << 0,               // "hnext" after the last hand comes the first
    };
    int done = 0;
    for (int i = 0; i < 5; i++) {
        frames(frame_of_key[i] - done);
        done = frame_of_key[i];
        EXPECT_EQ(h->getHandMask(false), mask_after[i]) << "step " << i;
    }
}

TEST_F(HandTest, AnActiveHandWithAGunBlendsIntoItsAimAndPointsItsArmAtTheAimPoint)
{
    ZRV_GO_Hero* h = hero();
    writePrototype("pistol", "new('zrvprmgun', 'gun')\nsel('gun')\ncall('setparamfloat', 'rate', 2)\nsel('..')\n");
    ZRV_GO_GameObject* gun = place("pistol_ru", "pistol");
    ZRV_ZorvanHand& ru = h->getHand(ZRV_ZorvanHand::RU);
    ASSERT_TRUE(ru.isActive());
    h->holdObject(*ru.getHolder(), gun);
    EXPECT_EQ(ru.getGun(), gun);

    // a point 6 m ahead and a little to the right, at shoulder height
    const matrix44& world = h->getTransformation();
    const vector3 local_target(6.0f, 0.4f, 1.0f);
    h->setTarget(nullptr, world.transform_coord(local_target));
    frames(1);
    EXPECT_EQ(ru.getAimingState(), ZRV_ZorvanHand::AIM_BLENDING_IN);
    for (int i = 0; i < 60 && ru.getAimingState() != ZRV_ZorvanHand::AIM_ON; i++)
        frames(1);
    ASSERT_EQ(ru.getAimingState(), ZRV_ZorvanHand::AIM_ON);
    h->setTarget(nullptr, h->getTransformation().transform_coord(local_target));
    frames(5);

    const vector3 shoulder = ru.getShoulder();
    const vector3 hand = h->getAnimMixer()->GetCharSkeleton().GetJointAt(13).GetMatrix().pos_component();
    vector3 arm = hand - shoulder, wanted = h->getLocalAimPoint() - shoulder;
    arm.norm();
    wanted.norm();
    EXPECT_GT(dot(arm, wanted), std::cos(0.15f));

    // switched off, the arm blends out through its pose track and rests
    ru.setAiming(false);
    EXPECT_EQ(ru.getAimingState(), ZRV_ZorvanHand::AIM_BLENDING_OUT);
    frames(30);
    EXPECT_EQ(ru.getAimingState(), ZRV_ZorvanHand::AIM_OFF);
}

// The walks come 0.2 s apart; a hand without a shooting gun stays among the
// strike states and rests while nothing is in reach.
TEST_F(HandTest, AnAutonomousHandWithoutAShootingGunRestsUntilSomethingIsInReach)
{
    ZRV_ZorvanHand& lb = hero()->getHand(ZRV_ZorvanHand::LB);
    ASSERT_FALSE(lb.isActive());
    // hands move while the hero is seen, from its first drawn frame on
    frames(1);
    // a reset walks from the start in the very next decide step
    lb.resetAim();
    frames(1);
    EXPECT_EQ(lb.getGraphCursor().currentIndex, 22);
    frames(5);
    EXPECT_EQ(lb.getGraphCursor().currentIndex, 22);
    frames(10);
    EXPECT_EQ(lb.getGraphCursor().currentIndex, 23);
    EXPECT_EQ(lb.getDecision(), ZRV_ZorvanHand::D_REST);
    EXPECT_GE(lb.getDecisionDuration(), 4.0f);
    EXPECT_LE(lb.getDecisionDuration(), 8.0f);
    EXPECT_EQ(lb.getAimingState(), ZRV_ZorvanHand::AIM_OFF);
}

}  // namespace

namespace {

// A loose gun within 8 m of the hero gets a marker, one farther away none.
TEST_F(HandTest, TheScanMarksLooseGunsNearby)
{
    ZRV_GO_Hero* h = hero();
    const vector3 at = h->getPosition();
    ZRV_GO_GameObject* near = place("gun_near", "guns/hammer");
    near->setTranslation(at + vector3(0.0f, -0.8f, 5.0f));
    near->pushTransformToAgents();
    ZRV_GO_GameObject* far = place("gun_far", "guns/flamer");
    far->setTranslation(at + vector3(0.0f, -0.8f, -9.0f));
    far->pushTransformToAgents();
    frames(15);
    bool near_marked = false, far_marked = false;
    for (int i = 0; i < h->getPickupMarkersNumber(); i++) {
        near_marked = near_marked || h->getPickupMarker(i) == near;
        far_marked = far_marked || h->getPickupMarker(i) == far;
    }
    EXPECT_TRUE(near_marked);
    EXPECT_FALSE(far_marked);
    // drawn outside any visual agent, so the model comes with its mesh loaded
    auto* shape = static_cast<nShapeNode*>(h->getActorParams()->getModel()->Find("marker"));
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetMeshObject(), nullptr);
    EXPECT_TRUE(shape->GetMeshObject()->IsLoaded());
}

}  // namespace
