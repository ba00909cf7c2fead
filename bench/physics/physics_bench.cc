// 500 boxes and balls falling into a pile on the ground, 10 simulated
// seconds: once through a level's physics space and the physics server
// (fixed steps, the space's sleep bookkeeping, poses handed to the game
// objects), once with the same bodies stepped by ODE directly, in turn step
// by step. Prints both CPU times and their ratio.
#include "gameClassPackage.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_PRM_Prototype.h"
#include "gui/nguipackage.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "ode/nodepackage.h"
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Drops one list of bodies into two scenes and times each step of both. RawScene owns an ODE world
// and does collision, damping and stepping itself; SpaceScene builds prototypes and game objects
// and leaves the stepping to the server. RunBoth creates both scenes, steps them alternately and
// destroys them on return, which must happen before the next run because SpaceScene uses the same
// object paths each time. The comparison holds only while sizes, masses and step length agree on
// both sides.
const int BODIES = 500;
const int STEPS = 625;  // 10 s of 0.016 s steps
const float STEP = 0.016f;

// Swallows what the kernel logs through these two calls, so that messages neither mix with the
// results nor add output time to the measurement.
class QuietLog : public nLogHandler
{
public:
    void Print(const char*) override {}
    void Message(const char*) override {}
};

double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Drop
{
    vector3 position;
    // A unit cube if true, otherwise a ball of radius 0.5.
    bool box;
};

// Ten by ten columns of five, jittered so that the columns topple.
std::vector<Drop> Drops()
{
    // The fixed seed makes the pile the same in every run of the program.
    std::mt19937 random(4711);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    std::vector<Drop> drops;
    for (int i = 0; i < BODIES; i++) {
        // Body 237 falls in column 37 and layer 2: before jitter x is 7 * 1.2 = 8.4, z is 3 * 1.2
        // = 3.6 and y is 1 + 2 * 1.5 = 4. Since i and i % 100 are both even or both odd, a column
        // holds either only boxes or only balls.
        const int column = i % 100, layer = i / 100;
        drops.push_back({vector3(float(column % 10) * 1.2f + jitter(random), 1.0f + float(layer) * 1.5f,
                                 float(column / 10) * 1.2f + jitter(random)),
                         i % 2 == 0});
    }
    return drops;
}

// ---- ODE directly ----

class RawScene
{
public:
    explicit RawScene(const std::vector<Drop>& drops)
    {
        world = dWorldCreate();
        dWorldSetGravity(world, 0, -9.81, 0);
        dWorldSetQuickStepNumIterations(world, 10);
        // ODE copies the auto-disable settings into a body when it is created, so they have to be
        // set before the loop that creates the bodies.
        dWorldSetAutoDisableFlag(world, 1);
        dWorldSetAutoDisableLinearThreshold(world, 0.03);
        dWorldSetAutoDisableAngularThreshold(world, 0.03);
        // A body falls asleep after 10 steps in a row below both thresholds, 0.16 s here. The time
        // of 0 adds no further condition, and the single sample means the current velocity is
        // tested, not an average.
        dWorldSetAutoDisableSteps(world, 10);
        dWorldSetAutoDisableAverageSamplesCount(world, 1);
        dWorldSetAutoDisableTime(world, 0);
        space = dSimpleSpaceCreate(nullptr);
        contacts = dJointGroupCreate(0);
        // The ground is the plane y = 0 facing up. It has no body, so it never moves, and geoms
        // holds one entry more than bodies.
        geoms.push_back(dCreatePlane(space, 0, 1, 0, 0));
        for (const Drop& drop : drops) {
            dBodyID body = dBodyCreate(world);
            dMass mass;
            if (drop.box)
                dMassSetBoxTotal(&mass, 20, 1, 1, 1);
            else
                dMassSetSphereTotal(&mass, 20, 0.5);
            dBodySetMass(body, &mass);
            dBodySetPosition(body, drop.position.x, drop.position.y, drop.position.z);
            dGeomID geom = drop.box ? dCreateBox(space, 1, 1, 1) : dCreateSphere(space, 0.5);
            // Ties the shape to the body, so that collision follows its movement.
            dGeomSetBody(geom, body);
            bodies.push_back(body);
            geoms.push_back(geom);
        }
    }
    ~RawScene()
    {
        // The shapes leave the space before it is destroyed, as a space would otherwise destroy
        // those still in it and they would be freed twice. The bodies have no loop of their own:
        // dWorldDestroy takes them along.
        for (dGeomID geom : geoms)
            dGeomDestroy(geom);
        dJointGroupDestroy(contacts);
        dSpaceDestroy(space);
        dWorldDestroy(world);
    }

