/*
 * Gives each test a kernel whose log goes to a string, plus short helpers for building ODE
 * objects. Creation takes two steps, New for the node and Create for the ODE side, and the space,
 * geom and body helpers do both. Their checks don't stop the test: a failure is recorded and the
 * pointer is returned all the same.
 */
#ifndef ODE_FIXTURE_H
#define ODE_FIXTURE_H
// A fresh kernel with the ODE package for every test, and the log captured.
#include "ode/nodepackage.h"
#include "ode/nopendeworld.h"
#include "ode/nopendebody.h"
#include "ode/nopendespace.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <string>

class CapturingLog : public nLogHandler
{
public:
    void Print(const char* text) override { text_ += text; }
    void Message(const char* text) override { text_ += text; }
    // fatal texts go to stderr, where death tests look
    void Error(const char* text) override { nLogHandler::Print(text); }
    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};

class OdeTest : public ::testing::Test
{
protected:
    OdeTest()
    {
        setenv("ZRV_DIALOGS", "0", 1);
        nodepackage();
        ks.SetLogHandler(&log);
    }
    // The members die after this body runs, log before ks, so the kernel has to let go of the
    // handler first.
    ~OdeTest() override { ks.SetLogHandler(nullptr); }

    template <class T> T* New(const char* cls, const char* path)
    {
        nRoot* obj = ks.New(cls, path);
        EXPECT_NE(obj, nullptr) << path;
        // The cast is unchecked, so T has to match the class named by cls.
        return static_cast<T*>(obj);
    }

    // A world set up as a level's physics space sets it up.
    nOpendeWorld* NewLevelWorld(const char* path)
    {
        nOpendeWorld* world = New<nOpendeWorld>("nopendeworld", path);
        world->SetGravity(vector3(0.0f, -9.81f, 0.0f));
        world->SetQuickStepNumIterations(10);
        // With the limits below, a body falls asleep once its linear and angular speeds stay under
        // 0.03 for 10 steps.
        world->SetAutoDisableFlag(true);
        world->SetAutoDisableLinearThreshold(0.03f);
        world->SetAutoDisableAngularThreshold(0.03f);
        world->SetAutoDisableSteps(10);
        return world;
    }

    nOpendeSpace* NewSpace(const char* cls, const char* path, const char* parent = "none")
    {
        nOpendeSpace* space = New<nOpendeSpace>(cls, path);
        EXPECT_TRUE(space->Create(parent));
        return space;
    }

    template <class T> T* NewGeom(const char* cls, const char* path, const char* space)
    {
        T* geom = New<T>(cls, path);
        EXPECT_TRUE(geom->Create(space));
        return geom;
    }

    // The path has to name a space, as the cast doesn't check it.
    nOpendeSpace* Space(const char* path) { return static_cast<nOpendeSpace*>(ks.Lookup(path)); }
    // A space as ODE passes it to dSpaceCollide2.
    dGeomID SpaceGeom(const char* path) { return reinterpret_cast<dGeomID>(Space(path)->GetId()); }

    nOpendeBody* NewBody(const char* path, const char* world)
    {
        nOpendeBody* body = New<nOpendeBody>("nopendebody", path);
        EXPECT_TRUE(body->Create(world));
        return body;
    }

    nKernelServer ks;
    CapturingLog log;
};

#endif
