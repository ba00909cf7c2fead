/*
 * These tests drive ZRV_PRM_Parameters blocks, both through C++ calls and through the script
 * commands that wrap the same methods. They cover the key table, the value lookup that goes on
 * from a block to its original, the flags and counts gathered over parents and children, and the
 * open-and-close protocol for lists and sets. A list must be opened before a set or a value goes
 * into it, and the set is closed before the list. Misuse ends the program with exit code 1, which
 * EXPECT_EXIT watches in a child process, so the objects here stay as they were.
 */
#include "classes_test_support.h"

typedef ZRV_DT_Parameter P;
typedef ZRV_PRM_Parameters B;

class ParametersTest : public ClassesTest
{
};

TEST_F(ParametersTest, KeyTableHoldsTheRealNames)
{
    // Names are matched letter for letter as the table spells them: "lenght" is key 15, while
    // "length" and "Type" further down end the program.
    EXPECT_EQ(B::getParamKey("type"), 0);
    EXPECT_EQ(B::getParamKey("lenghts"), 14);
    EXPECT_EQ(B::getParamKey("lenght"), 15);
    EXPECT_EQ(B::getParamKey("holder"), 26);
    EXPECT_EQ(B::getParamKey("prototype"), 28);
    EXPECT_EQ(B::getParamKey("animation2"), 56);
    // Going from key to name and back also shows that no two keys share a name, because the second
    // of a pair would come back as the first one's key.
    for (int key = 0; key < B::NUMBER_PARAMETERS; key++)
        EXPECT_EQ(B::getParamKey(B::getParamName(key)), key);
    EXPECT_EXIT(B::getParamKey("length"), ::testing::ExitedWithCode(1), "Unknown parameter 'length'!");
    EXPECT_EXIT(B::getParamKey("Type"), ::testing::ExitedWithCode(1), "Unknown parameter 'Type'!");
    // 57 lies one past the key of "animation2", the highest one checked above.
    EXPECT_EXIT(B::getParamName(57), ::testing::ExitedWithCode(1), "p < NUMBER_PARAMETERS");
}

TEST_F(ParametersTest, OneValuePerKeyAndFallbackToTheOriginal)
{
    B* proto = block("zrvprmbody", "/p/body");
    proto->setParam(B::P_MASS, P(10.0f));
    proto->setParam(B::P_FRICTION, P(0.5f));
    // This block gets the first one as its original, so each lookup below shows whether a value
    // comes from the block itself or from the fallback.
    B* own = block("zrvprmbody", "/c/body");
    own->setOriginal(proto);
    own->setParam(B::P_MASS, P(2.0f));
    // A second write to the same key replaces the first, so mass reads 3 and not 2, and the
    // original keeps its 10.
    own->setParam(B::P_MASS, P(3.0f));

    EXPECT_EQ(own->getParam(B::P_MASS).getFloat(), 3.0f);
    EXPECT_EQ(own->getParam(B::P_FRICTION).getFloat(), 0.5f);
    // isParam follows the original too: friction counts as present although it was set on the
    // prototype alone.
    EXPECT_TRUE(own->isParam(B::P_FRICTION));
    EXPECT_FALSE(own->isParam(B::P_RADIUS));
    EXPECT_EQ(proto->getParam(B::P_MASS).getFloat(), 10.0f);
    // Reading a key that neither block holds ends the program instead of giving a default, so a
    // caller that is unsure has to ask isParam first.
    EXPECT_EXIT(own->getParam(B::P_RADIUS), ::testing::ExitedWithCode(1), "index != -1");

    own->setRemoved(true);
    // clear drops the block's own values but keeps the removed mark and the link to the original.
    // Mass therefore falls back from 3 to the prototype's 10.
    own->clear();
    EXPECT_TRUE(own->isRemoved());
    EXPECT_EQ(own->getOriginal(), proto);
    EXPECT_EQ(own->getParam(B::P_MASS).getFloat(), 10.0f);
}

TEST_F(ParametersTest, ChildWalksAndFlags)
{
    B* parent = block("zrvprmcollision", "/p/collision");
    block("zrvprmcollision", "/p/collision/a");
    block("zrvprmcollision", "/p/collision/b");
    // For a block that holds other blocks, init succeeds and still leaves isInited false. Code
    // that waits for isInited on such a container would wait in vain.
    EXPECT_TRUE(parent->init());
    EXPECT_FALSE(parent->isInited());
    EXPECT_TRUE(parent->isContainer());
    EXPECT_EQ(parent->getLoadStepsNumber(), 0);
    // The flag is set on the parent and read on its first child, so setReferenced has to pass it
    // down.
    parent->setReferenced(true);
    EXPECT_TRUE(static_cast<B*>(parent->GetHead())->isReferenced());
    // getTopParams climbs to the outermost block, and a block without a parent block is its own
    // top.
    EXPECT_EQ(static_cast<B*>(parent->GetHead())->getTopParams(), parent);
    EXPECT_EQ(parent->getTopParams(), parent);
    // Descriptor 0 asks for no flag at all, so the test holds.
    EXPECT_TRUE(parent->testDescriptor(0));
    // a collision block may hold collision blocks
    EXPECT_TRUE(parent->testDescriptor(B::D_CONTAINER));

    // A child that is not a parameter block makes init of the parent end the program. Anything
    // placed below a block therefore has to be of a parameter class.
    ks.New("nroot", "/p/collision/stray");
    EXPECT_EXIT(parent->init(), ::testing::ExitedWithCode(1), "Unknown parameter class: nroot");
}

