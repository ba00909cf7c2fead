// Level requests, switching, restart, carried objects and save games.
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_GUI_Interface.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "kernel/nkernelserver.h"
#include "file/nfileserver2.h"
#include "file/ndirectory.h"
#include "script/nkeepalive.h"
#include <ctime>

// The entry's creator stays unset until convertCarriedObjects fills it in. The mode decides what
// happens when the new level already has an object of the same name: with 0 the carried one takes
// its place, with 2 the level's own is renamed and kept.
static ZRV_Game::CarryEntry carryEntry(ZRV_GO_GameObject* object, int mode)
{
    ZRV_Game::CarryEntry entry;
    entry.object = object;
    entry.mode = mode;
    return entry;
}

// Only records the request; switchLevel does the work. A null carry leaves the list empty, so
// objects of an earlier request don't come along.
void ZRV_Game::activateLevel(const ZRV_DT_String& file, const nArray<CarryEntry>* carry)
{
    m_str_active_level = file;
    m_arr_carry.Reset();
    if (carry)
        m_arr_carry = *carry;
    m_i_state |= PENDING;
    // The last request wins: asking for a level cancels a restart that was still waiting.
    m_i_state &= ~RESTART;
}

// The hero and what it holds go along; a dead hero stays where it fell.
void ZRV_Game::activateLevelCarryZorvan(const ZRV_DT_String& file)
{
    ZRV_Level* level = getActiveLevel();
    ZRV_GO_GameObject* object = level ? level->getHero() : nullptr;
    nArray<CarryEntry> carry;
    if (object) {
        auto* hero = static_cast<ZRV_GO_Actor*>(object);
        // This leaves before activateLevel, so a dead hero means that no switch is requested at
        // all. With no hero, the switch is requested with an empty list.
        if (!hero->isAlive())
            return;
        carry.Append(carryEntry(hero, 0));
        for (int i = 0; i < hero->getHoldersNumber(); i++)
            if (hero->getHolder(i).object.isvalid())
                carry.Append(carryEntry(hero->getHolder(i).object.get(), 2));
    }
    activateLevel(file, &carry);
}

// Runs the switch inside this call and carries nothing. False means the level did not load or
// open, and failSwitch has already settled what comes next.
bool ZRV_Game::activateLevelNow(const ZRV_DT_String& file)
{
    activateLevel(file);
    return switchLevel();
}

void ZRV_Game::requestRestart()
{
    m_i_state |= PENDING | RESTART;
}

// Keeps the interface state with the level, so that switchLevel can put it back when that level is
// entered again or when a switch fails.
void ZRV_Game::storeGUIState(ZRV_Level* level)
{
    if (!m_ref_gui.isvalid() || !level)
        return;
    ZRV_DT_String state;
    m_ref_gui->storeState(state);
    level->setGUIConfig(state);
}

// Turns the carried objects into temporary creators under "creators".
void ZRV_Game::convertCarriedObjects()
{
    nKernelServer* ks = nKernelServer::Instance();
    nCwdGuard gameGuard(this);
    nCwdGuard creatorsGuard(ks->New("nroot", "creators"));
    for (CarryEntry& entry : m_arr_carry) {
        if (!entry.object.isvalid() || entry.object->isAuxiliary())
            continue;
        // Such an entry gets no creator, so createCarriedObjects passes over it and the object
        // stays behind.
        if (nString(entry.object->GetName()).Contains("[")) {
            n_printf("Can't carry multiobject/multiprototype game objects from one level to another.\n");
            continue;
        }
        // Must happen before switchLevel releases the old level, because from then on only the
        // creator stands for the object.
        entry.creator = entry.object->createCreator();
    }
}

// The carried hero appears exactly where the level's own object stood,
// even at the origin or with an identity rotation.
static void storeCarriedPose(ZRV_GO_GameObject* existing, ZRV_PRM_Creator* creator)
{
    const matrix44& m = existing->getTransformation();
    quaternion q = m.get_quaternion();
    creator->setParam(ZRV_PRM_Parameters::P_POSITION, ZRV_DT_Parameter(existing->getPosition()));
    creator->setParam(ZRV_PRM_Parameters::P_ROTATIONQUATERNION, ZRV_DT_Parameter(vector4(q.x, q.y, q.z, q.w)));
    // A scale within 0.00001 of 1 is not written, and the creator then keeps whatever scale it
    // already has.
    if (!existing->getScale().isequal(vector3(1.0f, 1.0f, 1.0f), 0.00001f))
        creator->setParam(ZRV_PRM_Parameters::P_SCALE, ZRV_DT_Parameter(existing->getScale()));
}

