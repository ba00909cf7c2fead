#ifndef CLASSES_TEST_SUPPORT_H
#define CLASSES_TEST_SUPPORT_H
// A kernel with the game package, stand-ins for the block, level and agent
// classes of later areas, and a helper that runs script commands by name.
#include "gameClassPackage.h"
#include "gui/nguipackage.h"
#include "ZRV_Agent.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_LevelBase.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_MultiObject.h"
#include "ZRV_PRM_Prototype.h"
#include "file/nfilepackage.h"
#include "gui/nguipackage.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/nluapackage.h"
#include "script/nscriptpackage.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A visual block whose sub-objects are the strings of its "state" list and
// which is a multi-object when "multiobject" is true.
class TestVisual : public ZRV_PRM_Parameters, public ZRV_PRM_MultiObject
{
public:
    bool isMultiObject() const override { return isParam(P_MULTIOBJECT) && getParam(P_MULTIOBJECT).getBool(); }
    void resetCursor() override { cursor = 0; }
    ZRV_DT_String getCurrentName() const override { return getParam(P_STATE).getList()[cursor].getString(); }
    bool nextSceneNode() override
    {
        if (cursor + 1 >= getParam(P_STATE).getList().Size())
            return false;
        cursor++;
        return true;
    }
    int cursor = 0;
};

// A level with a scene node that records the objects put on its update list.
class TestLevel : public ZRV_LevelBase
{
public:
    nRoot* getSceneNode() override
    {
        nRoot* scene = Find("scene");
        if (!scene) {
            nCwdGuard guard(this);
            scene = nKernelServer::Instance()->New("nroot", "scene");
        }
        return scene;
    }
    void addUpdatedObject(ZRV_GO_GameObject* ptr_go) override { updated.push_back(ptr_go); }
    ZRV_DT_String getSafeName(const ZRV_DT_String& base) override
    {
        ZRV_DT_String name;
        name.Format("%s(auto%i)", base.Get(), safeNames++);
        return name;
    }
    std::vector<ZRV_GO_GameObject*> updated;
    int safeNames = 0;
};

// An agent that counts its synchronisations and stores a script block.
class TestAgent : public ZRV_Agent
{
public:
    void synchronize() override { synchronized++; }
    bool storeState() override
    {
        if (!storeResult)
            return false;
        if (storeBlock) {
            nRoot* block = nKernelServer::Instance()->New("zrvprmscript", "script");
            static_cast<ZRV_PRM_Parameters*>(block)->setParam(ZRV_PRM_Parameters::P_STATE, ZRV_DT_Parameter(7));
        }
        return true;
    }
    bool hasCollided() const override { return collided; }
    void triggerContactSound(bool c) override { contactSounds.push_back(c); }

    int synchronized = 0;
    bool storeResult = true;
    bool storeBlock = false;
    bool collided = false;
    std::vector<bool> contactSounds;
};

template <class T> bool test_class_init(nClass* cl, nKernelServer* ks, const char* proper, const char* super)
{
    cl->SetProperName(proper);
    cl->SetInstanceSize(sizeof(T));
    ks->AddClass(super, cl);
    initEmptyCommands(cl);
    return true;
}

// Registers a stand-in only while the real class is missing.
template <class T> void addTestModule(nKernelServer& ks, const char* module, const char* proper, const char* super)
{
    if (ks.FindClass(module))
        return;
    static std::string s_proper, s_super;
    struct Names { static bool init(nClass* cl, nKernelServer* k) { return test_class_init<T>(cl, k, s_proper.c_str(), s_super.c_str()); } };
    s_proper = proper;
    s_super = super;
    ks.AddModule(module, Names::init, n_new_object<T>);
}

class ClassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("ZRV_DIALOGS", "0", 1);
        nfilepackage();
        nscriptpackage();
        nluapackage();
        nguipackage();
        registerGameClasses();
        addStandIns();
        static const char* const blocks[] = {"zrvprmcollision", "zrvprmbody", "zrvprmsound", "zrvprmactor",
                                             "zrvprmrole", "zrvprmintelligence", "zrvprmscript", "zrvprmcamera",
                                             "zrvprmgun", "zrvprmprojectile", "zrvprmexplosion", "zrvprmlight",
                                             "zrvprmgate", "zrvprmtrigger"};
        addTestModule<TestVisual>(ks, "zrvprmvisual", "TestVisual", "zrvprmparameters");
        for (const char* module : blocks)
            addTestModule<ZRV_PRM_Parameters>(ks, module, module, "zrvprmparameters");
        static const char* const objects[] = {"zrvgoactor", "zrvgohero", "zrvgogun", "zrvgoprojectile",
                                              "zrvgoexplosion", "zrvgocamera", "zrvgolight", "zrvgogate", "zrvgotrigger"};
        for (const char* module : objects)
            addTestModule<ZRV_GO_GameObject>(ks, module, module, "zrvgogameobject");
        addTestModule<TestLevel>(ks, "testlevel", "TestLevel", "nroot");
        addTestModule<TestAgent>(ks, "testagent", "TestAgent", "zrvagent");
    }

    // Registers a fixture's own stand-ins before the defaults.
    virtual void addStandIns() {}
    // All of the game's classes; a fixture on stand-ins registers only the composite core.
    virtual void registerGameClasses() { gameClassPackage(); }

    // The block, creator and game-object base classes, so that every other
    // block and game-object class can be a stand-in.
    void registerCompositeCore()
    {
        ks.AddModule("zrvprmparameters", zrvprmparameters_init, n_new_object<ZRV_PRM_Parameters>);
        ks.AddModule("zrvprmcomposite", zrvprmcomposite_init, n_new_object<ZRV_PRM_Composite>);
        ks.AddModule("zrvprmprototype", zrvprmprototype_init, n_new_object<ZRV_PRM_Prototype>);
        ks.AddModule("zrvprmcreator", zrvprmcreator_init, n_new_object<ZRV_PRM_Creator>);
        ks.AddModule("zrvgogameobject", zrvgogameobject_init, n_new_object<ZRV_GO_GameObject>);
        ks.AddModule("zrvagent", zrvagent_init, n_new_object<ZRV_Agent>);
    }

    template <class T> T* make(const char* module, const char* path) { return static_cast<T*>(ks.NewNoFail(module, path)); }
    ZRV_PRM_Parameters* block(const char* module, const char* path) { return make<ZRV_PRM_Parameters>(module, path); }

    nKernelServer ks;
};

// Runs a script command by name, as a script or an object file would.
class Call
{
public:
    Call(nRoot* obj, const char* name) : object(obj)
    {
        const nCmdProto* proto = obj->GetClass()->FindCmdByName(name);
        if (!proto)
            ADD_FAILURE() << "no command " << name;
        cmd = std::make_unique<nCmd>(proto);
    }
    Call& i(int v) { cmd->In()->SetI(v); return *this; }
    Call& f(float v) { cmd->In()->SetF(v); return *this; }
    Call& s(const char* v) { cmd->In()->SetS(v); return *this; }
    Call& b(bool v) { cmd->In()->SetB(v); return *this; }
    Call& run()
    {
        EXPECT_TRUE(object->Dispatch(cmd.get()));
        return *this;
    }
    nArg* out(int index) { return cmd->GetOutArg(index); }

private:
    nRoot* object;
    std::unique_ptr<nCmd> cmd;
};

#endif
