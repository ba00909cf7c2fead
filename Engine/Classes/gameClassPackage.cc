/*
 * Registers the game's classes with the kernel server, so that objects of them can be created by
 * class name. gameClassPackage makes one AddModule call for each class, passing the name, the
 * class's init function and a factory made from the n_new_object template. The table is the only
 * link between a name and its C++ type, so a class left out of it cannot be created by name
 * through this package. The headers are needed in full, since each factory instantiates its class.
 * The order of the includes is not that of the table, so neither should be sorted after the other.
 */
#include "gameClassPackage.h"
#include "ZRV_Agent.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Composite.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Parameters.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_Space.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_Settings.h"
#include "ZRV_PRM_Visual.h"
#include "ZRV_PRM_Camera.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_PRM_Light.h"
#include "ZRV_PRM_Role.h"
#include "ZRV_PRM_Gun.h"
#include "ZRV_PRM_Intelligence.h"
#include "ZRV_PRM_Projectile.h"
#include "ZRV_PRM_Explosion.h"
#include "ZRV_PRM_Gate.h"
#include "ZRV_PRM_Trigger.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_GO_Light.h"
#include "ZRV_GO_Projectile.h"
#include "ZRV_GO_Explosion.h"
#include "ZRV_GO_Gate.h"
#include "ZRV_GO_Trigger.h"
#include "ZRV_GO_Gun.h"
#include "ZRV_AI_Cameraman.h"
#include "ZRV_AI_CameramanThirdPerson.h"
#include "ZRV_AI_CameramanZorvan.h"
#include "ZRV_AI_Space.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_VIS_Server.h"
#include "ZRV_VIS_Space.h"
#include "ZRV_VIS_Agent.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PRM_Collision.h"
#include "ZRV_PRM_Body.h"
#include "ZRV_PCK_Server.h"
#include "ZRV_PCK_Space.h"
#include "ZRV_PCK_Agent.h"
#include "ZRV_SCR_Server.h"
#include "ZRV_TXT_Server.h"
#include "ZRV_AI_Server.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Brain.h"
#include "ZRV_AI_StateMachine.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_PRM_Sound.h"
#include "ZRV_PRM_Script.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_SND_Space.h"
#include "ZRV_SCR_Space.h"
#include "ZRV_SCR_Agent.h"
#include "ZRV_GUI_Interface.h"
#include "ZRV_GUI_Zorvan.h"
#include "ZRV_GUI_HeadsUpDisplay.h"
#include "ZRV_GUI_Gadgets.h"
#include "ZRV_GUI_ClientWindow.h"
#include "ZRV_GUI_MessageBox.h"
#include "ZRV_GUI_Dialog.h"
#include "ZRV_GUI_Briefing.h"
#include "ZRV_GUI_Shopping.h"
#include "ZRV_GUI_Statistics.h"
#include "ZRV_GUI_StatisticsWindow.h"
#include "ZRV_GUI_Item.h"
#include "ZRV_GUI_MenuInGame.h"
#include "ZRV_GUI_Menu.h"
#include "ZRV_GUI_Credits.h"
#include "ZRV_GUI_Settings.h"
#include "ZRV_GUI_SetControlBox.h"
#include "ZRV_GUI_SaveLoad.h"
#include "ZRV_GUI_SaveGameEntry.h"
#include "kernel/nkernelserver.h"

// Opens and closes the command list of a class with nothing added in between, so the class gets no
// script commands of its own. The two calls belong together as a pair, even for an empty list.
void initEmptyCommands(nClass* cl)
{
    cl->BeginCmds();
    cl->EndCmds();
}

