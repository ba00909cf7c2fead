// Builds, saves and loads a level's worth of creators, each with a few
// parameter blocks, and prints the time of each step.
#include "gameClassPackage.h"
#include "ZRV_PRM_Creator.h"
#include "file/nfilepackage.h"
#include "gui/nguipackage.h"
#include "kernel/nkernelserver.h"
#include "script/nluapackage.h"
#include "script/nscriptpackage.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

typedef ZRV_DT_Parameter P;
typedef ZRV_PRM_Parameters B;

static const int CREATORS = 10000;

static double msSince(std::chrono::steady_clock::time_point start)
{
    // A double-based duration keeps fractions of a millisecond.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A creator as a level file holds it: placement, prototype and two override blocks.
static void buildCreator(nKernelServer& ks, int i)
{
    const nString name = nString::Printf("crate%d", i);
    // The name is relative, so the node is created below the current directory, which main() sets
    // to /bench/creators.
    B* creator = static_cast<B*>(ks.NewNoFail("zrvprmcreator", name.Get()));
    // Creator 250 lands at x 250 and z 25, as 250 % 100 is 50 and half of that is 25.
    creator->setParam(B::P_POSITION, P(vector3(float(i), 0.0f, float(i % 100) * 0.5f)));
    // Sine and cosine of 22.5 degrees: a turn of 45 degrees about y.
    creator->setParam(B::P_ROTATIONQUATERNION, P(vector4(0.0f, 0.38268343f, 0.0f, 0.92387953f)));
    creator->setParam(B::P_PROTOTYPE, P("prototypes:props/crate.n2"));
    // Makes the creator the current directory, so that "body" and "actor" become its children; the
    // guard ends with the function, and the next creator is again a sibling.
    nCwdGuard guard(creator);
    B* body = static_cast<B*>(ks.NewNoFail("zrvprmparameters", "body"));
    body->setParam(B::P_MASS, P(12.5f));
    body->setParam(B::P_LINEARVELOCITY, P(vector3(0.0f, 1.0f, 0.0f)));
    B* actor = static_cast<B*>(ks.NewNoFail("zrvprmparameters", "actor"));
    // The list holds one set of two strings, so the set has to be closed before the list.
    actor->beginList(B::P_GAMEOBJECT);
    actor->beginSet();
    actor->addParam(P("gun"));
    actor->addParam(P(name.Get()));
    actor->endSet();
    actor->endList();
    actor->setParam(B::P_ACT, P(true));
}

int main()
{
    nKernelServer ks;
    // The packages register their classes first, since the nodes below are created by class name.
    nfilepackage();
    nscriptpackage();
    nluapackage();
    nguipackage();
    gameClassPackage();
    ks.NewNoFail("nluaserver", "/sys/servers/script");
    // A writable array, because mkdtemp() replaces the X characters in place.
    char dir[] = "/tmp/zrvbenchXXXXXX";
    if (!mkdtemp(dir)) {
        perror("mkdtemp");
        return 1;
    }
    const std::string file = std::string(dir) + "/creators.n2";

    auto start = std::chrono::steady_clock::now();
    nRoot* creators = ks.NewNoFail("nroot", "/bench/creators");
    {
        // The inner block ends the guard before the time is taken and the tree is saved.
        nCwdGuard guard(creators);
        for (int i = 0; i < CREATORS; i++)
            buildCreator(ks, i);
    }
    printf("build_%d_creators: %.1f ms\n", CREATORS, msSince(start));

    start = std::chrono::steady_clock::now();
    if (!creators->SaveAs(file.c_str())) {
        fprintf(stderr, "save failed\n");
        return 1;
    }
    printf("save_%d_creators: %.1f ms\n", CREATORS, msSince(start));

    start = std::chrono::steady_clock::now();
    nRoot* loaded = ks.LoadAs(file.c_str(), "/bench/loaded");
    // Taken before the check, so that only the load is measured.
    const double load_ms = msSince(start);
    // Counts direct children only: the creators, not the blocks inside them.
    if (!loaded || loaded->GetNumChildren() != CREATORS) {
        fprintf(stderr, "load failed\n");
        return 1;
    }
    // The file goes first, as rmdir() removes only an empty directory.
    unlink(file.c_str());
    rmdir(dir);
    printf("load_%d_creators: %.1f ms\n", CREATORS, load_ms);
    return 0;
}