// Re-creates the carried objects in the new level; entries appended during
// the walk are walked too.
void ZRV_Game::createCarriedObjects(ZRV_Level* level)
{
    nKernelServer* ks = nKernelServer::Instance();
    {
        nCwdGuard gameGuard(this);
        nCwdGuard tmpGuard(ks->New("nroot", "tmp_creators"));
        for (int i = 0; i < m_arr_carry.Size(); i++) {
            // A copy, not a reference: the Append below may move the array's storage.
            CarryEntry entry = m_arr_carry[i];
            if (!entry.creator.isvalid())
                continue;
            ZRV_PRM_Creator* creator = entry.creator.get();
            ZRV_GO_GameObject* existing = level->findGameObject(ZRV_DT_String(creator->GetName()));
            if (existing && entry.mode == 0) {
                // the carried hero takes the place and pose of the level's own
                storeCarriedPose(existing, creator);
                // The pose has been copied by now, and the name must be free before the carried
                // hero is added under it.
                level->releaseGameObject(existing);
            } else if (existing && entry.mode == 2) {
                // Say a carried "torch" meets the level's own "torch". The level's one becomes a
                // creator with a new name at the end of the list and is released, and the carried
                // one is added as "torch". When the walk reaches the new entry, its name is free
                // and it is added too.
                ZRV_PRM_Creator* replacement = existing->createCreator();
                if (replacement) {
                    // The new name is asked for while the old object still holds its own, so that
                    // the two differ.
                    replacement->SetName(level->getSafeName(ZRV_DT_String(existing->GetName())).Get());
                    CarryEntry again;
                    again.creator = replacement;
                    again.mode = 2;
                    m_arr_carry.Append(again);
                }
                level->releaseGameObject(existing);
            }
            level->addGameObjects(creator, nullptr);
        }
        m_arr_carry.Reset();
    }
    // The block above has ended, so the guards no longer hold "tmp_creators" as the current
    // directory when it is released.
    if (nRoot* tmp = Find("tmp_creators"))
        tmp->Release();
    if (nRoot* creators = Find("creators"))
        creators->Release();
}

// PENDING is cleared first, so that failSwitch can set it again for the start level. The carried
// objects become creators while the old level still exists, and are created only once the new one
// is open.
bool ZRV_Game::switchLevel()
{
    n_printf("ZRV_Game: Activating level: %s!\n", m_str_active_level.Get());
    m_i_state &= ~PENDING;
    ZRV_DT_String name;
    makeNameFromFPath("levels:", m_str_active_level, name);
    nRoot* found = m_ref_levels_root.isvalid() ? m_ref_levels_root->Find(name.Get()) : nullptr;
    // An object of another class under this name counts as not found, and the level is then loaded
    // from its file.
    ZRV_Level* next = (found && found->IsA("zrvlevel")) ? static_cast<ZRV_Level*>(found) : nullptr;
    ZRV_Level* current = getActiveLevel();
    // A level that already runs is left alone. This is why restartLevel releases the level before
    // it comes here.
    if (current && current == next)
        return true;

    storeGUIState(current);
    // Tells a level loaded by this call from one that was already there: if opening fails, only
    // the former is released.
    bool loaded = false;
    if (!next) {
        nString reason;
        next = loadLevel(m_str_active_level, &reason);
        if (!next)
            return failSwitch(reason);
        loaded = true;
    }
    bool carrying = !m_arr_carry.Empty();
    if (carrying)
        convertCarriedObjects();

    // the old level goes only once the new one is open, so that a level
    // that fails to open leaves the old one to play on
    bool releaseAfterOpen = false;
    if (current && current != next) {
        current->freeze();
        // A permanent level stays in memory, frozen, and a later switch can find it by name.
        releaseAfterOpen = !current->isPermanent();
    }
    if (m_ref_gui.isvalid())
        m_ref_gui->restoreState(next->getGUIConfig());
    if (!next->isOpen() && !next->open()) {
        if (loaded)
            next->Release();
        // The interface has already taken the new level's state, so the state stored for the old
        // level is put back.
        if (current && m_ref_gui.isvalid())
            m_ref_gui->restoreState(current->getGUIConfig());
        return failSwitch("the level does not open");
    }
    if (releaseAfterOpen) {
        m_ref_active_level.invalidate();
        current->Release();
    }
    if (carrying)
        createCarriedObjects(next);
    if (!next->isActive())
        next->unfreeze();
    m_ref_active_level = next;
    // From here both names agree. During a request m_str_active_level names the wanted level and
    // m_str_level_file the one that runs.
    m_str_level_file = m_str_active_level;
    return true;
}