    void Step()
    {
        // Contact joints are valid for one step only. Without this, joints from earlier steps
        // would pile up and hold bodies at contacts they have already left.
        dJointGroupEmpty(contacts);
        dSpaceCollide(space, this, NearCallback);
        // the damping the physics space gives plain bodies
        for (dBodyID body : bodies) {
            if (!dBodyIsEnabled(body))
                continue;
            const dReal* v = dBodyGetLinearVel(body);
            const dReal* w = dBodyGetAngularVel(body);
            // The drag grows with velocity. At 5 m/s the force is -50, which slows a mass of 20 by
            // 2.5 m/s² and takes 0.04 m/s off in one step, or 0.8 percent.
            dBodyAddForce(body, -10 * v[0], -10 * v[1], -10 * v[2]);
            dBodyAddTorque(body, -10 * w[0], -10 * w[1], -10 * w[2]);
        }
        dWorldQuickStep(world, STEP);
    }

    int Asleep() const
    {
        int asleep = 0;
        for (dBodyID body : bodies)
            asleep += dBodyIsEnabled(body) ? 0 : 1;
        return asleep;
    }

private:
    static void NearCallback(void* data, dGeomID o1, dGeomID o2)
    {
        RawScene* scene = static_cast<RawScene*>(data);
        dBodyID b1 = dGeomGetBody(o1), b2 = dGeomGetBody(o2);
        // A pair needs at least one body that is awake. Two sleepers, or a sleeper on the ground,
        // get no contacts and cost little; the ground's body is null, which the test allows for.
        if (!(b1 && dBodyIsEnabled(b1)) && !(b2 && dBodyIsEnabled(b2)))
            return;
        dContact contact[4] = {};
        // dCollide fills only the geom part of each contact, so the stride is the size of the
        // whole dContact. At most four points are kept per pair.
        const int n = dCollide(o1, o2, 4, &contact[0].geom, sizeof(dContact));
        for (int i = 0; i < n; i++) {
            // The approximation flags make the friction limit mu times the normal force. Without
            // them ODE takes mu as a fixed force limit.
            contact[i].surface.mode = dContactApprox1_1 | dContactApprox1_2;
            contact[i].surface.mu = 0.75;
            // A null body attaches the joint to the static world, which is how the ground holds
            // bodies up. The joint goes into the group that the next Step empties.
            dJointAttach(dJointCreateContact(scene->world, scene->contacts, &contact[i]), b1, b2);
        }
    }

    dWorldID world;
    dSpaceID space;
    dJointGroupID contacts;
    std::vector<dBodyID> bodies;
    std::vector<dGeomID> geoms;
};

// ---- through the physics space ----

class SpaceScene
{
public:
    SpaceScene(nKernelServer& ks, const std::vector<Drop>& drops) : ks(ks)
    {
        server = static_cast<ZRV_PHY_Server*>(ks.NewNoFail("zrvphyserver", "/sys/servers/phy"));
        server->open();
        level = ks.NewNoFail("nroot", "/levels/bench");
        space = static_cast<ZRV_PHY_Space*>(ks.NewNoFail("zrvphyspace", "/levels/bench/physics"));
        space->open();
        space->activate();
        scene = ks.NewNoFail("nroot", "/run/bench/scene");
        ZRV_PRM_Prototype* box = NewPrototype("box", "box", true);
        ZRV_PRM_Prototype* ball = NewPrototype("ball", "sphere", true);
        // The ground has a collision shape but no body, like the plane in RawScene.
        Add(NewPrototype("ground", "plane", false), "ground", vector3());
        for (size_t i = 0; i < drops.size(); i++)
            Add(drops[i].box ? box : ball, nString::Printf("body%zu", i).Get(), drops[i].position);
    }
    // Everything goes, so that the next run can make the same objects again.
    ~SpaceScene()
    {
        // The game objects go before the space and the prototypes they were added with, and the
        // server goes last.
        scene->Release();
        space->Release();
        level->Release();
        for (nRoot* prototype : prototypes)
            prototype->Release();
        server->Release();
    }

    void Frame() { server->trigger(space, STEP); }

