/*
 * Declares the level as the link between its creators, its spaces and the work of each frame. It
 * is brought up with open and set going with unfreeze; trigger carries out a frame, and freeze and
 * close lead back down. Objects, cameras and spaces are held through nRef, so a released target
 * shows up as an invalid reference, which much of the code tests before use. The open and active
 * states are bits of one flag word, and open, close, freeze and unfreeze look there before they
 * act.
 */
#ifndef ZRV_LEVEL_H
#define ZRV_LEVEL_H
// One level under "/levels": its spaces, its game objects under the scene
// node, cameras, hero, the update and zombie lists, and the level file.
#include "ZRV_LevelBase.h"
#include "kernel/narray.h"
#include "math/vector2.h"
#include "math/vector4.h"
#include "ZRV_DT_String.h"

class ZRV_GO_GameObject;
class ZRV_GO_Camera;
class ZRV_PRM_Creator;
class ZRV_VIS_Space;
class ZRV_AI_Space;
class ZRV_PHY_Space;
class ZRV_RPG_Space;
class ZRV_SCR_Space;
class ZRV_SND_Space;
class ZRV_PCK_Space;

class ZRV_Level : public ZRV_LevelBase
{
public:
    ZRV_Level();

    bool open();
    void close();
    int initCreators();
    // The list may be null. Otherwise it receives every object made, and it stays unchanged when
    // the result is false.
    bool addGameObjects(ZRV_PRM_Creator* creator, nArray<nRef<ZRV_GO_GameObject>>* list);
    void releaseGameObject(ZRV_GO_GameObject* ptr_game_object);
    void removeGameObject(const ZRV_DT_String& name);
    ZRV_GO_GameObject* findGameObject(const ZRV_DT_String& name) const;
    bool activateCamera(const ZRV_DT_String& name);
    // Only stores the name for open to use later; activateCamera makes the switch in a level that
    // already has its cameras.
    void setActiveCamera(const ZRV_DT_String& name) { m_str_active_camera = name; }

    // the level frame
    void trigger(double time, double frameTime, int frameNumber);
    // Queues the object for release at the start of the next trigger, so code still working with
    // it now keeps a live object.
    void addZombie(ZRV_GO_GameObject* obj);
    void addUpdatedObject(ZRV_GO_GameObject* ptr_go) override;
    void updateGameObjects(double time, double frameTime, int frameNumber);
    void freeze();
    void unfreeze();
    ZRV_GO_GameObject* pickAtMouse(const vector2& position);
    // Where the player points: the hero camera's aim point, the mouse with any other camera.
    vector2 getPickPoint(const vector2& mouse) const;

    ZRV_GO_Camera* getActiveCamera() const;
    int getCamerasCount() const { return m_arr_cameras.Size(); }
    ZRV_GO_GameObject* getHero() const;
    // Null before the first open. After a close the node is still there, without children.
    nRoot* getSceneNode() override { return m_ref_scene_node.get_unsafe(); }
    ZRV_PHY_Space* getPhysicalSpace() const;
    ZRV_VIS_Space* getVisualSpace() const;
    ZRV_AI_Space* getAISpace() const;
    ZRV_RPG_Space* getRPGSpace() const;
    ZRV_SCR_Space* getScriptSpace() const;
    ZRV_SND_Space* getSoundSpace() const;
    // Null when the level file holds no pick space.
    ZRV_PCK_Space* getPickSpace() const;
    vector4 getWind() const { return vector4(1.0f, 0.0f, 0.0f, 0.5f); }

    bool isOpen() const { return (m_i_flags & OPEN) != 0; }
    bool isActive() const { return (m_i_flags & ACTIVE) != 0; }
    bool isPermanent() const { return (m_i_flags & PERMANENT) != 0; }
    void setPermanent(bool on) { setFlag(PERMANENT, on); }
    bool isSaved() const { return (m_i_flags & SAVED) != 0; }
    void setSaved(bool on) { setFlag(SAVED, on); }

    const ZRV_DT_String& getLevelName() const { return m_str_level_name; }
    void setLevelName(const ZRV_DT_String& name) { m_str_level_name = name; }
    const ZRV_DT_String& getOriginal() const { return m_str_original; }
    void setOriginal(const ZRV_DT_String& file) { m_str_original = file; }
    const ZRV_DT_String& getGUIConfig() const { return m_str_gui_config; }
    void setGUIConfig(const ZRV_DT_String& text) { m_str_gui_config = text; }
    // Sets the number the next generated name is tried with; the level file carries it over.
    void setSafeNameIndex(int index) { m_i_safe_name = index; }
    ZRV_DT_String getSafeName(const ZRV_DT_String& base) override;

    // level file
    bool SaveCmds(nPersistServer* ps) override;
    bool SaveAs(const char* path) override;
    void saveAsKnownObject();

    // Loads an object file in which fatal data errors fail the load instead
    // of ending the program (used for the save-game scan).
    static nRoot* loadTolerant(const char* file, const char* name);

protected:
    // Protected, so a level is ended through Release and not through delete.
    ~ZRV_Level() override;

private:
    // Each value is a bit of its own: a fresh level holds 2, open makes it 3, unfreeze 7, and
    // freeze brings it back to 3.
    enum Flags { OPEN = 1, SAVED = 2, ACTIVE = 4, PERMANENT = 8 };
    void setFlag(int flag, bool on) { m_i_flags = on ? (m_i_flags | flag) : (m_i_flags & ~flag); }
    bool openSpaces();
    bool hasDefinedTransform(const ZRV_PRM_Creator* creator) const;
    void addToSpaces(ZRV_GO_GameObject* obj, ZRV_PRM_Creator* source);
    void removeFromSpaces(ZRV_GO_GameObject* obj);
    void releaseSpaces();
    void setSpacesActive(bool active);
    bool createCreators();
    static void eraseFirst(nArray<nRef<ZRV_GO_GameObject>>& list, ZRV_GO_GameObject* obj);

    // Separate from the node name: the paths and messages of the level use GetName, not this.
    ZRV_DT_String m_str_level_name;
    ZRV_DT_String m_str_original;
    nRef<ZRV_GO_Camera> m_ref_active_camera;
    nRef<nRoot> m_ref_scene_node;
    nArray<nRef<ZRV_GO_GameObject>> m_arr_cameras;
    // Filled by addGameObjects and addUpdatedObject. Entries can be invalid, so a walk has to test
    // each one.
    nArray<nRef<ZRV_GO_GameObject>> m_arr_updated;
    // The wanted camera before open, the one in use afterwards, and the name that SaveCmds writes.
    ZRV_DT_String m_str_active_camera;
    nRef<ZRV_PHY_Space> m_ref_phy_space;
    nRef<ZRV_VIS_Space> m_ref_visual_space;
    nRef<ZRV_AI_Space> m_ref_ai_space;
    nRef<ZRV_RPG_Space> m_ref_rpg_space;
    nRef<ZRV_SCR_Space> m_ref_script_space;
    nRef<ZRV_SND_Space> m_ref_sound_space;
    nRef<ZRV_PCK_Space> m_ref_pick_space;
    nArray<nRef<ZRV_GO_GameObject>> m_arr_zombies;
    // Grows with every name tried, so the number of a released object is not given out again
    // unless setSafeNameIndex turns it back.
    int m_i_safe_name = 0;
    // Not cleared when the hero is released; the reference itself turns invalid.
    nRef<ZRV_GO_GameObject> m_ref_hero;
    ZRV_DT_String m_str_gui_config;
    int m_i_flags = SAVED;
};

bool zrvlevel_init(nClass* cl, nKernelServer* ks);

#endif
