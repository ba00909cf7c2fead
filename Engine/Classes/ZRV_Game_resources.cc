// Resource names and paths, the finder-or-loaders, and the settings file.
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_Settings.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "kernel/nkernelserver.h"
#include "ZRV_Resources.h"
#include "file/nfileserver2.h"

void ZRV_Game::makeNameFromFPath(const char* assign, const ZRV_DT_String& path, ZRV_DT_String& name)
{
    ZRV_Resources::makeNameFromFPath(assign, path, name);
}

void ZRV_Game::makeFPathFromName(const char* assign, const ZRV_DT_String& name, ZRV_DT_String& path)
{
    ZRV_Resources::makeFPathFromName(assign, name, path);
}

bool ZRV_Game::fileExists(const ZRV_DT_String& path, bool report) const
{
    return ZRV_Resources::fileExists(path, report);
}

ZRV_PRM_Prototype* ZRV_Game::loadPrototype(const ZRV_DT_String& path)
{
    return ZRV_Resources::loadPrototype(path);
}

nRoot* ZRV_Game::loadModel(const ZRV_DT_String& path)
{
    return ZRV_Resources::loadModel(path);
}

nRoot* ZRV_Game::loadAnimMixer(const ZRV_DT_String& path)
{
    return ZRV_Resources::loadAnimMixer(path);
}

nRoot* ZRV_Game::loadAnimEditor(const ZRV_DT_String& path)
{
    return ZRV_Resources::loadAnimEditor(path);
}

nRoot* ZRV_Game::loadStateMachine(const ZRV_DT_String& path)
{
    return ZRV_Resources::loadStateMachine(path);
}

ZRV_Level* ZRV_Game::loadLevel(const ZRV_DT_String& path, nString* reason)
{
    return static_cast<ZRV_Level*>(ZRV_Resources::loadLevel(path, reason));
}

ZRV_PRM_Creator* ZRV_Game::getCreator(const ZRV_DT_String& prototypePath)
{
    return ZRV_Resources::getCreator(prototypePath);
}

// ---------------------------------------------------------------- settings

// Loads a settings file at the path; null when it is missing, broken or of
// another class.
static ZRV_Settings* loadSettingsObject(const ZRV_DT_String& file, const char* path)
{
    nRoot* obj = ZRV_Resources::loadTolerant(file.Get(), path);
    if (obj && !obj->IsA("zrvsettings")) {
        n_printf("Object '%s' is not of class '%s'.\n", file.Get(), "zrvsettings");
        obj->Release();
        obj = nullptr;
    }
    return static_cast<ZRV_Settings*>(obj);
}

void ZRV_Game::loadSettings()
{
    if (!m_ref_settings.isvalid() && !m_str_settings_file.IsEmpty() && fileExists(m_str_settings_file, true)) {
        m_ref_settings = loadSettingsObject(m_str_settings_file, "/run/settings");
        if (!m_ref_settings.isvalid())
            m_ref_settings = replaceBrokenSettingsFile();
    }
    if (!m_ref_settings.isvalid())
        n_printf("Can't load settings.\n");
}

// A settings file that does not load is kept aside and the player starts
// again from the template, with bindings, rather than from nothing.
ZRV_Settings* ZRV_Game::replaceBrokenSettingsFile()
{
    nFileServer2* files = nFileServer2::Instance();
    ZRV_DT_String aside = m_str_settings_file;
    aside += ".broken";
    if (!fileExists(ZRV_DT_String(ZRV_Settings::TEMPLATE_FILE), false) ||
        !files->RenameFile(m_str_settings_file.Get(), aside.Get()) ||
        !files->CopyFile(ZRV_Settings::TEMPLATE_FILE, m_str_settings_file.Get())) {
        n_message("The settings file '%s' is broken and can't be replaced by the template.\n",
                  m_str_settings_file.Get());
        return nullptr;
    }
    n_message("The settings file '%s' is broken: it is kept as '%s', and the settings start again from the "
              "template.\n", m_str_settings_file.Get(), aside.Get());
    return loadSettingsObject(m_str_settings_file, "/run/settings");
}

void ZRV_Game::saveSettings()
{
    if (m_ref_settings.isvalid() && !m_str_settings_file.IsEmpty())
        m_ref_settings->SaveAs(m_str_settings_file.Get());
    else
        n_printf("Can't save settings.\n");
}

// The old settings are replaced only once the new file has loaded, so a
// broken template loses nothing. The settings file name stays the player's.
bool ZRV_Game::replaceSettings(const ZRV_DT_String& file)
{
    ZRV_Settings* fresh = loadSettingsObject(file, "/run/settings_new");
    if (!fresh) {
        n_printf("Can't load settings.\n");
        return false;
    }
    // out of the tree first: one who still holds the old object must not leave a second "settings"
    ZRV_Settings* old = m_ref_settings.get();
    old->Remove();
    old->Release();
    fresh->SetName("settings");
    m_ref_settings = fresh;
    return true;
}

void ZRV_Game::resetSettings(const ZRV_DT_String& templateFile)
{
    if (!m_ref_settings.isvalid())
        return;
    if (templateFile.IsEmpty()) {
        if (fileExists(m_str_settings_file, true))
            replaceSettings(m_str_settings_file);
        else
            n_printf("Can't load settings.\n");
        return;
    }
    if (fileExists(templateFile, true))
        replaceSettings(templateFile);
    else
        n_message("Can't load template settings file.\n");
}