    int Asleep() const
    {
        int asleep = 0;
        // The casts rely on Add being the only thing that puts children under this node. The
        // ground is among them, and hasBody() keeps it out of the count.
        for (nRoot* child = scene->GetHead(); child; child = child->GetSucc()) {
            auto* agent = static_cast<ZRV_PHY_Agent*>(static_cast<ZRV_GO_GameObject*>(child)->getPhysicalAgent());
            asleep += agent->hasBody() && !agent->isBodyEnabled() ? 1 : 0;
        }
        return asleep;
    }

private:
    ZRV_PRM_Prototype* NewPrototype(const char* name, const char* type, bool body)
    {
        auto* prototype = static_cast<ZRV_PRM_Prototype*>(
            ks.NewNoFail("zrvprmprototype", nString::Printf("/resources/prototypes/%s", name).Get()));
        prototypes.push_back(prototype);
        // The relative names below are created under the prototype while the guard lives.
        nCwdGuard guard(prototype);
        auto* collision = static_cast<ZRV_PRM_Parameters*>(ks.NewNoFail("zrvprmcollision", "collision"));
        collision->setParam(ZRV_PRM_Parameters::P_TYPE, ZRV_DT_Parameter(type));
        // Every shape gets the radius; for the ball it matches the 0.5 used in RawScene.
        collision->setParam(ZRV_PRM_Parameters::P_RADIUS, ZRV_DT_Parameter(0.5f));
        if (body) {
            auto* params = static_cast<ZRV_PRM_Parameters*>(ks.NewNoFail("zrvprmbody", "body"));
            params->setParam(ZRV_PRM_Parameters::P_TYPE, ZRV_DT_Parameter(type));
            params->setParam(ZRV_PRM_Parameters::P_MASS, ZRV_DT_Parameter(20.0f));
            params->setParam(ZRV_PRM_Parameters::P_RADIUS, ZRV_DT_Parameter(0.5f));
            // falling from the start
            params->setParam(ZRV_PRM_Parameters::P_LINEARVELOCITY, ZRV_DT_Parameter(vector3()));
        }
        // Called once the collision and body parameters are in place.
        prototype->init();
        return prototype;
    }

    void Add(ZRV_PRM_Prototype* prototype, const char* name, const vector3& position)
    {
        // Puts the new object under the scene node, where Asleep and the destructor look for it.
        nCwdGuard guard(scene);
        auto* object = static_cast<ZRV_GO_GameObject*>(ks.NewNoFail("zrvgogameobject", name));
        object->setTranslation(position);
        space->addGameObject(object, prototype);
    }

    nKernelServer& ks;
    ZRV_PHY_Server* server;
    nRoot* level;
    ZRV_PHY_Space* space;
    nRoot* scene;
    // Kept so that the destructor can release them; game objects are reached through scene
    // instead.
    std::vector<nRoot*> prototypes;
};

// Per-step CPU times of one run of both scenes, and their bodies asleep at the end.
struct Run
{
    // Indexed by step, in seconds. The first entry of space is close to zero, since no frame runs
    // in step 0.
    std::vector<double> raw, space;
    int rawAsleep = 0, spaceAsleep = 0;
};

Run RunBoth(nKernelServer& ks, const std::vector<Drop>& drops)
{
    Run run;
    RawScene raw(drops);
    SpaceScene space(ks, drops);
    // in turn, step by step, so that the machine's load falls on both;
    // the space's first frame makes two steps. ODE's quick step shuffles
    // constraints from one global random stream: both worlds get the same
    // numbers, so that their piles stay alike and every run is the same.
    for (int step = 0; step < STEPS; step++) {
        dRandSetSeed(step);
        const double t0 = CpuSeconds();
        raw.Step();
        const double t1 = CpuSeconds();
        dRandSetSeed(step);
        // Skipping step 0 evens out the count: 624 frames, the first of which makes two steps,
        // come to the same 625 steps as the direct run. The entry for step 1 therefore covers two
        // steps.
        if (step > 0)
            space.Frame();
        const double t2 = CpuSeconds();
        run.raw.push_back(t1 - t0);
        run.space.push_back(t2 - t1);
    }
    run.rawAsleep = raw.Asleep();
    run.spaceAsleep = space.Asleep();
    return run;
}

}  // namespace

int main()
{
    nKernelServer ks;
    QuietLog log;
    ks.SetLogHandler(&log);
    nodepackage();
    nguipackage();
    gameClassPackage();

    // the same simulation three times; each step counts with its fastest run
    const std::vector<Drop> drops = Drops();
    Run best = RunBoth(ks, drops);
    for (int repeat = 1; repeat < 3; repeat++) {
        const Run run = RunBoth(ks, drops);
        // Step k does the same work in every run, so its smallest time is the one least disturbed
        // by other load: 2.1, 1.8 and 2.4 ms count as 1.8. This holds only while the runs stay
        // deterministic.
        for (int step = 0; step < STEPS; step++) {
            best.raw[step] = std::min(best.raw[step], run.raw[step]);
            best.space[step] = std::min(best.space[step], run.space[step]);
        }
    }
    const double raw_seconds = std::accumulate(best.raw.begin(), best.raw.end(), 0.0);
    const double space_seconds = std::accumulate(best.space.begin(), best.space.end(), 0.0);
    // log is declared after the kernel and so is destroyed before it; detaching it here keeps the
    // kernel from using a dead handler.
    ks.SetLogHandler(nullptr);
    printf("%d bodies, %d steps of %.3f s, fastest of 3 runs per step\n", BODIES, STEPS, double(STEP));
    printf("ode directly: %.3f s, %d bodies asleep at the end\n", raw_seconds, best.rawAsleep);
    printf("physics space: %.3f s, %d bodies asleep at the end\n", space_seconds, best.spaceAsleep);
    // Above 1 the physics space costs more CPU time than stepping ODE directly.
    printf("space_vs_ode: %.3f x\n", space_seconds / raw_seconds);
    return 0;
}
