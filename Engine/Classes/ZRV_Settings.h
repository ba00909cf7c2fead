/*
 * Declares the options object, which separates storing a value from putting it into effect:
 * setters only store, and the apply and activate methods talk to the servers. SaveCmds writes the
 * stored values as script commands, so loading runs through the same setters.
 */
#ifndef ZRV_SETTINGS_H
#define ZRV_SETTINGS_H
// The player's options at "/run/settings": display mode, shadows, the four
// audio category volumes and the control bindings.
#include "kernel/nroot.h"
#include "kernel/narray.h"
#include "gfx/ndisplaymode2.h"
#include "ZRV_DT_String.h"
#include "ZRV_DT_StringPair.h"

class ZRV_Settings : public nRoot
{
public:
    // Sizes the volume array, the loops over it and the word table in SaveCmds; it has to agree
    // with the audio server's categories.
    enum { VOLUMES = 4 };
    // the settings every player starts from
    static constexpr const char* TEMPLATE_FILE = "system:settings/default.n2";

    ZRV_Settings();
    bool SaveCmds(nPersistServer* ps) override;

    void setDisplayPos(int x, int y);
    void getDisplayPos(int& x, int& y) const;
    void setDisplaySize(int width, int height);
    void getDisplaySize(int& width, int& height) const;
    void setDisplayType(bool fullscreen);
    bool getDisplayType() const;
    void setDisplayDepth(bool bits32);
    bool getDisplayDepth() const;
    void setDisplayVSync(bool vsync);
    bool getDisplayVSync() const;
    const nDisplayMode2& getDisplayMode() const { return m_display_mode; }

    void addControl(const ZRV_DT_String& action, const ZRV_DT_String& binding);
    int getControlsNumber() const { return m_arr_controls.Size(); }
    void getControl(int index, ZRV_DT_String& action, ZRV_DT_String& binding) const;
    void setBinding(const ZRV_DT_String& action, const ZRV_DT_String& binding);

    // Category word to index; an unknown word stops the program.
    void setVolume(const char* category, float volume);
    void setVolume(int category, float volume);
    float getVolume(int category) const;
    void setShadows(bool on) { m_b_shadows = on; }
    bool getShadows() const { return m_b_shadows; }

    bool isGameInputActive() const { return m_b_game_input; }
    void activateGameInput();
    void activateUserInput(const ZRV_DT_String& function);
    // True when the display was reopened, false when size and depth already matched.
    bool applyDisplay();
    void applyShadows();
    void applyVolumes();

private:
    nDisplayMode2 m_display_mode;
    // Each pair is action, then binding.
    nArray<ZRV_DT_StringPair> m_arr_controls;
    // True while the bindings are mapped; guards against mapping them twice.
    bool m_b_game_input = false;
    // Volumes as set, before applyVolumes converts them to master volumes.
    float m_f_volumes[VOLUMES] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool m_b_shadows = true;
};

bool zrvsettings_init(nClass* cl, nKernelServer* ks);

#endif
