/*
 * Creates wrapper objects by module name through the kernel server and compares their class
 * ancestry, then drives ODE's message and error paths to see both end in the log. A message
 * returns to the caller; an error ends the process.
 */
#include "ode_fixture.h"
#include "ode/nopendeplanegeom.h"

TEST_F(OdeTest, PackageRegistersTheWrapperClasses)
{
    const char* modules[] = {"nopendeserver", "nopendeworld", "nopendebody", "nopendesimplespace",
                             "nopendehashspace", "nopendespheregeom", "nopendeboxgeom",
                             "nopendecapsulegeom", "nopendetrimeshgeom", "nopendeplanegeom",
                             "nopendetransformgeom", "nopendepickserver"};
    for (const char* module : modules) {
        nRoot* obj = ks.New(module, (std::string("/objs/") + module).c_str());
        ASSERT_NE(obj, nullptr) << module;
        EXPECT_TRUE(obj->IsA("nroot")) << module;
    }
    // The loop only proves descent from nroot, so the intermediate base classes are checked here.
    EXPECT_TRUE(ks.FindClass("nopendeboxgeom")->IsA("nopendegeom"));
    EXPECT_TRUE(ks.FindClass("nopendehashspace")->IsA("nopendespace"));
    EXPECT_STREQ(ks.FindClass("nopendetransformgeom")->GetProperName(), "nOpendeTransformGeom");
}

TEST_F(OdeTest, OdeMessagesReachTheLog)
{
    dMessage(7, "hello %s", "world");
    EXPECT_EQ(log.Text(), "ODE 7: hello world\n");
}

using OdeDeathTest = OdeTest;

TEST_F(OdeDeathTest, OdeErrorsStopTheProgramThroughTheLog)
{
    // A plane has no position in ODE, so the raw call below must fail. EXPECT_EXIT runs it in a
    // child process, which keeps the exit from ending the test run.
    auto* plane = NewGeom<nOpendePlaneGeom>("nopendeplanegeom", "/p", "none");
    // a direct ODE call that ODE itself refuses
    EXPECT_EXIT(dGeomSetPosition(plane->GetId(), 0, 1, 0), ::testing::ExitedWithCode(1),
                "ODE 2: geom must be placeable");
}