// A block with this descriptor; isRequired asks the siblings for it.
class DescribedBlock : public ZRV_PRM_Parameters
{
public:
    // This flag is the whole reason for the class: a collision block next to it becomes required,
    // while its other behaviour is inherited.
    int getDescriptor() const override { return D_REQUIRES_COLLISION; }
};

TEST_F(ParametersTest, CollisionIsRequiredBesideABody)
{
    // The class must be registered under its script name before block can create an object of it.
    addTestModule<DescribedBlock>(ks, "describedbody", "DescribedBlock", "zrvprmparameters");
    B* collision = block("zrvprmcollision", "/p/collision");
    B* inner = block("zrvprmcollision", "/p/collision/part");
    // No sibling asks for collision yet. The answer turns to true once the body exists, so it is
    // worked out from the current siblings and not stored when the block is made.
    EXPECT_FALSE(collision->isRequired());
    block("describedbody", "/p/body");
    EXPECT_TRUE(collision->isRequired());
    // The inner block has no body beside it; it is required because the collision block above it
    // is.
    EXPECT_TRUE(inner->isRequired());
    // The same body stands beside the sound block, but its descriptor names collision, so sound
    // stays optional.
    EXPECT_FALSE(block("zrvprmsound", "/p/sound")->isRequired());
}

TEST_F(ParametersTest, LoadStepsCountOnceUntilClear)
{
    class Counting : public ZRV_PRM_Parameters
    {
    public:
        // The comma expression sets the flag and then yields 2, so the first call gives 2 and
        // later calls give 0 until clear resets the flag.
        int getLoadStepsNumber() override { return m_b_steps_counted ? 0 : (m_b_steps_counted = true, 2); }
    };
    addTestModule<Counting>(ks, "countingblock", "Counting", "zrvprmparameters");
    B* parent = block("zrvprmsound", "/p/sound");
    B* child = block("countingblock", "/p/sound/a");
    // The sound block reports the 2 steps of its child, and asking again gives 0 because they were
    // already handed out.
    EXPECT_EQ(parent->getLoadStepsNumber(), 2);
    EXPECT_EQ(parent->getLoadStepsNumber(), 0);
    // Clearing the parent does not reach the child. The child's flag is still set, so the sum
    // stays 0 until the child is cleared as well.
    parent->clear();
    EXPECT_EQ(parent->getLoadStepsNumber(), 0);
    child->clear();
    parent->clear();
    EXPECT_EQ(parent->getLoadStepsNumber(), 2);
}

TEST_F(ParametersTest, PickAgentLinksOnce)
{
    B* b = block("zrvprmcollision", "/p/collision");
    ZRV_Agent* one = make<ZRV_Agent>("testagent", "/agents/one");
    ZRV_Agent* two = make<ZRV_Agent>("testagent", "/agents/two");
    b->setPickAgent(one);
    EXPECT_EQ(b->getPickAgent(), one);
    // A live link cannot be replaced directly; it must first be set to null, as the next lines do.
    // The failing call runs in the child process, so the link to the first agent still stands
    // here.
    EXPECT_EXIT(b->setPickAgent(two), ::testing::ExitedWithCode(1), "!m_ref_pick_agent.isvalid\\(\\) \\|\\| !ptr_pick_agent");
    b->setPickAgent(nullptr);
    b->setPickAgent(two);
    // The link does not keep the agent alive: once the agent is released the block reports null
    // instead of a dangling pointer.
    two->Release();
    EXPECT_EQ(b->getPickAgent(), nullptr);
}

