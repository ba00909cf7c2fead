/*
 * Keeps the player's options in memory and hands them to the engine servers on request. The
 * setters change only the stored values; applyDisplay, applyShadows and applyVolumes pass them on,
 * and activateGameInput does so for the control bindings. Servers are looked up by path at each
 * call and asserted, so they must exist before any of these methods runs.
 */
#include "ZRV_Settings.h"
#include "kernel/nkernelserver.h"
#include "gfx/ngfxserver2.h"
#include "audio/naudioserver3.h"
#include "input/ninputserver.h"
#include "misc/nshadowserver.h"
#include "script/nscriptserver.h"
#include <cstring>

ZRV_Settings::ZRV_Settings()
{
    m_display_mode.SetXPos(0);
    m_display_mode.SetYPos(0);
    m_display_mode.SetWidth(640);
    m_display_mode.SetHeight(480);
    m_display_mode.SetType(nDisplayMode2::Windowed);
    m_display_mode.SetBpp(nDisplayMode2::Bpp32);
    m_display_mode.SetVerticalSync(false);
}

void ZRV_Settings::setDisplayPos(int x, int y)
{
    // The display mode takes 16-bit values, so pass 0 to 65535; 70000 would arrive as 4464.
    m_display_mode.SetXPos(uint16_t(x));
    m_display_mode.SetYPos(uint16_t(y));
}

void ZRV_Settings::getDisplayPos(int& x, int& y) const
{
    x = m_display_mode.GetXPos();
    y = m_display_mode.GetYPos();
}

void ZRV_Settings::setDisplaySize(int width, int height)
{
    m_display_mode.SetWidth(uint16_t(width));
    m_display_mode.SetHeight(uint16_t(height));
}

void ZRV_Settings::getDisplaySize(int& width, int& height) const
{
    width = m_display_mode.GetWidth();
    height = m_display_mode.GetHeight();
}

void ZRV_Settings::setDisplayType(bool fullscreen)
{
    m_display_mode.SetType(fullscreen ? nDisplayMode2::Fullscreen : nDisplayMode2::Windowed);
}

bool ZRV_Settings::getDisplayType() const
{
    return m_display_mode.GetType() == nDisplayMode2::Fullscreen;
}

void ZRV_Settings::setDisplayDepth(bool bits32)
{
    m_display_mode.SetBpp(bits32 ? nDisplayMode2::Bpp32 : nDisplayMode2::Bpp16);
}

bool ZRV_Settings::getDisplayDepth() const
{
    return m_display_mode.GetBpp() == nDisplayMode2::Bpp32;
}

void ZRV_Settings::setDisplayVSync(bool vsync)
{
    m_display_mode.SetVerticalSync(vsync);
}

bool ZRV_Settings::getDisplayVSync() const
{
    return m_display_mode.GetVerticalSync();
}

void ZRV_Settings::addControl(const ZRV_DT_String& action, const ZRV_DT_String& binding)
{
    // Appends without looking for an existing entry, so adding an action twice gives two bindings,
    // both of which get mapped.
    m_arr_controls.Append(ZRV_DT_StringPair(action, binding));
}

void ZRV_Settings::getControl(int index, ZRV_DT_String& action, ZRV_DT_String& binding) const
{
    // The index is not checked here; keep it from 0 to getControlsNumber() - 1.
    const ZRV_DT_StringPair& control = m_arr_controls[index];
    action = control.first;
    binding = control.second;
}

// Rebinds the first entry of that action and leaves the list alone when there is none. The input
// server learns of the change only when activateGameInput maps the controls again.
void ZRV_Settings::setBinding(const ZRV_DT_String& action, const ZRV_DT_String& binding)
{
    for (ZRV_DT_StringPair& control : m_arr_controls) {
        if (control.first == action) {
            control.second = binding;
            return;
        }
    }
}

// An unknown category word in a settings file costs that volume only.
void ZRV_Settings::setVolume(const char* category, float volume)
{
    for (int i = 0; i < VOLUMES; i++) {
        if (strcmp(nAudioServer3::CategoryToString(i), category) == 0) {
            // The int argument picks the index overload, so this is no recursion.
            setVolume(i, volume);
            return;
        }
    }
    n_printf("ZRV_Settings: unknown volume category '%s' ignored.\n", category);
}

void ZRV_Settings::setVolume(int category, float volume)
{
    n_assert(category >= 0 && category < VOLUMES);
    // Stored as given; limiting to the range of the audio server happens in applyVolumes.
    m_f_volumes[category] = volume;
}

float ZRV_Settings::getVolume(int category) const
{
    n_assert(category >= 0 && category < VOLUMES);
    return m_f_volumes[category];
}

void ZRV_Settings::activateGameInput()
{
    // Repeated calls do nothing until activateUserInput clears the flag, so new bindings take
    // effect after that switch.
    if (m_b_game_input)
        return;
    m_b_game_input = true;
    nInputServer* input = static_cast<nInputServer*>(nKernelServer::Instance()->Lookup("/sys/servers/input"));
    n_assert(input);
    input->BeginMap();
    // The pair holds the action first and the binding second, while Map is given the binding
    // first.
    for (const ZRV_DT_StringPair& control : m_arr_controls)
        input->Map(control.second.Get(), control.first.Get());
    input->EndMap();
}

void ZRV_Settings::activateUserInput(const ZRV_DT_String& function)
{
    // Cleared before the script runs, so a script that calls activateGameInput gets a fresh
    // mapping.
    m_b_game_input = false;
    nScriptServer* script = static_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script"));
    n_assert(script);
    nString result;
    script->RunFunction(function.Get(), result);
}

bool ZRV_Settings::applyDisplay()
{
    nGfxServer2* gfx = static_cast<nGfxServer2*>(nKernelServer::Instance()->Lookup("/sys/servers/gfx"));
    n_assert(gfx);
    const nDisplayMode2& current = gfx->GetDisplayMode();
    // Reopening is done only for a new width, height or depth. The result tells the caller whether
    // the display was closed and opened again.
    if (current.GetWidth() == m_display_mode.GetWidth() && current.GetHeight() == m_display_mode.GetHeight() &&
        current.GetBpp() == m_display_mode.GetBpp())
        return false;
    gfx->CloseDisplay();
    gfx->SetDisplayMode(m_display_mode);
    if (!gfx->OpenDisplay())
        n_error("Open Gfx server failed!");
    return true;
}

void ZRV_Settings::applyShadows()
{
    nShadowServer* shadows = static_cast<nShadowServer*>(nKernelServer::Instance()->Lookup("/sys/servers/shadow"));
    n_assert(shadows);
    shadows->SetEnableShadows(m_b_shadows);
}

void ZRV_Settings::applyVolumes()
{
    nAudioServer3* audio = static_cast<nAudioServer3*>(nKernelServer::Instance()->Lookup("/sys/servers/audio"));
    n_assert(audio);
    for (int i = 0; i < VOLUMES; i++) {
        float v = m_f_volumes[i];
        // Any audible volume is squeezed into the upper half of the master range: 0.5 gives 0.75
        // and 1 gives 1, while 0 or less is silence. A stored 2 would give 1.5 and is cut to 1
        // below.
        float master = v <= 0.00001f ? 0.0f : 0.5f * v + 0.5f;
        if (master > 1.0f)
            master = 1.0f;
        if (master < 0.0f)
            master = 0.0f;
        audio->SetMasterVolume(nAudioServer3::Category(i), master);
    }
}