// A level that does not load or open never ends the game: the running level
// goes on, or else the start level comes, or with that broken too the start
// menu shows alone. The switch still reports false.
bool ZRV_Game::failSwitch(const nString& reason)
{
    const ZRV_DT_String failed = m_str_active_level;
    n_message("Can't open level '%s': %s.\n", failed.Get(), reason.Get());
    m_arr_carry.Reset();
    // The failure may come after convertCarriedObjects, whose creators nobody will use now.
    if (nRoot* creators = Find("creators"))
        creators->Release();
    if (ZRV_Level* current = getActiveLevel()) {
        // Takes the failed name back, so that a later restart reloads the level that really runs.
        m_str_active_level = m_str_level_file;
        if (!current->isActive())
            current->unfreeze();
    } else if (!m_str_start_level.IsEmpty() && failed != m_str_start_level) {
        // Only queues the start level. The test against the failed name stops a broken start level
        // from requesting itself over and over.
        activateLevel(m_str_start_level);
    } else if (m_ref_gui.isvalid()) {
        n_printf("ZRV_Game: No level runs; showing the start menu.\n");
        m_str_active_level.Clear();
        m_ref_gui->restoreState(START_MENU_STATE);
    } else {
        quit();
    }
    return false;
}

// Reloads the level from its file by releasing it and then switching to the same name. The
// prototypes of its objects are marked keep-alive in between, so that they outlast the release and
// need not be loaded again.
bool ZRV_Game::restartLevel()
{
    n_printf("ZRV_Game: Restarting level: %s!\n", m_str_active_level.Get());
    m_i_state &= ~(PENDING | RESTART);
    ZRV_Level* level = getActiveLevel();
    if (!level || !level->getSceneNode())
        return false;

    nArray<nRef<ZRV_PRM_Prototype>> kept;
    for (nRoot* child = level->getSceneNode()->GetHead(); child; child = child->GetSucc()) {
        if (!child->IsA("zrvgogameobject"))
            continue;
        ZRV_PRM_Prototype* proto = static_cast<ZRV_GO_GameObject*>(child)->getRootPrototype();
        // Prototypes already marked are left out, so the loop at the end clears only marks set
        // here. It also lists a prototype shared by several objects just once.
        if (proto && !proto->isKeepAlive()) {
            proto->setKeepAlive(true);
            kept.Append(nRef<ZRV_PRM_Prototype>(proto));
        }
    }
    // With the reference gone, switchLevel sees no current level and can't take its early way out.
    m_ref_active_level.invalidate();
    m_str_level_file.Clear();
    level->Release();
    if (!switchLevel())
        return false;
    for (nRef<ZRV_PRM_Prototype>& proto : kept)
        if (proto.isvalid())
            proto->setKeepAlive(false);
    return true;
}

// Drops a loaded level from memory and leaves its file alone. False means that no level of that
// name is loaded.
bool ZRV_Game::removeLevel(const ZRV_DT_String& file)
{
    ZRV_DT_String name;
    makeNameFromFPath("levels:", file, name);
    nRoot* found = m_ref_levels_root.isvalid() ? m_ref_levels_root->Find(name.Get()) : nullptr;
    if (!found || !found->IsA("zrvlevel"))
        return false;
    ZRV_Level* level = static_cast<ZRV_Level*>(found);
    if (level->isOpen())
        level->close();
    level->Release();
    if (file == m_str_active_level) {
        m_ref_active_level.invalidate();
        m_str_active_level.Clear();
        m_str_level_file.Clear();
    }
    return true;
}

// ---------------------------------------------------------------- save games