TEST_F(ParametersTest, ScriptCommandsSetAndGetEveryKind)
{
    B* b = block("zrvprmactor", "/p/actor");
    Call(b, "setparamint").s("volume").i(8).run();
    Call(b, "setparamfloat").s("mass").f(2.5f).run();
    Call(b, "setparambool").s("act").b(true).run();
    Call(b, "setparamstring").s("type").s("hero").run();
    // A vector travels as separate float arguments, one for each component, and comes back the
    // same way, so out(2) below is the third component.
    Call(b, "setparamvector3").s("position").f(1).f(2).f(3).run();
    Call(b, "setparamvector4").s("ambient").f(1).f(2).f(3).f(4).run();

    EXPECT_EQ(Call(b, "getparamint").s("volume").run().out(0)->GetI(), 8);
    EXPECT_EQ(Call(b, "getparamfloat").s("mass").run().out(0)->GetF(), 2.5f);
    EXPECT_TRUE(Call(b, "getparambool").s("act").run().out(0)->GetB());
    EXPECT_STREQ(Call(b, "getparamstring").s("type").run().out(0)->GetS(), "hero");
    Call v3(b, "getparamvector3");
    v3.s("position").run();
    EXPECT_EQ(v3.out(2)->GetF(), 3.0f);
    Call v4(b, "getparamvector4");
    v4.s("ambient").run();
    EXPECT_EQ(v4.out(3)->GetF(), 4.0f);
    EXPECT_TRUE(Call(b, "isparam").s("mass").run().out(0)->GetB());
    EXPECT_FALSE(Call(b, "isparam").s("radius").run().out(0)->GetB());
    // The type comes from the command that wrote the value, not from the key: volume was written
    // as an integer and stays one.
    EXPECT_EQ(b->getParam(B::P_VOLUME).getType(), P::T_INT);

    // A getter of another kind does not convert. Asking for the integer 8 as a float ends the
    // program.
    EXPECT_EXIT(Call(b, "getparamfloat").s("volume").run(), ::testing::ExitedWithCode(1), "m_type==T_FLOAT");
    EXPECT_EXIT(Call(b, "setparamint").s("lenth").i(1).run(), ::testing::ExitedWithCode(1), "Unknown parameter 'lenth'!");

    // A word that names no descriptor flag answers false, unlike an unknown parameter name, which
    // ends the program.
    const struct { const char* word; bool answer; } words[] = {
        {"container", false}, {"requiresvisual", true}, {"nonsense", false}};
    for (const auto& w : words)
        EXPECT_EQ(Call(b, "testdescriptor").s(w.word).run().out(0)->GetB(), w.answer);
    Call(b, "clear").run();
    EXPECT_FALSE(b->isParam(B::P_MASS));
}

TEST_F(ParametersTest, WritingAListOfSetsAndValues)
{
    B* b = block("zrvprmactor", "/p/actor");
    // The calls build [["lu", 3], 1.5]. While a set is open the values go into it, and after
    // endset they go to the list again, which is why 1.5 lands beside the set and not in it.
    Call(b, "beginlist").s("holder").run();
    Call(b, "beginset").run();
    Call(b, "addparamstring").s("lu").run();
    Call(b, "addparamint").i(3).run();
    Call(b, "endset").run();
    Call(b, "addparamfloat").f(1.5f).run();
    Call(b, "endlist").run();

    // This reference is good only until the list is replaced below, so the later checks fetch the
    // list again.
    const P::List& list = b->getParam(B::P_HOLDER).getList();
    ASSERT_EQ(list.Size(), 2);
    ASSERT_EQ(list[0].getList().Size(), 2);
    EXPECT_STREQ(list[0].getList()[0].getString().Get(), "lu");
    EXPECT_EQ(list[0].getList()[1].getInt(), 3);
    EXPECT_EQ(list[1].getFloat(), 1.5f);

    // a second beginlist replaces the whole list
    b->beginList(B::P_HOLDER);
    b->addParam(P(9));
    b->endList();
    ASSERT_EQ(b->getParam(B::P_HOLDER).getList().Size(), 1);
    EXPECT_EQ(b->getParam(B::P_HOLDER).getList()[0].getInt(), 9);
}

