/*
 * Follows signals from their declaration in a class to delivery through EmitSignal. The fixture
 * gives each test a fresh kernel with both classes registered and one emitter object. Receivers
 * are lambdas that record calls in locals of the test, which can be checked right after EmitSignal
 * because delivery is synchronous.
 */
#include "kernel_test_classes.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const nFourCC EVNT = MAKE_FOURCC('E', 'V', 'N', 'T');

bool emitter_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("nroot", cl);
    // "iis" lists the argument types, two ints and a string, and EmitSignal calls must pass them
    // in that order.
    cl->AddSignal("Event", EVNT, "iis");
    return true;
}

}  // namespace

class SignalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ks.AddModule("testcounter", testcounter_init, n_new_object<TestCounter>);
        ks.AddModule("emitter", emitter_init, n_new_object<nRoot>);
        emitter = ks.New("emitter", "/emitter");
    }
    nKernelServer ks;
    nRoot* emitter = nullptr;
};

TEST_F(SignalTest, PrototypeIsBuiltFromTheName)
{
    const nSignal* sig = ks.FindClass("emitter")->FindSignalById(EVNT);
    ASSERT_NE(sig, nullptr);
    EXPECT_EQ(sig->GetProto().GetProtoDef(), "v_event_iis");
}

TEST_F(SignalTest, ReceiversRunSynchronouslyInBindingOrder)
{
    std::vector<std::string> calls;
    nRoot* a = ks.New("testcounter", "/a");
    nRoot* b = ks.New("testcounter", "/b");
    emitter->BindSignal(EVNT, a, [&](nCmd* args) {
        // In() moves on to the next argument with each call, so the ints are read into locals
        // first to fix the order. Emitting 1, 2, "fire" gives "a12fire".
        int index = args->In()->GetI();
        int kind = args->In()->GetI();
        calls.push_back("a" + std::to_string(index) + std::to_string(kind) + args->In()->GetS());
    });
    emitter->BindSignal(EVNT, b, [&](nCmd*) { calls.push_back("b"); });
    emitter->EmitSignal(EVNT, 1, 2, "fire");
    EXPECT_EQ(calls, (std::vector<std::string>{"a12fire", "b"}));
}

TEST_F(SignalTest, BindingOfADeadReceiverIsDropped)
{
    int calls = 0;
    nRoot* receiver = ks.New("testcounter", "/r");
    emitter->BindSignal(EVNT, receiver, [&](nCmd*) { calls++; });
    // The binding doesn't keep its receiver alive. After the emit, the callback has not run and
    // the binding is gone.
    receiver->Release();
    emitter->EmitSignal(EVNT, 0, 0, "");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(emitter->HasSignalBindings(EVNT));
}

TEST_F(SignalTest, ReceiverMayReleaseTheEmitter)
{
    int calls = 0;
    // A null receiver binds a callback without an object. The first callback destroys the emitter
    // in the middle of the emission, so the second must not run, and the emitter pointer is dead
    // from then on.
    emitter->BindSignal(EVNT, nullptr, [&](nCmd*) { calls++; emitter->Release(); });
    emitter->BindSignal(EVNT, nullptr, [&](nCmd*) { calls++; });
    emitter->EmitSignal(EVNT, 0, 0, "");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ks.Lookup("/emitter"), nullptr);
}