void ZRV_Game::scanSaveGames()
{
    nFileServer2* fs = nFileServer2::Instance();
    nDirectory* ptr_dir = fs->NewDirectoryObject();
    n_assert(ptr_dir);
    if (!ptr_dir->Open("savegames:") || !ptr_dir->SetToFirstEntry()) {
        ptr_dir->Release();
        return;
    }
    // the saves are read as data and can't reach the game, but the scan holds
    // on to what it walks anyway
    nKeepAlive keepGame(this);
    nKernelServer* ks = nKernelServer::Instance();
    nRef<nRoot> holder(ks->New("nroot", "/savegames"));
    nArray<ZRV_DT_StringPair> found;
    do {
        // In a do-while loop, continue goes on to SetToNextEntry, so a skipped entry still moves
        // the walk forward.
        if (ptr_dir->GetEntryType() != nDirectory::FILE)
            continue;
        ZRV_DT_String file("savegames:");
        file += ptr_dir->GetEntryName().ExtractFileName();
        if (!file.CheckExtension("n2"))
            continue;
        // a broken save must not stop the game: its fatal data checks fail the load instead
        nRoot* obj = ZRV_Level::loadTolerant(file.Get(), "/savegames/save");
        if (!obj)
            continue;
        if (obj->IsA("zrvlevel"))
            found.Append(ZRV_DT_StringPair(file, static_cast<ZRV_Level*>(obj)->getLevelName()));
        else
            n_printf("Object '%s' is not of class '%s'.\n", file.Get(), "zrvlevel");
        // Each save is loaded to the same path, so it has to go before the next one comes.
        obj->Release();
    } while (ptr_dir->SetToNextEntry());
    if (holder.isvalid())
        holder->Release();
    ptr_dir->Close();
    ptr_dir->Release();
    // Appended from last to first. Where the directory lists names in rising order, the time
    // stamps in them put the newest save first, matching the Insert at 0 in saveGame.
    for (int i = found.Size() - 1; i >= 0; i--)
        m_arr_saves.Append(found[i]);
}

// The stamp has 14 digits and counts whole seconds of local time, so two saves within one second
// get the same name. saveGame allows for that.
void ZRV_Game::makeSaveFileName(ZRV_DT_String& out) const
{
    char stamp[32];
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    strftime(stamp, sizeof(stamp), "%Y%m%d%H%M%S", &local);
    out.Format("%ssave_%s.n2", "savegames:", stamp);
}

void ZRV_Game::removeSaveSlotOfFile(const ZRV_DT_String& file)
{
    // The index stays put after Erase, because the next entry has moved into its place.
    for (int i = 0; i < m_arr_saves.Size();) {
        if (m_arr_saves[i].first == file)
            m_arr_saves.Erase(i);
        else
            i++;
    }
}

void ZRV_Game::saveGame(int slot, const ZRV_DT_String& description)
{
    nFileServer2::Instance()->MakePath("savegames:");
    ZRV_Level* level = m_ref_active_level.get();
    // A slot outside the list, such as -1, adds a new save instead of replacing one.
    bool overwrite = slot >= 0 && slot < m_arr_saves.Size();
    ZRV_DT_String oldFile = overwrite ? m_arr_saves[slot].first : ZRV_DT_String();

    level->setLevelName(description);
    if (level->getOriginal().IsEmpty()) {
        ZRV_DT_String original;
        makeFPathFromName("levels:", ZRV_DT_String(level->GetName()), original);
        level->setOriginal(original);
    }
    ZRV_DT_StringPair pair(ZRV_DT_String(), description);
    makeSaveFileName(pair.first);
    storeGUIState(level);

    // write first: a failed save keeps the old slot and its file
    if (!level->SaveAs(pair.first.Get())) {
        n_message("Can't save game!\n");
        return;
    }
    // The slot goes first, while its index still fits: removeSaveSlotOfFile may shift the entries.
    if (overwrite)
        m_arr_saves.Erase(slot);
    removeSaveSlotOfFile(pair.first);
    m_arr_saves.Insert(0, pair);
    // With equal names the old file has just been overwritten by the new save, and deleting it
    // would lose both.
    if (overwrite && oldFile != pair.first)
        nFileServer2::Instance()->DeleteFile(oldFile.Get());
}

void ZRV_Game::getSave(int i_slot, ZRV_DT_String& file, ZRV_DT_String& description) const
{
    n_assert(i_slot >= 0 && i_slot < m_arr_saves.Size());
    file = m_arr_saves[i_slot].first;
    description = m_arr_saves[i_slot].second;
}