TEST_F(ParametersTest, ReadingListsAndSetsStartsEachAtItsFirstValue)
{
    B* proto = block("zrvprmactor", "/p/actor");
    // The holder list becomes [[0, 1], [10, 11]] and the tensor list [5].
    proto->beginList(B::P_HOLDER);
    for (int s = 0; s < 2; s++) {
        proto->beginSet();
        proto->addParam(P(s * 10));
        proto->addParam(P(s * 10 + 1));
        proto->endSet();
    }
    proto->endList();
    proto->beginList(B::P_TENSOR);
    proto->addParam(P(5));
    proto->endList();
    B* own = block("zrvprmactor", "/c/actor");
    own->setOriginal(proto);

    // a creator block reads the prototype's list
    EXPECT_EQ(Call(own, "retrievelist").s("holder").run().out(0)->GetI(), 2);
    for (int s = 0; s < 2; s++) {
        // retrieveset moves to the next set and returns its size. In the second pass the values
        // are 10 and 11, so reading starts again at the front of each set.
        EXPECT_EQ(Call(own, "retrieveset").run().out(0)->GetI(), 2);
        EXPECT_EQ(Call(own, "retrieveparamint").run().out(0)->GetI(), s * 10);
        EXPECT_EQ(Call(own, "retrieveparamint").run().out(0)->GetI(), s * 10 + 1);
        // The set must be closed before the next one is opened, in reading as in writing.
        Call(own, "endset").run();
    }
    // Both sets have been read, so a third request ends the program. Readers should loop on the
    // count that retrieveList returned.
    EXPECT_EXIT(own->retrieveSet(), ::testing::ExitedWithCode(1), "m_set_iter != m_ptr_par_list->End\\(\\)");
    Call(own, "endlist").run();
    // Two passes over the same list show that opening it again starts at its first value and does
    // not go on from where the last pass stopped. With no set open, retrieveParam reads from the
    // list itself.
    for (int pass = 0; pass < 2; pass++) {
        EXPECT_EQ(own->retrieveList(B::P_TENSOR), 1);
        EXPECT_EQ(own->retrieveParam().getInt(), 5);
        EXPECT_EXIT(own->retrieveParam(), ::testing::ExitedWithCode(1), "m_param_iter != ptr_param_vect->End\\(\\)");
        own->endList();
    }
    EXPECT_FALSE(own->isParam(B::P_LIFETIME));
}

TEST_F(ParametersTest, ListProtocolErrorsStopTheProgram)
{
    B* b = block("zrvprmactor", "/p/actor");
    // A plain float, needed below to show that retrieveList refuses a value that is not a list.
    b->setParam(B::P_STATE, P(1.0f));
    EXPECT_EXIT(b->endList(), ::testing::ExitedWithCode(1), "Parameter list was not opened");
    EXPECT_EXIT(b->beginSet(), ::testing::ExitedWithCode(1), "m_ptr_par_list && ZRV_STR_PARAM_LIST_NOT_OPEN");
    EXPECT_EXIT(b->endSet(), ::testing::ExitedWithCode(1), "m_ptr_par_set && ZRV_STR_PARAM_SET_NOT_OPEN");
    EXPECT_EXIT(b->addParam(P(1)), ::testing::ExitedWithCode(1), "Neither list or set was opened!");
    EXPECT_EXIT(b->retrieveParam(), ::testing::ExitedWithCode(1), "Neither list or set was opened!");
    EXPECT_EXIT(b->retrieveSet(), ::testing::ExitedWithCode(1), "Parameter list was not opened");
    EXPECT_EXIT(b->retrieveList(B::P_STATE), ::testing::ExitedWithCode(1), "Parameter is not list!");
    // From here on a list is open, and a second one cannot be opened, whether for writing or for
    // reading, until endList.
    b->beginList(B::P_HOLDER);
    EXPECT_EXIT(b->beginList(B::P_TENSOR), ::testing::ExitedWithCode(1), "!m_ptr_par_list && ZRV_STR_PARAM_LIST_ALREADY_OPEN");
    EXPECT_EXIT(b->retrieveList(B::P_HOLDER), ::testing::ExitedWithCode(1), "Parameter list was already opened!");
    b->addParam(P(1));
    // The first entry is the integer 1, so it cannot be opened as a set.
    EXPECT_EXIT(b->retrieveSet(), ::testing::ExitedWithCode(1), "m_type==T_LIST");
    b->beginSet();
    EXPECT_EXIT(b->beginSet(), ::testing::ExitedWithCode(1), "!m_ptr_par_set && ZRV_STR_PARAM_SET_ALREADY_OPEN");
    EXPECT_EXIT(b->retrieveSet(), ::testing::ExitedWithCode(1), "Parameter set was already opened!");
    // The failed calls changed nothing in this process, so the set and the list are still open and
    // close normally, the inner one first.
    b->endSet();
    b->endList();
}

TEST_F(ParametersTest, AnOpenListDiesWithItsBlock)
{
    // a file that breaks off inside a list must not leave the list open
    B* b = block("zrvprmactor", "/p/actor");
    b->beginList(B::P_HOLDER);
    b->beginSet();
    // The block goes away with both a list and a set open. The beginList on the other block
    // succeeds afterwards, which it could not do if a list still counted as open.
    b->Release();
    B* other = block("zrvprmactor", "/p/other");
    other->beginList(B::P_HOLDER);
    other->addParam(P(2));
    other->endList();
    other->beginList(B::P_TENSOR);
    // Writing a plain value to the key whose list is open throws that list away and closes it. The
    // next addParam has nowhere to go, while the finished holder list keeps its one value.
    other->setParam(B::P_TENSOR, P(1));
    EXPECT_EXIT(other->addParam(P(1)), ::testing::ExitedWithCode(1), "Neither list or set was opened!");
    EXPECT_EQ(other->getParam(B::P_HOLDER).getList().Size(), 1);
}
