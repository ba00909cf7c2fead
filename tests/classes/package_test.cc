/*
 * Compares the registered classes with a table: each row is looked up by module name, then its
 * proper name, superclass and number of added script commands are checked. A creator made
 * afterwards shows which commands reach an instance through its superclasses.
 */
#include "classes_test_support.h"

class PackageTest : public ClassesTest
{
};

TEST_F(PackageTest, ClassesAreRegisteredWithTheirTables)
{
    const struct { const char* module; const char* proper; const char* super; int own; } rows[] = {
        {"zrvspace", "ZRV_Space", "nroot", 0},
        {"zrvprmparameters", "ZRV_PRM_Parameters", "nroot", 38},
        {"zrvprmcomposite", "ZRV_PRM_Composite", "zrvprmparameters", 10},
        {"zrvprmprototype", "ZRV_PRM_Prototype", "zrvprmcomposite", 1},
        {"zrvprmcreator", "ZRV_PRM_Creator", "zrvprmcomposite", 0},
        {"zrvgogameobject", "ZRV_GO_GameObject", "nroot", 18},
        {"zrvagent", "ZRV_Agent", "nroot", 1},
        {"zrvprmrole", "ZRV_PRM_Role", "zrvprmparameters", 0},
        {"zrvprmprojectile", "ZRV_PRM_Projectile", "zrvprmparameters", 0},
        {"zrvprmexplosion", "ZRV_PRM_Explosion", "zrvprmparameters", 0},
        {"zrvprmintelligence", "ZRV_PRM_Intelligence", "zrvprmparameters", 0},
        {"zrvprmgate", "ZRV_PRM_Gate", "zrvprmparameters", 0},
        {"zrvprmtrigger", "ZRV_PRM_Trigger", "zrvprmparameters", 0},
    };
    for (const auto& row : rows) {
        nClass* cl = ks.FindClass(row.module);
        ASSERT_NE(cl, nullptr) << row.module;
        EXPECT_STREQ(cl->GetProperName(), row.proper);
        EXPECT_STREQ(cl->GetSuperClass()->GetName(), row.super);
        // GetCmds includes the inherited commands, so the difference is what the class adds
        // itself. The creator's 0 means that it has as many as zrvprmcomposite.
        EXPECT_EQ(int(cl->GetCmds().size() - cl->GetSuperClass()->GetCmds().size()), row.own) << row.module;
    }
    nRoot* creator = ks.New("zrvprmcreator", "/c");
    // The creator adds no commands, so both of these must come from its superclasses.
    EXPECT_NE(creator->GetClass()->FindCmdByName("getvisualparams"), nullptr);
    EXPECT_NE(creator->GetClass()->FindCmdByName("setparamint"), nullptr);
    EXPECT_EQ(creator->GetClass()->FindCmdByName("saveasknownobject"), nullptr);
}