// In the order of the game's class table; superclasses come first.
void gameClassPackage()
{
    // The kernel server has to exist before this function is called, as the pointer is used
    // straight away for the first registration and for those that follow.
    nKernelServer* ks = nKernelServer::Instance();
    // The three arguments have to name the same class. The string is the class name in lower case
    // without underscores, and the init function is that string with _init added: ZRV_GO_Hero
    // gives zrvgohero and zrvgohero_init. The compiler finds a missing function or type, but not a
    // mismatch: a factory for the wrong class would compile, and the name would then create
    // objects of that other class. Both functions are passed here, not called.
    ks->AddModule("zrvgame", zrvgame_init, n_new_object<ZRV_Game>);
    ks->AddModule("zrvspace", zrvspace_init, n_new_object<ZRV_Space>);
    ks->AddModule("zrvlevel", zrvlevel_init, n_new_object<ZRV_Level>);
    // The parameter classes start here, ahead of the game objects. A new one goes after the class
    // it derives from, which need not be the end of this group.
    ks->AddModule("zrvprmparameters", zrvprmparameters_init, n_new_object<ZRV_PRM_Parameters>);
    ks->AddModule("zrvprmcomposite", zrvprmcomposite_init, n_new_object<ZRV_PRM_Composite>);
    ks->AddModule("zrvprmprototype", zrvprmprototype_init, n_new_object<ZRV_PRM_Prototype>);
    ks->AddModule("zrvprmcreator", zrvprmcreator_init, n_new_object<ZRV_PRM_Creator>);
    ks->AddModule("zrvprmvisual", zrvprmvisual_init, n_new_object<ZRV_PRM_Visual>);
    ks->AddModule("zrvprmcollision", zrvprmcollision_init, n_new_object<ZRV_PRM_Collision>);
    ks->AddModule("zrvprmbody", zrvprmbody_init, n_new_object<ZRV_PRM_Body>);
    ks->AddModule("zrvprmcamera", zrvprmcamera_init, n_new_object<ZRV_PRM_Camera>);
    ks->AddModule("zrvprmactor", zrvprmactor_init, n_new_object<ZRV_PRM_Actor>);
    ks->AddModule("zrvprmrole", zrvprmrole_init, n_new_object<ZRV_PRM_Role>);
    ks->AddModule("zrvprmgun", zrvprmgun_init, n_new_object<ZRV_PRM_Gun>);
    ks->AddModule("zrvprmprojectile", zrvprmprojectile_init, n_new_object<ZRV_PRM_Projectile>);
    ks->AddModule("zrvprmexplosion", zrvprmexplosion_init, n_new_object<ZRV_PRM_Explosion>);
    ks->AddModule("zrvprmlight", zrvprmlight_init, n_new_object<ZRV_PRM_Light>);
    ks->AddModule("zrvprmsound", zrvprmsound_init, n_new_object<ZRV_PRM_Sound>);
    ks->AddModule("zrvprmintelligence", zrvprmintelligence_init, n_new_object<ZRV_PRM_Intelligence>);
    ks->AddModule("zrvprmgate", zrvprmgate_init, n_new_object<ZRV_PRM_Gate>);
    ks->AddModule("zrvprmtrigger", zrvprmtrigger_init, n_new_object<ZRV_PRM_Trigger>);
    ks->AddModule("zrvprmscript", zrvprmscript_init, n_new_object<ZRV_PRM_Script>);
    // The general game object is registered before the other ZRV_GO_ classes; keep it ahead of
    // whatever derives from it. The hero's hands have no entry, because ZRV_ZorvanHand is a plain
    // C++ class without a base and is not created by name.
    ks->AddModule("zrvgogameobject", zrvgogameobject_init, n_new_object<ZRV_GO_GameObject>);
    ks->AddModule("zrvgoactor", zrvgoactor_init, n_new_object<ZRV_GO_Actor>);
    ks->AddModule("zrvgohero", zrvgohero_init, n_new_object<ZRV_GO_Hero>);
    ks->AddModule("zrvgolight", zrvgolight_init, n_new_object<ZRV_GO_Light>);
    ks->AddModule("zrvgocamera", zrvgocamera_init, n_new_object<ZRV_GO_Camera>);
    ks->AddModule("zrvgogun", zrvgogun_init, n_new_object<ZRV_GO_Gun>);
    ks->AddModule("zrvgoprojectile", zrvgoprojectile_init, n_new_object<ZRV_GO_Projectile>);
    ks->AddModule("zrvgoexplosion", zrvgoexplosion_init, n_new_object<ZRV_GO_Explosion>);
    ks->AddModule("zrvgogate", zrvgogate_init, n_new_object<ZRV_GO_Gate>);
    ks->AddModule("zrvgotrigger", zrvgotrigger_init, n_new_object<ZRV_GO_Trigger>);
    // The plain agent comes before the agents of the single subsystems below, and has to stay
    // ahead of those that derive from it.
    ks->AddModule("zrvagent", zrvagent_init, n_new_object<ZRV_Agent>);
    ks->AddModule("zrvvisserver", zrvvisserver_init, n_new_object<ZRV_VIS_Server>);
    ks->AddModule("zrvvisspace", zrvvisspace_init, n_new_object<ZRV_VIS_Space>);
    ks->AddModule("zrvvisagent", zrvvisagent_init, n_new_object<ZRV_VIS_Agent>);
    ks->AddModule("zrvphyserver", zrvphyserver_init, n_new_object<ZRV_PHY_Server>);
    ks->AddModule("zrvphyspace", zrvphyspace_init, n_new_object<ZRV_PHY_Space>);
    ks->AddModule("zrvphyagent", zrvphyagent_init, n_new_object<ZRV_PHY_Agent>);
    ks->AddModule("zrvpckserver", zrvpckserver_init, n_new_object<ZRV_PCK_Server>);
    ks->AddModule("zrvpckspace", zrvpckspace_init, n_new_object<ZRV_PCK_Space>);
    ks->AddModule("zrvpckagent", zrvpckagent_init, n_new_object<ZRV_PCK_Agent>);
    // The subsystem groups do not share one inner order: here the brain stands between space and
    // agent, and the sound group lists its agent before its space. A new class should be placed by
    // its superclass, not by the pattern of a neighbouring group.
    ks->AddModule("zrvaiserver", zrvaiserver_init, n_new_object<ZRV_AI_Server>);
    ks->AddModule("zrvaispace", zrvaispace_init, n_new_object<ZRV_AI_Space>);
    ks->AddModule("zrvaibrain", zrvaibrain_init, n_new_object<ZRV_AI_Brain>);
    ks->AddModule("zrvaiagent", zrvaiagent_init, n_new_object<ZRV_AI_Agent>);
    // The general cameraman is registered ahead of the third-person and Zorvan ones, so it is in
    // the table before any of them that builds on it.
    ks->AddModule("zrvaicameraman", zrvaicameraman_init, n_new_object<ZRV_AI_Cameraman>);
    ks->AddModule("zrvaicameramanthirdperson", zrvaicameramanthirdperson_init,
                  n_new_object<ZRV_AI_CameramanThirdPerson>);
    ks->AddModule("zrvaicameramanzorvan", zrvaicameramanzorvan_init, n_new_object<ZRV_AI_CameramanZorvan>);
    ks->AddModule("zrvaistatemachine", zrvaistatemachine_init, n_new_object<ZRV_AI_StateMachine>);
    ks->AddModule("zrvrpgserver", zrvrpgserver_init, n_new_object<ZRV_RPG_Server>);
    ks->AddModule("zrvrpgspace", zrvrpgspace_init, n_new_object<ZRV_RPG_Space>);
    ks->AddModule("zrvrpgagent", zrvrpgagent_init, n_new_object<ZRV_RPG_Agent>);
    ks->AddModule("zrvsndagent", zrvsndagent_init, n_new_object<ZRV_SND_Agent>);
    ks->AddModule("zrvsndspace", zrvsndspace_init, n_new_object<ZRV_SND_Space>);
    ks->AddModule("zrvtxtserver", zrvtxtserver_init, n_new_object<ZRV_TXT_Server>);
    ks->AddModule("zrvscrserver", zrvscrserver_init, n_new_object<ZRV_SCR_Server>);
    ks->AddModule("zrvscrspace", zrvscrspace_init, n_new_object<ZRV_SCR_Space>);
    ks->AddModule("zrvscragent", zrvscragent_init, n_new_object<ZRV_SCR_Agent>);
    // The interface classes begin here, with the general one first. As elsewhere in the table, a
    // window class has to come after the class it derives from, so new entries cannot simply be
    // added in alphabetical order.
    ks->AddModule("zrvguiinterface", zrvguiinterface_init, n_new_object<ZRV_GUI_Interface>);
    ks->AddModule("zrvguizorvan", zrvguizorvan_init, n_new_object<ZRV_GUI_Zorvan>);
    ks->AddModule("zrvguiclientwindow", zrvguiclientwindow_init, n_new_object<ZRV_GUI_ClientWindow>);
    ks->AddModule("zrvguimessagebox", zrvguimessagebox_init, n_new_object<ZRV_GUI_MessageBox>);
    ks->AddModule("zrvguidialog", zrvguidialog_init, n_new_object<ZRV_GUI_Dialog>);
    ks->AddModule("zrvguibriefing", zrvguibriefing_init, n_new_object<ZRV_GUI_Briefing>);
    ks->AddModule("zrvguishopping", zrvguishopping_init, n_new_object<ZRV_GUI_Shopping>);
    ks->AddModule("zrvguistatistics", zrvguistatistics_init, n_new_object<ZRV_GUI_Statistics>);
    ks->AddModule("zrvguistatisticswindow", zrvguistatisticswindow_init, n_new_object<ZRV_GUI_StatisticsWindow>);
    ks->AddModule("zrvguigadgets", zrvguigadgets_init, n_new_object<ZRV_GUI_Gadgets>);
    ks->AddModule("zrvguiitem", zrvguiitem_init, n_new_object<ZRV_GUI_Item>);
    ks->AddModule("zrvguimenuingame", zrvguimenuingame_init, n_new_object<ZRV_GUI_MenuInGame>);
    ks->AddModule("zrvguimenu", zrvguimenu_init, n_new_object<ZRV_GUI_Menu>);
    ks->AddModule("zrvguicredits", zrvguicredits_init, n_new_object<ZRV_GUI_Credits>);
    // ZRV_Settings is not a ZRV_GUI_ class, though it stands among them, just ahead of the
    // settings window. The two names differ only by the gui part, zrvsettings and zrvguisettings,
    // so take care to pair each with its own init function and factory.
    ks->AddModule("zrvsettings", zrvsettings_init, n_new_object<ZRV_Settings>);
    ks->AddModule("zrvguisettings", zrvguisettings_init, n_new_object<ZRV_GUI_Settings>);
    ks->AddModule("zrvguisetcontrolbox", zrvguisetcontrolbox_init, n_new_object<ZRV_GUI_SetControlBox>);
    ks->AddModule("zrvguisaveload", zrvguisaveload_init, n_new_object<ZRV_GUI_SaveLoad>);
    ks->AddModule("zrvguisavegameentry", zrvguisavegameentry_init, n_new_object<ZRV_GUI_SaveGameEntry>);
    // The last entry of the table. A class added after it is registered once all others are, so
    // any superclass from this table is already there.
    ks->AddModule("zrvguiheadsupdisplay", zrvguiheadsupdisplay_init, n_new_object<ZRV_GUI_HeadsUpDisplay>);
}
